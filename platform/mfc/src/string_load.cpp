// CString::LoadString over the resource layer's LoadStringA.
#include "mfc/module_state.h"
#include "mfc/string.h"

#include "win/resource.h"

BOOL CString::LoadString(UINT id) {
  // LoadStringA truncates to the buffer; a result that fills it may have been cut, so grow and read again.
  for (int size = 256;; size *= 2) {
    std::string buffer(static_cast<size_t>(size), '\0');
    const int length = ::LoadStringA(AfxGetResourceHandle(), id, buffer.data(), size);
    if (length <= 0) {
      Empty();
      return FALSE;
    }
    if (length < size - 1 || size >= (1 << 20)) {
      *this = CString(buffer.data(), length);
      return TRUE;
    }
  }
}
