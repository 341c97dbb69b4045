// Every store the manager makes in one transaction (ChangeInOneTransaction and the colour change's walk), on a copy of
// QOR_V.MDB whose library object answers busy or an error at one call of the store: the begin, each call in the
// transaction, the commit, and the rollback after a commit that failed (a rollback that answers busy or an error
// has taken the transaction back all the same, as the library's does). Whatever call it is:
//  - busy: the wait shows and ends by itself once the call answers as the library does again, and the change is in
//    the file once (a new entry once, colours swapped once, not back again);
//  - an error: the change is told as not made, and the file holds each record as before or as changed, never
//    half of a record's change;
//  - afterwards no transaction is left open, and a call that finds the file busy waits again as it should.
// The rows are the stores (the calls of each are taken from a run without failures); the file is read with SQLite.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "item_property_frame.h"
#include "probe_step.h"
#include "row_name.h"
#include "support/profile_folder.h"
#include "tree_commands_fixture.h"

namespace qor::test {
namespace {

constexpr char kStoreWaitShown[] = "dialog 193 \"Item database in use\"";

struct Store {
  const char* name;
  std::string prepare;       // up to the store, from the main window
  std::string store;         // the store itself
  std::string afterRefusal;  // what stays open with the user's edits once the store was refused, closed
  const char* changed;       // what the store changes in the file, as SQL: a row per record
  const char* refusal;       // a part of the message that tells the change was not made
};

// The straight rectangular duct selected in the tree, its property frame open.
constexpr char kTheDuctsFrame[] =
    "select focus #0\nkey focus RIGHT\nselect focus \"Duct types\"\nkey focus RIGHT\n"
    "select focus \"Rectangular ducts\"\nkey focus RIGHT\nselect focus \"Straight duct, rectangular\"\n"
    "command 32781\nwindow \"caption:Item properties: item\"\n";

const Store kStores[] = {
    {"the property frame renames an item",
     std::string(kTheDuctsFrame) + "select 0x3020 Index\nset 1004 \"Straight duct, galvanised\"\n",
     "key 1004 ENTER\nmessagebox YES\n", "window \"caption:Item properties: item\"\nkey 1004 ESC\n",
     "SELECT name FROM records WHERE item_id = 'VPH0000-0005'", "were not stored"},
    {"the definitions page removes a definition",
     std::string(kTheDuctsFrame) + "select 0x3020 Definitions\nselect 1012 DxfD\n", "key 1012 SPACE\nmessagebox YES\n",
     "",
     "SELECT flags, (SELECT count(*) FROM definitions d WHERE d.record_id = r.id) FROM records r "
     "WHERE item_id = 'VPH0000-0005'",
     "Can`t store the data"},
    // (the grid editors close with OK whether their store was made or not)
    {"the code-list editor stores a new entry", "command 32803\ndialog 147\nclick 1070\n", "click IDOK\n", "",
     "SELECT count(*) FROM code_lists", "Can`t store data"},
    {"the range-list editor stores a new entry", "command 32804\ndialog 150\nclick 1070\n", "click IDOK\n", "",
     "SELECT count(*) FROM ranges", "Can`t store data"},
    // By layer and white swapped in the two items of "Flexible ducts": a change made twice would swap them back. (The
    // message at its end, after any wait, takes its default button.)
    {"the colour change swaps two colours",
     "select focus #0\nkey focus RIGHT\nselect focus \"Duct types\"\nkey focus RIGHT\n"
     "select focus \"Flexible ducts\"\ncommand 32829\ndialog 179\nselect 1000 \"By layer\"\nselect 1001 White\n"
     "select 1000 White\nselect 1001 \"By layer\"\n",
     "click IDOK\n", "",
     // (per item: the length of its definitions, and how many colour groups of white (62, 7: "3E000700") and of by
     // layer (62, 256: "3E000001") they hold)
     "SELECT record_id, sum(length(groups)), "
     "sum((length(hex(groups)) - length(replace(hex(groups), '3E000700', ''))) / 8), "
     "sum((length(hex(groups)) - length(replace(hex(groups), '3E000001', ''))) / 8) "
     "FROM definitions WHERE record_id IN (SELECT id FROM records WHERE parent_id = 5) GROUP BY record_id",
     "not changed:"},
};

// The rows the query gives, each its columns joined by '|'.
std::vector<std::string> Rows(const std::string& path, const char* sql) {
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  sqlite3_stmt* query = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, sql, -1, &query, nullptr) == SQLITE_OK) {
    while (sqlite3_step(query) == SQLITE_ROW) {
      std::string row;
      for (int c = 0; c < sqlite3_column_count(query); ++c) {
        const unsigned char* text = sqlite3_column_text(query, c);
        row += (c == 0 ? "" : "|") + std::string(text != nullptr ? reinterpret_cast<const char*>(text) : "");
      }
      rows.push_back(row);
    }
  }
  sqlite3_finalize(query);
  sqlite3_close(db);
  return rows;
}

// What the library answers at one call of the store (the nth of its name in the store, from 1), in place of its
// own answer; and, for a rollback, at the commit before it.
struct Failure {
  std::string call;
  int nth = 0;
  int answer = kItemDbOk;
  int commitAnswer = kItemDbOk;  // for a rollback: what the commit answered first
};

std::string Describe(const Failure& f) {
  const auto what = [](int answer) { return answer == kItemDbBusy ? std::string("busy") : std::to_string(answer); };
  return f.call + " #" + std::to_string(f.nth) + " answers " + what(f.answer) +
         (f.call == "Rollback" ? " after the commit answered " + what(f.commitAnswer) : "");
}

class StoreAnswersTest : public TreeCommandTest, public ::testing::WithParamInterface<Store> {
 protected:
  void TearDown() override {
    Close();
    TreeCommandTest::TearDown();
  }
  // A fresh copy of the sample in a fresh main frame, in a profile of its own (the property frame the last session
  // left open would open by itself, and the script's Properties would then hide it); the changed records as they
  // are in the file.
  std::vector<std::string> Reopen() {
    Close();
    sessionProfile_.reset();
    sessionProfile_.emplace();
    DbTreeView::s_makePropertyFrame = &CPFrame::Make;
    Open();
    path_ = scratch_ / "v.mdb";
    doc_->m_askBeforeStore = 1;
    return Rows(path_, GetParam().changed);
  }
  void Close() {
    if (frame_ != nullptr && ::IsWindow(frame_->GetSafeHwnd())) CloseFrame();
    delete doc_;
    doc_ = nullptr;
    frame_ = nullptr;
    // (the main window's end asked the thread to quit: the next frame's modal loops would end at once)
    MSG message;
    while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  WaitingDatabase& Waiting() { return *dynamic_cast<WaitingDatabase*>(doc_->m_pDatabase); }
  int Count(const std::string& text) const {
    const std::string transcript = driver_.TranscriptText();
    int count = 0;
    for (auto at = transcript.find(text); at != std::string::npos; at = transcript.find(text, at + 1)) ++count;
    return count;
  }
  // The store's calls of a run without failures, from its first BeginTrans to its last CommitTrans; in `before`, how
  // often each name was called before it.
  std::vector<std::string> StoreCalls(std::map<std::string, int>& before) {
    const auto begin = std::find(log_.begin(), log_.end(), "BeginTrans");
    const auto end = std::find(log_.rbegin(), log_.rend(), "CommitTrans");
    if (begin == log_.end() || end == log_.rend()) return {};
    for (auto call = log_.begin(); call != begin; ++call) ++before[*call];
    return std::vector<std::string>(begin, end.base());
  }
  // No transaction left open, and a call outside one that finds the file busy waits, until the file is free.
  void ExpectTheSessionWaitsAgain() {
    EXPECT_EQ(Waiting().OpenTransactions(), 0);
    const int waits = Count(kStoreWaitShown);
    Database().FailCall("GetVersion", 1, kItemDbBusy);
    ASSERT_TRUE(driver_.AppendScript("dialog 193\nserve 10000\n"));
    int version = 0;
    EXPECT_EQ(doc_->m_pDatabase->GetVersion(&version), kItemDbOk);
    EXPECT_EQ(Count(kStoreWaitShown), waits + 1);
  }

  std::string path_;
  std::optional<ScopedProfileFolder> sessionProfile_;
};

TEST_P(StoreAnswersTest, TheWaitEndsTheChangeIsMadeOnceOrToldAndTheSessionGoesOn) {
  const Store& store = GetParam();
  // (the calls are counted from the step "probe" on, right before the store)
  const auto script = [&](const std::string& after) { return store.prepare + "probe\n" + store.store + after; };
  const std::vector<std::string> before = Reopen();
  ASSERT_FALSE(before.empty());
  SetProbe([](HWND) { log_.clear(); });
  Run(script(""));
  std::map<std::string, int> earlier;  // the calls of each name between the probe and the store's begin
  const std::vector<std::string> calls = StoreCalls(earlier);
  ASSERT_GE(calls.size(), 3u) << "begin, a change, commit";
  const std::vector<std::string> after = Rows(path_, store.changed);
  ASSERT_EQ(after.size(), before.size());
  ASSERT_NE(after, before);

  // Each call of the store; a call made for every row of a list (the grid editors store them all), at its first and
  // its last row.
  std::map<std::string, int> made;
  for (const std::string& call : calls) ++made[call];
  std::vector<Failure> failures;
  std::map<std::string, int> seen;
  for (const std::string& call : calls) {
    const int nth = ++seen[call];
    if (nth != 1 && nth != made[call]) continue;
    for (int answer : {kItemDbBusy, kItemDbFailed}) failures.push_back({call, nth, answer});
  }
  for (int commit : {kItemDbBusy, kItemDbFailed}) {
    for (int answer : {kItemDbBusy, kItemDbFailed}) failures.push_back({"Rollback", 1, answer, commit});
  }

  for (const Failure& failure : failures) {
    SCOPED_TRACE(Describe(failure));
    ASSERT_EQ(Reopen(), before);
    SetProbe([&](HWND) {
      log_.clear();
      const auto nth = [&](const std::string& call, int inStore) { return earlier[call] + inStore; };
      // (a busy file stays busy for the next try of the call too, so that the wait shows whichever way a store
      // goes about it)
      const auto times = [](int answer) { return answer == kItemDbBusy ? 2 : 1; };
      if (failure.call == "Rollback") {
        Database().FailCall("CommitTrans", nth("CommitTrans", 1), failure.commitAnswer, times(failure.commitAnswer));
        Database().FailAfterCall("Rollback", nth("Rollback", 1), failure.answer);
      } else {
        Database().FailCall(failure.call, nth(failure.call, failure.nth), failure.answer, times(failure.answer));
      }
    });
    const bool busy = (failure.call == "Rollback" ? failure.commitAnswer : failure.answer) == kItemDbBusy;
    const int waits = Count(kStoreWaitShown);
    const int refusals = Count(store.refusal);
    Run(script(busy ? "dialog 193\nserve 10000\n" : store.afterRefusal));
    EXPECT_TRUE(driver_.RemainingSteps().empty()) << "the script was followed";
    const std::vector<std::string> now = Rows(path_, store.changed);
    if (busy) {
      EXPECT_EQ(now, after) << "made once, once the file was free";
      EXPECT_EQ(Count(kStoreWaitShown), waits + 1);
      EXPECT_EQ(Count("ended 193 1"), Count(kStoreWaitShown)) << "every wait ended by itself";
      EXPECT_EQ(Count(store.refusal), refusals);
    } else {
      ASSERT_EQ(now.size(), before.size());
      for (std::size_t i = 0; i < now.size(); ++i) {
        EXPECT_TRUE(now[i] == before[i] || now[i] == after[i]) << "record " << i << ": " << now[i];
      }
      EXPECT_EQ(Count(store.refusal), refusals + 1) << "told";
    }
    ExpectTheSessionWaitsAgain();
  }
}

std::string StoreName(const ::testing::TestParamInfo<Store>& info) { return RowName(info.param.name); }

INSTANTIATE_TEST_SUITE_P(Stores, StoreAnswersTest, ::testing::ValuesIn(kStores), StoreName);

}  // namespace
}  // namespace qor::test
