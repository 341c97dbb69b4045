// Reflection: a control's notifications offered to the control's own object before its parent. A reflected entry
// takes the notification from the parent; an _EX entry only when its handler answers TRUE. While UpdateData runs,
// a window ignores its controls' notifications.
#include <algorithm>
#include <string>
#include <vector>

#include "mfc_ui_fixture.h"
#include "win/dc_record.h"

namespace qor::test {
namespace {

// Every child the fixture makes carries this identifier, so one set of parent entries hears
// buttons and edits alike.
constexpr UINT ID_CHILD = 300;
// NMHDR holds its code as an unsigned value, so the negative number is cast: -2 becomes
// 0xFFFFFFFE, and the same constant serves in the message maps and in the header that is sent.
constexpr UINT kRowClicked = static_cast<UINT>(-2);  // NM_CLICK

// All handlers append here, so the order of entries is the order of the calls. The list outlives
// each test; SetUp empties it, and tests that run several cases clear it between them.
std::vector<std::string> events;

// The events but the colour questions, which the controls ask whenever they paint.
std::vector<std::string> EventsButColours() {
  std::vector<std::string> out;
  for (const std::string& e : events) {
    if (e.find("ctlcolor") == std::string::npos) out.push_back(e);
  }
  return out;
}

// The parent: hears the child's click, change and notification.
class CParentWnd : public CWnd {
 protected:
  afx_msg void OnChildClicked() { events.push_back("parent clicked"); }
  afx_msg void OnChildChanged() { events.push_back("parent changed"); }
  // Adds to the result instead of setting it, so the sum tells who ran: a control's 1 followed by
  // this handler gives 101, while 1 alone means the parent was not asked.
  afx_msg void OnChildNotify(NMHDR* header, LRESULT* result) {
    events.push_back("parent notify");
    *result += 100;
  }
  // The call to the base class is what offers the question to the control, which is why the
  // parent's entry comes before the button's in the log. Returning a brush without that call would
  // leave the control's CtlColor unasked.
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT type) {
    events.push_back("parent ctlcolor " + std::to_string(type));
    return CWnd::OnCtlColor(dc, wnd, type);
  }

  DECLARE_MESSAGE_MAP()
};

// The entries share one identifier and are told apart by their notification code, so a button's
// click and an edit's change do not meet in the same handler.
BEGIN_MESSAGE_MAP(CParentWnd, CWnd)
  ON_BN_CLICKED(ID_CHILD, &CParentWnd::OnChildClicked)
  ON_EN_CHANGE(ID_CHILD, &CParentWnd::OnChildChanged)
  ON_NOTIFY(kRowClicked, ID_CHILD, &CParentWnd::OnChildNotify)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

class CReflectingButton : public CButton {
 protected:
  // A handler for a plain reflected entry returns nothing and so has no way to pass the click on;
  // the parent does not hear it.
  afx_msg void OnClicked() { events.push_back("button clicked"); }
  afx_msg void OnRowClick(NMHDR*, LRESULT* result) {
    events.push_back("button notify");
    *result = 1;
  }
  // A brush other than null settles the colour. This one is a stock object, so nobody has to
  // delete it.
  afx_msg HBRUSH CtlColor(CDC*, UINT type) {
    events.push_back("button ctlcolor " + std::to_string(type));
    return static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectingButton, CButton)
  ON_CONTROL_REFLECT(BN_CLICKED, &CReflectingButton::OnClicked)
  ON_NOTIFY_REFLECT(kRowClicked, &CReflectingButton::OnRowClick)
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class CPassingButton : public CButton {
 public:
  // What both _EX handlers return: FALSE lets the notification go on to the parent, TRUE keeps it
  // with the button.
  BOOL answer = FALSE;

 protected:
  afx_msg BOOL OnClicked() {
    events.push_back("button clicked");
    return answer;
  }
  // The result is set to 1 even when the answer is FALSE, so the parent's handler finds 1 there
  // and makes it 101.
  afx_msg BOOL OnRowClick(NMHDR*, LRESULT* result) {
    events.push_back("button notify");
    *result = 1;
    return answer;
  }
  afx_msg HBRUSH CtlColor(CDC*, UINT type) {
    events.push_back("button ctlcolor " + std::to_string(type));
    return nullptr;  // not handled: the parent's handling goes on
  }

  DECLARE_MESSAGE_MAP()
};

// The colour entry has no _EX form here; its handler passes the question on by returning a null
// brush.
BEGIN_MESSAGE_MAP(CPassingButton, CButton)
  ON_CONTROL_REFLECT_EX(BN_CLICKED, &CPassingButton::OnClicked)
  ON_NOTIFY_REFLECT_EX(kRowClicked, &CPassingButton::OnRowClick)
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class CReflectingEdit : public CEdit {
 protected:
  afx_msg void OnChanged() { events.push_back("edit changed"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectingEdit, CEdit)
  ON_CONTROL_REFLECT(EN_CHANGE, &CReflectingEdit::OnChanged)
END_MESSAGE_MAP()

class CPassingEdit : public CEdit {
 protected:
  // The fixed FALSE makes each change heard twice, first by the edit and then by the parent.
  afx_msg BOOL OnChanged() {
    events.push_back("edit changed");
    return FALSE;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPassingEdit, CEdit)
  ON_CONTROL_REFLECT_EX(EN_CHANGE, &CPassingEdit::OnChanged)
END_MESSAGE_MAP()

class ReflectionTest : public MfcUiTest {
 protected:
  void SetUp() override {
    // The base class comes first because it sets up the resource handle before a window is made.
    MfcUiTest::SetUp();
    events.clear();
    MakeFrame(parent_);
  }
  // A template, so that Create runs on the test's own button type and its message map takes part.
  // It returns void because ASSERT_TRUE needs that.
  template <typename Button>
  void MakeButton(Button& button) {
    ASSERT_TRUE(button.Create("Child", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 90, 40), &parent_,
                              ID_CHILD));
  }
  // The header can live on the stack because SendMessage returns only after the handlers have run.
  // Its window handle names the control to which the notification is reflected, and the return
  // value is what the handlers left in the result.
  LRESULT SendRowClick(HWND from) {
    NMHDR header{from, ID_CHILD, kRowClicked};
    return parent_.SendMessage(WM_NOTIFY, ID_CHILD, reinterpret_cast<LPARAM>(&header));
  }

  CParentWnd parent_;
};

TEST_F(ReflectionTest, AReflectedClickIsTheControlsAlone) {
  CReflectingButton button;
  MakeButton(button);
  win::input::Click(button.m_hWnd, win::input::CenterOf(button.m_hWnd));
  // A mouse click may also make the button paint, so the colour questions are left out of the
  // comparison.
  EXPECT_EQ(EventsButColours(), (std::vector<std::string>{"button clicked"}));
}

TEST_F(ReflectionTest, AnExtendedReflectedClickReachesTheParentUnlessTheControlTakesIt) {
  for (BOOL answer : {FALSE, TRUE}) {
    SCOPED_TRACE(answer);
    CPassingButton button;
    MakeButton(button);
    button.answer = answer;
    // Drops whatever creating the button logged, since the comparison below takes the whole list.
    events.clear();
    button.SendMessage(BM_CLICK);
    std::vector<std::string> expected = {"button clicked"};
    if (!answer) expected.push_back("parent clicked");
    EXPECT_EQ(events, expected);
    // Both passes use ID_CHILD under the same parent, so the first button's window goes before the
    // second is made.
    button.DestroyWindow();
  }
}

TEST_F(ReflectionTest, AControlWithoutAnObjectNotifiesItsParentDirectly) {
  // Made through the system call, this button has no CWnd object of its own and therefore no map
  // to reflect into.
  HWND plain = CreateWindowExA(0, "BUTTON", "Plain", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, parent_.m_hWnd,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(ID_CHILD)), nullptr, nullptr);
  SendMessageA(plain, BM_CLICK, 0, 0);
  EXPECT_EQ(events, (std::vector<std::string>{"parent clicked"}));
}

TEST_F(ReflectionTest, ACommandNamingTheParentItselfIsNotReflectedBackToIt) {
  // As a button that posts its parent a command with the parent's own handle, so that it is not reflected.
  parent_.SendMessage(WM_COMMAND, MAKEWPARAM(ID_CHILD, BN_CLICKED), reinterpret_cast<LPARAM>(parent_.m_hWnd));
  // The parent's entry matches on identifier and code, so the click is heard although the handle
  // is not a child's. Exactly one entry shows that it was not delivered a second time by
  // reflection.
  EXPECT_EQ(events, (std::vector<std::string>{"parent clicked"}));
}

TEST_F(ReflectionTest, TypingIntoAnEditIsReflectedAsTheEntryKindSays) {
  {
    CReflectingEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 50, 200, 70), &parent_, ID_CHILD));
    // TypeText names no window, so the edit needs the focus to receive the characters.
    edit.SetFocus();
    win::input::TypeText("ab");
    // Two characters make two changes, and the plain entry keeps both from the parent.
    EXPECT_EQ(EventsButColours(), (std::vector<std::string>{"edit changed", "edit changed"}));
  }
  events.clear();
  {
    CPassingEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 50, 200, 70), &parent_, ID_CHILD));
    edit.SetFocus();
    win::input::TypeText("ab");
    // The edit and the parent alternate: each change goes through both before the next character
    // is handled.
    EXPECT_EQ(EventsButColours(),
              (std::vector<std::string>{"edit changed", "parent changed", "edit changed", "parent changed"}));
  }
}

TEST_F(ReflectionTest, NotificationsAreReflectedWithTheirResult) {
  {
    CReflectingButton button;
    MakeButton(button);
    // The 1 is the button's own result; had the parent's handler run as well, it would be 101.
    EXPECT_EQ(SendRowClick(button.m_hWnd), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"button notify"}));
  }
  for (BOOL answer : {FALSE, TRUE}) {
    SCOPED_TRACE(answer);
    events.clear();
    CPassingButton button;
    MakeButton(button);
    button.answer = answer;
    // The control's result stands, or the parent's handler adds to it.
    EXPECT_EQ(SendRowClick(button.m_hWnd), answer ? 1 : 101);
    std::vector<std::string> expected = {"button notify"};
    if (!answer) expected.push_back("parent notify");
    EXPECT_EQ(events, expected);
  }
}

TEST_F(ReflectionTest, AControlMayChooseItsOwnColoursBeforeItsParent) {
  HDC dc = GetDC(parent_.m_hWnd);
  {
    CReflectingButton button;
    MakeButton(button);
    LRESULT brush = parent_.SendMessage(WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc),
                                        reinterpret_cast<LPARAM>(button.m_hWnd));
    EXPECT_EQ(brush, reinterpret_cast<LRESULT>(GetStockObject(GRAY_BRUSH)));
    // The number is the message's distance from WM_CTLCOLORMSGBOX: WM_CTLCOLORBTN is 0x0135, and
    // 0x0135 - 0x0132 = 3.
    EXPECT_EQ(events, (std::vector<std::string>{"parent ctlcolor 3", "button ctlcolor 3"}));
  }
  events.clear();
  {
    CPassingButton button;
    MakeButton(button);
    parent_.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(button.m_hWnd));
    // WM_CTLCOLORSTATIC is 0x0138, which gives 6. The button is asked once and answers null, after
    // which the parent's handling goes on without another entry.
    EXPECT_EQ(events, (std::vector<std::string>{"parent ctlcolor 6", "button ctlcolor 6"}));
  }
}

// Painting asks for the colours: the parent's OnCtlColor, then the control's reflected CtlColor, whose brush
// fills the button.
TEST_F(ReflectionTest, APaintedControlReachesOnCtlColorAndItsReflectedCtlColor) {
  CReflectingButton button;
  MakeButton(button);
  events.clear();
  HDC dc = ::GetDC(button.m_hWnd);
  // Taking the transcript here throws away earlier drawing, so the lines read later come from the
  // repaint alone.
  qor::win::TakeTranscript(dc);
  button.Invalidate();
  // UpdateWindow has the paint handled before it returns; after Invalidate alone the events and
  // the transcript could still be empty at the checks.
  button.UpdateWindow();
  EXPECT_EQ(events, (std::vector<std::string>{"parent ctlcolor 3", "button ctlcolor 3"}));
  std::vector<std::string> lines = qor::win::TakeTranscript(dc);
  CRect client;
  button.GetClientRect(&client);
  // The expected line takes its size from the client area and its colour from GRAY_BRUSH, whose
  // channels are 128 each, or 80 in hexadecimal. Finding it proves that the brush from the
  // button's CtlColor was used, not merely returned.
  std::string fill = "FillRect 0,0," + std::to_string(client.right) + "," + std::to_string(client.bottom) +
                     " brush BS_SOLID #808080";
  EXPECT_NE(std::find(lines.begin(), lines.end(), fill), lines.end()) << testing::PrintToString(lines);
}

// Combo boxes as the system's use them: a selection change handled by the box and passed on to the dialog, a lost
// focus handled by the box alone.
class CLayerCombo : public CWnd {
 protected:
  afx_msg BOOL OnSelChange() {
    events.push_back("combo selchange");
    return FALSE;
  }
  afx_msg void OnKillFocus() { events.push_back("combo killfocus"); }
  DECLARE_MESSAGE_MAP()
};

// The box has no entry for code 8, so a close-up goes straight to the dialog. Reflection here
// needs only an object attached to the window, which is why CWnd serves as the base class.
BEGIN_MESSAGE_MAP(CLayerCombo, CWnd)
  ON_CONTROL_REFLECT_EX(1 /* CBN_SELCHANGE */, &CLayerCombo::OnSelChange)
  ON_CONTROL_REFLECT(4 /* CBN_KILLFOCUS */, &CLayerCombo::OnKillFocus)
END_MESSAGE_MAP()

class CListsDialog : public CDialog {
 public:
  CListsDialog() : CDialog(IDD_LISTS) {}
  CLayerCombo layer;

 protected:
  // Attaches the object to the combo box's window during the first exchange, when the dialog
  // starts. Until then the box's reflected entries cannot be reached.
  void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_LAYER, layer); }
  afx_msg void OnLayerChange() { events.push_back("dialog selchange"); }
  // Has an entry in the map but must stay silent: the box's plain reflected entry takes the lost
  // focus first.
  afx_msg void OnLayerKillFocus() { events.push_back("dialog killfocus"); }
  // One handler serves the range from 1050 to 1051, both ends included, and gets the identifier to
  // tell the boxes apart.
  afx_msg void OnAnyCloseUp(UINT id) { events.push_back("dialog closeup " + std::to_string(id)); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CListsDialog, CDialog)
  ON_CBN_SELCHANGE(IDC_LAYER, &CListsDialog::OnLayerChange)
  ON_CBN_KILLFOCUS(IDC_LAYER, &CListsDialog::OnLayerKillFocus)
  ON_CONTROL_RANGE(8 /* CBN_CLOSEUP */, IDC_LAYER, IDC_MATERIALS, &CListsDialog::OnAnyCloseUp)
END_MESSAGE_MAP()

TEST_F(ReflectionTest, AComboBoxSelectionChangeIsPassedOnAndItsLostFocusIsNot) {
  CListsDialog dialog;
  ASSERT_TRUE(dialog.Create(IDD_LISTS));
  // Builds the command a combo box would send: identifier in the low word, code in the high word,
  // the box's handle as lParam. Without the handle the dialog could not tell which object to
  // reflect to.
  auto notify = [&](int id, WORD code) {
    HWND combo = dialog.GetDlgItem(id)->m_hWnd;
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), code), reinterpret_cast<LPARAM>(combo));
  };
  notify(IDC_LAYER, 1);
  notify(IDC_LAYER, 4);
  notify(IDC_LAYER, 8);
  notify(IDC_MATERIALS, 8);
  // Four notifications give five entries, because only the selection change is heard by both the
  // box and the dialog.
  const std::vector<std::string> expected = {"combo selchange", "dialog selchange", "combo killfocus",
                                             "dialog closeup 1050", "dialog closeup 1051"};
  EXPECT_EQ(events, expected);
}

// A dialog whose change handler must not run while the dialog fills its own controls.
class CLockoutDialog : public CDialog {
 public:
  CLockoutDialog() : CDialog(IDD_PIPE) {}
  CString name = "Filled";
  int changes = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_NAME, name); }
  afx_msg void OnNameChange() { ++changes; }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLockoutDialog, CDialog)
  ON_EN_CHANGE(IDC_NAME, &CLockoutDialog::OnNameChange)
END_MESSAGE_MAP()

TEST_F(ReflectionTest, ControlNotificationsAreIgnoredWhileDataIsExchanged) {
  CLockoutDialog dialog;
  ASSERT_TRUE(dialog.Create(IDD_PIPE, &parent_));
  EXPECT_EQ(dialog.changes, 0) << "OnInitDialog's UpdateData(FALSE) filled the edit unheard";
  // "Filled" has six characters, so the edit really was filled; the zero count above does not come
  // from an exchange that never happened.
  EXPECT_EQ(dialog.GetDlgItem(IDC_NAME)->GetWindowTextLength(), 6);
  dialog.name = "Again";
  EXPECT_TRUE(dialog.UpdateData(FALSE));
  EXPECT_EQ(dialog.changes, 0);
  // The text is set directly and not through UpdateData, so the same kind of change now reaches
  // OnNameChange, once.
  dialog.SetDlgItemText(IDC_NAME, "By hand");
  EXPECT_EQ(dialog.changes, 1) << "outside the exchange the handler hears the change";
}

}  // namespace
}  // namespace qor::test
