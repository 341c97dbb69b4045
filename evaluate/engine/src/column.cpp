/*
 * Describes one table column: its title and caption, width, cell type, units, rounding, sum
 * settings and nested sub-columns. The constructor fills in defaults through SetDefault, and
 * SetFromTemplate can overlay the settings of a column with the same title.
 * doubleToStrAndRoundNoSep rounds numbers into text, and doubleToStrAndRound builds on it to set
 * the separator and trim zeros. The sum methods walk the items of a table and leave the adding
 * within an item to that item. Two further methods put a unit into the caption, one from the
 * column's setting, the other from the cell texts.
 */
#include "evaluate/column.h"

#include <algorithm>
#include <cmath>

#include "evaluate/items_evaluate.h"
#include "evaluate/number_text.h"
#include "evaluate/table.h"
#include "resource_text.h"

namespace {

std::string ToStd(const CString& text) { return std::string(text.GetString(), static_cast<size_t>(text.GetLength())); }

// Decimals beyond this add nothing to a double and would overflow the scale factor.
constexpr unsigned int kMaxDecimals = 100;

}  // namespace

CQvDatTableColumn::CQvDatTableColumn(unsigned int id, unsigned int data) : m_columnID(id), m_data(data) {
  SetDefault();
}

// Sub-columns are cloned with all their levels, since each copy calls this constructor again. A
// member added to the class must be added to this list and to operator=, or copies lose it.
CQvDatTableColumn::CQvDatTableColumn(const CQvDatTableColumn& other)
    : m_order(other.m_order),
      m_enabled(other.m_enabled),
      m_title(other.m_title),
      m_caption(other.m_caption),
      m_widthSet(other.m_widthSet),
      m_width(other.m_width),
      m_cellType(other.m_cellType),
      m_sum(other.m_sum),
      m_sumRowLabel(other.m_sumRowLabel),
      m_sumGroupBy(other.m_sumGroupBy),
      m_sumShown(other.m_sumShown),
      m_sumAdded(other.m_sumAdded),
      m_columnType(other.m_columnType),
      m_columnTypeEx(other.m_columnTypeEx),
      m_groupName(other.m_groupName),
      m_mergeName(other.m_mergeName),
      m_unitFromCell(other.m_unitFromCell),
      m_alignment(other.m_alignment),
      m_mergeLeaderID(other.m_mergeLeaderID),
      m_listed(other.m_listed),
      m_noTemplate(other.m_noTemplate),
      m_columnID(other.m_columnID),
      m_data(other.m_data),
      m_units(other.m_units),
      m_columnUnit(other.m_columnUnit),
      m_columnBaseUnit(other.m_columnBaseUnit),
      m_columnDimDec(other.m_columnDimDec),
      m_columnDimRnd(other.m_columnDimRnd) {
  m_subColumns.reserve(other.m_subColumns.size());
  for (const auto& sub : other.m_subColumns) {
    if (sub != nullptr) m_subColumns.push_back(std::make_unique<CQvDatTableColumn>(*sub));
  }
}

CQvDatTableColumn& CQvDatTableColumn::operator=(const CQvDatTableColumn& other) {
  if (this == &other) return *this;
  CQvDatTableColumn copy(other);  // the source may be one of this column's sub-columns
  m_order = copy.m_order;
  m_enabled = copy.m_enabled;
  m_title = std::move(copy.m_title);
  m_caption = std::move(copy.m_caption);
  m_widthSet = copy.m_widthSet;
  m_width = copy.m_width;
  m_cellType = copy.m_cellType;
  m_sum = copy.m_sum;
  m_sumRowLabel = std::move(copy.m_sumRowLabel);
  m_sumGroupBy = std::move(copy.m_sumGroupBy);
  m_sumShown = std::move(copy.m_sumShown);
  m_sumAdded = std::move(copy.m_sumAdded);
  m_columnType = copy.m_columnType;
  m_columnTypeEx = copy.m_columnTypeEx;
  m_groupName = std::move(copy.m_groupName);
  m_mergeName = std::move(copy.m_mergeName);
  m_unitFromCell = copy.m_unitFromCell;
  m_alignment = copy.m_alignment;
  m_mergeLeaderID = copy.m_mergeLeaderID;
  m_listed = copy.m_listed;
  m_noTemplate = copy.m_noTemplate;
  m_columnID = copy.m_columnID;
  m_data = copy.m_data;
  m_units = std::move(copy.m_units);
  m_columnUnit = copy.m_columnUnit;
  m_columnBaseUnit = copy.m_columnBaseUnit;
  m_columnDimDec = copy.m_columnDimDec;
  m_columnDimRnd = copy.m_columnDimRnd;
  m_subColumns = std::move(copy.m_subColumns);
  return *this;
}

CQvDatTableColumn::~CQvDatTableColumn() = default;

// Resets the settings but not the title, the ID, the data value or the sub-columns. The caption
// falls back to the title, so a changed caption is lost.
void CQvDatTableColumn::SetDefault() {
  m_enabled = true;
  m_caption = m_title;
  m_widthSet = false;
  m_width = 20.0;
  m_sum = false;
  m_sumRowLabel = ToStd(qor::evaluate::ResourceText(qor::evaluate::kStringSumRowLabel));
  m_cellType = QvDatTableType::cellText;
  m_columnUnit = QvDatTableType::unitNone;
  m_columnBaseUnit = QvDatTableType::unitNone;
  m_units.clear();
  m_columnType = QvDatTableType::colDefault;
  m_columnTypeEx = QvDatTableType::colExDefault;
  m_mergeLeaderID = 0;
  m_groupName.clear();
  m_mergeName.clear();
  m_columnDimDec = 2;
  m_unitFromCell = false;
  m_alignment = 0;
  m_columnDimRnd = 0.0;
  m_noTemplate = false;
}

// Accepts only units offered in m_units, plus unitNone, which is always allowed. On false the old
// unit stays.
bool CQvDatTableColumn::SetColumnUnit(QvColumnUnit unit) {
  if (unit == QvDatTableType::unitNone) {
    m_columnUnit = unit;
    return true;
  }
  if (std::find(m_units.begin(), m_units.end(), unit) == m_units.end()) return false;
  m_columnUnit = unit;
  return true;
}

void CQvDatTableColumn::AddColumnUnits(QvColumnUnit unit) {
  // unitNone is kept out of the list because GetColumnUnits returns it for a bad index. Duplicates
  // are not filtered.
  if (unit != QvDatTableType::unitNone) m_units.push_back(unit);
}

CQvDatTableColumn::QvColumnUnit CQvDatTableColumn::GetColumnUnits(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_units.size()) return QvDatTableType::unitNone;
  return m_units[static_cast<size_t>(index)];
}

void CQvDatTableColumn::RemoveAtColumnUnits(int index) {
  if (index < 0 || static_cast<size_t>(index) >= m_units.size()) return;
  m_units.erase(m_units.begin() + index);
}

void CQvDatTableColumn::AddSubColumn(std::unique_ptr<CQvDatTableColumn> column) {
  if (column != nullptr) m_subColumns.push_back(std::move(column));
}

bool CQvDatTableColumn::InsertAtSubColumn(int index, std::unique_ptr<CQvDatTableColumn>&& column) {
  // The index must name an existing sub-column, so this cannot append or fill an empty list;
  // AddSubColumn does that. On false nothing has been moved, and the caller still owns the column.
  if (column == nullptr || index < 0 || static_cast<size_t>(index) >= m_subColumns.size()) return false;
  m_subColumns.insert(m_subColumns.begin() + index, std::move(column));
  return true;
}

CQvDatTableColumn* CQvDatTableColumn::GetSubColumn(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_subColumns.size()) return nullptr;
  return m_subColumns[static_cast<size_t>(index)].get();
}

void CQvDatTableColumn::SwitchSubColumn(int a, int b) {
  // GetSubColumn gives null for a bad index, so this check also covers the range.
  if (GetSubColumn(a) == nullptr || GetSubColumn(b) == nullptr) return;
  std::swap(m_subColumns[static_cast<size_t>(a)], m_subColumns[static_cast<size_t>(b)]);
}

void CQvDatTableColumn::RemoveAtSubColumn(int index) {
  if (index < 0 || static_cast<size_t>(index) >= m_subColumns.size()) return;
  m_subColumns.erase(m_subColumns.begin() + index);
}

// Number texts.

double CQvDatTableColumn::round(double value) {
  const double f = std::floor(value);
  const double c = std::ceil(value);
  // An exact half goes down, also below zero: 2.5 gives 2 and -2.5 gives -3.
  return value - f <= c - value ? f : c;
}

std::string CQvDatTableColumn::doubleToStrAndRoundNoSep(const CQvDatItemsEvaluate*, double value) const {
  const double step = m_columnDimRnd;
  // Rounds to a multiple of the step first, with halves going up: with a step of 5, 7.5 lies
  // between 5 and 10 and becomes 10. A step of zero or less turns this off.
  if (step > 0.0) {
    const double lo = std::floor(value / step) * step;
    const double hi = std::ceil(value / step) * step;
    value = std::fabs(hi - value) <= std::fabs(lo - value) ? hi : lo;
  }
  const int decimals = static_cast<int>(std::min(m_columnDimDec, kMaxDecimals));
  // Rounds to the decimals before formatting, so that halves follow round(): 1.125 with two
  // decimals is scaled to 112.5, goes down to 112 and prints as "1.12". When scaling overflows,
  // the value goes to Format as it is.
  if (decimals > 0) {
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    if (std::isfinite(scaled)) value = round(scaled) / scale;
  }
  CString text;
  text.Format("%.*f", decimals, value);
  return ToStd(text);
}

std::string CQvDatTableColumn::doubleToStrAndRound(const CQvDatItemsEvaluate* evaluate, double value,
                                                   bool cutZeros) const {
  // The text holds at most one mark, since no thousands separators are written, so replacing the
  // first is enough; with no decimals there is none. Zeros are cut last, when the final separator
  // is in place. Without an evaluation the separator is a point.
  CString text(doubleToStrAndRoundNoSep(evaluate, value).c_str());
  const char separator = evaluate != nullptr ? evaluate->m_decimalSeparator : '.';
  const int point = text.FindOneOf(".,");
  if (point >= 0) text.SetAt(point, separator);
  if (cutZeros) CutTrailingZeros(text);
  return ToStd(text);
}

// Sums and units.

bool CQvDatTableColumn::getSumColumn(const CQvDatTable* table, double percent, bool displayUnit, double& sum) const {
  // The sum is set to 0 even when the result is false, which means that this column has no real
  // sum, not that the sum is zero.
  sum = 0.0;
  if (table == nullptr || !m_sum || m_cellType != QvDatTableType::cellReal) return false;
  for (const auto& item : table->m_items) {
    // Items of kind kKindLast do not count towards the real sum.
    if (item == nullptr || item->m_kind == CQvDatTableItem::kKindLast) continue;
    double itemSum = 0.0;
    item->getSumColumn(table, this, percent, displayUnit, itemSum);
    sum += itemSum;
  }
  return true;
}

bool CQvDatTableColumn::getSumColumnInt(const CQvDatTable* table, int& sum) const {
  sum = 0;
  if (table == nullptr || !m_sum || m_cellType != QvDatTableType::cellInt) return false;
  for (const auto& item : table->m_items) {
    if (item == nullptr) continue;
    int itemSum = 0;
    item->getSumColumnInt(table, this, itemSum);
    // AddInts stops at the int limits, so a huge total stays at the limit instead of wrapping
    // round.
    sum = CQvDatTableCell::AddInts(sum, itemSum);
  }
  return true;
}

void CQvDatTableColumn::addUnitStrToColumn() {
  if (m_cellType != QvDatTableType::cellReal || m_columnUnit == QvDatTableType::unitNone) return;
  const CString text = UnitText(m_columnUnit, true);
  // Appends to the caption as it stands, so a second call adds the unit again.
  if (!text.IsEmpty()) m_caption += " [" + ToStd(text) + "]";
}

// Moves a unit shared by all cells into the caption: if each cell ends in "kg", the cells lose it
// and the caption gains " [kg]". The first pass only compares, so one missing or different unit
// leaves both the table and the caption unchanged.
void CQvDatTableColumn::unitFromCellToColumn(CQvDatTable* table) {
  if (table == nullptr || table->m_items.empty()) return;
  std::string common;
  bool first = true;
  for (const auto& item : table->m_items) {
    if (item == nullptr) continue;
    std::string unit;
    item->getUnitFromCell(m_columnID, unit);
    if (unit.empty()) return;
    if (first) {
      common = unit;
      first = false;
    } else if (unit != common) {
      return;
    }
  }
  // Still true when the table holds only null items, so there is no unit to move.
  if (first) return;
  for (const auto& item : table->m_items) {
    if (item != nullptr) item->removeUnitFromCell(m_columnID, common.c_str());
  }
  m_caption += " [" + common + "]";
}

void CQvDatTableColumn::SetFromTemplate(const CQvDatTableColumn* templ) {
  // The title ties a column to its template; with a different title nothing is taken. The cell
  // type, base unit, list of offered units, order, ID and sub-columns always stay the column's
  // own.
  if (templ == nullptr || templ->m_title != m_title) return;
  m_enabled = templ->m_enabled;
  m_caption = templ->m_caption;
  m_widthSet = templ->m_widthSet;
  m_width = templ->m_width;
  m_sum = templ->m_sum;
  m_sumRowLabel = templ->m_sumRowLabel;
  m_sumGroupBy = templ->m_sumGroupBy;
  m_sumShown = templ->m_sumShown;
  m_sumAdded = templ->m_sumAdded;
  m_columnUnit = templ->m_columnUnit;
  m_alignment = templ->m_alignment;
  m_columnDimDec = templ->m_columnDimDec;
  m_columnDimRnd = templ->m_columnDimRnd;
  m_groupName = templ->m_groupName;
  m_mergeName = templ->m_mergeName;
}
