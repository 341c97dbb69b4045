// What a database file holds after a run of qorMGR, read through the database library as another program would:
// its groups and items as rows of text, in the library's order, for comparing before and after.
#pragma once

#include <string>
#include <vector>

#include "bstr_text.h"
#include "scene/item_recordset.h"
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
