// The up-down control and its buddy.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "user_controls.h"
#include "win/control_scrollbar.h"
#include "win/control_spin.h"
#include "win/dialog.h"
#include "win/input.h"
#include "win/metrics.h"

namespace qor::win::user {
namespace {

// Implements the up-down control: a click or an arrow key moves a position within a range, and the
// position can be mirrored as text in a buddy window. A step first reads the buddy, then asks the
// parent with UDN_DELTAPOS, stores and writes back the result, and ends with a scroll message to
// the parent. With UDS_ARROWKEYS the buddy is subclassed so that its Up and Down keys reach the
// control. Two window properties on the buddy hold the link, and releasing the buddy must undo it.
constexpr const char* kBuddyOwnerProp = "QorUpDownOwner";
constexpr const char* kBuddyProcProp = "QorUpDownBuddyProc";

// The range may run either way, so code that needs bounds goes through Low and High rather than
// min and max. The pressing and keyDown flags record that a button or key release still owes the
// parent an SB_ENDSCROLL.
struct UpDownState : WindowExtension {
  int min = 100;  // as the system's: the upper arrow counts down until a range is set
  int max = 0;
  int pos = 0;
  int base = 10;
  HWND buddy = nullptr;
  // A step takes its increment from the first entry, so the starting table moves by 1.
  std::vector<UDACCEL> accel{{0, 1}};
  bool pressing = false;
  bool keyDown = false;
};

UpDownState* StateOf(const WindowPtr& w) {
  if (!w->control) w->control = std::make_unique<UpDownState>();
  return static_cast<UpDownState*>(w->control.get());
}

int Low(const UpDownState& s) { return std::min(s.min, s.max); }
int High(const UpDownState& s) { return std::max(s.min, s.max); }
// Takes 64 bits, so a position plus an increment can be passed before it is cut to the range.
int Clamp(const UpDownState& s, long long v) { return static_cast<int>(std::clamp<long long>(v, Low(s), High(s))); }

std::string Format(const Window& w, const UpDownState& s, int value) {
  char text[32];
  if (s.base == 16) {
    // Negative values show as their 32-bit pattern, so -1 becomes 0xFFFFFFFF; Parse turns it back.
    std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
    return text;
  }
  std::snprintf(text, sizeof text, "%d", value);
  std::string digits = text;
  if (w.style & UDS_NOTHOUSANDS) return digits;
  // The sign is taken off before grouping, or -123456 would become -,123,456.
  std::string sign = digits[0] == '-' ? "-" : "";
  if (!sign.empty()) digits.erase(0, 1);
  // Works from the right so that earlier indexes stay valid: 1234567 becomes 1234,567 and then
  // 1,234,567.
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<size_t>(i), ",");
  return sign + digits;
}

// Accepts what Format writes, with blanks around it. On failure *value is left untouched, and a
// number outside the range is a failure rather than being clamped.
bool Parse(const UpDownState& s, std::string text, int* value) {
  auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  while (!text.empty() && blank(static_cast<unsigned char>(text.front()))) text.erase(0, 1);
  while (!text.empty() && blank(static_cast<unsigned char>(text.back()))) text.pop_back();
  if (text.empty()) return false;
  long long v = 0;
  if (s.base == 16) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.erase(0, 2);
    // Eight hex digits fill 32 bits; more would not fit the position.
    if (text.empty() || text.size() > 8) return false;
    for (char c : text) {
      if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
      v = v * 16 + (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::toupper(c) - 'A' + 10);
    }
    v = static_cast<int>(static_cast<unsigned>(v));
  } else {
    bool negative = text[0] == '-';
    if (negative || text[0] == '+') text.erase(0, 1);
    bool digit = false;
    for (char c : text) {
      // Commas are skipped wherever they stand, so 1,234 and 12,34 both read as 1234.
      if (c == ',') continue;
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
      v = v * 10 + (c - '0');
      digit = true;
      // Checked after each digit, so a long string of digits cannot overflow the sum.
      if (v > 0x7FFFFFFFLL) return false;
    }
    // A lone sign or only commas is not a number.
    if (!digit) return false;
    if (negative) v = -v;
  }
  if (v < Low(s) || v > High(s)) return false;
  *value = static_cast<int>(v);
  return true;
}

void WriteBuddy(const WindowPtr& w, const UpDownState& s) {
  // The buddy is a window of its own and may be gone before the control, hence the IsWindow test.
  if (!(w->style & UDS_SETBUDDYINT) || !s.buddy || !IsWindow(s.buddy)) return;
  SetWindowTextA(s.buddy, Format(*w, s, s.pos).c_str());
}

// Reads the buddy's number into the position; false when its text is not a position in the range.
bool ReadBuddy(const WindowPtr& w, UpDownState& s) {
  // With no buddy text to read, the stored position stands and counts as valid.
  if (!(w->style & UDS_SETBUDDYINT) || !s.buddy || !IsWindow(s.buddy)) return true;
  char text[64] = {};
  GetWindowTextA(s.buddy, text, sizeof text);
  int value = 0;
  if (!Parse(s, text, &value)) return false;
  s.pos = value;
  return true;
}

void Scroll(HWND hwnd, const Window& w, const UpDownState& s, WORD code) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  // The position is cut to 16 bits here; UDM_GETPOS32 gives the parent the whole value.
  SendMessageA(parent, (w.style & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(code, static_cast<WORD>(s.pos)),
               reinterpret_cast<LPARAM>(hwnd));
}

// One request of the arrows: towards the maximum or the minimum.
void Step(const WindowPtr& w, UpDownState& s, bool towardMax) {
  HWND hwnd = w->handle;
  // A number typed into the buddy is the starting point: after typing 50, one step of 1 gives 51.
  // Text that does not parse is ignored and the last good position is used.
  ReadBuddy(w, s);
  int increment = static_cast<int>(s.accel.empty() ? 1 : s.accel.front().nInc);
  bool rising = s.max >= s.min;
  NMUPDOWN nm{};
  nm.hdr.hwndFrom = hwnd;
  nm.hdr.idFrom = static_cast<UINT_PTR>(w->id);
  nm.hdr.code = UDN_DELTAPOS;
  nm.iPos = s.pos;
  // The sign follows the direction of the range. Towards the maximum is +1 for 0..100, but -1 for
  // a minimum of 100 and a maximum of 0.
  nm.iDelta = towardMax == rising ? increment : -increment;
  HWND parent = GetParent(hwnd);
  // The parent can refuse with a nonzero answer or change iDelta, so iDelta is read from the
  // structure again below.
  LRESULT refused = parent ? SendMessageA(parent, WM_NOTIFY, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(&nm))
                           : 0;
  // The parent's handler may have destroyed the control.
  if (!Find(hwnd)) return;
  if (!refused && nm.iDelta != 0) {
    long long next = static_cast<long long>(s.pos) + nm.iDelta;
    if (next > High(s) || next < Low(s)) {
      if (w->style & UDS_WRAP) {
        // Wrapping goes to the opposite end and drops the excess: in 0..10, 9 plus 3 gives 0,
        // while without UDS_WRAP it stops at 10.
        next = next > High(s) ? Low(s) : High(s);
      } else {
        next = Clamp(s, next);
      }
    }
    if (next != s.pos) {
      s.pos = static_cast<int>(next);
      WriteBuddy(w, s);
      InvalidateRect(hwnd, nullptr, FALSE);
    }
  }
  // Sent even when the step was refused or changed nothing. The window is looked up again because
  // writing the buddy's text can run other handlers.
  if (Find(hwnd)) Scroll(hwnd, *w, s, SB_THUMBPOSITION);
}

// The buddy of a control with UDS_ARROWKEYS: Up and Down go to the control.
LRESULT BuddyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto owner = static_cast<HWND>(GetPropA(hwnd, kBuddyOwnerProp));
  auto previous = reinterpret_cast<WNDPROC>(GetPropA(hwnd, kBuddyProcProp));
  if (!previous) return DefWindowProcA(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
      // Both the press and the release go to the control, with lParam telling them apart, since
      // the release triggers SB_ENDSCROLL. The buddy does not see these keys while the owner
      // exists.
      if ((wParam == VK_UP || wParam == VK_DOWN) && IsWindow(owner)) {
        SendMessageA(owner, kUpDownBuddyKey, wParam, message == WM_KEYDOWN);
        return 0;
      }
      break;
    // Adds the arrows to what the buddy already wants, so a dialog does not use them to move the
    // focus.
    case WM_GETDLGCODE: return CallWindowProcA(previous, hwnd, message, wParam, lParam) | DLGC_WANTARROWS;
    case WM_NCDESTROY:
      // The buddy is going away: its procedure is restored and both properties removed. The local
      // copy of the old procedure still serves the call below.
      SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
      RemovePropA(hwnd, kBuddyOwnerProp);
      RemovePropA(hwnd, kBuddyProcProp);
      break;
    default: break;
  }
  return CallWindowProcA(previous, hwnd, message, wParam, lParam);
}

void ReleaseBuddy(HWND buddy) {
  if (!buddy || !IsWindow(buddy) || !GetPropA(buddy, kBuddyProcProp)) return;
  auto previous = reinterpret_cast<WNDPROC>(GetPropA(buddy, kBuddyProcProp));
  // The procedure is put back only while BuddyProc is the outermost one. If another subclass sits
  // on top, it still calls BuddyProc, which then needs kBuddyProcProp to pass messages on.
  if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(buddy, GWLP_WNDPROC)) == &BuddyProc) {
    SetWindowLongPtrA(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    RemovePropA(buddy, kBuddyProcProp);
  }
  // Removed in either case; without an owner, BuddyProc lets the arrow keys through to the buddy.
  RemovePropA(buddy, kBuddyOwnerProp);
}

// The control moves inside the buddy's right or left edge; the buddy gives up that width.
void Align(const WindowPtr& w, HWND buddy) {
  if (!(w->style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) return;
  HWND parent = GetParent(buddy);
  RECT b{};
  GetWindowRect(buddy, &b);
  // GetWindowRect answers in screen coordinates, while SetWindowPos takes those of the parent for
  // a child window.
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&b), 2);
  int width = w->Width() > 0 ? w->Width() : GetSystemMetrics(SM_CXVSCROLL);
  // Never negative, even for a buddy narrower than the control. With UDS_ALIGNRIGHT, a 100-pixel
  // buddy at 10 and a 17-pixel control give a buddy 83 wide and the control at 93.
  int buddyWidth = std::max(0, static_cast<int>(b.right - b.left) - width);
  int height = b.bottom - b.top;
  if (w->style & UDS_ALIGNRIGHT) {
    SetWindowPos(buddy, nullptr, b.left, b.top, buddyWidth, height, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(w->handle, nullptr, b.left + buddyWidth, b.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    SetWindowPos(buddy, nullptr, b.left + width, b.top, buddyWidth, height, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(w->handle, nullptr, b.left, b.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

HWND SetBuddy(const WindowPtr& w, UpDownState& s, HWND buddy) {
  HWND old = s.buddy;
  // The old buddy is released before the new one is linked, so setting the same window again links
  // it afresh.
  ReleaseBuddy(old);
  s.buddy = buddy && IsWindow(buddy) ? buddy : nullptr;
  if (!s.buddy) return old;
  if (w->style & UDS_ARROWKEYS) {
    SetPropA(s.buddy, kBuddyOwnerProp, w->handle);
    // The property may remain from a release under another subclass. Hooking again would store a
    // procedure that leads back to BuddyProc, and messages would go round without end.
    if (!GetPropA(s.buddy, kBuddyProcProp)) {
      LONG_PTR previous = SetWindowLongPtrA(s.buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BuddyProc));
      SetPropA(s.buddy, kBuddyProcProp, reinterpret_cast<HANDLE>(previous));
    }
  }
  Align(w, s.buddy);
  return old;
}

// On a horizontal control both Right and Up mean the maximum; the other arrow keys mean the
// minimum.
bool TowardMaxForKey(const Window& w, WPARAM vk) {
  return (w.style & UDS_HORZ) ? vk == VK_RIGHT || vk == VK_UP : vk == VK_UP;
}

bool IsArrowKey(const Window& w, WPARAM vk) {
  if (vk == VK_UP || vk == VK_DOWN) return true;
  return (w.style & UDS_HORZ) && (vk == VK_LEFT || vk == VK_RIGHT);
}

// Serves the control's own key messages and those passed on by the buddy. Each repeated press
// makes a step, and the release sends one SB_ENDSCROLL.
void Key(const WindowPtr& w, UpDownState& s, WPARAM vk, bool down) {
  if (!(w->style & UDS_ARROWKEYS) || !IsWindowEnabled(w->handle)) return;
  if (down) {
    s.keyDown = true;
    Step(w, s, TowardMaxForKey(*w, vk));
  } else if (s.keyDown) {
    s.keyDown = false;
    Scroll(w->handle, *w, s, SB_ENDSCROLL);
  }
}

}  // namespace

LRESULT UpDownWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowPtr w = Find(hwnd);
  if (!w) return 0;
  UpDownState* s = StateOf(w);
  switch (message) {
    case WM_CREATE:
      // GW_HWNDPREV is the sibling just before this control in the Z order.
      if (w->style & UDS_AUTOBUDDY) SetBuddy(w, *s, GetWindow(hwnd, GW_HWNDPREV));
      return 0;
    case WM_DESTROY:
      // Unlinked while the handle is still known, so the buddy does not go on sending keys to a
      // destroyed control.
      ReleaseBuddy(s->buddy);
      s->buddy = nullptr;
      return 0;
    case WM_GETDLGCODE: return (w->style & UDS_ARROWKEYS) ? DLGC_WANTARROWS : 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      RECT client{};
      GetClientRect(hwnd, &client);
      // The right half of a horizontal control or the upper half of a vertical one means the
      // maximum. At a height of 20, y 9 goes up and y 10 goes down.
      bool towardMax = (w->style & UDS_HORZ) ? GET_X_LPARAM(lParam) >= client.right / 2
                                            : GET_Y_LPARAM(lParam) < client.bottom / 2;
      // The flag and the capture are set before the step, because the step sends messages and the
      // release may come from outside the control.
      s->pressing = true;
      SetCapture(hwnd);
      Step(w, *s, towardMax);
      return 0;
    }
    case WM_LBUTTONUP:
      if (!s->pressing) return 0;
      s->pressing = false;
      if (GetCapture() == hwnd) ReleaseCapture();
      if (Find(hwnd)) Scroll(hwnd, *w, *s, SB_ENDSCROLL);
      return 0;
    case WM_CAPTURECHANGED:
      // The press is dropped, so a later WM_LBUTTONUP returns at once.
      if (reinterpret_cast<HWND>(lParam) != hwnd) s->pressing = false;
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
      if (IsArrowKey(*w, wParam)) {
        Key(w, *s, wParam, message == WM_KEYDOWN);
        return 0;
      }
      return DefWindowProcA(hwnd, message, wParam, lParam);
    case kUpDownBuddyKey: Key(w, *s, wParam, lParam != 0); return 0;
    case UDM_SETRANGE:
      // The maximum is in the low word and the minimum in the high word. The SHORT casts keep the
      // sign: 0xFFFF means -1.
      s->max = static_cast<SHORT>(LOWORD(lParam));
      s->min = static_cast<SHORT>(HIWORD(lParam));
      return 0;
    case UDM_GETRANGE: return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(s->max), static_cast<WORD>(s->min)));
    case UDM_SETRANGE32:
      s->min = static_cast<int>(wParam);
      s->max = static_cast<int>(lParam);
      return 0;
    case UDM_GETRANGE32:
      if (wParam) *reinterpret_cast<int*>(wParam) = s->min;
      if (lParam) *reinterpret_cast<int*>(lParam) = s->max;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      int old = s->pos;
      // UDM_SETPOS carries a signed 16-bit position in the low word, UDM_SETPOS32 the full value;
      // both are then clamped to the range.
      int wanted = message == UDM_SETPOS ? static_cast<SHORT>(LOWORD(lParam)) : static_cast<int>(lParam);
      s->pos = Clamp(*s, wanted);
      WriteBuddy(w, *s);
      InvalidateRect(hwnd, nullptr, FALSE);
      return old;
    }
    case UDM_GETPOS: {
      bool ok = ReadBuddy(w, *s);
      // The high word is 1 when the buddy's text is no valid position; the low word then holds the
      // last good one.
      return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(s->pos), ok ? 0 : 1));
    }
    case UDM_GETPOS32: {
      bool ok = ReadBuddy(w, *s);
      // The flag reports an error, so it is the opposite of ok.
      if (lParam) *reinterpret_cast<BOOL*>(lParam) = ok ? FALSE : TRUE;
      return s->pos;
    }
    case UDM_SETBUDDY: return reinterpret_cast<LRESULT>(SetBuddy(w, *s, reinterpret_cast<HWND>(wParam)));
    case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(s->buddy);
    case UDM_SETACCEL: {
      auto* accel = reinterpret_cast<const UDACCEL*>(lParam);
      // An empty table is refused, so the stored one keeps at least one entry.
      if (!accel || wParam == 0) return FALSE;
      s->accel.assign(accel, accel + wParam);
      return TRUE;
    }
    case UDM_GETACCEL: {
      auto* out = reinterpret_cast<UDACCEL*>(lParam);
      // Copies no more entries than the caller has room for, but answers with the full count; a
      // null pointer just asks for that count.
      for (size_t i = 0; out && i < std::min<size_t>(wParam, s->accel.size()); ++i) out[i] = s->accel[i];
      return static_cast<LRESULT>(s->accel.size());
    }
    case UDM_SETBASE: {
      if (wParam != 10 && wParam != 16) return 0;
      int old = s->base;
      s->base = static_cast<int>(wParam);
      // The buddy's text is written again in the new base: 255 becomes 0xFF.
      WriteBuddy(w, *s);
      return old;
    }
    case UDM_GETBASE: return s->base;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

}  // namespace qor::win::user
