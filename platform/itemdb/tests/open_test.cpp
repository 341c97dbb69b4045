// Making and freeing database objects through the library's exports: modes, passwords, files that are no
// databases, transfer contexts, and a database open for reading only.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "item_database.h"
#include "itemdb_fixture.h"
#include "win/gdi.h"
#include "win/imagelist.h"
#include "win/resource.h"

namespace qor::itemdb::test {
namespace {

std::string FileBytes(const std::string& path) { return qor::test::TempDir().Read(path); }

TEST(Exports, AreAllThere) {
  const Library& lib = Lib();
  ASSERT_NE(lib.module, nullptr);
  EXPECT_NE(lib.newB, nullptr);
  EXPECT_NE(lib.newC, nullptr);
  EXPECT_NE(lib.newA, nullptr);
  EXPECT_NE(lib.destroy, nullptr);
  ASSERT_NE(lib.smallImages, nullptr);
  ASSERT_NE(lib.largeImages, nullptr);
  // Found by the name callers use on the original platform too.
  EXPECT_EQ(LoadLibraryA("qorDBase.dll"), lib.module);
  FreeLibrary(lib.module);
}

TEST(Exports, ImageListsCarryTheIconsOfTheResourceModule) {
  qor::test::TempDir dir;
  std::filesystem::copy_file(qor::test::BinDir() + "/QOR_V.MDB", dir / "v.mdb");
  Database db = OpenB(dir / "v.mdb", 1);
  ASSERT_NE(db, nullptr);
  const ItemImageListObject* images = Lib().smallImages;
  EXPECT_EQ(db->GetSmallImageList(), images);
  EXPECT_EQ(db->GetLargeImageList(), Lib().largeImages);
  EXPECT_EQ(images->reserved, 0u);
  EXPECT_EQ(images->iconSize, 16);
  EXPECT_EQ(Lib().largeImages->iconSize, 32);
  ASSERT_GT(images->count, 0);
  ASSERT_NE(db->GetResourceModule(), nullptr);
  // The image index of an icon is its place in the lists; an icon the module lacks has none.
  int index = db->GetImageIndex(7003);
  ASSERT_GE(index, 0);
  EXPECT_EQ(images->icons[index].iconId, 7003);
  EXPECT_EQ(db->GetImageIndex(4999), -1);
  // The lists hold every icon numbered in the disciplines' ranges (0-499, 5000-9999) and the system's own
  // (32500-32767), from the lowest: what asking the resource module for each number finds.
  std::vector<int> probed;
  for (int id = 0; id <= 65535; ++id) {
    const bool inRange = id <= 499 || (id >= 5000 && id <= 9999) || (id >= 32500 && id <= 32767);
    if (inRange && FindResourceA(db->GetResourceModule(), MAKEINTRESOURCEA(static_cast<WORD>(id)), RT_GROUP_ICON)) {
      probed.push_back(id);
    }
  }
  ASSERT_EQ(static_cast<int>(probed.size()), images->count);
  for (int i = 0; i < images->count; ++i) EXPECT_EQ(images->icons[i].iconId, probed[static_cast<std::size_t>(i)]);
  // The handles are image lists of those icons, at their sizes.
  ASSERT_NE(images->handle, nullptr);
  ASSERT_NE(Lib().largeImages->handle, nullptr);
  EXPECT_EQ(ImageList_GetImageCount(images->handle), images->count);
  EXPECT_EQ(ImageList_GetImageCount(Lib().largeImages->handle), images->count);
  int width = 0, height = 0;
  EXPECT_TRUE(ImageList_GetIconSize(images->handle, &width, &height));
  EXPECT_EQ(width, 16);
  EXPECT_TRUE(ImageList_GetIconSize(Lib().largeImages->handle, &width, &height));
  EXPECT_EQ(height, 32);
  // The picture of the air-duct discipline's icon: a blue disc with a white square in its middle.
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(16, 16, 1, 32, nullptr);  // a colour bitmap (a memory DC starts monochrome)
  HGDIOBJ old = SelectObject(dc, bitmap);
  ASSERT_TRUE(ImageList_Draw(images->handle, db->GetImageIndex(7000), dc, 0, 0, ILD_NORMAL));
  EXPECT_EQ(GetPixel(dc, 8, 2), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 8, 8), RGB(255, 255, 255));
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  EXPECT_EQ(db->GetImageIndex(-1), -1);
  char caption[64] = {};
  EXPECT_GT(LoadStringA(db->GetResourceModule(), 7003, caption, sizeof caption), 0);
  EXPECT_STREQ(caption, "Duct bend");
}

TEST(Exports, NewAMakesNothing) { EXPECT_EQ(Lib().newA(), nullptr); }

class OpenTest : public SampleTest {};

TEST_F(OpenTest, AFileThatIsNoDatabaseIsRefusedAndLeftAsItIs) {
  db.reset();
  std::string sample = dir.Read(path);
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case kCases[] = {
      {"a text file", "LINE\r\n0\r\nthis is no database\r\n"},
      {"an empty file", ""},
      {"a database cut short", sample.substr(0, 1000)},
      {"a database with its header spoiled", "XQLite format 3" + sample.substr(15)},
  };
  for (const Case& c : kCases) {
    std::string file = dir.Write("broken.mdb", c.bytes);
    for (int mode : {0, 1}) EXPECT_EQ(Lib().newB(file.c_str(), nullptr, mode, 256), nullptr) << c.what;
    EXPECT_EQ(dir.Read("broken.mdb"), c.bytes) << c.what;
  }
  EXPECT_EQ(Lib().newB((dir / "missing.mdb").c_str(), nullptr, 0, 256), nullptr);
  EXPECT_FALSE(std::filesystem::exists(dir / "missing.mdb"));
  EXPECT_EQ(Lib().newB(dir.path().c_str(), nullptr, 1, 256), nullptr);  // a folder
  EXPECT_EQ(Lib().newB(nullptr, nullptr, 1, 256), nullptr);
  EXPECT_EQ(Lib().newB(path.c_str(), nullptr, 2, 256), nullptr);  // no such mode
}

TEST_F(OpenTest, AnSqliteFileOfAnotherKindIsRefused) {
  db.reset();
  std::string other = dir / "other.db";
  {
    Connection c(other, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    c.Exec("CREATE TABLE records (id INTEGER PRIMARY KEY, name TEXT)");
  }
  EXPECT_EQ(Lib().newB(other.c_str(), nullptr, 0, 256), nullptr);
}

// A file of ours that lacks a table or a column of the layout (another tool dropped it) is refused in every mode
// and by the transfers' open, and left as it is: nothing would store into it. One that only gained a table or a
// column opens.
TEST_F(OpenTest, AFileLackingATableOrAColumnIsRefused) {
  db.reset();
  const std::string sample = dir.Read(path);
  struct Case {
    const char* what;
    const char* sql;
    bool opens;
  };
  const Case kCases[] = {
      {"no products table", "DROP TABLE products", false},
      {"no definitions table", "DROP TABLE definitions", false},
      {"neither", "DROP TABLE products; DROP TABLE definitions", false},
      {"no owner codes table", "DROP TABLE owner_codes", false},
      {"no comment column", "ALTER TABLE records DROP COLUMN comment", false},
      {"no table text column", "DROP INDEX products_by_item; ALTER TABLE products DROP COLUMN table_text", false},
      {"a table more", "CREATE TABLE notes (text TEXT)", true},
      {"a column more", "ALTER TABLE records ADD COLUMN note TEXT", true},
  };
  const int import = [&] {
    Database sampleDb = OpenB(path, 1);
    return sampleDb != nullptr ? sampleDb->GetTransferContext(1, 256) : 0;
  }();
  ASSERT_NE(import, 0);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string file = dir.Write("changed.mdb", sample);
    {
      Connection changed(file, SQLITE_OPEN_READWRITE);
      changed.Exec(c.sql);
    }
    const std::string bytes = dir.Read("changed.mdb");
    for (int mode : {0, 1}) {
      Database opened(Lib().newB(file.c_str(), nullptr, mode, 256));
      EXPECT_EQ(opened != nullptr, c.opens) << "mode " << mode;
    }
    Database source(Lib().newC(file.c_str(), import));
    EXPECT_EQ(source != nullptr, c.opens);
    source.reset();
    EXPECT_EQ(dir.Read("changed.mdb"), bytes);
  }
}

TEST_F(OpenTest, WindowsStylePathsWork) {
  db.reset();
  std::string windows = path;
  for (char& c : windows) c = c == '/' ? '\\' : c;
  windows.replace(windows.size() - 9, 9, "qor_v.mdb");  // another letter case of QOR_V.MDB
  Database again = OpenB(windows, 1);
  EXPECT_NE(again, nullptr);
}

TEST_F(OpenTest, ReadOnlyObjectRefusesEveryChangeAndTheFileStaysTheSame) {
  db.reset();
  std::string before = FileBytes(path);
  Database ro = OpenB(path, 1);
  ASSERT_NE(ro, nullptr);
  ASSERT_EQ(ro->GoToItemById("VPH0000-0005"), kItemDbOk);
  EXPECT_EQ(ro->Edit(kItemTableItem), kItemDbReadOnly);
  EXPECT_EQ(ro->Edit(kItemTableDefinitions), kItemDbReadOnly);
  EXPECT_EQ(ro->SetName("changed"), kItemDbReadOnly);
  EXPECT_EQ(ro->AddNewItem(0, kItemTableGroup), kItemDbReadOnly);
  EXPECT_EQ(ro->AddNew(kItemTableCodeLists), kItemDbReadOnly);
  EXPECT_EQ(ro->Update(kItemTableItem), kItemDbReadOnly);
  EXPECT_EQ(ro->DeleteItem(), kItemDbReadOnly);
  EXPECT_EQ(ro->Delete(kItemTableProducts), kItemDbReadOnly);
  EXPECT_EQ(ro->SetVersion(5), kItemDbReadOnly);
  EXPECT_EQ(ro->SetDatabaseText("x"), kItemDbReadOnly);
  EXPECT_EQ(ro->SetDiscipline('T', 6000), kItemDbReadOnly);
  EXPECT_EQ(ro->ChangeColour(1, "*", 256, 1), kItemDbReadOnly);
  EXPECT_EQ(ro->RepairDefinition(0), kItemDbReadOnly);
  EXPECT_EQ(ro->PropagateOwnerCode(1, "VXX"), kItemDbReadOnly);
  EXPECT_EQ(ro->DeleteProductCode(1), kItemDbReadOnly);
  EXPECT_EQ(ro->ImportByMask("*", path.c_str(), nullptr, nullptr), kItemDbReadOnly);
  // Reading goes on as before.
  EXPECT_EQ(TextOf(*ro, &ItemRecordset::GetName), "Straight duct, rectangular");
  char maintenance[256] = {};
  EXPECT_EQ(ro->Maintenance(maintenance), kItemDbOk);
  ro.reset();
  EXPECT_EQ(FileBytes(path), before);
}

TEST_F(OpenTest, ModeZeroOnAFileThatCannotBeWrittenFailsAndModeOneOpensIt) {
  db.reset();
  using std::filesystem::perms;
  std::filesystem::permissions(path, perms::owner_read | perms::group_read | perms::others_read);
  std::filesystem::permissions(dir.path(), perms::owner_all | perms::others_read | perms::others_exec);
  // Read-only to everyone: the superuser too gets it for reading only, as the file's attribute says.
  EXPECT_EQ(OpenB(path, 0), nullptr);
  EXPECT_NE(OpenB(path, 1), nullptr);
  // Writable by its owner again: mode 0 opens it.
  std::filesystem::permissions(path, perms::owner_read | perms::owner_write);
  EXPECT_NE(OpenB(path, 0), nullptr);
}

TEST(Password, OpensOnlyWithTheOneItWasMadeWith) {
  qor::test::TempDir dir;
  NewDatabase values;
  values.name = "locked";
  values.password = "k";
  ASSERT_TRUE(ItemDatabase::Create(dir / "locked.mdb", values, nullptr));
  EXPECT_EQ(Lib().newB((dir / "locked.mdb").c_str(), nullptr, 0, 256), nullptr);
  EXPECT_EQ(Lib().newB((dir / "locked.mdb").c_str(), "x", 0, 256), nullptr);
  Database locked = OpenB(dir / "locked.mdb", 0, "k");
  EXPECT_NE(locked, nullptr);

  values.password.reset();
  ASSERT_TRUE(ItemDatabase::Create(dir / "open.mdb", values, nullptr));
  EXPECT_NE(OpenB(dir / "open.mdb", 1), nullptr);
  EXPECT_NE(OpenB(dir / "open.mdb", 1, ""), nullptr);
  EXPECT_EQ(OpenB(dir / "open.mdb", 1, "k"), nullptr);
}

TEST_F(OpenTest, TransferContextsOpenTheOtherDatabase) {
  int import = db->GetTransferContext(1, 256);
  int exportTo = db->GetTransferContext(0, 256);
  EXPECT_NE(import, exportTo);
  EXPECT_EQ(db->GetTransferContext(7, 256), 0);

  // Export: a missing file is made, empty.
  std::string target = dir / "export.mdb";
  Database made(Lib().newC(target.c_str(), exportTo));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->CheckState(0), kItemDbOk);
  EXPECT_EQ(made->MoveFirst(), kItemDbOk);
  EXPECT_TRUE(made->IsEOF());
  EXPECT_EQ(made->AddNewItem(0, kItemTableGroup), kItemDbOk);  // open for writing
  made.reset();

  // Import: opened for reading only.
  Database source(Lib().newC(path.c_str(), import));
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->CheckState(4), kItemDbOk);
  EXPECT_EQ(source->AddNewItem(0, kItemTableGroup), kItemDbReadOnly);

  EXPECT_EQ(Lib().newC(path.c_str(), 12345), nullptr);
  EXPECT_EQ(Lib().newC((dir / "missing.mdb").c_str(), import), nullptr);
  // A file there that is no database is not made over.
  std::string text = dir.Write("notes.mdb", "notes");
  EXPECT_EQ(Lib().newC(text.c_str(), exportTo), nullptr);
  EXPECT_EQ(dir.Read("notes.mdb"), "notes");
}

TEST_F(OpenTest, DatabaseWideValues) {
  char code[4] = {'x', 'x', 'x', 'x'};
  BSTR caption = nullptr;
  int icon = 0;
  ASSERT_EQ(db->GetDatabaseDefaults(code, &caption, &icon), kItemDbOk);
  EXPECT_EQ(std::string(code, 4), std::string("VPH\0", 4));
  EXPECT_EQ(Take(caption), "Air ducts");
  EXPECT_EQ(icon, 7000);
  EXPECT_STREQ(db->GetDatabaseName(), "QOR_V");

  int version = 0;
  EXPECT_EQ(db->GetVersion(&version), kItemDbOk);
  EXPECT_EQ(version, 1);
  EXPECT_EQ(db->SetVersion(0), kItemDbInvalidArgument);
  EXPECT_EQ(db->SetVersion(100), kItemDbInvalidArgument);
  EXPECT_EQ(db->SetVersion(7), kItemDbOk);
  EXPECT_EQ(db->SetDatabaseText("Ducts \x9A"
                                "koda"),
            kItemDbOk);
  EXPECT_EQ(db->SetDiscipline('T', 7000), kItemDbInvalidArgument);  // letter and number go together
  EXPECT_EQ(db->SetDiscipline('T', 6000), kItemDbOk);
  db.reset();
  db = OpenB(path, 1);
  EXPECT_EQ(db->GetVersion(&version), kItemDbOk);
  EXPECT_EQ(version, 7);
  ASSERT_EQ(db->GetDatabaseDefaults(code, &caption, &icon), kItemDbOk);
  EXPECT_EQ(code[0], 'T');
  EXPECT_EQ(Take(caption),
            "Ducts \x9A"
            "koda");
  EXPECT_EQ(icon, 6000);

  const ItemFieldInfo* id = db->GetFieldInfo(kItemFieldItemId);
  ASSERT_NE(id, nullptr);
  EXPECT_EQ(id->maxLength, 12);
  EXPECT_EQ(db->GetFieldInfo(kItemFieldOwnerCode)->maxLength, 4);
  EXPECT_EQ(db->GetFieldInfo(99), nullptr);
}

}  // namespace
}  // namespace qor::itemdb::test
