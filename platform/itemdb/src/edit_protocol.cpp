// The edit protocol of every table: AddNewItem, AddNew, Edit, Update, Delete and DeleteItem, and the storing of an
// open record.
#include <climits>
#include <cstring>

#include "item_database.h"
#include "texts.h"

namespace qor::itemdb {
namespace {

// These tables share the one record edit and its part bits; ranges, code lists and products each
// have an edit of their own.
bool IsRecordTable(int table) {
  return table == kItemTableGroup || table == kItemTableItem || table == kItemTableDefinitions ||
         table == kItemTableWizard || table == kItemTableDefinitionsAndWizard;
}

// Edits are assigned rather than emplaced: inside the class that declares the optional edits, clang cannot yet tell
// that its nested row types are default-constructible, and refuses emplace().

// Opens an edit of a new code list entry, range or product; none is current until it is stored.
template <typename Row>
int OpenNewEntry(std::optional<EntryEdit<Row>>& edit, int& current) {
  // Whatever edit of this kind was open is replaced, and its unsaved values are lost.
  edit = EntryEdit<Row>{};
  edit->isNew = true;
  current = 0;
  return kItemDbOk;
}

// Opens an edit of the current code list entry, range or product with a copy of its row (the row may be that of
// the edit being replaced).
template <typename Row>
int OpenEntryEdit(std::optional<EntryEdit<Row>>& edit, const Row* current) {
  if (current == nullptr) return kItemDbNoCurrent;
  // Copied before the next line replaces the edit, because `current` may point into it.
  Row copy = *current;
  edit = EntryEdit<Row>{};
  edit->row = copy;
  return kItemDbOk;
}

}  // namespace

// Opening another part of a stored record that is already being edited adds to that edit: fields
// first and then definitions leaves both bits set and keeps the unsaved values, and the row passed
// in is ignored. In the other cases the open edit is replaced and its unsaved values are dropped.
int ItemDatabase::BeginRecordEdit(int id, bool isNew, unsigned parts, RecordRow row) {
  if (edit_ && edit_->id == id && !isNew && !edit_->isNew) {
    edit_->parts |= parts;
  } else {
    edit_ = RecordEdit{};
    edit_->id = id;
    edit_->isNew = isNew;
    edit_->parts = parts;
    edit_->row = std::move(row);
  }
  current_ = id;
  eof_ = false;
  return kItemDbOk;
}

// Prepares a new group or item in memory and makes it current; the record is written when Update
// is called. The id and position chosen here are provisional and are checked again by
// StoreRecordEdit.
int ItemDatabase::AddNewItem(int parentId, int table) {
  if (readOnly_) return kItemDbReadOnly;
  if (table != kItemTableGroup && table != kItemTableItem) return kItemDbInvalidArgument;
  return Guard([&]() -> int {
    RecordRow row;
    // Parent 0 stands for the top level. Below a group, the new record takes over the group's
    // owner and icon.
    if (parentId != 0) {
      std::optional<RecordRow> parent = LoadRecord(parentId);
      if (!parent) return kItemDbNotFound;
      if (!parent->group()) return kItemDbWrongKind;
      row.owner = parent->owner;
      row.icon = parent->icon;
    } else {
      row.owner = DatabaseCode();
      // Keeps just the first character of the database code as the owner.
      row.owner[1] = '\0';
      auto info = db_->Prepare("SELECT default_icon FROM database_info WHERE id = 1");
      if (info.Step()) row.icon = info.Int(0);
    }
    row.id = NextRecordId(*db_);
    row.parent = parentId;
    row.position = NextPosition(parentId);
    row.kind = table == kItemTableGroup ? kItemGroupKind : 0;
    row.type = table == kItemTableGroup ? kItemNewGroupType : kItemNewItemType;
    return BeginRecordEdit(row.id, true, kPartFields, row);
  });
}

int ItemDatabase::AddNew(int table) {
  if (readOnly_) return kItemDbReadOnly;
  switch (table) {
    case kItemTableGroup:
    case kItemTableItem:
      return AddNewItem(0, table);
    case kItemTableDefinitions:
      // Definitions hang on a record that already exists, so adding them is the same as editing
      // them.
      return Edit(table);
    case kItemTableWizard:
      return Guard([&]() -> int {
        const RecordRow* row = CurrentRow();
        if (row == nullptr) return kItemDbNoCurrent;
        if (row->group()) return kItemDbWrongKind;
        // A record has at most one wizard record; an existing one is opened with Edit instead.
        if (!LacksWizardRecord()) return kItemDbConflict;
        RecordRow copy = *row;
        // This must come before the two assignments below, since it may replace the edit they
        // write to.
        BeginRecordEdit(current_, false, kPartWizard, copy);
        edit_->wizardIsNew = true;
        // An empty list that is set, unlike one that is not, makes StoreRecordEdit write the
        // wizard row even if the caller fills in nothing more.
        edit_->partList = std::string();
        return kItemDbOk;
      });
    case kItemTableRanges:
      return OpenNewEntry(rangeEdit_, currentRange_);
    case kItemTableCodeLists:
      return OpenNewEntry(codeEdit_, currentCode_);
    case kItemTableProducts:
      return OpenNewEntry(productEdit_, currentProduct_);
    default:
      return kItemDbInvalidArgument;
  }
}

// Opens an edit of whatever is current in the table. For the record tables it works out which
// parts the caller may change, and Update later checks the same bits.
int ItemDatabase::Edit(int table) {
  if (readOnly_) return kItemDbReadOnly;
  return Guard([&]() -> int {
    if (IsRecordTable(table)) {
      if (edit_ && edit_->isNew && edit_->id == current_) {
        // The new record is already open; only its fields can be set before it is stored.
        return table == kItemTableGroup || table == kItemTableItem ? kItemDbOk : kItemDbNotEditing;
      }
      const RecordRow* row = CurrentRow();
      if (row == nullptr) return kItemDbNoCurrent;
      unsigned parts = 0;
      switch (table) {
        case kItemTableGroup:
        case kItemTableItem:
          parts = kPartFields;
          break;
        case kItemTableDefinitions:
          parts = kPartDefinitions;
          break;
        case kItemTableWizard:
          parts = kPartWizard;
          break;
        // The table that joins definitions and wizard is the one left over here.
        default:
          parts = kPartDefinitions | kPartWizard;
          break;
      }
      // Groups have neither definitions nor a wizard record.
      if ((parts & (kPartDefinitions | kPartWizard)) != 0 && row->group()) return kItemDbWrongKind;
      // Edit does not create a wizard record; AddNew does.
      if ((parts & kPartWizard) != 0 && LacksWizardRecord()) return kItemDbNotFound;
      RecordRow copy = *row;
      return BeginRecordEdit(current_, false, parts, copy);
    }
    switch (table) {
      case kItemTableRanges:
        return OpenEntryEdit(rangeEdit_, CurrentRange());
      case kItemTableCodeLists: {
        const CodeRow* row = CurrentCode();
        // Entries with a negative number cannot be edited while restricted_ is set. A missing row
        // passes through and is reported by OpenEntryEdit.
        if (row != nullptr && restricted_ && row->number < 0) return kItemDbReadOnly;
        return OpenEntryEdit(codeEdit_, row);
      }
      case kItemTableProducts:
        return OpenEntryEdit(productEdit_, CurrentProduct());
      default:
        return kItemDbInvalidArgument;
    }
  });
}

// Writes everything the open edit has gathered inside one savepoint. The record row goes first
// because the other rows carry its id, which may change just below. The caller must have made sure
// that an edit is open.
int ItemDatabase::StoreRecordEdit() {
  RecordEdit& e = *edit_;
  Savepoint step(*db_);
  if (e.isNew) {
    // Another program may have stored a record since AddNewItem: the new one takes the next free id if its own is
    // gone, and the last place among its siblings as they are now (read in this transaction, so no other
    // program's store can come between).
    if (RecordExists(e.row.id)) {
      e.row.id = NextRecordId(*db_);
    }
    e.row.position = NextPosition(e.row.parent);
  }
  const RecordRow& r = e.row;
  // An edit that touched just definitions or wizard data leaves the record row alone.
  if (e.isNew || e.rowChanged) WriteRecord(*db_, r, e.isNew);
  for (int slot = 0; slot < 4; ++slot) {
    // A slot that was not touched is skipped. One that was touched is written if it holds bytes
    // and deleted if it is empty.
    if (!e.definitions[slot]) continue;
    if (*e.definitions[slot]) {
      db_->Prepare("INSERT OR REPLACE INTO definitions (record_id, slot, groups) VALUES (?1, ?2, ?3)")
          .Bind(1, r.id)
          .Bind(2, slot)
          .BindBlob(3, **e.definitions[slot])
          .Run();
    } else {
      db_->Prepare("DELETE FROM definitions WHERE record_id = ?1 AND slot = ?2").Bind(1, r.id).Bind(2, slot).Run();
    }
  }
  if (e.properties) StoreProperties(r.id, *e.properties);
  if (e.partList) {
    // One statement serves both a new wizard record and an existing one, whose part list is
    // replaced.
    db_->Prepare(
           "INSERT INTO wizard_records (record_id, part_list) VALUES (?1, ?2) "
           "ON CONFLICT (record_id) DO UPDATE SET part_list = excluded.part_list")
        .Bind(1, r.id)
        .BindText(2, Stored(*e.partList))
        .Run();
  }
  // The edit is closed after the release, so an exception before this point leaves it open with
  // its values.
  step.Release();
  // Taken before the reset, because `r` refers to the row inside the edit.
  current_ = r.id;
  edit_.reset();
  return kItemDbOk;
}

// Checks that the open edit fits the table and then stores it. For record tables the whole edit is
// written, not just the part named: after Edit for fields and for definitions, an Update of either
// one stores both.
int ItemDatabase::Update(int table) {
  if (readOnly_) return kItemDbReadOnly;
  return Guard([&]() -> int {
    switch (table) {
      case kItemTableRanges:
        return StoreRangeEdit();
      case kItemTableCodeLists:
        return StoreCodeEdit();
      case kItemTableProducts:
        return StoreProductEdit();
      default:
        break;
    }
    if (!IsRecordTable(table)) return kItemDbInvalidArgument;
    // The edit must belong to the current record, so moving to another record does not let its
    // values be stored by mistake.
    if (!edit_ || edit_->id != current_ || current_ == 0) return kItemDbNotEditing;
    unsigned needed = table == kItemTableGroup || table == kItemTableItem ? kPartFields
                      : table == kItemTableDefinitions                    ? kPartDefinitions
                      : table == kItemTableWizard                         ? kPartWizard
                                                                          : kPartDefinitions | kPartWizard;
    // One shared bit is enough, so the joined table can be updated after opening just the
    // definitions.
    if ((edit_->parts & needed) == 0) return kItemDbNotEditing;
    // A new record has to be stored through the group or item table before its other parts can be.
    if (edit_->isNew && needed != kPartFields) return kItemDbNotEditing;
    if (edit_->isNew && (table == kItemTableGroup) != edit_->row.group()) return kItemDbWrongKind;
    // The parent was checked when the record was begun, but it may have been deleted since.
    if (edit_->isNew && edit_->row.parent != 0) {
      std::optional<RecordRow> parent = LoadRecord(edit_->row.parent);
      if (!parent || !parent->group()) return kItemDbNotFound;
    }
    return StoreRecordEdit();
  });
}

// Deletes the current record, or drops it without touching the database if it was begun and not
// yet stored.
int ItemDatabase::DeleteItem() {
  if (readOnly_) return kItemDbReadOnly;
  return Guard([&]() -> int {
    if (edit_ && edit_->isNew && edit_->id == current_) {
      // A record begun and never stored: dropping it deletes it.
      edit_.reset();
      current_ = 0;
      return kItemDbOk;
    }
    if (current_ == 0) return kItemDbNoCurrent;
    return DeleteRecord(current_);
  });
}

int ItemDatabase::Delete(int table) {
  if (readOnly_) return kItemDbReadOnly;
  switch (table) {
    case kItemTableGroup:
    case kItemTableItem:
      return DeleteItem();
    case kItemTableDefinitions:
    case kItemTableWizard:
      return Guard([&]() -> int {
        const RecordRow* row = CurrentRow();
        if (row == nullptr) return kItemDbNoCurrent;
        if (row->group()) return kItemDbWrongKind;
        int id = current_;
        // Drops the open edit with all its unsaved values, so that a later Update cannot put back
        // what is deleted here.
        edit_.reset();
        Savepoint step(*db_);
        if (table == kItemTableDefinitions) {
          db_->Prepare("DELETE FROM definitions WHERE record_id = ?1").Bind(1, id).Run();
          // Clears the top four bits and keeps the other 28. It shares the savepoint with the
          // deletion above, so that the flags and the rows change together.
          db_->Prepare("UPDATE records SET flags = flags & 0x0FFFFFFF WHERE id = ?1").Bind(1, id).Run();
        } else {
          db_->Prepare("DELETE FROM wizard_records WHERE record_id = ?1").Bind(1, id).Run();
        }
        step.Release();
        return kItemDbOk;
      });
    case kItemTableRanges:
      return Guard([&]() -> int {
        // A range that was begun and not stored also ends here, because opening it set the current
        // id to 0.
        if (currentRange_ == 0) return kItemDbNoCurrent;
        db_->Prepare("DELETE FROM ranges WHERE id = ?1").Bind(1, currentRange_).Run();
        // The edit and the current id are cleared after the statement has run, so a failed
        // deletion leaves both in place. Products are handled in the same order.
        rangeEdit_.reset();
        currentRange_ = 0;
        return kItemDbOk;
      });
    case kItemTableCodeLists:
      return Guard([&]() -> int {
        if (currentCode_ == 0) return kItemDbNoCurrent;
        return DeleteCode(currentCode_);
      });
    case kItemTableProducts:
      return Guard([&]() -> int {
        if (currentProduct_ == 0) return kItemDbNoCurrent;
        db_->Prepare("DELETE FROM products WHERE id = ?1").Bind(1, currentProduct_).Run();
        productEdit_.reset();
        currentProduct_ = 0;
        return kItemDbOk;
      });
    default:
      return kItemDbInvalidArgument;
  }
}

}  // namespace qor::itemdb
