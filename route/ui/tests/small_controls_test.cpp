// The route dialogs' small controls and the page scroller.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "mfc/afxwin.h"
#include "route/page_scroller.h"
#include "route/route_small_controls.h"
#include "route_controls_fixture.h"
#include "win/control_scrollbar.h"
#include "win/control_tooltip.h"
#include "win/cursor.h"
#include "win/dc_record.h"
#include "win/metrics.h"

namespace qor::route::test {
namespace {

using Lines = std::vector<std::string>;

// A top-level window 300 x 200 whose client is the page being scrolled, with one control at (10, 10).
class PageScrollerTest : public RouteControlsTest {
 protected:
  // The base SetUp runs first, then the window, its child and last Attach, so the scroller is
  // handed a page that already exists with its contents. A failed ASSERT here leaves SetUp before
  // Attach.
  void SetUp() override {
    RouteControlsTest::SetUp();
    ASSERT_TRUE(page_.CreateEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    control_ = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, page_.m_hWnd, nullptr,
                               nullptr, nullptr);
    scroller_.Attach(&page_);
  }
  // GetWindowRect answers in screen coordinates, so the corner is turned into the page's client
  // coordinates: (10, 10) unscrolled, (10, -190) once the page is scrolled down by 200.
  POINT ControlAt() const {
    RECT r{};
    GetWindowRect(control_, &r);
    POINT p{r.left, r.top};
    ScreenToClient(page_.m_hWnd, &p);
    return p;
  }
  // Both style bits have to be set; a page with one bar gives false.
  bool HasBars() const { return (page_.GetStyle() & (WS_HSCROLL | WS_VSCROLL)) == (WS_HSCROLL | WS_VSCROLL); }

  // Members are destroyed in reverse order, so the scroller goes before the page it was attached
  // to.
  CWnd page_;
  HWND control_ = nullptr;
  PageScroller scroller_;
};

// The ranges are the full size less the visible size: 500 - 300 = 200 across and 800 - 200 = 600
// down. A line step is 60 pixels, a page step the visible width or height, and both stop at the
// ends.
TEST_F(PageScrollerTest, APageLargerThanItsAreaScrollsWithinItsEnds) {
  scroller_.SetFullSize(500, 800);
  ASSERT_TRUE(HasBars());
  EXPECT_EQ(scroller_.PageWidth, 300);
  EXPECT_EQ(scroller_.PageHeight, 200);

  struct Step {
    int bar;
    UINT code;
    int x, y;  // the scroll position after the step
  };
  // The steps build on one another, so their order matters. Down: 60, 260, 460, then 660 cut to
  // 600. Across: 60, then 60 + 300 = 360 cut to 200, and a page left from there gives 0 instead of
  // -100. SB_TOP is not acted on and leaves the position at 340.
  const Step steps[] = {
      {SB_VERT, SB_LINEDOWN, 0, 60},   {SB_VERT, SB_PAGEDOWN, 0, 260},  {SB_VERT, SB_PAGEDOWN, 0, 460},
      {SB_VERT, SB_PAGEDOWN, 0, 600},  {SB_VERT, SB_LINEDOWN, 0, 600},  {SB_HORZ, SB_LINERIGHT, 60, 600},
      {SB_HORZ, SB_PAGERIGHT, 200, 600}, {SB_HORZ, SB_LINERIGHT, 200, 600}, {SB_VERT, SB_PAGEUP, 200, 400},
      {SB_VERT, SB_LINEUP, 200, 340},  {SB_HORZ, SB_PAGELEFT, 0, 340},   {SB_HORZ, SB_LINELEFT, 0, 340},
      {SB_VERT, SB_TOP, 0, 340},
  };
  for (const Step& s : steps) {
    if (s.bar == SB_VERT) {
      scroller_.OnVScroll(s.code, 0, nullptr);
    } else {
      scroller_.OnHScroll(s.code, 0, nullptr);
    }
    EXPECT_EQ(scroller_.ScrollX, s.x) << s.code;
    EXPECT_EQ(scroller_.ScrollY, s.y) << s.code;
    // The bar's own position has to agree with the scroller's, or the thumb would stand elsewhere
    // than the contents.
    EXPECT_EQ(GetScrollPos(page_.m_hWnd, SB_VERT), s.y);
    EXPECT_EQ(ControlAt().x, 10 - s.x);
    EXPECT_EQ(ControlAt().y, 10 - s.y) << "the contents move with the position";
  }
}

TEST_F(PageScrollerTest, EnlargingUntilThePageFitsRemovesTheBarsAndScrollsBack) {
  scroller_.SetFullSize(500, 800);
  scroller_.OnVScroll(SB_PAGEDOWN, 0, nullptr);
  scroller_.OnHScroll(SB_LINERIGHT, 0, nullptr);
  ASSERT_EQ(ControlAt().y, 10 - 200);
  // 600 x 900 exceeds 500 x 800 both ways, so neither bar is needed. Update takes in the new size
  // and has to move the contents back by the old position, 60 across and 200 down, as well as
  // reset the numbers.
  page_.SetWindowPos(nullptr, 0, 0, 600, 900, SWP_NOMOVE | SWP_NOZORDER);
  scroller_.Update();
  EXPECT_FALSE(page_.GetStyle() & (WS_HSCROLL | WS_VSCROLL));
  EXPECT_EQ(scroller_.ScrollX, 0);
  EXPECT_EQ(scroller_.ScrollY, 0);
  // 0 marks a direction that does not scroll; it is not the window's height, which is now 900.
  EXPECT_EQ(scroller_.PageHeight, 0);
  EXPECT_EQ(ControlAt().x, 10);
  EXPECT_EQ(ControlAt().y, 10);
  scroller_.OnVScroll(SB_LINEDOWN, 0, nullptr);
  EXPECT_EQ(ControlAt().y, 10) << "a page that fits does not scroll";
  EXPECT_FALSE(scroller_.OnMouseWheel(0, -120, CPoint(0, 0))) << "no vertical range";
}

TEST_F(PageScrollerTest, ShrinkingKeepsThePositionInProportion) {
  // The full width equals the page's 300, so the height is the one direction with anything to
  // scroll.
  scroller_.SetFullSize(300, 800);
  scroller_.OnVScroll(SB_PAGEDOWN, 0, nullptr);
  scroller_.OnVScroll(SB_PAGEDOWN, 0, nullptr);
  ASSERT_EQ(scroller_.ScrollY, 400);
  // With 100 visible the range grows to 800 - 100 = 700, so 400 would still be a valid position:
  // the change to 200 comes from scaling, not from the end of the range.
  page_.SetWindowPos(nullptr, 0, 0, 300, 100, SWP_NOMOVE | SWP_NOZORDER);
  scroller_.Update();
  EXPECT_EQ(scroller_.PageHeight, 100);
  EXPECT_EQ(scroller_.ScrollY, 200) << "400 x 100 / 200";
  EXPECT_EQ(ControlAt().y, 10 - 200);
}

// The position carries over from call to call: 60, 0, 200, then 200 + 3 x 60 = 380. A delta of 120
// is one notch, and a negative delta scrolls down.
TEST_F(PageScrollerTest, AWheelNotchScrollsAThirdOfTheWheelLinesOrAPage) {
  scroller_.SetFullSize(500, 800);
  EXPECT_TRUE(scroller_.OnMouseWheel(0, -120, CPoint(0, 0)));
  EXPECT_EQ(scroller_.ScrollY, 60) << "3 lines: one step of 60 pixels";
  // Two notches up would give 60 - 120 = -60, which stops at 0.
  EXPECT_TRUE(scroller_.OnMouseWheel(0, 240, CPoint(0, 0)));
  EXPECT_EQ(scroller_.ScrollY, 0) << "away from the user scrolls up, and stops at 0";
  ASSERT_TRUE(SystemParametersInfoA(SPI_SETWHEELSCROLLLINES, WHEEL_PAGESCROLL, nullptr, 0));
  scroller_.OnMouseWheel(0, -120, CPoint(0, 0));
  EXPECT_EQ(scroller_.ScrollY, 200) << "a page per notch";
  ASSERT_TRUE(SystemParametersInfoA(SPI_SETWHEELSCROLLLINES, 9, nullptr, 0));
  scroller_.OnMouseWheel(0, -120, CPoint(0, 0));
  EXPECT_EQ(scroller_.ScrollY, 380) << "9 lines: three steps";
  // The wheel setting is the system's, not the scroller's, so it goes back to 3 for whatever runs
  // next.
  ASSERT_TRUE(SystemParametersInfoA(SPI_SETWHEELSCROLLLINES, 3, nullptr, 0));
  scroller_.Detach();
  EXPECT_FALSE(scroller_.OnMouseWheel(0, -120, CPoint(0, 0)));
}

TEST_F(RouteControlsTest, TheHelpLinkDrawsItsTextUnderlinedInBlueInTheParentsFont) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, "STATIC", "", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
  LOGFONT face{};
  face.lfHeight = -11;
  face.lfWeight = 700;
  face.lfItalic = TRUE;
  std::strcpy(face.lfFaceName, "Arial");
  CFont font;
  ASSERT_TRUE(font.CreateFontIndirect(&face));
  parent.SetFont(&font);
  HelpLink link;
  ASSERT_TRUE(link.Create("?", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, CRect(5, 5, 25, 25), &parent, 1181));
  EXPECT_EQ(link.LinkText, "?");
  // The caption was "?" at creation; changing the field alone shows that drawing takes its text
  // from LinkText.
  link.LinkText = "Help";
  HDC dc = qor::win::CreateRecordingDC(100, 100);
  // The owner-draw request is made by hand and passed straight to DrawItem, so the recording holds
  // this one drawing and no other painting.
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_STATIC;
  item.hDC = dc;
  item.rcItem = RECT{0, 0, 20, 20};
  link.DrawItem(&item);
  const Lines drawn = qor::win::Transcript(dc);
  // Four entries in this order: font in, colour, text, font out. The last one puts a font back, so
  // the link's font is not left selected in the caller's context.
  ASSERT_EQ(drawn.size(), 4u) << ::testing::PrintToString(drawn);
  EXPECT_EQ(drawn[0], "SelectObject font \"Arial\" -11 700 underline");
  EXPECT_EQ(drawn[1], "SetTextColor #0000FF");
  // rfind with position 0 compares the start of the line, which leaves its ending open.
  EXPECT_EQ(drawn[2].rfind("DrawTextA 0,0,20,20 DT_LEFT|DT_SINGLELINE \"Help\"", 0), 0u) << drawn[2];
  EXPECT_EQ(drawn[3].rfind("SelectObject font", 0), 0u);
  DeleteDC(dc);

  ASSERT_NE(link.LinkCursor, nullptr) << "cursor 1173 of the resource library";
  EXPECT_TRUE(link.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(link.m_hWnd), HTCLIENT));
  EXPECT_EQ(GetCursor(), link.LinkCursor);
  link.DestroyWindow();
  parent.DestroyWindow();
}

TEST_F(RouteControlsTest, TheColourSampleFillsItselfWithItsColour) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
  ColorSample sample(RGB(255, 0, 0));
  ASSERT_TRUE(sample.Create("", WS_CHILD | WS_VISIBLE, CRect(5, 5, 25, 15), &parent, 1190));
  HDC dc = GetDC(sample.m_hWnd);
  // Taking the transcript once and dropping it clears earlier drawing, so the second take holds
  // this paint alone.
  qor::win::TakeTranscript(dc);
  sample.Invalidate();
  // UpdateWindow paints at once; after Invalidate alone the paint would wait for a message loop
  // that does not run here.
  sample.UpdateWindow();
  const Lines drawn = qor::win::TakeTranscript(dc);
  ReleaseDC(sample.m_hWnd, dc);
  // A solid fill: the colour as background, an opaque empty text over the whole control.
  const auto at = std::find(drawn.begin(), drawn.end(), "SetBkColor #FF0000");
  ASSERT_NE(at, drawn.end()) << ::testing::PrintToString(drawn);
  // The line after the colour is read next, so it has to exist.
  ASSERT_NE(at + 1, drawn.end());
  EXPECT_EQ(*(at + 1), "ExtTextOutA 0,0 ETO_OPAQUE 0,0,20,10 \"\"");
  sample.DestroyWindow();
  parent.DestroyWindow();
}

// The text of the list box's tool in its tooltip.
std::string ToolText(ToolTipListBox& list) {
  char text[256] = {};
  TOOLINFOA info{};
  // The control checks the structure's size, so it is set before the message goes out.
  info.cbSize = sizeof info;
  info.lpszText = text;
  // Index 0 asks for the first tool. A failed call gives "(no tool)", which keeps a missing tool
  // apart from a tool whose text is empty.
  if (!list.ToolTip.SendMessage(TTM_ENUMTOOLSA, 0, reinterpret_cast<LPARAM>(&info))) return "(no tool)";
  return text;
}

TEST_F(RouteControlsTest, TheListTooltipFollowsTheItemUnderTheMouseUnlessItIsTheSelectedOne) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr));
  ToolTipListBox list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY, CRect(0, 0, 150, 150), &parent, 1200));
  ASSERT_NE(list.ToolTip.m_hWnd, nullptr);
  EXPECT_EQ(list.ToolTip.SendMessage(TTM_GETTOOLCOUNT, 0, 0), 1);
  EXPECT_EQ(ToolText(list), "");
  list.AddString("VPH0000-0006 rectangular to round");
  list.AddString("VPS0100-0001 round bend");
  list.SetCurSel(0);
  const int itemHeight = list.GetItemHeight(0);
  // The message goes directly to PreTranslateMessage, since no message loop runs to pass it there.
  // The y given is in the list's client coordinates: with items 16 high, 8 is the middle of the
  // first and 24 of the second.
  auto moveTo = [&](int y) {
    MSG msg{list.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, y), 0, {}};
    list.PreTranslateMessage(&msg);
  };
  moveTo(itemHeight / 2);
  EXPECT_EQ(ToolText(list), "") << "over the selected item nothing is registered";
  moveTo(itemHeight + itemHeight / 2);
  EXPECT_EQ(ToolText(list), "VPS0100-0001 round bend");
  EXPECT_EQ(list.ToolTip.SendMessage(TTM_GETTOOLCOUNT, 0, 0), 1) << "registered again, not added";
  // Going back over the selected item leaves the tool's earlier text in place; it is not cleared.
  moveTo(itemHeight / 2);
  EXPECT_EQ(ToolText(list), "VPS0100-0001 round bend");
  list.DestroyWindow();
  parent.DestroyWindow();
}

}  // namespace
}  // namespace qor::route::test
