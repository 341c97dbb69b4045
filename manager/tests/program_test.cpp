// qorMGR as a user runs it, scripted (QOR_UI_SCRIPT): a database from its command line, from File New's prompt and
// dropped on its window; the program ends with a nonzero status when no database is opened at start-up. A file
// opened shows in the recent-file list the program keeps in the registry. New groups and items made from the menu
// are in the database after the run; the sample rename script leaves the new name in the database.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bstr_text.h"
#include "host_api/item_recordset.h"
#include "manager_program_fixture.h"
#include "win/module.h"

namespace qor::test {
namespace {

// A database file opened through the database library, as the program left it.
struct LibraryDatabase {
  explicit LibraryDatabase(const std::string& path) : library(::LoadLibraryA("qorDBase.dll")) {
    if (library == nullptr) return;
    auto open = reinterpret_cast<Qor7rsNewBFn>(::GetProcAddress(library, "qor7rs_new_b"));
    db = open(path.c_str(), "", 1, 0);
  }
  ~LibraryDatabase() {
    if (db != nullptr) reinterpret_cast<Qor7rsDeleteFn>(::GetProcAddress(library, "qor7rs_delete"))(db);
    if (library != nullptr) ::FreeLibrary(library);
  }
  LibraryDatabase(const LibraryDatabase&) = delete;
  LibraryDatabase& operator=(const LibraryDatabase&) = delete;

  HMODULE library;
  ItemRecordset* db = nullptr;
};

class ManagerProgramTest : public ManagerProgramFixture {
 protected:
  // The recent-file entry as the registry file holds it.
  std::string RecentEntry(int n, const std::string& path) const {
    return "\"File" + std::to_string(n) + "\"=sz:\"" + path + "\\0\"";
  }
  std::string Registry() const { return profile_.folder().Read("HKCU.reg"); }
};

TEST_F(ManagerProgramTest, OpensTheDatabaseOnItsCommandLine) {
  std::string database = Copy("items.mdb");
  // The About box (ID_APP_ABOUT) and its help (F1).
  ProgramRun run = Run({database}, "command 57664\ndialog 100\nkey IDOK F1\nclick IDOK\n");
  EXPECT_EQ(run.exitCode, 0) << run.err << transcript_;
  EXPECT_NE(Registry().find(RecentEntry(1, database)), std::string::npos) << Registry();
  EXPECT_NE(transcript_.find("dialog 100 \"About the Item Database Manager\""), std::string::npos) << transcript_;
  EXPECT_NE(transcript_.find("help HtmlHelp "), std::string::npos) << transcript_;
  EXPECT_NE(transcript_.find("HELP\\qor2d.chm::/zdroje\\sd.htm"), std::string::npos) << transcript_;
  EXPECT_NE(transcript_.find("ended 100 1"), std::string::npos) << transcript_;
}

TEST_F(ManagerProgramTest, OpensADatabaseChosenAtStartAndOneDroppedOnIt) {
  std::string first = Copy("first.mdb");
  std::string dropped = Copy("dropped.mdb");
  ProgramRun run = Run({}, "file " + first + "\ndrop self " + dropped + "\n");
  EXPECT_EQ(run.exitCode, 0) << run.err << transcript_;
  EXPECT_NE(transcript_.find("prompt file Open -> " + first), std::string::npos) << transcript_;
  EXPECT_EQ(transcript_.find("error"), std::string::npos) << transcript_;
  std::string registry = Registry();
  EXPECT_NE(registry.find(RecentEntry(1, dropped)), std::string::npos) << registry;
  EXPECT_NE(registry.find(RecentEntry(2, first)), std::string::npos) << registry;
}

// The main window's commands as a user chooses them: the details view, the find window shown and hidden; the
// window's placement, the tree's width and the list's style are remembered for the next run.
TEST_F(ManagerProgramTest, RemembersThePlacementAndTheListStyle) {
  std::string database = Copy("items.mdb");
  ProgramRun run = Run({database}, "command 59411\ncommand 32828\ncommand 32828\n");
  EXPECT_EQ(run.exitCode, 0) << run.err << transcript_;
  EXPECT_EQ(transcript_.find("error"), std::string::npos) << transcript_;
  std::string registry = Registry();
  EXPECT_NE(registry.find("\"ListMode\"=dword:00000001"), std::string::npos) << registry;
  const std::string framePos = "\"FramePos\"=hex:2c,00,00,00,";
  size_t at = registry.find(framePos);
  ASSERT_NE(at, std::string::npos) << registry;
  // 52 bytes: the tree's width (300, the first run's) and a last word of 0 end it.
  std::string line = registry.substr(at, registry.find('\n', at) - at);
  EXPECT_EQ(line.size(), std::string("\"FramePos\"=hex:").size() + 52 * 3 - 1) << line;
  EXPECT_EQ(line.substr(line.size() - 23), "2c,01,00,00,00,00,00,00") << line;
}

// New group (32778) with the database chosen, then new item (32779) in the group just made, which is selected.
TEST_F(ManagerProgramTest, NewGroupAndItemAreStoredWhereTheSelectionIs) {
  std::string database = Copy("items.mdb");
  ProgramRun run = Run({database}, "command 32778\ncommand 32779\n");
  EXPECT_EQ(run.exitCode, 0) << run.err << transcript_;
  EXPECT_EQ(transcript_.find("error"), std::string::npos) << transcript_;
  EXPECT_EQ(transcript_.find("messagebox"), std::string::npos) << transcript_;

  LibraryDatabase opened(database);
  ASSERT_NE(opened.db, nullptr);
  ItemRecordset* db = opened.db;
  int item = 0, group = 0, parentOfGroup = -1, kind = 0;
  BSTR name = nullptr;
  EXPECT_EQ(db->FindFirst("ID LIKE \"*\" AND (Type=129)"), 0);
  db->GetRecordId(&item);
  db->GetParentId(&group);
  db->GetName(&name);
  EXPECT_EQ(manager::TakeBstr(name), "New item");
  ASSERT_EQ(db->GoToRecord(group), 0);
  db->GetParentId(&parentOfGroup);
  db->GetKind(&kind);
  db->GetName(&name);
  EXPECT_EQ(manager::TakeBstr(name), "New group");
  EXPECT_LT(kind, 0);
  EXPECT_EQ(parentOfGroup, 0);
}

// The sample script: an item selected by its path, renamed on the index page of the property frame, Enter. As the
// README runs it: on a fresh copy of the sample each time, three times in one profile (what one run remembers, the
// next one starts with).
TEST_F(ManagerProgramTest, TheRenameScriptLeavesTheNewNameInTheDatabase) {
  for (int run = 1; run <= 3; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    std::string database = Copy("ducts.mdb");
    ProgramRun ran = RunScript({database}, SourceDir() + "/samples/scripts/manager-rename.txt");
    EXPECT_EQ(ran.exitCode, 0) << ran.err << transcript_;
    EXPECT_EQ(transcript_.find("error"), std::string::npos) << transcript_;
    EXPECT_NE(transcript_.find("Store the changes?\" [YES,NO,CANCEL] question default=YES -> YES\n"),
              std::string::npos)
        << transcript_;

    LibraryDatabase opened(database);
    ASSERT_NE(opened.db, nullptr);
    ItemRecordset* db = opened.db;
    BSTR name = nullptr;
    EXPECT_EQ(db->FindFirst("ID LIKE \"VPH0000-0005\""), 0);
    db->GetName(&name);
    EXPECT_EQ(manager::TakeBstr(name), "Straight duct, rectangular, galvanised");
  }
}

TEST_F(ManagerProgramTest, EndsWithNonzeroStatusWhenNoDatabaseOpensAtStart) {
  ProgramRun run = Run({}, "file cancel\n");
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(transcript_.find("prompt file Open -> cancel"), std::string::npos) << transcript_;

  // A file that is no item database: the open's message, then the end.
  std::string broken = files_.Write("broken.mdb", "not a database");
  run = Run({broken}, "");
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(transcript_.find("could not be opened"), std::string::npos) << transcript_;
}

}  // namespace
}  // namespace qor::test

namespace qor::test {
namespace {

// The transfers as a user runs them: the items of the first product code exported into a new file (32832), then
// the items of that file whose IDs match a mask imported back (32833): they are all there already, so each leaves
// a message and the dialog stays open until it is closed.
TEST_F(ManagerProgramTest, ExportsAProductAndImportsItsItemsByMask) {
  std::string database = Copy("items.mdb");
  std::string product = files_ / "product.mdb";
  ProgramRun run = Run({database}, "command 32832\ndialog 180\nclick IDOK\nfile " + product +
                                       "\ncommand 32833\ndialog 183\nset 1030 V*\nclick IDOK\nfile " + product +
                                       "\ndialog 184\nclick IDCANCEL\n");
  EXPECT_EQ(run.exitCode, 0) << run.err << transcript_;
  EXPECT_EQ(transcript_.find("error"), std::string::npos) << transcript_;
  EXPECT_NE(transcript_.find("ended 181 1"), std::string::npos) << "the export ran to its end: " << transcript_;
  EXPECT_NE(transcript_.find("ended 184 1"), std::string::npos) << transcript_;
  EXPECT_EQ(transcript_.find("messagebox"), std::string::npos) << transcript_;
  HMODULE library = ::LoadLibraryA("qorDBase.dll");
  ASSERT_NE(library, nullptr);
  auto open = reinterpret_cast<Qor7rsNewBFn>(::GetProcAddress(library, "qor7rs_new_b"));
  auto close = reinterpret_cast<Qor7rsDeleteFn>(::GetProcAddress(library, "qor7rs_delete"));
  ItemRecordset* db = open(product.c_str(), "", 1, 0);
  ASSERT_NE(db, nullptr) << "the product's file was written";
  EXPECT_EQ(db->FindFirst("ID LIKE \"*\""), 0) << "it holds items";
  close(db);
  ::FreeLibrary(library);
}

}  // namespace
}  // namespace qor::test
