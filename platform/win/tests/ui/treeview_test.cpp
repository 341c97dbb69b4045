// The tree view: a tree of three levels expanded, selected, renamed, deleted and dragged by program, mouse and
// keyboard, with its notifications in order; walking, geometry, sorting, and the image-list drag.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "commctrl_fixture.h"
#include "win/control_scrollbar.h"
#include "win/dc_record.h"
#include "win/gdi_objects.h"
#include "win/imagelist.h"

namespace qor::test {
namespace {

// Runs a tree view through program messages, mouse, keyboard and a script, and checks its state
// along with the order and contents of its notices. MakeTree builds a collapsed tree of six items,
// keeps their handles in the fixture and clears the notices, so a test starts from silence. Tests
// then act, compare Codes() or Only() with what they expect, and install an Answer where the
// parent should refuse, accept or supply something. Several tests run on from step to step and
// call ClearNotices between them, so the order of steps matters. The image-list drag is tested
// with the tree and by itself.
constexpr int kTreeId = 1103;
// Set in the data of group items such as Pipes and Valves, together with a small number: Valves
// carries kGroupBit | 4. Checks of an item's data must include it.
constexpr LPARAM kGroupBit = static_cast<LPARAM>(0x80000000u);

// Holds the tree and the handles of its items. They are null until MakeTree, or a test that builds
// its own tree, fills them in. The helpers send to tree_, so it has to be set before they are
// used.
class TreeViewTest : public CommonControlTest {
 protected:
  // Database > Pipes > DN 100, DN 80; Database > Valves > Gate. Everything collapsed.
  void MakeTree(DWORD style = 0) {
    tree_ = MakeControl(WC_TREEVIEWA, kTreeId,
                        WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | style,
                        {10, 10, 210, 210});
    ASSERT_NE(tree_, nullptr);
    // The data values run from 0 to 5 in order of insertion, so an item can still be recognised in
    // a notice after its handle has gone.
    root_ = Insert(TVI_ROOT, TVI_LAST, "Database", 0);
    pipes_ = Insert(root_, TVI_LAST, "Pipes", kGroupBit | 1);
    dn100_ = Insert(pipes_, TVI_LAST, "DN 100", 2);
    dn80_ = Insert(pipes_, TVI_LAST, "DN 80", 3);
    valves_ = Insert(root_, TVI_LAST, "Valves", kGroupBit | 4);
    gate_ = Insert(valves_, TVI_LAST, "Gate", 5);
    // Drops whatever creation and insertion reported, so tests count only what they cause
    // themselves.
    ClearNotices();
  }
  // Returns the new item, or null when the tree refuses the insertion. The default of -2 stands
  // for "no child count given", because 0, 1 and I_CHILDRENCALLBACK (-1) are real values of
  // cChildren.
  HTREEITEM Insert(HTREEITEM parent, HTREEITEM after, const char* text, LPARAM data, int children = -2) {
    TVINSERTSTRUCTA in{};
    in.hParent = parent;
    in.hInsertAfter = after;
    in.item.mask = TVIF_TEXT | TVIF_PARAM;
    in.item.pszText = const_cast<char*>(text);
    in.item.lParam = data;
    if (children != -2) {
      in.item.mask |= TVIF_CHILDREN;
      in.item.cChildren = children;
    }
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree_, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&in)));
  }
  // Wraps the walking message. Codes such as TVGN_ROOT and TVGN_CARET need no starting item, hence
  // the null default; a null result means there is nothing in that direction.
  HTREEITEM Next(UINT code, HTREEITEM item = nullptr) const {
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree_, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
  }
  HTREEITEM Selection() const { return Next(TVGN_CARET); }
  std::string Text(HTREEITEM item) const {
    // Zero-filled, so an item the tree does not know reads as an empty text.
    char buffer[64] = {};
    TVITEMA tv{};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = buffer;
    tv.cchTextMax = sizeof buffer;
    SendMessageA(tree_, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
    return buffer;
  }
  // The default mask asks for all sixteen state bits; tests pass a narrower one to compare a
  // single flag.
  UINT State(HTREEITEM item, UINT mask = 0xFFFF) const {
    return static_cast<UINT>(SendMessageA(tree_, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), mask));
  }
  BOOL ExpandItem(HTREEITEM item, UINT action = TVE_EXPAND) const {
    return static_cast<BOOL>(SendMessageA(tree_, TVM_EXPAND, action, reinterpret_cast<LPARAM>(item)));
  }
  BOOL SelectItem(HTREEITEM item) const {
    return static_cast<BOOL>(SendMessageA(tree_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item)));
  }
  RECT Rect(HTREEITEM item, bool textOnly = true) const {
    RECT rect{};
    // TVM_GETITEMRECT expects the item handle in the first bytes of the rectangle it will fill.
    // Copying the bytes avoids writing a handle through a RECT pointer.
    std::memcpy(&rect, &item, sizeof item);
    // An item hidden in a collapsed branch has no rectangle; four times -1 makes that recognisable
    // to the caller.
    if (!SendMessageA(tree_, TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(&rect))) return {-1, -1, -1, -1};
    return rect;
  }
  static POINT Middle(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

  HWND tree_ = nullptr;
  HTREEITEM root_ = nullptr;
  HTREEITEM pipes_ = nullptr;
  HTREEITEM dn100_ = nullptr;
  HTREEITEM dn80_ = nullptr;
  HTREEITEM valves_ = nullptr;
  HTREEITEM gate_ = nullptr;
};

TEST_F(TreeViewTest, ItemsAreInsertedWhereAskedAndWalkedInEveryDirection) {
  MakeTree();
  EXPECT_EQ(SendMessageA(tree_, TVM_GETCOUNT, 0, 0), 6);
  HTREEITEM first = Insert(pipes_, TVI_FIRST, "DN 150", 6);
  HTREEITEM middle = Insert(pipes_, dn100_, "DN 125", 7);
  // The children are DN 150, DN 100, DN 125 and DN 80 at this point. None is greater than "DN 90",
  // so it goes to the end, although the list as a whole is not sorted.
  HTREEITEM sorted = Insert(pipes_, TVI_SORT, "DN 90", 8);  // before the first greater text
  std::vector<std::string> texts;
  for (HTREEITEM c = Next(TVGN_CHILD, pipes_); c; c = Next(TVGN_NEXT, c)) texts.push_back(Text(c));
  EXPECT_EQ(texts, (std::vector<std::string>{"DN 150", "DN 100", "DN 125", "DN 80", "DN 90"}));
  EXPECT_NE(first, nullptr);
  EXPECT_NE(middle, nullptr);
  EXPECT_NE(sorted, nullptr);
  // An "after" item that is not a child of the parent fails the insertion.
  EXPECT_EQ(Insert(valves_, dn100_, "x", 0), nullptr);
  // A parent handle the tree never gave out.
  EXPECT_EQ(Insert(reinterpret_cast<HTREEITEM>(static_cast<INT_PTR>(0x7777)), TVI_LAST, "x", 0), nullptr);

  // Opens the root so the visible walk has three rows: Database, Pipes and Valves. Gate stays
  // hidden under Valves.
  ExpandItem(root_);
  struct Row {
    UINT code;
    HTREEITEM from;
    HTREEITEM expected;
  } rows[] = {
      {TVGN_ROOT, nullptr, root_},       {TVGN_CHILD, nullptr, root_},       {TVGN_CHILD, root_, pipes_},
      {TVGN_NEXT, pipes_, valves_},      {TVGN_PREVIOUS, valves_, pipes_},   {TVGN_PREVIOUS, pipes_, nullptr},
      {TVGN_PARENT, gate_, valves_},     {TVGN_PARENT, root_, nullptr},      {TVGN_NEXTVISIBLE, pipes_, valves_},
      {TVGN_PREVIOUSVISIBLE, valves_, pipes_}, {TVGN_NEXTVISIBLE, gate_, nullptr},  // inside a collapsed group
      {TVGN_LASTVISIBLE, nullptr, valves_}, {TVGN_FIRSTVISIBLE, nullptr, root_}, {TVGN_CARET, nullptr, nullptr},
  };
  // The code and the text of the starting item tell which row of the table failed.
  for (const Row& r : rows) EXPECT_EQ(Next(r.code, r.from), r.expected) << r.code << " " << Text(r.from);
}

TEST_F(TreeViewTest, ExpandingSendsExpandingThenExpandedWithTheStates) {
  MakeTree();
  MessageLog log;
  log.Watch(parent_, MessageLog::Role::kParent);
  EXPECT_TRUE(ExpandItem(root_));
  const MessageRow expected[] = {
      {WM_NOTIFY, kParent | kSent | kCode | kWParam, kTreeId, 0, TVN_ITEMEXPANDINGA},
      {WM_NOTIFY, kParent | kSent | kCode | kWParam, kTreeId, 0, TVN_ITEMEXPANDEDA},
  };
  EXPECT_MESSAGES(log, expected);
  ASSERT_EQ(notices_.size(), 2u);
  EXPECT_EQ(notices_[0].action, TVE_EXPAND);
  EXPECT_EQ(notices_[0].newItem, root_);
  // The first notice carries the state from before the change, the second the state after it.
  EXPECT_EQ(notices_[0].treeState & (TVIS_EXPANDED | TVIS_EXPANDEDONCE), 0u);
  EXPECT_EQ(notices_[1].treeState & (TVIS_EXPANDED | TVIS_EXPANDEDONCE), TVIS_EXPANDED | TVIS_EXPANDEDONCE);
  EXPECT_EQ(State(root_, TVIS_EXPANDED), TVIS_EXPANDED);
  // Collapsing and expanding again by message says nothing once the item was expanded ...
  ClearNotices();
  // TVIS_EXPANDEDONCE survives the collapse, and it is what keeps both of these calls quiet.
  EXPECT_TRUE(ExpandItem(root_, TVE_COLLAPSE));
  EXPECT_TRUE(ExpandItem(root_, TVE_EXPAND));
  EXPECT_TRUE(notices_.empty());
  // ... but the user's toggles always do.
  SelectItem(root_);
  SetFocus(tree_);
  // Selecting and taking the focus have just sent notices of their own, which must not be mixed
  // with those of the key.
  ClearNotices();
  // Minus on the number pad closes the selected item.
  win::input::PressKey(VK_SUBTRACT);
  EXPECT_CODES(Codes(), TVN_KEYDOWN, TVN_ITEMEXPANDINGA, TVN_ITEMEXPANDEDA);
  EXPECT_EQ(Only(TVN_ITEMEXPANDINGA)[0].action, TVE_COLLAPSE);
  EXPECT_EQ(State(root_, TVIS_EXPANDED), 0u);
  // Items without children do not expand.
  ClearNotices();
  EXPECT_FALSE(ExpandItem(gate_));
  EXPECT_TRUE(notices_.empty());
}

TEST_F(TreeViewTest, ChildrenInsertedWhileExpandingAreShownAndARefusalKeepsTheItemClosed) {
  MakeTree();
  // The child count of 1 makes the tree treat the item as one that can be opened, though nothing
  // is under it yet.
  HTREEITEM lazy = Insert(root_, TVI_LAST, "Lazy", kGroupBit | 9, 1);  // says it has children, has none yet
  Answer([&](const Notice& n, NMHDR*) -> std::optional<LRESULT> {
    // TVIS_EXPANDEDONCE is still clear on the first expansion only, so the item is filled once and
    // a later expansion adds no duplicates.
    if (n.code == TVN_ITEMEXPANDINGA && n.newItem == lazy && !(n.treeState & TVIS_EXPANDEDONCE)) {
      Insert(lazy, TVI_LAST, "Filled", 10);
    }
    return std::nullopt;
  });
  EXPECT_TRUE(ExpandItem(lazy));
  EXPECT_EQ(Text(Next(TVGN_CHILD, lazy)), "Filled");
  EXPECT_EQ(State(lazy, TVIS_EXPANDED | TVIS_EXPANDEDONCE), TVIS_EXPANDED | TVIS_EXPANDEDONCE);
  // A group that turns out empty does not expand.
  HTREEITEM empty = Insert(root_, TVI_LAST, "Empty", kGroupBit | 11, 1);
  ClearNotices();
  // The answer above fills only "Lazy", so this item is still childless when the tree looks for
  // children after the notice.
  EXPECT_FALSE(ExpandItem(empty));
  // The expanding notice is sent, but none for expanded follows, since nothing opened.
  EXPECT_CODES(Codes(), TVN_ITEMEXPANDINGA);
  // A refused expansion leaves the item closed.
  Answer([](const Notice& n, NMHDR*) -> std::optional<LRESULT> {
    if (n.code == TVN_ITEMEXPANDINGA) return TRUE;
    return std::nullopt;
  });
  EXPECT_FALSE(ExpandItem(pipes_));
  EXPECT_EQ(State(pipes_, TVIS_EXPANDED), 0u);
  // TVE_COLLAPSERESET empties the item so that the next expansion fills it again.
  Answer(nullptr);
  // The reset deletes the children and clears TVIS_EXPANDEDONCE, the flag the filling answer above
  // tests.
  ExpandItem(lazy, TVE_COLLAPSE | TVE_COLLAPSERESET);
  EXPECT_EQ(Next(TVGN_CHILD, lazy), nullptr);
  EXPECT_EQ(State(lazy, TVIS_EXPANDEDONCE), 0u);
}

TEST_F(TreeViewTest, ClickingALabelSelectsItAfterTheClickNotification) {
  MakeTree();
  ExpandItem(root_);
  // Gives the click an old selection to report.
  SelectItem(root_);
  ClearNotices();
  // Measured before the log starts, so the rectangle query is not among the recorded messages.
  POINT at = Middle(Rect(valves_));
  MessageLog log;
  log.Watch(tree_);
  log.Watch(parent_, MessageLog::Role::kParent);
  log.IgnoreHousekeeping();
  log.Ignore({WM_KILLFOCUS});
  win::input::Click(tree_, at);
  // The press brings the focus and starts the capture; the release ends it. NM_CLICK and the
  // selection notices follow the release, so the parent hears of the click while the old item is
  // still selected.
  const MessageRow expected[] = {
      {WM_LBUTTONDOWN, kPosted | kLParam, 0, MAKELPARAM(at.x, at.y)},
      {WM_SETFOCUS, kSent},
      {WM_NOTIFY, kParent | kCode, 0, 0, NM_SETFOCUS},
      {WM_LBUTTONUP, kPosted},
      {WM_CAPTURECHANGED, kSent},
      {WM_NOTIFY, kParent | kCode, 0, 0, NM_CLICK},
      {WM_NOTIFY, kParent | kCode, 0, 0, TVN_SELCHANGINGA},
      {WM_NOTIFY, kParent | kCode, 0, 0, TVN_SELCHANGEDA},
  };
  EXPECT_MESSAGES(log, expected);
  std::vector<Notice> changed = Only(TVN_SELCHANGEDA);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].action, TVC_BYMOUSE);
  EXPECT_EQ(changed[0].oldItem, root_);
  EXPECT_EQ(changed[0].newItem, valves_);
  EXPECT_EQ(changed[0].data, kGroupBit | 4);
  EXPECT_EQ(changed[0].treeState & TVIS_SELECTED, TVIS_SELECTED);
  EXPECT_EQ(Selection(), valves_);
  EXPECT_EQ(State(root_, TVIS_SELECTED), 0u);
  // NM_CLICK answered nonzero keeps the selection where it is.
  Answer([](const Notice& n, NMHDR*) -> std::optional<LRESULT> {
    if (n.code == NM_CLICK) return TRUE;
    return std::nullopt;
  });
  win::input::Click(tree_, Middle(Rect(pipes_)));
  EXPECT_EQ(Selection(), valves_);
}

TEST_F(TreeViewTest, ARefusedSelectionChangeKeepsTheOldSelection) {
  MakeTree();
  ExpandItem(root_);
  // Selected before the refusing answer is installed, which would otherwise block this step too.
  ASSERT_TRUE(SelectItem(pipes_));
  ClearNotices();
  Answer([](const Notice& n, NMHDR*) -> std::optional<LRESULT> {
    if (n.code == TVN_SELCHANGINGA) return TRUE;
    return std::nullopt;
  });
  EXPECT_FALSE(SelectItem(valves_));
  // No changed notice may follow a refusal.
  EXPECT_CODES(Codes(), TVN_SELCHANGINGA);
  EXPECT_EQ(notices_[0].oldItem, pipes_);
  EXPECT_EQ(notices_[0].newItem, valves_);
  EXPECT_EQ(Selection(), pipes_);
  EXPECT_EQ(State(pipes_, TVIS_SELECTED), TVIS_SELECTED);
  EXPECT_EQ(State(valves_, TVIS_SELECTED), 0u);
  // The user is refused alike.
  SetFocus(tree_);
  // Pipes is closed, so Down would lead to Valves, the same item the click aims at.
  win::input::PressKey(VK_DOWN);
  win::input::Click(tree_, Middle(Rect(valves_)));
  EXPECT_EQ(Selection(), pipes_);
  EXPECT_TRUE(Only(TVN_SELCHANGEDA).empty());
}

TEST_F(TreeViewTest, ExpandingSelectingAndRenamingSendTheirNotificationsInOrder) {
  MakeTree(TVS_EDITLABELS);
  ExpandItem(root_);
  ClearNotices();
  Answer([](const Notice& n, NMHDR*) -> std::optional<LRESULT> {
    // For the end of an edit TRUE means accept, unlike the begin and changing notices, where it
    // means refuse.
    if (n.code == TVN_ENDLABELEDITA) return TRUE;
    return std::nullopt;
  });
  // The expand button of "Pipes" (the last indent step before its label).
  RECT label = Rect(pipes_);
  int indent = static_cast<int>(SendMessageA(tree_, TVM_GETINDENT, 0, 0));
  // Half an indent step left of the label is the middle of the button: with a step of 19 that is 9
  // pixels.
  win::input::Click(tree_, {label.left - indent / 2, (label.top + label.bottom) / 2});
  EXPECT_EQ(State(pipes_, TVIS_EXPANDED), TVIS_EXPANDED);
  // DN 80 has a row to click only because the button has just opened Pipes.
  win::input::Click(tree_, Middle(Rect(dn80_)));
  win::input::PressKey(VK_F2);
  auto edit = reinterpret_cast<HWND>(SendMessageA(tree_, TVM_GETEDITCONTROL, 0, 0));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(GetFocus(), edit);
  // The edit opens with its text selected; End drops the selection and moves the caret behind it,
  // so typing appends instead of replacing.
  win::input::PressKey(VK_END);
  win::input::TypeText(" PN16");
  win::input::PressKey(VK_RETURN);
  EXPECT_CODES(Codes(), NM_SETFOCUS, TVN_ITEMEXPANDINGA, TVN_ITEMEXPANDEDA,  // the button
               NM_CLICK, TVN_SELCHANGINGA, TVN_SELCHANGEDA,                  // the label
               TVN_KEYDOWN, TVN_BEGINLABELEDITA, NM_KILLFOCUS,                // F2: the edit takes the focus
               TVN_ENDLABELEDITA, NM_SETFOCUS);                              // Enter: back to the tree
  std::vector<Notice> begin = Only(TVN_BEGINLABELEDITA);
  EXPECT_EQ(begin[0].newItem, dn80_);
  EXPECT_EQ(begin[0].text, std::optional<std::string>("DN 80"));
  std::vector<Notice> end = Only(TVN_ENDLABELEDITA);
  EXPECT_EQ(end[0].newItem, dn80_);
  EXPECT_EQ(end[0].text, std::optional<std::string>("DN 80 PN16"));
  EXPECT_EQ(Text(dn80_), "DN 80 PN16");
  // The edit lives only as long as the renaming, so its handle must not be used past this point.
  EXPECT_FALSE(IsWindow(edit));
  EXPECT_EQ(GetFocus(), tree_);
}

TEST_F(TreeViewTest, RenamingEndsWithTheParentsAnswer) {
  MakeTree(TVS_EDITLABELS);
  ExpandItem(root_);
  // A label can be edited only while the tree has the focus.
  SetFocus(tree_);
  // One way of ending an edit: the key pressed, the parent's answer, the text offered in the end
  // notice and the label left afterwards. The rows share one tree, so the second and third start
  // from "Tubes".
  struct Row {
    UINT key;
    LRESULT answer;
    std::optional<std::string> told;
    std::string kept;
  } rows[] = {
      {VK_RETURN, TRUE, "Tubes", "Tubes"},
      {VK_RETURN, FALSE, "Hoses", "Tubes"},   // refused: the old text stays
      {VK_ESCAPE, TRUE, std::nullopt, "Tubes"},  // cancelled: no text is offered
  };
  for (const Row& r : rows) {
    ClearNotices();
    Answer([&](const Notice& n, NMHDR*) -> std::optional<LRESULT> {
      if (n.code == TVN_ENDLABELEDITA) return r.answer;
      return std::nullopt;
    });
    auto edit = reinterpret_cast<HWND>(SendMessageA(tree_, TVM_EDITLABELA, 0, reinterpret_cast<LPARAM>(pipes_)));
    ASSERT_NE(edit, nullptr);
    // The Escape row offers no text, so told is empty and must not be dereferenced; the edit gets
    // another text that has to vanish.
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(r.key == VK_ESCAPE ? "Nothing" : r.told->c_str()));
    win::input::PressKey(r.key);
    std::vector<Notice> end = Only(TVN_ENDLABELEDITA);
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(end[0].text, r.told);
    EXPECT_EQ(Text(pipes_), r.kept);
  }
  // A refused begin makes no edit.
  Answer([](const Notice& n, NMHDR*) -> std::optional<LRESULT> {
    if (n.code == TVN_BEGINLABELEDITA) return TRUE;
    return std::nullopt;
  });
  EXPECT_EQ(SendMessageA(tree_, TVM_EDITLABELA, 0, reinterpret_cast<LPARAM>(pipes_)), 0);
}

TEST_F(TreeViewTest, SelectingInsideACollapsedBranchOpensIt) {
  MakeTree();
  ASSERT_TRUE(SelectItem(gate_));
  // The selection is changed first. Then the two closed ancestors open from the top down, Database
  // before Valves, each with its pair of notices.
  EXPECT_CODES(Codes(), TVN_SELCHANGINGA, TVN_SELCHANGEDA, TVN_ITEMEXPANDINGA, TVN_ITEMEXPANDEDA,
               TVN_ITEMEXPANDINGA, TVN_ITEMEXPANDEDA);
  EXPECT_EQ(Only(TVN_ITEMEXPANDEDA)[0].newItem, root_);
  EXPECT_EQ(Only(TVN_ITEMEXPANDEDA)[1].newItem, valves_);
  EXPECT_EQ(Next(TVGN_LASTVISIBLE), gate_);
  // Selecting the selected item again says nothing; collapsing its branch moves the selection up.
  ClearNotices();
  EXPECT_TRUE(SelectItem(gate_));
  EXPECT_TRUE(notices_.empty());
  ExpandItem(valves_, TVE_COLLAPSE);
  // Gate would be hidden while selected, so the selection passes to the item being closed.
  EXPECT_EQ(Selection(), valves_);
}

TEST_F(TreeViewTest, KeysMoveTheSelectionAndOpenAndCloseBranches) {
  MakeTree();
  SetFocus(tree_);
  // A key with the selection and the root's state expected after it. Each step starts where the
  // previous one ended, so rows cannot be reordered or removed singly.
  struct Step {
    UINT key;
    HTREEITEM* selected;
    bool rootOpen;
  } steps[] = {
      {VK_DOWN, &root_, false},   // nothing selected: the first item
      {VK_RIGHT, &root_, true},   // opens it
      {VK_RIGHT, &pipes_, true},  // then goes to its first child
      {VK_DOWN, &valves_, true},
      {VK_END, &valves_, true},
      {VK_LEFT, &root_, true},    // a closed item goes to its parent
      {VK_LEFT, &root_, false},   // an open one closes
      {VK_MULTIPLY, &root_, true},
      {VK_END, &gate_, true},     // * opened every branch below
      {VK_HOME, &root_, true},
  };
  for (const Step& step : steps) {
    win::input::PressKey(step.key);
    EXPECT_EQ(Selection(), *step.selected) << step.key;
    EXPECT_EQ(State(root_, TVIS_EXPANDED) != 0, step.rootOpen) << step.key;
  }
  // MakeTree cleared the earlier notices, so what is left here was caused by the keys.
  for (const Notice& n : Only(TVN_SELCHANGEDA)) EXPECT_EQ(n.action, TVC_BYKEYBOARD);
}

TEST_F(TreeViewTest, DeletingSendsDeleteItemForEachChildBeforeItsParent) {
  MakeTree();
  ExpandItem(root_);
  ExpandItem(pipes_);
  SelectItem(dn80_);
  ClearNotices();
  // The selected DN 80 lies inside the branch being deleted, so the tree has to find another
  // selection first.
  ASSERT_TRUE(SendMessageA(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(pipes_)));
  // The selection leaves first (to the next sibling of the deleted item), then the items go.
  EXPECT_CODES(Codes(), TVN_SELCHANGINGA, TVN_SELCHANGEDA, TVN_DELETEITEMA, TVN_DELETEITEMA, TVN_DELETEITEMA);
  EXPECT_EQ(Only(TVN_SELCHANGEDA)[0].newItem, valves_);
  std::vector<LPARAM> deleted;
  for (const Notice& n : Only(TVN_DELETEITEMA)) deleted.push_back(n.data);
  // DN 100 and DN 80 go before Pipes, so a parent that frees data per item still has the group's
  // data while its children are being deleted.
  EXPECT_EQ(deleted, (std::vector<LPARAM>{2, 3, kGroupBit | 1}));
  // Database, Valves and Gate are left of the six.
  EXPECT_EQ(SendMessageA(tree_, TVM_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(Next(TVGN_CHILD, root_), valves_);
  // A stale handle names nothing.
  EXPECT_FALSE(SendMessageA(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(dn100_)));
  EXPECT_EQ(Text(dn100_), "");
  // Everything: no selection notices, every item told.
  ClearNotices();
  SendMessageA(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  EXPECT_CODES(Codes(), TVN_DELETEITEMA, TVN_DELETEITEMA, TVN_DELETEITEMA);
  EXPECT_EQ(Selection(), nullptr);
  EXPECT_EQ(SendMessageA(tree_, TVM_GETCOUNT, 0, 0), 0);
}

TEST_F(TreeViewTest, DestroyingTheTreeDeletesEveryItem) {
  MakeTree();
  // The parent outlives the tree and so can still receive the notices. Items in closed branches
  // are reported too.
  DestroyWindow(tree_);
  EXPECT_EQ(Only(TVN_DELETEITEMA).size(), 6u);
}

TEST_F(TreeViewTest, GeometryOfRowsAndHitTests) {
  MakeTree();
  ExpandItem(root_);
  // The height without images, kept to compare with the height once the list is set.
  int height = static_cast<int>(SendMessageA(tree_, TVM_GETITEMHEIGHT, 0, 0));
  int indent = static_cast<int>(SendMessageA(tree_, TVM_GETINDENT, 0, 0));
  EXPECT_EQ(indent, 19);
  RECT rootLabel = Rect(root_);
  RECT pipesLabel = Rect(pipes_);
  EXPECT_EQ(rootLabel.top, 0);
  EXPECT_EQ(pipesLabel.top, height);
  EXPECT_EQ(rootLabel.left, indent);  // lines at the root: one indent step for the button
  EXPECT_EQ(pipesLabel.left, 2 * indent);
  EXPECT_EQ(Rect(dn100_).left, -1);   // hidden in a collapsed branch: no rectangle
  // With textOnly false the rectangle covers the whole row across the client area, not just the
  // label.
  RECT row = Rect(pipes_, false);
  RECT client{};
  GetClientRect(tree_, &client);
  EXPECT_EQ(row.left, 0);
  EXPECT_EQ(row.right, client.right);
  // An image list makes room before the labels and sets the row height.
  HIMAGELIST images = ImageList_Create(16, 20, ILC_COLOR32, 1, 0);
  SendMessageA(tree_, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
  EXPECT_EQ(SendMessageA(tree_, TVM_GETITEMHEIGHT, 0, 0), std::max(20, height));
  // An icon 16 wide and a gap of 3 now precede the label: 2 * 19 + 16 + 3 = 57.
  EXPECT_EQ(Rect(pipes_).left, 2 * indent + 16 + 3);
  // A point with the item and the part of its row expected there. The probes at y 22 fall in the
  // second row, Pipes. For that row x 4 is plain indent, 21 the button, 42 the icon and 59 the
  // label.
  struct Probe {
    POINT pt;
    HTREEITEM item;
    UINT flags;
  } probes[] = {
      {{2, 2}, root_, TVHT_ONITEMBUTTON},
      {{indent + 2, 22}, pipes_, TVHT_ONITEMBUTTON},
      {{4, 22}, pipes_, TVHT_ONITEMINDENT},
      {{2 * indent + 4, 22}, pipes_, TVHT_ONITEMICON},
      {{2 * indent + 16 + 3 + 2, 22}, pipes_, TVHT_ONITEMLABEL},
      {{client.right - 2, 22}, pipes_, TVHT_ONITEMRIGHT},
      {{20, client.bottom - 2}, nullptr, TVHT_NOWHERE},
      {{20, -5}, nullptr, TVHT_ABOVE},
  };
  for (const Probe& p : probes) {
    TVHITTESTINFO hit{};
    hit.pt = p.pt;
    EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessageA(tree_, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit))), p.item)
        << p.pt.x << "," << p.pt.y;
    EXPECT_EQ(hit.flags, p.flags) << p.pt.x << "," << p.pt.y;
  }
  // The tree goes first, so the list is no longer in use when it is destroyed.
  DestroyWindow(tree_);
  EXPECT_TRUE(ImageList_Destroy(images));  // the tree never destroys its image lists
}

TEST_F(TreeViewTest, ScrollingFollowsTheSelection) {
  // A flat tree of its own, small enough that thirty items need scrolling.
  tree_ = MakeControl(WC_TREEVIEWA, kTreeId, TVS_HASBUTTONS | TVS_LINESATROOT, {0, 0, 150, 100});
  std::vector<HTREEITEM> items;
  for (int i = 0; i < 30; ++i) items.push_back(Insert(TVI_ROOT, TVI_LAST, ("Item " + std::to_string(i)).c_str(), i));
  int perPage = static_cast<int>(SendMessageA(tree_, TVM_GETVISIBLECOUNT, 0, 0));
  ASSERT_GT(perPage, 1);
  SelectItem(items[20]);
  // The tree scrolls no further than needed, so item 20 ends up in the last full row. With a page
  // of 5 the first row would be 20 - 5 + 1 = 16.
  EXPECT_EQ(Next(TVGN_FIRSTVISIBLE), items[static_cast<size_t>(20 - perPage + 1)]);
  EXPECT_EQ(Rect(items[20]).top, (perPage - 1) * static_cast<int>(SendMessageA(tree_, TVM_GETITEMHEIGHT, 0, 0)));
  // With TVGN_FIRSTVISIBLE this message scrolls the item to the top and does not select it.
  SendMessageA(tree_, TVM_SELECTITEM, TVGN_FIRSTVISIBLE, reinterpret_cast<LPARAM>(items[5]));
  EXPECT_EQ(Next(TVGN_FIRSTVISIBLE), items[5]);
  SendMessageA(tree_, TVM_SELECTITEM, TVGN_FIRSTVISIBLE, reinterpret_cast<LPARAM>(items[29]));
  // Item 29 cannot stand at the top, as that would leave empty rows below it. With a page of 5 the
  // scrolling stops at item 25.
  EXPECT_EQ(Next(TVGN_FIRSTVISIBLE), items[static_cast<size_t>(30 - perPage)]);  // never past the end
  // The vertical scroll bar follows, and its requests scroll the tree.
  EXPECT_EQ(GetScrollPos(tree_, SB_VERT), 30 - perPage);
  SendMessageA(tree_, WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(Next(TVGN_FIRSTVISIBLE), items[0]);
  SendMessageA(tree_, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(Next(TVGN_FIRSTVISIBLE), items[static_cast<size_t>(perPage)]);
  EXPECT_EQ(GetScrollPos(tree_, SB_VERT), perPage);
  // Deleting rows until they fit takes the bar away.
  for (int i = 29; i >= 3; --i) {
    SendMessageA(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(items[static_cast<size_t>(i)]));
  }
  EXPECT_FALSE(GetWindowLongA(tree_, GWL_STYLE) & WS_VSCROLL);
  EXPECT_EQ(Next(TVGN_FIRSTVISIBLE), items[0]);
}

// Puts the greater data first: a negative result places a before b. Comparing instead of
// subtracting avoids squeezing an LPARAM difference into an int.
int CompareByDataDescending(LPARAM a, LPARAM b, LPARAM) { return a > b ? -1 : (a < b ? 1 : 0); }

TEST_F(TreeViewTest, SortingOrdersChildrenByTextOrByTheCallback) {
  MakeTree();
  Insert(root_, TVI_FIRST, "anchors", 20);
  ASSERT_TRUE(SendMessageA(tree_, TVM_SORTCHILDREN, FALSE, reinterpret_cast<LPARAM>(root_)));
  std::vector<std::string> texts;
  for (HTREEITEM c = Next(TVGN_CHILD, root_); c; c = Next(TVGN_NEXT, c)) texts.push_back(Text(c));
  // "anchors" comes first although a small letter has a higher character code than a capital, so
  // the order ignores case.
  EXPECT_EQ(texts, (std::vector<std::string>{"anchors", "Pipes", "Valves"}));
  TVSORTCB sort{root_, &CompareByDataDescending, 0};
  // TRUE asks for the branches below to be sorted as well.
  ASSERT_TRUE(SendMessageA(tree_, TVM_SORTCHILDRENCB, TRUE, reinterpret_cast<LPARAM>(&sort)));
  texts.clear();
  for (HTREEITEM c = Next(TVGN_CHILD, root_); c; c = Next(TVGN_NEXT, c)) texts.push_back(Text(c));
  // The data are kGroupBit | 4, kGroupBit | 1 and 20, so the group bit puts both groups before
  // "anchors".
  EXPECT_EQ(texts, (std::vector<std::string>{"Valves", "Pipes", "anchors"}));
  // DN 80 has data 3 and DN 100 has 2, so descending order swaps them.
  EXPECT_EQ(Text(Next(TVGN_CHILD, pipes_)), "DN 80");  // recursively
}

TEST_F(TreeViewTest, ItemFieldsAndCallbacks) {
  MakeTree();
  TVINSERTSTRUCTA in{};
  in.hParent = root_;
  in.hInsertAfter = TVI_LAST;
  in.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN | TVIF_PARAM;
  // Text, image and child count are left to the parent's answer. The selected image is fixed at 4
  // and must come back without a question.
  in.item.pszText = LPSTR_TEXTCALLBACKA;
  in.item.iImage = I_IMAGECALLBACK;
  in.item.iSelectedImage = 4;
  in.item.cChildren = I_CHILDRENCALLBACK;
  in.item.lParam = 77;
  auto item = reinterpret_cast<HTREEITEM>(SendMessageA(tree_, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&in)));
  Answer([](const Notice& n, NMHDR* header) -> std::optional<LRESULT> {
    if (n.code != TVN_GETDISPINFOA) return std::nullopt;
    auto* info = reinterpret_cast<NMTVDISPINFOA*>(header);
    EXPECT_EQ(info->item.lParam, 77);
    // The mask says which field is being asked for, so the answer fills in just that one.
    if (info->item.mask & TVIF_TEXT) std::snprintf(info->item.pszText, 64, "asked");
    if (info->item.mask & TVIF_IMAGE) info->item.iImage = 3;
    if (info->item.mask & TVIF_CHILDREN) info->item.cChildren = 1;
    return 0;
  });
  char text[32] = {};
  TVITEMA tv{};
  tv.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN | TVIF_PARAM | TVIF_STATE;
  tv.hItem = item;
  tv.pszText = text;
  tv.cchTextMax = sizeof text;
  tv.stateMask = 0xFFFF;
  ASSERT_TRUE(SendMessageA(tree_, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv)));
  EXPECT_STREQ(text, "asked");
  EXPECT_EQ(tv.iImage, 3);
  EXPECT_EQ(tv.iSelectedImage, 4);
  EXPECT_EQ(tv.cChildren, 1);
  EXPECT_EQ(tv.lParam, 77);
  // One question for each of the three callback fields.
  EXPECT_EQ(Only(TVN_GETDISPINFOA).size(), 3u);
  // A parent with children reports them whatever its flag said.
  tv = {};
  tv.mask = TVIF_CHILDREN;
  tv.hItem = pipes_;
  SendMessageA(tree_, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
  EXPECT_EQ(tv.cChildren, 1);
  // TVM_SETITEM changes fields without a word to the parent.
  ClearNotices();
  TVITEMA change{};
  change.mask = TVIF_TEXT | TVIF_STATE;
  change.hItem = gate_;
  change.pszText = const_cast<char*>("Ball");
  change.state = TVIS_BOLD;
  // The state mask limits the change to the bold bit; other state bits keep their values.
  change.stateMask = TVIS_BOLD;
  EXPECT_TRUE(SendMessageA(tree_, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&change)));
  EXPECT_EQ(Text(gate_), "Ball");
  EXPECT_EQ(State(gate_, TVIS_BOLD), TVIS_BOLD);
  EXPECT_TRUE(notices_.empty());
}

TEST_F(TreeViewTest, DraggingAnItemStartsTheProgramsImageDrag) {
  MakeTree();
  ExpandItem(root_);
  HIMAGELIST icons = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 0);
  HBITMAP bitmap = CreateBitmap(16, 16, 1, 32, nullptr);
  ImageList_Add(icons, bitmap, nullptr);
  // ImageList_Add has copied the picture, so the bitmap can go at once.
  DeleteObject(bitmap);
  SendMessageA(tree_, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(icons));
  // Declared outside the answer because the image is created in there but checked and destroyed
  // after the drag.
  HIMAGELIST image = nullptr;
  Answer([&](const Notice& n, NMHDR*) -> std::optional<LRESULT> {
    if (n.code != TVN_BEGINDRAGA) return std::nullopt;
    // As the manager does: the item's drag image, the image-list drag entered on the tree.
    image = reinterpret_cast<HIMAGELIST>(
        SendMessageA(tree_, TVM_CREATEDRAGIMAGE, 0, reinterpret_cast<LPARAM>(n.newItem)));
    EXPECT_TRUE(ImageList_BeginDrag(image, 0, 5, 6));
    EXPECT_TRUE(ImageList_DragEnter(tree_, n.point.x, n.point.y));
    return 0;
  });
  HDC dc = GetDC(tree_);
  win::TakeTranscript(dc);
  POINT from = Middle(Rect(valves_));
  win::input::Drag(tree_, from, {from.x + 20, from.y + 30});
  std::vector<Notice> drags = Only(TVN_BEGINDRAGA);
  ASSERT_EQ(drags.size(), 1u);
  EXPECT_EQ(drags[0].newItem, valves_);
  EXPECT_EQ(drags[0].data, kGroupBit | 4);
  // The notice gives the point where the button went down, not where the movement was recognised
  // as a drag.
  EXPECT_EQ(drags[0].point.x, from.x);
  EXPECT_EQ(drags[0].point.y, from.y);
  EXPECT_TRUE(Only(NM_CLICK).empty());
  EXPECT_EQ(Selection(), nullptr);  // a drag selects nothing
  ASSERT_NE(image, nullptr);
  int width = 0;
  int height = 0;
  ImageList_GetIconSize(image, &width, &height);
  EXPECT_EQ(height, static_cast<int>(SendMessageA(tree_, TVM_GETITEMHEIGHT, 0, 0)));
  // Wider than the 16 of the icon, because the drag image contains the label too.
  EXPECT_GT(width, 16);
  // The program moves the image and marks the drop target, then drops.
  win::DragImageState state = win::CurrentDragImage();
  EXPECT_TRUE(state.dragging);
  EXPECT_EQ(state.lock, tree_);
  EXPECT_TRUE(state.shown);
  EXPECT_EQ(state.hotspot.x, 5);
  // The drag image is hidden while the tree repaints the drop target and shown again afterwards;
  // otherwise the repaint and the image would spoil each other on the screen.
  ImageList_DragShowNolock(FALSE);
  SendMessageA(tree_, TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(pipes_));
  ImageList_DragMove(40, 30);
  ImageList_DragShowNolock(TRUE);
  EXPECT_EQ(Next(TVGN_DROPHILITE), pipes_);
  EXPECT_EQ(State(pipes_, TVIS_DROPHILITED), TVIS_DROPHILITED);
  POINT at{};
  POINT hotspot{};
  EXPECT_NE(ImageList_GetDragImage(&at, &hotspot), nullptr);
  // The move made while the image was hidden still counts as its position.
  EXPECT_EQ(at.x, 40);
  ImageList_EndDrag();
  ImageList_DragLeave(tree_);
  // A null item takes the drop mark away.
  SendMessageA(tree_, TVM_SELECTITEM, TVGN_DROPHILITE, 0);
  EXPECT_EQ(State(pipes_, TVIS_DROPHILITED), 0u);
  std::vector<std::string> lines;
  for (const std::string& line : win::TakeTranscript(dc)) {
    // Keeps lines that begin with this prefix, which leaves out the tree's own drawing.
    if (line.rfind("ImageList_Drag", 0) == 0) lines.push_back(line);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"ImageList_DragEnter " + std::to_string(from.x) + "," +
                                                 std::to_string(from.y),
                                             "ImageList_DragShowNolock hide", "ImageList_DragMove 40,30",
                                             "ImageList_DragShowNolock show"}));
  // After the end every call but a new beginning fails.
  EXPECT_FALSE(win::CurrentDragImage().dragging);
  EXPECT_FALSE(ImageList_DragMove(1, 1));
  EXPECT_FALSE(ImageList_DragEnter(tree_, 1, 1));
  // The image made by TVM_CREATEDRAGIMAGE belongs to the caller, and ending the drag does not free
  // it.
  ImageList_Destroy(image);
  ImageList_Destroy(icons);
}

TEST_F(TreeViewTest, TheImageDragKeepsItsOwnCopy) {
  HIMAGELIST icons = ImageList_Create(8, 8, ILC_COLOR32 | ILC_MASK, 1, 0);
  HBITMAP bitmap = CreateBitmap(8, 8, 1, 32, nullptr);
  ImageList_Add(icons, bitmap, nullptr);
  DeleteObject(bitmap);
  // The list holds a single image, so index 3 is out of range and no drag begins.
  EXPECT_FALSE(ImageList_BeginDrag(icons, 3, 0, 0));  // no such image
  ASSERT_TRUE(ImageList_BeginDrag(icons, 0, 1, 2));
  EXPECT_FALSE(ImageList_BeginDrag(icons, 0, 1, 2));  // one drag at a time
  ImageList_Destroy(icons);                           // the caller's list may go at once
  HIMAGELIST copy = ImageList_GetDragImage(nullptr, nullptr);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(ImageList_GetImageCount(copy), 1);
  ImageList_EndDrag();
  // The handle belonged to the drag and became invalid with ImageList_EndDrag, so a caller must
  // not keep it.
  EXPECT_FALSE(ImageList_Destroy(copy));  // gone with the drag
}

TEST_F(TreeViewTest, RightClicksAndDoubleClicks) {
  MakeTree();
  ExpandItem(root_);
  ClearNotices();
  std::vector<HWND> menus;
  OnParentMessage([&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    // For WM_CONTEXTMENU wParam is the window that was clicked, so the parent learns that the
    // request came from the tree.
    if (message == WM_CONTEXTMENU) menus.push_back(reinterpret_cast<HWND>(wParam));
    return std::nullopt;
  });
  win::input::Click(tree_, Middle(Rect(pipes_)), win::input::MouseButton::kRight);
  EXPECT_CODES(Codes(), NM_SETFOCUS, NM_RCLICK);
  EXPECT_EQ(menus, std::vector<HWND>{tree_});
  EXPECT_EQ(Selection(), nullptr);  // the right button selects nothing
  // A double click on a label toggles the item unless NM_DBLCLK is answered.
  ClearNotices();
  win::input::DoubleClick(tree_, Middle(Rect(pipes_)));
  EXPECT_EQ(State(pipes_, TVIS_EXPANDED), TVIS_EXPANDED);
  EXPECT_EQ(Only(NM_DBLCLK).size(), 1u);
  Answer([](const Notice& n, NMHDR*) -> std::optional<LRESULT> {
    if (n.code == NM_DBLCLK) return TRUE;
    return std::nullopt;
  });
  // Pipes is open now, so an unanswered double click would close it; staying open shows that the
  // answer was respected.
  win::input::DoubleClick(tree_, Middle(Rect(pipes_)));
  EXPECT_EQ(State(pipes_, TVIS_EXPANDED), TVIS_EXPANDED);
}

TEST_F(TreeViewTest, CheckBoxesToggleWithSpaceAndClicks) {
  MakeTree(TVS_CHECKBOXES);
  // The tree makes the state images for its check boxes itself; the test never sets any.
  EXPECT_NE(SendMessageA(tree_, TVM_GETIMAGELIST, TVSIL_STATE, 0), 0);
  // State image 1 is the empty box and 2 the ticked one. The index is stored shifted by 12 bits,
  // so 1 reads as 0x1000.
  EXPECT_EQ(State(root_, TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
  SelectItem(root_);
  SetFocus(tree_);
  win::input::PressKey(VK_SPACE);
  EXPECT_EQ(State(root_, TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
  RECT label = Rect(root_);
  // The box stands directly before the label, so 8 pixels to the left of the text hits it.
  win::input::Click(tree_, {label.left - 8, (label.top + label.bottom) / 2});
  EXPECT_EQ(State(root_, TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
}

TEST_F(TreeViewTest, TheScriptSelectsAnItemByText) {
  TemplateBuilder t("Tree", 200, 150);
  t.Control(WC_TREEVIEWA, "", kTreeId, {5, 5, 190, 120}, TVS_HASBUTTONS | TVS_LINESATROOT | WS_TABSTOP);
  HTREEITEM chosen = nullptr;
  SetDialogHandler([&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<INT_PTR> {
    if (message == WM_INITDIALOG) {
      // Points the fixture at the dialog's tree, so Insert works on it. This has to come before
      // the insertions.
      tree_ = GetDlgItem(dialog, kTreeId);
      root_ = Insert(TVI_ROOT, TVI_LAST, "Database", 0);
      pipes_ = Insert(root_, TVI_LAST, "Pipes", kGroupBit | 1);
      dn80_ = Insert(pipes_, TVI_LAST, "DN 80", 3);
      return TRUE;
    }
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == TVN_SELCHANGEDA) {
      chosen = reinterpret_cast<NMTREEVIEWA*>(lParam)->itemNew.hItem;
      return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    }
    return std::nullopt;
  });
  win::ScriptedDriver driver;
  // The quotes keep the space inside the text, and the small letters still find DN 80. The item
  // lies two levels down in a tree that was never opened.
  ASSERT_TRUE(driver.AppendScript("dialog 2001\nselect 1103 \"dn 80\"\n"));
  win::ScopedUiDriver scoped(driver);
  win::DialogBoxFromTemplate(nullptr, t, "2001", parent_, TestDialogProc, 0);
  // The modal call has returned and the tree is gone, so the handles are only compared here, not
  // used.
  EXPECT_EQ(chosen, dn80_);
  EXPECT_TRUE(driver.Errors().empty()) << driver.TranscriptText();
}

}  // namespace
}  // namespace qor::test
