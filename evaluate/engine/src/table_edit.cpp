// Adding, inserting, removing and exchanging a table's columns, items and charts, and the user columns.
#include <algorithm>
#include <string_view>

#include "evaluate/table.h"
#include "resource_text.h"
#include "warning_box.h"

namespace {

// Guards and carries out changes to a table's lists of columns, items and charts. Every column
// added or inserted here passes AcceptColumn, which keeps column IDs nonzero and unique within the
// table; items and charts are only checked for null. Positions are checked by shared helpers, so a
// bad index changes nothing. User columns are built on the same path, found by title, and removed
// together with their cells.
constexpr const char* kAddColumnTitle = "CQvDatTable::AddColumn";
constexpr const char* kColumnIDZero = "Error\nID sloupce nesm\xED b\xFDt 0";
constexpr const char* kColumnIDTaken = "Error\nID sloupce ji\x9E v t\xE9to tabulce existuje!";

template <class T>
bool Inside(const std::vector<std::unique_ptr<T>>& list, int index) {
  // An index equal to the size is outside, so an empty list has no valid index.
  return index >= 0 && static_cast<size_t>(index) < list.size();
}

// Inserts before an existing entry only: in a list of three, 0 to 2 are accepted and 3 is refused,
// and an empty list accepts none. On refusal the object is not moved from, so the caller still
// owns it.
template <class T>
bool InsertAt(std::vector<std::unique_ptr<T>>& list, int index, std::unique_ptr<T>&& object) {
  if (object == nullptr || !Inside(list, index)) return false;
  list.insert(list.begin() + index, std::move(object));
  return true;
}

// Erasing destroys the object and moves later entries down by one, so a caller removing several
// should go from the highest index down.
template <class T>
void RemoveAt(std::vector<std::unique_ptr<T>>& list, int index) {
  if (Inside(list, index)) list.erase(list.begin() + index);
}

// Exchanges the pointers, not the objects, so raw pointers to either entry stay valid. If one
// index is outside, neither moves.
template <class T>
void Switch(std::vector<std::unique_ptr<T>>& list, int a, int b) {
  if (Inside(list, a) && Inside(list, b)) std::swap(list[static_cast<size_t>(a)], list[static_cast<size_t>(b)]);
}

}  // namespace

// A null column is refused silently; a zero or taken ID also shows a warning box.
bool CQvDatTable::AcceptColumn(const CQvDatTableColumn* column) const {
  if (column == nullptr) return false;
  if (column->m_columnID == 0) {
    qor::evaluate::ShowWarningBox(kColumnIDZero, kAddColumnTitle);
    return false;
  }
  if (GetPtrFromColumnID(column->m_columnID) != nullptr) {
    qor::evaluate::ShowWarningBox(kColumnIDTaken, kAddColumnTitle);
    return false;
  }
  return true;
}

bool CQvDatTable::AddColumn(std::unique_ptr<CQvDatTableColumn>&& column) {
  if (!AddColumnNoOrder(std::move(column))) return false;
  checkColumnsOrder();
  return true;
}

// Leaves out checkColumnsOrder, which AddColumn runs after it. On refusal the caller keeps the
// column, as it is moved only after acceptance.
bool CQvDatTable::AddColumnNoOrder(std::unique_ptr<CQvDatTableColumn>&& column) {
  if (!AcceptColumn(column.get())) return false;
  column->m_order = GetColumnCount();
  m_columns.push_back(std::move(column));
  return true;
}

bool CQvDatTable::InsertAtColumn(int index, std::unique_ptr<CQvDatTableColumn>&& column) {
  // The ID is checked before the index, so a bad ID shows its warning even when the index is
  // outside too.
  if (!AcceptColumn(column.get()) || !Inside(m_columns, index)) return false;
  // The order value comes from the column count, not from index; checkColumnsOrder runs once the
  // column is in the list.
  column->m_order = GetColumnCount();
  m_columns.insert(m_columns.begin() + index, std::move(column));
  checkColumnsOrder();
  return true;
}

// Takes the item by value, so the caller gives it up in every case, unlike InsertAtItem.
void CQvDatTable::AddItem(std::unique_ptr<CQvDatTableItem> item) {
  if (item != nullptr) m_items.push_back(std::move(item));
}

void CQvDatTable::AddChart(std::unique_ptr<CQvDatChart> chart) {
  if (chart != nullptr) m_charts.push_back(std::move(chart));
}

bool CQvDatTable::InsertAtItem(int index, std::unique_ptr<CQvDatTableItem>&& item) {
  return InsertAt(m_items, index, std::move(item));
}

bool CQvDatTable::InsertAtChart(int index, std::unique_ptr<CQvDatChart>&& chart) {
  return InsertAt(m_charts, index, std::move(chart));
}

// Removes the column alone; the items' cells with its ID stay, whereas RemoveUserColumn takes them
// out as well.
void CQvDatTable::RemoveAtColumn(int index) { RemoveAt(m_columns, index); }
void CQvDatTable::RemoveAtItem(int index) { RemoveAt(m_items, index); }
void CQvDatTable::RemoveAtChart(int index) { RemoveAt(m_charts, index); }
void CQvDatTable::SwitchColumn(int a, int b) { Switch(m_columns, a, b); }
void CQvDatTable::SwitchItem(int a, int b) { Switch(m_items, a, b); }
void CQvDatTable::SwitchChart(int a, int b) { Switch(m_charts, a, b); }

// User columns.

CQvDatTableColumn* CQvDatTable::AddUserColumn(const char* title) {
  if (title == nullptr || title[0] == '\0') return nullptr;
  // Any column with this title is returned, whatever its type, so the result need not be a user
  // column.
  if (CQvDatTableColumn* existing = GetPtrFromStrTitle(title)) return existing;
  // A template marks a user column's title with a closing "$$", and a title that ends in it already is written
  // without a second mark: such a column would come back under another name, so none is made.
  const std::string_view text(title);
  // The length test comes first because size() - 2 would wrap around for shorter titles and substr
  // would throw.
  if (text.size() >= 2 && text.substr(text.size() - 2) == "$$") return nullptr;
  auto column = std::make_unique<CQvDatTableColumn>(GenerateNewColumnID(true), 0);
  column->m_title = title;
  column->m_caption = title;
  column->m_columnType = QvDatTableType::colUser;
  column->m_enabled = true;
  // Taken before the move empties the unique_ptr; it stays valid because the table then owns the
  // same object.
  CQvDatTableColumn* added = column.get();
  return AddColumn(std::move(column)) ? added : nullptr;
}

std::string CQvDatTable::GetNewUserColumnName() const {
  const CString base = qor::evaluate::ResourceText(qor::evaluate::kStringUserColumnBase);
  CString candidate;
  // Finds the lowest free number: with 1 and 2 taken it gives 3, and a gap left by a removed
  // column is used again. The name is not reserved.
  for (int n = 1; n <= 999; ++n) {
    candidate.Format("%s %d", base.GetString(), n);
    if (GetPtrFromStrTitle(candidate) == nullptr) break;
  }
  return std::string(candidate.GetString(), static_cast<size_t>(candidate.GetLength()));
}

// The column must be a live object, as its type is read first. One that belongs to another table
// is not found by address and nothing changes.
void CQvDatTable::RemoveUserColumn(const CQvDatTableColumn* column) {
  if (column == nullptr || column->m_columnType != QvDatTableType::colUser) return;
  const auto found = std::find_if(m_columns.begin(), m_columns.end(), [column](const auto& c) { return c.get() == column; });
  if (found == m_columns.end()) return;
  const unsigned int id = column->m_columnID;
  for (const auto& item : m_items) {
    if (item != nullptr) item->removeColumnCell(id);
  }
  // Destroys the column, so the caller's pointer is invalid from here on.
  m_columns.erase(found);
}
