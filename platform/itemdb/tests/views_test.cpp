// The manager's tree and list as the database fills and changes them, through a recording stand-in of the views.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "item_database.h"
#include "itemdb_fixture.h"
#include "support/damaged_page.h"

namespace qor::itemdb::test {
namespace {

// A tree of nodes in memory with the operations of the tree port.
class FakeTree : public TreeControl {
 public:
  // A node's handle is the address of this struct (see Make), so a Node must stay where it was
  // allocated for as long as its handle is in use.
  struct Node {
    TreeNodeSpec desc;
    HTREEITEM parent = nullptr;
    std::vector<HTREEITEM> children;
  };

  // Stands for the manager's database node. Its data is 0, which is no record's id: filling it
  // brings the top-level records, and a record moved onto it gets parent 0. The tests need this
  // node before the first FillTreeInto.
  HTREEITEM Root() {
    TreeNodeSpec root;
    root.text = "Air ducts";
    root.data = 0;
    root.children = true;
    return Append(nullptr, root);
  }

  // at() throws on a handle the map does not hold, so using a node after its deletion ends the
  // test with an exception instead of answering stale data.
  LPARAM Data(HTREEITEM node) override { return nodes_.at(node)->desc.data; }
  HTREEITEM Parent(HTREEITEM node) override { return nodes_.at(node)->parent; }
  // Answers a copy of the handles, in display order; nullptr asks for the top level. Delete relies
  // on the copy, because it changes the real list while walking this one.
  std::vector<HTREEITEM> Children(HTREEITEM node) override {
    return node == nullptr ? top_ : nodes_.at(node)->children;
  }
  void Delete(HTREEITEM node) override {
    // Children go first, depth first. Each inner call removes its node from this node's own child
    // list, which the loop does not notice because it walks a copy.
    for (HTREEITEM child : Children(node)) Delete(child);
    // The parent is read from the node here, so this has to happen before the map entry, and the
    // Node with it, is erased below.
    std::vector<HTREEITEM>& siblings = Siblings(nodes_.at(node)->parent);
    siblings.erase(std::find(siblings.begin(), siblings.end(), node));
    nodes_.erase(node);
  }
  // With a null after, the node becomes the first child; otherwise it goes directly behind after,
  // which must be a child of the same parent. With children A, B and after = A the position is
  // index 1, giving A, new, B.
  HTREEITEM InsertAfter(HTREEITEM parent, HTREEITEM after, const TreeNodeSpec& desc) override {
    HTREEITEM node = Make(parent, desc);
    std::vector<HTREEITEM>& siblings = Siblings(parent);
    auto at = after == nullptr ? siblings.begin() : std::find(siblings.begin(), siblings.end(), after) + 1;
    siblings.insert(at, node);
    return node;
  }
  HTREEITEM Append(HTREEITEM parent, const TreeNodeSpec& desc) override {
    HTREEITEM node = Make(parent, desc);
    Siblings(parent).push_back(node);
    return node;
  }

  // The reference points into the node itself and ends with it: read it before a refill or a move
  // deletes the node.
  const TreeNodeSpec& Spec(HTREEITEM node) { return nodes_.at(node)->desc; }
  std::vector<std::string> Texts(HTREEITEM node) {
    std::vector<std::string> texts;
    for (HTREEITEM child : Children(node)) texts.push_back(Spec(child).text);
    return texts;
  }
  // Looks at direct children only and compares the whole text; the first match wins. A level that
  // has not been filled yet has no nodes, so the answer is nullptr there too.
  HTREEITEM Find(HTREEITEM parent, const std::string& text) {
    for (HTREEITEM child : Children(parent)) {
      if (Spec(child).text == text) return child;
    }
    return nullptr;
  }

 private:
  // Creates the node and enters it in the map without linking it into a child list; InsertAfter
  // and Append do that, as they differ only in the position.
  HTREEITEM Make(HTREEITEM parent, const TreeNodeSpec& desc) {
    auto node = std::make_unique<Node>();
    node->desc = desc;
    node->parent = parent;
    // The handle is taken before the pointer moves into the map. Moving a unique_ptr leaves the
    // Node at its address, so the handle stays good until Delete erases the entry.
    auto handle = reinterpret_cast<HTREEITEM>(node.get());
    nodes_[handle] = std::move(node);
    return handle;
  }
  // Answers the real list for changing, in contrast to Children. Top-level nodes have a null
  // parent and live in top_, which spares the callers a special case.
  std::vector<HTREEITEM>& Siblings(HTREEITEM parent) { return parent == nullptr ? top_ : nodes_.at(parent)->children; }

  std::map<HTREEITEM, std::unique_ptr<Node>> nodes_;
  std::vector<HTREEITEM> top_;
};

// Keeps what a fill writes as plain vectors, so a test can compare whole rows and see whether a
// failed fill touched anything.
class FakeList : public ListControl {
 public:
  // Drops the columns along with the rows, so the columns a test finds after a clear are those
  // added since.
  void Clear() override {
    columns.clear();
    rows.clear();
  }
  // The second argument is not recorded; the column widths are checked against the real list view
  // in the window tests.
  void AddColumn(const std::string& title, int) override { columns.push_back(title); }
  // The answer is the new row's index, the number SetCell takes as its row. The text becomes cell
  // 0.
  int AddRow(const std::string& text, int image, LPARAM data) override {
    rows.push_back({{text}, image, data});
    return static_cast<int>(rows.size() - 1);
  }
  void SetCell(int row, int column, const std::string& text) override {
    auto& cells = rows.at(static_cast<std::size_t>(row)).cells;
    // A row starts with one cell and grows on demand: setting column 3 of a new row makes four
    // cells, with columns 1 and 2 empty until they are set.
    if (cells.size() <= static_cast<std::size_t>(column)) cells.resize(static_cast<std::size_t>(column) + 1);
    cells[static_cast<std::size_t>(column)] = text;
  }
  struct Row {
    std::vector<std::string> cells;
    int image;
    LPARAM data;
  };
  std::vector<std::string> columns;
  std::vector<Row> rows;
};

class Views : public SampleTest {
 protected:
  // The base class goes first because path comes from it. A failed ASSERT here makes GoogleTest
  // skip the test body, so the tests can use store without checking it.
  void SetUp() override {
    SampleTest::SetUp();
    store = ItemDatabase::Open(path, nullptr, OpenMode::ReadWrite);
    ASSERT_NE(store, nullptr);
    root = tree.Root();
  }
  FakeTree tree;
  HTREEITEM root = nullptr;
  // A second connection to the same file beside the fixture's db. A test that changes the file
  // from outside has to close both.
  std::unique_ptr<ItemDatabase> store;
};

TEST_F(Views, TheTreeIsFilledLevelByLevelWithTheNodeDataTheManagerReads) {
  ASSERT_EQ(store->FillTreeInto(tree, root), kItemDbOk);
  EXPECT_EQ(tree.Texts(root), (std::vector<std::string>{"Duct types", "Air terminals"}));
  HTREEITEM types = tree.Find(root, "Duct types");
  // A group's node data is its record id with the group bit set, here record 1; an item's data is
  // the bare id, like the 7 below. The cast compares the value as 32 unsigned bits.
  EXPECT_EQ(static_cast<std::uint32_t>(tree.Spec(types).data), 1u | kItemGroupNodeBit);
  EXPECT_TRUE(tree.Spec(types).children);
  EXPECT_EQ(tree.Spec(types).image, store->GetImageIndex(7001));
  // One call fills one level, so each node has to be found and filled before its children can be
  // looked up.
  ASSERT_EQ(store->FillTreeInto(tree, types), kItemDbOk);
  HTREEITEM rect = tree.Find(types, "Rectangular ducts");
  ASSERT_EQ(store->FillTreeInto(tree, rect), kItemDbOk);
  HTREEITEM straight = tree.Find(rect, "Straight duct, rectangular");
  ASSERT_NE(straight, nullptr);
  EXPECT_EQ(tree.Spec(straight).data, 7);
  EXPECT_FALSE(tree.Spec(straight).children);
  EXPECT_EQ(tree.Spec(straight).image, store->GetImageIndex(7002));
  // Filling a node again replaces its children.
  ASSERT_EQ(store->FillTreeInto(tree, root), kItemDbOk);
  EXPECT_EQ(tree.Children(root).size(), 2u);
  // The refill deleted the earlier nodes, so types and rect are dead handles and the search starts
  // at root again. The new "Air terminals" node has not been filled and has no children to find.
  HTREEITEM item = tree.Find(tree.Find(root, "Air terminals"), "x");
  EXPECT_EQ(item, nullptr);
  // The window forms want a view.
  EXPECT_EQ(db->FillTree(nullptr, 0, nullptr), kItemDbInvalidArgument);
  EXPECT_EQ(db->FillList(nullptr, 0), kItemDbInvalidArgument);
  EXPECT_EQ(db->MoveItem(nullptr, nullptr, nullptr, 0), kItemDbInvalidArgument);
  EXPECT_EQ(db->CopyItem(nullptr, nullptr, nullptr, 9999, 0), kItemDbInvalidArgument);
}

TEST_F(Views, TheListShowsTheRecordsOfAGroup) {
  FakeList list;
  // The list is asked for by record id, not by node: 2 is the group "Rectangular ducts".
  ASSERT_EQ(store->FillListInto(list, 2), kItemDbOk);
  EXPECT_EQ(list.columns, (std::vector<std::string>{"Name", "ID", "Type", "Comment"}));
  ASSERT_EQ(list.rows.size(), 15u);
  EXPECT_EQ(list.rows[0].cells, (std::vector<std::string>{"Straight duct, rectangular", "VPH0000-0005",
                                                          "Straight piece", "Folded seams, flanges 30 mm"}));
  EXPECT_EQ(list.rows[0].data, 7);
  ASSERT_EQ(store->FillListInto(list, 1), kItemDbOk);
  EXPECT_EQ(list.rows.size(), 4u);  // the groups of the duct types
  // Record 7 is an item, the one in the first row above, and an item has no records to list.
  EXPECT_EQ(store->FillListInto(list, 7), kItemDbWrongKind);
}

// A group whose records cannot all be read (a page of the records table zeroed, as a disk error leaves it, under
// the 300 items added to it): filling its node or the list answers the failure and leaves the view as it was, never
// a shorter list that looks whole.
TEST_F(Views, AGroupThatCannotBeReadLeavesItsNodeAndTheListAsTheyWere) {
  constexpr int kGroup = 2;  // "Rectangular ducts": 15 records in the sample
  // Both connections are closed before the helper writes to the file and opened again afterwards.
  store.reset();
  db.reset();
  ASSERT_EQ(qor::test::AddPlainItems(path, kGroup, 1000, 300), "");
  store = ItemDatabase::Open(path, nullptr, OpenMode::ReadWrite);
  ASSERT_NE(store, nullptr);
  ASSERT_EQ(store->FillTreeInto(tree, root), kItemDbOk);
  HTREEITEM types = tree.Find(root, "Duct types");
  ASSERT_EQ(store->FillTreeInto(tree, types), kItemDbOk);
  HTREEITEM rect = tree.Find(types, "Rectangular ducts");
  ASSERT_EQ(store->FillTreeInto(tree, rect), kItemDbOk);
  const std::vector<std::string> shown = tree.Texts(rect);
  // 15 records of the sample and 300 added ones. The full view is kept as the reference for the
  // failed fills below.
  ASSERT_EQ(shown.size(), 315u);
  FakeList list;
  ASSERT_EQ(store->FillListInto(list, kGroup), kItemDbOk);
  ASSERT_EQ(list.rows.size(), 315u);

  // Closed before the page is zeroed, so that the new connection has to read the page from the
  // file and cannot answer from its cache.
  store.reset();
  ASSERT_NE(qor::test::ZeroPageHoldingRow(path, "records", 1150), 0u);
  store = ItemDatabase::Open(path, nullptr, OpenMode::ReadWrite);
  ASSERT_NE(store, nullptr);
  // (the page reads back as one SQLite finds damaged: told as such, not as a disk error)
  EXPECT_EQ(store->FillTreeInto(tree, rect), kItemDbDamaged);
  // Compares all 315 texts in order, so a partial refill or a changed order would show as well as
  // a missing node.
  EXPECT_EQ(tree.Texts(rect), shown);
  EXPECT_EQ(store->FillListInto(list, kGroup), kItemDbDamaged);
  EXPECT_EQ(list.rows.size(), 315u);
}

TEST_F(Views, MovingARecordChangesItsGroupAndItsNode) {
  ASSERT_EQ(store->FillTreeInto(tree, root), kItemDbOk);
  HTREEITEM types = tree.Find(root, "Duct types");
  ASSERT_EQ(store->FillTreeInto(tree, types), kItemDbOk);
  HTREEITEM rect = tree.Find(types, "Rectangular ducts");
  HTREEITEM round = tree.Find(types, "Round ducts");
  ASSERT_EQ(store->FillTreeInto(tree, rect), kItemDbOk);
  ASSERT_EQ(store->FillTreeInto(tree, round), kItemDbOk);

  // An item dropped on a group goes into it, last.
  HTREEITEM straight = tree.Find(rect, "Straight duct, rectangular");
  ASSERT_EQ(store->MoveItemIn(tree, straight, round, 0), kItemDbOk);
  EXPECT_EQ(tree.Find(rect, "Straight duct, rectangular"), nullptr);
  EXPECT_EQ(tree.Texts(round).back(), "Straight duct, rectangular");
  // The tree alone does not prove the move. GetParentId reads the current record, so the item is
  // looked up by its text id first; 3 is the id of "Round ducts".
  ASSERT_EQ(store->GoToItemById("VPH0000-0005"), kItemDbOk);
  int parent = 0;
  store->GetParentId(&parent);
  EXPECT_EQ(parent, 3);
  // An item dropped on an item goes beside it; with Shift before it.
  HTREEITEM bend = tree.Find(round, "Bend 90\xB0, round");
  // The tree port has no move operation: a moved record gets a new node and the old handle is
  // gone, so it is looked up again.
  straight = tree.Find(round, "Straight duct, rectangular");
  ASSERT_EQ(store->MoveItemIn(tree, straight, bend, 4), kItemDbOk);
  std::vector<std::string> texts = tree.Texts(round);
  // The bend was the second child, index 1. The duct takes that index when it is put before it,
  // and the bend shifts to 2.
  EXPECT_EQ(texts[1], "Straight duct, rectangular");
  EXPECT_EQ(texts[2], "Bend 90\xB0, round");
  // The database keeps that order: the tree filled again shows it.
  ASSERT_EQ(store->FillTreeInto(tree, round), kItemDbOk);
  EXPECT_EQ(tree.Texts(round), texts);
}

TEST_F(Views, AGroupCannotMoveIntoItsOwnBranch) {
  ASSERT_EQ(store->FillTreeInto(tree, root), kItemDbOk);
  HTREEITEM types = tree.Find(root, "Duct types");
  ASSERT_EQ(store->FillTreeInto(tree, types), kItemDbOk);
  HTREEITEM rect = tree.Find(types, "Rectangular ducts");
  ASSERT_EQ(store->FillTreeInto(tree, rect), kItemDbOk);
  // The damper lies two levels below types, so the refusal has to follow the parents upwards and
  // not just look at the target's own parent.
  HTREEITEM damper = tree.Find(rect, "Fire damper, rectangular");
  std::vector<int> before = AllRecordIds(*store);
  EXPECT_EQ(store->MoveItemIn(tree, types, rect, 0), kItemDbConflict);    // into a child group
  EXPECT_EQ(store->MoveItemIn(tree, types, damper, 0), kItemDbConflict);  // beside an item of its branch
  // A drop on itself is answered as a bad argument, not as a conflict like the drops into the
  // branch.
  EXPECT_EQ(store->MoveItemIn(tree, types, types, 0), kItemDbInvalidArgument);
  EXPECT_EQ(store->CopyItemIn(tree, types, rect, 9999, 0), kItemDbConflict);
  EXPECT_NE(tree.Find(root, "Duct types"), nullptr);
  EXPECT_EQ(AllRecordIds(*store), before);
  ASSERT_EQ(store->GoToRecord(1), kItemDbOk);
  // Starts at -1 so that the expected 0, the parent of top-level records, can only come from the
  // call.
  int parent = -1;
  store->GetParentId(&parent);
  EXPECT_EQ(parent, 0);
  // Onto the root: to the top level.
  ASSERT_EQ(store->MoveItemIn(tree, rect, root, 0), kItemDbOk);
  EXPECT_EQ(tree.Texts(root).back(), "Rectangular ducts");
  ASSERT_EQ(store->GoToRecord(2), kItemDbOk);
  store->GetParentId(&parent);
  EXPECT_EQ(parent, 0);
}

TEST_F(Views, ACopyGetsNewTextIdsAndEverythingOfTheOriginal) {
  ASSERT_EQ(store->FillTreeInto(tree, root), kItemDbOk);
  HTREEITEM types = tree.Find(root, "Duct types");
  HTREEITEM terminals = tree.Find(root, "Air terminals");
  ASSERT_EQ(store->FillTreeInto(tree, types), kItemDbOk);
  HTREEITEM flexible = tree.Find(types, "Flexible ducts");
  // The number 9999 goes into the middle part of the new text ids: the original VPF0000-0001 is
  // copied as VPF9999-0001, and the second item becomes VPF9999-0002.
  ASSERT_EQ(store->CopyItemIn(tree, flexible, terminals, 9999, 0), kItemDbOk);
  ASSERT_EQ(store->FillTreeInto(tree, terminals), kItemDbOk);
  HTREEITEM copy = tree.Find(terminals, "Flexible ducts");
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(store->FillTreeInto(tree, copy), kItemDbOk);
  EXPECT_EQ(tree.Texts(copy), (std::vector<std::string>{"Flexible duct, insulated", "Flexible bend"}));
  ASSERT_EQ(store->GoToItemById("VPF9999-0001"), kItemDbOk);
  EXPECT_EQ(TextOf(*store, &ItemRecordset::GetName), "Flexible duct, insulated");
  // The getters read the current record, so the copy's values are taken out before GoToItemById
  // moves on to the original.
  std::string copied = TextOf(*store, &ItemRecordset::GetProperties);
  SAFEARRAY* copyBytes = nullptr;
  ASSERT_EQ(store->GetDefinitionBytes(0, &copyBytes), kItemDbOk);
  ASSERT_EQ(store->GoToItemById("VPF0000-0001"), kItemDbOk);
  EXPECT_EQ(TextOf(*store, &ItemRecordset::GetProperties), copied);
  SAFEARRAY* original = nullptr;
  ASSERT_EQ(store->GetDefinitionBytes(0, &original), kItemDbOk);
  // The lengths must match before memcmp runs, because it reads the original's number of bytes
  // from both arrays.
  ASSERT_EQ(original->rgsabound[0].cElements, copyBytes->rgsabound[0].cElements);
  EXPECT_EQ(std::memcmp(original->pvData, copyBytes->pvData, original->rgsabound[0].cElements), 0);
  // The arrays belong to the caller, who has to destroy them.
  SafeArrayDestroy(original);
  SafeArrayDestroy(copyBytes);
  EXPECT_EQ(store->GoToItemById("VPF9999-0002"), kItemDbOk);
}

}  // namespace
}  // namespace qor::itemdb::test
