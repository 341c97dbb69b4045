// A table's fields as the export plug-ins write them, read row by row without copying the items: the enabled columns in
// order, each headed by its caption (the header text the table definition shows and the user may change; the pipeline
// has added its unit, " [m]"), whose superscript markup is written as plain text ("m|[2" as "m2", "m|[3" as "m3", a
// closing "|]" left out); the rows of the flat table (as the engine's flat copy makes them): an item without sub-items
// is one row, an item with sub-items gives the rows of its sub-items, each of which shows, in a column it has no cell
// of, the cell of the nearest item above it that has one; then the sum rows. A row's field in a column is its cell of
// that column (the first cell with the column's ID; none when there is none) as text: texts as they are, integers in
// decimal, reals at the column's rounding step (the nearer multiple, halfway up; a step of 0 rounds nothing) with the
// column's number of decimals (nine at most) and the given decimal separator, anything else empty. A sum row's total
// is the sum of the values, rounded as a row's.
//
// Sum rows: every enabled column with the sum flag whose cells are reals or integers has a total: integers over
// every item and sub-item, reals over the items but those of kind -100 and their sub-items, a column of type 4 (a
// quantity per piece) multiplied by its item's count (its integer cell of the table's first column of type 2). The
// columns sharing a sum-row label share one sum row, in the order the labels first occur; the row holds the totals
// in their columns and the label in the first column without a total (no label when every column has one).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "evaluate/table_type.h"

class CQvDatTable;
class CQvDatTableColumn;
class CQvDatTableItem;

namespace qor::outside {

// A field's TAB, carriage return and line feed bytes become blanks, in every export: a value never splits its line,
// its row or its text. Written without a branch, so that the compiler can take many bytes at a time.
inline void BlankSeparators(char* begin, char* end) {
  for (char* at = begin; at != end; ++at) {
    const char byte = *at;
    *at = ((byte == '\t') | (byte == '\r') | (byte == '\n')) ? ' ' : byte;
  }
}

// What an export that finds no table to write says (the merged copy it is given keeps only the tables that have
// columns and items).
inline constexpr char kNothingToExport[] = "Nothing was exported: the evaluation holds no table with items.";

class TableFields {
 public:
  TableFields(const CQvDatTable& table, char decimalSeparator);
  TableFields(const TableFields&) = delete;
  TableFields& operator=(const TableFields&) = delete;

  std::size_t columns() const { return columns_.size(); }
  std::string_view Header(std::size_t column) const { return headers_[column]; }

  // Calls `visit` once per row of the flat table, in order, with that row made the current row.
  template <class Visit>
  void ForEachRow(Visit visit) {
    for (const CQvDatTableItem* item : items_) VisitRows(*item, visit);
  }
  // Makes the item's cells alone the current row.
  void ReadItem(const CQvDatTableItem& item);
  std::size_t sumRows() const { return sumRows_.size(); }
  // Makes the sum row the current row.
  void ReadSumRow(std::size_t row);
  // The current row's field in the column. A number's text lives in one buffer: it holds until the next call.
  std::string_view Field(std::size_t column);

 private:
  using Value = QvDatTableType::QvCellVal;

  template <class Visit>
  void VisitRows(const CQvDatTableItem& item, Visit& visit);
  // Fills the places of the current row that are still empty from the item's cells.
  void ReadInherited(const CQvDatTableItem& item);
  // Adds the item's and its sub-items' cells to the totals; reals only when `reals`.
  void AddTotals(const CQvDatTableItem& item, bool reals);
  void MakeSumRows();
  bool HasSubItems(const CQvDatTableItem& item) const;

  std::vector<const CQvDatTableColumn*> columns_;
  std::vector<std::string> headers_;
  std::vector<const CQvDatTableItem*> items_;
  std::vector<std::pair<unsigned int, std::size_t>> byID_;  // (column ID, place among the enabled), sorted
  std::vector<const Value*> values_;                        // the current row's, by place
  std::vector<const CQvDatTableItem*> above_;               // the items above the row being visited, nearest last
  // Totals by place (a total only where summed_ is set), the count column's ID, the sum rows' values by place.
  std::vector<bool> summed_;
  std::vector<Value> totals_;
  unsigned int countID_ = 0;
  std::vector<std::vector<Value>> sumRows_;
  char decimalSeparator_;
  char number_[400];  // the longest double in fixed notation with nine decimals fits
};

}  // namespace qor::outside

// ---- template members ----

#include "evaluate/item.h"

namespace qor::outside {

template <class Visit>
void TableFields::VisitRows(const CQvDatTableItem& item, Visit& visit) {
  if (HasSubItems(item)) {
    above_.push_back(&item);
    for (const auto& sub : item.m_subItems) {
      if (sub != nullptr) VisitRows(*sub, visit);
    }
    above_.pop_back();
    return;
  }
  ReadItem(item);
  for (auto at = above_.rbegin(); at != above_.rend(); ++at) ReadInherited(**at);
  visit();
}

}  // namespace qor::outside
