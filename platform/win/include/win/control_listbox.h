// The list box control (class "LISTBOX"): styles, messages and notifications.
//
// A state machine over its items (text and a data word each), its selection, a caret (the focus item) and the
// first visible item. Single selection: one item or none; the caret is the selected item. LBS_MULTIPLESEL: a click
// or Space toggles an item, the arrow keys move the caret alone. LBS_EXTENDEDSEL: a click or an arrow key selects
// one item, Shift extends the range from the anchor, Ctrl+click toggles one item. The keys: Up, Down, Home, End,
// Page Up and Page Down move the caret (and the selection); a typed character selects the next item starting with
// the characters typed within a second of each other (virtual clock). With LBS_WANTKEYBOARDINPUT the parent is
// asked first (WM_VKEYTOITEM, WM_CHARTOITEM: -2 handled, -1 default handling, n go to item n). A click selects
// the item under the mouse (dragging with the button down moves the selection along); a double click sends
// LBN_DBLCLK.
//
// Notifications (WM_COMMAND to the parent): LBN_SELCHANGE and LBN_DBLCLK only with LBS_NOTIFY, and only for what
// the user does (LB_SETCURSEL and the other messages notify nothing); LBN_SETFOCUS / LBN_KILLFOCUS always. For a
// multiple-selection list box every arrow key sends LBN_SELCHANGE, even when the selection stays.
//
// LBS_SORT keeps LB_ADDSTRING's items in order, comparing texts without case (lstrcmpiA); an owner-drawn list box
// without LBS_HASSTRINGS asks its parent with WM_COMPAREITEM instead, and its "strings" are the data words
// (LB_GETTEXT copies the data word, LB_FINDSTRING compares data words). LB_FINDSTRING finds the first item after
// the start index (wrapping round) whose text begins with the given text, LB_FINDSTRINGEXACT one whose text equals
// it, both without case. Items with a nonzero data word, and every item of an owner-drawn list box, are reported
// to the parent with WM_DELETEITEM when deleted or when the list box goes.
//
// Owner-drawn (LBS_OWNERDRAWFIXED): the item height is asked once with WM_MEASUREITEM at creation (itemID 0);
// items are drawn by the parent (WM_DRAWITEM, ODT_LISTBOX, the list box's own device context): all visible items
// when painted (ODA_DRAWENTIRE), an item whose selection changed while the list box is visible (ODA_SELECT), the
// caret item when the focus comes or goes (ODA_FOCUS). Items are 13 pixels high otherwise (LB_SETITEMHEIGHT
// changes it). With WS_VSCROLL the window's vertical bar follows the items (range 0..count-1, page the visible
// count, position the top index) and scrolls it.
//
// LBS_MULTICOLUMN: items stand column by column, each column as many items as the client area holds whole rows and
// LB_SETCOLUMNWIDTH wide (120 pixels until set); the first visible item is always a column's first. Hit tests and
// LB_ITEMFROMPOINT go by column and row; WM_HSCROLL (and the wheel) scroll by columns, and with WS_HSCROLL the
// window's horizontal bar follows the columns.
//
// Not done: drawing items that are not owner-drawn, LBS_OWNERDRAWVARIABLE (taken as fixed), the keyboard's column
// moves of a multi-column list box (Left and Right), horizontal scrolling of a single column, tab stops in texts (LB_SETTABSTOPS is accepted and ignored), LB_DIR
// and DlgDirList, locales (LB_SETLOCALE), drag lists, LBS_NOINTEGRALHEIGHT's sizing (the height is never
// rounded), LBN_ERRSPACE.
#pragma once

#include "win/types.h"

constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr DWORD LBS_SORT = 0x0002;
constexpr DWORD LBS_NOREDRAW = 0x0004;
constexpr DWORD LBS_MULTIPLESEL = 0x0008;
constexpr DWORD LBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD LBS_OWNERDRAWVARIABLE = 0x0020;
constexpr DWORD LBS_HASSTRINGS = 0x0040;
constexpr DWORD LBS_USETABSTOPS = 0x0080;
constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
constexpr DWORD LBS_MULTICOLUMN = 0x0200;
constexpr DWORD LBS_WANTKEYBOARDINPUT = 0x0400;
constexpr DWORD LBS_EXTENDEDSEL = 0x0800;
constexpr DWORD LBS_DISABLENOSCROLL = 0x1000;
constexpr DWORD LBS_NODATA = 0x2000;
constexpr DWORD LBS_NOSEL = 0x4000;
constexpr DWORD LBS_COMBOBOX = 0x8000;
constexpr DWORD LBS_STANDARD = 0x00A00003;  // LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER

constexpr UINT LB_ADDSTRING = 0x0180;
constexpr UINT LB_INSERTSTRING = 0x0181;
constexpr UINT LB_DELETESTRING = 0x0182;
constexpr UINT LB_SELITEMRANGEEX = 0x0183;
constexpr UINT LB_RESETCONTENT = 0x0184;
constexpr UINT LB_SETSEL = 0x0185;
constexpr UINT LB_SETCURSEL = 0x0186;
constexpr UINT LB_GETSEL = 0x0187;
constexpr UINT LB_GETCURSEL = 0x0188;
constexpr UINT LB_GETTEXT = 0x0189;
constexpr UINT LB_GETTEXTLEN = 0x018A;
constexpr UINT LB_GETCOUNT = 0x018B;
constexpr UINT LB_SELECTSTRING = 0x018C;
constexpr UINT LB_DIR = 0x018D;
constexpr UINT LB_GETTOPINDEX = 0x018E;
constexpr UINT LB_FINDSTRING = 0x018F;
constexpr UINT LB_GETSELCOUNT = 0x0190;
constexpr UINT LB_GETSELITEMS = 0x0191;
constexpr UINT LB_SETTABSTOPS = 0x0192;
constexpr UINT LB_GETHORIZONTALEXTENT = 0x0193;
constexpr UINT LB_SETHORIZONTALEXTENT = 0x0194;
constexpr UINT LB_SETCOLUMNWIDTH = 0x0195;
constexpr UINT LB_ADDFILE = 0x0196;
constexpr UINT LB_SETTOPINDEX = 0x0197;
constexpr UINT LB_GETITEMRECT = 0x0198;
constexpr UINT LB_GETITEMDATA = 0x0199;
constexpr UINT LB_SETITEMDATA = 0x019A;
constexpr UINT LB_SELITEMRANGE = 0x019B;
constexpr UINT LB_SETANCHORINDEX = 0x019C;
constexpr UINT LB_GETANCHORINDEX = 0x019D;
constexpr UINT LB_SETCARETINDEX = 0x019E;
constexpr UINT LB_GETCARETINDEX = 0x019F;
constexpr UINT LB_SETITEMHEIGHT = 0x01A0;
constexpr UINT LB_GETITEMHEIGHT = 0x01A1;
constexpr UINT LB_FINDSTRINGEXACT = 0x01A2;
constexpr UINT LB_SETLOCALE = 0x01A5;
constexpr UINT LB_GETLOCALE = 0x01A6;
constexpr UINT LB_SETCOUNT = 0x01A7;
constexpr UINT LB_INITSTORAGE = 0x01A8;
constexpr UINT LB_ITEMFROMPOINT = 0x01A9;
constexpr UINT LB_GETLISTBOXINFO = 0x01B2;

constexpr LRESULT LB_OKAY = 0;
constexpr LRESULT LB_ERR = -1;
constexpr LRESULT LB_ERRSPACE = -2;

constexpr WORD LBN_ERRSPACE = static_cast<WORD>(-2);
constexpr WORD LBN_SELCHANGE = 1;
constexpr WORD LBN_DBLCLK = 2;
constexpr WORD LBN_SELCANCEL = 3;
constexpr WORD LBN_SETFOCUS = 4;
constexpr WORD LBN_KILLFOCUS = 5;
