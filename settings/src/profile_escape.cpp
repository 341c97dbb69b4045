#include "profile_escape.h"

#include "hex_digits.h"

namespace qor::settings {

namespace {

bool NeedsEscape(unsigned char c, bool first) {
  // Control characters (which include the blanks tab to carriage return), the blank, and DEL.
  if (c < 0x20 || c == ' ' || c == 0x7F) return true;
  // The INI reader drops a pair of equal quotes around a value.
  return first && (c == '"' || c == '\'');
}

}  // namespace

std::string EscapeProfileText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\\') {
      out += "\\\\";
    } else if (NeedsEscape(c, i == 0)) {
      out += '\\';
      out += kHexDigits[c >> 4];
      out += kHexDigits[c & 0xF];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string UnescapeProfileText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      if (text[i + 1] == '\\') {
        out += '\\';
        ++i;
        continue;
      }
      if (i + 2 < text.size()) {
        const int high = HexValue(text[i + 1]);
        const int low = HexValue(text[i + 2]);
        if (high >= 0 && low >= 0) {
          out += static_cast<char>(high * 16 + low);
          i += 2;
          continue;
        }
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace qor::settings
