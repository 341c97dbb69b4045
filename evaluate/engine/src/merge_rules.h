// What the merges of table items compare: the columns each comparison looks at, shared by the comparisons of two
// items and by the merge keys that let a merge find the items equal to an item without comparing every pair.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

#include "evaluate/column.h"
#include "merge_key.h"

class CQvDatTable;
class CQvDatTableCell;
class CQvDatTableItem;

namespace qor::evaluate {

inline bool OneOf(int value, std::initializer_list<int> values) {
  for (const int v : values) {
    if (v == value) return true;
  }
  return false;
}

// What a comparison of two whole items looks at. Every column of the table that `compared` selects is compared: the
// two items' cells of it must be equal, a cell an item lacks reading as the empty text, so that items of one ID
// whose keys differ by name never meet, and a key held empty meets a key not held. The columns that `added` selects
// are those the merge adds up: a kept item takes the other item's cell of such a column where it has none, so that
// every number of every merged item reaches the row (items measured by different kinds, a length and an area, have
// different added cells, and an item that absorbed some has more of them). Of their other cells, neither compared
// nor added, both items must have as many (CountedCells).
struct CellRule {
  bool (*compared)(const CQvDatTableColumn&);
  bool (*added)(const CQvDatTableColumn&);
};

// The compared columns of each comparison of cells.
inline bool ComparedByItem(const CQvDatTableColumn& c) { return c.m_enabled && !OneOf(c.m_columnType, {1, 2, 3, 4}); }
inline bool ComparedByBlocks(const CQvDatTableColumn& c) { return c.m_enabled && !OneOf(c.m_columnType, {1, 2, 4}); }
inline bool ComparedByBubbleFloors(const CQvDatTableColumn& c) {
  return (c.m_enabled || c.m_columnType == QvDatTableType::colFloor) && !OneOf(c.m_columnType, {1, 2, 4});
}
inline bool ComparedByBubbleFloorCounts(const CQvDatTableColumn& c) {
  return c.m_enabled && !OneOf(c.m_columnType, {1, 2, 4, 5}) && c.m_columnTypeEx != QvDatTableType::colExFloorCount;
}
inline bool ComparedBySteelLintels(const CQvDatTableColumn& c) { return !OneOf(c.m_columnType, {1, 2, 11, 12}); }
inline bool ComparedByLintels(const CQvDatTableColumn& c) { return !OneOf(c.m_columnType, {2, 12}); }
inline bool ComparedByFacings(const CQvDatTableColumn& c) { return c.m_columnType != QvDatTableType::colCount; }
inline bool ComparedByCeilings100(const CQvDatTableColumn& c) {
  return OneOf(c.m_columnTypeEx, {100, 101, 102, 103, 104, 105, 107});
}
inline bool ComparedByCeilings101(const CQvDatTableColumn& c) {
  return OneOf(c.m_columnTypeEx, {100, 101, 102, 103, 104, 107});
}
inline bool ComparedByCeilings102(const CQvDatTableColumn& c) {
  return c.m_columnTypeEx == QvDatTableType::colExCeiling111;
}
// The size and text columns of directly entered items, compared by their own rule (CompareItem_direct).
inline bool ComparedByDirect(const CQvDatTableColumn& c) {
  return c.m_enabled && OneOf(c.m_columnType, {QvDatTableType::colDirectText, QvDatTableType::colDirectSize});
}
inline bool ComparedByNone(const CQvDatTableColumn&) { return false; }

// The added columns of each merge.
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
inline bool AddedByNone(const CQvDatTableColumn&) { return false; }

inline constexpr CellRule kItemCells{ComparedByItem, AddedByItem};
inline constexpr CellRule kBlockCells{ComparedByBlocks, AddedByBlocks};
inline constexpr CellRule kBubbleFloorCells{ComparedByBubbleFloors, AddedByBubble};
inline constexpr CellRule kBubbleFloorCountCells{ComparedByBubbleFloorCounts, AddedByBubbleFloorCounts};
inline constexpr CellRule kSteelLintelCells{ComparedBySteelLintels, AddedBySteelLintels};
inline constexpr CellRule kLintelCells{ComparedByLintels, AddedByLintels};
inline constexpr CellRule kFacingCells{ComparedByFacings, AddedByNone};
inline constexpr CellRule kDirectCells{ComparedByDirect, AddedByDirect};
inline constexpr CellRule kSquareDuctCells{ComparedByNone, AddedBySquareDucts};
inline constexpr CellRule kCircularDuctCells{ComparedByNone, AddedByCircularDucts};

// The rule of the ceiling pieces of a kind (`m_kind`): kinds 100 to 102 compare their own columns, any other kind none.
inline CellRule CeilingCells(int kind) {
  switch (kind) {
    case 100: return {ComparedByCeilings100, AddedByCeilings};
    case 101: return {ComparedByCeilings101, AddedByCeilings};
    case 102: return {ComparedByCeilings102, AddedByCeilings};
    default: return {ComparedByNone, AddedByCeilings};
  }
}

// The item's cells but those of the table's columns that the rule compares or adds up.
std::size_t CountedCells(const CQvDatTableItem& item, const CQvDatTable& table, const CellRule& rule);

// The item's cell of the column as the comparisons read it: its first cell of the column's ID, or, where it has
// none, the empty text.
const CQvDatTableCell& ComparedCell(const CQvDatTableItem& item, unsigned int columnID);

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
// Items are keyed by what the rule compares: the items of a comparison of cells by their group, their number of
// counted cells and the cells of every compared column of the table (ComparedCell), so that two items of one key
// hold the same values but for the reals, which the index finds within their tolerance. Items that cannot be keyed
// (a tolerance of real values that is not a finite non-negative number, a comparison no key stands for) meet every
// kept item.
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
