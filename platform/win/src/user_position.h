// Internal parts of window placement shared by the position, show and default-procedure code.
#pragma once

#include "user_internal.h"

namespace qor::win::user {

// A size-state change (minimise, maximise, restore): WM_SIZE is sent even when the size stays.
constexpr UINT kStateChanged = 0x8000;

BOOL PlaceWindow(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
bool HasMenuBar(const Window& window);

}  // namespace qor::win::user
