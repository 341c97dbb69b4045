// What a database file holds after a run of qorMGR, read through the database library as another program would:
// its groups and items, or all it holds, as rows of text in the library's order, for comparing before and after;
// and the other programs that hold such a file while qorMGR runs (for writing, or for reading too).
#pragma once

#include <sqlite3.h>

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

// Everything a database file holds that the manager can change, as rows of text for comparing before and after: its
// own values, every record with its fields, definitions, parameter and property texts, part list and product
// records, the code lists and the ranges; empty when the file does not open.
inline std::vector<std::string> DatabaseContents(const std::string& path) {
  std::vector<std::string> rows;
  HMODULE library = ::LoadLibraryA("qorDBase.dll");
  if (library == nullptr) return rows;
  auto open = reinterpret_cast<Qor7rsNewBFn>(::GetProcAddress(library, "qor7rs_new_b"));
  auto close = reinterpret_cast<Qor7rsDeleteFn>(::GetProcAddress(library, "qor7rs_delete"));
  ItemRecordset* db = open(path.c_str(), nullptr, 1, 256);
  if (db == nullptr) {
    ::FreeLibrary(library);
    return rows;
  }
  const auto text = [](int result, BSTR value) {
    std::string bytes = manager::TakeBstr(value);
    return result == 0 ? bytes : "(error " + std::to_string(result) + ")";
  };
  char code[4] = {};
  BSTR caption = nullptr;
  int icon = 0;
  int version = 0;
  db->GetVersion(&version);
  const int defaults = db->GetDatabaseDefaults(code, &caption, &icon);
  rows.push_back("database " + std::string(code, 4) + " " + text(defaults, caption) + " icon " + std::to_string(icon) +
                 " version " + std::to_string(version));
  struct Listed {
    std::vector<std::string>* rows;
    std::string prefix;
  };
  std::vector<int> productCodes;
  for (const char* list : {"PROP", "PROD", "MJ", "TYPE", "SQUE", "MQUE"}) {
    Listed listed{&rows, std::string("code ") + list + " "};
    db->EnumerateCodeList(
        list,
        [](const ItemCodeEntry* entry, void* into) {
          auto* l = static_cast<Listed*>(into);
          l->rows->push_back(l->prefix + std::to_string(entry->id) + " " + std::to_string(entry->number) + " " +
                             (entry->code != nullptr ? entry->code : "") + " | " +
                             (entry->text != nullptr ? entry->text : ""));
          return 1;
        },
        &listed, 0);
  }
  db->EnumerateCodeList(
      "PROD",
      [](const ItemCodeEntry* entry, void* codes) {
        static_cast<std::vector<int>*>(codes)->push_back(entry->id);
        return 1;
      },
      &productCodes, 0);
  db->EnumerateRanges(
      [](const ItemRangeEntry* entry, void* into) {
        static_cast<std::vector<std::string>*>(into)->push_back(
            "range " + std::to_string(entry->id) + " " + (entry->title != nullptr ? entry->title : "") + " " +
            std::to_string(entry->low) + ".." + std::to_string(entry->high) + " " + std::to_string(entry->status) +
            " | " + (entry->comment != nullptr ? entry->comment : ""));
        return 1;
      },
      &rows);
  std::vector<int> records;
  for (int moved = db->MoveFirst(); moved == 0 && db->IsEOF() == 0; moved = db->MoveNext()) {
    int id = 0;
    db->GetRecordId(&id);
    records.push_back(id);
  }
  for (int id : records) {
    if (db->GoToRecord(id) != 0) continue;
    int parent = 0, kind = 0, type = 0, flags = 0, recordIcon = 0;
    db->GetParentId(&parent);
    db->GetKind(&kind);
    db->GetType(&type);
    db->GetFlags(&flags);
    db->GetIcon(&recordIcon);
    BSTR value = nullptr;
    std::string row = "record " + std::to_string(id) + " in " + std::to_string(parent) + " kind " +
                      std::to_string(kind) + " type " + std::to_string(type) + " flags " + std::to_string(flags) +
                      " icon " + std::to_string(recordIcon);
    int result = db->GetItemId(&value);
    row += " id " + text(result, value);
    result = db->GetName(&value);
    row += " name " + text(result, value);
    result = db->GetOwnerCode(&value);
    row += " owner " + text(result, value);
    result = db->GetComment(&value);
    row += " comment " + text(result, value);
    rows.push_back(row);
    if (kind < 0) continue;
    result = db->GetParameterTable(&value);
    rows.push_back("  parameters " + text(result, value));
    result = db->GetProperties(&value);
    rows.push_back("  properties " + text(result, value));
    result = db->GetPartList(&value);
    rows.push_back("  part list " + text(result, value));
    for (int slot = 0; slot < 4; ++slot) {
      SAFEARRAY* bytes = nullptr;
      result = db->GetDefinitionBytes(slot, &bytes);
      std::string definition = "  definition " + std::to_string(slot) + " ";
      if (result != 0) {
        definition += "(error " + std::to_string(result) + ")";
      } else if (bytes != nullptr) {
        void* data = nullptr;
        if (SafeArrayAccessData(bytes, &data) == S_OK) {
          definition.append(static_cast<const char*>(data), bytes->rgsabound[0].cElements);
          SafeArrayUnaccessData(bytes);
        }
      }
      if (bytes != nullptr) SafeArrayDestroy(bytes);
      rows.push_back(definition);
    }
    for (int productCode : productCodes) {
      for (int next = 0; db->NextProduct(next, productCode, id) == 0; next = 1) {
        int product = 0, unit = 0, mque = 0;
        double amount = 0;
        ItemProductDate date{};
        db->GetProductId(&product);
        db->GetProductUnit(&unit);
        db->GetProductMque(&mque);
        db->GetProductAmount(&amount);
        db->GetProductDate(&date);
        result = db->GetProductTable(&value);
        rows.push_back("  product " + std::to_string(product) + " code " + std::to_string(productCode) + " unit " +
                       std::to_string(unit) + " mque " + std::to_string(mque) + " amount " + std::to_string(amount) +
                       " date " + std::to_string(date.date) + "/" + std::to_string(date.status) + " table " +
                       text(result, value));
      }
    }
  }
  close(db);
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

// Another program holding the file in a transaction of its own, begun by the SQL given, until Let or until the
// object goes.
class HoldingProgram {
 public:
  HoldingProgram(const std::string& path, const char* begin) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
      held_ = sqlite3_exec(db_, begin, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
  }
  ~HoldingProgram() {
    Let();
    sqlite3_close(db_);
  }
  HoldingProgram(const HoldingProgram&) = delete;
  HoldingProgram& operator=(const HoldingProgram&) = delete;
  bool held() const { return held_; }
  void Let() {
    if (held_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    held_ = false;
  }

 private:
  sqlite3* db_ = nullptr;
  bool held_ = false;
};

// Another program writing to the file with its lock taken for reading too (as a long transaction holds it once it
// writes more than its cache keeps, a peer's import of many items): neither reads nor writes reach the file until
// Let, or until the object goes.
struct ExclusiveWriter : HoldingProgram {
  explicit ExclusiveWriter(const std::string& path) : HoldingProgram(path, "BEGIN EXCLUSIVE") {}
};

// Another program reading the file in a transaction: a writer's commit waits for it.
struct Reader : HoldingProgram {
  explicit Reader(const std::string& path) : HoldingProgram(path, "BEGIN; SELECT count(*) FROM records") {}
};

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
