// A page of an SQLite file spoiled as a disk error spoils it: overwritten with zeros, so that SQLite reports it
// ("Page n: btreeInitPage() returns error code 11") when a read passes it. The page is the leaf of a table's b-tree
// that holds a given row, found by walking the tree from its root as the file format lays it out:
//  - the file's header gives the page size (offset 16, two bytes big-endian; 1 stands for 65536); page 1 carries the
//    100-byte file header before its own;
//  - a page's header starts with its type: 0x05 an interior page of a table, 0x0D a leaf; an interior page's header
//    holds its cell count (offset 3, two bytes) and its right-most child (offset 8, four bytes), and is followed by
//    the cells' offsets (two bytes each); an interior cell is its left child (four bytes) and the largest row id
//    under it (a varint).
// With it, items added to a group as another tool adds them, so that a table spans many pages. Headers only; the
// caller links SQLite.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace qor::test {

namespace damaged_page_detail {

inline std::uint32_t BigEndian(const std::string& bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int i = 0; i < width; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

inline std::int64_t Varint(const std::string& bytes, std::size_t at) {
  std::int64_t value = 0;
  for (int i = 0; i < 9; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[at + i]);
    if (i == 8) return (value << 8) | byte;
    value = (value << 7) | (byte & 0x7F);
    if ((byte & 0x80) == 0) break;
  }
  return value;
}

}  // namespace damaged_page_detail

// Adds `count` items to the group of the closed item database file, as another tool would (SQL): record ids,
// positions and text IDs "VPH0001-0001" on from `firstId`, each with a comment of 200 bytes, so that the records
// table spans many pages. The reason when the file does not take them; empty when it did.
inline std::string AddPlainItems(const std::string& path, int group, int firstId, int count) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return "the file does not open";
  }
  const std::string sql =
      "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < " + std::to_string(count) +
      ") INSERT INTO records (id, parent_id, position, kind, type, item_id, name, comment, owner_code, icon, flags) "
      "SELECT " + std::to_string(firstId) + " + i, " + std::to_string(group) + ", " + std::to_string(firstId) +
      " + i, 0, 387, printf('VPH0001-%04d', i + 1), printf('Plain duct %d', i + 1), hex(zeroblob(100)), "
      "X'56504800', 7002, 0 FROM n";
  char* error = nullptr;
  const int result = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  std::string why = result == SQLITE_OK ? "" : (error != nullptr ? error : "the items were not added");
  sqlite3_free(error);
  sqlite3_close(db);
  return why;
}

// Zeroes the leaf page of `table` that holds the row `rowid`; the page's number, or 0 when the file or the table
// cannot be read (the file is then left as it was). The file must not be open in a connection that writes it.
inline std::uint32_t ZeroPageHoldingRow(const std::string& path, const std::string& table, std::int64_t rowid) {
  using damaged_page_detail::BigEndian;
  using damaged_page_detail::Varint;
  std::uint32_t root = 0;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* find = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE type = 'table' AND name = ?1", -1, &find,
                           nullptr) == SQLITE_OK) {
      sqlite3_bind_text(find, 1, table.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(find) == SQLITE_ROW) root = static_cast<std::uint32_t>(sqlite3_column_int(find, 0));
    }
    sqlite3_finalize(find);
  }
  sqlite3_close(db);
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  std::string header(100, '\0');
  if (root == 0 || !file.read(header.data(), 100)) return 0;
  std::uint32_t pageSize = BigEndian(header, 16, 2);
  if (pageSize == 1) pageSize = 65536;
  std::string page(pageSize, '\0');
  for (std::uint32_t number = root; number != 0;) {
    file.seekg(static_cast<std::streamoff>(number - 1) * pageSize);
    if (!file.read(page.data(), pageSize)) return 0;
    const std::size_t head = number == 1 ? 100 : 0;
    const auto type = static_cast<unsigned char>(page[head]);
    if (type == 0x0D) {
      file.clear();
      file.seekp(static_cast<std::streamoff>(number - 1) * pageSize);
      const std::string zeros(pageSize, '\0');
      return file.write(zeros.data(), pageSize) ? number : 0;
    }
    if (type != 0x05) return 0;
    const std::uint32_t cells = BigEndian(page, head + 3, 2);
    std::uint32_t next = BigEndian(page, head + 8, 4);  // the right-most child, unless a cell's range holds the row
    for (std::uint32_t cell = 0; cell < cells; ++cell) {
      const std::size_t at = BigEndian(page, head + 12 + 2 * cell, 2);
      if (rowid <= Varint(page, at + 4)) {
        next = BigEndian(page, at, 4);
        break;
      }
    }
    number = next;
  }
  return 0;
}

}  // namespace qor::test
