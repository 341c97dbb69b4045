// A sample item database made big: its items again and again (each copy under its original's group, with a text ID
// and name of its own and the original's definitions), as a user's catalogue of thousands of items is, so that a copy
// of it outgrows SQLite's cache and writes into its target before its commit. Header only; the caller links SQLite.
#pragma once

#include <sqlite3.h>

#include <string>

namespace qor::test {

// Adds `copies` copies of every item of the database file; true when they were stored.
inline bool MultiplyItems(const std::string& path, int copies) {
  const std::string sql =
      "PRAGMA foreign_keys = ON; BEGIN; "
      "CREATE TEMP TABLE n AS WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < " +
      std::to_string(copies) +
      ") SELECT i FROM c; "
      "INSERT INTO records (id, parent_id, position, kind, type, item_id, name, comment, owner_code, icon, flags, "
      "parameters) SELECT r.id + 100000 * n.i, r.parent_id, r.position + 1000 * n.i, r.kind, r.type, "
      "r.item_id || '-' || n.i, r.name || ' ' || n.i, r.comment, r.owner_code, r.icon, r.flags, r.parameters "
      "FROM records r, n WHERE r.kind >= 0; "
      "INSERT INTO definitions (record_id, slot, groups) SELECT d.record_id + 100000 * n.i, d.slot, d.groups "
      "FROM definitions d JOIN records r ON r.id = d.record_id AND r.kind >= 0 AND r.id < 100000, n; "
      "COMMIT";
  sqlite3* db = nullptr;
  const bool made = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return made;
}

}  // namespace qor::test
