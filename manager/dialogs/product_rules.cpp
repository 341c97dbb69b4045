/*
 * Converts the product table to and from its stored text, sorts units and item types into groups,
 * and finds dates already in use. In the text a CR ends each cell and an LF separates rows, and
 * reader and writer must agree on this.
 */
#include "product_rules.h"

#include "waiting_database.h"
#include "win/ole.h"
#include "win/time.h"

namespace qor::manager {

WrittenTable WriteProductTable(const ProductTable& rows, int columns) {
  WrittenTable written;
  const long limit = ProductTableLimit(columns);
  for (size_t r = 0; r < rows.size(); ++r) {
    // Tested before a row is added, so the row that crosses the limit stays whole; complete turns
    // false only if another row follows.
    if (static_cast<long>(written.text.size()) > limit) {
      written.complete = false;
      break;
    }
    if (r > 0) written.text += '\n';
    for (int c = 0; c < columns; ++c) {
      if (static_cast<size_t>(c) < rows[r].size()) written.text += rows[r][static_cast<size_t>(c)];
      written.text += '\r';
    }
  }
  return written;
}

// "A\rB\r\nC" gives the rows {A, B} and {C}; a last cell without CR still counts.
ProductTable ReadProductTable(const std::string& text) {
  ProductTable rows;
  if (text.empty()) return rows;
  rows.emplace_back();
  std::string cell;
  bool cellOpen = false;  // characters met since the last CR
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      rows.back().push_back(cell);
      cell.clear();
      cellOpen = false;
    } else if (c == '\n') {
      if (cellOpen) rows.back().push_back(cell);
      cell.clear();
      cellOpen = false;
      // A final LF opens no further row.
      if (i + 1 == text.size()) break;
      rows.emplace_back();
    } else {
      cell += c;
      cellOpen = true;
    }
  }
  if (cellOpen) rows.back().push_back(cell);
  return rows;
}

// Type 256 has a low byte of 0 and gives 2; type 5 gives 1.
int UnitGroup(int itemType) { return (itemType & 0xFF) == 0 || itemType == 387 || itemType == 197 ? 2 : 1; }

bool InUnitGroup(int entryNumber, int group) { return (entryNumber & 0xF) == group; }

ProductMenuState ProductMenu(bool rowUnderPoint, bool mqueNone, int rowCount) {
  return {rowUnderPoint, !(mqueNone && rowCount > 0)};
}

DayOfYear DayOf(const ItemProductDate& date) {
  SYSTEMTIME time{};
  if (date.status != 0 || !VariantTimeToSystemTime(date.date, &time)) return {};
  return {time.wDay, time.wMonth, time.wYear};
}

std::optional<bool> DateTaken(ItemRecordset* database, int productCode, int itemId, int editedRecord,
                              const ItemProductDate& date) {
  const DayOfYear day = DayOf(date);
  int found = kItemDbOk;
  // The first call passes 0 to start, later ones 1 to go on.
  for (int next = 0; (found = database->NextProduct(next, productCode, itemId)) == kItemDbOk; next = 1) {
    int record = 0;
    database->GetProductId(&record);
    // The record being edited may keep its own date.
    if (record == editedRecord) continue;
    ItemProductDate other{};
    if (database->GetProductDate(&other) != 0) other.status = 1;
    if (DayOf(other) == day) return true;
  }
  if (StoppedWaiting(found)) return std::nullopt;
  return false;
}

}  // namespace qor::manager
