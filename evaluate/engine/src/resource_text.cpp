#include "resource_text.h"

namespace qor::evaluate {

CString ResourceText(UINT id) {
  CString text;
  // TODO: drop the guard once win/resource.h (LoadStringA) is on every branch; until then there is no resource
  // source and every string is empty, as with a missing resource library.
#if __has_include("win/resource.h")
  text.LoadString(id);
#else
  (void)id;
#endif
  return text;
}

}  // namespace qor::evaluate
