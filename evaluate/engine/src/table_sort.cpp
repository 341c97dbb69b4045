// The order of a table's items: comparisons of items, cells and texts, and the item sort.
//
// Every comparison here is a strict weak ordering, so that a sort gives one order whatever the input order and the
// algorithm: cells of different value types are ordered by their type (reals, then texts and cells without a value,
// then integers), a level's missing cell comes before a present one (after it in a descending level), and real
// values that are not numbers come after all numbers.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "c_locale.h"
#include "evaluate/table.h"

namespace {

int Sign(int value) { return (value > 0) - (value < 0); }

template <class T>
int ThreeWay(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Numbers first, by value; then the values that are not numbers, equal among themselves.
int CompareReals(double a, double b) {
  const bool nanA = std::isnan(a), nanB = std::isnan(b);
  if (nanA || nanB) return ThreeWay(nanA, nanB);
  return ThreeWay(a, b);
}

// The rank of a cell's value type: reals, then texts and cells without a value (compared as texts), then integers.
int TypeRank(const CQvDatTableCell& cell) {
  if (cell.CellIsRealVal()) return 0;
  if (cell.CellIsIntVal()) return 2;
  return 1;
}

enum class TokenClass { kDigits, kPoint, kOther };

TokenClass ClassOf(char c) {
  if (c >= '0' && c <= '9') return TokenClass::kDigits;
  if (c == '.' || c == ',') return TokenClass::kPoint;
  return TokenClass::kOther;
}

// The next token of `text` from `pos`: a maximal run of bytes of one class.
std::string_view NextToken(std::string_view text, size_t& pos) {
  const size_t start = pos;
  const TokenClass kind = ClassOf(text[pos]);
  while (pos < text.size() && ClassOf(text[pos]) == kind) ++pos;
  return text.substr(start, pos - start);
}

// The value of a run of digits as atof reads it; runs of up to 15 digits are exact in a double and need no parse.
double DigitsValue(std::string_view digits) {
  if (digits.size() > 15) return qor::evaluate::AtofC(std::string(digits).c_str());
  double value = 0.0;
  for (const char c : digits) value = value * 10.0 + (c - '0');
  return value;
}

// The text a cell compares by: its text, or the empty text for a cell without a value.
const char* TextOf(const CQvDatTableCell& cell) { return cell.CellIsStrVal() ? cell.m_val.m_str.c_str() : ""; }

int CompareBytes(std::string_view a, std::string_view b) { return Sign(a.compare(b)); }

}  // namespace

bool CQvDatTable::StringIsNum(const char* text) {
  if (text == nullptr) return true;
  for (; *text != '\0'; ++text) {
    if (*text < '0' || *text > '9') return false;
  }
  return true;
}

int CQvDatTable::CompareStrings(const char* a, const char* b, bool split) {
  const std::string_view textA = a != nullptr ? a : "";
  const std::string_view textB = b != nullptr ? b : "";
  if (!split) {
    if (StringIsNum(a) && StringIsNum(b)) return CompareReals(DigitsValue(textA), DigitsValue(textB));
    return CompareBytes(textA, textB);
  }
  size_t posA = 0, posB = 0;
  for (;;) {
    const bool endA = posA >= textA.size(), endB = posB >= textB.size();
    if (endA && endB) return 0;
    if (endA) return -1;
    if (endB) return 1;
    const std::string_view tokenA = NextToken(textA, posA);
    const std::string_view tokenB = NextToken(textB, posB);
    const bool digitsA = ClassOf(tokenA[0]) == TokenClass::kDigits;
    const bool digitsB = ClassOf(tokenB[0]) == TokenClass::kDigits;
    if (digitsA != digitsB) return digitsA ? -1 : 1;
    const int c = digitsA ? CompareReals(DigitsValue(tokenA), DigitsValue(tokenB)) : CompareBytes(tokenA, tokenB);
    if (c != 0) return c;
  }
}

int CQvDatTable::CompareCells(const CQvDatTableCell* a, const CQvDatTableCell* b, bool split) {
  if (a == nullptr && b == nullptr) return 0;
  if (a == nullptr) return -1;
  if (b == nullptr) return 1;
  const int rankA = TypeRank(*a), rankB = TypeRank(*b);
  if (rankA != rankB) return ThreeWay(rankA, rankB);
  if (a->CellIsRealVal()) return CompareReals(a->GetCellReal(), b->GetCellReal());
  if (a->CellIsIntVal()) return ThreeWay(a->GetCellInt(), b->GetCellInt());
  return CompareStrings(TextOf(*a), TextOf(*b), split);
}

int CQvDatTable::compareTableItems(const CQvDatTableItem* a, const CQvDatTableItem* b, const CQvDatTable* table,
                                   bool bySequence) {
  if (a == nullptr || b == nullptr || table == nullptr) return 0;
  if (bySequence && a->m_indexSequenceTab != b->m_indexSequenceTab) {
    return a->m_indexSequenceTab < b->m_indexSequenceTab ? -1 : 1;
  }
  const bool lastA = a->m_kind == CQvDatTableItem::kKindLast;
  const bool lastB = b->m_kind == CQvDatTableItem::kKindLast;
  if (lastA != lastB) return lastA ? 1 : -1;
  for (const auto& level : table->m_sort.m_items) {
    if (level == nullptr) continue;
    int c = CompareCells(a->GetCellFromID(level->m_columnID), b->GetCellFromID(level->m_columnID), true);
    if (level->m_sortType != CQvDatSortItem::sortAscending) c = -c;
    if (c != 0) return c;
  }
  return 0;
}

bool CQvDatTable::CQvDatTableCompare(const CQvDatTableItem* a, const CQvDatTableItem* b, const CQvDatTable* table,
                                     bool bySequence) {
  return compareTableItems(a, b, table, bySequence) == -1;
}

void CQvDatTable::SortTableItems(bool bySequence) {
  std::stable_sort(m_items.begin(), m_items.end(), [this, bySequence](const auto& a, const auto& b) {
    if (a == nullptr || b == nullptr) return a != nullptr;  // empty entries last
    return CQvDatTableCompare(a.get(), b.get(), this, bySequence);
  });
  for (const auto& item : m_items) {
    if (item != nullptr) item->SortTableSubItems(this, bySequence);
  }
}
