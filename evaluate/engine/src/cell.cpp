/*
 * Holds one typed table value (real, integer or text) with the arithmetic, comparison and text
 * changes on it. The type tag decides which field counts: the setters write it together with the
 * value, and the plain getters check it and give zero, empty or null on a mismatch. Sums run from
 * CalculateSummationAndSet through AddVal, which adds numbers directly and sends texts through
 * AddValStr, GetNumFromStr and getStrFromDbl to add amounts that carry a unit. Integer sums stop
 * at the int limits instead of overflowing.
 */
#include "evaluate/cell.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "c_locale.h"
#include "cell_graphic.h"
#include "evaluate/column.h"
#include "evaluate/item.h"
#include "evaluate/items_evaluate.h"
#include "evaluate/number_text.h"
#include "evaluate/table.h"
#include "host_api/text_letters.h"

CQvDatTableCell::CQvDatTableCell(unsigned int columnID, QvCellType type, bool summation) : m_columnID(columnID) {
  m_val.m_type = type;
  m_val.m_isSummation = summation;
}

// The graphic block is cloned, so two cells never own the same one. A member added to the class
// must be added here and in operator= too, or copies lose it.
CQvDatTableCell::CQvDatTableCell(const CQvDatTableCell& other)
    : m_lenAdditional(other.m_lenAdditional),
      m_summationColumnID(other.m_summationColumnID),
      m_columnID(other.m_columnID),
      m_val(other.m_val),
      m_graphic(other.m_graphic != nullptr ? std::make_unique<Graphic>(*other.m_graphic) : nullptr) {}

CQvDatTableCell& CQvDatTableCell::operator=(const CQvDatTableCell& other) {
  if (this == &other) return *this;
  // Copying first means that a failed allocation leaves this cell as it was; the moves below then
  // only hand the copies over.
  CQvDatTableCell copy(other);
  m_lenAdditional = copy.m_lenAdditional;
  m_summationColumnID = copy.m_summationColumnID;
  m_columnID = copy.m_columnID;
  m_val = std::move(copy.m_val);
  m_graphic = std::move(copy.m_graphic);
  return *this;
}

CQvDatTableCell::~CQvDatTableCell() = default;

void CQvDatTableCell::SetCellStr(const char* text) {
  // The number fields keep their old contents; the tag hides them from the getters.
  m_val.m_type = QvDatTableType::cellText;
  m_val.m_str = text != nullptr ? text : "";
}

std::string CQvDatTableCell::GetCellStr() const { return CellIsStrVal() ? m_val.m_str : std::string(); }

const char* CQvDatTableCell::GetCellStrPtr() const { return CellIsStrVal() ? m_val.m_str.c_str() : nullptr; }

void CQvDatTableCell::SetCellReal(double value) {
  m_val.m_type = QvDatTableType::cellReal;
  m_val.m_real = value;
}

double CQvDatTableCell::GetCellReal() const { return CellIsRealVal() ? m_val.m_real : 0.0; }

void CQvDatTableCell::SetCellInt(int value) {
  m_val.m_type = QvDatTableType::cellInt;
  m_val.m_int = value;
}

int CQvDatTableCell::GetCellInt() const { return CellIsIntVal() ? m_val.m_int : 0; }

// Zero also stands for a missing table, a cell that is not real and an unknown column. The stored
// value itself is not converted.
double CQvDatTableCell::GetCellRealCalcUnit(const CQvDatTable* table) const {
  if (table == nullptr || !CellIsRealVal()) return 0.0;
  const CQvDatTableColumn* column = table->GetPtrFromColumnID(m_columnID);
  if (column == nullptr) return 0.0;
  return m_val.m_real * UnitFactor(column->m_columnBaseUnit, column->m_columnUnit);
}

bool CQvDatTableCell::operator==(const CQvDatTableCell& other) const {
  if (m_val.m_type != other.m_val.m_type) return false;
  switch (m_val.m_type) {
    case QvDatTableType::cellReal: {
      // The tolerance grows with m_dwgUnits: at 1000 it is 0.000001.
      const double tolerance = CQvDatItemsEvaluate::m_dwgUnits * 0.001 * 0.000001;
      return std::fabs(m_val.m_real - other.m_val.m_real) <= tolerance;
    }
    case QvDatTableType::cellText:
      return m_val.m_str == other.m_val.m_str;
    case QvDatTableType::cellInt:
      return m_val.m_int == other.m_val.m_int;
    default:
      return true;
  }
}

// Texts and mixed types are left unchanged without notice, unlike in AddVal, which reports a
// mismatch and can add texts.
CQvDatTableCell& CQvDatTableCell::operator+=(const CQvDatTableCell& other) {
  if (CellIsRealVal() && other.CellIsRealVal()) {
    m_val.m_real += other.m_val.m_real;
  } else if (CellIsIntVal() && other.CellIsIntVal()) {
    m_val.m_int = AddInts(m_val.m_int, other.m_val.m_int);
  }
  return *this;
}

int CQvDatTableCell::AddInts(int a, int b) {
  int sum = 0;
  // A sum overflows only when both terms have the same sign, so the sign of b alone picks the
  // limit.
  if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT_MAX : INT_MIN;
  return sum;
}

int CQvDatTableCell::MultiplyInts(int a, int b) {
  int product = 0;
  // A zero factor cannot overflow, so both factors have a sign here: -70000 times 70000 gives
  // INT_MIN.
  if (__builtin_mul_overflow(a, b, &product)) return (a > 0) == (b > 0) ? INT_MAX : INT_MIN;
  return product;
}

bool CQvDatTableCell::AddVal(QvCellVal& target, const QvCellVal& source) {
  if (target.m_type != source.m_type) return false;
  switch (target.m_type) {
    case QvDatTableType::cellReal:
      target.m_real += source.m_real;
      return true;
    case QvDatTableType::cellInt:
      target.m_int = AddInts(target.m_int, source.m_int);
      return true;
    case QvDatTableType::cellText:
      return AddValStr(target.m_str, source.m_str);
    default:
      return false;
  }
}

// Adds two amounts written as text when their units match exactly, blanks included: "1,5 m" plus
// "2.25 m" gives "3.75 m", with the larger number of decimals and always a point. An empty side
// counts as nothing, and the other text is then kept unparsed. On failure the target is unchanged.
bool CQvDatTableCell::AddValStr(std::string& target, const std::string& source) {
  if (target.empty()) {
    target = source;
    return true;
  }
  if (source.empty()) return true;
  double a = 0.0, b = 0.0;
  int decimalsA = 0, decimalsB = 0;
  std::string unitA, unitB;
  if (!GetNumFromStr(target.c_str(), a, decimalsA, unitA)) return false;
  if (!GetNumFromStr(source.c_str(), b, decimalsB, unitB)) return false;
  if (unitA != unitB) return false;
  target = getStrFromDbl(a + b, std::max(decimalsA, decimalsB)) + unitA;
  return true;
}

bool CQvDatTableCell::isValidNum(char ch) {
  return (ch >= '0' && ch <= '9') || ch == '+' || ch == ',' || ch == '-' || ch == '.';
}

bool CQvDatTableCell::GetNumFromStr(const char* text, double& value, int& decimals, std::string& unit) {
  value = 0.0;
  decimals = 0;
  unit.clear();
  if (text == nullptr || text[0] == '\0') return true;
  if (!isValidNum(text[0])) return false;
  std::string number;
  bool afterPoint = false;
  size_t i = 0;
  // The number ends at the first character isValidNum refuses, and the unit is all that follows:
  // "12,50 kg" gives 12.5, two decimals and the unit " kg". The comma becomes a point because
  // AtofC reads in the C locale.
  for (; text[i] != '\0' && isValidNum(text[i]); ++i) {
    if (afterPoint) {
      ++decimals;
    } else if (text[i] == ',' || text[i] == '.') {
      afterPoint = true;
    }
    number += text[i] == ',' ? '.' : text[i];
  }
  unit = text + i;
  value = qor::evaluate::AtofC(number.c_str());
  return true;
}

std::string CQvDatTableCell::getStrFromDbl(double value, int decimals) {
  if (decimals < 0) return std::string();
  CString formatted;
  // "%f" rounds to six decimals, which removes binary noise such as 0.30000000000000004; the cut
  // below then drops digits without rounding, so 2.679 with two decimals gives "2.67". More than
  // six decimals are never produced.
  formatted.Format("%f", value);
  std::string text(formatted.GetString(), static_cast<size_t>(formatted.GetLength()));
  const size_t point = text.find('.');
  if (point == std::string::npos) return text;
  if (decimals == 0) return text.substr(0, point);
  return text.substr(0, std::min(text.size(), point + 1 + static_cast<size_t>(decimals)));
}

void CQvDatTableCell::CalculateLenAdditional(double percent) {
  if (!CellIsRealVal() || !m_lenAdditional) return;
  m_val.m_real = m_val.m_real + m_val.m_real * 0.01 * percent;
  // Clearing the flag keeps a second call from adding the percentage again: 200 with 5 percent
  // becomes 210 once.
  m_lenAdditional = false;
}

void CQvDatTableCell::CalculateSummationAndSet(const CQvDatTableItem* item) {
  if (!m_val.m_isSummation || m_summationColumnID == 0 || item == nullptr) return;
  m_val.m_real = 0.0;
  m_val.m_str.clear();
  m_val.m_int = 0;
  bool first = true;
  for (int i = 0; i < item->GetSubItemCount(); ++i) {
    const CQvDatTableItem* sub = item->GetSubItem(i);
    if (sub == nullptr) continue;
    const CQvDatTableCell* cell = sub->GetCellFromID(m_summationColumnID);
    if (cell == nullptr) continue;
    // The first cell found sets the type of the sum, and a later cell of another type makes AddVal
    // fail, which turns the result into an empty text. When no sub-item has the cell, the old type
    // stays with the cleared value.
    if (first) {
      m_val.m_type = cell->m_val.m_type;
      first = false;
    }
    if (!AddVal(m_val, cell->m_val)) {
      SetCellStr("");
      return;
    }
  }
}

void CQvDatTableCell::setCharCaseTypeData(QvCharCaseType type) {
  if (!CellIsStrVal()) return;
  std::string& text = m_val.m_str;
  switch (type) {
    case QvDatTableType::caseSentence: {
      // Letter by letter, so that a letter the code page lacks (its escape) changes as one.
      const std::string lower = qor::host_api::LowerLetters(text);
      std::string sentence;
      sentence.reserve(lower.size());
      bool upperNext = true;
      for (std::size_t at = 0; at < lower.size();) {
        const qor::host_api::TextLetter letter = qor::host_api::LetterAt(lower, at);
        const char ch = lower[at];
        if (!letter.escaped && (ch == ' ' || ch == '\r' || ch == '\n')) {
          sentence += ch;
        } else if (upperNext) {
          sentence += qor::host_api::UpperLetter(lower, letter, at);
          upperNext = false;
        } else {
          sentence.append(lower, at, letter.size);
          if (!letter.escaped && (ch == '.' || ch == '!' || ch == '?')) upperNext = true;
        }
        at += letter.size;
      }
      text = std::move(sentence);
      break;
    }
    case QvDatTableType::caseLower:
      text = qor::host_api::LowerLetters(text);
      break;
    case QvDatTableType::caseUpper:
      text = qor::host_api::UpperLetters(text);
      break;
    default:
      break;
  }
}

std::string CQvDatTableCell::GetCellStrUnit() const {
  if (!CellIsStrVal()) return std::string();
  const std::string& text = m_val.m_str;
  // Skips the leading number characters, blanks and "*", so "2*3.5 kg" gives "kg"; a text of such
  // characters alone has no unit.
  const size_t start = text.find_first_not_of("0123456789*+,-. ");
  return start == std::string::npos ? std::string() : text.substr(start);
}

std::string CQvDatTableCell::GetSizeValStrQorDirect(const char* text) {
  if (text == nullptr) return std::string();
  // Cuts at the last slash, so "a/b/c" gives "a/b".
  const char* slash = std::strrchr(text, '/');
  return slash != nullptr ? std::string(text, static_cast<size_t>(slash - text)) : std::string(text);
}
