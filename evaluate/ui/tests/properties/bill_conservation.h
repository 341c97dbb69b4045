// What the properties of bills check: the text export read back as rows, and the conservation law over a generated
// item set (support/generators/item_set.h): the count, length and area of each item drawn appear in exactly one row,
// and the sum row is the sum of the rows shown.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/generators/item_set.h"

namespace qor::evaluate::ui::test {

// One row of an exported bill: its ID, the texts of its key columns by key, and its numbers (none where the cell is
// empty or the column missing).
struct BillRow {
  std::string id;
  std::map<std::string, std::string> keys;
  std::optional<double> count, length, area;
  std::string line;  // as exported, for the report
};

struct Bill {
  std::vector<std::string> header;
  std::vector<BillRow> rows;
  std::optional<BillRow> total;
  std::string text;
};

// The bill of a text export (TABs shown as '|', see cadhost_bill.h): the title line, the header, the rows, the sum
// row "Total". `captions` maps a caption the user gave back to the key or own title it stands for ("DN" -> "_DN").
Bill ReadBill(const std::string& exported, const std::map<std::string, std::string>& captions = {});

// How a table lays out its items: merged (one row for items that read alike) or each entity on a row of its own.
enum class RowsPer { kMergedItems, kEntity };

// The items of the set that the command takes: a building-services command those of its database, the others all.
std::vector<qor::test::SetItem> TakenItems(const qor::test::ItemSet& set, const std::string& command);

// The conservation law: every group of taken items that read alike (one ID, every key alike, a missing key read as
// the empty text) is in the row(s) of that ID and those keys, with its count, its summed length and area (2 decimals,
// a length or area shown only where the group has one); no other row holds a number; the sum row adds the rows
// shown. The empty text where it holds, else what breaks it.
std::string Conserved(const Bill& bill, const std::vector<qor::test::SetItem>& taken, RowsPer rows,
                      bool countsOnly = false);

}  // namespace qor::evaluate::ui::test
