/*
 * Shows and edits the page's person types in an owner-drawn list whose last column is a computed
 * total. FillTypeList makes an item for each row and attaches a cell object with the row's number,
 * by which RowOf finds the row again. An edit passes through ApplyToSelectedRows, which checks it,
 * stores it with SetRowText and saves the row once it is complete. Page must be set first, since
 * the rows belong to it. Column widths are shared by all lists of this type and kept in the
 * registry.
 */
#include "route/type_list_ctrl.h"

#include <cmath>
#include <memory>
#include <optional>

#include "host_api/decimal_text.h"
#include "mfc/dc.h"
#include "route/number_text.h"
#include "route/route_dialog.h"
#include "route/route_messages.h"
#include "route/route_module_app.h"
#include "route/tab_q.h"
#include "settings/reg_key_helper.h"

IMPLEMENT_DYNAMIC(TypeListCtrl, CEditListCtrl)

BEGIN_MESSAGE_MAP(TypeListCtrl, CEditListCtrl)
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

// The route dialog's registry key, below which the widths are kept.
constexpr char kRegistryBase[] = "Software\\Norvel\\VELMOR LT";
constexpr char kRegistryName[] = "CQorRouteV";

std::string WidthValueName(int column) { return TypeListCtrl::kWidthValue + std::to_string(column); }

}  // namespace

// Handed to each editable cell as the source of its offered values. The column number serves as
// the list number, so a cell is offered values of its own kind.
void FillKnownValues(CListBox* list, std::uint32_t knownList) {
  if (list == nullptr) return;
  for (const std::string& value : KnownValues(static_cast<int>(knownList))) list->AddString(value.c_str());
}

// Multiplies in 64 bits because the product of two ints can exceed an int: 100000 x 100000 is
// 10000000000. "3" and "100" give "300"; a total of zero or less gives an empty text, so its cell
// stays blank.
std::string TypeRowTotal(const std::string& count, const std::string& air) {
  const long long total =
      static_cast<long long>(qor::route::TextToInt(count)) * static_cast<long long>(qor::route::TextToInt(air));
  return total > 0 ? std::to_string(total) : std::string();
}

// One set of widths for the whole program, starting with the defaults. InsertTypeColumns reads it,
// so LoadColumnWidths has to run earlier to have an effect.
std::array<int, TypeListCtrl::kColumns>& TypeListCtrl::SharedWidths() {
  static std::array<int, kColumns> widths = {kDefaultWidths[0], kDefaultWidths[1], kDefaultWidths[2],
                                             kDefaultWidths[3]};
  return widths;
}

void TypeListCtrl::InsertTypeColumns() {
  SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  subEntriesForAllColumns = true;
  for (int column = 0; column < kColumns; ++column) {
    InsertColumn(column, LoadResString(kHeaders[column]), LVCFMT_LEFT, SharedWidths()[column]);
  }
}

void TypeListCtrl::LoadColumnWidths() {
  // Only an existing key is read: the dialog's key is not made before anything is saved in it.
  HKEY raw = nullptr;
  const std::string path = std::string(kRegistryBase) + "\\" + kRegistryName;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &raw) != ERROR_SUCCESS) return;
  RegKeyHelper keys(nullptr);
  // The helper only borrows the handle opened above. Detach below takes it away again, so that
  // RegCloseKey is the one place that closes it.
  keys.Attach(raw);
  for (int column = 0; column < kColumns; ++column) {
    char text[32] = {};
    if (!keys.ReadString(WidthValueName(column).c_str(), text, sizeof text)) continue;
    const std::optional<double> width = ReadTypedNumber(text);
    // Only whole widths within the limit are taken: "80.5" fails because its floor is 80. The
    // range is tested before the cast, as converting a double too large for an int is undefined. A
    // rejected width leaves the current one in place.
    if (width && *width >= 0 && *width <= kMaxColumnWidth && *width == std::floor(*width)) {
      SharedWidths()[column] = static_cast<int>(*width);
    }
  }
  keys.Detach();
  RegCloseKey(raw);
}

// The shared widths are updated even when the key cannot be opened, so a list made later in the
// same run still gets them.
void TypeListCtrl::SaveColumnWidths() {
  if (m_hWnd == nullptr) return;
  RegKeyHelper keys(kRegistryBase);
  const bool open = keys.Open(kRegistryName);
  for (int column = 0; column < kColumns; ++column) {
    SharedWidths()[column] = GetColumnWidth(column);
    // A column's width is a convenience: one not kept loses no result.
    if (open) {
      const std::string width = std::to_string(SharedWidths()[column]);
      static_cast<void>(keys.WriteString(WidthValueName(column).c_str(), width.c_str()));
    }
  }
}

// Rebuilds the items from the page's rows. Without a page the list is left empty and the result is
// true; false means that an item could not be inserted and the remaining rows are not shown.
bool TypeListCtrl::FillTypeList() {
  DeleteAllItems();
  if (Page == nullptr) return true;
  std::vector<TypeRow>& rows = Page->PersonTypes.Rows;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    TypeRow& row = rows[k];
    const int item = InsertItem(GetItemCount(), row.Texts[TypeRow::kType].c_str());
    // Remembers where the row is shown; ApplyToSelectedRows saves a row only while this still
    // matches its item.
    row.RowIndex = item;
    if (item < 0) return false;
    SetItemText(item, TypeRow::kCount, row.Texts[TypeRow::kCount].c_str());
    SetItemText(item, TypeRow::kAir, row.Texts[TypeRow::kAir].c_str());
    auto object = std::make_unique<TypeRowCell>(static_cast<int>(k));
    // The cells are added in column order, one for each editable column. The total has none, as it
    // is computed.
    object->AddTail(std::make_unique<EditListCell>(kCellTyped | kCellDropList, TypeRow::kType, 0, &FillKnownValues,
                                                   TypeRow::kType));
    object->AddTail(
        std::make_unique<EditListCell>(kCellTyped, TypeRow::kCount, 1, &FillKnownValues, TypeRow::kCount));
    object->AddTail(std::make_unique<EditListCell>(kCellTyped | kCellDropList, TypeRow::kAir, 1, &FillKnownValues,
                                                   TypeRow::kAir));
    // The item takes over the object only when the pointer was stored. Otherwise the unique_ptr
    // deletes it and RowOf finds no row for the item.
    if (SetItemData(item, reinterpret_cast<DWORD_PTR>(object.get()))) object.release();
  }
  return true;
}

// Finds the row by the number in the item's cell and checks that number against the current rows,
// so a cell with row 5 gives null when only 3 rows are left. The pointer leads into the vector and
// must not be kept once rows are added or rebuilt.
TypeRow* TypeListCtrl::RowOf(int item) {
  if (Page == nullptr || item < 0 || item >= GetItemCount()) return nullptr;
  const auto* cell = dynamic_cast<TypeRowCell*>(reinterpret_cast<EditListCell*>(GetItemData(item)));
  std::vector<TypeRow>& rows = Page->PersonTypes.Rows;
  if (cell == nullptr || cell->Row < 0 || static_cast<std::size_t>(cell->Row) >= rows.size()) return nullptr;
  return &rows[static_cast<std::size_t>(cell->Row)];
}

// Keeps the stored row, the displayed cell and the dialog's selected sections in step. A row found
// by RowOf implies a page and a cell, so neither is tested again.
void TypeListCtrl::SetRowText(int item, int column, const std::string& text) {
  TypeRow* row = RowOf(item);
  if (row == nullptr) return;
  row->Texts[static_cast<std::size_t>(column)] = text;
  SetItemText(item, column, text.c_str());
  const auto* cell = static_cast<TypeRowCell*>(reinterpret_cast<EditListCell*>(GetItemData(item)));
  if (Page->Dialog != nullptr) Page->Dialog->SetSelectedAirListText(text.c_str(), cell->Row, column);
}

// For every selected row, with old its text of the column:
//  - a new type (old empty, text not empty, column 0) gives the row count "0" and air "100" and opens the next row;
//  - an air of "0" in place of a value is refused (message 78);
//  - a count of "0" in place of a value is refused (message 85) when a selected section using the table would be
//    left without air;
//  - the row and every selected section take the text; a row with a type and a positive total is saved.
bool TypeListCtrl::ApplyToSelectedRows(const CString& text, int column) {
  HideDropButton();
  if (Page == nullptr || column < TypeRow::kType || column > TypeRow::kAir) return false;
  const std::string value = text.GetString();
  for (POSITION pos = GetFirstSelectedItemPosition(); pos != nullptr;) {
    const int item = GetNextSelectedItem(pos);
    TypeRow* row = RowOf(item);
    if (row == nullptr) continue;
    // Read before SetRowText replaces the text, since the cases below depend on whether there was
    // a value.
    const bool hadValue = !row->Texts[static_cast<std::size_t>(column)].empty();
    if (!hadValue && !value.empty() && column == TypeRow::kType) {
      SetRowText(item, TypeRow::kCount, "0");
      SetRowText(item, TypeRow::kAir, "100");
      // Opens the next item for clicks: if item 3 was the free one, OnLButtonDown now accepts item
      // 4.
      ++Page->FirstFreeRow;
    } else if (hadValue && value == "0" && column == TypeRow::kAir) {
      ShowResMessage(m_hWnd, kZeroAirMessage, MB_ICONWARNING);
      // The new text is so far only on display, so the cell is set back from the stored row. Rows
      // handled earlier in the loop keep the new value.
      SetItemText(item, column, row->Texts[TypeRow::kAir].c_str());
      return false;
    } else if (hadValue && value == "0" && column == TypeRow::kCount && Page->Dialog != nullptr) {
      const auto* cell = static_cast<TypeRowCell*>(reinterpret_cast<EditListCell*>(GetItemData(item)));
      if (!Page->Dialog->CheckTypeListChange(cell->Row, value.c_str(), column)) {
        ShowResMessage(m_hWnd, kLostAirMessage, MB_ICONWARNING);
        SetItemText(item, column, row->Texts[TypeRow::kCount].c_str());
        return false;
      }
    }
    SetRowText(item, column, value);
    // The row already holds the new text here: a count of "3" with an air of "100" gives 300 and
    // lets the row be saved, while a count of "0" does not.
    const double total = qor::route::TextToDouble(row->Texts[TypeRow::kCount]) *
                         qor::route::TextToDouble(row->Texts[TypeRow::kAir]);
    // SaveRow files the row under the item's number, so the row must still belong to that
    // position. An edit of the type column alone saves nothing.
    if (!value.empty() && column != TypeRow::kType && total > 0 && row->HasType() && row->RowIndex == item) {
      row->SaveRow(item);
    }
  }
  return true;
}

// Accepts items up to and including the first free one: with FirstFreeRow 3, items 0 to 3 pass. A
// click elsewhere only hides the drop button and is not handed to the base class.
void TypeListCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  const int item = HitTest(point);
  if (Page == nullptr || item < 0 || item > Page->FirstFreeRow) {
    HideDropButton();
    return;
  }
  // This and subItemMode are set anew for each accepted click, before the base class handles it.
  editableRow = Page->FirstFreeRow;
  const TypeRow* row = RowOf(item);
  subItemMode = row != nullptr && row->HasType() ? -1 : 0;
  CEditListCtrl::OnLButtonDown(nFlags, point);
}

void TypeListCtrl::DrawItem(LPDRAWITEMSTRUCT item) {
  if (Page == nullptr || (Page->Dialog != nullptr && Page->Dialog->Route.DimensionsOnly)) return;
  CDC* dc = CDC::FromHandle(item->hDC);
  CRect rect(item->rcItem);
  dc->FillSolidRect(&rect, GetSysColor(COLOR_WINDOW));
  if ((item->itemState & ODS_FOCUS) != 0) {
    dc->DrawFocusRect(&rect);
    // Leaves the focus frame visible when the selection colour is filled in below.
    rect.DeflateRect(1, 1);
  }
  // Holds a system colour index, which GetSysColor resolves later. Selection overrides the grey of
  // a disabled list.
  int textColour = IsWindowEnabled() ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT;
  if ((item->itemState & ODS_SELECTED) != 0) {
    dc->FillSolidRect(&rect, GetSysColor(COLOR_HIGHLIGHT));
    textColour = COLOR_HIGHLIGHTTEXT;
  }
  const COLORREF oldColour = dc->SetTextColor(GetSysColor(textColour));
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const int index = static_cast<int>(item->itemID);
  const TypeRow* row = RowOf(index);
  int left = rect.left;
  for (int column = 0; column < kColumns; ++column) {
    const int width = GetColumnWidth(column);
    CString text;
    // The first three columns show the item's own text. The total is worked out at every paint and
    // so follows each change of count or air.
    if (column < TypeRow::kAir + 1) {
      text = GetItemText(index, column);
    } else if (row != nullptr) {
      text = TypeRowTotal(row->Texts[TypeRow::kCount], row->Texts[TypeRow::kAir]).c_str();
    }
    CRect cell(left, rect.top, left + width, rect.bottom);
    dc->DrawText(text, &cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    left += width;
  }
  // The device context is borrowed from the draw request, so its mode and colour are put back.
  dc->SetBkMode(oldMode);
  dc->SetTextColor(oldColour);
}
