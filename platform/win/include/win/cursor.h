// The mouse cursor: its shape, its display count and the rectangle it is confined to. Nothing is drawn; the values
// are kept so that programs and tests can read them back. Cursor handles come from LoadCursorA (win/resource.h: the
// system's IDC_ cursors or a resource library's) or CreateIconIndirect; the cursor's position is kept by the input
// helpers (GetCursorPos, SetCursorPos in win/input.h).
//
// The default window procedure sets the cursor on WM_SETCURSOR when the parent does not: over a client area the
// class cursor of the window under the mouse (nothing when its class has none), over the sizing borders the
// sizing arrows, elsewhere the arrow.
//
// Not done: one cursor per thread (the process has one), animated cursors, SetCursorPos kept inside the clipping
// rectangle, SetSystemCursor, CopyCursor.
#pragma once

#include "win/types.h"

// Answers the previous cursor; null hides the cursor shape. The first cursor is the arrow.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// The display count: raised by TRUE, lowered by FALSE; the cursor shows while it is 0 or more. Starts at 0.
// Answers the new count.
int ShowCursor(BOOL show);
// Confines the cursor to a screen rectangle; null frees it. GetClipCursor answers the rectangle, or the whole
// screen when the cursor is free.
BOOL ClipCursor(const RECT* rect);
BOOL GetClipCursor(LPRECT rect);
