// Groups and items: navigation, finding, their fields, text IDs and owner codes, counters and the walk.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <unordered_set>

#include "current_field.h"
#include "item_database.h"
#include "item_filter.h"
#include "texts.h"

namespace qor::itemdb {
namespace {

// ReadRow picks these columns by number, so their order must change in both places together. A
// NULL parent is read as 0, the value used for the top level throughout.
constexpr const char* kRecordColumns =
    "SELECT id, COALESCE(parent_id, 0), position, kind, type, item_id, name, comment, owner_code, icon, flags, "
    "parameters FROM records WHERE id = ?1";

RecordRow ReadRow(const Statement& s) {
  RecordRow row;
  row.id = s.Int(0);
  row.parent = s.Int(1);
  row.position = s.Int(2);
  row.kind = s.Int(3);
  row.type = s.Int(4);
  // A NULL leaves itemId unset, which keeps "no text ID" apart from an empty one.
  if (!s.IsNull(5)) row.itemId = Shown(s.Text(5));
  row.name = Shown(s.Text(6));
  row.comment = Shown(s.Text(7));
  row.owner = OwnerCodeOf(s.Blob(8));
  row.icon = s.Int(9);
  row.flags = s.Int(10);
  row.parameters = Shown(s.Text(11));
  return row;
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The unused rest of the code stays zero. A text as long as the array leaves no closing zero,
// which is why TextOfCode also stops at the array's size.
OwnerCode CodeOfText(const char* text) {
  OwnerCode code{};
  for (std::size_t i = 0; i < code.size() && text[i] != '\0'; ++i) code[i] = text[i];
  return code;
}

std::string TextOfCode(const OwnerCode& code) {
  std::size_t n = 0;
  while (n < code.size() && code[n] != '\0') ++n;
  return std::string(code.data(), n);
}

// The property text in its stored form: values cut to 255 bytes, trailing empty values left out.
std::vector<std::string> PropertyValues(std::string_view text) {
  // Empty values in the middle must stay, because a value's index is its property position: "a",
  // "", "b", "" becomes "a", "", "b".
  std::vector<std::string> values = SplitLines(text);
  for (std::string& v : values) {
    if (v.size() > 255) v.resize(255);
  }
  while (!values.empty() && values.back().empty()) values.pop_back();
  return values;
}

// The last value gets a line end too, and no values give an empty text.
std::string JoinLines(const std::vector<std::string>& values) {
  std::string text;
  for (const std::string& v : values) text += v + "\r\n";
  return text;
}

}  // namespace

// ---- Records -------------------------------------------------------------------------------------------------

void ItemDatabase::WriteRecord(Connection& db, const RecordRow& row, bool isNew) {
  // Both statements number their parameters alike, so one series of binds serves insert and
  // update.
  auto s = db.Prepare(
      isNew ? "INSERT INTO records (id, parent_id, position, kind, type, item_id, name, comment, owner_code, icon, "
              "flags, parameters) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)"
            : "UPDATE records SET parent_id = ?2, position = ?3, kind = ?4, type = ?5, item_id = ?6, name = ?7, "
              "comment = ?8, owner_code = ?9, icon = ?10, flags = ?11, parameters = ?12 WHERE id = ?1");
  // Parent 0 is written as NULL; queries for top-level records therefore compare parent_id with
  // IS.
  s.Bind(1, row.id).BindIdOrNull(2, row.parent);
  s.Bind(3, row.position).Bind(4, row.kind).Bind(5, row.type);
  // A group is stored without a text ID even if its row carries one.
  if (row.itemId && !row.group()) {
    s.BindText(6, Stored(*row.itemId));
  } else {
    s.BindNull(6);
  }
  s.BindText(7, Stored(row.name)).BindText(8, Stored(row.comment)).BindBlob(9, row.owner.data(), row.owner.size());
  s.Bind(10, row.icon).Bind(11, row.flags).BindText(12, Stored(row.parameters));
  s.Run();
  // Registers a code that is not empty in owner_codes, the table EnumerateTypes reads. OR IGNORE
  // leaves an entry already there, with its name, as it is.
  if (row.owner[0] != '\0') {
    db.Prepare("INSERT OR IGNORE INTO owner_codes (code) VALUES (?1)")
        .BindBlob(1, row.owner.data(), row.owner.size())
        .Run();
  }
}

// Reads the stored row. Changes in an open edit do not show here; CurrentRow is the one that
// includes them.
std::optional<RecordRow> ItemDatabase::LoadRecord(int id) {
  auto s = db_->Prepare(kRecordColumns);
  s.Bind(1, id);
  if (!s.Step()) return std::nullopt;
  return ReadRow(s);
}

bool ItemDatabase::RecordExists(int id) {
  auto s = db_->Prepare("SELECT 1 FROM records WHERE id = ?1");
  s.Bind(1, id);
  return s.Step();
}

// Moving to a record drops the open edit together with its unstored changes, even when the record
// is the same one. It also clears the end mark, so MoveNext works again after a find or a jump.
void ItemDatabase::MakeCurrent(int id) {
  edit_.reset();
  current_ = id;
  eof_ = false;
}

// An open edit of the current record takes precedence, so getters show values that were set but
// not stored yet. The pointer leads into the object's own state and must not be kept across a
// move, which resets the edit.
const RecordRow* ItemDatabase::CurrentRow() {
  if (current_ == 0) return nullptr;
  if (edit_ && edit_->id == current_) return &edit_->row;
  return LoadCurrent(current_, scratch_, [this](int id) { return LoadRecord(id); });
}

// The edit has to belong to the current record and to have been opened for at least one of the
// parts in the mask.
ItemDatabase::RecordEdit* ItemDatabase::EditOf(unsigned part) {
  if (edit_ && edit_->id == current_ && current_ != 0 && (edit_->parts & part) != 0) return &*edit_;
  return nullptr;
}

// Common path of the setters: the change is made on the edit's copy of the row and nothing reaches
// the database here. rowChanged is set only when the change reports success, so a refused value
// does not mark the row as changed.
int ItemDatabase::SetField(const std::function<int(RecordEdit&)>& change, unsigned part) {
  if (readOnly_) return kItemDbReadOnly;
  RecordEdit* edit = EditOf(part);
  if (edit == nullptr) return kItemDbNotEditing;
  int result = change(*edit);
  if (result == kItemDbOk) edit->rowChanged = true;
  return result;
}

// The member pointer selects which text of the row is set. Length is counted in bytes, and a text
// over the limit is refused, not cut.
int ItemDatabase::SetRecordText(const char* text, std::string RecordRow::*field, std::size_t maxLength) {
  if (text == nullptr || std::strlen(text) > maxLength) return kItemDbInvalidArgument;
  return Guard([&]() -> int {
    return SetField([&](RecordEdit& e) -> int {
      e.row.*field = text;
      return kItemDbOk;
    });
  });
}

int ItemDatabase::SetRecordValue(int RecordRow::*field, int value, unsigned part) {
  return Guard([&]() -> int {
    return SetField(
        [&](RecordEdit& e) -> int {
          e.row.*field = value;
          return kItemDbOk;
        },
        part);
  });
}

// Children come in display order, with the id deciding between equal positions. A kind below 0
// marks a group, which itemsOnly leaves out. Group 0 lists the top level.
std::vector<int> ItemDatabase::ChildIds(int groupId, bool itemsOnly) {
  auto s = db_->Prepare("SELECT id, kind FROM records WHERE parent_id IS ?1 ORDER BY position, id");
  s.BindIdOrNull(1, groupId);
  std::vector<int> ids;
  while (s.Step()) {
    if (!itemsOnly || s.Int(1) >= 0) ids.push_back(s.Int(0));
  }
  return ids;
}

// Returns the branch with parents before their children, using a list of its own instead of
// recursion so that depth does not use up the call stack. A root other than 0 comes first, which
// PropagateOwnerCode and EnumerateItems count on; root 0 means the whole tree and is not listed.
std::vector<int> ItemDatabase::BranchIds(int rootId) {
  std::vector<int> ids;
  if (rootId != 0) ids.push_back(rootId);
  std::unordered_set<int> seen(ids.begin(), ids.end());
  // The records still to visit, the next one last: a record's children go in front of its later siblings.
  std::vector<int> pending = ChildIds(rootId, false);
  // The next record is taken from the back, hence the reversal. With root 1, children 2 and 3, and
  // 4 below 2: pending is 3 2, then 3 4 after visiting 2, and the result is 1 2 4 3.
  std::reverse(pending.begin(), pending.end());
  while (!pending.empty()) {
    const int id = pending.back();
    pending.pop_back();
    if (!seen.insert(id).second) continue;  // a damaged file whose parents run in a circle
    ids.push_back(id);
    const std::vector<int> children = ChildIds(id, false);
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
  return ids;
}

// (a bare MAX over the index is one look-up; wrapped in another expression it would read every sibling, and every
// record made or copied would cost as much as the group holds)
int ItemDatabase::NextPosition(int parentId) {
  // MAX without matching rows still yields one row holding NULL, so an empty group starts at 1.
  // Gaps left by removed siblings are not filled.
  auto s = db_->Prepare("SELECT MAX(position) FROM records WHERE parent_id IS ?1");
  s.BindIdOrNull(1, parentId);
  return s.Step() && !s.IsNull(0) ? s.Int(0) + 1 : 1;
}

// The number is not reserved: two calls without an insert in between give the same id. Ids of
// deleted records can return: with 1, 2 and 5 the next is 6, but after deleting 5 it is 3.
int ItemDatabase::NextRecordId(Connection& db) {
  auto s = db.Prepare("SELECT MAX(id) FROM records");
  return s.Step() && !s.IsNull(0) ? s.Int(0) + 1 : 1;
}

// Climbs from the record towards the top, so its cost depends on depth and not on the size of the
// branch. A record counts as inside its own branch, and root 0 answers false. The step limit ends
// the climb when parents run in a circle.
bool ItemDatabase::InBranch(int rootId, int id) {
  for (int guard = 0; id != 0 && guard < 100000; ++guard) {
    if (id == rootId) return true;
    auto s = db_->Prepare("SELECT COALESCE(parent_id, 0) FROM records WHERE id = ?1");
    s.Bind(1, id);
    if (!s.Step()) return false;
    id = s.Int(0);
  }
  return false;
}

int ItemDatabase::DeleteRecord(int id) {
  if (!RecordExists(id)) return kItemDbNotFound;
  // The edit, the current record and the cursors are touched after the release, so a delete that
  // throws leaves them as they were. Afterwards no record is current, because the old one may have
  // been part of the deleted branch.
  Savepoint step(*db_);
  // The branch goes with it: records, definitions, properties, wizard records and products follow their record.
  db_->Prepare("DELETE FROM records WHERE id = ?1").Bind(1, id).Run();
  step.Release();
  DropEdits();
  current_ = 0;
  CheckCursors();
  return kItemDbOk;
}

// ---- Navigation ----------------------------------------------------------------------------------------------

int ItemDatabase::GoToRecord(int recordId) {
  return Guard([&]() -> int {
    // -1 deliberately leaves the object without a current record. An id that does not exist
    // changes nothing: the current record and its edit stay.
    if (recordId == -1) {
      edit_.reset();
      current_ = 0;
      return kItemDbOk;
    }
    if (recordId <= 0 || !RecordExists(recordId)) return kItemDbNotFound;
    MakeCurrent(recordId);
    return kItemDbOk;
  });
}

int ItemDatabase::GoToItemById(const char* itemId) {
  if (itemId == nullptr) return kItemDbInvalidArgument;
  return Guard([&]() -> int {
    auto s = db_->Prepare("SELECT id FROM records WHERE item_id = ?1");
    s.BindText(1, Stored(itemId));
    // Without a match the current record and an open edit remain.
    if (!s.Step()) return kItemDbNotFound;
    MakeCurrent(s.Int(0));
    return kItemDbOk;
  });
}

int ItemDatabase::GetRecordId(int* recordId) {
  if (recordId == nullptr) return kItemDbInvalidArgument;
  return Guard([&]() -> int {
    if (CurrentRow() == nullptr) return kItemDbNoCurrent;
    *recordId = current_;
    return kItemDbOk;
  });
}

int ItemDatabase::GetParentId(int* parentId) {
  // Gives 0 for a record at the top level.
  return GetCurrentValue(parentId, &ItemDatabase::CurrentRow, &RecordRow::parent);
}

// This walk goes by record id, not by the order shown in the tree. An empty database also returns
// kItemDbOk, so the caller has to ask IsEOF.
int ItemDatabase::MoveFirst() {
  return Guard([&]() -> int {
    edit_.reset();
    auto s = db_->Prepare("SELECT MIN(id) FROM records");
    if (s.Step() && !s.IsNull(0)) {
      current_ = s.Int(0);
      eof_ = false;
    } else {
      current_ = 0;
      eof_ = true;
    }
    return kItemDbOk;
  });
}

// Going past the last record returns kItemDbOk and sets the end mark; the call after that gives
// kItemDbNotFound.
int ItemDatabase::MoveNext() {
  return Guard([&]() -> int {
    if (eof_) return kItemDbNotFound;
    edit_.reset();
    // Searching for the next larger id needs no current record to exist: gaps are skipped, and
    // after DeleteRecord, which sets current_ to 0, the walk begins at the lowest id again.
    auto s = db_->Prepare("SELECT MIN(id) FROM records WHERE id > ?1");
    s.Bind(1, current_);
    if (s.Step() && !s.IsNull(0)) {
      current_ = s.Int(0);
    } else {
      current_ = 0;
      eof_ = true;
    }
    return kItemDbOk;
  });
}

int ItemDatabase::IsEOF() { return eof_ ? 1 : 0; }

namespace {

// Runs "SELECT id FROM records WHERE <range> AND (<condition>) ..." with the filter's values bound from ?2 on.
std::optional<int> FindMatch(Connection& db, const FilterQuery& query, int after) {
  // The condition is wrapped in parentheses so that an OR inside it cannot escape the id limit.
  std::string sql = "SELECT id FROM records WHERE id > ?1 AND (" + query.condition + ") ORDER BY id LIMIT 1";
  auto s = db.Prepare(sql.c_str());
  s.Bind(1, after);
  // ?1 is the id to search after. The filter's values start at 2, the same number FindFiltered
  // gives to ParseFilter; the two must agree.
  int index = 2;
  for (const auto& value : query.values) {
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
      s.Bind(index++, *number);
    } else {
      s.BindText(index++, Stored(std::get<std::string>(value)));
    }
  }
  if (!s.Step()) return std::nullopt;
  return s.Int(0);
}

}  // namespace

int ItemDatabase::FindFirst(const char* filter) { return FindFiltered(filter, false); }

int ItemDatabase::FindNext(const char* filter) { return FindFiltered(filter, true); }

int ItemDatabase::FindFiltered(const char* filter, bool next) {
  if (filter == nullptr) return kItemDbInvalidArgument;
  return Guard([&]() -> int {
    std::optional<FilterQuery> query = ParseFilter(filter, 2);
    if (!query) return kItemDbBadFilter;
    // The next match follows the last one of the same filter, or else the current record.
    int after = !next ? 0 : (findLast_ != 0 && findFilter_ == filter) ? findLast_ : current_;
    std::optional<int> found = FindMatch(*db_, *query, after);
    // The current record and the remembered match stay when nothing is found, so calling FindNext
    // again gives the same answer.
    if (!found) return kItemDbNotFound;
    MakeCurrent(*found);
    // Remembering the match separately lets the caller move about between finds: after a hit on 12
    // and a jump to 40, FindNext with the same filter goes on after 12, while with another filter
    // it goes on after 40.
    findLast_ = *found;
    findFilter_ = filter;
    return kItemDbOk;
  });
}

int ItemDatabase::SearchWhere(int* recordId, const char* text, const char* condition, int position, int direction) {
  // recordId is both input and output: the search starts beside it, without including it, and a
  // hit replaces it. Without a hit it keeps its value.
  if (recordId == nullptr || text == nullptr || *text == '\0' || position < 0) return kItemDbInvalidArgument;
  return Guard([&]() -> int {
    // The condition becomes part of the SQL and must come from code, as it does in the callers
    // below; the searched text and the position are bound as values.
    std::string sql =
        direction != 0 ? "SELECT id FROM records WHERE id > ?1 AND (" : "SELECT id FROM records WHERE id < ?1 AND (";
    sql += condition;
    sql += direction != 0 ? ") ORDER BY id ASC LIMIT 1" : ") ORDER BY id DESC LIMIT 1";
    auto s = db_->Prepare(sql.c_str());
    std::int64_t start = *recordId;
    // Searching backwards from 0 or less means from the end; no id is below 0, so the start is
    // raised above every id. Forwards, 0 already lies before the first record.
    if (direction == 0 && start <= 0) start = INT64_MAX;
    s.Bind(1, start).BindText(2, Stored(text));
    // Binding a number the statement does not contain is an error in SQLite, so ?3 is bound only
    // for the conditions that use it.
    if (std::strstr(condition, "?3") != nullptr) s.Bind(3, position);
    if (!s.Step()) return kItemDbNotFound;
    *recordId = s.Int(0);
    MakeCurrent(*recordId);
    return kItemDbOk;
  });
}

int ItemDatabase::SearchKind0(int* recordId, const char* text, int direction) {
  return SearchWhere(recordId, text, "qor_contains(item_id, ?2)", 0, direction);
}

int ItemDatabase::SearchKind1(int* recordId, const char* text, int direction) {
  return SearchWhere(recordId, text, "qor_contains(name, ?2)", 0, direction);
}

int ItemDatabase::SearchKind2(int* recordId, const char* text, int direction) {
  return SearchWhere(recordId, text, "qor_contains(comment, ?2)", 0, direction);
}

// The subquery looks at one property position of the outer record, so a text found under another
// position does not count.
int ItemDatabase::SearchByProperty(int* recordId, const char* text, int position, int direction) {
  return SearchWhere(recordId, text,
                     "EXISTS (SELECT 1 FROM properties p WHERE p.record_id = records.id AND p.position = ?3 "
                     "AND qor_contains(p.value, ?2))",
                     position, direction);
}

int ItemDatabase::SearchBySque(int* recordId, const char* text, int position, int direction) {
  return SearchWhere(recordId, text,
                     "EXISTS (SELECT 1 FROM products p WHERE p.record_id = records.id "
                     "AND qor_cell_contains(p.table_text, ?3, ?2))",
                     position, direction);
}

// ---- Fields --------------------------------------------------------------------------------------------------

int ItemDatabase::GetItemText(BSTR* out, const std::function<std::string(const RecordRow&)>& text) {
  // Shared by the getters that apply to items but not to groups. The text function runs after both
  // checks, so it can rely on a current record that is an item.
  if (!ClearOut(out)) return kItemDbInvalidArgument;
  return Guard([&]() -> int {
    const RecordRow* row = CurrentRow();
    if (row == nullptr) return kItemDbNoCurrent;
    if (row->group()) return kItemDbWrongKind;
    return HandOut(out, text(*row)) ? kItemDbOk : kItemDbFailed;
  });
}

int ItemDatabase::GetItemId(BSTR* itemId) {
  // An item without a text ID gives an empty text and still succeeds.
  return GetItemText(itemId, [](const RecordRow& row) { return row.itemId.value_or(std::string()); });
}

// Checks length and uniqueness but not the pattern; CheckItemId does that.
int ItemDatabase::SetItemId(const char* itemId) {
  if (itemId == nullptr || *itemId == '\0' || std::strlen(itemId) > 12) return kItemDbInvalidArgument;
  return Guard([&]() -> int {
    return SetField([&](RecordEdit& e) -> int {
      if (e.row.group()) return kItemDbWrongKind;
      // The record's own stored ID is excluded, so setting the same value again is no conflict.
      auto taken = db_->Prepare("SELECT 1 FROM records WHERE item_id = ?1 AND id <> ?2");
      taken.BindText(1, Stored(itemId)).Bind(2, e.id);
      if (taken.Step()) return kItemDbConflict;
      e.row.itemId = itemId;
      return kItemDbOk;
    });
  });
}

// Builds three letters, a four-digit series, the separator and a four-digit number, for example
// "ABC0005-0012". The result is not reserved: until a record with it is stored, the same call
// gives the same ID again.
std::optional<std::string> ItemDatabase::MakeItemId(std::string_view prefix, int idSeries, char separator) {
  // A letter or digit as separator would fail the pattern in CheckItemId, and a series above 9999
  // would not fit its four digits.
  if (idSeries < 0 || idSeries > 9999 || separator == '\0' || IsDigit(separator) || IsAsciiLetter(separator)) {
    return std::nullopt;
  }
  std::string letters;
  // Takes up to three leading letters and stops at the first other character, so a complete old ID
  // can serve as prefix.
  for (char c : prefix) {
    if (!IsAsciiLetter(c) || letters.size() == 3) break;
    letters += win::ToUpper(c);
  }
  // Missing letters are filled from the database's code at the same places. With code "QXR" the
  // prefix "q" gives "QXR" and "qa" gives "QAR"; "b" is refused because its first letter differs
  // from the code's.
  if (letters.size() < 3) {
    OwnerCode code = DatabaseCode();
    if (!letters.empty() && win::ToUpper(code[0]) != letters[0]) return std::nullopt;
    for (std::size_t k = letters.size(); k < 3; ++k) {
      if (!IsAsciiLetter(code[k])) return std::nullopt;
      letters += win::ToUpper(code[k]);
    }
  }
  char series[16];
  std::snprintf(series, sizeof series, "%04d", idSeries);
  std::string head = letters + series + separator;
  // The head is exactly 8 characters, so the number starts at character 9 (SQL counts from 1).
  // upper() makes IDs stored in small letters count as used too.
  auto used = db_->Prepare("SELECT substr(item_id, 9) FROM records WHERE upper(substr(item_id, 1, 8)) = ?1");
  used.BindText(1, head);
  std::vector<bool> taken(10000, false);
  int highest = 0;
  while (used.Step()) {
    std::string tail = used.Text(0);
    // Tails that are not four digits cannot collide with a number made here. What passes is at
    // most 9999 and fits the table.
    if (tail.size() != 4 || !std::all_of(tail.begin(), tail.end(), IsDigit)) continue;
    int n = std::stoi(tail);
    taken[n] = true;
    highest = std::max(highest, n);
  }
  // Normally the number after the highest is used, so gaps are left alone. Once 9999 is taken, the
  // lowest free one is searched: with 0001, 0003 and 9999 used, the result is 0002. A full series
  // gives no value, and 0000 is not handed out.
  int number = highest + 1;
  if (number > 9999) {
    number = 1;
    while (number <= 9999 && taken[number]) ++number;
    if (number > 9999) return std::nullopt;
  }
  char digits[16];
  std::snprintf(digits, sizeof digits, "%04d", number);
  return std::string(head) + digits;
}

int ItemDatabase::NewItemId(const char* prefix, BSTR* itemId, int idSeries, int separator) {
  if (!ClearOut(itemId) || prefix == nullptr) return kItemDbInvalidArgument;
  return Guard([&]() -> int {
    std::optional<std::string> id = MakeItemId(prefix, idSeries, static_cast<char>(separator));
    // Each refusal of MakeItemId, a used-up series included, is reported with this one code.
    if (!id) return kItemDbInvalidArgument;
    return HandOut(itemId, *id) ? kItemDbOk : kItemDbFailed;
  });
}

// Answers 1 when the ID fits the pattern and no record other than recordId holds it, otherwise 0.
int ItemDatabase::CheckItemId(const char* itemId, int recordId) {
  if (itemId == nullptr || std::strlen(itemId) != 12) return 0;
  for (int i = 0; i < 12; ++i) {
    char c = itemId[i];
    // Three capital letters, four digits, a separator that is neither letter nor digit, four
    // digits. Small letters fail here although MakeItemId accepts them in a prefix, since it
    // raises them to capitals.
    bool fits = i < 3 ? (c >= 'A' && c <= 'Z') : i == 7 ? !IsDigit(c) && !IsAsciiLetter(c) : IsDigit(c);
    if (!fits) return 0;
  }
  // Starts as not free, so a look-up that fails inside Guard also answers 0.
  int free = 0;
  Guard([&]() -> int {
    auto taken = db_->Prepare("SELECT 1 FROM records WHERE item_id = ?1 AND id <> ?2");
    taken.BindText(1, Stored(itemId)).Bind(2, recordId);
    free = taken.Step() ? 0 : 1;
    return kItemDbOk;
  });
  return free;
}

int ItemDatabase::GetName(BSTR* name) {
  return GetCurrentText(name, &ItemDatabase::CurrentRow, &RecordRow::name);
}

int ItemDatabase::SetName(const char* name) {
  // The limit is taken from the field table by index, so the order of that table matters here and
  // in SetComment.
  return SetRecordText(name, &RecordRow::name, static_cast<std::size_t>(fields_[1].maxLength));
}

int ItemDatabase::GetComment(BSTR* comment) {
  return GetCurrentText(comment, &ItemDatabase::CurrentRow, &RecordRow::comment);
}

int ItemDatabase::SetComment(const char* comment) {
  return SetRecordText(comment, &RecordRow::comment, static_cast<std::size_t>(fields_[3].maxLength));
}

int ItemDatabase::GetType(int* type) {
  return GetCurrentValue(type, &ItemDatabase::CurrentRow, &RecordRow::type);
}

int ItemDatabase::SetType(int type) { return SetRecordValue(&RecordRow::type, type); }

int ItemDatabase::GetKind(int* kind) {
  return GetCurrentValue(kind, &ItemDatabase::CurrentRow, &RecordRow::kind);
}

// The kind may change on its own side of zero: an item's 0 to 4 passes, 4 to -1 gives
// kItemDbWrongKind.
int ItemDatabase::SetKind(int kind) {
  return Guard([&]() -> int {
    return SetField([&](RecordEdit& e) -> int {
      // A group stays a group and an item an item: the record's children and its data depend on it.
      if ((kind < 0) != e.row.group()) return kItemDbWrongKind;
      e.row.kind = kind;
      return kItemDbOk;
    });
  });
}

int ItemDatabase::GetFlags(int* flags) {
  return GetCurrentValue(flags, &ItemDatabase::CurrentRow, &RecordRow::flags);
}

int ItemDatabase::SetFlags(int flags) {
  // Flags can be set in an edit opened for any one of these three parts.
  return SetRecordValue(&RecordRow::flags, flags, kPartFields | kPartDefinitions | kPartWizard);
}

int ItemDatabase::GetIcon(int* icon) {
  return GetCurrentValue(icon, &ItemDatabase::CurrentRow, &RecordRow::icon);
}

int ItemDatabase::SetIcon(int icon) { return SetRecordValue(&RecordRow::icon, icon); }

int ItemDatabase::GetOwnerCode(BSTR* code) {
  if (!ClearOut(code)) return kItemDbInvalidArgument;
  return Guard([&]() -> int {
    const RecordRow* row = CurrentRow();
    if (row == nullptr) return kItemDbNoCurrent;
    // Hands out the full fixed length, including the zero bytes that pad a short code;
    // EnumerateTypes gives the text without them.
    return HandOut(code, std::string_view(row->owner.data(), row->owner.size())) ? kItemDbOk : kItemDbFailed;
  });
}

// Up to 4 bytes are accepted. An empty text gives a code of zeros, which WriteRecord stores in the
// record but does not add to owner_codes.
int ItemDatabase::SetOwnerCode(const char* code) {
  if (code == nullptr || std::strlen(code) > 4) return kItemDbInvalidArgument;
  return Guard([&]() -> int {
    return SetField([&](RecordEdit& e) -> int {
      e.row.owner = CodeOfText(code);
      return kItemDbOk;
    });
  });
}

// Sets the code on everything below the group, subgroups included, but not on the group itself. It
// writes straight to the database and needs no open edit.
int ItemDatabase::PropagateOwnerCode(int groupId, const char* code) {
  if (readOnly_) return kItemDbReadOnly;
  if (code == nullptr || std::strlen(code) > 4) return kItemDbInvalidArgument;
  return Guard([&]() -> int {
    std::optional<RecordRow> group = LoadRecord(groupId);
    if (!group) return kItemDbNotFound;
    if (!group->group()) return kItemDbWrongKind;
    OwnerCode owner = CodeOfText(code);
    // One savepoint spans all the updates and is released after the last write, so a throw on the
    // way does not reach the release.
    Savepoint step(*db_);
    for (int id : BranchIds(groupId)) {
      if (id == groupId) continue;
      db_->Prepare("UPDATE records SET owner_code = ?1 WHERE id = ?2")
          .BindBlob(1, owner.data(), owner.size())
          .Bind(2, id)
          .Run();
      // An open edit holds its own copy of the row. Without this line, storing that edit later
      // would put the old code back.
      if (edit_ && edit_->id == id) edit_->row.owner = owner;
    }
    if (owner[0] != '\0') {
      db_->Prepare("INSERT OR IGNORE INTO owner_codes (code) VALUES (?1)")
          .BindBlob(1, owner.data(), owner.size())
          .Run();
    }
    step.Release();
    return kItemDbOk;
  });
}

int ItemDatabase::EnumerateTypes(ItemOwnerCodeCallback callback, void* context) {
  if (callback == nullptr) return kItemDbInvalidArgument;
  return Guard([&]() -> int {
    // The codes are collected first so that the query is finished before a callback runs, which
    // may itself use the database.
    std::vector<std::pair<std::string, std::string>> codes;
    {
      auto s = db_->Prepare("SELECT code, name FROM owner_codes ORDER BY code");
      while (s.Step()) {
        std::string text = TextOfCode(OwnerCodeOf(s.Blob(0)));
        if (!text.empty()) codes.emplace_back(text, Shown(s.Text(1)));
      }
    }
    for (const auto& [code, name] : codes) {
      // The entry points into the collected list, which is gone once this call returns; a callback
      // that wants to keep the texts has to copy them.
      ItemOwnerCodeEntry entry{code.c_str(), name.c_str()};
      // Here 0 stops the enumeration, the reverse of EnumerateItems, where any other value stops
      // it.
      if (callback(&entry, context) == 0) return kItemDbStopped;
    }
    return kItemDbOk;
  });
}

namespace {

// The recursion begins with the group's children, so the group itself is not counted. A comparison
// yields 0 or 1 in SQLite, which lets SUM count matches; over no rows SUM is NULL, hence COALESCE.
constexpr const char* kCountBranch =
    "WITH RECURSIVE branch(id) AS (SELECT id FROM records WHERE parent_id = ?1 "
    "UNION ALL SELECT r.id FROM records r JOIN branch b ON r.parent_id = b.id) "
    "SELECT count(*), COALESCE(SUM(kind < 0), 0), COALESCE(SUM(kind >= 0 AND EXISTS (SELECT 1 FROM definitions d "
    "WHERE d.record_id = records.id)), 0) FROM records WHERE id IN branch";

constexpr const char* kCountAll =
    "SELECT count(*), COALESCE(SUM(kind < 0), 0), COALESCE(SUM(kind >= 0 AND EXISTS (SELECT 1 FROM definitions d "
    "WHERE d.record_id = records.id)), 0) FROM records";

}  // namespace

// Group 0 is no record and gives kItemDbNotFound; GetDatabaseCounts covers the whole database. The
// three results are written together on success and left alone on an error.
int ItemDatabase::GetModuleCounts(int groupId, int* records, int* groups, int* withDefinitions) {
  if (records == nullptr || groups == nullptr || withDefinitions == nullptr) return kItemDbInvalidArgument;
  return Guard([&]() -> int {
    std::optional<RecordRow> group = LoadRecord(groupId);
    if (!group) return kItemDbNotFound;
    if (!group->group()) return kItemDbWrongKind;
    auto s = db_->Prepare(kCountBranch);
    s.Bind(1, groupId);
    if (!s.Step()) return kItemDbFailed;
    *records = s.Int(0);
    *groups = s.Int(1);
    *withDefinitions = s.Int(2);
    return kItemDbOk;
  });
}

int ItemDatabase::GetDatabaseCounts(int* records, int* groups, int* withDefinitions) {
  if (records == nullptr || groups == nullptr || withDefinitions == nullptr) return kItemDbInvalidArgument;
  return Guard([&]() -> int {
    auto s = db_->Prepare(kCountAll);
    // An aggregate without GROUP BY returns one row even for an empty table, so an empty database
    // gives three zeros.
    if (!s.Step()) return kItemDbFailed;
    *records = s.Int(0);
    *groups = s.Int(1);
    *withDefinitions = s.Int(2);
    return kItemDbOk;
  });
}

// ---- The walk ------------------------------------------------------------------------------------------------

int ItemDatabase::EnumerateItems(int groupId, ItemEnumCallback callback, void* context, int branch, int which) {
  if (callback == nullptr) return kItemDbInvalidArgument;
  return Guard([&]() -> int {
    // Group 0 has no row to check: it stands for the top level, or for all records when the branch
    // is asked for.
    if (groupId != 0) {
      std::optional<RecordRow> group = LoadRecord(groupId);
      if (!group) return kItemDbNotFound;
      if (!group->group()) return kItemDbWrongKind;
    }
    // The ids are fixed before the first callback. Records added during the walk are not visited,
    // and deleted ones are skipped below.
    std::vector<int> ids;
    if (branch != 0) {
      ids = BranchIds(groupId);
      // BranchIds puts a root other than 0 first; the group itself is not part of its own walk.
      if (groupId != 0) ids.erase(ids.begin());
    } else {
      ids = ChildIds(groupId, false);
    }
    for (int id : ids) {
      std::optional<RecordRow> row = LoadRecord(id);
      if (!row) continue;  // deleted by an earlier callback
      if (which == 1 && row->group()) continue;
      // Makes the record current so that the callback can use the ordinary getters. An edit left
      // open by the previous callback is dropped here, and the last record visited stays current
      // after the walk.
      MakeCurrent(id);
      // A result other than 0 ends the walk and becomes the return value.
      int result = callback(this, context);
      if (result != 0) return result;
    }
    return kItemDbOk;
  });
}

// ---- Texts of an item ----------------------------------------------------------------------------------------

int ItemDatabase::GetParameterTable(BSTR* text) {
  return GetCurrentText(text, &ItemDatabase::CurrentRow, &RecordRow::parameters);
}

int ItemDatabase::SetParameterTable(const char* text) {
  // SIZE_MAX means no length limit for this text.
  return SetRecordText(text, &RecordRow::parameters, SIZE_MAX);
}

// Rebuilds the text from rows that exist only for values that are not empty: rows at 0 and 2 give
// "a", "", "c", one value per line.
std::string ItemDatabase::LoadProperties(int recordId) {
  std::vector<std::string> values;
  auto s = db_->Prepare("SELECT position, value FROM properties WHERE record_id = ?1 ORDER BY position");
  s.Bind(1, recordId);
  while (s.Step()) {
    // The cast turns a negative position into a huge one, so one test catches both. It also keeps
    // a damaged row from making the list grow without bound.
    auto position = static_cast<std::size_t>(s.Int(0));
    if (position > 100000) break;
    if (values.size() <= position) values.resize(position + 1);
    values[position] = Shown(s.Text(1));
  }
  // Passing the joined text through PropertyValues applies the same cut and trimming as for a text
  // still in an edit, so both read alike.
  return JoinLines(PropertyValues(JoinLines(values)));
}

// Replaces the whole set, so values missing from the new text disappear. The index is stored as
// position, which lets empty values be left out and restored by LoadProperties.
void ItemDatabase::StoreProperties(int recordId, const std::string& text) {
  db_->Prepare("DELETE FROM properties WHERE record_id = ?1").Bind(1, recordId).Run();
  std::vector<std::string> values = PropertyValues(text);
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (values[i].empty()) continue;
    db_->Prepare("INSERT INTO properties (record_id, position, value) VALUES (?1, ?2, ?3)")
        .Bind(1, recordId)
        .Bind(2, static_cast<int>(i))
        .BindText(3, Stored(values[i]))
        .Run();
  }
}

int ItemDatabase::GetProperties(BSTR* text) {
  return GetItemText(text, [&](const RecordRow&) {
    std::string properties;
    // A text set in the open edit is shown in the form it will be stored in. A new record without
    // one gives an empty text and does not read the table.
    if (edit_ && edit_->id == current_ && edit_->properties) {
      properties = JoinLines(PropertyValues(*edit_->properties));
    } else if (!(edit_ && edit_->id == current_ && edit_->isNew)) {
      properties = LoadProperties(current_);
    }
    return properties;
  });
}

int ItemDatabase::SetProperties(const char* text) {
  if (text == nullptr) return kItemDbInvalidArgument;
  return Guard([&]() -> int {
    return SetField([&](RecordEdit& e) -> int {
      if (e.row.group()) return kItemDbWrongKind;
      // Kept as given; cutting and trimming happen when it is read or stored.
      e.properties = text;
      return kItemDbOk;
    });
  });
}

int ItemDatabase::GetPartList(BSTR* text) {
  return GetItemText(text, [&](const RecordRow&) {
    std::string parts;
    // A list set in the open edit hides the stored one, even when it is empty.
    if (edit_ && edit_->id == current_ && edit_->partList) {
      parts = *edit_->partList;
    } else {
      auto s = db_->Prepare("SELECT part_list FROM wizard_records WHERE record_id = ?1");
      s.Bind(1, current_);
      if (s.Step()) parts = Shown(s.Text(0));
    }
    return parts;
  });
}

int ItemDatabase::SetPartList(const char* text) {
  if (text == nullptr) return kItemDbInvalidArgument;
  return Guard([&]() -> int {
    return SetField(
        [&](RecordEdit& e) -> int {
          e.partList = text;
          return kItemDbOk;
        },
        kPartWizard);
  });
}

int ItemDatabase::LacksWizardRecord() {
  // 1 is the answer in doubt: no current record, a group and a failed query all leave it
  // unchanged.
  int lacks = 1;
  Guard([&]() -> int {
    const RecordRow* row = CurrentRow();
    if (row == nullptr || row->group()) return kItemDbOk;
    // A part list in the open edit counts as a wizard record before it is stored, even if it is
    // empty.
    if (edit_ && edit_->id == current_ && edit_->partList) {
      lacks = 0;
      return kItemDbOk;
    }
    auto s = db_->Prepare("SELECT 1 FROM wizard_records WHERE record_id = ?1");
    s.Bind(1, current_);
    lacks = s.Step() ? 0 : 1;
    return kItemDbOk;
  });
  return lacks;
}

}  // namespace qor::itemdb
