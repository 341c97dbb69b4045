// The static control: notifications with SS_NOTIFY, transparency without, icons and owner drawing.
#include <vector>

#include "support/message_log.h"
#include "ui_fixture.h"

namespace qor::test {
namespace {

// Checks what a static control tells its parent and what it keeps for itself. SetUp runs the base
// fixture first and then makes the top-level parent_, under which the tests create their labels;
// the icon test builds a dialog from a template instead. Input goes through win::input, and
// results come back as logged WM_COMMAND messages, through a test handler, or as answers to
// messages sent to the control.
class StaticTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    parent_ = MakeTop("parent");
  }
  HWND parent_ = nullptr;
};

TEST_F(StaticTest, WithSsNotifyClicksAndEnablingAreReported) {
  HWND label = MakeChild(parent_, 5, WS_CHILD | WS_VISIBLE | SS_NOTIFY, "STATIC", "Click me", {10, 10, 110, 30});
  MessageLog log;
  // The label already exists when watching begins, so traffic from its creation stays out of the
  // log.
  log.Watch(parent_, MessageLog::Role::kParent);
  win::input::Click(label, {3, 3});
  win::input::DoubleClick(label, {3, 3});
  EnableWindow(label, FALSE);
  EnableWindow(label, TRUE);
  std::vector<WORD> codes;
  for (const auto& e : log.Only(WM_COMMAND)) {
    EXPECT_EQ(LOWORD(e.wParam), 5);
    codes.push_back(HIWORD(e.wParam));
  }
  // The double click reports its first click as STN_CLICKED and its second as STN_DBLCLK, hence
  // two STN_CLICKED before it.
  EXPECT_EQ(codes, (std::vector<WORD>{STN_CLICKED, STN_CLICKED, STN_DBLCLK, STN_DISABLE, STN_ENABLE}));
  EXPECT_EQ(SendMessageA(label, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

TEST_F(StaticTest, WithoutSsNotifyTheMouseGoesThroughToTheParent) {
  HWND label = MakeChild(parent_, 6, WS_CHILD | WS_VISIBLE, "STATIC", "Plain", {10, 10, 110, 30});
  std::vector<UINT> parentMouse;
  SetTestHandler([&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (hwnd == parent_ && message == WM_LBUTTONDOWN) parentMouse.push_back(message);
    return std::nullopt;
  });
  MessageLog log;
  log.Watch(parent_, MessageLog::Role::kParent);
  win::input::Click(label, {3, 3});
  // Without SS_NOTIFY the static answers the hit test with HTTRANSPARENT, so the press is
  // delivered to the window beneath it.
  EXPECT_EQ(parentMouse.size(), 1u);
  EXPECT_TRUE(log.Only(WM_COMMAND).empty());
  char text[16];
  GetWindowTextA(label, text, sizeof text);
  EXPECT_STREQ(text, "Plain");
}

TEST_F(StaticTest, IconsComeFromTheTemplateAndByMessage) {
  // The template's icon is loaded from the dialog's module (see dialog_resource_test.cpp); the executable has none.
  res::DialogTemplate t = TemplateBuilder("icons").Label(10, "#3006", {5, 5, 20, 20}, SS_ICON);
  HWND dialog = CreateDialogIndirectParamA(nullptr, &t, nullptr, TestDialogProc, 0);
  ASSERT_NE(dialog, nullptr) << "a missing icon does not fail the dialog";
  HWND icon = GetDlgItem(dialog, 10);
  EXPECT_EQ(SendMessageA(icon, STM_GETICON, 0, 0), 0);
  HICON hand = LoadIconA(nullptr, IDI_HAND);
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(SendMessageA(icon, STM_SETICON, reinterpret_cast<WPARAM>(hand), 0), 0);
  // An arbitrary value will do, because the control is only asked to hand it back.
  auto other = reinterpret_cast<HICON>(0x77);
  EXPECT_EQ(SendMessageA(icon, STM_SETICON, reinterpret_cast<WPARAM>(other), 0), reinterpret_cast<LRESULT>(hand));
  EXPECT_EQ(SendMessageA(icon, STM_GETIMAGE, IMAGE_ICON, 0), 0x77);
  // The image type must match what is held: the icon is not reported as a bitmap.
  EXPECT_EQ(SendMessageA(icon, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
}

TEST_F(StaticTest, OwnerDrawnStaticsAskTheParentToDraw) {
  int draws = 0;
  SetTestHandler([&](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
    if (message != WM_DRAWITEM) return std::nullopt;
    auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    EXPECT_EQ(dis->CtlType, ODT_STATIC);
    // wParam carries the control id, the 8 given to MakeChild below.
    EXPECT_EQ(wParam, 8u);
    EXPECT_NE(dis->hDC, nullptr);
    EXPECT_EQ(WindowFromDC(dis->hDC), dis->hwndItem) << "the static's own device context";
    ++draws;
    return TRUE;
  });
  HWND drawn = MakeChild(parent_, 8, WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, "STATIC", "", {0, 0, 30, 30});
  win::PumpMessages();
  EXPECT_EQ(draws, 1);
  InvalidateRect(drawn, nullptr, TRUE);
  // UpdateWindow sends the paint directly, so the second draw needs no message pump.
  UpdateWindow(drawn);
  EXPECT_EQ(draws, 2);
}

}  // namespace
}  // namespace qor::test
