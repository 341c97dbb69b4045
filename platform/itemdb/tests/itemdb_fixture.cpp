/*
 * Loads the library once, opens databases through its exports and gives each test its own copy of
 * a sample. Lib binds the exports at its first use, and OpenB wraps the object made in a pointer
 * whose deleter goes back to the same library. SampleTest::SetUp checks the binding before it
 * copies and opens, since OpenB calls the export without a check of its own. The text helpers free
 * the strings they are handed.
 */
#include "itemdb_fixture.h"

#include <filesystem>

namespace qor::itemdb::test {

const Library& Lib() {
  // Initialised on the first call, once even with several threads. The module is not unloaded
  // here, so the bound pointers stay usable for later deleters.
  static const Library library = [] {
    Library l;
    l.module = LoadLibraryA("qorDBase");
    // Leaves every export null; SampleTest::SetUp turns that into a failure.
    if (l.module == nullptr) return l;
    l.newB = reinterpret_cast<Qor7rsNewBFn>(GetProcAddress(l.module, "qor7rs_new_b"));
    l.newC = reinterpret_cast<Qor7rsNewCFn>(GetProcAddress(l.module, "qor7rs_new_c"));
    l.newA = reinterpret_cast<Qor7rsNewAFn>(GetProcAddress(l.module, "qor7rs_new_a"));
    l.destroy = reinterpret_cast<Qor7rsDeleteFn>(GetProcAddress(l.module, "qor7rs_delete"));
    l.smallImages = reinterpret_cast<ItemImageListObject*>(GetProcAddress(l.module, "SmallImageList"));
    l.largeImages = reinterpret_cast<ItemImageListObject*>(GetProcAddress(l.module, "LargeImageList"));
    return l;
  }();
  return library;
}

Database OpenB(const std::string& path, int mode, const char* password) {
  return Database(Lib().newB(path.c_str(), password, mode, 256));
}

std::string Take(BSTR text) {
  if (text == nullptr) return "<null>";
  // The string carries bytes, not wide characters, so its byte length is used; zero bytes inside
  // it are kept.
  std::string bytes(reinterpret_cast<const char*>(text), SysStringByteLen(text));
  SysFreeString(text);
  return bytes;
}

std::string TextOf(ItemRecordset& db, int (ItemRecordset::*getter)(BSTR*)) {
  BSTR text = nullptr;
  int result = (db.*getter)(&text);
  // The code goes into the text, so a failed comparison shows which error came back.
  if (result != kItemDbOk) return "<error " + std::to_string(result) + ">";
  return Take(text);
}

std::vector<int> AllRecordIds(ItemRecordset& db) {
  std::vector<int> ids;
  EXPECT_EQ(db.MoveFirst(), kItemDbOk);
  while (!db.IsEOF()) {
    int id = 0;
    EXPECT_EQ(db.GetRecordId(&id), kItemDbOk);
    ids.push_back(id);
    EXPECT_EQ(db.MoveNext(), kItemDbOk);
  }
  return ids;
}

void SampleTest::SetUp() {
  ASSERT_NE(Lib().newB, nullptr) << "qorDBase is not beside the tests";
  path = Copy('V');
  db = OpenB(path, 0);
  ASSERT_NE(db, nullptr);
}

std::string SampleTest::Copy(char letter) {
  std::string name = std::string("QOR_") + letter + ".MDB";
  std::string target = dir / name;
  std::filesystem::copy_file(qor::test::BinDir() + "/" + name, target,
                             std::filesystem::copy_options::overwrite_existing);
  return target;
}

int SampleTest::IdOf(const char* itemId) {
  int id = 0;
  // Expectations do not leave the function: after a failed search the id returned is not that of
  // the wanted item.
  EXPECT_EQ(db->GoToItemById(itemId), kItemDbOk) << itemId;
  EXPECT_EQ(db->GetRecordId(&id), kItemDbOk);
  return id;
}

}  // namespace qor::itemdb::test
