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

// The columns and rule that key the items of one comparison, looked up once for all items.
struct Keyer {
  MergeRule rule = MergeRule::kUnkeyed;
  const CQvDatTable* table = nullptr;
  double tolerance = 0.0;
  CellRule cells{};                    // a comparison of cells
  std::vector<unsigned int> compared;  // its compared columns
  const Column* size = nullptr;        // a duct comparison's size and text columns
  const Column* text = nullptr;

  // The key of an item under the rule: the group, the counted cells and the cell of every compared column
  // (ComparedCell) for a comparison of cells, a Never key for an item the rule never finds equal.
  MergeKey Key(const CQvDatTableItem* item) const {
    if (item == nullptr) return MergeKey::Never();
    switch (rule) {
      case MergeRule::kItem:
      case MergeRule::kItemDirectApart:
      case MergeRule::kBlocks:
      case MergeRule::kBubbleFloors:
      case MergeRule::kBubbleFloorCounts: {
        if (rule == MergeRule::kItemDirectApart && item->isDirectItemQor()) return MergeKey::Never();
        MergeKey key;
        key.Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(item->m_group)));
        key.Add(static_cast<std::uint64_t>(CountedCells(*item, *table, cells)));
        for (const unsigned int id : compared) key.AddCell(ComparedCell(*item, id), tolerance);
        return key;
      }
      case MergeRule::kFloor: {
        MergeKey key;
        key.Add(static_cast<std::uint64_t>(item->GetCellCount()));
        key.Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(item->m_kind)));
        key.Add(std::string_view(item->GetFloorStr(table)));
        return key;
      }
      case MergeRule::kDirect: {
        // Only directly entered items of one group and one number of counted cells can be equal; their sizes and
        // texts are compared by a rule of their own, so they are left out of the key.
        if (!item->isDirectItemQor() || item->GetCellCount() == 0) return MergeKey::Never();
        MergeKey key;
        key.Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(item->m_group)));
        key.Add(static_cast<std::uint64_t>(CountedCells(*item, *table, kDirectCells)));
        return key;
      }
      case MergeRule::kSquareDuct:
      case MergeRule::kCircularDuct: {
        if (size == nullptr || text == nullptr) return MergeKey::Never();
        const Cell* textCell = item->GetCellFromID(text->m_columnID);
        if (rule == MergeRule::kCircularDuct && (textCell == nullptr || !textCell->CellIsStrVal())) {
          return MergeKey::Never();
        }
        MergeKey key;
        key.Add(static_cast<std::uint64_t>(CountedCells(*item, *table, cells)));
        const Cell* sizeCell = item->GetCellFromID(size->m_columnID);
        if (sizeCell == nullptr) {
          key.Add(std::uint64_t{0});  // items without a size are equal whatever their text
        } else if (sizeCell->CellIsRealVal()) {
          key.Add(std::uint64_t{1});
          key.AddReal(sizeCell->m_val.m_real, 0.0);
          key.Add(DuctText(*item, *text));
        } else {
          return MergeKey::Never();
        }
        return key;
      }
      case MergeRule::kNothing:
      case MergeRule::kUnkeyed:
        return MergeKey::Never();
    }
    return MergeKey::Never();
  }
};

// The keyer of a comparison; false when its items cannot be keyed.
bool MakeKeyer(const CQvDatTable& table, MergeRule rule, double tolerance, Keyer& keyer) {
  keyer.rule = rule;
  keyer.table = &table;
  keyer.tolerance = tolerance;
  const auto comparing = [&](const CellRule& cells) {
    keyer.cells = cells;
    for (const auto& column : table.m_columns) {
      if (column != nullptr && column->m_columnID != 0 && cells.compared(*column)) {
        keyer.compared.push_back(column->m_columnID);
      }
    }
    return true;
  };
  const auto duct = [&](int tableKind, int sizeType, const CellRule& cells) {
    keyer.cells = cells;
    if (table.m_tableKind != tableKind) return true;  // every item Never
    keyer.size = table.GetPtrFromColumnType(static_cast<QvDatTableType::QvColumnType>(sizeType));
    keyer.text = table.GetPtrFromColumnType(QvDatTableType::colDuctText);
    return true;
  };
  switch (rule) {
    case MergeRule::kItem:
    case MergeRule::kItemDirectApart: return comparing(kItemCells);
    case MergeRule::kBlocks: return comparing(kBlockCells);
    case MergeRule::kBubbleFloors: return comparing(kBubbleFloorCells);
    case MergeRule::kBubbleFloorCounts: return comparing(kBubbleFloorCountCells);
    case MergeRule::kSquareDuct: return duct(1, QvDatTableType::colSquareSize, kSquareDuctCells);
    case MergeRule::kCircularDuct: return duct(2, QvDatTableType::colCircularSize, kCircularDuctCells);
    case MergeRule::kFloor:
    case MergeRule::kDirect:
    case MergeRule::kNothing: return true;
    case MergeRule::kUnkeyed: return false;
  }
  return false;
}

}  // namespace

struct MergeCandidates::State {
  bool keyed = false;
  Keyer keyer;
  std::vector<MergeKey> keys;  // by position: every item's, or the offered item's alone
  MergeIndex index;
  std::vector<std::size_t> kept;  // without keys: every kept item
  MergeKey offered;

  void Start(const CQvDatTable& table, MergeRule rule) {
    // As CQvDatTableCell::operator== compares reals.
    const double tolerance = CQvDatItemsEvaluate::m_dwgUnits * 0.001 * 0.000001;
    keyed = std::isfinite(tolerance) && tolerance >= 0.0 && MakeKeyer(table, rule, tolerance, keyer);
  }
};

MergeCandidates::MergeCandidates(const ItemList& items, const CQvDatTable& table, MergeRule rule)
    : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.Start(table, rule);
  if (!s.keyed) return;
  s.keys.reserve(items.size());
  for (const auto& item : items) s.keys.push_back(s.keyer.Key(item.get()));
}

MergeCandidates::MergeCandidates(const CQvDatTable& table, MergeRule rule) : state_(std::make_unique<State>()) {
  state_->Start(table, rule);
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

void MergeCandidates::Offer(const CQvDatTableItem& item, std::vector<std::size_t>& positions) {
  State& s = *state_;
  if (!s.keyed) {
    positions = s.kept;
    return;
  }
  s.offered = s.keyer.Key(&item);
  s.index.Candidates(s.offered, positions);
}

void MergeCandidates::KeepOffered(std::size_t position) {
  State& s = *state_;
  if (!s.keyed) {
    s.kept.push_back(position);
    return;
  }
  s.index.File(s.offered, position);
}

}  // namespace qor::evaluate
