/*
 * Checks that a list of child nodes keeps its links, count and ownership right through adding,
 * removing and destruction. A node is itself a list, so the tests also build trees from the same
 * type. Add hands each node over to a list and keeps a raw pointer, which the tests use to compare
 * positions and to name the child to remove. Nodes report their destruction to a map in the
 * fixture, so ownership is judged by how often each id was counted there.
 */
#include "host_api/node_list.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

// A node that records its destruction in a log owned by the test.
class CountedNode : public NodeList {
 public:
  CountedNode(int id, std::map<int, int>* destroyed) : id_(id), destroyed_(destroyed) {}
  // The first destruction of an id creates its entry at 0 and raises it to 1, so a missing id
  // means still alive and 2 would mean deleted twice.
  ~CountedNode() override { ++(*destroyed_)[id_]; }
  int id() const { return id_; }

 private:
  int id_;
  std::map<int, int>* destroyed_;
};

class NodeListTest : public ::testing::Test {
 protected:
  std::unique_ptr<CountedNode> Make(int id) { return std::make_unique<CountedNode>(id, &destroyed_); }

  // Adds a node and hands back a borrowed pointer to it.
  CountedNode* Add(NodeList& list, int id) {
    auto node = Make(id);
    // Taken before the move, which leaves node null. The pointer is valid only until the list
    // deletes the node.
    CountedNode* raw = node.get();
    EXPECT_TRUE(list.AddTail(std::move(node)));
    return raw;
  }

  static std::vector<int> Ids(const NodeList& list) {
    std::vector<int> ids;
    for (const NodeList* n = list.GetHead(); n != nullptr; n = n->GetNext()) {
      // The cast holds only because these tests put nothing but CountedNode objects into their
      // lists.
      ids.push_back(static_cast<const CountedNode*>(n)->id());
    }
    return ids;
  }

  // The list's invariants: first and last null exactly when empty; next links from the head reach the tail in
  // count steps; previous links mirror them; the ends point outward to null.
  static ::testing::AssertionResult WellFormed(const NodeList& list) {
    if ((list.GetHead() == nullptr) != (list.GetCount() == 0) || (list.GetTail() == nullptr) != (list.GetCount() == 0)) {
      return ::testing::AssertionFailure() << "ends and count disagree";
    }
    // An empty list has no ends to follow, so it must leave before the dereferences below.
    if (list.GetCount() == 0) return ::testing::AssertionSuccess();
    if (list.GetHead()->GetPrev() != nullptr || list.GetTail()->GetNext() != nullptr) {
      return ::testing::AssertionFailure() << "an end does not point outward to null";
    }
    const NodeList* n = list.GetHead();
    // Three children have two links between them, so i runs over 1 and 2. Bounding the walk by the
    // count lets it finish even if the links form a ring.
    for (std::uint32_t i = 1; i < list.GetCount(); ++i) {
      if (n->GetNext() == nullptr || n->GetNext()->GetPrev() != n) {
        return ::testing::AssertionFailure() << "broken link after child " << i - 1;
      }
      n = n->GetNext();
    }
    if (n != list.GetTail()) return ::testing::AssertionFailure() << "the tail is not count steps from the head";
    return ::testing::AssertionSuccess();
  }

  std::map<int, int> destroyed_;
};

TEST_F(NodeListTest, AppendsInOrderAndIndexes) {
  NodeList list;
  EXPECT_TRUE(WellFormed(list));
  EXPECT_FALSE(list.AddTail(nullptr));
  EXPECT_EQ(list.GetCount(), 0u);
  CountedNode* a = Add(list, 1);
  CountedNode* b = Add(list, 2);
  CountedNode* c = Add(list, 3);
  EXPECT_TRUE(WellFormed(list));
  EXPECT_EQ(list.GetCount(), 3u);
  EXPECT_EQ(list.GetHead(), a);
  EXPECT_EQ(list.GetTail(), c);
  EXPECT_EQ(b->GetPrev(), a);
  EXPECT_EQ(b->GetNext(), c);
  EXPECT_EQ(list.GetAt(0), a);
  EXPECT_EQ(list.GetAt(2), c);
  EXPECT_EQ(list.GetAt(3), nullptr);  // the count itself
  EXPECT_EQ(list.GetAt(-1), nullptr);
  EXPECT_EQ(Ids(list), (std::vector<int>{1, 2, 3}));
}

TEST_F(NodeListTest, RemovingTheOnlyChildEmptiesTheList) {
  NodeList list;
  CountedNode* only = Add(list, 7);
  EXPECT_TRUE(list.Remove(only));
  EXPECT_EQ(list.GetHead(), nullptr);
  EXPECT_EQ(list.GetTail(), nullptr);
  EXPECT_EQ(list.GetCount(), 0u);
  EXPECT_EQ(destroyed_[7], 1);
  // The emptied list takes children again.
  Add(list, 8);
  EXPECT_TRUE(WellFormed(list));
}

TEST_F(NodeListTest, RemovingFirstInnerAndLastKeepsTheLinks) {
  struct Row {
    const char* name;
    int removed;
    std::vector<int> left;
  } rows[] = {
      {"first", 1, {2, 3, 4}},
      {"inner", 3, {1, 2, 4}},
      {"last: its predecessor becomes the last child", 4, {1, 2, 3}},
  };
  for (const Row& r : rows) {
    // The previous row's list deleted its remaining nodes when it went out of scope, and the ids 1
    // to 4 are used again.
    destroyed_.clear();
    NodeList list;
    std::vector<CountedNode*> nodes;
    for (int id = 1; id <= 4; ++id) nodes.push_back(Add(list, id));
    // Ids start at 1 and the vector at 0: id 3 is nodes[2].
    EXPECT_TRUE(list.Remove(nodes[r.removed - 1])) << r.name;
    EXPECT_TRUE(WellFormed(list)) << r.name;
    EXPECT_EQ(Ids(list), r.left) << r.name;
    // Compared while the list is alive, so the three remaining nodes must not appear.
    EXPECT_EQ(destroyed_, (std::map<int, int>{{r.removed, 1}})) << r.name;
  }
}

TEST_F(NodeListTest, RemoveRefusesNodesThatAreNotItsChildren) {
  NodeList list;
  NodeList other;
  Add(list, 1);
  CountedNode* foreign = Add(other, 2);
  EXPECT_FALSE(list.Remove(nullptr));
  EXPECT_FALSE(list.Remove(foreign));
  EXPECT_TRUE(destroyed_.empty());
  EXPECT_EQ(list.GetCount(), 1u);
  EXPECT_EQ(other.GetCount(), 1u);
  EXPECT_TRUE(WellFormed(other));
}

TEST_F(NodeListTest, DestroyingAThreeLevelTreeDeletesEveryNodeOnce) {
  int expected = 0;
  {
    auto root = Make(0);
    int next = 1;
    for (int i = 0; i < 3; ++i) {
      CountedNode* child = Add(*root, next++);
      for (int j = 0; j < 2; ++j) {
        CountedNode* grandchild = Add(*child, next++);
        for (int k = 0; k < 2; ++k) Add(*grandchild, next++);
      }
    }
    // Ids run from 0, so next equals the number of nodes: 1 root + 3 children + 6 grandchildren +
    // 12 below them = 22.
    expected = next;
    EXPECT_EQ(root->GetCount(), 3u);
    EXPECT_EQ(root->GetAt(1)->GetCount(), 2u);
    EXPECT_TRUE(destroyed_.empty());
  }
  // Ids are distinct, so the map's size counts the nodes destroyed; a double deletion shows only
  // in the times checked next.
  ASSERT_EQ(static_cast<int>(destroyed_.size()), expected);
  for (const auto& [id, times] : destroyed_) EXPECT_EQ(times, 1) << "node " << id;
}

TEST_F(NodeListTest, RemovingAChildDeletesItsOwnChildrenToo) {
  NodeList list;
  Add(list, 1);
  CountedNode* parent = Add(list, 2);
  Add(*parent, 20);
  Add(*parent, 21);
  EXPECT_TRUE(list.Remove(parent));
  // Comparing the whole map also proves that sibling 1 outlived the removal.
  EXPECT_EQ(destroyed_, (std::map<int, int>{{2, 1}, {20, 1}, {21, 1}}));
  list.RemoveAll();
  EXPECT_EQ(destroyed_[1], 1);
  EXPECT_TRUE(WellFormed(list));
}

TEST_F(NodeListTest, AddTailRefusesANodeAlreadyInAList) {
  NodeList list;
  NodeList other;
  CountedNode* listed = Add(list, 1);
  // A second claim on a listed node is a caller's mistake; the node stays where it is, owned by its list.
  EXPECT_FALSE(other.AddTail(std::unique_ptr<NodeList>(listed)));
  EXPECT_EQ(other.GetCount(), 0u);
  EXPECT_EQ(list.GetHead(), listed);
  EXPECT_TRUE(destroyed_.empty());
}

}  // namespace
