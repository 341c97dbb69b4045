// Dialogs: modal dialogs run by a script with their data carried in and out, a failed exchange that keeps the
// dialog open, Enter and Escape, pre-translation from a grandchild up, modeless dialogs, dialogs from a template
// record, initial list entries and the dialog's focus helpers.
#include <string>
#include <vector>

#include "mfc_ui_fixture.h"
#include "resources/dialog_template.h"
#include "support/message_log.h"

namespace qor::test {
namespace {

// The dialog most of these tests run. Its public members hold the data exchanged with the
// controls, and its counters show how often the framework called the overrides.
class CPipeDialog : public CDialog {
 public:
  explicit CPipeDialog(CWnd* parent = nullptr) : CDialog(IDD_PIPE, parent) {}

  // These starting values differ from what the scripts enter, so a test can tell a value that was
  // read from one left alone.
  CString name = "DN 80";
  int count = 3;
  double diameter = 0.5;
  int remember = 0;
  int kind = 0;
  int initDialogs = 0;
  // Counts attempts, including those where the exchange failed and the dialog stayed open.
  int okCalls = 0;
  // Seen after an exchange failed in OnOK: the control with the focus and its selection.
  int focusAfterFailure = 0;
  DWORD selectionAfterFailure = 0;

 protected:
  // Runs in both directions: members to controls at the start, controls to members on OK. A DDV
  // call must directly follow the DDX call of its value, because a failure sends the focus to the
  // control exchanged last. A failure also ends the exchange, so later members keep their old
  // values while earlier ones, and the refused value itself, are already stored.
  void DoDataExchange(CDataExchange* pDX) override {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NAME, name);
    DDV_MaxChars(pDX, name, 20);
    DDX_Text(pDX, IDC_COUNT, count);
    DDV_MinMaxInt(pDX, count, 1, 99);
    DDX_Text(pDX, IDC_DIAMETER, diameter);
    DDX_Check(pDX, IDC_REMEMBER, remember);
    DDX_Radio(pDX, IDC_KIND_STEEL, kind);
  }
  BOOL OnInitDialog() override {
    ++initDialogs;
    return CDialog::OnInitDialog();
  }
  // CDialog::OnOK returns without ending the dialog when the exchange fails. A window still
  // visible afterwards therefore means failure; after a success it is hidden, and the values seen
  // at the last failure are not overwritten.
  void OnOK() override {
    ++okCalls;
    CDialog::OnOK();
    if (m_hWnd != nullptr && IsWindowVisible()) {
      focusAfterFailure = ::GetDlgCtrlID(::GetFocus());
      // EM_GETSEL returns the start of the selection in the low word and its end in the high word.
      selectionAfterFailure = static_cast<DWORD>(::SendMessageA(::GetFocus(), EM_GETSEL, 0, 0));
    }
  }
};

using DialogTest = MfcUiTest;

TEST_F(DialogTest, AModalDialogRunByAScriptCarriesItsDataInAndOut) {
  CPipeDialog dialog;
  win::ScriptedDriver driver;
  ASSERT_TRUE(driver.AppendScript(
      "dialog 200\n"
      "set 1001 \"DN 100\"\n"
      "set 1002 12\n"
      "set 1004 2.25\n"
      "check 1003\n"
      "click 1011\n"
      "key 1001 ENTER\n"));
  // The driver has to be in place before DoModal, which runs its own message loop and returns when
  // the dialog has ended. Enter in the edit presses the default button, hence IDOK.
  win::ScopedUiDriver scoped(driver);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(driver.Errors().empty()) << driver.TranscriptText();
  EXPECT_EQ(dialog.initDialogs, 1);
  EXPECT_EQ(dialog.name, "DN 100");
  EXPECT_EQ(dialog.count, 12);
  // 2.25 has an exact binary form, so comparing for equality is reliable here.
  EXPECT_EQ(dialog.diameter, 2.25);
  EXPECT_EQ(dialog.remember, 1);
  // DDX_Radio stores the zero-based position in the group, so clicking the second button, 1011,
  // gives 1.
  EXPECT_EQ(dialog.kind, 1);
  EXPECT_EQ(dialog.m_hWnd, nullptr) << "the dialog window is gone and the object unbound";
  EXPECT_EQ(driver.TranscriptText(),
            "dialog 200 Pipe\n"
            "step set 1001 \"DN 100\"\n"
            "step set 1002 12\n"
            "step set 1004 2.25\n"
            "step check 1003\n"
            "step click 1011\n"
            "step key 1001 ENTER\n"
            "ended 200 1\n");
}

TEST_F(DialogTest, TheMembersAreShownWhenTheDialogStarts) {
  CPipeDialog dialog;
  // Set before Create, because Create runs OnInitDialog, which copies the members into the
  // controls. A later change would need UpdateData(FALSE) to show.
  dialog.kind = 2;
  dialog.remember = 1;
  ASSERT_TRUE(dialog.Create(IDD_PIPE));
  CString text;
  dialog.GetDlgItemText(IDC_NAME, text);
  EXPECT_EQ(text, "DN 80");
  dialog.GetDlgItemText(IDC_COUNT, text);
  EXPECT_EQ(text, "3");
  dialog.GetDlgItemText(IDC_DIAMETER, text);
  EXPECT_EQ(text, "0.5");
  EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_REMEMBER), 1u);
  // A kind of 2 counts from zero and checks the third button of the group.
  EXPECT_EQ(dialog.GetCheckedRadioButton(IDC_KIND_STEEL, IDC_KIND_PVC), IDC_KIND_PVC);
  EXPECT_EQ(dialog.GetDlgItem(IDC_NAME)->SendMessage(EM_GETLIMITTEXT), 20) << "DDV_MaxChars limits the edit";
  EXPECT_EQ(CWnd::GetFocus()->GetDlgCtrlID(), IDC_NAME) << "OnInitDialog's TRUE: the first tab stop";
}

TEST_F(DialogTest, ATextThatIsNoNumberShowsTheFrameworksMessageAndKeepsTheDialogOpen) {
  CPipeDialog dialog;
  win::ScriptedDriver driver;
  // The first Enter fails on "twelve" and brings up the message box, which the script must answer
  // before it can correct the text. The second Enter succeeds, so OnOK runs twice.
  ASSERT_TRUE(driver.AppendScript(
      "dialog 200\n"
      "set 1002 twelve\n"
      "key 1001 ENTER\n"
      "messagebox OK\n"
      "set 1002 12\n"
      "key 1001 ENTER\n"));
  win::ScopedUiDriver scoped(driver);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.okCalls, 2);
  EXPECT_EQ(dialog.count, 12);
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].caption, "Pipe Designer");
  EXPECT_EQ(driver.MessageBoxes()[0].text, "Enter a whole number.");
  EXPECT_EQ(driver.MessageBoxes()[0].type, MB_ICONEXCLAMATION);
  // The failed exchange gave the offending edit the focus with its whole text selected.
  EXPECT_EQ(dialog.focusAfterFailure, IDC_COUNT);
  // "twelve" has six characters, so a full selection runs from 0 to 6.
  EXPECT_EQ(dialog.selectionAfterFailure, MAKELONG(0, 6));
  EXPECT_EQ(driver.TranscriptText(),
            "dialog 200 Pipe\n"
            "step set 1002 twelve\n"
            "step key 1001 ENTER\n"
            "messagebox \"Pipe Designer\" \"Enter a whole number.\" [OK] warning default=OK -> OK\n"
            "step set 1002 12\n"
            "step key 1001 ENTER\n"
            "ended 200 1\n");
}

TEST_F(DialogTest, AValueOutsideItsRangeIsRefusedWithItsLimits) {
  CPipeDialog dialog;
  win::ScriptedDriver driver;
  // 100 is one above the upper limit. The refusal leaves the dialog open, so the script needs
  // Escape to end it, and the result is IDCANCEL.
  ASSERT_TRUE(driver.AppendScript("dialog 200\nset 1002 100\nkey 1001 ENTER\nmessagebox OK\nkey focus ESC\n"));
  win::ScopedUiDriver scoped(driver);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].text, "Enter a whole number from 1 to 99.");
  EXPECT_EQ(dialog.count, 100) << "members read before the failed check keep what was read";
}

TEST_F(DialogTest, EscapeCancelsWithoutReadingTheControls) {
  CPipeDialog dialog;
  win::ScriptedDriver driver;
  ASSERT_TRUE(driver.AppendScript("dialog 200\ntype 1001 X\nkey focus ESC\n"));
  win::ScopedUiDriver scoped(driver);
  // Escape leads to OnCancel, which does no exchange: the typed X stays in the control and is lost
  // with the window.
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.name, "DN 80");
  EXPECT_EQ(dialog.okCalls, 0);
}

TEST_F(DialogTest, ADialogWithNoStepsIsCancelledByTheDriver) {
  CPipeDialog dialog;
  win::ScriptedDriver driver;
  win::ScopedUiDriver scoped(driver);
  // With no step left for the dialog, the driver cancels it, so DoModal returns instead of waiting
  // for input. The 2 that ends the transcript is IDCANCEL.
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(driver.TranscriptText(), "dialog 200 Pipe\ncancel 200\nended 200 2\n");
}

TEST_F(DialogTest, TheDialogObjectSeesItsWindowFromTheFirstMessageOn) {
  // Notes the order of the framework's calls: the object is bound to its window first, then told
  // its font, and the controls exist by the time OnInitDialog runs.
  class CFontDialog : public CDialog {
   public:
    CFontDialog() : CDialog(IDD_PIPE) {}
    std::vector<std::string> events;
    void PreSubclassWindow() override { events.push_back("bound"); }
    void OnSetFont(CFont* font) override {
      LOGFONT logFont{};
      font->GetLogFont(&logFont);
      events.push_back(std::string("font ") + logFont.lfFaceName);
    }
    BOOL OnInitDialog() override {
      // The comparison turns into 1 or 0, so "init 1" means the edit could already be found.
      events.push_back("init " + std::to_string(GetDlgItem(IDC_NAME) != nullptr));
      return CDialog::OnInitDialog();
    }
  } dialog;
  ASSERT_TRUE(dialog.Create(IDD_PIPE));
  EXPECT_EQ(dialog.events, (std::vector<std::string>{"bound", "font MS Sans Serif", "init 1"}));
  CFont* font = dialog.GetFont();
  ASSERT_NE(font, nullptr);
  // Comparing pointers is enough, since GetFont looks the object up by its handle and one handle
  // gives one object.
  EXPECT_EQ(dialog.GetDlgItem(IDC_NAME)->GetFont(), font) << "the controls got the dialog's font";
}

TEST_F(DialogTest, AMissingTemplateFailsTheDialog) {
  CDialog dialog(999u);
  // -1 means that no dialog could be made, which a caller can tell apart from IDCANCEL.
  EXPECT_EQ(dialog.DoModal(), -1);
  EXPECT_FALSE(dialog.Create(999u));
  EXPECT_EQ(dialog.m_hWnd, nullptr);
}

TEST_F(DialogTest, TheModalDialogIsOwnedByTheParentGivenOrTheMainWindow) {
  CWnd frame;
  MakeFrame(frame);
  struct Case {
    const char* name;
    bool parentGiven;
    bool mainWindow;
  } cases[] = {{"parent given", true, false}, {"main window", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case offers the frame in one way alone, as the parent or as the main window, so the
    // owner found shows which of the two was used.
    app_.m_pMainWnd = c.mainWindow ? &frame : nullptr;
    HWND owner = nullptr;
    // The window is gone when DoModal returns, so the owner has to be noted while the dialog
    // starts and passed out through a pointer.
    class COwnerDialog : public CDialog {
     public:
      COwnerDialog(CWnd* parent, HWND* owner) : CDialog(IDD_PIPE, parent), owner_(owner) {}
      BOOL OnInitDialog() override {
        *owner_ = ::GetWindow(m_hWnd, GW_OWNER);
        EXPECT_FALSE(::IsWindowEnabled(*owner_)) << "the owner is disabled while the dialog runs";
        return CDialog::OnInitDialog();
      }
      HWND* owner_;
    } dialog(c.parentGiven ? &frame : nullptr, &owner);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(owner, frame.m_hWnd);
    // Checked after DoModal: an owner left disabled would take no more input.
    EXPECT_TRUE(frame.IsWindowEnabled());
  }
  // The frame is local to this test, so the application must not keep pointing at it.
  app_.m_pMainWnd = nullptr;
}

// ---- pre-translation ----

constexpr UINT kEnterInLayer = WM_APP + 60;
// Page and host both append here, which records the order of the walk between them. It outlives a
// test, so the test using it clears it first.
std::vector<std::string> walked;

// A page that turns Enter in its layer edit into a message of its own, as the history combo boxes do.
class CRewritingPage : public CPropertyPage {
 public:
  CRewritingPage() : CPropertyPage(IDD_PAGE) {}
  // The walk starts at the window the key was meant for and goes up through its parents, handing
  // the same MSG to each. What is changed here is therefore what the host sees.
  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (pMsg->message == WM_KEYDOWN) {
      walked.push_back("page keydown " + std::to_string(GetDlgCtrlIDOf(pMsg->hwnd)));
      if (pMsg->wParam == VK_RETURN && ::GetDlgCtrlID(pMsg->hwnd) == IDC_LAYER) {
        // Once it is no longer WM_KEYDOWN, the dialogs' keyboard handling does not take it for
        // Enter and press the default button. The new hwnd tells the host which page sent it.
        pMsg->message = kEnterInLayer;
        pMsg->hwnd = m_hWnd;
      }
    }
    // The base class must return FALSE for the walk to reach the host.
    return CPropertyPage::PreTranslateMessage(pMsg);
  }
  static int GetDlgCtrlIDOf(HWND hwnd) { return ::GetDlgCtrlID(hwnd); }
};

class CHostDialog : public CDialog {
 public:
  CHostDialog() : CDialog(IDD_HOST) {}
  CRewritingPage page;

  BOOL OnInitDialog() override {
    // The base call comes first to set up the host itself; the page is then created as a child of
    // the existing window.
    CDialog::OnInitDialog();
    EXPECT_TRUE(page.Create(this));
    return TRUE;
  }
  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (pMsg->message == WM_KEYDOWN) {
      walked.push_back("host keydown " + std::to_string(::GetDlgCtrlID(pMsg->hwnd)) + " key " +
                       std::to_string(pMsg->wParam));
    }
    if (pMsg->message == kEnterInLayer) {
      walked.push_back(std::string("host sees the layer's enter from the ") + (pMsg->hwnd == page.m_hWnd ? "page" : "?"));
      // TRUE ends the walk and keeps the message from being dispatched to the page.
      return TRUE;  // handled: the dialog does not end
    }
    return CDialog::PreTranslateMessage(pMsg);
  }
};

TEST_F(DialogTest, PreTranslationWalksFromAGrandchildUpToTheDialogWithTheRewrittenMessage) {
  walked.clear();
  CHostDialog dialog;
  win::ScriptedDriver driver;
  // 1050 is the page's layer edit. A is passed on as key 65, Enter is rewritten and so leaves no
  // "host keydown" entry, and Escape (key 27) ends the dialog. IDCANCEL thus also shows that Enter
  // did not end it earlier.
  ASSERT_TRUE(driver.AppendScript("dialog 201\nkey 1050 A\nkey 1050 ENTER\nkey 1002 ESC\n"));
  win::ScopedUiDriver scoped(driver);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL) << driver.TranscriptText();
  const std::vector<std::string> expected = {
      "page keydown 1050", "host keydown 1050 key 65",                // the grandchild's key, page first
      "page keydown 1050", "host sees the layer's enter from the page",  // Enter rewritten on the way up
      "page keydown 1002", "host keydown 1002 key 27",                // Escape goes on to the dialog
  };
  EXPECT_EQ(walked, expected);
}

// ---- modeless dialogs ----

class CModelessDialog : public CPipeDialog {
 public:
  // The flag lives outside the object, because it is read after the object has deleted itself.
  explicit CModelessDialog(bool* deleted) : deleted_(deleted) {}

 protected:
  // Does not call CDialog::OnOK, which would end in EndDialog and merely hide a modeless dialog.
  // If the exchange fails, the window stays open for correction.
  void OnOK() override {
    if (UpdateData(TRUE)) DestroyWindow();
  }
  void OnCancel() override { DestroyWindow(); }
  // The last call the object gets for its window, so it may delete itself here. This requires an
  // object made with new, and no member may be touched after the delete.
  void PostNcDestroy() override {
    *deleted_ = true;
    delete this;
  }

 private:
  bool* deleted_;
};

TEST_F(DialogTest, AModelessDialogLivesUntilItDestroysItself) {
  CWnd frame;
  MakeFrame(frame);
  bool deleted = false;
  auto* dialog = new CModelessDialog(&deleted);
  ASSERT_TRUE(dialog->Create(IDD_PIPE, &frame));
  // Kept separately, because dialog dangles once Enter has been pressed, while the handle can
  // still be tested.
  HWND hwnd = dialog->m_hWnd;
  EXPECT_FALSE(dialog->IsWindowVisible()) << "the template is not WS_VISIBLE";
  dialog->ShowWindow(SW_SHOW);
  EXPECT_EQ(::GetWindow(hwnd, GW_OWNER), frame.m_hWnd);
  EXPECT_EQ(win::CurrentModalWindow(), nullptr);

  // Keys go through the framework's pre-translation to the dialog's keyboard handling.
  dialog->GetDlgItem(IDC_NAME)->SetFocus();
  win::input::TypeText("DN 25");
  win::input::PressKey(VK_TAB);
  EXPECT_EQ(CWnd::GetFocus()->GetDlgCtrlID(), IDC_COUNT) << "Tab moved on";
  EXPECT_FALSE(deleted);
  win::input::PressKey(VK_RETURN);
  EXPECT_TRUE(deleted) << "Enter ran OnOK, which destroyed the window and the object";
  EXPECT_FALSE(::IsWindow(hwnd));
  // The destroyed window must also have left the permanent handle map, or a lookup would return
  // the deleted object.
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
}

TEST_F(DialogTest, EnterInAModelessDialogIsTakenByThePreTranslationBeforeTheEditSeesIt) {
  // Created on the stack and without an OnOK that destroys the window, so Enter just hides the
  // dialog and the object stays valid for the checks.
  CPipeDialog dialog;
  ASSERT_TRUE(dialog.Create(IDD_PIPE));
  dialog.ShowWindow(SW_SHOW);
  CWnd* edit = dialog.GetDlgItem(IDC_NAME);
  edit->SetFocus();
  MessageLog log;
  // Watching the edit as well as its parent is what proves that the key never reached the edit.
  log.Watch(edit->m_hWnd);
  log.Watch(dialog.m_hWnd, MessageLog::Role::kParent);
  log.IgnoreHousekeeping();
  // What hiding the ended dialog does to the focus and the activation is the window layer's.
  log.Ignore({WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS,
              WM_SETFOCUS});
  win::input::PressKey(VK_RETURN);
  // The rows are in order: the keyboard handling asks the dialog for its default button, sends
  // that button's command, and the edit then reports losing the focus.
  const MessageRow kEnter[] = {
      // No WM_KEYDOWN and no WM_CHAR reach the edit: the dialog's keyboard handling took Enter.
      {DM_GETDEFID, kParent | kSent},
      {WM_COMMAND, kParent | kSent | kWParam, MAKEWPARAM(IDOK, BN_CLICKED)},
      {WM_COMMAND, kParent | kSent | kCode, 0, 0, EN_KILLFOCUS},  // EndDialog takes the focus off the edit
  };
  EXPECT_MESSAGES(log, kEnter) << log.Dump();
  EXPECT_EQ(dialog.okCalls, 1);
}

TEST_F(DialogTest, TheDefaultButtonAndTheFocusCanBeMoved) {
  CPipeDialog dialog;
  ASSERT_TRUE(dialog.Create(IDD_PIPE));
  dialog.ShowWindow(SW_SHOW);
  // The low word is the button's ID; DC_HASDEFID in the high word says that there is a default
  // button.
  EXPECT_EQ(dialog.GetDefID(), MAKELONG(IDOK, DC_HASDEFID));
  dialog.SetDefID(IDCANCEL);
  EXPECT_EQ(dialog.GetDefID(), MAKELONG(IDCANCEL, DC_HASDEFID));

  dialog.GotoDlgCtrl(dialog.GetDlgItem(IDC_DIAMETER));
  EXPECT_EQ(CWnd::GetFocus()->GetDlgCtrlID(), IDC_DIAMETER);
  // Next and previous follow the tab order, in which the check box comes right after the diameter
  // edit.
  dialog.NextDlgCtrl();
  EXPECT_EQ(CWnd::GetFocus()->GetDlgCtrlID(), IDC_REMEMBER);
  dialog.PrevDlgCtrl();
  EXPECT_EQ(CWnd::GetFocus()->GetDlgCtrlID(), IDC_DIAMETER);

  // Enter in an edit now presses Cancel.
  win::input::PressKey(VK_RETURN);
  EXPECT_FALSE(dialog.IsWindowVisible()) << "OnCancel ended (hid) the dialog";
  // The changed default decided the outcome: Enter went to Cancel and OnOK was not called.
  EXPECT_EQ(dialog.okCalls, 0);
}

// ---- dialogs from template records ----

TEST_F(DialogTest, ADialogRunsFromATemplateRecord) {
  res::DialogTemplate record;
  record.caption = "Record";
  record.cx = 120;
  record.cy = 50;
  // There is no WS_VISIBLE here; the modal run shows the window itself.
  record.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION;
  record.fontFace = "MS Sans Serif";
  res::DialogControl edit;
  edit.className = "EDIT";
  edit.id = IDC_NAME;
  edit.cx = 80;
  edit.cy = 14;
  edit.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
  // Controls take their tab order from their place in the record. The edit is first, so it gets
  // the focus when the dialog starts.
  record.controls.push_back(edit);
  res::DialogControl ok;
  ok.className = "BUTTON";
  ok.text = "OK";
  ok.id = IDOK;
  ok.y = 30;
  ok.cx = 50;
  ok.cy = 14;
  // BS_DEFPUSHBUTTON makes this the button that Enter presses from the edit, which is how the
  // script ends the dialog with IDOK.
  ok.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
  record.controls.push_back(ok);

  class CRecordDialog : public CDialog {
   public:
    CString name = "first";

   protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_NAME, name); }
  } dialog;
  // The object was constructed without a template, so it must be given the record before DoModal.
  ASSERT_TRUE(dialog.InitModalIndirect(&record));
  win::ScriptedDriver driver;
  // A dialog from a record has no resource number, so the script picks it by its caption.
  ASSERT_TRUE(driver.AppendScript("dialog caption:Record\nset 1001 second\nkey focus ENTER\n"));
  win::ScopedUiDriver scoped(driver);
  EXPECT_EQ(dialog.DoModal(), IDOK) << driver.TranscriptText();
  EXPECT_EQ(dialog.name, "second");

  CDialog modeless;
  // The same record serves a second dialog, this time modeless: CreateIndirect returns at once and
  // needs no script.
  ASSERT_TRUE(modeless.CreateIndirect(&record));
  EXPECT_EQ(CWnd::FromHandlePermanent(modeless.m_hWnd), &modeless);
  EXPECT_NE(modeless.GetDlgItem(IDC_NAME), nullptr);
}

// ---- initial list entries ----

TEST_F(DialogTest, TheTemplatesInitialListEntriesAreAddedWhenTheDialogStarts) {
  // A plain CDialog with no overrides, so the entries found below can come from nowhere but the
  // template.
  CDialog dialog(IDD_LISTS);
  ASSERT_TRUE(dialog.Create(IDD_LISTS));
  EXPECT_EQ(FakeComboEntries(dialog.GetDlgItem(IDC_LAYER)->m_hWnd),
            (std::vector<std::string>{"PIPES", "PIPES-2"}));
  EXPECT_EQ(FakeComboEntries(dialog.GetDlgItem(IDC_MATERIALS)->m_hWnd), (std::vector<std::string>{"Steel"}));
}

}  // namespace
}  // namespace qor::test
