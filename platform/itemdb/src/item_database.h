// The item database of the "qorDBase" stand-in: ItemRecordset over an SQLite file (schema in schema.h and the
// README). One object is one connection with its cursors and open edits; objects never share state.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host_api/item_recordset.h"
#include "itemdb/database_file.h"
#include "itemdb/definition_codec.h"
#include "sqlite_db.h"
#include "views.h"

namespace qor::itemdb {

// The owner code a stored value holds: its first 4 bytes, zeros after a shorter one (a damaged file's empty or null
// value gives none).
OwnerCode OwnerCodeOf(const Bytes& stored);

// What a context of GetTransferContext asks qor7rs_new_c for: 0 export (open or make for writing), 1 import (open
// for reading), -1 a value that is no context.
int TransferContextMode(int context);

// A group or item as the records table holds it (texts in Windows-1250).
struct RecordRow {
  int id = 0;
  int parent = 0;  // 0: top level
  int position = 0;
  int kind = 0;
  int type = 0;
  std::optional<std::string> itemId;  // none for groups
  std::string name;
  std::string comment;
  OwnerCode owner{};
  int icon = -1;
  int flags = 0;
  std::string parameters;
  bool group() const { return kind < 0; }
};

// An open edit of a code list entry, range or product record: the row as it is being changed.
template <typename Row>
struct EntryEdit {
  bool isNew = false;
  Row row;
};

class ItemDatabase final : public ItemRecordset {
 public:
  // Makes a new empty database file; false (with the reason) when the file exists or cannot be written.
  static bool Create(const std::string& hostPath, const NewDatabase& values, std::string* error);
  // Opens a database file of ours; null when the file is missing, is no database of ours, the password does not
  // fit, or it cannot be opened for writing in ReadWrite mode.
  static std::unique_ptr<ItemDatabase> Open(const std::string& hostPath, const char* password, OpenMode mode);
  ~ItemDatabase() override;

  bool readOnly() const { return readOnly_; }
  const std::string& path() const { return path_; }

  // The views, through their ports (FillTree and the others use them over the window layer).
  int FillTreeInto(TreeControl& tree, HTREEITEM parent);
  int FillListInto(ListControl& list, int groupId);
  int MoveItemIn(TreeControl& tree, HTREEITEM dragged, HTREEITEM target, int shift);
  int CopyItemIn(TreeControl& tree, HTREEITEM dragged, HTREEITEM target, int idSeries, int shift);

  // ItemRecordset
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

  int GetDefinitionA(BSTR* block) override { return GetDefinitionBlock(0, block); }
  int GetDefinitionB(BSTR* block) override { return GetDefinitionBlock(1, block); }
  int GetDefinitionC(BSTR* block) override { return GetDefinitionBlock(2, block); }
  int GetDefinitionD(BSTR* block) override { return GetDefinitionBlock(3, block); }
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
  // Parts of a record an edit has open.
  enum Part : unsigned { kPartFields = 1, kPartDefinitions = 2, kPartWizard = 4 };

  struct RecordEdit {
    int id = 0;
    bool isNew = false;
    unsigned parts = 0;
    RecordRow row;
    bool rowChanged = false;
    std::array<std::optional<std::optional<Bytes>>, 4> definitions;  // set: the new bytes, or none to remove
    std::optional<std::string> properties;                           // the property text as set
    std::optional<std::string> partList;
    bool wizardIsNew = false;
  };
  struct CodeRow {
    int id = 0;
    std::string list;
    int number = 0;
    std::string code;
    std::string name;
  };
  struct RangeRow {
    int id = 0;
    std::string title;
    double low = 0;
    double high = 0;
    int status = 0;
    std::string comment;
  };
  struct ProductRow {
    int id = 0;
    int item = 0;
    int code = 0;
    int unit = 0;
    int mque = 0;
    ItemProductDate date{0.0, 0};
    double amount = 0;
    std::string table;
  };

  using CodeEdit = EntryEdit<CodeRow>;
  using RangeEdit = EntryEdit<RangeRow>;
  using ProductEdit = EntryEdit<ProductRow>;

  ItemDatabase(std::unique_ptr<Connection> db, std::string path, bool readOnly);

  // Runs an operation, turning storage failures into result codes.
  int Guard(const std::function<int()>& operation);

  // Hands a field of the current record, code list entry, range or product out (current_field.h): the text as a
  // system string, any other value copied. kItemDbInvalidArgument for a null out-pointer, kItemDbNoCurrent when
  // nothing is current.
  template <typename Row>
  using CurrentOf = const Row* (ItemDatabase::*)();
  template <typename Row>
  int GetCurrentText(BSTR* out, CurrentOf<Row> current, std::string Row::*field);
  template <typename Row, typename Value>
  int GetCurrentValue(Value* out, CurrentOf<Row> current, Value Row::*field);

  // Records.
  std::optional<RecordRow> LoadRecord(int id);
  // Inserts the record (isNew) or updates it, and adds its owner code to the file's list of codes.
  static void WriteRecord(Connection& db, const RecordRow& row, bool isNew);
  bool RecordExists(int id);
  // Makes the record current, with no edit open.
  void MakeCurrent(int id);
  // The current record as it stands now: the open edit's values, or those stored. Null when none is current.
  const RecordRow* CurrentRow();
  // The open edit of the current record when it has the part open; null otherwise.
  RecordEdit* EditOf(unsigned part);
  int SetField(const std::function<int(RecordEdit&)>& change, unsigned part = kPartFields);
  // Hands a text of the current item out: kItemDbNoCurrent when none is current, kItemDbWrongKind for a group.
  int GetItemText(BSTR* out, const std::function<std::string(const RecordRow&)>& text);
  // Sets a text field of the open edit; kItemDbInvalidArgument for a null text or one over maxLength bytes.
  int SetRecordText(const char* text, std::string RecordRow::*field, std::size_t maxLength);
  int SetRecordValue(int RecordRow::*field, int value, unsigned part = kPartFields);
  int BeginRecordEdit(int id, bool isNew, unsigned parts, RecordRow row);
  int StoreRecordEdit();
  void DropEdits();
  void CheckCursors();
  std::vector<int> ChildIds(int groupId, bool itemsOnly);
  std::vector<int> BranchIds(int rootId);  // the root first, then its branch depth first
  int NextPosition(int parentId);
  bool InBranch(int rootId, int id);
  int DeleteRecord(int id);
  int StoreCodeEdit();
  int StoreRangeEdit();
  int StoreProductEdit();
  int DeleteCode(int id);
  // FindFirst (from the start) and FindNext (next: after the last match or the current record).
  int FindFiltered(const char* filter, bool next);
  // Searches for the text with the condition (?2 the text, ?3 the position when it names one).
  int SearchWhere(int* recordId, const char* text, const char* condition, int position, int direction);
  std::optional<std::string> MakeItemId(std::string_view prefix, int idSeries, char separator);
  OwnerCode DatabaseCode();

  // Views: a record dragged onto a tree node, and where it goes (views.cpp). Checks the drop as a move
  // (refuseOwnNode: the record dropped on its own node) or a copy.
  struct Drop;
  int PlanDrop(TreeControl& tree, HTREEITEM dragged, HTREEITEM target, int shift, bool refuseOwnNode, Drop& drop);

  // Definitions.
  std::optional<Bytes> StoredDefinition(int recordId, int slot);
  // The definition of the current item, as the open edit has it or as stored.
  int CurrentDefinition(int definition, std::optional<Bytes>& bytes);
  int GetDefinitionBlock(int definition, BSTR* block);
  int RewriteDefinition(int definition, bool compress);

  // Properties and code lists.
  std::string LoadProperties(int recordId);
  void StoreProperties(int recordId, const std::string& text);
  std::optional<CodeRow> LoadCode(int id);
  const CodeRow* CurrentCode();
  std::optional<RangeRow> LoadRange(int id);
  const RangeRow* CurrentRange();
  std::optional<ProductRow> LoadProduct(int id);
  const ProductRow* CurrentProduct();
  bool CodeInList(int id, const char* list);

  // Transfers.
  friend class RecordCopier;

  std::unique_ptr<Connection> db_;
  std::string path_;
  std::string name_;
  bool readOnly_;
  bool restricted_ = false;  // SetMode(0): entries with negative numbers are fixed
  int selectionPhase_ = 0;
  int transactionDepth_ = 0;

  int current_ = 0;
  bool eof_ = true;
  int findLast_ = 0;
  std::string findFilter_;
  std::optional<RecordEdit> edit_;
  RecordRow scratch_;

  int currentCode_ = 0;
  std::optional<CodeEdit> codeEdit_;
  CodeRow codeScratch_;
  int currentRange_ = 0;
  std::optional<RangeEdit> rangeEdit_;
  RangeRow rangeScratch_;
  int currentProduct_ = 0;
  std::optional<ProductEdit> productEdit_;
  ProductRow productScratch_;

  std::array<ItemFieldInfo, 4> fields_;
};

}  // namespace qor::itemdb
