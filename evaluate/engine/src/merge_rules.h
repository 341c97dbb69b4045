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

// The comparisons a merge key can stand for.
enum class MergeRule {
  kItem,               // CompareItem
  kItemDirectApart,    // CompareItem, directly entered items kept apart
  kBlocks,             // CompareItemNoSub
  kBubbleFloors,       // CompareItemBubbleF
  kBubbleFloorCounts,  // CompareItemBubbleFC
  kFloor,              // CompareItemCeilingF (and the lintel and facing ones)
  kSquareDuct,         // CompareItemQorPipelineSquare
  kCircularDuct,       // CompareItemQorPipelineCircular
  kNothing,            // a comparison that finds no two items equal
  kUnkeyed,            // any other comparison: every pair is compared
};

using ItemList = std::vector<std::unique_ptr<CQvDatTableItem>>;

// One key per item (a Never key for a null entry) such that two items the rule finds equal have keys that may
// equal (MergeIndex). Nothing when the items cannot be keyed: items whose cells name different columns, or a
// tolerance of real values that is not a finite non-negative number; such a table is merged pair by pair.
std::optional<std::vector<MergeKey>> MergeKeys(const ItemList& items, const CQvDatTable& table, MergeRule rule);

}  // namespace qor::evaluate
