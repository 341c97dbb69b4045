// qorMGR's colour change as a user runs it (QOR_UI_SCRIPT) on a copy of QOR_V.MDB: by layer and white swapped for
// an item, for a group of items and for the group of groups above it. Each entity of every definition (A to D) of
// every item of the selection is mapped once from its colour before the change, so the two colours trade places;
// the items outside the selection keep theirs, and the end is told with the count of the items treated.
//
// Over a group of 2,000 items the change is committed 500 items to a transaction: the file, read meanwhile by
// another program, only ever holds whole transactions, and a run killed in the middle loses nothing: each item has
// its old colours or its new ones, in every definition.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <set>
#include <thread>
#include <map>
#include <string>
#include <vector>

#include "bstr_text.h"
#include "colour_change_walk.h"
#include "colour_lists.h"
#include "peer_program_fixture.h"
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
                               "select 1000 White\nselect 1001 \"By layer\"\nclick IDOK\n"
                               "messagebox OK \"The colour change is done\"\n";
    ScopedVariable scriptVariable("QOR_UI_SCRIPT", scratch.Write("run.ui", script).c_str());
    ScopedVariable transcriptVariable("QOR_UI_TRANSCRIPT", (scratch / "run.txt").c_str());
    ProgramRun run = RunProgram(BinDir() + "/qorMGR", {database}, scratch);
    const std::string transcript = scratch.Read("run.txt");
    EXPECT_EQ(run.exitCode, 0) << run.err << transcript;
    EXPECT_NE(transcript.find("(items treated: " + std::to_string(selected) + ")"), std::string::npos) << transcript;
    EXPECT_EQ(ItemColours(database), expected);
  }
}

}  // namespace
}  // namespace qor::test

namespace qor::test {
namespace {

constexpr int kManyItems = 2000;
constexpr char kSourceItem[] = "VPH0000-0005";  // lines by layer, connection lines in white

// The bytes of a byte array the library gave, which is destroyed.
std::string TakeBytes(SAFEARRAY* array) {
  if (array == nullptr) return {};
  void* data = nullptr;
  SafeArrayAccessData(array, &data);
  std::string bytes(static_cast<const char*>(data), array->rgsabound[0].cElements);
  SafeArrayUnaccessData(array);
  SafeArrayDestroy(array);
  return bytes;
}

// A copy of the sample with a top-level group "Many items" of kManyItems copies of the straight rectangular duct
// (its definitions A to D), the text IDs VMI0000-0001 on; the definition A they all have.
std::string AddManyItems(const std::string& path) {
  HeldDatabase file(path);
  ItemRecordset& db = *file.get();
  std::array<SAFEARRAY*, 4> definitions{};
  EXPECT_EQ(db.GoToItemById(kSourceItem), 0);
  for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(db.GetDefinitionBytes(slot, &definitions[slot]), 0);
  int group = 0;
  EXPECT_EQ(db.BeginTrans(), 0);
  EXPECT_EQ(db.AddNewItem(0, kItemTableGroup), 0);
  EXPECT_EQ(db.SetName("Many items"), 0);
  EXPECT_EQ(db.Update(kItemTableGroup), 0);
  EXPECT_EQ(db.GetRecordId(&group), 0);
  for (int i = 1; i <= kManyItems; ++i) {
    char id[16];
    std::snprintf(id, sizeof id, "VMI0000-%04d", i);
    db.AddNewItem(group, kItemTableItem);
    db.SetName(id);
    db.SetItemId(id);
    EXPECT_EQ(db.Update(kItemTableItem), 0) << id;
    db.Edit(kItemTableDefinitions);
    for (int slot = 0; slot < 4; ++slot) db.SetDefinition(slot, definitions[slot]);
    EXPECT_EQ(db.Update(kItemTableDefinitions), 0) << id;
  }
  EXPECT_EQ(db.CommitTrans(), 0);
  std::string first = TakeBytes(definitions[0]);
  for (int slot = 1; slot < 4; ++slot) SafeArrayDestroy(definitions[slot]);
  return first;
}

// How many items' definitions A differ from the bytes given, as another program reading the file sees them.
int ChangedItems(const std::string& path, const std::string& before) {
  sqlite3* db = nullptr;
  int changed = -1;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT count(*) FROM definitions JOIN records ON records.id = record_id "
                       "WHERE slot = 0 AND item_id LIKE 'VMI%' AND groups <> ?1",
                       -1, &count, nullptr);
    sqlite3_bind_blob(count, 1, before.data(), static_cast<int>(before.size()), SQLITE_STATIC);
    if (sqlite3_step(count) == SQLITE_ROW) changed = sqlite3_column_int(count, 0);
    sqlite3_finalize(count);
  }
  sqlite3_close(db);
  return changed;
}

// The items of the group whose colours are mixed: some definitions changed, others not (by layer and white swapped
// in all four, or in none).
std::vector<std::string> MixedItems(const std::string& path) {
  const auto all = ItemColours(path);
  const std::vector<std::vector<int>>& source = all.at(kSourceItem);
  std::vector<std::vector<int>> swapped = source;
  for (std::vector<int>& colours : swapped) {
    for (int& colour : colours) colour = colour == 256 ? 7 : colour == 7 ? 256 : colour;
  }
  std::vector<std::string> mixed;
  for (const auto& [id, colours] : all) {
    if (id.rfind("VMI", 0) == 0 && colours != source && colours != swapped) mixed.push_back(id);
  }
  return mixed;
}

constexpr char kSwapInManyItems[] =
    "select focus #0\nkey focus RIGHT\nselect focus \"Many items\"\ncommand 32829\ndialog 179\n"
    "select 1000 \"By layer\"\nselect 1001 White\nselect 1000 White\nselect 1001 \"By layer\"\nclick IDOK\n"
    "messagebox OK \"The colour change is done\"\n";

using ManyItemsColourProgram = PeerProgramFixture;

// The whole run: every item changed, told at the end; another program reading the file meanwhile only ever sees
// whole transactions of 500 items.
TEST_F(ManyItemsColourProgram, TheChangeIsCommittedInTransactionsOfItemsAndItsEndIsTold) {
  const std::string database = Copy("many.mdb");
  const std::string before = AddManyItems(database);
  ASSERT_EQ(ChangedItems(database, before), 0);
  std::unique_ptr<BackgroundProgram> manager = Start("a", {database}, kSwapInManyItems);
  std::set<int> seen;
  while (manager->Wait(0) == -2) {
    seen.insert(ChangedItems(database, before));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const std::string transcript = TranscriptOf("a");
  EXPECT_EQ(manager->Wait(0), 0) << manager->Err() << transcript;
  EXPECT_NE(transcript.find("(items treated: " + std::to_string(kManyItems) + ")"), std::string::npos)
      << transcript;
  EXPECT_EQ(ChangedItems(database, before), kManyItems);
  EXPECT_TRUE(MixedItems(database).empty());
  for (int changed : seen) EXPECT_EQ(changed % kItemsPerColourTransaction, 0) << changed;
}

// Killed once a transaction is in the file: every item has its old colours or its new ones in every definition,
// the file holds whole transactions only, and it answers as a sound database.
TEST_F(ManyItemsColourProgram, ARunKilledInTheMiddleLosesNothing) {
  const std::string database = Copy("many.mdb");
  const std::string before = AddManyItems(database);
  std::unique_ptr<BackgroundProgram> manager = Start("a", {database}, kSwapInManyItems);
  int changed = 0;
  while (manager->Wait(0) == -2 && changed < kItemsPerColourTransaction) {
    changed = ChangedItems(database, before);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(manager->Signal(SIGKILL)) << "the run ended before it could be killed: " << TranscriptOf("a");
  EXPECT_EQ(manager->Wait(10000), -1);
  // (Read and write first: the reader takes back what the killed run had begun and not committed.)
  EXPECT_TRUE(MixedItems(database).empty());
  changed = ChangedItems(database, before);
  EXPECT_GE(changed, kItemsPerColourTransaction);
  EXPECT_EQ(changed % kItemsPerColourTransaction, 0) << changed;
  HeldDatabase file(database);
  ASSERT_NE(file.get(), nullptr);
  char report[256] = {};
  EXPECT_EQ(file.get()->Maintenance(report), 0) << report;
}

}  // namespace
}  // namespace qor::test
