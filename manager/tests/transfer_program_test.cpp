// The transfers as a user runs them in qorMGR (QOR_UI_SCRIPT), on copies of QOR_V.MDB, with the databases' rows
// read back afterwards: a product exported onto an existing file only after the question, never onto the open
// database (through any name or link), nor any other transfer into or out of it; failed and stopped copies told
// with how far they got.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "manager_program_fixture.h"
#include "program_database.h"

namespace qor::test {
namespace {

using TransferProgramTest = ManagerProgramFixture;

// The first product code's items, exported onto another copy of the sample: No to the question keeps the file
// (the prompt then has no file left and is cancelled), Yes replaces it with the product's items alone.
TEST_F(TransferProgramTest, AProductReplacesAnExistingFileOnlyAfterTheQuestion) {
  const std::string database = Copy("items.mdb");
  const std::string other = Copy("other.mdb");
  const std::vector<std::string> before = DatabaseRows(other);
  ASSERT_GT(before.size(), 30u);
  const std::string exportTo = "command 32832\ndialog 180\nclick IDOK\nfile " + other + "\n";

  ProgramRun run = Run({database}, exportTo + "messagebox NO\n");
  EXPECT_EQ(run.exitCode, 0) << run.err << transcript_;
  EXPECT_TRUE(Said("already exists.\nDo you want to replace it?\" [YES,NO] warning default=NO -> NO")) << transcript_;
  EXPECT_FALSE(Said("dialog 181")) << "nothing exported: " << transcript_;
  EXPECT_EQ(DatabaseRows(other), before);

  run = Run({database}, exportTo + "messagebox YES\n");
  EXPECT_EQ(run.exitCode, 0) << run.err << transcript_;
  EXPECT_TRUE(Said("ended 181 1")) << transcript_;
  const std::vector<std::string> exported = ItemRows(other);
  EXPECT_FALSE(exported.empty());
  EXPECT_LT(exported.size(), ItemRows(database).size()) << "the product's items alone";
  EXPECT_EQ(DatabaseRows(database).size(), before.size()) << "the open database is as it was";
}

// The open database chosen as the product's file, by its own name, another spelling and a symbolic link: refused
// after the question, the database keeps every record, and a group made afterwards reaches its file.
TEST_F(TransferProgramTest, TheOpenDatabaseIsNeverTheProductsFile) {
  struct Case {
    const char* name;
    std::string target;  // the name chosen in the prompt
  };
  const std::string database = Copy("items.mdb");
  std::filesystem::create_symlink(database, files_ / "pointer.mdb");
  const Case cases[] = {
      {"its own name", database},
      {"another spelling", files_.path() + "\\ITEMS.MDB"},
      {"a symbolic link", files_ / "pointer.mdb"},
  };
  size_t groups = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> before = DatabaseRows(database);
    ProgramRun run = Run({database}, "command 32832\ndialog 180\nclick IDOK\nfile " + c.target +
                                         "\nmessagebox YES\nmessagebox OK \"item database that is open\"\n"
                                         "command 32778\n");
    EXPECT_EQ(run.exitCode, 0) << run.err << transcript_;
    EXPECT_FALSE(Said("dialog 181")) << "nothing exported: " << transcript_;
    EXPECT_TRUE(Said("messagebox Export \"The product cannot be exported into the item database that is open.")) << transcript_;
    std::vector<std::string> after = DatabaseRows(database);
    ASSERT_EQ(after.size(), before.size() + 1) << "every record kept, and the new group stored";
    ++groups;
    EXPECT_EQ(std::count(after.begin(), after.end(), "group New group"), static_cast<long>(groups));
  }
}

// Every transfer with the open database chosen as its other file, by its own name, another spelling and a symbolic
// link: refused at once with the transfer's caption, before anything is written (the file keeps every byte), and
// the manager goes on (a group made afterwards reaches the file).
TEST_F(TransferProgramTest, NoTransferHasTheOpenDatabaseAtItsOtherEnd) {
  struct Transfer {
    const char* name;
    const char* steps;  // before the file prompt
    const char* told;
  };
  const char* exportTold = "messagebox Export \"The items cannot be exported into the item database that is open.";
  const char* importTold = "messagebox Import \"The items cannot be imported from the item database that is open.";
  const Transfer transfers[] = {
      {"the selected branch's export (32807)", "select focus #0\nkey focus RIGHT\nselect focus \"Duct types\"\n"
                                               "command 32807\n", exportTold},
      {"the user items' export (32848)", "select focus #0\ncommand 32848\n", exportTold},
      {"the import (32831)", "command 32831\n", importTold},
      {"the user items' import (32847)", "command 32847\n", importTold},
      {"the import by mask (32833)", "command 32833\ndialog 183\nset 1030 *\nclick IDOK\n", importTold},
  };
  const std::string database = Copy("items.mdb");
  std::filesystem::create_symlink(database, files_ / "pointer.mdb");
  // Every transfer by the file's own name; the first also by another spelling and through a link.
  const std::string names[] = {database, files_.path() + "\\ITEMS.MDB", files_ / "pointer.mdb"};
  for (const Transfer& transfer : transfers) {
    for (const std::string& name : names) {
      if (&transfer != &transfers[0] && name != database) continue;
      SCOPED_TRACE(std::string(transfer.name) + " into " + name);
      const std::string bytes = files_.Read("items.mdb");
      ProgramRun run = Run({database}, std::string(transfer.steps) + "file " + name +
                                           "\nmessagebox OK \"item database that is open\"\n");
      EXPECT_EQ(run.exitCode, 0) << run.err << transcript_;
      EXPECT_TRUE(Said(transfer.told)) << transcript_;
      EXPECT_FALSE(Said("dialog 168")) << "no copy: " << transcript_;
      EXPECT_FALSE(Said("dialog 184")) << "no import by mask: " << transcript_;
      EXPECT_EQ(files_.Read("items.mdb"), bytes) << "the file is as it was, byte for byte";
    }
  }
  ProgramRun run = Run({database}, std::string(transfers[0].steps) + "file " + database +
                                       "\nmessagebox OK\ncommand 32778\n");
  EXPECT_EQ(run.exitCode, 0) << run.err << transcript_;
  const std::vector<std::string> after = DatabaseRows(database);
  EXPECT_EQ(std::count(after.begin(), after.end(), "group New group"), 1);
}

}  // namespace
}  // namespace qor::test

namespace qor::test {
namespace {

constexpr const char* kMergeGroupsYesToAll = "dialog 170\nclick 1084\n";  // group 19: merge into every group found
constexpr const char* kReplaceOne = "dialog 170\nclick 6\n";              // item 17: replace it

size_t CountPrefixed(const std::vector<std::string>& rows, const std::string& prefix) {
  return static_cast<size_t>(std::count_if(rows.begin(), rows.end(), [&](const std::string& row) {
    return row.find(" " + prefix) != std::string::npos;
  }));
}

// Esc at the third item's question stops the import: the two items replaced before it stay replaced, the rest are
// not copied, and the message says so, naming the item it stopped at.
TEST_F(TransferProgramTest, AStoppedImportSaysHowFarItGot) {
  const std::string database = Copy("items.mdb");
  const std::string source = Copy("source.mdb");
  {
    HeldDatabase writer(source);
    ASSERT_NE(writer.get(), nullptr);
    writer.RenameItems("Imported ");
  }
  const size_t items = ItemRows(database).size();
  ProgramRun run = Run({database}, "command 32831\nfile " + source + "\n" + kMergeGroupsYesToAll + kReplaceOne +
                                       kReplaceOne + "dialog 170\nkey self ESC\n" +
                                       "messagebox OK \"The import was stopped. 2 items were copied\"\n");
  EXPECT_EQ(run.exitCode, 0) << run.err << transcript_;
  const std::vector<std::string> after = ItemRows(database);
  EXPECT_EQ(after.size(), items);
  EXPECT_EQ(CountPrefixed(after, "Imported "), 2u) << "the two replaced before the stop stay replaced";
  const size_t at = transcript_.find("the item Imported ");
  ASSERT_NE(at, std::string::npos) << transcript_;
  EXPECT_NE(transcript_.find(" and the ones after it were not copied.", at), std::string::npos) << transcript_;
}

// The file a transfer writes to held for writing by another program (the open database of an import, the target of
// a branch export): the transfer waits for it before it asks anything (the wait dialog comes first, no copy
// question before it); Cancel there ends it with nothing copied and nothing more said.
TEST_F(TransferProgramTest, ATransferIntoAHeldFileAsksNothingBeforeItsWait) {
  struct Row {
    const char* name;
    bool import;
  };
  for (const Row& row : {Row{"an import into the held open database", true},
                         Row{"a branch export into a held file", false}}) {
    SCOPED_TRACE(row.name);
    const std::string database = Copy("items.mdb");
    const std::string other = Copy(row.import ? "source.mdb" : "target.mdb");
    if (row.import) {
      HeldDatabase writer(other);
      writer.RenameItems("Imported ");
    }
    const std::string& held = row.import ? database : other;
    const std::vector<std::string> before = DatabaseRows(held);
    HeldDatabase holder(held);
    ASSERT_TRUE(holder.Hold());
    const std::string start = row.import ? "command 32831\nfile " + other + "\n"
                                         : "select focus #0\nkey focus RIGHT\nselect focus \"Duct types\"\n"
                                           "command 32807\nfile " + other + "\n";
    ProgramRun run = Run({database}, start + "dialog 193\nclick IDCANCEL\n");
    holder.Let();
    EXPECT_EQ(run.exitCode, 0) << run.err << transcript_;
    EXPECT_TRUE(Said("dialog 193 \"Item database in use\"")) << transcript_;
    EXPECT_TRUE(Said("ended 193 2")) << transcript_;
    EXPECT_FALSE(Said("dialog 170")) << "no copy question: " << transcript_;
    EXPECT_FALSE(Said("failed")) << transcript_;
    EXPECT_EQ(DatabaseRows(held), before);
  }
}

// A product export killed in its middle left its new file and that file's journal beside its target (an empty
// database and a journal of nothing): opening the target removes them, and so does the next export onto it.
TEST_F(TransferProgramTest, AKilledExportsFilesGoWhenItsTargetIsOpenedOrExportedOnto) {
  const std::string database = Copy("items.mdb");
  const std::string target = Copy("product.mdb");
  const auto leave = [&] {
    files_.Write("product.mdb.part", "");
    files_.Write("product.mdb.part-journal", std::string(512, '\0'));
  };
  leave();
  ProgramRun run = Run({target}, "");
  EXPECT_EQ(run.exitCode, 0) << run.err << transcript_;
  EXPECT_FALSE(std::filesystem::exists(target + ".part"));
  EXPECT_FALSE(std::filesystem::exists(target + ".part-journal"));

  leave();
  run = Run({database}, "command 32832\ndialog 180\nclick IDOK\nfile " + target + "\nmessagebox YES\n");
  EXPECT_EQ(run.exitCode, 0) << run.err << transcript_;
  EXPECT_TRUE(Said("ended 181 1")) << transcript_;
  EXPECT_FALSE(std::filesystem::exists(target + ".part"));
  EXPECT_FALSE(std::filesystem::exists(target + ".part-journal"));
  EXPECT_LT(ItemRows(target).size(), ItemRows(database).size()) << "the product's items alone";
}

// Cancel at once in the import by mask: a stop is no failure (the list says how far it got: the dialog stays open for
// reading it).
TEST_F(TransferProgramTest, AStoppedImportByMaskSaysHowFarItGot) {
  const std::string database = Copy("items.mdb");
  const std::string source = Copy("source.mdb");
  const std::vector<std::string> before = DatabaseRows(database);
  ProgramRun run = Run({database}, "command 32833\ndialog 183\nset 1030 *\nclick IDOK\nfile " + source +
                                       "\ndialog 184\nclick IDCANCEL\n");
  EXPECT_EQ(run.exitCode, 0) << run.err << transcript_;
  EXPECT_TRUE(Said("ended 184 1")) << transcript_;
  EXPECT_FALSE(Said("Can`t store the data")) << transcript_;
  EXPECT_EQ(DatabaseRows(database), before);
}

}  // namespace
}  // namespace qor::test
