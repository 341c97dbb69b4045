// The table's model: construction and copies, lookups and counts, column IDs and order numbers, the sort column,
// templates applied in memory, lintel keys and template path masks.
#include "evaluate/table.h"

#include <algorithm>
#include <cstring>

#include "evaluate/items_evaluate.h"
#include "win/codepage.h"

namespace {

// An index outside the list and an empty slot both give nullptr, so callers need a single null
// test and cannot tell the two cases apart. The list keeps ownership of what is returned.
template <class T>
T* At(const std::vector<std::unique_ptr<T>>& list, int index) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<size_t>(index)].get();
}

template <class T>
std::vector<std::unique_ptr<T>> DeepCopy(const std::vector<std::unique_ptr<T>>& list) {
  // Null entries are dropped, so positions can shift between the source and its copy: {a, null, b}
  // becomes {a, b}. Don't carry an index from one table to the other.
  std::vector<std::unique_ptr<T>> copy;
  copy.reserve(list.size());
  for (const auto& object : list) {
    if (object != nullptr) copy.push_back(std::make_unique<T>(*object));
  }
  return copy;
}

}  // namespace

CQvDatTable::CQvDatTable() : CQvDatTable(nullptr) {}

// The title starts as a copy of the name, which requires m_name to be declared before m_title in
// the class. A null name counts as an empty one.
CQvDatTable::CQvDatTable(const char* name) : m_name(name != nullptr ? name : ""), m_title(m_name), m_sort(this) {
  SetDefault();
}

// The sort is bound to this new table first; the assignment then fills in everything else, so a
// member added to the class must be handled there to survive a copy.
CQvDatTable::CQvDatTable(const CQvDatTable& other) : m_sort(this) { *this = other; }

CQvDatTable& CQvDatTable::operator=(const CQvDatTable& other) {
  if (this == &other) return *this;
  CopySettingsFrom(other);
  // Each new list is built in full before it replaces the old one. Pointers obtained earlier from
  // GetColumn, GetItem or GetChart dangle afterwards, because the old objects are destroyed.
  m_columns = DeepCopy(other.m_columns);
  m_items = DeepCopy(other.m_items);
  m_charts = DeepCopy(other.m_charts);
  m_itemsMerged = other.m_itemsMerged;
  return *this;
}

// Clearing by hand fixes the order of destruction, items before columns and charts last, whatever
// order the class declares its members in.
CQvDatTable::~CQvDatTable() {
  m_items.clear();
  m_columns.clear();
  m_charts.clear();
}

// Covers the plain settings but none of the three lists, nor m_itemsMerged, which operator= copies
// itself. A new setting has to be added here or copies will lose it.
void CQvDatTable::CopySettingsFrom(const CQvDatTable& other) {
  m_name = other.m_name;
  m_title = other.m_title;
  m_templatePath = other.m_templatePath;
  m_lastTemp = other.m_lastTemp;
  m_indexSequenceTab = other.m_indexSequenceTab;
  m_mergeByLeader = other.m_mergeByLeader;
  m_optionFlag = other.m_optionFlag;
  m_filterMode = other.m_filterMode;
  m_filterMask = other.m_filterMask;
  m_lintelFilter = other.m_lintelFilter;
  m_kindFilter = other.m_kindFilter;
  m_filterBlockAttrib = other.m_filterBlockAttrib;
  m_separator = other.m_separator;
  m_joinBySpace = other.m_joinBySpace;
  m_templateModified = other.m_templateModified;
  m_sort = other.m_sort;  // the levels; the sort's table stays this one
  m_enableByContent = other.m_enableByContent;
  m_hideEmptyColumns = other.m_hideEmptyColumns;
  m_coordinateMultiply = other.m_coordinateMultiply;
  m_tableKind = other.m_tableKind;
  m_sortByColumnID = other.m_sortByColumnID;
}

// Resets filters, joining and display options. Name, title, template path, sort column ID and the
// lists keep their values, so this does not empty a table.
void CQvDatTable::SetDefault() {
  m_mergeByLeader = false;
  m_lintelFilter.clear();
  // Assigns a single character, giving the mask "*".
  m_filterMask.assign(1, '*');
  m_filterMode = 0;
  m_kindFilter = 0;
  m_optionFlag = true;
  m_separator = ", ";
  m_joinBySpace = false;
  m_enableByContent = false;
  m_hideEmptyColumns = false;
  m_filterBlockAttrib = false;
  m_coordinateMultiply = false;
  m_tableKind = 0;
  m_sort.SetDefault();
}

void CQvDatTable::SetTabOnlyFrom(const CQvDatTable* other) {
  if (other == nullptr) return;
  m_name = other->m_name;
  m_title = other->m_title;
}

// Access and lookups.

CQvDatTableColumn* CQvDatTable::GetColumn(int index) const { return At(m_columns, index); }
CQvDatTableItem* CQvDatTable::GetItem(int index) const { return At(m_items, index); }
CQvDatChart* CQvDatTable::GetChart(int index) const { return At(m_charts, index); }

int CQvDatTable::GetEnabledColumnCount() const {
  return static_cast<int>(
      std::count_if(m_columns.begin(), m_columns.end(), [](const auto& c) { return c != nullptr && c->m_enabled; }));
}

// ID 0 stands for "no column" throughout the table. The ID lookups return it on failure, and
// callers such as SetEnableColumnWithoutTemplateBubble test for it.
CQvDatTableColumn* CQvDatTable::GetPtrFromColumnID(unsigned int id) const {
  if (id == 0) return nullptr;
  for (const auto& column : m_columns) {
    if (column != nullptr && column->m_columnID == id) return column.get();
  }
  return nullptr;
}

unsigned int CQvDatTable::GetColumnIDFromPtr(const CQvDatTableColumn* column) const {
  if (column == nullptr) return 0;
  for (const auto& own : m_columns) {
    // Only addresses are compared until a match is found, so a pointer to a column of another
    // table is never dereferenced and yields 0.
    if (own.get() == column) return column->m_columnID;
  }
  return 0;
}

// Negative order numbers never match. If several columns share a number, the first one in the list
// wins; checkColumnsOrder makes the numbers unique.
CQvDatTableColumn* CQvDatTable::GetPtrFromColumnOrder(int order) const {
  if (order < 0) return nullptr;
  for (const auto& column : m_columns) {
    if (column != nullptr && column->m_order == order) return column.get();
  }
  return nullptr;
}

// The comparison is exact, including case, and the first match wins. SetTemplateFrom pairs its
// columns through this lookup, so columns with equal titles all resolve to the first of them.
CQvDatTableColumn* CQvDatTable::GetPtrFromStrTitle(const char* title) const {
  if (title == nullptr) return nullptr;
  for (const auto& column : m_columns) {
    if (column != nullptr && column->m_title == title) return column.get();
  }
  return nullptr;
}

unsigned int CQvDatTable::GetColumnIDFromStrTitle(const char* title) const {
  const CQvDatTableColumn* column = GetPtrFromStrTitle(title);
  return column != nullptr ? column->m_columnID : 0;
}

CQvDatTableColumn* CQvDatTable::GetPtrFromColumnType(QvColumnType type) const {
  for (const auto& column : m_columns) {
    if (column != nullptr && column->m_columnType == type) return column.get();
  }
  return nullptr;
}

CQvDatTableColumn* CQvDatTable::GetPtrFromColumnTypeEx(QvColumnTypeEx type) const {
  for (const auto& column : m_columns) {
    if (column != nullptr && column->m_columnTypeEx == type) return column.get();
  }
  return nullptr;
}

unsigned int CQvDatTable::GetColumnIDFromTableTypeEx(QvColumnTypeEx type) const {
  const CQvDatTableColumn* column = GetPtrFromColumnTypeEx(type);
  return column != nullptr ? column->m_columnID : 0;
}

bool CQvDatTable::isUpCellExist(unsigned int columnID, const CQvDatTableItem* item) const {
  if (item == nullptr) return false;
  for (const auto& own : m_items) {
    if (own == nullptr) continue;
    int found = 0;
    const bool result = own->isUpCellExist(columnID, item, found);
    // The first top-level item that sets found to 1 settles the answer, even if that answer is
    // false. When no item does, the result is also false.
    if (found == 1) return result;
  }
  return false;
}

int CQvDatTable::SubItemCount() const {
  int count = 0;
  for (const auto& item : m_items) {
    if (item != nullptr) count += item->GetSubItemCount();
  }
  return count;
}

int CQvDatTable::GetAllItemCount() {
  int count = 0;
  for (const auto& item : m_items) {
    if (item != nullptr) count += item->GetAllSubItemCount();
  }
  return count;
}

// Column IDs, order numbers and the sort column.

unsigned int CQvDatTable::GenerateNewColumnID(bool user) const {
  std::vector<unsigned int> used;
  used.reserve(m_columns.size());
  for (const auto& column : m_columns) {
    if (column != nullptr) used.push_back(column->m_columnID);
  }
  // The single pass below works only on ascending IDs: each taken ID equal to the candidate pushes
  // it up by one. With 1, 2 and 4 in use the candidate goes 1, 2, 3 and stays at 3, the first gap.
  // Duplicates do no harm, and for user columns IDs below kFirstUserColumnID are passed over.
  std::sort(used.begin(), used.end());
  unsigned int id = user ? kFirstUserColumnID : 1;
  for (const unsigned int taken : used) {
    if (taken == id) ++id;
  }
  return id;
}

// Renumbers the columns from 0 without gaps, shown ones before hidden ones, each group keeping its
// relative order. Shown columns with orders 5 and 2 and a hidden one with order 1 become 1, 0 and
// 2. The list itself is then sorted to match.
void CQvDatTable::checkColumnsOrder() {
  std::vector<CQvDatTableColumn*> enabled;
  std::vector<CQvDatTableColumn*> disabled;
  for (const auto& column : m_columns) {
    if (column == nullptr) continue;
    (column->m_enabled ? enabled : disabled).push_back(column.get());
  }
  const auto byOrder = [](const CQvDatTableColumn* a, const CQvDatTableColumn* b) { return a->m_order < b->m_order; };
  std::stable_sort(enabled.begin(), enabled.end(), byOrder);
  std::stable_sort(disabled.begin(), disabled.end(), byOrder);
  int number = 0;
  for (CQvDatTableColumn* column : enabled) column->m_order = number++;
  for (CQvDatTableColumn* column : disabled) column->m_order = number++;
  SortTableColumnsByOrder();
}

void CQvDatTable::SortTableColumnsByOrder() {
  // Exchanging the first out-of-order neighbours until none is left is a stable sort by order number.
  std::stable_sort(m_columns.begin(), m_columns.end(), [](const auto& a, const auto& b) {
    // An empty slot sorts as order 0, which keeps the comparison consistent without touching a
    // null pointer.
    const int orderA = a != nullptr ? a->m_order : 0;
    const int orderB = b != nullptr ? b->m_order : 0;
    return orderA < orderB;
  });
}

// An unknown or hidden column is ignored and the previous choice stays in place.
void CQvDatTable::SetSortByColumnID(unsigned int id) {
  const CQvDatTableColumn* column = GetPtrFromColumnID(id);
  if (column != nullptr && column->m_enabled) m_sortByColumnID = id;
}

// Not const, because it repairs the stored choice: if that column is gone or hidden, the first
// shown column replaces it and is remembered. The result is 0 only when no such column has a
// usable ID.
unsigned int CQvDatTable::GetSortByColumnID() {
  const CQvDatTableColumn* column = GetPtrFromColumnID(m_sortByColumnID);
  if (column != nullptr && column->m_enabled) return m_sortByColumnID;
  m_sortByColumnID = 0;
  for (const auto& own : m_columns) {
    if (own != nullptr && own->m_enabled) {
      m_sortByColumnID = own->m_columnID;
      break;
    }
  }
  return m_sortByColumnID;
}

// Templates applied in memory.

bool CQvDatTable::SetTemplateFrom(const CQvDatTable* templ) {
  if (templ == nullptr) return false;
  // The loops below overwrite order numbers and flags while reading the template, so a table used
  // as its own template is copied first. The copy has another address, which ends the recursion
  // after one step.
  if (templ == this) {
    const CQvDatTable copy(*this);
    return SetTemplateFrom(&copy);
  }
  // A column the template does not know stays shown or hidden as it was, after the template's (see LoadTemplate).
  for (size_t i = 0; i < m_columns.size(); ++i) {
    if (m_columns[i] == nullptr) continue;
    // Template columns get their position plus one, so this large base puts unknown columns behind
    // them in their present sequence. For example, the unknown column at index 5 gets 20005, while
    // the template's third gets 3.
    m_columns[i]->m_order = 20000 + static_cast<int>(i);
  }
  for (size_t i = 0; i < templ->m_columns.size(); ++i) {
    const CQvDatTableColumn* source = templ->m_columns[i].get();
    if (source == nullptr) continue;
    // Columns are matched by title, not by ID, since the two tables number their columns
    // independently. Template columns without a counterpart here are skipped; none are created.
    CQvDatTableColumn* own = GetPtrFromStrTitle(source->m_title.c_str());
    if (own == nullptr) continue;
    own->m_enabled = false;
    own->m_order = static_cast<int>(i) + 1;
    own->SetFromTemplate(source);
  }
  // The sort column is also carried over by title: the template's ID is turned into a title, and
  // that title into this table's own ID. It is taken only if the column is shown, so this must
  // follow the loop that applies the template to the columns.
  const CQvDatTableColumn* sortColumn = templ->GetPtrFromColumnID(templ->m_sortByColumnID);
  std::string sortTitle;
  if (sortColumn != nullptr) {
    sortTitle = sortColumn->m_title;
  } else {
    m_sortByColumnID = 0;
  }
  const CQvDatTableColumn* ownSort = GetPtrFromStrTitle(sortTitle.c_str());
  if (ownSort != nullptr && ownSort->m_enabled) m_sortByColumnID = ownSort->m_columnID;
  SortTableColumnsByOrder();
  // Replaces the provisional numbers, including those from 20000 up, with a gapless sequence.
  checkColumnsOrder();

  m_mergeByLeader = templ->m_mergeByLeader;
  m_lintelFilter = templ->m_lintelFilter;
  m_filterMask = templ->m_filterMask;
  m_filterMode = templ->m_filterMode;
  m_kindFilter = templ->m_kindFilter;
  m_optionFlag = templ->m_optionFlag;
  m_separator = templ->m_separator;
  m_joinBySpace = templ->m_joinBySpace;
  // Assigned after the columns have been settled; as in CopySettingsFrom, the sort stays attached
  // to this table.
  m_sort = templ->m_sort;
  m_enableByContent = templ->m_enableByContent;
  m_hideEmptyColumns = templ->m_hideEmptyColumns;
  m_filterBlockAttrib = templ->m_filterBlockAttrib;
  m_coordinateMultiply = templ->m_coordinateMultiply;
  return true;
}

void CQvDatTable::SetEnableColumnWithoutTemplate(const CQvDatItemsEvaluate* evaluate) {
  if (evaluate == nullptr) return;
  if (evaluate->m_type == QvDatTableType::evalBubbles) {
    SetEnableColumnWithoutTemplateBubble();
  } else if (evaluate->m_type == QvDatTableType::evalBlocks) {
    SetEnableColumnWithoutTemplateBlocks();
  }
}

// Both filter columns must exist, otherwise no flag changes. Columns marked m_noTemplate are then
// shown exactly when at least one item that passes the filter has their ID, provided
// m_enableByContent is set.
void CQvDatTable::SetEnableColumnWithoutTemplateBubble() {
  const unsigned int filter = GetColumnIDFromTableTypeEx(QvDatTableType::colExFilter);
  const unsigned int second = GetColumnIDFromTableTypeEx(QvDatTableType::colExSecondFilter);
  if (filter == 0 || second == 0) return;
  for (const auto& column : m_columns) {
    if (column == nullptr || !column->m_noTemplate || !m_enableByContent) continue;
    bool shown = false;
    {
      for (const auto& item : m_items) {
        if (item != nullptr && item->ItemIsFitFilter(filter, m_filterMask.c_str(), m_filterMode, second)) {
          shown = shown || item->isExistColumnID(column->m_columnID);
        }
      }
    }
    column->m_enabled = shown;
  }
}

void CQvDatTable::SetEnableColumnWithoutTemplateBlocks() {
  // Here items must also pass the block attribute filter, and 0 is handed over in place of a
  // second filter column.
  const unsigned int filter = GetColumnIDFromTableTypeEx(QvDatTableType::colExFilter);
  for (const auto& column : m_columns) {
    if (column == nullptr || !column->m_noTemplate || !m_enableByContent) continue;
    bool shown = false;
    {
      for (const auto& item : m_items) {
        if (item != nullptr && item->ItemIsFitFilter(filter, m_filterMask.c_str(), m_filterMode, 0) &&
            item->ItemIsFitFilterBlockAttrib(this)) {
          shown = shown || item->isExistColumnID(column->m_columnID);
        }
      }
    }
    column->m_enabled = shown;
  }
}

// Keys and path masks.

int CQvDatTable::GetLintelFilterNum(const char* key) {
  // Matching is exact and case-sensitive. A null key and an unknown one both give -1, and the two
  // steel keys share the number 1.
  if (key == nullptr) return -1;
  if (std::strcmp(key, "QV_LINTEL_STEEL") == 0 || std::strcmp(key, "QV_LINTEL_STEEL_C") == 0) return 1;
  if (std::strcmp(key, "QV_LINTEL_PREFA") == 0) return 2;
  if (std::strcmp(key, "QV_LINTEL_STRU") == 0) return 3;
  return -1;
}

// Lintels take their key from the text filter and the four ceiling types from m_kindFilter. Every
// other type gets -1, the same value an unknown lintel key gives.
int CQvDatTable::GetSubItemFilterKey(QvItemsEvaluateType type) const {
  switch (type) {
    case QvDatTableType::evalLintels:
      return GetLintelFilterNum(m_lintelFilter.c_str());
    case QvDatTableType::evalCeiling6:
    case QvDatTableType::evalCeiling7:
    case QvDatTableType::evalCeiling8:
    case QvDatTableType::evalCeiling9:
      return m_kindFilter;
    default:
      return -1;
  }
}

std::string CQvDatTable::convertPathFullToMask(const char* path, const char* folder) {
  if (path == nullptr || path[0] == '\0') return std::string();
  const std::string_view full(path);
  const std::string_view root(folder != nullptr ? folder : "");
  // The length test keeps the prefix comparison meaningful for paths shorter than the folder. With
  // folder "C:\Data", the path "c:\data\a.tpl" becomes "?\a.tpl"; a path outside the folder is
  // returned unchanged.
  if (full.size() >= root.size() && qor::win::EqualNoCase(full.substr(0, root.size()), root)) {
    std::string masked(1, '?');
    masked.append(full.substr(root.size()));
    return masked;
  }
  return std::string(full);
}

std::string CQvDatTable::convertPathMaskToFull(const char* path, const char* folder) {
  if (path == nullptr || path[0] == '\0') return std::string();
  // Reverses convertPathFullToMask by putting the folder in place of the leading "?". The folder's
  // own spelling is used, so "c:\data\a.tpl" can come back as "C:\Data\a.tpl".
  if (path[0] == '?') return std::string(folder != nullptr ? folder : "") + (path + 1);
  return std::string(path);
}
