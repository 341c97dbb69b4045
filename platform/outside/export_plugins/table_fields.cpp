// A table's fields as the export plug-ins write them (see table_fields.h).
#include "table_fields.h"

#include <algorithm>
#include <charconv>

#include "evaluate/table.h"
#include "scene/fixed_decimals.h"

namespace qor::outside {

// Turns one table item at a time into text fields, found by place among the enabled columns. The
// constructor fixes these places and an index sorted by column ID, ReadItem spreads an item's
// cells over the places, and Field formats one on demand. Only pointers are kept, so the table and
// the current item must outlive their use here.
TableFields::TableFields(const CQvDatTable& table, char decimalSeparator) : decimalSeparator_(decimalSeparator) {
  for (const auto& column : table.m_columns) {
    if (column == nullptr || !column->m_enabled) continue;
    byID_.emplace_back(column->m_columnID, columns_.size());
    columns_.push_back(column.get());
  }
  std::sort(byID_.begin(), byID_.end());
  cells_.resize(columns_.size());
}

std::string_view TableFields::Title(std::size_t column) const { return columns_[column]->m_title; }

void TableFields::ReadItem(const CQvDatTableItem& item) {
  std::fill(cells_.begin(), cells_.end(), nullptr);
  // Each cell once: its column's places (an ID may be enabled twice) take it unless an earlier cell came first.
  for (const auto& cell : item.m_cells) {
    if (cell == nullptr) continue;
    // Place 0 sorts lowest, so the search lands on the ID's first entry. Enabled IDs 7, 3, 7 give
    // the index (3,1), (7,0), (7,2), and a cell with ID 7 fills places 0 and 2.
    auto place = std::lower_bound(byID_.begin(), byID_.end(), std::pair{cell->m_columnID, std::size_t{0}});
    for (; place != byID_.end() && place->first == cell->m_columnID; ++place) {
      if (cells_[place->second] == nullptr) cells_[place->second] = cell.get();
    }
  }
}

std::string_view TableFields::Field(std::size_t column) {
  const CQvDatTableCell* cell = cells_[column];
  if (cell == nullptr) return {};
  const QvDatTableType::QvCellVal& value = cell->m_val;
  std::to_chars_result written{number_, std::errc()};
  switch (value.m_type) {
    case QvDatTableType::cellText: return value.m_str;
    case QvDatTableType::cellInt: written = std::to_chars(number_, number_ + sizeof number_, value.m_int); break;
    case QvDatTableType::cellReal: {
      const unsigned int dimDec = columns_[column]->GetColumnDimDec();
      // Nine decimals at most, the number the size of number_ is reckoned for.
      const int decimals = static_cast<int>(dimDec > 9 ? 9 : dimDec);
      written = FixedDecimalsToChars(number_, number_ + sizeof number_, value.m_real, decimals);
      std::replace(number_, written.ptr, '.', decimalSeparator_);
      break;
    }
    default: return {};
  }
  return {number_, static_cast<std::size_t>(written.ptr - number_)};
}

}  // namespace qor::outside
