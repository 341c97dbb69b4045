// Files changed by another tool: values of a kind or size the library never writes (a file's checks are its own
// tables' checks, which such a tool need not keep) are read without fault and without loss of the rest.
#include <sqlite3.h>

#include <string>
#include <vector>

#include "itemdb_fixture.h"
#include "support/damaged_page.h"

namespace qor::itemdb::test {
namespace {

class DamagedFile : public SampleTest {
 protected:
  // Runs the statements on the closed file with its checks off, then opens it again for writing.
  void Damage(const std::string& sql) {
    db.reset();
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    char* error = nullptr;
    const int result = sqlite3_exec(raw, ("PRAGMA ignore_check_constraints = ON; " + sql).c_str(), nullptr, nullptr,
                                    &error);
    const std::string why = error != nullptr ? error : "";
    sqlite3_free(error);
    sqlite3_close(raw);
    ASSERT_EQ(result, SQLITE_OK) << why;
    db = OpenB(path, 0);
    ASSERT_NE(db, nullptr);
  }

  std::vector<std::string> OwnerCodes() {
    std::vector<std::string> codes;
    EXPECT_EQ(db->EnumerateTypes(
                  [](const ItemOwnerCodeEntry* e, void* context) {
                    static_cast<std::vector<std::string>*>(context)->push_back(e->code);
                    return 1;
                  },
                  &codes),
              kItemDbOk);
    return codes;
  }
};

// An owner code stored empty (or null, where the table lets it) is no code: the record has none, the database
// none, and the list of known codes leaves it out.
TEST_F(DamagedFile, EmptyOwnerCodesReadAsNone) {
  const std::vector<std::string> before = OwnerCodes();
  const int item = IdOf("VPH0000-0005");
  Damage("INSERT INTO owner_codes (code, name) VALUES (X'', 'empty'), (NULL, 'null');"
         "UPDATE records SET owner_code = X'' WHERE id = " + std::to_string(item) + ";"
         "UPDATE database_info SET owner_code = X''");
  EXPECT_EQ(OwnerCodes(), before);
  ASSERT_EQ(db->GoToRecord(item), kItemDbOk);
  EXPECT_EQ(TextOf(*db, &ItemRecordset::GetOwnerCode), std::string(4, '\0'));  // four bytes, none set
  char code[4] = {'x', 'x', 'x', 'x'};
  BSTR caption = nullptr;
  int icon = 0;
  ASSERT_EQ(db->GetDatabaseDefaults(code, &caption, &icon), kItemDbOk);
  Take(caption);
  EXPECT_EQ(std::string(code, 4), std::string(4, '\0'));
}

// A page of the records table zeroed, as a disk error leaves it (the 400 items added make the table span many
// pages; the page holding the 200th is spoiled). The file opens (its layout is whole), but the check every caller
// makes of a database it opened (CheckState, at every level) finds it damaged, and so does the database's own
// check; a walk that passes the page answers that the file is damaged, never a shorter list that looks whole. A
// sound file passes the check.
TEST_F(DamagedFile, AZeroedPageIsFoundByTheCheckAndNoWalkComesOutShorter) {
  constexpr int kGroup = 2;  // "Rectangular ducts"
  constexpr int kFirst = 1000;
  EXPECT_EQ(db->CheckState(0), kItemDbOk);
  db.reset();
  ASSERT_EQ(qor::test::AddPlainItems(path, kGroup, kFirst, 400), "");
  ASSERT_NE(qor::test::ZeroPageHoldingRow(path, "records", kFirst + 199), 0u);
  db = OpenB(path, 0);
  ASSERT_NE(db, nullptr) << "the layout is whole: the file opens";
  EXPECT_EQ(db->CheckState(0), kItemDbDamaged);
  EXPECT_EQ(db->CheckState(4), kItemDbDamaged);
  char report[256] = {};
  EXPECT_EQ(db->Maintenance(report), kItemDbDamaged) << report;
  int walked = 0;
  const int result = db->EnumerateItems(
      kGroup, [](ItemRecordset*, void* count) { return ++*static_cast<int*>(count), 0; }, &walked, 0, 1);
  EXPECT_EQ(result, kItemDbDamaged) << walked << " items walked";
}

// The import of an item by its mask makes the item's groups in the target; a group missing from the file, or groups
// whose parents run in a circle, end the path there. In the sample, item 7 ("VPH0000-0005") stands in group 2 under
// group 1 at the top.
struct GroupPathCase {
  const char* name;
  const char* damage;
  std::vector<std::string> path;  // the names of the item's groups in the target, from the top
};

class DamagedGroupPath : public DamagedFile, public ::testing::WithParamInterface<GroupPathCase> {};

TEST_P(DamagedGroupPath, ImportByMaskMakesTheGroupsThere) {
  Damage(GetParam().damage);
  db.reset();
  const std::string targetPath = dir / "target.mdb";
  Database target(Lib().newC(targetPath.c_str(), 0x5145));  // the export context: made empty
  ASSERT_NE(target, nullptr);
  ASSERT_EQ(target->ImportByMask("VPH0000-0005", path.c_str(), nullptr, nullptr), kItemDbOk);
  ASSERT_EQ(target->GoToItemById("VPH0000-0005"), kItemDbOk);
  std::vector<std::string> path;
  int parent = 0;
  ASSERT_EQ(target->GetParentId(&parent), kItemDbOk);
  for (; parent != 0; target->GetParentId(&parent)) {
    ASSERT_EQ(target->GoToRecord(parent), kItemDbOk);
    path.insert(path.begin(), TextOf(*target, &ItemRecordset::GetName));
  }
  EXPECT_EQ(path, GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(
    Itemdb, DamagedGroupPath,
    ::testing::Values(GroupPathCase{"whole", "SELECT 1", {"Duct types", "Rectangular ducts"}},
                      GroupPathCase{"item_parent_missing", "UPDATE records SET parent_id = 999999 WHERE id = 7", {}},
                      GroupPathCase{"group_parent_missing", "UPDATE records SET parent_id = 999999 WHERE id = 2",
                                    {"Rectangular ducts"}},
                      GroupPathCase{"parents_in_a_circle", "UPDATE records SET parent_id = 2 WHERE id = 1",
                                    {"Duct types", "Rectangular ducts"}}),
    [](const ::testing::TestParamInfo<GroupPathCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qor::itemdb::test
