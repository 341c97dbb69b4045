/*
 * Copies records through a source and a target database, which may be the same object, and
 * translates the ids that differ between two. CopyBranch walks a group downwards and hands its
 * items to CopyItem; both make the new row with InsertRecord, and CopyItem then has CopyData bring
 * over the rows hanging on it. CopyData sends its references through MapCode, MapRange and
 * TargetPropertyPosition, whose results are remembered by source id for the copier's lifetime. No
 * transaction is opened here: a throw or an empty result leaves the earlier writes for the caller
 * to take back.
 */
#include "record_copier.h"

#include <algorithm>
#include <cstdlib>

#include "texts.h"

namespace qor::itemdb {

// Sameness is decided by object address. When same_ is set, code, range and property references
// pass through unchanged.
RecordCopier::RecordCopier(ItemDatabase& source, ItemDatabase& target, Ask ask, Notice notice)
    : source_(source), target_(target), same_(&source == &target), ask_(std::move(ask)), notice_(std::move(notice)) {}

// The row is taken by value so that id, parent and position can be replaced while the remaining
// fields keep what the caller put there. The id is read as the target's highest plus one just
// before the write; another insert between the two steps would take the same number.
int RecordCopier::InsertRecord(RecordRow row, int parent) {
  Connection& db = *target_.db_;
  row.id = ItemDatabase::NextRecordId(db);
  row.parent = parent;
  row.position = target_.NextPosition(parent);
  ItemDatabase::WriteRecord(db, row, true);
  return row.id;
}

// Copies the group's own row, not its children. The notice goes out after the insert has
// succeeded; CopyBranch inserts its groups without passing through here.
int RecordCopier::CopyGroupRecord(int sourceId, int targetParent) {
  std::optional<RecordRow> row = source_.LoadRecord(sourceId);
  if (!row) throw SqlError(SQLITE_NOTFOUND, "no such group");
  int id = InsertRecord(*row, targetParent);
  if (notice_) notice_(22, row->name, std::string());
  return id;
}

int RecordCopier::FindGroup(int targetParent, const std::string& name) {
  // Top-level records have a NULL parent, and IS matches NULL where = would not. Among several
  // groups of one name the first by position wins, so repeated look-ups agree.
  auto s = target_.db_->Prepare(
      "SELECT id FROM records WHERE parent_id IS ?1 AND kind < 0 AND qor_equal(name, ?2) ORDER BY position, id "
      "LIMIT 1");
  s.BindIdOrNull(1, targetParent).BindText(2, Stored(name));
  return s.Step() ? s.Int(0) : 0;
}

// Works in two passes: climb from the item to the top collecting source group ids, then go down
// again matching or making each one under the target group reached so far. An item that does not
// exist, or lies at the top level, gives 0, the target's top level.
int RecordCopier::GroupPath(int sourceItemId, int* made) {
  std::vector<int> groups;
  std::optional<RecordRow> row = source_.LoadRecord(sourceItemId);
  for (int parent = row ? row->parent : 0; parent != 0;) {
    // A damaged file's parent that is not there, or parents that run in a circle: the path starts below.
    if (std::find(groups.begin(), groups.end(), parent) != groups.end()) break;
    std::optional<RecordRow> group = source_.LoadRecord(parent);
    if (!group) break;
    // Inserting at the front turns the climb into top-down order: for an item in C, in B, in A the
    // list grows as C, then B C, then A B C.
    groups.insert(groups.begin(), parent);
    parent = group->parent;
  }
  int targetParent = 0;
  for (int group : groups) {
    // A group found or made once stays the place of the items after it: each item costs its path, not a search
    // through the siblings of every group on it.
    auto known = groups_.find(group);
    if (known != groups_.end()) {
      targetParent = known->second;
      continue;
    }
    // The climb kept only groups that could be loaded, so the row is used below without a test.
    std::optional<RecordRow> groupRow = source_.LoadRecord(group);
    int found = FindGroup(targetParent, groupRow->name);
    // Once a group had to be made, the groups below it are looked up in an empty parent and are
    // made too.
    if (found == 0) {
      found = CopyGroupRecord(group, targetParent);
      if (made != nullptr) ++*made;
    }
    groups_[group] = found;
    targetParent = found;
  }
  return targetParent;
}

// Gives no value when the source record is missing or a text ID cannot be made. One failing child
// ends the whole branch, and the records copied before it remain written.
std::optional<int> RecordCopier::CopyBranch(int sourceId, int targetParent, int idSeries) {
  std::optional<RecordRow> row = source_.LoadRecord(sourceId);
  if (!row) return std::nullopt;
  if (!row->group()) {
    std::optional<std::string> itemId = row->itemId;
    if (idSeries >= 0 && itemId) {
      // In a 12-character ID, index 7 holds the separator: "ABC0001-0042" has '-' there. The new
      // ID keeps that character; IDs of another length get '-'.
      char separator = itemId->size() == 12 ? (*itemId)[7] : '-';
      itemId = target_.MakeItemId(*itemId, idSeries, separator);
      // A second try with '-' helps when the old separator was a letter or digit, which MakeItemId
      // refuses, or when the numbers under that separator are used up.
      if (!itemId) itemId = target_.MakeItemId(row->itemId->substr(0, 3), idSeries, '-');
      if (!itemId) return std::nullopt;
    }
    return CopyItem(sourceId, targetParent, itemId);
  }
  // Copying a group into itself makes the new group one of its children; a list read after the
  // insert would contain the copy as well.
  std::vector<int> children = source_.ChildIds(sourceId, false);  // taken before anything is added
  int group = InsertRecord(*row, targetParent);
  for (int child : children) {
    if (!CopyBranch(child, group, idSeries)) return std::nullopt;
  }
  return group;
}

// The given text ID replaces the source's own, and an empty optional leaves the copy without one.
// Unlike CopyBranch, a missing source is an exception here.
int RecordCopier::CopyItem(int sourceId, int targetParent, const std::optional<std::string>& itemId, int productCode) {
  std::optional<RecordRow> row = source_.LoadRecord(sourceId);
  if (!row) throw SqlError(SQLITE_NOTFOUND, "no such item");
  row->itemId = itemId;
  int id = InsertRecord(*row, targetParent);
  CopyData(sourceId, id, productCode);
  return id;
}

void RecordCopier::ReplaceItem(int sourceId, int targetId) {
  std::optional<RecordRow> row = source_.LoadRecord(sourceId);
  if (!row) throw SqlError(SQLITE_NOTFOUND, "no such item");
  Connection& db = *target_.db_;
  // Parent, position and item_id are left out of the statement on purpose of keeping the target's
  // place and text ID; WriteRecord would overwrite all three.
  db.Prepare(
        "UPDATE records SET kind = ?2, type = ?3, name = ?4, comment = ?5, owner_code = ?6, icon = ?7, flags = ?8, "
        "parameters = ?9 WHERE id = ?1")
      .Bind(1, targetId)
      .Bind(2, row->kind)
      .Bind(3, row->type)
      .BindText(4, Stored(row->name))
      .BindText(5, Stored(row->comment))
      .BindBlob(6, row->owner.data(), row->owner.size())
      .Bind(7, row->icon)
      .Bind(8, row->flags)
      .BindText(9, Stored(row->parameters))
      .Run();
  // Old data must go first: CopyData replaces rows slot by slot and simply adds products, so slots
  // the source lacks and the old products would otherwise survive. Within one database the two ids
  // must differ, because these deletes run before the source is read.
  for (const char* sql :
       {"DELETE FROM definitions WHERE record_id = ?1", "DELETE FROM properties WHERE record_id = ?1",
        "DELETE FROM wizard_records WHERE record_id = ?1", "DELETE FROM products WHERE record_id = ?1"}) {
    db.Prepare(sql).Bind(1, targetId).Run();
  }
  CopyData(sourceId, targetId, 0);
}

// Reads a table's rows into memory before writing any. Source and target may share a connection,
// and SQLite does not define whether a running SELECT sees rows inserted into its own table
// meanwhile.
void RecordCopier::CopyData(int sourceId, int targetId, int productCode) {
  Connection& from = *source_.db_;
  Connection& to = *target_.db_;
  {
    auto s = from.Prepare("SELECT slot, groups FROM definitions WHERE record_id = ?1 ORDER BY slot");
    s.Bind(1, sourceId);
    std::vector<std::pair<int, Bytes>> definitions;
    while (s.Step()) definitions.emplace_back(s.Int(0), s.Blob(1));
    for (const auto& [slot, groups] : definitions) {
      to.Prepare("INSERT OR REPLACE INTO definitions (record_id, slot, groups) VALUES (?1, ?2, ?3)")
          .Bind(1, targetId)
          .Bind(2, slot)
          .BindBlob(3, groups)
          .Run();
    }
  }
  {
    auto s = from.Prepare("SELECT position, value FROM properties WHERE record_id = ?1 ORDER BY position");
    s.Bind(1, sourceId);
    std::vector<std::pair<int, std::string>> values;
    while (s.Step()) values.emplace_back(s.Int(0), s.Text(1));
    // The value travels in its stored form without conversion; its position is an index into the
    // source's property list and has to be translated.
    for (const auto& [position, value] : values) {
      to.Prepare("INSERT OR REPLACE INTO properties (record_id, position, value) VALUES (?1, ?2, ?3)")
          .Bind(1, targetId)
          .Bind(2, TargetPropertyPosition(position))
          .BindText(3, value)
          .Run();
    }
  }
  {
    auto s = from.Prepare("SELECT part_list FROM wizard_records WHERE record_id = ?1");
    s.Bind(1, sourceId);
    std::optional<std::string> parts;
    // The list is converted to its shown form for parsing and back to the stored form when
    // written.
    if (s.Step()) parts = Shown(s.Text(0));
    // An item without a wizard record gets none, but an empty list still makes a row:
    // LacksWizardRecord goes by the row, not by its content.
    if (parts) {
      to.Prepare("INSERT OR REPLACE INTO wizard_records (record_id, part_list) VALUES (?1, ?2)")
          .Bind(1, targetId)
          .BindText(2, Stored(MapPartList(*parts)))
          .Run();
    }
  }
  {
    // productCode is compared with the source's code_id, before any mapping, so it has to be a
    // source id. COALESCE turns a missing mque_id into 0, which the insert below turns back into
    // NULL.
    auto s = from.Prepare(
        "SELECT code_id, unit_id, COALESCE(mque_id, 0), date, date_status, amount, table_text FROM products "
        "WHERE record_id = ?1 AND (?2 = 0 OR code_id = ?2) ORDER BY id");
    s.Bind(1, sourceId).Bind(2, productCode);
    struct Product {
      int code, unit, mque;
      double date;
      int status;
      double amount;
      std::string table;
    };
    std::vector<Product> products;
    while (s.Step()) {
      products.push_back({s.Int(0), s.Int(1), s.Int(2), s.Real(3), s.Int(4), s.Real(5), s.Text(6)});
    }
    for (const Product& p : products) {
      auto insert = to.Prepare(
          "INSERT INTO products (record_id, code_id, unit_id, mque_id, date, date_status, amount, table_text) "
          "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
      insert.Bind(1, targetId).Bind(2, MapCode(p.code)).Bind(3, MapCode(p.unit));
      if (p.mque == 0) {
        insert.BindNull(4);
      } else {
        insert.Bind(4, MapCode(p.mque));
      }
      insert.Bind(5, p.date).Bind(6, p.status).Bind(7, p.amount).BindText(8, p.table).Run();
    }
  }
}

// Finds or makes the target's entry for a source code id. 0 stands for no reference and stays 0;
// an id the source does not have throws, since the row using it could not be carried over.
int RecordCopier::MapCode(int sourceCode) {
  if (same_ || sourceCode == 0) return sourceCode;
  auto known = codes_.find(sourceCode);
  if (known != codes_.end()) return known->second;
  std::optional<ItemDatabase::CodeRow> row = source_.LoadCode(sourceCode);
  if (!row) throw SqlError(SQLITE_NOTFOUND, "no such code entry");
  Connection& db = *target_.db_;
  // List and code identify an entry. Number and name do not take part in the match; they only
  // decide whether there is something to ask.
  auto find = db.Prepare("SELECT id, number, name FROM code_lists WHERE list = ?1 AND code = ?2 ORDER BY id LIMIT 1");
  find.BindText(1, row->list).BindText(2, Stored(row->code));
  int id = 0;
  if (find.Step()) {
    id = find.Int(0);
    bool differs = find.Int(1) != row->number || Shown(find.Text(2)) != row->name;
    // Without an ask_ function, or with an answer other than 1, the target's number and name stay.
    // The result is remembered below, so a source entry used by many items is asked about once.
    if (differs && ask_ && ask_(20, row->list, row->code) == 1) {
      db.Prepare("UPDATE code_lists SET number = ?2, name = ?3 WHERE id = ?1")
          .Bind(1, id)
          .Bind(2, row->number)
          .BindText(3, Stored(row->name))
          .Run();
    }
  } else {
    db.Prepare("INSERT INTO code_lists (list, number, code, name) VALUES (?1, ?2, ?3, ?4)")
        .BindText(1, row->list)
        .Bind(2, row->number)
        .BindText(3, Stored(row->code))
        .BindText(4, Stored(row->name))
        .Run();
    id = static_cast<int>(db.LastInsertId());
  }
  codes_[sourceCode] = id;
  return id;
}

// Like MapCode, but a range the source lacks becomes 0 instead of an exception, so a stale number
// in a part list does not stop the copy.
int RecordCopier::MapRange(int sourceRange) {
  if (same_ || sourceRange == 0) return sourceRange;
  auto known = ranges_.find(sourceRange);
  if (known != ranges_.end()) return known->second;
  std::optional<ItemDatabase::RangeRow> row = source_.LoadRange(sourceRange);
  if (!row) return 0;
  Connection& db = *target_.db_;
  // All four values must agree for a range to be reused; the comment is not compared, so the
  // target keeps its own.
  auto find = db.Prepare(
      "SELECT id FROM ranges WHERE title = ?1 AND low = ?2 AND high = ?3 AND status = ?4 ORDER BY id LIMIT 1");
  find.BindText(1, Stored(row->title)).Bind(2, row->low).Bind(3, row->high).Bind(4, row->status);
  int id = 0;
  if (find.Step()) {
    id = find.Int(0);
  } else {
    db.Prepare("INSERT INTO ranges (title, low, high, status, comment) VALUES (?1, ?2, ?3, ?4, ?5)")
        .BindText(1, Stored(row->title))
        .Bind(2, row->low)
        .Bind(3, row->high)
        .Bind(4, row->status)
        .BindText(5, Stored(row->comment))
        .Run();
    id = static_cast<int>(db.LastInsertId());
  }
  ranges_[sourceRange] = id;
  return id;
}

std::string RecordCopier::MapPartList(const std::string& parts) {
  if (same_) return parts;
  // Rows of fields ended by '|': the third field is a range record id.
  std::string out;
  std::size_t start = 0;
  while (start < parts.size()) {
    std::size_t end = parts.find('\n', start);
    // The piece includes its '\n', so lines joined again at the end keep their original breaks,
    // and a last line without one stays without.
    std::string line = parts.substr(start, end == std::string::npos ? std::string::npos : end - start + 1);
    start = end == std::string::npos ? parts.size() : end + 1;
    std::size_t first = line.find('|');
    // A missing '|' is passed on as npos, so a line with fewer than three of them fails the test
    // on third and is copied as it is.
    std::size_t second = first == std::string::npos ? first : line.find('|', first + 1);
    std::size_t third = second == std::string::npos ? second : line.find('|', second + 1);
    if (third != std::string::npos) {
      // For "a|b|17|c|" the bars found are at 1, 3 and 6, so the field is the 2 characters from 4:
      // "17". If MapRange gives 4, the line becomes "a|b|4|c|".
      std::string field = line.substr(second + 1, third - second - 1);
      char* stop = nullptr;
      long id = std::strtol(field.c_str(), &stop, 10);
      // The whole field must be a number: strtol stops inside "17x", and an empty field has no
      // digits, so both stay untouched.
      if (!field.empty() && stop != nullptr && *stop == '\0') {
        line = line.substr(0, second + 1) + std::to_string(MapRange(static_cast<int>(id))) + line.substr(third);
      }
    }
    out += line;
  }
  return out;
}

// A property's position is the index of its entry in the "PROP" list sorted by id, and that index
// can differ between databases. The translation table is built on first use and kept.
int RecordCopier::TargetPropertyPosition(int sourcePosition) {
  if (same_) return sourcePosition;
  if (!propertyPositions_) {
    std::vector<int> sourceEntries;
    {
      auto s = source_.db_->Prepare("SELECT id FROM code_lists WHERE list = 'PROP' ORDER BY id");
      while (s.Step()) sourceEntries.push_back(s.Int(0));
    }
    // Mapping comes before reading the target's list because MapCode may add missing entries to
    // it. Say source ids 10 and 11 map to 7 and a newly made 12, and the target then holds 3, 7,
    // 12: the table becomes 1, 2.
    std::vector<int> mapped;
    for (int entry : sourceEntries) mapped.push_back(MapCode(entry));
    std::vector<int> targetEntries;
    {
      auto s = target_.db_->Prepare("SELECT id FROM code_lists WHERE list = 'PROP' ORDER BY id");
      while (s.Step()) targetEntries.push_back(s.Int(0));
    }
    propertyPositions_.emplace();
    for (int id : mapped) {
      int index = 0;
      for (std::size_t i = 0; i < targetEntries.size(); ++i) {
        if (targetEntries[i] == id) index = static_cast<int>(i);
      }
      propertyPositions_->push_back(index);
    }
    targetPropertyCount_ = static_cast<int>(targetEntries.size());
  }
  // Example for the last case: with 2 source entries and 3 in the target, position 4 becomes 3 +
  // (4 - 2) = 5.
  auto known = static_cast<std::size_t>(sourcePosition);
  if (known < propertyPositions_->size()) return (*propertyPositions_)[known];
  // Values beyond the source's entries stay beyond the target's, in the same order.
  return targetPropertyCount_ + (sourcePosition - static_cast<int>(propertyPositions_->size()));
}

}  // namespace qor::itemdb
