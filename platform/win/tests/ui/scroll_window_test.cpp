// Scrolling a window's contents (ScrollWindow, ScrollWindowEx) and the wheel setting of SystemParametersInfoA.
#include <vector>

#include "ui_fixture.h"
#include "win/metrics.h"
#include "win/scroll_window.h"

namespace qor::test {
namespace {

// Checks what scrolling does to a window's children and update area, and which uncovered strip it
// reports. Each fixture test starts from a 300 x 200 popup with one child near the top, one lower
// down and an empty update area, so what Update() returns stems from the test's own calls.
// ChildRect() and Update() both answer in the parent's client coordinates and can be compared with
// plain literals. The wheel test needs no window, but it changes a system setting and puts it back
// at the end.
class ScrollWindowTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // A popup without border or caption has a client area as large as the window, so the 300 x 200
    // set next is also the scrolled area.
    top_ = MakeTop("scrolled", WS_POPUP | WS_VISIBLE);
    SetWindowPos(top_, nullptr, 0, 0, 300, 200, SWP_NOZORDER);
    a_ = MakeChild(top_, 1, WS_CHILD | WS_VISIBLE, kTestClass, "", {10, 10, 60, 30});
    b_ = MakeChild(top_, 2, WS_CHILD | WS_VISIBLE, kTestClass, "", {100, 150, 150, 170});
    // Making and showing the windows may leave an update area behind. It would be joined to the
    // strips the tests expect.
    ValidateRect(top_, nullptr);
  }
  RECT ChildRect(HWND child) const {
    RECT r{};
    GetWindowRect(child, &r);
    // The rectangle is converted as two points, from the screen (nullptr) to the client area of
    // top_.
    MapWindowPoints(nullptr, top_, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  RECT Update() const {
    RECT r{};
    // Reading does not validate the area, so a test may look at it between two scrolls.
    GetUpdateRect(top_, &r, FALSE);
    return r;
  }

  HWND top_ = nullptr;
  HWND a_ = nullptr;
  HWND b_ = nullptr;
};

bool Same(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

TEST_F(ScrollWindowTest, ScrollWindowMovesEveryChildAndInvalidatesTheUncoveredStrip) {
  ASSERT_TRUE(ScrollWindow(top_, 0, -60, nullptr, nullptr));
  EXPECT_TRUE(Same(ChildRect(a_), RECT{10, -50, 60, -30}));
  EXPECT_TRUE(Same(ChildRect(b_), RECT{100, 90, 150, 110}));
  EXPECT_TRUE(Same(Update(), RECT{0, 140, 300, 200})) << "the strip at the bottom";
  // The area left by the first scroll, {0, 140, 300, 200}, moves 25 to the right and is cut at
  // 300. Joined with the new strip {0, 0, 25, 200}, its bounding box is the whole client area.
  ASSERT_TRUE(ScrollWindow(top_, 25, 0, nullptr, nullptr));
  EXPECT_TRUE(Same(ChildRect(a_), RECT{35, -50, 85, -30}));
  EXPECT_TRUE(Same(Update(), RECT{0, 0, 300, 200})) << "the moved strip and the new one on the left, bounded";
}

TEST_F(ScrollWindowTest, TheUpdateAreaMovesWithTheContents) {
  RECT dirty{20, 40, 60, 80};
  InvalidateRect(top_, &dirty, FALSE);
  RECT strip{};
  // With no flags the strip is still reported through the rectangle but is not added to the update
  // area. The dirty part just moves down by 30: 40..80 becomes 70..110.
  EXPECT_EQ(ScrollWindowEx(top_, 0, 30, nullptr, nullptr, nullptr, &strip, 0), SIMPLEREGION);
  EXPECT_TRUE(Same(strip, RECT{0, 0, 300, 30}));
  EXPECT_TRUE(Same(Update(), RECT{20, 70, 60, 110})) << "without SW_INVALIDATE only the old area moves";
  EXPECT_TRUE(Same(ChildRect(a_), RECT{10, 10, 60, 30})) << "children stay without SW_SCROLLCHILDREN";
}

TEST_F(ScrollWindowTest, AScrollRectangleMovesOnlyTheChildrenInItAndReportsTheStrip) {
  // The lower half: a_ at 10..30 lies outside and stays, b_ at 150..170 lies inside and moves from
  // 100 to 60.
  const RECT area{0, 100, 300, 200};
  // The region must exist before the call, which replaces its contents; it stays the caller's to
  // delete.
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  RECT strip{};
  EXPECT_EQ(ScrollWindowEx(top_, -40, 0, &area, nullptr, region, &strip, SW_SCROLLCHILDREN | SW_INVALIDATE),
            SIMPLEREGION);
  EXPECT_TRUE(Same(ChildRect(a_), RECT{10, 10, 60, 30}));
  EXPECT_TRUE(Same(ChildRect(b_), RECT{60, 150, 110, 170}));
  EXPECT_TRUE(Same(strip, RECT{260, 100, 300, 200}));
  RECT box{};
  EXPECT_EQ(GetRgnBox(region, &box), SIMPLEREGION);
  EXPECT_TRUE(Same(box, strip));
  EXPECT_TRUE(Same(Update(), strip));
  DeleteObject(region);
  // A scroll by nothing uncovers nothing, even with SW_INVALIDATE.
  EXPECT_EQ(ScrollWindowEx(top_, 0, 0, nullptr, nullptr, nullptr, &strip, SW_INVALIDATE), NULLREGION);
  EXPECT_EQ(ScrollWindowEx(nullptr, 0, 10, nullptr, nullptr, nullptr, nullptr, 0), ERROR);
}

TEST_F(ScrollWindowTest, TheClipRectangleLimitsTheStrip) {
  const RECT clip{0, 0, 300, 100};
  RECT strip{};
  // Moving up by 50 uncovers 150..200, below the clip's end at 100. Moving down uncovers 0..50,
  // which lies inside it.
  EXPECT_EQ(ScrollWindowEx(top_, 0, -50, nullptr, &clip, nullptr, &strip, SW_INVALIDATE), NULLREGION)
      << "the strip at the bottom lies outside the clip";
  EXPECT_TRUE(IsRectEmpty(&strip));
  EXPECT_EQ(ScrollWindowEx(top_, 0, 50, nullptr, &clip, nullptr, &strip, SW_INVALIDATE), SIMPLEREGION);
  EXPECT_TRUE(Same(strip, RECT{0, 0, 300, 50}));
}

TEST(WheelSetting, ThreeLinesUntilSetAndAPagePerNotchOnRequest) {
  UINT lines = 0;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
  EXPECT_EQ(lines, 3u);
  // The new value travels in the second argument, while the getter writes through the pointer in
  // the third.
  ASSERT_TRUE(SystemParametersInfoA(SPI_SETWHEELSCROLLLINES, WHEEL_PAGESCROLL, nullptr, 0));
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
  EXPECT_EQ(lines, WHEEL_PAGESCROLL);
  // The setting outlives this test, so the 3 expected at the start is restored for whatever runs
  // later.
  ASSERT_TRUE(SystemParametersInfoA(SPI_SETWHEELSCROLLLINES, 3, nullptr, 0));
  // The getter fails without a place to write to, and an action it does not know fails even with
  // one.
  EXPECT_FALSE(SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, nullptr, 0));
  EXPECT_FALSE(SystemParametersInfoA(0x1234, 0, &lines, 0));
}

}  // namespace
}  // namespace qor::test
