// Texts across the interface: Windows-1250 in and out, UTF-8 in the file, system strings for texts handed out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "win/codepage.h"
#include "win/ole.h"

namespace qor::itemdb {

// A text of the interface as the file keeps it (UTF-8), and back.
inline std::string Stored(std::string_view windows1250) { return win::ToUtf8(windows1250); }
inline std::string Shown(std::string_view utf8) { return win::FromUtf8(utf8); }

// A system string of the bytes; false when memory runs out.
inline bool HandOut(BSTR* out, std::string_view bytes) {
  *out = SysAllocStringByteLen(bytes.data(), static_cast<UINT>(bytes.size()));
  return *out != nullptr;
}

// Sets a text out-parameter to null; false for a null pointer.
inline bool ClearOut(BSTR* out) {
  if (out == nullptr) return false;
  *out = nullptr;
  return true;
}

// Splits a text into lines at LF; a CR at a line's end is dropped; a last line without LF is kept when not empty.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace qor::itemdb
