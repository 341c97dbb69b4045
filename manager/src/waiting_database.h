// WaitingDatabase: an item database the manager opened (its document's, the other file of a transfer), as the
// manager's code reaches it. Every call goes on to the library's object; what the manager adds is that a file
// another program holds (it is writing to it: the library answers kItemDbBusy, having done nothing) is told as in
// use and waited for, on every path that reads or writes, in one place:
//  - a call outside a transaction that finds the file busy is tried again in the wait dialog (busy_wait_dlg.h, "in
//    use by another program", Cancel) until it answers anything else, which is its answer. When the user stops
//    waiting it answers kItemDbBusy: for its caller that means "not done, and the user knows why" (nothing more is
//    to be said; nothing of the call was done);
//  - a call that takes a callback (the enumerations, the transfers) is tried again only while none of its
//    callbacks has run, so that nothing a callback did or asked is done twice; after that its kItemDbBusy is passed
//    on as it is;
//  - inside a transaction of the caller (BeginTrans .. CommitTrans or Rollback) no call waits: a transaction that
//    waited holding its read lock would hold up the writer it waits for. Its kItemDbBusy is passed on and noted;
//    ChangeInOneTransaction (below) rolls such a transaction back and tries it again whole, whatever its caller
//    made of the answer in between;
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

#include "host_api/item_recordset.h"

class WaitingDatabase final : public ItemRecordset {
 public:
  WaitingDatabase(ItemRecordset* library, Qor7rsDeleteFn freeLibrary) : library_(library), free_(freeLibrary) {}
  ~WaitingDatabase() override;
  WaitingDatabase(const WaitingDatabase&) = delete;
  WaitingDatabase& operator=(const WaitingDatabase&) = delete;

  // The library's object behind a WaitingDatabase; any other object is its own.
  static ItemRecordset* LibraryObjectOf(ItemRecordset* database);
  ItemRecordset& Library() const { return *library_; }
  // Whether a call of the transaction open (or of the last one, once it ended) found the file busy.
  bool TransactionFoundBusy() const { return transactionFoundBusy_; }

  int Release() override;
  int CheckState(int level) override;
  int SetMode(int mode) override;
  int SetSelectionPhase(int phase) override;
  int GetDatabaseDefaults(char* code, BSTR* caption, int* icon) override;
  const char* GetDatabaseName() override;
  int GetVersion(int* version) override;
  int SetVersion(int version) override;
  int SetDatabaseText(const char* text) override;
  int SetDiscipline(int letter, int number) override;
  int Maintenance(char* buffer) override;
  int GetTransferContext(int mode, int size) override;
  HMODULE GetResourceModule() override;

  int GoToRecord(int recordId) override;
  int GoToItemById(const char* itemId) override;
  int GetRecordId(int* recordId) override;
  int GetParentId(int* parentId) override;
  int MoveFirst() override;
  int MoveNext() override;
  int IsEOF() override;
  int FindFirst(const char* filter) override;
  int FindNext(const char* filter) override;
  int SearchKind0(int* recordId, const char* text, int direction) override;
  int SearchKind1(int* recordId, const char* text, int direction) override;
  int SearchKind2(int* recordId, const char* text, int direction) override;
  int SearchByProperty(int* recordId, const char* text, int position, int direction) override;
  int SearchBySque(int* recordId, const char* text, int position, int direction) override;

  int FillTree(HWND treeView, int reserved, HTREEITEM parent) override;
  int FillList(HWND listView, int groupId) override;
  int GetImageIndex(int icon) override;
  ItemImageListObject* GetSmallImageList() override;
  ItemImageListObject* GetLargeImageList() override;
  int MoveItem(HWND treeView, HTREEITEM dragged, HTREEITEM target, int shift) override;
  int CopyItem(HWND treeView, HTREEITEM dragged, HTREEITEM target, int idSeries, int shift) override;

  int EnumerateItems(int groupId, ItemEnumCallback callback, void* context, int branch, int which) override;
  int MergeItems(ItemRecordset* target, int rootId, ItemMergeCallback callback, void* context) override;
  int ExportProduct(const char* productCode, const char* targetPath, ItemProgressCallback callback,
                    void* context) override;
  int ImportByMask(const char* idMask, const char* sourcePath, ItemProgressCallback callback, void* context) override;

  int GetItemId(BSTR* itemId) override;
  int SetItemId(const char* itemId) override;
  int NewItemId(const char* prefix, BSTR* itemId, int idSeries, int separator) override;
  int CheckItemId(const char* itemId, int recordId) override;
  int GetName(BSTR* name) override;
  int SetName(const char* name) override;
  int GetComment(BSTR* comment) override;
  int SetComment(const char* comment) override;
  int GetType(int* type) override;
  int SetType(int type) override;
  int GetKind(int* kind) override;
  int SetKind(int kind) override;
  int GetFlags(int* flags) override;
  int SetFlags(int flags) override;
  int GetIcon(int* icon) override;
  int SetIcon(int icon) override;
  int GetOwnerCode(BSTR* code) override;
  int SetOwnerCode(const char* code) override;
  int PropagateOwnerCode(int groupId, const char* code) override;
  int EnumerateTypes(ItemOwnerCodeCallback callback, void* context) override;
  const ItemFieldInfo* GetFieldInfo(int field) override;
  int GetModuleCounts(int groupId, int* records, int* groups, int* withDefinitions) override;
  int GetDatabaseCounts(int* records, int* groups, int* withDefinitions) override;

  int GetDefinitionA(BSTR* block) override;
  int GetDefinitionB(BSTR* block) override;
  int GetDefinitionC(BSTR* block) override;
  int GetDefinitionD(BSTR* block) override;
  int GetDefinitionBytes(int definition, SAFEARRAY** bytes) override;
  int SetDefinition(int definition, SAFEARRAY* bytes) override;
  int ReadDxfFile(const char* path, SAFEARRAY** bytes) override;
  int RepairDefinition(int definition) override;
  int CompressDefinition(int definition) override;
  int ChangeColours(int recordId, const char* mask, const ItemColourPair* map, int count) override;
  int LacksWizardRecord() override;

  int GetParameterTable(BSTR* text) override;
  int SetParameterTable(const char* text) override;
  int GetProperties(BSTR* text) override;
  int SetProperties(const char* text) override;
  int GetPartList(BSTR* text) override;
  int SetPartList(const char* text) override;

  int AddNewItem(int parentId, int table) override;
  int AddNew(int table) override;
  int Edit(int table) override;
  int Update(int table) override;
  int Delete(int table) override;
  int DeleteItem() override;
  int BeginTrans() override;
  int CommitTrans() override;
  int Rollback() override;

  int EnumerateCodeList(const char* list, ItemCodeCallback callback, void* context, int flag) override;
  int GoToCodeRecord(int recordId) override;
  int SetCodeList(const char* list) override;
  int GetCodeText(BSTR* text) override;
  int SetCodeText(const char* text) override;
  int GetCodeNumber(int* number) override;
  int SetCodeNumber(int number) override;
  int GetCodeName(BSTR* name) override;
  int SetCodeName(const char* name) override;
  int DeleteProductCode(int recordId) override;

  int EnumerateRanges(ItemRangeCallback callback, void* context) override;
  int GoToRangeRecord(int recordId) override;
  int GetRangeTitle(BSTR* title) override;
  int GetRangeLow(double* low) override;
  int GetRangeHigh(double* high) override;
  int GetRangeStatus(int* status) override;
  int SetRangeTitle(const char* title) override;
  int SetRangeLow(const double* low) override;
  int SetRangeHigh(const double* high) override;
  int SetRangeStatus(int status) override;
  int SetRangeComment(const char* comment) override;

  int EnumerateProducts(ItemCodeCallback callback, void* context, int reserved) override;
  int NextProduct(int next, int productCode, int itemId) override;
  int GoToProduct(int recordId) override;
  int GetProductId(int* recordId) override;
  int SetProductItem(int itemId) override;
  int SetProductCode(int productCode) override;
  int GetProductMque(int* entryId) override;
  int SetProductMque(int entryId) override;
  int GetProductUnit(int* entryId) override;
  int SetProductUnit(int entryId) override;
  int GetProductTable(BSTR* text) override;
  int SetProductTable(const char* text) override;
  int GetProductDate(ItemProductDate* date) override;
  int SetProductDate(const ItemProductDate* date) override;
  int GetProductAmount(double* amount) override;
  int SetProductAmount(const double* amount) override;

 private:
  // The call's answer, waited for as the header says; `callbacksRun` counts the callbacks of a call that takes
  // them (null: none).
  int Answer(const std::function<int()>& call, const int* callbacksRun = nullptr);

  ItemRecordset* library_;  // owned
  Qor7rsDeleteFn free_;
  int transactions_ = 0;  // the caller's transactions open (they nest)
  bool transactionFoundBusy_ = false;
};

namespace qor::manager {

// Whether a call's answer on a WaitingDatabase (outside a transaction) says that the user stopped waiting for a
// file another program holds: the call was not done, and the user knows why, so nothing more is to be told.
constexpr bool StoppedWaiting(int result) { return result == kItemDbBusy; }

// A change of several calls made as one transaction of the database: BeginTrans, `change`, then CommitTrans when
// it answered 0, else Rollback. The answer is 0, or the first code that ended the change (the change's own, or
// the commit's); kItemDbBusy whenever a call of the transaction found the file busy, which rolls it back whatever
// the change made of that answer. While the file is busy the whole transaction is tried again in the wait dialog
// (busy_wait_dlg.h, string `waitText`), `change` from its start, so it must leave nothing of a try behind but what
// the database holds. nullopt: the user stopped waiting, and nothing of the change was stored.
std::optional<int> ChangeInOneTransaction(ItemRecordset& database, const std::function<int()>& change);

}  // namespace qor::manager
