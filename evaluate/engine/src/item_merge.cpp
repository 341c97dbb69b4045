// Comparison and merging of two items by the rules of each kind of evaluation, the merges an item runs over its own
// sub-items, the per-floor counts of bubble tables and the copying of a row from another table.
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>

#include "evaluate/column.h"
#include "evaluate/item.h"
#include "evaluate/items_evaluate.h"
#include "evaluate/table.h"
#include "merge_rules.h"

namespace {

using qor::evaluate::CellRule;
using Added = bool (*)(const CQvDatTableColumn&);

using Item = CQvDatTableItem;
using Column = CQvDatTableColumn;

constexpr const char* kLintelSteel = "QV_LINTEL_STEEL";

// The prerequisites every comparison and merge of two items shares.
bool Usable(const Item* self, const Item* other, const CQvDatTable* table) {
  return other != nullptr && table != nullptr && other != self;
}

bool SameCellCount(const Item& a, const Item& b) { return a.GetCellCount() == b.GetCellCount(); }

// Both items have as many cells, those of the columns the rule compares or adds up left out (merge_rules.h).
bool SameShape(const Item& a, const Item& b, const CQvDatTable& table, const CellRule& rule) {
  return qor::evaluate::CountedCells(a, table, rule) == qor::evaluate::CountedCells(b, table, rule);
}

// The prerequisites of the rules that pair items of one group.
bool SameGroupAndShape(const Item* self, const Item* other, const CQvDatTable* table, const CellRule& rule) {
  return Usable(self, other, table) && other->m_group == self->m_group && SameShape(*self, *other, *table, rule);
}

// Calls `visit(cell, otherCell, column)` for every column of the table that the rule compares, with the two items'
// cells of it as the comparisons read them (a cell an item lacks is the empty text); columns neither item has a
// cell of are passed over. Stops early when `visit` returns false, and then returns false.
template <class Visit>
bool ForEachCompared(const Item& a, const Item& b, const CQvDatTable& table, const CellRule& rule, Visit visit) {
  for (const auto& column : table.m_columns) {
    if (column == nullptr || column->m_columnID == 0 || !rule.compared(*column)) continue;
    const unsigned int id = column->m_columnID;
    if (a.GetCellFromID(id) == nullptr && b.GetCellFromID(id) == nullptr) continue;
    if (!visit(qor::evaluate::ComparedCell(a, id), qor::evaluate::ComparedCell(b, id), *column)) return false;
  }
  return true;
}

// The comparison of cells: both items have as many cells besides those the rule compares and adds up, and equal
// cells in every compared column.
bool ComparedCellsEqual(const Item& a, const Item& b, const CQvDatTable& table, const CellRule& rule) {
  return SameShape(a, b, table, rule) &&
         ForEachCompared(a, b, table, rule,
                         [](const CQvDatTableCell& cell, const CQvDatTableCell& other, const Column&) {
                           return cell == other;
                         });
}

// Calls `visit(cell, otherCell, column)` for each cell of `a`, in order, for which `b` has a cell of the same column
// and the table has the column. Stops early when `visit` returns false, and then returns false.
template <class Visit>
bool ForEachPair(const Item& a, const Item& b, const CQvDatTable& table, Visit visit) {
  for (const auto& cell : a.m_cells) {
    if (cell == nullptr) continue;
    CQvDatTableCell* other = b.GetCellFromID(cell->m_columnID);
    if (other == nullptr) continue;
    const Column* column = table.GetPtrFromColumnID(cell->m_columnID);
    if (column == nullptr) continue;
    if (!visit(*cell, *other, *column)) return false;
  }
  return true;
}

// Appends to `a` a copy of each cell of `b` of a column of the table that `added` selects and that `a` has no cell
// of, after `taken` has seen it (and may set its value): a number only the other item has is not lost.
template <class Taken>
void TakeAddedCells(Item& a, const Item& b, const CQvDatTable& table, Added added, Taken taken) {
  for (const auto& cell : b.m_cells) {
    if (cell == nullptr || a.GetCellFromID(cell->m_columnID) != nullptr) continue;
    const Column* column = table.GetPtrFromColumnID(cell->m_columnID);
    if (column == nullptr || !added(*column)) continue;
    auto copy = std::make_unique<CQvDatTableCell>(*cell);
    taken(*copy, *column);
    a.m_cells.push_back(std::move(copy));
  }
}
void TakeAddedCells(Item& a, const Item& b, const CQvDatTable& table, Added added) {
  TakeAddedCells(a, b, table, added, [](CQvDatTableCell&, const Column&) {});
}

// Adds the other item's cell to every handled cell of a column that `added` selects, and takes the other item's
// cells of such columns that this item lacks.
void AddCells(Item& a, const Item& b, const CQvDatTable& table, Added added) {
  ForEachPair(a, b, table, [&](CQvDatTableCell& cell, const CQvDatTableCell& other, const Column& c) {
    if (added(c)) cell += other;
    return true;
  });
  TakeAddedCells(a, b, table, added);
}

void AppendSubItemCopies(Item& target, const Item& source) {
  // Copies first: the source may be the target itself.
  std::vector<std::unique_ptr<Item>> copies;
  for (const auto& sub : source.m_subItems) {
    if (sub != nullptr) copies.push_back(std::make_unique<Item>(*sub));
  }
  for (auto& copy : copies) target.m_subItems.push_back(std::move(copy));
}

// The pair walk over an item's own sub-items: each absorbs every later sub-item equal to it.
template <class Compare, class Merge>
void MergeSubItems(Item& item, Compare compare, Merge merge) {
  auto& subs = item.m_subItems;
  for (size_t i = 0; i < subs.size(); ++i) {
    Item* a = subs[i].get();
    if (a == nullptr) continue;
    for (size_t j = i + 1; j < subs.size();) {
      Item* b = subs[j].get();
      if (b != nullptr && compare(*a, *b) && merge(*a, *b)) {
        subs.erase(subs.begin() + static_cast<std::ptrdiff_t>(j));
      } else {
        ++j;
      }
    }
  }
}

// The text of a duct item's cell in the type-18 column: a missing cell, a non-text cell and "0" count as empty.
std::string DuctText(const Item& item, const Column* column) {
  const CQvDatTableCell* cell = column != nullptr ? item.GetCellFromID(column->m_columnID) : nullptr;
  if (cell == nullptr || !cell->CellIsStrVal() || cell->m_val.m_str == "0") return std::string();
  return cell->m_val.m_str;
}

bool CompareDuct(const Item& a, const Item& b, const CQvDatTable& table, int tableKind, int sizeType,
                 bool textCellRequired, const CellRule& rule) {
  if (!SameShape(a, b, table, rule) || table.m_tableKind != tableKind) return false;
  const Column* size = table.GetPtrFromColumnType(static_cast<QvDatTableType::QvColumnType>(sizeType));
  const Column* text = table.GetPtrFromColumnType(QvDatTableType::colDuctText);
  if (size == nullptr || text == nullptr) return false;
  if (textCellRequired) {
    for (const Item* item : {&a, &b}) {
      const CQvDatTableCell* cell = item->GetCellFromID(text->m_columnID);
      if (cell == nullptr || !cell->CellIsStrVal()) return false;
    }
  }
  const CQvDatTableCell* sizeA = a.GetCellFromID(size->m_columnID);
  const CQvDatTableCell* sizeB = b.GetCellFromID(size->m_columnID);
  if (sizeA == nullptr && sizeB == nullptr) return true;
  if (sizeA == nullptr || sizeB == nullptr) return false;
  return sizeA->CellIsRealVal() && sizeB->CellIsRealVal() && sizeA->GetCellReal() == sizeB->GetCellReal() &&
         DuctText(a, text) == DuctText(b, text);
}

void MergeDuct(Item& a, const Item& b, const CQvDatTable& table, Added added, int baseType, int partType) {
  ForEachPair(a, b, table, [&](CQvDatTableCell& cell, const CQvDatTableCell& other, const Column& column) {
    if (added(column)) {
      if ((cell.CellIsRealVal() && other.CellIsRealVal()) || (cell.CellIsIntVal() && other.CellIsIntVal())) {
        cell += other;
      } else {
        cell.SetCellStr("");
      }
    } else if (!(cell == other)) {
      cell.SetCellStr("");
    }
    return true;
  });
  TakeAddedCells(a, b, table, added);
  // The share of the merged row: its part of its base, as the row now holds them.
  const auto value = [&](int type) {
    const Column* column = table.GetPtrFromColumnType(static_cast<QvDatTableType::QvColumnType>(type));
    const CQvDatTableCell* cell = column != nullptr ? a.GetCellFromID(column->m_columnID) : nullptr;
    return cell != nullptr ? cell->GetCellReal() : 0.0;
  };
  const double base = value(baseType);
  const double part = value(partType);
  const Column* percentColumn = table.GetPtrFromColumnType(QvDatTableType::colPercent);
  CQvDatTableCell* percentCell = percentColumn != nullptr ? a.GetCellFromID(percentColumn->m_columnID) : nullptr;
  if (percentCell == nullptr) return;
  double percent = base != 0.0 ? part / base * 100.0 : 0.0;
  const double step = CQvDatItemsEvaluate::m_QorVztRoundingT;
  if (step > 0.0 && std::fmod(percent, step) > 0.0) percent = std::trunc(percent / step) * step + step;
  percentCell->SetCellReal(percent);
}

// The count of a directly entered item: its integer cell in the count column, else 1.
int DirectCount(const Item& item, const Column* countColumn) {
  if (countColumn == nullptr) return 1;
  const CQvDatTableCell* cell = item.GetCellFromID(countColumn->m_columnID);
  return cell != nullptr && cell->CellIsIntVal() ? cell->GetCellInt() : 1;
}

}  // namespace

// Comparisons.

bool CQvDatTableItem::CompareItem(const CQvDatTableItem* other, const CQvDatTable* table) const {
  if (!Usable(this, other, table) || m_group != other->m_group) return false;
  if (isDirectItemQor() && other->isDirectItemQor() && (m_mergeDirect != 1 || other->m_mergeDirect != 1)) {
    return false;
  }
  return ComparedCellsEqual(*this, *other, *table, qor::evaluate::kItemCells);
}

bool CQvDatTableItem::CompareItemNoSub(const CQvDatTableItem* other, const CQvDatTable* table) const {
  if (!Usable(this, other, table) || m_group != other->m_group) return false;
  return ComparedCellsEqual(*this, *other, *table, qor::evaluate::kBlockCells);
}

bool CQvDatTableItem::CompareItemBubbleF(const CQvDatTableItem* other, const CQvDatTable* table) const {
  if (!Usable(this, other, table) || m_group != other->m_group) return false;
  return ComparedCellsEqual(*this, *other, *table, qor::evaluate::kBubbleFloorCells);
}

bool CQvDatTableItem::CompareItemBubbleFC(const CQvDatTableItem* other, const CQvDatTable* table) const {
  if (!Usable(this, other, table) || m_group != other->m_group) return false;
  return ComparedCellsEqual(*this, *other, *table, qor::evaluate::kBubbleFloorCountCells);
}

bool CQvDatTableItem::CompareItemLintelS(const CQvDatTableItem* other, const CQvDatTable* table) const {
  if (!Usable(this, other, table) || m_group != other->m_group) return false;
  const bool steel = table->m_lintelFilter == kLintelSteel;
  return ComparedCellsEqual(*this, *other, *table,
                            steel ? qor::evaluate::kSteelLintelCells : qor::evaluate::kLintelCells);
}

bool CQvDatTableItem::CompareItemFacingS(const CQvDatTableItem* other, const CQvDatTable* table) const {
  if (!Usable(this, other, table) || m_group != other->m_group) return false;
  return ComparedCellsEqual(*this, *other, *table, qor::evaluate::kFacingCells);
}

bool CQvDatTableItem::CompareItemCeilingS(const CQvDatTableItem* other, const CQvDatTable* table) const {
  if (!Usable(this, other, table) || m_kind != other->m_kind) return false;
  return ComparedCellsEqual(*this, *other, *table, qor::evaluate::CeilingCells(m_kind));
}

bool CQvDatTableItem::CompareItemCeilingF(const CQvDatTableItem* other, const CQvDatTable* table) const {
  if (!Usable(this, other, table) || !SameCellCount(*this, *other) || m_kind != other->m_kind) return false;
  return GetFloorStr(table) == other->GetFloorStr(table);
}

bool CQvDatTableItem::CompareItemLintelF(const CQvDatTableItem* other, const CQvDatTable* table) const {
  return CompareItemCeilingF(other, table);
}

bool CQvDatTableItem::CompareItemFacingF(const CQvDatTableItem* other, const CQvDatTable* table) const {
  return CompareItemCeilingF(other, table);
}

bool CQvDatTableItem::CompareItem2dConcrete(const CQvDatTableItem*, const CQvDatTable*) const { return false; }

bool CQvDatTableItem::CompareItem_direct(const CQvDatTableItem* other, const CQvDatTable* table) const {
  if (!Usable(this, other, table)) return false;
  if (!isDirectItemQor() || !other->isDirectItemQor() || m_group != other->m_group || m_cells.empty() ||
      !SameShape(*this, *other, *table, qor::evaluate::kDirectCells)) {
    return false;
  }
  bool sizeSeen = false, sizesEqual = false;
  bool textSeen = false, textsEqual = false;
  ForEachCompared(*this, *other, *table, qor::evaluate::kDirectCells,
                  [&](const CQvDatTableCell& cell, const CQvDatTableCell& o, const Column& c) {
                    if (c.m_columnType == QvDatTableType::colDirectSize) {
                      sizeSeen = true;
                      if (CQvDatTableCell::GetSizeValStrQorDirect(cell.GetCellStr().c_str()) ==
                          CQvDatTableCell::GetSizeValStrQorDirect(o.GetCellStr().c_str())) {
                        sizesEqual = true;
                      }
                    } else {
                      textSeen = true;
                      if (cell.GetCellStr() == o.GetCellStr()) textsEqual = true;
                    }
                    return !(sizeSeen && textSeen);
                  });
  if (sizeSeen) return sizesEqual && (!textSeen || textsEqual);
  return textSeen && textsEqual;
}

bool CQvDatTableItem::CompareItemQorPipelineSquare(const CQvDatTableItem* other, const CQvDatTable* table) const {
  if (!Usable(this, other, table)) return false;
  return CompareDuct(*this, *other, *table, 1, QvDatTableType::colSquareSize, false,
                     qor::evaluate::kSquareDuctCells);
}

bool CQvDatTableItem::CompareItemQorPipelineCircular(const CQvDatTableItem* other, const CQvDatTable* table) const {
  if (!Usable(this, other, table)) return false;
  return CompareDuct(*this, *other, *table, 2, QvDatTableType::colCircularSize, true,
                     qor::evaluate::kCircularDuctCells);
}

// Merges.

bool CQvDatTableItem::MergeItems(const CQvDatTableItem* other, const CQvDatTable* table) {
  if (!SameGroupAndShape(this, other, table, qor::evaluate::kItemCells)) return false;
  AddCells(*this, *other, *table, qor::evaluate::AddedByItem);
  return true;
}

bool CQvDatTableItem::MergeItemsBlocks(const CQvDatTableItem* other, const CQvDatTable* table) {
  if (!SameGroupAndShape(this, other, table, qor::evaluate::kBlockCells)) return false;
  AddCells(*this, *other, *table, qor::evaluate::AddedByBlocks);
  return true;
}

bool CQvDatTableItem::MergeItemsBubble(const CQvDatTableItem* other, const CQvDatTable* table) {
  if (!SameGroupAndShape(this, other, table, qor::evaluate::kBubbleFloorCells)) return false;
  AddCells(*this, *other, *table, qor::evaluate::AddedByBubble);
  return true;
}

bool CQvDatTableItem::MergeItemsBubbleFC(const CQvDatTableItem* other, const CQvDatTable* table) {
  if (!SameGroupAndShape(this, other, table, qor::evaluate::kBubbleFloorCountCells)) return false;
  AddCells(*this, *other, *table, qor::evaluate::AddedByBubbleFloorCounts);
  return true;
}

bool CQvDatTableItem::MergeItemsLintelS(const CQvDatTableItem* other, const CQvDatTable* table) {
  if (!Usable(this, other, table) || m_group != other->m_group) return false;
  const bool steel = table->m_lintelFilter == kLintelSteel;
  const CellRule& rule = steel ? qor::evaluate::kSteelLintelCells : qor::evaluate::kLintelCells;
  if (!SameShape(*this, *other, *table, rule)) return false;
  const Added added = rule.added;
  if (steel) {
    ForEachPair(*this, *other, *table, [](CQvDatTableCell& cell, const CQvDatTableCell& o, const Column& c) {
      if (qor::evaluate::AddedBySteelLintels(c)) {
        cell += o;
      } else if (c.m_columnType == QvDatTableType::colCount && cell.CellIsIntVal()) {
        cell.SetCellInt(1);
      }
      return true;
    });
    TakeAddedCells(*this, *other, *table, added);
  } else {
    AddCells(*this, *other, *table, added);
  }
  return true;
}

bool CQvDatTableItem::MergeItemsCeilingS(const CQvDatTableItem* other, const CQvDatTable* table) {
  if (!Usable(this, other, table) || m_kind != other->m_kind ||
      !SameShape(*this, *other, *table, qor::evaluate::CeilingCells(m_kind))) {
    return false;
  }
  AddCells(*this, *other, *table, qor::evaluate::AddedByCeilings);
  return true;
}

bool CQvDatTableItem::MergeItems2dConcrete(const CQvDatTableItem* other, const CQvDatTable* table) {
  return MergeItemsCeilingS(other, table);
}

bool CQvDatTableItem::MergeItemsCeilingF(const CQvDatTableItem* other, const CQvDatTable* table) {
  if (!Usable(this, other, table) || !SameCellCount(*this, *other) || m_kind != other->m_kind) return false;
  AppendSubItemCopies(*this, *other);
  return true;
}

bool CQvDatTableItem::MergeItemsLintelF(const CQvDatTableItem* other, const CQvDatTable* table) {
  return MergeItemsCeilingF(other, table);
}

bool CQvDatTableItem::MergeItemsFacingF(const CQvDatTableItem* other, const CQvDatTable* table) {
  return MergeItemsCeilingF(other, table);
}

// As the merge of whole facings, but of pieces the facing comparison found equal: their cells compared with a
// missing one read as the empty text, they need not have as many.
bool CQvDatTableItem::MergeItemsFacingS(const CQvDatTableItem* other, const CQvDatTable* table) {
  if (!Usable(this, other, table) || m_kind != other->m_kind ||
      !SameShape(*this, *other, *table, qor::evaluate::kFacingCells)) {
    return false;
  }
  AppendSubItemCopies(*this, *other);
  return true;
}

bool CQvDatTableItem::MergeItemsFloorStructSub(const CQvDatTableItem* other) {
  if (other == nullptr) return false;
  AppendSubItemCopies(*this, *other);
  return true;
}

bool CQvDatTableItem::MergeItemsFloorStruct(CQvDatTableItem* other, const CQvDatTable* table) {
  if (!SameGroupAndShape(this, other, table, qor::evaluate::kBlockCells)) return false;
  // The comparison these tables merge by leaves counts out: the row's own counts are added as a block's are.
  AddCells(*this, *other, *table, qor::evaluate::AddedByBlocks);
  auto& visited = other->m_subItems;
  for (size_t v = 0; v < visited.size();) {
    CQvDatTableItem* sub = visited[v].get();
    if (sub == nullptr) {
      ++v;
      continue;
    }
    const std::string floor = sub->GetFloorStr(table);
    CQvDatTableItem* match = nullptr;
    if (!floor.empty()) {
      for (const auto& own : m_subItems) {
        if (own != nullptr && own->GetFloorStr(table) == floor) {
          match = own.get();
          break;
        }
      }
    }
    if (match != nullptr) {
      match->MergeItemsFloorStructSub(sub);
      visited.erase(visited.begin() + static_cast<std::ptrdiff_t>(v));  // the next one moved into its place
    } else {
      m_subItems.push_back(std::make_unique<CQvDatTableItem>(*sub));
      ++v;
    }
  }
  return true;
}

bool CQvDatTableItem::MergeItemsMarkerPoints(CQvDatTableItem* other, const CQvDatTable* table) {
  return MergeItemsFloorStruct(other, table);
}

bool CQvDatTableItem::MergeItems_direct(CQvDatTableItem* other, const CQvDatTable* table) {
  if (!Usable(this, other, table)) return false;
  if (!isDirectItemQor() || !other->isDirectItemQor() || m_group != other->m_group ||
      !SameShape(*this, *other, *table, qor::evaluate::kDirectCells)) {
    return false;
  }
  const Column* countColumn = table->GetPtrFromColumnType(QvDatTableType::colCount);
  // Once merged, this item's quantity is a total and must not be multiplied by its count again.
  const int count = m_merged ? 1 : DirectCount(*this, countColumn);
  const int otherCount = DirectCount(*other, countColumn);
  ForEachPair(*this, *other, *table, [&](CQvDatTableCell& cell, const CQvDatTableCell& o, const Column& c) {
    switch (c.m_columnType) {
      case QvDatTableType::colQuantity:
      case QvDatTableType::colCircularBase:
        cell.SetCellReal(cell.GetCellReal() + o.GetCellReal());
        break;
      case QvDatTableType::colCount:
        cell += o;
        break;
      case QvDatTableType::colQuantityAdded:
        cell.SetCellReal(cell.GetCellReal() * count + o.GetCellReal() * otherCount);
        break;
      case QvDatTableType::colDirectSize:
        if (cell.CellIsStrVal() && o.CellIsStrVal()) {
          cell.SetCellStr(CQvDatTableCell::GetSizeValStrQorDirect(cell.m_val.m_str.c_str()).c_str());
        }
        break;
      case QvDatTableType::colDirectText:
        if (cell.GetCellStr() == o.GetCellStr()) {
          cell.SetCellStr(CQvDatTableCell::GetSizeValStrQorDirect(cell.GetCellStr().c_str()).c_str());
        } else {
          cell.SetCellStr("");
        }
        break;
      default:
        break;
    }
    return true;
  });
  // Numbers only one of the two has, as if the other held 0: this item's quantity of type 3 becomes its total (it
  // is marked merged below), the other's is taken as its total; quantities of types 1 and 19 are taken as reals.
  for (const auto& cell : m_cells) {
    const Column* column = cell != nullptr ? table->GetPtrFromColumnID(cell->m_columnID) : nullptr;
    if (column != nullptr && column->m_columnType == QvDatTableType::colQuantityAdded &&
        other->GetCellFromID(cell->m_columnID) == nullptr && cell.get() == GetCellFromID(cell->m_columnID)) {
      cell->SetCellReal(cell->GetCellReal() * count);
    }
  }
  TakeAddedCells(*this, *other, *table, qor::evaluate::AddedByDirect, [&](CQvDatTableCell& cell, const Column& c) {
    if (c.m_columnType == QvDatTableType::colQuantityAdded) {
      cell.SetCellReal(cell.GetCellReal() * otherCount);
    } else if (c.m_columnType != QvDatTableType::colCount) {
      cell.SetCellReal(cell.GetCellReal());
    }
  });
  m_merged = true;
  other->m_merged = true;
  return true;
}

bool CQvDatTableItem::MergeItemsQorPipelineSquare(const CQvDatTableItem* other, const CQvDatTable* table) {
  if (!Usable(this, other, table) || !SameShape(*this, *other, *table, qor::evaluate::kSquareDuctCells)) {
    return false;
  }
  MergeDuct(*this, *other, *table, qor::evaluate::AddedBySquareDucts, QvDatTableType::colQuantityAdded,
            QvDatTableType::colSquarePart);
  return true;
}

bool CQvDatTableItem::MergeItemsQorPipelineCircular(const CQvDatTableItem* other, const CQvDatTable* table) {
  if (!Usable(this, other, table) || !SameShape(*this, *other, *table, qor::evaluate::kCircularDuctCells)) {
    return false;
  }
  MergeDuct(*this, *other, *table, qor::evaluate::AddedByCircularDucts, QvDatTableType::colCircularBase,
            QvDatTableType::colCircularPart);
  return true;
}

// Merges inside one item.

void CQvDatTableItem::MergeItemsLintel(const CQvDatTable* table) {
  if (table == nullptr) return;
  MergeSubItems(
      *this, [table](const Item& a, const Item& b) { return a.CompareItemLintelS(&b, table); },
      [table](Item& a, Item& b) { return a.MergeItemsLintelS(&b, table); });
}

void CQvDatTableItem::MergeItemsFacing(const CQvDatTable* table) {
  if (table == nullptr) return;
  MergeSubItems(
      *this, [table](const Item& a, const Item& b) { return a.CompareItemFacingS(&b, table); },
      [table](Item& a, Item& b) { return a.MergeItemsFacingS(&b, table); });
}

void CQvDatTableItem::MergeItemsCeiling(const CQvDatTable* table) {
  if (table == nullptr) return;
  MergeSubItems(
      *this, [table](const Item& a, const Item& b) { return a.CompareItemCeilingS(&b, table); },
      [table](Item& a, Item& b) { return a.MergeItemsCeilingS(&b, table); });
}

// Per-floor counts and copies from other tables.

void CQvDatTableItem::CalculateCountFloorSep(const CQvDatTable* table, const CQvDatTableColumn* floorColumn,
                                             const CQvDatTableColumn* countColumn,
                                             const ColumnArray& perFloorColumns) {
  if (table == nullptr || floorColumn == nullptr || countColumn == nullptr || perFloorColumns.IsEmpty()) return;
  const CQvDatTableCell* countCell = GetCellFromID(countColumn->m_columnID);
  const CQvDatTableCell* floorCell = GetCellFromID(floorColumn->m_columnID);
  if (countCell == nullptr || floorCell == nullptr) return;
  const std::string floor = floorCell->GetCellStr();
  const int count = countCell->GetCellInt();
  for (INT_PTR i = 0; i < perFloorColumns.GetSize(); ++i) {
    const CQvDatTableColumn* column = perFloorColumns[i];
    if (column == nullptr) continue;
    CQvDatTableCell* cell = GetCellFromID(column->m_columnID);
    if (cell != nullptr) cell->SetCellInt(floor == column->m_title ? count : 0);
  }
}

bool CQvDatTableItem::Increment(const CQvDatTable* table, const CQvDatTable* sourceTable,
                                const CQvDatTableItem* source) {
  if (table == nullptr || sourceTable == nullptr || source == nullptr) return false;
  m_group = source->m_group;
  m_kind = source->m_kind;
  m_mergeDirect = source->m_mergeDirect;
  m_indexSequenceTab = source->m_indexSequenceTab;
  for (const auto& sourceCell : source->m_cells) {
    if (sourceCell == nullptr) continue;
    const CQvDatTableColumn* sourceColumn = sourceTable->GetPtrFromColumnID(sourceCell->m_columnID);
    if (sourceColumn == nullptr) continue;
    CQvDatTableCell* cell = GetPtrCellFromStrTitle(table, sourceColumn->m_title.c_str());
    if (cell == nullptr) {
      const CQvDatTableColumn* column = table->GetPtrFromStrTitle(sourceColumn->m_title.c_str());
      if (column == nullptr) continue;
      m_cells.push_back(std::make_unique<CQvDatTableCell>(column->m_columnID, column->m_cellType, false));
      cell = m_cells.back().get();
    }
    const unsigned int ownColumn = cell->m_columnID;
    *cell = *sourceCell;
    cell->m_columnID = ownColumn;
  }
  for (const auto& sub : source->m_subItems) {
    if (sub == nullptr) continue;
    auto added = std::make_unique<CQvDatTableItem>();
    added->Increment(table, sourceTable, sub.get());
    m_subItems.push_back(std::move(added));
  }
  return true;
}

namespace qor::evaluate {

std::size_t CountedCells(const CQvDatTableItem& item, const CQvDatTable& table, const CellRule& rule) {
  std::size_t count = 0;
  for (const auto& cell : item.m_cells) {
    const CQvDatTableColumn* column = cell != nullptr ? table.GetPtrFromColumnID(cell->m_columnID) : nullptr;
    if (column == nullptr || (!rule.compared(*column) && !rule.added(*column))) ++count;
  }
  return count;
}

const CQvDatTableCell& ComparedCell(const CQvDatTableItem& item, unsigned int columnID) {
  static const CQvDatTableCell kEmptyText(0, QvDatTableType::cellText);
  const CQvDatTableCell* cell = item.GetCellFromID(columnID);
  return cell != nullptr ? *cell : kEmptyText;
}

}  // namespace qor::evaluate
