// The rules a transfer keeps against the other programs on its files and against the file system:
//  - it copies one state of its source, and fails, saying so (kItemDbFileMoved), when its target is removed, moved
//    or replaced part way;
//  - another program holding the target is told by its real hold: a writer as busy (kItemDbOtherBusy), a reader as
//    reading (kItemDbOtherReadBusy), never the one for the other;
//  - "nothing was copied" holds on disk: a copy the disk cannot hold leaves its target as it was, without a journal
//    beside it, and a file made for it goes;
//  - a file the user may not write is never replaced.
// The other program is a real SQLite client in a process of its own, carrying out a schedule of steps (read, begin,
// write, commit, end, remove, move) at the copy's questions; the files are read back with SQLite.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "itemdb/database_file.h"
#include "itemdb_fixture.h"
#include "support/many_items.h"
#include "support/own_mounts.h"
#include "support/property.h"
#include "support/temp_dir.h"

namespace qor::itemdb::test {
namespace {

// ---- The other program --------------------------------------------------------------------------------------------

// What the other program does to one of the two files.
enum class Action : int {
  kRead = 0,    // a read transaction, left open
  kBegin = 1,   // a write transaction (BEGIN IMMEDIATE), left open
  kWrite = 2,   // a change of every item's name (in its transaction, or on its own)
  kCommit = 3,  // the commit of its transaction
  kEnd = 4,     // its transaction taken back
  kRemove = 5,  // the file removed
  kMove = 6,    // the file moved away (renamed beside itself)
};
constexpr int kActions = 7;

const char* NameOf(Action action) {
  static const char* const kNames[] = {"read", "begin", "write", "commit", "end", "remove", "move"};
  return kNames[static_cast<int>(action)];
}

struct Step {
  int at = 0;  // 0: before the copy is called; n: at the copy's n-th "go on?" question (code 21)
  Action action = Action::kRead;
  bool target = true;  // on the target, else on the source
};

std::ostream& operator<<(std::ostream& out, const Step& step) {
  return out << "{at " << step.at << ": " << NameOf(step.action) << " " << (step.target ? "target" : "source") << "}";
}

std::string MovedPath(const std::string& path) { return path + ".moved"; }

// The other program: a forked process with SQLite connections of its own on the two files (no wait for a file
// another holds: it is refused at once), carrying out one step at a time and answering SQLite's result (0 done).
class OtherProgram {
 public:
  OtherProgram(const std::string& source, const std::string& target) {
    int ask[2];
    int answer[2];
    if (::pipe(ask) != 0 || ::pipe(answer) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ask[1]);
      ::close(answer[0]);
      Serve(ask[0], answer[1], {source, target});
    }
    ::close(ask[0]);
    ::close(answer[1]);
    ask_ = ask[1];
    answer_ = answer[0];
  }
  ~OtherProgram() {
    ::close(ask_);  // (the end of its questions ends it)
    ::close(answer_);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;

  int Do(const Step& step) {
    const char asked[2] = {static_cast<char>(step.action), static_cast<char>(step.target ? 1 : 0)};
    int result = -1;
    if (::write(ask_, asked, 2) != 2 || ::read(answer_, &result, sizeof result) != sizeof result) return -1;
    return result;
  }

 private:
  [[noreturn]] static void Serve(int ask, int answer, const std::vector<std::string>& files) {
    // Only its own descriptors: none of the test's (its marks of the files among them) stays open in it.
    std::vector<int> inherited;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
      const int descriptor = std::stoi(entry.path().filename());
      if (descriptor > 2 && descriptor != ask && descriptor != answer) inherited.push_back(descriptor);
    }
    for (int descriptor : inherited) ::close(descriptor);
    sqlite3* db[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; ++i) sqlite3_open_v2(files[i].c_str(), &db[i], SQLITE_OPEN_READWRITE, nullptr);
    char asked[2];
    while (::read(ask, asked, 2) == 2) {
      const int file = asked[1];
      int result = SQLITE_OK;
      switch (static_cast<Action>(asked[0])) {
        case Action::kRead:
          result = sqlite3_exec(db[file], "BEGIN; SELECT count(*) FROM records", nullptr, nullptr, nullptr);
          break;
        case Action::kBegin: result = sqlite3_exec(db[file], "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); break;
        case Action::kWrite:
          result = sqlite3_exec(db[file], "UPDATE records SET name = name || '*' WHERE kind >= 0", nullptr, nullptr,
                                nullptr);
          break;
        case Action::kCommit: result = sqlite3_exec(db[file], "COMMIT", nullptr, nullptr, nullptr); break;
        case Action::kEnd: result = sqlite3_exec(db[file], "ROLLBACK", nullptr, nullptr, nullptr); break;
        case Action::kRemove: result = ::unlink(files[file].c_str()) == 0 ? 0 : errno; break;
        case Action::kMove:
          result = ::rename(files[file].c_str(), MovedPath(files[file]).c_str()) == 0 ? 0 : errno;
          break;
      }
      if (::write(answer, &result, sizeof result) != sizeof result) break;
    }
    for (sqlite3* connection : db) sqlite3_close(connection);
    ::_exit(0);
  }

  pid_t pid_ = -1;
  int ask_ = -1;
  int answer_ = -1;
};

// ---- Reading the files back ---------------------------------------------------------------------------------------

// The items of a database file as SQLite reads them ("<item ID> <name>"), sorted; nullopt when it cannot be read.
std::optional<std::set<std::string>> ItemsOf(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_stmt* items = nullptr;
  std::optional<std::set<std::string>> found;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "SELECT item_id, name FROM records WHERE kind >= 0", -1, &items, nullptr) == SQLITE_OK) {
    found.emplace();
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(items)) == SQLITE_ROW) {
      found->insert(std::string(reinterpret_cast<const char*>(sqlite3_column_text(items, 0))) + " " +
                    reinterpret_cast<const char*>(sqlite3_column_text(items, 1)));
    }
    if (step != SQLITE_DONE) found.reset();
  }
  sqlite3_finalize(items);
  sqlite3_close(db);
  return found;
}

bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// A new empty item database at the path (the library's own maker, as the sample builder uses it); false when not.
bool MakeEmptyDatabase(const std::string& path) {
  NewDatabase values;
  values.name = "target";
  return MakeDatabaseFile(path, values, nullptr) != nullptr;
}

// A merge's callback: every question answered yes, never stopped; at each "go on?" (21) the steps of that moment.
struct Schedule {
  const std::vector<Step>* steps = nullptr;
  OtherProgram* other = nullptr;
  int questions = 0;
  std::vector<int> answers;  // the other program's answer to each step carried out, in the steps' order
  std::vector<const Step*> done;

  void RunAt(int at) {
    for (const Step& step : *steps) {
      if (step.at != at) continue;
      answers.push_back(other->Do(step));
      done.push_back(&step);
    }
  }
  static int Answer(ItemMergeNotice* notice) {
    auto* schedule = static_cast<Schedule*>(notice->context);
    if (notice->code == 21) schedule->RunAt(++schedule->questions);
    return notice->code == 21 ? 0 : 1;
  }
};

// How the other program holds the target after the steps carried out (their answers say which were done).
struct TargetState {
  enum class Hold { kNone, kReading, kWriting } hold = Hold::kNone;
  bool gone = false;   // removed or moved
  bool moved = false;  // moved (to MovedPath)
};

TargetState Follow(const std::vector<const Step*>& done, const std::vector<int>& answers, std::size_t count) {
  TargetState state;
  for (std::size_t i = 0; i < count && i < done.size(); ++i) {
    const Step& step = *done[i];
    if (!step.target || answers[i] != 0) continue;
    switch (step.action) {
      case Action::kRead:
        if (state.hold == TargetState::Hold::kNone) state.hold = TargetState::Hold::kReading;
        break;
      case Action::kBegin: state.hold = TargetState::Hold::kWriting; break;
      case Action::kWrite:
        // (a change in a read transaction makes it a writer's; one of its own is committed already)
        if (state.hold == TargetState::Hold::kReading) state.hold = TargetState::Hold::kWriting;
        break;
      case Action::kCommit:
      case Action::kEnd: state.hold = TargetState::Hold::kNone; break;
      case Action::kRemove:
        state.gone = true;
        state.moved = false;
        break;
      case Action::kMove:
        state.gone = true;
        state.moved = true;
        break;
    }
  }
  return state;
}

// The rule, for one schedule: the merge of everything of a copy of the sample into an empty database, while the
// other program carries out the steps. Empty when it holds, else what broke it.
std::string CheckSchedule(const std::vector<Step>& steps) {
  qor::test::TempDir dir;
  const std::string source = dir / "source.mdb";
  const std::string target = dir / "target.mdb";
  std::filesystem::copy_file(qor::test::BinDir() + "/QOR_V.MDB", source);
  if (!MakeEmptyDatabase(target)) return "the empty target was not made";
  Database from = OpenB(source, 1);
  Database into = OpenB(target, 0);
  if (from == nullptr || into == nullptr) return "the files did not open";
  OtherProgram other(source, target);
  Schedule schedule;
  schedule.steps = &steps;
  schedule.other = &other;
  schedule.RunAt(0);
  const std::size_t before = schedule.done.size();
  const TargetState atStart = Follow(schedule.done, schedule.answers, before);
  // One state of the source: what it holds once the steps before the call are done.
  const std::optional<std::set<std::string>> state = ItemsOf(source);
  const int result = from->MergeItems(into.get(), 0, &Schedule::Answer, &schedule);
  const TargetState atEnd = Follow(schedule.done, schedule.answers, schedule.done.size());
  into.reset();
  from.reset();

  int expected = kItemDbOk;
  if (atStart.hold == TargetState::Hold::kWriting) {
    expected = kItemDbOtherBusy;
  } else if (atStart.hold == TargetState::Hold::kReading) {
    expected = kItemDbOtherReadBusy;
  } else if (atEnd.gone) {
    expected = kItemDbFileMoved;
  } else if (atEnd.hold == TargetState::Hold::kReading) {
    expected = kItemDbOtherReadBusy;
  } else if (atEnd.hold == TargetState::Hold::kWriting) {
    expected = kItemDbOtherBusy;
  }
  std::string broken;
  if (result != expected) {
    broken += "the merge answered " + std::to_string(result) + ", not " + std::to_string(expected) + "; ";
  }
  // (a hold met at the start is waited for before anything is asked)
  if (atStart.hold != TargetState::Hold::kNone && schedule.questions != 0) {
    broken += "the merge asked " + std::to_string(schedule.questions) + " questions before it told the hold; ";
  }
  // (the other program ends its transactions first: what is on disk is read)
  other.Do({0, Action::kEnd, true});
  const std::string where = atEnd.moved ? MovedPath(target) : target;
  if (!atEnd.gone || atEnd.moved) {
    const std::optional<std::set<std::string>> copied = ItemsOf(where);
    if (!copied) {
      broken += "the target cannot be read; ";
    } else if (result == kItemDbOk && copied != state) {
      broken += "the target holds " + std::to_string(copied->size()) + " items, not the source's " +
                std::to_string(state ? state->size() : 0) + " of one state; ";
    } else if (result != kItemDbOk && !copied->empty()) {
      broken += "a failed merge left " + std::to_string(copied->size()) + " items in the target; ";
    }
    if (Exists(where + "-journal")) broken += "a journal is left beside the target; ";
  }
  return broken;
}

// ---- The rules ----------------------------------------------------------------------------------------------------

rc::Gen<Step> GenStep() {
  return rc::gen::build<Step>(rc::gen::set(&Step::at, rc::gen::inRange(0, 45)),
                              rc::gen::set(&Step::action, rc::gen::cast<Action>(rc::gen::inRange(0, kActions))),
                              rc::gen::set(&Step::target, rc::gen::arbitrary<bool>()));
}

// Whatever another program does meanwhile, a merge copies one state of its source into the file its target was
// opened on, or fails with the reason the other program's real hold gives (writing, reading, the target removed or
// moved), having copied nothing: no item in the target, no journal beside it.
QOR_PROPERTY(Itemdb, AMergeCopiesOneStateOrFailsByTheOtherProgramsRealHold, 30, ()) {
  const std::vector<Step> steps = *rc::gen::container<std::vector<Step>>(*rc::gen::inRange(0, 6), GenStep());
  const std::string broken = CheckSchedule(steps);
  RC_ASSERT(broken == std::string());
}

// Hand-picked schedules of the same rule, one per hold, so that each is always tried.
TEST(TransferHolds, EachHoldOfTheOtherProgramIsToldAsWhatItIs) {
  struct Row {
    const char* name;
    std::vector<Step> steps;
  };
  const Row rows[] = {
      {"nothing", {}},
      {"a writer of the target before the copy", {{0, Action::kBegin, true}, {0, Action::kWrite, true}}},
      {"a reader of the target before the copy", {{0, Action::kRead, true}}},
      {"a reader of the target from the third question on", {{3, Action::kRead, true}}},
      {"a reader of the target for a while", {{2, Action::kRead, true}, {5, Action::kEnd, true}}},
      {"a change of the source in the middle", {{2, Action::kBegin, false}, {2, Action::kWrite, false},
                                                {3, Action::kCommit, false}}},
      {"a change of the source before the copy", {{0, Action::kWrite, false}}},
      {"the target removed in the middle", {{4, Action::kRemove, true}}},
      {"the target moved in the middle", {{4, Action::kMove, true}}},
      {"the target moved before the copy", {{0, Action::kMove, true}}},
      {"the source removed in the middle", {{4, Action::kRemove, false}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(CheckSchedule(row.steps), "");
  }
}

// A product export onto a file the user may not write (no write permission bit, whatever the user's privileges) is
// refused with that reason, though the folder would let a rename replace it: the file keeps its bytes and its mode.
TEST(TransferHolds, AProductExportReplacesNoFileTheUserMayNotWrite) {
  qor::test::TempDir dir;
  const std::string source = dir / "source.mdb";
  const std::string target = dir / "target.mdb";
  std::filesystem::copy_file(qor::test::BinDir() + "/QOR_V.MDB", source);
  std::filesystem::copy_file(qor::test::BinDir() + "/QOR_V.MDB", target);
  ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
  const std::string bytes = dir.Read("target.mdb");
  Database db = OpenB(source, 0);
  ASSERT_NE(db, nullptr);
  std::string product;
  db->EnumerateCodeList(
      "PROD",
      [](const ItemCodeEntry* entry, void* first) {
        *static_cast<std::string*>(first) = entry->code;
        return 0;
      },
      &product, 0);
  ASSERT_FALSE(product.empty());
  EXPECT_EQ(db->ExportProduct(product.c_str(), target.c_str(), nullptr, nullptr), kItemDbNoWriteAccess);
  EXPECT_EQ(dir.Read("target.mdb"), bytes);
  struct stat after {};
  ASSERT_EQ(::stat(target.c_str(), &after), 0);
  EXPECT_EQ(after.st_mode & 0777, 0444u);
  EXPECT_FALSE(Exists(target + ".part"));
}

// A source of many items, copied from the sample and made big (support/many_items.h).
bool MakeBigSource(const std::string& path, int copies) {
  std::filesystem::copy_file(qor::test::BinDir() + "/QOR_V.MDB", path);
  return qor::test::MultiplyItems(path, copies);
}

// A copy that fills the disk part way, onto a file there (a copy of the sample) or into one it makes (an export's
// new file): the disk full is told, and nothing of the copy is on disk: the file there keeps every byte, with no
// journal beside it, and the new file is gone once its object is. Rows: the room left on the disk once the target
// is there; each row either holds the copy or fails part way, and a failure must leave nothing.
TEST(TransferHolds, ACopyThatFillsTheDiskLeavesNothingOnIt) {
  qor::test::TempDir dir;
  const std::string source = dir / "big.mdb";
  ASSERT_TRUE(MakeBigSource(source, 100));  // (about 2,900 items, as a user's catalogue may hold)
  const std::string small = dir / "small";
  std::filesystem::create_directory(small);
  const std::string results = dir / "results.txt";
  std::string whyNot;
  const std::optional<bool> ran = qor::test::InOwnMounts(
      [&] {
        std::string found;
        for (const std::size_t room : {std::size_t{148} << 10, std::size_t{1} << 20}) {
          for (const bool existing : {true, false}) {
            if (!qor::test::MountSmallFileSystem(small, 8u << 20)) return false;
            const std::string target = small + "/target.mdb";
            if (existing) std::filesystem::copy_file(qor::test::BinDir() + "/QOR_V.MDB", target);
            // (the filler leaves the room given)
            if (!qor::test::FillFileSystem(small)) return false;
            const std::string filler = small + "/filler";
            const std::uintmax_t filled = std::filesystem::file_size(filler);
            std::filesystem::resize_file(filler, filled - std::min<std::uintmax_t>(room, filled));
            const std::string bytes = existing ? dir.Read(target) : std::string();
            Database from = OpenB(source, 1);
            Database any = OpenB(qor::test::BinDir() + "/QOR_V.MDB", 1);
            ItemRecordset* into = existing ? Lib().newB(target.c_str(), nullptr, 0, 256)
                                           : Lib().newC(target.c_str(), any->GetTransferContext(0, 256));
            std::string row = std::to_string(room >> 10) + " KB, " + (existing ? "a file there" : "a new file");
            if (into == nullptr) {
              found += row + ": the target did not open\n";
            } else {
              const int result = from->MergeItems(into, 0, nullptr, nullptr);
              Lib().destroy(into);
              if (result != kItemDbOk) {
                if (result != kItemDbDiskFull) found += row + ": answered " + std::to_string(result) + "\n";
                if (existing && dir.Read(target) != bytes) found += row + ": the file changed\n";
                if (!existing && Exists(target)) found += row + ": the new file stayed\n";
                if (Exists(target + "-journal")) found += row + ": a journal stayed\n";
              }
            }
            ::umount(small.c_str());
          }
        }
        std::ofstream(results) << found;
        return true;
      },
      whyNot);
  if (!ran) GTEST_SKIP() << whyNot;
  ASSERT_TRUE(*ran) << "the small file system was not made";
  EXPECT_EQ(dir.Read("results.txt"), "");
}

}  // namespace
}  // namespace qor::itemdb::test
