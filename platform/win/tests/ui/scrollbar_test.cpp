// Scroll bars: what the setters keep (clamping), a window's bars shown and hidden with the range, and the requests
// the control and a window's bar make from the mouse and the keys.
#include <string>
#include <vector>

#include "ui_fixture.h"

namespace qor::test {
namespace {

// Checks the numbers a scroll bar keeps and the requests it sends when clicked, dragged or driven
// by keys. A handler installed before the parent is made records each WM_VSCROLL and WM_HSCROLL in
// requests_, and Codes() reduces them to the sequence of codes for comparison. The handler does
// not move the bar in answer, so the position stays where the test set it. Tests work on a bar
// control, made with MakeBar(), or on the bars in a window's own frame, where the window itself
// gets the requests.
class ScrollBarTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The parent (and a window with its own bars) records the scroll requests it gets.
    SetTestHandler([this](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
      if (message == WM_VSCROLL || message == WM_HSCROLL) {
        // The low word of wParam is the code and the high word the position, so a recorded
        // position has just 16 bits. lParam holds the control's handle and is null for a window's
        // own bar.
        requests_.push_back({hwnd, message, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
        return 0;
      }
      // Messages other than the two scroll requests are left unanswered here.
      return std::nullopt;
    });
    parent_ = MakeTop("parent");
  }
  struct Request {
    HWND to;
    UINT message;
    WORD code;
    WORD pos;
    HWND from;
  };
  std::vector<WORD> Codes() const {
    std::vector<WORD> codes;
    for (const Request& r : requests_) codes.push_back(r.code);
    return codes;
  }
  // A vertical bar 16 x 200: arrows of SM_CYVSCROLL at both ends.
  HWND MakeBar(DWORD style = SBS_VERT | WS_TABSTOP) {
    // A style passed in replaces the default entirely, WS_TABSTOP included, so a caller that needs
    // the tab stop must name it again.
    return MakeChild(parent_, 300, WS_CHILD | WS_VISIBLE | style, "SCROLLBAR", "", {10, 10, 26, 210});
  }
  std::vector<Request> requests_;
  HWND parent_ = nullptr;
};

// The page is limited first, to the number of units in the range (max - min + 1), then the
// position to min..max - (page - 1), or to max when there is no page. For 0..100 with page 10 the
// last position is 100 - 9 = 91, so 95 becomes 91. For 0..9 a page of 50 becomes 10, which leaves
// 0 as the one position. A maximum below the minimum shrinks the range to the minimum.
TEST_F(ScrollBarTest, InfoIsClampedToTheRangeAndPage) {
  struct Case {
    const char* name;
    int min, max;
    UINT page;
    int pos;
    UINT expectedPage;
    int expectedPos;
    int answer;  // SetScrollInfo's answer
  };
  const Case cases[] = {
      {"inside", 0, 100, 10, 50, 10, 50, 50},
      {"past the last page", 0, 100, 10, 95, 10, 91, 91},
      {"below the minimum", 10, 20, 0, 3, 0, 10, 10},
      {"no page: up to the maximum", 0, 100, 0, 100, 0, 100, 100},
      {"page larger than the range", 0, 9, 50, 5, 10, 0, 0},
      {"maximum below minimum", 10, 5, 0, 7, 0, 10, 10},
      {"negative range", -50, -10, 5, -12, 5, -14, -14},
  };
  for (const Case& c : cases) {
    HWND bar = MakeBar();
    SCROLLINFO in{sizeof in, SIF_ALL, c.min, c.max, c.page, c.pos, 0};
    EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &in, TRUE), c.answer) << c.name;
    SCROLLINFO out{sizeof out, SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(bar, SB_CTL, &out)) << c.name;
    EXPECT_EQ(out.nPage, c.expectedPage) << c.name;
    EXPECT_EQ(out.nPos, c.expectedPos) << c.name;
    // With no drag going on, the track position equals the position.
    EXPECT_EQ(out.nTrackPos, c.expectedPos) << c.name;
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), c.expectedPos) << c.name;
    // Each case gets a fresh bar, so no range or position carries over from the case before.
    DestroyWindow(bar);
  }
}

TEST_F(ScrollBarTest, PositionAndRangeFunctions) {
  HWND bar = MakeBar();
  int min = -1, max = -1;
  ASSERT_TRUE(GetScrollRange(bar, SB_CTL, &min, &max));
  EXPECT_EQ(min, 0);  // a control starts with an empty range
  EXPECT_EQ(max, 0);
  ASSERT_TRUE(SetScrollRange(bar, SB_CTL, 0, 40, TRUE));
  EXPECT_EQ(SetScrollPos(bar, SB_CTL, 30, TRUE), 0);  // the previous position
  // The answer is the old 30, not the 99 asked for. The new position is cut to the maximum, 40, as
  // the next line shows.
  EXPECT_EQ(SetScrollPos(bar, SB_CTL, 99, TRUE), 30);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 40);
  SetScrollRange(bar, SB_CTL, 0, 20, TRUE);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 20);  // a smaller range takes the position with it
  EXPECT_TRUE(EnableScrollBar(bar, SB_CTL, ESB_DISABLE_UP));
  // The answer tells whether the arrows' state changed, so FALSE here is not a failure.
  EXPECT_FALSE(EnableScrollBar(bar, SB_CTL, ESB_DISABLE_UP));  // already so
}

TEST_F(ScrollBarTest, AWindowsBarComesAndGoesWithTheNeedToScroll) {
  HWND window = MakeChild(parent_, 400, WS_CHILD | WS_VISIBLE, kTestClass, "", {0, 0, 200, 100});
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  EXPECT_FALSE(GetScrollInfo(window, SB_VERT, &info));  // no bar yet
  EXPECT_EQ(GetLastError(), ERROR_NO_SCROLLBARS);
  RECT client{};
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 200);

  // 100 units with a page of 40 leave something to scroll, so setting them adds WS_VSCROLL and the
  // bar takes its width from the client area.
  SCROLLINFO range{sizeof range, SIF_RANGE | SIF_PAGE, 0, 99, 40, 0, 0};
  SetScrollInfo(window, SB_VERT, &range, TRUE);
  EXPECT_TRUE(GetWindowLongA(window, GWL_STYLE) & WS_VSCROLL);
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 200 - GetSystemMetrics(SM_CXVSCROLL));

  // The range 0..99 has 99 - 0 + 1 = 100 units, so this page leaves just one position and the bar
  // goes away.
  range.nPage = 100;  // the page covers everything
  SetScrollInfo(window, SB_VERT, &range, TRUE);
  EXPECT_FALSE(GetWindowLongA(window, GWL_STYLE) & WS_VSCROLL);
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 200);

  // The flag is added to the mask, so the same range and page are sent again and the flag alone
  // makes the difference.
  range.fMask |= SIF_DISABLENOSCROLL;  // shown, but disabled
  SetScrollInfo(window, SB_VERT, &range, TRUE);
  EXPECT_TRUE(GetWindowLongA(window, GWL_STYLE) & WS_VSCROLL);
  EXPECT_TRUE(ShowScrollBar(window, SB_BOTH, FALSE));
  EXPECT_FALSE(GetWindowLongA(window, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL));
  // Setting a range with different limits brings the bar back even after ShowScrollBar has hidden
  // it.
  SetScrollRange(window, SB_HORZ, 0, 10, TRUE);
  EXPECT_TRUE(GetWindowLongA(window, GWL_STYLE) & WS_HSCROLL);
  SetScrollRange(window, SB_HORZ, 5, 5, TRUE);  // equal limits hide it
  EXPECT_FALSE(GetWindowLongA(window, GWL_STYLE) & WS_HSCROLL);
}

TEST_F(ScrollBarTest, ClicksOnTheControlAskTheParent) {
  HWND bar = MakeBar();
  // Position 40 of 0..100 with page 20 keeps the thumb clear of both arrows, so there is trough to
  // click on either side of it.
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 100, 20, 40, 0};
  SetScrollInfo(bar, SB_CTL, &info, TRUE);
  int arrow = GetSystemMetrics(SM_CYVSCROLL);
  win::input::Click(bar, {8, arrow / 2});
  win::input::Click(bar, {8, 200 - arrow / 2});
  win::input::Click(bar, {8, arrow + 2});    // the trough above the thumb
  win::input::Click(bar, {8, 200 - arrow - 2});  // below it
  // Each click gives a pair: the request itself on the press, then SB_ENDSCROLL.
  EXPECT_EQ(Codes(), (std::vector<WORD>{SB_LINEUP, SB_ENDSCROLL, SB_LINEDOWN, SB_ENDSCROLL, SB_PAGEUP, SB_ENDSCROLL,
                                        SB_PAGEDOWN, SB_ENDSCROLL}));
  for (const Request& r : requests_) {
    EXPECT_EQ(r.to, parent_);
    EXPECT_EQ(r.message, static_cast<UINT>(WM_VSCROLL));
    EXPECT_EQ(r.from, bar);
  }
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 40);  // the bar never moves itself
  EXPECT_EQ(GetFocus(), bar);  // a tab stop takes the focus
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksAndEndsWithItsPosition) {
  HWND bar = MakeBar();
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 100, 0, 0, 0};
  SetScrollInfo(bar, SB_CTL, &info, TRUE);
  int arrow = GetSystemMetrics(SM_CYVSCROLL);
  // What is left for the thumb between the arrows. Its middle can travel track - thumb pixels:
  // with arrows of 16 that is 168 - 16 = 152, from y 24 to y 176, and this distance stands for
  // positions 0 to 100.
  int track = 200 - 2 * arrow;
  int thumb = arrow;  // no page: the thumb is as long as an arrow
  // From the thumb's middle to the trough's end: the last position.
  win::input::Drag(bar, {8, arrow + thumb / 2}, {8, arrow + track - thumb / 2}, win::input::MouseButton::kLeft, 0, 4);
  // At least one SB_THUMBTRACK, then SB_THUMBPOSITION and SB_ENDSCROLL. The indexes counted from
  // the end below rely on this.
  ASSERT_GE(requests_.size(), 3u);
  EXPECT_EQ(requests_.back().code, SB_ENDSCROLL);
  EXPECT_EQ(requests_[requests_.size() - 2].code, SB_THUMBPOSITION);
  EXPECT_EQ(requests_[requests_.size() - 2].pos, 100);
  for (size_t i = 0; i + 2 < requests_.size(); ++i) EXPECT_EQ(requests_[i].code, SB_THUMBTRACK);
  // The last tracking request already carries the final position, so a window that follows the
  // tracking ends at the same place.
  EXPECT_EQ(requests_[requests_.size() - 3].pos, 100);
  // The mouse capture must be given up when the button is released.
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ScrollBarTest, KeysOfTheControl) {
  // The rectangle is still the tall one of MakeBar(), which does not matter here because only keys
  // are used.
  HWND bar = MakeBar(SBS_HORZ | WS_TABSTOP);
  SCROLLINFO info{sizeof info, SIF_RANGE, 0, 10, 0, 0, 0};
  SetScrollInfo(bar, SB_CTL, &info, TRUE);
  SetFocus(bar);
  for (UINT vk : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_HOME, VK_END}) win::input::PressKey(vk);
  // The up and down arrows act on a horizontal bar just as left and right do. Eight keys give
  // eight pairs.
  EXPECT_EQ(Codes(), (std::vector<WORD>{SB_LINEUP, SB_ENDSCROLL, SB_LINEDOWN, SB_ENDSCROLL, SB_LINEUP, SB_ENDSCROLL,
                                        SB_LINEDOWN, SB_ENDSCROLL, SB_PAGEUP, SB_ENDSCROLL, SB_PAGEDOWN, SB_ENDSCROLL,
                                        SB_TOP, SB_ENDSCROLL, SB_BOTTOM, SB_ENDSCROLL}));
  EXPECT_EQ(requests_.front().message, static_cast<UINT>(WM_HSCROLL));
}

TEST_F(ScrollBarTest, ClicksOnAWindowsOwnBarAskTheWindow) {
  HWND window = MakeChild(parent_, 400, WS_CHILD | WS_VISIBLE | WS_VSCROLL, kTestClass, "", {0, 0, 200, 100});
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 50, 10, 20, 0};
  SetScrollInfo(window, SB_VERT, &info, TRUE);
  RECT client{};
  // The client area ends where the bar begins, so client.right is the bar's first column.
  GetClientRect(window, &client);
  int arrow = GetSystemMetrics(SM_CYVSCROLL);
  // Client coordinates right of the client area are on the bar.
  win::input::Click(window, {client.right + 4, client.bottom - arrow / 2});
  win::input::Click(window, {client.right + 4, arrow / 2});
  ASSERT_EQ(Codes(), (std::vector<WORD>{SB_LINEDOWN, SB_ENDSCROLL, SB_LINEUP, SB_ENDSCROLL}));
  EXPECT_EQ(requests_.front().to, window);
  // The null handle is how a window tells its own bar's requests from those of a control.
  EXPECT_EQ(requests_.front().from, nullptr);
}

TEST_F(ScrollBarTest, ADisabledBarAsksNothing) {
  HWND bar = MakeBar();
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 100, 0, 50, 0};
  SetScrollInfo(bar, SB_CTL, &info, TRUE);
  EnableScrollBar(bar, SB_CTL, ESB_DISABLE_BOTH);
  win::input::Click(bar, {8, 100});
  win::input::Click(bar, {8, 2});
  EXPECT_TRUE(requests_.empty());
  // This replaces the earlier state instead of adding to it: the upper arrow works again, and the
  // click at 198, on the lower arrow, is ignored.
  EnableScrollBar(bar, SB_CTL, ESB_DISABLE_DOWN);
  win::input::Click(bar, {8, 2});
  win::input::Click(bar, {8, 198});
  EXPECT_EQ(Codes(), (std::vector<WORD>{SB_LINEUP, SB_ENDSCROLL}));
}

}  // namespace
}  // namespace qor::test
