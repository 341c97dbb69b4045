// The item database interface: the object `ItemRecordset` of the outside library "qorDBase" through which every
// part of the system reaches an item database (the catalogue of groups and items with their drawing definitions,
// parameter tables, properties, code lists, ranges and products), and the library's exports.
//
// Who makes and frees the object:
//  - the manager loads "qorDBase" by name and makes one with qor7rs_new_b (its document's database) or
//    qor7rs_new_c (the other database of a transfer); it frees it with qor7rs_delete;
//  - a module receives one from the host (Export2D::OpenItemDatabase) or as a command argument; the receiver owns
//    it and ends its use with Release, once, before the command returns (Release frees it).
//
// The original library's object is called through its table of members by slot number; here callers call the
// members by name, and nothing depends on their order.
//
// Conventions of every operation:
//  - an int result of 0 (kItemDbOk) means success; the other results are the codes of ItemDbResult, unless an
//    operation says otherwise (IsEOF, CheckItemId, GetImageIndex, LacksWizardRecord, GetTransferContext);
//  - texts passed in are zero-terminated Windows-1250 texts, read during the call and never kept;
//  - a text handed out comes as a system string (BSTR) whose bytes are the Windows-1250 text (made with
//    SysAllocStringByteLen; SysStringByteLen is the text's length); the caller owns it and frees it with
//    SysFreeString. Every text out-parameter is set to null first, so it is null after any failure;
//  - a definition (A, B, C, D) handed out as a block is one system string whose data is the first node of a
//    result-buffer chain (host_api/resbuf.h); every node, text and binary chunk of the chain lies inside the block.
//    The chain is walked in place and the whole block is freed with SysFreeString; it is never given to
//    FreeResbufChain (CopyResbufChain makes a chain of one's own). The block's data is aligned for the nodes;
//  - a definition handed out as bytes is a one-dimensional SAFEARRAY of VT_UI1 that the caller destroys with
//    SafeArrayDestroy; arrays passed in stay the caller's. The byte layout is the library's (its README);
//  - "definition" arguments name A, B, C, D as 0..3; the slot numbers of the definition getters (53, 56, 59, 62)
//    and of the byte getters (54, 57, 60, 63) are accepted for them as well.
//
// Cursors: the current record (groups and items), the current code-list entry, the current range and the current
// product record are separate, and every enumeration first takes the list of what it will visit, so an
// enumeration may run inside another's callback and a callback may move any cursor.
//
// Editing: Edit / AddNew / AddNewItem open the current record (or code entry, range, product) for editing, the
// setters change the open record, and Update stores it; getters called meanwhile give the values set. Moving the
// cursor, Rollback, or opening another record drops what was set and not stored. A database opened for reading
// only refuses every change with kItemDbReadOnly.
//
// Several objects, of this program or of others, may have one file open. An operation that meets the file held by
// another one (a writer in a transaction) waits up to two seconds for it, then answers kItemDbBusy having done
// nothing; inside a transaction of the caller's, what the transaction did before stays for the caller to commit
// or roll back.
#pragma once

#include <cstdint>

#include "win/ole.h"
#include "win/types.h"

struct ItemRecordset;

// Results of the operations.
enum ItemDbResult : int {
  kItemDbOk = 0,
  kItemDbFailed = 1,           // the storage refused the operation (a damaged file, a disk error)
  kItemDbInvalidArgument = 2,  // a null pointer, a text too long, a value outside its range
  kItemDbNotFound = 3,         // no such record; for NextProduct: no more product records
  kItemDbReadOnly = 4,         // the database is open for reading only
  kItemDbNotEditing = 5,       // a setter or Update without Edit / AddNew of that table
  kItemDbNoCurrent = 6,        // no current record (or code entry, range, product) to work on
  kItemDbBadFilter = 7,        // a filter text of a form the library does not know
  kItemDbConflict = 8,  // a text ID in use, a group moved into itself, an entry still in use, an unfinished edit
  kItemDbNoTransaction = 9,  // CommitTrans or Rollback without BeginTrans
  kItemDbStopped = 10,       // an enumeration or a transfer stopped by its callback
  kItemDbNotAvailable = 11,  // the operation needs a part of the platform that is not there (see the README)
  kItemDbBadData = 12,       // definition bytes or a DXF file that cannot be read
  kItemDbWrongKind = 13,     // an item operation on a group, or a group operation on an item
  kItemDbBusy = 14,  // another program holds the file (it is writing to it): nothing was done; try again later
};

// Table codes of the edit protocol (AddNew, AddNewItem, Edit, Update, Delete).
enum ItemDbTable : int {
  kItemTableGroup = 1,
  kItemTableDefinitions = 2,       // the definitions of the current item
  kItemTableItem = 3,              // the record of a group or an item with all its fields
  kItemTableWizard = 4,            // the part-wizard record of the current item
  kItemTableDefinitionsAndWizard = 6,
  kItemTableRanges = 8,
  kItemTableCodeLists = 16,
  kItemTableProducts = 32,
};

// Flag bits of an item (GetFlags / SetFlags).
constexpr std::uint32_t kItemHasDefinitionA = 1u << 31;
constexpr std::uint32_t kItemHasDefinitionB = 1u << 30;
constexpr std::uint32_t kItemHasDefinitionC = 1u << 29;
constexpr std::uint32_t kItemHasDefinitionD = 1u << 28;
constexpr std::uint32_t kItemEditedInWizard = 1u << 27;
constexpr std::uint32_t DefinitionFlag(int definition) { return 1u << (31 - definition); }

// The kind written for a group (any negative kind marks a group); items have 0 or more.
constexpr int kItemGroupKind = static_cast<int>(0x80000000u);
// Type codes of new records.
constexpr int kItemNewGroupType = 0;
constexpr int kItemNewItemType = 129;
// Record ids are positive; record id 0 stands for the top level (the whole database). Tree node data carry bit 31
// for groups.
constexpr std::uint32_t kItemGroupNodeBit = 0x80000000u;

// Fields of GetFieldInfo.
enum ItemDbField : int {
  kItemFieldItemId = 2,
  kItemFieldName = 3,
  kItemFieldOwnerCode = 4,
  kItemFieldComment = 5,
};

struct ItemFieldInfo {
  int field;          // ItemDbField
  int maxLength;      // longest text the field takes, in bytes
  const char* title;  // the field's name in the library's own words
};

// An entry of a code list as the code-list enumeration hands it over (valid during the callback only).
struct ItemCodeEntry {
  int id;            // record id of the entry (never 0)
  int number;        // the entry's number
  const char* code;  // the code or name
  const char* text;  // the second text
};

// An entry of the range list as the range enumeration hands it over (valid during the callback only).
struct ItemRangeEntry {
  int id;
  int status;
  const char* title;
  const char* comment;
  double low;
  double high;
};

// A known owner code as EnumerateTypes hands it over: `code` is the code's text (up to 4 bytes).
struct ItemOwnerCodeEntry {
  const char* code;
  const char* name;
};

// The record MergeItems hands to its callback. `code` is the event:
//  17  an item whose text ID the target already has: replace the target's item? (1 yes, 0 no)
//  18  an item the target does not have: copy it? (1 yes, 0 no)
//      (for both, textA is the item's name and textB its text ID)
//  19  a group of the same name stands under the target's parent group: merge into it (1) or make a second
//      group beside it (0)? (textA the group's name, textB the parent's name)
//  20  a code-list entry of the same list and code has another number or text in the target: take the source's
//      values (1) or keep the target's (0)? (textA the list name, textB the code)
//  21  asked before each item, and before each group the copy makes: stop now? (nonzero stops)
//  22  notice: a group was made in the target; 23 notice: an item was copied; 24 notice: the copy ended.
struct ItemMergeNotice {
  std::int32_t reserved;  // 0
  const char* textA;
  const char* textB;
  void* context;  // the context given to MergeItems
  int code;
};

// One pair of a colour map (ChangeColours): an entity of the colour `oldColour` takes `newColour`. Colours are
// AutoCAD colour numbers 0..256 (0 by block, 256 by layer).
struct ItemColourPair {
  int oldColour;
  int newColour;
};

// A product date as the product records keep it: a day count in the OLE automation convention and a status
// (0 valid, any other value: no valid date).
struct ItemProductDate {
  DATE date;
  int status;
};

// One icon of the image lists, as data: its resource id in the database's resource module (GetResourceModule).
struct ItemIconImage {
  int iconId;
};

// The image-list objects the library exports (SmallImageList, LargeImageList): the second field is the image-list
// handle callers install in tree and list views (the library's own; callers never destroy it). The icons are also
// given as data, in image-index order.
struct ItemImageListObject {
  std::uint32_t reserved;  // 0
  HIMAGELIST handle;       // null when the library has no resource module
  int iconSize;            // 16 or 32 pixels
  int count;               // entries in `icons`
  const ItemIconImage* icons;
};

extern "C" {

// EnumerateItems: called with the database on each record (made current) and the context; 0 goes on, any other
// value stops the walk and becomes its result.
using ItemEnumCallback = int (*)(ItemRecordset* database, void* context);
// EnumerateCodeList, EnumerateProducts, EnumerateRanges, EnumerateTypes: nonzero goes on; 0 stops the enumeration,
// which then returns kItemDbStopped (10).
using ItemCodeCallback = int (*)(const ItemCodeEntry* entry, void* context);
using ItemRangeCallback = int (*)(const ItemRangeEntry* entry, void* context);
using ItemOwnerCodeCallback = int (*)(const ItemOwnerCodeEntry* entry, void* context);
using ItemMergeCallback = int (*)(ItemMergeNotice* notice);
// ExportProduct and ImportByMask: (code, first value, second value, context). Codes:
//  21  asked before each item: go on? (0 stops)
//  32  progress: the second value is the position 0..100
//  27  message: the target already has an item of this text ID, it was left alone
//  28  message: the item could not be copied
//  29  message: no item of the source matches the mask
//  30  message: the item's group was missing and was made
//      (for 27..30 the second value is a `const char*` text, the item's text ID or the mask, and the first value
//       the item's record id in the source, 0 for none)
//  31  notice: the transfer ended; the first value is the number of items copied
using ItemProgressCallback = int (*)(int code, LONG_PTR first, LONG_PTR second, void* context);

// The library's exports, bound by name ("qorDBase": qorDBase.so by the library naming rule).
// (path, password or null, mode 0 read and write / 1 read only, 256) -> a new object or null. With null the
// thread's last error (GetLastError) tells why: ERROR_SHARING_VIOLATION while another program holds the file (it is
// writing to it; the open waited two seconds for it), ERROR_FILE_NOT_FOUND for a missing file, ERROR_ACCESS_DENIED
// for a file mode 0 may not write, ERROR_INVALID_DATA for a file that is no item database, is damaged, or wants
// another password. qor7rs_new_c tells the same.
using Qor7rsNewBFn = ItemRecordset* (*)(const char* path, const char* password, int mode, int reserved);
// (path, context from GetTransferContext) -> a new object or null.
using Qor7rsNewCFn = ItemRecordset* (*)(const char* path, int context);
// Present for callers that look it up; it makes nothing (null).
using Qor7rsNewAFn = ItemRecordset* (*)();
using Qor7rsDeleteFn = void (*)(ItemRecordset* database);

}  // extern "C"

struct ItemRecordset {
  // ---- Use, state and database-wide values -------------------------------------------------------------------
  // Ends the use of an object handed over by the host or a caller, and frees it.
  virtual int Release() = 0;
  // 0 when the object is usable at that level (0: the document's database or an export target; 4: an import
  // source); kItemDbFailed when its file no longer answers.
  virtual int CheckState(int level) = 0;
  // (0) after an open by a user whose user number is not 0: code-list entries with negative numbers can then not
  // be changed or deleted.
  virtual int SetMode(int mode) = 0;
  // (1) while the manager makes a newly selected record current, (0) after. Kept, not otherwise used.
  virtual int SetSelectionPhase(int phase) = 0;
  // The owner code of the database (4 bytes written to `code`; the first is the discipline letter), the caption of
  // the tree's root (text out) and the default icon (-1 = none).
  virtual int GetDatabaseDefaults(char* code, BSTR* caption, int* icon) = 0;
  // The database's name, owned by the object (valid until the object is freed).
  virtual const char* GetDatabaseName() = 0;
  virtual int GetVersion(int* version) = 0;
  // 1..99.
  virtual int SetVersion(int version) = 0;
  // The database's own text (its description), shown as the caption of the tree's root.
  virtual int SetDatabaseText(const char* text) = 0;
  // (letter 'E', 'T', 'V' or 'Z' as an int, first icon id of the discipline 8000, 6000, 7000 or 5000).
  virtual int SetDiscipline(int letter, int number) = 0;
  // Checks the file and every definition; a short report goes into the buffer of 256 bytes.
  virtual int Maintenance(char* buffer) = 0;
  // (1 import / 0 export, 256) -> the context for qor7rs_new_c; 0 for any other mode.
  virtual int GetTransferContext(int mode, int size) = 0;
  // The module whose icon resources are the item icons and whose strings of the same ids are their captions; null
  // when it is not there.
  virtual HMODULE GetResourceModule() = 0;

  // ---- Navigation --------------------------------------------------------------------------------------------
  // Makes a record current (-1: none, and 0).
  virtual int GoToRecord(int recordId) = 0;
  // Makes the item with that text ID current (0 when found).
  virtual int GoToItemById(const char* itemId) = 0;
  virtual int GetRecordId(int* recordId) = 0;
  // The parent group's record id, 0 at the top level.
  virtual int GetParentId(int* parentId) = 0;
  // Every record, groups and items, in record id order; IsEOF is nonzero after the last (and before MoveFirst).
  virtual int MoveFirst() = 0;
  virtual int MoveNext() = 0;
  virtual int IsEOF() = 0;
  // The first and the next record (in record id order) matching a filter; the match becomes current. Filters:
  // comparisons of the fields ID, Name, Comment (texts: = <> LIKE) and Type, Kind, Flags, Icon, Parent (whole
  // numbers: = <> < > <= >=), with AND, OR, NOT and brackets; texts in double quotes (a quote doubled inside) or
  // single quotes; LIKE patterns with * ? # [..] [!..], any letter case: `ID LIKE "VPH*" AND (Type=387)`. Any
  // other form is refused with kItemDbBadFilter. FindNext goes on after the last match of the same filter, else
  // after the current record.
  virtual int FindFirst(const char* filter) = 0;
  virtual int FindNext(const char* filter) = 0;
  // Searches from the record id in `recordId` (0: from the start or the end), forward (direction 1) or backward
  // (0), for a record whose text ID (kind 0), name (kind 1) or comment (kind 2) holds the text, without regard to
  // case; the id found comes back in `recordId` and the record becomes current.
  virtual int SearchKind0(int* recordId, const char* text, int direction) = 0;
  virtual int SearchKind1(int* recordId, const char* text, int direction) = 0;
  virtual int SearchKind2(int* recordId, const char* text, int direction) = 0;
  // The same for an item's value of the "PROP" entry at `position` (0-based), or the cell of column `position` of
  // any of its product tables (the columns are the "SQUE" entries).
  virtual int SearchByProperty(int* recordId, const char* text, int position, int direction) = 0;
  virtual int SearchBySque(int* recordId, const char* text, int position, int direction) = 0;

  // ---- Views -------------------------------------------------------------------------------------------------
  // Inserts the parent node's child records into a tree view (text: name; images: GetImageIndex of the icon; item
  // data: record id, bit 31 for groups; groups with the children flag). `parent` of null: the top level, record 0.
  virtual int FillTree(HWND treeView, int reserved, HTREEITEM parent) = 0;
  // Fills a list view's columns and rows with the records of a group (item data: record id).
  virtual int FillList(HWND listView, int groupId) = 0;
  // The index of an icon in the small image list, or -1.
  virtual int GetImageIndex(int icon) = 0;
  virtual ItemImageListObject* GetSmallImageList() = 0;
  virtual ItemImageListObject* GetLargeImageList() = 0;
  // Moves or copies the dragged node's record under the target node's group (an item target: beside it, in its
  // group), and updates the tree. Shift (4) places it before the target instead. A group cannot move into its own
  // branch. Copies get new text IDs of the given ID series.
  virtual int MoveItem(HWND treeView, HTREEITEM dragged, HTREEITEM target, int shift) = 0;
  virtual int CopyItem(HWND treeView, HTREEITEM dragged, HTREEITEM target, int idSeries, int shift) = 0;

  // ---- Enumerations and transfers ----------------------------------------------------------------------------
  // Calls the callback once per child record of the group (0: the top level) with that record current; `branch`
  // nonzero walks the whole branch (depth first); `which` 1 gives items only, any other value groups and items.
  virtual int EnumerateItems(int groupId, ItemEnumCallback callback, void* context, int branch, int which) = 0;
  // Called on the source: copies the branch (0: every record) into the target, asking the callback (see
  // ItemMergeNotice). Returns kItemDbStopped when stopped; what was copied before stays.
  virtual int MergeItems(ItemRecordset* target, int rootId, ItemMergeCallback callback, void* context) = 0;
  // Writes the items that have product records of the "PROD" code (text) into a new database file at the path
  // (a file there is replaced only when the export succeeds). kItemDbBusy before anything is reported when the file
  // there is a database another program is writing to.
  virtual int ExportProduct(const char* productCode, const char* targetPath, ItemProgressCallback callback,
                            void* context) = 0;
  // Copies the items of the database file at the path whose text IDs match the mask (LIKE rules) into this one.
  // kItemDbBusy before anything is asked when the source, or this database (for writing), is held by another
  // program; a file taken meanwhile ends the run after the count (31), with kItemDbBusy.
  virtual int ImportByMask(const char* idMask, const char* sourcePath, ItemProgressCallback callback,
                           void* context) = 0;

  // ---- Record fields -----------------------------------------------------------------------------------------
  virtual int GetItemId(BSTR* itemId) = 0;
  virtual int SetItemId(const char* itemId) = 0;
  // The next free text ID: the prefix's leading letters (completed from the database's owner code up to three),
  // the ID series (0..9999, four digits), the separator, and the lowest free number of four digits. A prefix
  // of the whole old ID is accepted (its letters are used).
  virtual int NewItemId(const char* prefix, BSTR* itemId, int idSeries, int separator) = 0;
  // Nonzero when the text ID has the ID form (three letters, four digits, a separator, four digits) and no
  // record other than `recordId` has it.
  virtual int CheckItemId(const char* itemId, int recordId) = 0;
  virtual int GetName(BSTR* name) = 0;
  virtual int SetName(const char* name) = 0;
  virtual int GetComment(BSTR* comment) = 0;
  virtual int SetComment(const char* comment) = 0;
  virtual int GetType(int* type) = 0;
  virtual int SetType(int type) = 0;
  // Negative for a group, 0 or more for an item.
  virtual int GetKind(int* kind) = 0;
  virtual int SetKind(int kind) = 0;
  virtual int GetFlags(int* flags) = 0;
  virtual int SetFlags(int flags) = 0;
  virtual int GetIcon(int* icon) = 0;
  virtual int SetIcon(int icon) = 0;
  // The 4-byte owner code, as a system string of 4 bytes.
  virtual int GetOwnerCode(BSTR* code) = 0;
  // The code's text: up to 4 bytes, the rest zero.
  virtual int SetOwnerCode(const char* code) = 0;
  // Gives every record of the group's branch the group's new owner code (stored at once).
  virtual int PropagateOwnerCode(int groupId, const char* code) = 0;
  virtual int EnumerateTypes(ItemOwnerCodeCallback callback, void* context) = 0;
  // The descriptor of a field (ItemDbField), owned by the object; null for another number.
  virtual const ItemFieldInfo* GetFieldInfo(int field) = 0;
  // Three counters of a group's branch and of the database: records (groups and items), groups, and items that
  // have at least one definition.
  virtual int GetModuleCounts(int groupId, int* records, int* groups, int* withDefinitions) = 0;
  virtual int GetDatabaseCounts(int* records, int* groups, int* withDefinitions) = 0;

  // ---- Definitions -------------------------------------------------------------------------------------------
  // The definition as a chain block (see the conventions); 0 and a null block when the item has none.
  virtual int GetDefinitionA(BSTR* block) = 0;
  virtual int GetDefinitionB(BSTR* block) = 0;
  virtual int GetDefinitionC(BSTR* block) = 0;
  virtual int GetDefinitionD(BSTR* block) = 0;
  // The definition as bytes; 0 and a null array when the item has none.
  virtual int GetDefinitionBytes(int definition, SAFEARRAY** bytes) = 0;
  // Stores a definition (bytes as GetDefinitionBytes or ReadDxfFile give them; null removes it). Needs Edit (2).
  virtual int SetDefinition(int definition, SAFEARRAY* bytes) = 0;
  // The model-space entities of a DXF file as definition bytes (handles and owner pointers left out).
  virtual int ReadDxfFile(const char* path, SAFEARRAY** bytes) = 0;
  // Rewrites the current item's definition in its normal form: entities without a type dropped, a missing layer
  // set to "0", and the item's flag bit set to whether it has the definition.
  virtual int RepairDefinition(int definition) = 0;
  // As RepairDefinition, and leaves out groups that say what is said anyway (colour and linetype BYLAYER) and
  // entities repeated exactly.
  virtual int CompressDefinition(int definition) = 0;
  // Changes the colours of the entities of the item's definitions (A to D) whose type matches the mask (LIKE
  // rules, "*" every type) by the map: in one pass, each such entity takes the new colour of the first pair whose
  // old colour is the colour it had (an entity without a colour group counts as 256, BYLAYER), so pairs may swap
  // or chain colours; a colour the map does not hold stays. A colour group is rewritten where there is one, else
  // put after the entity's layer (after its type when it has none) unless the new colour is BYLAYER. Stored at
  // once, the item's definitions together or none of them (kItemDbBadData, nothing changed, when one is not
  // readable). Colours lie in 0..256.
  virtual int ChangeColours(int recordId, const char* mask, const ItemColourPair* map, int count) = 0;
  // The map of one pair.
  int ChangeColour(int recordId, const char* mask, int oldColour, int newColour) {
    const ItemColourPair pair{oldColour, newColour};
    return ChangeColours(recordId, mask, &pair, 1);
  }
  // Nonzero when the current item has no part-wizard record yet.
  virtual int LacksWizardRecord() = 0;

  // ---- Texts of an item --------------------------------------------------------------------------------------
  // Per definition A, B, C, D a count line, then four lines per parameter (name, number, kind, text), CR LF each.
  virtual int GetParameterTable(BSTR* text) = 0;
  virtual int SetParameterTable(const char* text) = 0;
  // One CR-LF line per "PROP" entry, in the order of EnumerateCodeList("PROP"); values are cut to 255 bytes.
  virtual int GetProperties(BSTR* text) = 0;
  virtual int SetProperties(const char* text) = 0;
  // The part list of the part-wizard record: rows "key|short name|range id|default|current|rest" ended by CR LF.
  virtual int GetPartList(BSTR* text) = 0;
  // The part wizard's writer of the same text; needs AddNew (4) or Edit (4).
  virtual int SetPartList(const char* text) = 0;

  // ---- Edit protocol -----------------------------------------------------------------------------------------
  // Begins a new group (1) or item (3) under the parent (0: top level); its record id is known at once. When
  // another program stored a record of that id before Update, Update gives the new record the next free id (and
  // the last place among its siblings): GetRecordId after Update gives the id it was stored under.
  virtual int AddNewItem(int parentId, int table) = 0;
  virtual int AddNew(int table) = 0;
  virtual int Edit(int table) = 0;
  virtual int Update(int table) = 0;
  // Deletes the current record of the table (1 or 3: the current record with its branch; 2: the current item's
  // definitions; 4: its wizard record; 8, 16, 32: the current range, code entry, product record).
  virtual int Delete(int table) = 0;
  // Deletes the current record; a group with its whole branch.
  virtual int DeleteItem() = 0;
  // A transaction (they nest); Rollback also drops what was set and not stored.
  virtual int BeginTrans() = 0;
  virtual int CommitTrans() = 0;
  virtual int Rollback() = 0;

  // ---- Code lists ("PROP", "PROD", "MJ", "TYPE", "SQUE", "MQUE") ---------------------------------------------
  // Once per entry, in record id order; `flag` is accepted and does not change the entries given.
  virtual int EnumerateCodeList(const char* list, ItemCodeCallback callback, void* context, int flag) = 0;
  virtual int GoToCodeRecord(int recordId) = 0;
  // The list a new code record belongs to.
  virtual int SetCodeList(const char* list) = 0;
  virtual int GetCodeText(BSTR* text) = 0;
  virtual int SetCodeText(const char* text) = 0;
  virtual int GetCodeNumber(int* number) = 0;
  virtual int SetCodeNumber(int number) = 0;
  virtual int GetCodeName(BSTR* name) = 0;
  virtual int SetCodeName(const char* name) = 0;
  // Deletes a "PROD" entry and the product records of that code.
  virtual int DeleteProductCode(int recordId) = 0;

  // ---- Ranges ------------------------------------------------------------------------------------------------
  virtual int EnumerateRanges(ItemRangeCallback callback, void* context) = 0;
  virtual int GoToRangeRecord(int recordId) = 0;
  virtual int GetRangeTitle(BSTR* title) = 0;
  virtual int GetRangeLow(double* low) = 0;
  virtual int GetRangeHigh(double* high) = 0;
  virtual int GetRangeStatus(int* status) = 0;
  virtual int SetRangeTitle(const char* title) = 0;
  virtual int SetRangeLow(const double* low) = 0;
  virtual int SetRangeHigh(const double* high) = 0;
  virtual int SetRangeStatus(int status) = 0;
  virtual int SetRangeComment(const char* comment) = 0;

  // ---- Products ----------------------------------------------------------------------------------------------
  // The "PROD" entries the current item has product records of.
  virtual int EnumerateProducts(ItemCodeCallback callback, void* context, int reserved) = 0;
  // (0 first / 1 next, "PROD" entry id, item record id): makes the item's next product record of that code
  // current, in record id order; kItemDbNotFound (3) when there is none.
  virtual int NextProduct(int next, int productCode, int itemId) = 0;
  virtual int GoToProduct(int recordId) = 0;
  virtual int GetProductId(int* recordId) = 0;
  virtual int SetProductItem(int itemId) = 0;
  virtual int SetProductCode(int productCode) = 0;
  // The "MQUE" entry (0: none) and the "MJ" unit entry of the product record.
  virtual int GetProductMque(int* entryId) = 0;
  virtual int SetProductMque(int entryId) = 0;
  virtual int GetProductUnit(int* entryId) = 0;
  virtual int SetProductUnit(int entryId) = 0;
  // Cells each ended by CR, rows joined by LF.
  virtual int GetProductTable(BSTR* text) = 0;
  virtual int SetProductTable(const char* text) = 0;
  virtual int GetProductDate(ItemProductDate* date) = 0;
  virtual int SetProductDate(const ItemProductDate* date) = 0;
  virtual int GetProductAmount(double* amount) = 0;
  virtual int SetProductAmount(const double* amount) = 0;

 protected:
  // Freed by Release or qor7rs_delete only.
  virtual ~ItemRecordset() = default;
};
