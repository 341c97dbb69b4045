// The tooltip: tools, tips shown and hidden on the virtual clock as the mouse rests and moves, texts asked from
// the tool's window, and the messages that change it.
#include <string>
#include <vector>

#include "ui_fixture.h"

namespace qor::test {
namespace {

// Tests a tooltip on a virtual clock: win::RunFor moves the time on, so a delay can be checked one
// millisecond before its end and again at its end. SetUp installs a WM_NOTIFY handler that writes
// shows, pops and text questions with the tool's id into notes_, then creates the parent and the
// tooltip it owns. A test adds a tool, moves the mouse or relays a message, runs the clock, and
// reads Shown, TipText and notes_. Tools are named by the pair of window and id, which later
// messages must repeat.
class ToolTipTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    SetTestHandler([this](HWND hwnd, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
      if (message != WM_NOTIFY) return std::nullopt;
      auto* nm = reinterpret_cast<NMHDR*>(lParam);
      if (nm->code == TTN_SHOW) notes_.push_back("show " + std::to_string(nm->idFrom));
      if (nm->code == TTN_POP) notes_.push_back("pop " + std::to_string(nm->idFrom));
      if (nm->code == TTN_GETDISPINFOA) {
        // Text questions go to the window given as hwnd when the tool was added.
        EXPECT_EQ(hwnd, parent_);
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
        notes_.push_back("text " + std::to_string(nm->idFrom));
        std::snprintf(info->szText, sizeof info->szText, "Item %d", static_cast<int>(nm->idFrom));
        // With TTF_DI_SETITEM the tooltip stores the answer as the tool's text. The flag is read
        // at each question, so a test can turn it on halfway.
        info->uFlags |= keepText_ ? TTF_DI_SETITEM : 0u;
      }
      // For TTN_SHOW, zero leaves the placing of the tip to the tooltip.
      return 0;
    });
    parent_ = MakeTop("parent");
    tip_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, parent_,
                           nullptr, nullptr, nullptr);
  }
  // A tool over a rectangle of the parent, relaying the parent's mouse messages through the subclass.
  void AddRectTool(UINT_PTR id, RECT rect, LPSTR text) {
    TOOLINFOA ti{};
    ti.cbSize = sizeof ti;
    ti.uFlags = TTF_SUBCLASS;
    ti.hwnd = parent_;
    ti.uId = id;
    ti.rect = rect;
    ti.lpszText = text;
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(SendMessageA(tip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti)));
  }
  std::string TipText() const {
    char text[128] = {};
    GetWindowTextA(tip_, text, sizeof text);
    return text;
  }
  bool Shown() const { return IsWindowVisible(tip_) != FALSE; }
  HWND parent_ = nullptr;
  HWND tip_ = nullptr;
  std::vector<std::string> notes_;
  bool keepText_ = false;
};

TEST_F(ToolTipTest, TheTipShowsAfterTheInitialDelayAndHidesAfterTheTimeShown) {
  AddRectTool(1, {0, 0, 100, 50}, const_cast<char*>("Pipe size"));
  ASSERT_NE(tip_, nullptr);
  EXPECT_EQ(GetWindow(tip_, GW_OWNER), parent_);
  win::input::MoveMouse(parent_, {20, 20});
  // The initial delay is 500 ms, so 499 must show nothing and one more must show the tip.
  win::RunFor(499);
  EXPECT_FALSE(Shown());
  win::RunFor(1);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(TipText(), "Pipe size");
  EXPECT_EQ(GetActiveWindow(), parent_);  // shown without activation
  // The tip stays for 5000 ms, tested in the same way at 4999 and one more.
  win::RunFor(4999);
  EXPECT_TRUE(Shown());
  win::RunFor(1);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(notes_, (std::vector<std::string>{"show 1", "pop 1"}));
}

TEST_F(ToolTipTest, LeavingTheToolOrPressingAButtonHidesIt) {
  AddRectTool(1, {0, 0, 100, 50}, const_cast<char*>("One"));
  AddRectTool(2, {0, 60, 100, 110}, const_cast<char*>("Two"));
  win::input::MoveMouse(parent_, {20, 20});
  win::RunFor(500);
  ASSERT_TRUE(Shown());
  // Onto the next tool: its tip follows after the reshow delay.
  win::input::MoveMouse(parent_, {20, 80});
  EXPECT_FALSE(Shown());
  // The reshow delay is 100 ms, a fifth of the initial 500, so the second tip comes sooner than
  // the first did.
  win::RunFor(100);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(TipText(), "Two");
  win::input::Click(parent_, {20, 80});
  EXPECT_FALSE(Shown());
  // Twice the initial delay, so a tip that was going to return would have done so.
  win::RunFor(1000);
  EXPECT_FALSE(Shown());  // not again while the mouse stays on the tool
  win::input::MoveMouse(parent_, {200, 200});  // off every tool
  win::RunFor(1000);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(notes_, (std::vector<std::string>{"show 1", "pop 1", "show 2", "pop 2"}));
}

TEST_F(ToolTipTest, ACallbackToolIsAskedForItsText) {
  // LPSTR_TEXTCALLBACKA is a marker in place of a string; the text is asked for when it is needed.
  AddRectTool(7, {0, 0, 100, 50}, LPSTR_TEXTCALLBACKA);
  win::input::MoveMouse(parent_, {20, 20});
  win::RunFor(500);
  EXPECT_EQ(TipText(), "Item 7");
  SendMessageA(tip_, TTM_POP, 0, 0);
  EXPECT_FALSE(Shown());
  TOOLINFOA ti{};
  ti.cbSize = sizeof ti;
  ti.hwnd = parent_;
  ti.uId = 7;
  char text[80] = {};
  ti.lpszText = text;
  SendMessageA(tip_, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&ti));
  EXPECT_STREQ(text, "Item 7");
  // The last "text 7" comes from TTM_GETTEXTA: the answer given for showing was not kept, so the
  // question is put again.
  EXPECT_EQ(notes_, (std::vector<std::string>{"text 7", "show 7", "pop 7", "text 7"}));
  // TTF_DI_SETITEM keeps the answer: no more questions.
  keepText_ = true;
  // This call still asks once and has the answer stored. The notes are cleared after it, so only
  // the following call is tested for silence.
  SendMessageA(tip_, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&ti));
  notes_.clear();
  SendMessageA(tip_, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&ti));
  EXPECT_TRUE(notes_.empty());
}

TEST_F(ToolTipTest, AWindowToolWithRelayedMessages) {
  HWND button = MakeChild(parent_, 42, WS_CHILD | WS_VISIBLE, "BUTTON", "OK", {10, 10, 90, 40});
  TOOLINFOA ti{};
  ti.cbSize = sizeof ti;
  ti.uFlags = TTF_IDISHWND;  // no subclass: the program relays
  ti.hwnd = parent_;
  // With TTF_IDISHWND the id is the button's window handle, and the tool covers that window
  // instead of a rectangle.
  ti.uId = reinterpret_cast<UINT_PTR>(button);
  ti.lpszText = const_cast<char*>("Accept");
  SendMessageA(tip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
  EXPECT_EQ(SendMessageA(tip_, TTM_GETTOOLCOUNT, 0, 0), 1);
  win::input::MoveMouse(button, {5, 5});
  win::RunFor(1000);
  EXPECT_FALSE(Shown());  // nothing relayed
  // Built by hand as a message loop would pass it on: the button's window, a mouse move, and the
  // position in its client area.
  MSG msg{button, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5), 0, {}};
  SendMessageA(tip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
  win::RunFor(500);
  EXPECT_TRUE(Shown());
  EXPECT_TRUE(SendMessageA(tip_, TTM_GETCURRENTTOOLA, 0, 0));
  // A new text shows at once in a shown tip.
  ti.lpszText = const_cast<char*>("Accept the route");
  SendMessageA(tip_, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&ti));
  EXPECT_EQ(TipText(), "Accept the route");
  // Deactivated, nothing shows.
  SendMessageA(tip_, TTM_ACTIVATE, FALSE, 0);
  EXPECT_FALSE(Shown());
  // A different position, so the relayed message counts as a real movement.
  msg.lParam = MAKELPARAM(6, 6);
  SendMessageA(tip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
  win::RunFor(1000);
  EXPECT_FALSE(Shown());
  SendMessageA(tip_, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
  EXPECT_EQ(SendMessageA(tip_, TTM_GETTOOLCOUNT, 0, 0), 0);
}

TEST_F(ToolTipTest, DelaysAndWidth) {
  EXPECT_EQ(SendMessageA(tip_, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 500);
  // TTDT_AUTOMATIC derives the other times from the initial one: 250 * 10 = 2500 for showing and
  // 250 / 5 = 50 for reshowing.
  SendMessageA(tip_, TTM_SETDELAYTIME, TTDT_AUTOMATIC, 250);
  EXPECT_EQ(SendMessageA(tip_, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 250);
  EXPECT_EQ(SendMessageA(tip_, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 2500);
  EXPECT_EQ(SendMessageA(tip_, TTM_GETDELAYTIME, TTDT_RESHOW, 0), 50);
  // The default is the fixed 5000, not the 2500 derived from the shorter initial delay.
  SendMessageA(tip_, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(static_cast<WORD>(-1), 0));  // back to its default
  EXPECT_EQ(SendMessageA(tip_, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 5000);
  // The answer is the previous width, where -1 means there was no limit.
  EXPECT_EQ(SendMessageA(tip_, TTM_SETMAXTIPWIDTH, 0, 300), -1);
  EXPECT_EQ(SendMessageA(tip_, TTM_GETMAXTIPWIDTH, 0, 0), 300);

  AddRectTool(1, {0, 0, 100, 50}, const_cast<char*>("Quick"));
  win::input::MoveMouse(parent_, {20, 20});
  win::RunFor(250);
  EXPECT_TRUE(Shown());
}

TEST_F(ToolTipTest, DestroyingTheToolWindowOrTheTooltipUndoesTheSubclass) {
  HWND child = MakeChild(parent_, 5, WS_CHILD | WS_VISIBLE, kTestClass, "", {0, 0, 50, 50});
  // Kept for comparison: adding the tool must replace this procedure, and destroying the tooltip
  // must put it back.
  auto original = GetWindowLongPtrA(child, GWLP_WNDPROC);
  TOOLINFOA ti{};
  ti.cbSize = sizeof ti;
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  ti.hwnd = parent_;
  ti.uId = reinterpret_cast<UINT_PTR>(child);
  ti.lpszText = const_cast<char*>("Child");
  SendMessageA(tip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
  EXPECT_NE(GetWindowLongPtrA(child, GWLP_WNDPROC), original);
  win::input::MoveMouse(child, {10, 10});
  win::RunFor(500);
  EXPECT_EQ(TipText(), "Child");
  DestroyWindow(tip_);
  EXPECT_EQ(GetWindowLongPtrA(child, GWLP_WNDPROC), original);
  win::input::MoveMouse(child, {12, 12});  // nothing relays to a tooltip that went
}

}  // namespace
}  // namespace qor::test
