// The edit control (class "EDIT"): styles, messages and notifications.
//
// A state machine over its text and selection: WM_CHAR types at the selection (Backspace deletes), WM_KEYDOWN
// moves the caret (Left, Right, Home, End, Up and Down by lines in a multi-line edit; Shift extends the
// selection) and deletes (Delete). Each change the user makes, and WM_SETTEXT on a single-line edit, sends
// EN_UPDATE and then EN_CHANGE to the parent (WM_COMMAND with the control's id and window); an insertion cut
// short by the limit sends EN_MAXTEXT; gaining and losing the focus send EN_SETFOCUS and EN_KILLFOCUS. ES_NUMBER
// refuses typed non-digits (with a beep), ES_UPPERCASE / ES_LOWERCASE convert typed and set text, ES_READONLY
// refuses typing. A multi-line edit keeps lines separated by CR LF; Enter types CR LF with ES_WANTRETURN.
// The default limit is 32767 characters (EM_LIMITTEXT 0 lifts it to 0x7FFFFFFE).
//
// Not done: scrolling and line positions in pixels (EM_POSFROMCHAR, EM_CHARFROMPOS answer by a fixed character
// cell of 6 x 13 pixels), word wrap, the width limit of an edit without ES_AUTOHSCROLL, the clipboard (WM_CUT, WM_COPY, WM_PASTE do nothing), more than one undo
// step, password display, IME, EN_HSCROLL / EN_VSCROLL, EN_ERRSPACE.
#pragma once

#include "win/types.h"

constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_UPPERCASE = 0x0008;
constexpr DWORD ES_LOWERCASE = 0x0010;
constexpr DWORD ES_PASSWORD = 0x0020;
constexpr DWORD ES_AUTOVSCROLL = 0x0040;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_NOHIDESEL = 0x0100;
constexpr DWORD ES_OEMCONVERT = 0x0400;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_WANTRETURN = 0x1000;
constexpr DWORD ES_NUMBER = 0x2000;

constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_GETRECT = 0x00B2;
constexpr UINT EM_SETRECT = 0x00B3;
constexpr UINT EM_SCROLL = 0x00B5;
constexpr UINT EM_LINESCROLL = 0x00B6;
constexpr UINT EM_SCROLLCARET = 0x00B7;
constexpr UINT EM_GETMODIFY = 0x00B8;
constexpr UINT EM_SETMODIFY = 0x00B9;
constexpr UINT EM_GETLINECOUNT = 0x00BA;
constexpr UINT EM_LINEINDEX = 0x00BB;
constexpr UINT EM_LINELENGTH = 0x00C1;
constexpr UINT EM_REPLACESEL = 0x00C2;
constexpr UINT EM_GETLINE = 0x00C4;
constexpr UINT EM_LIMITTEXT = 0x00C5;
constexpr UINT EM_SETLIMITTEXT = 0x00C5;
constexpr UINT EM_CANUNDO = 0x00C6;
constexpr UINT EM_UNDO = 0x00C7;
constexpr UINT EM_LINEFROMCHAR = 0x00C9;
constexpr UINT EM_EMPTYUNDOBUFFER = 0x00CD;
constexpr UINT EM_GETFIRSTVISIBLELINE = 0x00CE;
constexpr UINT EM_SETREADONLY = 0x00CF;
constexpr UINT EM_SETPASSWORDCHAR = 0x00CC;
constexpr UINT EM_GETPASSWORDCHAR = 0x00D2;
constexpr UINT EM_SETMARGINS = 0x00D3;
constexpr UINT EM_GETMARGINS = 0x00D4;
constexpr UINT EM_GETLIMITTEXT = 0x00D5;
constexpr UINT EM_POSFROMCHAR = 0x00D6;
constexpr UINT EM_CHARFROMPOS = 0x00D7;

constexpr WORD EN_SETFOCUS = 0x0100;
constexpr WORD EN_KILLFOCUS = 0x0200;
constexpr WORD EN_CHANGE = 0x0300;
constexpr WORD EN_UPDATE = 0x0400;
constexpr WORD EN_ERRSPACE = 0x0500;
constexpr WORD EN_MAXTEXT = 0x0501;
constexpr WORD EN_HSCROLL = 0x0601;
constexpr WORD EN_VSCROLL = 0x0602;
