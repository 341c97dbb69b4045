// qorMGR's command line as a table (one database, none, --help, what is wrong), and the program run from a shell:
// its usage, the reason of a failed start naming the file, a transcript without a script, and the status of a run
// whose script was not followed.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "manager_command_line.h"
#include "support/damaged_page.h"
#include "support/profile_folder.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace qor::test {
namespace {

using manager::CommandLineVerdict;

TEST(ManagerCommandLine, OneDatabaseNoneOrHelp) {
  struct Row {
    const char* what;
    std::vector<std::string> args;
    CommandLineVerdict::Kind kind;
    const char* why;
  };
  const Row rows[] = {
      {"none: the program asks", {}, CommandLineVerdict::kRun, ""},
      {"one database", {"C:\\DB\\Items.mdb"}, CommandLineVerdict::kRun, ""},
      {"a name with blanks", {"/tmp/my items.mdb"}, CommandLineVerdict::kRun, ""},
      {"--help", {"--help"}, CommandLineVerdict::kHelp, ""},
      {"-h beside a database", {"a.mdb", "-h"}, CommandLineVerdict::kHelp, ""},
      {"two databases", {"a.mdb", "b.mdb"}, CommandLineVerdict::kWrong, "one database at a time: 2 were named"},
      {"an unknown option", {"--frob"}, CommandLineVerdict::kWrong, "unknown option --frob"},
      {"a short option", {"-x", "a.mdb"}, CommandLineVerdict::kWrong, "unknown option -x"},
      {"an empty name", {""}, CommandLineVerdict::kWrong, "an empty database name"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const CommandLineVerdict verdict = manager::ReadCommandLine(r.args);
    EXPECT_EQ(verdict.kind, r.kind);
    EXPECT_EQ(verdict.why, r.why);
  }
}

class ManagerShellTest : public ::testing::Test {
 protected:
  ProgramRun Run(const std::vector<std::string>& args) { return RunProgram(BinDir() + "/qorMGR", args, scratch_); }

  ScopedProfileFolder profile_;
  TempDir files_;
  TempDir scratch_;
};

// Without a script: the usage for --help (status 0) and a wrong command line (2), and a start that opens no
// database (1) with the reason naming the file on the standard error: each kind of file refused by its own reason.
TEST_F(ManagerShellTest, SaysWhyItDidNotStart) {
  ScopedVariable noScript("QOR_UI_SCRIPT", nullptr);
  ScopedVariable noTranscript("QOR_UI_TRANSCRIPT", nullptr);
  files_.Write("empty.mdb", "");
  files_.Write("text.mdb", "not an item database\n");
  std::filesystem::create_directory(files_ / "folder.mdb");
  // The first bytes of an item database alone: a damaged one.
  {
    const std::string sample = BinDir() + "/QOR_V.MDB";
    std::string head(4096, '\0');
    FILE* in = std::fopen(sample.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    head.resize(std::fread(head.data(), 1, head.size(), in));
    std::fclose(in);
    files_.Write("damaged.mdb", head);
  }
  struct Row {
    const char* what;
    std::vector<std::string> args;
    int status;
    const char* out;  // the start of the standard output
    const char* err;  // a line of the standard error
  };
  const std::string none = files_ / "none.mdb";
  // A copy of the sample changed by another tool (SQL).
  const auto changedCopy = [&](const char* name, const char* sql) {
    const std::string copy = files_ / name;
    std::filesystem::copy_file(BinDir() + "/QOR_V.MDB", copy);
    sqlite3* file = nullptr;
    EXPECT_EQ(sqlite3_open_v2(copy.c_str(), &file, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(file, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(file);
    return copy;
  };
  // A database another tool left without two of its tables: nothing could be stored into it.
  const std::string tablesGone = changedCopy("tables.mdb", "DROP TABLE products; DROP TABLE definitions");
  // A database whose layout is newer than the library's (a newer program made it).
  const std::string newer = changedCopy("newer.mdb", "PRAGMA user_version = 2");
  // A database with one page of its records zeroed, as a disk error leaves it: its layout is whole, and the items
  // behind the page would be missing from every list (400 items added to the group "Rectangular ducts", the page of
  // the 200th spoiled).
  const std::string zeroedPage = changedCopy("page.mdb", "SELECT 1");
  ASSERT_EQ(AddPlainItems(zeroedPage, 2, 1000, 400), "");
  ASSERT_NE(ZeroPageHoldingRow(zeroedPage, "records", 1199), 0u);
  const Row rows[] = {
      {"--help", {"--help"}, 0, "usage: qorMGR [DATABASE]\n", ""},
      {"two databases", {"a.mdb", "b.mdb"}, 2, "", "qorMGR: one database at a time: 2 were named\nusage: qorMGR"},
      {"an unknown option", {"--open"}, 2, "", "qorMGR: unknown option --open\nusage: qorMGR [DATABASE]\n"},
      {"a missing file", {none}, 1, "", "qorMGR: %/none.mdb: there is no such file\n"},
      // A path of one name after the first slash is a file, not a switch of the command line.
      {"a missing file at the top of the folder tree", {"/qor-no-such-database.mdb"}, 1, "",
       "qorMGR: /qor-no-such-database.mdb: there is no such file\n"},
      // Quotation marks and backslashes in a file name of this host reach the program as they are.
      {"a missing file named with quotation marks and backslashes", {files_ / "my \"x\" \\\"z\\"}, 1, "",
       "qorMGR: %/my \"x\" \\\"z\\: there is no such file\n"},
      {"a zero-byte file", {files_ / "empty.mdb"}, 1, "", "qorMGR: %/empty.mdb: the file is empty (0 bytes)\n"},
      {"a text file", {files_ / "text.mdb"}, 1, "", "qorMGR: %/text.mdb: it is not an item database, it is damaged"},
      {"a damaged database", {files_ / "damaged.mdb"}, 1, "", "qorMGR: %/damaged.mdb: it is not an item database"},
      {"a folder", {files_ / "folder.mdb"}, 1, "", "qorMGR: %/folder.mdb: it is a folder, not a file\n"},
      {"a database without its products and definitions", {tablesGone}, 1, "",
       "qorMGR: %/tables.mdb: it is not an item database, it is damaged"},
      {"a database of a newer layout", {newer}, 1, "",
       "qorMGR: %/newer.mdb: the item database was made by a newer version of the program, which this one cannot "
       "read\n"},
      {"a database with a zeroed page", {zeroedPage}, 1, "",
       "qorMGR: %/page.mdb: the item database is damaged (its check finds a part of the file it cannot read)\n"},
      {"no database chosen", {}, 1, "", "qorMGR: no database was chosen\n"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ProgramRun run = Run(r.args);
    EXPECT_EQ(run.exitCode, r.status) << run.err;
    EXPECT_EQ(run.out.rfind(r.out, 0), 0u) << run.out;
    std::string err = r.err;
    if (const size_t at = err.find('%'); at != std::string::npos) err.replace(at, 1, files_.path());
    EXPECT_NE(run.err.find(err), std::string::npos) << run.err;
  }
}

// A script that cannot be read ends the program before it starts (status 1), the reason naming the file.
TEST_F(ManagerShellTest, AScriptThatCannotBeReadStopsTheStart) {
  const std::string database = files_ / "items.mdb";
  std::filesystem::copy_file(BinDir() + "/QOR_V.MDB", database);
  std::filesystem::create_directory(scratch_ / "folder.ui");
  struct Row {
    const char* what;
    std::string script;
    std::string err;
  };
  const Row rows[] = {
      {"a missing script", scratch_ / "none.ui",
       "QOR_UI_SCRIPT: cannot read " + (scratch_ / "none.ui") + ": there is no such file\n"},
      {"a folder", scratch_ / "folder.ui",
       "QOR_UI_SCRIPT: cannot read " + (scratch_ / "folder.ui") + ": it is a folder, not a file\n"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ScopedVariable script("QOR_UI_SCRIPT", r.script.c_str());
    ProgramRun run = Run({database});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(run.err, r.err);
  }
}

// A transcript asked for without a script records what the program showed (here the failed open's message).
TEST_F(ManagerShellTest, WritesATranscriptWithoutAScript) {
  ScopedVariable noScript("QOR_UI_SCRIPT", nullptr);
  ScopedVariable transcript("QOR_UI_TRANSCRIPT", (scratch_ / "run.txt").c_str());
  ProgramRun run = Run({files_.Write("text.mdb", "not an item database\n")});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(scratch_.Read("run.txt").find("messagebox \"Item database\" \"The item database could not be opened."),
            std::string::npos)
      << scratch_.Read("run.txt");
}

// A script that was not followed ends with status 3, the problems on the standard error; one that was, with 0.
TEST_F(ManagerShellTest, AScriptNotFollowedEndsWithStatusThree) {
  const std::string database = files_ / "items.mdb";
  std::filesystem::copy_file(BinDir() + "/QOR_V.MDB", database);
  struct Row {
    const char* what;
    const char* script;
    int status;
    const char* err;
  };
  const Row rows[] = {
      {"followed", "command 32778\n", 0, ""},
      {"a message box step that never met its box", "command 32778\nmessagebox YES\n", 3,
       "unused step: line 2: messagebox YES"},
      {"a step that failed", "select 4711 x\n", 3, "failed step: line 1: "},
      {"a message box answered by default", "command 32778\ncommand 32776\n", 3,
       "default answer: Delete: \"Delete the chosen record with everything it holds?\""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ScopedVariable script("QOR_UI_SCRIPT", scratch_.Write("run.ui", r.script).c_str());
    ProgramRun run = Run({database});
    EXPECT_EQ(run.exitCode, r.status) << run.err;
    if (r.status != 0) {
      EXPECT_NE(run.err.find("qorMGR: the script was not followed: "), std::string::npos) << run.err;
    }
    EXPECT_NE(run.err.find(r.err), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace qor::test
