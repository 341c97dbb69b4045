// The status bar control.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "control_common.h"
#include "user_controls.h"
#include "win/commctrl_common.h"
#include "win/control_statusbar.h"
#include "win/messages.h"
#include "win/window.h"

namespace qor::win::user {
namespace {

// Runs a status bar: it keeps a list of text parts and a separate simple text, answers queries
// about them, and fits the bar to its parent. StatusBarWndProc takes the window's StatusState and
// switches on the message; PartOf turns a message's part number into an entry. WM_CREATE and
// WM_SIZE lead to FitToParent, which takes its height from the font and minimum height, the same
// sum StatusBarHeight gives to outside callers. The parts list starts with one entry and is not
// allowed to become empty, because the plain window text lives in part 0.
constexpr int kMaxParts = 256;

struct Part {
  // A negative value means the part reaches the right edge of the client area.
  int right = -1;
  std::string text;
  UINT type = 0;
};

struct StatusState : WindowExtension {
  std::vector<Part> parts{Part{}};
  Part simpleText;
  bool simple = false;
  int minHeight = 0;
  HFONT font = nullptr;
  bool fitting = false;  // inside FitToParent: the move's own WM_SIZE
};

StatusState* StateOf(const WindowPtr& w) {
  if (!w->control) w->control = std::make_unique<StatusState>();
  return static_cast<StatusState*>(w->control.get());
}

// The part number is the low byte of wParam, and SB_SIMPLEID picks the simple text instead of a
// part. Null means no such part, so callers test before use.
Part* PartOf(StatusState& s, WPARAM wParam) {
  const UINT index = LOBYTE(wParam);
  if (index == SB_SIMPLEID) return &s.simpleText;
  return index < s.parts.size() ? &s.parts[index] : nullptr;
}

// Length goes in the low word and type in the high word: 5 characters with type 0x0200 give
// 0x02000005.
LRESULT TextAnswer(const Part& part) {
  return MAKELONG(static_cast<WORD>(part.text.size()), static_cast<WORD>(part.type));
}

// With a 16 pixel font cell and no minimum the bar is max(24, 4) = 24 high; a minimum of 30 makes
// it 34.
int Height(const StatusState& s) { return std::max(FontCellHeight(ControlFont(s.font)) + 8, s.minHeight + 4); }

// Along the parent's client area, unless the bar sizes itself no more.
void FitToParent(HWND hwnd, StatusState& s) {
  const LONG style = GetWindowLongA(hwnd, GWL_STYLE);
  HWND parent = GetParent(hwnd);
  // SetWindowPos below sends WM_SIZE back to this control before it returns, and the fitting flag
  // stops that message from starting another fit.
  if ((style & CCS_NORESIZE) || parent == nullptr || s.fitting) return;
  s.fitting = true;
  RECT client;
  GetClientRect(parent, &client);
  const int height = Height(s);
  const int top = (style & CCS_TOP) == CCS_TOP ? 0 : client.bottom - height;
  SetWindowPos(hwnd, nullptr, 0, top, client.right, height, SWP_NOZORDER | SWP_NOACTIVATE);
  s.fitting = false;
}

}  // namespace

LRESULT StatusBarWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowPtr w = Find(hwnd);
  if (!w) return 0;
  StatusState* s = StateOf(w);
  switch (message) {
    case WM_CREATE:
      FitToParent(hwnd, *s);
      return 0;
    case WM_SIZE:
      FitToParent(hwnd, *s);
      return 0;
    case SB_SETTEXTA:
    case WM_SETTEXT: {
      // WM_SETTEXT has no part number and writes to part 0, leaving its type alone.
      Part* part = message == WM_SETTEXT ? &s->parts[0] : PartOf(*s, wParam);
      if (part == nullptr) return FALSE;
      part->text = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
      // The second byte of wParam is the drawing type, so 0x0102 sets part 2 with type 0x0100.
      if (message == SB_SETTEXTA) part->type = static_cast<UINT>(wParam) & 0xFF00;
      InvalidateRect(hwnd, nullptr, FALSE);
      return TRUE;
    }
    case SB_GETTEXTA: {
      const Part* part = PartOf(*s, wParam);
      if (part == nullptr) return 0;
      if (lParam != 0) std::memcpy(reinterpret_cast<char*>(lParam), part->text.c_str(), part->text.size() + 1);
      return TextAnswer(*part);
    }
    case SB_GETTEXTLENGTHA: {
      const Part* part = PartOf(*s, wParam);
      return part != nullptr ? TextAnswer(*part) : 0;
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(s->parts[0].text.size());
    case WM_GETTEXT: {
      if (wParam == 0 || lParam == 0) return 0;
      const std::string& text = s->parts[0].text;
      // One place is kept for the terminator: a 4 byte buffer gets "Rea" from "Ready", and the
      // answer is 3.
      const size_t n = std::min(text.size(), static_cast<size_t>(wParam) - 1);
      std::memcpy(reinterpret_cast<char*>(lParam), text.data(), n);
      reinterpret_cast<char*>(lParam)[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case SB_SETPARTS: {
      const auto* rights = reinterpret_cast<const int*>(lParam);
      // Refusing a count of 0 keeps part 0 in existence, which the WM_SETTEXT and WM_GETTEXT cases
      // index without a check.
      if (wParam == 0 || wParam > kMaxParts || rights == nullptr) return FALSE;
      // Parts that remain keep their text and type; new ones start empty, and those past the new
      // count are dropped.
      s->parts.resize(wParam);
      for (WPARAM i = 0; i < wParam; ++i) s->parts[i].right = rights[i];
      InvalidateRect(hwnd, nullptr, FALSE);
      return TRUE;
    }
    case SB_GETPARTS: {
      auto* rights = reinterpret_cast<int*>(lParam);
      if (rights != nullptr) {
        // Copies no more edges than the caller asked for, yet the answer is the full count, so a
        // null array serves to ask for the count alone.
        for (size_t i = 0; i < std::min(static_cast<size_t>(wParam), s->parts.size()); ++i) rights[i] = s->parts[i].right;
      }
      return static_cast<LRESULT>(s->parts.size());
    }
    case SB_GETRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (rect == nullptr || wParam >= s->parts.size()) return FALSE;
      RECT client;
      GetClientRect(hwnd, &client);
      // A part begins where the one before it ends. With edges 100, 200 and -1 in a 300 wide bar,
      // part 1 spans 100 to 200 and part 2 spans 200 to 300.
      const int left = wParam == 0 ? 0 : s->parts[wParam - 1].right;
      const int right = s->parts[wParam].right < 0 ? client.right : s->parts[wParam].right;
      *rect = RECT{left, 0, right, client.bottom};
      return TRUE;
    }
    case SB_SETMINHEIGHT:
      // Only stored here; the bar takes the new height at its next WM_SIZE.
      s->minHeight = static_cast<int>(wParam);
      return 0;
    case SB_SIMPLE:
      s->simple = wParam != 0;
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case SB_ISSIMPLE: return s->simple ? TRUE : FALSE;
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

}  // namespace qor::win::user

// Computed from font and minimum height, not measured from the window, so it can differ from the
// current size until the bar is fitted again. An unknown handle gives 0.
int qor::win::StatusBarHeight(HWND statusBar) {
  user::WindowPtr w = user::Find(statusBar);
  if (!w) return 0;
  return user::Height(*user::StateOf(w));
}
