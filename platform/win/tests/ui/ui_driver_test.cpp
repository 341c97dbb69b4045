// Modal loops under the UI driver: dialog boxes run by scripts, message boxes, beeps, prompts and the transcript.
#include <chrono>
#include <string>
#include <tuple>
#include <vector>

#include "support/message_log.h"
#include "ui_fixture.h"
#include "win/message_box.h"
#include "win/sync.h"
#include "win/thread.h"

namespace qor::test {
namespace {

using DriverTest = UiTest;

// The scripts and expected transcripts below spell these identifiers out as numbers (set 1001,
// click 1003), so a change here has to be carried into those strings by hand.
constexpr int kName = 1001;
constexpr int kRemember = 1002;
constexpr int kMore = 1003;

// The order of the controls matters to the tests. Tab goes from the edit to the check box, which
// the pre-translate test relies on, and the controls step lists them in this order. OK is the
// button that Enter presses.
res::DialogTemplate Entry() {
  return TemplateBuilder("Entry", 160, 80)
      .Edit(kName, {5, 5, 100, 12})
      .CheckBox(kRemember, "Remember", {5, 22, 80, 10})
      .PushButton(kMore, "More...", {5, 60, 40, 14})
      .PushButton(IDOK, "OK", {60, 60, 40, 14}, true)
      .PushButton(IDCANCEL, "Cancel", {110, 60, 40, 14});
}

// What the dialog procedure read when OK was pressed.
struct Result {
  // 99 is none of the BST_ values (0, 1 and 2), so a check state that was never read cannot pass
  // for unchecked. The name stays empty until OK is pressed, which is how the cancel tests see
  // that nothing was taken over.
  std::string name;
  UINT remember = 99;
  int commands = 0;
};

// The returned handler keeps the bare pointer, so the Result must outlive each dialog that runs
// with it. A value it returns is the dialog procedure's answer; nullopt marks a message it does
// not handle.
DialogHandler EntryHandler(Result* result) {
  return [result](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
    if (message == WM_INITDIALOG) return TRUE;
    // BN_CLICKED is 0, so both a pressed button and the IDCANCEL that Escape or the driver sends
    // get through. The edit's notifications, such as EN_SETFOCUS or EN_CHANGE, have a nonzero high
    // word and are neither counted nor handled.
    if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) return std::nullopt;
    result->commands++;
    if (LOWORD(wParam) == IDOK) {
      // GetDlgItemTextA writes at most 63 characters and the terminating null here; a longer text
      // would be cut without an error.
      char text[64];
      GetDlgItemTextA(dialog, kName, text, sizeof text);
      result->name = text;
      result->remember = IsDlgButtonChecked(dialog, kRemember);
      // EndDialog does not destroy the dialog on the spot. It marks the modal loop to end, and its
      // second argument becomes the return value of the dialog call.
      EndDialog(dialog, IDOK);
      return TRUE;
    }
    if (LOWORD(wParam) == IDCANCEL) {
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    }
    // A click on More... or on the check box ends up here: it has been counted in commands but is
    // not handled. The nested dialog tests catch More... before this handler sees it.
    return std::nullopt;
  };
}

// The name contains a byte above 0x7F, so the test also covers a character outside ASCII on its
// way through the script, the edit and the transcript. The hex escape ends before the r, which is
// no hexadecimal digit.
TEST_F(DriverTest, AScriptTypesTicksAndPressesEnter) {
  HWND owner = MakeTop("Owner");
  Result result;
  SetDialogHandler(EntryHandler(&result));
  win::ScriptedDriver driver;
  // The line that starts with # yields no step and leaves no trace in the transcript. The dialog
  // line names the dialog whose steps follow; it too is not written as a step, since the opening
  // of the dialog has a line of its own.
  ASSERT_TRUE(driver.AppendScript(
      "# the entry dialog, as a user would fill it in\n"
      "dialog 2001\n"
      "type 1001 \"Pipe \x8Aroub\"\n"
      "check 1002\n"
      "key focus ENTER\n"));
  // Declared after the driver and so destroyed before it: the scope ends while the driver still
  // exists. The other tests keep the same order.
  win::ScopedUiDriver scoped(driver);
  res::DialogTemplate t = Entry();
  // The third argument is the name that the script's dialog line is matched with and that the
  // transcript writes: "dialog 2001 Entry" at the start, "ended 2001 1" at the end, where 1 is
  // IDOK.
  EXPECT_EQ(win::DialogBoxFromTemplate(nullptr, t, "2001", owner, TestDialogProc, 0), IDOK);
  EXPECT_EQ(result.name, "Pipe \x8Aroub");
  EXPECT_EQ(result.remember, BST_CHECKED);
  EXPECT_TRUE(driver.RemainingSteps().empty());
  EXPECT_TRUE(driver.Errors().empty());
  EXPECT_EQ(driver.TranscriptText(),
            "dialog 2001 Entry\n"
            "step type 1001 \"Pipe \x8Aroub\"\n"
            "step check 1002\n"
            "step key focus ENTER\n"
            "ended 2001 1\n");
  // The owner was disabled while the dialog ran, and is enabled and active again.
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(DriverTest, TheOwnerIsDisabledWhileTheDialogRuns) {
  HWND owner = MakeTop("Owner");
  // Starts as true, so the test fails if WM_INITDIALOG never arrives, not just if the owner was
  // left enabled.
  bool ownerEnabledInside = true;
  SetDialogHandler([&](HWND dialog, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
    if (message == WM_INITDIALOG) ownerEnabledInside = IsWindowEnabled(owner);
    // Any command ends this dialog, so no script is needed to close it. The value 5 is the
    // identifier of none of its buttons, so getting it back shows that it came from this call.
    if (message == WM_COMMAND) EndDialog(dialog, 5);
    return std::nullopt;
  });
  res::DialogTemplate t = Entry();
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &t, owner, TestDialogProc, 0), 5);
  EXPECT_FALSE(ownerEnabledInside);
  EXPECT_TRUE(IsWindowEnabled(owner));
}

// The edit holds abc when Escape is pressed, but the handler copies the text on OK alone. The
// empty name therefore shows that the dialog was left by the cancel path, in agreement with the
// IDCANCEL result.
TEST_F(DriverTest, EscapeCancels) {
  Result result;
  SetDialogHandler(EntryHandler(&result));
  win::ScriptedDriver driver;
  ASSERT_TRUE(driver.AppendScript("set 1001 abc\nkey 1001 ESC\n"));
  win::ScopedUiDriver scoped(driver);
  res::DialogTemplate t = Entry();
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &t, nullptr, TestDialogProc, 0), IDCANCEL);
  EXPECT_EQ(result.name, "");
  EXPECT_TRUE(driver.RemainingSteps().empty());
}

TEST_F(DriverTest, ADialogWithNoStepLeftIsCancelledThroughWmCommand) {
  Result result;
  SetDialogHandler(EntryHandler(&result));
  win::ScriptedDriver driver;
  win::ScopedUiDriver scoped(driver);
  res::DialogTemplate t = Entry();
  EXPECT_EQ(win::DialogBoxFromTemplate(nullptr, t, "2001", nullptr, TestDialogProc, 0), IDCANCEL);
  // The cancel reaches the procedure as one ordinary click command, and the handler itself ends
  // the dialog. That is why the transcript has "cancel 2001" without a "force end" line, and why
  // the result is 2, which is IDCANCEL.
  EXPECT_EQ(result.commands, 1);
  EXPECT_EQ(driver.TranscriptText(), "dialog 2001 Entry\ncancel 2001\nended 2001 2\n");
  // Without a driver installed the default one behaves alike.
  win::SetUiDriver(nullptr);
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &t, nullptr, TestDialogProc, 0), IDCANCEL);
}

// The cancel command is tried first and the procedure claims to have handled it without calling
// EndDialog. The driver then ends the dialog itself, still with IDCANCEL, so a procedure like this
// cannot hang a test run. Both attempts show in the transcript.
TEST_F(DriverTest, ADialogThatIgnoresCancelIsEndedAllTheSame) {
  SetDialogHandler([](HWND, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
    if (message == WM_COMMAND) return TRUE;  // handles and ignores every command
    return std::nullopt;
  });
  win::ScriptedDriver driver;
  win::ScopedUiDriver scoped(driver);
  res::DialogTemplate t = Entry();
  EXPECT_EQ(win::DialogBoxFromTemplate(nullptr, t, "stubborn", nullptr, TestDialogProc, 0), IDCANCEL);
  EXPECT_EQ(driver.TranscriptText(),
            "dialog stubborn Entry\ncancel stubborn\nforce end stubborn\nended stubborn 2\n");
}

// One message goes to a window outside the dialog, the other to the dialog. The modal loop has to
// dispatch for all windows of the thread to deliver the first, and it has to handle both before it
// gives up on the idle dialog, or the result would be 2 and not 7.
TEST_F(DriverTest, TheModalLoopPumpsPostedMessages) {
  HWND helper = MakeTop("helper", WS_POPUP);
  std::vector<UINT> order;
  SetTestHandler([&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_USER + 1) order.push_back(message);
    return std::nullopt;
  });
  SetDialogHandler([&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
    if (message == WM_INITDIALOG) {
      PostMessageA(helper, WM_USER + 1, 0, 0);
      PostMessageA(dialog, WM_USER + 2, 0, 0);
      return TRUE;
    }
    if (message == WM_USER + 2) {
      order.push_back(message);
      // Ending the dialog on the later of the two messages lets the loop deliver the helper's
      // message first; messages posted to one thread's queue are retrieved in the order of
      // posting.
      EndDialog(dialog, 7);
      return TRUE;
    }
    return std::nullopt;
  });
  res::DialogTemplate t = Entry();
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &t, nullptr, TestDialogProc, 0), 7);
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
}

// The dialogs share one handler slot, which TestDialogProc reads. The outer handler therefore puts
// the inner dialog's handler in place before it opens that dialog, and puts its own back
// afterwards.
TEST_F(DriverTest, NestedDialogsTakeTheirOwnStepsAndTheOuterOneCarriesOn) {
  res::DialogTemplate inner = TemplateBuilder("Details", 100, 60)
                                  .Edit(10, {5, 5, 80, 12})
                                  .PushButton(IDOK, "OK", {5, 40, 40, 14}, true);
  std::string innerText;
  Result result;
  DialogHandler outer = EntryHandler(&result);
  SetDialogHandler([&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<INT_PTR> {
    if (message == WM_COMMAND && LOWORD(wParam) == kMore) {
      DialogHandler saved = outer;
      SetDialogHandler([&](HWND d, UINT m, WPARAM w, LPARAM) -> std::optional<INT_PTR> {
        if (m == WM_INITDIALOG) return TRUE;
        if (m == WM_COMMAND && LOWORD(w) == IDOK) {
          char text[32];
          GetDlgItemTextA(d, 10, text, sizeof text);
          innerText = text;
          EndDialog(d, IDOK);
          return TRUE;
        }
        return std::nullopt;
      });
      // This call runs a second modal loop inside the outer dialog's handling of the click on
      // More..., and returns when the inner dialog has ended. The outer dialog is passed as the
      // owner.
      win::DialogBoxFromTemplate(nullptr, inner, "2002", dialog, TestDialogProc, 0);
      // Without this the inner handler would also receive the outer dialog's OK. It would look for
      // control 10 there, overwrite innerText and leave result.name empty. From here on, More...
      // no longer opens the inner dialog.
      SetDialogHandler([&](HWND d, UINT m, WPARAM w, LPARAM l) { return outer(d, m, w, l); });
      return TRUE;
    }
    return outer(dialog, message, wParam, lParam);
  });
  win::ScriptedDriver driver;
  // The second "dialog 2001" line hands the script back to the outer dialog. It is needed because
  // the steps under "dialog 2002" belong to the inner one; the next test has no such block in
  // between and needs no second heading.
  ASSERT_TRUE(driver.AppendScript(R"(dialog 2001
set 1001 outer
click 1003
dialog 2002
set 10 inner
click IDOK
dialog 2001
click IDOK
)"));
  win::ScopedUiDriver scoped(driver);
  res::DialogTemplate t = Entry();
  EXPECT_EQ(win::DialogBoxFromTemplate(nullptr, t, "2001", nullptr, TestDialogProc, 0), IDOK);
  EXPECT_EQ(innerText, "inner");
  EXPECT_EQ(result.name, "outer");
  EXPECT_TRUE(driver.RemainingSteps().empty()) << driver.TranscriptText();
  EXPECT_TRUE(driver.Errors().empty()) << driver.TranscriptText();
}

// The script has steps for 2001 only. While the dialog named 9999 is open they must stay where
// they are, so that one is cancelled as a dialog without steps, and "set 1001 kept" is still there
// for the outer dialog afterwards.
TEST_F(DriverTest, AnUnexpectedDialogIsCancelledWithoutTakingTheOuterDialogsSteps) {
  res::DialogTemplate surprise = TemplateBuilder("Surprise").PushButton(IDCANCEL, "Close", {5, 5, 40, 14});
  Result result;
  DialogHandler outer = EntryHandler(&result);
  bool surpriseShown = false;
  SetDialogHandler([&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<INT_PTR> {
    if (message == WM_COMMAND && LOWORD(wParam) == kMore && !surpriseShown) {
      surpriseShown = true;
      // The surprise's own procedure: cancel ends it.
      SetDialogHandler([](HWND d, UINT m, WPARAM w, LPARAM) -> std::optional<INT_PTR> {
        if (m == WM_COMMAND && LOWORD(w) == IDCANCEL) EndDialog(d, IDCANCEL);
        return std::nullopt;
      });
      EXPECT_EQ(win::DialogBoxFromTemplate(nullptr, surprise, "9999", dialog, TestDialogProc, 0), IDCANCEL);
      SetDialogHandler([&](HWND d, UINT m, WPARAM w, LPARAM l) { return outer(d, m, w, l); });
      return TRUE;
    }
    return outer(dialog, message, wParam, lParam);
  });
  win::ScriptedDriver driver;
  ASSERT_TRUE(driver.AppendScript("dialog 2001\nclick 1003\nset 1001 kept\nclick IDOK\n"));
  win::ScopedUiDriver scoped(driver);
  res::DialogTemplate t = Entry();
  EXPECT_EQ(win::DialogBoxFromTemplate(nullptr, t, "2001", nullptr, TestDialogProc, 0), IDOK);
  EXPECT_EQ(result.name, "kept");
  // A step is written before it acts. The three lines of the surprise dialog therefore stand
  // directly after "step click 1003", the step that opened it, and before the outer dialog's next
  // step.
  EXPECT_EQ(driver.TranscriptText(),
            "dialog 2001 Entry\n"
            "step click 1003\n"
            "dialog 9999 Surprise\n"
            "cancel 9999\n"
            "ended 9999 2\n"
            "step set 1001 kept\n"
            "step click IDOK\n"
            "ended 2001 1\n");
}

// Both calls go through the plain Win32 function, which passes no name, so the script has to
// recognise the dialog by its caption or by #32770, the system's window class for dialogs. Each
// block serves one dialog: the first run reads "one", and the second block waits for the second
// run.
TEST_F(DriverTest, DialogsAreMatchedByCaptionOrClassToo) {
  Result result;
  SetDialogHandler(EntryHandler(&result));
  win::ScriptedDriver driver;
  ASSERT_TRUE(driver.AppendScript("dialog caption:Entry\nset 1001 one\nclick IDOK\n"
                                  "dialog class:#32770\nset 1001 two\nclick IDOK\n"));
  win::ScopedUiDriver scoped(driver);
  res::DialogTemplate t = Entry();
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &t, nullptr, TestDialogProc, 0), IDOK);
  EXPECT_EQ(result.name, "one");
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &t, nullptr, TestDialogProc, 0), IDOK);
  EXPECT_EQ(result.name, "two");
}

TEST_F(DriverTest, MessageBoxesAreAnsweredByStepsOrByTheirDefaultButton) {
  win::ScriptedDriver driver;
  // The quoted word has to occur in the text of the box: "delete" is found in "Really delete 3
  // rows?" and "busy" in "Disk busy". A step that does not fit stays in the script, so the busy
  // step survives the "Save changes?" box and answers the one after it.
  ASSERT_TRUE(driver.AppendScript("messagebox NO \"delete\"\nmessagebox RETRY busy\n"));
  win::ScopedUiDriver scoped(driver);
  EXPECT_EQ(MessageBoxA(nullptr, "Really delete 3 rows?", "Items", MB_YESNO | MB_ICONQUESTION), IDNO);
  // The next step expects other text: this box gets its default button (the second one here).
  EXPECT_EQ(MessageBoxA(nullptr, "Save changes?", "Items", MB_YESNOCANCEL | MB_DEFBUTTON2), IDNO);
  EXPECT_EQ(MessageBoxA(nullptr, "Disk busy", nullptr, MB_RETRYCANCEL | MB_ICONEXCLAMATION), IDRETRY);
  EXPECT_EQ(MessageBoxA(nullptr, "Done.", "Items", MB_OK | MB_ICONINFORMATION), IDOK);
  // The low four bits of the type select the button set, and 0x0F is beyond the last defined one,
  // 6. The call fails with 0 and leaves neither a transcript line nor a record, so four boxes are
  // counted below although five calls were made.
  EXPECT_EQ(MessageBoxA(nullptr, "x", "y", 0x0F), 0);  // no such button set
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // A text with spaces is written in quotes and a single word such as Done. without them. A null
  // caption appears as Error, the title that Windows uses in that case. "(default)" marks the
  // boxes that no step answered.
  EXPECT_EQ(driver.TranscriptText(),
            "messagebox Items \"Really delete 3 rows?\" [YES,NO] question default=YES -> NO\n"
            "messagebox Items \"Save changes?\" [YES,NO,CANCEL] default=NO -> NO (default)\n"
            "messagebox Error \"Disk busy\" [RETRY,CANCEL] warning default=RETRY -> RETRY\n"
            "messagebox Items Done. [OK] information default=OK -> OK (default)\n");
  ASSERT_EQ(driver.MessageBoxes().size(), 4u);
  EXPECT_TRUE(driver.MessageBoxes()[0].scripted);
  EXPECT_FALSE(driver.MessageBoxes()[1].scripted);
  EXPECT_TRUE(driver.RemainingSteps().empty());
}

// A messagebox step without a text fits any box, so this one is matched although its answer is
// impossible. The box then returns its default, CANCEL as the second button, and the error gives
// the script line, the step and the reason.
TEST_F(DriverTest, AnAnswerTheBoxDoesNotOfferIsAnErrorAndTheDefaultIsTaken) {
  win::ScriptedDriver driver;
  ASSERT_TRUE(driver.AppendScript("messagebox YES\n"));
  win::ScopedUiDriver scoped(driver);
  EXPECT_EQ(MessageBoxA(nullptr, "Stop.", "Items", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
  ASSERT_EQ(driver.Errors().size(), 1u);
  EXPECT_EQ(driver.Errors()[0], "line 1: messagebox YES: the box has no button YES");
}

// No driver is installed here, so the default one answers. The rows cover the button sets 0 to 6,
// most of them with a default other than the first button, so that simply returning the first
// would fail.
TEST_F(DriverTest, DefaultButtonsOfEveryBoxKind) {
  struct Row {
    UINT type;
    int answer;
  } rows[] = {
      {MB_OK, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_YESNO, IDYES},
      {MB_RETRYCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_CANCELTRYCONTINUE | MB_DEFBUTTON3, IDCONTINUE},
      {MB_YESNO | MB_DEFBUTTON4, IDYES},  // beyond the buttons: the first
  };
  // The type is printed to tell which row failed, in decimal: MB_RETRYCANCEL with MB_DEFBUTTON2 is
  // 0x105 and shows as 261.
  for (const Row& r : rows) EXPECT_EQ(MessageBoxA(nullptr, "t", "c", r.type), r.answer) << r.type;
}

TEST_F(DriverTest, BeepsAreRecorded) {
  win::ScriptedDriver driver;
  win::ScopedUiDriver scoped(driver);
  // 0xFFFFFFFF asks Windows for the simple beep and is not a set of flags. MB_OK is 0 and has to
  // be recorded as a sound of its own, not as no type at all.
  MessageBeep(0xFFFFFFFF);
  MessageBeep(MB_ICONINFORMATION);
  MessageBeep(MB_OK);
  EXPECT_EQ(driver.TranscriptText(), "beep simple\nbeep information\nbeep ok\n");
}

// The timer is due every 200 ms and the step waits for 1000, so it fires at 200, 400, 600, 800 and
// 1000: five ticks, the one at the very end included. The count can be exact because the time is
// virtual. With the script used up, the dialog is cancelled before a sixth.
TEST_F(DriverTest, WaitStepsLetVirtualTimePassInsideADialog) {
  int ticks = 0;
  SetDialogHandler([&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
    if (message == WM_INITDIALOG) {
      SetTimer(dialog, 1, 200, nullptr);
      return TRUE;
    }
    if (message == WM_TIMER) {
      ++ticks;
      return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) EndDialog(dialog, IDCANCEL);
    return std::nullopt;
  });
  win::ScriptedDriver driver;
  ASSERT_TRUE(driver.AppendScript("wait 1000\n"));
  win::ScopedUiDriver scoped(driver);
  res::DialogTemplate t = Entry();
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &t, nullptr, TestDialogProc, 0), IDCANCEL);
  EXPECT_EQ(ticks, 5);
}

TEST_F(DriverTest, TheModalLoopHonoursThePreTranslateHook) {
  // Enter becomes Tab, as an edit that moves on with Enter does in its pre-translation.
  win::SetPreTranslateHook([](MSG& msg) {
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) msg.wParam = VK_TAB;
    return false;
  });
  int focusAfterEnter = 0;
  Result result;
  DialogHandler handler = EntryHandler(&result);
  SetDialogHandler([&](HWND d, UINT m, WPARAM w, LPARAM l) -> std::optional<INT_PTR> {
    // The focus is read while the cancel is being handled, because the controls are gone once the
    // dialog call has returned. The message is then passed on so that the usual handler ends the
    // dialog.
    if (m == WM_COMMAND && LOWORD(w) == IDCANCEL) focusAfterEnter = GetDlgCtrlID(GetFocus());
    return handler(d, m, w, l);
  });
  win::ScriptedDriver driver;
  ASSERT_TRUE(driver.AppendScript("key 1001 ENTER\n"));
  win::ScopedUiDriver scoped(driver);
  res::DialogTemplate t = Entry();
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &t, nullptr, TestDialogProc, 0), IDCANCEL);
  EXPECT_EQ(result.commands, 1);  // only the cancel at the end: Enter did not press OK
  EXPECT_EQ(focusAfterEnter, kRemember);
}

// The three letters give one EN_UPDATE and one EN_CHANGE, so the set step replaces the text in one
// go. EN_SETFOCUS comes first because the step focuses the edit, and EN_KILLFOCUS comes last when
// the edit loses the focus again.
TEST_F(DriverTest, ScriptSetOnAnEditNotifiesAsTyping) {
  std::vector<WORD> codes;
  SetDialogHandler([&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
    if (message == WM_COMMAND && LOWORD(wParam) == kName) codes.push_back(HIWORD(wParam));
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) EndDialog(dialog, IDCANCEL);
    return std::nullopt;
  });
  win::ScriptedDriver driver;
  ASSERT_TRUE(driver.AppendScript("set 1001 xyz\n"));
  win::ScopedUiDriver scoped(driver);
  res::DialogTemplate t = Entry();
  DialogBoxIndirectParamA(nullptr, &t, nullptr, TestDialogProc, 0);
  // The dialog gave the edit the focus at start (no WM_INITDIALOG answer: no focus), the set step focuses it.
  EXPECT_EQ(codes, (std::vector<WORD>{EN_SETFOCUS, EN_UPDATE, EN_CHANGE, EN_KILLFOCUS}));
}

// The first step names a control that does not exist, the second asks an edit for a selection.
// Each adds an error with its line in the script, counted from 1, and is used up, so the remaining
// steps still fill in the name and press OK.
TEST_F(DriverTest, StepsThatCannotBeDoneAreReportedAndTheRestGoesOn) {
  Result result;
  SetDialogHandler(EntryHandler(&result));
  win::ScriptedDriver driver;
  ASSERT_TRUE(driver.AppendScript("set 4242 nothing\nselect 1001 #2\nset 1001 fine\nclick IDOK\n"));
  win::ScopedUiDriver scoped(driver);
  res::DialogTemplate t = Entry();
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &t, nullptr, TestDialogProc, 0), IDOK);
  EXPECT_EQ(result.name, "fine");
  ASSERT_EQ(driver.Errors().size(), 2u);
  EXPECT_EQ(driver.Errors()[0], "line 1: set 4242 nothing: no control 4242");
  EXPECT_EQ(driver.Errors()[1], "line 2: select 1001 #2: no way to select in a EDIT");
}

// A person cannot use a control that is disabled or hidden, or one inside a disabled or hidden window: each input
// step that names a control fails on such a control with the reason and leaves everything as it was; the dialog,
// with no step left, is cancelled. Every such step kind is tried in every one of these states.
struct UnusableKind {
  const char* name;
  const char* step;       // on the dialog's own control
  int control;            // that control
  const char* innerStep;  // on the same kind of control inside the frame 1005
};

// UnusableCaseName uses these values as indexes into its table of names, so a state added or moved
// here must be added or moved there as well.
enum class Unusable { kDisabled, kHidden, kWindowDisabled, kWindowHidden };

// The frame is a child of the dialog, and the three inner controls are children of the frame.
// GetDlgItem looks at direct children only, so the inner ones have to be looked up through the
// frame.
constexpr int kList = 1004;
constexpr int kFrame = 1005;
constexpr int kInnerEdit = 1006;
constexpr int kInnerCheck = 1007;
constexpr int kInnerList = 1008;

// A step reaches a control inside another window by a path: 1005/1007 is control 1007 within 1005.
// In each row, control must be the one that step names, since Run disables or hides it by that
// number. The frame holds no push button, so the inner click goes to its check box.
const UnusableKind kUnusableKinds[] = {
    {"Click", "click IDOK", IDOK, "click 1005/1007"},
    {"DoubleClick", "dblclick 1004 5 3", kList, "dblclick 1005/1008 5 3"},
    {"Check", "check 1002", kRemember, "check 1005/1007"},
    {"Set", "set 1001 text", kName, "set 1005/1006 text"},
    {"Select", "select 1004 first", kList, "select 1005/1008 #0"},
    {"Type", "type 1001 text", kName, "type 1005/1006 text"},
    {"Key", "key 1001 ENTER", kName, "key 1005/1006 ENTER"},
};

// What the dialog of the table held when it ended, and how it ended.
struct TableDialogSeen {
  // The 99s are neither a check state, nor LB_ERR (-1), nor the index 0 of the single list entry.
  // A value that was never read therefore fails the comparisons in the refusal test.
  INT_PTR result = 0;
  std::string text, innerText;
  UINT checked = 99, innerChecked = 99;
  LRESULT selected = 99, innerSelected = 99;
};

class UnusableControls : public UiTest, public ::testing::WithParamInterface<std::tuple<UnusableKind, Unusable>> {
 protected:
  // The step the row takes: on the dialog's own control, or on the one inside the frame when the frame is made
  // unusable.
  std::string Step() const {
    const auto& [kind, state] = GetParam();
    return state == Unusable::kWindowDisabled || state == Unusable::kWindowHidden ? kind.innerStep : kind.step;
  }

  // Runs the row's step on a dialog with an edit, a check box and a list of its own and the same three inside a
  // frame; with `makeUnusable`, the row's control (or the frame) is disabled or hidden as the row says.
  TableDialogSeen Run(win::ScriptedDriver& driver, bool makeUnusable) {
    // In C++17 a lambda may not capture a structured binding, so the two parts are taken into
    // ordinary variables here, unlike in Step().
    const UnusableKind kind = std::get<0>(GetParam());
    const Unusable state = std::get<1>(GetParam());
    TableDialogSeen seen;
    SetDialogHandler([&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
      HWND frame = GetDlgItem(dialog, kFrame);
      if (message == WM_INITDIALOG) {
        // Both lists need an entry, or a select step would fail for want of something to select
        // and not because of the state under test. The same text serves "select 1004 first" by
        // name and "select 1005/1008 #0" by index.
        SendDlgItemMessageA(dialog, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("first"));
        // The template places its controls directly in the dialog, so the ones inside the frame
        // are created by hand. For a child window the menu argument carries the control
        // identifier, hence the casts.
        CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 2, 2, 40, 12, frame,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kInnerEdit)), nullptr, nullptr);
        CreateWindowExA(0, "BUTTON", "Inner", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 2, 16, 40, 10, frame,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kInnerCheck)), nullptr, nullptr);
        HWND list = CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_NOTIFY, 2, 28, 40, 20, frame,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kInnerList)), nullptr, nullptr);
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("first"));
        // Disabling or hiding the frame does not change the children's own enabled and visible
        // styles. A step on an inner control can therefore be refused only by looking at the
        // windows above it as well.
        if (makeUnusable) {
          HWND control = GetDlgItem(dialog, kind.control);
          if (state == Unusable::kDisabled) EnableWindow(control, FALSE);
          if (state == Unusable::kHidden) ShowWindow(control, SW_HIDE);
          if (state == Unusable::kWindowDisabled) EnableWindow(frame, FALSE);
          if (state == Unusable::kWindowHidden) ShowWindow(frame, SW_HIDE);
        }
        return TRUE;
      }
      // The state is read before EndDialog, while the controls still exist. Both buttons come this
      // way, so the result tells a step that pressed OK from the driver's cancel.
      if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        char text[64] = {};
        GetDlgItemTextA(dialog, kName, text, sizeof text);
        char innerText[64] = {};
        GetDlgItemTextA(frame, kInnerEdit, innerText, sizeof innerText);
        // The values follow the order of the members of TableDialogSeen; a member added there
        // needs its place here too.
        seen = {LOWORD(wParam),
                text,
                innerText,
                IsDlgButtonChecked(dialog, kRemember),
                IsDlgButtonChecked(frame, kInnerCheck),
                SendDlgItemMessageA(dialog, kList, LB_GETCURSEL, 0, 0),
                SendDlgItemMessageA(frame, kInnerList, LB_GETCURSEL, 0, 0)};
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
      }
      return std::nullopt;
    });
    res::DialogTemplate t = TemplateBuilder("Unusable", 200, 120)
                                .Edit(kName, {5, 5, 100, 12})
                                .CheckBox(kRemember, "Remember", {5, 22, 80, 10})
                                .Control("LISTBOX", "", kList, {5, 35, 80, 30}, WS_VISIBLE | WS_BORDER | LBS_NOTIFY)
                                .Control("STATIC", "", kFrame, {100, 35, 60, 50}, WS_VISIBLE)
                                .PushButton(IDOK, "OK", {60, 100, 40, 14}, true)
                                .PushButton(IDCANCEL, "Cancel", {110, 100, 40, 14});
    // One step and no dialog line, so it goes to the dialog that is open. If it does not end the
    // dialog, the empty script leads to the cancel, and the WM_COMMAND branch above fills in seen
    // either way.
    EXPECT_TRUE(driver.AppendScript(Step() + "\n"));
    win::ScopedUiDriver scoped(driver);
    const INT_PTR result = DialogBoxIndirectParamA(nullptr, &t, nullptr, TestDialogProc, 0);
    // If the driver had to end the dialog by force, the call would return 2 while seen.result
    // stayed 0, and the values in seen would never have been read.
    EXPECT_EQ(result, seen.result) << "the dialog ended through its OK or Cancel";
    return seen;
  }
};

// The result matters as much as the fields: a click on OK or an Enter that got through would leave
// the texts and checks unchanged but end the dialog with IDOK.
TEST_P(UnusableControls, AnInputStepOnItFailsAndChangesNothing) {
  const Unusable state = std::get<1>(GetParam());
  win::ScriptedDriver driver;
  const TableDialogSeen seen = Run(driver, true);
  EXPECT_EQ(seen.result, IDCANCEL) << "nothing was pressed";
  // A control disabled by itself and one inside a disabled window give different reasons. The two
  // hidden states share one text.
  const char* why = state == Unusable::kDisabled         ? "the control is disabled"
                    : state == Unusable::kWindowDisabled ? "the control's window is disabled"
                                                         : "the control is hidden";
  // Comparing the whole list also shows that the refusal is reported once and that nothing else
  // went wrong.
  EXPECT_EQ(driver.Errors(), (std::vector<std::string>{"line 1: " + Step() + ": " + why})) << driver.TranscriptText();
  EXPECT_EQ(seen.text, "");
  EXPECT_EQ(seen.innerText, "");
  EXPECT_EQ(seen.checked, static_cast<UINT>(BST_UNCHECKED));
  EXPECT_EQ(seen.innerChecked, static_cast<UINT>(BST_UNCHECKED));
  EXPECT_EQ(seen.selected, LB_ERR);
  EXPECT_EQ(seen.innerSelected, LB_ERR);
}

// The same step on the same control, shown and enabled, does what it says: so what the test above sees unchanged is
// the refusal, not a step that could never reach its control.
TEST_P(UnusableControls, TheSameStepOnAUsableControlActs) {
  win::ScriptedDriver driver;
  const TableDialogSeen seen = Run(driver, false);
  EXPECT_TRUE(driver.Errors().empty()) << driver.TranscriptText();
  // One condition covers all rows, since each kind leaves its mark in a different place: a click
  // on OK in the result, check in a check state, set and type in a text, select in a list. The
  // state of the row merely picks the own or the inner step here, as nothing is disabled or
  // hidden.
  const bool changed = seen.result == IDOK || !seen.text.empty() || !seen.innerText.empty() ||
                       seen.checked != BST_UNCHECKED || seen.innerChecked != BST_UNCHECKED ||
                       seen.selected != LB_ERR || seen.innerSelected != LB_ERR;
  EXPECT_TRUE(changed) << driver.TranscriptText();
}

// Test names may hold only letters and digits and must be unique within the suite, so the two
// parts are joined without a separator: Click with kHidden gives ClickOnAHiddenControl.
std::string UnusableCaseName(const ::testing::TestParamInfo<std::tuple<UnusableKind, Unusable>>& info) {
  static const char* const kState[] = {"OnADisabledControl", "OnAHiddenControl", "InADisabledWindow",
                                       "InAHiddenWindow"};
  return std::string(std::get<0>(info.param).name) + kState[static_cast<int>(std::get<1>(info.param))];
}

// Seven kinds in four states make 28 cases, and each of the two tests above runs with all of them.
INSTANTIATE_TEST_SUITE_P(Steps, UnusableControls,
                         ::testing::Combine(::testing::ValuesIn(kUnusableKinds),
                                            ::testing::Values(Unusable::kDisabled, Unusable::kHidden,
                                                              Unusable::kWindowDisabled, Unusable::kWindowHidden)),
                         UnusableCaseName);

// A "controls" step writes every control of the dialog into the transcript as a script names it: its identifier,
// class, text, and whether it is enabled and shown; so a first run tells the steps a dialog takes.
TEST_F(DriverTest, AControlsStepListsTheDialogsControlsInTheTranscript) {
  // The handler sets up one control of each sort for the listing: an edit with a text, a disabled
  // check box and a hidden button, next to two buttons left as they are.
  SetDialogHandler([](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
    if (message == WM_INITDIALOG) {
      SetDlgItemTextA(dialog, kName, "Pipe DN 100");
      EnableWindow(GetDlgItem(dialog, kRemember), FALSE);
      ShowWindow(GetDlgItem(dialog, kMore), SW_HIDE);
      return TRUE;
    }
    // The test for BN_CLICKED keeps notifications of the edit from ending the dialog, which would
    // then return 1001 and not the identifier of the pressed button.
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) EndDialog(dialog, LOWORD(wParam));
    return std::nullopt;
  });
  win::ScriptedDriver driver;
  ASSERT_TRUE(driver.AppendScript("dialog 2001\ncontrols\nclick IDCANCEL\n"));
  win::ScopedUiDriver scoped(driver);
  res::DialogTemplate t = Entry();
  EXPECT_EQ(win::DialogBoxFromTemplate(nullptr, t, "2001", nullptr, TestDialogProc, 0), IDCANCEL);
  EXPECT_TRUE(driver.Errors().empty());
  // The controls come in the order of the template. Each line says enabled or disabled; hidden is
  // added only where it applies, and the two are independent, as More... shows with both.
  EXPECT_EQ(driver.TranscriptText(),
            "dialog 2001 Entry\n"
            "step controls\n"
            "control 1001 EDIT \"Pipe DN 100\" enabled\n"
            "control 1002 BUTTON Remember disabled\n"
            "control 1003 BUTTON More... enabled hidden\n"
            "control 1 BUTTON OK enabled\n"
            "control 2 BUTTON Cancel enabled\n"
            "step click IDCANCEL\n"
            "ended 2001 2\n");
}

TEST_F(DriverTest, PromptsAreAnsweredByStepsOfTheirKind) {
  // The kind is registered before the script that uses it is appended. The pair 1, 1 goes with
  // steps of one argument, as 2, 2 does with the two of "point" in the next test.
  win::RegisterUiStepKind("file", {1, 1, nullptr});
  win::ScriptedDriver driver;
  // After the C++ escapes the script holds single backslashes, and they come back unchanged in the
  // answer: inside the script's quotes a backslash is kept as it is.
  ASSERT_TRUE(driver.AppendScript("file \"C:\\DWG\\A.DXF\"\nfile cancel\n"));
  win::ScopedUiDriver scoped(driver);
  win::PromptRequest request{"file", nullptr, "Open", {"*.dxf"}};
  win::PromptAnswer first = win::AskDriver(request);
  EXPECT_TRUE(first.accepted);
  ASSERT_EQ(first.values.size(), 1u);
  EXPECT_EQ(first.values[0], "C:\\DWG\\A.DXF");
  // An answer of cancel and a missing step both give an answer that is not accepted. Only the
  // transcript tells them apart, by its "(no step)".
  EXPECT_FALSE(win::AskDriver(request).accepted);
  EXPECT_FALSE(win::AskDriver(request).accepted);  // no step left
  EXPECT_EQ(driver.TranscriptText(),
            "prompt file Open -> C:\\DWG\\A.DXF\nprompt file Open -> cancel\nprompt file Open -> cancel (no step)\n");
}

TEST_F(DriverTest, RegisteredStepKindsActOnTheTarget) {
  // Static, because the registered action captures nothing and this test does not take the
  // registration back, so it must not refer to a local that is gone by then. Clearing it first
  // keeps the test right when it is repeated within one process.
  static std::vector<std::string> acted;
  acted.clear();
  // The action reports failure by returning false and putting the reason into error. The step
  // names no control, yet within an open dialog the target it gets must not be null for the test
  // to pass.
  win::RegisterUiStepKind("point", {2, 2, [](const win::ScriptStep& step, HWND target, std::string* error) {
                                      if (!target) {
                                        *error = "no target";
                                        return false;
                                      }
                                      acted.push_back(step.args[0] + "," + step.args[1]);
                                      return true;
                                    }});
  SetDialogHandler([](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) EndDialog(dialog, IDCANCEL);
    return std::nullopt;
  });
  win::ScriptedDriver driver;
  ASSERT_TRUE(driver.AppendScript("point 10 20\n"));
  win::ScopedUiDriver scoped(driver);
  res::DialogTemplate t = Entry();
  DialogBoxIndirectParamA(nullptr, &t, nullptr, TestDialogProc, 0);
  EXPECT_EQ(acted, (std::vector<std::string>{"10,20"}));
}

// A worker thread reports progress to a modal dialog by posting; the dialog keeps running while the worker is
// alive, though the script has nothing for it, and ends on the worker's last message.
TEST_F(DriverTest, AWorkerPostsProgressToAModalDialogThatEndsOnItsLastMessage) {
  constexpr UINT kProgress = WM_APP + 1;
  constexpr UINT kFinished = WM_APP + 2;
  struct Shared {
    HWND dialog = nullptr;
    HANDLE go = nullptr;
  } shared;
  // A manual reset event that starts unset. The worker waits on it until WM_INITDIALOG has stored
  // the dialog's handle, so it cannot post to a null window, and the store is sure to be visible
  // to it.
  shared.go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::vector<std::pair<UINT, WPARAM>> heard;
  SetDialogHandler([&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
    if (message == WM_INITDIALOG) {
      shared.dialog = dialog;
      SetEvent(shared.go);
      return TRUE;
    }
    if (message == kProgress || message == kFinished) {
      // Messages posted from the worker are delivered on the thread that runs the dialog, so heard
      // is touched by one thread and needs no lock. They arrive in the order of posting, which the
      // expected list relies on.
      heard.emplace_back(message, wParam);
      if (message == kFinished) EndDialog(dialog, IDOK);
      return TRUE;
    }
    return std::nullopt;
  });
  auto work = [](LPVOID parameter) -> DWORD {
    auto* s = static_cast<Shared*>(parameter);
    WaitForSingleObject(s->go, INFINITE);
    for (WPARAM percent = 25; percent <= 100; percent += 25) {
      Sleep(30);  // the dialog's queue runs dry between the posts
      PostMessageA(s->dialog, kProgress, percent, 0);
    }
    // MB_ICONASTERISK has the same value as MB_ICONINFORMATION, so the transcript says "beep
    // information". The beep comes before the last post, which puts its line ahead of "ended
    // progress 1".
    MessageBeep(MB_ICONASTERISK);
    PostMessageA(s->dialog, kFinished, 0, 0);
    return 0;
  };
  win::ScriptedDriver driver;  // no steps: without the worker the dialog would be cancelled at once
  win::ScopedUiDriver scoped(driver);
  HANDLE worker = CreateThread(nullptr, 0, work, &shared, 0, nullptr);
  ASSERT_NE(worker, nullptr);
  res::DialogTemplate t = Entry();
  EXPECT_EQ(win::DialogBoxFromTemplate(nullptr, t, "progress", nullptr, TestDialogProc, 0), IDOK);
  // The worker uses shared, which lives on this stack, so it has to finish before the test returns
  // and before the event it waited on is closed.
  WaitForSingleObject(worker, INFINITE);
  CloseHandle(worker);
  CloseHandle(shared.go);
  const std::vector<std::pair<UINT, WPARAM>> expected = {
      {kProgress, 25}, {kProgress, 50}, {kProgress, 75}, {kProgress, 100}, {kFinished, 0}};
  EXPECT_EQ(heard, expected);
  EXPECT_EQ(driver.TranscriptText(), "dialog progress Entry\nbeep information\nended progress 1\n");
}

// A serve step in a dialog that ends by itself (its worker's message) serves only as long as the dialog runs: the
// steps after it go on at once, not when its time is up.
TEST_F(DriverTest, AServeStepInADialogEndsWithTheDialog) {
  constexpr UINT kFinished = WM_APP + 2;
  struct Shared {
    HWND dialog = nullptr;
    HANDLE go = nullptr;
  } shared;
  shared.go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  SetDialogHandler([&](HWND dialog, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
    if (message == WM_INITDIALOG) {
      shared.dialog = dialog;
      SetEvent(shared.go);
      return TRUE;
    }
    if (message == kFinished) {
      EndDialog(dialog, IDOK);
      return TRUE;
    }
    return std::nullopt;
  });
  auto work = [](LPVOID parameter) -> DWORD {
    auto* s = static_cast<Shared*>(parameter);
    WaitForSingleObject(s->go, INFINITE);
    // The pause gives the dialog time to get into its serve step before the message that ends it
    // arrives.
    Sleep(100);
    PostMessageA(s->dialog, kFinished, 0, 0);
    return 0;
  };
  win::ScriptedDriver driver;
  ASSERT_TRUE(driver.AppendScript("dialog waiting\nserve 600000\nmessagebox OK\n"));
  win::ScopedUiDriver scoped(driver);
  HANDLE worker = CreateThread(nullptr, 0, work, &shared, 0, nullptr);
  ASSERT_NE(worker, nullptr);
  const auto start = std::chrono::steady_clock::now();
  res::DialogTemplate t = Entry();
  EXPECT_EQ(win::DialogBoxFromTemplate(nullptr, t, "waiting", nullptr, TestDialogProc, 0), IDOK);
  // This box is answered by the step after the serve. The empty list of remaining steps below
  // shows that the script moved past the serve step although its 600000 ms had not run out.
  MessageBoxA(nullptr, "After the wait", "Test", MB_OK);
  // Ten minutes were allowed: the step ended with the dialog, well before.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::minutes(1));
  WaitForSingleObject(worker, INFINITE);
  CloseHandle(worker);
  CloseHandle(shared.go);
  EXPECT_TRUE(driver.RemainingSteps().empty());
  EXPECT_EQ(driver.Errors(), std::vector<std::string>{});
}

// With the worker gone (or the wait set to nothing) an idle dialog is cancelled as before.
TEST_F(DriverTest, AWorkerThatNeverPostsDelaysTheCancelOnlyUpToTheSetting) {
  // The event is set only after the dialog has returned, so the worker is alive the whole time
  // without posting anything. The cancel can then come only from the limit set below.
  HANDLE stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE worker = CreateThread(
      nullptr, 0, [](LPVOID event) -> DWORD { return WaitForSingleObject(event, INFINITE); }, stop, 0, nullptr);
  ASSERT_NE(worker, nullptr);
  EXPECT_GE(win::AliveWorkerThreads(), 1);
  // The setting outlives the test, so the call's return value is kept and put back as soon as the
  // dialog is over.
  DWORD previous = win::SetModalWorkerWait(50);
  Result result;
  SetDialogHandler(EntryHandler(&result));
  res::DialogTemplate t = Entry();
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &t, nullptr, TestDialogProc, 0), IDCANCEL);
  win::SetModalWorkerWait(previous);
  SetEvent(stop);
  WaitForSingleObject(worker, INFINITE);
  CloseHandle(worker);
  CloseHandle(stop);
}

// Message boxes and beeps of several workers and of the user-interface thread share one script and one
// transcript, each answered once, in the order they came.
TEST_F(DriverTest, WorkersMessageBoxesAndBeepsAreAnsweredAndRecordedInOrder) {
  constexpr int kWorkers = 4;
  constexpr int kBoxesEach = 25;
  win::ScriptedDriver driver;
  std::string script;
  for (int i = 0; i < kWorkers * kBoxesEach; ++i) script += "messagebox NO\n";
  ASSERT_TRUE(driver.AppendScript(script));
  win::ScopedUiDriver scoped(driver);
  // Each worker counts in a local variable and hands the count back as its exit code, so the
  // threads share no counter. The default of an MB_YESNO box is YES, so each NO must have come
  // from a script step.
  auto work = [](LPVOID) -> DWORD {
    DWORD noes = 0;
    for (int i = 0; i < kBoxesEach; ++i) {
      if (MessageBoxA(nullptr, "Overwrite?", "Worker", MB_YESNO) == IDNO) ++noes;
      MessageBeep(MB_OK);
    }
    return noes;
  };
  std::vector<HANDLE> workers;
  for (int i = 0; i < kWorkers; ++i) workers.push_back(CreateThread(nullptr, 0, work, nullptr, 0, nullptr));
  DWORD total = 0;
  for (HANDLE worker : workers) {
    ASSERT_NE(worker, nullptr);
    WaitForSingleObject(worker, INFINITE);
    DWORD noes = 0;
    GetExitCodeThread(worker, &noes);
    total += noes;
    CloseHandle(worker);
  }
  EXPECT_EQ(total, static_cast<DWORD>(kWorkers * kBoxesEach)) << "every box took one step";
  EXPECT_TRUE(driver.RemainingSteps().empty());
  EXPECT_TRUE(driver.Errors().empty());
  ASSERT_EQ(driver.MessageBoxes().size(), static_cast<size_t>(kWorkers * kBoxesEach));
  int boxes = 0;
  int beeps = 0;
  // The workers' lines may interleave differently from run to run, so they are counted and not
  // compared in order. With 100 boxes and 100 beeps matched exactly and 200 lines in all, there is
  // no room for a lost, doubled or garbled line.
  for (const std::string& line : driver.Transcript()) {
    if (line == "messagebox Worker Overwrite? [YES,NO] default=YES -> NO") ++boxes;
    if (line == "beep ok") ++beeps;
  }
  EXPECT_EQ(boxes, kWorkers * kBoxesEach);
  EXPECT_EQ(beeps, kWorkers * kBoxesEach);
  EXPECT_EQ(driver.Transcript().size(), static_cast<size_t>(2 * kWorkers * kBoxesEach));
}

}  // namespace
}  // namespace qor::test
