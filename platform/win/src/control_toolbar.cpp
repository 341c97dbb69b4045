// The toolbar control.
#include <cstring>
#include <string>
#include <vector>

#include "control_common.h"
#include "user_controls.h"
#include "win/control_button.h"
#include "win/control_toolbar.h"
#include "win/control_tooltip.h"
#include "win/messages.h"
#include "win/window.h"

namespace qor::win::user {
namespace {

// Runs a toolbar: it keeps a list of TBBUTTON entries laid out left to right in one row, tracks
// the mouse over them and sends commands to the notify window. ToolbarWndProc takes the window's
// ToolbarState and switches on the message. Some messages name a button by index and others by
// command identifier, which IndexOf translates. A click is a press and a release on the same
// button, joined by the pressed index; hovering can fetch a tip text, which ToolbarTipText reads
// from outside.
constexpr int kSeparatorWidth = 8;

struct ToolbarState : WindowExtension {
  std::vector<TBBUTTON> buttons;
  SIZE buttonSize{23, 22};
  SIZE bitmapSize{16, 15};
  int images = 0;
  HWND notify = nullptr;     // null: the parent
  int pressed = -1;          // the index of the button the mouse pressed
  int hovered = -1;
  // The text from the latest tip request; it stays after the mouse has left the button.
  std::string tip;
};

// Creates the state at the first message; the unchecked cast relies on the control slot holding a
// ToolbarState.
ToolbarState* StateOf(const WindowPtr& w) {
  if (!w->control) w->control = std::make_unique<ToolbarState>();
  return static_cast<ToolbarState*>(w->control.get());
}

int IndexOf(const ToolbarState& s, WPARAM id) {
  for (size_t i = 0; i < s.buttons.size(); ++i) {
    // Separators are skipped because their identifier may equal that of a real button. With
    // duplicate identifiers the first button wins.
    if (!(s.buttons[i].fsStyle & TBSTYLE_SEP) && s.buttons[i].idCommand == static_cast<int>(id)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

int WidthOf(const ToolbarState& s, const TBBUTTON& button) {
  if (button.fsState & TBSTATE_HIDDEN) return 0;
  // For a separator, iBitmap holds its width in pixels instead of an image index; zero or less
  // means the default of 8.
  if (button.fsStyle & TBSTYLE_SEP) return button.iBitmap > 0 ? button.iBitmap : kSeparatorWidth;
  return s.buttonSize.cx;
}

// The index must be valid, since widths are summed up to and including it. At the default size a
// button, a plain separator and a button span 0 to 23, 23 to 31 and 31 to 54.
RECT ItemRect(const ToolbarState& s, int index) {
  int left = 0;
  for (int i = 0; i < index; ++i) left += WidthOf(s, s.buttons[static_cast<size_t>(i)]);
  return RECT{left, 0, left + WidthOf(s, s.buttons[static_cast<size_t>(index)]), s.buttonSize.cy};
}

int HitButton(const ToolbarState& s, POINT point) {
  for (size_t i = 0; i < s.buttons.size(); ++i) {
    const RECT r = ItemRect(s, static_cast<int>(i));
    // The right and bottom edges are outside, so neighbours do not overlap, and a hidden button,
    // being 0 wide, cannot be hit.
    if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) {
      return (s.buttons[i].fsStyle & TBSTYLE_SEP) ? -1 : static_cast<int>(i);
    }
  }
  return -1;
}

HWND NotifyWindow(HWND hwnd, const ToolbarState& s) { return s.notify != nullptr ? s.notify : GetParent(hwnd); }

// A state bit set or cleared on the button of an identifier.
LRESULT SetStateBit(HWND hwnd, ToolbarState& s, WPARAM id, BYTE bit, bool on) {
  // An unknown identifier, or that of a separator, changes nothing and answers FALSE.
  const int index = IndexOf(s, id);
  if (index < 0) return FALSE;
  BYTE& state = s.buttons[static_cast<size_t>(index)].fsState;
  state = on ? static_cast<BYTE>(state | bit) : static_cast<BYTE>(state & ~bit);
  InvalidateRect(hwnd, nullptr, FALSE);
  return TRUE;
}

// A group is the run of TBSTYLE_GROUP check buttons around the index.
void CheckInGroup(ToolbarState& s, int index) {
  auto inGroup = [&](int i) {
    return i >= 0 && i < static_cast<int>(s.buttons.size()) &&
           (s.buttons[static_cast<size_t>(i)].fsStyle & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP;
  };
  // Clears the neighbours in both directions until the first button outside the group. If buttons
  // 2 to 4 form a group, a click on 3 clears 2 and 4 and then checks 3.
  for (int i = index - 1; inGroup(i); --i) s.buttons[static_cast<size_t>(i)].fsState &= ~TBSTATE_CHECKED;
  for (int i = index + 1; inGroup(i); ++i) s.buttons[static_cast<size_t>(i)].fsState &= ~TBSTATE_CHECKED;
  s.buttons[static_cast<size_t>(index)].fsState |= TBSTATE_CHECKED;
}

void Click(HWND hwnd, ToolbarState& s, int index) {
  TBBUTTON& button = s.buttons[static_cast<size_t>(index)];
  // The group test comes first, because a group button also has the TBSTYLE_CHECK bit and would
  // otherwise be toggled off by a second click.
  if ((button.fsStyle & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP) {
    CheckInGroup(s, index);
  } else if (button.fsStyle & TBSTYLE_CHECK) {
    button.fsState ^= TBSTATE_CHECKED;
  }
  // The checked state is settled before the command goes out, so a handler that queries the button
  // sees the new state.
  const int id = button.idCommand;
  SendMessageA(NotifyWindow(hwnd, s), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
               reinterpret_cast<LPARAM>(hwnd));
}

void AskTip(HWND hwnd, ToolbarState& s, int index) {
  NMTTDISPINFOA info{};
  info.hdr.hwndFrom = hwnd;
  info.hdr.idFrom = static_cast<UINT_PTR>(s.buttons[static_cast<size_t>(index)].idCommand);
  info.hdr.code = TTN_NEEDTEXTA;
  SendMessageA(NotifyWindow(hwnd, s), WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
  // The receiver can answer with a pointer or fill szText. The text is copied at once, as the
  // pointer may refer to a buffer the receiver reuses. With no answer the zeroed structure yields
  // an empty tip.
  if (info.lpszText != nullptr && info.lpszText != LPSTR_TEXTCALLBACKA) {
    s.tip = info.lpszText;
  } else {
    s.tip = info.szText;
  }
}

void Insert(ToolbarState& s, size_t at, const TBBUTTON& button) {
  // A position past the end is cut to the end, so an index of -1, huge once unsigned, appends.
  s.buttons.insert(s.buttons.begin() + static_cast<std::ptrdiff_t>(std::min(at, s.buttons.size())), button);
}

}  // namespace

LRESULT ToolbarWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowPtr w = Find(hwnd);
  if (!w) return 0;
  ToolbarState* s = StateOf(w);
  switch (message) {
    case TB_BUTTONSTRUCTSIZE: return 0;
    case TB_SETBUTTONSIZE:
      s->buttonSize = {LOWORD(lParam), HIWORD(lParam)};
      return TRUE;
    case TB_GETBUTTONSIZE: return MAKELONG(s->buttonSize.cx, s->buttonSize.cy);
    case TB_SETBITMAPSIZE:
      s->bitmapSize = {LOWORD(lParam), HIWORD(lParam)};
      return TRUE;
    case TB_ADDBITMAP: {
      if (lParam == 0) return -1;
      // Returns the index of the first added image: adding 15 images and then 4 answers 0 and then
      // 15.
      const int first = s->images;
      s->images += static_cast<int>(wParam);
      return first;
    }
    case TB_ADDBUTTONSA:
    case TB_INSERTBUTTONA: {
      const auto* buttons = reinterpret_cast<const TBBUTTON*>(lParam);
      if (buttons == nullptr) return FALSE;
      // An insert takes wParam as the position of one button, an add takes it as the number of
      // buttons in the array.
      if (message == TB_INSERTBUTTONA) {
        Insert(*s, wParam, *buttons);
      } else {
        for (WPARAM i = 0; i < wParam; ++i) s->buttons.push_back(buttons[i]);
      }
      InvalidateRect(hwnd, nullptr, FALSE);
      return TRUE;
    }
    case TB_DELETEBUTTON:
      if (wParam >= s->buttons.size()) return FALSE;
      s->buttons.erase(s->buttons.begin() + static_cast<std::ptrdiff_t>(wParam));
      return TRUE;
    case TB_GETBUTTON:
      if (wParam >= s->buttons.size() || lParam == 0) return FALSE;
      *reinterpret_cast<TBBUTTON*>(lParam) = s->buttons[wParam];
      return TRUE;
    case TB_BUTTONCOUNT: return static_cast<LRESULT>(s->buttons.size());
    case TB_COMMANDTOINDEX: return IndexOf(*s, wParam);
    case TB_GETITEMRECT:
      if (wParam >= s->buttons.size() || lParam == 0) return FALSE;
      *reinterpret_cast<RECT*>(lParam) = ItemRect(*s, static_cast<int>(wParam));
      return TRUE;
    case TB_ENABLEBUTTON: return SetStateBit(hwnd, *s, wParam, TBSTATE_ENABLED, LOWORD(lParam) != 0);
    case TB_CHECKBUTTON: return SetStateBit(hwnd, *s, wParam, TBSTATE_CHECKED, LOWORD(lParam) != 0);
    case TB_PRESSBUTTON: return SetStateBit(hwnd, *s, wParam, TBSTATE_PRESSED, LOWORD(lParam) != 0);
    case TB_HIDEBUTTON: return SetStateBit(hwnd, *s, wParam, TBSTATE_HIDDEN, LOWORD(lParam) != 0);
    case TB_ISBUTTONENABLED:
    case TB_ISBUTTONCHECKED:
    case TB_ISBUTTONPRESSED:
    case TB_ISBUTTONHIDDEN: {
      const int index = IndexOf(*s, wParam);
      if (index < 0) return 0;
      const BYTE bits[] = {TBSTATE_ENABLED, TBSTATE_CHECKED, TBSTATE_PRESSED, TBSTATE_HIDDEN};
      // The table follows the order of the four consecutive message numbers and must stay in that
      // order. The answer is the bit itself, not 1: a hidden button gives TBSTATE_HIDDEN, which is
      // 8.
      return s->buttons[static_cast<size_t>(index)].fsState & bits[message - TB_ISBUTTONENABLED];
    }
    case TB_SETSTATE: {
      const int index = IndexOf(*s, wParam);
      if (index < 0) return FALSE;
      s->buttons[static_cast<size_t>(index)].fsState = static_cast<BYTE>(LOWORD(lParam));
      InvalidateRect(hwnd, nullptr, FALSE);
      return TRUE;
    }
    case TB_GETSTATE: {
      const int index = IndexOf(*s, wParam);
      // -1 marks an unknown identifier, since 0 is a valid state.
      return index < 0 ? -1 : s->buttons[static_cast<size_t>(index)].fsState;
    }
    case TB_SETPARENT: {
      // The answer is the window that received notifications so far, which is the real parent if
      // none had been set. Passing null returns to the parent.
      HWND old = NotifyWindow(hwnd, *s);
      s->notify = reinterpret_cast<HWND>(wParam);
      return reinterpret_cast<LRESULT>(old);
    }
    case TB_SETSTYLE:
      SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(lParam));
      return 0;
    case TB_GETSTYLE: return GetWindowLongA(hwnd, GWL_STYLE) & 0xFFFF;
    case TB_AUTOSIZE: return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      const int index = HitButton(*s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      if (index < 0 || !(s->buttons[static_cast<size_t>(index)].fsState & TBSTATE_ENABLED)) return 0;
      s->pressed = index;
      s->buttons[static_cast<size_t>(index)].fsState |= TBSTATE_PRESSED;
      // Capture brings the release here even if the mouse has left the toolbar by then.
      SetCapture(hwnd);
      return 0;
    }
    case WM_LBUTTONUP: {
      const int pressed = s->pressed;
      if (pressed < 0) return 0;
      // Cleared before the capture is released and the command is sent, so messages handled during
      // those calls find no press in progress.
      s->pressed = -1;
      if (GetCapture() == hwnd) ReleaseCapture();
      // Buttons may have been deleted between press and release, so the stored index is checked
      // again.
      if (static_cast<size_t>(pressed) >= s->buttons.size()) return 0;
      s->buttons[static_cast<size_t>(pressed)].fsState &= ~TBSTATE_PRESSED;
      // A release elsewhere ends the press without a command, which lets the user back out.
      if (HitButton(*s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) == pressed) Click(hwnd, *s, pressed);
      return 0;
    }
    case WM_MOUSEMOVE: {
      const int index = HitButton(*s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      // The tip is asked for once on entering a button, not at each mouse move over it.
      if (index != s->hovered) {
        s->hovered = index;
        if (index >= 0 && (GetWindowLongA(hwnd, GWL_STYLE) & TBSTYLE_TOOLTIPS)) AskTip(hwnd, *s, index);
      }
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

}  // namespace qor::win::user

std::string qor::win::ToolbarTipText(HWND toolbar) {
  user::WindowPtr w = user::Find(toolbar);
  // Works on the state without creating it. The checked cast gives null for a window of another
  // control class, and the answer is then empty.
  if (!w || !w->control) return {};
  auto* state = dynamic_cast<user::ToolbarState*>(w->control.get());
  return state != nullptr ? state->tip : std::string();
}
