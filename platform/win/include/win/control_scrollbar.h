// Scroll bars: the scroll bar control (class "SCROLLBAR") and the standard scroll bars of a window (WS_HSCROLL,
// WS_VSCROLL), with the functions that set and read both.
//
// A scroll bar keeps a range (nMin..nMax), a page size (0..nMax - nMin + 1) and a position, always within
// nMin..nMax - max(nPage - 1, 0): every setter clamps what it is given. A scroll bar never moves by itself when the
// user acts on it: it tells its owner with WM_HSCROLL / WM_VSCROLL (an SB_* code in the low word of wParam) and the
// owner sets the new position.
//
// The control tells its parent (lParam: the control). The mouse: the arrows at both ends (as long as the bar is
// thick: SM_CYVSCROLL / SM_CXHSCROLL) give SB_LINEUP / SB_LINEDOWN, the trough before and after the thumb
// SB_PAGEUP / SB_PAGEDOWN, the thumb dragged SB_THUMBTRACK at each move (the position it would have in the high word
// of wParam and in SCROLLINFO::nTrackPos) and SB_THUMBPOSITION when released; releasing the button always ends
// with SB_ENDSCROLL. With the focus (a control with WS_TABSTOP takes it when clicked), Up / Left give SB_LINEUP,
// Down / Right SB_LINEDOWN, Page Up / Page Down SB_PAGEUP / SB_PAGEDOWN, Home / End SB_TOP / SB_BOTTOM, and
// releasing the key SB_ENDSCROLL.
//
// A window's own bars tell the window itself (lParam null), from clicks on them (the default window procedure's
// WM_NCLBUTTONDOWN, WM_NCMOUSEMOVE and WM_NCLBUTTONUP over HTVSCROLL / HTHSCROLL), in the same way. Setting the
// range or page of a window's bar shows the bar when the range needs scrolling and hides it when it does not
// (nMin == nMax, or a page larger than nMax - nMin); with SIF_DISABLENOSCROLL it is disabled instead of hidden.
// Showing or hiding a bar changes the window's style and client area (WM_NCCALCSIZE, WM_SIZE).
//
// Not done: drawing, auto-repeat while a button is held down, a thumb dragged on a window's bar once the mouse
// leaves the bar, size boxes and grips (SBS_SIZEBOX, SBS_SIZEGRIP behave as plain bars), GetScrollBarInfo,
// ScrollDC. ScrollWindow and ScrollWindowEx are in win/scroll_window.h.
#pragma once

#include "win/types.h"

// Bars (the `bar` argument of the functions below).
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_CTL = 2;
constexpr int SB_BOTH = 3;

// Scroll requests (the low word of WM_HSCROLL / WM_VSCROLL's wParam).
constexpr WORD SB_LINEUP = 0;
constexpr WORD SB_LINELEFT = 0;
constexpr WORD SB_LINEDOWN = 1;
constexpr WORD SB_LINERIGHT = 1;
constexpr WORD SB_PAGEUP = 2;
constexpr WORD SB_PAGELEFT = 2;
constexpr WORD SB_PAGEDOWN = 3;
constexpr WORD SB_PAGERIGHT = 3;
constexpr WORD SB_THUMBPOSITION = 4;
constexpr WORD SB_THUMBTRACK = 5;
constexpr WORD SB_TOP = 6;
constexpr WORD SB_LEFT = 6;
constexpr WORD SB_BOTTOM = 7;
constexpr WORD SB_RIGHT = 7;
constexpr WORD SB_ENDSCROLL = 8;

// Scroll bar control styles.
constexpr DWORD SBS_HORZ = 0x0000;
constexpr DWORD SBS_VERT = 0x0001;
constexpr DWORD SBS_TOPALIGN = 0x0002;
constexpr DWORD SBS_LEFTALIGN = 0x0002;
constexpr DWORD SBS_BOTTOMALIGN = 0x0004;
constexpr DWORD SBS_RIGHTALIGN = 0x0004;
constexpr DWORD SBS_SIZEBOXTOPLEFTALIGN = 0x0002;
constexpr DWORD SBS_SIZEBOXBOTTOMRIGHTALIGN = 0x0004;
constexpr DWORD SBS_SIZEBOX = 0x0008;
constexpr DWORD SBS_SIZEGRIP = 0x0010;

// Scroll bar control messages.
constexpr UINT SBM_SETPOS = 0x00E0;          // wParam position, lParam redraw; answers the previous position
constexpr UINT SBM_GETPOS = 0x00E1;
constexpr UINT SBM_SETRANGE = 0x00E2;        // wParam min, lParam max; answers the previous position
constexpr UINT SBM_GETRANGE = 0x00E3;        // wParam int* min, lParam int* max
constexpr UINT SBM_ENABLE_ARROWS = 0x00E4;   // wParam ESB_* flags
constexpr UINT SBM_SETRANGEREDRAW = 0x00E6;
constexpr UINT SBM_SETSCROLLINFO = 0x00E9;   // wParam redraw, lParam SCROLLINFO*; answers the position
constexpr UINT SBM_GETSCROLLINFO = 0x00EA;   // lParam SCROLLINFO*

// EnableScrollBar / SBM_ENABLE_ARROWS.
constexpr UINT ESB_ENABLE_BOTH = 0x0000;
constexpr UINT ESB_DISABLE_BOTH = 0x0003;
constexpr UINT ESB_DISABLE_LEFT = 0x0001;
constexpr UINT ESB_DISABLE_RIGHT = 0x0002;
constexpr UINT ESB_DISABLE_UP = 0x0001;
constexpr UINT ESB_DISABLE_DOWN = 0x0002;
constexpr UINT ESB_DISABLE_LTUP = ESB_DISABLE_LEFT;
constexpr UINT ESB_DISABLE_RTDN = ESB_DISABLE_RIGHT;

constexpr UINT SIF_RANGE = 0x0001;
constexpr UINT SIF_PAGE = 0x0002;
constexpr UINT SIF_POS = 0x0004;
constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
constexpr UINT SIF_TRACKPOS = 0x0010;
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

struct SCROLLINFO {
  UINT cbSize;
  UINT fMask;
  int nMin;
  int nMax;
  UINT nPage;
  int nPos;
  int nTrackPos;
};
using LPSCROLLINFO = SCROLLINFO*;
using LPCSCROLLINFO = const SCROLLINFO*;

// `bar`: SB_HORZ or SB_VERT for a window's own bars, SB_CTL for a scroll bar control (hwnd is the control).
// Answers the position after clamping. A window bar is set up on first use (range 0..100 until set, as the
// system's).
int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw);
// Fills the fields fMask asks for; FALSE (ERROR_NO_SCROLLBARS) for a window with neither the bar's style nor
// anything set on it. nTrackPos is the position of the thumb being dragged (the position otherwise).
BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info);
// Answers the previous position (0 on failure).
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
int GetScrollPos(HWND hwnd, int bar);
// Equal minimum and maximum hide a window's bar (no scrolling is needed).
BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw);
BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos);
// SB_HORZ, SB_VERT, SB_BOTH: the window's style changes (and its client area); SB_CTL shows or hides the control.
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);
// Answers TRUE when an arrow changed state, FALSE when they already were as asked (or on failure).
BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows);
