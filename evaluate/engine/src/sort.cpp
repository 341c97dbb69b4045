/*
 * Holds the sort levels of a table as an owned list and can set up a default level from the
 * table's columns.
 */
#include "evaluate/sort.h"

#include "evaluate/table.h"

CQvDatSort::CQvDatSort(const CQvDatSort& other) { *this = other; }

// Copies the levels themselves, skipping null ones; m_table is not taken over, so each object
// stays with its own table.
CQvDatSort& CQvDatSort::operator=(const CQvDatSort& other) {
  if (this == &other) return *this;
  std::vector<std::unique_ptr<CQvDatSortItem>> levels;
  levels.reserve(other.m_items.size());
  for (const auto& level : other.m_items) {
    if (level != nullptr) levels.push_back(std::make_unique<CQvDatSortItem>(*level));
  }
  m_items = std::move(levels);
  return *this;
}

CQvDatSort::~CQvDatSort() = default;

void CQvDatSort::AddSortItem(std::unique_ptr<CQvDatSortItem> item) {
  if (item != nullptr) m_items.push_back(std::move(item));
}

CQvDatSortItem* CQvDatSort::GetSort(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_items.size()) return nullptr;
  return m_items[static_cast<size_t>(index)].get();
}

void CQvDatSort::RemoveAtSortItem(int index) {
  if (index < 0 || static_cast<size_t>(index) >= m_items.size()) return;
  m_items.erase(m_items.begin() + index);
}

// Leaves one ascending level on the first enabled column, or none without a table or an enabled
// column. With column 5 disabled and 7 and 9 enabled, the level is on 7.
void CQvDatSort::SetDefault() {
  m_items.clear();
  if (m_table == nullptr) return;
  for (const auto& column : m_table->m_columns) {
    if (column != nullptr && column->m_enabled) {
      m_items.push_back(std::make_unique<CQvDatSortItem>(column->m_columnID, CQvDatSortItem::sortAscending));
      return;
    }
  }
}
