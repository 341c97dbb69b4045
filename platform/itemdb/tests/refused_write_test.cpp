// The file system's refusals of a write, each answered with its own code, never a guess: a folder that takes no new
// file (the journal of a change cannot be made there), a file this user may not write, a file system mounted
// read-only, a full disk, and a file holding an interrupted change that only a program that may write it can
// finish. The open tells the same in the thread's last error, and opens for reading what can be read; an object
// opened before the refusal arose answers its code to every write, and the file keeps what it held.
//  - Permissions are checked as "nobody" when the tests run as root (the superuser writes any folder).
//  - The read-only file system and the full disk are made for the test in a mount namespace of its own (a folder
//    bound read-only, a tmpfs of 2 MiB filled up); where the machine gives none the test is skipped and says why.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "itemdb_fixture.h"
#include "support/interrupted_change.h"
#include "support/own_mounts.h"
#include "support/unprivileged.h"

namespace qor::itemdb::test {
namespace {

constexpr uid_t kNobody = 65534;

// A write the refusal meets: it answers a result code, and nothing of it stays after a refusal.
struct Write {
  const char* name;
  std::function<int(ItemRecordset&)> run;
};

std::vector<Write> Writes() {
  return {
      {"a record's fields",
       [](ItemRecordset& db) {
         int result = db.GoToItemById("VPH0000-0005");
         if (result == kItemDbOk) result = db.Edit(kItemTableItem);
         if (result == kItemDbOk) result = db.SetName("renamed");
         return result == kItemDbOk ? db.Update(kItemTableItem) : result;
       }},
      {"a new group",
       [](ItemRecordset& db) {
         int result = db.AddNewItem(0, kItemTableGroup);
         if (result == kItemDbOk) result = db.SetName("new");
         return result == kItemDbOk ? db.Update(kItemTableGroup) : result;
       }},
      {"a colour change",
       [](ItemRecordset& db) {
         int id = 0;
         int result = db.GoToItemById("VPH0000-0005");
         if (result == kItemDbOk) result = db.GetRecordId(&id);
         return result == kItemDbOk ? db.ChangeColour(id, "*", 7, 1) : result;
       }},
      {"a delete",
       [](ItemRecordset& db) {
         const int result = db.GoToItemById("VPH0000-0005");
         return result == kItemDbOk ? db.DeleteItem() : result;
       }},
      {"a database-wide value", [](ItemRecordset& db) { return db.SetVersion(7); }},
      {"a change in the caller's transaction",
       [](ItemRecordset& db) {
         int result = db.BeginTrans();
         if (result != kItemDbOk) return result;
         result = db.SetDatabaseText("changed");
         if (result == kItemDbOk) result = db.CommitTrans();
         // (the transaction ends with the rollback, whatever it answers; the storage may have ended it itself)
         if (result != kItemDbOk) db.Rollback();
         return result;
       }},
  };
}

// What the object answers, write by write, that is not `expected`, and what of the file changed (its records, their
// names, the version); "" when every write answered it and nothing changed.
std::string EveryWriteAnswers(ItemRecordset& db, int expected) {
  const auto state = [&db] {
    std::string names;
    for (int id : AllRecordIds(db)) {
      db.GoToRecord(id);
      names += std::to_string(id) + " " + TextOf(db, &ItemRecordset::GetName) + "\n";
    }
    int version = 0;
    db.GetVersion(&version);
    return names + "version " + std::to_string(version);
  };
  const std::string before = state();
  std::string found;
  for (const Write& write : Writes()) {
    const int answer = write.run(db);
    if (answer != expected) found += std::string(write.name) + " answered " + std::to_string(answer) + "; ";
  }
  if (state() != before) found += "the file changed";
  return found;
}

// What a merge into the target answers when it is not `expected`, or that it asked something first.
std::string AMergeIntoItAnswers(const std::string& sourcePath, ItemRecordset& target, int expected) {
  Database source = OpenB(sourcePath, 1);
  if (source == nullptr) return "the source did not open";
  int asked = 0;
  // (every question answered yes; "stop now?" no)
  const int answer = source->MergeItems(
      &target, 0,
      [](ItemMergeNotice* notice) { return ++*static_cast<int*>(notice->context), notice->code == 21 ? 0 : 1; },
      &asked);
  std::string found;
  if (answer != expected) found += "the merge answered " + std::to_string(answer) + "; ";
  if (asked != 0) found += "the merge asked " + std::to_string(asked) + " questions first";
  return found;
}

// An open of the file: what it gives that is not the expected (an object, or null with the last error).
std::string AnOpenGives(const std::string& path, int mode, std::optional<DWORD> refusal) {
  ::SetLastError(ERROR_SUCCESS);
  Database opened = OpenB(path, mode);
  const DWORD why = ::GetLastError();
  const std::string open = "mode " + std::to_string(mode) + " ";
  if (!refusal) return opened != nullptr ? "" : open + "did not open (" + std::to_string(why) + "); ";
  if (opened != nullptr) return open + "opened; ";
  return why == *refusal ? "" : open + "told " + std::to_string(why) + "; ";
}

class RefusedWrite : public SampleTest {
 protected:
  void SetUp() override {
    SampleTest::SetUp();
    db.reset();
    // The notes of a check made in a child process, open to "nobody".
    ::chmod(notes.path().c_str(), 0777);
  }

  // Runs the check in a child (as "nobody" when run as root), which passes its findings back: "" when it found
  // nothing wrong.
  std::string Unprivileged(const std::function<std::string()>& check) {
    const std::string note = notes / "found.txt";
    std::filesystem::remove(note);
    const bool held = qor::test::HoldsWithoutSuperuserRights([&] {
      const std::string found = check();
      if (!found.empty()) std::ofstream(note) << found;
      return found.empty();
    });
    return held ? "" : notes.Read(note).empty() ? "the check did not run" : notes.Read(note);
  }
  // The same in mounts of the child's own; nullopt (the reason in `whyNot`) where the machine gives none.
  std::optional<std::string> InOwnMounts(const std::function<std::string()>& check, std::string& whyNot) {
    const std::string note = notes / "found.txt";
    std::filesystem::remove(note);
    const std::optional<bool> held = qor::test::InOwnMounts(
        [&] {
          const std::string found = check();
          if (!found.empty()) std::ofstream(note) << found;
          return found.empty();
        },
        whyNot);
    if (!held) return std::nullopt;
    return *held ? "" : notes.Read(note).empty() ? "the check did not run" : notes.Read(note);
  }
  // The test's folder and its database handed to "nobody" (when run as root), so that the check can change the
  // folder's permissions itself.
  void GiveToNobody() {
    if (::geteuid() == 0) {
      ASSERT_EQ(::chown(dir.path().c_str(), kNobody, kNobody), 0);
      ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
    }
  }

  qor::test::TempDir notes;
};

// A folder that takes no new file (the file itself may be written): mode 0 is refused as the journal cannot be made
// there (ERROR_CANNOT_MAKE) and mode 1 opens, refusing writes as open for reading only; an object opened while the
// folder took new files answers kItemDbFolderNotWritable to every write once it does not, a merge into it too,
// before it asks anything.
TEST_F(RefusedWrite, AFolderThatTakesNoNewFile) {
  GiveToNobody();
  const std::string other = notes / "source.mdb";
  std::filesystem::copy_file(path, other);
  const std::string folder = dir.path();
  EXPECT_EQ(Unprivileged([&]() -> std::string {
              if (::chmod(folder.c_str(), 0555) != 0) return "the folder's mode was not changed";
              std::string found = AnOpenGives(path, 0, ERROR_CANNOT_MAKE) + AnOpenGives(path, 1, std::nullopt);
              if (Database reader = OpenB(path, 1)) found += EveryWriteAnswers(*reader, kItemDbReadOnly);
              ::chmod(folder.c_str(), 0755);
              Database writer = OpenB(path, 0);
              if (writer == nullptr) return found + "mode 0 did not open in a folder that takes new files";
              ::chmod(folder.c_str(), 0555);
              found += EveryWriteAnswers(*writer, kItemDbFolderNotWritable);
              found += AMergeIntoItAnswers(other, *writer, kItemDbFolderNotWritable);
              ::chmod(folder.c_str(), 0755);
              return found;
            }),
            "");
}

// A file this user may not write (another's, mode 644) in a folder that takes new files: mode 0 is refused as such
// (ERROR_ACCESS_DENIED), mode 1 opens.
TEST_F(RefusedWrite, AFileThisUserMayNotWrite) {
  // (run as another user the test's files are that user's own, which it may write: only root has another's file)
  if (::geteuid() != 0) GTEST_SKIP() << "the test's files are this user's own: a run as root checks another's file";
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  EXPECT_EQ(Unprivileged([&] {
              return AnOpenGives(path, 0, ERROR_ACCESS_DENIED) + AnOpenGives(path, 1, std::nullopt);
            }),
            "");
}

// A file system mounted read-only: mode 0 is refused as such (ERROR_WRITE_PROTECT), mode 1 opens; an object opened
// before the file system was made read-only answers kItemDbReadOnlyFileSystem to every write, a merge into it too.
TEST_F(RefusedWrite, AReadOnlyFileSystem) {
  const std::string other = notes / "source.mdb";
  std::filesystem::copy_file(path, other);
  std::string whyNot;
  const std::optional<std::string> found = InOwnMounts(
      [&]() -> std::string {
        Database writer = OpenB(path, 0);
        if (writer == nullptr) return "mode 0 did not open before";
        if (!qor::test::MountReadOnly(dir.path())) return "the folder was not mounted read-only";
        return AnOpenGives(path, 0, ERROR_WRITE_PROTECT) + AnOpenGives(path, 1, std::nullopt) +
               EveryWriteAnswers(*writer, kItemDbReadOnlyFileSystem) +
               AMergeIntoItAnswers(other, *writer, kItemDbReadOnlyFileSystem);
      },
      whyNot);
  if (!found) GTEST_SKIP() << whyNot;
  EXPECT_EQ(*found, "");
}

// A full disk (a file system of 2 MiB, filled up once the database is there): it opens for writing (a full disk is
// no read-only file), and every write answers kItemDbDiskFull, changing nothing; a merge into it answers so before
// it asks anything, a product export onto it leaves nothing there.
TEST_F(RefusedWrite, AFullDisk) {
  const std::string small = dir / "small";
  std::filesystem::create_directory(small);
  const std::string other = notes / "source.mdb";
  std::filesystem::copy_file(path, other);
  std::string whyNot;
  const std::optional<std::string> found = InOwnMounts(
      [&]() -> std::string {
        if (!qor::test::MountSmallFileSystem(small, 2 << 20)) return "the small file system was not mounted";
        const std::string full = small + "/QOR_V.MDB";
        std::filesystem::copy_file(path, full);
        if (!qor::test::FillFileSystem(small)) return "the file system was not filled";
        std::string found = AnOpenGives(full, 0, std::nullopt);
        Database writer = OpenB(full, 0);
        if (writer == nullptr) return found;
        found += EveryWriteAnswers(*writer, kItemDbDiskFull) + AMergeIntoItAnswers(other, *writer, kItemDbDiskFull);
        Database source = OpenB(other, 1);
        const std::string product = small + "/product.mdb";
        const int exported = source != nullptr ? source->ExportProduct("VZT-A", product.c_str(), nullptr, nullptr) : -1;
        if (exported != kItemDbDiskFull) found += "the product export answered " + std::to_string(exported) + "; ";
        if (std::filesystem::exists(product) || std::filesystem::exists(product + ".part")) {
          found += "the product export left a file";
        }
        return found;
      },
      whyNot);
  if (!found) GTEST_SKIP() << whyNot;
  EXPECT_EQ(*found, "");
}

// A file holding an interrupted change (a writer killed in the middle) with no write permission bit: mode 0 is
// refused as a file that may not be written, and mode 1, which may not take the change back, tells the interrupted
// change (kItemDbErrorInterruptedChange), not a damaged file; so do an import's open and an import by mask from it.
// Once the file may be written, mode 0 takes the change back: the file holds what it held before the change.
TEST_F(RefusedWrite, AnInterruptedChangeInAFileNoOneMayWrite) {
  const std::vector<int> records = AllRecordIds(*OpenB(path, 1));
  ASSERT_TRUE(qor::test::LeaveInterruptedChange(path));
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  const std::string target = notes / "target.mdb";
  std::filesystem::copy_file(Copy('T'), target);
  ::chmod(target.c_str(), 0666);
  EXPECT_EQ(Unprivileged([&] {
              std::string found = AnOpenGives(path, 0, ERROR_ACCESS_DENIED) +
                                  AnOpenGives(path, 1, kItemDbErrorInterruptedChange);
              ::SetLastError(ERROR_SUCCESS);
              Database source(Lib().newC(path.c_str(), 0x5149));  // the import context
              if (source != nullptr || ::GetLastError() != kItemDbErrorInterruptedChange) {
                found += "an import's open told " + std::to_string(::GetLastError()) + "; ";
              }
              Database into = OpenB(target, 0);
              const int imported = into != nullptr ? into->ImportByMask("*", path.c_str(), nullptr, nullptr) : -1;
              if (imported != kItemDbInterruptedChange) {
                found += "the import by mask answered " + std::to_string(imported);
              }
              return found;
            }),
            "");
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  Database taken = OpenB(path, 0);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(AllRecordIds(*taken), records);
  ASSERT_EQ(taken->GoToItemById("VPH0000-0005"), kItemDbOk);
  EXPECT_EQ(TextOf(*taken, &ItemRecordset::GetName), "Straight duct, rectangular") << "the change taken back";
  EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
}

}  // namespace
}  // namespace qor::itemdb::test
