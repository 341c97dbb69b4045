// What a database file holds after a run of qorMGR, read through the database library as another program would:
// its groups and items as rows of text, in the library's order, for comparing before and after.
#pragma once

#include <string>
#include <vector>

#include "bstr_text.h"
#include "host_api/item_recordset.h"
#include "win/module.h"

namespace qor::test {

// The rows of the database file: "group <name>" for each group, then "item <ID> <name> | <comment>" for each
// item; empty when the file does not open (read only, no password).
inline std::vector<std::string> DatabaseRows(const std::string& path) {
  std::vector<std::string> rows;
  HMODULE library = ::LoadLibraryA("qorDBase.dll");
  if (library == nullptr) return rows;
  auto open = reinterpret_cast<Qor7rsNewBFn>(::GetProcAddress(library, "qor7rs_new_b"));
  auto close = reinterpret_cast<Qor7rsDeleteFn>(::GetProcAddress(library, "qor7rs_delete"));
  if (ItemRecordset* db = open(path.c_str(), nullptr, 1, 256)) {
    for (int found = db->FindFirst("Kind < 0"); found == 0; found = db->FindNext("Kind < 0")) {
      BSTR name = nullptr;
      db->GetName(&name);
      rows.push_back("group " + manager::TakeBstr(name));
    }
    const char* items = "ID LIKE \"*\"";
    for (int found = db->FindFirst(items); found == 0; found = db->FindNext(items)) {
      BSTR id = nullptr, name = nullptr, comment = nullptr;
      db->GetItemId(&id);
      db->GetName(&name);
      db->GetComment(&comment);
      rows.push_back("item " + manager::TakeBstr(id) + " " + manager::TakeBstr(name) + " | " +
                     manager::TakeBstr(comment));
    }
    close(db);
  }
  ::FreeLibrary(library);
  return rows;
}

// The item rows only.
inline std::vector<std::string> ItemRows(const std::string& path) {
  std::vector<std::string> items;
  for (const std::string& row : DatabaseRows(path)) {
    if (row.rfind("item ", 0) == 0) items.push_back(row);
  }
  return items;
}

}  // namespace qor::test

namespace qor::test {

// A database file opened for writing through the database library, as another program holds it; freed with the
// object. `Hold` begins a transaction and writes in it, so that the file stays locked for writing until `Let`.
class HeldDatabase {
 public:
  explicit HeldDatabase(const std::string& path) : library_(::LoadLibraryA("qorDBase.dll")) {
    if (library_ == nullptr) return;
    auto open = reinterpret_cast<Qor7rsNewBFn>(::GetProcAddress(library_, "qor7rs_new_b"));
    db_ = open(path.c_str(), nullptr, 0, 256);
  }
  ~HeldDatabase() {
    if (db_ != nullptr) reinterpret_cast<Qor7rsDeleteFn>(::GetProcAddress(library_, "qor7rs_delete"))(db_);
    if (library_ != nullptr) ::FreeLibrary(library_);
  }
  HeldDatabase(const HeldDatabase&) = delete;
  HeldDatabase& operator=(const HeldDatabase&) = delete;

  ItemRecordset* get() const { return db_; }
  // Every item's name with the prefix before it.
  void RenameItems(const std::string& prefix) {
    std::vector<int> ids;
    const char* items = "ID LIKE \"*\"";
    for (int found = db_->FindFirst(items); found == 0; found = db_->FindNext(items)) {
      int id = 0;
      db_->GetRecordId(&id);
      ids.push_back(id);
    }
    for (int id : ids) {
      BSTR name = nullptr;
      db_->GoToRecord(id);
      db_->GetName(&name);
      db_->Edit(kItemTableItem);
      db_->SetName((prefix + manager::TakeBstr(name)).c_str());
      db_->Update(kItemTableItem);
    }
  }
  // A write in an open transaction: the file is locked for writing.
  bool Hold() {
    if (db_->BeginTrans() != 0) return false;
    int version = 0;
    db_->GetVersion(&version);
    return db_->SetVersion(version) == 0;
  }
  void Let() { db_->Rollback(); }

 private:
  HMODULE library_;
  ItemRecordset* db_ = nullptr;
};

}  // namespace qor::test
