// qorMGR's colour change as a user runs it (QOR_UI_SCRIPT) on a copy of QOR_V.MDB: by layer and white swapped for
// an item trade places in its definition, each entity mapped once from its colour before the change.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "colour_lists.h"
#include "program_database.h"
#include "support/profile_folder.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace qor::test {
namespace {

// The colours of the entities of the item's definition A, as the file holds them.
std::vector<int> ColoursOfA(const std::string& path, const char* itemId) {
  HeldDatabase file(path);
  std::vector<int> colours;
  if (file.get() == nullptr || file.get()->GoToItemById(itemId) != 0) return colours;
  BSTR block = nullptr;
  file.get()->GetDefinitionA(&block);
  for (const manager::EntityColour& e : manager::EntityColours(reinterpret_cast<const resbuf_16*>(block))) {
    colours.push_back(e.colour);
  }
  SysFreeString(block);
  return colours;
}

TEST(ManagerColourProgram, SwappedColoursTradePlaces) {
  ScopedProfileFolder profile;
  TempDir files;
  TempDir scratch;
  const std::string database = files / "ducts.mdb";
  std::filesystem::copy_file(BinDir() + "/QOR_V.MDB", database);
  const std::vector<int> before = ColoursOfA(database, "VPH0000-0005");
  ASSERT_NE(std::count(before.begin(), before.end(), 256), 0);
  ASSERT_NE(std::count(before.begin(), before.end(), 7), 0);
  std::vector<int> expected = before;
  for (int& colour : expected) colour = colour == 256 ? 7 : colour == 7 ? 256 : colour;

  const std::string script =
      "select focus #0\nkey focus RIGHT\nselect focus \"Duct types\"\nkey focus RIGHT\n"
      "select focus \"Rectangular ducts\"\nkey focus RIGHT\nselect focus \"Straight duct, rectangular\"\n"
      "command 32829\ndialog 179\nselect 1000 \"By layer\"\nselect 1001 White\nselect 1000 White\n"
      "select 1001 \"By layer\"\nclick IDOK\n";
  ScopedVariable scriptVariable("QOR_UI_SCRIPT", scratch.Write("run.ui", script).c_str());
  ScopedVariable transcriptVariable("QOR_UI_TRANSCRIPT", (scratch / "run.txt").c_str());
  ProgramRun run = RunProgram(BinDir() + "/qorMGR", {database}, scratch);
  EXPECT_EQ(run.exitCode, 0) << run.err << scratch.Read("run.txt");
  EXPECT_EQ(ColoursOfA(database, "VPH0000-0005"), expected);
}

}  // namespace
}  // namespace qor::test
