// The manager's real tree and list views as the library fills and changes them: what the windows hold afterwards,
// read back through their own messages.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "itemdb_fixture.h"
#include "support/window_cleanup.h"
#include "win/ui_script.h"
#include "win/user.h"
#include "win/window.h"

namespace qor::itemdb::test {
namespace {

constexpr const char* kHostClass = "QorItemViewsHost";
// The group bit in the type of a node's lParam, so that the data read back from the view can be
// compared with it directly.
constexpr LPARAM kGroupBit = static_cast<LPARAM>(kItemGroupNodeBit);

// The window holding the views: records the notifications it gets and hands them to the test.
struct Host {
  // The codes in order of arrival, recorded whether or not a handler is set. Tests count them to
  // show that the views did not have to ask for anything.
  std::vector<UINT> codes;
  std::function<void(NMHDR*)> onNotify;
};

// Finds its Host through the window's user data. That is null until SetUp stores the pointer and
// again once TearDown clears it; notifications in those phases are answered but not recorded.
LRESULT HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY) {
    if (auto* host = reinterpret_cast<Host*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA))) {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      host->codes.push_back(header->code);
      if (host->onNotify) host->onNotify(header);
    }
    // For TVN_ITEMEXPANDING an answer of 0 lets the expansion go on, which the test that fills
    // during an expansion needs.
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// One node of a tree view as the view answers it.
struct TreeNode {
  std::string text;
  int image = 0;
  int selectedImage = 0;
  int children = 0;
  LPARAM data = 0;
  UINT state = 0;
};

// Reads all fields with one message. If the view refuses the handle, the EXPECT fails and the
// caller gets an empty node instead of a crash; use IsNode where a dead handle is expected. Texts
// are cut at 255 bytes.
TreeNode ReadNode(HWND view, HTREEITEM node) {
  char text[256] = {};
  TVITEMA item{};
  item.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN | TVIF_PARAM | TVIF_STATE;
  item.hItem = node;
  item.pszText = text;
  item.cchTextMax = static_cast<int>(sizeof text);
  item.stateMask = 0xFFFF;
  EXPECT_TRUE(SendMessageA(view, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)));
  return {text, item.iImage, item.iSelectedImage, item.cChildren, item.lParam, item.state};
}

// Asks for one cheap field and takes the view's answer as the test of whether the handle is still
// a node. Unlike ReadNode it reports no failure, so it suits handles that a refill or a move has
// deleted.
bool IsNode(HWND view, HTREEITEM node) {
  TVITEMA item{};
  item.mask = TVIF_HANDLE | TVIF_PARAM;
  item.hItem = node;
  return SendMessageA(view, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)) != FALSE;
}

HTREEITEM NextNode(HWND view, UINT code, HTREEITEM node) {
  return reinterpret_cast<HTREEITEM>(SendMessageA(view, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(node)));
}

// Takes the first child and then follows the siblings, so the order is the one on display. A null
// parent gives the top level of the view. The handles last until the level is filled again.
std::vector<HTREEITEM> ChildNodes(HWND view, HTREEITEM parent) {
  std::vector<HTREEITEM> nodes;
  for (HTREEITEM n = NextNode(view, TVGN_CHILD, parent); n != nullptr; n = NextNode(view, TVGN_NEXT, n)) {
    nodes.push_back(n);
  }
  return nodes;
}

std::vector<std::string> ChildTexts(HWND view, HTREEITEM parent) {
  std::vector<std::string> texts;
  for (HTREEITEM n : ChildNodes(view, parent)) texts.push_back(ReadNode(view, n).text);
  return texts;
}

// Searches direct children only, by the whole text, and answers nullptr if the level was not
// filled or has no such node.
HTREEITEM FindChild(HWND view, HTREEITEM parent, const std::string& text) {
  for (HTREEITEM n : ChildNodes(view, parent)) {
    if (ReadNode(view, n).text == text) return n;
  }
  return nullptr;
}

// Column 0 is the row's own text, the higher ones its subitems. The buffer starts zeroed, so a
// cell that was never set reads as an empty string.
std::string CellText(HWND view, int row, int column) {
  char text[256] = {};
  LVITEMA item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = static_cast<int>(sizeof text);
  SendMessageA(view, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return text;
}

std::vector<std::string> RowTexts(HWND view, int row, int columns) {
  std::vector<std::string> texts;
  for (int c = 0; c < columns; ++c) texts.push_back(CellText(view, row, c));
  return texts;
}

// Only the image and the data are asked for; the other fields of the answer, the text among them,
// hold nothing useful.
LVITEMA ReadRow(HWND view, int row) {
  LVITEMA item{};
  item.mask = LVIF_IMAGE | LVIF_PARAM;
  item.iItem = row;
  EXPECT_TRUE(SendMessageA(view, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)));
  return item;
}

struct ListColumn {
  std::string title;
  int width = 0;
  // Lets EXPECT_EQ compare whole vectors of columns, titles and widths together.
  bool operator==(const ListColumn&) const = default;
};

std::vector<ListColumn> Columns(HWND view) {
  std::vector<ListColumn> columns;
  // The number of columns is not asked for: the loop runs until the view refuses an index. With
  // four columns, 0 to 3 succeed and 4 ends it.
  for (int c = 0;; ++c) {
    char text[64] = {};
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = text;
    column.cchTextMax = static_cast<int>(sizeof text);
    if (!SendMessageA(view, LVM_GETCOLUMNA, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column))) break;
    columns.push_back({text, column.cx});
  }
  return columns;
}

int RowCount(HWND view) { return static_cast<int>(SendMessageA(view, LVM_GETITEMCOUNT, 0, 0)); }

void PutRow(HWND view, const char* text, LPARAM data) {
  // The message structure wants a writable char pointer, hence the copy. The view keeps its own
  // copy of the text, so the local string may go afterwards.
  std::string label = text;
  LVITEMA item{};
  item.mask = LVIF_TEXT | LVIF_PARAM;
  // The current count is the index one past the last row, so the row is appended.
  item.iItem = RowCount(view);
  item.pszText = label.data();
  item.lParam = data;
  SendMessageA(view, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
}

void PutColumn(HWND view, const char* title) {
  std::string text = title;
  LVCOLUMNA column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  column.pszText = text.data();
  // None of the columns a fill creates is 50 wide, so a leftover column would be noticed by its
  // width as well as by its title.
  column.cx = 50;
  SendMessageA(view, LVM_INSERTCOLUMNA, static_cast<WPARAM>(Columns(view).size()), reinterpret_cast<LPARAM>(&column));
}

size_t CountOf(const std::vector<UINT>& codes, UINT code) {
  size_t n = 0;
  for (UINT c : codes) n += c == code ? 1 : 0;
  return n;
}

// A frame window with a real tree view and a real list view as its children. The views send their
// notifications to the frame, whose procedure passes them to host. The tests call the library
// through db with these window handles and read the result back from the windows.
class WindowViews : public SampleTest {
 protected:
  void SetUp() override {
    SampleTest::SetUp();
    WNDCLASSA wc{};
    // A window class outlasts the test that registered it, and registering the same name again
    // fails, so later tests in the process use the one already there.
    if (!GetClassInfoA(nullptr, kHostClass, &wc)) {
      wc.lpfnWndProc = HostProc;
      wc.lpszClassName = kHostClass;
      ASSERT_NE(RegisterClassA(&wc), 0);
    }
    frame = CreateWindowExA(0, kHostClass, "Item manager", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr, nullptr,
                            nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    // Done before the views are made, so that host sees their notifications from the start.
    SetWindowLongPtrA(frame, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&host));
    tree = MakeView(WC_TREEVIEWA, 1, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT);
    list = MakeView(WC_LISTVIEWA, 2, LVS_REPORT);
    // The manager's one node for the database, whose children are the top-level records.
    TVINSERTSTRUCTA insert{};
    std::string text = "Air ducts";
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
    insert.item.pszText = text.data();
    // Data 0 stands for the database itself and not for a record. The one child claimed below
    // gives the node its expand button while the level is still empty.
    insert.item.lParam = 0;
    insert.item.cChildren = 1;
    root = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
    ASSERT_NE(root, nullptr);
  }
  void TearDown() override {
    // Views can still send notifications while they are being destroyed. Clearing the pointer
    // first keeps those from reaching host and a handler that a test left in it.
    if (frame) SetWindowLongPtrA(frame, GWLP_USERDATA, 0);
    qor::test::DestroyAllWindows();
  }

  HWND MakeView(const char* className, int id, DWORD style) {
    HWND view = CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 300, 400, frame,
                                reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
    EXPECT_NE(view, nullptr);
    return view;
  }

  // Fills the top level and the group node of that text below it; answers the group's node.
  HTREEITEM Open(HTREEITEM parent, const char* text) {
    // The parent must have been filled before, as FindChild sees only nodes that are already in
    // the view.
    HTREEITEM node = FindChild(tree, parent, text);
    EXPECT_NE(node, nullptr) << text;
    EXPECT_EQ(db->FillTree(tree, 0, node), kItemDbOk) << text;
    return node;
  }

  // The steps depend on each other: the record is made current, opened for editing, changed and
  // then written back. A failed ASSERT leaves just this helper, so the calling test runs on, and
  // the failure is still reported.
  void SetIconOf(int recordId, int icon) {
    ASSERT_EQ(db->GoToRecord(recordId), kItemDbOk);
    ASSERT_EQ(db->Edit(kItemTableItem), kItemDbOk);
    ASSERT_EQ(db->SetIcon(icon), kItemDbOk);
    ASSERT_EQ(db->Update(kItemTableItem), kItemDbOk);
  }

  // Answers and records the boxes that refused drops show.
  win::ScriptedDriver driver;
  win::ScopedUiDriver scopedDriver{driver};
  Host host;
  HWND frame = nullptr;
  HWND tree = nullptr;
  HWND list = nullptr;
  HTREEITEM root = nullptr;
};

TEST_F(WindowViews, TheTreeGetsTheNodesOfALevelWithTextsImagesDataAndExpandButtons) {
  ASSERT_EQ(db->FillTree(tree, 0, root), kItemDbOk);
  EXPECT_EQ(ChildTexts(tree, root), (std::vector<std::string>{"Duct types", "Air terminals"}));
  TreeNode types = ReadNode(tree, FindChild(tree, root, "Duct types"));
  EXPECT_EQ(types.data, 1 | kGroupBit);
  EXPECT_EQ(types.children, 1);  // an expand button before the group is filled
  int groupImage = db->GetImageIndex(7001);
  // Without this check the comparisons below could pass with -1 on both sides, the answer for an
  // icon that is not there.
  ASSERT_GE(groupImage, 0);
  EXPECT_EQ(types.image, groupImage);
  // A tree view keeps a separate image for the selected node; if it differed, the icon would
  // change on selection.
  EXPECT_EQ(types.selectedImage, groupImage);

  HTREEITEM typesNode = Open(root, "Duct types");
  HTREEITEM rect = Open(typesNode, "Rectangular ducts");
  TreeNode straight = ReadNode(tree, FindChild(tree, rect, "Straight duct, rectangular"));
  EXPECT_EQ(straight.data, 7);
  EXPECT_EQ(straight.children, 0);
  EXPECT_EQ(straight.image, db->GetImageIndex(7002));
  EXPECT_EQ(straight.selectedImage, db->GetImageIndex(7002));
  // Texts are the code page's bytes as they stand.
  HTREEITEM round = Open(typesNode, "Round ducts");
  EXPECT_NE(FindChild(tree, round, "Bend 90\xB0, round"), nullptr);

  // Filling a node again replaces its children: the old nodes are gone, nothing is doubled.
  std::vector<HTREEITEM> before = ChildNodes(tree, root);
  ASSERT_EQ(db->FillTree(tree, 0, root), kItemDbOk);
  EXPECT_EQ(ChildTexts(tree, root), (std::vector<std::string>{"Duct types", "Air terminals"}));
  for (HTREEITEM old : before) EXPECT_FALSE(IsNode(tree, old));
  // rect was a grandchild of the refilled node: whole branches go, not just the direct children.
  EXPECT_FALSE(IsNode(tree, rect));
  // TVI_ROOT stands for the top level of the view.
  ASSERT_EQ(db->FillTree(tree, 0, TVI_ROOT), kItemDbOk);
  // The database node itself was on the top level and has been replaced too, so root is no longer
  // a node from here on.
  EXPECT_EQ(ChildTexts(tree, nullptr), (std::vector<std::string>{"Duct types", "Air terminals"}));
  // Every field was given to the view: it never had to ask for one.
  EXPECT_EQ(CountOf(host.codes, TVN_GETDISPINFOA), 0u);
}

TEST_F(WindowViews, TheManagerFillsANodeWhileTheViewExpandsIt) {
  // As the manager does it: at a node's first expansion mark its data and have the level filled.
  host.onNotify = [&](NMHDR* header) {
    if (header->code != TVN_ITEMEXPANDINGA) return;
    auto* nm = reinterpret_cast<NMTREEVIEWA*>(header);
    // The view sets this state with the first expansion. Later expansions find the level already
    // filled and must not fill it again.
    if (nm->itemNew.state & TVIS_EXPANDEDONCE) return;
    TVITEMA item{};
    item.mask = TVIF_HANDLE | TVIF_PARAM;
    item.hItem = nm->itemNew.hItem;
    // For the database node this turns data 0 into the bare group bit. FillTree still has to
    // recognize it as the top level, which the first expansion below checks.
    item.lParam = nm->itemNew.lParam | kGroupBit;
    SendMessageA(tree, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    // Runs inside the view's own TVM_EXPAND, so the library inserts nodes while the view is
    // waiting for the answer and finds them when it goes on.
    EXPECT_EQ(db->FillTree(tree, 0, nm->itemNew.hItem), kItemDbOk);
  };
  // The message succeeds only if the node really opened, which needs the children that the handler
  // has just inserted.
  ASSERT_TRUE(SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root)));
  EXPECT_EQ(ChildTexts(tree, root), (std::vector<std::string>{"Duct types", "Air terminals"}));
  HTREEITEM types = FindChild(tree, root, "Duct types");
  ASSERT_TRUE(SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(types)));
  EXPECT_EQ(ChildTexts(tree, types).size(), 4u);
  EXPECT_TRUE(ReadNode(tree, types).state & TVIS_EXPANDED);
  EXPECT_NE(FindChild(tree, types, "Flexible ducts"), nullptr);
}

TEST_F(WindowViews, ARecordWhoseIconTheModuleLacksShowsNoImage) {
  SetIconOf(7, 4242);
  // The library answers -1 for a missing icon, but a view takes -1 as I_IMAGECALLBACK and would
  // ask its parent for the image. The nodes and rows therefore have to carry I_IMAGENONE, which is
  // a different value.
  ASSERT_EQ(db->GetImageIndex(4242), -1);
  ASSERT_EQ(db->FillTree(tree, 0, root), kItemDbOk);
  HTREEITEM rect = Open(Open(root, "Duct types"), "Rectangular ducts");
  TreeNode straight = ReadNode(tree, FindChild(tree, rect, "Straight duct, rectangular"));
  EXPECT_EQ(straight.image, I_IMAGENONE);
  EXPECT_EQ(straight.selectedImage, I_IMAGENONE);
  ASSERT_EQ(db->FillList(list, 2), kItemDbOk);
  ASSERT_GT(RowCount(list), 0);
  // Makes sure that row 0 is the record whose icon was changed, as the image check means nothing
  // for another one.
  EXPECT_EQ(ReadRow(list, 0).lParam, 7);
  EXPECT_EQ(ReadRow(list, 0).iImage, I_IMAGENONE);
  // Painting the views asks the parent for nothing.
  UpdateWindow(tree);
  UpdateWindow(list);
  EXPECT_EQ(CountOf(host.codes, TVN_GETDISPINFOA), 0u);
  EXPECT_EQ(CountOf(host.codes, LVN_GETDISPINFOA), 0u);
}

TEST_F(WindowViews, TheListGetsColumnsAndARowPerRecordOfTheGroup) {
  // Whatever the list showed before goes.
  PutColumn(list, "Old");
  PutColumn(list, "Older");
  PutColumn(list, "Oldest");
  PutColumn(list, "Ancient");
  PutColumn(list, "Fossil");
  PutRow(list, "stale", 999);

  ASSERT_EQ(db->FillList(list, 2), kItemDbOk);
  EXPECT_EQ(Columns(list), (std::vector<ListColumn>{{"Name", 200}, {"ID", 100}, {"Type", 120}, {"Comment", 200}}));
  ASSERT_EQ(RowCount(list), 15);
  EXPECT_EQ(RowTexts(list, 0, 4), (std::vector<std::string>{"Straight duct, rectangular", "VPH0000-0005",
                                                             "Straight piece", "Folded seams, flanges 30 mm"}));
  LVITEMA first = ReadRow(list, 0);
  EXPECT_EQ(first.lParam, 7);
  EXPECT_EQ(first.iImage, db->GetImageIndex(7002));
  // 999 is the data of the stale row, so a row that survived the fill would be found wherever it
  // ended up.
  for (int row = 0; row < RowCount(list); ++row) EXPECT_NE(ReadRow(list, row).lParam, 999) << row;

  // A group of groups: one row per group, a name only.
  ASSERT_EQ(db->FillList(list, 1), kItemDbOk);
  EXPECT_EQ(Columns(list).size(), 4u);
  ASSERT_EQ(RowCount(list), 4);
  EXPECT_EQ(RowTexts(list, 0, 4), (std::vector<std::string>{"Rectangular ducts", "", "", ""}));
  EXPECT_EQ(ReadRow(list, 0).lParam, 2);
  EXPECT_EQ(ReadRow(list, 0).iImage, db->GetImageIndex(7001));
  // The top level.
  ASSERT_EQ(db->FillList(list, 0), kItemDbOk);
  // Group id 0 asks for the top-level records, of which "Air terminals" is the second.
  EXPECT_EQ(RowTexts(list, 1, 1), (std::vector<std::string>{"Air terminals"}));

  // An item is no group: the list keeps what it shows.
  ASSERT_EQ(db->FillList(list, 1), kItemDbOk);
  EXPECT_EQ(db->FillList(list, 7), kItemDbWrongKind);
  // An id without a record is told apart from a record of the wrong kind.
  EXPECT_EQ(db->FillList(list, 987654), kItemDbNotFound);
  EXPECT_EQ(RowCount(list), 4);
  EXPECT_EQ(Columns(list).size(), 4u);
}

TEST_F(WindowViews, AMovedRecordChangesItsNodeInTheTree) {
  ASSERT_EQ(db->FillTree(tree, 0, root), kItemDbOk);
  HTREEITEM types = Open(root, "Duct types");
  HTREEITEM rect = Open(types, "Rectangular ducts");
  HTREEITEM round = Open(types, "Round ducts");
  size_t rectCount = ChildNodes(tree, rect).size();

  // Dropped on a group: into it, last.
  HTREEITEM straight = FindChild(tree, rect, "Straight duct, rectangular");
  ASSERT_EQ(db->MoveItem(tree, straight, round, 0), kItemDbOk);
  // A move deletes the old node and inserts a new one, so a handle kept from before the move is
  // dead.
  EXPECT_FALSE(IsNode(tree, straight));
  EXPECT_EQ(FindChild(tree, rect, "Straight duct, rectangular"), nullptr);
  EXPECT_EQ(ChildNodes(tree, rect).size(), rectCount - 1);
  std::vector<HTREEITEM> roundNodes = ChildNodes(tree, round);
  TreeNode moved = ReadNode(tree, roundNodes.back());
  EXPECT_EQ(moved.text, "Straight duct, rectangular");
  // The new node carries the same record id as the old one: the record was moved, not created
  // again.
  EXPECT_EQ(moved.data, 7);
  EXPECT_EQ(moved.children, 0);
  EXPECT_EQ(moved.image, db->GetImageIndex(7002));
  ASSERT_EQ(db->GoToRecord(7), kItemDbOk);
  int parent = 0;
  ASSERT_EQ(db->GetParentId(&parent), kItemDbOk);
  EXPECT_EQ(parent, 3);

  // Dropped on an item with Shift: before it; without: after it.
  HTREEITEM bend = FindChild(tree, round, "Bend 90\xB0, round");
  // 4 is MK_SHIFT, the key state a drop message carries. The source is the new last node, as the
  // first handle died with the first move.
  ASSERT_EQ(db->MoveItem(tree, roundNodes.back(), bend, 4), kItemDbOk);
  std::vector<std::string> texts = ChildTexts(tree, round);
  auto at = std::find(texts.begin(), texts.end(), "Bend 90\xB0, round");
  // The bend must have a neighbour in front before at - 1 may be read; the check on at + 1 below
  // does the same for the other side.
  ASSERT_NE(at, texts.begin());
  EXPECT_EQ(*(at - 1), "Straight duct, rectangular");
  // The duct is looked up again because the last move replaced its node. The bend was only a
  // target, so its handle is still good.
  ASSERT_EQ(db->MoveItem(tree, FindChild(tree, round, "Straight duct, rectangular"), bend, 0), kItemDbOk);
  texts = ChildTexts(tree, round);
  at = std::find(texts.begin(), texts.end(), "Bend 90\xB0, round");
  ASSERT_NE(at + 1, texts.end());
  EXPECT_EQ(*(at + 1), "Straight duct, rectangular");
  // The database keeps the order the tree shows.
  ASSERT_EQ(db->FillTree(tree, 0, round), kItemDbOk);
  // A refill reads the order from the database, so equal texts mean that the tree and the stored
  // order agree after both moves.
  EXPECT_EQ(ChildTexts(tree, round), texts);

  // A group onto the database's node: to the top level, with its expand button.
  ASSERT_EQ(db->MoveItem(tree, rect, root, 0), kItemDbOk);
  EXPECT_EQ(ChildTexts(tree, root).back(), "Rectangular ducts");
  TreeNode group = ReadNode(tree, ChildNodes(tree, root).back());
  // Record 2 with the group bit: the new node must be marked as a group again, or the manager
  // would take it for an item.
  EXPECT_EQ(group.data, 2 | kGroupBit);
  EXPECT_EQ(group.children, 1);
  // A group never goes into its own branch: the tree stays as it is.
  HTREEITEM flexible = FindChild(tree, types, "Flexible ducts");
  std::vector<std::string> typeTexts = ChildTexts(tree, types);
  EXPECT_EQ(db->MoveItem(tree, types, flexible, 0), kItemDbConflict);
  // The whole transcript is compared, so this also shows that the successful moves before it
  // opened no box.
  EXPECT_EQ(driver.TranscriptText(),
            "messagebox \"Item database\" \"A group cannot be moved into its own branch.\" [OK] warning default=OK -> OK "
            "(default)\n")
      << "the manager does not read the result: the user is told";
  EXPECT_EQ(ChildTexts(tree, types), typeTexts);
  EXPECT_NE(FindChild(tree, root, "Duct types"), nullptr);
}

TEST_F(WindowViews, ACopiedBranchGetsItsOwnNode) {
  ASSERT_EQ(db->FillTree(tree, 0, root), kItemDbOk);
  HTREEITEM types = Open(root, "Duct types");
  HTREEITEM terminals = FindChild(tree, root, "Air terminals");
  size_t terminalCount = 0;
  {
    // Filled before the copy, so that the number of nodes is known and the copy can be recognized
    // as the one added at the end.
    ASSERT_EQ(db->FillTree(tree, 0, terminals), kItemDbOk);
    terminalCount = ChildNodes(tree, terminals).size();
  }
  HTREEITEM flexible = FindChild(tree, types, "Flexible ducts");
  ASSERT_EQ(db->CopyItem(tree, flexible, terminals, 9999, 0), kItemDbOk);
  // The original stays; the copy is the last node of the target group, a group node of a new record.
  EXPECT_TRUE(IsNode(tree, flexible));
  EXPECT_EQ(ChildTexts(tree, types).size(), 4u);
  std::vector<HTREEITEM> nodes = ChildNodes(tree, terminals);
  ASSERT_EQ(nodes.size(), terminalCount + 1);
  TreeNode copy = ReadNode(tree, nodes.back());
  EXPECT_EQ(copy.text, "Flexible ducts");
  EXPECT_EQ(copy.children, 1);
  EXPECT_NE(copy.data & kGroupBit, 0);
  // Both nodes have the group bit, so different data means different record ids.
  EXPECT_NE(copy.data, ReadNode(tree, flexible).data);
  // The copied group starts out as a closed node like any other; its items appear when it is
  // filled.
  ASSERT_EQ(db->FillTree(tree, 0, nodes.back()), kItemDbOk);
  EXPECT_EQ(ChildTexts(tree, nodes.back()),
            (std::vector<std::string>{"Flexible duct, insulated", "Flexible bend"}));
  EXPECT_EQ(db->GoToItemById("VPF9999-0001"), kItemDbOk);
  // Filling the target again shows the copy once.
  ASSERT_EQ(db->FillTree(tree, 0, terminals), kItemDbOk);
  std::vector<std::string> texts = ChildTexts(tree, terminals);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Flexible ducts"), 1);
}

TEST_F(WindowViews, AHandleThatIsNoLiveViewOfTheRightKindIsRefused) {
  ASSERT_EQ(db->FillTree(tree, 0, root), kItemDbOk);
  HTREEITEM types = Open(root, "Duct types");
  HTREEITEM rect = FindChild(tree, types, "Rectangular ducts");
  HTREEITEM round = FindChild(tree, types, "Round ducts");
  HWND dead = MakeView(WC_TREEVIEWA, 3, 0);
  ASSERT_TRUE(DestroyWindow(dead));
  HWND label = MakeView("STATIC", 4, 0);
  // Taken before the refused calls and compared at the end, to show that none of them added or
  // removed a record.
  std::vector<int> records = AllRecordIds(*db);

  struct Case {
    const char* what;
    HWND view;
  };
  // The nodes passed along are good ones, so the refusal can only come from the window handle. The
  // cases cover no window, a former one, two live ones of another class and a number that was
  // never a handle.
  for (const Case& c : {Case{"null", nullptr}, Case{"destroyed", dead}, Case{"a list view", list},
                        Case{"a static", label}, Case{"a made-up handle", reinterpret_cast<HWND>(0x7FFF1234)}}) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(db->FillTree(c.view, 0, root), kItemDbInvalidArgument);
    EXPECT_EQ(db->MoveItem(c.view, rect, round, 0), kItemDbInvalidArgument);
    EXPECT_EQ(db->CopyItem(c.view, rect, round, 9999, 0), kItemDbInvalidArgument);
    // The list view is wrong for the tree calls but right for FillList, so that one combination is
    // left out.
    if (c.view != list) {
      EXPECT_EQ(db->FillList(c.view, 2), kItemDbInvalidArgument);
    }
  }
  EXPECT_EQ(db->FillList(tree, 2), kItemDbInvalidArgument);

  // Nodes that are not (or no longer) of this tree.
  HTREEITEM gone = Open(types, "Round ducts");
  // Taken from a filled group and kept past the refill of the level above it, which deletes the
  // group together with its children.
  HTREEITEM goneChild = ChildNodes(tree, gone).front();
  ASSERT_EQ(db->FillTree(tree, 0, types), kItemDbOk);  // replaces the group nodes and their children
  ASSERT_FALSE(IsNode(tree, goneChild));
  // The refill replaced this node as well; the checks below need one good handle beside the dead
  // one.
  rect = FindChild(tree, types, "Rectangular ducts");
  EXPECT_EQ(db->FillTree(tree, 0, goneChild), kItemDbInvalidArgument);
  EXPECT_EQ(db->MoveItem(tree, goneChild, rect, 0), kItemDbInvalidArgument);
  // Source and target are both checked: a dead node is refused in either place, and so is a null
  // one below.
  EXPECT_EQ(db->MoveItem(tree, rect, goneChild, 0), kItemDbInvalidArgument);
  EXPECT_EQ(db->CopyItem(tree, goneChild, rect, 9999, 0), kItemDbInvalidArgument);
  EXPECT_EQ(db->MoveItem(tree, nullptr, rect, 0), kItemDbInvalidArgument);
  EXPECT_EQ(db->MoveItem(tree, rect, nullptr, 0), kItemDbInvalidArgument);
  HWND other = MakeView(WC_TREEVIEWA, 5, 0);
  // rect is a live node, but of the other tree. A handle has to belong to the view it is passed
  // with.
  EXPECT_EQ(db->FillTree(other, 0, rect), kItemDbInvalidArgument);
  EXPECT_TRUE(ChildNodes(other, nullptr).empty());

  EXPECT_EQ(AllRecordIds(*db), records);
  // Record 2 is the group that the refused moves named as their source; it must still lie under
  // record 1.
  ASSERT_EQ(db->GoToRecord(2), kItemDbOk);
  int parent = 0;
  ASSERT_EQ(db->GetParentId(&parent), kItemDbOk);
  EXPECT_EQ(parent, 1);
}

TEST_F(WindowViews, AReadOnlyDatabaseFillsTheViewsButChangesNothing) {
  // The writable connection is closed first, then the same file is opened for reading only.
  db.reset();
  db = OpenB(path, 1);
  ASSERT_NE(db, nullptr);
  ASSERT_EQ(db->FillTree(tree, 0, root), kItemDbOk);
  HTREEITEM types = Open(root, "Duct types");
  HTREEITEM rect = FindChild(tree, types, "Rectangular ducts");
  HTREEITEM round = FindChild(tree, types, "Round ducts");
  std::vector<std::string> texts = ChildTexts(tree, types);
  EXPECT_EQ(db->MoveItem(tree, rect, round, 0), kItemDbReadOnly);
  EXPECT_EQ(db->CopyItem(tree, rect, round, 9999, 0), kItemDbReadOnly);
  // One box for each refused call, and none for the fills before them.
  ASSERT_EQ(driver.Transcript().size(), 2u);
  for (const std::string& line : driver.Transcript()) {
    EXPECT_NE(line.find("\"The item database is open for reading only.\""), std::string::npos) << line;
  }
  EXPECT_EQ(ChildTexts(tree, types), texts);
  // This group was never filled, so a node below it could only come from one of the refused calls.
  EXPECT_TRUE(ChildNodes(tree, round).empty());
  ASSERT_EQ(db->FillList(list, 2), kItemDbOk);
  EXPECT_EQ(RowCount(list), 15);
}

}  // namespace
}  // namespace qor::itemdb::test
