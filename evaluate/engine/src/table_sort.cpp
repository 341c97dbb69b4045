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
#include "item_order.h"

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


int CompareBytes(std::string_view a, std::string_view b) { return Sign(a.compare(b)); }

}  // namespace

bool CQvDatTable::StringIsNum(const char* text) {
  if (text == nullptr) return true;
  for (; *text != '\0'; ++text) {
    if (*text < '0' || *text > '9') return false;
  }
  return true;
}

namespace {

bool AllDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int CompareTexts(std::string_view textA, std::string_view textB, bool split) {
  if (!split) {
    if (AllDigits(textA) && AllDigits(textB)) return CompareReals(DigitsValue(textA), DigitsValue(textB));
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

// The text a cell compares by: its text, or the empty text for a cell without a value.
std::string_view TextOf(const CQvDatTableCell& cell) {
  return cell.CellIsStrVal() ? std::string_view(cell.m_val.m_str) : std::string_view();
}

}  // namespace

int CQvDatTable::CompareStrings(const char* a, const char* b, bool split) {
  return CompareTexts(a != nullptr ? a : "", b != nullptr ? b : "", split);
}

int CQvDatTable::CompareCells(const CQvDatTableCell* a, const CQvDatTableCell* b, bool split) {
  if (a == nullptr && b == nullptr) return 0;
  if (a == nullptr) return -1;
  if (b == nullptr) return 1;
  const int rankA = TypeRank(*a), rankB = TypeRank(*b);
  if (rankA != rankB) return ThreeWay(rankA, rankB);
  if (a->CellIsRealVal()) return CompareReals(a->GetCellReal(), b->GetCellReal());
  if (a->CellIsIntVal()) return ThreeWay(a->GetCellInt(), b->GetCellInt());
  return CompareTexts(TextOf(*a), TextOf(*b), split);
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
  qor::evaluate::SortItemList(m_items, this, bySequence);
  for (const auto& item : m_items) {
    if (item != nullptr) item->SortTableSubItems(this, bySequence);
  }
}

namespace qor::evaluate {

void SortItemList(std::vector<std::unique_ptr<CQvDatTableItem>>& items, const CQvDatTable* table, bool bySequence) {
  if (table == nullptr || items.size() < 2) return;
  std::vector<const CQvDatSortItem*> levels;
  for (const auto& level : table->m_sort.m_items) {
    if (level != nullptr) levels.push_back(level.get());
  }
  // Each item's cell of each level, looked up once instead of at every comparison.
  const size_t count = items.size();
  const size_t width = levels.size();
  struct Head {
    bool present;
    bool last;
    int sequence;
  };
  std::vector<Head> heads(count);
  std::vector<const CQvDatTableCell*> cells(count * width, nullptr);
  for (size_t i = 0; i < count; ++i) {
    const CQvDatTableItem* item = items[i].get();
    if (item == nullptr) continue;
    heads[i] = Head{true, item->m_kind == CQvDatTableItem::kKindLast, item->m_indexSequenceTab};
    for (size_t l = 0; l < width; ++l) cells[i * width + l] = item->GetCellFromID(levels[l]->m_columnID);
  }
  const auto before = [&](size_t i, size_t j) {
    const Head& a = heads[i];
    const Head& b = heads[j];
    if (!a.present || !b.present) return a.present;  // empty entries last
    if (bySequence && a.sequence != b.sequence) return a.sequence < b.sequence;
    if (a.last != b.last) return b.last;
    for (size_t l = 0; l < width; ++l) {
      int c = CQvDatTable::CompareCells(cells[i * width + l], cells[j * width + l], true);
      if (levels[l]->m_sortType != CQvDatSortItem::sortAscending) c = -c;
      if (c != 0) return c < 0;
    }
    return false;
  };
  std::vector<size_t> order(count);
  for (size_t i = 0; i < count; ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), before);
  std::vector<std::unique_ptr<CQvDatTableItem>> sorted;
  sorted.reserve(count);
  for (const size_t i : order) sorted.push_back(std::move(items[i]));
  items = std::move(sorted);
}

}  // namespace qor::evaluate
