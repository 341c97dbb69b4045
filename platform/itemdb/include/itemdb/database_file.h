// A new item database file of the library's format with its database-wide values, and an existing one opened, for a
// program that links the library's code (the sample builder, samples/itemdb, and the tests). Everything else opens and
// makes database files through the library's exports (qor7rs_new_b, qor7rs_new_c) and works on them through
// ItemRecordset (host_api/item_recordset.h); definitions go in and out in their byte form (itemdb/definition_codec.h).
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "host_api/item_recordset.h"

namespace qor::itemdb {

using OwnerCode = std::array<char, 4>;

// The values a new database file starts with.
struct NewDatabase {
  std::string name;     // Windows-1250
  std::string caption;  // the database's text: the caption of the tree's root
  OwnerCode ownerCode{};
  int defaultIcon = -1;
  int version = 1;
  int disciplineIcons = 0;              // first icon id of the discipline (5000, 6000, 7000, 8000), 0 for none
  std::optional<std::string> password;  // none: the file opens without one
};

// Ends the use of a database object (its Release frees it).
struct ReleaseRecordset {
  void operator()(ItemRecordset* database) const { database->Release(); }
};
using RecordsetPtr = std::unique_ptr<ItemRecordset, ReleaseRecordset>;

// Makes the file at `hostPath` with these values and opens it for reading and writing; null, with the reason in
// `error` (when given), when the file exists or cannot be made or opened.
RecordsetPtr MakeDatabaseFile(const std::string& hostPath, const NewDatabase& values, std::string* error);

enum class OpenMode { ReadWrite, ReadOnly };

// Opens a database file of the library's format that has no password, as qor7rs_new_b does; null when the file is
// missing, is no database of ours, asks for a password, or cannot be opened for writing in ReadWrite mode.
RecordsetPtr OpenDatabaseFile(const std::string& hostPath, OpenMode mode);

}  // namespace qor::itemdb
