/*
 * Splits a text at a separator character into entries trimmed of blanks, dropping those left
 * empty.
 */
#include "host_api/separated_list.h"

namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::vector<std::string> SplitSeparatedList(std::string_view text, char separator) {
  std::vector<std::string> entries;
  for (;;) {
    const std::size_t end = text.find(separator);
    // With no separator left, end is npos and substr takes the whole rest; "a, ,b" split at a
    // comma gives a and b.
    const std::string_view entry = TrimBlanks(text.substr(0, end));
    if (!entry.empty()) entries.emplace_back(entry);
    if (end == std::string_view::npos) return entries;
    text.remove_prefix(end + 1);
  }
}
