// The up-down control (class "msctls_updown32", UPDOWN_CLASSA; the framework's spin button).
//
// A position within a range, changed by the arrows: a click on the upper half (the right half with UDS_HORZ)
// moves the position towards the maximum, on the other half towards the minimum, by the increment of the first
// acceleration (1 unless UDM_SETACCEL said otherwise); with UDS_ARROWKEYS, Up and Down pressed in the control or
// its buddy do the same. Each such request sends, in order: UDN_DELTAPOS (WM_NOTIFY to the parent with an
// NMUPDOWN: the position and the signed change asked; a nonzero answer refuses the change, and the parent may
// rewrite iDelta), the change (kept within the range, or wrapped round with UDS_WRAP), the buddy's text with
// UDS_SETBUDDYINT, and WM_VSCROLL (WM_HSCROLL with UDS_HORZ) to the parent with SB_THUMBPOSITION and the position
// in the high word, whether the position moved or not; releasing the mouse button or the key sends SB_ENDSCROLL.
//
// The range starts as 100 (minimum) .. 0 (maximum), so that the upper arrow counts down, as the system's does; the
// minimum may be above the maximum. UDS_SETBUDDYINT writes the position into the buddy in decimal (with ','
// between thousands unless UDS_NOTHOUSANDS) or, after UDM_SETBASE 16, as "0x" and upper-case hexadecimal digits;
// UDM_GETPOS reads the buddy back first. UDS_AUTOBUDDY takes the previous sibling in z-order as the buddy at
// creation; UDS_ALIGNRIGHT / UDS_ALIGNLEFT place the control inside the buddy's right or left edge, narrowing the
// buddy. UDM_GETPOS answers the position in the low word and nonzero in the high word when the buddy's text is
// not a number in the range.
//
// Not done: drawing, hot tracking, acceleration over time (only the first increment is used), auto-repeat while an
// arrow is held down.
#pragma once

#include "win/messages.h"
#include "win/types.h"

inline constexpr const char* UPDOWN_CLASSA = "msctls_updown32";

constexpr DWORD UDS_WRAP = 0x0001;
constexpr DWORD UDS_SETBUDDYINT = 0x0002;
constexpr DWORD UDS_ALIGNRIGHT = 0x0004;
constexpr DWORD UDS_ALIGNLEFT = 0x0008;
constexpr DWORD UDS_AUTOBUDDY = 0x0010;
constexpr DWORD UDS_ARROWKEYS = 0x0020;
constexpr DWORD UDS_HORZ = 0x0040;
constexpr DWORD UDS_NOTHOUSANDS = 0x0080;
constexpr DWORD UDS_HOTTRACK = 0x0100;

constexpr int UD_MAXVAL = 0x7FFF;
constexpr int UD_MINVAL = -UD_MAXVAL;

constexpr UINT UDM_SETRANGE = 0x0465;    // lParam MAKELPARAM(maximum, minimum)
constexpr UINT UDM_GETRANGE = 0x0466;    // answers MAKELONG(maximum, minimum)
constexpr UINT UDM_SETPOS = 0x0467;      // lParam LOWORD the position; answers the previous one
constexpr UINT UDM_GETPOS = 0x0468;
constexpr UINT UDM_SETBUDDY = 0x0469;    // wParam the buddy; answers the previous buddy
constexpr UINT UDM_GETBUDDY = 0x046A;
constexpr UINT UDM_SETACCEL = 0x046B;    // wParam the count, lParam UDACCEL*
constexpr UINT UDM_GETACCEL = 0x046C;    // wParam the room, lParam UDACCEL*; answers the count
constexpr UINT UDM_SETBASE = 0x046D;     // 10 or 16; answers the previous base (0 for any other)
constexpr UINT UDM_GETBASE = 0x046E;
constexpr UINT UDM_SETRANGE32 = 0x046F;  // wParam minimum, lParam maximum
constexpr UINT UDM_GETRANGE32 = 0x0470;  // wParam int* minimum, lParam int* maximum
constexpr UINT UDM_SETPOS32 = 0x0471;    // lParam the position; answers the previous one
constexpr UINT UDM_GETPOS32 = 0x0472;    // lParam BOOL* set TRUE when the buddy's text is not a valid position

struct UDACCEL {
  UINT nSec;
  UINT nInc;
};
using LPUDACCEL = UDACCEL*;

constexpr UINT UDN_FIRST = static_cast<UINT>(-721);
constexpr UINT UDN_DELTAPOS = UDN_FIRST - 1;

struct NMUPDOWN {
  NMHDR hdr;
  int iPos;
  int iDelta;
};
using LPNMUPDOWN = NMUPDOWN*;
