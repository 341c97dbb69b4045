/*
 * Runs a report list whose cells are edited in place and drawn by the grid itself. BeginEdit,
 * reached from clicks, Enter, Tab or EditCell, places a column's edit box and drop button over the
 * cell; m_editRow and m_editColumn then mark that cell until the edit ends, while a check cell is
 * toggled within BeginEdit. CommitStep and CancelStep work in stages: an open drop list is closed
 * first, a further step ends the edit, and CommitAll and CancelAll repeat them. A commit asks the
 * owner, who may refuse the value. Scrolling, resizing, focus and row notices either move the live
 * editors or end the edit, so these stay on their cell. Painting runs from OnPaint through
 * DrawItem to DrawCell.
 */
#include "grid_list_ctrl.h"

#include <algorithm>
#include <utility>

#include "grid_rules.h"
#include "mfc/dc.h"
#include "mfc/header_ctrl.h"
#include "mfc/string.h"
#include "win/control_header.h"
#include "win/control_listbox.h"
#include "win/gdi.h"
#include "win/input.h"
#include "win/metrics.h"
#include "win/resource.h"

using qor::manager::DropListInput;
using qor::manager::DropListRect;
using qor::manager::kDropListMeasured;

namespace {

// The longest cell or entry text read.
constexpr int kTextLimit = 1023;
// The commit-all and cancel-all loops run their step at most this often.
constexpr int kMaxSteps = 16;
// The narrowest cells an edit box, and an edit box or list with its drop button, are opened in.
constexpr int kMinEditWidth = 30;
constexpr int kMinDropWidth = 40;
constexpr UINT kDropButtonId = 1;

unsigned g_modifiers = 0;  // shared by every grid: bit 0 Shift, bit 1 Ctrl

// The types whose columns hold a list box. Text and edit columns leave theirs null, so callers
// test the type before they use the list.
bool IsListType(int type) {
  return type == kGridPick || type == kGridCombo || type == kGridImage || type == kGridCheck;
}

// Counted in char units: a text of 1500 comes back as its first 1023, a shorter one unchanged.
std::string Cut(std::string text) {
  if (text.size() > static_cast<size_t>(kTextLimit)) text.resize(kTextLimit);
  return text;
}

std::string WindowText(const CWnd& wnd) {
  CString text;
  wnd.GetWindowText(text);
  return Cut(static_cast<LPCTSTR>(text));
}

std::string EntryText(const CListBox& list, int index) {
  CString text;
  list.GetText(index, text);
  return Cut(static_cast<LPCTSTR>(text));
}

// Frees a control the grid made, or destroys the window of one it adopted.
struct ControlDeleter {
  // False for a control the caller supplied: its window is destroyed when the last column
  // referring to it goes, or when InsertColumn fails after adopting it, but the C++ object stays
  // the caller's to delete.
  bool owned;
  template <typename T>
  void operator()(T* control) const {
    // The handle is null when Create failed or the window is already gone; then there is just the
    // object to deal with.
    if (control->m_hWnd != nullptr) control->DestroyWindow();
    if (owned) delete control;
  }
};

}  // namespace

IMPLEMENT_DYNAMIC(GridListCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(GridListCtrl, CListCtrl)
  ON_WM_DESTROY()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_PAINT()
  ON_NOTIFY_REFLECT_EX(NM_CLICK, &GridListCtrl::OnClick)
  ON_NOTIFY_REFLECT_EX(NM_RCLICK, &GridListCtrl::OnRightClick)
  ON_NOTIFY_REFLECT_EX(NM_SETFOCUS, &GridListCtrl::OnSetFocusNotice)
  ON_NOTIFY_REFLECT_EX(LVN_BEGINDRAG, &GridListCtrl::OnBeginDrag)
  ON_NOTIFY_REFLECT_EX(LVN_ITEMCHANGING, &GridListCtrl::OnItemChanging)
  ON_NOTIFY_REFLECT_EX(LVN_INSERTITEM, &GridListCtrl::OnInsertItem)
  ON_NOTIFY_REFLECT_EX(LVN_DELETEITEM, &GridListCtrl::OnDeleteItem)
  ON_NOTIFY_REFLECT_EX(LVN_DELETEALLITEMS, &GridListCtrl::OnDeleteAllItems)
END_MESSAGE_MAP()

GridListCtrl::GridListCtrl() { m_checkImages.Create(AFX_IDB_CHECKLISTBOX_95, 11, 1, RGB(255, 255, 255)); }

// The window is destroyed here, while the object is still a GridListCtrl, so that OnDestroy runs
// and takes the popup, button and column controls down. In the base destructor the message map
// would no longer be this class's.
GridListCtrl::~GridListCtrl() {
  if (m_hWnd != nullptr) DestroyWindow();
  // Already empty if OnDestroy ran. For a grid without a window this frees the controls before
  // members they may refer to, such as m_checkImages, are destroyed.
  m_columns.clear();
}

// ---- columns ----

bool GridListCtrl::Adopt(CWnd* control, DWORD removeStyle, DWORD addStyle) {
  // The control must already have a window. It is hidden before it changes parent, so it does not
  // flash up in the grid; BeginEdit or the popup shows it later.
  if (control == nullptr || control->m_hWnd == nullptr) return false;
  control->ShowWindow(SW_HIDE);
  control->SetParent(this);
  control->SetOwner(this);
  if (removeStyle != 0 || addStyle != 0) control->ModifyStyle(removeStyle, addStyle);
  // SetDlgCtrlID answers the previous id, so 0 can mean either failure or a control that had id 0.
  // Reading the id back tells the two apart.
  if (control->SetDlgCtrlID(m_nextChildId) == 0 && control->GetDlgCtrlID() != m_nextChildId) return false;
  ++m_nextChildId;
  return true;
}

// Adopts the given control, or creates a hidden edit box of zero size that BeginEdit later fits to
// the cell. Answers null when the control is no CEdit, cannot be adopted, or the window cannot be
// created; the id counter advances just on success.
std::shared_ptr<CEdit> GridListCtrl::MakeEdit(CWnd* control) {
  if (control != nullptr) {
    auto* edit = dynamic_cast<CEdit*>(control);
    if (edit == nullptr || !Adopt(edit, 0, 0)) return nullptr;
    return std::shared_ptr<CEdit>(edit, ControlDeleter{false});
  }
  std::shared_ptr<CEdit> edit(new CEdit, ControlDeleter{true});
  if (!edit->Create(WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, CRect(0, 0, 0, 0), this, m_nextChildId)) return nullptr;
  ++m_nextChildId;
  return edit;
}

// A supplied control is used for pick columns alone; the other list types get a list made here.
// Image and check columns need the CImgListBox, since DrawCell and OpenDropList take their
// pictures from it.
std::shared_ptr<CListBox> GridListCtrl::MakeList(CWnd* control, int type, CImageList* images) {
  if (type == kGridPick && control != nullptr) {
    auto* list = dynamic_cast<CListBox*>(control);
    // The multiple-selection styles are removed because commits read the chosen entry with
    // GetCurSel, which suits a single-selection list.
    if (list == nullptr || !Adopt(list, LBS_MULTIPLESEL | LBS_EXTENDEDSEL, WS_CHILD)) return nullptr;
    return std::shared_ptr<CListBox>(list, ControlDeleter{false});
  }
  if (type == kGridImage || type == kGridCheck) {
    std::shared_ptr<CImgListBox> list(new CImgListBox, ControlDeleter{true});
    if (!list->Create(WS_CHILD | WS_VSCROLL | WS_BORDER | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, CRect(0, 0, 0, 0),
                      this, m_nextChildId)) {
      return nullptr;
    }
    ++m_nextChildId;
    // A check column without its own images falls back to the grid's built-in check pictures. An
    // image column gets what the caller passed, even null, and DrawCell then draws no picture.
    list->SetImageList(images != nullptr || type == kGridImage ? images : &m_checkImages);
    return list;
  }
  std::shared_ptr<CListBox> list(new CListBox, ControlDeleter{true});
  if (!list->Create(WS_CHILD | WS_VSCROLL | WS_BORDER, CRect(0, 0, 0, 0), this, m_nextChildId)) return nullptr;
  ++m_nextChildId;
  return list;
}

// The record's pszText points into the local title, so the title has to outlive the call to the
// other overload, as it does here.
int GridListCtrl::InsertColumn(int nCol, UINT titleId, int width, unsigned type, CImageList* images) {
  CString title;
  title.LoadString(titleId);
  GridColumnRecord record;
  record.column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
  record.column.fmt = LVCFMT_LEFT;
  record.column.cx = width;
  record.column.pszText = const_cast<char*>(static_cast<const char*>(title));
  record.column.iSubItem = nCol;
  record.type = type;
  record.images = images;
  return InsertColumn(nCol, record);
}

// Makes the column's controls first and the list view column second, so a control that cannot be
// made leaves the list view without a half-built column. Answers the new column's index, or -1.
int GridListCtrl::InsertColumn(int nCol, const GridColumnRecord& record) {
  Column column;
  column.type = record.type;
  const int type = column.Type();
  // Searches from the last column back, so the most recently placed edit or combo column lends its
  // box. Sharing works because one cell is edited at a time.
  auto sharedEdit = [&]() -> std::shared_ptr<CEdit> {
    for (auto it = m_columns.rbegin(); it != m_columns.rend(); ++it) {
      if ((it->Type() == kGridEdit || it->Type() == kGridCombo) && it->edit) return it->edit;
    }
    return nullptr;
  };
  // A supplied control wins over the share flag, and a share request with no box to share falls
  // back to a new one.
  auto editFor = [&](CWnd* control) -> std::shared_ptr<CEdit> {
    if (control != nullptr) return MakeEdit(control);
    if (record.type & kGridShareEdit) {
      if (auto shared = sharedEdit()) return shared;
    }
    return MakeEdit(nullptr);
  };
  bool made = true;
  switch (type) {
    case kGridEdit:
      made = (column.edit = editFor(record.control)) != nullptr;
      break;
    case kGridPick:
      made = (column.list = MakeList(record.control, type, nullptr)) != nullptr &&
             (column.edit = editFor(nullptr)) != nullptr;
      break;
    case kGridCombo:
      made = (column.edit = editFor(record.control)) != nullptr;
      if (made && (record.type & kGridShareList)) {
        // Borrows the list of the last combo column that has one. The columns then share entries
        // too: a text added through one is offered in the other.
        for (auto it = m_columns.rbegin(); it != m_columns.rend() && !column.list; ++it) {
          if (it->Type() == kGridCombo) column.list = it->list;
        }
      }
      if (made && !column.list) made = (column.list = MakeList(nullptr, type, nullptr)) != nullptr;
      break;
    case kGridImage:
    case kGridCheck:
      made = (column.list = MakeList(nullptr, type, record.images)) != nullptr;
      break;
    default:
      break;
  }
  if (!made) return -1;  // the controls made so far go with `column`
  const int index = CListCtrl::InsertColumn(nCol, &record.column);
  if (index < 0) return -1;
  // The rows may exist before the column does, so the stored values must cover them at once. Check
  // cells start at 0, image cells at -1, which draws nothing.
  if (column.HasRowValues()) column.rowValues.assign(static_cast<size_t>(GetItemCount()), type == kGridCheck ? 0 : -1);
  const size_t at = std::min(static_cast<size_t>(index), m_columns.size());
  m_columns.insert(m_columns.begin() + static_cast<std::ptrdiff_t>(at), std::move(column));
  // Keeps the edit on its column when one is inserted at or before it: with column 2 edited, an
  // insertion at 1 makes it 3. With no edit, m_editColumn is -1 and passes the unsigned comparison
  // as a huge number, so the Editing() test is needed.
  if (at <= static_cast<size_t>(m_editColumn) && Editing()) ++m_editColumn;
  // Must follow the insertion into m_columns, because AddListEntry finds the list by column index.
  // Cell value 0 then shows image 0, and value 1 shows image 1.
  if (record.type == kGridCheck) {
    AddListEntry(static_cast<int>(at), "+", 0);
    AddListEntry(static_cast<int>(at), "-", 1);
  }
  return index;
}

// Ends the edit first when it is in this column or uses the same edit box. This must precede the
// erase, since CancelAll still reads m_columns through m_editColumn.
BOOL GridListCtrl::DeleteColumn(int nCol) {
  if (nCol < 0 || nCol >= GetColumnCount()) return FALSE;
  if (Editing() && (nCol == m_editColumn || m_columns[nCol].edit == m_columns[m_editColumn].edit)) CancelAll();
  if (!CListCtrl::DeleteColumn(nCol)) return FALSE;
  m_columns.erase(m_columns.begin() + nCol);
  // A column to the left has gone, so the edited one moves down: with column 3 edited and column 1
  // deleted it becomes 2.
  if (Editing() && nCol < m_editColumn) --m_editColumn;
  if (m_lastEditColumn >= GetColumnCount()) m_lastEditColumn = 0;
  return TRUE;
}

// Accepts either a string or a string resource id; a null pointer counts as id 0 and adds an empty
// text. For pick and combo columns `data` is the value SetCellValue searches for, for image and
// check columns it is the index of the picture to draw.
BOOL GridListCtrl::AddListEntry(int nCol, LPCTSTR text, DWORD_PTR data) {
  CListBox* list = GetColumnList(nCol);
  if (list == nullptr) return FALSE;
  CString loaded;
  if (IS_INTRESOURCE(text)) {
    const UINT id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(text));
    if (id != 0) loaded.LoadString(id);
    text = loaded;
  }
  const int at = list->AddString(text);
  if (at < 0) return FALSE;
  return list->SetItemData(at, data) != LB_ERR;
}

// The value means different things by type. For pick and combo columns it is matched against the
// entries' data and the entry's text goes into the cell; for image and check columns it is the
// entry's index and is stored beside the rows.
BOOL GridListCtrl::SetCellValue(int nCol, int nRow, int value) {
  if (nCol < 0 || nCol >= GetColumnCount()) return FALSE;
  Column& column = m_columns[nCol];
  switch (column.Type()) {
    case kGridPick:
    case kGridCombo: {
      CListBox& list = *column.list;
      // The first match wins when several entries carry the same data. A value no entry carries
      // leaves the cell unchanged and answers FALSE.
      for (int i = 0; i < list.GetCount(); ++i) {
        if (static_cast<int>(list.GetItemData(i)) == value) return SetItemText(nRow, nCol, EntryText(list, i).c_str());
      }
      return FALSE;
    }
    case kGridImage:
    case kGridCheck:
      if (nRow < 0 || nRow >= GetItemCount()) return FALSE;
      if (static_cast<size_t>(nRow) >= column.rowValues.size()) column.rowValues.resize(nRow + 1, -1);
      column.rowValues[nRow] = value;
      RedrawItems(nRow, nRow);
      return TRUE;
    default:
      return FALSE;
  }
}

// The reverse of SetCellValue. A pick or combo cell is looked up by its whole text, so it fails
// for a text that is not in the list; `value` is then left untouched.
BOOL GridListCtrl::GetCellValue(int nCol, int nRow, int* value) const {
  if (nCol < 0 || nCol >= GetColumnCount() || value == nullptr) return FALSE;
  const Column& column = m_columns[nCol];
  switch (column.Type()) {
    case kGridPick:
    case kGridCombo: {
      const int at = column.list->FindStringExact(-1, CellText(nRow, nCol).c_str());
      if (at < 0) return FALSE;
      *value = static_cast<int>(column.list->GetItemData(at));
      return TRUE;
    }
    case kGridImage:
    case kGridCheck:
      if (nRow < 0 || nRow >= GetItemCount()) return FALSE;
      *value = qor::manager::RowValue(column.rowValues, nRow);
      return TRUE;
    default:
      return FALSE;
  }
}

CListBox* GridListCtrl::GetColumnList(int nCol) const {
  if (nCol < 0 || nCol >= GetColumnCount() || !IsListType(m_columns[nCol].Type())) return nullptr;
  return m_columns[nCol].list.get();
}

CEdit* GridListCtrl::GetColumnEdit(int nCol) const {
  if (nCol < 0 || nCol >= GetColumnCount()) return nullptr;
  const int type = m_columns[nCol].Type();
  // A range test: a type numbered between kGridEdit and kGridCombo counts as having an edit box.
  // SetColumnEditor relies on the same numbering.
  return type >= kGridEdit && type <= kGridCombo ? m_columns[nCol].edit.get() : nullptr;
}

// Puts a caller's edit box in place of the column's own. The former box is destroyed unless
// another column still shares it. Setting the box the column already has succeeds and changes
// nothing.
BOOL GridListCtrl::SetColumnEditor(int nCol, CEdit* edit, BOOL commit) {
  if (nCol < 0 || nCol >= GetColumnCount() || edit == nullptr) return FALSE;
  Column& column = m_columns[nCol];
  if (column.Type() < kGridEdit || column.Type() > kGridCombo) return FALSE;
  if (column.edit.get() == edit) return TRUE;
  // An edit in progress must end before the swap, both when it is in this column and when it uses
  // the new box elsewhere; otherwise the later steps would act on a different box than the one on
  // screen.
  if (Editing() && (m_editColumn == nCol || m_columns[m_editColumn].edit.get() == edit)) EndBy(commit != FALSE);
  if (!Adopt(edit, LBS_MULTIPLESEL | LBS_EXTENDEDSEL, WS_CHILD)) return FALSE;
  column.edit = std::shared_ptr<CEdit>(edit, ControlDeleter{false});
  return TRUE;
}

// ---- geometry and texts ----

CRect GridListCtrl::CellRect(int row, int column) const {
  // Takes the row's left edge, which is negative when scrolled, and adds the widths before the
  // column. With left -20 and widths 50 and 80, column 1 spans 30 to 110. The widths are summed by
  // index, so the columns must be displayed in index order.
  CRect rect;
  GetItemRect(row, &rect, LVIR_BOUNDS);
  int left = rect.left;
  for (int c = 0; c < column; ++c) left += GetColumnWidth(c);
  return CRect(left, rect.top, left + GetColumnWidth(column), rect.bottom);
}

std::string GridListCtrl::CellText(int row, int column) const {
  return Cut(static_cast<LPCTSTR>(GetItemText(row, column)));
}

std::vector<std::string> GridListCtrl::ListTexts(CListBox* list, int limit) const {
  std::vector<std::string> texts;
  const int count = list->GetCount();
  for (int i = 0; i < count && i < limit; ++i) texts.push_back(EntryText(*list, i));
  return texts;
}

// The list belongs to a column and outlives the popup, so it counts as open just while the popup
// window exists, holds it and shows it.
bool GridListCtrl::IsListOpen() const {
  return m_popup.m_hWnd != nullptr && m_popup.GetList() != nullptr && m_popup.GetList()->IsWindowVisible();
}

// ---- the owner ----

void GridListCtrl::Tell(int code, int row, int column, LPARAM value) { OwnerAccepts(code, row, column, value); }

// Sends the notice synchronously and reads a result of 0 as consent, so an owner that does not
// handle the code accepts. With notices off or no owner the answer is yes. A text passed in
// `value` lives just as long as the call, so the owner must copy what it wants to keep.
bool GridListCtrl::OwnerAccepts(int code, int row, int column, LPARAM value) {
  if (!m_notifyOwner) return true;
  CWnd* owner = GetOwner();
  if (owner == nullptr) return true;
  GridNotify notify{};
  notify.hdr.hwndFrom = m_hWnd;
  notify.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  notify.hdr.code = static_cast<UINT>(code);
  notify.row = row;
  notify.column = column;
  notify.value = value;
  return owner->SendMessage(WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LPARAM>(&notify)) == 0;
}

// ---- editing ----

BOOL GridListCtrl::EditCell(int nRow, int nCol) {
  if (nRow < 0 || nRow >= GetItemCount() || nCol < 0 || nCol >= GetColumnCount()) return FALSE;
  // Scroll first: the cell's rectangle depends on the scroll position, and CellRect below must see
  // the final one.
  EnsureColumnVisible(nCol);
  return BeginEdit(nRow, nCol, CellRect(nRow, nCol));
}

// The single button serves one cell at a time, so a window left from an earlier cell is destroyed
// before a new one is made.
bool GridListCtrl::MakeDropButton(const CRect& cell) {
  if (m_dropButton.m_hWnd != nullptr) m_dropButton.DestroyWindow();
  return m_dropButton.Create(this, OBM_COMBO, cell, kDropButtonId) != 0;
}

// Shows the editors for a cell and, once that has worked, records it as the edited one. FALSE
// means the column cannot be edited here: a text column, a cell too narrow, no drop button, or a
// check cell not under the mouse. Callers such as TabTo and Enter then try the next column.
BOOL GridListCtrl::BeginEdit(int row, int column, const CRect& cell) {
  if (column < 0 || column >= GetColumnCount() || row < 0 || row >= GetItemCount()) return FALSE;
  Column& col = m_columns[column];
  const std::string text = CellText(row, column);
  const int width = cell.Width();
  switch (col.Type()) {
    case kGridText:
      ClearEditCell();
      return FALSE;
    case kGridEdit: {
      if (width < kMinEditWidth) return FALSE;
      CEdit& edit = *col.edit;
      edit.SetFont(GetFont(), FALSE);
      edit.SetWindowText(text.c_str());
      edit.MoveWindow(&cell);
      edit.ShowWindow(SW_SHOW);
      edit.SetFocus();
      edit.SetSel(0, -1);
      break;
    }
    case kGridPick:
    case kGridCombo: {
      if (width < kMinDropWidth || !MakeDropButton(cell)) return FALSE;
      CRect button;
      m_dropButton.GetWindowRect(&button);
      CEdit& edit = *col.edit;
      edit.SetFont(GetFont(), FALSE);
      edit.SetWindowText(text.c_str());
      edit.SetReadOnly(col.Type() == kGridPick);
      // The button takes the right end of the cell and the edit box the rest: a cell 120 wide with
      // a 17 wide button leaves 103.
      edit.MoveWindow(cell.left, cell.top, width - button.Width(), cell.Height());
      edit.ShowWindow(SW_SHOW);
      edit.SetFocus();
      if (col.Type() == kGridCombo) {
        edit.SetSel(0, -1);
        // Lets the owner fill the list just before it is needed. m_editRow and m_editColumn are
        // not yet set for this cell, so the owner should take them from the notice.
        Tell(kGridListFill, row, column, reinterpret_cast<LPARAM>(col.list.get()));
      } else {
        // Removes the selection: the box of a pick column is read-only, so there is nothing to
        // type over.
        edit.SetSel(-1, 0);
      }
      break;
    }
    case kGridImage:
      if (width < kMinDropWidth || !MakeDropButton(cell)) return FALSE;
      col.list->SetFont(GetFont(), FALSE);
      // Picks and arrow steps write into the row value while the edit is still running; this copy
      // lets CancelStep put the old one back.
      col.savedValue = qor::manager::RowValue(col.rowValues, row);
      break;
    case kGridCheck: {
      POINT cursor{};
      ::GetCursorPos(&cursor);
      ScreenToClient(&cursor);
      // A check cell reacts to the mouse alone. Without this test, Enter or Tab reaching the
      // column would toggle it.
      if (!cell.PtInRect(cursor)) return FALSE;
      m_editRow = row;
      m_editColumn = column;
      // Flips the lowest bit: 0 becomes 1 and 1 becomes 0. The edit begins and ends within this
      // case, so TRUE is answered although no edit is left open.
      const int toggled = qor::manager::RowValue(col.rowValues, row) ^ 1;
      if (OwnerAccepts(kGridChanging, row, column, toggled)) SetCellValue(column, row, toggled);
      ClearEditCell();
      return TRUE;
    }
    default:
      return FALSE;
  }
  m_editRow = row;
  m_editColumn = column;
  m_lastEditColumn = column;
  return TRUE;
}

void GridListCtrl::ClearEditCell() {
  m_editRow = -1;
  m_editColumn = -1;
}

// The list is taken out of the popup before the popup's window is destroyed, because the column
// goes on using it. The focus then returns to the control that stays on the cell.
void GridListCtrl::CloseList(CWnd* focus) {
  m_popup.SetList(nullptr);
  if (m_popup.m_hWnd != nullptr) m_popup.DestroyWindow();
  if (focus != nullptr && focus->m_hWnd != nullptr) focus->SetFocus();
}

// Does one stage of a commit. With a list open, the chosen entry goes into the edit box or the row
// value and the list closes; with none open, the owner is asked and the edit ends. A refused text
// is dropped and the cell keeps its old one.
void GridListCtrl::CommitStep() {
  if (m_busy || !Editing()) return;
  // Hiding editors, moving the focus and destroying the popup send notices whose handlers call
  // back into the commit and cancel methods. The flag makes those nested calls return at once.
  m_busy = 1;
  const int row = m_editRow;
  const int column = m_editColumn;
  // The reference points into m_columns and is used after the owner has been asked, so an owner
  // must not add or delete columns while handling kGridChanging.
  Column& col = m_columns[column];
  const bool open = IsListOpen();
  switch (col.Type()) {
    case kGridEdit: {
      const std::string text = WindowText(*col.edit);
      if (OwnerAccepts(kGridChanging, row, column, reinterpret_cast<LPARAM>(text.c_str()))) {
        SetItemText(row, column, text.c_str());
      }
      col.edit->ShowWindow(SW_HIDE);
      ClearEditCell();
      SetFocus();
      break;
    }
    case kGridPick:
    case kGridCombo:
      if (open) {
        CListBox& list = *col.list;
        const int focused = list.GetCurSel();
        // With no entry selected the typed text stays as it was.
        if (focused >= 0 && list.GetCount() > 0) col.edit->SetWindowText(EntryText(list, focused).c_str());
        CloseList(col.edit.get());
        if (col.Type() == kGridCombo) col.edit->SetSel(0, -1);
      } else {
        const std::string text = WindowText(*col.edit);
        if (OwnerAccepts(kGridChanging, row, column, reinterpret_cast<LPARAM>(text.c_str()))) {
          // A new text typed into a combo cell joins its list once the owner has accepted it. The
          // search ignores case, so "red" is not added beside "Red".
          if (col.Type() == kGridCombo && !text.empty() && col.list->FindStringExact(-1, text.c_str()) < 0) {
            col.list->AddString(text.c_str());
          }
          SetItemText(row, column, text.c_str());
        }
        m_dropButton.DestroyWindow();
        col.edit->ShowWindow(SW_HIDE);
        // The box may be shared with an edit column, which does not set the read-only state
        // itself, so it is handed back writable.
        if (col.Type() == kGridPick) col.edit->SetReadOnly(FALSE);
        ClearEditCell();
        SetFocus();
      }
      break;
    case kGridImage:
    case kGridCheck:
      if (open) {
        CListBox& list = *col.list;
        const int focused = list.GetCurSel();
        // The entry's index is stored at once and shown in the cell; the owner is asked in the
        // next step, and a refusal restores savedValue.
        if (focused >= 0 && list.GetCount() > 0) SetCellValue(column, row, focused);
        CloseList(&m_dropButton);
      } else if (OwnerAccepts(kGridChanging, row, column, qor::manager::RowValue(col.rowValues, row))) {
        col.savedValue = -1;
        m_dropButton.DestroyWindow();
        ClearEditCell();
        SetFocus();
      } else {
        // CancelStep returns at once while m_busy is set, so the flag is cleared before handing
        // over.
        m_busy = 0;
        CancelStep();
        return;
      }
      break;
    default:
      ClearEditCell();
      break;
  }
  m_busy = 0;
}

// The counterpart of CommitStep without asking the owner: an open list is closed and its selection
// ignored, and a further step ends the edit. Texts need no undoing, since they reach the cell at
// commit.
void GridListCtrl::CancelStep() {
  if (m_busy || !Editing()) return;
  m_busy = 1;
  const int row = m_editRow;
  const int column = m_editColumn;
  Column& col = m_columns[column];
  const bool open = IsListOpen();
  switch (col.Type()) {
    case kGridEdit:
      col.edit->ShowWindow(SW_HIDE);
      ClearEditCell();
      SetFocus();
      break;
    case kGridPick:
    case kGridCombo:
      if (open) {
        CloseList(col.edit.get());
      } else {
        col.edit->ShowWindow(SW_HIDE);
        if (col.Type() == kGridPick) col.edit->SetReadOnly(FALSE);
        m_dropButton.DestroyWindow();
        ClearEditCell();
        SetFocus();
      }
      break;
    case kGridImage:
    case kGridCheck:
      if (open) {
        CloseList(&m_dropButton);
      } else {
        m_dropButton.DestroyWindow();
        // Undoes the picks and arrow steps made since BeginEdit, which already wrote to the row
        // value.
        SetCellValue(column, row, col.savedValue);
        col.savedValue = -1;
        ClearEditCell();
        SetFocus();
      }
      break;
    default:
      ClearEditCell();
      break;
  }
  m_busy = 0;
}

// Two steps do for a cell whose list is open: one takes the entry and closes the list, the next
// writes the cell. The m_busy test ends the loop when a notice calls this from within a step.
void GridListCtrl::CommitAll() {
  for (int i = 0; i < kMaxSteps && Editing() && !m_busy; ++i) CommitStep();
}

void GridListCtrl::CancelAll() {
  for (int i = 0; i < kMaxSteps && Editing() && !m_busy; ++i) CancelStep();
}

void GridListCtrl::EndBy(bool commit) {
  if (commit) {
    CommitAll();
  } else {
    CancelAll();
  }
}

BOOL GridListCtrl::EndEdit(BOOL commit) {
  EndBy(commit != FALSE);
  return Editing() ? FALSE : TRUE;
}

// ---- the drop list ----

void GridListCtrl::EnsureColumnVisible(int column) {
  if (column < 0 || column >= GetColumnCount() || GetItemCount() == 0) return;
  CRect client;
  GetClientRect(&client);
  // Just the horizontal position matters, so the top visible row stands in for whichever row is
  // meant.
  const CRect cell = CellRect(std::max(GetTopIndex(), 0), column);
  int dx = 0;
  // The left edge wins when the cell is wider than the window. With a client width of 300, a cell
  // from 250 to 400 gives 100; one from 0 to 400 also gives 100 at first, but its left edge would
  // leave the window, so the next test sets 0.
  if (cell.right > client.right) dx = cell.right - client.right;
  if (cell.left - dx < client.left) dx = cell.left - client.left;
  if (dx != 0) Scroll(CSize(dx, 0));
}

// Measures the list, lets DropListRect place it, selects the entry for the current value and hands
// the list to the popup. Does nothing without an edit or when the list is already open.
void GridListCtrl::OpenDropList() {
  if (!Editing()) return;
  EnsureColumnVisible(m_editColumn);
  Column& col = m_columns[m_editColumn];
  if (!IsListType(col.Type()) || IsListOpen()) return;
  // CloseList destroys the popup's window, so it is made afresh here when needed.
  if (m_popup.m_hWnd == nullptr && !m_popup.Create(this, nullptr)) return;
  CRect start;
  if (col.Type() == kGridPick || col.Type() == kGridCombo) {
    CRect edit;
    CRect button;
    col.edit->GetWindowRect(&edit);
    m_dropButton.GetWindowRect(&button);
    ScreenToClient(&edit);
    ScreenToClient(&button);
    // The list lines up with the edit box and button together, as they stand on screen, in the
    // grid's client coordinates.
    start = CRect(edit.left, edit.top, button.right, edit.bottom);
  } else {
    start = CellRect(m_editRow, m_editColumn);
  }
  CListBox& list = *col.list;
  list.SetFont(GetFont(), FALSE);

  DropListInput in;
  in.start = start;
  in.fit = m_fitDropList;
  GetClientRect(&in.client);
  if (CHeaderCtrl* header = GetHeaderCtrl(); header != nullptr && header->m_hWnd != nullptr) {
    CRect headerRect;
    header->GetWindowRect(&headerRect);
    in.headerHeight = headerRect.Height();
  }
  in.entryHeight = list.GetItemHeight(0);
  in.count = list.GetCount();
  if (in.entryHeight == LB_ERR) in.entryHeight = -1;
  if (in.count == LB_ERR) in.count = -1;
  const DWORD style = list.GetStyle();
  // An owner-drawn list without LBS_HASSTRINGS keeps no texts to measure, so its text width is
  // left unset. Otherwise the first kDropListMeasured entries are measured in the list's own font.
  if ((style & LBS_HASSTRINGS) || !(style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE))) {
    CClientDC dc(&list);
    CFont* old = dc.SelectObject(list.GetFont());
    int widest = 0;
    for (const std::string& text : ListTexts(&list, kDropListMeasured)) {
      widest = std::max(widest, static_cast<int>(dc.GetTextExtent(text.c_str(), static_cast<int>(text.size())).cx));
    }
    if (old != nullptr) dc.SelectObject(old);
    in.textWidth = widest + 1;
  }
  if (auto* images = dynamic_cast<CImgListBox*>(&list); images != nullptr && images->ImageWidth() > 0) {
    in.imageWidth = images->ImageWidth() + 6;
  }
  in.scrollWidth = ::GetSystemMetrics(SM_CXHTHUMB);
  const CRect dropRect(DropListRect(in));
  list.MoveWindow(&dropRect);

  if (col.Type() == kGridPick || col.Type() == kGridCombo) {
    // Finds an entry that begins with the text, so "Re" selects "Red". No match gives -1, which
    // clears the selection.
    list.SetCurSel(list.FindString(-1, WindowText(*col.edit).c_str()));
  } else {
    list.SetCurSel(qor::manager::RowValue(col.rowValues, m_editRow));
  }
  m_popup.SetList(&list);
  list.SetFocus();
}

void GridListCtrl::OnPopupNotice(const PopupNotify& notice) {
  if (!Editing()) return;
  Column& col = m_columns[m_editColumn];
  if (!IsListType(col.Type())) return;
  CListBox& list = *col.list;
  // Selects the entry under the mouse and tells whether there is one. ItemFromPoint answers the
  // nearest entry, even in the empty space below the last, so the point is checked against that
  // entry's own rectangle as well.
  auto pointAt = [&]() {
    BOOL outside = TRUE;
    const UINT hit = list.ItemFromPoint(CPoint(notice.x, notice.y), outside);
    const int index = static_cast<int>(LOWORD(hit));
    CRect rect;
    if (outside || list.GetItemRect(index, &rect) == LB_ERR || !rect.PtInRect(CPoint(notice.x, notice.y))) return false;
    list.SetCurSel(index);
    return true;
  };
  switch (static_cast<int>(notice.hdr.code)) {
    case WM_MOUSEMOVE:
      pointAt();
      break;
    case WM_LBUTTONUP:
      // Releasing the button off the entries, on empty space for instance, leaves the list open.
      if (pointAt()) EnterPressed();
      break;
    case kPopupEnter:
      EnterPressed();
      break;
    case kPopupDeactivated:
    case kPopupEscape:
      if (m_escCancelsAll) {
        CancelAll();
      } else {
        CancelStep();
      }
      break;
    default:
      break;
  }
}

// ---- keys ----

bool GridListCtrl::EnterPressed() {
  if (m_enterCommitsAll) {
    CommitAll();
  } else {
    CommitStep();
  }
  return true;
}

// Ends the current edit, then opens the first candidate column in the same row that accepts one.
// On false the edit has still been ended, and the caller passes the key on.
bool GridListCtrl::TabTo(bool forward) {
  if (m_editColumn < 0 || m_editColumn >= GetColumnCount() || m_editRow < 0 || m_editRow >= GetItemCount()) {
    return false;
  }
  const int row = m_editRow;
  const int from = m_editColumn;
  EndBy(m_commitOnTab != 0);
  for (int column : qor::manager::TabCandidates(GetColumnCount(), from, forward)) {
    // A trial run: whether a column can be edited is known just by trying. On success it is
    // cancelled, the column scrolled into view, and the edit begun again at the cell's new place,
    // so refused columns cause no scrolling.
    if (!BeginEdit(row, column, CellRect(row, column))) continue;
    CancelAll();
    EnsureColumnVisible(column);
    BeginEdit(row, column, CellRect(row, column));
    return true;
  }
  return false;
}

// Moves a closed cell to the next or previous entry. With the list open it answers false, so that
// the arrow key reaches the list itself. Needs an edit in progress, since it reads m_editColumn
// unchecked.
bool GridListCtrl::StepCell(bool down) {
  Column& col = m_columns[m_editColumn];
  if (IsListOpen()) return false;
  switch (col.Type()) {
    case kGridPick:
    case kGridCombo: {
      if (col.list->GetCount() <= 0) return false;
      const std::string text = WindowText(*col.edit);
      col.edit->SetWindowText(qor::manager::StepListText(ListTexts(col.list.get(), col.list->GetCount()), text, down)
                                  .c_str());
      return true;
    }
    case kGridImage:
    case kGridCheck: {
      const int value = qor::manager::RowValue(col.rowValues, m_editRow);
      const int stepped = qor::manager::StepRowValue(value, col.list->GetCount(), down);
      // Written without asking the owner; the question comes at commit, and a cancel restores
      // savedValue.
      if (stepped != value) SetCellValue(m_editColumn, m_editRow, stepped);
      return true;
    }
    default:
      return false;
  }
}

// Sees keys and mouse messages for the grid and its child windows before they are dispatched,
// which is how Tab, Enter and Escape typed in an edit box steer the grid. TRUE swallows the
// message.
BOOL GridListCtrl::PreTranslateMessage(MSG* pMsg) {
  const bool mine = pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd);
  if (!mine) return CListCtrl::PreTranslateMessage(pMsg);
  const UINT message = pMsg->message;
  // Runs before the tests below so they see the current state. Pressing Shift gives 1, adding Ctrl
  // gives 3, and letting go of Shift leaves 2.
  if ((message == WM_KEYDOWN || message == WM_KEYUP) && (pMsg->wParam == VK_SHIFT || pMsg->wParam == VK_CONTROL)) {
    const unsigned bit = pMsg->wParam == VK_SHIFT ? 1u : 2u;
    g_modifiers = message == WM_KEYDOWN ? (g_modifiers | bit) : (g_modifiers & ~bit);
  }
  if (Editing()) {
    const bool ctrl = (g_modifiers & 2) != 0;
    if (message == WM_KEYDOWN) {
      switch (pMsg->wParam) {
        case VK_TAB:
          if (m_tabNavigation && TabTo((g_modifiers & 1) == 0)) return TRUE;
          break;
        case VK_RETURN:
          EnterPressed();
          return TRUE;
        case VK_ESCAPE:
          if (m_escCancelsAll) {
            CancelAll();
          } else {
            CancelStep();
          }
          return TRUE;
        case VK_LEFT:
        case VK_RIGHT:
          if (ctrl && m_arrowNavigation && TabTo(pMsg->wParam == VK_RIGHT)) return TRUE;
          break;
        case VK_UP:
        case VK_DOWN:
          if (ctrl && m_arrowNavigation) {
            const int count = GetItemCount();
            if (count > 0) {
              // Wraps at both ends: with 5 rows, Down from row 4 gives 0, and Up from row 0 gives
              // (0 + 4) % 5 = 4. Adding count - 1 avoids a negative remainder. Focusing another
              // row makes OnItemChanging commit the edit.
              const int next = (m_editRow + (pMsg->wParam == VK_DOWN ? 1 : count - 1)) % count;
              SetItemState(next, LVIS_FOCUSED, LVIS_FOCUSED);
              EnsureVisible(next, FALSE);
            }
            return TRUE;
          }
          if (StepCell(pMsg->wParam == VK_DOWN)) return TRUE;
          break;
        default:
          break;
      }
    } else if (message == WM_SYSKEYDOWN && pMsg->wParam == VK_DOWN) {
      OpenDropList();
      return TRUE;
    } else if (message == WM_MBUTTONUP) {
      CommitAll();
    } else if (message == WM_MOUSEWHEEL) {
      const WORD keys = LOWORD(pMsg->wParam);
      // Turning the wheel with Shift, Ctrl or the middle button held is left to the base class.
      // Otherwise it steps a cell with a closed list, goes on to an open list, and cancels an edit
      // without a list before the grid scrolls.
      if (!(keys & (MK_SHIFT | MK_CONTROL | MK_MBUTTON))) {
        const int type = m_columns[m_editColumn].Type();
        if (IsListType(type)) {
          if (!IsListOpen()) {
            StepCell(GET_WHEEL_DELTA_WPARAM(pMsg->wParam) < 0);
            return TRUE;
          }
        } else {
          CancelAll();
        }
      }
    }
  } else if (message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
    const int row = GetNextItem(-1, LVNI_FOCUSED);
    if (row >= 0 && GetColumnCount() > 0) {
      // Enter resumes in the column edited last and tries those to its right, then wraps round:
      // from column 2 of 4 the order is 2, 3, 0, 1.
      const int from = m_lastEditColumn < GetColumnCount() ? m_lastEditColumn : 0;
      SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED);
      for (int column = from; column < GetColumnCount(); ++column) {
        if (EditCell(row, column)) return TRUE;
      }
      for (int column = 0; column < from; ++column) {
        if (EditCell(row, column)) return TRUE;
      }
    }
  }
  // With m_noClickEditColumn set, a plain press on an already selected row outside that column is
  // handed to OnClick as a click and swallowed, so the list view does not process the press
  // itself.
  if (message == WM_LBUTTONDOWN && m_noClickEditColumn >= 0 && g_modifiers == 0 && pMsg->hwnd == m_hWnd) {
    LVHITTESTINFO hit{};
    hit.pt = CPoint(GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam));
    SubItemHitTest(&hit);
    if (hit.iItem >= 0 && GetItemState(hit.iItem, LVIS_SELECTED) && hit.iSubItem != m_noClickEditColumn) {
      SetItemState(hit.iItem, LVIS_FOCUSED, LVIS_FOCUSED);
      NMITEMACTIVATE click{};
      click.hdr.hwndFrom = m_hWnd;
      click.hdr.code = NM_CLICK;
      click.iItem = hit.iItem;
      click.iSubItem = hit.iSubItem;
      click.ptAction = hit.pt;
      LRESULT result = 0;
      OnClick(&click.hdr, &result);
      return TRUE;
    }
  }
  return CListCtrl::PreTranslateMessage(pMsg);
}

// ---- notices ----

BOOL GridListCtrl::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Id and window handle must both match, so a click notice from another child with the same id
  // goes to the base class.
  if (LOWORD(wParam) == kDropButtonId && HIWORD(wParam) == BN_CLICKED && m_dropButton.m_hWnd != nullptr &&
      reinterpret_cast<HWND>(lParam) == m_dropButton.m_hWnd) {
    OpenDropList();
    return TRUE;
  }
  return CListCtrl::OnCommand(wParam, lParam);
}

BOOL GridListCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  // Sender and id are checked before the cast, because just the popup's own notices carry the
  // PopupNotify fields.
  if (header != nullptr && m_popup.m_hWnd != nullptr && header->hwndFrom == m_popup.m_hWnd &&
      header->idFrom == kPopupListId) {
    OnPopupNotice(*reinterpret_cast<PopupNotify*>(lParam));
    *pResult = 0;
    return TRUE;
  }
  if (header != nullptr) {
    // When a child control reports that it lost the focus, the edit is committed before the notice
    // goes on.
    if (header->code == NM_KILLFOCUS) CommitAll();
    OnHeaderNotice(header);
  }
  return CListCtrl::OnNotify(wParam, lParam, pResult);
}

// Keeps the editors on their cell while columns are resized. Columns to the right of the edited
// one do not matter; one to the left shifts the editors, and the edited column itself stretches
// them.
void GridListCtrl::OnHeaderNotice(NMHDR* notice) {
  CHeaderCtrl* header = GetHeaderCtrl();
  if (header == nullptr || notice->hwndFrom != header->m_hWnd) return;
  auto* change = reinterpret_cast<NMHEADER*>(notice);
  if (notice->code == HDN_BEGINTRACK) {
    if (change->iItem <= m_editColumn && change->pitem != nullptr && (change->pitem->mask & HDI_WIDTH)) {
      m_trackWidth = GetColumnWidth(change->iItem);
      m_trackScroll = ::GetScrollPos(m_hWnd, SB_HORZ);
    }
    return;
  }
  if (notice->code != HDN_ITEMCHANGING || !Editing() || change->iItem > m_editColumn) return;
  if (change->pitem == nullptr || !(change->pitem->mask & HDI_WIDTH)) {
    CancelAll();
    return;
  }
  // The notice comes before the change, so the grid still has the old width: from 80 to 95 gives
  // 15, and the editors move or grow by that much.
  const int dx = change->pitem->cxy - GetColumnWidth(change->iItem);
  if (change->iItem < m_editColumn) {
    MoveEditors(dx);
    return;
  }
  Column& col = m_columns[m_editColumn];
  const int newWidth = change->pitem->cxy;
  switch (col.Type()) {
    case kGridEdit: {
      if (newWidth < kMinEditWidth) {
        CancelAll();
        return;
      }
      CRect edit;
      col.edit->GetWindowRect(&edit);
      ScreenToClient(&edit);
      col.edit->MoveWindow(edit.left, edit.top, edit.Width() + dx, edit.Height());
      break;
    }
    case kGridPick:
    case kGridCombo:
    case kGridImage:
    case kGridCheck: {
      // Closes just the list, which was placed for the old width; the edit itself goes on.
      if (IsListOpen()) CancelStep();
      if (newWidth < kMinDropWidth) {
        CancelAll();
        return;
      }
      CRect button;
      m_dropButton.GetWindowRect(&button);
      ScreenToClient(&button);
      m_dropButton.MoveWindow(button.left + dx, button.top, button.Width(), button.Height());
      if (col.Type() == kGridPick || col.Type() == kGridCombo) {
        CRect edit;
        col.edit->GetWindowRect(&edit);
        ScreenToClient(&edit);
        col.edit->MoveWindow(edit.left, edit.top, edit.Width() + dx, edit.Height());
      }
      break;
    }
    default:
      break;
  }
}

// Shifts what is on screen for the edited cell and skips controls that are missing or hidden, as
// an image column has no edit box.
void GridListCtrl::MoveEditors(int dx) {
  if (!Editing() || dx == 0) return;
  auto shift = [&](CWnd* wnd) {
    if (wnd == nullptr || wnd->m_hWnd == nullptr || !wnd->IsWindowVisible()) return;
    CRect rect;
    wnd->GetWindowRect(&rect);
    ScreenToClient(&rect);
    rect.OffsetRect(dx, 0);
    wnd->MoveWindow(&rect);
    wnd->Invalidate();
  };
  shift(m_columns[m_editColumn].edit.get());
  shift(&m_dropButton);
}

// Clicks with Shift or Ctrl are left to row selection. The answer FALSE, here and in the other
// reflected handlers, lets the notice go on to the parent window.
BOOL GridListCtrl::OnClick(NMHDR* pNMHDR, LRESULT* /*pResult*/) {
  if (g_modifiers != 0) return FALSE;
  auto* click = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR);
  LVHITTESTINFO hit{};
  hit.pt = click->ptAction;
  SubItemHitTest(&hit);
  if (hit.iItem < 0) {
    CommitAll();
    return FALSE;
  }
  if (hit.iSubItem < 0 || hit.iSubItem >= GetColumnCount()) return FALSE;
  // A click in the cell being edited does not restart its edit, which would throw away what was
  // typed; the owner is still told.
  if (hit.iItem != m_editRow || hit.iSubItem != m_editColumn) {
    EndBy(m_commitOnClick != 0);
    EnsureVisible(hit.iItem, FALSE);
    EditCell(hit.iItem, hit.iSubItem);
  }
  Tell(kGridClicked, hit.iItem, hit.iSubItem, 0);
  return FALSE;
}

BOOL GridListCtrl::OnRightClick(NMHDR* pNMHDR, LRESULT* /*pResult*/) {
  if (g_modifiers != 0) return FALSE;
  if (Editing()) {
    const int focused = GetNextItem(-1, LVNI_FOCUSED);
    if (m_rightClickMode == 1 && focused >= 0 && focused != m_editRow) {
      // Taken before EndBy, which resets m_editColumn to -1.
      const int column = m_editColumn;
      EndBy(m_commitOnRightClick != 0);
      EnsureVisible(focused, FALSE);
      EditCell(focused, column);
    } else if (m_rightClickMode == 2) {
      CancelAll();
    }
  }
  auto* click = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR);
  LVHITTESTINFO hit{};
  hit.pt = click->ptAction;
  SubItemHitTest(&hit);
  // Sent for clicks beside the rows too; the row is then -1.
  Tell(kGridRClicked, hit.iItem, hit.iSubItem, 0);
  return FALSE;
}

// Also reached when CommitStep or CancelStep gives the focus back to the grid; m_busy keeps that
// from starting another step.
BOOL GridListCtrl::OnSetFocusNotice(NMHDR* /*pNMHDR*/, LRESULT* /*pResult*/) {
  EndBy(m_commitOnFocus != 0);
  return FALSE;
}

BOOL GridListCtrl::OnBeginDrag(NMHDR* /*pNMHDR*/, LRESULT* /*pResult*/) {
  CommitAll();
  return FALSE;
}

BOOL GridListCtrl::OnItemChanging(NMHDR* pNMHDR, LRESULT* /*pResult*/) {
  auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
  // Changes to the edited row itself are let through, since its own selection and focus change
  // while the edit is being set up.
  if (Editing() && (change->uChanged & LVIF_STATE) && change->iItem != m_editRow) CommitAll();
  return FALSE;
}

// Keeps the stored values in step with the rows: without it, the values from this row down would
// belong to the row above theirs. New rows get the same starting values as in InsertColumn.
BOOL GridListCtrl::OnInsertItem(NMHDR* pNMHDR, LRESULT* /*pResult*/) {
  const int row = reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iItem;
  for (Column& column : m_columns) {
    if (column.HasRowValues()) qor::manager::InsertRowValue(column.rowValues, row, column.Type() == kGridCheck ? 0 : -1);
  }
  return FALSE;
}

BOOL GridListCtrl::OnDeleteItem(NMHDR* pNMHDR, LRESULT* /*pResult*/) {
  const int row = reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iItem;
  for (Column& column : m_columns) qor::manager::DeleteRowValue(column.rowValues, row);
  return FALSE;
}

BOOL GridListCtrl::OnDeleteAllItems(NMHDR* /*pNMHDR*/, LRESULT* /*pResult*/) {
  for (Column& column : m_columns) column.rowValues.clear();
  return FALSE;
}

// ---- scrolling and the window's end ----

void GridListCtrl::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  // The scroll position is read before and after the base class acts. Going from 0 to 30 gives
  // -30, so the editors move left with their cell.
  const int before = ::GetScrollPos(m_hWnd, SB_HORZ);
  CListCtrl::OnHScroll(nSBCode, nPos, pScrollBar);
  MoveEditors(before - ::GetScrollPos(m_hWnd, SB_HORZ));
}

// Ends the edit without saving, as the editors follow horizontal movement alone.
void GridListCtrl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  CancelAll();
  CListCtrl::OnVScroll(nSBCode, nPos, pScrollBar);
}

// Runs while the grid's window still exists. The popup lets go of the column's list before it is
// destroyed, then the columns are dropped one by one, and a shared control goes with the last
// column that holds it.
void GridListCtrl::OnDestroy() {
  if (m_popup.m_hWnd != nullptr) {
    m_popup.SetList(nullptr);
    m_popup.DestroyWindow();
  }
  if (m_dropButton.m_hWnd != nullptr) m_dropButton.DestroyWindow();
  while (!m_columns.empty()) m_columns.pop_back();
  for (CBrush& brush : m_brushes) brush.DeleteObject();
  ClearEditCell();
  CListCtrl::OnDestroy();
}

// ---- drawing ----

void GridListCtrl::OnPaint() {
  // Read before Default(), whose painting validates the update region. DrawItem is not told which
  // part needs painting, so it takes it from m_updateRect; an empty region stands for the whole
  // client area.
  if (!::GetUpdateRect(m_hWnd, &m_updateRect, FALSE)) GetClientRect(&m_updateRect);
  RefreshColours();
  Default();
}

// Fills m_colours in pairs of background and text: normal at 0 and 1, disabled at 2 and 3,
// selected at 4 and 5. Brush i belongs to the background at 2 * i, an indexing DrawItem relies on.
void GridListCtrl::RefreshColours() {
  m_colours[0] = GetBkColor();
  m_colours[1] = GetTextColor();
  m_colours[2] = ::GetSysColor(COLOR_INACTIVEBORDER);
  m_colours[3] = ::GetSysColor(COLOR_GRAYTEXT);
  m_colours[4] = ::GetSysColor(COLOR_HIGHLIGHT);
  m_colours[5] = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
  const COLORREF wanted[3] = {m_colours[0], m_colours[2], m_colours[4]};
  for (int i = 0; i < 3; ++i) {
    // A brush is remade just when its colour has changed, so repeated paints do not create new GDI
    // objects.
    if (m_brushes[i].m_hObject != nullptr && m_brushColours[i] == wanted[i]) continue;
    m_brushes[i].DeleteObject();
    m_brushes[i].CreateSolidBrush(wanted[i]);
    m_brushColours[i] = wanted[i];
  }
}

void GridListCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  DRAWITEMSTRUCT& item = *lpDrawItemStruct;
  CDC* dc = CDC::FromHandle(item.hDC);
  if (m_brushes[0].m_hObject == nullptr) RefreshColours();
  if (m_updateRect.IsRectEmpty()) GetClientRect(&m_updateRect);
  const int row = static_cast<int>(item.itemID);
  COLORREF back = m_colours[0];
  COLORREF text = m_colours[1];
  CBrush* brush = &m_brushes[0];
  UINT imageStyle = ILD_NORMAL;
  // Disabled comes before selected, so a selected row in a disabled grid is drawn in the disabled
  // colours.
  if ((item.itemState & ODS_DISABLED) || !IsWindowEnabled()) {
    back = m_colours[2];
    text = m_colours[3];
    brush = &m_brushes[1];
    imageStyle = ILD_BLEND50;
  } else if ((item.itemState & ODS_SELECTED) && m_noHighlight == 0) {
    back = m_colours[4];
    text = m_colours[5];
    brush = &m_brushes[2];
    imageStyle = ILD_TRANSPARENT;
  }
  const bool hasFocus = (item.itemState & ODS_FOCUS) != 0;
  if (item.itemAction == ODA_FOCUS || hasFocus) {
    m_focusedRow = row;
    imageStyle = ILD_TRANSPARENT;
  }
  CRect rowRect(item.rcItem);
  if (item.itemAction != ODA_FOCUS) {
    dc->FillRect(&rowRect, brush);
    const COLORREF oldText = dc->SetTextColor(text);
    const COLORREF oldBack = dc->SetBkColor(back);
    int x = rowRect.left;
    for (int c = 0; c < GetColumnCount(); ++c) {
      const int width = GetColumnWidth(c);
      // Skips columns outside the area to repaint; x still advances for them, so later columns
      // land in the right place.
      if (x + width > m_updateRect.left && x < m_updateRect.right) {
        CRect cell(x + (c == 0 ? 3 : 5), rowRect.top, x + width, rowRect.bottom);
        DrawCell(dc, row, m_columns[c], c, cell, text, back, imageStyle);
      }
      x += width;
    }
    dc->SetTextColor(oldText);
    dc->SetBkColor(oldBack);
  }
  if (hasFocus) dc->DrawFocusRect(&rowRect);
}

// Draws the picture, if there is one, and then the text in the space left. Image columns take
// their text from the list entry, check columns from the cell itself. `cell` is a copy, so
// narrowing it does not affect the caller.
void GridListCtrl::DrawCell(CDC* dc, int row, const Column& column, int index, CRect cell, COLORREF /*text*/,
                            COLORREF back, UINT imageStyle) {
  std::string shown;
  switch (column.Type()) {
    case kGridText:
    case kGridEdit:
    case kGridPick:
    case kGridCombo:
      shown = CellText(row, index);
      break;
    case kGridImage:
    case kGridCheck: {
      const int value = qor::manager::RowValue(column.rowValues, row);
      auto* list = dynamic_cast<CImgListBox*>(column.list.get());
      // The stored value is an index into the list, and that entry's data is the picture's index;
      // -1 means none in either place. The count is checked because the list may have fewer
      // entries than the value assumes.
      if (value != -1 && list != nullptr && value < list->GetCount()) {
        const int image = static_cast<int>(list->GetItemData(value));
        CImageList* images = list->GetImageList();
        if (image != -1 && images != nullptr && images->GetSafeHandle() != nullptr) {
          CSize size;
          images->GetImageSize(&size);
          // Leaves a pixel above and below: in a cell 20 high a picture of 32 is limited to 18 and
          // starts 1 down, while one of 16 keeps its size and starts 2 down.
          const int height = std::min(static_cast<int>(size.cy), cell.Height() - 2);
          const int width = std::min(static_cast<int>(size.cx), cell.Width());
          images->DrawEx(dc, image, CPoint(cell.left, cell.top + (cell.Height() - height) / 2), CSize(width, height),
                         back, back, imageStyle);
          cell.left += width + 3;
        }
        if (column.Type() == kGridImage && (list->GetStyle() & LBS_HASSTRINGS)) shown = EntryText(*list, value);
      }
      if (column.Type() == kGridCheck) shown = CellText(row, index);
      break;
    }
    default:
      return;
  }
  if (shown.empty() || cell.left >= cell.right) return;
  LVCOLUMN info{};
  info.mask = LVCF_FMT;
  GetColumn(index, &info);
  UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
  const CSize extent = dc->GetTextExtent(shown.c_str(), static_cast<int>(shown.size()));
  const int align = info.fmt & LVCFMT_JUSTIFYMASK;
  // A text too long for its cell stays left-aligned whatever the column's format, so its beginning
  // shows before the ellipsis. The 5 extra pixels lie in the next column's left margin, where
  // DrawItem places no content.
  if (extent.cx > cell.Width()) {
    cell.right += 5;
  } else if (align == LVCFMT_RIGHT) {
    format |= DT_RIGHT;
  } else if (align == LVCFMT_CENTER) {
    format |= DT_CENTER;
  }
  dc->DrawText(shown.c_str(), static_cast<int>(shown.size()), &cell, format);
}
