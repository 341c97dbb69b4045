#include "like_pattern.h"

#include "win/codepage.h"

namespace qor::itemdb {
namespace {

char Fold(char c) { return win::ToUpper(c); }

// Matches one character against the bracket expression starting at pattern[p] ('['). On success `next` is the
// position after the closing ']'; false with next == p when the bracket is never closed.
bool MatchBracket(std::string_view pattern, std::size_t p, char c, bool& matched, std::size_t& next) {
  std::size_t close = pattern.find(']', p + 2);  // a ']' right after '[' or "[!" belongs to the set
  if (close == std::string_view::npos) {
    next = p;
    return false;
  }
  std::size_t i = p + 1;
  bool negate = false;
  if (pattern[i] == '!' && i + 1 < close) {
    negate = true;
    ++i;
  }
  bool in = false;
  char fc = Fold(c);
  while (i < close) {
    char lo = Fold(pattern[i]);
    if (i + 2 < close && pattern[i + 1] == '-') {
      char hi = Fold(pattern[i + 2]);
      auto u = static_cast<unsigned char>(fc);
      if (static_cast<unsigned char>(lo) <= u && u <= static_cast<unsigned char>(hi)) in = true;
      i += 3;
    } else {
      if (lo == fc) in = true;
      ++i;
    }
  }
  matched = in != negate;
  next = close + 1;
  return true;
}

// Matches text[t..] against pattern[p..] for a pattern without '*' up to its end or the next '*': advances both
// over one step. Returns false when the character does not match.
bool StepMatches(std::string_view text, std::size_t t, std::string_view pattern, std::size_t p,
                 std::size_t& nextPattern) {
  char pc = pattern[p];
  char c = text[t];
  if (pc == '?') {
    nextPattern = p + 1;
    return true;
  }
  if (pc == '#') {
    nextPattern = p + 1;
    return c >= '0' && c <= '9';
  }
  if (pc == '[') {
    bool matched = false;
    std::size_t next = p;
    if (MatchBracket(pattern, p, c, matched, next)) {
      nextPattern = next;
      return matched;
    }
  }
  nextPattern = p + 1;
  return Fold(pc) == Fold(c);
}

}  // namespace

bool LikeMatch(std::string_view text, std::string_view pattern) {
  std::size_t t = 0;
  std::size_t p = 0;
  std::size_t starPattern = std::string_view::npos;
  std::size_t starText = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starPattern = ++p;
      starText = t;
      continue;
    }
    std::size_t next = p;
    if (p < pattern.size() && StepMatches(text, t, pattern, p, next)) {
      p = next;
      ++t;
      continue;
    }
    if (starPattern == std::string_view::npos) return false;
    p = starPattern;
    t = ++starText;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool ContainsNoCase(std::string_view text, std::string_view needle) {
  if (needle.empty()) return true;
  if (needle.size() > text.size()) return false;
  for (std::size_t i = 0; i + needle.size() <= text.size(); ++i) {
    std::size_t k = 0;
    while (k < needle.size() && Fold(text[i + k]) == Fold(needle[k])) ++k;
    if (k == needle.size()) return true;
  }
  return false;
}

}  // namespace qor::itemdb
