// The input helpers: key state while messages are handled, routing of mouse messages, double clicks, capture,
// activation by a click and the wheel.
#include <string>
#include <vector>

#include "support/message_log.h"
#include "ui_fixture.h"
#include "win/timer.h"
#include "win/ui_script.h"

namespace qor::test {
namespace {

using InputTest = UiTest;

// Checks that the key state changes in step with the messages, rather than showing the final state
// while earlier messages are handled.
TEST_F(InputTest, KeyStateIsTheStateAtEachMessage) {
  HWND w = MakeTop();
  SetFocus(w);
  std::vector<std::pair<UINT, bool>> shiftAt;  // message, Shift down while it was handled
  SetTestHandler([&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR)
      shiftAt.emplace_back(message, GetKeyState(VK_SHIFT) < 0);
    // The handler just observes; an empty optional passes the message on to the default handling.
    return std::nullopt;
  });
  // Five messages result: Shift down, B down, the character, B up and Shift up. Shift already
  // counts as down in its own key-down message and as up in its own key-up message.
  win::input::PressKey('B', win::input::kShift);
  std::vector<std::pair<UINT, bool>> expected = {
      {WM_KEYDOWN, true}, {WM_KEYDOWN, true}, {WM_CHAR, true}, {WM_KEYUP, true}, {WM_KEYUP, false}};
  EXPECT_EQ(shiftAt, expected);
  // The high bit means that the key is down, so a pressed key reads as a negative number and a
  // released one as 0 or more.
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  EXPECT_GE(GetAsyncKeyState('B'), 0);
  win::input::KeyDown(VK_CONTROL);
  EXPECT_LT(GetKeyState(VK_CONTROL), 0);
  EXPECT_LT(GetAsyncKeyState(VK_CONTROL), 0);
  // KeyDown leaves the key held, so it has to be released before the test goes on.
  win::input::ReleaseAllKeys();
  EXPECT_GE(GetKeyState(VK_CONTROL), 0);
  // Caps Lock toggles.
  win::input::PressKey(VK_CAPITAL);
  // The low bit holds the toggle state, apart from whether the key is down. The second press
  // clears it again.
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
  win::input::PressKey(VK_CAPITAL);
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 0);
}

TEST_F(InputTest, KeysGoToTheFocusOrElseTheActiveWindowAndNowhereWithout) {
  // No window exists yet, so the key has no receiver and the helper reports false.
  EXPECT_FALSE(win::input::PressKey('A'));
  HWND w = MakeTop();
  HWND child = MakeChild(w, 1);
  MessageLog log;
  log.Watch(w);
  // The role is used here as a mark that tells the child's entries from the top window's.
  log.Watch(child, MessageLog::Role::kParent);
  // Without a focus window the key goes to the active window, which is the first entry expected
  // below.
  SetFocus(nullptr);
  win::input::PressKey('A');
  SetFocus(child);
  win::input::PressKey('A');
  ASSERT_EQ(log.Only(WM_CHAR).size(), 2u);
  EXPECT_FALSE(log.Only(WM_CHAR)[0].parent);
  EXPECT_TRUE(log.Only(WM_CHAR)[1].parent);
}

TEST_F(InputTest, TypingUsesKeysWhereTheyExistAndPlainCharactersElsewhere) {
  HWND w = MakeTop();
  SetFocus(w);
  std::string typed;
  int keyDowns = 0;
  SetTestHandler([&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_CHAR) typed += static_cast<char>(wParam);
    // Z and ? need Shift, whose own key-down messages would add two to the count.
    if (message == WM_KEYDOWN && wParam != VK_SHIFT) ++keyDowns;
    return std::nullopt;
  });
  win::input::TypeText("aZ1? \x9A");  // the last is a Windows-1250 letter with no US key
  EXPECT_EQ(typed, "aZ1? \x9A");
  // One each for a, Z, 1, ? and the blank. The last letter has no key and arrives as a bare
  // character message.
  EXPECT_EQ(keyDowns, 5);
  // The low byte is the virtual key and 0x100 says that Shift is needed. A character without a key
  // gives -1.
  EXPECT_EQ(VkKeyScanA('?'), static_cast<SHORT>(0x100 | VK_OEM_2));
  EXPECT_EQ(VkKeyScanA('\x9A'), -1);
}

TEST_F(InputTest, ClicksGoToTheDeepestWindowUnderThePointWithClientCoordinates) {
  HWND top = MakeTop();
  HWND outer = MakeChild(top, 1, WS_CHILD | WS_VISIBLE, kTestClass, "", {10, 10, 210, 110});
  // A child's rectangle is relative to its parent, so this window begins at 10 + 20 = 30 in the
  // top window's client area.
  HWND inner = MakeChild(outer, 2, WS_CHILD | WS_VISIBLE, kTestClass, "", {20, 20, 70, 60});
  MessageLog log;
  log.Watch(inner);
  log.Watch(outer, MessageLog::Role::kParent);
  log.IgnoreHousekeeping();
  win::input::Click(top, {10 + 20 + 5, 10 + 20 + 6});  // the point is given in the top window's client area
  // The point 35,36 of the top window is 5,6 inside the inner one. The outer window is watched as
  // well, so a message that went to it would show as an extra row.
  const MessageRow expected[] = {
      {WM_LBUTTONDOWN, kPosted | kWParam | kLParam, MK_LBUTTON, MAKELPARAM(5, 6)},
      {WM_LBUTTONUP, kPosted | kLParam, 0, MAKELPARAM(5, 6)},
  };
  EXPECT_MESSAGES(log, expected);
  // The last message's screen point: the window at (100, 100), its sizing frame 4, its caption 23.
  EXPECT_EQ(GetMessagePos(), MAKELONG(100 + 4 + 35, 100 + 4 + 23 + 36));
}

TEST_F(InputTest, TheCaptureWindowGetsTheMouseWhereverItIs) {
  HWND top = MakeTop();
  HWND a = MakeChild(top, 1, WS_CHILD | WS_VISIBLE, kTestClass, "", {0, 0, 50, 50});
  HWND b = MakeChild(top, 2, WS_CHILD | WS_VISIBLE, kTestClass, "", {100, 0, 150, 50});
  MessageLog log;
  log.Watch(a);
  log.Watch(b, MessageLog::Role::kParent);
  log.IgnoreHousekeeping();
  SetCapture(a);
  // The point 10,10 in b is 110,10 in the top window. Since a begins at 0,0 it gets these same
  // numbers, though they lie outside its 50 pixels.
  win::input::Click(b, {10, 10});
  const MessageRow expected[] = {
      {WM_LBUTTONDOWN, kPosted | kLParam, 0, MAKELPARAM(110, 10)},  // in a's client coordinates
      {WM_LBUTTONUP, kPosted},
  };
  EXPECT_MESSAGES(log, expected);
}

TEST_F(InputTest, DoubleClicksNeedTheClassStyle) {
  WNDCLASSA wc{};
  // The class style stays 0, without CS_DBLCLKS, so a second press arrives as an ordinary
  // button-down message.
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "QorNoDoubleClicks";
  RegisterClassA(&wc);
  HWND top = MakeTop();
  HWND plain = MakeChild(top, 1, WS_CHILD | WS_VISIBLE, "QorNoDoubleClicks", "", {0, 0, 50, 50});
  HWND dbl = MakeChild(top, 2, WS_CHILD | WS_VISIBLE, kTestClass, "", {60, 0, 110, 50});
  MessageLog log;
  log.Watch(plain);
  log.Watch(dbl, MessageLog::Role::kParent);
  log.IgnoreHousekeeping();
  win::input::DoubleClick(plain, {5, 5});
  win::input::DoubleClick(dbl, {5, 5}, win::input::MouseButton::kRight);
  // The plain window sees two full clicks; for the other one the second press is replaced by the
  // double-click message.
  const MessageRow expected[] = {
      {WM_LBUTTONDOWN}, {WM_LBUTTONUP}, {WM_LBUTTONDOWN}, {WM_LBUTTONUP},
      {WM_RBUTTONDOWN, kParent}, {WM_RBUTTONUP, kParent}, {WM_RBUTTONDBLCLK, kParent}, {WM_RBUTTONUP, kParent},
  };
  EXPECT_MESSAGES(log, expected);
  // The window has to go first, because a class cannot be unregistered while one of its windows
  // exists.
  DestroyWindow(plain);
  UnregisterClassA("QorNoDoubleClicks", nullptr);
}

TEST_F(InputTest, APressThatHidesOrDestroysItsWindowStillCounts) {
  for (bool destroy : {false, true}) {
    HWND top = MakeTop();
    HWND child = MakeChild(top, 1);
    // Acts at the second press, while the helper still has the release of the button to do.
    SetTestHandler([&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (hwnd == child && message == WM_LBUTTONDBLCLK) {
        if (destroy) {
          DestroyWindow(top);
        } else {
          ShowWindow(top, SW_HIDE);
        }
      }
      return std::nullopt;
    });
    // The helper must report success and finish the gesture even when its target has vanished
    // halfway.
    EXPECT_TRUE(win::input::DoubleClick(child, {5, 5})) << destroy;
    EXPECT_EQ(IsWindow(child) != FALSE, !destroy);
    EXPECT_GE(GetAsyncKeyState(VK_LBUTTON), 0) << "the button is up again";
    // The handler refers to variables of this loop round, so it must be removed before they go out
    // of scope.
    SetTestHandler(nullptr);
    // In the other round the handler has destroyed the window already.
    if (!destroy) DestroyWindow(top);
  }
}

TEST_F(InputTest, AClickOnAnInactiveWindowActivatesItUnlessItSaysNo) {
  HWND first = MakeTop("first");
  // Created later, this window becomes the active one, which the click on the first needs as its
  // starting point.
  HWND second = CreateWindowExA(0, kTestClass, "second", WS_POPUP | WS_VISIBLE, 600, 100, 200, 100, nullptr,
                                nullptr, nullptr, nullptr);
  ASSERT_EQ(GetActiveWindow(), second);
  MessageLog log;
  log.Watch(first);
  log.Ignore({WM_SETCURSOR, WM_NCHITTEST, WM_MOUSEMOVE, WM_NCACTIVATE, WM_ACTIVATEAPP, WM_SETFOCUS, WM_PAINT,
              WM_ERASEBKGND});
  win::input::Click(first, {10, 10});
  EXPECT_EQ(GetActiveWindow(), first);
  // The window is asked and then activated before it sees the press.
  const MessageRow expected[] = {
      {WM_MOUSEACTIVATE, kSent | kWParam, reinterpret_cast<WPARAM>(first)},
      {WM_ACTIVATE, kSent | kWParam, MAKEWPARAM(WA_CLICKACTIVE, 0)},
      {WM_LBUTTONDOWN, kPosted},
      {WM_LBUTTONUP, kPosted},
  };
  EXPECT_MESSAGES(log, expected);

  SetTestHandler([&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // This answer refuses the activation and also drops the press that caused the question.
    if (hwnd == second && message == WM_MOUSEACTIVATE) return MA_NOACTIVATEANDEAT;
    return std::nullopt;
  });
  log.Watch(second, MessageLog::Role::kParent);
  log.Clear();
  win::input::Click(second, {10, 10});
  EXPECT_EQ(GetActiveWindow(), first);
  EXPECT_TRUE(log.Only(WM_LBUTTONDOWN).empty());  // eaten
  // Only the press is swallowed; the release still arrives.
  EXPECT_EQ(log.Only(WM_LBUTTONUP).size(), 1u);
}

TEST_F(InputTest, TheWheelGoesToTheFocusAndUpTheParents) {
  HWND top = MakeTop();
  HWND child = MakeChild(top, 1);
  SetFocus(child);
  std::vector<WPARAM> wheels;
  SetTestHandler([&](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    // Records only what reaches the top window. The focus is on the child, so an entry here proves
    // that the message was passed up.
    if (hwnd == top && message == WM_MOUSEWHEEL) wheels.push_back(wParam);
    return std::nullopt;
  });
  win::input::TurnWheel(child, {1, 1}, -WHEEL_DELTA, win::input::kControl);
  ASSERT_EQ(wheels.size(), 1u);  // the child's default handling passed it up
  // The high word of wParam is the signed distance, the low word the keys held.
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheels[0]), -WHEEL_DELTA);
  EXPECT_EQ(GET_KEYSTATE_WPARAM(wheels[0]), MK_CONTROL);
}

TEST_F(InputTest, F1AsksForHelpUpTheParents) {
  HWND top = MakeTop();
  HWND child = MakeChild(top, 9);
  SetWindowContextHelpId(child, 123);
  SetFocus(child);
  HELPINFO seen{};
  SetTestHandler([&](HWND hwnd, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    if (hwnd == top && message == WM_HELP) {
      // The structure is copied because the pointer in lParam is good only while the message is
      // handled.
      seen = *reinterpret_cast<HELPINFO*>(lParam);
      return TRUE;
    }
    return std::nullopt;
  });
  win::input::PressKey(VK_F1);
  // The default handling passes the message up unchanged, so the parent still reads the child's
  // handle, id and help context.
  EXPECT_EQ(seen.hItemHandle, child);
  EXPECT_EQ(seen.iCtrlId, 9);
  EXPECT_EQ(seen.dwContextId, 123u);
}

// A held button is a gesture of several steps: the keys held meanwhile show in the moves' flags, and only `wait`
// lets time pass, so a timer runs exactly as often as the script waits.
TEST_F(InputTest, ScriptedPressMoveAndReleaseHoldTheButtonWhileKeysAndTimersCome) {
  HWND w = MakeTop("Gesture", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  SetFocus(w);
  std::vector<std::string> seen;
  SetTestHandler([&](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
    // Both coordinates are read as signed numbers; the flags are wParam itself, where 1 is the
    // left button and 8 is Ctrl.
    auto at = [&] {
      return " " + std::to_string(GET_X_LPARAM(lParam)) + "," + std::to_string(GET_Y_LPARAM(lParam)) + " flags " +
             std::to_string(wParam);
    };
    switch (message) {
      case WM_LBUTTONDOWN:
        seen.push_back("down" + at());
        SetCapture(hwnd);
        SetTimer(hwnd, 7, 100, nullptr);
        return 0;
      case WM_MOUSEMOVE:
        // Moves outside the gesture are left out, so the list holds just those made with the
        // button down.
        if (GetCapture() == hwnd) seen.push_back("move" + at());
        return 0;
      case WM_LBUTTONUP:
        seen.push_back("up" + at());
        // Without this the final wait of 300 would bring further timer entries.
        KillTimer(hwnd, 7);
        ReleaseCapture();
        return 0;
      case WM_KEYDOWN: seen.push_back("keydown " + std::to_string(wParam)); return 0;
      case WM_KEYUP: seen.push_back("keyup " + std::to_string(wParam)); return 0;
      case WM_TIMER: seen.push_back("timer " + std::to_string(wParam)); return 0;
      default: return std::nullopt;
    }
  });
  win::ScriptedDriver driver;
  ASSERT_TRUE(driver.AppendScript("press self 10 12\nwait 250\nkeydown ctrl\nmove self 30 40\nkeyup ctrl\n"
                                  "move self 31 41\nrelease self\nwait 300\n"));
  win::ScopedUiDriver scoped(driver);
  DWORD start = win::VirtualClockNow();
  // Idle carries the script forward and returns false when nothing is left to do.
  while (driver.Idle(nullptr)) {
  }
  // The two waits give 250 + 300; the keys and moves take no time. The timer of 100 therefore
  // fires twice, at 100 and 200, before the release at 250.
  EXPECT_EQ(win::VirtualClockNow() - start, 550u);
  EXPECT_EQ(seen, (std::vector<std::string>{"down 10,12 flags 1", "timer 7", "timer 7", "keydown 17",
                                            "move 30,40 flags 9", "keyup 17", "move 31,41 flags 1",
                                            "up 31,41 flags 0"}));
  EXPECT_GE(GetKeyState(VK_LBUTTON), 0);
  EXPECT_TRUE(driver.Errors().empty()) << driver.TranscriptText();
}

// Tests the parser alone, with no window. A bad step must make the whole script fail with a
// message that names the problem.
TEST(UiScriptParse, GestureStepsCheckTheirArguments) {
  struct Row {
    const char* text;
    const char* error;
  } rows[] = {
      {"press 1 5\n", "press takes 3 arguments"},
      {"move 1 a 5\n", "x and y must be numbers"},
      {"release\n", "release takes 1 arguments"},
      {"keydown ctrl+A\n", "keydown takes one key without modifiers"},
      {"keyup HYPER\n", "unknown key HYPER"},
  };
  for (const Row& r : rows) {
    win::UiScript script = win::ParseUiScript(r.text);
    EXPECT_FALSE(script.ok()) << r.text;
    EXPECT_EQ(script.error, r.error) << r.text;
  }
  // The accepted forms include a control number, self and focus as targets, and key names in
  // either case.
  EXPECT_TRUE(win::ParseUiScript("press 1 5 6\nmove self 0 0\nrelease focus\nkeydown ESC\nkeyup ctrl\n").ok());
}

}  // namespace
}  // namespace qor::test
