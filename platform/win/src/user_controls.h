// Window procedures of the system classes. Each control written on this layer declares its procedure here and
// adds its class to the table in user_system_classes.cpp.
#pragma once

#include <string>
#include <vector>

#include "user_internal.h"

namespace qor::win::user {

LRESULT ButtonWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ListBoxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ScrollBarWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ToolTipWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT TabWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ProgressWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT UpDownWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT HeaderWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ListViewWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT TreeViewWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxExWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DateTimeWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ToolbarWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StatusBarWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT RebarWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Messages between a combo box and its list (a list box with LBS_COMBOBOX, the combo's child). Never sent by
// anything else.
constexpr UINT kListBoxSetDropped = 0x03A0;     // to the list: wParam TRUE while its drop-down list is shown
constexpr UINT kComboListChosen = 0x03A1;       // to the combo: the mouse chose item wParam in the dropped list
constexpr UINT kComboListClickOutside = 0x03A2; // to the combo: a press outside the dropped list (lParam: screen)
// From the buddy of an up-down control with UDS_ARROWKEYS: wParam the key, lParam TRUE pressed / FALSE released.
constexpr UINT kUpDownBuddyKey = 0x03A3;
// From a window a tooltip watches (TTF_SUBCLASS): wParam the MSG* of a mouse message to relay.
constexpr UINT kToolTipSubclassRelay = 0x03A4;

// The system classes, registered on first use of the class table.
const std::vector<SystemClass>& SystemClasses();

// Registers the script actions of the built-in controls (for the "set" and "select" steps); run once by the
// scripted driver. Each control registers its own.
void RegisterBuiltinControlActions();
void RegisterEditActions();
void RegisterListBoxActions();
void RegisterComboBoxActions();
void RegisterListViewActions();
void RegisterTreeViewActions();
void RegisterComboBoxExActions();
void RegisterDateTimeActions();
void RegisterTabActions();
// The "set" step on an edit (also a combo box's): the edit takes the focus, its text is selected and the text typed
// over it. False, with the reason in *why and the edit left as it was, when a person could not type it there (the
// edit is read-only, or the text is longer than the edit takes).
bool TypeOverEdit(HWND edit, const std::string& text, std::string* why);

// A window's own scroll bars: the default window procedure's mouse messages over HTHSCROLL / HTVSCROLL (`hit` in
// wParam, the screen point in lParam). Answers whether the message was taken.
bool WindowScrollBarMouse(HWND hwnd, UINT message, WPARAM hit, LPARAM screenPoint);
// The default window procedure's WM_SETCURSOR for the window under the mouse; answers whether a cursor was set.
bool SetDefaultCursor(HWND underMouse, LRESULT hit, UINT mouseMessage);
// The menu of a top-level window and the window's system menu go with the window.
void DestroyMenuOfWindow(const Window& window);
// Whether the window's close box (and Alt+F4) is refused: its system menu (GetSystemMenu) has SC_CLOSE greyed or
// disabled. A window whose system menu was never asked for keeps the standard one, whose Close is enabled.
bool CloseBoxDisabled(HWND hwnd);

}  // namespace qor::win::user
