// An item database the manager opened, waiting for a file another program holds (see waiting_database.h).
#include "waiting_database.h"

#include "busy_wait_dlg.h"
#include "manager_ids.h"

namespace {

// What a call's try answers when it found the file busy after one of its callbacks ran: no result code of the
// library, so that the wait ends and the busy answer goes on to the caller.
constexpr int kBusyAfterCallbacks = -1;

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

WaitingDatabase::~WaitingDatabase() {
  if (library_ != nullptr && free_ != nullptr) free_(library_);
}

ItemRecordset* WaitingDatabase::LibraryObjectOf(ItemRecordset* database) {
  auto* waiting = dynamic_cast<WaitingDatabase*>(database);
  return waiting != nullptr ? waiting->library_ : database;
}

int WaitingDatabase::Answer(const std::function<int()>& call, const int* callbacksRun) {
  if (transactions_ > 0) {
    const int result = call();
    if (result == kItemDbBusy) transactionFoundBusy_ = true;
    return result;
  }
  const std::optional<int> result = qor::manager::RetryWhileBusy(IDS_WAIT_FOR_DATABASE, [&] {
    const int answer = call();
    return answer == kItemDbBusy && callbacksRun != nullptr && *callbacksRun > 0 ? kBusyAfterCallbacks : answer;
  });
  return result && *result != kBusyAfterCallbacks ? *result : kItemDbBusy;
}

int WaitingDatabase::Release() {
  delete this;
  return kItemDbOk;
}

// ---- The calls -----------------------------------------------------------------------------------------------

int WaitingDatabase::CheckState(int level) {
  return Answer([&] { return library_->CheckState(level); });
}
int WaitingDatabase::SetMode(int mode) { return library_->SetMode(mode); }
int WaitingDatabase::SetSelectionPhase(int phase) { return library_->SetSelectionPhase(phase); }
int WaitingDatabase::GetDatabaseDefaults(char* code, BSTR* caption, int* icon) {
  return Answer([&] { return library_->GetDatabaseDefaults(code, caption, icon); });
}
const char* WaitingDatabase::GetDatabaseName() { return library_->GetDatabaseName(); }
int WaitingDatabase::GetVersion(int* version) {
  return Answer([&] { return library_->GetVersion(version); });
}
int WaitingDatabase::SetVersion(int version) {
  return Answer([&] { return library_->SetVersion(version); });
}
int WaitingDatabase::SetDatabaseText(const char* text) {
  return Answer([&] { return library_->SetDatabaseText(text); });
}
int WaitingDatabase::SetDiscipline(int letter, int number) {
  return Answer([&] { return library_->SetDiscipline(letter, number); });
}
int WaitingDatabase::Maintenance(char* buffer) {
  return Answer([&] { return library_->Maintenance(buffer); });
}
int WaitingDatabase::GetTransferContext(int mode, int size) { return library_->GetTransferContext(mode, size); }
HMODULE WaitingDatabase::GetResourceModule() { return library_->GetResourceModule(); }

int WaitingDatabase::GoToRecord(int recordId) {
  return Answer([&] { return library_->GoToRecord(recordId); });
}
int WaitingDatabase::GoToItemById(const char* itemId) {
  return Answer([&] { return library_->GoToItemById(itemId); });
}
int WaitingDatabase::GetRecordId(int* recordId) {
  return Answer([&] { return library_->GetRecordId(recordId); });
}
int WaitingDatabase::GetParentId(int* parentId) {
  return Answer([&] { return library_->GetParentId(parentId); });
}
int WaitingDatabase::MoveFirst() {
  return Answer([&] { return library_->MoveFirst(); });
}
int WaitingDatabase::MoveNext() {
  return Answer([&] { return library_->MoveNext(); });
}
int WaitingDatabase::IsEOF() { return library_->IsEOF(); }
int WaitingDatabase::FindFirst(const char* filter) {
  return Answer([&] { return library_->FindFirst(filter); });
}
int WaitingDatabase::FindNext(const char* filter) {
  return Answer([&] { return library_->FindNext(filter); });
}
int WaitingDatabase::SearchKind0(int* recordId, const char* text, int direction) {
  return Answer([&] { return library_->SearchKind0(recordId, text, direction); });
}
int WaitingDatabase::SearchKind1(int* recordId, const char* text, int direction) {
  return Answer([&] { return library_->SearchKind1(recordId, text, direction); });
}
int WaitingDatabase::SearchKind2(int* recordId, const char* text, int direction) {
  return Answer([&] { return library_->SearchKind2(recordId, text, direction); });
}
int WaitingDatabase::SearchByProperty(int* recordId, const char* text, int position, int direction) {
  return Answer([&] { return library_->SearchByProperty(recordId, text, position, direction); });
}
int WaitingDatabase::SearchBySque(int* recordId, const char* text, int position, int direction) {
  return Answer([&] { return library_->SearchBySque(recordId, text, position, direction); });
}

int WaitingDatabase::FillTree(HWND treeView, int reserved, HTREEITEM parent) {
  return Answer([&] { return library_->FillTree(treeView, reserved, parent); });
}
int WaitingDatabase::FillList(HWND listView, int groupId) {
  return Answer([&] { return library_->FillList(listView, groupId); });
}
int WaitingDatabase::GetImageIndex(int icon) { return library_->GetImageIndex(icon); }
ItemImageListObject* WaitingDatabase::GetSmallImageList() { return library_->GetSmallImageList(); }
ItemImageListObject* WaitingDatabase::GetLargeImageList() { return library_->GetLargeImageList(); }
int WaitingDatabase::MoveItem(HWND treeView, HTREEITEM dragged, HTREEITEM target, int shift) {
  return Answer([&] { return library_->MoveItem(treeView, dragged, target, shift); });
}
int WaitingDatabase::CopyItem(HWND treeView, HTREEITEM dragged, HTREEITEM target, int idSeries, int shift) {
  return Answer([&] { return library_->CopyItem(treeView, dragged, target, idSeries, shift); });
}

int WaitingDatabase::EnumerateItems(int groupId, ItemEnumCallback callback, void* context, int branch, int which) {
  if (callback == nullptr)
    return Answer([&] { return library_->EnumerateItems(groupId, nullptr, context, branch, which); });
  Relay<ItemEnumCallback> relay{callback, context, this};
  return Answer(
      [&] { return library_->EnumerateItems(groupId, &Relay<ItemEnumCallback>::Item, &relay, branch, which); },
      &relay.run);
}
int WaitingDatabase::MergeItems(ItemRecordset* target, int rootId, ItemMergeCallback callback, void* context) {
  ItemRecordset* into = LibraryObjectOf(target);
  if (callback == nullptr) return Answer([&] { return library_->MergeItems(into, rootId, nullptr, context); });
  MergeRelay relay{callback, context};
  return Answer([&] { return library_->MergeItems(into, rootId, &MergeRelay::Notice, &relay); }, &relay.run);
}
int WaitingDatabase::ExportProduct(const char* productCode, const char* targetPath, ItemProgressCallback callback,
                                   void* context) {
  if (callback == nullptr) {
    return Answer([&] { return library_->ExportProduct(productCode, targetPath, nullptr, context); });
  }
  Relay<ItemProgressCallback> relay{callback, context, this};
  return Answer(
      [&] { return library_->ExportProduct(productCode, targetPath, &Relay<ItemProgressCallback>::Progress, &relay); },
      &relay.run);
}
int WaitingDatabase::ImportByMask(const char* idMask, const char* sourcePath, ItemProgressCallback callback,
                                  void* context) {
  if (callback == nullptr) return Answer([&] { return library_->ImportByMask(idMask, sourcePath, nullptr, context); });
  Relay<ItemProgressCallback> relay{callback, context, this};
  return Answer(
      [&] { return library_->ImportByMask(idMask, sourcePath, &Relay<ItemProgressCallback>::Progress, &relay); },
      &relay.run);
}

int WaitingDatabase::GetItemId(BSTR* itemId) {
  return Answer([&] { return library_->GetItemId(itemId); });
}
int WaitingDatabase::SetItemId(const char* itemId) {
  return Answer([&] { return library_->SetItemId(itemId); });
}
int WaitingDatabase::NewItemId(const char* prefix, BSTR* itemId, int idSeries, int separator) {
  return Answer([&] { return library_->NewItemId(prefix, itemId, idSeries, separator); });
}
int WaitingDatabase::CheckItemId(const char* itemId, int recordId) { return library_->CheckItemId(itemId, recordId); }
int WaitingDatabase::GetName(BSTR* name) {
  return Answer([&] { return library_->GetName(name); });
}
int WaitingDatabase::SetName(const char* name) {
  return Answer([&] { return library_->SetName(name); });
}
int WaitingDatabase::GetComment(BSTR* comment) {
  return Answer([&] { return library_->GetComment(comment); });
}
int WaitingDatabase::SetComment(const char* comment) {
  return Answer([&] { return library_->SetComment(comment); });
}
int WaitingDatabase::GetType(int* type) {
  return Answer([&] { return library_->GetType(type); });
}
int WaitingDatabase::SetType(int type) {
  return Answer([&] { return library_->SetType(type); });
}
int WaitingDatabase::GetKind(int* kind) {
  return Answer([&] { return library_->GetKind(kind); });
}
int WaitingDatabase::SetKind(int kind) {
  return Answer([&] { return library_->SetKind(kind); });
}
int WaitingDatabase::GetFlags(int* flags) {
  return Answer([&] { return library_->GetFlags(flags); });
}
int WaitingDatabase::SetFlags(int flags) {
  return Answer([&] { return library_->SetFlags(flags); });
}
int WaitingDatabase::GetIcon(int* icon) {
  return Answer([&] { return library_->GetIcon(icon); });
}
int WaitingDatabase::SetIcon(int icon) {
  return Answer([&] { return library_->SetIcon(icon); });
}
int WaitingDatabase::GetOwnerCode(BSTR* code) {
  return Answer([&] { return library_->GetOwnerCode(code); });
}
int WaitingDatabase::SetOwnerCode(const char* code) {
  return Answer([&] { return library_->SetOwnerCode(code); });
}
int WaitingDatabase::PropagateOwnerCode(int groupId, const char* code) {
  return Answer([&] { return library_->PropagateOwnerCode(groupId, code); });
}
int WaitingDatabase::EnumerateTypes(ItemOwnerCodeCallback callback, void* context) {
  if (callback == nullptr) return Answer([&] { return library_->EnumerateTypes(nullptr, context); });
  Relay<ItemOwnerCodeCallback> relay{callback, context, this};
  return Answer(
      [&] { return library_->EnumerateTypes(&Relay<ItemOwnerCodeCallback>::Listed<ItemOwnerCodeEntry>, &relay); },
      &relay.run);
}
const ItemFieldInfo* WaitingDatabase::GetFieldInfo(int field) { return library_->GetFieldInfo(field); }
int WaitingDatabase::GetModuleCounts(int groupId, int* records, int* groups, int* withDefinitions) {
  return Answer([&] { return library_->GetModuleCounts(groupId, records, groups, withDefinitions); });
}
int WaitingDatabase::GetDatabaseCounts(int* records, int* groups, int* withDefinitions) {
  return Answer([&] { return library_->GetDatabaseCounts(records, groups, withDefinitions); });
}

int WaitingDatabase::GetDefinitionA(BSTR* block) {
  return Answer([&] { return library_->GetDefinitionA(block); });
}
int WaitingDatabase::GetDefinitionB(BSTR* block) {
  return Answer([&] { return library_->GetDefinitionB(block); });
}
int WaitingDatabase::GetDefinitionC(BSTR* block) {
  return Answer([&] { return library_->GetDefinitionC(block); });
}
int WaitingDatabase::GetDefinitionD(BSTR* block) {
  return Answer([&] { return library_->GetDefinitionD(block); });
}
int WaitingDatabase::GetDefinitionBytes(int definition, SAFEARRAY** bytes) {
  return Answer([&] { return library_->GetDefinitionBytes(definition, bytes); });
}
int WaitingDatabase::SetDefinition(int definition, SAFEARRAY* bytes) {
  return Answer([&] { return library_->SetDefinition(definition, bytes); });
}
int WaitingDatabase::ReadDxfFile(const char* path, SAFEARRAY** bytes) {
  return Answer([&] { return library_->ReadDxfFile(path, bytes); });
}
int WaitingDatabase::RepairDefinition(int definition) {
  return Answer([&] { return library_->RepairDefinition(definition); });
}
int WaitingDatabase::CompressDefinition(int definition) {
  return Answer([&] { return library_->CompressDefinition(definition); });
}
int WaitingDatabase::ChangeColours(int recordId, const char* mask, const ItemColourPair* map, int count) {
  return Answer([&] { return library_->ChangeColours(recordId, mask, map, count); });
}
int WaitingDatabase::LacksWizardRecord() { return library_->LacksWizardRecord(); }

int WaitingDatabase::GetParameterTable(BSTR* text) {
  return Answer([&] { return library_->GetParameterTable(text); });
}
int WaitingDatabase::SetParameterTable(const char* text) {
  return Answer([&] { return library_->SetParameterTable(text); });
}
int WaitingDatabase::GetProperties(BSTR* text) {
  return Answer([&] { return library_->GetProperties(text); });
}
int WaitingDatabase::SetProperties(const char* text) {
  return Answer([&] { return library_->SetProperties(text); });
}
int WaitingDatabase::GetPartList(BSTR* text) {
  return Answer([&] { return library_->GetPartList(text); });
}
int WaitingDatabase::SetPartList(const char* text) {
  return Answer([&] { return library_->SetPartList(text); });
}

int WaitingDatabase::AddNewItem(int parentId, int table) {
  return Answer([&] { return library_->AddNewItem(parentId, table); });
}
int WaitingDatabase::AddNew(int table) {
  return Answer([&] { return library_->AddNew(table); });
}
int WaitingDatabase::Edit(int table) {
  return Answer([&] { return library_->Edit(table); });
}
int WaitingDatabase::Update(int table) {
  return Answer([&] { return library_->Update(table); });
}
int WaitingDatabase::Delete(int table) {
  return Answer([&] { return library_->Delete(table); });
}
int WaitingDatabase::DeleteItem() {
  return Answer([&] { return library_->DeleteItem(); });
}

int WaitingDatabase::BeginTrans() {
  const int result = Answer([&] { return library_->BeginTrans(); });
  if (result == kItemDbOk && transactions_++ == 0) transactionFoundBusy_ = false;
  return result;
}
int WaitingDatabase::CommitTrans() {
  const int result = Answer([&] { return library_->CommitTrans(); });
  if (result == kItemDbOk && transactions_ > 0) --transactions_;
  return result;
}
int WaitingDatabase::Rollback() {
  const int result = Answer([&] { return library_->Rollback(); });
  if (result == kItemDbOk && transactions_ > 0) --transactions_;
  return result;
}

int WaitingDatabase::EnumerateCodeList(const char* list, ItemCodeCallback callback, void* context, int flag) {
  if (callback == nullptr) return Answer([&] { return library_->EnumerateCodeList(list, nullptr, context, flag); });
  Relay<ItemCodeCallback> relay{callback, context, this};
  return Answer(
      [&] { return library_->EnumerateCodeList(list, &Relay<ItemCodeCallback>::Listed<ItemCodeEntry>, &relay, flag); },
      &relay.run);
}
int WaitingDatabase::GoToCodeRecord(int recordId) {
  return Answer([&] { return library_->GoToCodeRecord(recordId); });
}
int WaitingDatabase::SetCodeList(const char* list) {
  return Answer([&] { return library_->SetCodeList(list); });
}
int WaitingDatabase::GetCodeText(BSTR* text) {
  return Answer([&] { return library_->GetCodeText(text); });
}
int WaitingDatabase::SetCodeText(const char* text) {
  return Answer([&] { return library_->SetCodeText(text); });
}
int WaitingDatabase::GetCodeNumber(int* number) {
  return Answer([&] { return library_->GetCodeNumber(number); });
}
int WaitingDatabase::SetCodeNumber(int number) {
  return Answer([&] { return library_->SetCodeNumber(number); });
}
int WaitingDatabase::GetCodeName(BSTR* name) {
  return Answer([&] { return library_->GetCodeName(name); });
}
int WaitingDatabase::SetCodeName(const char* name) {
  return Answer([&] { return library_->SetCodeName(name); });
}
int WaitingDatabase::DeleteProductCode(int recordId) {
  return Answer([&] { return library_->DeleteProductCode(recordId); });
}

int WaitingDatabase::EnumerateRanges(ItemRangeCallback callback, void* context) {
  if (callback == nullptr) return Answer([&] { return library_->EnumerateRanges(nullptr, context); });
  Relay<ItemRangeCallback> relay{callback, context, this};
  return Answer([&] { return library_->EnumerateRanges(&Relay<ItemRangeCallback>::Listed<ItemRangeEntry>, &relay); },
                &relay.run);
}
int WaitingDatabase::GoToRangeRecord(int recordId) {
  return Answer([&] { return library_->GoToRangeRecord(recordId); });
}
int WaitingDatabase::GetRangeTitle(BSTR* title) {
  return Answer([&] { return library_->GetRangeTitle(title); });
}
int WaitingDatabase::GetRangeLow(double* low) {
  return Answer([&] { return library_->GetRangeLow(low); });
}
int WaitingDatabase::GetRangeHigh(double* high) {
  return Answer([&] { return library_->GetRangeHigh(high); });
}
int WaitingDatabase::GetRangeStatus(int* status) {
  return Answer([&] { return library_->GetRangeStatus(status); });
}
int WaitingDatabase::SetRangeTitle(const char* title) {
  return Answer([&] { return library_->SetRangeTitle(title); });
}
int WaitingDatabase::SetRangeLow(const double* low) {
  return Answer([&] { return library_->SetRangeLow(low); });
}
int WaitingDatabase::SetRangeHigh(const double* high) {
  return Answer([&] { return library_->SetRangeHigh(high); });
}
int WaitingDatabase::SetRangeStatus(int status) {
  return Answer([&] { return library_->SetRangeStatus(status); });
}
int WaitingDatabase::SetRangeComment(const char* comment) {
  return Answer([&] { return library_->SetRangeComment(comment); });
}

int WaitingDatabase::EnumerateProducts(ItemCodeCallback callback, void* context, int reserved) {
  if (callback == nullptr) return Answer([&] { return library_->EnumerateProducts(nullptr, context, reserved); });
  Relay<ItemCodeCallback> relay{callback, context, this};
  return Answer(
      [&] { return library_->EnumerateProducts(&Relay<ItemCodeCallback>::Listed<ItemCodeEntry>, &relay, reserved); },
      &relay.run);
}
int WaitingDatabase::NextProduct(int next, int productCode, int itemId) {
  return Answer([&] { return library_->NextProduct(next, productCode, itemId); });
}
int WaitingDatabase::GoToProduct(int recordId) {
  return Answer([&] { return library_->GoToProduct(recordId); });
}
int WaitingDatabase::GetProductId(int* recordId) {
  return Answer([&] { return library_->GetProductId(recordId); });
}
int WaitingDatabase::SetProductItem(int itemId) {
  return Answer([&] { return library_->SetProductItem(itemId); });
}
int WaitingDatabase::SetProductCode(int productCode) {
  return Answer([&] { return library_->SetProductCode(productCode); });
}
int WaitingDatabase::GetProductMque(int* entryId) {
  return Answer([&] { return library_->GetProductMque(entryId); });
}
int WaitingDatabase::SetProductMque(int entryId) {
  return Answer([&] { return library_->SetProductMque(entryId); });
}
int WaitingDatabase::GetProductUnit(int* entryId) {
  return Answer([&] { return library_->GetProductUnit(entryId); });
}
int WaitingDatabase::SetProductUnit(int entryId) {
  return Answer([&] { return library_->SetProductUnit(entryId); });
}
int WaitingDatabase::GetProductTable(BSTR* text) {
  return Answer([&] { return library_->GetProductTable(text); });
}
int WaitingDatabase::SetProductTable(const char* text) {
  return Answer([&] { return library_->SetProductTable(text); });
}
int WaitingDatabase::GetProductDate(ItemProductDate* date) {
  return Answer([&] { return library_->GetProductDate(date); });
}
int WaitingDatabase::SetProductDate(const ItemProductDate* date) {
  return Answer([&] { return library_->SetProductDate(date); });
}
int WaitingDatabase::GetProductAmount(double* amount) {
  return Answer([&] { return library_->GetProductAmount(amount); });
}
int WaitingDatabase::SetProductAmount(const double* amount) {
  return Answer([&] { return library_->SetProductAmount(amount); });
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
    if (result != kItemDbOk) database.Rollback();
    // A call that found the file busy ends the try, whatever the change made of its answer.
    if (waiting != nullptr && waiting->TransactionFoundBusy()) return static_cast<int>(kItemDbBusy);
    return result;
  });
}

}  // namespace qor::manager
