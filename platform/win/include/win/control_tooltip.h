// The tooltip control (class "tooltips_class32", TOOLTIPS_CLASSA): tips shown for tools (windows, or rectangles of
// a window), timed on the virtual clock (win/timer.h).
//
// A tooltip is a top-level popup owned by the window given as its parent. It learns where the mouse is from the
// mouse messages relayed to it (TTM_RELAYEVENT with a MSG whose point is in the client coordinates of msg.hwnd),
// and, for tools added with TTF_SUBCLASS, from the tool's window itself (the tooltip subclasses it). While the
// mouse rests on a tool, the tip shows after the initial delay (500 ms until TTM_SETDELAYTIME changes it;
// TTDT_AUTOMATIC sets the initial delay, ten times it as the time shown and a fifth of it as the reshow delay); it
// hides after the time shown, when the mouse leaves the tool or a button is pressed (relayed), on TTM_POP, or when
// the tooltip is deactivated (TTM_ACTIVATE FALSE). Moving from one tool to another while a tip shows shows the
// next tip after the reshow delay. Showing sends TTN_SHOW and hiding TTN_POP (WM_NOTIFY to the tool's window, the
// tool's identifier in idFrom). A tool whose text is LPSTR_TEXTCALLBACKA asks for it with TTN_GETDISPINFOA (=
// TTN_NEEDTEXTA) when the tip is about to show: the answer is lpszText (a text, or a string resource of hinst when
// it is MAKEINTRESOURCE), else szText; TTF_DI_SETITEM keeps it. A text given as MAKEINTRESOURCE with an instance
// is loaded from the resources. The shown tip's text is the tooltip's window text (GetWindowTextA); the window is
// visible while the tip shows.
//
// Not done: drawing and sizing the tip, balloon tips, tracking tooltips (TTF_TRACK: TTM_TRACKACTIVATE shows the tip
// at once and TTM_TRACKPOSITION is kept), TTS_ALWAYSTIP (a tip shows whether or not its window is active), links,
// titles (TTM_SETTITLE is kept), TTN_LINKCLICK, the Unicode messages; a window watched by several tooltips through
// TTF_SUBCLASS relays to the last of them.
#pragma once

#include "win/commctrl_common.h"
#include "win/messages.h"
#include "win/types.h"

inline constexpr const char* TOOLTIPS_CLASSA = "tooltips_class32";

constexpr DWORD TTS_ALWAYSTIP = 0x01;
constexpr DWORD TTS_NOPREFIX = 0x02;
constexpr DWORD TTS_NOANIMATE = 0x10;
constexpr DWORD TTS_NOFADE = 0x20;
constexpr DWORD TTS_BALLOON = 0x40;
constexpr DWORD TTS_CLOSE = 0x80;

constexpr UINT TTF_IDISHWND = 0x0001;
constexpr UINT TTF_CENTERTIP = 0x0002;
constexpr UINT TTF_RTLREADING = 0x0004;
constexpr UINT TTF_SUBCLASS = 0x0010;
constexpr UINT TTF_TRACK = 0x0020;
constexpr UINT TTF_ABSOLUTE = 0x0080;
constexpr UINT TTF_TRANSPARENT = 0x0100;
constexpr UINT TTF_PARSELINKS = 0x1000;
constexpr UINT TTF_DI_SETITEM = 0x8000;

constexpr WPARAM TTDT_AUTOMATIC = 0;
constexpr WPARAM TTDT_RESHOW = 1;
constexpr WPARAM TTDT_AUTOPOP = 2;
constexpr WPARAM TTDT_INITIAL = 3;

// LPSTR_TEXTCALLBACKA: win/commctrl_common.h.

constexpr UINT TTM_ACTIVATE = WM_USER + 1;
constexpr UINT TTM_SETDELAYTIME = WM_USER + 3;
constexpr UINT TTM_ADDTOOLA = WM_USER + 4;
constexpr UINT TTM_DELTOOLA = WM_USER + 5;
constexpr UINT TTM_NEWTOOLRECTA = WM_USER + 6;
constexpr UINT TTM_RELAYEVENT = WM_USER + 7;
constexpr UINT TTM_GETTOOLINFOA = WM_USER + 8;
constexpr UINT TTM_SETTOOLINFOA = WM_USER + 9;
constexpr UINT TTM_HITTESTA = WM_USER + 10;
constexpr UINT TTM_GETTEXTA = WM_USER + 11;
constexpr UINT TTM_UPDATETIPTEXTA = WM_USER + 12;
constexpr UINT TTM_GETTOOLCOUNT = WM_USER + 13;
constexpr UINT TTM_ENUMTOOLSA = WM_USER + 14;
constexpr UINT TTM_GETCURRENTTOOLA = WM_USER + 15;
constexpr UINT TTM_WINDOWFROMPOINT = WM_USER + 16;
constexpr UINT TTM_TRACKACTIVATE = WM_USER + 17;
constexpr UINT TTM_TRACKPOSITION = WM_USER + 18;
constexpr UINT TTM_SETTIPBKCOLOR = WM_USER + 19;
constexpr UINT TTM_SETTIPTEXTCOLOR = WM_USER + 20;
constexpr UINT TTM_GETDELAYTIME = WM_USER + 21;
constexpr UINT TTM_GETTIPBKCOLOR = WM_USER + 22;
constexpr UINT TTM_GETTIPTEXTCOLOR = WM_USER + 23;
constexpr UINT TTM_SETMAXTIPWIDTH = WM_USER + 24;
constexpr UINT TTM_GETMAXTIPWIDTH = WM_USER + 25;
constexpr UINT TTM_SETMARGIN = WM_USER + 26;
constexpr UINT TTM_GETMARGIN = WM_USER + 27;
constexpr UINT TTM_POP = WM_USER + 28;
constexpr UINT TTM_UPDATE = WM_USER + 29;
constexpr UINT TTM_SETTITLEA = WM_USER + 32;
constexpr UINT TTM_POPUP = WM_USER + 34;
constexpr UINT TTM_ADDTOOL = TTM_ADDTOOLA;
constexpr UINT TTM_DELTOOL = TTM_DELTOOLA;
constexpr UINT TTM_NEWTOOLRECT = TTM_NEWTOOLRECTA;
constexpr UINT TTM_GETTOOLINFO = TTM_GETTOOLINFOA;
constexpr UINT TTM_SETTOOLINFO = TTM_SETTOOLINFOA;
constexpr UINT TTM_HITTEST = TTM_HITTESTA;
constexpr UINT TTM_GETTEXT = TTM_GETTEXTA;
constexpr UINT TTM_UPDATETIPTEXT = TTM_UPDATETIPTEXTA;
constexpr UINT TTM_ENUMTOOLS = TTM_ENUMTOOLSA;
constexpr UINT TTM_GETCURRENTTOOL = TTM_GETCURRENTTOOLA;

// TTM_ADDTOOLA and the other tool messages: cbSize of at least the first eight members (the version 1 size) is
// accepted.
struct TOOLINFOA {
  UINT cbSize;
  UINT uFlags;
  HWND hwnd;       // the window that holds the tool and gets its notifications
  UINT_PTR uId;    // the tool's identifier, or its window with TTF_IDISHWND
  RECT rect;       // the tool's rectangle in hwnd's client area (unused with TTF_IDISHWND)
  HINSTANCE hinst;
  LPSTR lpszText;  // a text, LPSTR_TEXTCALLBACKA, or MAKEINTRESOURCE(string id) of hinst
  LPARAM lParam;
  void* lpReserved;
};
using LPTOOLINFOA = TOOLINFOA*;
using TTTOOLINFOA = TOOLINFOA;
using LPTTTOOLINFOA = TOOLINFOA*;
using TOOLINFO = TOOLINFOA;
using TTTOOLINFO = TOOLINFOA;
constexpr UINT TTTOOLINFOA_V1_SIZE = static_cast<UINT>(offsetof(TOOLINFOA, lParam));

struct TTHITTESTINFOA {
  HWND hwnd;
  POINT pt;
  TOOLINFOA ti;
};
using LPTTHITTESTINFOA = TTHITTESTINFOA*;

constexpr UINT TTN_FIRST = static_cast<UINT>(-520);
constexpr UINT TTN_GETDISPINFOA = TTN_FIRST - 0;
constexpr UINT TTN_SHOW = TTN_FIRST - 1;
constexpr UINT TTN_POP = TTN_FIRST - 2;
constexpr UINT TTN_LINKCLICK = TTN_FIRST - 3;
constexpr UINT TTN_NEEDTEXTA = TTN_GETDISPINFOA;
constexpr UINT TTN_GETDISPINFO = TTN_GETDISPINFOA;
constexpr UINT TTN_NEEDTEXT = TTN_NEEDTEXTA;

struct NMTTDISPINFOA {
  NMHDR hdr;
  LPSTR lpszText;
  char szText[80];
  HINSTANCE hinst;
  UINT uFlags;
  LPARAM lParam;
};
using LPNMTTDISPINFOA = NMTTDISPINFOA*;
using TOOLTIPTEXTA = NMTTDISPINFOA;
using LPTOOLTIPTEXTA = NMTTDISPINFOA*;
