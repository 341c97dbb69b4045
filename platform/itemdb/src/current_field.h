// Handing a field of the current record, code list entry, range or product out to the caller.
#pragma once

#include "item_database.h"
#include "texts.h"

namespace qor::itemdb {

template <typename Row>
int ItemDatabase::GetCurrentText(BSTR* out, CurrentOf<Row> current, std::string Row::*field) {
  if (!ClearOut(out)) return kItemDbInvalidArgument;
  return Guard([&]() -> int {
    const Row* row = (this->*current)();
    if (row == nullptr) return kItemDbNoCurrent;
    return HandOut(out, row->*field) ? kItemDbOk : kItemDbFailed;
  });
}

template <typename Row, typename Value>
int ItemDatabase::GetCurrentValue(Value* out, CurrentOf<Row> current, Value Row::*field) {
  if (out == nullptr) return kItemDbInvalidArgument;
  return Guard([&]() -> int {
    const Row* row = (this->*current)();
    if (row == nullptr) return kItemDbNoCurrent;
    *out = row->*field;
    return kItemDbOk;
  });
}

}  // namespace qor::itemdb
