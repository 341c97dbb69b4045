// The tree's group and item commands on a copy of QOR_V.MDB: where new groups and items go and what they are made
// of, failing calls, the new item's ID dialog cancelled, deleting with and without the question, the part wizard's
// edit in writable and read-only documents, the commands' update rules and the list view's routes to them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tree_commands_fixture.h"

namespace qor::test {
namespace {

constexpr int kDuctTypes = 1, kRectangular = 2, kRound = 3, kRoundBend = 22;
constexpr int kEditedInWizard = 1 << 27;

// The record id is read after Update: it is the one the record was stored under.
const std::vector<std::string> kGroupCalls = {"AddNewItem", "SetName", "SetOwnerCode", "SetIcon",
                                              "SetType",    "SetKind", "Update",       "GetRecordId"};
const std::vector<std::string> kItemCalls = {"AddNewItem", "SetName",   "SetOwnerCode", "SetIcon",    "SetType",
                                             "SetKind",    "SetFlags",  "SetItemId",    "Update",     "GetRecordId"};

class RecordCommandTest : public TreeCommandTest {
 protected:
  // The log from the new record's AddNewItem on, its setters only.
  static std::vector<std::string> SetterCalls() {
    std::vector<std::string> calls;
    bool adding = false;
    for (const std::string& line : log_) {
      adding = adding || line == "AddNewItem";
      if (adding && std::find(kItemCalls.begin(), kItemCalls.end(), line) != kItemCalls.end()) calls.push_back(line);
    }
    return calls;
  }
  std::string OwnerOf(int record) { return Read(record).ownerCode; }
  size_t Boxes() const { return driver_.MessageBoxes().size(); }
};

TEST_F(RecordCommandTest, NewRecordsTakeParentIconAndOwnerFromTheSelection) {
  Open();
  doc_->m_defaultIcon = -1;
  std::string databaseCode(doc_->m_databaseCode.data(), 4);
  std::string rootOwner = databaseCode.substr(0, 1) + std::string(3, '\0');  // second byte 0 ends the code
  const std::string roundOwner = OwnerOf(kRound);
  ASSERT_EQ(roundOwner, std::string("VPS", 3) + '\0');
  int topItem = 0;  // made by the first case

  struct Row {
    const char* name;
    int selected;  // -1: the top-level item the first row made
    bool group;
    int parent;
    int icon;
    const char* ownerOf;  // "root", "round", "topItem"
  } rows[] = {
      {"an item at the root: the database's icon (-1 made 0x7FFF) and code", 0, false, 0, 0x7FFF, "root"},
      {"a group into a group never opened: its icon and owner", kRound, true, kRound, 7001, "round"},
      {"an item beside an item of a group: the group's icon and owner", kRoundBend, false, kRound, 7001, "round"},
      {"a group beside a top-level item: at the top level with the item's icon and owner", -1, true, 0, 0x7FFF,
       "topItem"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const int selected = r.selected == -1 ? topItem : r.selected;
    Select(selected);
    const bool groupNeverOpened = r.group && r.selected == kRound;
    if (groupNeverOpened) {
      ASSERT_EQ(Tree().GetItemState(Node(kRound), TVIS_EXPANDEDONCE) & TVIS_EXPANDEDONCE, 0u);
    }
    Select(selected);
    HTREEITEM parentNode = Node(r.parent);
    Select(selected);
    log_.clear();
    tree_->SendMessage(WM_COMMAND, r.group ? 32778 : 32779);
    EXPECT_EQ(SetterCalls(), r.group ? kGroupCalls : kItemCalls);

    HTREEITEM made = Tree().GetSelectedItem();
    ASSERT_NE(made, nullptr);
    const int id = RecordOf(made);
    ASSERT_NE(id, selected);
    EXPECT_EQ(Tree().GetParentItem(made), parentNode);
    EXPECT_EQ(Tree().GetNextSiblingItem(made), nullptr) << "the last child";
    EXPECT_EQ(Tree().GetItemData(made) & 0x80000000u, r.group ? 0x80000000u : 0u);
    EXPECT_EQ(std::string(Tree().GetItemText(made)), r.group ? "New group" : "New item");
    int image = -1, selectedImage = -1;
    Tree().GetItemImage(made, image, selectedImage);
    EXPECT_EQ(image, Database().GetImageIndex(r.icon));
    int sameRecord = 0;
    for (HTREEITEM c = Tree().GetChildItem(parentNode); c != nullptr; c = Tree().GetNextSiblingItem(c)) {
      sameRecord += RecordOf(c) == id;
    }
    EXPECT_EQ(sameRecord, 1) << "filling the group on its first opening does not add the node twice";
    EXPECT_EQ(doc_->m_currentRecord, id);

    const std::string owner = std::string(r.ownerOf) == "root"    ? rootOwner
                              : std::string(r.ownerOf) == "round" ? roundOwner
                                                                   : OwnerOf(topItem);
    Stored s = Read(id);
    EXPECT_EQ(s.parent, r.parent);
    EXPECT_EQ(s.icon, r.icon);
    EXPECT_EQ(s.ownerCode, owner);
    EXPECT_EQ(s.kind < 0, r.group);
    EXPECT_EQ(s.type, r.group ? 0 : 129);
    if (!r.group) {
      EXPECT_EQ(s.flags, 0);
      EXPECT_EQ(s.itemId.size(), 12u) << s.itemId;
      EXPECT_EQ(s.itemId.substr(3, 4), "9999") << "the user's ID series";
    }
    if (r.selected == 0) topItem = id;
  }
  EXPECT_EQ(Boxes(), 0u);
}

// Each refusal is told with its reason (the record's place not read, the database's own reason for its code), no
// node is added, and nothing is stored; a new group whose place cannot be read ends silently.
TEST_F(RecordCommandTest, AFailingCallEndsWithItsReasonAndNoNode) {
  Open();
  const std::string notRead = "the record cannot be reached or opened for editing.";
  // The phrases of the codes the rows inject (qormgr.vmr).
  const std::string diskError = "the item database could not read or write its file (a disk error).";
  const std::string diskFull = "the disk that holds the file is full: nothing of the change was stored.";
  const std::string noJournal =
      "its folder takes no new file, so the journal that keeps a change safe until it is complete cannot be made "
      "beside it.";
  const std::string tooLong = "the item database does not take a value given (a text too long, or a value out of "
                              "its range).";
  struct Row {
    UINT command;
    const char* call;
    int nth;             // which call of that name fails
    int code;            // with what
    const char* reason;  // null: nothing told
  } rows[] = {
      {32778, "GetKind", 1, kItemDbFailed, nullptr},  // a new group ends silently when its place cannot be read
      {32779, "GetKind", 1, kItemDbFailed, notRead.c_str()},  // a new item tells
      {32778, "GetIcon", 2, kItemDbFailed, notRead.c_str()},  // the parent group's icon of the selected item
      {32779, "NewItemId", 2, kItemDbFailed, diskError.c_str()},  // the ID dialog's proposal is the first
      {32778, "AddNewItem", 1, kItemDbFolderNotWritable, noJournal.c_str()},
      {32778, "SetName", 1, kItemDbInvalidArgument, tooLong.c_str()},
      {32778, "SetOwnerCode", 1, kItemDbFailed, diskError.c_str()},
      {32778, "SetIcon", 1, kItemDbFailed, diskError.c_str()},
      {32778, "SetType", 1, kItemDbFailed, diskError.c_str()},
      {32778, "SetKind", 1, kItemDbFailed, diskError.c_str()},
      {32778, "Update", 1, kItemDbDiskFull, diskFull.c_str()},
      {32779, "AddNewItem", 1, kItemDbFolderNotWritable, noJournal.c_str()},
      {32779, "SetName", 1, kItemDbInvalidArgument, tooLong.c_str()},
      {32779, "SetOwnerCode", 1, kItemDbFailed, diskError.c_str()},
      {32779, "SetIcon", 1, kItemDbFailed, diskError.c_str()},
      {32779, "SetType", 1, kItemDbFailed, diskError.c_str()},
      {32779, "SetKind", 1, kItemDbFailed, diskError.c_str()},
      {32779, "SetItemId", 1, kItemDbFailed, diskError.c_str()},
      {32779, "SetFlags", 1, kItemDbFailed, diskError.c_str()},
      {32779, "Update", 1, kItemDbDiskFull, diskFull.c_str()},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.call) + (r.command == 32778 ? " of a new group" : " of a new item"));
    Select(kRoundBend);
    HTREEITEM group = Node(kRound);
    Select(kRoundBend);
    const int children = ChildCount(group);
    const UINT nodes = Tree().GetCount();
    const size_t boxes = Boxes();
    Database().FailCall(r.call, r.nth, r.code);
    tree_->SendMessage(WM_COMMAND, r.command);
    EXPECT_EQ(Tree().GetCount(), nodes);
    EXPECT_EQ(ChildCount(group), children);
    ASSERT_EQ(Boxes() - boxes, r.reason != nullptr ? 1u : 0u);
    if (r.reason != nullptr) {
      EXPECT_EQ(driver_.MessageBoxes().back().caption, "Item database");
      EXPECT_EQ(driver_.MessageBoxes().back().text,
                std::string(r.command == 32778 ? "The new group was not stored: " : "The new item was not stored: ") +
                    r.reason);
      EXPECT_EQ(driver_.MessageBoxes().back().type, static_cast<UINT>(MB_ICONHAND));
    }
  }
}

// Another program stored an item of the ID proposed before this one was stored (a conflict at SetItemId or Update,
// as when several managers make items in one group at once): the next free ID is proposed and stored, without a
// word. When every proposal is taken, the refusal names the last ID proposed.
TEST_F(RecordCommandTest, ANewItemWhoseIdAnotherProgramTookTakesTheNextOne) {
  Open();
  for (const char* taken : {"Update", "SetItemId"}) {
    SCOPED_TRACE(taken);
    Select(kRoundBend);
    HTREEITEM group = Node(kRound);
    const int children = ChildCount(group);
    const size_t boxes = Boxes();
    Database().FailCall(taken, 1, kItemDbConflict);
    log_.clear();
    tree_->SendMessage(WM_COMMAND, 32779);
    EXPECT_EQ(Boxes(), boxes);
    EXPECT_EQ(ChildCount(group), children + 1);
    // The ID dialog's proposal, then two proposals: the first taken, the second stored.
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "NewItemId"), 3);
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "SetItemId"), 2);
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "Update"), std::string(taken) == "Update" ? 2 : 1);
  }

  Select(kRoundBend);
  HTREEITEM group = Node(kRound);
  const int children = ChildCount(group);
  Database().Fail("Update", kItemDbConflict);
  tree_->SendMessage(WM_COMMAND, 32779);
  Database().Heal("Update");
  EXPECT_EQ(ChildCount(group), children);
  ASSERT_FALSE(driver_.MessageBoxes().empty());
  const std::string told = driver_.MessageBoxes().back().text;
  const std::string reason =
      "The new item was not stored: other programs stored items of every ID proposed for it, the last one VPS9999-";
  EXPECT_EQ(told.rfind(reason, 0), 0u) << told;
  EXPECT_EQ(told.size(), reason.size() + 5) << "four digits and the full stop";
}

// A record stored whose id cannot be read afterwards is no failure: its group shows what the database holds, the new
// record with it.
TEST_F(RecordCommandTest, ARecordStoredWhoseIdCannotBeReadIsShownFromTheDatabase) {
  Open();
  for (UINT command : {32778u, 32779u}) {
    SCOPED_TRACE(command);
    Select(kRoundBend);
    HTREEITEM group = Node(kRound);
    const int children = ChildCount(group);
    const size_t boxes = Boxes();
    Database().FailCall("GetRecordId", 1, kItemDbFailed);
    tree_->SendMessage(WM_COMMAND, command);
    EXPECT_EQ(Boxes(), boxes);
    EXPECT_EQ(ChildCount(group), children + 1);
  }
}

TEST_F(RecordCommandTest, ACancelledIdDialogWritesNothing) {
  Open();
  // Two prefixes in the group: the user is asked which.
  ItemRecordset& db = Database();
  ASSERT_EQ(db.GoToRecord(8), 0);
  ASSERT_EQ(db.Edit(kItemTableItem), 0);
  ASSERT_EQ(db.SetItemId("VPX0000-0001"), 0);
  ASSERT_EQ(db.Update(kItemTableItem), 0);
  Select(kRectangular);
  const UINT nodes = Tree().GetCount();
  log_.clear();
  tree_->SendMessage(WM_COMMAND, 32779);
  EXPECT_NE(driver_.TranscriptText().find("ended 192 2"), std::string::npos) << driver_.TranscriptText();
  EXPECT_FALSE(Called("AddNewItem"));
  EXPECT_EQ(Tree().GetCount(), nodes);
  EXPECT_EQ(Boxes(), 0u);
}

TEST_F(RecordCommandTest, DeleteAsksWhenTheFlagSaysSo) {
  Open();
  struct Row {
    const char* name;
    int confirm;
    const char* answer;  // null: no question
    bool deleted;
  } rows[] = {
      {"confirm off", 0, nullptr, true},
      {"confirm on, Yes", 1, "YES", true},
      {"confirm on, No", 1, "NO", false},
  };
  int record = 21;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Select(record);
    HTREEITEM group = Tree().GetParentItem(Tree().GetSelectedItem());
    const int children = ChildCount(group);
    tree_->m_confirmDelete = r.confirm;
    const size_t boxes = Boxes();
    if (r.answer != nullptr) {
      ASSERT_TRUE(driver_.AppendScript(std::string("messagebox ") + r.answer + "\n"));
    }
    tree_->SendMessage(WM_COMMAND, 32776);
    ASSERT_EQ(Boxes() - boxes, r.answer != nullptr ? 1u : 0u);
    if (r.answer != nullptr) {
      EXPECT_EQ(driver_.MessageBoxes().back().caption, "Delete");
      EXPECT_EQ(driver_.MessageBoxes().back().type, static_cast<UINT>(MB_YESNO | MB_ICONEXCLAMATION));
    }
    EXPECT_EQ(ChildCount(group), children - (r.deleted ? 1 : 0));
    EXPECT_EQ(Database().GoToRecord(record) == 0, !r.deleted);
    if (r.deleted) ++record;
  }
  // A failing delete tells and keeps the node.
  tree_->m_confirmDelete = 0;
  Select(record);
  const UINT nodes = Tree().GetCount();
  Database().Fail("DeleteItem", kItemDbReadOnlyFileSystem);
  const size_t boxes = Boxes();
  tree_->SendMessage(WM_COMMAND, 32776);
  EXPECT_EQ(Tree().GetCount(), nodes);
  ASSERT_EQ(Boxes() - boxes, 1u);
  EXPECT_EQ(driver_.MessageBoxes().back().text,
            "The record was not deleted: the file lies on a file system that is mounted read-only.");
}

// The item made fresh for the part wizard: no wizard record and not edited in the wizard yet.
void ForgetWizardEdit(ItemRecordset& db, int record) {
  int flags = 0;
  ASSERT_EQ(db.GoToRecord(record), 0);
  ASSERT_EQ(db.Delete(kItemTableWizard), 0);
  ASSERT_EQ(db.GetFlags(&flags), 0);
  ASSERT_EQ(db.Edit(kItemTableItem), 0);
  ASSERT_EQ(db.SetFlags(flags & ~kEditedInWizard), 0);
  ASSERT_EQ(db.Update(kItemTableItem), 0);
  ASSERT_NE(db.LacksWizardRecord(), 0);
}

TEST_F(RecordCommandTest, TheWizardsEditIsStoredOnlyWhenItSaysSo) {
  struct Row {
    const char* name;
    bool readOnly;
    bool ok;  // OK in the wizard's dialog (else it is cancelled)
    int record;
  } rows[] = {
      {"writable, changed", false, true, 22},
      {"writable, unchanged", false, false, 23},
      {"read-only, OK", true, true, 24},
      {"read-only, cancelled", true, false, 25},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Open(r.readOnly);
    if (!r.readOnly) ForgetWizardEdit(Database(), r.record);
    Select(r.record);
    const int flagsBefore = Read(r.record).flags;
    Select(r.record);
    if (r.ok) {
      ASSERT_TRUE(driver_.AppendScript("dialog WIZARDDIALOG\nset 1002 \"A|Width|0|400|500|\"\nclick IDOK\n"));
    }
    log_.clear();
    tree_->SendMessage(WM_COMMAND, 32782);
    EXPECT_NE(driver_.TranscriptText().find("dialog WIZARDDIALOG"), std::string::npos);
    const std::vector<std::string> writes =
        Calls({"AddNew", "Edit", "SetPartList", "SetFlags", "Update", "LacksWizardRecord"});
    const bool stored = !r.readOnly && r.ok;
    if (r.readOnly) {
      EXPECT_TRUE(writes.empty()) << writes.size();
    } else if (stored) {
      EXPECT_EQ(writes, (std::vector<std::string>{"LacksWizardRecord", "AddNew", "SetPartList", "Edit", "SetFlags",
                                                  "Update"}));
    } else {
      EXPECT_EQ(writes, (std::vector<std::string>{"LacksWizardRecord", "AddNew"}));
    }
    EXPECT_EQ((doc_->m_currentFlags & kEditedInWizard) != 0, stored || (flagsBefore & kEditedInWizard) != 0);
    Stored s = Read(r.record);
    EXPECT_EQ(s.flags, stored ? (flagsBefore | kEditedInWizard) : flagsBefore);
    if (!r.readOnly) {
      // A later store of the record (as the property frame makes one) adds the wizard record only when it was
      // stored above.
      ItemRecordset& db = Database();
      ASSERT_EQ(db.GoToRecord(r.record), 0);
      ASSERT_EQ(db.Edit(kItemTableItem), 0);
      ASSERT_EQ(db.SetName("Renamed"), 0);
      ASSERT_EQ(db.Update(kItemTableItem), 0);
      EXPECT_EQ(db.LacksWizardRecord() == 0, stored);
      if (stored) {
        BSTR list = nullptr;
        ASSERT_EQ(db.GetPartList(&list), 0);
        EXPECT_EQ(manager::TakeBstr(list), "A|Width|0|400|500|\r\n");
      }
    }
    EXPECT_TRUE(driver_.Errors().empty()) << driver_.TranscriptText();
    CloseFrame();
    delete doc_;
    doc_ = nullptr;
  }
}

TEST_F(RecordCommandTest, AWizardWithoutItsExportTells) {
  Open();
  Select(kRoundBend);
  ManagerApp().m_hWizardLibrary = resources_;  // a library without WizardDialog
  log_.clear();
  tree_->SendMessage(WM_COMMAND, 32782);
  ManagerApp().m_hWizardLibrary = nullptr;
  ASSERT_EQ(driver_.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver_.MessageBoxes()[0].text,
            "The part wizard (Wizard.dll) cannot edit definitions: it lacks WizardDialog.");
  EXPECT_FALSE(Called("GoToRecord"));
}

TEST_F(RecordCommandTest, UpdateRulesOfTheCommandsInTreeAndList) {
  Open();
  const std::uint32_t definitions = 0x40000000u;
  struct Row {
    const char* name;
    int readOnly;
    int record;
    int kind;
    std::uint32_t flags;
    bool remove, add, wizard;  // 32776; 32778 and 32779; 32782
  } rows[] = {
      {"nothing current", 0, 0, 0, 0, false, true, false},
      {"a group", 0, kRound, -1, 0, true, true, false},
      {"an item without definitions", 0, kRoundBend, 0, 0, true, true, false},
      {"an item with a definition", 0, kRoundBend, 0, definitions, true, true, true},
      {"read-only, an item never in the wizard", 1, kRoundBend, 0, definitions, false, false, false},
      {"read-only, an item edited in the wizard", 1, kRoundBend, 0, definitions | kEditedInWizard, false, false,
       true},
      {"read-only, wizard bit without a definition", 1, kRoundBend, 0, kEditedInWizard, false, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    doc_->m_readOnly = r.readOnly;
    doc_->m_currentRecord = r.record;
    doc_->m_currentKind = r.kind;
    doc_->m_currentFlags = r.flags;
    for (CView* view : {static_cast<CView*>(tree_), static_cast<CView*>(list_)}) {
      auto update = [&](UINT id) {
        UpdateState state;
        state.m_nID = id;
        view->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, nullptr);
        return state.enabled;
      };
      EXPECT_EQ(update(32778), r.add);
      EXPECT_EQ(update(32779), r.add);
      EXPECT_EQ(update(32782), r.wizard);
      if (view == tree_) {
        EXPECT_EQ(update(32776), r.remove);
      }
    }
    EXPECT_EQ(tree_->m_busy, 0);
  }
}

TEST_F(RecordCommandTest, TheListsNewGroupAndItemWorkOnTheTreesSelection) {
  Open();
  Tree().Expand(Node(kDuctTypes), TVE_EXPAND);
  Tree().Expand(Node(kRectangular), TVE_EXPAND);
  Select(kDuctTypes);
  const int groups = ChildCount(Node(kDuctTypes));
  Select(kDuctTypes);
  list_->SendMessage(WM_COMMAND, 32778);
  EXPECT_EQ(ChildCount(Node(kDuctTypes)), groups + 1);
  Select(kRectangular);
  const int items = ChildCount(Node(kRectangular));
  Select(kRectangular);
  list_->SendMessage(WM_COMMAND, 32779);
  EXPECT_EQ(ChildCount(Node(kRectangular)), items + 1);
  EXPECT_EQ(Read(doc_->m_currentRecord).parent, kRectangular);
}

}  // namespace
}  // namespace qor::test
