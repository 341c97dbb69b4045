// The in-place edit alone: its character filters, the full stop rule of the decimal modes, the length limit and
// Ctrl's clipboard characters, and the key messages it rewrites for its parent.
#include <algorithm>
#include <string>
#include <vector>

#include "controls/edit_list_messages.h"
#include "controls/in_place_edit.h"
#include "edit_list_fixture.h"
#include "support/message_log.h"
#include "win/input.h"
#include "win/ui_script.h"

namespace qor::test {
namespace {

// A frame that records what reaches its PreTranslateMessage: the walk's messages from the edit, and the edit's
// focus-loss record.
class CRecordingFrame : public CWnd {
 public:
  std::vector<MSG> seen;
  BOOL PreTranslateMessage(MSG* pMsg) override {
    // The range test relies on kInPlaceEnter being the lowest and kInPlaceTabNext the highest of
    // the edit's messages, with the others between them. TRUE ends the walk here, so these
    // messages go no further.
    if (pMsg->message >= kInPlaceEnter && pMsg->message <= kInPlaceTabNext) {
      seen.push_back(*pMsg);
      return TRUE;
    }
    // Plain key presses are noted and then go on to the base class. Shift is left out because
    // typing a capital or a sign may press it first, and the tests look at the first message seen.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam != VK_SHIFT) seen.push_back(*pMsg);
    return CWnd::PreTranslateMessage(pMsg);
  }
};

class InPlaceEditTest : public EditListTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300, nullptr,
                               nullptr));
    // ES_AUTOHSCROLL matters: without it a single-line edit refuses characters that do not fit its
    // width, which would look like the work of a filter.
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 10, 200, 30), &frame, 7));
    edit.SetFocus();
    // Installed once the windows are up; from here on beeps land in the driver's transcript, where
    // Beeps counts them.
    scoped_ = std::make_unique<win::ScopedUiDriver>(driver);
  }
  void TearDown() override {
    // The script driver is taken out before the base class destroys the windows and restores the
    // driver.
    scoped_.reset();
    EditListTest::TearDown();
  }

  // Types into the edit, starting from `start` with the selection given, and answers the text and the beeps.
  std::pair<std::string, int> Typed(const std::string& start, int selFrom, int selTo, const std::string& typed) {
    // Setting the text sends no characters, so the starting text bypasses the filter and may hold
    // what the mode would refuse.
    edit.SetWindowText(start.c_str());
    edit.SetSel(selFrom, selTo);
    // The transcript keeps the beeps of earlier calls, so the result is the difference between two
    // counts.
    size_t before = Beeps();
    win::input::TypeText(typed);
    CString text;
    edit.GetWindowText(text);
    return {text.GetString(), static_cast<int>(Beeps() - before)};
  }
  size_t Beeps() const {
    const auto& lines = driver.Transcript();
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), "beep simple"));
  }

  CRecordingFrame frame;
  CInPlaceEdit edit;
  win::ScriptedDriver driver;

 private:
  std::unique_ptr<win::ScopedUiDriver> scoped_;
};

TEST_F(InPlaceEditTest, EachFilterModeLetsItsCharactersThroughAndBeepsForTheRest) {
  struct Case {
    int mode;
    const char* typed;
    const char* text;
    int beeps;
  };
  // A refused character costs one beep and is left out while the rest still goes in: in mode 3
  // "-12.5" loses its full stop and becomes "-125" with one beep. In the modes 2 and 4 a comma is
  // changed to a full stop, not refused. Mode 42 stands for a number without a filter and lets
  // everything through, as mode 0 does.
  const Case cases[] = {
      {0, "a-1.,/ x", "a-1.,/ x", 0},
      {1, "12a3-", "123", 2},
      {2, "1,5", "1.5", 0},
      {2, "-1.5", "1.5", 1},
      {3, "-12.5", "-125", 1},
      {4, "-1,5", "-1.5", 0},
      {4, "1.5.", "1.5", 1},
      {5, "0aFg9", "0aF9", 1},
      {6, "12Uux", "12Uu", 1},
      {7, "abZ1-", "abZ", 2},
      {8, "a<b>c/d\\e\"f:g?h*i|j,k=l'm n", "abcdefghijklm n", 12},
      {9, "a-1_Z.", "a-1Z", 2},
      {42, "*?<", "*?<", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " typing " + c.typed);
    edit.SetMode(c.mode);
    auto [text, beeps] = Typed("", 0, 0, c.typed);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(beeps, c.beeps);
  }
}

TEST_F(InPlaceEditTest, BackspacePassesEveryFilter) {
  // Backspace reaches an edit as character 8, which is neither a digit nor a letter, so a filter
  // has to let it pass explicitly. The text "12" is set directly and so also stands in the mode
  // that takes letters alone.
  for (int mode = 0; mode <= 9; ++mode) {
    SCOPED_TRACE(mode);
    edit.SetMode(mode);
    edit.SetWindowText("12");
    edit.SetSel(2, 2);
    size_t before = Beeps();
    win::input::PressKey(VK_BACK);
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, "1");
    EXPECT_EQ(Beeps(), before);
  }
}

TEST_F(InPlaceEditTest, ADecimalTakesASecondFullStopOnlyWhenTypingReplacesTheFirst) {
  struct Case {
    const char* why;
    const char* start;
    int from;
    int to;
    const char* text;
    int beeps;
  };
  // The selection runs from the first index up to, but not including, the second, and the full
  // stop of "1.5" is at index 1. So 0 to 1 covers just the "1" and the new full stop is refused,
  // while 0 to 2 covers "1." and typing gives ".5". A refused character leaves the selected text
  // in place.
  const Case cases[] = {
      {"caret at the end", "1.5", 3, 3, "1.5", 1},
      {"caret at the start", "1.5", 0, 0, "1.5", 1},
      {"caret before the full stop", "1.5", 1, 1, "1.5", 1},
      {"selection of the first character only", "1.5", 0, 1, "1.5", 1},
      {"selection of the full stop", "1.5", 1, 2, "1.5", 0},
      {"selection of the whole text", "1.5", 0, 3, ".", 0},
      {"selection from the start over the full stop", "1.5", 0, 2, ".5", 0},
      {"no full stop yet", "15", 1, 1, "1.5", 0},
  };
  for (int mode : {2, 4}) {
    edit.SetMode(mode);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.why) + ", mode " + std::to_string(mode));
      auto [text, beeps] = Typed(c.start, c.from, c.to, ".");
      EXPECT_EQ(text, c.text);
      EXPECT_EQ(beeps, c.beeps);
      // A comma is a full stop to the rule as well.
      auto [viaComma, commaBeeps] = Typed(c.start, c.from, c.to, ",");
      EXPECT_EQ(viaComma, c.text);
      EXPECT_EQ(commaBeeps, c.beeps);
    }
  }
}

TEST_F(InPlaceEditTest, AFullTextRefusesMoreUnlessSomethingIsSelected) {
  edit.SetMaxLength(3);
  // The limit is checked per character: "1", "2" and "3" fit, and the "4" is dropped with one
  // beep.
  EXPECT_EQ(Typed("", 0, 0, "1234"), std::make_pair(std::string("123"), 1));
  EXPECT_EQ(Typed("123", 0, 3, "9"), std::make_pair(std::string("9"), 0)) << "typing over a selection";
  edit.SetWindowText("123");
  // The caret is put at the end with nothing selected, so it is the key itself, not a selection,
  // that gets past the limit.
  edit.SetSel(3, 3);
  win::input::PressKey(VK_BACK);
  CString text;
  edit.GetWindowText(text);
  EXPECT_EQ(text, "12") << "Backspace passes a full text";
}

TEST_F(InPlaceEditTest, CtrlLetsTheClipboardCharactersPassTheFilter) {
  edit.SetMode(1);
  size_t before = Beeps();
  // With Ctrl held the letters arrive as the characters 3, 22 and 24. None is a digit, so mode 1
  // would beep for them without the exception. The test looks at the beeps and not at the
  // clipboard.
  for (char letter : {'C', 'V', 'X'}) win::input::PressKey(static_cast<UINT>(letter), win::input::kControl);
  EXPECT_EQ(Beeps(), before);
  win::input::PressKey('B', win::input::kControl);  // character 2: no clipboard character
  EXPECT_EQ(Beeps(), before + 1);
}

TEST_F(InPlaceEditTest, EnterAlwaysAndEscAndTabWithNotificationBecomeItsMessages) {
  struct Case {
    const char* why;
    bool notify;
    bool tabNext;
    UINT key;
    UINT seen;
  };
  // Esc and Tab are rewritten only with notification on; otherwise they stay plain WM_KEYDOWN
  // messages. Tab to next changes what Tab becomes, from kInPlaceCancel to kInPlaceTabNext.
  const Case cases[] = {
      {"Enter", false, false, VK_RETURN, kInPlaceEnter},
      {"Enter with notification", true, false, VK_RETURN, kInPlaceEnter},
      {"Esc", false, false, VK_ESCAPE, WM_KEYDOWN},
      {"Esc with notification", true, false, VK_ESCAPE, kInPlaceCancel},
      {"Tab", false, false, VK_TAB, WM_KEYDOWN},
      {"Tab with notification", true, false, VK_TAB, kInPlaceCancel},
      {"Tab with notification and Tab to next", true, true, VK_TAB, kInPlaceTabNext},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    edit.SetNotifyOnKillFocus(c.notify);
    edit.SetTabNext(c.tabNext);
    edit.SetFocus();
    // Cleared after the focus call, so what is left comes from the key press alone.
    frame.seen.clear();
    win::input::PressKey(c.key);
    ASSERT_FALSE(frame.seen.empty());
    // Only the first message is compared, since a key press may be followed by others.
    EXPECT_EQ(frame.seen[0].message, c.seen);
    EXPECT_EQ(frame.seen[0].hwnd, edit.m_hWnd);
    // The key code survives the rewriting. Esc and Tab can both become kInPlaceCancel, and this
    // value is what tells them apart.
    EXPECT_EQ(frame.seen[0].wParam, c.key);
  }
}

TEST_F(InPlaceEditTest, LosingTheFocusTellsTheParentWhetherTheTextChanged) {
  CWnd other;
  ASSERT_TRUE(other.Create(nullptr, "other", WS_CHILD | WS_VISIBLE, CRect(10, 50, 100, 70), &frame, 8));
  edit.SetWindowText("2.5");
  edit.SetFocus();
  other.SetFocus();
  EXPECT_TRUE(frame.seen.empty()) << "no notice without notification";

  edit.SetNotifyOnKillFocus(true);
  for (bool typing : {false, true}) {
    SCOPED_TRACE(typing ? "typed" : "untouched");
    // Text set by the program does not count as a change: the untouched round expects 0 although
    // the text was set just before.
    edit.SetWindowText("2.5");
    edit.SetFocus();
    if (typing) win::input::TypeText("1");
    // The typed "1" has left its own key press in the list; without clearing, the count of one
    // below would fail.
    frame.seen.clear();
    // The cursor is placed before the focus moves, because its position is part of the record made
    // at that moment.
    SetCursorPos(150, 130);
    other.SetFocus();
    ASSERT_EQ(frame.seen.size(), 1u);
    EXPECT_EQ(frame.seen[0].message, kInPlaceFocusLost);
    EXPECT_EQ(frame.seen[0].hwnd, edit.m_hWnd);
    EXPECT_EQ(frame.seen[0].lParam, typing ? 1 : 0);
    CPoint cursor(150, 130);
    // SetCursorPos takes screen coordinates while the record holds the frame's client coordinates,
    // so the expected point is converted the same way.
    frame.ScreenToClient(&cursor);
    EXPECT_EQ(CPoint(frame.seen[0].pt), cursor) << "the cursor in the parent's client coordinates";
  }
}

}  // namespace
}  // namespace qor::test
