// WaitingDatabase: an item database the manager opened (its document's, the other file of a transfer), as the
// manager's code reaches it. Every call goes on to the library's object (ItemRecordsetForwarder); what the manager
// adds is that a file another program holds (it is writing to it: the library answers kItemDbBusy, having done
// nothing) is told as in use and waited for, on every path that reads or writes, in one place:
//  - a call outside a transaction that finds the file busy is tried again in the wait dialog (busy_wait_dlg.h, "in
//    use by another program", naming the file, Cancel) until it answers anything else, which is its answer. When
//    the user stops waiting it answers kItemDbBusy: for its caller that means "not done, and the user knows why"
//    (nothing more is to be said; nothing of the call was done);
//  - a call that takes a callback (the enumerations, the transfers) is tried again only while none of its
//    callbacks has run, so that nothing a callback did or asked is done twice; after that its busy answer is passed
//    on as it is. A transfer whose other file is held (kItemDbOtherBusy) is waited for the same way, naming that
//    file, and answers kItemDbOtherBusy when the user stops waiting; so is a product export's target that another
//    program has open (kItemDbOtherInUse: the export replaces no such file), saying so, until that program closes
//    it, and a transfer's file another program reads in a transaction of its own (kItemDbReadBusy,
//    kItemDbOtherReadBusy), told as read, not written;
//  - inside a transaction of the caller (BeginTrans .. CommitTrans or Rollback) no call waits: a transaction that
//    waited holding its read lock would hold up the writer it waits for. Its kItemDbBusy is passed on and noted;
//    ChangeInOneTransaction (below) rolls such a transaction back and tries it again whole, whatever its caller
//    made of the answer in between. BeginTrans itself does not wait either: its caller tries the whole transaction
//    again;
//  - the count of the caller's open transactions follows what the library has open, also when a commit or a
//    rollback fails: a transaction ends with a CommitTrans that answers 0, and with every Rollback whatever it
//    answers (the library takes the transaction back then, item_recordset.h); kItemDbNoTransaction from either
//    says that none is open;
//  - the answers that are no result codes (IsEOF, CheckItemId, LacksWizardRecord, GetImageIndex,
//    GetTransferContext, GetDatabaseName, GetFieldInfo, GetResourceModule, the image lists) are passed on as they
//    are: the library answers them without telling a busy file apart.
//
// EnumerateItems hands its callback this object, not the library's, so that the callback's calls wait too.
// MergeItems hands the library the library's own object of a target that is a WaitingDatabase (the library copies
// into its own objects only).
//
// Ownership: the object owns the library's object and frees it with the deleter given (the library's
// qor7rs_delete) when it is freed itself, by Release (the document frees its database so) or delete.
//
// Not done: a call that waits runs a modal loop, in which the windows go on (a timer, a request of another window,
// which the tree refuses while it is busy); the caller's state must allow that, as it does for a message box.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "host_api/item_recordset_forwarder.h"

class WaitingDatabase final : public ItemRecordsetForwarder {
 public:
  // `path` names the file in the wait and in the messages about it.
  WaitingDatabase(ItemRecordset* library, Qor7rsDeleteFn freeLibrary, std::string path)
      : ItemRecordsetForwarder(library, freeLibrary), path_(std::move(path)) {}

  // The library's object behind a WaitingDatabase; any other object is its own.
  static ItemRecordset* LibraryObjectOf(ItemRecordset* database);
  // The file of a WaitingDatabase; empty for any other object.
  static std::string PathOf(ItemRecordset* database);
  ItemRecordset& Library() const { return Inner(); }
  const std::string& Path() const { return path_; }
  // Whether a call of the transaction open (or of the last one, once it ended) found the file busy.
  bool TransactionFoundBusy() const { return transactionFoundBusy_; }
  // The caller's transactions open, as far as the library's answers tell (they nest).
  int OpenTransactions() const { return transactions_; }

  // The calls that take callbacks.
  int EnumerateItems(int groupId, ItemEnumCallback callback, void* context, int branch, int which) override;
  int MergeItems(ItemRecordset* target, int rootId, ItemMergeCallback callback, void* context) override;
  int ExportProduct(const char* productCode, const char* targetPath, ItemProgressCallback callback,
                    void* context) override;
  int ImportByMask(const char* idMask, const char* sourcePath, ItemProgressCallback callback, void* context) override;
  int EnumerateTypes(ItemOwnerCodeCallback callback, void* context) override;
  int EnumerateCodeList(const char* list, ItemCodeCallback callback, void* context, int flag) override;
  int EnumerateRanges(ItemRangeCallback callback, void* context) override;
  int EnumerateProducts(ItemCodeCallback callback, void* context, int reserved) override;

  // The transactions.
  int BeginTrans() override;
  int CommitTrans() override;
  int Rollback() override;

 protected:
  // Every other call that answers a result code: waited for as the header says.
  int Answer(const char* operation, const std::function<int()>& call) override;

 private:
  // The call's answer, waited for as the header says; `callbacksRun` counts the callbacks of a call that takes
  // them (null: none); `otherFile` names the other file of a transfer (kItemDbOtherBusy, kItemDbOtherInUse).
  int Waited(const std::function<int()>& call, const int* callbacksRun = nullptr, const std::string& otherFile = {});

  std::string path_;
  int transactions_ = 0;  // the caller's transactions open (they nest)
  bool transactionFoundBusy_ = false;
};

namespace qor::manager {

// Whether a call's answer on a WaitingDatabase (outside a transaction) says that the user stopped waiting for a
// file another program holds: the call was not done, and the user knows why, so nothing more is to be told.
constexpr bool StoppedWaiting(int result) {
  return result == kItemDbBusy || result == kItemDbOtherBusy || result == kItemDbOtherInUse ||
         result == kItemDbReadBusy || result == kItemDbOtherReadBusy;
}

// A change of several calls made as one transaction of the database: BeginTrans, `change`, then CommitTrans when
// it answered 0, else Rollback. The answer is 0, or the first code that ended the change (the change's own, or
// the commit's); kItemDbBusy whenever a call of the transaction found the file busy, which rolls it back whatever
// the change made of that answer. While the file is busy the whole transaction is tried again in the wait dialog
// (busy_wait_dlg.h, the store's text), `change` from its start, so it must leave nothing of a try behind but what
// the database holds. nullopt: the user stopped waiting, and nothing of the change was stored.
std::optional<int> ChangeInOneTransaction(ItemRecordset& database, const std::function<int()>& change);

}  // namespace qor::manager
