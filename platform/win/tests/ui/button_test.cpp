// The button control: clicks by mouse, Space and BM_CLICK, automatic check boxes and radio groups, owner-drawn
// buttons, styles and images.
#include <vector>

#include "support/message_log.h"
#include "ui_fixture.h"

namespace qor::test {
namespace {

// These tests press, check and draw BUTTON windows of each kind and compare what the button and
// its parent receive with fixed expectations. SetUp makes the parent window that MakeButton puts
// the buttons in. Where messages matter, a MessageLog watches the windows or a test handler picks
// out the ones of interest, and it has to be in place before the input is sent. Clicks reduces a
// log to the ids that sent WM_COMMAND, so a test can count clicks per button.
class ButtonTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    parent_ = MakeTop("parent");
  }
  // The type and extra bits are joined with a common style that includes WS_TABSTOP. The default
  // rectangle makes a button 80 by 25 pixels, which the expected click point and drawing rectangle
  // depend on.
  HWND MakeButton(int id, DWORD type, const char* text = "B", DWORD extra = 0, RECT rect = {10, 10, 90, 35}) {
    return MakeChild(parent_, id, WS_CHILD | WS_VISIBLE | WS_TABSTOP | type | extra, "BUTTON", text, rect);
  }
  // The notification code is not looked at: any WM_COMMAND counts, so it suits buttons that send
  // nothing but BN_CLICKED.
  std::vector<WORD> Clicks(const MessageLog& log) const {
    std::vector<WORD> out;
    for (const auto& e : log.Only(WM_COMMAND)) out.push_back(LOWORD(e.wParam));
    return out;
  }
  HWND parent_ = nullptr;
};

TEST_F(ButtonTest, AMouseClickSendsItsMessagesInOrder) {
  HWND button = MakeButton(1, BS_PUSHBUTTON);
  MessageLog log;
  log.Watch(button);
  log.Watch(parent_, MessageLog::Role::kParent);
  log.IgnoreHousekeeping();
  // The focus moves during the click; only its arrival at the button is part of the expected
  // sequence.
  log.Ignore({WM_KILLFOCUS});
  win::input::Click(button, win::input::CenterOf(button));
  // The centre of an 80 by 25 button is (40, 12). The press takes the focus before the button is
  // drawn down, and on release the capture is let go before the parent hears of the click, so the
  // parent's handler runs with the mouse free.
  const MessageRow expected[] = {
      {WM_LBUTTONDOWN, kPosted | kWParam | kLParam, MK_LBUTTON, MAKELPARAM(40, 12)},
      {WM_SETFOCUS, kSent},
      {BM_SETSTATE, kSent | kWParam, TRUE},
      {WM_LBUTTONUP, kPosted | kWParam, 0},
      {BM_SETSTATE, kSent | kWParam, FALSE},
      {WM_CAPTURECHANGED, kSent},
      {WM_COMMAND, kParent | kSent | kWParam | kLParam, MAKEWPARAM(1, BN_CLICKED), reinterpret_cast<LPARAM>(button)},
  };
  EXPECT_MESSAGES(log, expected);
  EXPECT_EQ(GetFocus(), button);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ButtonTest, ReleasingOutsideTheButtonIsNoClick) {
  HWND button = MakeButton(1, BS_PUSHBUTTON);
  MessageLog log;
  log.Watch(parent_, MessageLog::Role::kParent);
  // The press at (5, 5) is inside the button and the release at (200, 100) outside, so the button
  // must come up and free the mouse without a command.
  win::input::Drag(button, {5, 5}, {200, 100});
  EXPECT_TRUE(Clicks(log).empty());
  EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0u);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ButtonTest, SpaceClicksTheFocusedButtonAndEveryWayClicksOnce) {
  HWND button = MakeButton(7, BS_PUSHBUTTON);
  MessageLog log;
  log.Watch(parent_, MessageLog::Role::kParent);
  // Key presses go to the window with the focus, so Space needs this first.
  SetFocus(button);
  win::input::PressKey(VK_SPACE);
  SendMessageA(button, BM_CLICK, 0, 0);
  win::input::Click(button, {2, 2});
  // The key, the message and the mouse each add one command with id 7; a fourth entry would mean
  // that one of them clicked twice.
  EXPECT_EQ(Clicks(log), (std::vector<WORD>{7, 7, 7}));
}

TEST_F(ButtonTest, CheckBoxesChangeOnClickByKind) {
  struct Row {
    DWORD type;
    // Each starts unchecked. The three-state kind goes through checked and indeterminate and is
    // back at unchecked after the third click, while the two-state kind is checked again.
    std::vector<UINT> states;  // after each of three clicks
  } rows[] = {
      {BS_AUTOCHECKBOX, {BST_CHECKED, BST_UNCHECKED, BST_CHECKED}},
      {BS_AUTO3STATE, {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}},
      {BS_CHECKBOX, {BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED}},  // the program changes a plain one
  };
  for (const Row& r : rows) {
    HWND box = MakeButton(3, r.type);
    // A new log for each kind, so that the count of three below holds for this box alone.
    MessageLog log;
    log.Watch(parent_, MessageLog::Role::kParent);
    std::vector<UINT> states;
    for (int i = 0; i < 3; ++i) {
      SendMessageA(box, BM_CLICK, 0, 0);
      states.push_back(static_cast<UINT>(SendMessageA(box, BM_GETCHECK, 0, 0)));
    }
    EXPECT_EQ(states, r.states) << r.type;
    EXPECT_EQ(Clicks(log).size(), 3u) << r.type;
    // BM_SETCHECK is kept within the kind's states.
    SendMessageA(box, BM_SETCHECK, BST_INDETERMINATE, 0);
    // A kind with two states takes the indeterminate value as checked.
    EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0),
              r.type == BS_AUTO3STATE ? static_cast<LRESULT>(BST_INDETERMINATE) : static_cast<LRESULT>(BST_CHECKED));
    DestroyWindow(box);
  }
}

TEST_F(ButtonTest, AutomaticRadioButtonsKeepOneCheckedPerGroup) {
  // A group runs from a button with WS_GROUP to the next one that has it, in creation order: a, b
  // and c are one group, d and plain the other.
  HWND a = MakeButton(1, BS_AUTORADIOBUTTON, "a", WS_GROUP, {0, 0, 40, 20});
  HWND b = MakeButton(2, BS_AUTORADIOBUTTON, "b", 0, {0, 20, 40, 40});
  HWND c = MakeButton(3, BS_AUTORADIOBUTTON, "c", 0, {0, 40, 40, 60});
  HWND d = MakeButton(4, BS_AUTORADIOBUTTON, "d", WS_GROUP, {0, 60, 40, 80});  // a group of its own
  HWND plain = MakeButton(5, BS_RADIOBUTTON, "p", 0, {0, 80, 40, 100});
  auto checks = [&] {
    std::vector<LRESULT> out;
    for (HWND h : {a, b, c, d, plain}) out.push_back(SendMessageA(h, BM_GETCHECK, 0, 0));
    return out;
  };
  // d is checked beforehand so that the clicks in the first group can be seen to leave the second
  // alone.
  SendMessageA(d, BM_SETCHECK, BST_CHECKED, 0);
  win::input::Click(b, {5, 5});
  EXPECT_EQ(checks(), (std::vector<LRESULT>{0, 1, 0, 1, 0}));
  win::input::Click(c, {5, 5});
  EXPECT_EQ(checks(), (std::vector<LRESULT>{0, 0, 1, 1, 0}));
  SendMessageA(a, BM_SETCHECK, BST_CHECKED, 0);  // checking by message unchecks the group too
  EXPECT_EQ(checks(), (std::vector<LRESULT>{1, 0, 0, 1, 0}));
  win::input::Click(plain, {5, 5});  // a plain radio button leaves its state to the program
  EXPECT_EQ(checks(), (std::vector<LRESULT>{1, 0, 0, 1, 0}));
  // The checked radio button carries the group's tab stop.
  EXPECT_TRUE(GetWindowLongA(a, GWL_STYLE) & WS_TABSTOP);
  // MakeButton gave c a tab stop too, so the bit missing here was taken away when the check moved
  // to a.
  EXPECT_FALSE(GetWindowLongA(c, GWL_STYLE) & WS_TABSTOP);
}

TEST_F(ButtonTest, DialogCodesByKind) {
  struct Row {
    DWORD type;
    LRESULT code;
  } rows[] = {
      {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON}, {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
      {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON}, {BS_AUTOCHECKBOX, DLGC_BUTTON},
      {BS_GROUPBOX, DLGC_STATIC},                           {BS_OWNERDRAW, DLGC_BUTTON},
  };
  for (const Row& r : rows) {
    HWND button = MakeButton(9, r.type);
    EXPECT_EQ(SendMessageA(button, WM_GETDLGCODE, 0, 0), r.code) << r.type;
    DestroyWindow(button);
  }
  HWND push = MakeButton(9, BS_PUSHBUTTON);
  // The answer must follow the type the button has now, not the one it was created with.
  SendMessageA(push, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  EXPECT_EQ(SendMessageA(push, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  EXPECT_TRUE(GetWindowLongA(push, GWL_STYLE) & WS_TABSTOP);  // only the type bits change
}

TEST_F(ButtonTest, AGroupBoxIsTransparentToTheMouse) {
  HWND box = MakeButton(20, BS_GROUPBOX, "Group", 0, {0, 0, 200, 150});
  HWND inside = MakeChild(parent_, 21, WS_CHILD | WS_VISIBLE, kTestClass, "", {0, 0, 200, 150});
  // Both windows cover the same rectangle, so only with the box on top does the result show that
  // the box lets the point through to the window below.
  SetWindowPos(box, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);  // the box above the other window
  POINT p{50, 50};
  // WindowFromPoint takes screen coordinates, while (50, 50) is in the parent's client area.
  ClientToScreen(parent_, &p);
  EXPECT_EQ(WindowFromPoint(p), inside);
}

TEST_F(ButtonTest, OwnerDrawnButtonsAskTheParentToDraw) {
  std::vector<std::pair<UINT, UINT>> draws;  // action, state
  std::vector<HDC> dcs;
  // Answers only WM_DRAWITEM, with TRUE for handled, and records what was asked for.
  SetTestHandler([&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    if (message != WM_DRAWITEM) return std::nullopt;
    auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    EXPECT_EQ(dis->CtlType, ODT_BUTTON);
    EXPECT_EQ(dis->CtlID, 30u);
    // The item rectangle is in the button's own coordinates: 90 - 10 = 80 wide.
    EXPECT_EQ(dis->rcItem.right, 80);
    draws.emplace_back(dis->itemAction, dis->itemState);
    dcs.push_back(dis->hDC);
    return TRUE;
  });
  HWND button = MakeButton(30, BS_OWNERDRAW);
  // Without this the first full drawing would not yet be recorded when the click begins, and the
  // expected order would not hold.
  win::PumpMessages();  // the first paint
  SendMessageA(button, BM_CLICK, 0, 0);
  // After the full drawing, the click draws the button three times: on taking the focus, going
  // down and coming up. The focus bit stays set to the end.
  std::vector<std::pair<UINT, UINT>> expected = {
      {ODA_DRAWENTIRE, 0},
      {ODA_FOCUS, ODS_FOCUS},
      {ODA_SELECT, ODS_SELECTED | ODS_FOCUS},
      {ODA_SELECT, ODS_FOCUS},
  };
  EXPECT_EQ(draws, expected);
  for (HDC dc : dcs) EXPECT_EQ(dc, GetDC(button)) << "the button's own device context";
  EXPECT_EQ(WindowFromDC(GetDC(button)), button);
}

TEST_F(ButtonTest, DoubleClicksNotifyRadioAndNotifyingButtonsOnly) {
  HWND radio = MakeButton(40, BS_RADIOBUTTON, "r", 0, {0, 0, 40, 20});
  HWND push = MakeButton(41, BS_PUSHBUTTON, "p", 0, {0, 30, 40, 50});
  HWND notify = MakeButton(42, BS_PUSHBUTTON, "n", BS_NOTIFY, {0, 60, 40, 80});
  // Pairs of button id and notification code, in the order the commands arrive.
  std::vector<std::pair<WORD, WORD>> seen;
  SetTestHandler([&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_COMMAND) seen.emplace_back(LOWORD(wParam), HIWORD(wParam));
    return std::nullopt;
  });
  win::input::DoubleClick(radio, {5, 5});
  win::input::DoubleClick(push, {5, 5});
  // With the focus on no window, the first press gives it to the notify button, whose BS_NOTIFY
  // style reports that as BN_SETFOCUS ahead of the click.
  SetFocus(nullptr);
  win::input::DoubleClick(notify, {5, 5});
  std::vector<std::pair<WORD, WORD>> expected = {
      {40, BN_CLICKED}, {40, BN_DOUBLECLICKED},                  // the second press is the double click
      {41, BN_CLICKED}, {41, BN_CLICKED},                        // a plain push button clicks twice
      {42, BN_SETFOCUS}, {42, BN_CLICKED}, {42, BN_DOUBLECLICKED},
  };
  EXPECT_EQ(seen, expected);
}

TEST_F(ButtonTest, ImagesAreKeptByKind) {
  HWND button = MakeButton(50, BS_PUSHBUTTON | BS_ICON);
  auto icon = reinterpret_cast<HANDLE>(0x1C0);
  // BM_SETIMAGE returns the image held before: none the first time, and the icon when it is
  // cleared at the end.
  EXPECT_EQ(SendMessageA(button, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon)), 0);
  EXPECT_EQ(SendMessageA(button, BM_GETIMAGE, IMAGE_ICON, 0), reinterpret_cast<LRESULT>(icon));
  // Asking for a kind other than the one held gives 0, not the icon's handle.
  EXPECT_EQ(SendMessageA(button, BM_GETIMAGE, IMAGE_BITMAP, 0), 0);
  EXPECT_EQ(SendMessageA(button, BM_SETIMAGE, IMAGE_ICON, 0), reinterpret_cast<LRESULT>(icon));
}

}  // namespace
}  // namespace qor::test
