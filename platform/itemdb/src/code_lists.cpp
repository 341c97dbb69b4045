// Code lists, ranges and product records.
#include <cstring>

#include "current_field.h"
#include "item_database.h"
#include "schema.h"
#include "texts.h"

namespace qor::itemdb {
namespace {

// Changes the row of an open code list, range or product edit: refused on a read-only file or with no edit open.
template <typename Edit, typename Change>
int SetEntryValue(bool readOnly, std::optional<Edit>& edit, Change change) {
  // The mode is tested before the edit, so a read-only file answers kItemDbReadOnly whether or not
  // an edit is open. The change touches only the edit's row in memory; the file gets it when the
  // matching Store method runs.
  if (readOnly) return kItemDbReadOnly;
  if (!edit) return kItemDbNotEditing;
  change(edit->row);
  return kItemDbOk;
}

// Sets a text field of an open edit; a null text or one over maxLength bytes is refused (after the file's mode).
template <typename Edit, typename Row>
int SetEntryText(bool readOnly, std::optional<Edit>& edit, std::string Row::*field, const char* text,
                 std::size_t maxLength) {
  // The mode is tested here as well as in SetEntryValue so that a read-only file reports
  // kItemDbReadOnly even for a bad text. The limit counts bytes without the terminator: with
  // maxLength 255, a text of 255 bytes is taken and one of 256 is refused.
  if (readOnly) return kItemDbReadOnly;
  if (text == nullptr || std::strlen(text) > maxLength) return kItemDbInvalidArgument;
  return SetEntryValue(readOnly, edit, [&](Row& r) { r.*field = text; });
}

// Sets a number field of an open edit from a pointer; a null pointer is refused (after the file's mode).
template <typename Edit, typename Row, typename Value>
int SetEntryNumber(bool readOnly, std::optional<Edit>& edit, Value Row::*field, const Value* value) {
  if (readOnly) return kItemDbReadOnly;
  if (value == nullptr) return kItemDbInvalidArgument;
  return SetEntryValue(readOnly, edit, [&](Row& r) { r.*field = *value; });
}

// The current code list entry, range or product: the open edit's row (a new entry's, or that of the current one), or
// else the stored row, loaded into the scratch row. Null when none is current; one that is gone is current no more.
template <typename Row, typename Load>
const Row* CurrentEntry(std::optional<EntryEdit<Row>>& edit, int& current, Row& scratch, Load load) {
  // An open edit wins over the stored row, so the getters return values that have been set but not
  // yet stored. A new entry's edit wins whatever `current` holds; an edit of an existing entry
  // wins only while that entry is the current one.
  if (edit && (edit->isNew || edit->row.id == current)) return &edit->row;
  // The returned pointer may refer to the scratch row, which the next load of the same kind
  // overwrites, so callers should use it before asking for another entry.
  return LoadCurrent(current, scratch, load);
}

// Makes the entry current with no edit open, when it exists.
template <typename Row>
int GoToEntry(bool exists, std::optional<EntryEdit<Row>>& edit, int& current, int id) {
  // A failed move changes nothing: the open edit and the current entry stay as they were. A
  // successful one drops the edit without storing it, even when `id` is the entry already current.
  if (!exists) return kItemDbNotFound;
  edit.reset();
  current = id;
  return kItemDbOk;
}

}  // namespace

// ---- Code lists ----------------------------------------------------------------------------------------------

std::optional<ItemDatabase::CodeRow> ItemDatabase::LoadCode(int id) {
  // Column numbers below follow the order of the SELECT list, so the two must change together.
  // Code and name pass through Shown here and through Stored in StoreCodeEdit; a text column added
  // to the row needs both.
  auto s = db_->Prepare("SELECT id, list, number, code, name FROM code_lists WHERE id = ?1");
  s.Bind(1, id);
  if (!s.Step()) return std::nullopt;
  CodeRow row;
  row.id = s.Int(0);
  row.list = s.Text(1);
  row.number = s.Int(2);
  row.code = Shown(s.Text(3));
  row.name = Shown(s.Text(4));
  return row;
}

const ItemDatabase::CodeRow* ItemDatabase::CurrentCode() {
  return CurrentEntry(codeEdit_, currentCode_, codeScratch_, [this](int id) { return LoadCode(id); });
}

// Tests the id and the list together, because entries of every list share one table and one id
// sequence: the id of an "MJ" entry exists, yet is no "PROD" code. StoreProductEdit relies on this
// for each reference of a product.
bool ItemDatabase::CodeInList(int id, const char* list) {
  auto s = db_->Prepare("SELECT 1 FROM code_lists WHERE id = ?1 AND list = ?2");
  s.Bind(1, id).BindText(2, list);
  return s.Step();
}

int ItemDatabase::EnumerateCodeList(const char* list, ItemCodeCallback callback, void* context, int) {
  if (list == nullptr || callback == nullptr) return kItemDbInvalidArgument;
  if (!IsCodeList(list)) return kItemDbNotFound;
  return Guard([&]() -> int {
    // The rows are collected first and the statement's scope ends before the first callback, so a
    // callback that works on this database does not meet a half-read query, and its changes do not
    // alter the list being handed out.
    std::vector<CodeRow> entries;
    {
      auto s = db_->Prepare("SELECT id, number, code, name FROM code_lists WHERE list = ?1 ORDER BY id");
      s.BindText(1, list);
      while (s.Step()) {
        CodeRow row;
        row.id = s.Int(0);
        row.number = s.Int(1);
        row.code = Shown(s.Text(2));
        row.name = Shown(s.Text(3));
        entries.push_back(std::move(row));
      }
    }
    for (const CodeRow& row : entries) {
      // The entry's text pointers belong to `entries` and die with it, so a callback that wants to
      // keep a text must copy it. A callback result of 0 ends the walk with kItemDbStopped, even
      // on the last entry.
      ItemCodeEntry entry{row.id, row.number, row.code.c_str(), row.name.c_str()};
      if (callback(&entry, context) == 0) return kItemDbStopped;
    }
    return kItemDbOk;
  });
}

int ItemDatabase::GoToCodeRecord(int recordId) {
  return Guard([&]() -> int {
    return GoToEntry(LoadCode(recordId).has_value(), codeEdit_, currentCode_, recordId);
  });
}

int ItemDatabase::SetCodeList(const char* list) {
  if (readOnly_) return kItemDbReadOnly;
  if (list == nullptr || !IsCodeList(list)) return kItemDbInvalidArgument;
  if (!codeEdit_) return kItemDbNotEditing;
  // An entry stays in its list: moving it would change the meaning of what refers to it.
  if (!codeEdit_->isNew && codeEdit_->row.list != list) return kItemDbConflict;
  // Reached by a new entry, or by an existing one given the list it is already in, which changes
  // nothing. An "MJ" entry therefore accepts "MJ" and answers kItemDbConflict to "PROD".
  codeEdit_->row.list = list;
  return kItemDbOk;
}

int ItemDatabase::GetCodeText(BSTR* text) {
  return GetCurrentText(text, &ItemDatabase::CurrentCode, &CodeRow::code);
}

int ItemDatabase::SetCodeText(const char* text) {
  return SetEntryText(readOnly_, codeEdit_, &CodeRow::code, text, 255);
}

int ItemDatabase::GetCodeNumber(int* number) {
  return GetCurrentValue(number, &ItemDatabase::CurrentCode, &CodeRow::number);
}

int ItemDatabase::SetCodeNumber(int number) {
  if (readOnly_) return kItemDbReadOnly;
  if (!codeEdit_) return kItemDbNotEditing;
  // Negative numbers are reserved in a restricted database: they can be neither given here nor
  // deleted in DeleteCode and DeleteProductCode. The refusal uses the read-only result although
  // the file itself may be writable.
  if (restricted_ && number < 0) return kItemDbReadOnly;
  codeEdit_->row.number = number;
  return kItemDbOk;
}

int ItemDatabase::GetCodeName(BSTR* name) {
  return GetCurrentText(name, &ItemDatabase::CurrentCode, &CodeRow::name);
}

int ItemDatabase::SetCodeName(const char* name) {
  return SetEntryText(readOnly_, codeEdit_, &CodeRow::name, name, 4000);
}

int ItemDatabase::StoreCodeEdit() {
  if (!codeEdit_) return kItemDbNotEditing;
  CodeRow& row = codeEdit_->row;
  // SetCodeList admits only known lists, but a new edit can be stored without that call, so the
  // list is tested again. On refusal the edit stays open and the caller can still set the list.
  if (!IsCodeList(row.list)) return kItemDbInvalidArgument;
  if (codeEdit_->isNew) {
    db_->Prepare("INSERT INTO code_lists (list, number, code, name) VALUES (?1, ?2, ?3, ?4)")
        .BindText(1, row.list)
        .Bind(2, row.number)
        .BindText(3, Stored(row.code))
        .BindText(4, Stored(row.name))
        .Run();
    currentCode_ = static_cast<int>(db_->LastInsertId());
  } else {
    // The list is not among the updated columns because SetCodeList never lets an existing entry
    // leave its list.
    db_->Prepare("UPDATE code_lists SET number = ?2, code = ?3, name = ?4 WHERE id = ?1")
        .Bind(1, row.id)
        .Bind(2, row.number)
        .BindText(3, Stored(row.code))
        .BindText(4, Stored(row.name))
        .Run();
    currentCode_ = row.id;
  }
  // `row` refers into the edit, so the reset comes last, after the row's id has been taken for
  // currentCode_.
  codeEdit_.reset();
  return kItemDbOk;
}

// Has no Guard and no read-only test of its own, unlike DeleteProductCode, so both are up to the
// caller. The checks that can refuse come before the savepoint, and a refusal by them leaves the
// open edit alone.
int ItemDatabase::DeleteCode(int id) {
  std::optional<CodeRow> row = LoadCode(id);
  if (!row) return kItemDbNotFound;
  if (restricted_ && row->number < 0) return kItemDbReadOnly;
  if (row->list == "PROD") {
    // Product records belong to their code: they go only with DeleteProductCode, which callers ask about first.
    auto used = db_->Prepare("SELECT 1 FROM products WHERE code_id = ?1");
    used.Bind(1, id);
    if (used.Step()) return kItemDbConflict;
  }
  // Spans the property changes and the deletion of the entry, which belong together: values
  // shifted without the entry gone would appear under the wrong names. Release follows only when
  // every statement has run.
  Savepoint step(*db_);
  if (row->list == "PROP") {
    // Property values are kept by their entry's position in the list: the values of this entry go, and those of
    // the entries after it move up one, so every item keeps its values under the right names.
    auto index = db_->Prepare("SELECT count(*) FROM code_lists WHERE list = 'PROP' AND id < ?1");
    // Counting the entries with a smaller id gives a position from 0, in the same id order
    // EnumerateCodeList uses. With "PROP" ids 3, 7 and 9, deleting 7 gives position 1. The count
    // must be taken before the entry is deleted.
    index.Bind(1, id);
    int position = index.Step() ? index.Int(0) : 0;
    db_->Prepare("DELETE FROM properties WHERE position = ?1").Bind(1, position).Run();
    // The move goes through a range far above the real positions, so that no row lands on a
    // position another row still holds while the update runs. Continuing the example, position 2
    // becomes 1000002 here and 1 in the next statement.
    db_->Prepare("UPDATE properties SET position = position + 1000000 WHERE position > ?1").Bind(1, position).Run();
    // Has no link to the deleted entry except the offset, so it depends on ordinary positions
    // staying below 1000000. The extra 1 subtracted is what closes the gap.
    db_->Prepare("UPDATE properties SET position = position - 1000001 WHERE position >= 1000000").Run();
  }
  // An "MJ" or "MQUE" entry that product records name is refused by the file (kItemDbConflict).
  db_->Prepare("DELETE FROM code_lists WHERE id = ?1").Bind(1, id).Run();
  step.Release();
  // Only a deleted current entry clears the cursor, but any open code edit is dropped, including
  // one of another entry.
  if (currentCode_ == id) currentCode_ = 0;
  codeEdit_.reset();
  return kItemDbOk;
}

int ItemDatabase::DeleteProductCode(int recordId) {
  if (readOnly_) return kItemDbReadOnly;
  return Guard([&]() -> int {
    std::optional<CodeRow> row = LoadCode(recordId);
    if (!row) return kItemDbNotFound;
    // Entries of other lists have their own rules in DeleteCode, such as the shifting of "PROP"
    // values, and must not be removed by this shorter path.
    if (row->list != "PROD") return kItemDbWrongKind;
    if (restricted_ && row->number < 0) return kItemDbReadOnly;
    db_->Prepare("DELETE FROM code_lists WHERE id = ?1").Bind(1, recordId).Run();  // its products follow it
    if (currentCode_ == recordId) currentCode_ = 0;
    codeEdit_.reset();
    // The deletion can take the current product along with its code, so the cursors are checked
    // after it rather than only the code's own cursor.
    CheckCursors();
    return kItemDbOk;
  });
}

// ---- Ranges --------------------------------------------------------------------------------------------------

std::optional<ItemDatabase::RangeRow> ItemDatabase::LoadRange(int id) {
  // The one place that maps a ranges row to RangeRow; EnumerateRanges loads through it too, so a
  // new column is added here and in both statements of StoreRangeEdit.
  auto s = db_->Prepare("SELECT id, title, low, high, status, comment FROM ranges WHERE id = ?1");
  s.Bind(1, id);
  if (!s.Step()) return std::nullopt;
  RangeRow row;
  row.id = s.Int(0);
  row.title = Shown(s.Text(1));
  row.low = s.Real(2);
  row.high = s.Real(3);
  row.status = s.Int(4);
  row.comment = Shown(s.Text(5));
  return row;
}

const ItemDatabase::RangeRow* ItemDatabase::CurrentRange() {
  return CurrentEntry(rangeEdit_, currentRange_, rangeScratch_, [this](int id) { return LoadRange(id); });
}

int ItemDatabase::EnumerateRanges(ItemRangeCallback callback, void* context) {
  if (callback == nullptr) return kItemDbInvalidArgument;
  return Guard([&]() -> int {
    std::vector<RangeRow> entries;
    {
      auto s = db_->Prepare("SELECT id FROM ranges ORDER BY id");
      std::vector<int> ids;
      while (s.Step()) ids.push_back(s.Int(0));
      for (int id : ids) {
        // A range that can no longer be loaded is left out rather than ending the enumeration. As
        // with code lists, all rows are in memory before the first callback.
        if (std::optional<RangeRow> row = LoadRange(id)) entries.push_back(std::move(*row));
      }
    }
    for (const RangeRow& row : entries) {
      ItemRangeEntry entry{row.id, row.status, row.title.c_str(), row.comment.c_str(), row.low, row.high};
      if (callback(&entry, context) == 0) return kItemDbStopped;
    }
    return kItemDbOk;
  });
}

int ItemDatabase::GoToRangeRecord(int recordId) {
  return Guard([&]() -> int {
    return GoToEntry(LoadRange(recordId).has_value(), rangeEdit_, currentRange_, recordId);
  });
}

int ItemDatabase::GetRangeTitle(BSTR* title) {
  return GetCurrentText(title, &ItemDatabase::CurrentRange, &RangeRow::title);
}

int ItemDatabase::GetRangeLow(double* low) {
  return GetCurrentValue(low, &ItemDatabase::CurrentRange, &RangeRow::low);
}

int ItemDatabase::GetRangeHigh(double* high) {
  return GetCurrentValue(high, &ItemDatabase::CurrentRange, &RangeRow::high);
}

int ItemDatabase::GetRangeStatus(int* status) {
  return GetCurrentValue(status, &ItemDatabase::CurrentRange, &RangeRow::status);
}

int ItemDatabase::SetRangeTitle(const char* title) {
  return SetEntryText(readOnly_, rangeEdit_, &RangeRow::title, title, 255);
}

int ItemDatabase::SetRangeLow(const double* low) {
  return SetEntryNumber(readOnly_, rangeEdit_, &RangeRow::low, low);
}

int ItemDatabase::SetRangeHigh(const double* high) {
  return SetEntryNumber(readOnly_, rangeEdit_, &RangeRow::high, high);
}

int ItemDatabase::SetRangeStatus(int status) {
  // Any status is accepted as given; no range of values is tested here or in StoreRangeEdit.
  return SetEntryValue(readOnly_, rangeEdit_, [&](RangeRow& r) { r.status = status; });
}

int ItemDatabase::SetRangeComment(const char* comment) {
  return SetEntryText(readOnly_, rangeEdit_, &RangeRow::comment, comment, 4000);
}

int ItemDatabase::StoreRangeEdit() {
  if (!rangeEdit_) return kItemDbNotEditing;
  // A reference into the edit, not a copy: it must not be used after rangeEdit_.reset() below,
  // which is why currentRange_ is set first.
  const RangeRow& row = rangeEdit_->row;
  if (rangeEdit_->isNew) {
    db_->Prepare("INSERT INTO ranges (title, low, high, status, comment) VALUES (?1, ?2, ?3, ?4, ?5)")
        .BindText(1, Stored(row.title))
        .Bind(2, row.low)
        .Bind(3, row.high)
        .Bind(4, row.status)
        .BindText(5, Stored(row.comment))
        .Run();
    // The stored entry becomes the current one, so the getters go on returning the same range once
    // the edit is closed.
    currentRange_ = static_cast<int>(db_->LastInsertId());
  } else {
    db_->Prepare("UPDATE ranges SET title = ?2, low = ?3, high = ?4, status = ?5, comment = ?6 WHERE id = ?1")
        .Bind(1, row.id)
        .BindText(2, Stored(row.title))
        .Bind(3, row.low)
        .Bind(4, row.high)
        .Bind(5, row.status)
        .BindText(6, Stored(row.comment))
        .Run();
    currentRange_ = row.id;
  }
  rangeEdit_.reset();
  return kItemDbOk;
}

// ---- Products ------------------------------------------------------------------------------------------------

std::optional<ItemDatabase::ProductRow> ItemDatabase::LoadProduct(int id) {
  // A product without an "MQUE" entry has NULL in the file and 0 in the row. COALESCE makes the
  // change here and BindIdOrNull in StoreProductEdit turns it back, so 0 is never written as a
  // reference.
  auto s = db_->Prepare(
      "SELECT id, record_id, code_id, unit_id, COALESCE(mque_id, 0), date, date_status, amount, table_text "
      "FROM products WHERE id = ?1");
  s.Bind(1, id);
  if (!s.Step()) return std::nullopt;
  ProductRow row;
  row.id = s.Int(0);
  row.item = s.Int(1);
  row.code = s.Int(2);
  row.unit = s.Int(3);
  row.mque = s.Int(4);
  row.date = {s.Real(5), s.Int(6)};
  row.amount = s.Real(7);
  row.table = Shown(s.Text(8));
  return row;
}

const ItemDatabase::ProductRow* ItemDatabase::CurrentProduct() {
  return CurrentEntry(productEdit_, currentProduct_, productScratch_, [this](int id) { return LoadProduct(id); });
}

int ItemDatabase::EnumerateProducts(ItemCodeCallback callback, void* context, int) {
  if (callback == nullptr) return kItemDbInvalidArgument;
  return Guard([&]() -> int {
    const RecordRow* row = CurrentRow();
    if (row == nullptr) return kItemDbNoCurrent;
    // Only items have products; a group as the current record gives kItemDbWrongKind, and no
    // current record kItemDbNoCurrent.
    if (row->group()) return kItemDbWrongKind;
    std::vector<CodeRow> entries;
    {
      // Hands out the codes the item's products use, not the products: DISTINCT makes three
      // products under two codes give two callbacks. NextProduct then walks the products of one
      // code.
      auto s = db_->Prepare(
          "SELECT DISTINCT c.id FROM code_lists c JOIN products p ON p.code_id = c.id WHERE p.record_id = ?1 "
          "ORDER BY c.id");
      s.Bind(1, current_);
      std::vector<int> ids;
      while (s.Step()) ids.push_back(s.Int(0));
      for (int id : ids) {
        if (std::optional<CodeRow> code = LoadCode(id)) entries.push_back(std::move(*code));
      }
    }
    for (const CodeRow& code : entries) {
      ItemCodeEntry entry{code.id, code.number, code.code.c_str(), code.name.c_str()};
      if (callback(&entry, context) == 0) return kItemDbStopped;
    }
    return kItemDbOk;
  });
}

int ItemDatabase::NextProduct(int next, int productCode, int itemId) {
  return Guard([&]() -> int {
    // With `next` 0 the search starts from the beginning, otherwise after the current product,
    // whatever code or item that product has. For matching ids 4, 9 and 12, a first call with 0
    // gives 4, and calls with 1 then give 9 and 12.
    int after = next != 0 ? currentProduct_ : 0;
    auto s = db_->Prepare("SELECT MIN(id) FROM products WHERE code_id = ?1 AND record_id = ?2 AND id > ?3");
    s.Bind(1, productCode).Bind(2, itemId).Bind(3, after);
    // MIN returns one row even when nothing matches, with NULL in it, so IsNull is the real test
    // for the end. The current product and any open edit are then kept, so after 12 the cursor
    // stays on 12.
    if (!s.Step() || s.IsNull(0)) return kItemDbNotFound;
    productEdit_.reset();
    currentProduct_ = s.Int(0);
    return kItemDbOk;
  });
}

int ItemDatabase::GoToProduct(int recordId) {
  return Guard([&]() -> int {
    return GoToEntry(LoadProduct(recordId).has_value(), productEdit_, currentProduct_, recordId);
  });
}

int ItemDatabase::GetProductId(int* recordId) {
  if (recordId == nullptr) return kItemDbInvalidArgument;
  return Guard([&]() -> int {
    const ProductRow* row = CurrentProduct();
    // A row with id 0 has no record in the file yet, so there is no id to report, although the
    // other getters can read its values.
    if (row == nullptr || row->id == 0) return kItemDbNoCurrent;
    *recordId = row->id;
    return kItemDbOk;
  });
}

int ItemDatabase::SetProductItem(int itemId) {
  if (productEdit_ && !productEdit_->isNew) return kItemDbConflict;  // a record stays with its item
  return SetEntryValue(readOnly_, productEdit_, [&](ProductRow& r) { r.item = itemId; });
}

int ItemDatabase::SetProductCode(int productCode) {
  // The same rule as for the item: the code is chosen while the record is new. This test comes
  // before the file's mode and reads the edit without needing one, since no edit falls through to
  // kItemDbNotEditing.
  if (productEdit_ && !productEdit_->isNew) return kItemDbConflict;
  return SetEntryValue(readOnly_, productEdit_, [&](ProductRow& r) { r.code = productCode; });
}

int ItemDatabase::GetProductMque(int* entryId) {
  return GetCurrentValue(entryId, &ItemDatabase::CurrentProduct, &ProductRow::mque);
}

int ItemDatabase::SetProductMque(int entryId) {
  // Takes 0 for no entry. The id is not looked up here; StoreProductEdit tests that it belongs to
  // "MQUE".
  return SetEntryValue(readOnly_, productEdit_, [&](ProductRow& r) { r.mque = entryId; });
}

int ItemDatabase::GetProductUnit(int* entryId) {
  return GetCurrentValue(entryId, &ItemDatabase::CurrentProduct, &ProductRow::unit);
}

int ItemDatabase::SetProductUnit(int entryId) {
  // Also looked up only on storing, but here 0 is no way to say none: the unit must be an "MJ"
  // entry.
  return SetEntryValue(readOnly_, productEdit_, [&](ProductRow& r) { r.unit = entryId; });
}

int ItemDatabase::GetProductTable(BSTR* text) {
  return GetCurrentText(text, &ItemDatabase::CurrentProduct, &ProductRow::table);
}

int ItemDatabase::SetProductTable(const char* text) {
  // The limit is 512 KiB, counted in bytes as passed in. The text is tested before the file's
  // mode, so a null text gives kItemDbInvalidArgument even on a read-only file, the reverse of
  // SetEntryText.
  if (text == nullptr || std::strlen(text) > 524288) return kItemDbInvalidArgument;
  return SetEntryValue(readOnly_, productEdit_, [&](ProductRow& r) { r.table = text; });
}

int ItemDatabase::GetProductDate(ItemProductDate* date) {
  return GetCurrentValue(date, &ItemDatabase::CurrentProduct, &ProductRow::date);
}

int ItemDatabase::SetProductDate(const ItemProductDate* date) {
  if (date == nullptr) return kItemDbInvalidArgument;
  return SetEntryValue(readOnly_, productEdit_, [&](ProductRow& r) { r.date = *date; });
}

int ItemDatabase::GetProductAmount(double* amount) {
  return GetCurrentValue(amount, &ItemDatabase::CurrentProduct, &ProductRow::amount);
}

int ItemDatabase::SetProductAmount(const double* amount) {
  if (amount == nullptr) return kItemDbInvalidArgument;
  return SetEntryValue(readOnly_, productEdit_, [&](ProductRow& r) { r.amount = *amount; });
}

int ItemDatabase::StoreProductEdit() {
  if (!productEdit_) return kItemDbNotEditing;
  const ProductRow& row = productEdit_->row;
  // The record must name an item, a "PROD" code, an "MJ" unit and, when any, an "MQUE" entry.
  std::optional<RecordRow> item = LoadRecord(row.item);
  // The setters take ids unchecked and in any order, so this is where they are tested together. A
  // refusal leaves the edit open with its values, to be corrected and stored again.
  if (!item || item->group() || !CodeInList(row.code, "PROD") || !CodeInList(row.unit, "MJ") ||
      (row.mque != 0 && !CodeInList(row.mque, "MQUE"))) {
    return kItemDbInvalidArgument;
  }
  // Both statements number their shared values ?2 to ?9, so one set of binds serves either. Only
  // the UPDATE has ?1, the record's id, which is why that bind is conditional; a new column needs
  // the same number in both.
  const char* sql =
      productEdit_->isNew
          ? "INSERT INTO products (record_id, code_id, unit_id, mque_id, date, date_status, amount, table_text) "
            "VALUES (?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"
          : "UPDATE products SET record_id = ?2, code_id = ?3, unit_id = ?4, mque_id = ?5, date = ?6, "
            "date_status = ?7, amount = ?8, table_text = ?9 WHERE id = ?1";
  auto s = db_->Prepare(sql);
  if (!productEdit_->isNew) s.Bind(1, row.id);
  s.Bind(2, row.item).Bind(3, row.code).Bind(4, row.unit).BindIdOrNull(5, row.mque);
  s.Bind(6, row.date.date).Bind(7, row.date.status).Bind(8, row.amount).BindText(9, Stored(row.table));
  s.Run();
  // Reads isNew and row.id from the edit, so it has to come before the reset.
  currentProduct_ = productEdit_->isNew ? static_cast<int>(db_->LastInsertId()) : row.id;
  productEdit_.reset();
  return kItemDbOk;
}

}  // namespace qor::itemdb
