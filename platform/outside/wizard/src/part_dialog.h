// The part wizard's own part dialog ("PPDlg" to the UI driver): one edit for each value of the part, in the part
// list's order, and a mirror box.
#pragma once

#include "part_request.h"
#include "win/types.h"

namespace qor::wizard {

// Control identifiers: value i has its edit at kFirstValueEdit + i.
constexpr int kFirstValueEdit = 1000;
constexpr int kMirrorBox = 1200;

// Shows the dialog for the request's values; on OK takes the edited values into the request and the box's state
// into `mirrored`. Answers IDOK, IDCANCEL, or -1 when the dialog cannot be made.
INT_PTR ShowPartDialog(HWND owner, PartRequest& request, bool& mirrored);

}  // namespace qor::wizard
