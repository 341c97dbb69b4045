// The colour change of a selection (see colour_change_walk.h).
#include "colour_change_walk.h"

#include <optional>
#include <string>
#include <vector>

#include "bstr_text.h"
#include "busy_wait_dlg.h"
#include "colour_change_dlg.h"
#include "manager_ids.h"

namespace {

// What a try of an item's change answers when a commit failed in it: no result code of the library.
constexpr int kWalkEnded = -1;

// One colour change: the map as the library takes it, and the transaction the items are committed in.
class ColourWalk {
 public:
  ColourWalk(ItemRecordset& database, ColourChangeDlg& dialog) : database_(database), dialog_(dialog) {
    for (const qor::manager::ColourMapEntry& entry : dialog.m_colourMap) {
      if (entry.newColour != entry.oldColour) pairs_.push_back({entry.oldColour, entry.newColour});
    }
    dialog_.m_itemsTreated = 0;
    dialog_.m_failure = 0;
    dialog_.m_notChanged.clear();
  }

  // The callback of EnumerateItems (and the first call): the database's current record.
  static int Visit(ItemRecordset* database, void* walk) { return static_cast<ColourWalk*>(walk)->VisitRecord(); }

  // Commits the transaction still open: 0, or the code of a commit that failed (its items were taken back).
  int Finish() { return Commit(); }

 private:
  int VisitRecord() {
    int kind = 0;
    int record = 0;
    const int read = ReadCurrent(&kind, &record);
    if (read == kWalkEnded) return dialog_.m_failure;
    // A record another program deleted meanwhile has no colours to change.
    if (read == kItemDbNoCurrent || read == kItemDbNotFound) return 0;
    if (read != kItemDbOk) {
      // A record that cannot be read ends the walk, as a group that cannot be walked does: no item is left out
      // without a word.
      const int committed = Commit(read);
      if (committed == kItemDbOk) dialog_.m_failure = read;
      return dialog_.m_failure;
    }
    if (kind < 0) {
      const int walked = database_.EnumerateItems(record, &ColourWalk::Visit, this, 0, -1);
      if (walked != 0 && dialog_.m_failure == 0) dialog_.m_failure = walked;
      return walked;
    }
    const std::optional<int> changed =
        qor::manager::RetryWhileBusy(IDS_WAIT_TO_STORE, [&] { return ChangeItem(record); });
    // A commit that failed meanwhile ended the walk, and named its first item.
    if (dialog_.m_failure != kItemDbOk) return dialog_.m_failure;
    const int result = changed.value_or(kItemDbBusy);
    if (result != kItemDbOk) {
      // What the open transaction holds stays (the item's own change was taken back by the library), unless the
      // failure took the whole transaction with it (a full disk): its items are then told, with that reason.
      const int committed = Commit(result);
      if (committed == kItemDbOk) Failed(result, record);
      return dialog_.m_failure;
    }
    ++dialog_.m_itemsTreated;
    if (++inTransaction_ < kItemsPerColourTransaction) return 0;
    const int committed = Commit();
    if (committed == kItemDbOk && dialog_.m_progress) dialog_.m_progress(dialog_.m_itemsTreated);
    return committed;
  }

  // The kind and the id of the current record. A read that finds the file busy inside the walk's transaction
  // commits it first, so that the other program can finish, and is made again outside it, where it waits for the
  // file; kWalkEnded when that commit failed (told).
  int ReadCurrent(int* kind, int* record) {
    const auto read = [&] {
      const int result = database_.GetKind(kind);
      return result == kItemDbOk ? database_.GetRecordId(record) : result;
    };
    const int result = read();
    if (result != kItemDbBusy || !open_) return result;
    return Commit() == kItemDbOk ? read() : kWalkEnded;
  }

  // One try of an item's change, in the transaction (begun for it when none is open). A try that finds the file
  // busy ends the transaction, so that the program holding the file can finish: what it holds is committed, and the
  // wait begins with nothing held. A commit that fails there ends the walk (kWalkEnded: no busy answer, so that the
  // wait ends too).
  int ChangeItem(int record) {
    if (pairs_.empty()) return kItemDbOk;  // no colour changes: nothing to ask of the database
    if (!open_) {
      const int begun = database_.BeginTrans();
      if (begun != kItemDbOk) return begun;
      open_ = true;
      firstInTransaction_ = record;
    }
    const int result = database_.ChangeColours(record, dialog_.m_chosenMask.GetString(), pairs_.data(),
                                               static_cast<int>(pairs_.size()));
    if (result == kItemDbBusy && Commit() != kItemDbOk) return kWalkEnded;
    return result;
  }

  // Commits the open transaction; one that fails is taken back, and its first item named. `cause`: the failure
  // that ends the walk, if any: when the library took the transaction back with it (the commit finds none open),
  // that failure is the reason told, not the commit's.
  int Commit(int cause = kItemDbOk) {
    if (!open_) return kItemDbOk;
    int result = qor::manager::RetryWhileBusy(IDS_WAIT_TO_STORE, [&] { return database_.CommitTrans(); })
                     .value_or(kItemDbBusy);
    open_ = false;
    inTransaction_ = 0;
    if (result == kItemDbOk) return kItemDbOk;
    database_.Rollback();
    if (result == kItemDbNoTransaction && cause != kItemDbOk) result = cause;
    Failed(result, firstInTransaction_);
    return result;
  }

  // The walk stops at the record: its text ID and the code for the dialog.
  void Failed(int result, int record) {
    dialog_.m_failure = result;
    BSTR id = nullptr;
    if (database_.GoToRecord(record) == kItemDbOk) database_.GetItemId(&id);
    dialog_.m_notChanged = qor::manager::TakeBstr(id);
  }

  ItemRecordset& database_;
  ColourChangeDlg& dialog_;
  std::vector<ItemColourPair> pairs_;  // the pairs that change a colour
  bool open_ = false;                  // a transaction of the walk is open
  int inTransaction_ = 0;              // items changed in it
  int firstInTransaction_ = 0;         // the record it was begun for
};

}  // namespace

int ApplyColourMap(ItemRecordset* database, void* dialog) {
  ColourWalk walk(*database, *static_cast<ColourChangeDlg*>(dialog));
  const int result = ColourWalk::Visit(database, &walk);
  const int finished = walk.Finish();
  return result != kItemDbOk ? result : finished;
}
