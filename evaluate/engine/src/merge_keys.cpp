// The merge keys of table items under each comparison of whole items (see merge_rules.h).
#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "evaluate/item.h"
#include "evaluate/items_evaluate.h"
#include "evaluate/table.h"
#include "merge_rules.h"

namespace qor::evaluate {
namespace {

using Column = CQvDatTableColumn;
using Cell = CQvDatTableCell;
using ColumnCell = std::pair<unsigned int, const Cell*>;

// The table's columns by ID, each ID naming the column the table's lookup by ID gives.
class Columns {
 public:
  explicit Columns(const CQvDatTable& table) {
    for (const auto& column : table.m_columns) {
      if (column == nullptr || column->m_columnID == 0) continue;
      const unsigned int id = column->m_columnID;
      if (Find(id) == nullptr) byId_.insert(Position(id), {id, table.GetPtrFromColumnID(id)});
    }
  }
  const Column* Find(unsigned int id) const {
    const auto it = Position(id);
    return it != byId_.end() && it->first == id ? it->second : nullptr;
  }

 private:
  std::vector<std::pair<unsigned int, const Column*>>::const_iterator Position(unsigned int id) const {
    return std::lower_bound(byId_.begin(), byId_.end(), id, [](const auto& entry, unsigned int v) {
      return entry.first < v;
    });
  }
  std::vector<std::pair<unsigned int, const Column*>> byId_;
};

// The item's cells of the table's columns, by column ID; false when two cells name one column.
bool CellsByColumn(const CQvDatTableItem& item, const Columns& columns, std::vector<ColumnCell>& cells) {
  cells.clear();
  for (const auto& cell : item.m_cells) {
    if (cell != nullptr && columns.Find(cell->m_columnID) != nullptr) cells.emplace_back(cell->m_columnID, cell.get());
  }
  std::sort(cells.begin(), cells.end(), [](const ColumnCell& a, const ColumnCell& b) { return a.first < b.first; });
  return std::adjacent_find(cells.begin(), cells.end(), [](const ColumnCell& a, const ColumnCell& b) {
           return a.first == b.first;
         }) == cells.end();
}

bool SameColumns(const std::vector<ColumnCell>& a, const std::vector<ColumnCell>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const ColumnCell& x, const ColumnCell& y) { return x.first == y.first; });
}

// Keys over the cells a comparison of selected cells looks at. The comparison pairs a cell with the other item's
// cell of the same column and skips a cell the other item lacks, so the keys stand for it only when every item has
// cells of the same columns, one each.
template <class Compared, class Head>
std::optional<std::vector<MergeKey>> SelectedCellKeys(const ItemList& items, const CQvDatTable& table, double tolerance,
                                                      Compared compared, Head head) {
  const Columns columns(table);
  std::vector<MergeKey> keys(items.size(), MergeKey::Never());
  std::vector<ColumnCell> first, cells;
  bool seen = false;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const CQvDatTableItem* item = items[i].get();
    if (item == nullptr) continue;
    if (!CellsByColumn(*item, columns, seen ? cells : first)) return std::nullopt;
    if (seen && !SameColumns(first, cells)) return std::nullopt;
    seen = true;
    MergeKey key;
    if (!head(*item, key)) continue;
    for (const auto& [id, cell] : cells.empty() ? first : cells) {
      if (compared(*columns.Find(id))) key.AddCell(*cell, tolerance);
    }
    keys[i] = key;
  }
  return keys;
}

// The text of a duct item's cell of the duct-text column as the duct comparison sees it: a missing cell, a non-text
// cell and "0" count as empty.
std::string_view DuctText(const CQvDatTableItem& item, const Column& column) {
  const Cell* cell = item.GetCellFromID(column.m_columnID);
  if (cell == nullptr || !cell->CellIsStrVal() || cell->m_val.m_str == "0") return {};
  return cell->m_val.m_str;
}

std::vector<MergeKey> DuctKeys(const ItemList& items, const CQvDatTable& table, int tableKind, int sizeType,
                               bool textCellRequired) {
  std::vector<MergeKey> keys(items.size(), MergeKey::Never());
  const Column* size = table.GetPtrFromColumnType(static_cast<QvDatTableType::QvColumnType>(sizeType));
  const Column* text = table.GetPtrFromColumnType(QvDatTableType::colDuctText);
  if (table.m_tableKind != tableKind || size == nullptr || text == nullptr) return keys;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const CQvDatTableItem* item = items[i].get();
    if (item == nullptr) continue;
    const Cell* textCell = item->GetCellFromID(text->m_columnID);
    if (textCellRequired && (textCell == nullptr || !textCell->CellIsStrVal())) continue;
    MergeKey key;
    key.Add(static_cast<std::uint64_t>(item->GetCellCount()));
    const Cell* sizeCell = item->GetCellFromID(size->m_columnID);
    if (sizeCell == nullptr) {
      key.Add(std::uint64_t{0});  // items without a size are equal whatever their text
    } else if (sizeCell->CellIsRealVal()) {
      key.Add(std::uint64_t{1});
      key.AddReal(sizeCell->m_val.m_real, 0.0);
      key.Add(DuctText(*item, *text));
    } else {
      continue;
    }
    keys[i] = key;
  }
  return keys;
}

}  // namespace

std::optional<std::vector<MergeKey>> MergeKeys(const ItemList& items, const CQvDatTable& table, MergeRule rule) {
  // As CQvDatTableCell::operator== compares reals.
  const double tolerance = CQvDatItemsEvaluate::m_dwgUnits * 0.001 * 0.000001;
  if (!std::isfinite(tolerance) || tolerance < 0.0) return std::nullopt;
  const auto byGroup = [](const CQvDatTableItem& item, MergeKey& key) {
    key.Add(static_cast<std::uint64_t>(item.GetCellCount()));
    key.Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(item.m_group)));
    return true;
  };
  switch (rule) {
    case MergeRule::kItem:
      return SelectedCellKeys(items, table, tolerance, ComparedByItem, byGroup);
    case MergeRule::kItemDirectApart:
      return SelectedCellKeys(items, table, tolerance, ComparedByItem,
                              [&](const CQvDatTableItem& item, MergeKey& key) {
                                return !item.isDirectItemQor() && byGroup(item, key);
                              });
    case MergeRule::kBlocks:
      return SelectedCellKeys(items, table, tolerance, ComparedByBlocks, byGroup);
    case MergeRule::kBubbleFloors:
      return SelectedCellKeys(items, table, tolerance, ComparedByBubbleFloors, byGroup);
    case MergeRule::kBubbleFloorCounts:
      return SelectedCellKeys(items, table, tolerance, ComparedByBubbleFloorCounts, byGroup);
    case MergeRule::kFloor: {
      std::vector<MergeKey> keys(items.size(), MergeKey::Never());
      for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i] == nullptr) continue;
        keys[i] = MergeKey();
        keys[i].Add(static_cast<std::uint64_t>(items[i]->GetCellCount()));
        keys[i].Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(items[i]->m_kind)));
        keys[i].Add(std::string_view(items[i]->GetFloorStr(&table)));
      }
      return keys;
    }
    case MergeRule::kSquareDuct:
      return DuctKeys(items, table, 1, QvDatTableType::colSquareSize, false);
    case MergeRule::kCircularDuct:
      return DuctKeys(items, table, 2, QvDatTableType::colCircularSize, true);
    case MergeRule::kNothing:
      return std::vector<MergeKey>(items.size(), MergeKey::Never());
    case MergeRule::kUnkeyed:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace qor::evaluate
