// qorMGR on a database file no one may write (QOR_UI_SCRIPT): it opens the file for reading only, tells why as it
// opens, its window's caption says so, and a rename in the property frame is neither stored nor shown; the file
// stays as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "program_database.h"
#include "support/profile_folder.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace qor::test {
namespace {

// The rename of the sample script (on the frame's index page), with the caption checked first.
std::string RenameScript(const std::string& caption) {
  return "window \"caption:" + caption +
         "\"\n"
         "select focus #0\nkey focus RIGHT\nselect focus \"Duct types\"\nkey focus RIGHT\n"
         "select focus \"Rectangular ducts\"\nkey focus RIGHT\nselect focus \"Straight duct, rectangular\"\n"
         "command 32781\nwindow \"caption:Item properties: item\"\nselect 0x3020 Index\n"
         "set 1004 \"Straight duct, rectangular, galvanised\"\nkey 1004 ENTER\n"
         "messagebox YES\n";
}

TEST(ManagerReadOnlyProgram, AReadOnlyFileIsOpenedForReadingAndNothingIsStored) {
  TempDir files;
  TempDir scratch;
  struct Case {
    const char* name;
    bool readOnly;
    const char* caption;
    bool renamed;
  };
  const Case cases[] = {
      {"a file everyone may only read", true, "ducts.mdb (read only) - Item Database Manager", false},
      {"a file its owner may write", false, "ducts.mdb - Item Database Manager", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A profile of its own: the property frame left open by a run would open by itself at the next start.
    ScopedProfileFolder profile;
    const std::string database = files / "ducts.mdb";
    std::filesystem::remove(database);
    std::filesystem::copy_file(BinDir() + "/QOR_V.MDB", database);
    using std::filesystem::perms;
    std::filesystem::permissions(database, c.readOnly ? perms::owner_read | perms::group_read | perms::others_read
                                                      : perms::owner_read | perms::owner_write);
    const std::vector<std::string> before = DatabaseRows(database);
    std::string script = RenameScript(c.caption);
    // On a read-only database nothing asks whether to store; the open tells why it cannot write.
    if (c.readOnly) {
      script.erase(script.rfind("messagebox YES\n"));
      script = "messagebox OK \"is opened for reading only: the file may not be written: it has no write "
               "permission\"\n" + script;
    }
    ScopedVariable scriptVariable("QOR_UI_SCRIPT", scratch.Write("run.ui", script).c_str());
    ScopedVariable transcriptVariable("QOR_UI_TRANSCRIPT", (scratch / "run.txt").c_str());
    ProgramRun run = RunProgram(BinDir() + "/qorMGR", {database}, scratch);
    const std::string transcript = scratch.Read("run.txt");
    EXPECT_EQ(run.exitCode, 0) << run.err << transcript;
    EXPECT_EQ(transcript.find("error"), std::string::npos) << transcript;
    std::vector<std::string> after = DatabaseRows(database);
    const std::string renamed = "item VPH0000-0005 Straight duct, rectangular, galvanised | ";
    const bool found = std::find_if(after.begin(), after.end(), [&](const std::string& row) {
                         return row.rfind(renamed, 0) == 0;
                       }) != after.end();
    EXPECT_EQ(found, c.renamed) << ::testing::PrintToString(after);
    if (!c.renamed) {
      EXPECT_EQ(after, before);
    }
  }
}

}  // namespace
}  // namespace qor::test
