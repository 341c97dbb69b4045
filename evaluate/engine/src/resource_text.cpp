/*
 * Fetches the text through CString::LoadString; callers do not see its failure result.
 */
#include "resource_text.h"

namespace qor::evaluate {

CString ResourceText(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

}  // namespace qor::evaluate
