// Activation state the window layer's sources share.
#pragma once

#include "win/types.h"

namespace qor::win::user {

// The window of this thread that is hearing that it loses the activation (WM_NCACTIVATE and WM_ACTIVATE with
// WA_INACTIVE); null when none is. Such a window may destroy itself meanwhile (a floating list does): the
// activation then goes on to the window it was passing to, not to the destroyed window's owner.
HWND WindowLosingActivation();

}  // namespace qor::win::user
