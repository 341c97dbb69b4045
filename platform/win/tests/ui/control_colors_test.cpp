// Control colours: each standard control asks its parent for WM_CTLCOLOR* before it paints and paints with the
// brush and the colours the answer gives, as the recording device context shows; a parent that answers nothing
// leaves the system's colours.
#include <algorithm>
#include <string>
#include <vector>

#include "support/message_log.h"
#include "ui_fixture.h"
#include "win/dc_record.h"
#include "win/gdi.h"

namespace qor::test {
namespace {

// Both colours differ from the system colours expected below, so finding them in a transcript, as
// #010203 and #C80000, proves that the parent's answer was used.
constexpr COLORREF kPaper = RGB(0x01, 0x02, 0x03);
constexpr COLORREF kInk = RGB(0xC8, 0x00, 0x00);

class ControlColorsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    brush_ = CreateSolidBrush(kPaper);
    parent_ = MakeTop("parent");
    SetTestHandler([this](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
      // The WM_CTLCOLOR messages are numbered in a row from MSGBOX to STATIC, so a range check
      // catches them all. Each question is recorded whether or not it is answered.
      if (hwnd != parent_ || message < WM_CTLCOLORMSGBOX || message > WM_CTLCOLORSTATIC) return std::nullopt;
      asked_.push_back({message, reinterpret_cast<HWND>(lParam)});
      if (!answer_) return 0;  // no brush: the control keeps the system's colours
      // The answer has two parts: text colour is set on the control's device context, which comes
      // in wParam, and the background brush is returned. The control does not take over the brush.
      SetTextColor(reinterpret_cast<HDC>(wParam), kInk);
      return reinterpret_cast<LRESULT>(brush_);
    });
  }
  void TearDown() override {
    SetTestHandler(nullptr);
    UiTest::TearDown();
    // The brush goes last, once the handler that hands it out is removed and the base tear-down is
    // done.
    DeleteObject(brush_);
  }

  // Paints the control now and answers what its device context recorded.
  static std::vector<std::string> Paint(HWND control) {
    HDC dc = GetDC(control);
    // The first transcript is thrown away to drop what was recorded earlier, so the second holds
    // this painting alone. UpdateWindow paints at once instead of waiting for the message loop.
    win::TakeTranscript(dc);
    InvalidateRect(control, nullptr, TRUE);
    UpdateWindow(control);
    return win::TakeTranscript(dc);
  }
  static bool Has(const std::vector<std::string>& lines, const std::string& wanted) {
    // A whole line must be equal; a part of one does not count.
    return std::find(lines.begin(), lines.end(), wanted) != lines.end();
  }
  // The transcript line for a fill of the whole client area: a client of 115 by 20 with the paper
  // brush gives "FillRect 0,0,115,20 brush BS_SOLID #010203".
  static std::string Fill(HWND control, const char* brush) {
    RECT client{};
    GetClientRect(control, &client);
    return "FillRect 0,0," + std::to_string(client.right) + "," + std::to_string(client.bottom) + " " + brush;
  }

  struct Asked {
    UINT message;
    HWND control;
    // The defaulted comparison is what lets EXPECT_EQ compare whole vectors of questions.
    bool operator==(const Asked&) const = default;
  };
  HBRUSH brush_ = nullptr;
  HWND parent_ = nullptr;
  // A test sets this to false to have the questions recorded but answered with 0.
  bool answer_ = true;
  std::vector<Asked> asked_;
};

TEST_F(ControlColorsTest, EachControlAsksItsParentAndPaintsWithTheAnswer) {
  struct Row {
    const char* name;
    const char* className;
    DWORD style;
    UINT expected;
  };
  // The message does not simply follow the class: a read-only edit, a check box and a group box
  // ask as static text, and a drop-down list asks as an edit.
  const Row rows[] = {
      {"edit", "EDIT", ES_AUTOHSCROLL, WM_CTLCOLOREDIT},
      {"read-only edit", "EDIT", ES_READONLY, WM_CTLCOLORSTATIC},
      {"label", "STATIC", SS_LEFT, WM_CTLCOLORSTATIC},
      {"push button", "BUTTON", BS_PUSHBUTTON, WM_CTLCOLORBTN},
      {"check box", "BUTTON", BS_AUTOCHECKBOX, WM_CTLCOLORSTATIC},
      {"group box", "BUTTON", BS_GROUPBOX, WM_CTLCOLORSTATIC},
      {"list box", "LISTBOX", LBS_NOTIFY, WM_CTLCOLORLISTBOX},
      {"scroll bar", "SCROLLBAR", SBS_HORZ, WM_CTLCOLORSCROLLBAR},
      {"drop-down list", "COMBOBOX", CBS_DROPDOWNLIST, WM_CTLCOLOREDIT},
  };
  int id = 10;
  for (const Row& row : rows) {
    HWND control = MakeChild(parent_, ++id, WS_CHILD | WS_VISIBLE | row.style, row.className, "Text", {5, 5, 120, 25});
    ASSERT_NE(control, nullptr) << row.name;
    // Creating a visible control may already have made it ask, so only the questions of the
    // painting below are kept.
    asked_.clear();
    std::vector<std::string> lines = Paint(control);
    // Exactly one question is expected, and it must name the control itself.
    EXPECT_EQ(asked_, (std::vector<Asked>{{row.expected, control}})) << row.name;
    EXPECT_TRUE(Has(lines, "SetTextColor #C80000")) << row.name;
    // The combo box is checked for the text colour only, not for a fill of its whole client area.
    if (std::string(row.className) != "COMBOBOX") {
      EXPECT_TRUE(Has(lines, Fill(control, "brush BS_SOLID #010203")))
          << row.name << "\n" << testing::PrintToString(lines);
    }
    // Every control uses the same rectangle, so each is removed before the next is made.
    DestroyWindow(control);
  }
}

TEST_F(ControlColorsTest, WithoutAnAnswerTheSystemColoursStay) {
  answer_ = false;
  HWND edit = MakeChild(parent_, 1, WS_CHILD | WS_VISIBLE, "EDIT", "x", {5, 5, 80, 20});
  HWND label = MakeChild(parent_, 2, WS_CHILD | WS_VISIBLE, "STATIC", "y", {5, 30, 80, 50});
  std::vector<std::string> editLines = Paint(edit);
  // An edit falls back to black on white, while the label further down gets the grey of a dialog's
  // face.
  EXPECT_TRUE(Has(editLines, "SetTextColor #000000"));
  EXPECT_TRUE(Has(editLines, "SetBkColor #FFFFFF"));
  EXPECT_TRUE(Has(editLines, Fill(edit, "brush BS_SOLID #FFFFFF"))) << testing::PrintToString(editLines);
  std::vector<std::string> labelLines = Paint(label);
  EXPECT_TRUE(Has(labelLines, "SetBkColor #D4D0C8"));
  EXPECT_TRUE(Has(labelLines, Fill(label, "brush BS_SOLID #D4D0C8"))) << testing::PrintToString(labelLines);
}

// A combo box passes the questions of its edit and of its list on to its parent, naming the inner control.
TEST_F(ControlColorsTest, AComboBoxPassesItsEditsAndListsQuestionsToItsParent) {
  HWND combo = MakeChild(parent_, 7, WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN, "COMBOBOX", "",
                         {5, 5, 120, 100});
  SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Copper"));
  COMBOBOXINFO info{};
  // The size must be filled in, or GetComboBoxInfo refuses the structure.
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetComboBoxInfo(combo, &info));
  asked_.clear();
  std::vector<std::string> editLines = Paint(info.hwndItem);
  EXPECT_EQ(asked_, (std::vector<Asked>{{WM_CTLCOLOREDIT, info.hwndItem}}));
  EXPECT_TRUE(Has(editLines, Fill(info.hwndItem, "brush BS_SOLID #010203")));
  // The list is hidden until it is dropped and would not paint. Dropping it may ask for colours
  // already, so the record is cleared after it.
  SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
  asked_.clear();
  std::vector<std::string> listLines = Paint(info.hwndList);
  EXPECT_EQ(asked_, (std::vector<Asked>{{WM_CTLCOLORLISTBOX, info.hwndList}}));
  EXPECT_TRUE(Has(listLines, "SetTextColor #C80000"));
  SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
}

// A dialog asks itself (WM_CTLCOLORDLG) when its background is erased.
TEST_F(ControlColorsTest, ADialogAsksItselfForItsBackground) {
  HBRUSH brush = brush_;
  std::vector<HWND> askedBy;
  SetDialogHandler([&](HWND dialog, UINT message, WPARAM, LPARAM lParam) -> std::optional<INT_PTR> {
    if (message == WM_INITDIALOG) return TRUE;
    if (message != WM_CTLCOLORDLG) return std::nullopt;
    askedBy.push_back(reinterpret_cast<HWND>(lParam));
    EXPECT_EQ(reinterpret_cast<HWND>(lParam), dialog);
    // For the WM_CTLCOLOR messages a dialog procedure returns the brush itself, not TRUE with a
    // separate message result.
    return reinterpret_cast<INT_PTR>(brush);
  });
  // The temporary builder lives until the end of this statement, so the template it lends is valid
  // throughout the call.
  HWND dialog = CreateDialogIndirectParamA(nullptr, &TemplateBuilder("Colours", 100, 60, WS_POPUP | WS_VISIBLE).Get(),
                                           nullptr, TestDialogProc, 0);
  ASSERT_NE(dialog, nullptr);
  HDC dc = GetDC(dialog);
  win::TakeTranscript(dc);
  // A dialog created visible may have asked during creation; what counts is the one question of
  // the forced repaint.
  askedBy.clear();
  InvalidateRect(dialog, nullptr, TRUE);
  UpdateWindow(dialog);
  std::vector<std::string> lines = win::TakeTranscript(dc);
  EXPECT_EQ(askedBy, std::vector<HWND>{dialog});
  EXPECT_TRUE(Has(lines, Fill(dialog, "brush BS_SOLID #010203"))) << testing::PrintToString(lines);
  DestroyWindow(dialog);
  // The handler refers to this test's locals, so it is removed before they go out of scope.
  SetDialogHandler(nullptr);
}

}  // namespace
}  // namespace qor::test
