// Filling and updating the manager's tree and list views, and moving and copying records between groups.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "icons.h"
#include "item_database.h"
#include "record_copier.h"
#include "storage_failure.h"
#include "texts.h"
#include "win/control_treeview.h"
#include "win/message_box.h"
#include "win/window.h"
#include "window_list.h"
#include "window_tree.h"

namespace qor::itemdb {
namespace {

constexpr LPARAM kIdMask = 0x7FFFFFFF;
constexpr int kShift = 4;  // MK_SHIFT

int RecordOfNode(TreeControl& tree, HTREEITEM node) {
  return node == nullptr ? 0 : static_cast<int>(tree.Data(node) & kIdMask);
}

TreeNodeSpec NodeOf(const RecordRow& row) {
  TreeNodeSpec desc;
  desc.text = row.name;
  desc.image = ItemImageIndex(row.icon);
  desc.data = row.group() ? static_cast<LPARAM>(static_cast<std::uint32_t>(row.id) | kItemGroupNodeBit) : row.id;
  desc.children = row.group();
  return desc;
}

// The manager does not read the results of a drop: a refused move or copy is told to the user here, with its
// reason. A drop that changes nothing by itself (a node onto itself) or a bad argument is not worth a word; a file
// another program holds is not refused but waited for by the caller (the manager tries the drop again).
int ReportDrop(HWND treeView, int result, bool move) {
  const char* text = nullptr;
  switch (result) {
    case kItemDbBusy:
    case kItemDbOtherBusy:
      return result;
    case kItemDbConflict:
      text = move ? "A group cannot be moved into its own branch."
                  : "The record could not be copied here: a group cannot go into its own branch, and every copied "
                    "item needs a free item ID.";
      break;
    case kItemDbOk:
    case kItemDbInvalidArgument:
      return result;
    default:
      // Every refusal of the storage in its own words (storage_failure.h).
      text = RefusalText(result);
      break;
  }
  MessageBoxA(GetAncestor(treeView, GA_ROOT), text, "Item database", MB_OK | MB_ICONWARNING);
  return result;
}

}  // namespace

// The window forms check the view and the nodes they are given (a dead handle, a window of another class or a
// node of another tree is refused with kItemDbInvalidArgument and changes nothing) and do the work through the
// ports over the view's messages.
int ItemDatabase::FillTree(HWND treeView, int, HTREEITEM parent) {
  if (!WindowTree::IsTreeView(treeView)) return kItemDbInvalidArgument;
  WindowTree tree(treeView);
  if (parent == TVI_ROOT) parent = nullptr;
  if (parent != nullptr && !tree.Holds(parent)) return kItemDbInvalidArgument;
  return FillTreeInto(tree, parent);
}

int ItemDatabase::FillList(HWND listView, int groupId) {
  if (!WindowList::IsListView(listView)) return kItemDbInvalidArgument;
  WindowList list(listView);
  return FillListInto(list, groupId);
}

int ItemDatabase::MoveItem(HWND treeView, HTREEITEM dragged, HTREEITEM target, int shift) {
  if (!WindowTree::IsTreeView(treeView)) return kItemDbInvalidArgument;
  WindowTree tree(treeView);
  if (!tree.Holds(dragged) || !tree.Holds(target)) return kItemDbInvalidArgument;
  return ReportDrop(treeView, MoveItemIn(tree, dragged, target, shift), true);
}

int ItemDatabase::CopyItem(HWND treeView, HTREEITEM dragged, HTREEITEM target, int idSeries, int shift) {
  if (!WindowTree::IsTreeView(treeView)) return kItemDbInvalidArgument;
  WindowTree tree(treeView);
  if (!tree.Holds(dragged) || !tree.Holds(target)) return kItemDbInvalidArgument;
  return ReportDrop(treeView, CopyItemIn(tree, dragged, target, idSeries, shift), false);
}

int ItemDatabase::GetImageIndex(int icon) { return ItemImageIndex(icon); }
ItemImageListObject* ItemDatabase::GetSmallImageList() { return SmallImages(); }
ItemImageListObject* ItemDatabase::GetLargeImageList() { return LargeImages(); }

int ItemDatabase::FillTreeInto(TreeControl& tree, HTREEITEM parent) {
  return Guard([&]() -> int {
    int parentId = RecordOfNode(tree, parent);
    if (parentId != 0) {
      std::optional<RecordRow> group = LoadRecord(parentId);
      if (!group) return kItemDbNotFound;
      if (!group->group()) return kItemDbWrongKind;
    }
    // Every child is read before the view changes: a read that fails part way leaves the node as it was, not a
    // shorter list of children.
    std::vector<TreeNodeSpec> nodes;
    for (int id : ChildIds(parentId, false)) {
      if (std::optional<RecordRow> row = LoadRecord(id)) nodes.push_back(NodeOf(*row));
    }
    for (HTREEITEM child : tree.Children(parent)) tree.Delete(child);
    for (const TreeNodeSpec& node : nodes) tree.Append(parent, node);
    return kItemDbOk;
  });
}

int ItemDatabase::FillListInto(ListControl& list, int groupId) {
  return Guard([&]() -> int {
    if (groupId != 0) {
      std::optional<RecordRow> group = LoadRecord(groupId);
      if (!group) return kItemDbNotFound;
      if (!group->group()) return kItemDbWrongKind;
    }
    // Every row is read before the view changes: a read that fails part way leaves the list as it was, not a
    // shorter one.
    struct Row {
      RecordRow record;
      std::string type;
    };
    std::vector<Row> rows;
    for (int id : ChildIds(groupId, false)) {
      std::optional<RecordRow> row = LoadRecord(id);
      if (!row) continue;
      std::string type = std::to_string(row->type);
      if (!row->group()) {
        auto name =
            db_->Prepare("SELECT code FROM code_lists WHERE list = 'TYPE' AND number = ?1 ORDER BY id LIMIT 1");
        name.Bind(1, row->type);
        if (name.Step()) type = Shown(name.Text(0));
      }
      rows.push_back({std::move(*row), std::move(type)});
    }
    list.Clear();
    list.AddColumn("Name", 200);
    list.AddColumn("ID", 100);
    list.AddColumn("Type", 120);
    list.AddColumn("Comment", 200);
    for (const Row& row : rows) {
      int r = list.AddRow(row.record.name, ItemImageIndex(row.record.icon), row.record.id);
      if (row.record.group()) continue;
      list.SetCell(r, 1, row.record.itemId.value_or(std::string()));
      list.SetCell(r, 2, row.type);
      list.SetCell(r, 3, row.record.comment);
    }
    return kItemDbOk;
  });
}

namespace {

// Where a dropped record goes: its new parent group, and the sibling it is placed before or after (0: at the end).
struct Placement {
  int parent = 0;
  HTREEITEM parentNode = nullptr;
  int before = 0;
  int after = 0;
};

}  // namespace

struct ItemDatabase::Drop {
  int id = 0;
  RecordRow row;
  Placement place;
};

int ItemDatabase::PlanDrop(TreeControl& tree, HTREEITEM dragged, HTREEITEM target, int shift, bool refuseOwnNode,
                           Drop& drop) {
  drop.id = RecordOfNode(tree, dragged);
  int targetId = RecordOfNode(tree, target);
  if (drop.id == 0 || (refuseOwnNode && drop.id == targetId)) return kItemDbInvalidArgument;
  std::optional<RecordRow> row = LoadRecord(drop.id);
  if (!row) return kItemDbNotFound;
  drop.row = std::move(*row);
  Placement& place = drop.place;
  if (targetId == 0) {
    place.parentNode = target;
  } else {
    std::optional<RecordRow> targetRow = LoadRecord(targetId);
    if (!targetRow) return kItemDbNotFound;
    if (shift == kShift || !targetRow->group()) {
      place.parent = targetRow->parent;
      place.parentNode = tree.Parent(target);
      (shift == kShift ? place.before : place.after) = targetId;
    } else {
      place.parent = targetId;
      place.parentNode = target;
    }
  }
  // A group cannot go into its own branch.
  if (drop.row.group() && place.parent != 0 && InBranch(drop.id, place.parent)) return kItemDbConflict;
  return kItemDbOk;
}

// Renumbers the children of the parent so that `id` stands where the placement says.
static void PlaceAmongSiblings(Connection& db, const std::vector<int>& siblings, int id, int before, int after) {
  std::vector<int> order;
  for (int s : siblings) {
    if (s == id) continue;
    if (s == before) order.push_back(id);
    order.push_back(s);
    if (s == after) order.push_back(id);
  }
  if (std::find(order.begin(), order.end(), id) == order.end()) order.push_back(id);
  for (std::size_t i = 0; i < order.size(); ++i) {
    db.Prepare("UPDATE records SET position = ?2 WHERE id = ?1")
        .Bind(1, order[i])
        .Bind(2, static_cast<int>(i + 1))
        .Run();
  }
}

// Inserts the node for a record that was placed by a move or copy.
static void InsertPlacedNode(TreeControl& tree, HTREEITEM parentNode, const TreeNodeSpec& desc, int before, int after) {
  std::vector<HTREEITEM> children = tree.Children(parentNode);
  auto nodeOf = [&](int id) -> std::ptrdiff_t {
    for (std::size_t i = 0; i < children.size(); ++i) {
      if ((tree.Data(children[i]) & kIdMask) == id) return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
  };
  if (after != 0 && nodeOf(after) >= 0) {
    tree.InsertAfter(parentNode, children[static_cast<std::size_t>(nodeOf(after))], desc);
  } else if (before != 0 && nodeOf(before) >= 0) {
    std::ptrdiff_t at = nodeOf(before);
    tree.InsertAfter(parentNode, at > 0 ? children[static_cast<std::size_t>(at - 1)] : nullptr, desc);
  } else {
    tree.Append(parentNode, desc);
  }
}

int ItemDatabase::MoveItemIn(TreeControl& tree, HTREEITEM dragged, HTREEITEM target, int shift) {
  if (readOnly_) return kItemDbReadOnly;
  if (dragged == nullptr || target == nullptr) return kItemDbInvalidArgument;
  return Guard([&]() -> int {
    Drop drop;
    if (int refused = PlanDrop(tree, dragged, target, shift, true, drop); refused != kItemDbOk) return refused;
    const Placement& place = drop.place;
    Savepoint step(*db_);
    auto reparent = db_->Prepare("UPDATE records SET parent_id = ?2 WHERE id = ?1");
    reparent.Bind(1, drop.id).BindIdOrNull(2, place.parent).Run();
    PlaceAmongSiblings(*db_, ChildIds(place.parent, false), drop.id, place.before, place.after);
    step.Release();
    edit_.reset();
    drop.row.parent = place.parent;
    tree.Delete(dragged);
    InsertPlacedNode(tree, place.parentNode, NodeOf(drop.row), place.before, place.after);
    return kItemDbOk;
  });
}

int ItemDatabase::CopyItemIn(TreeControl& tree, HTREEITEM dragged, HTREEITEM target, int idSeries, int shift) {
  if (readOnly_) return kItemDbReadOnly;
  if (dragged == nullptr || target == nullptr) return kItemDbInvalidArgument;
  return Guard([&]() -> int {
    Drop drop;
    if (int refused = PlanDrop(tree, dragged, target, shift, false, drop); refused != kItemDbOk) return refused;
    const Placement& place = drop.place;
    Savepoint step(*db_);
    RecordCopier copier(*this, *this, nullptr, nullptr);
    std::optional<int> copy = copier.CopyBranch(drop.id, place.parent, idSeries);
    if (!copy) return kItemDbConflict;  // a copied item could get no free text ID
    PlaceAmongSiblings(*db_, ChildIds(place.parent, false), *copy, place.before, place.after);
    step.Release();
    std::optional<RecordRow> copied = LoadRecord(*copy);
    if (copied) InsertPlacedNode(tree, place.parentNode, NodeOf(*copied), place.before, place.after);
    return kItemDbOk;
  });
}

}  // namespace qor::itemdb
