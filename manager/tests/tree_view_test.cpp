// The group and item tree on a copy of QOR_V.MDB: finding and selecting records, first expansions, the order of a
// selection change with the property frame (a recording stand-in), the "Settings" value, the commands a user
// other than user 0 loses, and the busy mark.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "busy_scope.h"
#include "db_tree_view.h"
#include "manager_fixture.h"
#include "manager_ids.h"
#include "manager_window_test.h"
#include "win/registry.h"

namespace qor::test {
namespace {

// A second view of the document, telling of its updates.
class RecordingView : public CView {
 public:
  void OnUpdate(CView*, LPARAM, CObject*) override { ManagerTest::Log("view update"); }
};

class TreeViewTest : public ManagerWindowTest {
 protected:
  // The main frame with the tree on an open copy of the sample.
  void Open() {
    OpenIn<CFrameWnd>();
    view_ = static_cast<DbTreeView*>(frame_->GetActiveView());
    ASSERT_NE(view_, nullptr);
  }
  CTreeCtrl& Tree() { return view_->GetTreeCtrl(); }
  int RecordOf(HTREEITEM node) { return static_cast<int>(Tree().GetItemData(node) & 0x7FFFFFFF); }
  static void WriteSettingsValue(DWORD value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Qor\\Item Database Manager", 0, nullptr, 0, KEY_WRITE,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, "Settings", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
  }
  static bool ReadSettingsValue(DWORD* value) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Qor\\Item Database Manager", 0, KEY_READ, &key) != 0)
      return false;
    DWORD size = sizeof *value;
    LONG result = RegQueryValueExA(key, "Settings", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
  }

  DbTreeView* view_ = nullptr;
};

TEST_F(TreeViewTest, SelectItemByIdExpandsItsParentsAndMakesItCurrent) {
  Open();
  int item = ItemId("ID LIKE \"VPH*\"");
  int family = 0;
  Database().GetParentId(&family);
  ASSERT_TRUE(view_->SelectItemById(item));
  HTREEITEM selected = Tree().GetSelectedItem();
  EXPECT_EQ(RecordOf(selected), item);
  EXPECT_EQ(doc_->m_currentRecord, item);
  HTREEITEM parent = Tree().GetParentItem(selected);
  EXPECT_EQ(RecordOf(parent), family);
  EXPECT_TRUE(Tree().GetItemState(parent, TVIS_EXPANDED) & TVIS_EXPANDED);
  // Three levels down: item, duct family, the group of duct types, the root.
  EXPECT_EQ(Tree().GetParentItem(Tree().GetParentItem(parent)), Tree().GetRootItem());
}

TEST_F(TreeViewTest, BrokenParentChainOrOneTooDeepSelectsNothing) {
  Open();
  // 51 groups, each inside the one before.
  std::vector<int> groups;
  for (int level = 0; level < 51; ++level) {
    ASSERT_EQ(Database().AddNewItem(groups.empty() ? 0 : groups.back(), 1), 0);
    Database().SetName(("Level " + std::to_string(level + 1)).c_str());
    int id = 0;
    Database().GetRecordId(&id);
    ASSERT_EQ(Database().Update(1), 0);
    groups.push_back(id);
  }
  HTREEITEM before = Tree().GetSelectedItem();
  EXPECT_FALSE(view_->SelectItemById(groups[50]));
  EXPECT_EQ(Tree().GetSelectedItem(), before);
  EXPECT_TRUE(view_->SelectItemById(groups[48]));  // 49 levels: within the bound
  EXPECT_EQ(doc_->m_currentRecord, groups[48]);

  int item = ItemId("ID LIKE \"VPS*\"");
  Database().Fail("GetParentId", 3);
  EXPECT_FALSE(view_->SelectItemById(item));
  EXPECT_EQ(doc_->m_currentRecord, groups[48]);
}

TEST_F(TreeViewTest, FirstExpansionSetsTheGroupBitOnce) {
  Open();
  HTREEITEM root = Tree().GetRootItem();
  Tree().Expand(root, TVE_EXPAND);
  HTREEITEM group = Tree().GetChildItem(root);
  ASSERT_NE(group, nullptr);
  DWORD_PTR record = Tree().GetItemData(group) & 0x7FFFFFFF;
  Tree().SetItemData(group, record);  // as a node inserted without the bit
  Tree().Expand(group, TVE_EXPAND);
  EXPECT_EQ(Tree().GetItemData(group), record | 0x80000000u);
  Tree().SetItemData(group, record);
  Tree().Expand(group, TVE_COLLAPSE);
  Tree().Expand(group, TVE_EXPAND);
  EXPECT_EQ(Tree().GetItemData(group), record);  // expanded before: left alone
}

TEST_F(TreeViewTest, SelectionChangeAsksTheFrameThenLoadsIt) {
  Open();
  RecordingView other;
  doc_->AddView(&other);
  view_->SendMessage(WM_COMMAND, 32781);  // the property frame, shown
  int item = ItemId("ID LIKE \"VPK*\"");
  HTREEITEM node = view_->FindNodeById(item);
  ASSERT_NE(node, nullptr);
  log_.clear();
  Tree().SelectItem(node);
  EXPECT_EQ(log_, (std::vector<std::string>{"frame SyncItem 0 busy 1", "SetSelectionPhase", "GoToRecord", "GetKind",
                                             "GetFlags", "view update", "frame SyncItem 1 busy 1",
                                             "SetSelectionPhase"}));
  EXPECT_EQ(doc_->m_currentRecord, item);

  // The user cancels the store: the selection stays.
  RecordingFrame::storeAnswer = -1;
  Tree().SelectItem(Tree().GetRootItem());
  EXPECT_EQ(Tree().GetSelectedItem(), node);
  EXPECT_EQ(doc_->m_currentRecord, item);
  EXPECT_EQ(view_->m_busy, 0);
  doc_->RemoveView(&other);
}

TEST_F(TreeViewTest, SettingsOpenTheFrameAfterTheOpenAndAreWrittenBack) {
  WriteSettingsValue(0x8003 | 0x40);  // bits the manager does not keep are dropped
  Open();
  EXPECT_EQ(RecordingFrame::made, 1);
  EXPECT_TRUE(view_->m_pPropertyFrame->Window()->IsWindowVisible());
  EXPECT_EQ(view_->m_askBeforeStore, 1);
  EXPECT_EQ(view_->m_confirmDelete, 1);
  CloseFrame();
  DWORD value = 0;
  ASSERT_TRUE(ReadSettingsValue(&value));
  EXPECT_EQ(value, 0x8003u);
}

TEST_F(TreeViewTest, SettingsAreNotWrittenWithoutTheManagersKey) {
  Open();
  CloseFrame();
  DWORD value = 0;
  EXPECT_FALSE(ReadSettingsValue(&value));
}

TEST_F(TreeViewTest, UserOtherThanZeroLosesTheMaintenanceCommands) {
  Open();
  ASSERT_EQ(doc_->m_userNumber, 1);
  CMenu* bar = frame_->GetMenu();
  ASSERT_NE(bar, nullptr);
  for (UINT id : {32803u, 32804u, 32836u, 32837u, 32838u, 32839u, 32840u}) {
    EXPECT_EQ(bar->GetMenuState(id, MF_BYCOMMAND), static_cast<UINT>(-1)) << id;
  }
  UINT toolsCount = bar->GetSubMenu(2)->GetMenuItemCount();
  frame_->InitialUpdateFrame(doc_, TRUE);  // a second open takes nothing more away
  EXPECT_EQ(bar->GetSubMenu(2)->GetMenuItemCount(), toolsCount);
  EXPECT_NE(bar->GetMenuState(32781, MF_BYCOMMAND), static_cast<UINT>(-1));

  // The context menu (from the keyboard: at the selected node) lacks them too, each time.
  ASSERT_TRUE(driver_.AppendScript("menu 32834\nmenu 32845\nmenu 32837\n"));
  for (int time = 0; time < 3; ++time) view_->SendMessage(WM_CONTEXTMENU, 0, MAKELPARAM(0xFFFF, 0xFFFF));
  std::string transcript = driver_.TranscriptText();
  for (const char* id : {"menu 32834:", "menu 32845:", "menu 32837:"}) {
    EXPECT_NE(transcript.find(id), std::string::npos) << id << transcript;
  }
}

TEST_F(TreeViewTest, RightClickOnEmptySpaceClearsTheCurrentItemAndKeepsTheSelection) {
  Open();
  int item = ItemId("ID LIKE \"VPH*\"");
  ASSERT_TRUE(view_->SelectItemById(item));
  HTREEITEM selected = Tree().GetSelectedItem();
  RECT client{};
  view_->GetClientRect(&client);
  CPoint empty(client.right - 2, client.bottom - 2);
  view_->ClientToScreen(&empty);
  view_->SendMessage(WM_CONTEXTMENU, 0, MAKELPARAM(empty.x, empty.y));  // the menu: no step, dismissed
  EXPECT_EQ(doc_->m_currentRecord, 0);
  EXPECT_EQ(Tree().GetSelectedItem(), selected);
}

TEST_F(TreeViewTest, BusyIsRestoredWhenAHandlerThrows) {
  Open();
  view_->SendMessage(WM_COMMAND, 32781);  // the frame, shown
  RecordingFrame::throwOnStore = true;
  log_.clear();
  view_->SendMessage(WM_COMMAND, 32781);  // asked to store before it hides, the frame throws
  EXPECT_EQ(log_, std::vector<std::string>{"frame SyncItem 0 busy 1"});
  EXPECT_EQ(view_->m_busy, 0);
  EXPECT_TRUE(view_->m_pPropertyFrame->Window()->IsWindowVisible());
}

TEST(BusyScope, PutsTheSavedValueBackOnEveryWayOut) {
  int busy = 0;
  {
    BusyScope scope(busy);
    EXPECT_EQ(busy, 1);
    {
      BusyScope inner(busy);
    }
    EXPECT_EQ(busy, 1);
  }
  EXPECT_EQ(busy, 0);
  EXPECT_THROW(
      {
        BusyScope scope(busy);
        throw std::runtime_error("handler failed");
      },
      std::runtime_error);
  EXPECT_EQ(busy, 0);
}

}  // namespace
}  // namespace qor::test
