// The rows of an evaluation table (see table_rows.h).
#include "table_rows.h"

#include <cstdio>

#include "evaluate/table.h"

namespace qor::outside {
namespace {

std::string CellText(const CQvDatTableCell* cell, const CQvDatTableColumn& column, char decimalSeparator) {
  if (cell == nullptr) return std::string();
  const QvDatTableType::QvCellVal& value = cell->m_val;
  char text[64];
  switch (value.m_type) {
    case QvDatTableType::cellText: return value.m_str;
    case QvDatTableType::cellInt: std::snprintf(text, sizeof text, "%d", value.m_int); return text;
    case QvDatTableType::cellReal: {
      const int decimals = static_cast<int>(column.GetColumnDimDec() > 9 ? 9 : column.GetColumnDimDec());
      std::snprintf(text, sizeof text, "%.*f", decimals, value.m_real);
      std::string real(text);
      const std::size_t point = real.find('.');
      if (point != std::string::npos) real[point] = decimalSeparator;
      return real;
    }
    default: return std::string();
  }
}

const CQvDatTableCell* CellOfColumn(const CQvDatTableItem& item, unsigned int columnID) {
  for (const auto& cell : item.m_cells) {
    if (cell != nullptr && cell->m_columnID == columnID) return cell.get();
  }
  return nullptr;
}

}  // namespace

std::vector<Row> TableRows(const CQvDatTable& table, char decimalSeparator) {
  std::vector<const CQvDatTableColumn*> columns;
  for (const auto& column : table.m_columns) {
    if (column != nullptr && column->m_enabled) columns.push_back(column.get());
  }
  std::vector<Row> rows;
  Row header;
  for (const CQvDatTableColumn* column : columns) header.push_back(column->m_title);
  rows.push_back(header);
  for (const auto& item : table.m_items) {
    if (item == nullptr) continue;
    Row row;
    for (const CQvDatTableColumn* column : columns) {
      row.push_back(CellText(CellOfColumn(*item, column->m_columnID), *column, decimalSeparator));
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace qor::outside
