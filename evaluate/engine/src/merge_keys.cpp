// The merge keys of table items under each comparison of whole items (see merge_rules.h).
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "evaluate/item.h"
#include "evaluate/items_evaluate.h"
#include "evaluate/table.h"
#include "merge_rules.h"

namespace qor::evaluate {
namespace {

using Column = CQvDatTableColumn;
using Cell = CQvDatTableCell;

// The text of a duct item's cell of the duct-text column as the duct comparison sees it: a missing cell, a non-text
// cell and "0" count as empty.
std::string_view DuctText(const CQvDatTableItem& item, const Column& column) {
  const Cell* cell = item.GetCellFromID(column.m_columnID);
  if (cell == nullptr || !cell->CellIsStrVal() || cell->m_val.m_str == "0") return {};
  return cell->m_val.m_str;
}

std::vector<MergeKey> DuctKeys(const ItemList& items, const CQvDatTable& table, int tableKind, int sizeType,
                               bool textCellRequired, const CellRule& rule) {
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
    key.Add(static_cast<std::uint64_t>(CountedCells(*item, table, rule)));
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

// The keys of the items of a comparison of cells: the group, the counted cells and the cell of every compared
// column (ComparedCell); an item that `keyed` refuses gets a Never key.
template <class Keyed>
std::vector<MergeKey> CellKeys(const ItemList& items, const CQvDatTable& table, const CellRule& rule,
                               double tolerance, Keyed keyed) {
  std::vector<unsigned int> compared;
  for (const auto& column : table.m_columns) {
    if (column != nullptr && column->m_columnID != 0 && rule.compared(*column)) compared.push_back(column->m_columnID);
  }
  std::vector<MergeKey> keys(items.size(), MergeKey::Never());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const CQvDatTableItem* item = items[i].get();
    if (item == nullptr || !keyed(*item)) continue;
    MergeKey key;
    key.Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(item->m_group)));
    key.Add(static_cast<std::uint64_t>(CountedCells(*item, table, rule)));
    for (const unsigned int id : compared) key.AddCell(ComparedCell(*item, id), tolerance);
    keys[i] = key;
  }
  return keys;
}

}  // namespace

struct MergeCandidates::State {
  bool keyed = false;
  std::vector<MergeKey> keys;
  MergeIndex index;
  std::vector<std::size_t> kept;  // without keys: every kept item

  // The keys of the items under the rule; false when they cannot be keyed.
  bool Key(const ItemList& list, const CQvDatTable& table, MergeRule rule, double tolerance) {
    const auto every = [](const CQvDatTableItem&) { return true; };
    switch (rule) {
      case MergeRule::kItem:
        keys = CellKeys(list, table, kItemCells, tolerance, every);
        return true;
      case MergeRule::kItemDirectApart:
        keys = CellKeys(list, table, kItemCells, tolerance,
                        [](const CQvDatTableItem& item) { return !item.isDirectItemQor(); });
        return true;
      case MergeRule::kBlocks:
        keys = CellKeys(list, table, kBlockCells, tolerance, every);
        return true;
      case MergeRule::kBubbleFloors:
        keys = CellKeys(list, table, kBubbleFloorCells, tolerance, every);
        return true;
      case MergeRule::kBubbleFloorCounts:
        keys = CellKeys(list, table, kBubbleFloorCountCells, tolerance, every);
        return true;
      case MergeRule::kFloor:
        keys.assign(list.size(), MergeKey::Never());
        for (std::size_t i = 0; i < list.size(); ++i) {
          if (list[i] == nullptr) continue;
          keys[i] = MergeKey();
          keys[i].Add(static_cast<std::uint64_t>(list[i]->GetCellCount()));
          keys[i].Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(list[i]->m_kind)));
          keys[i].Add(std::string_view(list[i]->GetFloorStr(&table)));
        }
        return true;
      case MergeRule::kDirect:
        // Only directly entered items of one group and one number of counted cells can be equal; their sizes and
        // texts are compared by a rule of their own, so they are left out of the key.
        keys.assign(list.size(), MergeKey::Never());
        for (std::size_t i = 0; i < list.size(); ++i) {
          const CQvDatTableItem* item = list[i].get();
          if (item == nullptr || !item->isDirectItemQor() || item->GetCellCount() == 0) continue;
          keys[i] = MergeKey();
          keys[i].Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(item->m_group)));
          keys[i].Add(static_cast<std::uint64_t>(CountedCells(*item, table, kDirectCells)));
        }
        return true;
      case MergeRule::kSquareDuct:
        keys = DuctKeys(list, table, 1, QvDatTableType::colSquareSize, false, kSquareDuctCells);
        return true;
      case MergeRule::kCircularDuct:
        keys = DuctKeys(list, table, 2, QvDatTableType::colCircularSize, true, kCircularDuctCells);
        return true;
      case MergeRule::kNothing:
        keys.assign(list.size(), MergeKey::Never());
        return true;
      case MergeRule::kUnkeyed:
        return false;
    }
    return false;
  }
};

MergeCandidates::MergeCandidates(const ItemList& items, const CQvDatTable& table, MergeRule rule)
    : state_(std::make_unique<State>()) {
  // As CQvDatTableCell::operator== compares reals.
  const double tolerance = CQvDatItemsEvaluate::m_dwgUnits * 0.001 * 0.000001;
  if (!std::isfinite(tolerance) || tolerance < 0.0) return;
  state_->keyed = state_->Key(items, table, rule, tolerance);
  if (!state_->keyed) state_->keys.clear();
}

MergeCandidates::~MergeCandidates() = default;

void MergeCandidates::Candidates(std::size_t position, std::vector<std::size_t>& positions) {
  State& s = *state_;
  if (!s.keyed) {
    positions = s.kept;
    return;
  }
  s.index.Candidates(s.keys[position], positions);
}

void MergeCandidates::Keep(std::size_t position) {
  State& s = *state_;
  if (!s.keyed) {
    s.kept.push_back(position);
    return;
  }
  s.index.File(s.keys[position], position);
}

}  // namespace qor::evaluate
