// The sort order of a table: a list of levels, each naming a column by ID and a direction; the first level is the
// most significant. The comparisons themselves are members of CQvDatTable.
//
// Ownership: a CQvDatSort owns its levels; its table pointer is borrowed and always names the table that holds the
// sort.
#pragma once

#include <istream>
#include <memory>
#include <ostream>
#include <vector>

#include "evaluate/export.h"

class CQvDatTable;

class QV_EXPORT CQvDatSortItem {
 public:
  // 0 ascending; any other value descending (the sort dialog stores 1).
  enum QvSortType : int {
    sortAscending = 0,
    sortDescending = 1,
  };

  CQvDatSortItem() = default;
  CQvDatSortItem(unsigned int columnID, QvSortType sortType) : m_columnID(columnID), m_sortType(sortType) {}

  unsigned int m_columnID = 0;
  QvSortType m_sortType = sortAscending;
};

class QV_EXPORT CQvDatSort {
 public:
  CQvDatSort() = default;
  explicit CQvDatSort(CQvDatTable* table) : m_table(table) {}
  // Deep copies of the levels; no owning table (the new owner sets it with SetTable).
  CQvDatSort(const CQvDatSort& other);
  // Replaces the levels by copies of the other's; the owning table stays.
  CQvDatSort& operator=(const CQvDatSort& other);
  virtual ~CQvDatSort();

  void SetTable(CQvDatTable* table) { m_table = table; }
  void AddSortItem(std::unique_ptr<CQvDatSortItem> item);  // null is ignored
  int GetSortCount() const { return static_cast<int>(m_items.size()); }
  CQvDatSortItem* GetSort(int index) const;  // null outside the list
  void RemoveAtSortItem(int index);
  void RemoveAll() { m_items.clear(); }
  // No levels; then, with a table, one ascending level on its first enabled column.
  void SetDefault();

  // The sort record of a table template: the number of levels, then per level the escaped title of its column
  // (an empty line when the table has none) and the direction. The reader replaces the levels, keeping those whose
  // title names a column of the table. False, doing nothing, when the stream cannot be used or there is no table;
  // the reader also when the record ends early (the levels are then unchanged).
  [[nodiscard]] bool SaveTemplate(std::ostream& out) const;
  bool LoadTemplate(std::istream& in);

  std::vector<std::unique_ptr<CQvDatSortItem>> m_items;
  CQvDatTable* m_table = nullptr;
};
