// The host stand-in hands modules the discipline's database through its record (Export2D::OpenItemDatabase).
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "host/host_control.h"
#include "host_api/host_interface.h"
#include "itemdb_fixture.h"

extern "C" Export2D* GetExport2D();

namespace qor::itemdb::test {
namespace {

class HostDatabases : public ::testing::Test {
 protected:
  void SetUp() override {
    QorHostControl()->SetItemDatabaseOpener(nullptr);
    // A profile folder of our own, so that the user's databases are not found.
    setenv("QOR_PROFILE", profile.path().c_str(), 1);
    unsetenv("QOR_ITEMDB_V");
    unsetenv("QOR_ITEMDB_T");
    record = GetExport2D();
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->OpenItemDatabase, nullptr);
  }
  void TearDown() override {
    unsetenv("QOR_PROFILE");
    unsetenv("QOR_ITEMDB_V");
    unsetenv("QOR_ITEMDB_T");
  }

  static char Letter(ItemRecordset* db) {
    char code[4] = {};
    BSTR caption = nullptr;
    int icon = 0;
    EXPECT_EQ(db->GetDatabaseDefaults(code, &caption, &icon), kItemDbOk);
    SysFreeString(caption);
    return code[0];
  }

  qor::test::TempDir profile;
  Export2D* record = nullptr;
};

TEST_F(HostDatabases, TheSampleDatabasesBesideTheHostAreHandedOutForReading) {
  for (char letter : {'V', 't', 'Z'}) {
    ItemRecordset* db = record->OpenItemDatabase(letter);
    ASSERT_NE(db, nullptr) << letter;
    EXPECT_EQ(Letter(db), std::toupper(letter));
    EXPECT_EQ(db->AddNewItem(0, kItemTableGroup), kItemDbReadOnly);
    EXPECT_EQ(db->Release(), kItemDbOk);  // the module ends its use; the object is freed
  }
  EXPECT_EQ(record->OpenItemDatabase('X'), nullptr);
  EXPECT_EQ(record->OpenItemDatabase('?'), nullptr);
}

TEST_F(HostDatabases, TheUsersOwnDatabasesComeFirst) {
  qor::test::TempDir dir;
  std::filesystem::create_directories(profile / "DAT");
  // The profile's database of the letter 'V' is a copy of the heating database: its code tells them apart.
  std::filesystem::copy_file(qor::test::BinDir() + "/QOR_T.MDB", profile / "DAT/QOR_V.MDB");
  ItemRecordset* db = record->OpenItemDatabase('V');
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(Letter(db), 'T');
  db->Release();
  // A path in the environment comes before both.
  std::filesystem::copy_file(qor::test::BinDir() + "/QOR_Z.MDB", dir / "sewer.mdb");
  setenv("QOR_ITEMDB_V", (dir / "sewer.mdb").c_str(), 1);
  db = record->OpenItemDatabase('V');
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(Letter(db), 'Z');
  db->Release();
}

TEST_F(HostDatabases, AnOpenerSetByTheHostsUserIsAskedInstead) {
  char asked = 0;
  QorHostControl()->SetItemDatabaseOpener([&](char letter) {
    asked = letter;
    return static_cast<ItemRecordset*>(nullptr);
  });
  EXPECT_EQ(record->OpenItemDatabase('V'), nullptr);
  EXPECT_EQ(asked, 'V');
  QorHostControl()->SetItemDatabaseOpener(nullptr);
}

}  // namespace
}  // namespace qor::itemdb::test
