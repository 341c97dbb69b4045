// A recording, failure-injecting wrapper around an ItemRecordset for the manager's and the route module's tests:
// every call is logged by name (in the order made) and then reaches the wrapped object, unless a failure is set for
// that name, which is answered instead. The wrapper owns the wrapped object and frees it with the library's
// qor7rs_delete.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "host_api/item_recordset.h"

namespace qor::test {

class RecordingRecordset : public ItemRecordset {
 public:
  RecordingRecordset(ItemRecordset* inner, Qor7rsDeleteFn deleteInner, std::vector<std::string>* log,
                     std::map<std::string, int> failures = {})
      : inner_(inner), deleteInner_(deleteInner), log_(log), failures_(std::move(failures)) {}
  ~RecordingRecordset() override;
  RecordingRecordset(const RecordingRecordset&) = delete;
  RecordingRecordset& operator=(const RecordingRecordset&) = delete;

  // Calls of that name answer `result` from now on.
  void Fail(const std::string& name, int result) { failures_[name] = result; }
  // Calls of that name reach the wrapped object again.
  void Heal(const std::string& name) { failures_.erase(name); }
  // Only the nth call of that name (from 1, counted from now) answers `result`.
  void FailCall(const std::string& name, int nth, int result) { nthFailures_[name] = {calls_[name] + nth, result}; }

  int Release() override;
  int CheckState(int level) override {
    if (std::optional<int> failure = Enter("CheckState")) return *failure;
    return inner_->CheckState(level);
  }
  int SetMode(int mode) override {
    if (std::optional<int> failure = Enter("SetMode")) return *failure;
    return inner_->SetMode(mode);
  }
  int SetSelectionPhase(int phase) override {
    if (std::optional<int> failure = Enter("SetSelectionPhase")) return *failure;
    return inner_->SetSelectionPhase(phase);
  }
  int GetDatabaseDefaults(char* code, BSTR* caption, int* icon) override {
    if (std::optional<int> failure = Enter("GetDatabaseDefaults")) return *failure;
    return inner_->GetDatabaseDefaults(code, caption, icon);
  }
  const char* GetDatabaseName() override {
    Enter("GetDatabaseName");
    return inner_->GetDatabaseName();
  }
  int GetVersion(int* version) override {
    if (std::optional<int> failure = Enter("GetVersion")) return *failure;
    return inner_->GetVersion(version);
  }
  int SetVersion(int version) override {
    if (std::optional<int> failure = Enter("SetVersion")) return *failure;
    return inner_->SetVersion(version);
  }
  int SetDatabaseText(const char* text) override {
    if (std::optional<int> failure = Enter("SetDatabaseText")) return *failure;
    return inner_->SetDatabaseText(text);
  }
  int SetDiscipline(int letter, int number) override {
    if (std::optional<int> failure = Enter("SetDiscipline")) return *failure;
    return inner_->SetDiscipline(letter, number);
  }
  int Maintenance(char* buffer) override {
    if (std::optional<int> failure = Enter("Maintenance")) return *failure;
    return inner_->Maintenance(buffer);
  }
  int GetTransferContext(int mode, int size) override {
    if (std::optional<int> failure = Enter("GetTransferContext")) return *failure;
    return inner_->GetTransferContext(mode, size);
  }
  // The module GetResourceModule answers from now on instead of the database's (null: the database's again).
  void UseResourceModule(HMODULE module) { resourceModule_ = module; }
  HMODULE GetResourceModule() override {
    Enter("GetResourceModule");
    if (resourceModule_ != nullptr) return resourceModule_;
    return inner_->GetResourceModule();
  }
  int GoToRecord(int recordId) override {
    if (std::optional<int> failure = Enter("GoToRecord")) return *failure;
    return inner_->GoToRecord(recordId);
  }
  int GoToItemById(const char* itemId) override {
    if (std::optional<int> failure = Enter("GoToItemById")) return *failure;
    return inner_->GoToItemById(itemId);
  }
  int GetRecordId(int* recordId) override {
    if (std::optional<int> failure = Enter("GetRecordId")) return *failure;
    return inner_->GetRecordId(recordId);
  }
  int GetParentId(int* parentId) override {
    if (std::optional<int> failure = Enter("GetParentId")) return *failure;
    return inner_->GetParentId(parentId);
  }
  int MoveFirst() override {
    if (std::optional<int> failure = Enter("MoveFirst")) return *failure;
    return inner_->MoveFirst();
  }
  int MoveNext() override {
    if (std::optional<int> failure = Enter("MoveNext")) return *failure;
    return inner_->MoveNext();
  }
  int IsEOF() override {
    if (std::optional<int> failure = Enter("IsEOF")) return *failure;
    return inner_->IsEOF();
  }
  int FindFirst(const char* filter) override {
    if (std::optional<int> failure = Enter("FindFirst")) return *failure;
    return inner_->FindFirst(filter);
  }
  int FindNext(const char* filter) override {
    if (std::optional<int> failure = Enter("FindNext")) return *failure;
    return inner_->FindNext(filter);
  }
  int SearchKind0(int* recordId, const char* text, int direction) override {
    if (std::optional<int> failure = Enter("SearchKind0")) return *failure;
    return inner_->SearchKind0(recordId, text, direction);
  }
  int SearchKind1(int* recordId, const char* text, int direction) override {
    if (std::optional<int> failure = Enter("SearchKind1")) return *failure;
    return inner_->SearchKind1(recordId, text, direction);
  }
  int SearchKind2(int* recordId, const char* text, int direction) override {
    if (std::optional<int> failure = Enter("SearchKind2")) return *failure;
    return inner_->SearchKind2(recordId, text, direction);
  }
  int SearchByProperty(int* recordId, const char* text, int position, int direction) override {
    if (std::optional<int> failure = Enter("SearchByProperty")) return *failure;
    return inner_->SearchByProperty(recordId, text, position, direction);
  }
  int SearchBySque(int* recordId, const char* text, int position, int direction) override {
    if (std::optional<int> failure = Enter("SearchBySque")) return *failure;
    return inner_->SearchBySque(recordId, text, position, direction);
  }
  int FillTree(HWND treeView, int reserved, HTREEITEM parent) override {
    if (std::optional<int> failure = Enter("FillTree")) return *failure;
    return inner_->FillTree(treeView, reserved, parent);
  }
  int FillList(HWND listView, int groupId) override {
    if (std::optional<int> failure = Enter("FillList")) return *failure;
    return inner_->FillList(listView, groupId);
  }
  int GetImageIndex(int icon) override {
    if (std::optional<int> failure = Enter("GetImageIndex")) return *failure;
    return inner_->GetImageIndex(icon);
  }
  ItemImageListObject* GetSmallImageList() override {
    Enter("GetSmallImageList");
    return inner_->GetSmallImageList();
  }
  ItemImageListObject* GetLargeImageList() override {
    Enter("GetLargeImageList");
    return inner_->GetLargeImageList();
  }
  int MoveItem(HWND treeView, HTREEITEM dragged, HTREEITEM target, int shift) override {
    if (std::optional<int> failure = Enter("MoveItem")) return *failure;
    return inner_->MoveItem(treeView, dragged, target, shift);
  }
  int CopyItem(HWND treeView, HTREEITEM dragged, HTREEITEM target, int idSeries, int shift) override {
    if (std::optional<int> failure = Enter("CopyItem")) return *failure;
    return inner_->CopyItem(treeView, dragged, target, idSeries, shift);
  }
  int EnumerateItems(int groupId, ItemEnumCallback callback, void* context, int branch, int which) override {
    if (std::optional<int> failure = Enter("EnumerateItems")) return *failure;
    return inner_->EnumerateItems(groupId, callback, context, branch, which);
  }
  int MergeItems(ItemRecordset* target, int rootId, ItemMergeCallback callback, void* context) override {
    if (std::optional<int> failure = Enter("MergeItems")) return *failure;
    if (mergeInPlace) return mergeInPlace(callback, context);
    // The library copies into its own objects: a wrapped target is handed over unwrapped.
    auto* wrapped = dynamic_cast<RecordingRecordset*>(target);
    return inner_->MergeItems(wrapped != nullptr ? wrapped->inner_ : target, rootId, callback, context);
  }
  int ExportProduct(const char* productCode, const char* targetPath, ItemProgressCallback callback, void* context) override {
    if (std::optional<int> failure = Enter("ExportProduct")) return *failure;
    if (progressInPlace) return progressInPlace(callback, context);
    ProgressRelay relay{this, callback, context};
    return inner_->ExportProduct(productCode, targetPath, &ProgressRelay::Call, &relay);
  }
  int ImportByMask(const char* idMask, const char* sourcePath, ItemProgressCallback callback, void* context) override {
    if (std::optional<int> failure = Enter("ImportByMask")) return *failure;
    if (progressInPlace) return progressInPlace(callback, context);
    ProgressRelay relay{this, callback, context};
    return inner_->ImportByMask(idMask, sourcePath, &ProgressRelay::Call, &relay);
  }
  // The transfers' stand-ins: when set, MergeItems, ExportProduct and ImportByMask (after logging) call these in
  // place of the wrapped object, with the caller's callback and context.
  std::function<int(ItemMergeCallback, void*)> mergeInPlace;
  std::function<int(ItemProgressCallback, void*)> progressInPlace;
  // Called with each event the wrapped object's ExportProduct and ImportByMask report, before the caller's
  // callback gets it.
  std::function<void(int code)> onProgress;
  int GetItemId(BSTR* itemId) override {
    if (std::optional<int> failure = Enter("GetItemId")) return *failure;
    return inner_->GetItemId(itemId);
  }
  int SetItemId(const char* itemId) override {
    if (std::optional<int> failure = Enter("SetItemId")) return *failure;
    return inner_->SetItemId(itemId);
  }
  int NewItemId(const char* prefix, BSTR* itemId, int idSeries, int separator) override {
    if (std::optional<int> failure = Enter("NewItemId")) return *failure;
    return inner_->NewItemId(prefix, itemId, idSeries, separator);
  }
  int CheckItemId(const char* itemId, int recordId) override {
    if (std::optional<int> failure = Enter("CheckItemId")) return *failure;
    return inner_->CheckItemId(itemId, recordId);
  }
  int GetName(BSTR* name) override {
    if (std::optional<int> failure = Enter("GetName")) return *failure;
    return inner_->GetName(name);
  }
  int SetName(const char* name) override {
    if (std::optional<int> failure = Enter("SetName")) return *failure;
    return inner_->SetName(name);
  }
  int GetComment(BSTR* comment) override {
    if (std::optional<int> failure = Enter("GetComment")) return *failure;
    return inner_->GetComment(comment);
  }
  int SetComment(const char* comment) override {
    if (std::optional<int> failure = Enter("SetComment")) return *failure;
    return inner_->SetComment(comment);
  }
  int GetType(int* type) override {
    if (std::optional<int> failure = Enter("GetType")) return *failure;
    return inner_->GetType(type);
  }
  int SetType(int type) override {
    if (std::optional<int> failure = Enter("SetType")) return *failure;
    return inner_->SetType(type);
  }
  int GetKind(int* kind) override {
    if (std::optional<int> failure = Enter("GetKind")) return *failure;
    return inner_->GetKind(kind);
  }
  int SetKind(int kind) override {
    if (std::optional<int> failure = Enter("SetKind")) return *failure;
    return inner_->SetKind(kind);
  }
  int GetFlags(int* flags) override {
    if (std::optional<int> failure = Enter("GetFlags")) return *failure;
    return inner_->GetFlags(flags);
  }
  int SetFlags(int flags) override {
    if (std::optional<int> failure = Enter("SetFlags")) return *failure;
    return inner_->SetFlags(flags);
  }
  int GetIcon(int* icon) override {
    if (std::optional<int> failure = Enter("GetIcon")) return *failure;
    return inner_->GetIcon(icon);
  }
  int SetIcon(int icon) override {
    if (std::optional<int> failure = Enter("SetIcon")) return *failure;
    return inner_->SetIcon(icon);
  }
  int GetOwnerCode(BSTR* code) override {
    if (std::optional<int> failure = Enter("GetOwnerCode")) return *failure;
    return inner_->GetOwnerCode(code);
  }
  int SetOwnerCode(const char* code) override {
    if (std::optional<int> failure = Enter("SetOwnerCode")) return *failure;
    return inner_->SetOwnerCode(code);
  }
  int PropagateOwnerCode(int groupId, const char* code) override {
    if (std::optional<int> failure = Enter("PropagateOwnerCode")) return *failure;
    return inner_->PropagateOwnerCode(groupId, code);
  }
  int EnumerateTypes(ItemOwnerCodeCallback callback, void* context) override {
    if (std::optional<int> failure = Enter("EnumerateTypes")) return *failure;
    return inner_->EnumerateTypes(callback, context);
  }
  const ItemFieldInfo* GetFieldInfo(int field) override {
    Enter("GetFieldInfo");
    return inner_->GetFieldInfo(field);
  }
  int GetModuleCounts(int groupId, int* records, int* groups, int* withDefinitions) override {
    if (std::optional<int> failure = Enter("GetModuleCounts")) return *failure;
    return inner_->GetModuleCounts(groupId, records, groups, withDefinitions);
  }
  int GetDatabaseCounts(int* records, int* groups, int* withDefinitions) override {
    if (std::optional<int> failure = Enter("GetDatabaseCounts")) return *failure;
    return inner_->GetDatabaseCounts(records, groups, withDefinitions);
  }
  int GetDefinitionA(BSTR* block) override {
    if (std::optional<int> failure = Enter("GetDefinitionA")) return *failure;
    return inner_->GetDefinitionA(block);
  }
  int GetDefinitionB(BSTR* block) override {
    if (std::optional<int> failure = Enter("GetDefinitionB")) return *failure;
    return inner_->GetDefinitionB(block);
  }
  int GetDefinitionC(BSTR* block) override {
    if (std::optional<int> failure = Enter("GetDefinitionC")) return *failure;
    return inner_->GetDefinitionC(block);
  }
  int GetDefinitionD(BSTR* block) override {
    if (std::optional<int> failure = Enter("GetDefinitionD")) return *failure;
    return inner_->GetDefinitionD(block);
  }
  int GetDefinitionBytes(int definition, SAFEARRAY** bytes) override {
    if (std::optional<int> failure = Enter("GetDefinitionBytes")) return *failure;
    return inner_->GetDefinitionBytes(definition, bytes);
  }
  int SetDefinition(int definition, SAFEARRAY* bytes) override {
    if (std::optional<int> failure = Enter("SetDefinition")) return *failure;
    return inner_->SetDefinition(definition, bytes);
  }
  int ReadDxfFile(const char* path, SAFEARRAY** bytes) override {
    if (std::optional<int> failure = Enter("ReadDxfFile")) return *failure;
    return inner_->ReadDxfFile(path, bytes);
  }
  int RepairDefinition(int definition) override {
    if (std::optional<int> failure = Enter("RepairDefinition")) return *failure;
    return inner_->RepairDefinition(definition);
  }
  int CompressDefinition(int definition) override {
    if (std::optional<int> failure = Enter("CompressDefinition")) return *failure;
    return inner_->CompressDefinition(definition);
  }
  int ChangeColours(int recordId, const char* mask, const ItemColourPair* map, int count) override {
    if (std::optional<int> failure = Enter("ChangeColours")) return *failure;
    return inner_->ChangeColours(recordId, mask, map, count);
  }
  int LacksWizardRecord() override {
    if (std::optional<int> failure = Enter("LacksWizardRecord")) return *failure;
    return inner_->LacksWizardRecord();
  }
  int GetParameterTable(BSTR* text) override {
    if (std::optional<int> failure = Enter("GetParameterTable")) return *failure;
    return inner_->GetParameterTable(text);
  }
  int SetParameterTable(const char* text) override {
    if (std::optional<int> failure = Enter("SetParameterTable")) return *failure;
    return inner_->SetParameterTable(text);
  }
  int GetProperties(BSTR* text) override {
    if (std::optional<int> failure = Enter("GetProperties")) return *failure;
    return inner_->GetProperties(text);
  }
  int SetProperties(const char* text) override {
    if (std::optional<int> failure = Enter("SetProperties")) return *failure;
    return inner_->SetProperties(text);
  }
  int GetPartList(BSTR* text) override {
    if (std::optional<int> failure = Enter("GetPartList")) return *failure;
    return inner_->GetPartList(text);
  }
  int SetPartList(const char* text) override {
    if (std::optional<int> failure = Enter("SetPartList")) return *failure;
    return inner_->SetPartList(text);
  }
  int AddNewItem(int parentId, int table) override {
    if (std::optional<int> failure = Enter("AddNewItem")) return *failure;
    return inner_->AddNewItem(parentId, table);
  }
  int AddNew(int table) override {
    if (std::optional<int> failure = Enter("AddNew")) return *failure;
    return inner_->AddNew(table);
  }
  int Edit(int table) override {
    if (std::optional<int> failure = Enter("Edit")) return *failure;
    return inner_->Edit(table);
  }
  int Update(int table) override {
    if (std::optional<int> failure = Enter("Update")) return *failure;
    return inner_->Update(table);
  }
  int Delete(int table) override {
    if (std::optional<int> failure = Enter("Delete")) return *failure;
    return inner_->Delete(table);
  }
  int DeleteItem() override {
    if (std::optional<int> failure = Enter("DeleteItem")) return *failure;
    return inner_->DeleteItem();
  }
  int BeginTrans() override {
    if (std::optional<int> failure = Enter("BeginTrans")) return *failure;
    return inner_->BeginTrans();
  }
  int CommitTrans() override {
    if (std::optional<int> failure = Enter("CommitTrans")) return *failure;
    return inner_->CommitTrans();
  }
  int Rollback() override {
    if (std::optional<int> failure = Enter("Rollback")) return *failure;
    return inner_->Rollback();
  }
  int EnumerateCodeList(const char* list, ItemCodeCallback callback, void* context, int flag) override {
    if (std::optional<int> failure = Enter("EnumerateCodeList")) return *failure;
    return inner_->EnumerateCodeList(list, callback, context, flag);
  }
  int GoToCodeRecord(int recordId) override {
    if (std::optional<int> failure = Enter("GoToCodeRecord")) return *failure;
    return inner_->GoToCodeRecord(recordId);
  }
  int SetCodeList(const char* list) override {
    if (std::optional<int> failure = Enter("SetCodeList")) return *failure;
    return inner_->SetCodeList(list);
  }
  int GetCodeText(BSTR* text) override {
    if (std::optional<int> failure = Enter("GetCodeText")) return *failure;
    return inner_->GetCodeText(text);
  }
  int SetCodeText(const char* text) override {
    if (std::optional<int> failure = Enter("SetCodeText")) return *failure;
    return inner_->SetCodeText(text);
  }
  int GetCodeNumber(int* number) override {
    if (std::optional<int> failure = Enter("GetCodeNumber")) return *failure;
    return inner_->GetCodeNumber(number);
  }
  int SetCodeNumber(int number) override {
    if (std::optional<int> failure = Enter("SetCodeNumber")) return *failure;
    return inner_->SetCodeNumber(number);
  }
  int GetCodeName(BSTR* name) override {
    if (std::optional<int> failure = Enter("GetCodeName")) return *failure;
    return inner_->GetCodeName(name);
  }
  int SetCodeName(const char* name) override {
    if (std::optional<int> failure = Enter("SetCodeName")) return *failure;
    return inner_->SetCodeName(name);
  }
  int DeleteProductCode(int recordId) override {
    if (std::optional<int> failure = Enter("DeleteProductCode")) return *failure;
    return inner_->DeleteProductCode(recordId);
  }
  int EnumerateRanges(ItemRangeCallback callback, void* context) override {
    if (std::optional<int> failure = Enter("EnumerateRanges")) return *failure;
    return inner_->EnumerateRanges(callback, context);
  }
  int GoToRangeRecord(int recordId) override {
    if (std::optional<int> failure = Enter("GoToRangeRecord")) return *failure;
    return inner_->GoToRangeRecord(recordId);
  }
  int GetRangeTitle(BSTR* title) override {
    if (std::optional<int> failure = Enter("GetRangeTitle")) return *failure;
    return inner_->GetRangeTitle(title);
  }
  int GetRangeLow(double* low) override {
    if (std::optional<int> failure = Enter("GetRangeLow")) return *failure;
    return inner_->GetRangeLow(low);
  }
  int GetRangeHigh(double* high) override {
    if (std::optional<int> failure = Enter("GetRangeHigh")) return *failure;
    return inner_->GetRangeHigh(high);
  }
  int GetRangeStatus(int* status) override {
    if (std::optional<int> failure = Enter("GetRangeStatus")) return *failure;
    return inner_->GetRangeStatus(status);
  }
  int SetRangeTitle(const char* title) override {
    if (std::optional<int> failure = Enter("SetRangeTitle")) return *failure;
    return inner_->SetRangeTitle(title);
  }
  int SetRangeLow(const double* low) override {
    if (std::optional<int> failure = Enter("SetRangeLow")) return *failure;
    return inner_->SetRangeLow(low);
  }
  int SetRangeHigh(const double* high) override {
    if (std::optional<int> failure = Enter("SetRangeHigh")) return *failure;
    return inner_->SetRangeHigh(high);
  }
  int SetRangeStatus(int status) override {
    if (std::optional<int> failure = Enter("SetRangeStatus")) return *failure;
    return inner_->SetRangeStatus(status);
  }
  int SetRangeComment(const char* comment) override {
    if (std::optional<int> failure = Enter("SetRangeComment")) return *failure;
    return inner_->SetRangeComment(comment);
  }
  int EnumerateProducts(ItemCodeCallback callback, void* context, int reserved) override {
    if (std::optional<int> failure = Enter("EnumerateProducts")) return *failure;
    return inner_->EnumerateProducts(callback, context, reserved);
  }
  int NextProduct(int next, int productCode, int itemId) override {
    if (std::optional<int> failure = Enter("NextProduct")) return *failure;
    return inner_->NextProduct(next, productCode, itemId);
  }
  int GoToProduct(int recordId) override {
    if (std::optional<int> failure = Enter("GoToProduct")) return *failure;
    return inner_->GoToProduct(recordId);
  }
  int GetProductId(int* recordId) override {
    if (std::optional<int> failure = Enter("GetProductId")) return *failure;
    return inner_->GetProductId(recordId);
  }
  int SetProductItem(int itemId) override {
    if (std::optional<int> failure = Enter("SetProductItem")) return *failure;
    return inner_->SetProductItem(itemId);
  }
  int SetProductCode(int productCode) override {
    if (std::optional<int> failure = Enter("SetProductCode")) return *failure;
    return inner_->SetProductCode(productCode);
  }
  int GetProductMque(int* entryId) override {
    if (std::optional<int> failure = Enter("GetProductMque")) return *failure;
    return inner_->GetProductMque(entryId);
  }
  int SetProductMque(int entryId) override {
    if (std::optional<int> failure = Enter("SetProductMque")) return *failure;
    return inner_->SetProductMque(entryId);
  }
  int GetProductUnit(int* entryId) override {
    if (std::optional<int> failure = Enter("GetProductUnit")) return *failure;
    return inner_->GetProductUnit(entryId);
  }
  int SetProductUnit(int entryId) override {
    if (std::optional<int> failure = Enter("SetProductUnit")) return *failure;
    return inner_->SetProductUnit(entryId);
  }
  int GetProductTable(BSTR* text) override {
    if (std::optional<int> failure = Enter("GetProductTable")) return *failure;
    return inner_->GetProductTable(text);
  }
  int SetProductTable(const char* text) override {
    if (std::optional<int> failure = Enter("SetProductTable")) return *failure;
    return inner_->SetProductTable(text);
  }
  int GetProductDate(ItemProductDate* date) override {
    if (std::optional<int> failure = Enter("GetProductDate")) return *failure;
    return inner_->GetProductDate(date);
  }
  int SetProductDate(const ItemProductDate* date) override {
    if (std::optional<int> failure = Enter("SetProductDate")) return *failure;
    return inner_->SetProductDate(date);
  }
  int GetProductAmount(double* amount) override {
    if (std::optional<int> failure = Enter("GetProductAmount")) return *failure;
    return inner_->GetProductAmount(amount);
  }
  int SetProductAmount(const double* amount) override {
    if (std::optional<int> failure = Enter("SetProductAmount")) return *failure;
    return inner_->SetProductAmount(amount);
  }

 private:
  // Logs the call; the failure set for it, if any.
  std::optional<int> Enter(const char* name);
  // Hands the wrapped object's progress events to onProgress, then to the caller's callback.
  struct ProgressRelay {
    RecordingRecordset* self;
    ItemProgressCallback callback;
    void* context;
    static int Call(int code, LONG_PTR first, LONG_PTR second, void* relay) {
      auto* r = static_cast<ProgressRelay*>(relay);
      if (r->self->onProgress) r->self->onProgress(code);
      return r->callback(code, first, second, r->context);
    }
  };

  ItemRecordset* inner_;
  Qor7rsDeleteFn deleteInner_;
  std::vector<std::string>* log_;
  std::map<std::string, int> failures_;
  std::map<std::string, int> calls_;
  std::map<std::string, std::pair<int, int>> nthFailures_;  // the call number and its result
  HMODULE resourceModule_ = nullptr;                         // borrowed
};

}  // namespace qor::test
