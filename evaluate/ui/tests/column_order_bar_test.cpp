// The column-order bar bound to a custom window of a small test dialog: its geometry and scroll range, the drags
// that reorder its buttons, and what it posts to the dialog.
#include "evaluate/ui/column_order_bar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mfc/afxwin.h"
#include "mfc/app.h"
#include "mfc/dialog.h"
#include "resources/dialog_template.h"
#include "support/window_cleanup.h"
#include "win/control_button.h"
#include "win/control_scrollbar.h"
#include "win/input.h"
#include "win/message_queue.h"
#include "win/ui_driver.h"
#include "win/ui_script.h"
#include "win/window.h"

namespace qor::evaluate::ui {
namespace {

// Passed in CreateWindowExA's HMENU argument, which for a child window carries its control ID.
constexpr int IDC_BAR = 1100;

// The lParam is not kept, so a test compares message and wParam only, and whole vectors of these
// can be compared with one ==.
struct Posted {
  UINT message;
  WPARAM wParam;
  bool operator==(const Posted&) const = default;
};

// A dialog with a 200 x 53 bar and a default OK button; it records the private messages posted to it.
class BarDialog : public CDialog {
 public:
  BarDialog() {
    record_.caption = "Columns";
    record_.cx = 300;
    record_.cy = 120;
    record_.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
    record_.fontFace = "MS Shell Dlg";
    record_.controls = {{IDOK, "BUTTON", "OK", 200, 100, 50, 14, WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 0}};
  }
  // The order matters: the dialog window must exist first because it is the bar's parent, and the
  // class must be registered before a window of it can be created. False comes back when the
  // dialog, the child window or the subclassing fails; a failed registration is reported on its
  // own and then shows as a missing window.
  bool Make(CColumnOrderBar& bar) {
    if (!CreateIndirect(&record_)) return false;
    EXPECT_TRUE(CColumnOrderBar::RegisterWindowClass());
    HWND window = ::CreateWindowExA(0, CColumnOrderBar::kClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 53,
                                    m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_BAR)), nullptr, nullptr);
    return window != nullptr && bar.SubclassWindow(window);  // as the dialog's data exchange binds it
  }

  std::vector<Posted> posted;

 protected:
  // 0x8000 to 0xBFFF is the WM_APP range. A message is recorded before the base class handles it
  // and is still passed on, so recording does not alter how the dialog behaves.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message >= 0x8000 && message <= 0xBFFF) posted.push_back({message, wParam});
    return CDialog::WindowProc(message, wParam, lParam);
  }

 private:
  qor::res::DialogTemplate record_;
};

void FillWith(CColumnOrderBar& bar, std::initializer_list<UINT> ids) {
  CUIntArray array;
  for (UINT id : ids) array.Add(id);
  bar.Fill(array);
}

std::vector<UINT> Order(const CColumnOrderBar& bar) {
  CUIntArray ids;
  bar.GetOrder(ids);
  std::vector<UINT> order;
  for (INT_PTR i = 0; i < ids.GetSize(); ++i) order.push_back(ids[i]);
  return order;
}

// GetWindowRect gives screen coordinates, so they are converted to the bar's client area. The
// result is the place after scrolling, and its left edge is negative for a button scrolled off to
// the left.
CRect PlaceInBar(const CColumnOrderBar& bar, int index) {
  CRect rect;
  bar.Button(index).GetWindowRect(&rect);
  bar.ScreenToClient(&rect);
  return rect;
}

class ColumnOrderBarTest : public ::testing::Test {
 protected:
  // The captions must be in place before a test fills the bar, because the buttons take their text
  // from them by ID: ID 3 becomes "c3". Eight captions cover the IDs 0 to 7.
  void SetUp() override {
    ASSERT_TRUE(dialog_.Make(bar_));
    CStringArray captions;
    for (const char* text : {"c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7"}) captions.Add(text);
    bar_.SetCaptions(captions);
  }
  // Destroying the dialog takes the child bar with it. The temporary CWnd maps go last, when no
  // window needs a wrapper any more.
  void TearDown() override {
    dialog_.DestroyWindow();
    qor::test::DestroyAllWindows();
    AfxDeleteTempMaps();
  }
  // SIF_ALL asks for range, page and position together, so one call serves all checks.
  SCROLLINFO Scroll() {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    bar_.ScrollBar().GetScrollInfo(&info);
    return info;
  }
  // Drags the button at `index` by `dx` pixels in one move, pressing it at its centre (the points are the button's
  // own, and the button moves with the cursor).
  void DragBy(int index, int dx) {
    const HWND button = bar_.Button(index).GetSafeHwnd();
    const POINT centre = qor::win::input::CenterOf(button);
    EXPECT_TRUE(qor::win::input::Drag(button, centre, {centre.x + dx, centre.y}, qor::win::input::MouseButton::kLeft, 0, 1));
    // What the bar posts to the dialog waits in the queue until it is pumped; without this the
    // recorded list would still lack it.
    qor::win::PumpMessages();
  }

  CWinApp app_{"Velmor"};
  // The driver is declared before the scope object that refers to it, so it is built first and
  // destroyed after it.
  qor::win::ScriptedDriver driver_;
  qor::win::ScopedUiDriver scoped_{driver_};
  BarDialog dialog_;
  CColumnOrderBar bar_;
};

TEST_F(ColumnOrderBarTest, ButtonsFillTheHeightAndTheScrollBarPagesThroughTheRest) {
  // Seven buttons of 40 pixels need 280 and the bar is 200 wide, so five fit. With a range of 0 to
  // 6 and a page of 5 the last position is 6 - 5 + 1 = 2.
  FillWith(bar_, {0, 1, 2, 3, 4, 5, 6});
  EXPECT_EQ(bar_.ButtonSize(), 40);
  ASSERT_EQ(bar_.ButtonCount(), 7);
  EXPECT_EQ(PlaceInBar(bar_, 3), CRect(120, 0, 160, 40));
  SCROLLINFO info = Scroll();
  EXPECT_EQ(info.nMin, 0);
  EXPECT_EQ(info.nMax, 6);
  EXPECT_EQ(info.nPage, 5u);
  EXPECT_TRUE(bar_.ScrollBar().IsWindowEnabled());
  CRect scrollRect;
  bar_.ScrollBar().GetWindowRect(&scrollRect);
  bar_.ScreenToClient(&scrollRect);
  // The height of 53 splits into 40 for the buttons, a gap of 1 and 12 for the scroll bar.
  EXPECT_EQ(scrollRect, CRect(0, 41, 200, 53));

  struct Step {
    UINT code;
    int position;
  };
  // The steps build on each other. SB_LINERIGHT at 2 and SB_LINELEFT at 0 check the stops at both
  // ends, and SB_PAGELEFT goes from 2 to 1, so a page moves by one button, not by the five that
  // fit.
  const Step steps[] = {{SB_RIGHT, 2}, {SB_LINERIGHT, 2}, {SB_PAGELEFT, 1}, {SB_LEFT, 0}, {SB_LINELEFT, 0}};
  for (const Step& step : steps) {
    bar_.SendMessage(WM_HSCROLL, MAKEWPARAM(step.code, 0),
                     reinterpret_cast<LPARAM>(bar_.ScrollBar().GetSafeHwnd()));
    EXPECT_EQ(Scroll().nPos, step.position) << "code " << step.code;
    EXPECT_EQ(PlaceInBar(bar_, 0).left, -40 * step.position) << "code " << step.code;
  }

  // Five buttons fill the 200 pixels exactly, so there is nothing to scroll and the bar is
  // disabled.
  FillWith(bar_, {0, 1, 2, 3, 4});
  info = Scroll();
  EXPECT_EQ(info.nMax, 1);
  EXPECT_EQ(info.nPage, 1u);
  EXPECT_EQ(info.nPos, 0);
  EXPECT_FALSE(bar_.ScrollBar().IsWindowEnabled());
}

TEST_F(ColumnOrderBarTest, FillSkipsIdsFromTwoHundredAndCaptionsTheButtonsByTheirIds) {
  FillWith(bar_, {3, 250, 1});
  // The skipped 250 leaves no gap: ID 1 moves up to index 1.
  ASSERT_EQ(bar_.ButtonCount(), 2);
  CString caption;
  bar_.Button(0).GetWindowText(caption);
  EXPECT_EQ(std::string(caption.GetString()), "c3");
  bar_.Button(1).GetWindowText(caption);
  EXPECT_EQ(std::string(caption.GetString()), "c1");
  EXPECT_EQ(Order(bar_), (std::vector<UINT>{3, 1}));
  bar_.Clear();
  EXPECT_EQ(bar_.ButtonCount(), 0);
  EXPECT_TRUE(Order(bar_).empty());
}

TEST_F(ColumnOrderBarTest, ADropPutsTheButtonBeforeTheFirstWhoseCentreLiesRightOfIt) {
  struct Case {
    const char* name;
    int index;
    int dx;
    std::vector<UINT> order;
  };
  // The centres start at 20, 60 and 100. Moving the first by 100 puts it at 120, right of both
  // others, so it goes last. Moving it by -30 gives -10, so it stays first. Moving the third by
  // -50 gives 50, between 20 and 60, so it becomes the second.
  const Case rows[] = {
      {"first dropped right of the last", 0, 100, {2, 3, 1}},
      {"first dropped left of all", 0, -30, {1, 2, 3}},
      {"last dropped between the first two", 2, -50, {1, 3, 2}},
  };
  for (const Case& row : rows) {
    // The bar is filled afresh for each row because the drag before may have left another order.
    FillWith(bar_, {1, 2, 3});
    dialog_.posted.clear();
    // Read before the drag, since afterwards the index may belong to another button.
    const UINT pressed = static_cast<UINT>(bar_.Button(row.index).m_id);
    DragBy(row.index, row.dx);
    EXPECT_EQ(Order(bar_), row.order) << row.name;
    EXPECT_EQ(dialog_.posted, (std::vector<Posted>{{kButtonPressed, pressed}, {kOrderChanged, 0}})) << row.name;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(PlaceInBar(bar_, i).left, 40 * i) << row.name << ": snapped into its slot";
  }
}

TEST_F(ColumnOrderBarTest, ASingleButtonStaysAndTheDropIsStillReported) {
  FillWith(bar_, {4});
  dialog_.posted.clear();
  DragBy(0, 150);
  EXPECT_EQ(Order(bar_), std::vector<UINT>{4});
  // The order message reports the end of a drag, not a difference: it arrives although nothing
  // moved.
  EXPECT_EQ(dialog_.posted, (std::vector<Posted>{{kButtonPressed, 4}, {kOrderChanged, 0}}));
}

TEST_F(ColumnOrderBarTest, EscDuringADragPutsTheButtonBackAndKeepsTheOrder) {
  FillWith(bar_, {1, 2, 3});
  CColumnOrderButton& first = bar_.Button(0);
  const HWND button = first.GetSafeHwnd();
  ::PostMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
  ::PostMessageA(button, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(120, 20));
  // Pressed at x 20 and moved to x 120, the button shifts by 100 from its slot at 0.
  qor::win::PumpMessages();
  EXPECT_TRUE(first.IsDragging());
  EXPECT_EQ(PlaceInBar(bar_, 0).left, 100) << "the button follows the cursor";
  // PressKey names no window, so Esc reaches the button only if the press gave it the focus.
  ASSERT_EQ(::GetFocus(), button);
  EXPECT_TRUE(qor::win::input::PressKey(VK_ESCAPE));
  EXPECT_FALSE(first.IsDragging());
  EXPECT_EQ(PlaceInBar(bar_, 0).left, 0);
  ::PostMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
  qor::win::PumpMessages();
  EXPECT_EQ(Order(bar_), (std::vector<UINT>{1, 2, 3}));
  // Even a cancelled drag ends with the order message, so the dialog must read the order and not
  // assume that it changed.
  EXPECT_EQ(dialog_.posted.back(), (Posted{kOrderChanged, 0}));
}

TEST_F(ColumnOrderBarTest, AButtonRefusesTheDefaultButtonStyle) {
  FillWith(bar_, {1});
  CColumnOrderButton& button = bar_.Button(0);
  // Dialogs send this message to move the default-button look to the button with the focus; the
  // bar's buttons must not take it.
  EXPECT_EQ(button.SendMessage(BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE), 0);
  // The low four bits hold the button type. BS_MULTILINE lies outside them, so it can be set while
  // the type stays a plain push button.
  EXPECT_EQ(button.GetStyle() & 0x0F, static_cast<DWORD>(BS_PUSHBUTTON));
  button.SendMessage(BM_SETSTYLE, BS_PUSHBUTTON | BS_MULTILINE, TRUE);
  EXPECT_NE(button.GetStyle() & BS_MULTILINE, 0u) << "other styles are taken";
}

}  // namespace
}  // namespace qor::evaluate::ui
