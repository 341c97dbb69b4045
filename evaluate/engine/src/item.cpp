/*
 * Keeps a table row as a tree: an item owns its cells and its sub-items, and a cell names its
 * column by ID. Queries such as IsColumnEmpty and getUnitFromCell let an item's own cell decide
 * and go down to the sub-items only where it has none, whereas the sums add the item's cell and
 * its whole subtree. Methods that need column data are given the table by the caller.
 * generateSimpleItems turns the tree into flat rows, one per leaf, that own copies of the cells.
 */
#include "evaluate/item.h"

#include <algorithm>

#include "evaluate/column.h"
#include "evaluate/table.h"
#include "item_order.h"

namespace {

template <class T>
T* At(const std::vector<std::unique_ptr<T>>& list, int index) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<size_t>(index)].get();
}

template <class T>
bool InsertAt(std::vector<std::unique_ptr<T>>& list, int index, std::unique_ptr<T>&& object) {
  // The index must name an existing entry: with three entries 0 to 2 are accepted, and an empty
  // list accepts none, so appending is left to the Add methods. On false the object stays with the
  // caller, since it is moved from only in the insert.
  if (object == nullptr || index < 0 || static_cast<size_t>(index) >= list.size()) return false;
  list.insert(list.begin() + index, std::move(object));
  return true;
}

template <class T>
void RemoveAt(std::vector<std::unique_ptr<T>>& list, int index) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return;
  list.erase(list.begin() + index);
}

}  // namespace

CQvDatTableItem::CQvDatTableItem(const CQvDatTableItem& other) { CopyContentFrom(other); }

CQvDatTableItem& CQvDatTableItem::operator=(const CQvDatTableItem& other) {
  if (this == &other) return *this;
  // Copy first: the source may lie in this item's subtree.
  CQvDatTableItem copy(other);
  // From here on only `copy` is read, because the moves below destroy the old cells and sub-items
  // and `other` may be among them.
  m_group = copy.m_group;
  m_kind = copy.m_kind;
  m_mergeDirect = copy.m_mergeDirect;
  m_indexSequenceTab = copy.m_indexSequenceTab;
  m_merged = copy.m_merged;
  m_cells = std::move(copy.m_cells);
  m_subItems = std::move(copy.m_subItems);
  return *this;
}

CQvDatTableItem::~CQvDatTableItem() {
  // Cells first, then the sub-items.
  m_cells.clear();
  m_subItems.clear();
}

// Copies the subtree deeply through the copy constructor. It appends to the lists, so they must be
// empty before the call. Null entries are dropped, which can shift later indexes in the copy.
void CQvDatTableItem::CopyContentFrom(const CQvDatTableItem& other) {
  m_group = other.m_group;
  m_kind = other.m_kind;
  m_mergeDirect = other.m_mergeDirect;
  m_indexSequenceTab = other.m_indexSequenceTab;
  m_merged = other.m_merged;
  m_cells.reserve(other.m_cells.size());
  for (const auto& cell : other.m_cells) {
    if (cell != nullptr) m_cells.push_back(std::make_unique<CQvDatTableCell>(*cell));
  }
  m_subItems.reserve(other.m_subItems.size());
  for (const auto& sub : other.m_subItems) {
    if (sub != nullptr) m_subItems.push_back(std::make_unique<CQvDatTableItem>(*sub));
  }
}

// Cells.

CQvDatTableCell* CQvDatTableItem::GetCell(int index) const { return At(m_cells, index); }

CQvDatTableCell* CQvDatTableItem::GetCellFromID(unsigned int columnID) const {
  // When two cells carry the same column ID, the earlier one is found.
  for (const auto& cell : m_cells) {
    if (cell != nullptr && cell->m_columnID == columnID) return cell.get();
  }
  return nullptr;
}

CQvDatTableCell* CQvDatTableItem::GetPtrCellFromColumnID(unsigned int columnID) const {
  return GetCellFromID(columnID);
}

bool CQvDatTableItem::isColumnAdded(unsigned int columnID) const {
  // An ID of 0 stands for no column and is refused even if a cell carries it.
  return columnID != 0 && GetCellFromID(columnID) != nullptr;
}

CQvDatTableCell* CQvDatTableItem::GetPtrCellFromStrTitle(const CQvDatTable* table, const char* title) const {
  if (table == nullptr || title == nullptr) return nullptr;
  const unsigned int id = table->GetColumnIDFromStrTitle(title);
  return id != 0 ? GetCellFromID(id) : nullptr;
}

// Takes ownership and ignores null. The column ID is not checked against the existing cells, so a
// second cell of a column is stored but stays hidden behind the first in GetCellFromID.
void CQvDatTableItem::AddCell(std::unique_ptr<CQvDatTableCell> cell) {
  if (cell != nullptr) m_cells.push_back(std::move(cell));
}

bool CQvDatTableItem::InsertAtCell(int index, std::unique_ptr<CQvDatTableCell>&& cell) {
  return InsertAt(m_cells, index, std::move(cell));
}

void CQvDatTableItem::RemoveAtCell(int index) { RemoveAt(m_cells, index); }

void CQvDatTableItem::RemoveAtCell(const CQvDatTableCell* cell) {
  if (cell == nullptr) return;
  // Matches by address, not by content; the erase destroys the cell, so the caller's pointer is
  // dangling afterwards.
  const auto found = std::find_if(m_cells.begin(), m_cells.end(), [cell](const auto& c) { return c.get() == cell; });
  if (found != m_cells.end()) m_cells.erase(found);
}

// Removes the first cell of the column from this item and then does the same throughout the
// subtree.
void CQvDatTableItem::removeColumnCell(unsigned int columnID) {
  const auto found = std::find_if(m_cells.begin(), m_cells.end(),
                                  [columnID](const auto& c) { return c != nullptr && c->m_columnID == columnID; });
  if (found != m_cells.end()) m_cells.erase(found);
  for (const auto& sub : m_subItems) {
    if (sub != nullptr) sub->removeColumnCell(columnID);
  }
}

void CQvDatTableItem::GenerateAllColumnCell(const CQvDatTable* table) {
  if (table == nullptr) return;
  for (const auto& column : table->m_columns) {
    // Existing cells keep their values; only columns without a cell in this item get a new one.
    // Sub-items are not filled.
    if (column == nullptr || GetCellFromID(column->m_columnID) != nullptr) continue;
    m_cells.push_back(std::make_unique<CQvDatTableCell>(column->m_columnID, column->m_cellType, false));
  }
}

void CQvDatTableItem::GenerateAllColumnCell2(const CQvDatTable* table) {
  if (table == nullptr) return;
  for (const auto& column : table->m_columns) {
    if (column == nullptr || GetCellFromID(column->m_columnID) != nullptr) continue;
    // A missing cell is added only when another top-level row has one for that column. With
    // columns 1, 2 and 3, a row holding 1 beside a row holding 1 and 3 gains 3 but not 2.
    const bool filledElsewhere = std::any_of(table->m_items.begin(), table->m_items.end(), [&](const auto& item) {
      return item != nullptr && item.get() != this && item->GetCellFromID(column->m_columnID) != nullptr;
    });
    if (filledElsewhere) {
      m_cells.push_back(std::make_unique<CQvDatTableCell>(column->m_columnID, column->m_cellType, false));
    }
  }
}

// Sub-items.

CQvDatTableItem* CQvDatTableItem::GetSubItem(int index) const { return At(m_subItems, index); }

void CQvDatTableItem::AddSubItem(std::unique_ptr<CQvDatTableItem> item) {
  if (item != nullptr) m_subItems.push_back(std::move(item));
}

bool CQvDatTableItem::InsertAtSubItem(int index, std::unique_ptr<CQvDatTableItem>&& item) {
  return InsertAt(m_subItems, index, std::move(item));
}

void CQvDatTableItem::RemoveAtSubItem(int index) { RemoveAt(m_subItems, index); }

void CQvDatTableItem::SwitchSubItem(int a, int b) {
  // Both positions must hold an item; otherwise the list is left as it was.
  if (At(m_subItems, a) == nullptr || At(m_subItems, b) == nullptr) return;
  std::swap(m_subItems[static_cast<size_t>(a)], m_subItems[static_cast<size_t>(b)]);
}

int CQvDatTableItem::GetAllSubItemCount() const {
  // Counts leaves, not levels: an item without sub-items counts as 1, so one with a plain sub-item
  // and another that has three leaves gives 4.
  if (m_subItems.empty()) return 1;
  int count = 0;
  for (const auto& sub : m_subItems) {
    if (sub != nullptr) count += sub->GetAllSubItemCount();
  }
  return count;
}

// Queries over the subtree.

bool CQvDatTableItem::isSubItemsExist(unsigned int columnID) const {
  // True means that the column's value, if there is one, has to be looked for further down.
  return GetCellFromID(columnID) == nullptr && !m_subItems.empty();
}

bool CQvDatTableItem::isExistColumnID(unsigned int columnID) const {
  if (GetCellFromID(columnID) != nullptr) return true;
  return std::any_of(m_subItems.begin(), m_subItems.end(),
                     [columnID](const auto& sub) { return sub != nullptr && sub->isExistColumnID(columnID); });
}

bool CQvDatTableItem::IsColumnEmpty(unsigned int columnID) const {
  // The item's own cell settles the answer without asking the sub-items, and a numeric cell is not
  // empty whatever its value. An item with neither cell nor sub-items counts as empty.
  if (const CQvDatTableCell* cell = GetCellFromID(columnID)) {
    return cell->CellIsStrVal() && cell->m_val.m_str.empty();
  }
  return std::all_of(m_subItems.begin(), m_subItems.end(),
                     [columnID](const auto& sub) { return sub == nullptr || sub->IsColumnEmpty(columnID); });
}

void CQvDatTableItem::GetCellAndSubItemFromID(unsigned int columnID, ItemArray& items, CellArray& cells) {
  if (CQvDatTableCell* cell = GetCellFromID(columnID)) {
    // The two arrays grow in step, so an entry in one belongs to the entry at the same index in
    // the other. The search stops at the topmost cell of a branch, and earlier contents of the
    // arrays are kept.
    items.Add(this);
    cells.Add(cell);
    return;
  }
  for (const auto& sub : m_subItems) {
    if (sub != nullptr) sub->GetCellAndSubItemFromID(columnID, items, cells);
  }
}

// Tells whether the searched item, or an item on the way down to it from here, has a cell of the
// column. `found` is 1 when the searched item lies in this subtree, 0 when it does not and -1 when
// none was given; the result is false in the last two cases.
bool CQvDatTableItem::isUpCellExist(unsigned int columnID, const CQvDatTableItem* searched, int& found) const {
  if (searched == nullptr) {
    found = -1;
    return false;
  }
  const bool hasCell = GetCellFromID(columnID) != nullptr;
  if (searched == this) {
    found = 1;
    return hasCell;
  }
  for (const auto& sub : m_subItems) {
    if (sub == nullptr) continue;
    int subFound = 0;
    const bool below = sub->isUpCellExist(columnID, searched, subFound);
    // Only the branch that holds the searched item counts; cells in the other branches have no
    // say.
    if (subFound == 1) {
      found = 1;
      return hasCell || below;
    }
  }
  found = 0;
  return false;
}

// Sums.

bool CQvDatTableItem::getSumColumn(const CQvDatTable* table, const CQvDatTableColumn* column, double percent,
                                   bool displayUnit, double& sum) const {
  // Set before the checks, so that a refused column leaves 0 and not an old value.
  sum = 0.0;
  if (table == nullptr || column == nullptr || !column->m_sum || column->m_cellType != QvDatTableType::cellReal) {
    return false;
  }
  if (const CQvDatTableCell* cell = GetCellFromID(column->m_columnID); cell != nullptr && cell->CellIsRealVal()) {
    // The percentage is applied to a copy, because a query must not change the stored cell.
    CQvDatTableCell copy(*cell);
    copy.CalculateLenAdditional(percent);
    double value = displayUnit ? copy.GetCellRealCalcUnit(table) : copy.GetCellReal();
    // A per-piece value is multiplied by the count in the same item: 1.5 with a count of 4 gives
    // 6. Without an integer count cell there the factor is 1, whatever the parent item holds.
    if (column->m_columnType == QvDatTableType::colPerPiece) {
      // The item's count: its integer cell in the table's first count column.
      int count = 1;
      const CQvDatTableColumn* countColumn = table->GetPtrFromColumnType(QvDatTableType::colCount);
      if (countColumn != nullptr && countColumn->m_columnID != 0) {
        const CQvDatTableCell* countCell = GetCellFromID(countColumn->m_columnID);
        if (countCell != nullptr && countCell->CellIsIntVal()) count = countCell->GetCellInt();
      }
      value *= count;
    }
    sum += value;
  }
  for (const auto& sub : m_subItems) {
    if (sub == nullptr) continue;
    double subSum = 0.0;
    // The result can be ignored: the checks depend on the table and column alone, and both have
    // passed already.
    sub->getSumColumn(table, column, percent, displayUnit, subSum);
    sum += subSum;
  }
  return true;
}

bool CQvDatTableItem::getSumColumnInt(const CQvDatTable* table, const CQvDatTableColumn* column, int& sum) const {
  sum = 0;
  if (table == nullptr || column == nullptr || !column->m_sum || column->m_cellType != QvDatTableType::cellInt) {
    return false;
  }
  // The item's own value and those of its sub-items add up: 2 here with 3 and 4 below gives 9.
  if (const CQvDatTableCell* cell = GetCellFromID(column->m_columnID)) sum = cell->GetCellInt();
  for (const auto& sub : m_subItems) {
    if (sub == nullptr) continue;
    int subSum = 0;
    sub->getSumColumnInt(table, column, subSum);
    sum = CQvDatTableCell::AddInts(sum, subSum);
  }
  return true;
}

// Pipeline steps.

void CQvDatTableItem::CalculateLenAdditional(double percent) {
  // Covers the item's own cells; the sub-items are not visited.
  for (const auto& cell : m_cells) {
    if (cell != nullptr) cell->CalculateLenAdditional(percent);
  }
}

void CQvDatTableItem::CalculateAllSummationCells() {
  // Sub-items are finished before the item's own cells, so that a summation reading from below
  // meets results already set.
  for (const auto& sub : m_subItems) {
    if (sub != nullptr) sub->CalculateAllSummationCells();
  }
  for (const auto& cell : m_cells) {
    if (cell != nullptr) cell->CalculateSummationAndSet(this);
  }
}

void CQvDatTableItem::SetIndexSequenceTab(int index) {
  // A negative index keeps this item's number and spreads it downwards: -1 on an item numbered 4
  // gives its whole subtree 4.
  if (index >= 0) m_indexSequenceTab = index;
  for (const auto& sub : m_subItems) {
    if (sub != nullptr) sub->SetIndexSequenceTab(m_indexSequenceTab);
  }
}

void CQvDatTableItem::SortTableSubItems(const CQvDatTable* table, bool bySequence) {
  qor::evaluate::SortItemList(m_subItems, table, bySequence);
  for (const auto& sub : m_subItems) {
    if (sub != nullptr) sub->SortTableSubItems(table, bySequence);
  }
}

void CQvDatTableItem::SetCoordinateMultiply(unsigned int columnA, unsigned int columnB) {
  // Flips the sign of real cells and leaves other kinds alone. The two IDs must differ, as the
  // same ID given twice would flip its cell back.
  for (const unsigned int id : {columnA, columnB}) {
    CQvDatTableCell* cell = GetCellFromID(id);
    if (cell != nullptr && cell->CellIsRealVal()) cell->SetCellReal(cell->GetCellReal() * -1.0);
  }
  for (const auto& sub : m_subItems) {
    if (sub != nullptr) sub->SetCoordinateMultiply(columnA, columnB);
  }
}

void CQvDatTableItem::setCharCaseTypeData(const CQvDatTable* table, QvCharCaseType type) {
  if (table == nullptr) return;
  for (const auto& cell : m_cells) {
    if (cell == nullptr) continue;
    const CQvDatTableColumn* column = table->GetPtrFromColumnID(cell->m_columnID);
    // Cells of disabled columns, or of columns the table does not have, keep their case.
    if (column != nullptr && column->m_enabled) cell->setCharCaseTypeData(type);
  }
  for (const auto& sub : m_subItems) {
    if (sub != nullptr) sub->setCharCaseTypeData(table, type);
  }
}

// Texts.

std::string CQvDatTableItem::GetFloorStr(const CQvDatTable* table) const {
  if (table == nullptr) return std::string();
  const CQvDatTableColumn* floor = table->GetPtrFromColumnType(QvDatTableType::colFloor);
  if (floor == nullptr) return std::string();
  const CQvDatTableCell* cell = GetCellFromID(floor->m_columnID);
  return cell != nullptr ? cell->GetCellStr() : std::string();
}

void CQvDatTableItem::getUnitFromCell(unsigned int columnID, std::string& unit) const {
  unit.clear();
  if (const CQvDatTableCell* cell = GetCellFromID(columnID)) {
    // Only a text cell can supply a unit; a number in the item's own cell leaves it empty.
    if (!cell->CellIsRealVal() && !cell->CellIsIntVal()) unit = cell->GetCellStrUnit();
    return;
  }
  bool first = true;
  std::string common;
  for (const auto& sub : m_subItems) {
    if (sub == nullptr) continue;
    std::string subUnit;
    sub->getUnitFromCell(columnID, subUnit);
    // The sub-items must agree: m and m give m, while m and mm, or one sub-item without a unit,
    // leave `unit` empty as cleared at the start.
    if (subUnit.empty()) return;
    if (first) {
      common = subUnit;
      first = false;
    } else if (subUnit != common) {
      return;
    }
  }
  unit = common;
}

void CQvDatTableItem::removeUnitFromCell(unsigned int columnID, const char* unit) {
  if (unit == nullptr || unit[0] == '\0') return;
  if (CQvDatTableCell* cell = GetCellFromID(columnID)) {
    if (!cell->CellIsStrVal() || cell->m_val.m_str.empty()) return;
    std::string& text = cell->m_val.m_str;
    // Only the first occurrence is cut out, wherever it stands, and blanks around it stay:
    // removing m from "12 m" leaves "12 ".
    const size_t at = text.find(unit);
    if (at != std::string::npos) text.erase(at, std::char_traits<char>::length(unit));
  }
  for (const auto& sub : m_subItems) {
    if (sub != nullptr) sub->removeUnitFromCell(columnID, unit);
  }
}

// Flat rows.

void CQvDatTableItem::generateSimpleItems(CQvDatSimpleRows& rows) const {
  rows.clear();
  // A leaf gives one row with copies of its own cells, which ends the recursion.
  if (m_subItems.empty()) {
    CQvDatSimpleRow row;
    for (const auto& cell : m_cells) {
      if (cell != nullptr) row.push_back(std::make_unique<CQvDatTableCell>(*cell));
    }
    rows.push_back(std::move(row));
    return;
  }
  for (const auto& sub : m_subItems) {
    if (sub == nullptr) continue;
    CQvDatSimpleRows subRows;
    sub->generateSimpleItems(subRows);
    // Each row from below gets its own copies of this item's cells appended, so a leaf's cells
    // come first and the top item's last. An item with two leaves gives two rows that both repeat
    // its cells.
    for (CQvDatSimpleRow& row : subRows) {
      for (const auto& cell : m_cells) {
        if (cell != nullptr) row.push_back(std::make_unique<CQvDatTableCell>(*cell));
      }
      rows.push_back(std::move(row));
    }
  }
}

void CQvDatTableItem::removeSimpleItemsArray(CQvDatSimpleRows* rows) {
  // Clearing destroys the cells the rows own; the array itself remains the caller's.
  if (rows != nullptr) rows->clear();
}
