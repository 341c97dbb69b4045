/*
 * Moves BSTR contents into a std::string and wraps patterns in double quotes.
 */
#include "route/item_query_text.h"

#include "win/ole.h"

namespace qor::route {

std::string TakeText(BSTR& text) {
  std::string result;
  // The length counts bytes, so embedded zeros are kept.
  if (text != nullptr) result.assign(reinterpret_cast<const char*>(text), SysStringByteLen(text));
  SysFreeString(text);
  text = nullptr;
  return result;
}

std::string QuotedPattern(const std::string& pattern) {
  std::string quoted = "\"";
  for (char c : pattern) {
    quoted += c;
    // Inner quotes are doubled: a"b becomes "a""b".
    if (c == '"') quoted += '"';
  }
  return quoted + "\"";
}

}  // namespace qor::route
