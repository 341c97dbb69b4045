// The items of a building-services table taken one by one through the first two steps of the pipeline, for the
// merged evaluation that an export or a preview runs the pipeline on (CQvDatTabManager::GetCompleteItemsEvaluateMerged):
// each item is lengthened by the additional percentage (CalculateLenAdditional) and then absorbed by the first kept
// item equal to it, or kept, by the merges the pipeline's MergeItemsQOR and MergeItemsQOR_direct run on the table
// (CQvDatTable::MergeItems and MergeItems_direct, or the duct tables' merges). The walks over the whole table take
// each item in table order against the items kept before it; taking the items in that order, one at a time, gives
// the same rows, without the copies of all the equal items standing side by side first. The table's items then
// count as merged: the pipeline's merges leave them, and its additional length finds no mark left.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "evaluate/table.h"
#include "merge_rules.h"

namespace qor::evaluate {

// How the pipeline's building-services merges treat the tables of an evaluation, read from its switches as
// MergeItemsQOR and MergeItemsQOR_direct read them: whether the items merge at all, and whether the directly
// entered items merge apart, among themselves, after the others.
struct BuildingServicesMerge {
  bool merge = false;
  bool directApart = false;
};
BuildingServicesMerge BuildingServicesMergeOf(const CQvDatItemsEvaluate& evaluation);

class MergingFill {
 public:
  // `table` holds its final columns and settings and no item; `evaluation` is the merged evaluation (one of the
  // building services), whose additional length and merge switches apply. Both outlive the fill.
  MergingFill(CQvDatTable& table, const CQvDatItemsEvaluate& evaluation);
  // The table's items are merged.
  ~MergingFill();
  MergingFill(const MergingFill&) = delete;
  MergingFill& operator=(const MergingFill&) = delete;

  // The next item of the table.
  void Take(std::unique_ptr<CQvDatTableItem> item);

  // A copy of the table's settings, columns and charts, without its items.
  static std::unique_ptr<CQvDatTable> EmptyCopy(const CQvDatTable& table);

 private:
  using CompareFn = bool (*)(const CQvDatTable&, bool directApart, const CQvDatTableItem&, const CQvDatTableItem&);
  using MergeFn = bool (*)(const CQvDatTable&, CQvDatTableItem&, CQvDatTableItem&);
  struct Walk {
    Walk(const CQvDatTable& table, MergeRule rule, CompareFn compare, MergeFn merge, bool directApart)
        : candidates(table, rule), compare(compare), merge(merge), directApart(directApart) {}
    MergeCandidates candidates;
    CompareFn compare;
    MergeFn merge;
    bool directApart;
  };
  // Whether a kept item absorbed `item`.
  bool Absorbed(Walk& walk, CQvDatTableItem& item);

  CQvDatTable& table_;
  double percent_;
  void (*prepare_)(const CQvDatTable&, CQvDatTableItem&) = nullptr;  // a duct item as its merge compares it
  std::optional<Walk> walk_;    // the merge of the items
  std::optional<Walk> direct_;  // the directly entered items' own merge
  std::vector<std::size_t> positions_;
};

}  // namespace qor::evaluate
