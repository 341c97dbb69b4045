// The item property frame and its sheet as the tree's property frame, beside the main frame's tree and list on an
// open copy of QOR_V.MDB: the page sets and captions as the selection moves, pages made with the sheet and stored
// without ever being shown, the store's outcomes and transaction on the recording wrapper, the keys and the close
// box, a rename shown in the tree, and the frame's place ("PropsPos").
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "item_property_frame.h"
#include "probe_step.h"
#include "program_database.h"
#include "tree_commands_fixture.h"
#include "win/registry.h"

namespace qor::test {
namespace {

constexpr UINT kCaptionItem = 61222, kCaptionGroup = 61223, kCaptionNothing = 61224;
constexpr char kManagerKey[] = "Software\\Qor\\Item Database Manager";

class PropertyFrameTest : public TreeCommandTest {
 protected:
  void SetUp() override {
    TreeCommandTest::SetUp();
    DbTreeView::s_makePropertyFrame = &CPFrame::Make;
  }
  // The main frame with the property frame open (on the root: nothing current): opened by the tree's command
  // unless the last run left it open ("Settings" bit 15).
  void OpenFrame(bool readOnly = false) {
    Open(readOnly);
    if (tree_->m_pPropertyFrame == nullptr) tree_->SendMessage(WM_COMMAND, 32781);
    props_ = dynamic_cast<CPFrame*>(tree_->m_pPropertyFrame);
    ASSERT_NE(props_, nullptr);
    ASSERT_TRUE(props_->IsWindowVisible());
    sheet_ = props_->Sheet();
    ASSERT_NE(sheet_, nullptr);
  }
  int FirstGroup() {
    Tree().Expand(Tree().GetRootItem(), TVE_EXPAND);
    HTREEITEM group = Tree().GetChildItem(Tree().GetRootItem());
    EXPECT_NE(group, nullptr);
    return group != nullptr ? RecordOf(group) : 0;
  }
  int AnItem() { return ItemId("ID LIKE \"VPH*\""); }
  std::vector<CPropertyPage*> Pages() {
    std::vector<CPropertyPage*> pages;
    for (int n = 0; n < sheet_->GetPageCount(); ++n) pages.push_back(sheet_->GetPage(n));
    return pages;
  }
  std::string Caption() {
    CString text;
    props_->GetWindowText(text);
    return std::string(text);
  }
  static std::string String(UINT id) {
    CString text;
    text.LoadString(id);
    return std::string(text);
  }
  void Key(UINT key) { props_->SendMessage(WM_KEYDOWN, key, 0); }
  std::string TreeText(int record) { return std::string(Tree().GetItemText(Node(record))); }
  // Edits the shown record's name on the index page.
  void Rename(const char* name) { sheet_->m_index.NameEdit().SetWindowText(name); }
  static void WritePlace(const std::vector<BYTE>& bytes) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kManagerKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, "PropsPos", 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
    RegCloseKey(key);
  }
  static std::vector<BYTE> ReadPlace() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kManagerKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
    std::vector<BYTE> bytes(16);
    DWORD size = static_cast<DWORD>(bytes.size());
    const LONG read = RegQueryValueExA(key, "PropsPos", nullptr, nullptr, bytes.data(), &size);
    RegCloseKey(key);
    bytes.resize(read == ERROR_SUCCESS ? size : 0);
    return bytes;
  }
  static std::vector<BYTE> PlaceBytes(std::int32_t x, std::int32_t y) {
    std::vector<BYTE> bytes;
    for (std::int32_t v : {x, y}) {
      for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<BYTE>(static_cast<std::uint32_t>(v) >> (8 * i)));
    }
    return bytes;
  }

  CPFrame* props_ = nullptr;
  CPSheet* sheet_ = nullptr;
};

TEST_F(PropertyFrameTest, PageSetsAndCaptionsFollowTheSelection) {
  OpenFrame();
  const int group = FirstGroup();
  const int item = AnItem();
  CPSheet& s = *sheet_;
  EXPECT_EQ(Pages(), (std::vector<CPropertyPage*>{&s.m_module}));
  EXPECT_EQ(Caption(), String(kCaptionNothing));

  Select(group);
  EXPECT_EQ(sheet_->GetPageSet(), CPSheet::kGroupSet);
  EXPECT_EQ(Pages(), (std::vector<CPropertyPage*>{&s.m_module, &s.m_index}));
  EXPECT_EQ(Caption(), String(kCaptionGroup));

  // A group, then an item: five pages after the two.
  Select(item);
  EXPECT_EQ(sheet_->GetPageSet(), CPSheet::kItemSet);
  const std::vector<CPropertyPage*> itemPages = {&s.m_module, &s.m_index,    &s.m_items, &s.m_properties,
                                                 &s.m_comment, &s.m_products, &s.m_other};
  EXPECT_EQ(Pages(), itemPages);
  EXPECT_EQ(Caption(), String(kCaptionItem));

  // Back to the group while the comment page is active: the index page takes over.
  ASSERT_TRUE(sheet_->SetActivePage(&s.m_comment));
  Select(group);
  EXPECT_EQ(Pages(), (std::vector<CPropertyPage*>{&s.m_module, &s.m_index}));
  EXPECT_EQ(sheet_->GetActivePage(), &s.m_index);
  EXPECT_EQ(Caption(), String(kCaptionGroup));

  // Nothing current: only the module page, active.
  Select(item);
  ASSERT_TRUE(sheet_->SetActivePage(&s.m_other));
  Select(0);
  EXPECT_EQ(Pages(), (std::vector<CPropertyPage*>{&s.m_module}));
  EXPECT_EQ(sheet_->GetActivePage(), &s.m_module);
  EXPECT_EQ(Caption(), String(kCaptionNothing));
  EXPECT_FALSE(props_->ShowsRecord());

  // Straight from nothing to an item: six pages join, in order.
  Select(item);
  EXPECT_EQ(Pages(), itemPages);
  EXPECT_TRUE(props_->ShowsRecord());
  EXPECT_TRUE(props_->IsWindowVisible());

  // One row of tabs that never takes the focus.
  CWnd* tabs = sheet_->GetTabControl();
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->GetStyle() & (TCS_MULTILINE | WS_TABSTOP | TCS_FOCUSNEVER), static_cast<DWORD>(TCS_FOCUSNEVER));
}

TEST_F(PropertyFrameTest, ARecordThatCannotBeLoadedHidesTheFrameSilently) {
  OpenFrame();
  Database().FailCall("GetProperties", 1, 5);
  Select(AnItem());
  EXPECT_FALSE(props_->IsWindowVisible());
  EXPECT_TRUE(driver_.MessageBoxes().empty());
}

// The main frame's definition commands show the definition on the definitions page; the tree's 32784 (a database
// about to be opened) stores the edits and hides the frame.
TEST_F(PropertyFrameTest, DefinitionCommandsAndLettingGoOfTheEdits) {
  OpenFrame();
  const int item = AnItem();
  Select(item);
  frame_->SendMessage(WM_COMMAND, 32773);
  EXPECT_EQ(sheet_->m_items.ShownTable(), doc_->m_currentFlags & 0x40000000u ? 1 : -1);
  frame_->SendMessage(WM_COMMAND, 32772);
  EXPECT_EQ(sheet_->m_items.ShownTable(), 0) << "the sample's items have definition A";

  doc_->m_askBeforeStore = 0;
  Rename("Let go");
  tree_->SendMessage(WM_COMMAND, 32784);
  EXPECT_FALSE(props_->IsWindowVisible());
  EXPECT_EQ(Read(item).name, "Let go");
}

TEST_F(PropertyFrameTest, PagesJoiningAreMadeAtOnceAndStoredWithoutBeingShown) {
  OpenFrame();
  const int item = AnItem();
  Select(item);
  ASSERT_NE(sheet_->m_properties.GetSafeHwnd(), nullptr) << "made with the sheet, never shown";
  EXPECT_NE(sheet_->GetActivePage(), &sheet_->m_properties);
  ASSERT_GT(sheet_->m_properties.Grid().GetItemCount(), 0);
  sheet_->m_properties.Grid().SetItemText(0, 1, "never shown");
  doc_->m_askBeforeStore = 0;
  EXPECT_EQ(props_->SyncItem(doc_, 0), 1);
  ASSERT_EQ(Database().GoToRecord(item), 0);
  BSTR text = nullptr;
  ASSERT_EQ(Database().GetProperties(&text), 0);
  EXPECT_EQ(manager::TakeBstr(text).rfind("never shown\r\n", 0), 0u);
  EXPECT_EQ(props_->SyncItem(doc_, 0), 0) << "the values stored are the pages' loaded values now";
}

// The store's outcomes: the question's answers, and a failing page or Update rolled back and told with its reason
// (the page's tab, the database's error), answered -1 so that the frame stays on the record with the edits.
TEST_F(PropertyFrameTest, StoreMatrix) {
  struct Case {
    const char* name;
    const char* answer;      // the store question's answer; null: no question (ask flag off)
    const char* failing;     // a call of the recording wrapper that fails
    int result;
    std::vector<std::string> calls;
    bool renamed;
    const char* told;        // what the message of a refused store says; null: no such message
  };
  const Case cases[] = {
      {"yes", "YES", nullptr, 1, {"BeginTrans", "Edit", "Update", "CommitTrans"}, true, nullptr},
      {"no", "NO", nullptr, 0, {}, false, nullptr},
      {"cancel", "CANCEL", nullptr, -1, {}, false, nullptr},
      {"unasked", nullptr, nullptr, 1, {"BeginTrans", "Edit", "Update", "CommitTrans"}, true, nullptr},
      {"failing page", nullptr, "SetProperties", -1, {"BeginTrans", "Edit", "Rollback"}, false,
       "The changes were not stored: the item database does not take the values of the page \"Properties\""},
      {"failing update", nullptr, "Update", -1, {"BeginTrans", "Edit", "Update", "Rollback"}, false,
       "The changes were not stored: the item database had no record open for the change."},
      {"failing edit", nullptr, "Edit", -1, {"BeginTrans", "Edit", "Rollback"}, false,
       "The changes were not stored: the record cannot be reached or opened for editing."},
  };
  OpenFrame();
  const int item = AnItem();
  Select(item);
  const std::string before = Read(item).name;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rename("Renamed by the store matrix");
    // A value of each case's own: a page writes only what the user changed.
    sheet_->m_properties.Grid().SetItemText(0, 1, (std::string("changed: ") + c.name).c_str());
    doc_->m_askBeforeStore = c.answer != nullptr ? 1 : 0;
    if (c.answer != nullptr) {
      ASSERT_TRUE(driver_.AppendScript(std::string("messagebox ") + c.answer + "\n"));
    }
    if (c.failing != nullptr) Database().FailCall(c.failing, 1, 5);
    const size_t boxes = driver_.MessageBoxes().size();
    log_.clear();
    EXPECT_EQ(props_->SyncItem(doc_, 0), c.result);
    EXPECT_EQ(Calls({"BeginTrans", "Edit", "Update", "CommitTrans", "Rollback"}), c.calls);
    const size_t asked = c.answer != nullptr ? 1 : 0;
    ASSERT_EQ(driver_.MessageBoxes().size(), boxes + asked + (c.told != nullptr ? 1 : 0));
    if (c.told != nullptr) {
      const win::MessageBoxRecord& box = driver_.MessageBoxes().back();
      EXPECT_EQ(box.caption, "Item database");
      EXPECT_EQ(box.text.rfind(c.told, 0), 0u) << box.text;
      EXPECT_NE(box.text.find("press Escape to discard them"), std::string::npos) << box.text;
    }
    EXPECT_EQ(Read(item).name, c.renamed ? "Renamed by the store matrix" : before);
    EXPECT_EQ(std::string(sheet_->m_index.Name()), "Renamed by the store matrix") << "the edits stay in the page";
    if (c.renamed) {
      // Put the old name back for the next case.
      Rename(before.c_str());
      doc_->m_askBeforeStore = 0;
      ASSERT_EQ(props_->SyncItem(doc_, 0), 1);
    }
  }
}

TEST_F(PropertyFrameTest, ReadOnlyAndUnchangedRecordsAreNeitherAskedNorStored) {
  OpenFrame(true);
  Select(AnItem());
  Rename("Not stored");
  doc_->m_askBeforeStore = 1;
  log_.clear();
  EXPECT_EQ(props_->SyncItem(doc_, 0), 1) << "read-only: taken as stored";
  EXPECT_FALSE(Called("BeginTrans"));
  doc_->m_readOnly = 0;
  Rename(std::string(Read(doc_->m_currentRecord).name).c_str());
  log_.clear();
  EXPECT_EQ(props_->SyncItem(doc_, 0), 0) << "nothing modified";
  EXPECT_FALSE(Called("BeginTrans"));
  EXPECT_TRUE(driver_.MessageBoxes().empty());
  Select(0);
  EXPECT_EQ(props_->SyncItem(doc_, 0), 0) << "nothing current";
}

TEST_F(PropertyFrameTest, EnterStoresAndShowsTheNewNameInTheTree) {
  OpenFrame();
  const int item = AnItem();
  Select(item);
  doc_->m_askBeforeStore = 1;
  Rename("Kept open");
  // Cancel: the frame stays with the edits.
  ASSERT_TRUE(driver_.AppendScript("messagebox CANCEL\n"));
  Key(VK_RETURN);
  EXPECT_TRUE(props_->IsWindowVisible());
  EXPECT_EQ(std::string(sheet_->m_index.Name()), "Kept open");
  EXPECT_NE(TreeText(item), "Kept open");
  // Yes: stored, shown in the tree, hidden.
  ASSERT_TRUE(driver_.AppendScript("messagebox YES\n"));
  Key(VK_RETURN);
  EXPECT_FALSE(props_->IsWindowVisible());
  EXPECT_EQ(Read(item).name, "Kept open");
  EXPECT_EQ(TreeText(item), "Kept open");
}

TEST_F(PropertyFrameTest, EscapeDropsTheEditsAndHides) {
  OpenFrame();
  const int item = AnItem();
  Select(item);
  const std::string before = Read(item).name;
  Rename("Dropped");
  Key(VK_ESCAPE);
  EXPECT_FALSE(props_->IsWindowVisible());
  EXPECT_EQ(std::string(sheet_->m_index.Name()), before);
  EXPECT_EQ(Read(item).name, before);
  EXPECT_TRUE(driver_.MessageBoxes().empty());
}

TEST_F(PropertyFrameTest, ClosingHidesUnlessCancelledAndForgetsTheOpenFrame) {
  OpenFrame();
  Select(AnItem());
  EXPECT_NE(DbTreeView::s_settings & 0x8000u, 0u);
  doc_->m_askBeforeStore = 1;
  Rename("Close box");
  ASSERT_TRUE(driver_.AppendScript("messagebox CANCEL\n"));
  props_->SendMessage(WM_CLOSE);
  EXPECT_TRUE(props_->IsWindowVisible());
  EXPECT_NE(DbTreeView::s_settings & 0x8000u, 0u);
  ASSERT_TRUE(driver_.AppendScript("messagebox NO\n"));
  props_->SendMessage(WM_CLOSE);
  EXPECT_FALSE(props_->IsWindowVisible());
  EXPECT_TRUE(::IsWindow(props_->GetSafeHwnd())) << "only hidden";
  EXPECT_EQ(DbTreeView::s_settings & 0x8000u, 0u);
  // The tree's command shows it again, with the record reloaded.
  tree_->SendMessage(WM_COMMAND, 32781);
  EXPECT_TRUE(props_->IsWindowVisible());
  EXPECT_NE(std::string(sheet_->m_index.Name()), "Close box");
}

TEST_F(PropertyFrameTest, TheMainFrameStaysWhenTheStoreIsCancelled) {
  OpenFrame();
  Select(AnItem());
  doc_->m_askBeforeStore = 1;
  Rename("Main close");
  ASSERT_TRUE(driver_.AppendScript("messagebox CANCEL\n"));
  frame_->SendMessage(WM_CLOSE);
  ASSERT_TRUE(::IsWindow(frame_->GetSafeHwnd()));
  EXPECT_TRUE(props_->IsWindowVisible());
  ASSERT_TRUE(driver_.AppendScript("messagebox YES\n"));
  HWND main = frame_->GetSafeHwnd();
  const int item = doc_->m_currentRecord;
  frame_->SendMessage(WM_CLOSE);
  EXPECT_FALSE(::IsWindow(main));
  frame_ = nullptr;
  EXPECT_EQ(Read(item).name, "Main close");
}

// The frame open when the main frame goes is open again in the next one; closed by its close box, it is not.
TEST_F(PropertyFrameTest, AFrameLeftOpenIsReopened) {
  OpenFrame();
  CloseFrame();
  delete doc_;
  doc_ = nullptr;
  Open();
  ASSERT_NE(tree_->m_pPropertyFrame, nullptr) << "reopened by \"Settings\" bit 15";
  EXPECT_TRUE(tree_->FrameVisible());
  tree_->m_pPropertyFrame->Window()->SendMessage(WM_CLOSE);
  CloseFrame();
  delete doc_;
  doc_ = nullptr;
  Open();
  EXPECT_EQ(tree_->m_pPropertyFrame, nullptr);
}

// However the frame was hidden before the program ended, the next start does not open it again: only a frame still
// shown at the end is remembered ("Settings" bit 15).
TEST_F(PropertyFrameTest, AFrameHiddenAnyWayIsNotReopened) {
  struct Row {
    const char* name;
    std::function<void()> hide;
  };
  const Row rows[] = {
      {"its close box", [this] { props_->SendMessage(WM_CLOSE); }},
      {"Enter after an edit",
       [this] {
         Rename("Stored by Enter");
         Key(VK_RETURN);
       }},
      {"Escape", [this] { Key(VK_ESCAPE); }},
      {"the tree letting go of it (another database opens)", [this] { tree_->SendMessage(WM_COMMAND, 32784); }},
      {"the tree's command", [this] { tree_->SendMessage(WM_COMMAND, 32781); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    OpenFrame();
    Select(AnItem());
    doc_->m_askBeforeStore = 0;
    row.hide();
    ASSERT_FALSE(props_->IsWindowVisible());
    CloseFrame();
    delete doc_;
    doc_ = nullptr;
    Open();
    EXPECT_EQ(tree_->m_pPropertyFrame, nullptr);
    CloseFrame();
    delete doc_;
    doc_ = nullptr;
  }
}

// "PropsPos": 8 bytes place the frame; any other length is ignored and the frame is centred on its owner. The
// corner is written back when the frame goes.
TEST_F(PropertyFrameTest, PropsPosOfEightAndSevenBytes) {
  WritePlace(PlaceBytes(123, 45));
  OpenFrame();
  CRect placed;
  props_->GetWindowRect(&placed);
  EXPECT_EQ(placed.TopLeft(), CPoint(123, 45));
  CloseFrame();
  EXPECT_EQ(ReadPlace(), PlaceBytes(123, 45));
  delete doc_;
  doc_ = nullptr;

  std::vector<BYTE> seven = PlaceBytes(123, 45);
  seven.pop_back();
  WritePlace(seven);
  OpenFrame();
  CRect centred, owner;
  props_->GetWindowRect(&centred);
  frame_->GetWindowRect(&owner);
  EXPECT_NE(centred.TopLeft(), CPoint(123, 45));
  EXPECT_LE(std::abs(centred.CenterPoint().x - owner.CenterPoint().x), 1);
  EXPECT_LE(std::abs(centred.CenterPoint().y - owner.CenterPoint().y), 1);
  CloseFrame();
  EXPECT_EQ(ReadPlace(), PlaceBytes(centred.left, centred.top));
}

}  // namespace
}  // namespace qor::test

namespace qor::test {
namespace {

// A store the database refuses: Enter tells why and keeps the frame on the record with the edits; choosing another
// node does not move the selection on; once the database takes it, Enter stores the same edits.
TEST_F(PropertyFrameTest, ARefusedStoreKeepsTheFrameOnTheRecordWithTheEdits) {
  OpenFrame();
  const int item = AnItem();
  Select(item);
  const std::string before = Read(item).name;
  doc_->m_askBeforeStore = 0;
  Rename("Refused at first");
  // (the database's own reason: its folder takes no new file, where the journal of the change would be made)
  Database().Fail("Update", kItemDbFolderNotWritable);
  Key(VK_RETURN);
  ASSERT_EQ(driver_.MessageBoxes().size(), 1u);
  EXPECT_NE(driver_.MessageBoxes().back().text.find("The changes were not stored: its folder takes no new file"),
            std::string::npos)
      << driver_.MessageBoxes().back().text;
  EXPECT_TRUE(props_->IsWindowVisible());
  EXPECT_EQ(std::string(sheet_->m_index.Name()), "Refused at first");
  EXPECT_EQ(TreeText(item), before);
  EXPECT_EQ(Read(item).name, before);

  Tree().SelectItem(Tree().GetRootItem());
  EXPECT_EQ(RecordOf(Tree().GetSelectedItem()), item) << "the selection stays on the record";
  EXPECT_EQ(doc_->m_currentRecord, item);
  EXPECT_EQ(driver_.MessageBoxes().size(), 2u) << "told again";
  EXPECT_EQ(std::string(sheet_->m_index.Name()), "Refused at first");

  Database().Heal("Update");
  Key(VK_RETURN);
  EXPECT_FALSE(props_->IsWindowVisible());
  EXPECT_EQ(Read(item).name, "Refused at first");
  EXPECT_EQ(TreeText(item), "Refused at first");
}

// A comment longer than the database keeps is refused by it: the box takes no more than that; a text put over the
// limit all the same is told and kept.
TEST_F(PropertyFrameTest, TheCommentBoxTakesWhatTheDatabaseKeeps) {
  OpenFrame();
  const int item = AnItem();
  Select(item);
  const ItemFieldInfo* field = Database().GetFieldInfo(kItemFieldComment);
  ASSERT_NE(field, nullptr);
  CEdit& comment = sheet_->m_comment.CommentEdit();
  EXPECT_EQ(static_cast<int>(comment.GetLimitText()), field->maxLength);

  doc_->m_askBeforeStore = 0;
  const std::string tooLong(static_cast<size_t>(field->maxLength) + 1, 'x');
  comment.SetWindowText(tooLong.c_str());
  EXPECT_EQ(props_->SyncItem(doc_, 0), -1);
  ASSERT_EQ(driver_.MessageBoxes().size(), 1u);
  EXPECT_NE(driver_.MessageBoxes().back().text.find("values of the page \"Comment\""), std::string::npos)
      << driver_.MessageBoxes().back().text;
  const std::string fits(static_cast<size_t>(field->maxLength), 'y');
  comment.SetWindowText(fits.c_str());
  EXPECT_EQ(props_->SyncItem(doc_, 0), 1);
  EXPECT_EQ(Read(item).comment, fits);
}

// On a database open for reading only, Enter shows the stored values again: the tree never shows a name that was not
// stored.
TEST_F(PropertyFrameTest, EnterOnAReadOnlyDatabaseShowsTheStoredValues) {
  OpenFrame(true);
  const int item = AnItem();
  Select(item);
  const std::string before = Read(item).name;
  Rename("Never stored");
  Key(VK_RETURN);
  EXPECT_FALSE(props_->IsWindowVisible());
  EXPECT_EQ(TreeText(item), before);
  EXPECT_EQ(std::string(sheet_->m_index.Name()), before);
  EXPECT_EQ(Read(item).name, before);
}

}  // namespace
}  // namespace qor::test

namespace qor::test {
namespace {

// A group's new owner code goes down to its records in the same store: when the database refuses that, nothing
// of the store is kept (not the group's own code either), and the user is told which page's values were not taken.
TEST_F(PropertyFrameTest, AGroupsOwnerCodeIsStoredOnlyWithItsRecords) {
  OpenFrame();
  const int group = FirstGroup();
  Select(group);
  ASSERT_TRUE(props_->IsWindowVisible());
  doc_->m_askBeforeStore = 0;
  const std::string before = Read(group).ownerCode;
  sheet_->m_index.OwnerCodeList().SetWindowText("VX");
  Database().FailCall("PropagateOwnerCode", 1, kItemDbFailed);
  const size_t boxes = driver_.MessageBoxes().size();
  EXPECT_EQ(props_->SyncItem(doc_, 0), -1);
  ASSERT_EQ(driver_.MessageBoxes().size(), boxes + 1);
  EXPECT_NE(driver_.MessageBoxes().back().text.find("the page \"Index\""), std::string::npos)
      << driver_.MessageBoxes().back().text;
  EXPECT_EQ(Read(group).ownerCode, before);
  EXPECT_EQ(props_->SyncItem(doc_, 0), 1) << "stored with its records once the database takes it";
  EXPECT_EQ(Read(group).ownerCode.substr(0, 2), "VX");
}

// A store tried again once another program let go of the file tells what a page could not store as the user gave
// it once, after the store, not at every try: a value cut to the length the database keeps, an ID another item has.
TEST_F(PropertyFrameTest, ANoticeOfAStoreTriedAgainIsToldOnce) {
  struct Row {
    const char* name;
    std::function<void(CPSheet&)> user;
    const char* notice;  // the start of its text
  };
  const Row rows[] = {
      {"a value cut on the properties page",
       [](CPSheet& s) { s.m_properties.Grid().SetItemText(0, 1, std::string(300, 'w').c_str()); },
       "Property values longer than"},
      {"an ID another item has, on the index page",
       [](CPSheet& s) {
         s.m_index.IdEdit().SetSel(11, 11);
         s.m_index.IdEdit().SendMessage(WM_CHAR, '1');  // VPH0000-0001, the bend's
       },
       "The ID is not valid or is used by another item"},
  };
  OpenFrame();
  const int item = ItemId("ID = \"VPH0000-0005\"");
  doc_->m_askBeforeStore = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Select(0);
    Select(item);
    ASSERT_TRUE(props_->IsWindowVisible());
    row.user(*sheet_);
    sheet_->m_comment.CommentEdit().SetWindowText(row.name);
    HeldDatabase other(scratch_ / "v.mdb");
    ASSERT_TRUE(other.Hold());
    SetProbe([&](HWND) { other.Let(); });
    ASSERT_TRUE(driver_.AppendScript("dialog 193\nprobe\n"));
    const size_t boxes = driver_.MessageBoxes().size();
    EXPECT_EQ(props_->SyncItem(doc_, 0), 1);
    EXPECT_NE(driver_.TranscriptText().find("dialog 193"), std::string::npos) << "the store waited";
    EXPECT_EQ(Read(item).comment, row.name) << "stored once the file was free";
    ASSERT_EQ(driver_.MessageBoxes().size(), boxes + 1);
    EXPECT_EQ(driver_.MessageBoxes().back().text.rfind(row.notice, 0), 0u) << driver_.MessageBoxes().back().text;
  }
}

// Another manager (a second connection to the same file) stores the record between this frame's load and its store.
// A field the user left alone keeps what the other stored; a field the user changed is written unless the other
// stored another value there since the load: then nothing is stored, the user is told with the page named, the
// edits stay in the frame, and Escape shows what is stored now.
TEST_F(PropertyFrameTest, AStoreKeepsWhatAnotherProgramStoredSinceTheLoad) {
  constexpr std::uint32_t kFlag1 = 1u << 24, kFlag3 = 1u << 26;
  struct Row {
    const char* name;
    std::function<void(ItemRecordset&)> other;  // inside the other program's edit of the record
    std::function<void(CPSheet&)> user;          // on the pages
    const char* refusedPage;                     // null: stored
    const char* storedName;     // null: the name as it was
    const char* storedComment;  // null: the comment as it was
    std::uint32_t storedFlags;  // bits 24 to 26
  };
  const Row rows[] = {
      {"the other renames, the user changes the comment", [](ItemRecordset& db) { db.SetName("Other's name"); },
       [](CPSheet& s) { s.m_comment.CommentEdit().SetWindowText("User's comment"); }, nullptr, "Other's name",
       "User's comment", 0},
      {"both rename", [](ItemRecordset& db) { db.SetName("Other's name"); },
       [](CPSheet& s) {
         s.m_index.NameEdit().SetWindowText("User's name");
         s.m_comment.CommentEdit().SetWindowText("User's comment");
       },
       "Index", "Other's name", nullptr, 0},
      {"both rename alike", [](ItemRecordset& db) { db.SetName("One name"); },
       [](CPSheet& s) {
         s.m_index.NameEdit().SetWindowText("One name");
         s.m_comment.CommentEdit().SetWindowText("User's comment");
       },
       nullptr, "One name", "User's comment", 0},
      {"the other changes the comment, the user renames", [](ItemRecordset& db) { db.SetComment("Other's comment"); },
       [](CPSheet& s) { s.m_index.NameEdit().SetWindowText("User's name"); }, nullptr, "User's name",
       "Other's comment", 0},
      {"both change the comment", [](ItemRecordset& db) { db.SetComment("Other's comment"); },
       [](CPSheet& s) { s.m_comment.CommentEdit().SetWindowText("User's comment"); }, "Comment", nullptr,
       "Other's comment", 0},
      {"the other sets flag 1, the user flag 3",
       [](ItemRecordset& db) {
         int flags = 0;
         db.GetFlags(&flags);
         db.SetFlags(static_cast<int>(static_cast<std::uint32_t>(flags) | kFlag1));
       },
       [](CPSheet& s) { s.m_other.Box(CPPOther::kBit26).SetCheck(BST_CHECKED); }, nullptr, nullptr, nullptr,
       kFlag1 | kFlag3},
      {"the other changes the type, the user renames", [](ItemRecordset& db) { db.SetType(899); },
       [](CPSheet& s) { s.m_index.NameEdit().SetWindowText("User's name"); }, nullptr, "User's name", nullptr, 0},
  };
  OpenFrame();
  const int item = AnItem();
  const Stored original = Read(item);
  ASSERT_EQ(static_cast<std::uint32_t>(original.flags) & (kFlag1 | kFlag3), 0u);
  doc_->m_askBeforeStore = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The record as it was, loaded into the frame.
    ASSERT_EQ(Database().GoToRecord(item), 0);
    ASSERT_EQ(Database().Edit(3), 0);
    Database().SetName(original.name.c_str());
    Database().SetComment(original.comment.c_str());
    Database().SetType(original.type);
    Database().SetFlags(original.flags);
    ASSERT_EQ(Database().Update(3), 0);
    Select(0);
    Select(item);
    ASSERT_TRUE(props_->IsWindowVisible());
    {
      HeldDatabase other(scratch_ / "v.mdb");
      ASSERT_NE(other.get(), nullptr);
      ASSERT_EQ(other.get()->GoToRecord(item), 0);
      ASSERT_EQ(other.get()->Edit(3), 0);
      row.other(*other.get());
      ASSERT_EQ(other.get()->Update(3), 0);
    }
    row.user(*sheet_);
    const size_t boxes = driver_.MessageBoxes().size();
    EXPECT_EQ(props_->SyncItem(doc_, 0), row.refusedPage == nullptr ? 1 : -1);
    const Stored stored = Read(item);
    EXPECT_EQ(stored.name, row.storedName != nullptr ? row.storedName : original.name);
    EXPECT_EQ(stored.comment, row.storedComment != nullptr ? row.storedComment : original.comment);
    EXPECT_EQ(static_cast<std::uint32_t>(stored.flags) & (kFlag1 | kFlag3), row.storedFlags);
    if (row.refusedPage == nullptr) {
      EXPECT_EQ(driver_.MessageBoxes().size(), boxes);
      continue;
    }
    ASSERT_EQ(driver_.MessageBoxes().size(), boxes + 1);
    const std::string told = driver_.MessageBoxes().back().text;
    EXPECT_EQ(told.rfind("The changes were not stored: another program stored this record since it was shown here", 0),
              0u)
        << told;
    EXPECT_NE(told.find(std::string("the page \"") + row.refusedPage + "\""), std::string::npos) << told;
    EXPECT_TRUE(sheet_->m_index.IsModified() || sheet_->m_comment.IsModified()) << "the edits stay";
    Key(VK_ESCAPE);
    Select(item);  // the frame shown again, loaded
    if (!props_->IsWindowVisible()) tree_->SendMessage(WM_COMMAND, 32781);
    EXPECT_EQ(std::string(sheet_->m_index.Name()), stored.name) << "what is stored now";
  }
}

}  // namespace
}  // namespace qor::test
