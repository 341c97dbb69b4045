// Keyboard and mouse input, made by tests and the UI driver in place of a person.
//
// Each helper posts the messages a real device would make to the window the system would route them to, and
// pumps them one at a time (qor::win::PumpOne: the pre-translate hook, dialog navigation, TranslateMessage,
// DispatchMessageA), together with what they cause (WM_CHAR from TranslateMessage, posted commands). The key
// state that GetKeyState answers while a message is handled is the state at that message: a key pressed with Shift
// is WM_KEYDOWN Shift, WM_KEYDOWN key, WM_CHAR, WM_KEYUP key, WM_KEYUP Shift.
//
// Keys go to the focus window, or to the active window when nothing has the focus. Mouse messages go to the
// capture window if there is one, else to the deepest visible and enabled window under the point (looking through
// windows that answer HTTRANSPARENT); before each, WM_NCHITTEST and WM_SETCURSOR are sent, and a button pressed
// over a window whose top-level window is not active sends WM_MOUSEACTIVATE first and activates it unless the
// answer says not to. A second press of a double click becomes WM_LBUTTONDBLCLK (R, M) only for a window whose
// class has CS_DBLCLKS. The wheel goes to the focus window.
//
// Not done: key repeat, dead keys, layouts other than US, non-client mouse actions (moving and sizing by the frame).
#pragma once

#include <string_view>

#include "win/types.h"

// The high bit tells that the key is down, the low bit that a toggle key (Caps Lock) is on.
SHORT GetKeyState(int virtualKey);
SHORT GetAsyncKeyState(int virtualKey);
BOOL GetKeyboardState(BYTE* keyState);
// The virtual key and shift state (high byte: 1 Shift, 2 Ctrl, 4 Alt) that type a character on the US layout;
// -1 when none does.
SHORT VkKeyScanA(CHAR c);
BOOL GetCursorPos(LPPOINT point);
BOOL SetCursorPos(int x, int y);
UINT GetDoubleClickTime();

namespace qor::win::input {

constexpr unsigned kShift = 1;
constexpr unsigned kControl = 2;
constexpr unsigned kAlt = 4;

enum class MouseButton { kLeft, kRight, kMiddle };

// Presses and releases a key with the given modifiers held. False when no window takes keys.
bool PressKey(UINT virtualKey, unsigned modifiers = 0);
// Presses or releases one key; the key stays down until released.
bool KeyDown(UINT virtualKey);
bool KeyUp(UINT virtualKey);
// Types each character: by its key on the US layout (with Shift as needed) when it has one, else as a WM_CHAR of
// its own (Windows-1250 letters).
bool TypeText(std::string_view text);
// Releases every key the helpers hold down.
void ReleaseAllKeys();

// Points are in the client area of `window` (which need not be the window that receives the messages).
bool Click(HWND window, POINT point, MouseButton button = MouseButton::kLeft, unsigned modifiers = 0);
bool DoubleClick(HWND window, POINT point, MouseButton button = MouseButton::kLeft, unsigned modifiers = 0);
// Press at `from`, move in `steps` equal moves to `to`, release.
bool Drag(HWND window, POINT from, POINT to, MouseButton button = MouseButton::kLeft, unsigned modifiers = 0,
          int steps = 4);
bool MoveMouse(HWND window, POINT point, unsigned modifiers = 0);
// Moves to the point and presses the button, which stays down (moves then carry it in their key flags) until
// MouseUp lets it go at a point; the keys held meanwhile are those of KeyDown.
bool MouseDown(HWND window, POINT point, MouseButton button = MouseButton::kLeft);
bool MouseUp(HWND window, POINT point, MouseButton button = MouseButton::kLeft);
// One wheel turn of `delta` (WHEEL_DELTA is one notch away from the user) with the cursor at the point.
bool TurnWheel(HWND window, POINT point, int delta, unsigned modifiers = 0);
// The centre of a window's client area, in its client coordinates.
POINT CenterOf(HWND window);

}  // namespace qor::win::input
