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

// Another program holding a file of a transfer: which file, the SQL it takes it with, and what the transfer answers.
struct Held {
  const char* name;
  const std::string& file;
  const char* hold;
  int answer;
};

class SharedFile : public SampleTest {
 protected:
  // A second object on the same file, as another program has it.
  Database Other() { return OpenB(path, 0); }
  // A copy of the database at `targetPath`, opened for writing, that lacks the straight rectangular duct (a merge
  // into it has that item to copy).
  Database TargetLackingTheDuct(const std::string& targetPath) {
    std::filesystem::copy_file(path, targetPath);
    Database target = OpenB(targetPath, 0);
    EXPECT_NE(target, nullptr);
    if (target == nullptr) return target;
    EXPECT_EQ(target->GoToItemById("VPH0000-0005"), kItemDbOk);
    EXPECT_EQ(target->DeleteItem(), kItemDbOk);
    return target;
  }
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
  // A file of ours whose layout version is newer than the library's (a newer program made it).
  const std::string newer = dir / "newer.mdb";
  std::filesystem::copy_file(path, newer);
  Connection(newer, SQLITE_OPEN_READWRITE).Exec("PRAGMA user_version = 2");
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
      {"of a newer layout, for writing", [&] { return Lib().newB(newer.c_str(), nullptr, 0, 256); },
       ERROR_UNKNOWN_REVISION},
      {"of a newer layout, for reading", [&] { return Lib().newB(newer.c_str(), nullptr, 1, 256); },
       ERROR_UNKNOWN_REVISION},
      {"of a newer layout, as an import's source",
       [&] { return Lib().newC(newer.c_str(), db->GetTransferContext(1, 256)); }, ERROR_UNKNOWN_REVISION},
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

// The import by mask meets a file another writer holds, and names which: kItemDbOtherBusy for the source,
// kItemDbBusy for this database. Held at the start (the source, or this database for writing): that code at once,
// nothing asked, nothing copied, so that the caller can wait and call again. This database taken in the middle (at
// the second item's question): the run ends there, the item copied before stays, and the count still comes (notice 31), then
// the code, not one "could not be copied" (28) for each item left.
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
  const Held atTheStart[] = {
      {"the source, held for reading", source, "BEGIN EXCLUSIVE", kItemDbOtherBusy},
      {"this database, held for writing", path, "BEGIN IMMEDIATE", kItemDbBusy},
  };
  for (const Held& held : atTheStart) {
    SCOPED_TRACE(held.name);
    Connection holder(held.file, SQLITE_OPEN_READWRITE);
    holder.Exec(held.hold);
    Heard heard;
    EXPECT_EQ(db->ImportByMask(mask, source.c_str(), listen, &heard), held.answer);
    EXPECT_TRUE(heard.codes.empty()) << "nothing asked";
    EXPECT_EQ(db->GoToItemById("VPH0000-0005"), kItemDbNotFound) << "nothing copied";
    holder.Exec("ROLLBACK");
  }
  {
    SCOPED_TRACE("this database, taken for writing");
    Connection holder(path, SQLITE_OPEN_READWRITE);
    Heard heard;
    heard.atSecondQuestion = [&] { holder.Exec("BEGIN IMMEDIATE"); };
    EXPECT_EQ(db->ImportByMask(mask, source.c_str(), listen, &heard), kItemDbBusy);
    holder.Exec("ROLLBACK");
    EXPECT_EQ(heard.codes, (std::vector<int>{21, 32, 21, 31}));
    EXPECT_EQ(db->GoToItemById("VPH0000-0005"), kItemDbOk) << "the item before the hold stays";
    EXPECT_EQ(db->GoToItemById("VPH0000-0006"), kItemDbNotFound);
    ASSERT_EQ(db->GoToItemById("VPH0000-0005"), kItemDbOk);
    ASSERT_EQ(db->DeleteItem(), kItemDbOk);  // for the next row
  }
  {
    // One state of the source is copied: it is read in one transaction, so that a writer wanting it for itself in
    // the middle is held out until the run is done, and both items come.
    SCOPED_TRACE("the source, wanted for writing in the middle");
    Connection holder(source, SQLITE_OPEN_READWRITE);
    sqlite3_busy_timeout(holder.handle(), 0);
    Heard heard;
    bool heldOut = false;
    heard.atSecondQuestion = [&] {
      heldOut = sqlite3_exec(holder.handle(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_BUSY;
    };
    EXPECT_EQ(db->ImportByMask(mask, source.c_str(), listen, &heard), kItemDbOk);
    sqlite3_exec(holder.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    EXPECT_TRUE(heldOut);
    EXPECT_EQ(heard.codes, (std::vector<int>{21, 32, 21, 32, 31}));
    EXPECT_EQ(db->GoToItemById("VPH0000-0005"), kItemDbOk);
    EXPECT_EQ(db->GoToItemById("VPH0000-0006"), kItemDbOk);
  }
}

// A merge meets its target taken by another reader in its middle (at the first item copied), and names it
// (kItemDbOtherBusy). Nothing is copied (the target's part is taken
// back), and the target is left in no transaction: another program can write to it at once.
TEST_F(SharedFile, AMergeMeetingAHeldFileNamesIt) {
  const std::string targetPath = dir / "target.mdb";
  Database target = TargetLackingTheDuct(targetPath);
  ASSERT_NE(target, nullptr);
  const std::vector<int> before = AllRecordIds(*target);
  // (taken at the first item copied)
  // (the source is read in one transaction held across the copy: a writer wanting it in the middle is held out,
  // AnImportByMaskMeetingAHeldFileIsBusy shows it for the import by mask)
  const Held rows[] = {
      // (the target's own transaction keeps writers out: a reader holds up its commit; one of this process, whose
      // locks the look at the file's locks does not see, is met at the commit as busy)
      {"the target, read by another connection", targetPath, "BEGIN; SELECT count(*) FROM records", kItemDbOtherBusy},
  };
  for (const Held& row : rows) {
    SCOPED_TRACE(row.name);
    struct Context {
      const Held* row;
      std::unique_ptr<Connection> holder;
      bool taken = false;
    } context{&row, std::make_unique<Connection>(row.file, SQLITE_OPEN_READWRITE)};
    const auto copyAll = [](ItemMergeNotice* notice) {
      auto* c = static_cast<Context*>(notice->context);
      if (notice->code == 23 && !c->taken) {
        c->taken = sqlite3_exec(c->holder->handle(), c->row->hold, nullptr, nullptr, nullptr) == SQLITE_OK;
      }
      return notice->code == 21 ? 0 : 1;
    };
    EXPECT_EQ(db->MergeItems(target.get(), 0, copyAll, &context), row.answer);
    EXPECT_TRUE(context.taken);
    sqlite3_exec(context.holder->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    EXPECT_EQ(AllRecordIds(*target), before) << "nothing copied";
    Connection writer(targetPath, SQLITE_OPEN_READWRITE);
    EXPECT_NO_THROW(writer.Exec("BEGIN IMMEDIATE; ROLLBACK")) << "the target is in no transaction";
  }
}

// A merge takes its target's write lock before it asks anything: a target another program is writing to, with
// readers let in (BEGIN IMMEDIATE and a change, not committed) or not (BEGIN EXCLUSIVE), answers kItemDbOtherBusy
// with no question asked and nothing copied, so that the caller can wait and call again; once the other program is
// done, the same merge asks and copies.
TEST_F(SharedFile, AMergeIntoATargetAnotherProgramWritesToAsksNothing) {
  const std::string targetPath = dir / "target.mdb";
  Database target = TargetLackingTheDuct(targetPath);
  ASSERT_NE(target, nullptr);
  const std::vector<int> before = AllRecordIds(*target);
  // (every question answered yes, "stop now?" no)
  const auto count = [](ItemMergeNotice* notice) {
    ++*static_cast<int*>(notice->context);
    return notice->code == 21 ? 0 : 1;
  };
  for (const char* hold : {"BEGIN IMMEDIATE; UPDATE database_info SET caption = 'theirs'", "BEGIN EXCLUSIVE"}) {
    SCOPED_TRACE(hold);
    Connection holder(targetPath, SQLITE_OPEN_READWRITE);
    holder.Exec(hold);
    int asked = 0;
    EXPECT_EQ(db->MergeItems(target.get(), 0, count, &asked), kItemDbOtherBusy);
    EXPECT_EQ(asked, 0) << "nothing asked";
    holder.Exec("ROLLBACK");
    EXPECT_EQ(AllRecordIds(*target), before) << "nothing copied";
  }
  int asked = 0;
  EXPECT_EQ(db->MergeItems(target.get(), 0, count, &asked), kItemDbOk);
  EXPECT_GT(asked, 0);
  EXPECT_EQ(target->GoToItemById("VPH0000-0005"), kItemDbOk) << "copied once the target is free";
}

// A product exported onto a database another program is writing to (held for writing, or for reading too):
// kItemDbOtherBusy (the target, not the database exported from) before anything is reported or made, and the file
// keeps every byte, so that the caller can wait and call again; once it is free, the export replaces it. A file of
// the name that is no database is held by no one.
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
    EXPECT_EQ(db->ExportProduct("VZT-B", target.c_str(), listen, &heard), kItemDbOtherBusy);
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

// Another program reads the file while this one ends a transaction that wrote: the commit finds the file busy and
// leaves the transaction open (the reader's view stays whole); a rollback ends it whatever the reader does, so that
// nothing of it stays and the file is free for other writers. The same for a change stored at once, which is its
// own transaction: busy, nothing stored, nothing left open.
TEST_F(SharedFile, ATransactionEndsWithItsRollbackWhileAnotherProgramReads) {
  const int straight = IdOf("VPH0000-0005");
  const auto rename = [&](const char* name) {
    int result = db->GoToRecord(straight);
    if (result == kItemDbOk) result = db->Edit(kItemTableItem);
    if (result == kItemDbOk) result = db->SetName(name);
    return result == kItemDbOk ? db->Update(kItemTableItem) : result;
  };
  const auto fileIsFree = [&] {
    Connection writer(path, SQLITE_OPEN_READWRITE);
    try {
      writer.Exec("BEGIN IMMEDIATE; ROLLBACK");
      return true;
    } catch (const SqlError&) {
      return false;
    }
  };
  Connection reader(path, SQLITE_OPEN_READWRITE);

  ASSERT_EQ(db->BeginTrans(), kItemDbOk);
  ASSERT_EQ(rename("renamed in a transaction"), kItemDbOk);
  reader.Exec("BEGIN; SELECT count(*) FROM records");
  EXPECT_EQ(db->CommitTrans(), kItemDbBusy);
  EXPECT_EQ(db->Rollback(), kItemDbOk);
  reader.Exec("ROLLBACK");
  EXPECT_EQ(db->Rollback(), kItemDbNoTransaction) << "none open any more";
  EXPECT_TRUE(fileIsFree());
  ASSERT_EQ(db->GoToRecord(straight), kItemDbOk);
  EXPECT_EQ(TextOf(*db, &ItemRecordset::GetName), "Straight duct, rectangular");

  // Nested: the inner one is taken back to its start, the outer one stays open and commits.
  ASSERT_EQ(db->BeginTrans(), kItemDbOk);
  ASSERT_EQ(rename("renamed outside"), kItemDbOk);
  ASSERT_EQ(db->BeginTrans(), kItemDbOk);
  ASSERT_EQ(rename("renamed inside"), kItemDbOk);
  EXPECT_EQ(db->Rollback(), kItemDbOk);
  EXPECT_EQ(db->CommitTrans(), kItemDbOk);
  EXPECT_TRUE(fileIsFree());
  ASSERT_EQ(db->GoToRecord(straight), kItemDbOk);
  EXPECT_EQ(TextOf(*db, &ItemRecordset::GetName), "renamed outside");

  reader.Exec("BEGIN; SELECT count(*) FROM records");
  EXPECT_EQ(rename("renamed at once"), kItemDbBusy);
  reader.Exec("ROLLBACK");
  EXPECT_TRUE(fileIsFree()) << "the store's own transaction was taken back";
  ASSERT_EQ(db->GoToRecord(straight), kItemDbOk);
  EXPECT_EQ(TextOf(*db, &ItemRecordset::GetName), "renamed outside");
  EXPECT_EQ(rename("renamed at once"), kItemDbOk);
  Database other = Other();
  ASSERT_NE(other, nullptr);
  ASSERT_EQ(other->GoToRecord(straight), kItemDbOk);
  EXPECT_EQ(TextOf(*other, &ItemRecordset::GetName), "renamed at once") << "stored for every program";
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
