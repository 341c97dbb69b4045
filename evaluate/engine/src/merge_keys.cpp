// The merge keys of table items under each comparison of whole items (see merge_rules.h).
#include <algorithm>
#include <cmath>
#include <string_view>
#include <map>
#include <unordered_map>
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

// The text of a duct item's cell of the duct-text column as the duct comparison sees it: a missing cell, a non-text
// cell and "0" count as empty.
std::string_view DuctText(const CQvDatTableItem& item, const Column& column) {
  const Cell* cell = item.GetCellFromID(column.m_columnID);
  if (cell == nullptr || !cell->CellIsStrVal() || cell->m_val.m_str == "0") return {};
  return cell->m_val.m_str;
}

std::vector<MergeKey> DuctKeys(const ItemList& items, const CQvDatTable& table, int tableKind, int sizeType,
                               bool textCellRequired, bool (*added)(const CQvDatTableColumn&)) {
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
    key.Add(static_cast<std::uint64_t>(CountedCells(*item, table, added)));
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

// What a merge knows of an item: its kind, the key of what the rule compares besides the cells (or, for a rule
// that compares no cells pair by pair, the whole key), and its compared cells by column ID.
struct KeyedItem {
  std::uint32_t kind = 0;
  MergeKey head = MergeKey::Never();
  std::vector<ColumnCell> cells;
};

// A set of compared columns, the items kept so far that have them, and their indexes for meeting each other kind.
struct Kind {
  std::vector<unsigned int> ids;
  std::vector<std::size_t> kept;
  std::unordered_map<std::uint32_t, MergeIndex> views;  // by the other kind: keyed by the columns both have
};

}  // namespace

struct MergeCandidates::State {
  bool keyed = false;
  double tolerance = 0.0;
  std::vector<KeyedItem> items;
  std::vector<Kind> kinds;
  std::vector<std::size_t> kept;  // without keys: every kept item
  std::vector<std::size_t> found;

  // The item's key over its cells of the columns in `ids` (ascending), the columns its kind shares with another.
  MergeKey KeyOver(const KeyedItem& item, const std::vector<unsigned int>& ids) const {
    if (item.head.never()) return item.head;
    MergeKey key = item.head;
    auto id = ids.begin();
    for (const auto& [column, cell] : item.cells) {
      while (id != ids.end() && *id < column) ++id;
      if (id == ids.end()) break;
      if (*id == column) key.AddCell(*cell, tolerance);
    }
    return key;
  }

  // The index of the kept items of `kind` for meeting items of `other`.
  MergeIndex& View(std::uint32_t kind, std::uint32_t other) {
    Kind& k = kinds[kind];
    const auto [view, made] = k.views.try_emplace(other);
    if (made) {
      for (const std::size_t position : k.kept) view->second.File(KeyOver(items[position], kinds[other].ids), position);
    }
    return view->second;
  }

  // Keys the items of a rule that compares selected cells; false when they cannot be keyed.
  template <class Compared, class Head>
  bool KeySelectedCells(const ItemList& list, const CQvDatTable& table, Compared compared, Head head) {
    const Columns columns(table);
    std::map<std::vector<unsigned int>, std::uint32_t> kindOf;
    std::vector<ColumnCell> cells;
    std::vector<unsigned int> ids;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const CQvDatTableItem* item = list[i].get();
      if (item == nullptr) continue;
      if (!CellsByColumn(*item, columns, cells)) return false;
      KeyedItem& keyed = items[i];
      std::erase_if(cells, [&](const ColumnCell& cell) { return !compared(*columns.Find(cell.first)); });
      ids.clear();
      for (const auto& cell : cells) ids.push_back(cell.first);
      const auto [found, added] = kindOf.try_emplace(ids, static_cast<std::uint32_t>(kinds.size()));
      if (added) kinds.push_back(Kind{ids, {}, {}});
      keyed.kind = found->second;
      keyed.cells = cells;
      MergeKey key;
      if (head(*item, key)) keyed.head = key;
    }
    return true;
  }

  // Keys the items of a rule by one whole key each.
  bool KeyWhole(std::vector<MergeKey> keys) {
    kinds.push_back(Kind{});
    for (std::size_t i = 0; i < keys.size(); ++i) items[i].head = keys[i];
    return true;
  }

  bool Key(const ItemList& list, const CQvDatTable& table, MergeRule rule) {
    // The cells the comparison counts (all but those its merge adds up) and the group.
    const auto byGroup = [&table](bool (*added)(const CQvDatTableColumn&)) {
      return [&table, added](const CQvDatTableItem& item, MergeKey& key) {
        key.Add(static_cast<std::uint64_t>(CountedCells(item, table, added)));
        key.Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(item.m_group)));
        return true;
      };
    };
    switch (rule) {
      case MergeRule::kItem:
        return KeySelectedCells(list, table, ComparedByItem, byGroup(AddedByItem));
      case MergeRule::kItemDirectApart:
        return KeySelectedCells(list, table, ComparedByItem, [&](const CQvDatTableItem& item, MergeKey& key) {
          return !item.isDirectItemQor() && byGroup(AddedByItem)(item, key);
        });
      case MergeRule::kBlocks:
        return KeySelectedCells(list, table, ComparedByBlocks, byGroup(AddedByBlocks));
      case MergeRule::kBubbleFloors:
        return KeySelectedCells(list, table, ComparedByBubbleFloors, byGroup(AddedByBubble));
      case MergeRule::kBubbleFloorCounts:
        return KeySelectedCells(list, table, ComparedByBubbleFloorCounts, byGroup(AddedByBubbleFloorCounts));
      case MergeRule::kFloor: {
        std::vector<MergeKey> keys(list.size(), MergeKey::Never());
        for (std::size_t i = 0; i < list.size(); ++i) {
          if (list[i] == nullptr) continue;
          keys[i] = MergeKey();
          keys[i].Add(static_cast<std::uint64_t>(list[i]->GetCellCount()));
          keys[i].Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(list[i]->m_kind)));
          keys[i].Add(std::string_view(list[i]->GetFloorStr(&table)));
        }
        return KeyWhole(std::move(keys));
      }
      case MergeRule::kDirect: {
        // Only directly entered items of one group and one number of cells can be equal.
        std::vector<MergeKey> keys(list.size(), MergeKey::Never());
        for (std::size_t i = 0; i < list.size(); ++i) {
          if (list[i] == nullptr || !list[i]->isDirectItemQor() || list[i]->GetCellCount() == 0) continue;
          keys[i] = MergeKey();
          byGroup(AddedByDirect)(*list[i], keys[i]);
        }
        return KeyWhole(std::move(keys));
      }
      case MergeRule::kSquareDuct:
        return KeyWhole(DuctKeys(list, table, 1, QvDatTableType::colSquareSize, false, AddedBySquareDucts));
      case MergeRule::kCircularDuct:
        return KeyWhole(DuctKeys(list, table, 2, QvDatTableType::colCircularSize, true, AddedByCircularDucts));
      case MergeRule::kNothing:
        return KeyWhole(std::vector<MergeKey>(list.size(), MergeKey::Never()));
      case MergeRule::kUnkeyed:
        return false;
    }
    return false;
  }
};

MergeCandidates::MergeCandidates(const ItemList& items, const CQvDatTable& table, MergeRule rule)
    : state_(std::make_unique<State>()) {
  // As CQvDatTableCell::operator== compares reals.
  state_->tolerance = CQvDatItemsEvaluate::m_dwgUnits * 0.001 * 0.000001;
  if (!std::isfinite(state_->tolerance) || state_->tolerance < 0.0) return;
  state_->items.resize(items.size());
  state_->keyed = state_->Key(items, table, rule);
  if (!state_->keyed) {
    state_->items.clear();
    state_->kinds.clear();
  }
}

MergeCandidates::~MergeCandidates() = default;

void MergeCandidates::Candidates(std::size_t position, std::vector<std::size_t>& positions) {
  State& s = *state_;
  if (!s.keyed) {
    positions = s.kept;
    return;
  }
  positions.clear();
  const KeyedItem& item = s.items[position];
  if (item.head.never()) return;
  for (std::uint32_t kind = 0; kind < s.kinds.size(); ++kind) {
    if (s.kinds[kind].kept.empty()) continue;
    const MergeKey key = s.KeyOver(item, s.kinds[kind].ids);
    s.View(kind, item.kind).Candidates(key, s.found);
    positions.insert(positions.end(), s.found.begin(), s.found.end());
  }
  std::sort(positions.begin(), positions.end());
}

void MergeCandidates::Keep(std::size_t position) {
  State& s = *state_;
  if (!s.keyed) {
    s.kept.push_back(position);
    return;
  }
  const KeyedItem& item = s.items[position];
  Kind& kind = s.kinds[item.kind];
  kind.kept.push_back(position);
  for (auto& [other, view] : kind.views) view.File(s.KeyOver(item, s.kinds[other].ids), position);
}

}  // namespace qor::evaluate
