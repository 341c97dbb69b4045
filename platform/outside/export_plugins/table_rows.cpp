// The rows of an evaluation table (see table_rows.h).
#include "table_rows.h"

#include <charconv>

#include "evaluate/table.h"

namespace qor::outside {
namespace {

// Writes the table's header and items into one long string, text_, and notes in ends_ where each
// field stops, so that no field needs a string of its own. The constructor goes row by row, finds
// each enabled column's cell and has its text appended.
void AppendCellText(const CQvDatTableCell* cell, const CQvDatTableColumn& column, char decimalSeparator,
                    std::string& out) {
  if (cell == nullptr) return;
  const QvDatTableType::QvCellVal& value = cell->m_val;
  char text[400];  // the longest double in fixed notation with nine decimals fits
  std::to_chars_result written{text, std::errc()};
  switch (value.m_type) {
    case QvDatTableType::cellText: out += value.m_str; return;
    case QvDatTableType::cellInt: written = std::to_chars(text, text + sizeof text, value.m_int); break;
    case QvDatTableType::cellReal: {
      // With two decimals and a comma as separator, 2.5 becomes "2.50" and then "2,50".
      const int decimals = static_cast<int>(column.GetColumnDimDec() > 9 ? 9 : column.GetColumnDimDec());
      written = std::to_chars(text, text + sizeof text, value.m_real, std::chars_format::fixed, decimals);
      for (char* c = text; c != written.ptr; ++c) {
        if (*c == '.') *c = decimalSeparator;
      }
      break;
    }
    default: return;
  }
  out.append(text, written.ptr);
}

const CQvDatTableCell* CellOfColumn(const CQvDatTableItem& item, unsigned int columnID) {
  for (const auto& cell : item.m_cells) {
    if (cell != nullptr && cell->m_columnID == columnID) return cell.get();
  }
  return nullptr;
}

}  // namespace

TableRows::TableRows(const CQvDatTable& table, char decimalSeparator) {
  std::vector<const CQvDatTableColumn*> columns;
  for (const auto& column : table.m_columns) {
    if (column != nullptr && column->m_enabled) columns.push_back(column.get());
  }
  columns_ = columns.size();
  // One row more than the items, for the header.
  ends_.reserve((table.m_items.size() + 1) * columns_);
  for (const CQvDatTableColumn* column : columns) {
    text_ += column->m_title;
    ends_.push_back(text_.size());
  }
  rows_ = 1;
  for (const auto& item : table.m_items) {
    if (item == nullptr) continue;
    for (const CQvDatTableColumn* column : columns) {
      AppendCellText(CellOfColumn(*item, column->m_columnID), *column, decimalSeparator, text_);
      // Noted even when nothing was appended: an empty field repeats the previous end, and every
      // row keeps columns_ entries. Titles "ab" and "c" give the ends 2 and 3.
      ends_.push_back(text_.size());
    }
    ++rows_;
  }
}

}  // namespace qor::outside
