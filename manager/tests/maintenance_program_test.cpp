// qorMGR run by a script: a new database version stored from the version dialog closes the database and ends the
// program; the next open reads the new version.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/profile_folder.h"
#include "support/program_run.h"
#include "support/temp_dir.h"
#include "scene/item_recordset.h"
#include "win/module.h"

namespace qor::test {
namespace {

TEST(ManagerMaintenanceProgram, ANewVersionIsStoredAndEndsTheProgram) {
  ScopedProfileFolder profile;
  TempDir scratch;
  const std::string database = scratch / "items.mdb";
  std::filesystem::copy_file(BinDir() + "/QOR_V.MDB", database);
  // Any window the program still had would take the next step; there is none after the version.
  const std::string script = scratch.Write("run.ui", "command 32843\ndialog 189\nset 1106 7\nclick IDOK\ncommand 32843\n");
  ScopedVariable scriptVariable("QOR_UI_SCRIPT", script.c_str());
  ScopedVariable transcriptVariable("QOR_UI_TRANSCRIPT", (scratch / "run.txt").c_str());
  ProgramRun run = RunProgram(BinDir() + "/qorMGR", {database}, scratch);
  const std::string transcript = scratch.Read("run.txt");
  EXPECT_EQ(run.exitCode, 0) << run.err << transcript;
  EXPECT_NE(transcript.find("ended 189 1"), std::string::npos) << transcript;
  EXPECT_EQ(transcript.find("dialog 189", transcript.find("ended 189 1")), std::string::npos)
      << "the program ended with the version: " << transcript;

  HMODULE library = ::LoadLibraryA("qorDBase.dll");
  ASSERT_NE(library, nullptr);
  auto open = reinterpret_cast<Qor7rsNewBFn>(::GetProcAddress(library, "qor7rs_new_b"));
  auto close = reinterpret_cast<Qor7rsDeleteFn>(::GetProcAddress(library, "qor7rs_delete"));
  ItemRecordset* db = open(database.c_str(), "", 1, 0);
  ASSERT_NE(db, nullptr);
  int version = 0;
  EXPECT_EQ(db->GetVersion(&version), 0);
  EXPECT_EQ(version, 7);
  close(db);
  ::FreeLibrary(library);
}

}  // namespace
}  // namespace qor::test
