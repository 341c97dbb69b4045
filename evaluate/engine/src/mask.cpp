#include "evaluate/mask.h"

#include <string>
#include <string_view>
#include <vector>

#include "host_api/separated_list.h"
#include "resource_text.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool InRun(char kind, char c) {
  switch (kind) {
    case 'N': return IsDigit(c);
    case 'L': return IsLetter(c);
    default: return c == '-' || c == 'L' || c == 'P';  // 'S'
  }
}

// Matches the rest of a text against the rest of a mask. The result for a pair of positions never changes, so it is
// kept: runs and '*' try many positions, and without the table a mask of many '*' would take exponential time.
class Matcher {
 public:
  Matcher(std::string_view text, std::string_view mask, bool pairRule, std::string_view pair)
      : text_(text), mask_(mask), pairRule_(pairRule), pair_(pair),
        memo_((text.size() + 1) * (mask.size() + 1), kUnknown) {}

  bool Match(size_t textPos, size_t maskPos) {
    signed char& slot = memo_[textPos * (mask_.size() + 1) + maskPos];
    if (slot == kUnknown) slot = Walk(textPos, maskPos) ? 1 : 0;
    return slot == 1;
  }

 private:
  static constexpr signed char kUnknown = -1;

  bool Walk(size_t i, size_t j) {
    const std::string_view mask = mask_.substr(j);
    if (pairRule_ && mask == pair_) return true;
    if (text_.substr(i) == mask) return true;
    if (mask.empty()) return false;
    const size_t textEnd = text_.size();
    const size_t maskEnd = mask_.size();
    for (;;) {
      if (i == textEnd) return mask_.substr(j) == "*";
      const char m = mask_[j];
      if (m == '*') {
        if (j + 1 == maskEnd) return true;
        for (size_t k = i; k < textEnd; ++k) {
          if (Match(k, j + 1)) return true;
        }
        return false;
      }
      if (m == '&' && j + 1 < maskEnd && (mask_[j + 1] == 'N' || mask_[j + 1] == 'L' || mask_[j + 1] == 'S')) {
        const char kind = mask_[j + 1];
        const size_t rest = j + 2;
        for (size_t k = i;; ++k) {
          if (k == textEnd) return rest == maskEnd;
          if (rest != maskEnd && Match(k, rest)) return true;
          if (!InRun(kind, text_[k])) return false;
        }
      }
      const char t = text_[i];
      bool passed;
      switch (m) {
        case '#': passed = IsDigit(t); break;
        case '@': passed = IsLetter(t); break;
        case '.': passed = !IsDigit(t) && !IsLetter(t); break;
        case '?': passed = true; break;
        default: passed = t == m; break;
      }
      if (!passed) return false;
      ++i;
      ++j;
      if (j == maskEnd) return i == textEnd;
    }
  }

  std::string_view text_;
  std::string_view mask_;
  bool pairRule_;
  std::string_view pair_;
  std::vector<signed char> memo_;
};

bool MatchOne(std::string_view text, std::string_view mask, const char* second, const std::string& pair) {
  // The pair rule needs a real pair text: with the resource library missing it never applies.
  const bool pairRule = second != nullptr && !pair.empty() && pair == second;
  Matcher matcher(text, mask, pairRule, pair);
  return matcher.Match(0, 0);
}

std::string PairText() {
  const CString pair = qor::evaluate::ResourceText(qor::evaluate::kStringMaskPair);
  return std::string(pair.GetString(), static_cast<size_t>(pair.GetLength()));
}

}  // namespace

bool MatchMask(const char* text, const char* mask, const char* second) {
  return MatchOne(text != nullptr ? text : "", mask != nullptr ? mask : "", second, PairText());
}

bool MatchMaskList(const char* text, const char* maskList, const char* second) {
  const std::string_view list = maskList != nullptr ? maskList : "";
  const std::string_view subject = text != nullptr ? text : "";
  const std::string pair = PairText();
  // Every mask of the list, with or without a comma after the last, the blanks around it left out; a list with no
  // mask at all is the empty mask, which only the empty text matches.
  const std::vector<std::string> masks = SplitSeparatedList(list, ',');
  if (masks.empty()) return MatchOne(subject, "", second, pair);
  for (const std::string& mask : masks) {
    if (MatchOne(subject, mask, second, pair)) return true;
  }
  return false;
}
