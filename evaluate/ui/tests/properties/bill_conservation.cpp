/*
 * Checks an exported bill against the items it was made from, so that no count, length or area is
 * lost or added on the way. ReadBill splits the exported text into header, rows and sum row,
 * TakenItems picks the items a command counts, and Conserved groups these by hand and looks for
 * their rows. Figures stay optional throughout, because an empty cell and a zero are not the same.
 * The result is a text of breaches, and an empty one means that the bill agrees.
 */
#include "bill_conservation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace qor::evaluate::ui::test {
namespace {

// Keeps empty cells, so the positions still match the header: "a||b" gives "a", "" and "b", and a
// bar at the end gives a last empty cell.
std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  for (std::size_t at = 0;;) {
    const std::size_t bar = line.find('|', at);
    cells.push_back(line.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
    if (bar == std::string::npos) return cells;
    at = bar + 1;
  }
}

std::optional<double> Number(const std::string& cell) {
  if (cell.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(cell.c_str(), &end);
  // The whole cell has to be a number. "12.50" is read, while "12 m" counts as no figure because
  // characters are left over.
  if (end == cell.c_str() || *end != '\0') return std::nullopt;
  return value;
}

// A figure as shown (two decimals) against its hand figure: within half a hundredth, and a little for the sums of
// rounded figures.
bool Shows(std::optional<double> shown, double hand, double slack = 0.0) {
  // A hand figure of zero may be shown as an empty cell or as 0.00. Any other needs a figure:
  // 12.345 may be shown as 12.35, which is 0.005 away, but not as 12.36. The extra 0.0001 covers
  // the inexactness of doubles.
  if (hand == 0.0) return !shown.has_value() || std::fabs(*shown) < 0.005;
  return shown.has_value() && std::fabs(*shown - hand) <= 0.0051 + slack;
}

std::string Show(std::optional<double> value) {
  if (!value) return "(empty)";
  std::ostringstream text;
  text << *value;
  return text.str();
}

}  // namespace

Bill ReadBill(const std::string& exported, const std::map<std::string, std::string>& captions) {
  Bill bill;
  bill.text = exported;
  std::istringstream lines(exported);
  std::string line;
  std::getline(lines, line);  // the title
  // Without a header line the bill holds nothing but its text, and Conserved will report the
  // missing sum row.
  if (!std::getline(lines, line)) return bill;
  for (std::string title : Cells(line)) {
    // Turns a title as displayed into the name used here, so the fixed titles below and the item
    // keys can be compared directly.
    if (const auto given = captions.find(title); given != captions.end()) title = given->second;
    bill.header.push_back(title);
  }
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    const std::vector<std::string> cells = Cells(line);
    BillRow row;
    row.line = line;
    // Cells beyond the header are dropped, and a short line leaves its remaining figures unset.
    for (std::size_t c = 0; c < cells.size() && c < bill.header.size(); ++c) {
      const std::string& title = bill.header[c];
      if (title == "ID") row.id = cells[c];
      else if (title == "Count") row.count = Number(cells[c]);
      else if (title == "Length [m]") row.length = Number(cells[c]);
      else if (title == "Area [m2]") row.area = Number(cells[c]);
      else row.keys[title] = cells[c];
    }
    // The sum row is kept apart from the rows, or adding up the rows would count each figure
    // twice.
    if (row.id == "Total") {
      bill.total = row;
    } else {
      bill.rows.push_back(row);
    }
  }
  return bill;
}

std::vector<qor::test::SetItem> TakenItems(const qor::test::ItemSet& set, const std::string& command) {
  std::vector<qor::test::SetItem> taken;
  const bool services = command.rfind("TABS_QOR_", 0) == 0;
  for (const qor::test::SetItem& item : set.items) {
    // A command with this prefix takes just the items whose database matches its last letter;
    // other commands take the full set. Testing services first also keeps back() from being called
    // on an empty command.
    if (!services || qor::test::ItemDatabaseOf(item.id) == command.back()) taken.push_back(item);
  }
  return taken;
}

std::string Conserved(const Bill& bill, const std::vector<qor::test::SetItem>& taken, RowsPer rowsPer,
                      bool countsOnly) {
  std::ostringstream broken;
  // The keys of the taken items, each a column of the bill.
  std::vector<std::string> keys;
  for (const qor::test::SetItem& item : taken) {
    for (const auto& [key, value] : item.keys) {
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    }
  }
  for (const std::string& key : keys) {
    if (std::find(bill.header.begin(), bill.header.end(), key) == bill.header.end()) {
      broken << "no column of the key " << key << "\n";
    }
  }
  // The groups of items that read alike, in the order they first come.
  struct Group {
    const qor::test::SetItem* first;
    int count = 0;
    double length = 0, area = 0;
  };
  std::vector<Group> groups;
  const auto alike = [&keys](const qor::test::SetItem& a, const qor::test::SetItem& b) {
    if (a.id != b.id) return false;
    for (const std::string& key : keys) {
      if (a.Value(key) != b.Value(key)) return false;
    }
    return true;
  };
  for (const qor::test::SetItem& item : taken) {
    // Groups point to their first item inside taken, which stays unchanged for the whole call.
    auto group = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return alike(*g.first, item); });
    if (group == groups.end()) group = groups.insert(groups.end(), Group{&item});
    group->count += 1;
    group->length += countsOnly ? 0 : item.Length();
    group->area += countsOnly ? 0 : item.Area();
  }
  std::vector<bool> used(bill.rows.size(), false);
  for (const Group& group : groups) {
    std::vector<std::size_t> rows;
    for (std::size_t r = 0; r < bill.rows.size(); ++r) {
      const BillRow& row = bill.rows[r];
      bool same = row.id == group.first->id;
      for (const std::string& key : keys) {
        const auto cell = row.keys.find(key);
        // A key without a column reads as an empty cell, so the row can still match an item whose
        // value is empty.
        same = same && (cell != row.keys.end() ? cell->second : std::string()) == group.first->Value(key);
      }
      if (same) rows.push_back(r);
    }
    std::string name = group.first->id;
    for (const std::string& key : keys) name += " " + key + "=\"" + group.first->Value(key) + "\"";
    // Three items that read alike need one row if items are merged, and three rows otherwise.
    const std::size_t wanted = rowsPer == RowsPer::kMergedItems ? 1 : static_cast<std::size_t>(group.count);
    if (rows.size() != wanted) {
      broken << name << ": " << group.count << " items in " << rows.size() << " rows, " << wanted << " wanted\n";
      // The rows of this group stay unmarked, so those with figures are reported again below as
      // belonging to no item.
      continue;
    }
    double count = 0, length = 0, area = 0;
    bool lengthShown = false, areaShown = false;
    for (const std::size_t r : rows) {
      used[r] = true;
      const BillRow& row = bill.rows[r];
      count += row.count.value_or(0);
      length += row.length.value_or(0);
      area += row.area.value_or(0);
      lengthShown = lengthShown || row.length.has_value();
      areaShown = areaShown || row.area.has_value();
      if (rowsPer == RowsPer::kEntity && row.count != 1.0) broken << name << ": the row " << row.line << " is no one piece\n";
    }
    // Each row may be rounded by 0.005, and Shows already allows for one of them. Three rows thus
    // get 0.01 more. The number of rows is at least 1 here, so the subtraction cannot wrap.
    const double slack = 0.005 * static_cast<double>(rows.size() - 1);
    if (count != group.count) broken << name << ": count " << count << ", by hand " << group.count << "\n";
    if (!Shows(lengthShown ? std::optional<double>(length) : std::nullopt, group.length, slack)) {
      broken << name << ": length " << length << ", by hand " << group.length << "\n";
    }
    if (!Shows(areaShown ? std::optional<double>(area) : std::nullopt, group.area, slack)) {
      broken << name << ": area " << area << ", by hand " << group.area << "\n";
    }
  }
  // No other row holds a number.
  double count = 0, length = 0, area = 0, handLength = 0, handArea = 0;
  for (std::size_t r = 0; r < bill.rows.size(); ++r) {
    const BillRow& row = bill.rows[r];
    count += row.count.value_or(0);
    length += row.length.value_or(0);
    area += row.area.value_or(0);
    // Tests whether a figure is present, so even a shown zero counts as a number.
    if (!used[r] && (row.count || row.length || row.area)) broken << "a row of no item's: " << row.line << "\n";
  }
  for (const Group& group : groups) handLength += group.length, handArea += group.area;
  if (!bill.total) {
    broken << "no sum row\n";
  } else {
    const double slack = 0.005 * static_cast<double>(bill.rows.size());
    if (bill.total->count != count) broken << "sum row count " << Show(bill.total->count) << ", rows " << count << "\n";
    // The sum row must agree with the rows within their rounding, and with the hand figure without
    // that slack. Three rows of 1.004 show 1.00 each and add up to 3.00, while the sum row has to
    // show 3.01 for 3.012.
    if (!Shows(bill.total->length, length, slack) || !Shows(bill.total->length, handLength)) {
      broken << "sum row length " << Show(bill.total->length) << ", rows " << length << ", by hand " << handLength
             << "\n";
    }
    if (!Shows(bill.total->area, area, slack) || !Shows(bill.total->area, handArea)) {
      broken << "sum row area " << Show(bill.total->area) << ", rows " << area << ", by hand " << handArea << "\n";
    }
  }
  if (!broken.str().empty()) broken << "the bill:\n" << bill.text;
  return broken.str();
}

}  // namespace qor::evaluate::ui::test
