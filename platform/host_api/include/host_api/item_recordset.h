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
// Transactions (BeginTrans .. CommitTrans or Rollback) nest. One ends with a CommitTrans that answers 0, and with
// every Rollback, whatever it answers: a failed rollback still takes the transaction back. A CommitTrans that fails
// leaves it open, for the caller to roll back (or commit again); kItemDbNoTransaction from either says that none
// is open (also when the storage took one back by itself after a failure of the disk).
//
// Several objects, of this program or of others, may have one file open. An operation that meets the file held by
// another one (a writer in a transaction) waits up to two seconds for it, then answers kItemDbBusy having done
// nothing; inside a transaction of the caller's, what the transaction did before stays for the caller to commit
// or roll back. A transfer tells its other file apart: kItemDbOtherBusy when that one is held; and a program that
// only reads the file it writes to (kItemDbReadBusy, kItemDbOtherReadBusy) from one that writes.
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
  kItemDbBadData = 12,       // definition bytes or a DXF file that cannot be read (given, or stored)
  kItemDbWrongKind = 13,     // an item operation on a group, or a group operation on an item
  kItemDbBusy = 14,  // another program holds the file (it is writing to it): nothing was done; try again later
  // A transfer's other file (MergeItems' target, ExportProduct's target, ImportByMask's source) is held by another
  // program: as kItemDbBusy, for that file.
  kItemDbOtherBusy = 15,
  // ExportProduct's target is open in another program (any object of this library on the file, however idle, of
  // this process or another): a file another program has open is not replaced; nothing was done. Try again later.
  kItemDbOtherInUse = 16,
  // The file system refused a write, each reason told apart. Nothing of the change was stored; where the storage
  // took the caller's whole transaction back with it, CommitTrans and Rollback answer kItemDbNoTransaction after.
  kItemDbDiskFull = 17,            // the file system that holds the file (or its journal) is full
  kItemDbNoWriteAccess = 18,       // the file may not be written (no write permission for this user)
  kItemDbReadOnlyFileSystem = 19,  // the file lies on a file system mounted read-only
  // The file's folder takes no new file, so the journal that keeps a change safe until it is complete cannot be
  // made beside the file.
  kItemDbFolderNotWritable = 20,
  // The file holds a change that was interrupted (its journal, left by a program stopped while writing, lies
  // beside it): only a program that may write the file can take it back, and nothing can be read before that.
  // The file is not damaged.
  kItemDbInterruptedChange = 21,
  kItemDbFileMoved = 22,  // the file was moved, replaced or deleted by another program since it was opened
  // A part of the file is damaged (a page that cannot be read, a broken structure): CheckState's answer for such a
  // file, and any operation's that meets the part.
  kItemDbDamaged = 23,
  // A transfer's file is read by another program in a transaction of its own (the sqlite3 shell, a module): a change
  // is stored only once that reading is done, so the transfer has not begun (or, met at its end, took back what it
  // had begun): nothing was done. kItemDbReadBusy for the file of the object called (ImportByMask's database),
  // kItemDbOtherReadBusy for the transfer's other file (MergeItems' target). Try again later.
  kItemDbReadBusy = 24,
  kItemDbOtherReadBusy = 25,
};

// The thread's last error after qor7rs_new_b or qor7rs_new_c answered null for a file holding an interrupted change
// (kItemDbInterruptedChange) that this open may not finish: an error code of the library's own (bit 29 set, as
// Windows leaves such codes to applications).
constexpr DWORD kItemDbErrorInterruptedChange = 0x20000000u | kItemDbInterruptedChange;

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
// writing to it, or replacing it; the open waited two seconds for it), ERROR_FILE_NOT_FOUND for a missing file; for
// a file mode 0 cannot write, ERROR_ACCESS_DENIED (no write permission), ERROR_WRITE_PROTECT (a file system mounted
// read-only) or ERROR_CANNOT_MAKE (a folder that takes no new file: the journal of a change cannot be made);
// kItemDbErrorInterruptedChange for a file holding an interrupted change that this open may not finish (mode 1, or a
// file mode 0 may not write), ERROR_UNKNOWN_REVISION for an item database of a newer layout (made by a newer
// version of the library), ERROR_INVALID_DATA for a file that is no item database, is damaged, or wants another
// password. qor7rs_new_c tells the same, and for a new export target it cannot make ERROR_DISK_FULL too.
using Qor7rsNewBFn = ItemRecordset* (*)(const char* path, const char* password, int mode, int reserved);
// (path, context from GetTransferContext) -> a new object or null.
using Qor7rsNewCFn = ItemRecordset* (*)(const char* path, int context);
// Present for callers that look it up; it makes nothing (null).
using Qor7rsNewAFn = ItemRecordset* (*)();
using Qor7rsDeleteFn = void (*)(ItemRecordset* database);

}  // extern "C"

struct ItemRecordset {
  // Ends the use of an object handed over by the host or a caller, and frees it.
  virtual int Release() = 0;
  // The operations (item_recordset_operations.h).
#define QOR_ITEM_CALL(Result, Name, Parameters, Arguments) virtual Result Name Parameters = 0;
#define QOR_ITEM_QUERY QOR_ITEM_CALL
#include "host_api/item_recordset_operations.h"
#undef QOR_ITEM_QUERY
#undef QOR_ITEM_CALL

  // ChangeColours with the map of one pair.
  int ChangeColour(int recordId, const char* mask, int oldColour, int newColour) {
    const ItemColourPair pair{oldColour, newColour};
    return ChangeColours(recordId, mask, &pair, 1);
  }

 protected:
  // Freed by Release or qor7rs_delete only.
  virtual ~ItemRecordset() = default;
};
