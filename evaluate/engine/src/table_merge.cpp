// Merging equal items of a table by the rules of each evaluation type, the floor split of bubble tables and the
// pairing of left and right bubble items.
#include <algorithm>
#include <optional>
#include <vector>

#include "evaluate/items_evaluate.h"
#include "evaluate/table.h"
#include "merge_rules.h"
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

void CQvDatTable::MergeItems(bool keepDirectApart) {
  if (m_tableKind == 1) {
    MergeItemsQorPipelineSquare();
    return;
  }
  if (m_tableKind == 2) {
    MergeItemsQorPipelineCircular();
    return;
  }
  MergeWalk(
      [this, keepDirectApart](const CQvDatTableItem& a, const CQvDatTableItem& b) {
        if (keepDirectApart && (a.isDirectItemQor() || b.isDirectItemQor())) return false;
        return a.CompareItem(&b, this);
      },
      [this](CQvDatTableItem& a, CQvDatTableItem& b) { return a.MergeItems(&b, this); },
      keepDirectApart ? qor::evaluate::MergeRule::kItemDirectApart : qor::evaluate::MergeRule::kItem);
}

void CQvDatTable::MergeItems_direct() {
  if (m_tableKind == 1 || m_tableKind == 2) return;
  MergeWalk([this](const CQvDatTableItem& a, const CQvDatTableItem& b) { return a.CompareItem_direct(&b, this); },
            [this](CQvDatTableItem& a, CQvDatTableItem& b) { return a.MergeItems_direct(&b, this); },
            qor::evaluate::MergeRule::kDirect);
}

namespace {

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

}  // namespace

void CQvDatTable::MergeItemsQorPipelineSquare() {
  const CQvDatTableColumn* size = GetPtrFromColumnType(QvDatTableType::colSquareSize);
  const CQvDatTableColumn* base = GetPtrFromColumnType(QvDatTableType::colQuantityAdded);
  const CQvDatTableColumn* part = GetPtrFromColumnType(QvDatTableType::colSquarePart);
  const CQvDatTableColumn* percent = GetPtrFromColumnType(QvDatTableType::colPercent);
  if (size == nullptr || base == nullptr || part == nullptr || percent == nullptr) return;
  for (const auto& item : m_items) {
    if (item == nullptr) continue;
    const bool direct = item->isDirectItemQor();
    CQvDatTableCell* baseCell = item->GetCellFromID(base->m_columnID);
    CQvDatTableCell* partCell = item->GetCellFromID(part->m_columnID);
    if (baseCell != nullptr && partCell != nullptr) partCell->SetCellReal(direct ? 0.0 : baseCell->GetCellReal());
    if (CQvDatTableCell* percentCell = item->GetCellFromID(percent->m_columnID)) {
      percentCell->SetCellReal(direct ? 0.0 : 100.0);
    }
    CQvDatTableCell* sizeCell = item->GetCellFromID(size->m_columnID);
    if (sizeCell != nullptr && sizeCell->CellIsRealVal()) {
      sizeCell->SetCellReal(RaiseToStandardSize(sizeCell->GetCellReal()));
    }
  }
  MergeWalk(
      [this](const CQvDatTableItem& a, const CQvDatTableItem& b) { return a.CompareItemQorPipelineSquare(&b, this); },
      [this](CQvDatTableItem& a, CQvDatTableItem& b) { return a.MergeItemsQorPipelineSquare(&b, this); },
      qor::evaluate::MergeRule::kSquareDuct);
}

void CQvDatTable::MergeItemsQorPipelineCircular() {
  const CQvDatTableColumn* base = GetPtrFromColumnType(QvDatTableType::colCircularBase);
  const CQvDatTableColumn* part = GetPtrFromColumnType(QvDatTableType::colCircularPart);
  const CQvDatTableColumn* percent = GetPtrFromColumnType(QvDatTableType::colPercent);
  if (base == nullptr || part == nullptr || percent == nullptr) return;
  for (const auto& item : m_items) {
    if (item == nullptr) continue;
    const bool direct = item->isDirectItemQor();
    const CQvDatTableCell* baseCell = item->GetCellFromID(base->m_columnID);
    if (CQvDatTableCell* partCell = item->GetCellFromID(part->m_columnID)) {
      const bool real = baseCell != nullptr && baseCell->CellIsRealVal();
      partCell->SetCellReal(direct || !real ? 0.0 : baseCell->GetCellReal());
    }
    if (CQvDatTableCell* percentCell = item->GetCellFromID(percent->m_columnID)) {
      percentCell->SetCellReal(direct ? 0.0 : 100.0);
    }
  }
  MergeWalk(
      [this](const CQvDatTableItem& a, const CQvDatTableItem& b) {
        return a.CompareItemQorPipelineCircular(&b, this);
      },
      [this](CQvDatTableItem& a, CQvDatTableItem& b) { return a.MergeItemsQorPipelineCircular(&b, this); },
      qor::evaluate::MergeRule::kCircularDuct);
}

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
    const int typeEx = column->m_columnTypeEx;
    if (typeEx != QvDatTableType::colExStaysOnSubRows && typeEx != QvDatTableType::colExFloorCount &&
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
