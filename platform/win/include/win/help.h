// Help calls: WinHelp and HTML Help. No help window is shown: each call is told to the UI driver
// (UiDriver::Note), so that the scripted driver's transcript holds one line for it:
//   help WinHelp <file> <command> [<data>] window=<window>
//   help HtmlHelp <file> <command> [<data>] window=<window>
// The file is quoted as script arguments are; the command is its name (HELP_CONTEXT, HH_DISPLAY_TOPIC ...); the
// data is the context number, the topic or key text, "id=<n> at x,y" for a text popup (with text="..." when it
// carries a text), or the control and context pairs of HELP_WM_HELP / HELP_CONTEXTMENU; the window is "none", or
// the window's class and, for a child, "#<identifier>".
//
// Not done: help windows, and their answers: WinHelpA answers TRUE, HtmlHelpA null (no help window exists).
#pragma once

#include "win/types.h"

// WinHelpA commands.
constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_QUIT = 0x0002;
constexpr UINT HELP_INDEX = 0x0003;
constexpr UINT HELP_CONTENTS = 0x0003;
constexpr UINT HELP_HELPONHELP = 0x0004;
constexpr UINT HELP_SETINDEX = 0x0005;
constexpr UINT HELP_SETCONTENTS = 0x0005;
constexpr UINT HELP_CONTEXTPOPUP = 0x0008;
constexpr UINT HELP_FORCEFILE = 0x0009;
constexpr UINT HELP_CONTEXTMENU = 0x000A;
constexpr UINT HELP_FINDER = 0x000B;
constexpr UINT HELP_WM_HELP = 0x000C;
constexpr UINT HELP_SETPOPUP_POS = 0x000D;
constexpr UINT HELP_KEY = 0x0101;
constexpr UINT HELP_COMMAND = 0x0102;
constexpr UINT HELP_PARTIALKEY = 0x0105;
constexpr UINT HELP_MULTIKEY = 0x0201;
constexpr UINT HELP_SETWINPOS = 0x0203;

// `data`: the context number, a text (HELP_KEY, HELP_PARTIALKEY, HELP_COMMAND), or for HELP_WM_HELP and
// HELP_CONTEXTMENU an array of DWORD pairs (control identifier, context) ended by a 0.
BOOL WinHelpA(HWND hwnd, LPCSTR helpFile, UINT command, ULONG_PTR data);

// HtmlHelpA commands.
constexpr UINT HH_DISPLAY_TOPIC = 0x0000;
constexpr UINT HH_HELP_FINDER = 0x0000;
constexpr UINT HH_DISPLAY_TOC = 0x0001;
constexpr UINT HH_DISPLAY_INDEX = 0x0002;
constexpr UINT HH_DISPLAY_SEARCH = 0x0003;
constexpr UINT HH_KEYWORD_LOOKUP = 0x000D;
constexpr UINT HH_DISPLAY_TEXT_POPUP = 0x000E;
constexpr UINT HH_HELP_CONTEXT = 0x000F;
constexpr UINT HH_TP_HELP_CONTEXTMENU = 0x0010;
constexpr UINT HH_TP_HELP_WM_HELP = 0x0011;
constexpr UINT HH_CLOSE_ALL = 0x0012;
constexpr UINT HH_INITIALIZE = 0x001C;
constexpr UINT HH_UNINITIALIZE = 0x001D;

// The text popup of HH_DISPLAY_TEXT_POPUP.
struct HH_POPUP {
  int cbStruct;
  HINSTANCE hinst;
  UINT idString;  // a string resource of hinst, or with no instance a topic number of the file
  LPCSTR pszText;
  POINT pt;
  COLORREF clrForeground;  // -1: the default
  COLORREF clrBackground;
  RECT rcMargins;  // -1: the default
  LPCSTR pszFont;
};

// `data`: a topic text or null (HH_DISPLAY_TOPIC), the context number (HH_HELP_CONTEXT), an HH_POPUP*
// (HH_DISPLAY_TEXT_POPUP), the control and context pairs (HH_TP_HELP_*), a DWORD* cookie (HH_INITIALIZE: set to
// 0).
HWND HtmlHelpA(HWND caller, LPCSTR file, UINT command, DWORD_PTR data);
