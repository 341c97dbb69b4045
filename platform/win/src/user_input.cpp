// Keyboard and mouse input made in place of a person, the key state, and TranslateMessage.
#include <array>
#include <atomic>
#include <mutex>

#include "user_internal.h"
#include "win/input.h"
#include "win/message_queue.h"

namespace qor::win::user {
namespace {

// Produces keyboard and mouse input from program calls and answers queries about key state and
// pointer position. The input functions record the new state, choose a target window, post the
// message and pump the queue before they return. Keys go to the focused or else the active window;
// mouse events go to the capturing window or the one under the point. Key state and cursor are
// shared by all threads, while focus, activation and capture belong to the calling thread. State
// must be updated before a message is built, because its parameters are read from that state.
std::array<std::atomic<BYTE>, 256> keyState{};
// Guards `cursor`, so that x and y are read and written as a pair.
std::mutex cursorMutex;
POINT cursor{0, 0};

// Indexed by digit: entry 0 is what Shift+0 types, entry 1 what Shift+1 types. VkKeyScanA searches
// it the other way round.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

// One punctuation key with both its characters; CharForKey searches by key and VkKeyScanA by
// character.
struct OemKey {
  UINT vk;
  char plain;
  char shifted;
};
constexpr OemKey kOemKeys[] = {
    {VK_OEM_1, ';', ':'},      {VK_OEM_PLUS, '=', '+'}, {VK_OEM_COMMA, ',', '<'}, {VK_OEM_MINUS, '-', '_'},
    {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},    {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},
    {VK_OEM_5, '\\', '|'},     {VK_OEM_6, ']', '}'},    {VK_OEM_7, '\'', '"'},
};

// The character a key makes on the US layout, or 0.
char CharForKey(UINT vk, bool shift, bool control, bool caps) {
  if (vk >= 'A' && vk <= 'Z') {
    // Control maps letters to 1 through 26, so Ctrl+C gives 3, whatever Shift and Caps Lock say.
    if (control) return static_cast<char>(vk - 'A' + 1);
    // Shift and Caps Lock cancel each other: with both on, 'A' (65) comes out as 'a' (97).
    bool upper = shift != caps;
    return static_cast<char>(upper ? vk : vk - 'A' + 'a');
  }
  if (control) {
    if (vk == VK_RETURN) return '\n';
    if (vk == VK_BACK) return 0x7F;
    return 0;
  }
  if (vk >= '0' && vk <= '9') return shift ? kShiftedDigits[vk - '0'] : static_cast<char>(vk);
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<char>('0' + (vk - VK_NUMPAD0));
  switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_BACK: return '\b';
    case VK_TAB: return '\t';
    case VK_ESCAPE: return 0x1B;
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    default: break;
  }
  for (const OemKey& k : kOemKeys) {
    if (k.vk == vk) return shift ? k.shifted : k.plain;
  }
  return 0;
}

// Handles of windows that no longer exist are skipped; null means there is nowhere to send a key.
HWND KeyTarget() {
  ThreadState& t = Current();
  if (t.focus && Find(t.focus)) return t.focus;
  if (t.active && Find(t.active)) return t.active;
  return nullptr;
}

LPARAM KeyLParam(UINT message, bool wasDown) {
  LPARAM lParam = 1;  // repeat count
  // Bit 29 reflects Alt after the key's own change was recorded, so it is set for the press of Alt
  // itself and clear for its release.
  if (IsKeyDown(VK_MENU)) lParam |= 1 << 29;
  if (message == WM_KEYUP || message == WM_SYSKEYUP) {
    lParam |= static_cast<LPARAM>(1) << 30;
    // The shift is done on LPARAM because 1 << 31 as an int would be negative and, where LPARAM is
    // wider, fill its upper half with ones.
    lParam |= static_cast<LPARAM>(1) << 31;
  } else if (wasDown) {
    lParam |= static_cast<LPARAM>(1) << 30;
  }
  return lParam;
}

WPARAM MouseKeys() {
  WPARAM keys = 0;
  if (IsKeyDown(VK_LBUTTON)) keys |= MK_LBUTTON;
  if (IsKeyDown(VK_RBUTTON)) keys |= MK_RBUTTON;
  if (IsKeyDown(VK_MBUTTON)) keys |= MK_MBUTTON;
  if (IsKeyDown(VK_SHIFT)) keys |= MK_SHIFT;
  if (IsKeyDown(VK_CONTROL)) keys |= MK_CONTROL;
  return keys;
}

// Handlers run during the pump, so the window may be gone when this returns.
void PostAndPump(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  PostMessageA(hwnd, message, wParam, lParam);
  PumpMessages();
}

enum class MouseAction { kMove, kDown, kUp, kDoubleDown };

UINT ButtonKey(qor::win::input::MouseButton b) {
  switch (b) {
    case qor::win::input::MouseButton::kRight: return VK_RBUTTON;
    case qor::win::input::MouseButton::kMiddle: return VK_MBUTTON;
    default: return VK_LBUTTON;
  }
}

// For each button the release is the press plus 1 and the double click plus 2: 0x201, 0x202 and
// 0x203 for the left button. A second press falls back to a plain one when `doubleClick` is false.
UINT ClientMessage(MouseAction action, qor::win::input::MouseButton b, bool doubleClick) {
  UINT base = b == qor::win::input::MouseButton::kLeft    ? WM_LBUTTONDOWN
              : b == qor::win::input::MouseButton::kRight ? WM_RBUTTONDOWN
                                                          : WM_MBUTTONDOWN;
  switch (action) {
    case MouseAction::kMove: return WM_MOUSEMOVE;
    case MouseAction::kDown: return base;
    case MouseAction::kUp: return base + 1;
    case MouseAction::kDoubleDown: return doubleClick ? base + 2 : base;
  }
  return WM_MOUSEMOVE;
}

// One mouse event at a point of `window`'s client area.
bool MouseEvent(HWND window, POINT point, MouseAction action, qor::win::input::MouseButton button) {
  // `window` only gives the point its coordinate system; the event may go to a different window.
  if (!Find(window)) return false;
  POINT screen = point;
  ClientToScreen(window, &screen);
  {
    std::lock_guard lock(cursorMutex);
    cursor = screen;
  }
  ThreadState& t = Current();
  HWND target = t.capture && Find(t.capture) ? t.capture : WindowFromPoint(screen);
  if (!target) return false;
  WindowPtr w = Find(target);
  if (!w || !OnCurrentThread(*w)) return false;
  LPARAM screenParam = MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y));
  // While captured, the event counts as a client one even outside the window, so a drag keeps
  // receiving client messages.
  LRESULT hit = t.capture ? HTCLIENT : Send(target, WM_NCHITTEST, 0, screenParam);
  bool doubleClick = action == MouseAction::kDoubleDown && (w->cls->style & CS_DBLCLKS);
  UINT message = ClientMessage(action, button, doubleClick);
  bool client = hit == HTCLIENT;
  // Non-client mouse messages follow the same order from another start: WM_LBUTTONDOWN, 0x201 -
  // 0x200 + 0xA0, becomes 0xA1, WM_NCLBUTTONDOWN.
  if (!client) message = message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;

  if (!t.capture) Send(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(static_cast<WORD>(hit),
                                                                                          static_cast<WORD>(message)));
  if (!Find(target)) return false;

  UINT key = ButtonKey(button);
  if (action == MouseAction::kDown || action == MouseAction::kDoubleDown) {
    HWND top = GetAncestor(target, GA_ROOT);
    // A press in a window whose root is not active first asks whether to activate it. The two EAT
    // answers swallow the press: the button is recorded as down and the event counts as done, but
    // no message is posted.
    if (top && top != t.active) {
      LRESULT answer = Send(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                            MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(message)));
      if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) ActivateByMouse(top);
      if (answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT) {
        SetKeyDown(key, true);
        return true;
      }
      if (!Find(target)) return false;
    }
    SetKeyDown(key, true);
  } else if (action == MouseAction::kUp) {
    SetKeyDown(key, false);
  }

  // Non-client messages carry the hit code and screen coordinates, client ones the held keys and
  // client coordinates. The button state was updated above, so a press includes its own MK_ flag
  // and a release does not.
  LPARAM lParam = screenParam;
  WPARAM wParam = static_cast<WPARAM>(hit);
  if (client) {
    POINT local = screen;
    ScreenToClient(target, &local);
    lParam = MAKELPARAM(static_cast<WORD>(local.x), static_cast<WORD>(local.y));
    wParam = MouseKeys();
  }
  PostAndPump(target, message, wParam, lParam);
  return true;
}

}  // namespace

// Bit 0x80 of a key's byte means held and bit 0x01 toggled; codes of 256 and above count as
// neither.
bool IsKeyDown(UINT vk) { return vk < 256 && (keyState[vk].load() & 0x80) != 0; }
bool IsToggled(UINT vk) { return vk < 256 && (keyState[vk].load() & 0x01) != 0; }

void SetKeyDown(UINT vk, bool down) {
  if (vk >= 256) return;
  BYTE state = keyState[vk].load();
  // Caps Lock flips only on the change from up to down, so a repeated press does not flip it
  // again. From 0x00, a press gives 0x81, its release 0x01, and the next press 0x80.
  if (down && !(state & 0x80) && vk == VK_CAPITAL) state ^= 0x01;
  state = down ? (state | 0x80) : (state & ~0x80);
  keyState[vk].store(state);
  // The left and right keys stand for the shared one too.
  if (vk == VK_LSHIFT || vk == VK_RSHIFT) SetKeyDown(VK_SHIFT, down);
  if (vk == VK_LCONTROL || vk == VK_RCONTROL) SetKeyDown(VK_CONTROL, down);
  if (vk == VK_LMENU || vk == VK_RMENU) SetKeyDown(VK_MENU, down);
}

POINT CursorPos() {
  std::lock_guard lock(cursorMutex);
  return cursor;
}

}  // namespace qor::win::user

using namespace qor::win::user;

SHORT GetKeyState(int vk) {
  if (vk < 0 || vk >= 256) return 0;
  BYTE state = keyState[static_cast<size_t>(vk)].load();
  // The held bit lands in the sign bit, so a key that is down reads as negative.
  return static_cast<SHORT>(((state & 0x80) ? 0x8000 : 0) | (state & 0x01));
}

SHORT GetAsyncKeyState(int vk) { return static_cast<SHORT>(GetKeyState(vk) & 0x8000); }

BOOL GetKeyboardState(BYTE* state) {
  if (!state) return FALSE;
  // The buffer must hold 256 bytes. Each key is read atomically, but the array as a whole is not
  // one snapshot.
  for (size_t i = 0; i < 256; ++i) state[i] = keyState[i].load();
  return TRUE;
}

// The low byte is the key, 0x100 adds Shift and 0x200 Control: 'a' gives 0x41, 'A' 0x141 and '!'
// 0x131. A character with no key gives -1, which is why TypeText compares the whole value before
// splitting it.
SHORT VkKeyScanA(CHAR ch) {
  auto c = static_cast<unsigned char>(ch);
  if (c >= 'a' && c <= 'z') return static_cast<SHORT>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return static_cast<SHORT>(0x100 | c);
  if (c >= '0' && c <= '9') return static_cast<SHORT>(c);
  // Control characters become Ctrl plus a letter, so 3 gives 0x243, Ctrl+C. The four excluded ones
  // have keys of their own below.
  if (c >= 1 && c <= 26 && c != '\b' && c != '\t' && c != '\r' && c != '\n')
    return static_cast<SHORT>(0x200 | ('A' + c - 1));
  switch (c) {
    case ' ': return VK_SPACE;
    case '\r': return VK_RETURN;
    case '\n': return static_cast<SHORT>(0x200 | VK_RETURN);
    case '\t': return VK_TAB;
    case '\b': return VK_BACK;
    case 0x1B: return VK_ESCAPE;
    default: break;
  }
  for (int d = 0; d < 10; ++d) {
    if (kShiftedDigits[d] == static_cast<char>(c)) return static_cast<SHORT>(0x100 | ('0' + d));
  }
  for (const OemKey& k : kOemKeys) {
    if (k.plain == static_cast<char>(c)) return static_cast<SHORT>(k.vk);
    if (k.shifted == static_cast<char>(c)) return static_cast<SHORT>(0x100 | k.vk);
  }
  return -1;
}

BOOL GetCursorPos(LPPOINT point) {
  if (!point) return FALSE;
  *point = CursorPos();
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  std::lock_guard lock(cursorMutex);
  cursor = {x, y};
  return TRUE;
}

UINT GetDoubleClickTime() { return 500; }

BOOL TranslateMessage(const MSG* msg) {
  if (!msg) return FALSE;
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) {
    return msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP ? TRUE : FALSE;
  }
  // Control is ignored while Alt is held, so Ctrl+Alt with a letter still types that letter. The
  // modifiers are those held now, not when the key was posted; KeyDown pumps before returning, so
  // they still match.
  char c = CharForKey(static_cast<UINT>(msg->wParam), IsKeyDown(VK_SHIFT), IsKeyDown(VK_CONTROL) && !IsKeyDown(VK_MENU),
                      IsToggled(VK_CAPITAL));
  if (c) {
    UINT charMessage = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    PostMessageA(msg->hwnd, charMessage, static_cast<BYTE>(c), msg->lParam);
  }
  return TRUE;
}

namespace qor::win::input {

bool KeyDown(UINT vk) {
  HWND target = KeyTarget();
  if (!target) return false;
  // Must be read before the press is recorded, as it tells a repeat from a first press.
  bool wasDown = IsKeyDown(vk);
  SetKeyDown(vk, true);
  // Alt held, or Alt or F10 itself, makes a system key unless Control is down. Alt followed by F4
  // thus reaches DefWindowProcA as WM_SYSKEYDOWN.
  bool system = (IsKeyDown(VK_MENU) || vk == VK_MENU || vk == VK_F10) && !IsKeyDown(VK_CONTROL);
  UINT message = system ? WM_SYSKEYDOWN : WM_KEYDOWN;
  PostAndPump(target, message, vk, KeyLParam(message, wasDown));
  return true;
}

bool KeyUp(UINT vk) {
  HWND target = KeyTarget();
  // Released even without a target, so the key cannot stay stuck. For Alt itself, the test of `vk`
  // below is needed because its held bit is already clear.
  SetKeyDown(vk, false);
  if (!target) return false;
  bool system = (IsKeyDown(VK_MENU) || vk == VK_MENU || vk == VK_F10) && !IsKeyDown(VK_CONTROL);
  UINT message = system ? WM_SYSKEYUP : WM_KEYUP;
  PostAndPump(target, message, vk, KeyLParam(message, true));
  return true;
}

bool PressKey(UINT vk, unsigned modifiers) {
  if (!KeyTarget()) return false;
  // Modifiers go through KeyDown, so the target gets messages for them too, and they are released
  // in reverse order. The target is checked only at the start, since a key may close the window.
  if (modifiers & kControl) KeyDown(VK_CONTROL);
  if (modifiers & kShift) KeyDown(VK_SHIFT);
  if (modifiers & kAlt) KeyDown(VK_MENU);
  KeyDown(vk);
  KeyUp(vk);
  if (modifiers & kAlt) KeyUp(VK_MENU);
  if (modifiers & kShift) KeyUp(VK_SHIFT);
  if (modifiers & kControl) KeyUp(VK_CONTROL);
  return true;
}

bool TypeText(std::string_view text) {
  if (!KeyTarget()) return false;
  for (char c : text) {
    if (c == '\r') continue;  // "\r\n" and "\n" are each one Enter
    if (c == '\n') {
      PressKey(VK_RETURN);
      continue;
    }
    SHORT scan = VkKeyScanA(c);
    if (scan != -1) {
      unsigned mods = 0;
      if (scan & 0x100) mods |= kShift;
      if (scan & 0x200) mods |= kControl;
      if (scan & 0x400) mods |= kAlt;
      PressKey(static_cast<UINT>(scan & 0xFF), mods);
    } else if (HWND target = KeyTarget()) {
      // A character without a key is posted directly. The BYTE cast keeps one such as 0xE9 at 233
      // instead of a negative value. The target is fetched afresh because earlier characters may
      // have moved the focus.
      PostAndPump(target, WM_CHAR, static_cast<BYTE>(c), 1);
    }
  }
  return true;
}

void ReleaseAllKeys() {
  // Keeps the toggle bits, so Caps Lock survives, and sends no messages.
  for (auto& k : keyState) k.store(static_cast<BYTE>(k.load() & 0x01));
}

namespace {

// The button's release after a press. A press that destroyed or hid its window (a double click that closed a
// dialog) was carried out all the same: with nothing under the point, the button is let go with nothing to tell.
bool Release(HWND window, POINT point, MouseButton button) {
  if (MouseEvent(window, point, MouseAction::kUp, button)) return true;
  if (IsWindow(window) && IsWindowVisible(window)) return false;
  SetKeyDown(ButtonKey(button), false);
  return true;
}

}  // namespace

bool Click(HWND window, POINT point, MouseButton button, unsigned modifiers) {
  // Modifiers are only recorded in the key state here; unlike in PressKey, no key messages are
  // sent.
  if (modifiers & kControl) SetKeyDown(VK_CONTROL, true);
  if (modifiers & kShift) SetKeyDown(VK_SHIFT, true);
  bool ok = MouseEvent(window, point, MouseAction::kMove, button) &&
            MouseEvent(window, point, MouseAction::kDown, button) && Release(window, point, button);
  // A failed step may leave the button recorded as down, and later events would then report it as
  // held.
  if (!ok) SetKeyDown(ButtonKey(button), false);
  if (modifiers & kShift) SetKeyDown(VK_SHIFT, false);
  if (modifiers & kControl) SetKeyDown(VK_CONTROL, false);
  return ok;
}

bool DoubleClick(HWND window, POINT point, MouseButton button, unsigned modifiers) {
  if (modifiers & kControl) SetKeyDown(VK_CONTROL, true);
  if (modifiers & kShift) SetKeyDown(VK_SHIFT, true);
  // Sends move, press, release, second press, release. The first release uses MouseEvent, so a
  // window that closes after one click, with nothing beneath it, makes the double click fail; only
  // the last release tolerates that.
  bool ok = MouseEvent(window, point, MouseAction::kMove, button) &&
            MouseEvent(window, point, MouseAction::kDown, button) &&
            MouseEvent(window, point, MouseAction::kUp, button) &&
            MouseEvent(window, point, MouseAction::kDoubleDown, button) && Release(window, point, button);
  if (!ok) SetKeyDown(ButtonKey(button), false);
  if (modifiers & kShift) SetKeyDown(VK_SHIFT, false);
  if (modifiers & kControl) SetKeyDown(VK_CONTROL, false);
  return ok;
}

bool Drag(HWND window, POINT from, POINT to, MouseButton button, unsigned modifiers, int steps) {
  if (steps < 1) steps = 1;
  if (modifiers & kControl) SetKeyDown(VK_CONTROL, true);
  if (modifiers & kShift) SetKeyDown(VK_SHIFT, true);
  bool ok = MouseEvent(window, from, MouseAction::kMove, button) &&
            MouseEvent(window, from, MouseAction::kDown, button);
  for (int i = 1; ok && i <= steps; ++i) {
    // Multiplying before dividing keeps the path even and ends exactly on `to`: 0 to 10 in 4 steps
    // visits 2, 5, 7 and 10.
    POINT p{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps};
    ok = MouseEvent(window, p, MouseAction::kMove, button);
  }
  ok = ok && MouseEvent(window, to, MouseAction::kUp, button);
  if (!ok) SetKeyDown(ButtonKey(button), false);
  if (modifiers & kShift) SetKeyDown(VK_SHIFT, false);
  if (modifiers & kControl) SetKeyDown(VK_CONTROL, false);
  return ok;
}

bool MoveMouse(HWND window, POINT point, unsigned modifiers) {
  if (modifiers & kControl) SetKeyDown(VK_CONTROL, true);
  if (modifiers & kShift) SetKeyDown(VK_SHIFT, true);
  bool ok = MouseEvent(window, point, MouseAction::kMove, MouseButton::kLeft);
  if (modifiers & kShift) SetKeyDown(VK_SHIFT, false);
  if (modifiers & kControl) SetKeyDown(VK_CONTROL, false);
  return ok;
}

bool MouseDown(HWND window, POINT point, MouseButton button) {
  bool ok = MouseEvent(window, point, MouseAction::kMove, button) &&
            MouseEvent(window, point, MouseAction::kDown, button);
  // On success the button stays held until MouseUp; on failure it is let go here.
  if (!ok) SetKeyDown(ButtonKey(button), false);
  return ok;
}

bool MouseUp(HWND window, POINT point, MouseButton button) { return Release(window, point, button); }

bool TurnWheel(HWND window, POINT point, int delta, unsigned modifiers) {
  if (!Find(window)) return false;
  POINT screen = point;
  ClientToScreen(window, &screen);
  SetCursorPos(screen.x, screen.y);
  // The wheel goes to the key target first, and to the window under the pointer only when there is
  // none.
  HWND target = KeyTarget();
  if (!target) target = WindowFromPoint(screen);
  if (!target) return false;
  if (modifiers & kControl) SetKeyDown(VK_CONTROL, true);
  if (modifiers & kShift) SetKeyDown(VK_SHIFT, true);
  // Posted while the modifiers are recorded as held, so MouseKeys includes them. The delta keeps
  // its sign as 16 bits in the high word: -120 travels as 0xFF88.
  PostAndPump(target, WM_MOUSEWHEEL,
              MAKEWPARAM(static_cast<WORD>(MouseKeys()), static_cast<WORD>(static_cast<short>(delta))),
              MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
  if (modifiers & kShift) SetKeyDown(VK_SHIFT, false);
  if (modifiers & kControl) SetKeyDown(VK_CONTROL, false);
  return true;
}

POINT CenterOf(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  // A client rectangle starts at 0,0, so right and bottom are its width and height; a width of 101
  // gives x 50.
  return {r.right / 2, r.bottom / 2};
}

}  // namespace qor::win::input
