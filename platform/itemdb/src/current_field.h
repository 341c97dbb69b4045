// The current record, code list entry, range or product: loading it, and handing its fields out to the caller.
#pragma once

#include "item_database.h"
#include "texts.h"

namespace qor::itemdb {

// The stored row of the current id, loaded into the scratch row. Null when none is current, and when the row is gone
// (which leaves none current).
template <typename Row, typename Load>
const Row* LoadCurrent(int& current, Row& scratch, Load load) {
  if (current == 0) return nullptr;
  std::optional<Row> row = load(current);
  if (!row) {
    current = 0;
    return nullptr;
  }
  scratch = std::move(*row);
  return &scratch;
}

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
