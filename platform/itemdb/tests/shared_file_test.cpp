// Several objects, of this program and of others, on one file: a file another writer holds is told as busy (never as
// damaged or refused), whatever the operation, and leaves nothing half done; a new record whose id another object
// stored meanwhile is stored under the next free one.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "itemdb_fixture.h"
#include "sqlite_db.h"

namespace qor::itemdb::test {
namespace {

class SharedFile : public SampleTest {
 protected:
  // A second object on the same file, as another program has it.
  Database Other() { return OpenB(path, 0); }
};

// Another writer in the middle of a transaction: each operation that stores answers kItemDbBusy and changes
// nothing; once the writer is done, the same operation stores.
TEST_F(SharedFile, AWriteWhileAnotherWriterHoldsTheFileIsBusyAndChangesNothing) {
  const int straight = IdOf("VPH0000-0005");
  struct Case {
    const char* name;
    std::function<int(ItemRecordset&)> write;
  };
  const Case cases[] = {
      {"a record's fields",
       [&](ItemRecordset& on) {
         int result = on.GoToRecord(straight);
         if (result == kItemDbOk) result = on.Edit(kItemTableItem);
         if (result == kItemDbOk) result = on.SetName("renamed");
         return result == kItemDbOk ? on.Update(kItemTableItem) : result;
       }},
      {"a new group",
       [](ItemRecordset& on) {
         int result = on.AddNewItem(0, kItemTableGroup);
         if (result == kItemDbOk) result = on.SetName("new");
         return result == kItemDbOk ? on.Update(kItemTableGroup) : result;
       }},
      {"a colour change", [&](ItemRecordset& on) { return on.ChangeColour(straight, "*", 7, 1); }},
      {"a delete",
       [&](ItemRecordset& on) {
         const int result = on.GoToRecord(straight);
         return result == kItemDbOk ? on.DeleteItem() : result;
       }},
      {"a database-wide value", [](ItemRecordset& on) { return on.SetVersion(7); }},
      {"a commit of the caller's transaction",
       [](ItemRecordset& on) {
         int result = on.BeginTrans();
         if (result == kItemDbOk) result = on.SetDatabaseText("changed");
         if (result != kItemDbOk) {
           on.Rollback();
           return result;
         }
         return on.CommitTrans();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<int> records = AllRecordIds(*db);
    Database other = Other();
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(other->BeginTrans(), kItemDbOk);
    ASSERT_EQ(other->SetDatabaseText("the other's"), kItemDbOk);  // holds the file for writing
    EXPECT_EQ(c.write(*db), kItemDbBusy);
    EXPECT_EQ(other->Rollback(), kItemDbOk);
    EXPECT_EQ(AllRecordIds(*db), records);
    ASSERT_EQ(db->GoToRecord(straight), kItemDbOk);
    EXPECT_EQ(TextOf(*db, &ItemRecordset::GetName), "Straight duct, rectangular");
    EXPECT_EQ(c.write(*db), kItemDbOk) << "the writer is done";
    other.reset();
    db.reset();
    std::filesystem::copy_file(qor::test::BinDir() + "/QOR_V.MDB", path,
                               std::filesystem::copy_options::overwrite_existing);
    db = OpenB(path, 0);
    ASSERT_NE(db, nullptr);
  }
}

// A null open tells why in the thread's last error: a file another writer holds is busy, not damaged; the open
// waits two seconds for it first.
TEST_F(SharedFile, AnOpenThatFailsTellsWhy) {
  const std::string text = dir / "text.mdb";
  std::ofstream(text) << "not a database\n";
  const std::string readOnly = dir / "read-only.mdb";
  std::filesystem::copy_file(path, readOnly);
  ::chmod(readOnly.c_str(), 0444);
  Connection holder(path, SQLITE_OPEN_READWRITE);
  holder.Exec("BEGIN EXCLUSIVE");
  struct Case {
    const char* name;
    std::function<ItemRecordset*()> open;
    DWORD why;
  };
  const Case cases[] = {
      {"held, for writing", [&] { return Lib().newB(path.c_str(), nullptr, 0, 256); }, ERROR_SHARING_VIOLATION},
      {"held, for reading", [&] { return Lib().newB(path.c_str(), nullptr, 1, 256); }, ERROR_SHARING_VIOLATION},
      {"held, as an import's source",
       [&] { return Lib().newC(path.c_str(), db->GetTransferContext(1, 256)); }, ERROR_SHARING_VIOLATION},
      {"missing", [&] { return Lib().newB((dir / "none.mdb").c_str(), nullptr, 0, 256); }, ERROR_FILE_NOT_FOUND},
      {"no database", [&] { return Lib().newB(text.c_str(), nullptr, 0, 256); }, ERROR_INVALID_DATA},
      {"a password it does not want", [&] { return Lib().newB(readOnly.c_str(), "x", 1, 256); }, ERROR_INVALID_DATA},
      {"read only, for writing", [&] { return Lib().newB(readOnly.c_str(), nullptr, 0, 256); }, ERROR_ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::SetLastError(ERROR_SUCCESS);
    Database opened(c.open());
    EXPECT_EQ(opened, nullptr);
    EXPECT_EQ(::GetLastError(), c.why);
  }
  EXPECT_EQ(db->CheckState(0), kItemDbBusy) << "an object open before answers busy, not unusable";
  holder.Exec("ROLLBACK");
  EXPECT_EQ(db->CheckState(0), kItemDbOk);
  EXPECT_NE(OpenB(path, 0), nullptr);
}

// The import by mask meets a file another writer holds. Held at the start (the source, or this database for
// writing): kItemDbBusy at once, nothing asked, nothing copied, so that the caller can wait and call again. Taken
// in the middle (at the second item's question): the run ends there, the item copied before stays, and the count
// still comes (notice 31), then kItemDbBusy, not one "could not be copied" (28) for each item left.
TEST_F(SharedFile, AnImportByMaskMeetingAHeldFileIsBusy) {
  const std::string source = dir / "source.mdb";
  std::filesystem::copy_file(path, source);
  // The target lacks the two items the mask names.
  for (const char* itemId : {"VPH0000-0005", "VPH0000-0006"}) {
    ASSERT_EQ(db->GoToItemById(itemId), kItemDbOk);
    ASSERT_EQ(db->DeleteItem(), kItemDbOk);
  }
  struct Heard {
    std::vector<int> codes;
    std::function<void()> atSecondQuestion;
  };
  const auto listen = [](int code, LONG_PTR, LONG_PTR, void* heard) {
    auto* h = static_cast<Heard*>(heard);
    h->codes.push_back(code);
    const bool second = code == 21 && std::count(h->codes.begin(), h->codes.end(), 21) == 2;
    if (second && h->atSecondQuestion) h->atSecondQuestion();
    return code == 21 ? 1 : 0;
  };
  const char* mask = "VPH0000-000[56]";
  for (const std::string& held : {source, path}) {
    SCOPED_TRACE(held == source ? "the source, held for reading" : "this database, held for writing");
    Connection holder(held, SQLITE_OPEN_READWRITE);
    holder.Exec(held == source ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE");
    Heard heard;
    EXPECT_EQ(db->ImportByMask(mask, source.c_str(), listen, &heard), kItemDbBusy);
    EXPECT_TRUE(heard.codes.empty()) << "nothing asked";
    EXPECT_EQ(db->GoToItemById("VPH0000-0005"), kItemDbNotFound) << "nothing copied";
    holder.Exec("ROLLBACK");
  }
  Connection holder(path, SQLITE_OPEN_READWRITE);
  Heard heard;
  heard.atSecondQuestion = [&] { holder.Exec("BEGIN IMMEDIATE"); };
  EXPECT_EQ(db->ImportByMask(mask, source.c_str(), listen, &heard), kItemDbBusy);
  holder.Exec("ROLLBACK");
  EXPECT_EQ(heard.codes, (std::vector<int>{21, 32, 21, 31}));
  EXPECT_EQ(db->GoToItemById("VPH0000-0005"), kItemDbOk) << "the item before the hold stays";
  EXPECT_EQ(db->GoToItemById("VPH0000-0006"), kItemDbNotFound);
}

// A product exported onto a database another program is writing to (held for writing, or for reading too):
// kItemDbBusy before anything is reported or made, and the file keeps every byte, so that the caller can wait and
// call again; once it is free, the export replaces it. A file of the name that is no database is held by no one.
TEST_F(SharedFile, AProductExportOntoADatabaseAnotherWriterHoldsIsBusy) {
  const std::string target = dir / "product.mdb";
  std::filesystem::copy_file(path, target);
  const std::string bytes = dir.Read("product.mdb");
  std::vector<int> heard;
  const auto listen = [](int code, LONG_PTR, LONG_PTR, void* codes) {
    static_cast<std::vector<int>*>(codes)->push_back(code);
    return code == 21 ? 1 : 0;
  };
  for (const char* hold : {"BEGIN IMMEDIATE", "BEGIN EXCLUSIVE"}) {
    SCOPED_TRACE(hold);
    Connection holder(target, SQLITE_OPEN_READWRITE);
    holder.Exec(hold);
    EXPECT_EQ(db->ExportProduct("VZT-B", target.c_str(), listen, &heard), kItemDbBusy);
    EXPECT_TRUE(heard.empty()) << "nothing reported";
    EXPECT_FALSE(std::filesystem::exists(target + ".part")) << "nothing made";
    EXPECT_EQ(dir.Read("product.mdb"), bytes);
    holder.Exec("ROLLBACK");
  }
  EXPECT_EQ(db->ExportProduct("VZT-B", target.c_str(), listen, &heard), kItemDbOk);
  Database exported = OpenB(target, 1);
  ASSERT_NE(exported, nullptr);
  EXPECT_EQ(exported->GoToItemById("VPK0000-0001"), kItemDbOk) << "the spiral duct, the product's one item";
  EXPECT_EQ(exported->GoToItemById("VPH0000-0005"), kItemDbNotFound);

  const std::string text = dir.Write("text.mdb", "no database");
  EXPECT_EQ(db->ExportProduct("VZT-B", text.c_str(), listen, &heard), kItemDbOk);
  EXPECT_NE(dir.Read("text.mdb"), "no database");
}

// Two objects begin a new item each under one group before either stores: the record id known at once is the same
// for both. The second to store takes the next free id and the last place, and says so through GetRecordId.
TEST_F(SharedFile, ANewRecordWhoseIdWasTakenMeanwhileTakesTheNextOne) {
  Database other = Other();
  ASSERT_NE(other, nullptr);
  const int group = 2;
  ASSERT_EQ(db->AddNewItem(group, kItemTableItem), kItemDbOk);
  ASSERT_EQ(other->AddNewItem(group, kItemTableItem), kItemDbOk);
  int mine = 0;
  int theirs = 0;
  ASSERT_EQ(db->GetRecordId(&mine), kItemDbOk);
  ASSERT_EQ(other->GetRecordId(&theirs), kItemDbOk);
  ASSERT_EQ(mine, theirs) << "both were given the same id at first";
  ASSERT_EQ(other->SetItemId("VPH0000-0098"), kItemDbOk);
  ASSERT_EQ(other->SetName("theirs"), kItemDbOk);
  ASSERT_EQ(other->Update(kItemTableItem), kItemDbOk);
  ASSERT_EQ(db->SetItemId("VPH0000-0097"), kItemDbOk);
  ASSERT_EQ(db->SetName("mine"), kItemDbOk);
  ASSERT_EQ(db->Update(kItemTableItem), kItemDbOk);
  int stored = 0;
  ASSERT_EQ(db->GetRecordId(&stored), kItemDbOk);
  EXPECT_EQ(stored, theirs + 1);
  EXPECT_EQ(TextOf(*db, &ItemRecordset::GetName), "mine");
  ASSERT_EQ(db->GoToRecord(theirs), kItemDbOk);
  EXPECT_EQ(TextOf(*db, &ItemRecordset::GetName), "theirs");
  // In the group, in the order they were stored.
  std::vector<std::string> names;
  db->EnumerateItems(
      group,
      [](ItemRecordset* on, void* list) {
        BSTR name = nullptr;
        on->GetName(&name);
        static_cast<std::vector<std::string>*>(list)->push_back(Take(name));
        return 0;
      },
      &names, 0, -1);
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(names.end() - 2, names.end()), (std::vector<std::string>{"theirs", "mine"}));
}

}  // namespace
}  // namespace qor::itemdb::test
