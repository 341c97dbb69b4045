// Copying groups and items with everything that belongs to them (definitions, properties, the part-wizard record,
// product records) within one database or from one database into another. Between two databases the references
// an item holds are carried over by meaning: code-list entries by list and code (made in the target when missing),
// ranges by their values, property values by the code of their "PROP" entry.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "item_database.h"

namespace qor::itemdb {

class RecordCopier {
 public:
  // Asks a question of the copy (20: a code entry that differs in the target) and answers 1 or 0; null answers 0
  // (the target's entry is kept).
  using Ask = std::function<int(int code, const std::string& textA, const std::string& textB)>;
  // Told when a group is made (22).
  using Notice = std::function<void(int code, const std::string& textA, const std::string& textB)>;

  RecordCopier(ItemDatabase& source, ItemDatabase& target, Ask ask, Notice notice);

  // Copies a record (a group with its whole branch) under the target parent, at the end. With an ID series of 0
  // or more every copied item gets a new text ID of that series; otherwise items keep theirs. The new record's id,
  // or none when a new text ID cannot be made.
  std::optional<int> CopyBranch(int sourceId, int targetParent, int idSeries);
  // Copies one item under the target parent with the given text ID; product records only of `productCode` (a
  // source "PROD" entry id; 0 all). The new record's id.
  int CopyItem(int sourceId, int targetParent, const std::optional<std::string>& itemId, int productCode = 0);
  // Makes the target item `targetId` hold what the source item holds (its name, fields and data); it keeps its
  // record id, text ID and place.
  void ReplaceItem(int sourceId, int targetId);
  // A new group in the target with the source group's fields, at the end of the parent's children.
  int CopyGroupRecord(int sourceId, int targetParent);
  // The target group of that name under the parent (names compare without regard to case), or 0.
  int FindGroup(int targetParent, const std::string& name);
  // The groups above a source item, found or made in the target by their names, top down; the target group the
  // item belongs in. `made` counts the groups made. Each source group is found or made once per copier.
  int GroupPath(int sourceItemId, int* made);

 private:
  int InsertRecord(RecordRow row, int parent);
  void CopyData(int sourceId, int targetId, int productCode);
  int MapCode(int sourceCode);
  int MapRange(int sourceRange);
  std::string MapPartList(const std::string& parts);
  int TargetPropertyPosition(int sourcePosition);

  ItemDatabase& source_;
  ItemDatabase& target_;
  bool same_;
  Ask ask_;
  Notice notice_;
  // What the copier made or found in the target, by the source's ids: valid while what it wrote stays (a copier
  // whose writes were taken back is dropped).
  std::map<int, int> groups_;
  std::map<int, int> codes_;
  std::map<int, int> ranges_;
  std::optional<std::vector<int>> propertyPositions_;  // source "PROP" index -> target index
  int targetPropertyCount_ = 0;
};

}  // namespace qor::itemdb
