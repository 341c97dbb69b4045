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
#include "open_mark.h"
#include "sqlite_db.h"
#include "views.h"

namespace qor::itemdb {

// The owner code a stored value holds: its first 4 bytes, zeros after a shorter one (a damaged file's empty or null
// value gives none).
OwnerCode OwnerCodeOf(const Bytes& stored);

// What a context of GetTransferContext asks qor7rs_new_c for: 0 export (open or make for writing), 1 import (open
// for reading), -1 a value that is no context.
int TransferContextMode(int context);

// Whether there is a file (or folder) at the host path.
bool FileExists(const std::string& hostPath);

// A product export writes its new file beside the target, under the target's name with ".part" added, and holds it
// for writing until it renames it over the target. One that was killed leaves that file (and its journal) behind:
// it goes here, unless an export is writing it now (false), or it is a file of that name that no export left (one
// that is neither empty nor an item database: left alone).
bool RemoveKilledExport(const std::string& targetHostPath);
// The file a product export onto the target writes first.
std::string ExportPartPath(const std::string& targetHostPath);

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
  // Makes a new empty database file; false (with the reason, and the thread's last error as qor7rs_new_c tells it)
  // when the file exists or cannot be written.
  static bool Create(const std::string& hostPath, const NewDatabase& values, std::string* error);
  // Opens a database file of ours, marked open (open_mark.h); null when the file is missing, is no database of
  // ours, the password does not fit, it holds an interrupted change this open may not finish, or it cannot be
  // written in ReadWrite mode. After null the thread's last error says why (qor7rs_new_b in item_recordset.h).
  static std::unique_ptr<ItemDatabase> Open(const std::string& hostPath, const char* password, OpenMode mode);
  ~ItemDatabase() override;

  bool readOnly() const { return readOnly_; }
  // The file was made (empty) for a transfer into it: it goes with the object unless a transfer stored something
  // in it (qor7rs_new_c for an export target that was not there).
  void MarkMadeForTransfer() { madeForTransfer_ = true; }
  const std::string& path() const { return path_; }

  // The views, through their ports (FillTree and the others use them over the window layer).
  int FillTreeInto(TreeControl& tree, HTREEITEM parent);
  int FillListInto(ListControl& list, int groupId);
  int MoveItemIn(TreeControl& tree, HTREEITEM dragged, HTREEITEM target, int shift);
  int CopyItemIn(TreeControl& tree, HTREEITEM dragged, HTREEITEM target, int idSeries, int shift);

  // ItemRecordset: every operation of item_recordset_operations.h.
  int Release() override;
#define QOR_ITEM_CALL(Result, Name, Parameters, Arguments) Result Name Parameters override;
#define QOR_ITEM_QUERY QOR_ITEM_CALL
#include "host_api/item_recordset_operations.h"
#undef QOR_ITEM_QUERY
#undef QOR_ITEM_CALL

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

  // `mark`: the file marked open (null for a file no other program is to see, an export's new file).
  ItemDatabase(std::unique_ptr<OpenMark> mark, std::unique_ptr<Connection> db, std::string path, bool readOnly);
  // The tables and the database's own values written into a new file.
  static void WriteNewDatabase(Connection& db, const NewDatabase& values);
  // A new database file, made and held for writing in one transaction of the storage (so that no other program
  // reads it half made), which the caller commits (db_->Exec("COMMIT")); throws SqlError when it cannot be made.
  static std::unique_ptr<ItemDatabase> CreateHeld(const std::string& hostPath, const NewDatabase& values);

  // Runs an operation, turning storage failures into result codes (storage_failure.h): a busy file is kItemDbBusy,
  // or kItemDbOtherBusy where the connection that found it busy is `other` (a transfer's other file, which the
  // operation may open itself: read when it fails).
  int Guard(const std::function<int()>& operation, const Connection* const& other = nullptr);
  // Whether another program reads this file in a transaction of its own (a shared lock of SQLite, open_mark.h),
  // still after waiting up to `waitMs` for that reading to end. False for a file without a mark.
  bool ReadByAnother(int waitMs);
  // Makes the count of the caller's transactions follow the storage, which may have taken them back itself.
  void FollowTransaction();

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
  // The id a new record takes: one above the highest.
  static int NextRecordId(Connection& db);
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

  std::unique_ptr<OpenMark> mark_;  // let go only after the connection is closed (declared before it)
  std::unique_ptr<Connection> db_;
  std::string path_;
  std::string name_;
  bool readOnly_;
  bool madeForTransfer_ = false;  // MarkMadeForTransfer
  bool received_ = false;         // a transfer stored something in the file
  bool restricted_ = false;  // SetMode(0): entries with negative numbers are fixed
  int selectionPhase_ = 0;
  int transactionDepth_ = 0;
  bool ownsStorageTransaction_ = false;  // the outermost of the caller's transactions began the storage's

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
