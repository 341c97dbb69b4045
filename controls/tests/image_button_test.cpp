// The drop-down button: the system's arrow bitmap, drawn centred in a three-dimensional frame that turns over while
// pressed, and a click told to the parent as a command that names the parent itself.
#include <string>
#include <vector>

#include "controls/image_button.h"
#include "edit_list_fixture.h"
#include "win/dc_record.h"
#include "win/input.h"
#include "win/resource.h"

namespace qor::test {
namespace {

// Takes each command down before the base class routes it, so a button notification that is handed
// back to the button, and so has no effect on the map entry, still shows in the list.
class CCommandFrame : public CWnd {
 public:
  struct Command {
    WPARAM wParam;
    LPARAM lParam;
  };
  std::vector<Command> commands;  // every WM_COMMAND that reaches the frame
  int routed = 0;                  // those that reach the frame's map entry

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    commands.push_back({wParam, lParam});
    return CWnd::OnCommand(wParam, lParam);
  }
  afx_msg void OnDropButton() { ++routed; }

  DECLARE_MESSAGE_MAP()
};

// The entry answers id 10000 with the code BN_CLICKED, which is 0; the tests give their buttons
// the same id, and the two must stay equal for the routed count to work.
BEGIN_MESSAGE_MAP(CCommandFrame, CWnd)
  ON_COMMAND(10000, &CCommandFrame::OnDropButton)
END_MESSAGE_MAP()

class CCountingButton : public CImageButton {
 public:
  int drawn = 0;
  // Counts the call and then lets the real drawing run, so one object serves both the check that
  // painting arrives here and the check of what is drawn.
  void DrawItem(LPDRAWITEMSTRUCT item) override {
    ++drawn;
    CImageButton::DrawItem(item);
  }
};

class ImageButtonTest : public EditListTest {
 protected:
  void SetUp() override {
    // The frame has to be visible, as a child of a hidden window gets no paint message.
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200, nullptr,
                               nullptr));
  }
  CCommandFrame frame;
};

TEST_F(ImageButtonTest, TheArrowIsDrawnCentredAndMovesWithThePress) {
  CCountingButton button;
  ASSERT_TRUE(button.Create(OBM_COMBO, CRect(10, 10, 30, 28), &frame, 10000));
  // The mask keeps the window styles in the high word and the button type in the low four bits, so
  // an added style such as WS_TABSTOP would fail here.
  EXPECT_EQ(button.GetStyle() & 0xFFFF000F, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW);
  EXPECT_EQ(button.BitmapWidth(), 16);
  EXPECT_EQ(button.BitmapHeight(), 16);

  // Painting reaches DrawItem through the parent.
  button.Invalidate();
  // UpdateWindow paints at once instead of waiting for the message loop, so the count can be read
  // on the next line.
  button.UpdateWindow();
  EXPECT_EQ(button.drawn, 1);

  HDC dc = win::CreateRecordingDC(40, 40);
  const std::string light = "#FFFFFF";  // COLOR_3DHIGHLIGHT
  const std::string dark = "#404040";   // COLOR_3DDKSHADOW
  for (bool pressed : {false, true}) {
    SCOPED_TRACE(pressed ? "pressed" : "up");
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = 10000;
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = pressed ? ODS_SELECTED : 0;
    item.hwndItem = button.m_hWnd;
    item.hDC = dc;
    // The rectangle has the size of the button made above: 30 - 10 = 20 wide and 28 - 10 = 18
    // high.
    item.rcItem = {0, 0, 20, 18};
    button.DrawItem(&item);
    // Taking the transcript also empties it, so the second round and the list box check below
    // start from nothing.
    std::vector<std::string> lines = win::TakeTranscript(dc);
    ASSERT_FALSE(lines.empty());
    // A 16 by 16 bitmap centred in 20 by 18 starts at (20 - 16) / 2 = 2 and (18 - 16) / 2 = 1; the
    // press moves it one pixel right and down, to 3,2.
    EXPECT_EQ(lines[0], pressed ? "BitBlt 3,2,16,16 bitmap 16x16x32 0,0 SRCCOPY"
                                : "BitBlt 2,1,16,16 bitmap 16x16x32 0,0 SRCCOPY");
    std::string frameLines;
    // Everything after the bitmap belongs to the frame. Joined into one string, the position of a
    // colour tells which edge was drawn earlier.
    for (size_t i = 1; i < lines.size(); ++i) frameLines += lines[i] + "\n";
    std::string topLeft = pressed ? dark : light;
    std::string bottomRight = pressed ? light : dark;
    EXPECT_NE(frameLines.find(topLeft), std::string::npos) << frameLines;
    EXPECT_LT(frameLines.find(topLeft), frameLines.find(bottomRight)) << "top and left first: " << frameLines;
  }
  DRAWITEMSTRUCT other{};
  other.CtlType = ODT_LISTBOX;
  other.hDC = dc;
  button.DrawItem(&other);
  EXPECT_TRUE(win::TakeTranscript(dc).empty()) << "only button items are drawn";
  DeleteDC(dc);
}

TEST_F(ImageButtonTest, AClickPostsTheCommandWithTheParentsOwnHandle) {
  CImageButton button;
  ASSERT_TRUE(button.Create(OBM_COMBO, CRect(10, 10, 30, 28), &frame, 10000));
  ASSERT_TRUE(win::input::Click(button.m_hWnd, win::input::CenterOf(button.m_hWnd)));
  // One click makes two commands, and their order matters: the button's notification is sent
  // during the click, the posted one arrives when the queue is worked off.
  ASSERT_EQ(frame.commands.size(), 2u);
  EXPECT_EQ(frame.commands[0].lParam, reinterpret_cast<LPARAM>(button.m_hWnd)) << "the button's own notification";
  EXPECT_EQ(frame.commands[1].wParam, MAKEWPARAM(10000, BN_CLICKED));
  EXPECT_EQ(frame.commands[1].lParam, reinterpret_cast<LPARAM>(frame.m_hWnd)) << "the posted command";
  EXPECT_EQ(frame.routed, 1) << "the notification stays with the button; only the posted command is routed";
}

TEST_F(ImageButtonTest, ABitmapThatIsNowhereMakesNoButton) {
  CImageButton button;
  EXPECT_FALSE(button.Create(4711, CRect(10, 10, 30, 28), &frame, 10000));
  // Create has to fail before a window exists, so a refused button leaves nothing in the parent.
  EXPECT_EQ(button.m_hWnd, nullptr);
}

}  // namespace
}  // namespace qor::test
