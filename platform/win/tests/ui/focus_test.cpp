// Focus, activation and mouse capture.
#include <vector>

#include "support/message_log.h"
#include "ui_fixture.h"
#include "win/input.h"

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
  // SetFocus returns the window that had the focus before, here and with the null window below.
  EXPECT_EQ(SetFocus(b), a);
  EXPECT_EQ(GetFocus(), b);
  // Each message names the other side in wParam: the loser is told who gains the focus, the gainer
  // who lost it.
  const MessageRow expected[] = {
      {WM_KILLFOCUS, kSent | kWParam, reinterpret_cast<WPARAM>(b)},
      {WM_SETFOCUS, kSent | kParent | kWParam, reinterpret_cast<WPARAM>(a)},
  };
  EXPECT_MESSAGES(log, expected);
  // Empties the log so that the next comparison sees only the message caused by removing the
  // focus.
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
  // The window created last is the active one; without this start the focus change would have no
  // activation to move.
  ASSERT_EQ(GetActiveWindow(), second);
  MessageLog log;
  log.Watch(second);
  log.Watch(first, MessageLog::Role::kParent);
  log.Ignore({WM_ACTIVATEAPP});
  SetFocus(child);
  EXPECT_EQ(GetActiveWindow(), first);
  EXPECT_EQ(GetFocus(), child);
  // The window losing the activation is told completely before the one gaining it, and each
  // WM_ACTIVATE names the other window in lParam. Rows without kParent belong to "second". The
  // child is not watched, so its own WM_SETFOCUS is missing from the list.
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
  // The focus sits two levels down, so that disabling or destroying "a" acts on an ancestor of the
  // focused window and not on the window itself.
  HWND inner = MakeChild(a, 2);
  SetFocus(inner);
  EnableWindow(a, FALSE);  // disabling an ancestor of the focus
  EXPECT_EQ(GetFocus(), nullptr);
  // Enabling the ancestor again does not bring the focus back, so the next step sets it anew.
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
  // The owner is not the window created just before the pop-up. Activation going back to "owner"
  // therefore shows that ownership decides, not the order of creation.
  HWND popup = MakeTop("popup", WS_POPUP | WS_VISIBLE, owner);
  ASSERT_EQ(GetActiveWindow(), popup);
  DestroyWindow(popup);
  EXPECT_EQ(GetActiveWindow(), owner);
  // With no owner to fall back on, the activation goes to the remaining top-level window, and to
  // none once that is gone too.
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
  // Only the window losing the capture is told, with the new holder in lParam, or 0 after
  // ReleaseCapture. The first SetCapture took it from nobody and so adds no row.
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
  // The hook procedure must be a plain function pointer, so the lambda cannot capture; a static
  // variable is reachable without one.
  static HWND refused;
  refused = b;
  HHOOK hook = SetWindowsHookExA(
      WH_CBT,
      [](int code, WPARAM wParam, LPARAM) -> LRESULT {
        // A non-zero result refuses the change. Other hook codes and other windows get 0 and go
        // ahead.
        return code == HCBT_SETFOCUS && reinterpret_cast<HWND>(wParam) == refused;
      },
      nullptr, 0);
  SetFocus(b);
  EXPECT_EQ(GetFocus(), a);
  // Once the hook is gone the same call succeeds, which shows that the hook alone had refused it.
  UnhookWindowsHookEx(hook);
  SetFocus(b);
  EXPECT_EQ(GetFocus(), b);
}

// WS_POPUP together with WS_CHILD: Windows makes a top-level pop-up owned by the parent's top-level window.
TEST_F(FocusTest, APopupWithTheChildStyleIsATopLevelWindowOwnedByTheParentsTopLevelWindow) {
  HWND top = MakeTop();
  SetWindowPos(top, nullptr, 200, 150, 400, 300, SWP_NOZORDER);
  HWND list = MakeChild(top, 1, WS_CHILD | WS_VISIBLE, kTestClass, "", {10, 10, 200, 100});
  constexpr DWORD kPopupChild = WS_POPUP | WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER;
  // The position is passed as screen coordinates. Counted from the list's client area it would end
  // up at 510, 410 or beyond, as the top-level window is at 200, 150 and the list at 10, 10 within
  // it.
  HWND popup = CreateWindowExA(0, kTestClass, "", kPopupChild, 300, 250, 80, 60, list, nullptr, nullptr, nullptr);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(GetAncestor(popup, GA_PARENT), GetDesktopWindow()) << "no child of the list";
  EXPECT_EQ(GetWindow(popup, GW_OWNER), top) << "owned by the list's top-level window";
  EXPECT_EQ(GetParent(popup), top) << "GetParent answers a pop-up's owner";
  EXPECT_EQ(GetAncestor(popup, GA_ROOT), popup);
  EXPECT_FALSE(IsChild(list, popup));
  // The style keeps both bits as they were passed, so WS_CHILD in the style does not prove that a
  // window is a child; its ancestor does.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(popup, GWL_STYLE)) & (WS_POPUP | WS_CHILD), WS_POPUP | WS_CHILD);
  RECT placed{};
  GetWindowRect(popup, &placed);
  EXPECT_EQ(placed.left, 300) << "screen coordinates, not the list's";
  EXPECT_EQ(placed.top, 250);
  // Destroying the owner takes its pop-ups along.
  DestroyWindow(top);
  EXPECT_FALSE(IsWindow(popup));
}

// A grid's drop list lent to a pop-up: re-parented into the top-level pop-up it is the pop-up's child, placed in its
// client area; handed back it is the grid's child again.
TEST_F(FocusTest, AChildLentToAPopupAndHandedBackChangesItsParentBothWays) {
  HWND top = MakeTop();
  SetWindowPos(top, nullptr, 100, 100, 400, 300, SWP_NOZORDER);
  HWND grid = MakeChild(top, 1, WS_CHILD | WS_VISIBLE, kTestClass, "", {10, 10, 300, 200});
  HWND list = MakeChild(grid, 4, WS_CHILD, "LISTBOX", "", {20, 40, 120, 140});
  // Created empty and hidden; it gets its place and size only when the list is lent to it.
  HWND popup = CreateWindowExA(0, kTestClass, "", WS_POPUP | WS_CHILD, 0, 0, 0, 0, grid, nullptr, nullptr, nullptr);
  ASSERT_NE(popup, nullptr);
  // The list's place has to be read while it is still the grid's child, because the pop-up is put
  // at exactly that spot on the screen.
  RECT screen{};
  GetWindowRect(list, &screen);
  SetWindowPos(popup, HWND_TOPMOST, screen.left, screen.top, screen.right - screen.left, screen.bottom - screen.top,
               SWP_SHOWWINDOW);
  // SetParent returns the previous parent, which is how both directions are checked.
  EXPECT_EQ(SetParent(list, popup), grid);
  // Positions now count from the pop-up's client area. The pop-up has no border, so 0, 0 is its
  // corner and the list covers the same spot as before. SWP_NOSIZE keeps the zero width and height
  // from being applied.
  SetWindowPos(list, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
  EXPECT_TRUE(IsChild(popup, list));
  EXPECT_FALSE(IsChild(grid, list));
  EXPECT_EQ(GetAncestor(list, GA_ROOT), popup);
  RECT lent{};
  GetWindowRect(list, &lent);
  EXPECT_EQ(lent.left, screen.left) << "the pop-up stands where the list stood";
  EXPECT_EQ(lent.bottom - lent.top, 100);

  // The list must go back before the pop-up is destroyed, because DestroyWindow takes the children
  // along.
  EXPECT_EQ(SetParent(list, grid), popup);
  ShowWindow(list, SW_HIDE);
  EXPECT_TRUE(IsChild(grid, list));
  EXPECT_EQ(GetAncestor(list, GA_ROOT), top);
  DestroyWindow(popup);
  EXPECT_TRUE(IsWindow(list)) << "handed back before the pop-up went";
}

// A click on another window moves the activation: the pop-up that had it hears WM_NCACTIVATE and WM_ACTIVATE
// (WA_INACTIVE), the clicked window's top-level window gets them with WA_CLICKACTIVE.
TEST_F(FocusTest, AClickOnAnotherWindowDeactivatesThePopupAndActivatesThatWindowByClick) {
  HWND top = MakeTop();
  HWND button = MakeChild(top, 2, WS_CHILD | WS_VISIBLE, kTestClass, "", {10, 150, 70, 170});
  HWND popup = CreateWindowExA(0, kTestClass, "", WS_POPUP | WS_CHILD | WS_VISIBLE, 400, 400, 80, 60, top, nullptr,
                               nullptr, nullptr);
  ASSERT_EQ(GetActiveWindow(), popup) << "showing a pop-up activates it";
  MessageLog log;
  log.Watch(popup);
  log.Watch(top, MessageLog::Role::kParent);
  log.IgnoreHousekeeping();
  // Drops the focus and position messages that come with a change of activation, so that only the
  // activation itself is compared.
  log.Ignore({WM_ACTIVATEAPP, WM_KILLFOCUS, WM_SETFOCUS, WM_PARENTNOTIFY, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED});
  ASSERT_TRUE(win::input::Click(button, {5, 5}));
  // The pop-up, watched without kParent, is told first. The messages name the top-level window on
  // the other side, not the clicked button.
  const MessageRow expected[] = {
      {WM_NCACTIVATE, kSent | kWParam | kLParam, FALSE, reinterpret_cast<LPARAM>(top)},
      {WM_ACTIVATE, kSent | kWParam | kLParam, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(top)},
      {WM_NCACTIVATE, kSent | kParent | kWParam | kLParam, TRUE, reinterpret_cast<LPARAM>(popup)},
      {WM_ACTIVATE, kSent | kParent | kWParam | kLParam, MAKEWPARAM(WA_CLICKACTIVE, 0),
       reinterpret_cast<LPARAM>(popup)},
  };
  EXPECT_MESSAGES(log, expected);
  EXPECT_EQ(GetActiveWindow(), top);
}

// A floating value list (the pop-up list of a grid cell) closes itself on losing the activation; a click on
// another control of the dialog is enough.
TEST_F(FocusTest, AGridStylePopupListClosesWhenTheUserClicksAnotherControl) {
  HWND top = MakeTop();
  HWND grid = MakeChild(top, 1, WS_CHILD | WS_VISIBLE, kTestClass, "", {10, 10, 200, 100});
  HWND other = MakeChild(top, 2, WS_CHILD | WS_VISIBLE, kTestClass, "", {10, 150, 70, 170});
  // Static, so the handler needs no capture. It outlives the test body and is therefore set to
  // null again at the start.
  static HWND popup;
  popup = nullptr;
  SetTestHandler([](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    // While the pop-up is being created the variable is still null, so nothing matches. The window
    // is created hidden and shown later, when its handle is already known here.
    if (hwnd == popup && message == WM_ACTIVATE && LOWORD(wParam) == WA_INACTIVE) {
      DestroyWindow(hwnd);
      // Returning 0 ends the handling here; the window no longer exists, and nothing more should
      // be done with its message.
      return 0;
    }
    return std::nullopt;
  });
  // The pop-up's position is given in screen coordinates, so the grid's screen rectangle is the
  // base for the offset of 20, 30.
  RECT cell{};
  GetWindowRect(grid, &cell);
  popup = CreateWindowExA(0, kTestClass, "", WS_POPUP | WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER, cell.left + 20,
                          cell.top + 30, 100, 60, grid, nullptr, nullptr, nullptr);
  ASSERT_NE(popup, nullptr);
  HWND values = MakeChild(popup, 3, WS_CHILD | WS_VISIBLE, "LISTBOX", "", {0, 0, 100, 60});
  ShowWindow(popup, SW_SHOW);
  // Puts the focus inside the pop-up, as in real use, so that closing it removes the focused
  // window along with its parent.
  SetFocus(values);
  ASSERT_EQ(GetActiveWindow(), popup);
  ASSERT_EQ(GetFocus(), values);

  ASSERT_TRUE(win::input::Click(other, {5, 5}));
  EXPECT_FALSE(IsWindow(popup)) << "the list closed on losing the activation";
  EXPECT_EQ(GetActiveWindow(), top);
  // The list that had the focus went with the pop-up. The focus passes to the newly active
  // top-level window, not to the clicked control.
  EXPECT_EQ(GetFocus(), top);
  SetTestHandler(nullptr);
}

}  // namespace
}  // namespace qor::test
