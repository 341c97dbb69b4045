// Which styles make a child window.
#pragma once

#include "win/types.h"
#include "win/window_styles.h"

namespace qor::win::user {

// WS_CHILD makes a child window only without WS_POPUP: with both, the window is a top-level pop-up owned by the
// given parent's top-level window (see CreateWindowExA in win/window.h).
inline bool IsChildStyle(DWORD style) { return (style & (WS_CHILD | WS_POPUP)) == WS_CHILD; }

}  // namespace qor::win::user
