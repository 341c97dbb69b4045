// What the merges of table items compare: the columns each comparison looks at, shared by the comparisons of two
// items and by the merge keys that let a merge find the items equal to an item without comparing every pair.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "evaluate/column.h"
#include "merge_key.h"

class CQvDatTable;
class CQvDatTableItem;

namespace qor::evaluate {

inline bool OneOf(int value, std::initializer_list<int> values) {
  for (const int v : values) {
    if (v == value) return true;
  }
  return false;
}

// The columns whose cells the comparisons of whole items look at (the others are added up or left alone).
inline bool ComparedByItem(const CQvDatTableColumn& c) { return c.m_enabled && !OneOf(c.m_columnType, {1, 2, 3, 4}); }
inline bool ComparedByBlocks(const CQvDatTableColumn& c) { return c.m_enabled && !OneOf(c.m_columnType, {1, 2, 4}); }
inline bool ComparedByBubbleFloors(const CQvDatTableColumn& c) {
  return (c.m_enabled || c.m_columnType == QvDatTableType::colFloor) && !OneOf(c.m_columnType, {1, 2, 4});
}
inline bool ComparedByBubbleFloorCounts(const CQvDatTableColumn& c) {
  return c.m_enabled && !OneOf(c.m_columnType, {1, 2, 4, 5}) && c.m_columnTypeEx != QvDatTableType::colExFloorCount;
}

// The columns whose cells the merges add up: a kept item takes the other item's cell of such a column where it has
// none, so that every number of every merged item reaches the row. Items measured by different kinds (a length, an
// area) have different added cells, and an item that absorbed some has more of them; so the comparisons, which
// require both items to have as many cells, count only the cells of the other columns (CountedCells).
inline bool AddedByItem(const CQvDatTableColumn& c) { return OneOf(c.m_columnType, {1, 2, 3}); }
inline bool AddedByBlocks(const CQvDatTableColumn& c) { return c.m_columnType == QvDatTableType::colCount; }
inline bool AddedByBubble(const CQvDatTableColumn& c) { return OneOf(c.m_columnType, {1, 2}); }
inline bool AddedByBubbleFloorCounts(const CQvDatTableColumn& c) {
  return OneOf(c.m_columnType, {1, 2}) || c.m_columnTypeEx == QvDatTableType::colExFloorCount;
}
inline bool AddedBySteelLintels(const CQvDatTableColumn& c) { return OneOf(c.m_columnType, {1, 11, 12}); }
inline bool AddedByLintels(const CQvDatTableColumn& c) { return OneOf(c.m_columnType, {2, 12}); }
inline bool AddedByCeilings(const CQvDatTableColumn& c) { return OneOf(c.m_columnTypeEx, {106, 108, 109, 114}); }
inline bool AddedByDirect(const CQvDatTableColumn& c) { return OneOf(c.m_columnType, {1, 2, 3, 19}); }
inline bool AddedBySquareDucts(const CQvDatTableColumn& c) { return OneOf(c.m_columnType, {1, 2, 3, 14, 15, 19}); }
inline bool AddedByCircularDucts(const CQvDatTableColumn& c) { return OneOf(c.m_columnType, {1, 2, 3, 15, 19}); }

// The item's cells but those of the table's columns that `added` selects.
std::size_t CountedCells(const CQvDatTableItem& item, const CQvDatTable& table,
                         bool (*added)(const CQvDatTableColumn&));

// The comparisons a merge key can stand for.
enum class MergeRule {
  kItem,               // CompareItem
  kItemDirectApart,    // CompareItem, directly entered items kept apart
  kBlocks,             // CompareItemNoSub
  kBubbleFloors,       // CompareItemBubbleF
  kBubbleFloorCounts,  // CompareItemBubbleFC
  kFloor,              // CompareItemCeilingF (and the lintel and facing ones)
  kDirect,             // CompareItem_direct
  kSquareDuct,         // CompareItemQorPipelineSquare
  kCircularDuct,       // CompareItemQorPipelineCircular
  kNothing,            // a comparison that finds no two items equal
  kUnkeyed,            // any other comparison: every pair is compared
};

using ItemList = std::vector<std::unique_ptr<CQvDatTableItem>>;

// For a merge that takes the items in table order, the items kept so far that may equal the next one (a superset
// of those the rule finds equal to it), ascending.
//
// Items are keyed by what the rule compares. The comparisons of selected cells look only at the columns both items
// have, so the items are grouped by the set of compared columns they have (their kind): items of one kind meet by
// the key of all those cells, and an item meets the kept items of another kind by the key of the cells of the
// columns the two kinds share, from an index of that kind built the first time the two kinds meet. Items that
// cannot be keyed (an item with two cells of one column, a tolerance of real values that is not a finite
// non-negative number, a comparison no key stands for) meet every kept item.
class MergeCandidates {
 public:
  MergeCandidates(const ItemList& items, const CQvDatTable& table, MergeRule rule);
  ~MergeCandidates();
  MergeCandidates(const MergeCandidates&) = delete;
  MergeCandidates& operator=(const MergeCandidates&) = delete;

  // The kept items that may equal the item at `position`; positions are asked for in ascending order.
  void Candidates(std::size_t position, std::vector<std::size_t>& positions);
  // The item at `position` is kept (it was absorbed by none).
  void Keep(std::size_t position);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace qor::evaluate
