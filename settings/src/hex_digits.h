// Hexadecimal digits of the stored binary texts.
#pragma once

namespace qor::settings {

inline constexpr char kHexDigits[] = "0123456789ABCDEF";

// The value of an upper-case digit ("0"-"9", "A"-"F"), with `lower` also of "a"-"f"; -1 for anything else.
inline int HexValue(char c, bool lower = false) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (lower && c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace qor::settings
