// The colours a control paints with, asked of its parent as Windows does.
#pragma once

#include "win/messages.h"
#include "win/types.h"

namespace qor::win::user {

// WM_CTLCOLOR* (wParam the device context, lParam the control) to the control's parent (to the control itself when
// it has none): the answer is the brush for the background, and the text and background colours are what the
// answer left set in the device context. A parent that answers no brush gets the default (DefaultControlColors).
HBRUSH ControlColors(HWND control, UINT ctlColorMessage, HDC dc);
// DefWindowProcA's answer to WM_CTLCOLOR*: the window's text and background for edits and list boxes, the button
// face for the others (a scroll bar: the scroll bar colour, with 3-D face text on highlight).
HBRUSH DefaultControlColors(UINT ctlColorMessage, HDC dc);
// ControlColors, then the brush fills the control's client area. False when the control went away meanwhile.
bool PaintControlBackground(HWND control, UINT ctlColorMessage, HDC dc);

constexpr bool IsCtlColorMessage(UINT message) {
  return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
}

}  // namespace qor::win::user
