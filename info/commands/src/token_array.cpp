/*
 * Splits a text at each whole separator and keeps empty tokens: "a;;b" at ";" gives "a", "" and
 * "b".
 */
#include "info/token_array.h"

#include <string_view>

int CTokenArray::Split(const char* text, const char* separator) {
  RemoveAll();
  // An empty separator would be found at 0 again and again, and the loop would not end.
  if (separator == nullptr || *separator == '\0') return 0;
  std::string_view rest = text != nullptr ? text : "";
  const std::string_view sep = separator;
  for (std::size_t at = rest.find(sep); at != std::string_view::npos; at = rest.find(sep)) {
    Add(CString(rest.data(), static_cast<int>(at)));
    rest.remove_prefix(at + sep.size());
  }
  Add(CString(rest.data(), static_cast<int>(rest.size())));
  return static_cast<int>(GetSize());
}
