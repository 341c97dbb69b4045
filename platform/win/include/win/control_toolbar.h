// The toolbar control (class "ToolbarWindow32", TOOLBARCLASSNAMEA): a row of buttons, each a command identifier
// with an image index of the toolbar's bitmap strip, states and a style.
//
// Buttons lie left to right from the client area's left edge, each TB_SETBUTTONSIZE wide (default 23 x 22; a
// separator is its iBitmap wide, 8 when that is 0; a hidden button takes no room), all in one row; the control is as
// high as a button. States: TBSTATE_ENABLED, TBSTATE_CHECKED, TBSTATE_PRESSED, TBSTATE_HIDDEN and the others kept.
// The bitmap strip is only recorded (TB_ADDBITMAP answers the index of its first image): nothing is drawn.
//
// Mouse: the left button pressed over an enabled button presses it (capturing the mouse); released over the same
// button it is released, a TBSTYLE_CHECK button toggles its check (a TBSTYLE_GROUP check button checks itself and
// unchecks the others of its group), and WM_COMMAND (the button's identifier, BN_CLICKED, the toolbar) goes to the
// notification window: the parent, or the window TB_SETPARENT gave. Released elsewhere the button only comes up.
// With TBSTYLE_TOOLTIPS, the mouse moving onto another button asks the notification window for its tip with
// TTN_NEEDTEXTA (WM_NOTIFY, idFrom the button's identifier); ToolbarTipText gives the last answer.
//
// Not done: drawing, text labels (iString is kept), drop-down buttons, customisation, hot-tracking, wrapping, the
// image lists of TB_SETIMAGELIST, the tooltip control of TB_GETTOOLTIPS (the tips are asked for directly), Unicode.
#pragma once

#include <string>

#include "win/types.h"

inline constexpr const char* TOOLBARCLASSNAMEA = "ToolbarWindow32";

// Button styles (fsStyle) and toolbar styles (window style bits).
constexpr BYTE TBSTYLE_BUTTON = 0x00;
constexpr BYTE TBSTYLE_SEP = 0x01;
constexpr BYTE TBSTYLE_CHECK = 0x02;
constexpr BYTE TBSTYLE_GROUP = 0x04;
constexpr BYTE TBSTYLE_CHECKGROUP = TBSTYLE_GROUP | TBSTYLE_CHECK;
constexpr BYTE BTNS_BUTTON = TBSTYLE_BUTTON;
constexpr BYTE BTNS_SEP = TBSTYLE_SEP;
constexpr BYTE BTNS_CHECK = TBSTYLE_CHECK;
constexpr DWORD TBSTYLE_TOOLTIPS = 0x0100;
constexpr DWORD TBSTYLE_WRAPABLE = 0x0200;
constexpr DWORD TBSTYLE_ALTDRAG = 0x0400;
constexpr DWORD TBSTYLE_FLAT = 0x0800;
constexpr DWORD TBSTYLE_LIST = 0x1000;

// Button states (fsState).
constexpr BYTE TBSTATE_CHECKED = 0x01;
constexpr BYTE TBSTATE_PRESSED = 0x02;
constexpr BYTE TBSTATE_ENABLED = 0x04;
constexpr BYTE TBSTATE_HIDDEN = 0x08;
constexpr BYTE TBSTATE_INDETERMINATE = 0x10;
constexpr BYTE TBSTATE_WRAP = 0x20;

constexpr UINT TB_ENABLEBUTTON = 0x0401;     // wParam id, lParam TRUE/FALSE; answers TRUE when the button exists
constexpr UINT TB_CHECKBUTTON = 0x0402;
constexpr UINT TB_PRESSBUTTON = 0x0403;
constexpr UINT TB_HIDEBUTTON = 0x0404;
constexpr UINT TB_ISBUTTONENABLED = 0x0409;  // wParam id; answers nonzero when set
constexpr UINT TB_ISBUTTONCHECKED = 0x040A;
constexpr UINT TB_ISBUTTONPRESSED = 0x040B;
constexpr UINT TB_ISBUTTONHIDDEN = 0x040C;
constexpr UINT TB_SETSTATE = 0x0411;         // wParam id, lParam the state; answers TRUE when the button exists
constexpr UINT TB_GETSTATE = 0x0412;         // wParam id; answers the state, -1 without the button
constexpr UINT TB_ADDBITMAP = 0x0413;        // wParam image count, lParam TBADDBITMAP*; answers the first index
constexpr UINT TB_ADDBUTTONSA = 0x0414;      // wParam count, lParam TBBUTTON*
constexpr UINT TB_INSERTBUTTONA = 0x0415;    // wParam index, lParam TBBUTTON*
constexpr UINT TB_DELETEBUTTON = 0x0416;     // wParam index
constexpr UINT TB_GETBUTTON = 0x0417;        // wParam index, lParam TBBUTTON*
constexpr UINT TB_BUTTONCOUNT = 0x0418;
constexpr UINT TB_COMMANDTOINDEX = 0x0419;   // wParam id; answers the index, -1 without the button
constexpr UINT TB_GETITEMRECT = 0x041D;      // wParam index, lParam RECT*: the client rectangle
constexpr UINT TB_BUTTONSTRUCTSIZE = 0x041E;
constexpr UINT TB_SETBUTTONSIZE = 0x041F;    // lParam MAKELONG(cx, cy)
constexpr UINT TB_SETBITMAPSIZE = 0x0420;    // lParam MAKELONG(cx, cy)
constexpr UINT TB_AUTOSIZE = 0x0421;
constexpr UINT TB_SETPARENT = 0x0425;        // wParam the notification window; answers the previous one
constexpr UINT TB_SETSTYLE = 0x0438;
constexpr UINT TB_GETSTYLE = 0x0439;
constexpr UINT TB_GETBUTTONSIZE = 0x043A;    // answers MAKELONG(cx, cy)

struct TBBUTTON {
  int iBitmap;
  int idCommand;
  BYTE fsState;
  BYTE fsStyle;
  BYTE bReserved[6];
  DWORD_PTR dwData;
  INT_PTR iString;
};
using LPTBBUTTON = TBBUTTON*;

struct TBADDBITMAP {
  HINSTANCE hInst;
  UINT_PTR nID;
};

namespace qor::win {

// The text of the last tip the toolbar asked for (empty before any).
std::string ToolbarTipText(HWND toolbar);

}  // namespace qor::win
