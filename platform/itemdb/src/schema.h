// The tables of an item database file and the SQL functions its queries use. The README describes the tables.
#pragma once

#include "sqlite_db.h"

namespace qor::itemdb {

// "QDB1": the application id every file of ours carries, and the layout version of its tables.
constexpr int kApplicationId = 0x51444231;
constexpr int kSchemaVersion = 1;

// The code lists a database keeps.
constexpr const char* kCodeLists[] = {"PROP", "PROD", "MJ", "TYPE", "SQUE", "MQUE"};
bool IsCodeList(std::string_view name);

// Makes the tables in an empty file.
void CreateSchema(Connection& db);
// What a file is to this library (reads the file: throws SqlError for a file that is no database at all).
enum class Layout {
  kOurs,   // one of ours, of this layout, with every table and column of it
  kNewer,  // one of ours, of a layout version newer than this library's (made by a newer version of the program)
  kOther,  // no item database of ours, or one that lacks a table or column
};
Layout LayoutOf(Connection& db);
// Registers qor_like(text, pattern), qor_equal(a, b), qor_contains(text, needle) and
// qor_cell_contains(table, column, needle) on the connection. Their arguments are texts as stored (UTF-8);
// they compare as the Windows-1250 texts do, without regard to case.
void RegisterFunctions(Connection& db);

}  // namespace qor::itemdb
