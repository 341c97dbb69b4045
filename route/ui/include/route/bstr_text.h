// The text of a BSTR the item database handed over, which it frees (null: empty).
#pragma once

#include <string>

#include "win/ole.h"

inline std::string TakeBstrText(BSTR& text) {
  std::string result;
  if (text != nullptr) result.assign(reinterpret_cast<const char*>(text), SysStringByteLen(text));
  SysFreeString(text);
  text = nullptr;
  return result;
}
