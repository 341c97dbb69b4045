/*
 * A list whose cells can be typed into or filled from a drop-down list of values. Each row's item
 * data points to a cell object that the list owns and deletes with the row. BeginEdit places an
 * edit box, a drop button or both on a cell; the box reports back through PreTranslateMessage,
 * which ends in EndEdit or CancelEdit. The button posts a command that opens the values, and a
 * choice also returns through PreTranslateMessage. The parent is told of changes by a direct call,
 * and the stored row numbers are corrected as rows are deleted.
 */
#include "controls/edit_list_ctrl.h"

#include <algorithm>

#include "mfc/header_ctrl.h"
#include "win/input.h"
#include "win/time.h"

IMPLEMENT_DYNAMIC(CEditListCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(CEditListCtrl, CListCtrl)
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_COMMAND(CEditListCtrl::kDropButtonId, &CEditListCtrl::OnDropButton)
  ON_NOTIFY_REFLECT(LVN_DELETEITEM, &CEditListCtrl::OnDeleteItem)
  ON_NOTIFY_REFLECT(LVN_DELETEALLITEMS, &CEditListCtrl::OnDeleteAllItems)
  // The header's notifications come in either character set's code.
  ON_NOTIFY(HDN_ITEMCHANGINGA, 0, &CEditListCtrl::OnHeaderItemChanging)
  ON_NOTIFY(HDN_ITEMCHANGEDA, 0, &CEditListCtrl::OnHeaderItemChanged)
  ON_NOTIFY(HDN_BEGINTRACKA, 0, &CEditListCtrl::OnHeaderBeginTrack)
END_MESSAGE_MAP()

CEditListCtrl::CEditListCtrl() = default;

CEditListCtrl::~CEditListCtrl() {
  // The rows' objects are freed by this object's LVN_DELETEALLITEMS handler, so the window goes while it is whole.
  if (m_hWnd != nullptr) DestroyWindow();
}

// The button starts hidden and without a size. Should this fail, BeginEdit tries again when a cell
// needs it.
void CEditListCtrl::PreSubclassWindow() {
  if (dropButton_.Create(kDropBitmapId, CRect(0, 0, 0, 0), this, kDropButtonId)) dropButton_.ShowWindow(SW_HIDE);
  CListCtrl::PreSubclassWindow();
}

// Nodes of another type are skipped by the cast, and the first cell with the wanted column is
// returned. Null means that the column has no cell of its own, and BeginEdit then opens nothing.
EditListCell* CEditListCtrl::FindCell(EditListCell* rowObject, int column) {
  if (rowObject == nullptr) return nullptr;
  for (NodeList* node = rowObject->GetHead(); node != nullptr; node = node->GetNext()) {
    auto* cell = dynamic_cast<EditListCell*>(node);
    if (cell != nullptr && cell->column == column) return cell;
  }
  return nullptr;
}

// The parent's PreTranslateMessage is called directly, so its answer is known on return and
// records on the caller's stack can be passed. Without a parent the answer is 0, which EndEdit and
// DeleteFocusedRow take as a refusal.
LRESULT CEditListCtrl::TellOwner(UINT message, WPARAM wParam, LPARAM lParam, DWORD time, HWND from) {
  CWnd* owner = GetParent();
  if (owner == nullptr) return 0;
  MSG msg = PrivateMessage(from != nullptr ? from : m_hWnd, message, wParam, lParam, time);
  return owner->PreTranslateMessage(&msg);
}

int CEditListCtrl::ColumnCount() {
  CHeaderCtrl* header = GetHeaderCtrl();
  return header != nullptr ? header->GetItemCount() : 0;
}

// Column 0 is described by the row object itself unless subEntriesForAllColumns is set; the other
// columns are looked up among the row's nodes.
EditListCell* CEditListCtrl::CellAt(int row, int column) {
  if (row < 0 || row >= GetItemCount()) return nullptr;
  auto* rowObject = reinterpret_cast<EditListCell*>(GetItemData(row));
  if (rowObject == nullptr) return nullptr;
  if (column != 0 || subEntriesForAllColumns) return FindCell(rowObject, column);
  return rowObject;
}

// The last two arguments replace the width of one column, for a change the header is just
// announcing. With widths 50, 80 and 60, column 2 starts 130 to the right of the label's left
// edge; with column 1 changed to 100 it starts at 150. A negative changedWidth means the list's
// own widths.
CRect CEditListCtrl::CellRect(int row, int column, int changed, int changedWidth) {
  CRect label;
  if (!GetItemRect(row, &label, LVIR_LABEL)) return CRect(0, 0, 0, 0);
  auto width = [&](int c) { return c == changed && changedWidth >= 0 ? changedWidth : GetColumnWidth(c); };
  int left = label.left;
  for (int c = 0; c < column; ++c) left += width(c);
  return CRect(left, label.top, left + width(column), label.bottom);
}

// A square as wide as the cell is high, one pixel in from the right: a cell from 100 to 200 that
// is 16 high gives 183 to 199.
CRect CEditListCtrl::ButtonPlace(const CRect& cell) {
  return CRect(cell.right - 1 - cell.Height(), cell.top, cell.right - 1, cell.bottom);
}

// ---- opening and ending an edit ----

bool CEditListCtrl::BeginEdit(int row, int column, const CPoint* click) {
  HidePopup();  // another cell is opened: the values of the last one go
  // An edit can still be open here when the owner refused its text. It is dropped, and this call
  // opens nothing.
  if (editing_) {
    CancelEdit();
    return false;
  }
  if (column < 0 || column >= ColumnCount()) return false;
  EditListCell* cell = CellAt(row, column);
  if (cell == nullptr) return false;
  // The row object stands for column 0 here, and that column gets no drop button: the flag is
  // cleared in the object itself and stays cleared.
  if (column == 0 && !subEntriesForAllColumns) cell->flags &= ~kCellDropList;

  EnsureVisible(row, FALSE);
  CRect rect = CellRect(row, column);
  bool hasButton = (cell->flags & kCellDropList) != 0;
  CRect button;
  if (hasButton) {
    // These are set even if no typing follows, because OnDropButton and MoveDropButton find their
    // cell through them.
    dropColumn_ = column;
    currentRow_ = row;
    currentColumn_ = column;
    button = ButtonPlace(rect);
    if (dropButton_.m_hWnd == nullptr && !dropButton_.Create(kDropBitmapId, button, this, kDropButtonId)) return false;
    dropButton_.MoveWindow(&button);
    dropButton_.ShowWindow(SW_SHOW);
    buttonInUse_ = true;
    // The click went to the list before the button stood there, so the button's command is posted
    // on its behalf. The values open instead of the edit box.
    if (click != nullptr && button.PtInRect(*click)) {
      PostMessage(WM_COMMAND, kDropButtonId, reinterpret_cast<LPARAM>(m_hWnd));
      return true;
    }
  } else {
    // The button belongs to no cell now: left shown, it would open the values of column 0.
    dropColumn_ = 0;
    HideDropButton();
  }
  // False means that no edit box was opened, not that nothing changed: the drop button may be on
  // show by now.
  if (!(cell->flags & kCellTyped)) return false;

  CRect box(rect.left, rect.top, hasButton ? button.left : rect.right - 2,
            rect.bottom - ((editStyle & WS_BORDER) ? 0 : 1));
  if (!edit_.Create(editStyle | WS_CHILD, box, this, kEditBoxId)) return false;
  // DestroyEditBox leaves this switched off in the same object, so it is switched on again for
  // each new box.
  edit_.SetNotifyOnKillFocus(true);
  edit_.SetTabNext(true);
  edit_.SetMode(cell->filterMode);
  if (CFont* font = GetFont()) edit_.SetFont(font);
  // Kept for EndEdit, which puts it back if the owner turns the change down.
  oldText = GetItemText(row, column);
  edit_.SetWindowText(oldText);
  // The state is set before the box takes the focus, since focus changes send messages at once.
  editing_ = true;
  currentRow_ = row;
  currentColumn_ = column;
  edit_.SetFocus();
  edit_.SetSel(0, -1);
  return true;
}

void CEditListCtrl::DestroyEditBox() {
  // The box says nothing more: its focus loss while it goes is no edit ending.
  edit_.SetNotifyOnKillFocus(false);
  if (edit_.m_hWnd != nullptr) edit_.DestroyWindow();
}

// The list's own text is not touched during typing, so dropping the box is enough to undo an edit.
void CEditListCtrl::CancelEdit() {
  editing_ = false;
  DestroyEditBox();
  oldText.Empty();
}

// The owner can refuse twice. With validate set it sees the text before it is stored, and 0 keeps
// the box open with everything selected. After storing it gets kCellChanged, and 0 brings the old
// text back.
void CEditListCtrl::EndEdit() {
  if (!editing_) return;
  CString text;
  if (edit_.m_hWnd != nullptr) edit_.GetWindowText(text);
  if (validate && edit_.m_hWnd != nullptr) {
    EditListCellText record{currentRow_, currentColumn_, text};
    if (TellOwner(kCellValidate, 0, reinterpret_cast<LPARAM>(&record), GetTickCount()) == 0) {
      edit_.SetFocus();
      edit_.SetSel(0, -1);
      return;
    }
  }
  // The edit is closed before the text is stored and the owner told, so that calls back into the
  // list find no edit in progress.
  editing_ = false;
  DestroyEditBox();
  SetItemText(currentRow_, currentColumn_, text);
  if (TellOwner(kCellChanged, static_cast<WPARAM>(currentColumn_), currentRow_, kTypedText) == 0) {
    SetItemText(currentRow_, currentColumn_, oldText);
  }
  oldText.Empty();
}

// ---- the drop-down button ----

void CEditListCtrl::HideDropButton() {
  buttonInUse_ = false;
  if (dropButton_.m_hWnd != nullptr) dropButton_.ShowWindow(SW_HIDE);
}

// Serves the click that took the focus from the edit box. The command is posted, so it runs after
// the focus change that led here.
void CEditListCtrl::HitDropButton(CPoint point) {
  if (dropButton_.m_hWnd == nullptr || !dropButton_.IsWindowVisible() || currentRow_ < 0) return;
  CRect cell = CellRect(currentRow_, currentColumn_);
  // Only a point on the button's own row: the same place on another row is no click on the button.
  if (point.x >= cell.right - cell.Height() && point.x <= cell.right && point.y >= cell.top && point.y < cell.bottom) {
    PostMessage(WM_COMMAND, kDropButtonId, reinterpret_cast<LPARAM>(m_hWnd));
  }
}

// Keeps the button on its cell after scrolling or a change of column width. One that ends up
// beyond the right edge or under the header is only hidden: buttonInUse_ stays set, so a later
// call can show it again.
void CEditListCtrl::MoveDropButton(int changed, int changedWidth) {
  if (!buttonInUse_ || dropButton_.m_hWnd == nullptr || currentRow_ < 0) return;
  CRect cell = CellRect(currentRow_, dropColumn_, changed, changedWidth);
  CRect button = ButtonPlace(cell);
  CRect client;
  GetClientRect(&client);
  int belowHeader = 0;
  if (CHeaderCtrl* header = GetHeaderCtrl(); header != nullptr && header->IsWindowVisible()) {
    CRect headerRect;
    header->GetWindowRect(&headerRect);
    ScreenToClient(&headerRect);
    belowHeader = headerRect.bottom;
  }
  dropButton_.MoveWindow(&button, FALSE);
  if (button.left > client.right || button.top < belowHeader) {
    dropButton_.ShowWindow(SW_HIDE);
  } else {
    dropButton_.ShowWindow(SW_SHOW);
    dropButton_.Invalidate();
  }
}

// On false, row and column are left as they were.
bool CEditListCtrl::PopupCell(int& row, int& column) const {
  if (!popup_.IsOpen() || popupRow_ < 0) return false;
  row = popupRow_;
  column = popupColumn_;
  return true;
}

// The cell is forgotten as well, so a choice that arrives late finds row -1 and stores nothing.
void CEditListCtrl::HidePopup() {
  if (popup_.IsOpen()) popup_.Hide();
  popupRow_ = -1;
  popupColumn_ = -1;
  popupRowObject_ = nullptr;
}

void CEditListCtrl::ChoosePopupEntry(int index) {
  if (!popup_.IsOpen() || valueList_.m_hWnd == nullptr || popupRow_ < 0 || popupRow_ >= GetItemCount()) return;
  // Row numbers shift as rows come and go. Comparing the row object with the one noted at opening
  // keeps the text out of another row.
  if (reinterpret_cast<EditListCell*>(GetItemData(popupRow_)) != popupRowObject_) return;
  if (index < 0 || index >= valueList_.GetCount()) return;
  CString text;
  valueList_.GetText(index, text);
  const int row = popupRow_;
  const int column = popupColumn_;
  SetItemText(row, column, text);
  // The entry's index travels in the time field, where EndEdit puts kTypedText. The answer is not
  // used, so a chosen value stays.
  TellOwner(kCellChanged, static_cast<WPARAM>(column), row, static_cast<DWORD>(index));
}

void CEditListCtrl::OnDropButton() {
  HidePopup();
  SetFocus();
  if (currentRow_ < 0 || currentRow_ >= GetItemCount()) return;
  EditListCell* cell = CellAt(currentRow_, dropColumn_);
  CRect rect = CellRect(currentRow_, dropColumn_);
  CRect place(rect.left, rect.bottom, rect.right - 1, rect.bottom + kPopupHeight);
  // The list box is built afresh for each opening, so neither old entries nor an earlier sort
  // style remain.
  if (valueList_.m_hWnd != nullptr) valueList_.DestroyWindow();
  DWORD style = WS_CHILD | WS_VSCROLL | WS_BORDER | (popupSorted ? LBS_SORT : 0);
  if (!valueList_.Create(style, place, this, kValueListId)) return;
  if (!popup_.Create(this, popupDeletes ? TRUE : FALSE)) {
    valueList_.DestroyWindow();
    return;
  }
  popupRow_ = currentRow_;
  popupColumn_ = dropColumn_;
  popupRowObject_ = reinterpret_cast<EditListCell*>(GetItemData(currentRow_));
  if (CFont* font = GetFont()) valueList_.SetFont(font);
  popup_.Show(&valueList_);
  // The cell's own callback supplies the values. It has to run before the height is worked out
  // from their number.
  if (cell != nullptr && cell->fill != nullptr) cell->fill(&valueList_, cell->fillContext);
  int count = valueList_.GetCount();
  int height = valueList_.GetItemHeight(0);
  // Few values shrink both windows: three entries of 16 pixels need 48, and if that is below
  // kPopupHeight the height becomes 50.
  if (count * height < kPopupHeight) {
    int fitted = count * height + 2;
    CRect popupRect;
    popup_.GetWindowRect(&popupRect);
    popup_.SetWindowPos(nullptr, 0, 0, popupRect.Width(), fitted, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    valueList_.SetWindowPos(nullptr, 0, 0, popupRect.Width(), fitted, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  CString text = GetItemText(currentRow_, dropColumn_);
  // The search runs from the top and takes the first entry that begins with the cell's text,
  // without regard to case.
  if (!text.IsEmpty()) valueList_.SelectString(-1, text);
  popup_.ShowWindow(SW_SHOW);
  valueList_.ShowWindow(SW_SHOW);
  valueList_.SetFocus();
}

// ---- messages ----

void CEditListCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  HidePopup();  // a click elsewhere closes the values
  if (editing_) SetFocus();  // the box's focus loss commits or cancels it
  HideDropButton();
  int row = HitTest(point);
  if (row < 0) {
    CListCtrl::OnLButtonDown(nFlags, point);
    if (reportEmptyClicks) TellOwner(kEmptyClick, 0, 0, GetTickCount());
    return;
  }
  // The hit test gives only the row. The column is found by adding up widths from the label's left
  // edge, as CellRect does; a click outside all columns leaves -1 and gets just the default
  // handling.
  CRect label;
  GetItemRect(row, &label, LVIR_LABEL);
  int column = -1;
  int left = label.left;
  for (int c = 0, count = ColumnCount(); c < count; ++c) {
    int width = GetColumnWidth(c);
    if (point.x >= left && point.x < left + width) {
      column = c;
      break;
    }
    left += width;
  }
  if (column < 0) {
    CListCtrl::OnLButtonDown(nFlags, point);
    return;
  }
  // In column 0 a first click only selects the row, and a click on a row already selected opens
  // it. The state has to be read before the base class handles the click, which may select the
  // row. An editableRow of -1 allows all rows.
  if (column == 0) {
    if (!(GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)) {
      CListCtrl::OnLButtonDown(nFlags, point);
      return;
    }
    if (editableRow != -1 && row != editableRow) return;
  } else if (subItemMode != -1 && subItemMode != 1) {
    return;
  }
  CListCtrl::OnLButtonDown(nFlags, point);
  // The point is passed only for the other columns, so in column 0 the opening click cannot count
  // as a press of a drop button.
  BeginEdit(row, column, column != 0 ? &point : nullptr);
}

void CEditListCtrl::OnRButtonDown(UINT nFlags, CPoint point) {
  HidePopup();
  HideDropButton();
  CListCtrl::OnRButtonDown(nFlags, point);
  if (!contextMenuOn || menu.GetSafeHmenu() == nullptr) return;
  CMenu* sub = menu.GetSubMenu(subMenuIndex);
  if (sub == nullptr) return;
  // The owner gets the submenu before it appears and so can still adapt its items. Its answer is
  // not used.
  TellOwner(kContextMenuOpening, 0, reinterpret_cast<LPARAM>(sub), GetTickCount());
  CPoint cursor;
  GetCursorPos(&cursor);
  sub->TrackPopupMenu(TPM_RIGHTBUTTON, cursor.x, cursor.y, GetParent());
}

void CEditListCtrl::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  HidePopup();
  // Typed text is dropped here, because the box would not follow its cell. The drop button can
  // follow, but only once the list has scrolled.
  if (editing_) CancelEdit();
  CListCtrl::OnHScroll(nSBCode, nPos, pScrollBar);
  MoveDropButton();
}

void CEditListCtrl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  HidePopup();
  if (editing_) CancelEdit();
  CListCtrl::OnVScroll(nSBCode, nPos, pScrollBar);
  MoveDropButton();
}

// The rows below the deleted one move up, so stored numbers greater than it drop by one: with
// current row 5, deleting row 2 leaves 4. If the current row itself goes, its edit and button go
// too.
void CEditListCtrl::OnDeleteItem(NMHDR* pNMHDR, LRESULT* pResult) {
  auto* item = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
  if (item->iItem == popupRow_) {
    HidePopup();
  } else if (item->iItem < popupRow_) {
    --popupRow_;
  }
  if (item->iItem == currentRow_) {
    if (editing_) CancelEdit();
    HideDropButton();
    currentRow_ = -1;
    currentColumn_ = -1;
  } else if (item->iItem < currentRow_) {
    --currentRow_;
  }
  // The list owns the row objects, so item data has to be null or an object made with new.
  delete reinterpret_cast<EditListCell*>(item->lParam);
  *pResult = 0;
}

// All rows go at once (LVM_DELETEALLITEMS, or the list's end): their objects are freed here in one pass, and the
// answer spares the list a notification per row.
void CEditListCtrl::OnDeleteAllItems(NMHDR*, LRESULT* pResult) {
  // Everything that refers to a row is closed first, while the row objects still exist.
  HidePopup();
  if (editing_) CancelEdit();
  HideDropButton();
  currentRow_ = -1;
  currentColumn_ = -1;
  const int count = GetItemCount();
  for (int row = 0; row < count; ++row) delete reinterpret_cast<EditListCell*>(GetItemData(row));
  *pResult = TRUE;
}

void CEditListCtrl::OnHeaderItemChanging(NMHDR* pNMHDR, LRESULT* pResult) {
  Default();
  auto* header = reinterpret_cast<NMHEADERA*>(pNMHDR);
  // Only a change in the button's own column or one to the left of it can move the button. Without
  // a width in the notification, -1 makes CellRect use the list's widths.
  if (buttonInUse_ && header->iItem <= dropColumn_) {
    bool widthGiven = header->pitem != nullptr && (header->pitem->mask & HDI_WIDTH);
    MoveDropButton(header->iItem, widthGiven ? header->pitem->cxy : -1);
    if (currentRow_ >= 0) RedrawItems(currentRow_, currentRow_);
  }
  *pResult = 0;
}

void CEditListCtrl::OnHeaderItemChanged(NMHDR* pNMHDR, LRESULT* pResult) { OnHeaderItemChanging(pNMHDR, pResult); }

void CEditListCtrl::OnHeaderBeginTrack(NMHDR* pNMHDR, LRESULT* pResult) {
  HideDropButton();
  if (editing_) CancelEdit();
  *pResult = Default();
}

// False means that nothing was deleted, and the Delete key then goes on to the base class. The
// owner is asked first, while the row still exists.
bool CEditListCtrl::DeleteFocusedRow() {
  int row = GetNextItem(-1, LVNI_FOCUSED);
  if (row < 0 || !(GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)) return false;
  if (TellOwner(kDeleteRequest, 0, row, GetTickCount()) == 0) return false;
  DeleteItem(row);
  int count = GetItemCount();
  if (count > 0) {
    // Of rows 0 to 4, deleting row 1 selects the row that moved up into 1, and deleting row 4
    // selects row 3.
    int next = std::min(row, count - 1);
    SetItemState(next, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  SetFocus();
  return true;
}

void CEditListCtrl::TabToNextCell() {
  // Copied first, as ending the edit lets the owner run, and rows deleted there change the
  // members.
  int row = currentRow_;
  int column = currentColumn_;
  // Taking the focus makes the box report its loss before SetFocus returns. The flag makes that
  // report commit the text even if it was not modified.
  endedByKey_ = true;
  SetFocus();
  endedByKey_ = false;
  if (editing_) return;  // the owner kept the text for correction
  SetItemState(row, 0, LVIS_SELECTED);
  RedrawItems(row, row);
  if (tabToNextColumn) {
    // Cells that open no edit box are passed over. After the last column the search ends without
    // going on to the next row.
    for (int c = column + 1, count = ColumnCount(); c < count; ++c) {
      SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
      RedrawItems(row, row);
      if (BeginEdit(row, c, nullptr)) return;
    }
  } else {
    for (int r = row + 1; r < GetItemCount(); ++r) {
      SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
      RedrawItems(r, r);
      if (BeginEdit(r, column, nullptr)) return;
    }
  }
}

// Besides keyboard input this receives the edit box's private messages. A key arrives here because
// the box rewrites the message and returns FALSE, after which MFC offers the same record to the
// parent; a focus loss arrives by direct call.
BOOL CEditListCtrl::PreTranslateMessage(MSG* pMsg) {
  bool fromBox = edit_.m_hWnd != nullptr && pMsg->hwnd == edit_.m_hWnd;
  switch (pMsg->message) {
    case WM_KEYDOWN:
      if (pMsg->wParam == VK_ESCAPE) {
        HideDropButton();
      } else if (pMsg->wParam == VK_DELETE && rowsDeletable && pMsg->hwnd == m_hWnd) {
        // Only a Delete aimed at the list itself: in the edit box or the pop-up it deletes text or entries.
        if (DeleteFocusedRow()) return TRUE;
      }
      break;
    case kInPlaceEnter:
      if (!fromBox || !editing_) break;
      endedByKey_ = true;
      SetFocus();  // the box's focus loss commits the edit
      endedByKey_ = false;
      return TRUE;
    case kInPlaceCancel:
      if (!fromBox || !editing_) break;
      CancelEdit();
      return TRUE;
    case kInPlaceFocusLost: {
      if (!fromBox) break;
      CPoint point(pMsg->pt);
      // lParam is 1 if the text was modified. An edit left by a click without changes is
      // cancelled, so the owner is not asked about it.
      if (endedByKey_ || pMsg->lParam != 0) {
        EndEdit();
        if (!endedByKey_) HitDropButton(point);
      } else {
        CancelEdit();
        HitDropButton(point);
      }
      endedByKey_ = false;
      // An edit the owner refused to store keeps the focus it was given back.
      if (!editing_) SetFocus();
      return TRUE;
    }
    case kInPlaceTabNext:
      if (!fromBox || !editing_) break;
      if (tabMoves) {
        TabToNextCell();
      } else {
        endedByKey_ = true;
        SetFocus();
        endedByKey_ = false;
      }
      return TRUE;
    case kPopupEntryChosen:
      // Only from the open pop-up, and only into its own cell.
      if (!popup_.IsOpen() || pMsg->hwnd != popup_.m_hWnd) break;
      ChoosePopupEntry(static_cast<int>(pMsg->lParam));
      return TRUE;
    case kDeleteRequest: {
      if (valueList_.m_hWnd == nullptr || pMsg->hwnd != valueList_.m_hWnd) break;
      // wParam carries the entry's text. The value list is named as sender, which tells this
      // request from the one in DeleteFocusedRow, where lParam is a row number.
      EditListCellText record{popupRow_, popupColumn_, reinterpret_cast<LPCTSTR>(pMsg->wParam)};
      return TellOwner(kDeleteRequest, 0, reinterpret_cast<LPARAM>(&record), GetTickCount(), valueList_.m_hWnd) != 0
                 ? TRUE
                 : FALSE;
    }
    default:
      break;
  }
  return CListCtrl::PreTranslateMessage(pMsg);
}
