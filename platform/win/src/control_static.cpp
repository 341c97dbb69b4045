// The static control.
#include "control_colors.h"
#include "user_controls.h"
#include "win/control_button.h"
#include "win/control_static.h"
#include "win/dialog.h"
#include "win/gdi.h"
#include "win/gdi_window.h"
#include "win/resource.h"

namespace qor::win::user {
namespace {

// Runs a static control: it keeps an image, its type and a font for the window, paints background
// and text, and reports clicks and enabling to the parent when SS_NOTIFY is set. StaticWndProc
// finds the window, gets its state through StateOf and switches on the message, while text and
// style are read from the window itself. Changes of text, image or enabled state invalidate the
// window, and WM_PAINT then goes to PaintStatic or, for SS_OWNERDRAW, to the parent.
struct StaticState : WindowExtension {
  HANDLE image = nullptr;
  WPARAM imageType = IMAGE_ICON;
  HFONT font = nullptr;
};

// The state is made on first use, so it exists before WM_NCCREATE is handled. The unchecked cast
// relies on the control slot holding a StaticState.
StaticState* StateOf(const WindowPtr& w) {
  if (!w->control) w->control = std::make_unique<StaticState>();
  return static_cast<StaticState*>(w->control.get());
}

// The type is a number in the low style bits, not a set of flags, so callers compare it with ==
// instead of testing bits.
DWORD TypeOf(const Window& w) { return w.style & SS_TYPEMASK; }

bool ShowsText(DWORD type) {
  return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP;
}

// The parent's colours (WM_CTLCOLORSTATIC) fill the control; a text static draws its text over them.
void PaintStatic(const WindowPtr& w, const StaticState& s, HDC dc) {
  HWND hwnd = w->handle;
  if (!PaintControlBackground(hwnd, WM_CTLCOLORSTATIC, dc)) return;
  // Filling the background asks the parent for colours, and its handler can change the window, so
  // style and text are read from a fresh lookup.
  WindowPtr still = Find(hwnd);
  RECT client{};
  GetClientRect(hwnd, &client);
  DWORD type = TypeOf(*still);
  if (!ShowsText(type) || still->text.empty()) return;
  if (s.font) SelectObject(dc, s.font);
  UINT format = DT_EXPANDTABS | ((still->style & SS_NOPREFIX) ? DT_NOPREFIX : 0u);
  if (type == SS_CENTER) format |= DT_CENTER | DT_WORDBREAK;
  if (type == SS_RIGHT) format |= DT_RIGHT | DT_WORDBREAK;
  if (type == SS_LEFT) format |= DT_WORDBREAK;
  if (type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP) format |= DT_SINGLELINE;
  DrawTextA(dc, still->text.c_str(), -1, &client, format);
}

void Notify(const Window& w, WORD code) {
  if (w.style & SS_NOTIFY) NotifyParent(w.handle, code);
}

// Returns the previous handle without destroying it, so the caller that swaps an image decides
// what becomes of the old one.
HANDLE SetImage(const WindowPtr& w, StaticState& s, WPARAM type, HANDLE image) {
  HANDLE old = s.image;
  s.image = image;
  s.imageType = type;
  InvalidateRect(w->handle, nullptr, TRUE);
  return old;
}

}  // namespace

LRESULT StaticWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowPtr w = Find(hwnd);
  if (!w) return 0;
  StaticState* s = StateOf(w);
  switch (message) {
    case WM_NCCREATE: {
      LRESULT r = DefWindowProcA(hwnd, message, wParam, lParam);
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
      // For SS_ICON the window name is the icon's resource name, so it goes to LoadIconA; a null
      // or empty name leaves the image null.
      if (TypeOf(*w) == SS_ICON && cs && cs->lpszName && *cs->lpszName) {
        s->image = LoadIconA(cs->hInstance, cs->lpszName);
        s->imageType = IMAGE_ICON;
      }
      return r;
    }
    case WM_NCHITTEST:
      // Without SS_NOTIFY the mouse falls through to the window beneath.
      if (!(w->style & SS_NOTIFY)) return HTTRANSPARENT;
      return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN: Notify(*w, STN_CLICKED); return 0;
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDBLCLK: Notify(*w, STN_DBLCLK); return 0;
    case WM_ENABLE:
      Notify(*w, wParam ? STN_ENABLE : STN_DISABLE);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SETTEXT: {
      LRESULT r = DefWindowProcA(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return r;
    }
    // Reports the erase as done, since WM_PAINT fills the background itself.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      BeginPaint(hwnd, &ps);
      // An owner-drawn static without a parent falls to PaintStatic, which stops after the
      // background because ShowsText is false for that type.
      if (TypeOf(*w) == SS_OWNERDRAW && w->parent) {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_STATIC;
        dis.CtlID = static_cast<UINT>(w->id);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = (w->style & WS_DISABLED) ? ODS_DISABLED : 0u;
        dis.hwndItem = hwnd;
        dis.hDC = ps.hdc;
        GetClientRect(hwnd, &dis.rcItem);
        SendMessageA(w->parent, WM_DRAWITEM, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(&dis));
      } else {
        PaintStatic(w, *s, ps.hdc);
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wParam);
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
    case STM_SETICON: return reinterpret_cast<LRESULT>(SetImage(w, *s, IMAGE_ICON, reinterpret_cast<HANDLE>(wParam)));
    // A stored image of another type answers 0, so a bitmap is not handed out as an icon.
    case STM_GETICON: return s->imageType == IMAGE_ICON ? reinterpret_cast<LRESULT>(s->image) : 0;
    case STM_SETIMAGE: return reinterpret_cast<LRESULT>(SetImage(w, *s, wParam, reinterpret_cast<HANDLE>(lParam)));
    case STM_GETIMAGE: return s->imageType == wParam ? reinterpret_cast<LRESULT>(s->image) : 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

}  // namespace qor::win::user
