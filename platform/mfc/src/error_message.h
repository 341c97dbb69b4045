// Copying an exception's message into the caller's buffer.
#pragma once

#include <algorithm>
#include <cstring>

#include "mfc/string.h"

namespace qor::mfc {

// Copies `text` into `error`, cut to fit with its terminator, and sets *helpContext to 0; FALSE when there is no
// buffer or no room at all.
inline BOOL CopyErrorMessage(const CString& text, LPTSTR error, UINT maxError, UINT* helpContext) {
  if (helpContext != nullptr) *helpContext = 0;
  if (error == nullptr || maxError == 0) return FALSE;
  const size_t length = std::min<size_t>(static_cast<size_t>(text.GetLength()), maxError - 1);
  std::memcpy(error, text.GetString(), length);
  error[length] = '\0';
  return TRUE;
}

}  // namespace qor::mfc
