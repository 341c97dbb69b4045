// The order of a table's items: comparisons of items, cells and texts, and the item sort.
//
// Every comparison here is a strict weak ordering, so that a sort gives one order whatever the input order and the
// algorithm: cells of different value types are ordered by their type (reals, then texts and cells without a value,
// then integers), a level's missing cell comes before a present one (after it in a descending level) unless the
// column holds texts (then it reads as the empty text), and real
// values that are not numbers come after all numbers.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "c_locale.h"
#include "evaluate/table.h"
#include "host_api/text_letters.h"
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

// The class of the letter at `pos` and its length: a letter the code page lacks, held as its escape, is one letter
// of no digit, whatever digits its escape is written with.
TokenClass ClassAt(std::string_view text, size_t pos, size_t& length) {
  const qor::host_api::TextLetter letter = qor::host_api::LetterAt(text, pos);
  length = letter.size;
  return letter.escaped ? TokenClass::kOther : ClassOf(text[pos]);
}

// The next token of `text` from `pos`: a maximal run of letters of one class.
std::string_view NextToken(std::string_view text, size_t& pos) {
  const size_t start = pos;
  size_t length = 0;
  const TokenClass kind = ClassAt(text, pos, length);
  pos += length;
  while (pos < text.size() && ClassAt(text, pos, length) == kind) pos += length;
  return text.substr(start, pos - start);
}

// The value of a run of digits as atof reads it; runs of up to 15 digits are exact in a double and need no parse.
double DigitsValue(std::string_view digits) {
  if (digits.size() > 15) return qor::evaluate::AtofC(std::string(digits).c_str());
  double value = 0.0;
  for (const char c : digits) value = value * 10.0 + (c - '0');
  return value;
}


// Letter by letter: the code page's bytes by value, then the letters it lacks (host_api/text_letters.h).
int CompareBytes(std::string_view a, std::string_view b) { return Sign(qor::host_api::CompareLetters(a, b)); }

}  // namespace

namespace qor::evaluate {

bool MissingReadsEmpty(const CQvDatTable* table, unsigned int column) {
  const CQvDatTableColumn* found = table != nullptr ? table->GetPtrFromColumnID(column) : nullptr;
  return found != nullptr && found->m_cellType == QvDatTableType::cellText;
}

}  // namespace qor::evaluate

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
    const CQvDatTableCell* cellA = a->GetCellFromID(level->m_columnID);
    const CQvDatTableCell* cellB = b->GetCellFromID(level->m_columnID);
    // A text an item lacks reads as the empty text, as it shows.
    if (qor::evaluate::MissingReadsEmpty(table, level->m_columnID)) {
      static const CQvDatTableCell kEmpty(0, QvDatTableType::cellText);
      if (cellA == nullptr) cellA = &kEmpty;
      if (cellB == nullptr) cellB = &kEmpty;
    }
    int c = CompareCells(cellA, cellB, true);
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
namespace {

// The sort keys of a list of items as byte strings that compare with memcmp as compareTableItems compares the
// items, so that the sort reads each cell once rather than at every comparison. A level's cell is written as its
// rank (missing, real, text or no value, integer) and value: a real or an integer in bytes that order as the
// numbers do (values that are not numbers last), a text as its tokens (a run of digits as its value, before any
// other run, whose letters follow escaped and ended by a zero byte: a byte 0 or 1 as 1 and the byte plus 1, 0xFF as
// 0xFF 1, a letter the code page lacks as 0xFF 2 and its character in three bytes), then an end byte; a descending
// level is written with every byte inverted. Each key is written whole, so keys of one list share one buffer.
class SortKeyWriter {
 public:
  explicit SortKeyWriter(std::string& out) : out_(out) {}

  // `missingEmpty`: a missing cell reads as the empty text (a text column's).
  void Cell(const CQvDatTableCell* cell, bool descending, bool missingEmpty) {
    const size_t start = out_.size();
    if (cell == nullptr && missingEmpty) {
      Byte(2);
      Text(std::string_view());
    } else if (cell == nullptr) {
      Byte(0);
    } else if (cell->CellIsRealVal()) {
      Byte(1);
      Real(cell->GetCellReal());
    } else if (cell->CellIsIntVal()) {
      Byte(3);
      Unsigned(static_cast<std::uint32_t>(cell->GetCellInt()) ^ 0x80000000u, 4);
    } else {
      Byte(2);
      Text(TextOf(*cell));
    }
    if (descending) {
      for (size_t i = start; i < out_.size(); ++i) out_[i] = static_cast<char>(~out_[i]);
    }
  }

 private:
  void Byte(unsigned value) { out_.push_back(static_cast<char>(value)); }
  void Unsigned(std::uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) Byte(static_cast<unsigned>(value >> (8 * i)) & 0xFF);
  }
  // Numbers by value (-0 as 0), then the values that are not numbers, equal among themselves.
  void Real(double value) {
    if (std::isnan(value)) {
      Unsigned(~std::uint64_t{0}, 8);
      return;
    }
    if (value == 0.0) value = 0.0;
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Unsigned((bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63), 8);
  }
  void Text(std::string_view text) {
    for (size_t pos = 0; pos < text.size();) {
      const std::string_view token = NextToken(text, pos);
      if (ClassOf(token[0]) == TokenClass::kDigits) {
        Byte(1);
        Real(DigitsValue(token));
        continue;
      }
      Byte(2);
      for (size_t at = 0; at < token.size();) {
        const qor::host_api::TextLetter letter = qor::host_api::LetterAt(token, at);
        at += letter.size;
        if (letter.escaped) {
          // After every byte, by its character.
          Byte(0xFF);
          Byte(2);
          Unsigned(letter.code, 3);
          continue;
        }
        const unsigned byte = letter.code;
        if (byte <= 1) Byte(1);
        Byte(byte <= 1 ? byte + 1u : byte);
        if (byte == 0xFF) Byte(1);
      }
      Byte(0);
    }
    Byte(0);
  }

  std::string& out_;
};

// The first eight bytes from `at` as a big-endian number (zero bytes past the end), so that comparing two such
// numbers compares the bytes.
std::uint64_t Prefix(const std::string& bytes, size_t at, size_t end) {
  std::uint64_t value = 0;
  for (size_t i = 0; i < 8; ++i) {
    value = value << 8 | (at + i < end ? static_cast<unsigned char>(bytes[at + i]) : 0u);
  }
  return value;
}

}  // namespace

void SortItemList(std::vector<std::unique_ptr<CQvDatTableItem>>& items, const CQvDatTable* table, bool bySequence) {
  if (table == nullptr || items.size() < 2) return;
  struct Level {
    unsigned int column;
    bool descending;
    bool missingEmpty;
  };
  std::vector<Level> levels;
  for (const auto& level : table->m_sort.m_items) {
    if (level != nullptr) {
      levels.push_back({level->m_columnID, level->m_sortType != CQvDatSortItem::sortAscending,
                        MissingReadsEmpty(table, level->m_columnID)});
    }
  }
  // Each item's key, with its head (empty entries last; with `bySequence` its sequence first; last-kind items after
  // the others) and the first sixteen bytes of its cells beside it, which decide most comparisons.
  struct Entry {
    std::uint64_t head;
    std::uint64_t first;
    std::uint64_t second;
    std::uint32_t begin;
    std::uint32_t end;
    size_t index;
  };
  const size_t count = items.size();
  std::string bytes;
  SortKeyWriter writer(bytes);
  std::vector<Entry> entries(count);
  for (size_t i = 0; i < count; ++i) {
    const CQvDatTableItem* item = items[i].get();
    Entry& entry = entries[i];
    entry.index = i;
    entry.begin = static_cast<std::uint32_t>(bytes.size());
    if (item == nullptr) {
      entry.head = std::uint64_t{1} << 40;
    } else {
      const std::uint32_t sequence = bySequence ? static_cast<std::uint32_t>(item->m_indexSequenceTab) ^ 0x80000000u : 0;
      entry.head = std::uint64_t{sequence} << 8 | (item->m_kind == CQvDatTableItem::kKindLast ? 1u : 0u);
      for (const Level& level : levels) {
        writer.Cell(item->GetCellFromID(level.column), level.descending, level.missingEmpty);
      }
    }
    entry.end = static_cast<std::uint32_t>(bytes.size());
    entry.first = Prefix(bytes, entry.begin, entry.end);
    entry.second = Prefix(bytes, entry.begin + 8, entry.end);
  }
  const auto before = [&bytes](const Entry& a, const Entry& b) {
    if (a.head != b.head) return a.head < b.head;
    if (a.first != b.first) return a.first < b.first;
    if (a.second != b.second) return a.second < b.second;
    const std::string_view x(bytes.data() + a.begin, a.end - a.begin);
    const std::string_view y(bytes.data() + b.begin, b.end - b.begin);
    return x.substr(std::min<size_t>(16, x.size())) < y.substr(std::min<size_t>(16, y.size()));
  };
  std::stable_sort(entries.begin(), entries.end(), before);
  std::vector<std::unique_ptr<CQvDatTableItem>> sorted;
  sorted.reserve(count);
  for (const Entry& entry : entries) sorted.push_back(std::move(items[entry.index]));
  items = std::move(sorted);
}

}  // namespace qor::evaluate
