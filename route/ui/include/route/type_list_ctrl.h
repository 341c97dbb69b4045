// TypeListCtrl: the air quantity page's person-type table (list 1137), an editable list view of four columns:
//   0 type            typed (any text), drop-down list of the known types (Type.i)
//   1 count           typed, digits only, no drop-down
//   2 air per person  typed, digits only, drop-down list of the known airs (Q.i), m3/h
//   3 total           count x air per person, drawn only (nothing unless above 0)
// Rows are owner-drawn. Each item's data is a TypeRowCell naming the page's row it shows.
//
// Editing rules: only rows up to the page's FirstFreeRow can be edited; the type only in row FirstFreeRow, the count
// and the air only in a row that has a type. A new type gets count "0" and air "100" and opens the next row.
//
// Column widths are shared by the whole module; "TAB_COLUMN0".."TAB_COLUMN3" under the route dialog's registry key
// replace them when present (LoadColumnWidths) and receive them when the page is hidden (SaveColumnWidths).
#pragma once

#include <array>
#include <string>

#include "controls/edit_list_ctrl.h"
#include "mfc/string.h"
#include "route/type_rows.h"

class CTabQ;
class CListBox;

// The row object of one item: the index of its row in the page's person-type rows; its children describe the
// three editable columns.
class TypeRowCell : public EditListCell {
 public:
  explicit TypeRowCell(int row) : Row(row) {}
  int Row;
};

// The drop-down filler of the type and air cells: the known values of list 0 (types), 1 (counts) or 2 (airs),
// from key 0 to the first missing one.
void FillKnownValues(CListBox* list, std::uint32_t knownList);

// The total column's text: the product of the integer values of count and air as "%d", empty unless above 0.
std::string TypeRowTotal(const std::string& count, const std::string& air);

class TypeListCtrl : public CEditListCtrl {
  DECLARE_DYNAMIC(TypeListCtrl)

 public:
  static constexpr int kColumns = 4;
  static constexpr int kHeaders[kColumns] = {54, 55, 56, 56};
  static constexpr int kDefaultWidths[kColumns] = {100, 40, 70, 70};
  // The widest a column can be dragged: the mouse messages carry 16-bit positions.
  static constexpr int kMaxColumnWidth = 0x7FFF;
  static constexpr char kWidthValue[] = "TAB_COLUMN";
  static constexpr UINT kZeroAirMessage = 78;
  static constexpr UINT kLostAirMessage = 85;

  // The widths every table of the module starts with.
  static std::array<int, kColumns>& SharedWidths();

  // Set by the page before the list is used.
  CTabQ* Page = nullptr;

  // Full-row selection and grid lines; the four columns with their headers and the shared widths.
  void InsertTypeColumns();
  // The registry's widths into the shared ones, each only when present and a whole number of pixels from 0 to
  // kMaxColumnWidth (a damaged value keeps the width as it was).
  static void LoadColumnWidths();
  // The current widths into the shared ones and the registry.
  void SaveColumnWidths();
  // One item per row of the page, in order; false when an item cannot be inserted.
  bool FillTypeList();
  // A cell edit of `column` ended with `text`: every selected row takes it (see the rules in the source). False,
  // after a message and with the cell's old text back, when the edit is refused.
  bool ApplyToSelectedRows(const CString& text, int column);

  void DrawItem(LPDRAWITEMSTRUCT item) override;

 protected:
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  // The page's row an item shows; null when the item has none.
  TypeRow* RowOf(int item);
  // Sets one text of an item's row, of its cell and of every selected section.
  void SetRowText(int item, int column, const std::string& text);
};
