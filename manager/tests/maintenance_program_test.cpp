// qorMGR run by a script: a new database version or text stored from its dialog closes the database and ends the
// program; the next open reads the new value.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "bstr_text.h"
#include "host_api/item_recordset.h"
#include "support/profile_folder.h"
#include "support/program_run.h"
#include "support/temp_dir.h"
#include "win/module.h"

namespace qor::test {
namespace {

// Runs qorMGR on a copy of QOR_V.MDB with `steps`, then `again` (a command whose dialog must not come: the program
// has ended), and opens the copy afterwards for `check`.
void RunAndReopen(const std::string& steps, const std::string& ended, const std::string& again,
                  const std::function<void(ItemRecordset&)>& check) {
  ScopedProfileFolder profile;
  TempDir scratch;
  const std::string database = scratch / "items.mdb";
  std::filesystem::copy_file(BinDir() + "/QOR_V.MDB", database);
  // Any window the program still had would take the next step; there is none after the change.
  const std::string script = scratch.Write("run.ui", steps + again);
  ScopedVariable scriptVariable("QOR_UI_SCRIPT", script.c_str());
  ScopedVariable transcriptVariable("QOR_UI_TRANSCRIPT", (scratch / "run.txt").c_str());
  ProgramRun run = RunProgram(BinDir() + "/qorMGR", {database}, scratch);
  const std::string transcript = scratch.Read("run.txt");
  // The step after the change was never used: the program had ended, so the script was not followed.
  EXPECT_EQ(run.exitCode, 3) << run.err << transcript;
  EXPECT_NE(run.err.find("unused step: line "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(": " + again.substr(0, again.size() - 1)), std::string::npos) << run.err;
  const size_t end = transcript.find(ended);
  EXPECT_NE(end, std::string::npos) << transcript;
  EXPECT_EQ(transcript.find("dialog", end), std::string::npos) << "the program ended with the change: " << transcript;

  HMODULE library = ::LoadLibraryA("qorDBase.dll");
  ASSERT_NE(library, nullptr);
  auto open = reinterpret_cast<Qor7rsNewBFn>(::GetProcAddress(library, "qor7rs_new_b"));
  auto close = reinterpret_cast<Qor7rsDeleteFn>(::GetProcAddress(library, "qor7rs_delete"));
  ItemRecordset* db = open(database.c_str(), "", 1, 0);
  ASSERT_NE(db, nullptr);
  check(*db);
  close(db);
  ::FreeLibrary(library);
}

TEST(ManagerMaintenanceProgram, ANewVersionIsStoredAndEndsTheProgram) {
  RunAndReopen("command 32843\ndialog 189\nset 1106 7\nclick IDOK\n", "ended 189 1", "command 32843\n",
               [](ItemRecordset& db) {
                 int version = 0;
                 EXPECT_EQ(db.GetVersion(&version), 0);
                 EXPECT_EQ(version, 7);
               });
}

TEST(ManagerMaintenanceProgram, ANewTextIsStoredAndEndsTheProgram) {
  RunAndReopen("command 32844\ndialog 190\nset 1106 \"Our items\"\nclick IDOK\n", "ended 190 1",
               "command 32844\n", [](ItemRecordset& db) {
                 char code[4] = {};
                 BSTR caption = nullptr;
                 int icon = 0;
                 EXPECT_EQ(db.GetDatabaseDefaults(code, &caption, &icon), 0);
                 EXPECT_EQ(manager::TakeBstr(caption), "Our items");
               });
}

}  // namespace
}  // namespace qor::test
