// The application's texts: malloc'd copies it owns (see mfc/app.h).
#pragma once

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "win/types.h"

namespace qor::mfc {

inline LPCSTR DuplicateText(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy == nullptr) throw std::bad_alloc();
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

inline void ReleaseText(LPCSTR& text) {
  std::free(const_cast<char*>(text));
  text = nullptr;
}

}  // namespace qor::mfc
