// The properties page on a copy of a sample database: one row per "PROP" entry, the item's values read and
// written back as the property text, extra lines kept, long values cut with the information box, and the modified
// test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bstr_text.h"
#include "control_host.h"
#include "manager_fixture.h"
#include "properties_page.h"

namespace qor::test {
namespace {

// Runs the properties page against a real copy of a sample database, so a test can compare what
// the grid shows with what the record holds. SetUp opens the copy, makes its first item current,
// counts the "PROP" entries and creates the page in a host dialog. Tests then write a property
// text straight to the record, load it into the grid, change cells, store and read the text back.
// Both directions go through the page's Load, where a second argument of 1 reads the record and 0
// writes it. The helpers move to the item first, since the database calls act on its current
// record.
class PropertiesPageTest : public ManagerTest {
 protected:
  void SetUp() override {
    LoadResources();
    BindDatabaseLibrary();
    // The document is a member of the fixture, so MFC must not delete it when it closes.
    doc_.m_bAutoDelete = FALSE;
    ASSERT_TRUE(doc_.OnOpenDocument(SampleCopy("QOR_V.MDB", "v.mdb").c_str()));
    item_ = FirstItem(db());
    ASSERT_NE(item_, 0);
    doc_.m_currentRecord = item_;
    db().EnumerateCodeList("PROP", [](const ItemCodeEntry*, void* c) {
      ++*static_cast<int*>(c);
      return 1;
    }, &properties_, 1);
    // Five properties at least, the sample's and new ones.
    for (int i = properties_; i < 5; ++i) NewProperty(("P" + std::to_string(i)).c_str(), 800 + i);
    // With 3 entries found, the loop adds P3 and P4 numbered 803 and 804 and the count becomes 5;
    // with 7 it adds none and 7 stays.
    properties_ = std::max(properties_, 5);
    ASSERT_TRUE(host_.Make());
    ASSERT_TRUE(page_.Create(&host_));
  }
  void TearDown() override {
    // gtest calls TearDown even after a fatal failure in SetUp, when the page may have no window
    // yet.
    if (page_.m_hWnd != nullptr) page_.DestroyWindow();
  }
  ItemRecordset& db() { return *doc_.m_pDatabase; }
  void NewProperty(const char* code, int number) {
    // A failed ASSERT leaves only this helper; the caller carries on.
    ASSERT_EQ(db().AddNew(kItemTableCodeLists), 0);
    db().SetCodeList("PROP");
    db().SetCodeText(code);
    db().SetCodeNumber(number);
    ASSERT_EQ(db().Update(kItemTableCodeLists), 0);
  }
  void WriteText(const std::string& text) {
    ASSERT_EQ(db().GoToRecord(item_), 0);
    ASSERT_EQ(db().Edit(3), 0);
    ASSERT_EQ(db().SetProperties(text.c_str()), 0);
    ASSERT_EQ(db().Update(3), 0);
  }
  std::string StoredText() {
    EXPECT_EQ(db().GoToRecord(item_), 0);
    BSTR text = nullptr;
    EXPECT_EQ(db().GetProperties(&text), 0);
    return manager::TakeBstr(text);
  }
  // The page's store in the sheet's transaction.
  BOOL Store() {
    EXPECT_EQ(db().GoToRecord(item_), 0);
    EXPECT_EQ(db().Edit(3), 0);
    const BOOL stored = page_.Load(&doc_, 0, 0);
    EXPECT_EQ(db().Update(3), 0);
    // Follows the update, and only a successful store; the tests then expect IsModified to be
    // false.
    if (stored) page_.Stored();
    return stored;
  }
  BOOL Reload() {
    EXPECT_EQ(db().GoToRecord(item_), 0);
    return page_.Load(&doc_, 1, 0);
  }
  std::vector<std::string> Column(int column) {
    std::vector<std::string> cells;
    for (int row = 0; row < page_.Grid().GetItemCount(); ++row) {
      cells.emplace_back(static_cast<LPCTSTR>(page_.Grid().GetItemText(row, column)));
    }
    return cells;
  }

  // Members go in reverse order: the page before its host, and both before the document they work
  // on.
  DbDoc doc_;
  HostDialog host_;
  CPPProps page_;
  int item_ = 0;
  int properties_ = 0;
};

TEST_F(PropertiesPageTest, ValuesAreWrittenWithoutTrailingEmptiesAndReadBack) {
  WriteText("");
  ASSERT_TRUE(Reload());
  ASSERT_EQ(page_.Grid().GetItemCount(), properties_);
  EXPECT_FALSE(page_.IsModified());
  const std::vector<std::string> values{"a", "", "c"};
  for (int row = 0; row < 3; ++row) page_.Grid().SetItemText(row, 1, values[static_cast<size_t>(row)].c_str());
  EXPECT_TRUE(page_.IsModified());
  ASSERT_TRUE(Store());
  // The empty second value keeps its line so that "c" stays in row 2; the empty rows after it add
  // nothing.
  EXPECT_EQ(StoredText(), "a\r\n\r\nc\r\n");
  EXPECT_FALSE(page_.IsModified()) << "the stored text is the loaded one now";
  EXPECT_TRUE(driver_.MessageBoxes().empty());

  ASSERT_TRUE(Reload());
  std::vector<std::string> expected(static_cast<size_t>(properties_));
  expected[0] = "a";
  expected[2] = "c";
  EXPECT_EQ(Column(1), expected);
  EXPECT_FALSE(page_.IsModified());
}

TEST_F(PropertiesPageTest, ExtraLinesAreShownAndKept) {
  std::string text;
  for (int i = 0; i < properties_; ++i) text += "v" + std::to_string(i) + "\r\n";
  text += "x\r\ny\r\n";
  WriteText(text);
  ASSERT_TRUE(Reload());
  ASSERT_EQ(page_.Grid().GetItemCount(), properties_ + 2);
  EXPECT_EQ(Column(0)[static_cast<size_t>(properties_)], "(extra)");
  EXPECT_EQ(Column(1)[static_cast<size_t>(properties_ + 1)], "y");
  page_.Grid().SetItemText(0, 1, "changed");
  ASSERT_TRUE(Store());
  // Dropping two characters removes "v0" and keeps its line end, so every other line, the extra
  // ones included, must come back unchanged.
  EXPECT_EQ(StoredText(), "changed" + text.substr(2));
}

TEST_F(PropertiesPageTest, ALongValueIsCutWithTheInformationBox) {
  WriteText("");
  ASSERT_TRUE(Reload());
  const std::string longValue(300, 'w');
  page_.Grid().SetItemText(1, 1, longValue.c_str());
  ASSERT_TRUE(Store());
  // The leading line end is the empty row 0; of the 300 characters in row 1, 255 remain.
  EXPECT_EQ(StoredText(), "\r\n" + std::string(255, 'w') + "\r\n");
  EXPECT_EQ(driver_.MessageBoxes().size(), 1u);
  // The grid shows what was stored, so nothing is left to ask about.
  EXPECT_EQ(Column(1)[1], std::string(255, 'w'));
  EXPECT_FALSE(page_.IsModified());
}

TEST_F(PropertiesPageTest, FailingCallsFailTheLoadAndTheStore) {
  auto& recording = RecordingOf(&db());
  recording.FailCall("GetProperties", 1, 5);
  EXPECT_FALSE(Reload());
  recording.FailCall("EnumerateCodeList", 1, 5);
  EXPECT_FALSE(Reload());
  // No failure is armed now, so this load succeeds and gives the store below a clean start.
  ASSERT_TRUE(Reload());
  page_.Grid().SetItemText(0, 1, "kept");
  recording.FailCall("SetProperties", 1, 5);
  // Store() would go on to Update; here the refused edit is rolled back instead.
  EXPECT_EQ(db().Edit(3), 0);
  EXPECT_FALSE(page_.Load(&doc_, 0, 0));
  db().Rollback();
  EXPECT_TRUE(page_.IsModified()) << "the user's edit stays";
}

}  // namespace
}  // namespace qor::test
