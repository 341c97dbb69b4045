// The product dialog's rules that need no window: the product table's stored text, the unit group of an item type,
// the table's context-menu states and the one-record-per-date rule.
//
// The table text (stored whole in the product record): every cell is followed by CR, rows are joined by LF, the last
// row has no LF after it, and an empty table is an empty text. The writer stops before a row once the text has grown
// past 131072 - 256 x columns bytes (the rows written so far are kept). The reader starts a row at every row start,
// so a row whose first cell is empty comes back too, and puts every cell into its own row and column; an LF that is
// the text's last character ends it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host_api/item_recordset.h"

namespace qor::manager {

using ProductTable = std::vector<std::vector<std::string>>;

struct WrittenTable {
  std::string text;
  bool complete = true;  // false: rows were left out for the size limit
};
// Writes `columns` cells of each row (missing cells are empty).
WrittenTable WriteProductTable(const ProductTable& rows, int columns);
ProductTable ReadProductTable(const std::string& text);
// The size past which no further row is written.
constexpr long ProductTableLimit(int columns) { return 131072L - 256L * columns; }

// The unit group of an item type: 2 for a type whose low byte is 0, and for 387 and 197; otherwise 1. An "MJ" entry
// belongs to the group its number's low 4 bits name.
int UnitGroup(int itemType);
bool InUnitGroup(int entryNumber, int group);

// The table's context menu: delete (1071) needs a row under the menu's point; insert (32820) is greyed while the
// "MQUE" choice is none and the table has a row already.
struct ProductMenuState {
  bool deleteEnabled;
  bool insertEnabled;
};
ProductMenuState ProductMenu(bool rowUnderPoint, bool mqueNone, int rowCount);

// Day, month and year of a product date; -1, -1, -1 for one that cannot be converted (or is not valid).
struct DayOfYear {
  int day = -1;
  int month = -1;
  int year = -1;
  bool operator==(const DayOfYear&) const = default;
};
DayOfYear DayOf(const ItemProductDate& date);
// Whether a product record of that code and item other than `editedRecord` has the day of `date`; nullopt when the
// user stopped waiting for a file another program holds (waiting_database.h).
std::optional<bool> DateTaken(ItemRecordset* database, int productCode, int itemId, int editedRecord,
                              const ItemProductDate& date);

}  // namespace qor::manager
