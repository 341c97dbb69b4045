// The combo box control (class "COMBOBOX"): styles, messages and notifications.
//
// A combo box is a selection field over a list (a list box with LBS_COMBOBOX, child 1000 of the combo box, which
// keeps the items; the CB_ item messages are answered by it, as win/control_listbox.h describes). CBS_SIMPLE and
// CBS_DROPDOWN have an edit control as the selection field (child 1001, ES_AUTOHSCROLL with CBS_AUTOHSCROLL, the
// combo's font); CBS_DROPDOWNLIST shows the selected item's text. CBS_SIMPLE shows its list below the field all
// the time; the drop-down styles take the height given at creation as the field and the dropped list together:
// the combo box is as high as the field (the item height + 6 pixels) and the list, when dropped, lies below it
// (as wide as CB_SETDROPPEDWIDTH says, at least as wide as the combo box; as high as the rest of the creation
// height, or its items when they need less). WS_VSCROLL and WS_HSCROLL are the list's: the combo box's own window
// has no scroll bars, its client area is the whole window inside its border.
//
// Notifications (WM_COMMAND to the parent), in this order:
// - dropping the list (a click on the field of a drop-down list or on the button of a drop-down combo, F4,
//   Alt+Down, CB_SHOWDROPDOWN TRUE): CBN_DROPDOWN before the list shows;
// - the mouse in the dropped list (the list holds the capture): the item under the pressed button follows the
//   mouse; releasing it over an item chooses that item: CBN_SELCHANGE (when the selection changed), CBN_SELENDOK,
//   then the list closes: CBN_CLOSEUP;
// - the arrow keys (Up, Down, Page Up, Page Down, Home, End) and type-ahead: in a closed list CBN_SELENDOK then
//   CBN_SELCHANGE for each change; in a dropped list CBN_SELCHANGE for each change, then Enter, F4 or Alt+Up
//   closes with CBN_SELENDOK and Escape with CBN_SELENDCANCEL, each followed by CBN_CLOSEUP;
// - a click on a CBS_SIMPLE list: CBN_SELENDOK, CBN_SELCHANGE; a double click CBN_DBLCLK;
// - a click outside the dropped list and the combo box, or the focus leaving the combo box while the list is
//   dropped: CBN_SELENDCANCEL, CBN_CLOSEUP; a click on the combo box itself: CBN_SELENDOK, CBN_CLOSEUP;
// - typing in the edit: CBN_EDITUPDATE then CBN_EDITCHANGE (not for text the combo box sets itself); in a
//   dropped list the first item starting with the typed text is highlighted;
// - the focus coming to the combo box or its edit: CBN_SETFOCUS; leaving both: CBN_KILLFOCUS.
// CB_SETCURSEL, CB_SELECTSTRING and WM_SETTEXT notify nothing; CB_SHOWDROPDOWN FALSE sends CBN_CLOSEUP only. A
// selection puts the item's text into the edit, all of it selected.
//
// WM_SETTEXT / WM_GETTEXT go to the edit; a drop-down list selects the item whose text equals the text given
// (CB_ERR when none) and answers the selected item's text. Owner-drawn combo boxes (CBS_OWNERDRAWFIXED) ask their
// parent WM_MEASUREITEM for the field (itemID -1) and the items (itemID 0) and have the parent draw the items
// (WM_DRAWITEM with ODT_COMBOBOX and the combo box's identifier); WM_DELETEITEM and WM_COMPAREITEM are the
// parent's likewise.
//
// Not done: drawing, CBS_OWNERDRAWVARIABLE (taken as fixed), CBS_LOWERCASE / CBS_UPPERCASE, CB_DIR, extended UI
// (CB_SETEXTENDEDUI is kept but changes nothing), the combo box's drop-down animation and its minimum visible
// count, CBN_ERRSPACE, the ComboBoxEx control.
#pragma once

#include "win/types.h"

constexpr DWORD CBS_SIMPLE = 0x0001;
constexpr DWORD CBS_DROPDOWN = 0x0002;
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD CBS_OWNERDRAWVARIABLE = 0x0020;
constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
constexpr DWORD CBS_OEMCONVERT = 0x0080;
constexpr DWORD CBS_SORT = 0x0100;
constexpr DWORD CBS_HASSTRINGS = 0x0200;
constexpr DWORD CBS_NOINTEGRALHEIGHT = 0x0400;
constexpr DWORD CBS_DISABLENOSCROLL = 0x0800;
constexpr DWORD CBS_UPPERCASE = 0x2000;
constexpr DWORD CBS_LOWERCASE = 0x4000;

constexpr UINT CB_GETEDITSEL = 0x0140;
constexpr UINT CB_LIMITTEXT = 0x0141;
constexpr UINT CB_SETEDITSEL = 0x0142;
constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_DELETESTRING = 0x0144;
constexpr UINT CB_DIR = 0x0145;
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_GETLBTEXT = 0x0148;
constexpr UINT CB_GETLBTEXTLEN = 0x0149;
constexpr UINT CB_INSERTSTRING = 0x014A;
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_FINDSTRING = 0x014C;
constexpr UINT CB_SELECTSTRING = 0x014D;
constexpr UINT CB_SETCURSEL = 0x014E;
constexpr UINT CB_SHOWDROPDOWN = 0x014F;
constexpr UINT CB_GETITEMDATA = 0x0150;
constexpr UINT CB_SETITEMDATA = 0x0151;
constexpr UINT CB_GETDROPPEDCONTROLRECT = 0x0152;
constexpr UINT CB_SETITEMHEIGHT = 0x0153;
constexpr UINT CB_GETITEMHEIGHT = 0x0154;
constexpr UINT CB_SETEXTENDEDUI = 0x0155;
constexpr UINT CB_GETEXTENDEDUI = 0x0156;
constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
constexpr UINT CB_FINDSTRINGEXACT = 0x0158;
constexpr UINT CB_SETLOCALE = 0x0159;
constexpr UINT CB_GETLOCALE = 0x015A;
constexpr UINT CB_GETTOPINDEX = 0x015B;
constexpr UINT CB_SETTOPINDEX = 0x015C;
constexpr UINT CB_GETHORIZONTALEXTENT = 0x015D;
constexpr UINT CB_SETHORIZONTALEXTENT = 0x015E;
constexpr UINT CB_GETDROPPEDWIDTH = 0x015F;
constexpr UINT CB_SETDROPPEDWIDTH = 0x0160;
constexpr UINT CB_INITSTORAGE = 0x0161;
constexpr UINT CB_GETCOMBOBOXINFO = 0x0164;

constexpr LRESULT CB_OKAY = 0;
constexpr LRESULT CB_ERR = -1;
constexpr LRESULT CB_ERRSPACE = -2;

constexpr WORD CBN_ERRSPACE = static_cast<WORD>(-1);
constexpr WORD CBN_SELCHANGE = 1;
constexpr WORD CBN_DBLCLK = 2;
constexpr WORD CBN_SETFOCUS = 3;
constexpr WORD CBN_KILLFOCUS = 4;
constexpr WORD CBN_EDITCHANGE = 5;
constexpr WORD CBN_EDITUPDATE = 6;
constexpr WORD CBN_DROPDOWN = 7;
constexpr WORD CBN_CLOSEUP = 8;
constexpr WORD CBN_SELENDOK = 9;
constexpr WORD CBN_SELENDCANCEL = 10;

struct COMBOBOXINFO {
  DWORD cbSize;
  RECT rcItem;
  RECT rcButton;
  DWORD stateButton;
  HWND hwndCombo;
  HWND hwndItem;
  HWND hwndList;
};
using PCOMBOBOXINFO = COMBOBOXINFO*;
// The field's and the button's rectangles (client coordinates), the edit (null for a drop-down list) and the list.
BOOL GetComboBoxInfo(HWND combo, PCOMBOBOXINFO info);

namespace qor::win {

// The identifiers of a combo box's children.
constexpr int kComboBoxListId = 1000;
constexpr int kComboBoxEditId = 1001;

}  // namespace qor::win
