// The item picker over the sample catalogues: the candidates of each fitting kind with their separators and the
// rows left out, the choice made without a dialog, and the two ways other modules call it (by record id and by
// item text ID).
#include "route/item_select_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "itemdb/database_file.h"
#include "route_controls_fixture.h"
#include "support/temp_dir.h"

namespace qor::route::test {
namespace {

// Runs the item picker against writable copies of the sample catalogues and compares the rows it
// gathers, its return values and the item finally chosen. CollectFittingItems first fills the
// dialog's parallel lists of names and record ids, or settles the matter without a dialog; DoModal
// then shows what was gathered. The selection functions do both steps in one call. User input is
// queued in the driver beforehand, so a script has to be added before the call that opens its
// dialog.
class ItemSelectTest : public RouteControlsTest {
 protected:
  void SetUp() override {
    RouteControlsTest::SetUp();
    db_ = Open("QOR_V.MDB");
    ASSERT_NE(db_, nullptr);
  }
  // Works on a copy in the temporary folder, overwritten at each call, so a test may edit records
  // without changing the catalogue other tests read.
  qor::itemdb::RecordsetPtr Open(const char* file) {
    std::filesystem::copy_file(qor::test::BinDir() + "/" + file, copies_.path() + "/" + file,
                               std::filesystem::copy_options::overwrite_existing);
    return qor::itemdb::OpenDatabaseFile(copies_.path() + "/" + file, qor::itemdb::OpenMode::ReadWrite);
  }
  void Script(const char* steps) {
    std::string error;
    ASSERT_TRUE(driver_.AppendScript(steps, &error)) << error;
  }
  // Moves the recordset to the item as a side effect. An unknown item ID fails the test but does
  // not stop it.
  int Id(ItemRecordset& db, const char* itemId) {
    int id = 0;
    EXPECT_EQ(db.GoToItemById(itemId), kItemDbOk) << itemId;
    db.GetRecordId(&id);
    return id;
  }
  // The item IDs of the rows ("-" for a separator).
  std::vector<std::string> RowIds(ItemRecordset& db, const CItemSelectDlg& dialog) {
    std::vector<std::string> rows;
    for (int id : dialog.recordIds) {
      // Record id 0 marks a separator and has no record to look up.
      if (id == 0) {
        rows.emplace_back("-");
        continue;
      }
      BSTR text = nullptr;
      db.GoToRecord(id);
      db.GetItemId(&text);
      // The string holds single-byte text, so its length is taken in bytes; it is copied before
      // being freed.
      rows.emplace_back(reinterpret_cast<const char*>(text), SysStringByteLen(text));
      SysFreeString(text);
    }
    return rows;
  }
  std::vector<std::string> Collect(int kind, const char* pattern, int roundOnly = 0, bool withBranch = false) {
    // With the last argument true even a lone candidate is left to the dialog, so 1 is expected
    // for every list gathered here.
    CItemSelectDlg dialog(nullptr, db_.get(), kind, true);
    dialog.roundOnly = roundOnly;
    int preselection = 0;
    EXPECT_EQ(dialog.CollectFittingItems(pattern, preselection, withBranch), 1) << kind << " " << pattern;
    EXPECT_EQ(dialog.names.size(), dialog.recordIds.size());
    return RowIds(*db_, dialog);
  }

  // Declared before the recordset so that it is destroyed after it: the database is released
  // before its folder goes.
  qor::test::TempDir copies_;
  qor::itemdb::RecordsetPtr db_;
};

using Ids = std::vector<std::string>;

TEST_F(ItemSelectTest, TheKindsCollectTheirTypesWithSeparators) {
  EXPECT_EQ(Collect(2, "VPH*"),
            (Ids{"VPH0000-0005", "VPH0000-0007", "VPH0000-0012", "-", "VPH0000-0009", "VPH0000-0020", "VPH0000-0021",
                  "-", "VTO0000-0001", "VTO0000-0002", "VTO0000-0003"}))
      << "rectangular ducts end with the air terminals";
  EXPECT_EQ(Collect(2, "VPS*", 0, true),
            (Ids{"VPS0000-0001", "VPS0000-0010", "VPS0000-0034", "VPS0000-0035", "-", "VPS0000-0025"}))
      << "other ducts end with their inline pieces; bends only when asked for; a reducer is no duct end";
  EXPECT_EQ(Collect(2, "VPK*"), (Ids{"VPK0000-0001", "VPK0000-0020"})) << "no trailing separator";
  EXPECT_EQ(Collect(3, "VPH*"), (Ids{"VPH0000-0005", "VPH0000-0007", "VPH0000-0012", "-", "VTO0000-0001",
                                      "VTO0000-0002", "VTO0000-0003"}));
  // The round list replaces the rectangular one: none of the six items of the call before appears.
  EXPECT_EQ(Collect(3, "VPH*", 1), (Ids{"VPH0000-0006", "VPH0000-0036"})) << "on a round duct: its round ends only";
}

TEST_F(ItemSelectTest, ABranchWhoseSideConnectionIsNotSquareIsLeftOut) {
  db_ = Open("QOR_Z.MDB");
  ASSERT_NE(db_, nullptr);
  // The 45 degree junction names its branch "C": it stays.
  {
    CItemSelectDlg dialog(nullptr, db_.get(), 1, false);
    int preselection = 0;
    // A return of 0 covers two outcomes, told apart by preselection: kChosen plus the record id
    // for a lone candidate, plain 0 when nothing fits.
    EXPECT_EQ(dialog.CollectFittingItems("ZKA*", preselection, false), 0);
    EXPECT_EQ(preselection, CItemSelectDlg::kChosen + Id(*db_, "ZKA0000-0004")) << "one candidate: no dialog";
  }
  // Named "c", its branch at 45 degrees to A leaves it out, and nothing fits.
  ASSERT_EQ(db_->GoToItemById("ZKA0000-0004"), kItemDbOk);
  BSTR table = nullptr;
  db_->GetParameterTable(&table);
  std::string text(reinterpret_cast<const char*>(table), SysStringByteLen(table));
  SysFreeString(table);
  // Only a line consisting of "C" alone matches. The search resumes at the same place because
  // neighbouring matches share a line break: in "\r\nC\r\nC\r\n" the first is found at 0 and the
  // second at 3. The lower-case letter keeps a changed line from matching again.
  for (std::size_t at = text.find("\r\nC\r\n"); at != std::string::npos; at = text.find("\r\nC\r\n", at)) {
    text[at + 2] = 'c';
  }
  ASSERT_EQ(db_->Edit(kItemTableItem), kItemDbOk);
  ASSERT_EQ(db_->SetParameterTable(text.c_str()), kItemDbOk);
  ASSERT_EQ(db_->Update(kItemTableItem), kItemDbOk);
  CItemSelectDlg dialog(nullptr, db_.get(), 1, false);
  int preselection = 0;
  EXPECT_EQ(dialog.CollectFittingItems("ZKA*", preselection, false), 0);
  EXPECT_EQ(preselection, 0);
  ASSERT_EQ(driver_.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver_.MessageBoxes()[0].text, "No item of the database fits here: it holds none of this kind for the sections' duct type and size, or the item's connections would leave the node where no section does.");
}

TEST_F(ItemSelectTest, OneCandidateIsShownAloneWithTheNoneButton) {
  CItemSelectDlg dialog(nullptr, db_.get(), 4, true);
  int preselection = 0;
  EXPECT_EQ(dialog.CollectFittingItems("VPF*", preselection, false), 1);
  EXPECT_EQ(dialog.selectedId, Id(*db_, "VPF0000-0039"));
  EXPECT_EQ(dialog.title, "Choose a bend");
  // The none button ends the dialog with kNoFitting, a result distinct from a cancel, although the
  // lone item is already preselected.
  Script("dialog 1039\nclick 1057\n");
  EXPECT_EQ(dialog.DoModal(), CItemSelectDlg::kNoFitting) << driver_.TranscriptText();
}

TEST_F(ItemSelectTest, TheChoiceByRecordIdListsTheReachableRecordsInOrder) {
  const int first = Id(*db_, "VPH0000-0005");
  const int second = Id(*db_, "VPH0000-0001");
  // No record has id 99999, so it gets no row: first becomes row 0 and second row 1, which is why
  // "#1" below picks the entry at index 2. The rows keep the caller's order, not that of the item
  // IDs.
  const int ids[] = {99999, first, second};
  Script("dialog 1039\nclick IDOK\n");
  EXPECT_EQ(SelectDatabaseItem(nullptr, "Pick", db_.get(), ids, 3), first) << "the first reachable one preselected";
  Script("dialog 1039\nselect 1073 #1\nclick IDOK\n");
  EXPECT_EQ(SelectDatabaseItem(nullptr, "Pick", db_.get(), ids, 3), second) << driver_.TranscriptText();
  Script("dialog 1039\nclose\n");
  EXPECT_EQ(SelectDatabaseItem(nullptr, "Pick", db_.get(), ids, 3), 0) << "a cancel chooses nothing";
  EXPECT_TRUE(driver_.Errors().empty()) << driver_.TranscriptText();
}

TEST_F(ItemSelectTest, ASeparatorRowCannotBeChosen) {
  CItemSelectDlg dialog(nullptr, db_.get(), 2, false);
  int preselection = 0;
  ASSERT_EQ(dialog.CollectFittingItems("VPS*", preselection, false), 1);
  // Without the bends two rows precede the separator instead of four; this check makes sure that
  // "#2" in the script really hits it.
  ASSERT_EQ(dialog.recordIds[2], 0);
  // Tries both ways of accepting a row, the double click and OK.
  Script("dialog 1039\nselect 1073 #2\ndblclick 1073\nclick IDOK\n");
  EXPECT_EQ(dialog.DoModal(), IDCANCEL) << driver_.TranscriptText();
  EXPECT_EQ(dialog.selectedId, 0);
}

TEST_F(ItemSelectTest, TheChoiceByTextIdGivesTheChosenId) {
  const char* unknown[] = {"VXX0000-0001", "nothing"};
  char chosen[kItemIdSize] = "unchanged";
  // With no known ID the call returns false and leaves the caller's buffer as it was.
  EXPECT_FALSE(SelectDatabaseItemId(nullptr, "Pick", db_.get(), chosen, unknown, 2));
  EXPECT_STREQ(chosen, "unchanged");
  EXPECT_EQ(driver_.TranscriptText().find("1039"), std::string::npos) << "no dialog";

  const char* known[] = {"VXX0000-0001", "VPS0000-0034", "VPS0000-0001"};
  // The unknown first ID gets no row, so row 1 is the third entry of the array.
  Script("dialog 1039\nselect 1073 #1\nclick IDOK\n");
  EXPECT_TRUE(SelectDatabaseItemId(nullptr, "Pick", db_.get(), chosen, known, 3)) << driver_.TranscriptText();
  EXPECT_STREQ(chosen, "VPS0000-0001");
}

}  // namespace
}  // namespace qor::route::test
