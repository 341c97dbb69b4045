// A table's fields as the export plug-ins write them, read item by item without copying: the enabled columns in
// order, and for an item its cell of each enabled column (the first cell with the column's ID; none when the item
// has no such cell) as text: texts as they are, integers in decimal, reals with the column's number of decimals
// (nine at most) and the given decimal separator, anything else empty.
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

class CQvDatTable;
class CQvDatTableCell;
class CQvDatTableColumn;
class CQvDatTableItem;

namespace qor::outside {

class TableFields {
 public:
  TableFields(const CQvDatTable& table, char decimalSeparator);
  TableFields(const TableFields&) = delete;
  TableFields& operator=(const TableFields&) = delete;

  std::size_t columns() const { return columns_.size(); }
  std::string_view Title(std::size_t column) const;

  // Makes the item's cells the current row.
  void ReadItem(const CQvDatTableItem& item);
  // The current row's field in the column. A number's text lives in one buffer: it holds until the next call.
  std::string_view Field(std::size_t column);

 private:
  std::vector<const CQvDatTableColumn*> columns_;
  std::vector<std::pair<unsigned int, std::size_t>> byID_;  // (column ID, place among the enabled), sorted
  std::vector<const CQvDatTableCell*> cells_;                // the current row's, by place
  char decimalSeparator_;
  char number_[400];  // the longest double in fixed notation with nine decimals fits
};

}  // namespace qor::outside
