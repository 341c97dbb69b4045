// The status bar control (class "msctls_statusbar32", STATUSCLASSNAMEA): a row of parts with texts, or one simple
// text across the whole bar.
//
// SB_SETPARTS takes the parts' right edges in client coordinates (-1: to the bar's right end); a new bar has one
// part to the end. SB_SETTEXTA sets a part's text (the low byte of wParam is the part, SB_SIMPLEID the simple text;
// the high byte keeps the drawing type), WM_SETTEXT the first part's. SB_SIMPLE switches to the simple text and back;
// the parts keep their texts meanwhile. The bar is StatusBarHeight high; unless CCS_NORESIZE it lies along the
// bottom of its parent's client area (CCS_TOP: the top), as wide as it, whenever the parent passes on its WM_SIZE.
//
// Not done: drawing, the size grip, icons, owner-drawn parts, tooltips, Unicode.
#pragma once

#include "win/types.h"

inline constexpr const char* STATUSCLASSNAMEA = "msctls_statusbar32";

constexpr DWORD SBARS_SIZEGRIP = 0x0100;
constexpr DWORD SBARS_TOOLTIPS = 0x0800;

constexpr UINT SB_SIMPLEID = 0x00FF;
constexpr UINT SBT_NOBORDERS = 0x0100;
constexpr UINT SBT_POPOUT = 0x0200;

constexpr UINT SB_SETTEXTA = 0x0401;       // wParam part | type, lParam text
constexpr UINT SB_GETTEXTA = 0x0402;       // wParam part, lParam buffer: answers MAKELONG(length, type)
constexpr UINT SB_GETTEXTLENGTHA = 0x0403; // answers MAKELONG(length, type)
constexpr UINT SB_SETPARTS = 0x0404;       // wParam count (at most 256), lParam int[count] right edges
constexpr UINT SB_GETPARTS = 0x0406;       // wParam room, lParam int[] or null: answers the count
constexpr UINT SB_SETMINHEIGHT = 0x0408;
constexpr UINT SB_SIMPLE = 0x0409;         // wParam TRUE: the simple text
constexpr UINT SB_GETRECT = 0x040A;        // wParam part, lParam RECT*
constexpr UINT SB_ISSIMPLE = 0x040E;

namespace qor::win {

// The bar's height: the larger of its font's cell height plus 8 and SB_SETMINHEIGHT's height plus 4.
int StatusBarHeight(HWND statusBar);

}  // namespace qor::win
