/*
 * Defines the table layout of an item database, tells whether a file has it, and supplies the text
 * functions for SQL. One script is the source of the layout: CreateSchema runs it on an empty
 * file, and the queries LayoutOf tests a file with are derived from the same script run in memory.
 * The SQL functions take their arguments from SQLite, turn the texts into Windows-1250 and pass
 * them to the matchers. They belong to a connection, so RegisterFunctions has to run on it before
 * a statement naming them is prepared.
 */
#include "schema.h"

#include <string>
#include <vector>

#include "like_pattern.h"
#include "win/codepage.h"

namespace qor::itemdb {

// An exact, case-sensitive comparison by content: "PROP" is a list, "prop" is not. The CHECK on
// code_lists.list repeats the same six names, so both places have to change together.
bool IsCodeList(std::string_view name) {
  for (const char* list : kCodeLists) {
    if (name == list) return true;
  }
  return false;
}

namespace {

// A column added here makes LayoutOf answer kOther for files of the same version that lack it, so
// such a change goes with kSchemaVersion. SQLite applies the REFERENCES clauses only on a
// connection with foreign_keys on. Then deleting a code list entry deletes the products that name
// it as code_id, but is refused while a product names it as unit_id or mque_id. Many records may
// have a NULL item_id, since UNIQUE treats NULLs as distinct.
constexpr const char* kTables = R"sql(
CREATE TABLE database_info (
  id               INTEGER PRIMARY KEY CHECK (id = 1),
  name             TEXT NOT NULL,
  caption          TEXT NOT NULL,
  owner_code       BLOB NOT NULL,
  default_icon     INTEGER NOT NULL DEFAULT -1,
  version          INTEGER NOT NULL DEFAULT 1 CHECK (version BETWEEN 1 AND 99),
  discipline_icons INTEGER NOT NULL DEFAULT 0,
  password         TEXT
);
CREATE TABLE records (
  id         INTEGER PRIMARY KEY CHECK (id > 0),
  parent_id  INTEGER REFERENCES records(id) ON DELETE CASCADE,
  position   INTEGER NOT NULL,
  kind       INTEGER NOT NULL,
  type       INTEGER NOT NULL,
  item_id    TEXT COLLATE NOCASE UNIQUE,
  name       TEXT NOT NULL,
  comment    TEXT NOT NULL DEFAULT '',
  owner_code BLOB NOT NULL,
  icon       INTEGER NOT NULL,
  flags      INTEGER NOT NULL DEFAULT 0,
  parameters TEXT NOT NULL DEFAULT ''
);
CREATE INDEX records_by_parent ON records(parent_id, position);
CREATE TABLE definitions (
  record_id INTEGER NOT NULL REFERENCES records(id) ON DELETE CASCADE,
  slot      INTEGER NOT NULL CHECK (slot BETWEEN 0 AND 3),
  groups    BLOB NOT NULL,
  PRIMARY KEY (record_id, slot)
) WITHOUT ROWID;
CREATE TABLE properties (
  record_id INTEGER NOT NULL REFERENCES records(id) ON DELETE CASCADE,
  position  INTEGER NOT NULL CHECK (position >= 0),
  value     TEXT NOT NULL,
  PRIMARY KEY (record_id, position)
) WITHOUT ROWID;
CREATE TABLE wizard_records (
  record_id INTEGER PRIMARY KEY REFERENCES records(id) ON DELETE CASCADE,
  part_list TEXT NOT NULL DEFAULT ''
);
CREATE TABLE code_lists (
  id     INTEGER PRIMARY KEY CHECK (id > 0),
  list   TEXT NOT NULL CHECK (list IN ('PROP', 'PROD', 'MJ', 'TYPE', 'SQUE', 'MQUE')),
  number INTEGER NOT NULL DEFAULT 0,
  code   TEXT NOT NULL DEFAULT '',
  name   TEXT NOT NULL DEFAULT ''
);
CREATE INDEX code_lists_by_list ON code_lists(list, id);
CREATE TABLE ranges (
  id      INTEGER PRIMARY KEY CHECK (id > 0),
  title   TEXT NOT NULL DEFAULT '',
  low     REAL NOT NULL DEFAULT 0,
  high    REAL NOT NULL DEFAULT 0,
  status  INTEGER NOT NULL DEFAULT 0,
  comment TEXT NOT NULL DEFAULT ''
);
CREATE TABLE products (
  id          INTEGER PRIMARY KEY CHECK (id > 0),
  record_id   INTEGER NOT NULL REFERENCES records(id) ON DELETE CASCADE,
  code_id     INTEGER NOT NULL REFERENCES code_lists(id) ON DELETE CASCADE,
  unit_id     INTEGER NOT NULL REFERENCES code_lists(id),
  mque_id     INTEGER REFERENCES code_lists(id),
  date        REAL NOT NULL DEFAULT 0,
  date_status INTEGER NOT NULL DEFAULT 0,
  amount      REAL NOT NULL DEFAULT 0,
  table_text  TEXT NOT NULL DEFAULT ''
);
CREATE INDEX products_by_item ON products(record_id, code_id, id);
CREATE INDEX products_by_unit ON products(unit_id);
CREATE INDEX products_by_mque ON products(mque_id);
CREATE TABLE owner_codes (
  code BLOB PRIMARY KEY,
  name TEXT NOT NULL DEFAULT ''
);
)sql";

// The text is fetched before its size, because fetching may convert the value and the size must be
// that of the converted text. NULL comes back as an empty string, so a caller that must tell the
// two apart tests the type first.
std::string Windows1250(sqlite3_value* value) {
  const unsigned char* text = sqlite3_value_text(value);
  if (text == nullptr) return {};
  return win::FromUtf8(
      std::string_view(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_value_bytes(value))));
}

// The result of a two-text function: 0 when either value is NULL, else whether the texts (as Windows-1250) match.
void CompareTexts(sqlite3_context* context, sqlite3_value** args, bool (*match)(std::string_view, std::string_view)) {
  // Tested before the conversion, which would make NULL an empty text: qor_equal(NULL, '') has to
  // be 0. As the answer is 0 and not NULL, NOT qor_equal(NULL, 'x') is true, unlike the same test
  // with the SQL operator.
  if (sqlite3_value_type(args[0]) == SQLITE_NULL || sqlite3_value_type(args[1]) == SQLITE_NULL) {
    sqlite3_result_int(context, 0);
    return;
  }
  sqlite3_result_int(context, match(Windows1250(args[0]), Windows1250(args[1])) ? 1 : 0);
}

// The argument count goes unread in these callbacks, because each is registered for a fixed number
// of arguments.
void Like(sqlite3_context* context, int, sqlite3_value** args) { CompareTexts(context, args, LikeMatch); }
void Equal(sqlite3_context* context, int, sqlite3_value** args) { CompareTexts(context, args, win::EqualNoCase); }
void Contains(sqlite3_context* context, int, sqlite3_value** args) { CompareTexts(context, args, ContainsNoCase); }

// A product table: cells each ended by CR, rows joined by LF. True when a cell of the column holds the needle.
void CellContains(sqlite3_context* context, int, sqlite3_value** args) {
  std::string table = Windows1250(args[0]);
  // Columns count from 0, as cell does; a negative or too large column finds nothing.
  int column = sqlite3_value_int(args[1]);
  std::string needle = Windows1250(args[2]);
  bool found = false;
  int cell = 0;
  std::size_t start = 0;
  // Runs one step past the last character and treats the end as an LF, so that a last cell without
  // its CR is tested too.
  for (std::size_t i = 0; i <= table.size() && !found; ++i) {
    bool end = i == table.size();
    char c = end ? '\n' : table[i];
    if (c == '\r' || c == '\n') {
      // A CR ends a cell even when it is empty; an LF or the end does so only when text stands
      // before it. In "a\rb\r\nc\r" with column 1, "b" is tested at index 3. The LF at 4 and the
      // end at 7 find nothing since start, so the second row gets no empty cell in column 1.
      if ((c == '\r' || i > start) && cell == column &&
          ContainsNoCase(std::string_view(table).substr(start, i - start), needle)) {
        found = true;
      }
      if (c == '\r') ++cell;
      if (c == '\n') cell = 0;
      start = i + 1;
    }
  }
  sqlite3_result_int(context, found ? 1 : 0);
}

}  // namespace

// Begins no transaction of its own: if a statement fails, the tables made before it stay, unless
// the caller has a transaction open to roll back.
void CreateSchema(Connection& db) {
  db.Exec(kTables);
  // The two numbers LayoutOf reads first are written last, so a new file whose tables were not all
  // made does not pass for one of ours.
  db.Exec(("PRAGMA application_id = " + std::to_string(kApplicationId) +
           "; PRAGMA user_version = " + std::to_string(kSchemaVersion))
              .c_str());
}

namespace {

// A query per table of the layout that reads every column of it, made once from the layout itself (in an empty
// database in memory). Bracketed names: a double-quoted name that names no column would be taken for a text.
const std::vector<std::string>& LayoutQueries() {
  // Built at the first call and kept; if building throws, the next call tries again. For the table
  // ranges it makes "SELECT [id], [title], [low], [high], [status], [comment] FROM [ranges] LIMIT
  // 0".
  static const std::vector<std::string> queries = [] {
    std::vector<std::string> made;
    Connection layout(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    CreateSchema(layout);
    // Declared after layout and so destroyed before it, while the connection is still there to
    // take the statement back.
    auto tables = layout.Prepare("SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name");
    while (tables.Step()) {
      const std::string table = tables.Text(0);
      std::string columns;
      auto info = layout.Prepare(("SELECT name FROM pragma_table_info('" + table + "')").c_str());
      while (info.Step()) columns += (columns.empty() ? "[" : ", [") + info.Text(0) + "]";
      made.push_back("SELECT " + columns + " FROM [" + table + "] LIMIT 0");
    }
    return made;
  }();
  return queries;
}

// Whether the file has every table of the layout with every column: a query of a table or column the file lacks
// does not compile (SQLITE_ERROR). Any other failure (a file another connection holds, one that cannot be read) is
// no answer either way: it goes on to the caller.
bool HasEveryTable(Connection& db) {
  // Preparing compiles a query without running it, so no rows are read. Extra tables or columns in
  // the file go unnoticed, and so do differing types and constraints.
  for (const std::string& query : LayoutQueries()) {
    try {
      db.Prepare(query.c_str());
    } catch (const SqlError& e) {
      if (e.code() != SQLITE_ERROR) throw;
      return false;
    }
  }
  return true;
}

}  // namespace

// Goes from the cheapest test to the dearest, each relying on the one before. With kSchemaVersion
// 1, a file of version 2 is kNewer whatever its tables are, and one of version 0 is kOther.
Layout LayoutOf(Connection& db) {
  auto id = db.Prepare("PRAGMA application_id");
  if (!id.Step() || id.Int(0) != kApplicationId) return Layout::kOther;
  auto version = db.Prepare("PRAGMA user_version");
  if (!version.Step()) return Layout::kOther;
  if (version.Int(0) > kSchemaVersion) return Layout::kNewer;
  if (version.Int(0) != kSchemaVersion || !HasEveryTable(db)) return Layout::kOther;
  // Can be prepared because HasEveryTable has found the table. Its CHECK (id = 1) allows one row
  // at most, so this turns away a file where that row was never written.
  auto info = db.Prepare("SELECT count(*) FROM database_info");
  return info.Step() && info.Int(0) == 1 ? Layout::kOurs : Layout::kOther;
}

void RegisterFunctions(Connection& db) {
  // SQLITE_DETERMINISTIC promises the same result for the same arguments, which lets SQLite save
  // calls; a function that read a table or a changing setting would break it.
  const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
  db.Check(sqlite3_create_function_v2(db.handle(), "qor_like", 2, flags, nullptr, Like, nullptr, nullptr, nullptr));
  db.Check(sqlite3_create_function_v2(db.handle(), "qor_equal", 2, flags, nullptr, Equal, nullptr, nullptr, nullptr));
  db.Check(
      sqlite3_create_function_v2(db.handle(), "qor_contains", 2, flags, nullptr, Contains, nullptr, nullptr, nullptr));
  // The count given here must cover the arguments the callback reads: CellContains goes up to
  // args[2].
  db.Check(sqlite3_create_function_v2(db.handle(), "qor_cell_contains", 3, flags, nullptr, CellContains, nullptr,
                                      nullptr, nullptr));
}

}  // namespace qor::itemdb
