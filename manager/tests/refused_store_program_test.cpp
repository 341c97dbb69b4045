// qorMGR's item property frame when the database refuses a store (QOR_UI_SCRIPT): another program holds the file
// locked for writing, so the rename cannot be written. The user is told why, the frame stays on the record with the
// edit (Escape then drops it), and the file keeps its records.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program_database.h"
#include "support/profile_folder.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace qor::test {
namespace {

TEST(ManagerRefusedStoreProgram, TheUserIsToldAndTheEditStaysInTheFrame) {
  ScopedProfileFolder profile;
  TempDir files;
  TempDir scratch;
  const std::string database = files / "ducts.mdb";
  std::filesystem::copy_file(BinDir() + "/QOR_V.MDB", database);
  const std::vector<std::string> before = DatabaseRows(database);
  // Enter is refused and told; the frame still holds the edit (the name box still takes keys), and Escape drops
  // it; nothing is asked when the main window closes.
  const std::string script =
      "select focus #0\nkey focus RIGHT\nselect focus \"Duct types\"\nkey focus RIGHT\n"
      "select focus \"Rectangular ducts\"\nkey focus RIGHT\nselect focus \"Straight duct, rectangular\"\n"
      "command 32781\nwindow \"caption:Item properties: item\"\n"
      "set 1004 \"Straight duct, rectangular, galvanised\"\nkey 1004 ENTER\nmessagebox YES\n"
      "messagebox OK \"The changes were not stored: the item database could not write the record\"\n"
      "window \"caption:Item properties: item\"\nkey 1004 END\nkey 1004 ESC\n";
  HeldDatabase other(database);
  ASSERT_TRUE(other.Hold());
  ScopedVariable scriptVariable("QOR_UI_SCRIPT", scratch.Write("run.ui", script).c_str());
  ScopedVariable transcriptVariable("QOR_UI_TRANSCRIPT", (scratch / "run.txt").c_str());
  ProgramRun run = RunProgram(BinDir() + "/qorMGR", {database}, scratch);
  other.Let();
  const std::string transcript = scratch.Read("run.txt");
  EXPECT_EQ(run.exitCode, 0) << run.err << transcript;
  EXPECT_NE(transcript.find("press Escape to discard them.\" [OK] error"), std::string::npos) << transcript;
  EXPECT_EQ(transcript.find("Store the changes?", transcript.find("step key 1004 ESC")), std::string::npos)
      << "Escape dropped the edit: " << transcript;
  EXPECT_EQ(DatabaseRows(database), before);
}

}  // namespace
}  // namespace qor::test
