// The item database library as its callers see it: "qorDBase" loaded by name, objects made with its exports, and
// copies of the sample databases to work on.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host_api/item_recordset.h"
#include "host_api/resbuf.h"
#include "support/temp_dir.h"
#include "win/module.h"

namespace qor::itemdb::test {

// The library's exports, bound once per test program.
struct Library {
  HMODULE module = nullptr;
  Qor7rsNewBFn newB = nullptr;
  Qor7rsNewCFn newC = nullptr;
  Qor7rsNewAFn newA = nullptr;
  Qor7rsDeleteFn destroy = nullptr;
  ItemImageListObject* smallImages = nullptr;
  ItemImageListObject* largeImages = nullptr;
};
const Library& Lib();

struct DatabaseDeleter {
  void operator()(ItemRecordset* db) const { Lib().destroy(db); }
};
using Database = std::unique_ptr<ItemRecordset, DatabaseDeleter>;

Database OpenB(const std::string& path, int mode, const char* password = nullptr);

// The text of a system string handed out by the library, which is freed; "<null>" for none.
std::string Take(BSTR text);

// Reads a text field of the current record through a getter.
std::string TextOf(ItemRecordset& db, int (ItemRecordset::*getter)(BSTR*));

// The record ids a callback-less walk of the database gives (MoveFirst / MoveNext).
std::vector<int> AllRecordIds(ItemRecordset& db);

// A copy of a sample database ('V', 'T', 'Z') in a fresh folder, opened for writing.
class SampleTest : public ::testing::Test {
 protected:
  void SetUp() override;
  std::string Copy(char letter);
  int IdOf(const char* itemId);

  qor::test::TempDir dir;
  std::string path;
  Database db;
};

}  // namespace qor::itemdb::test
