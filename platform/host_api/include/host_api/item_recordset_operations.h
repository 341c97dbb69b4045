// The operations of the item database interface ItemRecordset (item_recordset.h), listed once: the interface declares
// them from this list, and a forwarding object (item_recordset_forwarder.h) hands each one on from it. Each line is
//   QOR_ITEM_CALL(result, name, (parameters), (arguments))   an operation that answers a result code (ItemDbResult)
//   QOR_ITEM_QUERY(result, name, (parameters), (arguments))  one whose answer is a value of its own (a flag, an index,
//                                                            a pointer), never a result code
// The file that includes this list defines both macros first and undefines them after; it is included once per use.

// ---- Use, state and database-wide values ---------------------------------------------------------------------
// 0 when the object is usable at that level (0: the document's database or an export target; 4: an import
// source); kItemDbFailed when its file no longer answers, kItemDbDamaged when the file is damaged (a page of it
// cannot be read). Reads the whole file once.
QOR_ITEM_CALL(int, CheckState, (int level), (level))
// (0) after an open by a user whose user number is not 0: code-list entries with negative numbers can then not
// be changed or deleted.
QOR_ITEM_CALL(int, SetMode, (int mode), (mode))
// (1) while the manager makes a newly selected record current, (0) after. Kept, not otherwise used.
QOR_ITEM_CALL(int, SetSelectionPhase, (int phase), (phase))
// The owner code of the database (4 bytes written to `code`; the first is the discipline letter), the caption of
// the tree's root (text out) and the default icon (-1 = none).
QOR_ITEM_CALL(int, GetDatabaseDefaults, (char* code, BSTR* caption, int* icon), (code, caption, icon))
// The database's name, owned by the object (valid until the object is freed).
QOR_ITEM_QUERY(const char*, GetDatabaseName, (), ())
QOR_ITEM_CALL(int, GetVersion, (int* version), (version))
// 1..99.
QOR_ITEM_CALL(int, SetVersion, (int version), (version))
// The database's own text (its description), shown as the caption of the tree's root.
QOR_ITEM_CALL(int, SetDatabaseText, (const char* text), (text))
// (letter 'E', 'T', 'V' or 'Z' as an int, first icon id of the discipline 8000, 6000, 7000 or 5000).
QOR_ITEM_CALL(int, SetDiscipline, (int letter, int number), (letter, number))
// Checks the file and every definition; a short report goes into the buffer of 256 bytes.
QOR_ITEM_CALL(int, Maintenance, (char* buffer), (buffer))
// (1 import / 0 export, 256) -> the context for qor7rs_new_c; 0 for any other mode.
QOR_ITEM_QUERY(int, GetTransferContext, (int mode, int size), (mode, size))
// The module whose icon resources are the item icons and whose strings of the same ids are their captions; null
// when it is not there.
QOR_ITEM_QUERY(HMODULE, GetResourceModule, (), ())

// ---- Navigation ----------------------------------------------------------------------------------------------
// Makes a record current (-1: none, and 0).
QOR_ITEM_CALL(int, GoToRecord, (int recordId), (recordId))
// Makes the item with that text ID current (0 when found).
QOR_ITEM_CALL(int, GoToItemById, (const char* itemId), (itemId))
QOR_ITEM_CALL(int, GetRecordId, (int* recordId), (recordId))
// The parent group's record id, 0 at the top level.
QOR_ITEM_CALL(int, GetParentId, (int* parentId), (parentId))
// Every record, groups and items, in record id order; IsEOF is nonzero after the last (and before MoveFirst).
QOR_ITEM_CALL(int, MoveFirst, (), ())
QOR_ITEM_CALL(int, MoveNext, (), ())
QOR_ITEM_QUERY(int, IsEOF, (), ())
// The first and the next record (in record id order) matching a filter; the match becomes current. Filters:
// comparisons of the fields ID, Name, Comment (texts: = <> LIKE) and Type, Kind, Flags, Icon, Parent (whole
// numbers: = <> < > <= >=), with AND, OR, NOT and brackets; texts in double quotes (a quote doubled inside) or
// single quotes; LIKE patterns with * ? # [..] [!..], any letter case: `ID LIKE "VPH*" AND (Type=387)`. Any
// other form is refused with kItemDbBadFilter. FindNext goes on after the last match of the same filter, else
// after the current record.
QOR_ITEM_CALL(int, FindFirst, (const char* filter), (filter))
QOR_ITEM_CALL(int, FindNext, (const char* filter), (filter))
// Searches from the record id in `recordId` (0: from the start or the end), forward (direction 1) or backward
// (0), for a record whose text ID (kind 0), name (kind 1) or comment (kind 2) holds the text, without regard to
// case; the id found comes back in `recordId` and the record becomes current.
QOR_ITEM_CALL(int, SearchKind0, (int* recordId, const char* text, int direction), (recordId, text, direction))
QOR_ITEM_CALL(int, SearchKind1, (int* recordId, const char* text, int direction), (recordId, text, direction))
QOR_ITEM_CALL(int, SearchKind2, (int* recordId, const char* text, int direction), (recordId, text, direction))
// The same for an item's value of the "PROP" entry at `position` (0-based), or the cell of column `position` of
// any of its product tables (the columns are the "SQUE" entries).
QOR_ITEM_CALL(int, SearchByProperty, (int* recordId, const char* text, int position, int direction),
              (recordId, text, position, direction))
QOR_ITEM_CALL(int, SearchBySque, (int* recordId, const char* text, int position, int direction),
              (recordId, text, position, direction))

// ---- Views ---------------------------------------------------------------------------------------------------
// Inserts the parent node's child records into a tree view (text: name; images: GetImageIndex of the icon; item
// data: record id, bit 31 for groups; groups with the children flag). `parent` of null: the top level, record 0.
QOR_ITEM_CALL(int, FillTree, (HWND treeView, int reserved, HTREEITEM parent), (treeView, reserved, parent))
// Fills a list view's columns and rows with the records of a group (item data: record id).
QOR_ITEM_CALL(int, FillList, (HWND listView, int groupId), (listView, groupId))
// The index of an icon in the small image list, or -1.
QOR_ITEM_QUERY(int, GetImageIndex, (int icon), (icon))
QOR_ITEM_QUERY(ItemImageListObject*, GetSmallImageList, (), ())
QOR_ITEM_QUERY(ItemImageListObject*, GetLargeImageList, (), ())
// Moves or copies the dragged node's record under the target node's group (an item target: beside it, in its
// group), and updates the tree. Shift (4) places it before the target instead. A group cannot move into its own
// branch. Copies get new text IDs of the given ID series.
QOR_ITEM_CALL(int, MoveItem, (HWND treeView, HTREEITEM dragged, HTREEITEM target, int shift),
              (treeView, dragged, target, shift))
QOR_ITEM_CALL(int, CopyItem, (HWND treeView, HTREEITEM dragged, HTREEITEM target, int idSeries, int shift),
              (treeView, dragged, target, idSeries, shift))

// ---- Enumerations and transfers ------------------------------------------------------------------------------
// Calls the callback once per child record of the group (0: the top level) with that record current; `branch`
// nonzero walks the whole branch (depth first); `which` 1 gives items only, any other value groups and items.
QOR_ITEM_CALL(int, EnumerateItems, (int groupId, ItemEnumCallback callback, void* context, int branch, int which),
              (groupId, callback, context, branch, which))
// Called on the source: copies the branch (0: every record) into the target, asking the callback (see
// ItemMergeNotice), in one transaction of the target, whose write lock it takes (and whose first write it makes)
// before it asks anything. Returns kItemDbStopped when stopped; what was copied before stays. A file held by another
// program ends the copy with nothing copied: kItemDbBusy for the source, kItemDbOtherBusy for the target (a target
// another program is writing to answers so before anything is asked), kItemDbOtherReadBusy for a target another
// program reads in a transaction (before anything is asked, or at the commit). The source is read in one
// transaction held across the copy (one state of it is copied); a target removed, moved or replaced part way ends
// the copy with kItemDbFileMoved, nothing copied.
QOR_ITEM_CALL(int, MergeItems, (ItemRecordset * target, int rootId, ItemMergeCallback callback, void* context),
              (target, rootId, callback, context))
// Writes the items that have product records of the "PROD" code (text) into a new database file at the path
// (a file there is replaced only when the export succeeds). Before anything is reported: kItemDbOtherInUse when an
// object of the library has the file there open (in any program, however idle: a file another program has open is
// never replaced; also any other program reading it, or holding it open idle where that can be seen),
// kItemDbOtherBusy when another program is writing to it (or another export is writing to the path),
// kItemDbNoWriteAccess for a file the user may not write; kItemDbBusy when this database is held meanwhile (nothing
// is written then). A file there that was removed, moved or replaced meanwhile (kItemDbFileMoved) or that another
// program opened meanwhile (kItemDbOtherInUse) is not replaced at the end.
QOR_ITEM_CALL(int, ExportProduct,
              (const char* productCode, const char* targetPath, ItemProgressCallback callback, void* context),
              (productCode, targetPath, callback, context))
// Copies the items of the database file at the path whose text IDs match the mask (LIKE rules) into this one.
// Before anything is asked, kItemDbOtherBusy when the source is held by another program, kItemDbBusy when this
// database is (for writing), kItemDbReadBusy when another program reads it in a transaction; the source is read in
// one transaction held across the run; a file taken meanwhile ends the run after the count (31), with the code of that file,
// and so does a refusal of the file system (a full disk: kItemDbDiskFull, ...), which every item after would meet.
QOR_ITEM_CALL(int, ImportByMask,
              (const char* idMask, const char* sourcePath, ItemProgressCallback callback, void* context),
              (idMask, sourcePath, callback, context))

// ---- Record fields -------------------------------------------------------------------------------------------
QOR_ITEM_CALL(int, GetItemId, (BSTR* itemId), (itemId))
QOR_ITEM_CALL(int, SetItemId, (const char* itemId), (itemId))
// The next free text ID: the prefix's leading letters (completed from the database's owner code up to three),
// the ID series (0..9999, four digits), the separator, and the lowest free number of four digits. A prefix
// of the whole old ID is accepted (its letters are used).
QOR_ITEM_CALL(int, NewItemId, (const char* prefix, BSTR* itemId, int idSeries, int separator),
              (prefix, itemId, idSeries, separator))
// Nonzero when the text ID has the ID form (three letters, four digits, a separator, four digits) and no
// record other than `recordId` has it.
QOR_ITEM_QUERY(int, CheckItemId, (const char* itemId, int recordId), (itemId, recordId))
QOR_ITEM_CALL(int, GetName, (BSTR* name), (name))
QOR_ITEM_CALL(int, SetName, (const char* name), (name))
QOR_ITEM_CALL(int, GetComment, (BSTR* comment), (comment))
QOR_ITEM_CALL(int, SetComment, (const char* comment), (comment))
QOR_ITEM_CALL(int, GetType, (int* type), (type))
QOR_ITEM_CALL(int, SetType, (int type), (type))
// Negative for a group, 0 or more for an item.
QOR_ITEM_CALL(int, GetKind, (int* kind), (kind))
QOR_ITEM_CALL(int, SetKind, (int kind), (kind))
QOR_ITEM_CALL(int, GetFlags, (int* flags), (flags))
QOR_ITEM_CALL(int, SetFlags, (int flags), (flags))
QOR_ITEM_CALL(int, GetIcon, (int* icon), (icon))
QOR_ITEM_CALL(int, SetIcon, (int icon), (icon))
// The 4-byte owner code, as a system string of 4 bytes.
QOR_ITEM_CALL(int, GetOwnerCode, (BSTR* code), (code))
// The code's text: up to 4 bytes, the rest zero.
QOR_ITEM_CALL(int, SetOwnerCode, (const char* code), (code))
// Gives every record of the group's branch the group's new owner code (stored at once).
QOR_ITEM_CALL(int, PropagateOwnerCode, (int groupId, const char* code), (groupId, code))
QOR_ITEM_CALL(int, EnumerateTypes, (ItemOwnerCodeCallback callback, void* context), (callback, context))
// The descriptor of a field (ItemDbField), owned by the object; null for another number.
QOR_ITEM_QUERY(const ItemFieldInfo*, GetFieldInfo, (int field), (field))
// Three counters of a group's branch and of the database: records (groups and items), groups, and items that
// have at least one definition.
QOR_ITEM_CALL(int, GetModuleCounts, (int groupId, int* records, int* groups, int* withDefinitions),
              (groupId, records, groups, withDefinitions))
QOR_ITEM_CALL(int, GetDatabaseCounts, (int* records, int* groups, int* withDefinitions),
              (records, groups, withDefinitions))

// ---- Definitions ---------------------------------------------------------------------------------------------
// The definition as a chain block (see the conventions); 0 and a null block when the item has none.
QOR_ITEM_CALL(int, GetDefinitionA, (BSTR* block), (block))
QOR_ITEM_CALL(int, GetDefinitionB, (BSTR* block), (block))
QOR_ITEM_CALL(int, GetDefinitionC, (BSTR* block), (block))
QOR_ITEM_CALL(int, GetDefinitionD, (BSTR* block), (block))
// The definition as bytes; 0 and a null array when the item has none.
QOR_ITEM_CALL(int, GetDefinitionBytes, (int definition, SAFEARRAY** bytes), (definition, bytes))
// Stores a definition (bytes as GetDefinitionBytes or ReadDxfFile give them; null removes it). Needs Edit (2).
QOR_ITEM_CALL(int, SetDefinition, (int definition, SAFEARRAY* bytes), (definition, bytes))
// The model-space entities of a DXF file as definition bytes (handles and owner pointers left out).
QOR_ITEM_CALL(int, ReadDxfFile, (const char* path, SAFEARRAY** bytes), (path, bytes))
// Rewrites the current item's definition in its normal form: entities without a type dropped, a missing layer
// set to "0", and the item's flag bit set to whether it has the definition.
QOR_ITEM_CALL(int, RepairDefinition, (int definition), (definition))
// As RepairDefinition, and leaves out groups that say what is said anyway (colour and linetype BYLAYER) and
// entities repeated exactly.
QOR_ITEM_CALL(int, CompressDefinition, (int definition), (definition))
// Changes the colours of the entities of the item's definitions (A to D) whose type matches the mask (LIKE
// rules, "*" every type) by the map: in one pass, each such entity takes the new colour of the first pair whose
// old colour is the colour it had (an entity without a colour group counts as 256, BYLAYER), so pairs may swap
// or chain colours; a colour the map does not hold stays. A colour group is rewritten where there is one, else
// put after the entity's layer (after its type when it has none) unless the new colour is BYLAYER. Stored at
// once, the item's definitions together or none of them (kItemDbBadData, nothing changed, when one is not
// readable). Colours lie in 0..256.
QOR_ITEM_CALL(int, ChangeColours, (int recordId, const char* mask, const ItemColourPair* map, int count),
              (recordId, mask, map, count))
// Nonzero when the current item has no part-wizard record yet.
QOR_ITEM_QUERY(int, LacksWizardRecord, (), ())

// ---- Texts of an item ----------------------------------------------------------------------------------------
// Per definition A, B, C, D a count line, then four lines per parameter (name, number, kind, text), CR LF each.
QOR_ITEM_CALL(int, GetParameterTable, (BSTR* text), (text))
QOR_ITEM_CALL(int, SetParameterTable, (const char* text), (text))
// One CR-LF line per "PROP" entry, in the order of EnumerateCodeList("PROP"); values are cut to 255 bytes.
QOR_ITEM_CALL(int, GetProperties, (BSTR* text), (text))
QOR_ITEM_CALL(int, SetProperties, (const char* text), (text))
// The part list of the part-wizard record: rows "key|short name|range id|default|current|rest" ended by CR LF.
QOR_ITEM_CALL(int, GetPartList, (BSTR* text), (text))
// The part wizard's writer of the same text; needs AddNew (4) or Edit (4).
QOR_ITEM_CALL(int, SetPartList, (const char* text), (text))

// ---- Edit protocol -------------------------------------------------------------------------------------------
// Begins a new group (1) or item (3) under the parent (0: top level); its record id is known at once. When
// another program stored a record of that id before Update, Update gives the new record the next free id (and
// the last place among its siblings): GetRecordId after Update gives the id it was stored under.
QOR_ITEM_CALL(int, AddNewItem, (int parentId, int table), (parentId, table))
QOR_ITEM_CALL(int, AddNew, (int table), (table))
QOR_ITEM_CALL(int, Edit, (int table), (table))
QOR_ITEM_CALL(int, Update, (int table), (table))
// Deletes the current record of the table (1 or 3: the current record with its branch; 2: the current item's
// definitions; 4: its wizard record; 8, 16, 32: the current range, code entry, product record).
QOR_ITEM_CALL(int, Delete, (int table), (table))
// Deletes the current record; a group with its whole branch.
QOR_ITEM_CALL(int, DeleteItem, (), ())
// A transaction (they nest); Rollback also drops what was set and not stored.
QOR_ITEM_CALL(int, BeginTrans, (), ())
QOR_ITEM_CALL(int, CommitTrans, (), ())
QOR_ITEM_CALL(int, Rollback, (), ())

// ---- Code lists ("PROP", "PROD", "MJ", "TYPE", "SQUE", "MQUE") -----------------------------------------------
// Once per entry, in record id order; `flag` is accepted and does not change the entries given.
QOR_ITEM_CALL(int, EnumerateCodeList, (const char* list, ItemCodeCallback callback, void* context, int flag),
              (list, callback, context, flag))
QOR_ITEM_CALL(int, GoToCodeRecord, (int recordId), (recordId))
// The list a new code record belongs to.
QOR_ITEM_CALL(int, SetCodeList, (const char* list), (list))
QOR_ITEM_CALL(int, GetCodeText, (BSTR* text), (text))
QOR_ITEM_CALL(int, SetCodeText, (const char* text), (text))
QOR_ITEM_CALL(int, GetCodeNumber, (int* number), (number))
QOR_ITEM_CALL(int, SetCodeNumber, (int number), (number))
QOR_ITEM_CALL(int, GetCodeName, (BSTR* name), (name))
QOR_ITEM_CALL(int, SetCodeName, (const char* name), (name))
// Deletes a "PROD" entry and the product records of that code.
QOR_ITEM_CALL(int, DeleteProductCode, (int recordId), (recordId))

// ---- Ranges --------------------------------------------------------------------------------------------------
QOR_ITEM_CALL(int, EnumerateRanges, (ItemRangeCallback callback, void* context), (callback, context))
QOR_ITEM_CALL(int, GoToRangeRecord, (int recordId), (recordId))
QOR_ITEM_CALL(int, GetRangeTitle, (BSTR* title), (title))
QOR_ITEM_CALL(int, GetRangeLow, (double* low), (low))
QOR_ITEM_CALL(int, GetRangeHigh, (double* high), (high))
QOR_ITEM_CALL(int, GetRangeStatus, (int* status), (status))
QOR_ITEM_CALL(int, SetRangeTitle, (const char* title), (title))
QOR_ITEM_CALL(int, SetRangeLow, (const double* low), (low))
QOR_ITEM_CALL(int, SetRangeHigh, (const double* high), (high))
QOR_ITEM_CALL(int, SetRangeStatus, (int status), (status))
QOR_ITEM_CALL(int, SetRangeComment, (const char* comment), (comment))

// ---- Products ------------------------------------------------------------------------------------------------
// The "PROD" entries the current item has product records of.
QOR_ITEM_CALL(int, EnumerateProducts, (ItemCodeCallback callback, void* context, int reserved),
              (callback, context, reserved))
// (0 first / 1 next, "PROD" entry id, item record id): makes the item's next product record of that code
// current, in record id order; kItemDbNotFound (3) when there is none.
QOR_ITEM_CALL(int, NextProduct, (int next, int productCode, int itemId), (next, productCode, itemId))
QOR_ITEM_CALL(int, GoToProduct, (int recordId), (recordId))
QOR_ITEM_CALL(int, GetProductId, (int* recordId), (recordId))
QOR_ITEM_CALL(int, SetProductItem, (int itemId), (itemId))
QOR_ITEM_CALL(int, SetProductCode, (int productCode), (productCode))
// The "MQUE" entry (0: none) and the "MJ" unit entry of the product record.
QOR_ITEM_CALL(int, GetProductMque, (int* entryId), (entryId))
QOR_ITEM_CALL(int, SetProductMque, (int entryId), (entryId))
QOR_ITEM_CALL(int, GetProductUnit, (int* entryId), (entryId))
QOR_ITEM_CALL(int, SetProductUnit, (int entryId), (entryId))
// Cells each ended by CR, rows joined by LF.
QOR_ITEM_CALL(int, GetProductTable, (BSTR* text), (text))
QOR_ITEM_CALL(int, SetProductTable, (const char* text), (text))
QOR_ITEM_CALL(int, GetProductDate, (ItemProductDate * date), (date))
QOR_ITEM_CALL(int, SetProductDate, (const ItemProductDate* date), (date))
QOR_ITEM_CALL(int, GetProductAmount, (double* amount), (amount))
QOR_ITEM_CALL(int, SetProductAmount, (const double* amount), (amount))
