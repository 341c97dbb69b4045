// The manager's one door to an item database, WaitingDatabase (waiting_database.h), on a copy of QOR_V.MDB whose
// library object answers kItemDbBusy where the test says (RecordingRecordset): a call outside a transaction waits in
// the dialog "Item database in use" and is tried again until the file is free, or answers kItemDbBusy when the user
// stops waiting; inside a transaction nothing waits and the transaction is tried again whole; a call that takes a
// callback is tried again only while none of its callbacks has run.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bstr_text.h"
#include "busy_wait_dlg.h"
#include "manager_fixture.h"
#include "manager_ids.h"
#include "probe_step.h"
#include "waiting_database.h"

namespace qor::test {
namespace {

constexpr char kWaitShown[] = "dialog 193 \"Item database in use\"";

class WaitingDatabaseTest : public ManagerTest {
 protected:
  void SetUp() override {
    LoadResources();
    BindDatabaseLibrary();
    path_ = SampleCopy("QOR_V.MDB", "v.mdb");
    ItemRecordset* library = WrappedNewB(path_.c_str(), nullptr, 0, 256);
    ASSERT_NE(library, nullptr);
    waiting_ = std::make_unique<WaitingDatabase>(library, &WrappedDelete, path_);
    ASSERT_EQ(library->GoToItemById("VPH0000-0005"), kItemDbOk);  // "Straight duct, rectangular"
    ASSERT_EQ(library->GetRecordId(&kStraightDuct), kItemDbOk);
  }
  RecordingRecordset& Library() { return static_cast<RecordingRecordset&>(waiting_->Library()); }
  // How often the library was asked `name`.
  int Asked(const std::string& name) const { return static_cast<int>(std::count(log_.begin(), log_.end(), name)); }
  // The steps for the wait: once it shows, `name` answers as the library does again (the other program let go).
  void LetGoOfWhenWaiting(const std::string& name) {
    SetProbe([this, name](HWND) { Library().Heal(name); });
    ASSERT_TRUE(driver_.AppendScript("dialog 193\nprobe\n"));
  }
  void StopWaiting() { ASSERT_TRUE(driver_.AppendScript("dialog 193\nclick IDCANCEL\n")); }
  int WaitsShown() const {
    const std::string transcript = driver_.TranscriptText();
    int shown = 0;
    for (size_t at = transcript.find(kWaitShown); at != std::string::npos; at = transcript.find(kWaitShown, at + 1)) {
      ++shown;
    }
    return shown;
  }
  std::string NameOf(int record) {
    BSTR name = nullptr;
    if (Library().GoToRecord(record) != kItemDbOk) return "(not reached)";
    Library().GetName(&name);
    return manager::TakeBstr(name);
  }
  // Renames the record through the waiting object's edit protocol: 0 or the first failing code.
  int Rename(int record, const char* name) {
    int result = waiting_->GoToRecord(record);
    if (result == kItemDbOk) result = waiting_->Edit(kItemTableItem);
    if (result == kItemDbOk) result = waiting_->SetName(name);
    return result == kItemDbOk ? waiting_->Update(kItemTableItem) : result;
  }

  std::string path_;
  std::unique_ptr<WaitingDatabase> waiting_;
  int kStraightDuct = 0;
};

// Every kind of call outside a transaction: a read, a write of the edit protocol, a write made at once, a
// database-wide value. The library finds the file busy: the wait shows once, the call is tried again once the file
// is free and answers as the library does; the user who stops waiting gets kItemDbBusy, which says just that.
TEST_F(WaitingDatabaseTest, ACallOutsideATransactionWaitsForTheFile) {
  struct Call {
    const char* name;  // what the library is asked, and answers busy to
    std::function<int()> call;
  };
  int version = 0;
  const Call calls[] = {
      {"GetVersion", [&] { return waiting_->GetVersion(&version); }},
      {"Update", [&] { return Rename(kStraightDuct, "Renamed duct"); }},
      {"RepairDefinition",
       [&] {
         const int reached = waiting_->GoToRecord(kStraightDuct);
         return reached == kItemDbOk ? waiting_->RepairDefinition(0) : reached;
       }},
      {"SetDatabaseText", [&] { return waiting_->SetDatabaseText("Our items"); }},
  };
  for (const Call& c : calls) {
    SCOPED_TRACE(c.name);
    const int waits = WaitsShown();
    Library().Fail(c.name, kItemDbBusy);
    LetGoOfWhenWaiting(c.name);
    log_.clear();
    EXPECT_EQ(c.call(), kItemDbOk);
    EXPECT_EQ(WaitsShown(), waits + 1);
    EXPECT_GE(Asked(c.name), 2) << "tried again once the file was free";

    Library().Fail(c.name, kItemDbBusy);
    StopWaiting();
    const int result = c.call();
    EXPECT_EQ(result, kItemDbBusy);
    EXPECT_TRUE(manager::StoppedWaiting(result));
    EXPECT_EQ(WaitsShown(), waits + 2);
    Library().Heal(c.name);
  }
  EXPECT_EQ(NameOf(kStraightDuct), "Renamed duct") << "stored once, when the file was free";
  EXPECT_TRUE(driver_.MessageBoxes().empty());
}

// A try that takes longer than the time between tries (the library waits a while for the file itself, as it does
// for a writer that keeps the file): the user's Cancel is read once the try under way is done, not after every
// request the worker made meanwhile.
TEST_F(WaitingDatabaseTest, CancelIsReadWhenEachTryTakesLongerThanTheTimeBetweenTries) {
  int tries = 0;
  const std::function<int()> attempt = [&] {
    ++tries;
    std::this_thread::sleep_for(std::chrono::milliseconds(3 * BusyWaitDlg::kTryEvery));
    // (free after twenty tries, so that a wait that never reads Cancel ends, and fails below, rather than hangs)
    return tries < 20 ? kItemDbBusy : kItemDbOk;
  };
  // (the tries go on for a second of real time before the click)
  ASSERT_TRUE(driver_.AppendScript("dialog 193\nserve 1000\nclick IDCANCEL\n"));
  // Ended by Cancel, a few tries after the click (one under way, one before each of the click's messages), not by
  // the twentieth try finding the file free 15 s later.
  EXPECT_EQ(manager::RetryWhileBusy(IDS_WAIT_FOR_DATABASE, attempt), std::nullopt) << tries << " tries";
}

// Inside the caller's transaction no call waits (it would hold its lock against the writer it waits for): the
// answer comes at once and the transaction notes it.
TEST_F(WaitingDatabaseTest, InsideATransactionNothingWaits) {
  ASSERT_EQ(waiting_->BeginTrans(), kItemDbOk);
  EXPECT_FALSE(waiting_->TransactionFoundBusy());
  Library().Fail("Update", kItemDbBusy);
  EXPECT_EQ(Rename(kStraightDuct, "Renamed duct"), kItemDbBusy);
  EXPECT_TRUE(waiting_->TransactionFoundBusy());
  EXPECT_EQ(waiting_->Rollback(), kItemDbOk);
  Library().Heal("Update");
  EXPECT_EQ(WaitsShown(), 0);
  // The next transaction starts afresh; outside one the calls wait again.
  ASSERT_EQ(waiting_->BeginTrans(), kItemDbOk);
  EXPECT_FALSE(waiting_->TransactionFoundBusy());
  EXPECT_EQ(waiting_->CommitTrans(), kItemDbOk);
  Library().Fail("GetVersion", kItemDbBusy);
  LetGoOfWhenWaiting("GetVersion");
  int version = 0;
  EXPECT_EQ(waiting_->GetVersion(&version), kItemDbOk);
  EXPECT_EQ(WaitsShown(), 1);
}

// A change of several calls in one transaction, whose page-like step turns the library's busy answer into a failure
// of its own: the transaction is rolled back and tried again whole once the file is free (the wait shows once),
// and committed then; the user who stops waiting gets nullopt and nothing of the change is stored.
TEST_F(WaitingDatabaseTest, AChangeInOneTransactionIsTriedAgainWhole) {
  int tries = 0;
  const auto change = [&]() -> int {
    ++tries;
    int result = waiting_->GoToRecord(kStraightDuct);
    if (result == kItemDbOk) result = waiting_->Edit(kItemTableItem);
    if (result == kItemDbOk && waiting_->SetComment("Sheet 0.8 mm") != kItemDbOk) return kItemDbFailed;
    if (result == kItemDbOk) result = waiting_->SetName("Renamed duct");
    return result == kItemDbOk ? waiting_->Update(kItemTableItem) : result;
  };
  Library().Fail("SetComment", kItemDbBusy);
  StopWaiting();
  EXPECT_EQ(manager::ChangeInOneTransaction(*waiting_, change), std::nullopt);
  EXPECT_GE(tries, 1);
  EXPECT_EQ(NameOf(kStraightDuct), "Straight duct, rectangular") << "nothing stored";

  tries = 0;
  LetGoOfWhenWaiting("SetComment");
  EXPECT_EQ(manager::ChangeInOneTransaction(*waiting_, change), std::optional<int>(kItemDbOk));
  EXPECT_GE(tries, 2) << "the whole change again";
  EXPECT_EQ(WaitsShown(), 2);
  EXPECT_EQ(NameOf(kStraightDuct), "Renamed duct");
  EXPECT_TRUE(driver_.MessageBoxes().empty());

  // A change that fails of itself is rolled back and answers its code, without a wait.
  EXPECT_EQ(manager::ChangeInOneTransaction(*waiting_, [] { return static_cast<int>(kItemDbConflict); }),
            std::optional<int>(kItemDbConflict));
  EXPECT_EQ(WaitsShown(), 2);
  EXPECT_EQ(waiting_->BeginTrans(), kItemDbOk) << "no transaction left open";
  EXPECT_EQ(waiting_->CommitTrans(), kItemDbOk);
  EXPECT_EQ(waiting_->CommitTrans(), kItemDbNoTransaction);
}

// A call that takes a callback: busy before its first callback, it waits and is tried again (the callback then runs
// once); busy after a callback ran, the answer comes at once, and the callback is not called twice.
TEST_F(WaitingDatabaseTest, ACallWithCallbacksIsTriedAgainOnlyBeforeItsFirstCallback) {
  struct Row {
    const char* name;
    bool busyAfterTheCallback;
    int answer;
    int waits;
  };
  const Row rows[] = {
      {"busy before any callback: waited for", false, kItemDbOk, 1},
      {"busy after a callback: passed on", true, kItemDbBusy, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const int waits = WaitsShown();
    bool free = false;
    Library().progressInPlace = [&](ItemProgressCallback callback, void* context) {
      if (!free && !row.busyAfterTheCallback) return static_cast<int>(kItemDbBusy);
      callback(21, 0, 0, context);
      return free || !row.busyAfterTheCallback ? static_cast<int>(kItemDbOk) : static_cast<int>(kItemDbBusy);
    };
    if (!row.busyAfterTheCallback) {
      SetProbe([&](HWND) { free = true; });
      ASSERT_TRUE(driver_.AppendScript("dialog 193\nprobe\n"));
    }
    int heard = 0;
    const auto count = [](int, LONG_PTR, LONG_PTR, void* heard) { return ++*static_cast<int*>(heard), 1; };
    EXPECT_EQ(waiting_->ImportByMask("VPH*", "other.mdb", count, &heard), row.answer);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(WaitsShown() - waits, row.waits);
  }
}

// EnumerateItems hands its callback the waiting object, so that the callback's calls wait too; MergeItems hands the
// library its own object of a waiting target (the library copies into its own objects only).
TEST_F(WaitingDatabaseTest, CallbacksAndTargetsReachTheRightObjects) {
  std::vector<ItemRecordset*> given;
  EXPECT_EQ(waiting_->EnumerateItems(
                0,
                [](ItemRecordset* database, void* list) {
                  static_cast<std::vector<ItemRecordset*>*>(list)->push_back(database);
                  return 0;
                },
                &given, 0, -1),
            kItemDbOk);
  ASSERT_FALSE(given.empty());
  for (ItemRecordset* database : given) EXPECT_EQ(database, waiting_.get());

  auto newC = reinterpret_cast<Qor7rsNewCFn>(::GetProcAddress(library_, "qor7rs_new_c"));
  ASSERT_NE(newC, nullptr);
  ItemRecordset* file = newC((scratch_ / "export.mdb").c_str(), waiting_->GetTransferContext(0, 256));
  ASSERT_NE(file, nullptr);
  WaitingDatabase target(file, realDelete_, scratch_ / "export.mdb");
  EXPECT_EQ(WaitingDatabase::LibraryObjectOf(&target), file);
  EXPECT_EQ(WaitingDatabase::LibraryObjectOf(file), file);
  Library().mergeInPlace = nullptr;
  EXPECT_EQ(waiting_->MergeItems(&target, 0, nullptr, nullptr), kItemDbOk);
  int records = 0, groups = 0, withDefinitions = 0;
  ASSERT_EQ(target.GetDatabaseCounts(&records, &groups, &withDefinitions), kItemDbOk);
  EXPECT_GT(records, 0) << "the library copied into its own object";
}

}  // namespace
}  // namespace qor::test
