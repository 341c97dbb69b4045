// Merging equal items of a table by the rules of each evaluation type, the floor split of bubble tables and the
// pairing of left and right bubble items.
#include <algorithm>
#include <optional>
#include <vector>

#include "evaluate/items_evaluate.h"
#include "evaluate/table.h"
#include "merge_rules.h"
#include "merging_fill.h"
#include "host_api/text_letters.h"
#include "resource_text.h"

// Each item is absorbed by the first item kept before it that equals it, and otherwise kept in its place; the items
// are taken in table order, so that this is the pair walk in which each item absorbs every later item equal to it
// (a kept item only absorbs, and what the comparisons look at the merges leave as it was). An absorbed item is taken
// out only when the combining rule accepted it, so a refused merge loses nothing. The kept items are filed by merge
// key (MergeCandidates), so that an item is compared only with the few kept items that may equal it; items that
// cannot be keyed are compared with every kept item before them.
template <class Compare, class Merge, class Rule>
void CQvDatTable::MergeWalk(Compare compare, Merge merge, Rule rule) {
  qor::evaluate::MergeCandidates index(m_items, *this, rule);
  std::vector<size_t> candidates;
  for (size_t j = 0; j < m_items.size(); ++j) {
    CQvDatTableItem* item = m_items[j].get();
    if (item == nullptr) continue;
    index.Candidates(j, candidates);
    bool absorbed = false;
    for (const size_t i : candidates) {
      CQvDatTableItem* keeper = m_items[i].get();
      if (compare(*keeper, *item) && merge(*keeper, *item)) {
        absorbed = true;
        break;
      }
    }
    if (absorbed) {
      m_items[j].reset();
    } else {
      index.Keep(j);
    }
  }
  std::erase_if(m_items, [](const auto& item) { return item == nullptr; });
}

namespace {

using Item = CQvDatTableItem;

// The comparisons and combinations of the building-services merges (MergeItems, MergeItems_direct and the duct
// tables' merges), for the walk over a table's items and for the walk over items coming one by one (MergingFill).
bool CompareGeneral(const CQvDatTable& table, bool keepDirectApart, const Item& a, const Item& b) {
  if (keepDirectApart && (a.isDirectItemQor() || b.isDirectItemQor())) return false;
  return a.CompareItem(&b, &table);
}
bool MergeGeneral(const CQvDatTable& table, Item& a, Item& b) { return a.MergeItems(&b, &table); }
bool CompareDirect(const CQvDatTable& table, const Item& a, const Item& b) { return a.CompareItem_direct(&b, &table); }
bool MergeDirect(const CQvDatTable& table, Item& a, Item& b) { return a.MergeItems_direct(&b, &table); }
bool CompareSquare(const CQvDatTable& table, const Item& a, const Item& b) {
  return a.CompareItemQorPipelineSquare(&b, &table);
}
bool MergeSquare(const CQvDatTable& table, Item& a, Item& b) { return a.MergeItemsQorPipelineSquare(&b, &table); }
bool CompareCircular(const CQvDatTable& table, const Item& a, const Item& b) {
  return a.CompareItemQorPipelineCircular(&b, &table);
}
bool MergeCircular(const CQvDatTable& table, Item& a, Item& b) {
  return a.MergeItemsQorPipelineCircular(&b, &table);
}

}  // namespace

void CQvDatTable::MergeItems(bool keepDirectApart) {
  if (m_itemsMerged) return;
  if (m_tableKind == 1) {
    MergeItemsQorPipelineSquare();
    return;
  }
  if (m_tableKind == 2) {
    MergeItemsQorPipelineCircular();
    return;
  }
  MergeWalk(
      [this, keepDirectApart](const Item& a, const Item& b) { return CompareGeneral(*this, keepDirectApart, a, b); },
      [this](Item& a, Item& b) { return MergeGeneral(*this, a, b); },
      keepDirectApart ? qor::evaluate::MergeRule::kItemDirectApart : qor::evaluate::MergeRule::kItem);
}

void CQvDatTable::MergeItems_direct() {
  if (m_itemsMerged || m_tableKind == 1 || m_tableKind == 2) return;
  MergeWalk([this](const Item& a, const Item& b) { return CompareDirect(*this, a, b); },
            [this](Item& a, Item& b) { return MergeDirect(*this, a, b); }, qor::evaluate::MergeRule::kDirect);
}

namespace {

// The columns the duct tables' merges set before they compare: the size, the base and part quantities, the
// percentage. Null where the table lacks one of them (then nothing is merged).
struct DuctColumns {
  const CQvDatTableColumn* size = nullptr;  // rectangular ducts only
  const CQvDatTableColumn* base = nullptr;
  const CQvDatTableColumn* part = nullptr;
  const CQvDatTableColumn* percent = nullptr;

  static DuctColumns Square(const CQvDatTable& table) {
    DuctColumns c{table.GetPtrFromColumnType(QvDatTableType::colSquareSize),
                  table.GetPtrFromColumnType(QvDatTableType::colQuantityAdded),
                  table.GetPtrFromColumnType(QvDatTableType::colSquarePart),
                  table.GetPtrFromColumnType(QvDatTableType::colPercent)};
    return c.size != nullptr && c.base != nullptr && c.part != nullptr && c.percent != nullptr ? c : DuctColumns{};
  }
  static DuctColumns Circular(const CQvDatTable& table) {
    DuctColumns c{nullptr, table.GetPtrFromColumnType(QvDatTableType::colCircularBase),
                  table.GetPtrFromColumnType(QvDatTableType::colCircularPart),
                  table.GetPtrFromColumnType(QvDatTableType::colPercent)};
    return c.base != nullptr && c.part != nullptr && c.percent != nullptr ? c : DuctColumns{};
  }
  bool usable() const { return base != nullptr; }
};

// Raises a rectangular duct size to the smallest standard size that is at least as large; a size above the largest
// standard size, or an empty list, leaves it.
double RaiseToStandardSize(double size) {
  const CUIntArray& sizes = CQvDatItemsEvaluate::m_tabQorVztFilterArray;
  double raised = size;
  for (INT_PTR i = sizes.GetSize() - 1; i >= 0 && static_cast<double>(sizes[i]) >= size; --i) {
    raised = static_cast<double>(sizes[i]);
  }
  return raised;
}

// A rectangular duct item as its merge compares it: its part quantity its base quantity (0 for a directly entered
// item), its percentage 100 (0), its size raised to a standard size.
void PrepareSquare(const DuctColumns& c, Item& item) {
  const bool direct = item.isDirectItemQor();
  CQvDatTableCell* baseCell = item.GetCellFromID(c.base->m_columnID);
  CQvDatTableCell* partCell = item.GetCellFromID(c.part->m_columnID);
  if (baseCell != nullptr && partCell != nullptr) partCell->SetCellReal(direct ? 0.0 : baseCell->GetCellReal());
  if (CQvDatTableCell* percentCell = item.GetCellFromID(c.percent->m_columnID)) {
    percentCell->SetCellReal(direct ? 0.0 : 100.0);
  }
  CQvDatTableCell* sizeCell = item.GetCellFromID(c.size->m_columnID);
  if (sizeCell != nullptr && sizeCell->CellIsRealVal()) {
    sizeCell->SetCellReal(RaiseToStandardSize(sizeCell->GetCellReal()));
  }
}

// A circular duct item likewise: its part quantity its real base quantity (else 0), its percentage 100.
void PrepareCircular(const DuctColumns& c, Item& item) {
  const bool direct = item.isDirectItemQor();
  const CQvDatTableCell* baseCell = item.GetCellFromID(c.base->m_columnID);
  if (CQvDatTableCell* partCell = item.GetCellFromID(c.part->m_columnID)) {
    const bool real = baseCell != nullptr && baseCell->CellIsRealVal();
    partCell->SetCellReal(direct || !real ? 0.0 : baseCell->GetCellReal());
  }
  if (CQvDatTableCell* percentCell = item.GetCellFromID(c.percent->m_columnID)) {
    percentCell->SetCellReal(direct ? 0.0 : 100.0);
  }
}

}  // namespace

void CQvDatTable::MergeItemsQorPipelineSquare() {
  const DuctColumns columns = DuctColumns::Square(*this);
  if (!columns.usable()) return;
  for (const auto& item : m_items) {
    if (item != nullptr) PrepareSquare(columns, *item);
  }
  MergeWalk([this](const Item& a, const Item& b) { return CompareSquare(*this, a, b); },
            [this](Item& a, Item& b) { return MergeSquare(*this, a, b); }, qor::evaluate::MergeRule::kSquareDuct);
}

void CQvDatTable::MergeItemsQorPipelineCircular() {
  const DuctColumns columns = DuctColumns::Circular(*this);
  if (!columns.usable()) return;
  for (const auto& item : m_items) {
    if (item != nullptr) PrepareCircular(columns, *item);
  }
  MergeWalk([this](const Item& a, const Item& b) { return CompareCircular(*this, a, b); },
            [this](Item& a, Item& b) { return MergeCircular(*this, a, b); },
            qor::evaluate::MergeRule::kCircularDuct);
}

namespace qor::evaluate {

MergingFill::MergingFill(CQvDatTable& table, const CQvDatItemsEvaluate& evaluation)
    : table_(table), percent_(evaluation.m_lenAdditionalPercent) {
  const BuildingServicesMerge merge = BuildingServicesMergeOf(evaluation);
  if (!merge.merge) return;
  // As CQvDatTable::MergeItems and MergeItems_direct choose their merges.
  if (table.m_tableKind == 1 || table.m_tableKind == 2) {
    const bool square = table.m_tableKind == 1;
    if (!(square ? DuctColumns::Square(table) : DuctColumns::Circular(table)).usable()) return;
    if (square) {
      prepare_ = [](const CQvDatTable& t, Item& item) { PrepareSquare(DuctColumns::Square(t), item); };
      walk_.emplace(
          table, MergeRule::kSquareDuct,
          [](const CQvDatTable& t, bool, const Item& a, const Item& b) { return CompareSquare(t, a, b); },
          &MergeSquare, false);
    } else {
      prepare_ = [](const CQvDatTable& t, Item& item) { PrepareCircular(DuctColumns::Circular(t), item); };
      walk_.emplace(
          table, MergeRule::kCircularDuct,
          [](const CQvDatTable& t, bool, const Item& a, const Item& b) { return CompareCircular(t, a, b); },
          &MergeCircular, false);
    }
    return;
  }
  walk_.emplace(table, merge.directApart ? MergeRule::kItemDirectApart : MergeRule::kItem, &CompareGeneral,
                &MergeGeneral, merge.directApart);
  if (merge.directApart) {
    direct_.emplace(
        table, MergeRule::kDirect,
        [](const CQvDatTable& t, bool, const Item& a, const Item& b) { return CompareDirect(t, a, b); },
        &MergeDirect, false);
  }
}

MergingFill::~MergingFill() { table_.m_itemsMerged = true; }

std::unique_ptr<CQvDatTable> MergingFill::EmptyCopy(const CQvDatTable& table) {
  auto copy = std::make_unique<CQvDatTable>();
  copy->CopySettingsFrom(table);
  for (const auto& column : table.m_columns) {
    if (column != nullptr) copy->m_columns.push_back(std::make_unique<CQvDatTableColumn>(*column));
  }
  for (const auto& chart : table.m_charts) {
    if (chart != nullptr) copy->m_charts.push_back(std::make_unique<CQvDatChart>(*chart));
  }
  return copy;
}

bool MergingFill::Absorbed(Walk& walk, CQvDatTableItem& item) {
  walk.candidates.Offer(item, positions_);
  for (const std::size_t i : positions_) {
    CQvDatTableItem& keeper = *table_.m_items[i];
    if (walk.compare(table_, walk.directApart, keeper, item) && walk.merge(table_, keeper, item)) return true;
  }
  return false;
}

void MergingFill::Take(std::unique_ptr<CQvDatTableItem> item) {
  if (item == nullptr) return;
  item->CalculateLenAdditional(percent_);
  if (prepare_ != nullptr) prepare_(table_, *item);
  // The directly entered items' merge runs over the items the first one kept, and finds equal only directly
  // entered items, which the first one keeps apart: so the two take each item in turn.
  if (walk_ && Absorbed(*walk_, *item)) return;
  if (direct_ && Absorbed(*direct_, *item)) return;
  const std::size_t position = table_.m_items.size();
  table_.m_items.push_back(std::move(item));
  if (walk_) walk_->candidates.KeepOffered(position);
  if (direct_) direct_->candidates.KeepOffered(position);
}

}  // namespace qor::evaluate

void CQvDatTable::MergeItemsLintel() {
  MergeWalk([this](const CQvDatTableItem& a, const CQvDatTableItem& b) { return a.CompareItemLintelF(&b, this); },
            [this](CQvDatTableItem& a, CQvDatTableItem& b) { return a.MergeItemsLintelF(&b, this); },
            qor::evaluate::MergeRule::kFloor);
  for (const auto& item : m_items) {
    if (item != nullptr) item->MergeItemsLintel(this);
  }
}

void CQvDatTable::MergeItemsFacing() {
  MergeWalk([this](const CQvDatTableItem& a, const CQvDatTableItem& b) { return a.CompareItemFacingF(&b, this); },
            [this](CQvDatTableItem& a, CQvDatTableItem& b) { return a.MergeItemsFacingF(&b, this); },
            qor::evaluate::MergeRule::kFloor);
  for (const auto& item : m_items) {
    if (item != nullptr) item->MergeItemsFacing(this);
  }
}

void CQvDatTable::MergeItemsCeiling() {
  MergeWalk([this](const CQvDatTableItem& a, const CQvDatTableItem& b) { return a.CompareItemCeilingF(&b, this); },
            [this](CQvDatTableItem& a, CQvDatTableItem& b) { return a.MergeItemsCeilingF(&b, this); },
            qor::evaluate::MergeRule::kFloor);
  for (const auto& item : m_items) {
    if (item != nullptr) item->MergeItemsCeiling(this);
  }
}

void CQvDatTable::MergeItemsBlocks() {
  const CQvDatTableColumn* count = GetPtrFromColumnType(QvDatTableType::colCount);
  if (count == nullptr || !count->m_enabled) return;
  MergeWalk([this](const CQvDatTableItem& a, const CQvDatTableItem& b) { return a.CompareItemNoSub(&b, this); },
            [this](CQvDatTableItem& a, CQvDatTableItem& b) { return a.MergeItemsBlocks(&b, this); },
            qor::evaluate::MergeRule::kBlocks);
}

void CQvDatTable::MergeItemsFloorStruct() {
  MergeWalk([this](const CQvDatTableItem& a, const CQvDatTableItem& b) { return a.CompareItemNoSub(&b, this); },
            [this](CQvDatTableItem& a, CQvDatTableItem& b) { return a.MergeItemsFloorStruct(&b, this); },
            qor::evaluate::MergeRule::kBlocks);
}

void CQvDatTable::MergeItems2dConcrete() {
  MergeWalk([this](const CQvDatTableItem& a, const CQvDatTableItem& b) { return a.CompareItem2dConcrete(&b, this); },
            [this](CQvDatTableItem& a, CQvDatTableItem& b) { return a.MergeItems2dConcrete(&b, this); },
            qor::evaluate::MergeRule::kNothing);
}

void CQvDatTable::MergeItemsBubble() {
  MergeWalk([this](const CQvDatTableItem& a, const CQvDatTableItem& b) { return a.CompareItemBubbleF(&b, this); },
            [this](CQvDatTableItem& a, CQvDatTableItem& b) { return a.MergeItemsBubble(&b, this); },
            qor::evaluate::MergeRule::kBubbleFloors);
  SplitBubbleFloors();
}

void CQvDatTable::SplitBubbleFloors() {
  const CQvDatTableColumn* floor = GetPtrFromColumnType(QvDatTableType::colFloor);
  if (floor == nullptr) return;
  std::vector<std::string> floors;
  for (const auto& item : m_items) {
    if (item == nullptr) continue;
    const CQvDatTableCell* cell = item->GetCellFromID(floor->m_columnID);
    if (cell == nullptr) continue;
    std::string text = cell->GetCellStr();
    if (std::find(floors.begin(), floors.end(), text) == floors.end()) floors.push_back(std::move(text));
  }
  CQvDatTableColumn* count = GetPtrFromColumnType(QvDatTableType::colCount);
  if (count == nullptr) return;
  const auto countAt = std::find_if(m_columns.begin(), m_columns.end(), [count](const auto& c) { return c.get() == count; });
  const int countIndex = static_cast<int>(countAt - m_columns.begin());
  CQvDatTableItem::ColumnArray perFloor;
  int inserted = 0;
  for (const std::string& text : floors) {
    auto column = std::make_unique<CQvDatTableColumn>(GenerateNewColumnID(false), 0);
    column->m_columnType = QvDatTableType::colDefault;
    column->m_columnTypeEx = QvDatTableType::colExFloorCount;
    column->m_cellType = QvDatTableType::cellInt;
    column->m_enabled = count->m_enabled;
    column->m_groupName = count->m_groupName;
    column->m_widthSet = count->m_widthSet;
    column->m_width = count->m_width;
    column->m_title = text;
    column->m_caption = text;
    CQvDatTableColumn* added = column.get();
    if (InsertAtColumn(countIndex + inserted, std::move(column))) {
      perFloor.Add(added);
      ++inserted;
    }
  }
  const CString label = qor::evaluate::ResourceText(qor::evaluate::kStringFloorSplitCount);
  count->m_title = std::string(label.GetString(), static_cast<size_t>(label.GetLength()));
  count->m_caption = count->m_title;
  for (const auto& item : m_items) {
    if (item == nullptr) continue;
    item->GenerateAllColumnCell(this);
    item->CalculateCountFloorSep(this, floor, count, perFloor);
  }
  MergeWalk([this](const CQvDatTableItem& a, const CQvDatTableItem& b) { return a.CompareItemBubbleFC(&b, this); },
            [this](CQvDatTableItem& a, CQvDatTableItem& b) { return a.MergeItemsBubbleFC(&b, this); },
            qor::evaluate::MergeRule::kBubbleFloorCounts);
}

// Left and right bubble items.

void CQvDatTable::AssociateBubleItemsLR() {
  const CQvDatTableColumn* key = GetPtrFromColumnTypeEx(QvDatTableType::colExFilter);
  if (key == nullptr) return;
  const unsigned int keyID = key->m_columnID;
  const auto keyText = [keyID](const CQvDatTableItem* item, std::string& upper) {
    const CQvDatTableCell* cell = item != nullptr ? item->GetCellFromID(keyID) : nullptr;
    if (cell == nullptr || !cell->CellIsStrVal()) return false;
    upper = qor::host_api::UpperLetters(cell->m_val.m_str);
    return true;
  };
  for (size_t i = 0; i < m_items.size();) {
    std::string text;
    if (!keyText(m_items[i].get(), text)) {
      ++i;
      continue;
    }
    const size_t left = text.find("/L");
    if (left == std::string::npos) {
      ++i;
      continue;
    }
    std::string asP = text, asR = text;
    asP[left + 1] = 'P';
    asR[left + 1] = 'R';
    bool removedI = false;
    for (size_t j = 0; j < m_items.size(); ++j) {
      std::string other;
      if (j == i || !keyText(m_items[j].get(), other) || (other != asP && other != asR)) continue;
      const size_t earlier = std::min(i, j), later = std::max(i, j);
      if (!AssociateBubleItemsLR(m_items[earlier].get(), m_items[later].get())) continue;
      m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(later));
      removedI = later == i;
      break;
    }
    if (!removedI) ++i;  // else the next item moved into place i
  }
}

bool CQvDatTable::AssociateBubleItemsLR(CQvDatTableItem* left, CQvDatTableItem* right) {
  if (left == nullptr || right == nullptr || left == right) return false;
  if (left->GetSubItemCount() > 0 || right->GetSubItemCount() > 0) return false;
  auto leftRow = std::make_unique<CQvDatTableItem>(*left);
  auto rightRow = std::make_unique<CQvDatTableItem>(*right);
  for (const auto& column : m_columns) {
    if (column == nullptr) continue;
    const unsigned int id = column->m_columnID;
    const CQvDatTableCell* a = leftRow->GetCellFromID(id);
    const CQvDatTableCell* b = rightRow->GetCellFromID(id);
    bool equal = false;
    if (a == nullptr && b == nullptr) {
      equal = true;
    } else if (a != nullptr && b != nullptr) {
      equal = (a->CellIsStrVal() && b->CellIsStrVal() && a->m_val.m_str == b->m_val.m_str) ||
              (a->CellIsRealVal() && b->CellIsRealVal() && a->m_val.m_real == b->m_val.m_real) ||
              (a->CellIsIntVal() && b->CellIsIntVal() && a->m_val.m_int == b->m_val.m_int);
    }
    // A label equal on both sides is shown once, on the pair's row; a number that is summed stays on each side's
    // row, equal or not, so that the rows and the sum row count both sides.
    const int typeEx = column->m_columnTypeEx;
    const bool summed = column->m_sum || column->m_columnType == QvDatTableType::colQuantity ||
                        column->m_columnType == QvDatTableType::colCount ||
                        column->m_columnType == QvDatTableType::colQuantityAdded;
    if (!summed && typeEx != QvDatTableType::colExStaysOnSubRows && typeEx != QvDatTableType::colExFloorCount &&
        (equal || typeEx == QvDatTableType::colExStaysOnParent)) {
      leftRow->RemoveAtCell(leftRow->GetCellFromID(id));
      rightRow->RemoveAtCell(rightRow->GetCellFromID(id));
    } else {
      left->RemoveAtCell(left->GetCellFromID(id));
    }
  }
  left->AddSubItem(std::move(leftRow));
  left->AddSubItem(std::move(rightRow));
  right->RemoveAllCell();
  return true;
}
