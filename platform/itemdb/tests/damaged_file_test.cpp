// Files changed by another tool: values of a kind or size the library never writes (a file's checks are its own
// tables' checks, which such a tool need not keep) are read without fault and without loss of the rest.
#include <sqlite3.h>

#include <string>
#include <vector>

#include "itemdb_fixture.h"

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

}  // namespace
}  // namespace qor::itemdb::test
