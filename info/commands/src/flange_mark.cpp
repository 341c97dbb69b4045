#include "info/flange_mark.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "info/item_data.h"

void StripDecimals(char* text) {
  if (text == nullptr) return;
  const std::size_t length = strnlen(text, 255);
  std::size_t to = 0;
  bool decimals = false;
  for (std::size_t from = 0; from < length; ++from) {
    const char c = text[from];
    if (c == '.') decimals = true;
    if (c == '/') decimals = false;
    if (!decimals) text[to++] = c;
  }
  std::memmove(text + to, text + length, std::strlen(text + length) + 1);
}

std::string FlangeLabel(const ItemConnector& connector) {
  char size[sizeof connector.size + 1] = {};
  std::memcpy(size, connector.size, sizeof connector.size);
  StripDecimals(size);
  std::string label = size;
  if (label.find('/') == std::string::npos) return "%%C" + label;
  std::replace(label.begin(), label.end(), '/', '\n');
  return label;
}

int LongestLineLength(const std::string& text) {
  int longest = 0;
  int length = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n' || c == '\r') {
      length = 0;
      continue;
    }
    if (c == '%' && i + 2 < text.size() && text[i + 1] == '%' &&
        std::strchr("cdpCDP", text[i + 2]) != nullptr) {
      i += 2;
    }
    longest = std::max(longest, ++length);
  }
  return longest;
}
