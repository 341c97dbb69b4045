// The up-down control with a buddy edit: the order of UDN_DELTAPOS and the scroll notifications, the parent's veto,
// the buddy's number written and read back, wrapping, and the arrow keys in the buddy.
#include <string>
#include <vector>

#include "ui_fixture.h"

namespace qor::test {
namespace {

// Drives an up-down control joined to an edit and checks what the parent hears, what the edit
// shows and which position results. The handler writes each UDN_DELTAPOS and scroll request to
// notes_ as short text, so one comparison covers both order and values. Through veto_ and
// doubleDelta_ a test decides how the parent answers the next step. SetUp() makes the edit, and
// each test then calls MakeSpin() with the styles it needs.
constexpr int kEdit = 1001;
constexpr int kSpin = 1002;

class SpinTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    SetTestHandler([this](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
      if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == UDN_DELTAPOS) {
        auto* nm = reinterpret_cast<NMUPDOWN*>(lParam);
        notes_.push_back("delta " + std::to_string(nm->iPos) + " " + std::to_string(nm->iDelta));
        // The step is changed in the sender's own structure, which the control reads again after
        // the parent returns.
        if (doubleDelta_) nm->iDelta *= 2;
        // A nonzero answer refuses the step.
        return veto_ ? TRUE : FALSE;
      }
      if (message == WM_VSCROLL || message == WM_HSCROLL) {
        EXPECT_EQ(reinterpret_cast<HWND>(lParam), spin_);
        std::string code = LOWORD(wParam) == SB_THUMBPOSITION ? "position " : LOWORD(wParam) == SB_ENDSCROLL ? "end " : "? ";
        // The high word is unsigned; going through short keeps a negative position negative.
        notes_.push_back(code + std::to_string(static_cast<short>(HIWORD(wParam))));
        return 0;
      }
      return std::nullopt;
    });
    parent_ = MakeTop("parent");
    edit_ = MakeChild(parent_, kEdit, WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, "EDIT", "", {10, 10, 110, 32});
  }
  // Made right after the edit, so that UDS_AUTOBUDDY takes it.
  HWND MakeSpin(DWORD style) {
    // spin_ remembers just the latest control, so a test that makes a second one destroys the
    // first beforehand.
    spin_ = MakeChild(parent_, kSpin, WS_CHILD | WS_VISIBLE | style, UPDOWN_CLASSA, "", {0, 0, 16, 22});
    return spin_;
  }
  std::string BuddyText() const {
    char text[32] = {};
    GetWindowTextA(edit_, text, sizeof text);
    return text;
  }
  // The control is 22 high beside its buddy, so y 2 falls on the upper arrow and y 20 on the
  // lower.
  void ClickUp() { win::input::Click(spin_, {8, 2}); }
  void ClickDown() { win::input::Click(spin_, {8, 20}); }
  HWND parent_ = nullptr;
  HWND edit_ = nullptr;
  HWND spin_ = nullptr;
  std::vector<std::string> notes_;
  bool veto_ = false;
  bool doubleDelta_ = false;
};

// The control writes its number into the edit, picks the edit made before it, sits at its right
// edge and takes its up and down keys.
constexpr DWORD kBuddyStyle = UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_ARROWKEYS;

TEST_F(SpinTest, TheAutoBuddySitsInsideTheEditsRightEdge) {
  MakeSpin(kBuddyStyle);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(spin_, UDM_GETBUDDY, 0, 0)), edit_);
  RECT edit{}, spin{};
  GetWindowRect(edit_, &edit);
  GetWindowRect(spin_, &spin);
  // The edit was 100 wide (10 to 110) and gives up the 16 of the control, which then begins where
  // the edit ends.
  EXPECT_EQ(edit.right - edit.left, 100 - 16);
  EXPECT_EQ(spin.left, edit.right);
  EXPECT_EQ(spin.top, edit.top);
  EXPECT_EQ(spin.bottom - spin.top, 22);
}

TEST_F(SpinTest, AClickAsksTheParentThenMovesTheBuddyAndTellsThePosition) {
  MakeSpin(kBuddyStyle);
  SendMessageA(spin_, UDM_SETRANGE32, 0, 10);
  // The answer is the previous position, 0 for a new control.
  EXPECT_EQ(SendMessageA(spin_, UDM_SETPOS32, 0, 4), 0);
  EXPECT_EQ(BuddyText(), "4");
  ClickUp();
  EXPECT_EQ(notes_, (std::vector<std::string>{"delta 4 1", "position 5", "end 5"}));
  EXPECT_EQ(BuddyText(), "5");
  notes_.clear();
  ClickDown();
  EXPECT_EQ(notes_, (std::vector<std::string>{"delta 5 -1", "position 4", "end 4"}));

  // Refused: the position stays, but the position is still told.
  notes_.clear();
  veto_ = true;
  ClickUp();
  EXPECT_EQ(notes_, (std::vector<std::string>{"delta 4 1", "position 4", "end 4"}));
  EXPECT_EQ(BuddyText(), "4");
  // The parent may change the step.
  veto_ = false;
  doubleDelta_ = true;
  ClickUp();
  // From 4, the step of 1 doubled by the parent leads to 6.
  EXPECT_EQ(LOWORD(SendMessageA(spin_, UDM_GETPOS, 0, 0)), 6);
}

TEST_F(SpinTest, TheDefaultRangeCountsDownwardsWithTheUpperArrow) {
  MakeSpin(kBuddyStyle);
  // With a maximum of 0 below a minimum of 100, the upper arrow still moves towards the maximum,
  // so its step is -1.
  LRESULT range = SendMessageA(spin_, UDM_GETRANGE, 0, 0);
  EXPECT_EQ(LOWORD(range), 0);    // maximum
  EXPECT_EQ(HIWORD(range), 100);  // minimum
  SendMessageA(spin_, UDM_SETPOS, 0, 50);
  ClickUp();
  EXPECT_EQ(notes_.front(), "delta 50 -1");
  EXPECT_EQ(BuddyText(), "49");
}

TEST_F(SpinTest, LimitsStopOrWrap) {
  MakeSpin(kBuddyStyle);
  SendMessageA(spin_, UDM_SETRANGE, 0, MAKELPARAM(3, 1));  // maximum 3, minimum 1
  SendMessageA(spin_, UDM_SETPOS, 0, 3);
  ClickUp();
  EXPECT_EQ(BuddyText(), "3");
  // At the limit the parent is still asked for a step of 1 and told a position, but that position
  // remains 3.
  EXPECT_EQ(notes_, (std::vector<std::string>{"delta 3 1", "position 3", "end 3"}));
  // The edit stays, so the new control with UDS_WRAP can take it as its buddy.
  DestroyWindow(spin_);
  notes_.clear();
  MakeSpin(kBuddyStyle | UDS_WRAP);
  SendMessageA(spin_, UDM_SETRANGE, 0, MAKELPARAM(3, 1));
  SendMessageA(spin_, UDM_SETPOS, 0, 3);
  ClickUp();
  EXPECT_EQ(BuddyText(), "1");
  ClickDown();
  EXPECT_EQ(BuddyText(), "3");
}

TEST_F(SpinTest, TheBuddysTextIsReadBack) {
  MakeSpin(kBuddyStyle);
  SendMessageA(spin_, UDM_SETRANGE32, static_cast<WPARAM>(-5000), 5000);
  SendMessageA(spin_, UDM_SETPOS32, 0, -1234);
  // The number is written with a separator between the thousands; the " 2,500 " case below shows
  // that it is also accepted when read back.
  EXPECT_EQ(BuddyText(), "-1,234");
  struct Case {
    const char* text;
    int pos;
    bool error;
  };
  // The order matters: a text that is refused leaves the last good position, -7 from the third
  // case. "9999" lies outside -5000..5000 and is refused, not cut to 5000.
  const Case cases[] = {
      {"42", 42, false},     {" 2,500 ", 2500, false}, {"-7", -7, false},
      {"abc", -7, true},     {"9999", -7, true},       {"", -7, true},
  };
  for (const Case& c : cases) {
    SetWindowTextA(edit_, c.text);
    BOOL error = FALSE;
    EXPECT_EQ(SendMessageA(spin_, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)), c.pos) << c.text;
    EXPECT_EQ(error != FALSE, c.error) << c.text;
    // UDM_GETPOS reports the same error in its high word, which UDM_GETPOS32 reports through the
    // pointer.
    EXPECT_EQ(HIWORD(SendMessageA(spin_, UDM_GETPOS, 0, 0)) != 0, c.error) << c.text;
  }
  // A typed number is where the arrows start from.
  SetWindowTextA(edit_, "100");
  ClickUp();
  EXPECT_EQ(BuddyText(), "101");
  // The answer is the previous base. The buddy is rewritten at once: 101 is 6 * 16 + 5, so 0x65.
  EXPECT_EQ(SendMessageA(spin_, UDM_SETBASE, 16, 0), 10);
  EXPECT_EQ(BuddyText(), "0x65");
  SetWindowTextA(edit_, "0x1F");
  EXPECT_EQ(SendMessageA(spin_, UDM_GETPOS32, 0, 0), 31);
  EXPECT_EQ(SendMessageA(spin_, UDM_SETBASE, 8, 0), 0);  // only 10 and 16
}

TEST_F(SpinTest, ArrowKeysInTheBuddy) {
  MakeSpin(kBuddyStyle);
  SendMessageA(spin_, UDM_SETRANGE32, 0, 100);
  SendMessageA(spin_, UDM_SETPOS32, 0, 10);
  // A step of 5 from the start (0 seconds), so a single key press moves by 5.
  UDACCEL accel{0, 5};
  EXPECT_TRUE(SendMessageA(spin_, UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&accel)));
  SetFocus(edit_);
  win::input::PressKey(VK_UP);
  EXPECT_EQ(BuddyText(), "15");
  win::input::PressKey(VK_DOWN);
  win::input::PressKey(VK_DOWN);
  EXPECT_EQ(BuddyText(), "5");
  EXPECT_EQ(notes_, (std::vector<std::string>{"delta 10 5", "position 15", "end 15", "delta 15 -5", "position 10",
                                              "end 10", "delta 10 -5", "position 5", "end 5"}));
  // End puts the caret behind the 5, so the typed 0 makes "50".
  win::input::PressKey(VK_END);  // other keys stay the edit's
  win::input::TypeText("0");
  EXPECT_EQ(BuddyText(), "50");
  // Without UDS_ARROWKEYS the buddy keeps its keys.
  DestroyWindow(spin_);
  // Read after the first control is gone, so that it is the edit's procedure without that control.
  // It must be unchanged after the new one is attached.
  auto editProc = GetWindowLongPtrA(edit_, GWLP_WNDPROC);
  MakeSpin(UDS_SETBUDDYINT);
  // Without UDS_AUTOBUDDY the buddy has to be named explicitly.
  SendMessageA(spin_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit_), 0);
  EXPECT_EQ(GetWindowLongPtrA(edit_, GWLP_WNDPROC), editProc);
  notes_.clear();
  win::input::PressKey(VK_UP);
  EXPECT_TRUE(notes_.empty());
}

}  // namespace
}  // namespace qor::test
