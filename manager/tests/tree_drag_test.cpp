// Dragging nodes of the tree on a copy of QOR_V.MDB, scripted as a person's hand: copies with Ctrl held at the
// drop, moves, Shift placing beside, Esc, the cursor following Ctrl and the node under the mouse, a group refused
// in its own branch, no drag in a read-only document, and the scrolling while the cursor is near or past an edge.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "probe_step.h"
#include "program_database.h"
#include "tree_commands_fixture.h"
#include "win/imagelist_drag.h"

namespace qor::test {
namespace {

constexpr int kDuctTypes = 1, kRound = 3, kSpiral = 4, kAirTerminals = 6, kRoundDuct = 21, kRoundBend = 22;

class TreeDragTest : public TreeCommandTest {
 protected:
  void Open(bool readOnly = false) {
    TreeCommandTest::Open(readOnly);
    main_->MoveWindow(0, 0, 900, 700);
    tree_->SetFocus();
    Tree().Expand(Node(kRound), TVE_EXPAND);
  }
  // "x y" of the middle of a node's text.
  std::string At(HTREEITEM node, int dx = 0) {
    CRect text;
    EXPECT_TRUE(Tree().GetItemRect(node, &text, TRUE));
    return std::to_string(text.CenterPoint().x + dx) + " " + std::to_string(text.CenterPoint().y);
  }
  // The tree has the focus (the splitter around it has the tree's control id too).
  std::string Ctl() const { return "focus"; }
  // Presses on the node and moves far enough on it for the drag to begin.
  std::string Grab(int record) {
    HTREEITEM node = Node(record);
    return "press " + Ctl() + " " + At(node) + "\nmove " + Ctl() + " " + At(node, 10) + "\n";
  }
  std::string MoveOnto(int record) { return "move " + Ctl() + " " + At(Node(record)) + "\n"; }
  std::string Release() { return "release " + Ctl() + "\n"; }
  // Every node with its depth and data, in the tree's order.
  std::vector<std::pair<int, DWORD_PTR>> Shape() {
    std::vector<std::pair<int, DWORD_PTR>> shape;
    Walk(Tree().GetRootItem(), 0, shape);
    return shape;
  }
  void Walk(HTREEITEM node, int depth, std::vector<std::pair<int, DWORD_PTR>>& shape) {
    for (; node != nullptr; node = Tree().GetNextSiblingItem(node)) {
      shape.emplace_back(depth, Tree().GetItemData(node));
      Walk(Tree().GetChildItem(node), depth + 1, shape);
    }
  }
  void ExpectIdle() {
    EXPECT_EQ(tree_->m_dragging, 0);
    EXPECT_EQ(Tree().GetDropHilightItem(), nullptr);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_FALSE(win::CurrentDragImage().dragging);
    EXPECT_TRUE(driver_.Errors().empty()) << driver_.TranscriptText();
  }
  HCURSOR CopyCursor() const { return ::LoadCursorA(resources_, MAKEINTRESOURCEA(157)); }
};

// A drop onto a file another program holds waits for it: once the other program lets go the move or copy is made;
// the user who stops waiting leaves the database and the tree as they were, without a word.
TEST_F(TreeDragTest, ADropWaitsForAFileAnotherProgramHolds) {
  struct Row {
    const char* name;
    bool copy;
    const char* waitSteps;
    bool done;
  };
  const Row rows[] = {
      {"a move, the user stops waiting", false, "dialog 193\nclick IDCANCEL\n", false},
      {"a copy, the user stops waiting", true, "dialog 193\nclick IDCANCEL\n", false},
      {"a copy, the other program lets go", true, "dialog 193\nprobe\n", true},
      {"a move, the other program lets go", false, "dialog 193\nprobe\n", true},
  };
  Open();
  Tree().Expand(Node(kSpiral), TVE_EXPAND);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto shape = Shape();
    const int spiralItems = ChildCount(Node(kSpiral));
    HeldDatabase other(scratch_ / "v.mdb");
    ASSERT_TRUE(other.Hold());
    SetProbe([&](HWND) { other.Let(); });
    const std::string drop = row.copy ? "keydown ctrl\n" + Release() + "keyup ctrl\n" : Release();
    Run(Grab(kRoundBend) + MoveOnto(kSpiral) + drop + row.waitSteps);
    other.Let();
    EXPECT_NE(driver_.TranscriptText().find("dialog 193 \"Item database in use\""), std::string::npos);
    if (!row.done) {
      EXPECT_EQ(Shape(), shape);
      EXPECT_EQ(Read(kRoundBend).parent, kRound);
    } else if (row.copy) {
      EXPECT_EQ(ChildCount(Node(kSpiral)), spiralItems + 1);
      EXPECT_EQ(Read(kRoundBend).parent, kRound) << "the original stays";
    } else {
      EXPECT_EQ(Read(kRoundBend).parent, kSpiral);
      EXPECT_EQ(Tree().GetParentItem(Node(kRoundBend)), Node(kSpiral));
    }
    EXPECT_TRUE(driver_.MessageBoxes().empty());
    ExpectIdle();
  }
}

TEST_F(TreeDragTest, CtrlHeldAtTheDropCopiesWithTheUsersIdSeries) {
  Open();
  Tree().Expand(Node(kSpiral), TVE_EXPAND);
  const int before = ChildCount(Node(kSpiral));
  log_.clear();
  Run(Grab(kRoundBend) + MoveOnto(kSpiral) + "keydown ctrl\n" + Release() + "keyup ctrl\n");
  EXPECT_EQ(Calls({"MoveItem", "CopyItem"}), std::vector<std::string>{"CopyItem"});
  HTREEITEM spiral = Node(kSpiral);
  Tree().Expand(spiral, TVE_EXPAND);
  ASSERT_EQ(ChildCount(spiral), before + 1);
  EXPECT_EQ(Read(kRoundBend).parent, kRound) << "the original stays";
  HTREEITEM copy = Tree().GetChildItem(spiral);
  while (Tree().GetNextSiblingItem(copy) != nullptr) copy = Tree().GetNextSiblingItem(copy);
  Stored s = Read(RecordOf(copy));
  EXPECT_EQ(s.parent, kSpiral);
  EXPECT_EQ(s.name, Read(kRoundBend).name);
  EXPECT_EQ(s.itemId.substr(3, 4), "9999") << s.itemId;
  ExpectIdle();
}

TEST_F(TreeDragTest, CtrlLetGoBeforeTheDropMoves) {
  Open();
  log_.clear();
  Run(Grab(kRoundDuct) + MoveOnto(kSpiral) + "keydown ctrl\nkeyup ctrl\n" + Release());
  EXPECT_EQ(Calls({"MoveItem", "CopyItem"}), std::vector<std::string>{"MoveItem"});
  EXPECT_EQ(Read(kRoundDuct).parent, kSpiral);
  ExpectIdle();
}

TEST_F(TreeDragTest, ShiftAtTheDropPlacesBesideTheGroup) {
  Open();
  Run(Grab(kRoundDuct) + MoveOnto(kSpiral) + "keydown shift\n" + Release() + "keyup shift\n");
  EXPECT_EQ(Read(kRoundDuct).parent, kDuctTypes) << "beside the group, not in it";
  EXPECT_EQ(Tree().GetNextSiblingItem(Node(kRoundDuct)), Node(kSpiral));
  ExpectIdle();
}

TEST_F(TreeDragTest, EscEndsTheDragWithoutADrop) {
  Open();
  const auto shape = Shape();
  log_.clear();
  Run(Grab(kRoundBend) + MoveOnto(kSpiral) + "keydown esc\nkeyup esc\n" + Release());
  EXPECT_FALSE(Called("MoveItem"));
  EXPECT_FALSE(Called("CopyItem"));
  EXPECT_EQ(Shape(), shape);
  ExpectIdle();
}

TEST_F(TreeDragTest, TheCursorFollowsCtrlAndTheNodeUnderTheMouse) {
  Open();
  const HCURSOR arrow = ::LoadCursorA(nullptr, IDC_ARROW);
  Run(Grab(kRoundBend) + MoveOnto(kSpiral));
  EXPECT_EQ(tree_->m_dragging, 1);
  EXPECT_EQ(Tree().GetDropHilightItem(), Node(kSpiral));
  EXPECT_EQ(::GetCursor(), arrow);
  Run("keydown ctrl\n");  // without moving
  EXPECT_EQ(::GetCursor(), CopyCursor());
  Run("keyup ctrl\n");
  EXPECT_EQ(::GetCursor(), arrow);
  CRect client;
  tree_->GetClientRect(&client);
  Run("move " + Ctl() + " 5 " + std::to_string(client.bottom - 3) + "\n");  // below the last node
  EXPECT_EQ(::GetCursor(), ::LoadCursorA(nullptr, IDC_NO));
  EXPECT_EQ(Tree().GetDropHilightItem(), nullptr);
  log_.clear();
  Run(Release());  // on empty space: nothing
  EXPECT_FALSE(Called("MoveItem"));
  EXPECT_EQ(::GetCursor(), arrow);
  ExpectIdle();
}

TEST_F(TreeDragTest, AGroupDroppedIntoItsOwnBranchLeavesTreeAndDatabaseAsTheyWere) {
  Open();
  const auto shape = Shape();
  Run(Grab(kDuctTypes) + MoveOnto(kRound) + Release());
  EXPECT_TRUE(Called("MoveItem"));
  EXPECT_EQ(Shape(), shape);
  EXPECT_EQ(Read(kDuctTypes).parent, 0);
  ASSERT_EQ(driver_.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver_.MessageBoxes()[0].caption, "Item database");
  ExpectIdle();
}

TEST_F(TreeDragTest, ASampleBranchCopiedOntoAGroupShowsItsNewNodes) {
  Open();
  const int items = ChildCount(Node(kRound));
  Tree().Expand(Node(kAirTerminals), TVE_EXPAND);
  const int before = ChildCount(Node(kAirTerminals));
  Run(Grab(kRound) + MoveOnto(kAirTerminals) + "keydown ctrl\n" + Release() + "keyup ctrl\n");
  HTREEITEM terminals = Node(kAirTerminals);
  Tree().Expand(terminals, TVE_EXPAND);
  ASSERT_EQ(ChildCount(terminals), before + 1);
  HTREEITEM copy = Tree().GetChildItem(terminals);
  while (Tree().GetNextSiblingItem(copy) != nullptr) copy = Tree().GetNextSiblingItem(copy);
  EXPECT_EQ(std::string(Tree().GetItemText(copy)), "Round ducts");
  Tree().Expand(copy, TVE_EXPAND);
  EXPECT_EQ(ChildCount(copy), items);
  ExpectIdle();
}

TEST_F(TreeDragTest, NoDragInAReadOnlyDocument) {
  Open(true);
  const auto shape = Shape();
  log_.clear();
  Run(Grab(kRoundBend) + MoveOnto(kSpiral));
  EXPECT_EQ(tree_->m_dragging, 0);
  EXPECT_FALSE(win::CurrentDragImage().dragging);
  Run(Release());
  EXPECT_FALSE(Called("MoveItem"));
  EXPECT_EQ(Shape(), shape);
}

class TreeScrollTest : public TreeDragTest {
 protected:
  // The tree `clientHeight` pixels high, everything open, scrolled some lines down, with a drag begun.
  void Begin(int clientHeight) {
    Open();
    for (int group : {kDuctTypes, 2, kRound, kSpiral, 5, kAirTerminals}) Tree().Expand(Node(group), TVE_EXPAND);
    CRect window, client;
    tree_->GetWindowRect(&window);
    tree_->GetClientRect(&client);
    tree_->MoveWindow(0, 0, 300, clientHeight + window.Height() - client.Height());
    tree_->GetClientRect(&client);
    ASSERT_EQ(client.Height(), clientHeight);
    for (int i = 0; i < 12; ++i) tree_->SendMessage(WM_VSCROLL, SB_LINEDOWN);
    ASSERT_EQ(Top(), 12);
    HTREEITEM first = Tree().GetFirstVisibleItem();
    Run("press " + Ctl() + " " + At(first) + "\nmove " + Ctl() + " " + At(first, 10) + "\n");
    ASSERT_EQ(tree_->m_dragging, 1);
  }
  // The first visible row's place among the open rows.
  int Top() {
    int index = 0;
    for (HTREEITEM n = Tree().GetRootItem(); n != nullptr && n != Tree().GetFirstVisibleItem();
         n = Tree().GetNextVisibleItem(n)) {
      ++index;
    }
    return index;
  }
  // The lines one tick scrolls with the cursor at y.
  int TickAt(int y) {
    const int before = Top();
    Run("move " + Ctl() + " 20 " + std::to_string(y) + "\nwait 100\n");
    return Top() - before;
  }
};

TEST_F(TreeScrollTest, TwoLinesPastAnEdgeOneInItsZone) {
  Begin(100);
  struct Row {
    int y;
    int lines;
  } rows[] = {{-5, -2}, {0, -2}, {5, -1}, {19, -1}, {20, 0}, {50, 0}, {81, 1}, {95, 1}, {100, 2}, {130, 2}};
  for (const Row& r : rows) EXPECT_EQ(TickAt(r.y), r.lines) << "y " << r.y;
  // No tick, no scroll: time passes only by waiting.
  const int top = Top();
  Run("move " + Ctl() + " 20 -5\nmove " + Ctl() + " 20 -6\n");
  EXPECT_EQ(Top(), top);
  Run("keydown esc\nkeyup esc\n" + Release());
  log_.clear();
  Run("wait 300\n");
  EXPECT_EQ(Top(), top) << "the timer ended with the drag";
  ExpectIdle();
}

TEST_F(TreeScrollTest, ALowTreeHasHalfItsHeightAsZone) {
  Begin(30);
  EXPECT_EQ(TickAt(12), -1);  // within 15 of the top only
  EXPECT_EQ(TickAt(18), 1);   // within 15 of the bottom only
  Run("keydown esc\nkeyup esc\n" + Release());
  ExpectIdle();
}

}  // namespace
}  // namespace qor::test
