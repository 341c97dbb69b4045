// The Windows-1250 bytes of a text the database library gave (a system string holding bytes).
#pragma once

#include <string>

#include "win/ole.h"

namespace qor::manager {

inline std::string BstrBytes(BSTR text) {
  if (text == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(text), SysStringByteLen(text));
}

// The same, and the text freed.
inline std::string TakeBstr(BSTR text) {
  std::string bytes = BstrBytes(text);
  SysFreeString(text);
  return bytes;
}

}  // namespace qor::manager
