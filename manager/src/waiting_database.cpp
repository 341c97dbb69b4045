// An item database the manager opened, waiting for a file another program holds (see waiting_database.h).
#include "waiting_database.h"

#include "busy_wait_dlg.h"
#include "manager_ids.h"

namespace {

// What a call's try answers when it found a file busy after one of its callbacks ran: no result code of the
// library, so that the wait ends and the busy answer goes on to the caller.
constexpr int kBusyAfterCallbacks = -1;

// Whether an answer is one to wait out: a file another program holds, or a product export's target it has open.
constexpr bool FoundBusy(int result) {
  return result == kItemDbBusy || result == kItemDbOtherBusy || result == kItemDbOtherInUse ||
         result == kItemDbReadBusy || result == kItemDbOtherReadBusy;
}

// Passes each callback of a call on, counting them; EnumerateItems' callback gets the WaitingDatabase.
template <typename Callback>
struct Relay {
  Callback callback;
  void* context;
  ItemRecordset* database;
  int run = 0;

  static int Item(ItemRecordset*, void* relay) {
    auto* self = static_cast<Relay*>(relay);
    ++self->run;
    return self->callback(self->database, self->context);
  }
  template <typename Entry>
  static int Listed(const Entry* entry, void* relay) {
    auto* self = static_cast<Relay*>(relay);
    ++self->run;
    return self->callback(entry, self->context);
  }
  static int Progress(int code, LONG_PTR first, LONG_PTR second, void* relay) {
    auto* self = static_cast<Relay*>(relay);
    ++self->run;
    return self->callback(code, first, second, self->context);
  }
};

// MergeItems hands its callback the context inside the notice: the relay takes the notice's place as the context
// and gives the caller's back for the callback.
struct MergeRelay {
  ItemMergeCallback callback;
  void* context;
  int run = 0;

  static int Notice(ItemMergeNotice* notice) {
    auto* self = static_cast<MergeRelay*>(notice->context);
    ++self->run;
    notice->context = self->context;
    const int answer = self->callback(notice);
    notice->context = self;
    return answer;
  }
};

}  // namespace

ItemRecordset* WaitingDatabase::LibraryObjectOf(ItemRecordset* database) {
  auto* waiting = dynamic_cast<WaitingDatabase*>(database);
  return waiting != nullptr ? &waiting->Library() : database;
}

std::string WaitingDatabase::PathOf(ItemRecordset* database) {
  auto* waiting = dynamic_cast<WaitingDatabase*>(database);
  return waiting != nullptr ? waiting->path_ : std::string();
}

int WaitingDatabase::Answer(const char*, const std::function<int()>& call) { return Waited(call); }

int WaitingDatabase::Waited(const std::function<int()>& call, const int* callbacksRun, const std::string& otherFile) {
  if (transactions_ > 0) {
    const int result = call();
    if (FoundBusy(result)) transactionFoundBusy_ = true;
    return result;
  }
  int busy = kItemDbBusy;  // what the last try found: this file held, the other of a transfer held, or open
  const std::optional<int> result = qor::manager::RetryWhileBusyTelling(
      [&] {
        const int answer = call();
        if (!FoundBusy(answer)) return answer;
        busy = answer;
        return callbacksRun != nullptr && *callbacksRun > 0 ? kBusyAfterCallbacks : static_cast<int>(kItemDbBusy);
      },
      [&] {
        // The other program's real hold: it has the file open (a replace waits for it to close it), reads it in a
        // transaction (a change waits for the reading to end), or writes to it.
        const bool reading = busy == kItemDbReadBusy || busy == kItemDbOtherReadBusy;
        CString format;
        format.LoadString(busy == kItemDbOtherInUse ? IDS_WAIT_TARGET_OPEN
                          : reading                 ? IDS_WAIT_FOR_READER
                                                    : IDS_WAIT_FOR_DATABASE);
        const bool thisFile = busy == kItemDbBusy || busy == kItemDbReadBusy;
        CString text;
        text.Format(format, (thisFile ? path_ : otherFile).c_str());
        return text;
      });
  if (!result) return busy;  // the user stopped waiting
  return *result != kBusyAfterCallbacks ? *result : busy;
}

// ---- The calls that take callbacks ------------------------------------------------------------------------------

int WaitingDatabase::EnumerateItems(int groupId, ItemEnumCallback callback, void* context, int branch, int which) {
  if (callback == nullptr)
    return Waited([&] { return Library().EnumerateItems(groupId, nullptr, context, branch, which); });
  Relay<ItemEnumCallback> relay{callback, context, this};
  return Waited(
      [&] { return Library().EnumerateItems(groupId, &Relay<ItemEnumCallback>::Item, &relay, branch, which); },
      &relay.run);
}
int WaitingDatabase::MergeItems(ItemRecordset* target, int rootId, ItemMergeCallback callback, void* context) {
  ItemRecordset* into = LibraryObjectOf(target);
  const std::string targetFile = PathOf(target);
  if (callback == nullptr) {
    return Waited([&] { return Library().MergeItems(into, rootId, nullptr, context); }, nullptr, targetFile);
  }
  MergeRelay relay{callback, context};
  return Waited([&] { return Library().MergeItems(into, rootId, &MergeRelay::Notice, &relay); }, &relay.run,
                targetFile);
}
int WaitingDatabase::ExportProduct(const char* productCode, const char* targetPath, ItemProgressCallback callback,
                                   void* context) {
  const std::string targetFile = targetPath != nullptr ? targetPath : "";
  if (callback == nullptr) {
    return Waited([&] { return Library().ExportProduct(productCode, targetPath, nullptr, context); }, nullptr,
                  targetFile);
  }
  Relay<ItemProgressCallback> relay{callback, context, this};
  return Waited(
      [&] { return Library().ExportProduct(productCode, targetPath, &Relay<ItemProgressCallback>::Progress, &relay); },
      &relay.run, targetFile);
}
int WaitingDatabase::ImportByMask(const char* idMask, const char* sourcePath, ItemProgressCallback callback,
                                  void* context) {
  const std::string sourceFile = sourcePath != nullptr ? sourcePath : "";
  if (callback == nullptr) {
    return Waited([&] { return Library().ImportByMask(idMask, sourcePath, nullptr, context); }, nullptr, sourceFile);
  }
  Relay<ItemProgressCallback> relay{callback, context, this};
  return Waited(
      [&] { return Library().ImportByMask(idMask, sourcePath, &Relay<ItemProgressCallback>::Progress, &relay); },
      &relay.run, sourceFile);
}
int WaitingDatabase::EnumerateTypes(ItemOwnerCodeCallback callback, void* context) {
  if (callback == nullptr) return Waited([&] { return Library().EnumerateTypes(nullptr, context); });
  Relay<ItemOwnerCodeCallback> relay{callback, context, this};
  return Waited(
      [&] { return Library().EnumerateTypes(&Relay<ItemOwnerCodeCallback>::Listed<ItemOwnerCodeEntry>, &relay); },
      &relay.run);
}
int WaitingDatabase::EnumerateCodeList(const char* list, ItemCodeCallback callback, void* context, int flag) {
  if (callback == nullptr) return Waited([&] { return Library().EnumerateCodeList(list, nullptr, context, flag); });
  Relay<ItemCodeCallback> relay{callback, context, this};
  return Waited(
      [&] { return Library().EnumerateCodeList(list, &Relay<ItemCodeCallback>::Listed<ItemCodeEntry>, &relay, flag); },
      &relay.run);
}
int WaitingDatabase::EnumerateRanges(ItemRangeCallback callback, void* context) {
  if (callback == nullptr) return Waited([&] { return Library().EnumerateRanges(nullptr, context); });
  Relay<ItemRangeCallback> relay{callback, context, this};
  return Waited([&] { return Library().EnumerateRanges(&Relay<ItemRangeCallback>::Listed<ItemRangeEntry>, &relay); },
                &relay.run);
}
int WaitingDatabase::EnumerateProducts(ItemCodeCallback callback, void* context, int reserved) {
  if (callback == nullptr) return Waited([&] { return Library().EnumerateProducts(nullptr, context, reserved); });
  Relay<ItemCodeCallback> relay{callback, context, this};
  return Waited(
      [&] { return Library().EnumerateProducts(&Relay<ItemCodeCallback>::Listed<ItemCodeEntry>, &relay, reserved); },
      &relay.run);
}

// ---- The transactions -------------------------------------------------------------------------------------------

int WaitingDatabase::BeginTrans() {
  const int result = Library().BeginTrans();
  if (result == kItemDbOk) {
    if (transactions_++ == 0) transactionFoundBusy_ = false;
  } else if (transactions_ > 0 && FoundBusy(result)) {
    transactionFoundBusy_ = true;
  }
  return result;
}
int WaitingDatabase::CommitTrans() {
  const int result = Waited([&] { return Library().CommitTrans(); });
  // A commit that failed leaves its transaction open, for the caller to roll back.
  if (result == kItemDbOk && transactions_ > 0) --transactions_;
  if (result == kItemDbNoTransaction) transactions_ = 0;
  return result;
}
int WaitingDatabase::Rollback() {
  const int result = Waited([&] { return Library().Rollback(); });
  // The library takes the transaction back whatever its rollback answers.
  if (result == kItemDbNoTransaction) {
    transactions_ = 0;
  } else if (transactions_ > 0) {
    --transactions_;
  }
  return result;
}

// ---- One transaction -------------------------------------------------------------------------------------------

namespace qor::manager {

std::optional<int> ChangeInOneTransaction(ItemRecordset& database, const std::function<int()>& change) {
  auto* waiting = dynamic_cast<WaitingDatabase*>(&database);
  return RetryWhileBusy(IDS_WAIT_TO_STORE, [&] {
    int result = database.BeginTrans();
    if (result != kItemDbOk) return result;
    result = change();
    if (result == kItemDbOk) result = database.CommitTrans();
    // A call of the change or the commit that found the file busy ends the try, whatever the change made of its
    // answer (the rollback's own answer does not: the transaction ends with it all the same).
    const bool foundBusy = waiting != nullptr && waiting->TransactionFoundBusy();
    if (result != kItemDbOk) database.Rollback();
    return foundBusy ? static_cast<int>(kItemDbBusy) : result;
  });
}

}  // namespace qor::manager
