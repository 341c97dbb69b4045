// The cursor: its shape set and answered back, the display count, the clipping rectangle, and the class cursor
// the default window procedure sets when the mouse moves.
#include "ui_fixture.h"
#include "win/resource.h"

namespace qor::test {
namespace {

class CursorTest : public UiTest {
 protected:
  void TearDown() override {
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    ClipCursor(nullptr);
    UiTest::TearDown();
  }
};

TEST_F(CursorTest, SetCursorAnswersThePreviousShape) {
  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
  ASSERT_NE(arrow, nullptr);
  ASSERT_NE(wait, nullptr);
  HCURSOR before = GetCursor();  // read first: the order in which a call's arguments are evaluated is not fixed
  EXPECT_EQ(SetCursor(wait), before);
  EXPECT_EQ(GetCursor(), wait);
  EXPECT_EQ(SetCursor(nullptr), wait);
  EXPECT_EQ(GetCursor(), nullptr);
  EXPECT_EQ(SetCursor(arrow), nullptr);
}

TEST_F(CursorTest, TheDisplayCountRisesAndFalls) {
  int start = ShowCursor(TRUE) - 1;
  EXPECT_EQ(ShowCursor(FALSE), start);
  EXPECT_EQ(ShowCursor(FALSE), start - 1);
  EXPECT_EQ(ShowCursor(TRUE), start);
}

TEST_F(CursorTest, TheClippingRectangleIsKept) {
  RECT rect{};
  ASSERT_TRUE(GetClipCursor(&rect));
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.right, GetSystemMetrics(SM_CXSCREEN));  // free: the whole screen
  RECT box{10, 20, 300, 400};
  ASSERT_TRUE(ClipCursor(&box));
  ASSERT_TRUE(GetClipCursor(&rect));
  EXPECT_TRUE(EqualRect(&rect, &box));
  ClipCursor(nullptr);
  GetClipCursor(&rect);
  EXPECT_EQ(rect.bottom, GetSystemMetrics(SM_CYSCREEN));
}

TEST_F(CursorTest, TheMouseOverAWindowSetsItsClassCursor) {
  HCURSOR cross = LoadCursorA(nullptr, IDC_CROSS);
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hCursor = cross;
  wc.lpszClassName = "QorCrossCursor";
  ASSERT_NE(RegisterClassA(&wc), 0);
  HWND top = MakeTop("top");
  HWND child = CreateWindowExA(0, "QorCrossCursor", "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, top, nullptr, nullptr,
                               nullptr);
  SetCursor(nullptr);
  win::input::MoveMouse(child, {5, 5});
  EXPECT_EQ(GetCursor(), cross);
  // A parent that answers WM_SETCURSOR decides instead.
  HCURSOR hand = LoadCursorA(nullptr, IDC_HAND);
  SetTestHandler([hand](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message != WM_SETCURSOR) return std::nullopt;
    SetCursor(hand);
    return TRUE;
  });
  win::input::MoveMouse(child, {6, 6});
  EXPECT_EQ(GetCursor(), hand);
  DestroyWindow(top);
  UnregisterClassA("QorCrossCursor", nullptr);
}

}  // namespace
}  // namespace qor::test
