// The toolbar, status bar and rebar controls: button states and clicks, tips, parts and texts, bands in rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commctrl_fixture.h"
#include "win/control_button.h"
#include "win/control_rebar.h"
#include "win/control_statusbar.h"
#include "win/control_toolbar.h"
#include "win/control_tooltip.h"
#include "win/input.h"
#include "win/messages.h"
#include "win/window.h"

namespace qor::test {
namespace {

// These tests drive the common bar controls through window messages and simulated mouse input,
// then check the answers, the rectangles and the notifications. The fixture listens at the parent
// window and keeps each WM_COMMAND in commands_, which the click tests compare with what they
// expect. Toolbar tests start from MakeToolbar, whose fixed set of buttons the expected positions
// and states rely on, and use Middle to turn a command id into a point to click. The status bar
// and rebar tests make their own controls and look mostly at part edges, texts and row heights.
constexpr int kOpen = 101, kSave = 102, kLeft = 103, kRight = 104;

class BarControlTest : public CommonControlTest {
 protected:
  void SetUp() override {
    CommonControlTest::SetUp();
    // The handler only listens: it returns nullopt for every message, so it gives no result of its
    // own.
    OnParentMessage([this](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
      // WM_COMMAND packs the control or button id in the low word of wParam, the notification code
      // in the high word, and the sending window in lParam.
      if (message == WM_COMMAND) commands_.push_back({LOWORD(wParam), HIWORD(wParam), lParam});
      return std::nullopt;
    });
  }
  // CCS_NORESIZE keeps the bar at the rectangle given instead of letting it fit itself to its
  // parent. kLeft and kRight form one check group, with kLeft checked from the start.
  HWND MakeToolbar(DWORD style = 0) {
    HWND bar = MakeControl(TOOLBARCLASSNAMEA, 50, WS_CHILD | WS_VISIBLE | CCS_NORESIZE | style, {0, 0, 300, 22});
    const TBBUTTON buttons[] = {
        {0, kOpen, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
        {1, kSave, TBSTATE_ENABLED, TBSTYLE_CHECK, {}, 0, 0},
        {0, 0, 0, TBSTYLE_SEP, {}, 0, 0},
        {2, kLeft, TBSTATE_ENABLED | TBSTATE_CHECKED, TBSTYLE_CHECKGROUP, {}, 0, 0},
        {3, kRight, TBSTATE_ENABLED, TBSTYLE_CHECKGROUP, {}, 0, 0},
    };
    // The toolbar must know the size of TBBUTTON before buttons are added, as it reads the array
    // by that size.
    SendMessageA(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    EXPECT_TRUE(SendMessageA(bar, TB_ADDBUTTONSA, 5, reinterpret_cast<LPARAM>(buttons)));
    return bar;
  }
  // TB_GETITEMRECT takes an index, not a command id, so the id is translated first. For kSave,
  // index 1 with edges 23 and 46, the x is (23 + 46) / 2 = 34.
  POINT Middle(HWND bar, int id) {
    RECT r{};
    SendMessageA(bar, TB_GETITEMRECT, static_cast<WPARAM>(SendMessageA(bar, TB_COMMANDTOINDEX, id, 0)),
                 reinterpret_cast<LPARAM>(&r));
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // The defaulted comparison lets a test compare the whole list of commands at once, order
  // included.
  struct Command {
    WORD id;
    WORD code;
    LPARAM from;
    bool operator==(const Command&) const = default;
  };
  std::vector<Command> commands_;
};

TEST_F(BarControlTest, ToolbarButtonsLieInARowAndKeepTheirStates) {
  HWND bar = MakeToolbar();
  EXPECT_EQ(SendMessageA(bar, TB_BUTTONCOUNT, 0, 0), 5);
  struct Row {
    int index;
    RECT rect;
  };
  // Buttons are 23 pixels wide and the separator 8, so the left edges run 0, 23, 46, 54. Indexes
  // count the separator too, which puts kLeft at 3.
  const Row rows[] = {{0, {0, 0, 23, 22}}, {1, {23, 0, 46, 22}}, {2, {46, 0, 54, 22}}, {3, {54, 0, 77, 22}}};
  for (const Row& row : rows) {
    RECT r{};
    ASSERT_TRUE(SendMessageA(bar, TB_GETITEMRECT, static_cast<WPARAM>(row.index), reinterpret_cast<LPARAM>(&r)));
    EXPECT_EQ(r.left, row.rect.left) << row.index;
    EXPECT_EQ(r.right, row.rect.right) << row.index;
  }
  EXPECT_TRUE(SendMessageA(bar, TB_ENABLEBUTTON, kOpen, FALSE));
  EXPECT_EQ(SendMessageA(bar, TB_ISBUTTONENABLED, kOpen, 0), 0);
  // The enabled bit was the only one kOpen had, so disabling it leaves a state of 0.
  EXPECT_EQ(SendMessageA(bar, TB_GETSTATE, kOpen, 0), 0);
  EXPECT_TRUE(SendMessageA(bar, TB_CHECKBUTTON, kSave, TRUE));
  EXPECT_EQ(SendMessageA(bar, TB_GETSTATE, kSave, 0), TBSTATE_ENABLED | TBSTATE_CHECKED);
  EXPECT_TRUE(SendMessageA(bar, TB_HIDEBUTTON, kSave, TRUE));
  RECT afterHidden{};
  // The hidden button keeps its index: 2 is still the separator, which moves from 46 to 23.
  SendMessageA(bar, TB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&afterHidden));
  EXPECT_EQ(afterHidden.left, 23) << "a hidden button takes no room";
  // An id that no button has gives -1 for the state, which can't be mistaken for the valid state
  // 0, and FALSE for a change.
  EXPECT_EQ(SendMessageA(bar, TB_GETSTATE, 999, 0), -1);
  EXPECT_FALSE(SendMessageA(bar, TB_ENABLEBUTTON, 999, TRUE));
  SendMessageA(bar, TB_SETBUTTONSIZE, 0, MAKELONG(30, 28));
  EXPECT_EQ(SendMessageA(bar, TB_GETBUTTONSIZE, 0, 0), MAKELONG(30, 28));
}

TEST_F(BarControlTest, AClickSendsTheCommandAndChecksButtonsToggle) {
  HWND bar = MakeToolbar();
  ASSERT_TRUE(qor::win::input::Click(bar, Middle(bar, kOpen)));
  ASSERT_TRUE(qor::win::input::Click(bar, Middle(bar, kSave)));
  ASSERT_TRUE(qor::win::input::Click(bar, Middle(bar, kRight)));
  const auto from = reinterpret_cast<LPARAM>(bar);
  // The commands must come in click order, one per click, with the toolbar itself as the sender.
  EXPECT_EQ(commands_, (std::vector<Command>{{kOpen, BN_CLICKED, from}, {kSave, BN_CLICKED, from},
                                             {kRight, BN_CLICKED, from}}));
  // kSave started unchecked and toggles on; checking kRight clears kLeft, which was checked when
  // the bar was made.
  EXPECT_NE(SendMessageA(bar, TB_ISBUTTONCHECKED, kSave, 0), 0);
  EXPECT_NE(SendMessageA(bar, TB_ISBUTTONCHECKED, kRight, 0), 0);
  EXPECT_EQ(SendMessageA(bar, TB_ISBUTTONCHECKED, kLeft, 0), 0) << "one checked button per group";
  EXPECT_EQ(SendMessageA(bar, TB_ISBUTTONPRESSED, kRight, 0), 0);
}

TEST_F(BarControlTest, NoCommandFromAGreyedButtonOrAReleaseElsewhere) {
  HWND bar = MakeToolbar();
  SendMessageA(bar, TB_ENABLEBUTTON, kOpen, FALSE);
  qor::win::input::Click(bar, Middle(bar, kOpen));
  // The press lands on kSave and the release on kRight, so neither may send a command, and kSave
  // must be left neither pressed nor checked.
  qor::win::input::Drag(bar, Middle(bar, kSave), Middle(bar, kRight));
  EXPECT_TRUE(commands_.empty());
  EXPECT_EQ(SendMessageA(bar, TB_ISBUTTONPRESSED, kSave, 0), 0) << "the button came up";
  EXPECT_EQ(SendMessageA(bar, TB_ISBUTTONCHECKED, kSave, 0), 0);
}

TEST_F(BarControlTest, TheNotificationWindowCanBeAnotherOne) {
  HWND bar = MakeToolbar();
  HWND other = MakeControl("STATIC", 60, WS_CHILD, {0, 0, 10, 10});
  // TB_SETPARENT returns the window that was notified before, here the parent the bar was made in.
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(bar, TB_SETPARENT, reinterpret_cast<WPARAM>(other), 0)), parent_);
  qor::win::input::Click(bar, Middle(bar, kOpen));
  EXPECT_TRUE(commands_.empty()) << "the command went to the other window";
}

TEST_F(BarControlTest, TipsAreAskedForWithTooltips) {
  HWND bar = MakeToolbar(TBSTYLE_TOOLTIPS);
  // The toolbar asks for the text by notification; idFrom holds the button's command id, so kSave
  // gives "Tip 102". Other notices are passed over with nullopt.
  Answer([](const Notice& notice, NMHDR* header) -> std::optional<LRESULT> {
    if (notice.code != TTN_NEEDTEXTA) return std::nullopt;
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(header);
    std::snprintf(info->szText, sizeof info->szText, "Tip %d", static_cast<int>(header->idFrom));
    return 0;
  });
  qor::win::input::MoveMouse(bar, Middle(bar, kSave));
  EXPECT_EQ(qor::win::ToolbarTipText(bar), "Tip 102");
  // A second move within the same button must not ask again, so the count below stays at one.
  qor::win::input::MoveMouse(bar, Middle(bar, kSave));
  EXPECT_EQ(Only(TTN_NEEDTEXTA).size(), 1u) << "asked once per button entered";
  // A bar without TBSTYLE_TOOLTIPS has no tip text even with the pointer on a button.
  HWND plain = MakeToolbar();
  qor::win::input::MoveMouse(plain, Middle(plain, kOpen));
  EXPECT_EQ(qor::win::ToolbarTipText(plain), "");
}

TEST_F(BarControlTest, StatusBarPartsTextsAndSimpleMode) {
  HWND status = MakeControl(STATUSCLASSNAMEA, 70, WS_CHILD | WS_VISIBLE | CCS_NORESIZE, {0, 0, 300, 20});
  EXPECT_EQ(SendMessageA(status, SB_GETPARTS, 0, 0), 1);
  // Each number is a part's right edge, and -1 runs to the end of the bar: the parts are 0-100,
  // 100-200 and 200-300.
  const int rights[] = {100, 200, -1};
  ASSERT_TRUE(SendMessageA(status, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(rights)));
  int read[3] = {};
  EXPECT_EQ(SendMessageA(status, SB_GETPARTS, 3, reinterpret_cast<LPARAM>(read)), 3);
  EXPECT_EQ(read[1], 200);
  // The part index sits in the low byte of wParam with the drawing style above it. SB_GETTEXTA
  // returns both facts: the length, 3 for "CAP", in the low word and the style in the high word.
  SendMessageA(status, SB_SETTEXTA, 1 | SBT_POPOUT, reinterpret_cast<LPARAM>("CAP"));
  // The window text is the text of part 0, as the read of that part below shows.
  SetWindowTextA(status, "Ready");
  char text[32] = {};
  EXPECT_EQ(SendMessageA(status, SB_GETTEXTA, 1, reinterpret_cast<LPARAM>(text)), MAKELONG(3, SBT_POPOUT));
  EXPECT_STREQ(text, "CAP");
  SendMessageA(status, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "Ready");
  // Only parts 0 to 2 exist, so a text for part 5 is refused.
  EXPECT_FALSE(SendMessageA(status, SB_SETTEXTA, 5, reinterpret_cast<LPARAM>("x")));
  RECT last{};
  ASSERT_TRUE(SendMessageA(status, SB_GETRECT, 2, reinterpret_cast<LPARAM>(&last)));
  EXPECT_EQ(last.left, 200);
  EXPECT_EQ(last.right, 300);
  SendMessageA(status, SB_SIMPLE, TRUE, 0);
  EXPECT_TRUE(SendMessageA(status, SB_ISSIMPLE, 0, 0));
  // SB_SIMPLEID addresses the text of simple mode, which is stored apart from the parts' texts.
  SendMessageA(status, SB_SETTEXTA, SB_SIMPLEID, reinterpret_cast<LPARAM>("Loading"));
  SendMessageA(status, SB_SIMPLE, FALSE, 0);
  SendMessageA(status, SB_GETTEXTA, 1, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "CAP") << "the parts keep their texts";
}

TEST_F(BarControlTest, AStatusBarLiesAlongItsParentsBottom) {
  HWND status = MakeControl(STATUSCLASSNAMEA, 71, WS_CHILD | WS_VISIBLE, {0, 0, 10, 10});
  RECT client{}, bar{};
  GetClientRect(parent_, &client);
  // Without CCS_NORESIZE the bar places itself, so WM_SIZE needs no size in its parameters and the
  // 10 by 10 rectangle it was made with doesn't last.
  SendMessageA(status, WM_SIZE, 0, 0);
  GetWindowRect(status, &bar);
  // A RECT is mapped as two points, turning screen coordinates into the parent's client
  // coordinates.
  MapWindowPoints(nullptr, parent_, reinterpret_cast<POINT*>(&bar), 2);
  EXPECT_EQ(bar.bottom, client.bottom);
  EXPECT_EQ(bar.right - bar.left, client.right);
  EXPECT_EQ(bar.bottom - bar.top, qor::win::StatusBarHeight(status));
}

TEST_F(BarControlTest, RebarBandsFormRowsAndHiddenBandsTakeNoRoom) {
  HWND rebar = MakeControl(REBARCLASSNAMEA, 80, WS_CHILD | WS_VISIBLE | CCS_NORESIZE, {0, 0, 300, 100});
  HWND first = MakeControl("STATIC", 81, WS_CHILD | WS_VISIBLE, {0, 0, 50, 22});
  // Made without WS_VISIBLE: showing its band later has to make this child visible.
  HWND second = MakeControl("STATIC", 82, WS_CHILD, {0, 0, 120, 40});
  HWND third = MakeControl("STATIC", 83, WS_CHILD | WS_VISIBLE, {0, 0, 80, 30});
  // Appends a band, as index -1 means the end, after moving the child into the rebar. fMask names
  // the members that count; the minimum child height is what sets the row heights checked below.
  auto add = [&](HWND child, UINT cx, UINT cy, UINT style) {
    SetParent(child, rebar);
    REBARBANDINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE;
    info.fStyle = style;
    info.hwndChild = child;
    info.cxMinChild = cx;
    info.cyMinChild = cy;
    return SendMessageA(rebar, RB_INSERTBANDA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&info));
  };
  ASSERT_TRUE(add(first, 50, 22, RBBS_GRIPPERALWAYS));
  EXPECT_EQ(SendMessageA(rebar, RB_GETBARHEIGHT, 0, 0), 22);
  ASSERT_TRUE(add(second, 120, 40, RBBS_GRIPPERALWAYS | RBBS_HIDDEN));
  EXPECT_EQ(SendMessageA(rebar, RB_GETBARHEIGHT, 0, 0), 22) << "hidden";
  EXPECT_FALSE(IsWindowVisible(second));
  ASSERT_TRUE(add(third, 80, 30, RBBS_BREAK));
  // RBBS_BREAK starts a new row, so the heights add up: 22 + 30 = 52.
  EXPECT_EQ(SendMessageA(rebar, RB_GETBARHEIGHT, 0, 0), 52) << "a second row";
  EXPECT_EQ(SendMessageA(rebar, RB_GETROWCOUNT, 0, 0), 2);
  const size_t heightChanges = Only(RBN_HEIGHTCHANGE).size();
  // One change from empty to 22 and one to 52; the hidden band changed no height and sent nothing.
  EXPECT_EQ(heightChanges, 2u);

  ASSERT_TRUE(SendMessageA(rebar, RB_SHOWBAND, 1, TRUE));
  EXPECT_TRUE(IsWindowVisible(second));
  // The first row grows from 22 to 40, the second stays at 30.
  EXPECT_EQ(SendMessageA(rebar, RB_GETBARHEIGHT, 0, 0), 70) << "the first row is as high as its highest band";
  RECT firstBand{}, secondBand{};
  SendMessageA(rebar, RB_GETRECT, 0, reinterpret_cast<LPARAM>(&firstBand));
  SendMessageA(rebar, RB_GETRECT, 1, reinterpret_cast<LPARAM>(&secondBand));
  // The gripper takes 10 pixels before the child's 50. In the same way the second band starts at
  // 60 and its child at 70.
  EXPECT_EQ(firstBand.right, 60) << "gripper and child";
  EXPECT_EQ(secondBand.left, 60);
  EXPECT_EQ(secondBand.right, 300) << "the row's last band takes the rest";
  RECT child{};
  GetWindowRect(second, &child);
  MapWindowPoints(nullptr, rebar, reinterpret_cast<POINT*>(&child), 2);
  EXPECT_EQ(child.left, 70);
  EXPECT_EQ(child.bottom - child.top, 40);
  // Showing the band changed the height once, from 52 to 70, so exactly one more notification is
  // due.
  EXPECT_EQ(Only(RBN_HEIGHTCHANGE).size(), heightChanges + 1);
}

}  // namespace
}  // namespace qor::test
