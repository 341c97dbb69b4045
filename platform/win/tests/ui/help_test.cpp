// Help calls: no window, one transcript line each, with the command and its data.
#include "ui_fixture.h"

namespace qor::test {
namespace {

// Checks that WinHelpA and HtmlHelpA calls end up as lines in a scripted driver's transcript. Each
// test installs a ScriptedDriver through a ScopedUiDriver, makes its calls and compares the whole
// transcript, so the order, the quoting and the window names all count. The fixture supplies a top
// window and a child with an id, which the transcript writes as a class name without and with a
// number.
class HelpTest : public UiTest {
 protected:
  void SetUp() override {
    // The base must be set up before any window is made.
    UiTest::SetUp();
    owner_ = MakeTop("Settings");
    control_ = MakeChild(owner_, 1008);
  }
  HWND owner_ = nullptr;
  HWND control_ = nullptr;
};

TEST_F(HelpTest, WinHelpCallsAreInTheTranscript) {
  win::ScriptedDriver driver;
  win::ScopedUiDriver scoped(driver);
  EXPECT_TRUE(WinHelpA(nullptr, "C:\\QOR\\QOR.HLP", HELP_CONTEXT, 27));
  EXPECT_TRUE(WinHelpA(control_, "C:\\QOR\\QOR.HLP", HELP_CONTEXTPOPUP, 312));
  // HELP_FINDER uses no data, so its line shows none, not even the 0.
  EXPECT_TRUE(WinHelpA(control_, "C:\\QOR\\QOR.HLP", HELP_FINDER, 0));
  // For HELP_KEY the data is a pointer to the keyword. Both the path and the keyword contain a
  // blank, so the transcript puts them in quotes.
  EXPECT_TRUE(WinHelpA(owner_, "C:\\Program Files\\QOR\\QOR.HLP", HELP_KEY, reinterpret_cast<ULONG_PTR>("pipe size")));
  // Pairs of control id and help context; the pair of zeros ends the list and is not printed.
  const DWORD pairs[] = {1008, 60, 3001, 60, 0, 0};
  EXPECT_TRUE(WinHelpA(owner_, "QOR.HLP", HELP_WM_HELP, reinterpret_cast<ULONG_PTR>(pairs)));
  EXPECT_EQ(driver.TranscriptText(),
            "help WinHelp C:\\QOR\\QOR.HLP HELP_CONTEXT 27 window=none\n"
            "help WinHelp C:\\QOR\\QOR.HLP HELP_CONTEXTPOPUP 312 window=QorTestWindow#1008\n"
            "help WinHelp C:\\QOR\\QOR.HLP HELP_FINDER window=QorTestWindow#1008\n"
            "help WinHelp \"C:\\Program Files\\QOR\\QOR.HLP\" HELP_KEY \"pipe size\" window=QorTestWindow\n"
            "help WinHelp QOR.HLP HELP_WM_HELP 1008:60 3001:60 window=QorTestWindow\n");
}

TEST_F(HelpTest, HtmlHelpCallsAreInTheTranscript) {
  win::ScriptedDriver driver;
  win::ScopedUiDriver scoped(driver);
  // The topic is part of the file name here, so the data is 0. The null result says that no help
  // window was opened.
  EXPECT_EQ(HtmlHelpA(owner_, "C:\\QOR\\qor.chm::/zdroje\\sd.htm", HH_DISPLAY_TOPIC, 0), nullptr);
  HH_POPUP popup{};
  popup.cbStruct = 52;
  popup.idString = 312;
  popup.pt = {140, 260};
  // The value -1 asks for the default colour, and in the margins for the default margin. The
  // transcript prints only the id and the point.
  popup.clrForeground = static_cast<COLORREF>(-1);
  popup.clrBackground = static_cast<COLORREF>(-1);
  popup.rcMargins = {-1, -1, -1, -1};
  HtmlHelpA(control_, "C:\\QOR\\qor.chm", HH_DISPLAY_TEXT_POPUP, reinterpret_cast<DWORD_PTR>(&popup));
  HtmlHelpA(nullptr, "C:\\QOR\\qor.chm", HH_HELP_CONTEXT, 66);
  HtmlHelpA(owner_, "C:\\QOR\\qor.chm", HH_DISPLAY_TOPIC, reinterpret_cast<DWORD_PTR>("intro.htm"));
  // Starts at a value other than 0, so that the check below shows the call wrote to it.
  DWORD cookie = 7;
  // A missing file name appears in the transcript as an empty quoted string.
  HtmlHelpA(nullptr, nullptr, HH_INITIALIZE, reinterpret_cast<DWORD_PTR>(&cookie));
  EXPECT_EQ(cookie, 0u);
  EXPECT_EQ(driver.TranscriptText(),
            "help HtmlHelp C:\\QOR\\qor.chm::/zdroje\\sd.htm HH_DISPLAY_TOPIC window=QorTestWindow\n"
            "help HtmlHelp C:\\QOR\\qor.chm HH_DISPLAY_TEXT_POPUP id=312 at 140,260 window=QorTestWindow#1008\n"
            "help HtmlHelp C:\\QOR\\qor.chm HH_HELP_CONTEXT 66 window=none\n"
            "help HtmlHelp C:\\QOR\\qor.chm HH_DISPLAY_TOPIC intro.htm window=QorTestWindow\n"
            "help HtmlHelp \"\" HH_INITIALIZE window=none\n");
}

TEST_F(HelpTest, AHelpCallInsideADialogKeepsItsPlaceAmongTheSteps) {
  SetDialogHandler([](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
    if (message == WM_COMMAND && LOWORD(wParam) == IDHELP) {
      // The call runs while the script's click on the Help button is still being handled, so its
      // line must fall between the two steps.
      WinHelpA(dialog, "QOR.HLP", HELP_CONTEXT, 135);
      return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) EndDialog(dialog, IDOK);
    return std::nullopt;
  });
  res::DialogTemplate t = TemplateBuilder("Help")
                              .PushButton(IDHELP, "Help", {5, 5, 50, 14})
                              .PushButton(IDOK, "OK", {60, 5, 50, 14}, true)
                              .Get();
  win::ScriptedDriver driver;
  ASSERT_TRUE(driver.AppendScript("click IDHELP\nclick IDOK\n"));
  win::ScopedUiDriver scoped(driver);
  // The driver clicks through the modal dialog, and the result is the value given to EndDialog:
  // IDOK, the 1 in the transcript's last line.
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &t, nullptr, TestDialogProc, 0), IDOK);
  EXPECT_EQ(driver.TranscriptText(),
            "dialog class:#32770 Help\n"
            "step click IDHELP\n"
            "help WinHelp QOR.HLP HELP_CONTEXT 135 window=#32770\n"
            "step click IDOK\n"
            "ended class:#32770 1\n");
}

}  // namespace
}  // namespace qor::test
