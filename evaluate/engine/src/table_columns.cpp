// The table-level pipeline steps: per-item forwarding, joining the texts of merged columns, moving grouped columns
// together, units into headers, hiding empty columns and negating coordinates.
#include <algorithm>
#include <memory>

#include "evaluate/number_text.h"
#include "evaluate/table.h"

namespace {

// Strips spaces only, not tabs; a text made up of spaces becomes empty.
void TrimTrailingBlanks(std::string& text) {
  const size_t last = text.find_last_not_of(' ');
  text.erase(last == std::string::npos ? 0 : last + 1);
}

std::string WithoutLeadingBlanks(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

// Requires the column to be shown and to belong to a group, so hidden or ungrouped floor counts
// take no part in the grouping steps below.
bool IsFloorCountColumn(const CQvDatTableColumn& c) {
  return c.m_enabled && !c.m_groupName.empty() && c.m_columnType == QvDatTableType::colDefault &&
         c.m_columnTypeEx == QvDatTableType::colExFloorCount;
}

}  // namespace

void CQvDatTable::CalculateLenAdditional(double percent) {
  for (const auto& item : m_items) {
    if (item != nullptr) item->CalculateLenAdditional(percent);
  }
}

void CQvDatTable::CalculateAllSummationCells() {
  for (const auto& item : m_items) {
    if (item != nullptr) item->CalculateAllSummationCells();
  }
}

void CQvDatTable::setCharCaseTypeData(QvCharCaseType type) {
  for (const auto& item : m_items) {
    if (item != nullptr) item->setCharCaseTypeData(this, type);
  }
}

void CQvDatTable::SetIndexSequenceTab(int index) {
  // A negative index keeps the stored one and merely passes it to the items again, which is useful
  // after items have been added.
  if (index >= 0) m_indexSequenceTab = index;
  for (const auto& item : m_items) {
    if (item != nullptr) item->SetIndexSequenceTab(m_indexSequenceTab);
  }
}

// A row that lacks the leader's key but holds the text of another column joined under its merge name reads the
// leader as the empty text: it gets that cell, so that the other texts are joined into it as into any row's.
namespace {
void GiveJoinedLeaderCell(const CQvDatTable& table, CQvDatTableItem& row, const CQvDatTableColumn& leader) {
  // Sub-items are handled first, so the whole tree below the row is covered before the row itself
  // is examined.
  for (int i = 0; i < row.GetSubItemCount(); ++i) {
    if (CQvDatTableItem* sub = row.GetSubItem(i); sub != nullptr) GiveJoinedLeaderCell(table, *sub, leader);
  }
  // An existing leader cell is left alone, so repeated calls add no second one.
  if (row.GetCellFromID(leader.m_columnID) != nullptr) return;
  for (const auto& other : table.m_columns) {
    if (other == nullptr || other.get() == &leader || !other->m_enabled || other->m_mergeName != leader.m_mergeName ||
        other->m_columnType == QvDatTableType::colNeverJoined) {
      continue;
    }
    const CQvDatTableCell* cell = row.GetCellFromID(other->m_columnID);
    if (cell != nullptr && cell->CellIsStrVal()) {
      // One text cell is enough whichever column supplied the reason for it; MergeColumns then
      // appends the texts. The row takes ownership of the cell.
      row.AddCell(std::make_unique<CQvDatTableCell>(leader.m_columnID, QvDatTableType::cellText));
      return;
    }
  }
}
}  // namespace

// Joins the texts of columns sharing a merge name into the first such column, row by row and in
// column order, then hides the columns that were joined.
void CQvDatTable::MergeColumns() {
  std::vector<CQvDatTableColumn*> leaders;
  for (const auto& column : m_columns) {
    if (column == nullptr || column->m_columnType == QvDatTableType::colNeverJoined || column->m_mergeName.empty()) {
      continue;
    }
    // The first column with a given merge name becomes its leader; later ones with the same name
    // are joined into it.
    const bool taken = std::any_of(leaders.begin(), leaders.end(), [&column](const CQvDatTableColumn* l) {
      return l->m_mergeName == column->m_mergeName;
    });
    if (!taken) leaders.push_back(column.get());
  }
  std::vector<CQvDatTableColumn*> merged;
  for (CQvDatTableColumn* leader : leaders) {
    for (const auto& item : m_items) {
      if (item == nullptr) continue;
      // Has to come before the rows are collected below, so that the cells it adds are found as
      // well.
      GiveJoinedLeaderCell(*this, *item, *leader);
      CQvDatTableItem::ItemArray rows;
      CQvDatTableItem::CellArray cells;
      item->GetCellAndSubItemFromID(leader->m_columnID, rows, cells);
      // The two arrays run in parallel, cells[p] being the leader's cell in rows[p]. Unequal
      // lengths would break that pairing, so such an item is skipped.
      if (rows.GetSize() != cells.GetSize() || rows.IsEmpty()) continue;
      for (INT_PTR p = 0; p < rows.GetSize(); ++p) {
        CQvDatTableCell* leaderCell = cells[p];
        for (const auto& other : m_columns) {
          if (other == nullptr || other.get() == leader || !other->m_enabled ||
              other->m_mergeName != leader->m_mergeName || other->m_columnType == QvDatTableType::colNeverJoined) {
            continue;
          }
          const CQvDatTableCell* otherCell = rows[p]->GetCellFromID(other->m_columnID);
          if (otherCell == nullptr || !otherCell->CellIsStrVal() || !leaderCell->CellIsStrVal()) continue;
          // A reference, so the leader's text grows with every column joined, and the next one is
          // appended to the result so far.
          std::string& text = leaderCell->m_val.m_str;
          const std::string& otherText = otherCell->m_val.m_str;
          // A separator goes only between two non-empty texts. With ", " as separator, "A " and "
          // B" give "A, B", while an empty leader text and " B" give just "B".
          if (!text.empty() && !otherText.empty()) {
            TrimTrailingBlanks(text);
            // A single space is used only if the table option is set and both columns are of the
            // space-joined type; otherwise m_separator applies.
            const bool bySpace = m_joinBySpace && other->m_columnType == QvDatTableType::colJoinedBySpace &&
                                 leader->m_columnType == QvDatTableType::colJoinedBySpace;
            text += bySpace ? std::string(" ") : m_separator;
          }
          if (!otherText.empty()) text += WithoutLeadingBlanks(otherText);
          leader->m_caption = leader->m_mergeName;
          // Noted even if this row's text was empty, and only once per column.
          if (std::find(merged.begin(), merged.end(), other.get()) == merged.end()) merged.push_back(other.get());
        }
      }
    }
  }
  // Hiding waits until all rows are done, because the loops above skip hidden columns; doing it
  // earlier would leave later rows unjoined. It also keeps a second run from appending the same
  // texts again.
  for (CQvDatTableColumn* column : merged) column->m_enabled = false;
}

// Works by leader ID instead of merge name: a column leads if its m_mergeLeaderID is its own ID,
// and others follow by carrying that ID. The separator is always ", " and no blanks are trimmed.
void CQvDatTable::MergeColumns_old() {
  if (!m_mergeByLeader) return;
  for (const auto& leader : m_columns) {
    if (leader == nullptr || leader->m_mergeLeaderID == 0 || leader->m_mergeLeaderID != leader->m_columnID) continue;
    for (const auto& item : m_items) {
      if (item == nullptr) continue;
      CQvDatTableCell* leaderCell = item->GetCellFromID(leader->m_columnID);
      if (leaderCell == nullptr) continue;
      for (const auto& follower : m_columns) {
        if (follower == nullptr || follower == leader || follower->m_mergeLeaderID != leader->m_columnID) continue;
        const CQvDatTableCell* cell = item->GetCellFromID(follower->m_columnID);
        if (cell == nullptr || !cell->CellIsStrVal() || !leaderCell->CellIsStrVal()) continue;
        if (!leaderCell->m_val.m_str.empty() && !cell->m_val.m_str.empty()) leaderCell->m_val.m_str += ", ";
        leaderCell->m_val.m_str += cell->m_val.m_str;
      }
    }
    for (const auto& follower : m_columns) {
      // Followers are hidden once the leader's items are done, whether or not any text was joined.
      if (follower != nullptr && follower != leader && follower->m_mergeLeaderID == leader->m_columnID) {
        follower->m_enabled = false;
      }
    }
  }
}

// Rearranges the list itself and leaves m_order untouched, so a later SortTableColumnsByOrder
// would put the columns back by their old numbers.
void CQvDatTable::approximationGroupColumns() {
  // 1. Columns of one group next to each other. Every move makes two columns of one group neighbours; the bound on
  // the passes only guards against a pathological list.
  const size_t count = m_columns.size();
  for (size_t pass = 0; pass <= count * count; ++pass) {
    bool moved = false;
    // Each move ends the scan and the next pass starts from the front, since positions have
    // shifted. Groups A, B, A become A, A, B after one move, and the following pass finds nothing
    // more to do.
    for (size_t i = 0; i + 1 < m_columns.size() && !moved; ++i) {
      const CQvDatTableColumn* column = m_columns[i].get();
      if (column == nullptr || !column->m_enabled || column->m_groupName.empty()) continue;
      const CQvDatTableColumn* next = m_columns[i + 1].get();
      if (next != nullptr && next->m_groupName == column->m_groupName) continue;
      for (size_t k = i + 2; k < m_columns.size(); ++k) {
        const CQvDatTableColumn* candidate = m_columns[k].get();
        if (candidate == nullptr || !candidate->m_enabled || candidate->m_groupName != column->m_groupName) continue;
        // Ownership is taken out before the slot is erased, otherwise the column would be
        // destroyed with it. As k lies behind i + 1, erasing does not shift the insertion point.
        auto taken = std::move(m_columns[k]);
        m_columns.erase(m_columns.begin() + static_cast<std::ptrdiff_t>(k));
        m_columns.insert(m_columns.begin() + static_cast<std::ptrdiff_t>(i + 1), std::move(taken));
        moved = true;
        break;
      }
    }
    if (!moved) break;
  }

  // 2. The count column of a group goes to the place of the last floor-count column.
  int countIndex = -1;
  int floorIndex = -1;
  for (size_t i = 0; i < m_columns.size(); ++i) {
    const CQvDatTableColumn* column = m_columns[i].get();
    if (column == nullptr || !column->m_enabled || column->m_groupName.empty()) continue;
    // Later matches overwrite earlier ones, so both indices end up at the last column of their
    // kind.
    if (column->m_columnType == QvDatTableType::colCount) countIndex = static_cast<int>(i);
    if (IsFloorCountColumn(*column)) floorIndex = static_cast<int>(i);
  }
  if (countIndex >= 0 && floorIndex >= 0) {
    auto taken = std::move(m_columns[static_cast<size_t>(countIndex)]);
    m_columns.erase(m_columns.begin() + countIndex);
    // The index was taken before the removal. A count column moved from 1 with the floor column at
    // 4 lands right behind it, as that one has slipped to 3; moved from 5 with the floor column at
    // 2, it lands in front.
    const size_t at = std::min(static_cast<size_t>(floorIndex), m_columns.size());
    m_columns.insert(m_columns.begin() + static_cast<std::ptrdiff_t>(at), std::move(taken));
  }

  // 3. and 4. Floor-count columns without a title get "???"; the range of floor-count columns is sorted by title.
  int first = -1;
  int last = -1;
  for (size_t i = 0; i < m_columns.size(); ++i) {
    CQvDatTableColumn* column = m_columns[i].get();
    if (column == nullptr || !IsFloorCountColumn(*column)) continue;
    if (column->m_title.empty()) {
      column->m_title = "???";
      column->m_caption = "???";
    }
    if (first < 0) first = static_cast<int>(i);
    // Recorded for each floor-count column, so the range runs from the first to the last one.
    // Columns standing between them are sorted by title too.
    last = static_cast<int>(i);
  }
  if (first >= 0) {
    std::stable_sort(m_columns.begin() + first, m_columns.begin() + last + 1, [](const auto& a, const auto& b) {
      if (a == nullptr || b == nullptr) return false;
      return a->m_title < b->m_title;  // bytes compare unsigned
    });
  }
}

void CQvDatTable::addUnitStrToColumn() {
  // Table kinds 20 and 21 show units in a row of their own; for all other kinds each column puts
  // its unit into its header.
  if (m_tableKind != 20 && m_tableKind != 21) {
    for (const auto& column : m_columns) {
      if (column != nullptr) column->addUnitStrToColumn();
    }
    return;
  }
  auto unitRow = std::make_unique<CQvDatTableItem>();
  for (const auto& column : m_columns) {
    if (column == nullptr) continue;
    auto cell = std::make_unique<CQvDatTableCell>(column->m_columnID, QvDatTableType::cellText, false);
    CString text;
    if (column->m_columnUnit != QvDatTableType::unitNone) {
      const CString unit = UnitText(column->m_columnUnit, true);
      // A unit text of "mm" becomes "[mm]". Columns without a unit still get a cell, with empty
      // text, so the row has one for every column.
      if (!unit.IsEmpty()) text.Format("[%s]", unit.GetString());
    }
    cell->SetCellStr(text);
    unitRow->AddCell(std::move(cell));
  }
  // From here on the unit row is an ordinary last item, included in counts and in every loop over
  // m_items. A second call would append another.
  m_items.push_back(std::move(unitRow));
}

void CQvDatTable::unitFromCellToColumn() {
  for (const auto& column : m_columns) {
    // The column receives the table so that it can reach the items holding its cells.
    if (column != nullptr && column->m_unitFromCell) column->unitFromCellToColumn(this);
  }
}

void CQvDatTable::HideEmptyColumns() {
  if (!m_hideEmptyColumns) return;
  for (const auto& column : m_columns) {
    // User columns stay visible even when empty.
    if (column == nullptr || !column->m_enabled || column->m_columnType == QvDatTableType::colUser) continue;
    const unsigned int id = column->m_columnID;
    // An empty slot counts as empty, and all_of is true for an empty list, so a table without
    // items hides every shown column except user columns.
    const bool empty = std::all_of(m_items.begin(), m_items.end(),
                                   [id](const auto& item) { return item == nullptr || item->IsColumnEmpty(id); });
    if (empty) column->m_enabled = false;
  }
}

void CQvDatTable::SetCoordinateMultiply() {
  if (!m_coordinateMultiply) return;
  const unsigned int x = GetColumnIDFromTableTypeEx(QvDatTableType::colExCoordinateX);
  const unsigned int y = GetColumnIDFromTableTypeEx(QvDatTableType::colExCoordinateY);
  // Both coordinate columns are required; with only one present, no item is changed.
  if (x == 0 || y == 0) return;
  for (const auto& item : m_items) {
    if (item != nullptr) item->SetCoordinateMultiply(x, y);
  }
}
