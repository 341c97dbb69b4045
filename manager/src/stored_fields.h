// A page's store of the fields of the record the sheet has opened for editing (Edit reads the record afresh, so the
// getters give what the record holds now, whoever stored it). Several managers may have one database open: a page
// writes a field only when the user changed it on the page, and only while the record still holds the value the
// page loaded (or already holds the user's). A field the user left alone keeps whatever the record holds now, and a
// field another program stored since the page loaded it is never overwritten: the store fails, and
// ChangedElsewhere() tells the sheet why, which then rolls the whole store back and tells the user.
#pragma once

#include <optional>
#include <string>

#include "bstr_text.h"
#include "host_api/item_recordset.h"

namespace qor::manager {

class StoredFields {
 public:
  // A store begins: nothing was found changed elsewhere yet.
  void Begin() { m_changedElsewhere = false; }
  // Whether the last store failed because the record held another value than the page loaded.
  bool ChangedElsewhere() const { return m_changedElsewhere; }

  // Writes `edited` (the page's value) when it differs from `loaded`. `read` gives the record's value now (nullopt:
  // the database failed), `write` writes a value (false: the database refused it). True when nothing was to be
  // written, when the record already holds `edited`, or when it was written; false otherwise.
  template <typename T, typename Read, typename Write>
  bool Store(const T& loaded, const T& edited, Read read, Write write) {
    if (edited == loaded) return true;
    const std::optional<T> now = read();
    if (!now) return false;
    if (*now == edited) return true;
    if (*now != loaded) {
      m_changedElsewhere = true;
      return false;
    }
    return write(edited);
  }

 private:
  bool m_changedElsewhere = false;
};

// A reader of a text field for StoredFields::Store: the getter's bytes, nullopt when it fails.
template <typename Getter>
auto ReadText(ItemRecordset& database, Getter get) {
  return [&database, get]() -> std::optional<std::string> {
    BSTR text = nullptr;
    const int failed = (database.*get)(&text);
    std::string bytes = TakeBstr(text);
    if (failed != 0) return std::nullopt;
    return bytes;
  };
}

// A reader of a number field for StoredFields::Store.
template <typename Getter>
auto ReadNumber(ItemRecordset& database, Getter get) {
  return [&database, get]() -> std::optional<int> {
    int value = 0;
    if ((database.*get)(&value) != 0) return std::nullopt;
    return value;
  };
}

// A writer of a text or number field for StoredFields::Store.
template <typename Setter>
auto WriteText(ItemRecordset& database, Setter set) {
  return [&database, set](const std::string& text) { return (database.*set)(text.c_str()) == 0; };
}
template <typename Setter>
auto WriteNumber(ItemRecordset& database, Setter set) {
  return [&database, set](int value) { return (database.*set)(value) == 0; };
}

}  // namespace qor::manager
