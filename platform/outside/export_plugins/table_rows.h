// The rows of an evaluation table as the export plug-ins write them: a header row with the titles of the enabled
// columns, then a row per item with its cell of each enabled column as text (empty when the item has none):
// texts as they are, integers in decimal, reals with the column's number of decimals and the given decimal
// separator.
#pragma once

#include <string>
#include <vector>

class CQvDatTable;

namespace qor::outside {

using Row = std::vector<std::string>;

std::vector<Row> TableRows(const CQvDatTable& table, char decimalSeparator);

}  // namespace qor::outside
