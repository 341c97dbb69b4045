// Scrolling a window's contents: ScrollWindow and ScrollWindowEx.
//
// Nothing is drawn, so scrolling moves what the window keeps track of: its child windows (all of them for
// ScrollWindow without a scroll rectangle, and with SW_SCROLLCHILDREN those whose rectangle meets the scrolled
// area), the part of its update area inside the scrolled area (which moves with the contents, clipped to the clip
// rectangle), and the strip the move uncovers, which becomes invalid (ScrollWindow always; ScrollWindowEx with
// SW_INVALIDATE, and SW_ERASE to erase it too). Children moved get WM_MOVE as with SetWindowPos.
//
// Not done: SW_SMOOTHSCROLL's animation (the scroll happens at once), non-rectangular update regions (the update
// area is one rectangle: the moved part and the uncovered strip are joined into their bounding rectangle), ScrollDC.
#pragma once

#include "win/gdi_objects.h"
#include "win/types.h"

constexpr UINT SW_SCROLLCHILDREN = 0x0001;
constexpr UINT SW_INVALIDATE = 0x0002;
constexpr UINT SW_ERASE = 0x0004;
constexpr UINT SW_SMOOTHSCROLL = 0x0010;

// Scrolls the client area (or the rectangle given) by dx, dy pixels, clipped to the clip rectangle (default the
// client area). With a null scroll rectangle every child moves. FALSE for a window that is not there.
BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scrollRect, const RECT* clipRect);
// The same with flags; the uncovered strip (client coordinates) is written to updateRect and set into
// updateRegion when given. Answers SIMPLEREGION when a strip was uncovered, NULLREGION when none, 0 (ERROR) for a
// window that is not there.
int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scrollRect, const RECT* clipRect, HRGN updateRegion,
                   LPRECT updateRect, UINT flags);
