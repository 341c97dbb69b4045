// qorMGR's colour change as a user runs it (QOR_UI_SCRIPT) on a copy of QOR_V.MDB: by layer and white swapped for
// an item, for a group of items and for the group of groups above it. Each entity of every definition (A to D) of
// every item of the selection is mapped once from its colour before the change, so the two colours trade places;
// the items outside the selection keep theirs.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bstr_text.h"
#include "colour_lists.h"
#include "program_database.h"
#include "support/profile_folder.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace qor::test {
namespace {

// Every item's colours, definition by definition (A to D), as the file holds them, by text ID.
std::map<std::string, std::vector<std::vector<int>>> ItemColours(const std::string& path) {
  std::map<std::string, std::vector<std::vector<int>>> items;
  HeldDatabase file(path);
  ItemRecordset* db = file.get();
  if (db == nullptr) return items;
  const char* all = "ID LIKE \"*\"";
  for (int found = db->FindFirst(all); found == 0; found = db->FindNext(all)) {
    BSTR id = nullptr;
    db->GetItemId(&id);
    std::vector<std::vector<int>>& definitions = items[manager::TakeBstr(id)];
    for (auto read : {&ItemRecordset::GetDefinitionA, &ItemRecordset::GetDefinitionB, &ItemRecordset::GetDefinitionC,
                      &ItemRecordset::GetDefinitionD}) {
      BSTR block = nullptr;
      (db->*read)(&block);
      std::vector<int>& colours = definitions.emplace_back();
      for (const manager::EntityColour& e : manager::EntityColours(reinterpret_cast<const resbuf_16*>(block))) {
        colours.push_back(e.colour);
      }
      SysFreeString(block);
    }
  }
  return items;
}

TEST(ManagerColourProgram, SwappedColoursTradePlaces) {
  struct Row {
    const char* name;
    const char* select;  // the tree's path to the selection
    const char* prefix;  // the text IDs of the items selected begin so
  };
  // In QOR_V.MDB the rectangular ducts are the items "VPH*", all under "Duct types" with the other duct families
  // ("VP*"); the air terminals ("VTO*") lie outside it.
  const Row rows[] = {
      {"an item",
       "select focus #0\nkey focus RIGHT\nselect focus \"Duct types\"\nkey focus RIGHT\n"
       "select focus \"Rectangular ducts\"\nkey focus RIGHT\nselect focus \"Straight duct, rectangular\"\n",
       "VPH0000-0005"},
      {"a group of items",
       "select focus #0\nkey focus RIGHT\nselect focus \"Duct types\"\nkey focus RIGHT\n"
       "select focus \"Rectangular ducts\"\n",
       "VPH"},
      {"a group of groups", "select focus #0\nkey focus RIGHT\nselect focus \"Duct types\"\n", "VP"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ScopedProfileFolder profile;
    TempDir files;
    TempDir scratch;
    const std::string database = files / "ducts.mdb";
    std::filesystem::copy_file(BinDir() + "/QOR_V.MDB", database);
    const auto before = ItemColours(database);
    auto expected = before;
    int selected = 0;
    int swapped = 0;  // entities whose colour changes: the sum over the selection's items of its 256s and 7s
    for (auto& [id, definitions] : expected) {
      if (id.rfind(row.prefix, 0) != 0) continue;
      ++selected;
      for (std::vector<int>& colours : definitions) {
        for (int& colour : colours) {
          if (colour != 256 && colour != 7) continue;
          colour = colour == 256 ? 7 : 256;
          ++swapped;
        }
      }
    }
    ASSERT_GT(selected, 0);
    ASSERT_GT(swapped, 0);
    ASSERT_LT(selected, static_cast<int>(before.size())) << "some items lie outside the selection";

    const std::string script = std::string(row.select) +
                               "command 32829\ndialog 179\nselect 1000 \"By layer\"\nselect 1001 White\n"
                               "select 1000 White\nselect 1001 \"By layer\"\nclick IDOK\n";
    ScopedVariable scriptVariable("QOR_UI_SCRIPT", scratch.Write("run.ui", script).c_str());
    ScopedVariable transcriptVariable("QOR_UI_TRANSCRIPT", (scratch / "run.txt").c_str());
    ProgramRun run = RunProgram(BinDir() + "/qorMGR", {database}, scratch);
    EXPECT_EQ(run.exitCode, 0) << run.err << scratch.Read("run.txt");
    EXPECT_EQ(ItemColours(database), expected);
  }
}

}  // namespace
}  // namespace qor::test
