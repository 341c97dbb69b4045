/*
 * Lists the cut's items in a table where levels and slopes can be typed and either end of an item
 * can be marked as fixed. AddRows makes the rows, and the item data of a row is a record pointing
 * back to its item. A typed cell arrives as a posted message; TakeEdit puts it into the item,
 * ComputeLevels works from there and RefreshLevels rewrites the cells. Marks go through SetFixed,
 * which keeps neighbouring rows, the items' flags and two boxes of the options page in step.
 */
#include <charconv>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "cut/cut_dlg.h"
#include "cut/cut_pages.h"
#include "cut/page_item_texts.h"
#include "cut/settings_file.h"
#include "cut/settings_lists.h"
#include "cut/settings_numbers.h"
#include "host_api/decimal_text.h"
#include "host_api/outside_value.h"
#include "info/item_data.h"
#include "info/module_context.h"
#include "info/typed_number.h"
#include "info/unusable_input.h"
#include "mfc/dc.h"
#include "win/gdi.h"
#include "win/input.h"

namespace {

constexpr int kCellInset = 4;
constexpr int kInPlaceFilter = 4;  // digits, one '.', '-'; a typed ',' becomes '.'
constexpr int kFirstLevelColumn = 4;
constexpr int kSlopeColumn = 6;
// A slope typed into the item list, in per cent along the flow.
constexpr qor::OutsideValue kTypedSlope = qor::Box("the item list", "Slope [%]").Within(qor::AtLeast(0));


struct Column {
  int title;  // string resource
  int format;
  int width;
};
// The index in this table is the column number in the list. kFirstLevelColumn, kSlopeColumn and
// the plain numbers in AddRows and RefreshLevels count by it, so a column put in the middle shifts
// them too. The widths are starting values; OnDrawItem asks the list for the current ones.
constexpr Column kColumns[] = {
    {6, LVCFMT_RIGHT, 32},  {7, LVCFMT_RIGHT, 80},  {8, LVCFMT_RIGHT, 72},  {9, LVCFMT_RIGHT, 72},
    {10, LVCFMT_RIGHT, 88}, {11, LVCFMT_RIGHT, 88}, {12, LVCFMT_RIGHT, 72}, {84, LVCFMT_LEFT, 50},
    {85, LVCFMT_LEFT, 50},
};
// The item-data keys of columns 1 and 2 are string resources.
constexpr int kLabelKey = 7;
// Unlike kLabelKey, which is also the title of column 1, this is not the title of its column:
// column 2 is headed by string 8.
constexpr int kSizeKey = 22;

// A row's record: the item it shows; its children are the editable cells.
class CutRow : public EditListCell {
 public:
  // The record does not keep the item alive, so a row must be gone, or no longer used, before its
  // item is destroyed.
  explicit CutRow(CutItem* item) : item(item) {}
  CutItem* item;  // borrowed from the cut window's items
};

// An item with a bend shows no slope: its slope cell stays blank and gets no editor.
bool IsVertical(const CutItem& item) { return item.bend != 0; }

}  // namespace

BEGIN_MESSAGE_MAP(CPage2, CPropertyPage)
  ON_WM_DRAWITEM()
  ON_WM_PAINT()
  ON_NOTIFY(NM_CLICK, CPage2::kList, &CPage2::OnListClick)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CPage2::CPage2() : CPropertyPage(kTemplate) {}

CPage2::~CPage2() = default;

BOOL CPage2::OnInitDialog() {
  list_.SubclassDlgItem(kList, this);
  CPropertyPage::OnInitDialog();
  layout_.AddItem(&list_, anchorTop | anchorLeft | anchorBottom | anchorRight, false);
  layout_.CaptureInitialSize(this);
  list_.SetExtendedStyle(list_.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i) {
    list_.InsertColumn(i, ModuleString(static_cast<UINT>(kColumns[i].title)), kColumns[i].format, kColumns[i].width);
  }
  // While the window sets up its preview, which lists the items once their levels are known, only the lengths
  // the levels need are taken.
  if (window_ != nullptr && window_->ListsItemsLater()) {
    TakeLengths();
  } else {
    AddRows();
  }
  return TRUE;
}

// Lengths are divided by the module's units, with 0 taken as 1 to avoid a division by zero: a
// length of 1500 with units of 1000 is stored as 1.5.
void CPage2::TakeLengths() {
  if (window_ == nullptr) return;
  CutItemArray& items = window_->items;
  const double units = theModuleContext.units != 0.0 ? theModuleContext.units : 1.0;
  for (int i = 0; i < items.Count(); ++i) items.At(i)->length = items.At(i)->GetLength(false) / units;
}

void CPage2::AddRows() {
  if (window_ == nullptr) return;
  CutItemArray& items = window_->items;
  TakeLengths();
  listed_ = true;
  // The rows are filled with the list's drawing off and shown at once when it is turned on again; the list makes
  // room for them all first.
  list_.SetRedraw(FALSE);
  // AddRows appends to the count already there but inserts at index i, so Refill empties the list
  // first to keep rows and items aligned.
  list_.SetItemCount(list_.GetItemCount() + items.Count());
  const CString labelKey = ModuleString(static_cast<UINT>(kLabelKey));
  const CString sizeKey = ModuleString(static_cast<UINT>(kSizeKey));
  for (int i = 0; i < items.Count(); ++i) {
    CutItem& item = *items.At(i);
    char number[16];  // "%d." of the row's number
    // Two bytes are held back for the dot and the terminator, which leaves 14 for the digits; an
    // int needs at most 10. Item 0 becomes "1.".
    char* end = std::to_chars(number, number + sizeof number - 2, i + 1).ptr;
    end[0] = '.';
    end[1] = '\0';
    auto record = std::make_unique<CutRow>(&item);
    for (int column = kFirstLevelColumn; column <= kSlopeColumn; ++column) {
      // A vertical item gets editors for columns 4 and 5, the others for 4 to 6.
      if (column == kSlopeColumn && IsVertical(item)) continue;
      record->AddTail(std::make_unique<EditListCell>(kCellTyped, column, kInPlaceFilter));
    }
    // The row is inserted with its record as its item data.
    const int row = list_.InsertItem(LVIF_TEXT | LVIF_PARAM, i, number, 0, 0, 0, reinterpret_cast<LPARAM>(record.get()));
    // If the insertion fails, the unique_ptr still owns the record and frees it. After the
    // release, the row's item data is what leads to the record.
    if (row < 0) continue;
    record.release();
    const ItemRowTexts texts = RowTextsOf(item, labelKey, sizeKey);
    list_.SetItemText(row, 1, texts.label.c_str());
    list_.SetItemText(row, 2, texts.size.c_str());
    list_.SetItemText(row, 3, FormattedNumber("%.3f", item.length).c_str());
    // Items keep their levels relative to baseLevel: a level of 3.5 on a base of 200 is shown as
    // 203.500. TakeEdit subtracts the base again.
    list_.SetItemText(row, 4, FormattedNumber("%.3f", item.startLevel + items.baseLevel).c_str());
    list_.SetItemText(row, 5, FormattedNumber("%.3f", item.endLevel + items.baseLevel).c_str());
    list_.SetItemText(row, 6, IsVertical(item) ? "" : FormattedNumber("%.3f", item.slope).c_str());
    list_.SetItemText(row, kStartColumn, "0");
    list_.SetItemText(row, kEndColumn, "0");
    // While the options page has no window the marks stay at 0 even for a flagged item; a later
    // RefreshLevels raises them.
    if (window_->page3() != nullptr && window_->page3()->m_hWnd != nullptr) {
      if (item.fixedLow) SetFixed(row, kStart, 1);
      if (item.fixedHigh) SetFixed(row, kEnd, 1);
    }
  }
  list_.SetRedraw(TRUE);
}

void CPage2::Refill() {
  list_.DeleteAllItems();
  AddRows();
}

bool CPage2::IsFixed(int row, int end) {
  // The state of a mark is the cell's text, "0" or "1", which OnDrawItem paints as a check box.
  return ParseNumber(list_.GetItemText(row, end == kEnd ? kEndColumn : kStartColumn)) != 0;
}

// Sets or clears the mark at one end of a row, or flips it for kToggle. Neighbouring rows share a
// joint, so a mark is mirrored across it, and setting one clears the marks at the far ends of both
// rows. With the joint of rows 0 and 1 marked, fixing the end of row 1 clears the start of row 1
// and the end of row 0, then marks the start of row 2. Rows outside the list are ignored, which
// stops the spread at both ends.
void CPage2::SetFixed(int row, int end, int value) {
  const int count = list_.GetItemCount();
  if (row < 0 || row >= count || window_ == nullptr) return;
  const int column = end == kEnd ? kEndColumn : kStartColumn;
  const bool current = IsFixed(row, end);
  if (value == kToggle) value = current ? 0 : 1;
  if ((value != 0) == current) return;
  const int other = end == kEnd ? kStart : kEnd;
  const int across = end == kEnd ? row + 1 : row - 1;  // the neighbour across the marked end
  const int behind = end == kEnd ? row - 1 : row + 1;  // the neighbour on the other side

  // The first row's start and the last row's end also have check boxes on the options page.
  // SetStartFixed and SetEndFixed set their box first and then call back here, so the comparison
  // with Checked keeps the two pages from calling each other without end.
  if (CPage3* options = window_->page3(); options != nullptr && options->m_hWnd != nullptr) {
    if (row == 0 && end == kStart && options->Checked(CPage3::kStartFixed) != (value != 0)) {
      options->SetStartFixed(value);
    }
    if (row == count - 1 && end == kEnd && options->Checked(CPage3::kEndFixed) != (value != 0)) {
      options->SetEndFixed(value);
    }
  }
  auto* record = reinterpret_cast<CutRow*>(list_.GetItemData(row));
  CutItem* item = record != nullptr ? record->item : nullptr;
  if (value != 0) {
    // The text has to be written before the neighbours are told. Their call back to this row then
    // finds the state as asked and returns at the comparison above; otherwise the two rows would
    // call each other without end.
    list_.SetItemText(row, column, "1");
    if (item != nullptr) (end == kEnd ? item->fixedHigh : item->fixedLow) = true;
    SetFixed(row, other, 0);
    SetFixed(across, other, 1);
    SetFixed(behind, end, 0);
  } else {
    list_.SetItemText(row, column, "0");
    if (item != nullptr) (end == kEnd ? item->fixedHigh : item->fixedLow) = false;
    // Clearing goes across the joint only; the row's other end and the row behind keep their
    // marks.
    SetFixed(across, other, 0);
  }
}

void CPage2::RefreshLevels() {
  if (window_ == nullptr || list_.m_hWnd == nullptr) return;
  const double base = window_->items.baseLevel;
  for (int row = 0; row < list_.GetItemCount(); ++row) {
    auto* record = reinterpret_cast<CutRow*>(list_.GetItemData(row));
    if (record == nullptr) continue;
    const CutItem& item = *record->item;
    list_.SetItemText(row, 4, FormattedNumber("%.3f", item.startLevel + base).c_str());
    list_.SetItemText(row, 5, FormattedNumber("%.3f", item.endLevel + base).c_str());
    if (!IsVertical(item)) list_.SetItemText(row, 6, FormattedNumber("%.3f", item.slope).c_str());
    // A raised flag is carried to the cell, but a false one does not by itself clear the cell
    // here.
    if (item.fixedLow) SetFixed(row, kStart, 1);
    if (item.fixedHigh) SetFixed(row, kEnd, 1);
  }
}

void CPage2::OnDrawItem(int id, LPDRAWITEMSTRUCT draw) {
  if (id != kList || draw == nullptr) {
    CPropertyPage::OnDrawItem(id, draw);
    return;
  }
  HDC dc = draw->hDC;
  const bool selected = (draw->itemState & ODS_SELECTED) != 0;
  const COLORREF background = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
  const COLORREF foreground = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
  HBRUSH brush = CreateSolidBrush(background);
  FillRect(dc, &draw->rcItem, brush);
  DeleteObject(brush);
  SetBkColor(dc, background);
  SetTextColor(dc, foreground);
  const int row = static_cast<int>(draw->itemID);
  const int height = draw->rcItem.bottom - draw->rcItem.top;
  int left = draw->rcItem.left;
  for (int column = 0; column < static_cast<int>(std::size(kColumns)); ++column) {
    LVCOLUMN info{};
    info.mask = LVCF_WIDTH | LVCF_FMT;
    if (!list_.GetColumn(column, &info)) break;
    RECT cell{left + kCellInset, draw->rcItem.top, left + info.cx - kCellInset, draw->rcItem.bottom};
    // Moved on before the width test, so a column too narrow to draw still takes its place in the
    // row.
    left += info.cx;
    if (cell.right <= cell.left) continue;
    const CString text = list_.GetItemText(row, column);
    if (column == kStartColumn || column == kEndColumn) {
      // The box is one pixel smaller than the row and centred in the cell. In a column 50 wide
      // starting at 0 the cell runs from 4 to 46, so with a side of 16 the box starts at 17.
      const int side = height - 1;
      const int x = (cell.left + cell.right - side) / 2;
      const int y = draw->rcItem.top + (height - side) / 2;
      RECT box{x, y, x + side, y + side};
      UINT state = DFCS_BUTTONCHECK | DFCS_FLAT;
      if (ParseNumber(text) != 0) state |= DFCS_CHECKED;
      DrawFrameControl(dc, &box, DFC_BUTTON, state);
      continue;
    }
    const int align = info.fmt & LVCFMT_JUSTIFYMASK;
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
    format |= align == LVCFMT_CENTER ? DT_CENTER : align == LVCFMT_RIGHT ? DT_RIGHT : DT_LEFT;
    DrawTextA(dc, text, -1, &cell, format);
  }
}

void CPage2::OnPaint() {
  // No BeginPaint is called here, so the page must be validated by hand, or Windows would keep
  // sending WM_PAINT. The list is then redrawn at once.
  ValidateRect(nullptr);
  list_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CPage2::OnListClick(NMHDR*, LRESULT* result) {
  *result = 0;
  LVHITTESTINFO hit{};
  ::GetCursorPos(&hit.pt);
  // The hit test wants client coordinates, while the cursor position is on the screen. A click off
  // the items gives a negative result and changes nothing.
  list_.ScreenToClient(&hit.pt);
  if (list_.SubItemHitTest(&hit) < 0) return;
  if (hit.iSubItem == kStartColumn) SetFixed(hit.iItem, kStart, kToggle);
  if (hit.iSubItem == kEndColumn) SetFixed(hit.iItem, kEnd, kToggle);
}

void CPage2::OnSize(UINT type, int cx, int cy) {
  CPropertyPage::OnSize(type, cx, cy);
  layout_.Resize(this, cx, cy, true, nullptr);
}

void CPage2::TakeEdit(int column, int row) {
  if (window_ == nullptr || column < kFirstLevelColumn || column > kSlopeColumn) return;
  auto* record = reinterpret_cast<CutRow*>(list_.GetItemData(row));
  if (record == nullptr) return;
  // A level or slope no drawing can hold (no number, or one the item data cannot write as the number it is, "%f"
  // within an item-data value) is refused with a message, and the cell gets back its text: the item stays as it
  // was. An emptied cell changes nothing.
  const std::string typed = static_cast<const char*>(list_.GetItemText(row, column));
  bool tooLarge = false;
  const std::optional<double> number = ReadTypedNumber(typed, &tooLarge);
  if (!number || !ItemDataNumber(*number, 6)) {
    list_.SetItemText(row, column, list_.oldText);
    // A number that was read but cannot be written to the item data is told as too large; an
    // emptied cell is restored without a message.
    if (!IsBlankNumber(typed)) RefuseTypedNumber(m_hWnd, nullptr, typed, tooLarge || number.has_value());
    return;
  }
  // Along the flow a sewer line falls: a slope below 0 would make the pipe rise without a word. It is refused,
  // naming the value, and the item stays as it was.
  if (column == kSlopeColumn) {
    if (const qor::OutsideReading slope = qor::ReadOutside(kTypedSlope, typed); !slope.taken()) {
      list_.SetItemText(row, column, list_.oldText);
      TellRefusedValue(m_hWnd, kItemValueRefused, slope.Message());
      return;
    }
  }
  const double before = ParseNumber(list_.oldText);
  const double after = *number;
  // Compared as numbers, not as text: 12.5 typed over 12.500 is no change, so nothing is
  // recomputed and the window is not marked.
  if (before == after) return;
  CutItem& item = *record->item;
  CutItemArray& items = window_->items;
  LevelEdit edit = LevelEdit::kStartLevel;
  if (column == kFirstLevelColumn) {
    item.startLevel = after - items.baseLevel;
  } else if (column == kFirstLevelColumn + 1) {
    item.endLevel = after - items.baseLevel;
    edit = LevelEdit::kEndLevel;
  } else {
    item.slope = after;
    edit = LevelEdit::kSlope;
  }
  // The edit kind tells the computation which of the item's three values was just typed. The
  // position comes from the item, not from the row number.
  items.ComputeLevels(items.IndexOf(&item), edit, 0);
  RefreshLevels();
  window_->TellForcedRise();
  window_->dirty = CQorCutDlg::kRebuild;
  // Written after RefreshLevels, so the edited cell ends up showing the typed number with three
  // decimals.
  list_.SetItemText(row, column, FormattedNumber("%.3f", after).c_str());
}

BOOL CPage2::PreTranslateMessage(MSG* pMsg) {
  // Return and Escape are swallowed so that they do not reach the dialog handling, where they
  // would act as OK and Cancel.
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) return TRUE;
  // The column comes in wParam and the row in lParam. The message has to be posted, as a sent one
  // does not pass through PreTranslateMessage.
  if (pMsg->message == kCellChanged && pMsg->hwnd == list_.m_hWnd) {
    TakeEdit(static_cast<int>(pMsg->wParam), static_cast<int>(pMsg->lParam));
    return TRUE;
  }
  return CPropertyPage::PreTranslateMessage(pMsg);
}
