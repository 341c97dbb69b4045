// The button control: push buttons, check boxes, radio buttons, group boxes and owner-drawn buttons.
#include <algorithm>

#include "control_colors.h"
#include "user_controls.h"
#include "win/control_button.h"
#include "win/dialog.h"
#include "win/gdi.h"
#include "win/gdi_window.h"
#include "win/rect.h"

namespace qor::win::user {
namespace {

// Keeps a button's state and turns mouse, Space and BM_* messages into state changes, repaints and
// notifications to the parent. ButtonWndProc starts a press on a mouse or Space down, and
// FinishClick ends it: release first, then the check change, then BN_CLICKED. Pushed and check
// changes travel as BM_SETSTATE and BM_SETCHECK messages to the button itself, so their handlers
// do the storing and repainting. A sent message can run parent code that destroys the window, so
// the handle is looked up again with Find before work goes on.
struct ButtonState : WindowExtension {
  UINT check = BST_UNCHECKED;
  bool pushed = false;
  bool focused = false;
  bool pressing = false;  // a click (mouse or Space) has begun on the button
  HANDLE image = nullptr;
  WPARAM imageType = IMAGE_BITMAP;
  HFONT font = nullptr;
};

// The state is created on first use, whichever message comes first. The cast is unchecked, so w
// must be a window whose control slot was filled by this file.
ButtonState* StateOf(const WindowPtr& w) {
  if (!w->control) w->control = std::make_unique<ButtonState>();
  return static_cast<ButtonState*>(w->control.get());
}

DWORD TypeOf(const Window& w) { return w.style & BS_TYPEMASK; }

// The highest check value a type can hold; BM_SETCHECK clamps to it. With unchecked 0, checked 1
// and indeterminate 2, a request for 2 stores 2 in a three-state box, 1 in a check box and 0 in a
// push button.
UINT MaxCheck(DWORD type) {
  switch (type) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return BST_CHECKED;
    case BS_3STATE:
    case BS_AUTO3STATE: return BST_INDETERMINATE;
    default: return BST_UNCHECKED;
  }
}

bool IsRadio(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }

// Does nothing for a button that is not owner-drawn, so focus and push handlers can call it for
// every type. A null dc means drawing at once, outside WM_PAINT: a device context is then obtained
// and released here, while one passed in stays the caller's.
void DrawItem(const WindowPtr& w, UINT action, HDC dc) {
  if (TypeOf(*w) != BS_OWNERDRAW || !IsVisibleWindow(*w) || !w->parent) return;
  ButtonState* s = StateOf(w);
  bool ownDc = dc == nullptr;
  if (ownDc) dc = GetDC(w->handle);
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = static_cast<UINT>(w->id);
  dis.itemAction = action;
  dis.itemState = (s->pushed ? ODS_SELECTED : 0u) | (s->focused ? ODS_FOCUS : 0u) |
                  ((w->style & WS_DISABLED) ? ODS_DISABLED : 0u);
  dis.hwndItem = w->handle;
  dis.hDC = dc;
  GetClientRect(w->handle, &dis.rcItem);
  SendMessageA(w->parent, WM_DRAWITEM, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(&dis));
  if (ownDc && dc) ReleaseDC(w->handle, dc);
}

// A push button asks its parent for WM_CTLCOLORBTN, check boxes, radio buttons and group boxes for
// WM_CTLCOLORSTATIC; the brush fills the button and its text is drawn over it.
void PaintButton(const WindowPtr& w, HDC dc) {
  HWND hwnd = w->handle;
  DWORD type = TypeOf(*w);
  bool push = type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
  if (!PaintControlBackground(hwnd, push ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC, dc)) return;
  // The parent has just answered the colour message and may have changed the button, so the text
  // comes from a fresh lookup. The false return above has already ruled out a destroyed window.
  WindowPtr still = Find(hwnd);
  if (still->text.empty()) return;
  RECT client{};
  GetClientRect(hwnd, &client);
  if (HFONT font = StateOf(still)->font) SelectObject(dc, font);
  UINT format = DT_SINGLELINE | DT_VCENTER | (push ? DT_CENTER : DT_LEFT);
  if (type == BS_GROUPBOX) format = DT_SINGLELINE | DT_TOP | DT_LEFT;
  DrawTextA(dc, still->text.c_str(), -1, &client, format);
}

// Unchecks the other automatic radio buttons of the button's group.
void UncheckGroup(const WindowPtr& w) {
  if (!w->IsChild()) return;
  std::vector<HWND> siblings = ChildrenOf(w->parent);
  auto it = std::find(siblings.begin(), siblings.end(), w->handle);
  if (it == siblings.end()) return;
  size_t index = static_cast<size_t>(it - siblings.begin());
  // A group runs from a sibling with WS_GROUP up to, but not including, the next one. With
  // WS_GROUP on siblings 1 and 4 and the button at 2, first becomes 1 and end 4, so 1 and 3 are
  // looked at and 2 is skipped.
  auto startsGroup = [&](size_t i) {
    WindowPtr s = Find(siblings[i]);
    return s && (s->style & WS_GROUP);
  };
  size_t first = index;
  while (first > 0 && !startsGroup(first)) --first;
  size_t end = index + 1;
  while (end < siblings.size() && !startsGroup(end)) ++end;
  for (size_t i = first; i < end; ++i) {
    if (i == index) continue;
    WindowPtr s = Find(siblings[i]);
    // The procedure is compared before the type because the same style bits mean other things in
    // other classes. Sending BST_UNCHECKED does not lead back here, since BM_SETCHECK calls
    // UncheckGroup only for a checked button.
    if (s && s->cls->proc == ButtonWndProc && TypeOf(*s) == BS_AUTORADIOBUTTON &&
        SendMessageA(siblings[i], BM_GETCHECK, 0, 0) != BST_UNCHECKED)
      SendMessageA(siblings[i], BM_SETCHECK, BST_UNCHECKED, 0);
  }
}

// The end of a click: the button is released; inside it, an automatic button changes and BN_CLICKED goes out.
void FinishClick(const WindowPtr& w, bool inside) {
  ButtonState* s = StateOf(w);
  HWND hwnd = w->handle;
  // Cleared before the capture is released: WM_CAPTURECHANGED would otherwise take the release for
  // an interrupted press.
  s->pressing = false;
  // Read before BM_SETSTATE clears it. It is false when the mouse was dragged off the button, and
  // then no click follows.
  bool wasPushed = s->pushed;
  SendMessageA(hwnd, BM_SETSTATE, FALSE, 0);
  if (!Find(hwnd)) return;
  if (!inside || !wasPushed) {
    if (GetCapture() == hwnd) ReleaseCapture();
    return;
  }
  switch (TypeOf(*w)) {
    case BS_AUTOCHECKBOX: SendMessageA(hwnd, BM_SETCHECK, s->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0); break;
    case BS_AUTORADIOBUTTON: SendMessageA(hwnd, BM_SETCHECK, BST_CHECKED, 0); break;
    // Goes round 0, 1, 2 and back to 0: unchecked, checked, indeterminate, unchecked.
    case BS_AUTO3STATE:
      SendMessageA(hwnd, BM_SETCHECK, s->check == BST_INDETERMINATE ? BST_UNCHECKED : s->check + 1, 0);
      break;
    default: break;
  }
  if (!Find(hwnd)) return;
  // The mouse is let go before BN_CLICKED, so a handler that opens another window does not find
  // the button still holding it.
  if (GetCapture() == hwnd) ReleaseCapture();
  NotifyParent(hwnd, BN_CLICKED);
}

// The coordinates are signed, so a captured mouse left of or above the button gives negative
// values and counts as outside. PtInRect leaves out the right and bottom edges.
bool InsideClient(HWND hwnd, LPARAM lParam) {
  RECT client{};
  GetClientRect(hwnd, &client);
  return PtInRect(&client, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != FALSE;
}

}  // namespace

LRESULT ButtonWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowPtr w = Find(hwnd);
  if (!w) return 0;
  ButtonState* s = StateOf(w);
  DWORD type = TypeOf(*w);
  switch (message) {
    case WM_GETDLGCODE:
      switch (type) {
        case BS_PUSHBUTTON:
        case BS_USERBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX: return DLGC_STATIC;
        default: return DLGC_BUTTON;
      }
    case WM_NCHITTEST:
      // Lets the mouse through to the controls that the group box frames.
      if (type == BS_GROUPBOX) return HTTRANSPARENT;
      return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    // Reports the background as erased, because WM_PAINT fills it with the parent's brush or
    // leaves it to the owner.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      BeginPaint(hwnd, &ps);
      if (type == BS_OWNERDRAW) {
        DrawItem(w, ODA_DRAWENTIRE, ps.hdc);
      } else {
        PaintButton(w, ps.hdc);
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETTEXT: {
      LRESULT r = DefWindowProcA(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return r;
    }
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wParam);
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && type != BS_GROUPBOX) {
        s->pressing = true;
        SendMessageA(hwnd, BM_SETSTATE, TRUE, 0);
        SetCapture(hwnd);
        return 0;
      }
      return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_KEYUP:
      if (wParam == VK_SPACE && s->pressing) {
        // A key has no position, so the release counts as inside.
        FinishClick(w, true);
        return 0;
      }
      return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_LBUTTONDBLCLK:
      // These buttons report a double click instead of starting a press. For the others the second
      // press is an ordinary one, so two quick clicks on an automatic check box change it twice.
      if ((w->style & BS_NOTIFY) || type == BS_RADIOBUTTON || type == BS_USERBUTTON || type == BS_OWNERDRAW) {
        NotifyParent(hwnd, BN_DOUBLECLICKED);
        return 0;
      }
      [[fallthrough]];
    case WM_LBUTTONDOWN:
      if (type == BS_GROUPBOX) return 0;
      // Focus moves before the press begins: the focus messages can run parent code that destroys
      // the button, which is why the handle is checked before anything is captured.
      SetFocus(hwnd);
      if (!Find(hwnd)) return 0;
      s->pressing = true;
      SetCapture(hwnd);
      SendMessageA(hwnd, BM_SETSTATE, TRUE, 0);
      return 0;
    case WM_MOUSEMOVE:
      // Dragging out of the button pops it up and dragging back pushes it down again; the press
      // itself goes on until release.
      if (s->pressing && GetCapture() == hwnd) SendMessageA(hwnd, BM_SETSTATE, InsideClient(hwnd, lParam), 0);
      return 0;
    case WM_LBUTTONUP:
      if (s->pressing) FinishClick(w, InsideClient(hwnd, lParam));
      return 0;
    case WM_CAPTURECHANGED:
      // lParam is the window that gains the capture. Losing it to another window ends the press
      // without a click.
      if (s->pressing && reinterpret_cast<HWND>(lParam) != hwnd) {
        s->pressing = false;
        if (s->pushed) SendMessageA(hwnd, BM_SETSTATE, FALSE, 0);
      }
      return 0;
    case WM_SETFOCUS:
      s->focused = true;
      DrawItem(w, ODA_FOCUS, nullptr);
      if (w->style & BS_NOTIFY) NotifyParent(hwnd, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      s->focused = false;
      if (s->pressing) {
        // Losing the focus drops the press without BN_CLICKED. The flag goes first so that
        // ReleaseCapture does not run the WM_CAPTURECHANGED branch as well.
        s->pressing = false;
        if (GetCapture() == hwnd) ReleaseCapture();
        if (s->pushed) SendMessageA(hwnd, BM_SETSTATE, FALSE, 0);
      }
      if (!Find(hwnd)) return 0;
      DrawItem(w, ODA_FOCUS, nullptr);
      if (w->style & BS_NOTIFY) NotifyParent(hwnd, BN_KILLFOCUS);
      return 0;
    case BM_GETCHECK: return s->check;
    case BM_SETCHECK: {
      UINT check = std::min<UINT>(static_cast<UINT>(wParam), MaxCheck(type));
      if (check != s->check) {
        s->check = check;
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      if (IsRadio(type)) {
        // The checked radio button of a group is its tab stop.
        w->style = check ? (w->style | WS_TABSTOP) : (w->style & ~WS_TABSTOP);
      }
      if (type == BS_AUTORADIOBUTTON && check == BST_CHECKED) UncheckGroup(w);
      return 0;
    }
    case BM_GETSTATE:
      return s->check | (s->pushed ? BST_PUSHED : 0u) | (s->focused ? BST_FOCUS : 0u);
    case BM_SETSTATE: {
      bool pushed = wParam != 0;
      // Repeated requests, such as those from mouse moves or a held Space, cause no repaint and no
      // WM_DRAWITEM.
      if (pushed != s->pushed) {
        s->pushed = pushed;
        InvalidateRect(hwnd, nullptr, FALSE);
        DrawItem(w, ODA_SELECT, nullptr);
      }
      return 0;
    }
    case BM_SETSTYLE:
      w->style = (w->style & ~BS_TYPEMASK) | (static_cast<DWORD>(wParam) & BS_TYPEMASK);
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case BM_CLICK:
      // Takes the same path as a real click. An lParam of 0 is the point (0, 0), which is inside
      // any button whose client area is not empty; a group box ignores the press, so its release
      // does nothing.
      SendMessageA(hwnd, WM_LBUTTONDOWN, 0, 0);
      SendMessageA(hwnd, WM_LBUTTONUP, 0, 0);
      return 0;
    case BM_SETIMAGE: {
      // The earlier handle goes back to the caller and is not deleted here.
      HANDLE old = s->image;
      s->image = reinterpret_cast<HANDLE>(lParam);
      s->imageType = wParam;
      InvalidateRect(hwnd, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case BM_GETIMAGE: return wParam == s->imageType ? reinterpret_cast<LRESULT>(s->image) : 0;
    case BM_SETDONTCLICK: return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

}  // namespace qor::win::user
