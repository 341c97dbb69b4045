// A transfer's file held by another program that is no manager: the sqlite3 shell (idle after a query, or in a read
// transaction) and the SQLite library of another process (this test's) reading it in a transaction. qorMGR
// (QOR_UI_SCRIPT, in the background) waits for each in the wait dialog (template 193) before it asks or writes
// anything, telling the other program's real hold (open, or reading: never "writing"), and goes on once the other
// program is done:
//  - a product export never replaces the file while the other program has it open, however idle; once it is
//    closed, the product's file replaces it;
//  - a branch export into a file another program reads, and an import into an open database another program reads,
//    wait before the first question, then copy.
// What the files hold is read back with SQLite afterwards.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "peer_program_fixture.h"
#include "program_database.h"

namespace qor::test {
namespace {

constexpr char kShell[] = "/usr/bin/sqlite3";

// The sqlite3 shell on a database, reading its commands from a pipe the test writes (as a person types them), so
// that it stays between two commands with the file open, as a user leaves it. Ends when the object goes.
class SqliteShell {
 public:
  SqliteShell(const std::string& database, const TempDir& scratch) : scratch_(scratch) {
    const std::string input = scratch / "shell.in";
    ::mkfifo(input.c_str(), 0600);
    // (held open for reading and writing, so that the shell's open of it does not wait and it meets no end)
    input_ = ::open(input.c_str(), O_RDWR | O_CLOEXEC);
    shell_ = std::make_unique<BackgroundProgram>(
        "/bin/sh", std::vector<std::string>{"-c", std::string("exec ") + kShell + " '" + database + "' < '" + input + "'"},
        scratch, "sqlite3");
  }
  ~SqliteShell() {
    shell_.reset();
    if (input_ >= 0) ::close(input_);
  }
  // Types the commands and waits (real time, at most 20 s) until the shell has run them.
  bool Run(const std::string& commands) {
    const std::string marker = scratch_ / ("shell-done-" + std::to_string(++runs_));
    const std::string typed = commands + "\n.output '" + marker + "'\n.print done\n.output\n";
    if (::write(input_, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size())) return false;
    for (int i = 0; i < 400; ++i) {
      if (scratch_.Read(marker).find("done") != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  std::string Err() const { return shell_->Err(); }

 private:
  const TempDir& scratch_;
  int input_ = -1;
  int runs_ = 0;
  std::unique_ptr<BackgroundProgram> shell_;
};

// The SQLite library in this process, another program to qorMGR: a connection that has read the file and stays
// open idle, or reads it in a transaction.
class LibraryReader {
 public:
  LibraryReader(const std::string& database, bool inTransaction) {
    if (sqlite3_open_v2(database.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return;
    held_ = sqlite3_exec(db_, inTransaction ? "BEGIN; SELECT count(*) FROM records" : "SELECT count(*) FROM records",
                         nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~LibraryReader() { sqlite3_close(db_); }
  bool held() const { return held_; }

 private:
  sqlite3* db_ = nullptr;
  bool held_ = false;
};

// Another program holding a file: started on it, then ended by the test.
struct OtherProgram {
  const char* name;
  bool shell;          // the sqlite3 shell, else the library in this process
  bool inTransaction;  // reading in a transaction, else idle after a query
};

const OtherProgram kOthers[] = {
    {"the sqlite3 shell, idle after a query", true, false},
    {"the sqlite3 shell, in a read transaction", true, true},
    {"another process's SQLite library, in a read transaction", false, true},
};

// What is looked at while qorMGR waits, by SQLite and the file system alone (an object of the database library in
// this process, which reads in a transaction itself, would keep its descriptor of the file open after it).
ino_t InodeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}
long RecordCount(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_stmt* count = nullptr;
  long records = -1;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "SELECT count(*) FROM records", -1, &count, nullptr) == SQLITE_OK &&
      sqlite3_step(count) == SQLITE_ROW) {
    records = sqlite3_column_int(count, 0);
  }
  sqlite3_finalize(count);
  sqlite3_close(db);
  return records;
}

class TransferHoldsProgramTest : public PeerProgramFixture {
 protected:
  // Starts the other program on the file; false (with the reason in `why`) when it cannot hold it.
  bool Hold(const OtherProgram& other, const std::string& file, std::string& why) {
    if (other.shell) {
      if (::access(kShell, X_OK) != 0) {
        why = std::string(kShell) + " is not installed (Debian's sqlite3 package)";
        return false;
      }
      shell_ = std::make_unique<SqliteShell>(file, scratch_);
      why = "the shell did not run its query";
      return shell_->Run(other.inTransaction ? "BEGIN; SELECT count(*) FROM records;"
                                             : "SELECT count(*) FROM records;");
    }
    library_ = std::make_unique<LibraryReader>(file, other.inTransaction);
    why = "the library did not read the file";
    return library_->held();
  }
  void Let() {
    shell_.reset();
    library_.reset();
  }
  // qorMGR on the database, in the background, with the script; its exit status once it ended.
  int RunBeside(const std::string& database, const std::string& script, std::string& transcript,
                const std::function<void()>& whileWaiting) {
    std::unique_ptr<BackgroundProgram> a = Start("a", {database}, script);
    const bool waited = PeersWaiting(1, 60000);
    // (the script's steps for the wait are under way once it has stood a while: its last one waits for its end)
    std::this_thread::sleep_for(std::chrono::seconds(2));
    whileWaiting();
    Let();
    const int status = a->Wait(120000);
    transcript = TranscriptOf("a");
    EXPECT_TRUE(waited) << "no wait dialog: " << a->Err() << transcript;
    return status;
  }

  std::unique_ptr<SqliteShell> shell_;
  std::unique_ptr<LibraryReader> library_;
};

// The product export of the first product code onto the catalogue (the replace question answered Yes): it waits
// while the other program has the file open, replacing nothing, and replaces it once the other program is gone.
TEST_F(TransferHoldsProgramTest, AProductExportWaitsForAnyProgramThatHasTheFileOpen) {
  for (const OtherProgram& other : kOthers) {
    SCOPED_TRACE(other.name);
    const std::string database = Copy("items.mdb");
    const std::string catalogue = Copy("catalogue.mdb");
    const long records = RecordCount(catalogue);
    const ino_t file = InodeOf(catalogue);
    std::string why;
    if (!Hold(other, catalogue, why)) {
      if (other.shell) GTEST_SKIP() << why;
      FAIL() << why;
    }
    std::string transcript;
    const int status = RunBeside(database,
                                 "command 32832\ndialog 180\nclick IDOK\nfile " + catalogue +
                                     "\nmessagebox YES\ndialog 193\ncontrols\nserve 120000\n",
                                 transcript, [&] {
                                   EXPECT_EQ(InodeOf(catalogue), file)
                                       << "nothing replaced while the other program has the file open";
                                   EXPECT_EQ(RecordCount(catalogue), records);
                                 });
    EXPECT_EQ(status, 0) << transcript;
    EXPECT_NE(transcript.find("is open in another program"), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("writing"), std::string::npos) << "never told as writing: " << transcript;
    EXPECT_NE(transcript.find("ended 193 1"), std::string::npos) << transcript;
    const std::vector<std::string> items = ItemRows(catalogue);
    EXPECT_LT(items.size(), ItemRows(database).size()) << "the product's items alone, once the other was gone";
    EXPECT_TRUE(std::any_of(items.begin(), items.end(),
                            [](const std::string& row) { return row.rfind("item VPH0000-0005 ", 0) == 0; }));
  }
}

// A copy of the sample without its groups and items (its code lists and values kept), for a copy that asks no
// question.
std::string Emptied(const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_exec(db, "PRAGMA foreign_keys = ON; DELETE FROM records", nullptr, nullptr, nullptr);
  }
  sqlite3_close(db);
  return path;
}

// The file a copy writes to read by another program in a transaction (the target of a branch export, the open
// database of an import): the copy waits before its first question, told as read by the other program, and copies
// once that one is done (every item new to the file: the questions come after the wait).
TEST_F(TransferHoldsProgramTest, ACopyWaitsForAReaderOfItsTargetBeforeItsFirstQuestion) {
  struct Row {
    const char* name;
    bool import;
  };
  const OtherProgram& other = kOthers[1];  // the shell in a read transaction
  for (const Row& row : {Row{"a branch export into a file the shell reads", false},
                         Row{"an import into an open database the shell reads", true}}) {
    SCOPED_TRACE(row.name);
    const std::string database = row.import ? Emptied(Copy("items.mdb")) : Copy("items.mdb");
    const std::string other_file = row.import ? Copy("source.mdb") : Emptied(Copy("target.mdb"));
    const std::string& read = row.import ? database : other_file;
    std::string why;
    if (!Hold(other, read, why)) GTEST_SKIP() << why;
    const std::string start = row.import ? "command 32831\nfile " + other_file + "\n"
                                         : "select focus #0\nkey focus RIGHT\nselect focus \"Duct types\"\n"
                                           "command 32807\nfile " + other_file + "\n";
    std::string transcript;
    // (every item is new to the file: Yes to all to the first question, once the wait is over)
    const int status = RunBeside(database, start + "dialog 193\ncontrols\nserve 120000\ndialog 170\nclick 1084\n",
                                 transcript, [&] {
      EXPECT_EQ(RecordCount(read), 0) << "nothing copied while the other program reads the file";
    });
    EXPECT_EQ(status, 0) << transcript;
    EXPECT_NE(transcript.find("which is reading it"), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("writing"), std::string::npos) << "never told as writing: " << transcript;
    EXPECT_NE(transcript.find("ended 193 1"), std::string::npos) << transcript;
    EXPECT_LT(transcript.find("dialog 193"), transcript.find("dialog 170")) << "the wait first: " << transcript;
    const std::vector<std::string> items = ItemRows(read);
    EXPECT_FALSE(items.empty()) << "copied once the other program was done: " << transcript;
    EXPECT_TRUE(std::any_of(items.begin(), items.end(),
                            [](const std::string& row) { return row.rfind("item VPH0000-0005 ", 0) == 0; }))
        << transcript;
  }
}

// A branch export whose target another program removes or moves away while the export asks its first question:
// the export fails, saying that the file was moved or replaced, and copies nothing into a file no name reaches; a
// file moved away keeps what it held.
TEST_F(TransferHoldsProgramTest, AnExportWhoseTargetGoesPartWayFailsSayingSo) {
  struct Row {
    const char* name;
    bool move;
  };
  for (const Row& row : {Row{"removed", false}, Row{"moved away", true}}) {
    SCOPED_TRACE(row.name);
    const std::string database = Copy("items.mdb");
    const std::string target = Copy("target.mdb");
    const std::string moved = target + ".moved";
    const std::vector<std::string> before = DatabaseContents(target);
    // The first question (a group of the same name: merge into it?) waits three seconds; the other program acts
    // once the export holds the target (its journal is there).
    std::unique_ptr<BackgroundProgram> a =
        Start("a", {database},
              "select focus #0\nkey focus RIGHT\nselect focus \"Duct types\"\ncommand 32807\nfile " + target +
                  "\ndialog 170\nserve 3000\nclick 1084\n"
                  "messagebox OK \"moved or replaced\"\n");
    bool acted = false;
    for (int i = 0; i < 1200 && !acted; ++i) {
      if (::access((target + "-journal").c_str(), F_OK) == 0) {
        acted = row.move ? ::rename(target.c_str(), moved.c_str()) == 0 : ::unlink(target.c_str()) == 0;
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
      }
    }
    EXPECT_TRUE(acted) << "the export never held its target";
    EXPECT_EQ(a->Wait(120000), 0) << a->Err() << TranscriptOf("a");
    const std::string transcript = TranscriptOf("a");
    EXPECT_NE(transcript.find("was moved or replaced by another program"), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("Nothing was copied"), std::string::npos) << transcript;
    EXPECT_EQ(::access(target.c_str(), F_OK), -1) << "no file made anew at the name";
    if (row.move) {
      EXPECT_EQ(DatabaseContents(moved), before) << "the file moved away holds what it held";
    }
  }
}

}  // namespace
}  // namespace qor::test
