// Item database files as a user hands them over, opened and read as the manager and the modules read them, and
// imported into another database as the manager imports one.
//
// Why rows and not file bytes: a file that is no SQLite database, or one whose pages are damaged, is refused by
// SQLite itself before the library reads a row (its own fuzzing covers that); mutating raw pages would spend nearly
// every run there. What reaches the library's own code is the rows a file of ours may hold: any value in any column
// (SQLite keeps what it is given), records whose parents run in circles or are missing, definitions whose bytes do
// not decode, references to code-list entries that are not there. So the input is a list of rows, written into a
// fresh file of ours with the checks and references of its tables off (a file made by another tool has none):
//   row   := table (1 byte: 0 database_info, 1 records, 2 definitions, 3 properties, 4 wizard_records,
//            5 code_lists, 6 ranges, 7 products, 8 owner_codes, modulo 9; 0xFF ends the rows) then one value per
//            column of the table, in the order the tables declare them;
//   value := 0 null | 1 + 8 bytes integer | 2 + 1 byte signed integer | 3 + 8 bytes real |
//            4 + 2 bytes length + text (UTF-8) | 5 + 2 bytes length + blob   (little-endian; kind modulo 6)
// A row replaces one of the same key; a row that breaks NOT NULL or UNIQUE is left out. What follows 0xFF is the
// filter text of FindFirst / FindNext. The seeds are the rows of the sample databases.
//
// The database is then opened (as the manager opens what it is given) and read whole: its values, every record's
// fields, definitions (blocks and bytes), parameter table, properties and part list, the code lists, ranges,
// products and owner codes, the searches and the filter. Its records are merged into an empty database (the
// manager's import, every question answered yes) and imported by mask into another; every item copied reads back.
// Last, each item's definitions are repaired, compressed and recoloured. A definition that reads is a valid byte
// form; nothing throws out of the library.
// Coverage: about a quarter of the library's edges (scripts/fuzz-coverage.sh). What a file cannot reach: the edits
// (new records, fields, code-list entries, ranges and products set and stored: the user's work, tested by the unit
// tests), the tree and list views (window controls), the export of a product into a new file, and the storage
// failures of SQLite itself.
// reads: platform/itemdb/src/item_database.cpp
// reads: platform/itemdb/src/records.cpp
// reads: platform/itemdb/src/definitions.cpp
// reads: platform/itemdb/src/code_lists.cpp
// reads: platform/itemdb/src/transfer.cpp
// reads: platform/itemdb/src/record_copier.cpp
// reads: platform/itemdb/src/edit_protocol.cpp
// reads: platform/itemdb/src/schema.cpp
// reads: platform/itemdb/src/sqlite_db.cpp
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_profile.h"
#include "item_database.h"
#include "itemdb/definition_codec.h"
#include "sqlite_db.h"
#include "win/ole.h"

namespace {

using qor::itemdb::ItemDatabase;
using qor::itemdb::OpenMode;

constexpr int kMaxRecords = 300;  // records read field by field (each read is a few queries)
constexpr int kMaxFound = 50;     // matches of the filter walked

std::string scratch;  // a folder of this run's own, with a closing "/"

struct Table {
  const char* name;
  int columns;
};
constexpr Table kTables[] = {{"database_info", 8}, {"records", 12},       {"definitions", 3},
                             {"properties", 3},    {"wizard_records", 2}, {"code_lists", 5},
                             {"ranges", 6},        {"products", 9},       {"owner_codes", 2}};

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Has(std::size_t n) const { return size_ - at_ >= n; }
  std::uint8_t Byte() { return data_[at_++]; }
  std::uint64_t Number(int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint64_t>(data_[at_++]) << (8 * i);
    return value;
  }
  std::string_view Bytes(std::size_t n) {
    const std::string_view out(reinterpret_cast<const char*>(data_ + at_), n);
    at_ += n;
    return out;
  }
  std::string_view Rest() { return Bytes(size_ - at_); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Binds the next value of the input; false when the input ends inside it.
bool BindValue(Input& in, qor::itemdb::Statement& insert, int index) {
  if (!in.Has(1)) return false;
  const int kind = in.Byte() % 6;
  const std::size_t fixed[] = {0, 8, 1, 8};
  if (kind < 4 && !in.Has(fixed[kind])) return false;
  switch (kind) {
    case 0: insert.BindNull(index); return true;
    case 1: insert.Bind(index, static_cast<std::int64_t>(in.Number(8))); return true;
    case 2: insert.Bind(index, static_cast<std::int64_t>(static_cast<std::int8_t>(in.Byte()))); return true;
    case 3: {
      const std::uint64_t bits = in.Number(8);
      double value;
      std::memcpy(&value, &bits, sizeof value);
      insert.Bind(index, value);
      return true;
    }
    default: break;
  }
  if (!in.Has(2)) return false;
  const std::size_t length = in.Number(2);
  if (!in.Has(length)) return false;
  const std::string_view bytes = in.Bytes(length);
  if (kind == 4) {
    insert.BindText(index, bytes);
  } else {
    insert.BindBlob(index, bytes.data(), bytes.size());
  }
  return true;
}

// The rows of the input into the file at the path (made by the library, empty); returns the filter text that
// follows them.
std::string WriteRows(const std::string& path, Input& in) {
  qor::itemdb::Connection db(path, SQLITE_OPEN_READWRITE);
  db.Exec("PRAGMA foreign_keys = OFF; PRAGMA ignore_check_constraints = ON; PRAGMA synchronous = OFF; BEGIN");
  while (in.Has(1)) {
    const std::uint8_t selector = in.Byte();
    if (selector == 0xFF) break;
    const Table& table = kTables[selector % std::size(kTables)];
    std::string sql = std::string("INSERT OR REPLACE INTO ") + table.name + " VALUES (?";
    for (int i = 1; i < table.columns; ++i) sql += ", ?";
    sql += ")";
    qor::itemdb::Statement insert = db.Prepare(sql.c_str());
    bool whole = true;
    for (int column = 1; column <= table.columns && whole; ++column) whole = BindValue(in, insert, column);
    if (!whole) break;
    try {
      insert.Run();
    } catch (const qor::itemdb::SqlError&) {
      // NOT NULL or UNIQUE: the row is left out.
    }
  }
  db.Exec("COMMIT");
  return std::string(in.Rest());
}

// A text handed out: a system string, freed here.
std::string Take(BSTR text) {
  std::string out = text != nullptr ? std::string(reinterpret_cast<const char*>(text), SysStringByteLen(text)) : "";
  SysFreeString(text);
  return out;
}

template <typename Getter>
void ReadText(ItemRecordset& db, Getter getter) {
  BSTR text = nullptr;
  (db.*getter)(&text);
  Take(text);
}

// A definition of the current record: the block and the bytes tell the same groups, and the bytes are a valid byte
// form (what the modules and the previews read).
void ReadDefinition(ItemRecordset& db, int definition) {
  using namespace qor::itemdb;
  SAFEARRAY* array = nullptr;
  const int byBytes = db.GetDefinitionBytes(definition, &array);
  std::optional<Groups> groups;
  if (byBytes == kItemDbOk && array != nullptr) {
    LONG high = -1;
    SafeArrayGetUBound(array, 1, &high);
    void* data = nullptr;
    FUZZ_CHECK(SafeArrayAccessData(array, &data) == S_OK);
    groups = DecodeGroups(static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(high + 1));
    SafeArrayUnaccessData(array);
    SafeArrayDestroy(array);
  }
  BSTR block = nullptr;
  const int byBlock = definition == 0   ? db.GetDefinitionA(&block)
                      : definition == 1 ? db.GetDefinitionB(&block)
                      : definition == 2 ? db.GetDefinitionC(&block)
                                        : db.GetDefinitionD(&block);
  if (byBlock == kItemDbOk && block != nullptr) {
    const std::optional<Groups> fromBlock = GroupsOfChain(reinterpret_cast<const resbuf_16*>(block));
    FUZZ_CHECK(groups && fromBlock && *fromBlock == *groups);
  } else if (byBlock == kItemDbOk) {
    FUZZ_CHECK(byBytes == kItemDbOk && (array == nullptr || (groups && groups->empty())));
  }
  SysFreeString(block);
}

// Every field of the current record, as the manager's pages and the modules read them.
void ReadRecord(ItemRecordset& db) {
  int value = 0;
  db.GetRecordId(&value);
  db.GetParentId(&value);
  db.GetType(&value);
  db.GetKind(&value);
  db.GetFlags(&value);
  db.GetIcon(&value);
  db.GetImageIndex(value);
  ReadText(db, &ItemRecordset::GetItemId);
  ReadText(db, &ItemRecordset::GetName);
  ReadText(db, &ItemRecordset::GetComment);
  ReadText(db, &ItemRecordset::GetOwnerCode);
  ReadText(db, &ItemRecordset::GetParameterTable);
  ReadText(db, &ItemRecordset::GetProperties);
  ReadText(db, &ItemRecordset::GetPartList);
  db.LacksWizardRecord();
  for (int definition = 0; definition < 4; ++definition) ReadDefinition(db, definition);
}

struct Walk {
  int records = 0;
  std::vector<int> items;  // record ids of the items read
};

int ReadEach(ItemRecordset* db, void* context) {
  auto& walk = *static_cast<Walk*>(context);
  if (++walk.records > kMaxRecords) return 1;
  ReadRecord(*db);
  int kind = 0, id = 0, records = 0, groups = 0, defined = 0;
  db->GetKind(&kind);
  db->GetRecordId(&id);
  if (kind < 0) {
    db->GetModuleCounts(id, &records, &groups, &defined);
  } else {
    walk.items.push_back(id);
  }
  return 0;
}

int KeepOn(const ItemCodeEntry*, void*) { return 1; }
int KeepOnRange(const ItemRangeEntry*, void*) { return 1; }
int KeepOnCode(const ItemOwnerCodeEntry*, void*) { return 1; }
int AnswerYes(ItemMergeNotice* notice) { return notice->code == 21 ? 0 : 1; }
int GoOn(int code, LONG_PTR, LONG_PTR, void*) { return code == 21 ? 1 : 0; }

// The database-wide values, the code lists, ranges, products and owner codes, and the searches.
void ReadLists(ItemRecordset& db) {
  char code[4] = {};
  BSTR caption = nullptr;
  int value = 0, records = 0, groups = 0, defined = 0;
  db.GetDatabaseDefaults(code, &caption, &value);
  Take(caption);
  FUZZ_CHECK(db.GetDatabaseName() != nullptr);
  db.GetVersion(&value);
  db.GetDatabaseCounts(&records, &groups, &defined);
  db.EnumerateTypes(KeepOnCode, nullptr);
  for (const char* list : {"PROP", "PROD", "MJ", "TYPE", "SQUE", "MQUE"}) {
    db.EnumerateCodeList(list, KeepOn, nullptr, 0);
    db.EnumerateCodeList(list, KeepOn, nullptr, 1);
  }
  db.EnumerateRanges(KeepOnRange, nullptr);
  db.EnumerateProducts(KeepOn, nullptr, 0);
  for (int id = 1; id <= 8; ++id) {
    if (db.GoToCodeRecord(id) == kItemDbOk) {
      ReadText(db, &ItemRecordset::GetCodeText);
      ReadText(db, &ItemRecordset::GetCodeName);
      db.GetCodeNumber(&value);
    }
    if (db.GoToRangeRecord(id) == kItemDbOk) {
      double number = 0;
      ReadText(db, &ItemRecordset::GetRangeTitle);
      db.GetRangeLow(&number);
      db.GetRangeHigh(&number);
      db.GetRangeStatus(&value);
    }
    if (db.GoToProduct(id) == kItemDbOk) {
      ItemProductDate date{};
      double amount = 0;
      db.GetProductId(&value);
      db.GetProductMque(&value);
      db.GetProductUnit(&value);
      ReadText(db, &ItemRecordset::GetProductTable);
      db.GetProductDate(&date);
      db.GetProductAmount(&amount);
      db.NextProduct(1, 0, 0);
    }
  }
  for (int direction = 0; direction < 2; ++direction) {
    int id = 0;
    db.SearchKind0(&id, "a", direction);
    id = 0;
    db.SearchKind1(&id, "a", direction);
    id = 0;
    db.SearchKind2(&id, "a", direction);
    id = 0;
    db.SearchByProperty(&id, "1", 0, direction);
    id = 0;
    db.SearchBySque(&id, "1", 1, direction);
  }
  int steps = 0;
  for (db.MoveFirst(); db.IsEOF() == 0 && steps < kMaxRecords; db.MoveNext()) ++steps;
}

void Find(ItemRecordset& db, const std::string& filter) {
  if (db.FindFirst(filter.c_str()) != kItemDbOk) return;
  for (int found = 1; found < kMaxFound && db.FindNext(filter.c_str()) == kItemDbOk; ++found) {
  }
}

// Every item of the walk as the target holds it after a copy: found by its text ID, and read whole.
int ReadCopies(ItemRecordset* target, void*) {
  BSTR id = nullptr;
  target->GetItemId(&id);
  const std::string itemId = Take(id);
  ReadRecord(*target);
  return 0;
}

// A copy of the empty database made at the start (making one each time costs more than the rest of a run).
void CopyEmpty(const std::string& path) {
  std::filesystem::copy_file(scratch + "empty.qdb", path, std::filesystem::copy_options::overwrite_existing);
}

std::unique_ptr<ItemDatabase> EmptyDatabase(const std::string& path) {
  CopyEmpty(path);
  std::unique_ptr<ItemDatabase> db = ItemDatabase::Open(path, nullptr, OpenMode::ReadWrite);
  FUZZ_CHECK(db);
  return db;
}

// The manager's import: the source's records merged into an empty database, and the items of a mask imported into
// another; the copies read back whole.
void Import(ItemDatabase& source, const std::string& sourcePath) {
  {
    std::unique_ptr<ItemDatabase> target = EmptyDatabase(scratch + "merged.qdb");
    source.MergeItems(target.get(), 0, AnswerYes, nullptr);
    Walk walk;
    target->EnumerateItems(0, ReadCopies, &walk, 1, 1);
  }
  std::unique_ptr<ItemDatabase> target = EmptyDatabase(scratch + "imported.qdb");
  target->ImportByMask("*", sourcePath.c_str(), GoOn, nullptr);
  Walk walk;
  target->EnumerateItems(0, ReadCopies, &walk, 1, 1);
}

// Repair, compression and the colour change of each item's definitions (the maintenance commands).
void Rewrite(ItemDatabase& db, const std::vector<int>& items) {
  int done = 0;
  for (int id : items) {
    if (++done > 20 || db.GoToRecord(id) != kItemDbOk) break;
    for (int definition = 0; definition < 4; ++definition) {
      db.RepairDefinition(definition);
      db.CompressDefinition(definition);
    }
    db.ChangeColour(id, "*", 256, 1);
    db.ChangeColour(id, "LINE", 1, 256);
    for (int definition = 0; definition < 4; ++definition) ReadDefinition(db, definition);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qor::fuzz::UseScratchProfile();
  // The fuzz scripts give the target a temporary folder in memory where the system has one: SQLite syncs the file
  // at every commit.
  scratch = qor::fuzz::ScratchFolder("itemdb");
  qor::itemdb::NewDatabase values;
  values.name = "handed";
  if (scratch.empty() || !ItemDatabase::Create(scratch + "empty.qdb", values, nullptr)) scratch.clear();
  std::atexit([] {
    std::error_code ignored;
    if (!scratch.empty()) std::filesystem::remove_all(scratch, ignored);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (scratch.empty()) return 0;
  const std::string path = scratch + "handed.qdb";
  CopyEmpty(path);
  Input in(data, size);
  const std::string filter = WriteRows(path, in);

  std::unique_ptr<ItemDatabase> db = ItemDatabase::Open(path, nullptr, OpenMode::ReadWrite);
  if (!db) return 0;  // another password, or no row of the database's values
  ReadLists(*db);
  Walk walk;
  db->EnumerateItems(0, ReadEach, &walk, 1, 0);
  Import(*db, path);
  Find(*db, filter);
  Rewrite(*db, walk.items);
  char report[256];
  db->Maintenance(report);
  FUZZ_CHECK(std::memchr(report, '\0', sizeof report) != nullptr);
  return 0;
}
