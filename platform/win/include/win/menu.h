// Menus: menu bars and pop-up menus as live objects, the window's menu bar, and pop-up menus tracked through the UI
// driver.
//
// A menu is a list of items, each a command (an identifier and a text), a separator, or a pop-up (a submenu that
// belongs to it: destroying a menu destroys its pop-ups, DeleteMenu destroys the pop-up it deletes, RemoveMenu
// detaches it). Items are found by position (MF_BYPOSITION) or by command identifier (MF_BYCOMMAND, the default),
// which searches the pop-ups too, depth first. LoadMenuA builds a live menu from a resource library's menu
// template (its handle is the caller's to destroy, or the window's once SetMenu gave it one). A top-level window's
// menu is destroyed with the window.
//
// TrackPopupMenu does not show anything: it sends WM_ENTERMENULOOP (wParam TRUE), WM_INITMENU and
// WM_INITMENUPOPUP (the menu, position 0) to the owner, asks the UI driver with a "menu" prompt
// (qor::win::AskDriver; the details list each item as "<id> <text>", "-" for a separator, "> <text>" for a
// pop-up, indented two blanks per level, with " (disabled)" / " (checked)" after the text), sends
// WM_INITMENUPOPUP for each pop-up the answer opens (the pop-up, its position), WM_MENUSELECT for the item chosen
// (and for the closing: 0xFFFF flags, null menu), WM_UNINITMENUPOPUP and WM_EXITMENULOOP. The answer names the
// item by its identifier, or by its text (compared without case, '&' and the shortcut after a tab left out), or by
// a path of pop-up texts ending in an item's text or identifier. An item that is missing, disabled, greyed, a
// separator or a pop-up dismisses the menu (a note in the driver's transcript says why). With TPM_RETURNCMD the
// chosen identifier is answered (0 when dismissed) and nothing is sent; otherwise WM_COMMAND (the identifier,
// lParam 0) is posted to the owner unless TPM_NONOTIFY, and the answer is nonzero when an item was chosen, 0 when
// the menu was dismissed.
//
// The system menu: GetSystemMenu(hwnd, FALSE) gives a window with WS_SYSMENU its own copy of the standard entries
// (SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, a separator, SC_CLOSE; those the style does not allow
// greyed), the same menu on every later call, destroyed with the window; GetSystemMenu(hwnd, TRUE) drops the copy
// and answers null. A window without WS_SYSMENU has none (null). While SC_CLOSE of the copy is greyed or disabled,
// the close box (the UI script's `close` step) and Alt+F4 do nothing; WM_CLOSE and WM_SYSCOMMAND sent by code still
// close, and Esc still cancels a dialog.
//
// Not done: the menu bar's own keyboard and mouse interface (Alt, F10, clicks on the bar), showing the system menu
// (Alt+Space, a click on the window's icon), bitmaps and owner-drawn items beyond keeping their handles and data (no
// WM_MEASUREITEM / WM_DRAWITEM), menu item information beyond MIIM_ID / STATE / SUBMENU / FTYPE / TYPE / STRING /
// DATA, menu information (SetMenuInfo), WM_MENURBUTTONUP, WM_MENUCHAR. Keyboard accelerators: win/accelerator.h.
#pragma once

#include "win/types.h"

// Item kinds and states (the MF_ flags of AppendMenuA, InsertMenuA, ModifyMenuA and GetMenuState).
constexpr UINT MF_BYCOMMAND = 0x00000000;
constexpr UINT MF_BYPOSITION = 0x00000400;
constexpr UINT MF_SEPARATOR = 0x00000800;
constexpr UINT MF_ENABLED = 0x00000000;
constexpr UINT MF_GRAYED = 0x00000001;
constexpr UINT MF_DISABLED = 0x00000002;
constexpr UINT MF_UNCHECKED = 0x00000000;
constexpr UINT MF_CHECKED = 0x00000008;
constexpr UINT MF_USECHECKBITMAPS = 0x00000200;
constexpr UINT MF_STRING = 0x00000000;
constexpr UINT MF_BITMAP = 0x00000004;
constexpr UINT MF_OWNERDRAW = 0x00000100;
constexpr UINT MF_POPUP = 0x00000010;
constexpr UINT MF_MENUBARBREAK = 0x00000020;
constexpr UINT MF_MENUBREAK = 0x00000040;
constexpr UINT MF_UNHILITE = 0x00000000;
constexpr UINT MF_HILITE = 0x00000080;
constexpr UINT MF_DEFAULT = 0x00001000;
constexpr UINT MF_SYSMENU = 0x00002000;
constexpr UINT MF_HELP = 0x00004000;
constexpr UINT MF_RIGHTJUSTIFY = 0x00004000;
constexpr UINT MF_MOUSESELECT = 0x00008000;
constexpr UINT MFT_STRING = MF_STRING;
constexpr UINT MFT_BITMAP = MF_BITMAP;
constexpr UINT MFT_MENUBARBREAK = MF_MENUBARBREAK;
constexpr UINT MFT_MENUBREAK = MF_MENUBREAK;
constexpr UINT MFT_OWNERDRAW = MF_OWNERDRAW;
constexpr UINT MFT_RADIOCHECK = 0x00000200;
constexpr UINT MFT_SEPARATOR = MF_SEPARATOR;
constexpr UINT MFT_RIGHTORDER = 0x00002000;
constexpr UINT MFT_RIGHTJUSTIFY = MF_RIGHTJUSTIFY;
constexpr UINT MFS_GRAYED = 0x00000003;
constexpr UINT MFS_DISABLED = MFS_GRAYED;
constexpr UINT MFS_CHECKED = MF_CHECKED;
constexpr UINT MFS_HILITE = MF_HILITE;
constexpr UINT MFS_ENABLED = MF_ENABLED;
constexpr UINT MFS_UNCHECKED = MF_UNCHECKED;
constexpr UINT MFS_UNHILITE = MF_UNHILITE;
constexpr UINT MFS_DEFAULT = MF_DEFAULT;

// MENUITEMINFOA::fMask.
constexpr UINT MIIM_STATE = 0x00000001;
constexpr UINT MIIM_ID = 0x00000002;
constexpr UINT MIIM_SUBMENU = 0x00000004;
constexpr UINT MIIM_CHECKMARKS = 0x00000008;
constexpr UINT MIIM_TYPE = 0x00000010;
constexpr UINT MIIM_DATA = 0x00000020;
constexpr UINT MIIM_STRING = 0x00000040;
constexpr UINT MIIM_BITMAP = 0x00000080;
constexpr UINT MIIM_FTYPE = 0x00000100;

struct MENUITEMINFOA {
  UINT cbSize;
  UINT fMask;
  UINT fType;
  UINT fState;
  UINT wID;
  HMENU hSubMenu;
  HBITMAP hbmpChecked;
  HBITMAP hbmpUnchecked;
  ULONG_PTR dwItemData;
  LPSTR dwTypeData;
  UINT cch;
  HBITMAP hbmpItem;
};
using LPMENUITEMINFOA = MENUITEMINFOA*;
using LPCMENUITEMINFOA = const MENUITEMINFOA*;

// TrackPopupMenu flags.
constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_VCENTERALIGN = 0x0010;
constexpr UINT TPM_BOTTOMALIGN = 0x0020;
constexpr UINT TPM_HORIZONTAL = 0x0000;
constexpr UINT TPM_VERTICAL = 0x0040;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;
constexpr UINT TPM_RECURSE = 0x0001;
constexpr UINT TPM_NOANIMATION = 0x4000;

struct TPMPARAMS {
  UINT cbSize;
  RECT rcExclude;
};
using LPTPMPARAMS = TPMPARAMS*;

constexpr UINT WM_UNINITMENUPOPUP = 0x0125;

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and its pop-ups; FALSE (ERROR_INVALID_MENU_HANDLE) for a handle that is not a live menu.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);

// `flags`: MF_STRING (newItem: the text), MF_SEPARATOR, MF_POPUP (idNewItem: the pop-up's HMENU, which the menu
// then owns), MF_BITMAP (newItem: the HBITMAP) or MF_OWNERDRAW (newItem: the item data), with the state flags.
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCSTR newItem);
// Before the item `position` names (MF_BYPOSITION; -1 or past the end appends), or before the item with that
// command identifier.
BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem);
// Replaces the item (its kind, state, identifier and text). A pop-up it held is destroyed unless it stays.
BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);

int GetMenuItemCount(HMENU menu);  // -1 for a handle that is not a menu
// The command identifier at a position; -1 (0xFFFFFFFF) for a pop-up or a missing item, 0 for a separator.
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
// Copies the text (with its '&' and tab) and answers its length; a null buffer answers the length only.
int GetMenuStringA(HMENU menu, UINT item, LPSTR text, int maxCount, UINT flags);
// The item's state and kind flags; for a pop-up, the number of its items in the high byte. -1 when missing.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// `enable`: MF_ENABLED, MF_GRAYED or MF_DISABLED with MF_BYCOMMAND / MF_BYPOSITION. Answers the previous state
// (MF_ENABLED, MF_GRAYED, MF_DISABLED) or -1 when missing.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);
// Answers the previous check state (MF_CHECKED or MF_UNCHECKED), or -1 (0xFFFFFFFF) when missing.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);
// Checks `check` with a radio bullet and clears the other items from `first` to `last` (positions or commands
// as `flags` says; commands are looked up in the menu that holds `first`).
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
UINT GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT flags);
BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition);
BOOL GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOA info);
BOOL SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info);
BOOL InsertMenuItemA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info);

// The window's menu bar: top-level windows only (ERROR_CHILD_WINDOW_MENU for a child). The frame changes
// (WM_NCCALCSIZE, WM_SIZE). The previous menu is not destroyed.
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetMenu(HWND hwnd);
BOOL DrawMenuBar(HWND hwnd);
// As described at the top.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);

// As described at the top. `x`, `y` and the exclusion rectangle are recorded in the prompt's details, nothing more.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params);
