// Focus, activation and mouse capture.
#include <vector>

#include "support/message_log.h"
#include "ui_fixture.h"

namespace qor::test {
namespace {

using FocusTest = UiTest;

TEST_F(FocusTest, MovingTheFocusTellsTheOldWindowAndTheNewOne) {
  HWND top = MakeTop();
  HWND a = MakeChild(top, 1);
  HWND b = MakeChild(top, 2);
  SetFocus(a);
  MessageLog log;
  log.Watch(a);
  log.Watch(b, MessageLog::Role::kParent);  // the second role stands for the window gaining the focus
  EXPECT_EQ(SetFocus(b), a);
  EXPECT_EQ(GetFocus(), b);
  const MessageRow expected[] = {
      {WM_KILLFOCUS, kSent | kWParam, reinterpret_cast<WPARAM>(b)},
      {WM_SETFOCUS, kSent | kParent | kWParam, reinterpret_cast<WPARAM>(a)},
  };
  EXPECT_MESSAGES(log, expected);
  log.Clear();
  EXPECT_EQ(SetFocus(nullptr), b);
  const MessageRow removed[] = {{WM_KILLFOCUS, kSent | kParent | kWParam, 0}};
  EXPECT_MESSAGES(log, removed);
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(FocusTest, FocusingAWindowActivatesItsTopLevelWindowFirst) {
  HWND first = MakeTop("first");
  HWND second = MakeTop("second");
  HWND child = MakeChild(first, 1);
  ASSERT_EQ(GetActiveWindow(), second);
  MessageLog log;
  log.Watch(second);
  log.Watch(first, MessageLog::Role::kParent);
  log.Ignore({WM_ACTIVATEAPP});
  SetFocus(child);
  EXPECT_EQ(GetActiveWindow(), first);
  EXPECT_EQ(GetFocus(), child);
  const MessageRow expected[] = {
      {WM_NCACTIVATE, kSent | kWParam, FALSE},
      {WM_ACTIVATE, kSent | kWParam | kLParam, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(first)},
      {WM_NCACTIVATE, kSent | kParent | kWParam, TRUE},
      {WM_ACTIVATE, kSent | kParent | kWParam | kLParam, MAKEWPARAM(WA_ACTIVE, 0), reinterpret_cast<LPARAM>(second)},
      // The default handling of WM_ACTIVATE gives the window the focus, which then moves on to the child.
      {WM_KILLFOCUS, kSent},
      {WM_SETFOCUS, kSent | kParent},
      {WM_KILLFOCUS, kSent | kParent | kWParam, reinterpret_cast<WPARAM>(child)},
  };
  EXPECT_MESSAGES(log, expected);
}

TEST_F(FocusTest, DisablingHidingAndDestroyingTakeTheFocusAway) {
  HWND top = MakeTop();
  HWND a = MakeChild(top, 1);
  HWND inner = MakeChild(a, 2);
  SetFocus(inner);
  EnableWindow(a, FALSE);  // disabling an ancestor of the focus
  EXPECT_EQ(GetFocus(), nullptr);
  EnableWindow(a, TRUE);

  SetFocus(inner);
  ShowWindow(inner, SW_HIDE);  // hiding gives the focus to the parent
  EXPECT_EQ(GetFocus(), a);

  ShowWindow(inner, SW_SHOW);
  SetFocus(inner);
  DestroyWindow(a);  // destroying the focus's ancestor gives it to that window's parent
  EXPECT_EQ(GetFocus(), top);
}

TEST_F(FocusTest, DestroyingTheActiveWindowActivatesItsOwner) {
  HWND owner = MakeTop("owner");
  HWND other = MakeTop("other");
  HWND popup = MakeTop("popup", WS_POPUP | WS_VISIBLE, owner);
  ASSERT_EQ(GetActiveWindow(), popup);
  DestroyWindow(popup);
  EXPECT_EQ(GetActiveWindow(), owner);
  DestroyWindow(owner);
  EXPECT_EQ(GetActiveWindow(), other);
  DestroyWindow(other);
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(FocusTest, CaptureChangesAreAnnounced) {
  HWND top = MakeTop();
  HWND a = MakeChild(top, 1);
  HWND b = MakeChild(top, 2);
  MessageLog log;
  log.Watch(a);
  log.Watch(b, MessageLog::Role::kParent);
  EXPECT_EQ(SetCapture(a), nullptr);
  EXPECT_EQ(SetCapture(b), a);
  EXPECT_EQ(GetCapture(), b);
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), nullptr);
  const MessageRow expected[] = {
      {WM_CAPTURECHANGED, kSent | kLParam, 0, reinterpret_cast<LPARAM>(b)},
      {WM_CAPTURECHANGED, kSent | kParent | kLParam, 0, 0},
  };
  EXPECT_MESSAGES(log, expected);
}

TEST_F(FocusTest, TheCbtHookCanRefuseAFocusChange) {
  HWND top = MakeTop();
  HWND a = MakeChild(top, 1);
  HWND b = MakeChild(top, 2);
  SetFocus(a);
  static HWND refused;
  refused = b;
  HHOOK hook = SetWindowsHookExA(
      WH_CBT,
      [](int code, WPARAM wParam, LPARAM) -> LRESULT {
        return code == HCBT_SETFOCUS && reinterpret_cast<HWND>(wParam) == refused;
      },
      nullptr, 0);
  SetFocus(b);
  EXPECT_EQ(GetFocus(), a);
  UnhookWindowsHookEx(hook);
  SetFocus(b);
  EXPECT_EQ(GetFocus(), b);
}

}  // namespace
}  // namespace qor::test
