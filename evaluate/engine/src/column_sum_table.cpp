// The sum table of a column: the rows of a flat copy of the table, grouped by the column's group-by columns, with the
// column's values and the added columns summed per group.
#include <algorithm>

#include "evaluate/column.h"
#include "evaluate/table.h"

namespace {

bool Contains(const std::vector<unsigned int>& ids, unsigned int id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The ID of the last column of the type, 0 when there is none.
unsigned int LastColumnOfType(const CQvDatTable& table, QvDatTableType::QvColumnType type) {
  unsigned int id = 0;
  for (const auto& column : table.m_columns) {
    if (column != nullptr && column->m_columnType == type) id = column->m_columnID;
  }
  return id;
}

// Whether result row `t` groups source row `r`: the same group, and equal cells in every group-by column that both
// rows have.
bool Groups(const CQvDatTableItem& t, const CQvDatTableItem& r, const std::vector<unsigned int>& groupBy) {
  if (t.m_group != r.m_group) return false;
  for (const unsigned int id : groupBy) {
    const CQvDatTableCell* a = t.GetCellFromID(id);
    const CQvDatTableCell* b = r.GetCellFromID(id);
    if (a != nullptr && b != nullptr && !(*a == *b)) return false;
  }
  return true;
}

// Scales a real or integer cell in place and leaves a cell of another kind as it is; integers go
// through MultiplyInts instead of a plain product.
void Multiply(CQvDatTableCell& cell, int factor) {
  if (cell.CellIsRealVal()) cell.SetCellReal(cell.GetCellReal() * factor);
  if (cell.CellIsIntVal()) cell.SetCellInt(CQvDatTableCell::MultiplyInts(cell.GetCellInt(), factor));
}

}  // namespace

bool CQvDatTableColumn::generateTableSum(const CQvDatTable* source, double percent, CQvDatTable& result) const {
  // Returns before touching `result`, so a refused column leaves the caller's table as it was.
  if (source == nullptr || !m_sum || m_cellType != QvDatTableType::cellReal) return false;
  auto flat = std::make_unique<CQvDatTable>();
  // Works on a flat copy so that rows compare directly, and reads `source` before `result` is
  // emptied.
  flat->createSimpleTableFrom(*source);
  result.RemoveAllItem();
  result.RemoveAllColumn();

  // The columns: group-by, added, shown, then this column; each once, in the flat table's order numbers.
  const auto addColumn = [&](unsigned int id, bool self) {
    const CQvDatTableColumn* column = flat->GetPtrFromColumnID(id);
    if (column == nullptr || result.GetPtrFromColumnID(id) != nullptr) return;
    // The column itself is held back here and comes in through the last call, with `self` set,
    // which puts it behind the others and lets it in even when disabled.
    if (!self && (!column->m_enabled || id == m_columnID)) return;
    auto copy = std::make_unique<CQvDatTableColumn>(*column);
    // The raw pointer is taken before the move and used only after AddColumnNoOrder has accepted
    // the column, when the table owns it.
    CQvDatTableColumn* added = copy.get();
    if (result.AddColumnNoOrder(std::move(copy))) added->m_order = column->m_order;
  };
  for (const unsigned int id : m_sumGroupBy) addColumn(id, false);
  for (const unsigned int id : m_sumAdded) addColumn(id, false);
  for (const unsigned int id : m_sumShown) addColumn(id, false);
  addColumn(m_columnID, true);

  const unsigned int countID = LastColumnOfType(*flat, QvDatTableType::colCount);
  const unsigned int perPieceID = LastColumnOfType(*flat, QvDatTableType::colPerPiece);
  for (const auto& row : flat->m_items) {
    if (row == nullptr) continue;
    // A row counts once unless its count cell holds an integer; the factor matters for the
    // per-piece column alone.
    int count = 1;
    if (countID != 0) {
      const CQvDatTableCell* countCell = row->GetCellFromID(countID);
      if (countCell != nullptr && countCell->CellIsIntVal()) count = countCell->GetCellInt();
    }
    if (m_columnType == QvDatTableType::colQuantity && row->m_group != 1) continue;

    CQvDatTableItem* target = nullptr;
    // The first fitting result row takes the source row; without one a new row is appended, so
    // result rows stand in the order their groups first appear.
    for (const auto& candidate : result.m_items) {
      if (candidate != nullptr && Groups(*candidate, *row, m_sumGroupBy)) {
        target = candidate.get();
        break;
      }
    }
    if (target != nullptr) {
      const CQvDatTableCell* a = row->GetCellFromID(m_columnID);
      CQvDatTableCell* b = target->GetCellFromID(m_columnID);
      if (a != nullptr && b != nullptr) {
        if (a->CellIsRealVal() && b->CellIsRealVal()) {
          // CalculateLenAdditional runs on a copy, leaving the flat row alone. With the percentage
          // aside, 2.5 per piece and a count of 4 add 10.
          CQvDatTableCell value(*a);
          value.CalculateLenAdditional(percent);
          if (m_columnID == perPieceID) value.SetCellReal(value.GetCellReal() * count);
          *b += value;
        } else {
          *b += *a;
        }
      }
      // The other cells: counts and added columns are summed, so counts 2 and 3 make 5, while a
      // differing value elsewhere is wiped, since one row's value would not hold for the group.
      for (const auto& c : target->m_cells) {
        if (c == nullptr || c.get() == b) continue;
        const CQvDatTableCell* d = row->GetCellFromID(c->m_columnID);
        const CQvDatTableColumn* column = flat->GetPtrFromColumnID(c->m_columnID);
        if (d == nullptr || column == nullptr) continue;
        if (column->m_columnType == QvDatTableType::colCount && c->CellIsIntVal() && d->CellIsIntVal()) {
          *c += *d;
        } else if (Contains(m_sumAdded, c->m_columnID) && (d->CellIsRealVal() || d->CellIsIntVal())) {
          *c += *d;
        } else if (!(*c == *d)) {
          c->SetCellStr("");
        }
      }
      continue;
    }
    auto added = std::make_unique<CQvDatTableItem>();
    added->m_group = row->m_group;
    // Needs the finished column list: it makes one cell per column of `result`, and the loop below
    // fills those the source row has.
    added->GenerateAllColumnCell(&result);
    for (const auto& cell : added->m_cells) {
      const CQvDatTableCell* from = row->GetCellFromID(cell->m_columnID);
      if (from == nullptr) continue;
      cell->m_val = from->m_val;
      cell->m_lenAdditional = from->m_lenAdditional;
      if (cell->m_columnID == perPieceID) Multiply(*cell, count);
      cell->CalculateLenAdditional(percent);
      // The percentage has been dealt with above, so the summed cell no longer carries the flag.
      cell->m_lenAdditional = false;
    }
    result.m_items.push_back(std::move(added));
  }
  result.SortTableColumnsByOrder();
  return true;
}
