// Dialogs made from template records: layout in dialog units, WM_INITDIALOG and the first focus, the dialog
// procedure's answers, keyboard navigation, the default push button and the item helpers.
#include <string>
#include <vector>

#include "support/message_log.h"
#include "ui_fixture.h"
#include "win/control_combobox.h"

namespace qor::test {
namespace {

using DialogTest = UiTest;

// Most tests create the Settings() template as a modeless dialog and find its controls by these
// ids. A handler that must see WM_INITDIALOG is set before the dialog is created, because the
// message arrives during that call; one that records the user's commands is set afterwards.
constexpr int kName = 1001;
constexpr int kCount = 1002;
constexpr int kApply = 1003;
// The three radio ids are consecutive because CheckRadioButton takes the first and last id of a
// range.
constexpr int kRadioA = 1010;
constexpr int kRadioB = 1011;
constexpr int kRadioC = 1012;
constexpr int kLabel = 1020;
constexpr int kAfterGroup = 1021;

// Name edit, count edit, a radio group, a check box, OK (default), Cancel, Apply.
res::DialogTemplate Settings() {
  // The order counts: it is the tab order, and tests reach into it by index, with controls[1] the
  // name edit and controls[2] the count edit. The radio group ends at the check box, which carries
  // WS_GROUP.
  return TemplateBuilder("Settings", 200, 120)
      .Label(kLabel, "&Name:", {5, 5, 40, 8})
      .Edit(kName, {50, 5, 100, 12})
      .Edit(kCount, {50, 20, 40, 12}, 0x2000 /* ES_NUMBER */)
      .Radio(kRadioA, "A", {5, 40, 30, 10}, true)
      .Radio(kRadioB, "B", {40, 40, 30, 10}, false)
      .Radio(kRadioC, "C", {75, 40, 30, 10}, false)
      .CheckBox(kAfterGroup, "Remember", {5, 55, 80, 10}, BS_AUTOCHECKBOX | WS_GROUP)
      .PushButton(IDOK, "OK", {40, 100, 50, 14}, true)
      .PushButton(IDCANCEL, "Cancel", {95, 100, 50, 14})
      .PushButton(kApply, "Apply", {150, 100, 45, 14});
}

// The window rectangle is in screen coordinates. Mapping it as two points converts both corners in
// one call and relies on RECT being laid out as left, top, right, bottom.
RECT ClientRectIn(HWND control, HWND dialog) {
  RECT r{};
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

TEST_F(DialogTest, LayoutFollowsTheTemplateFontInDialogUnits) {
  res::DialogTemplate t = Settings();
  // Four horizontal units make one base width and eight vertical units one base height; the sizes
  // below follow from 6 and 13.
  SIZE base = win::DialogBaseUnitsOf(t);
  EXPECT_EQ(base.cx, 6);  // 8 points at 96 dpi
  EXPECT_EQ(base.cy, 13);
  HWND dialog = CreateDialogIndirectParamA(nullptr, &t, nullptr, TestDialogProc, 0);
  ASSERT_NE(dialog, nullptr);
  RECT client{};
  GetClientRect(dialog, &client);
  EXPECT_EQ(client.right, 300);   // 200 * 6 / 4
  EXPECT_EQ(client.bottom, 195);  // 120 * 13 / 8
  RECT edit = ClientRectIn(GetDlgItem(dialog, kName), dialog);
  EXPECT_EQ(edit.left, 75);  // 50 * 6 / 4
  EXPECT_EQ(edit.top, 8);    // 5 * 13 / 8 = 8.125
  EXPECT_EQ(edit.right - edit.left, 150);
  EXPECT_EQ(edit.bottom - edit.top, 20);  // 12 * 13 / 8 = 19.5
  EXPECT_TRUE(GetWindowLongA(dialog, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
  char caption[32];
  GetWindowTextA(dialog, caption, sizeof caption);
  EXPECT_STREQ(caption, "Settings");
  // The name edit's template rectangle given as edges: 50 + 100 = 150 and 5 + 12 = 17.
  RECT mapped{50, 5, 150, 17};
  MapDialogRect(dialog, &mapped);
  EXPECT_EQ(mapped.left, 75);
  // 17 * 13 / 8 = 27.625, rounded to 28, the same bottom edge as the edit itself: 8 + 20.
  EXPECT_EQ(mapped.bottom, 28);

  res::DialogTemplate big = TemplateBuilder("big").Font("Tahoma", 10);
  // 10 * 96 / 72 = 13.3, so a larger font widens every unit of the template.
  EXPECT_EQ(win::DialogBaseUnitsOf(big).cx, 7);  // an em of 13 pixels
  EXPECT_EQ(win::DialogBaseUnitsOf(big).cy, 15);
  // A template without a font is measured in the system font, which is also what
  // GetDialogBaseUnits reports, with the width in the low word and the height in the high word.
  res::DialogTemplate system = TemplateBuilder("system").NoFont();
  EXPECT_EQ(win::DialogBaseUnitsOf(system).cx, 8);
  EXPECT_EQ(win::DialogBaseUnitsOf(system).cy, 16);
  EXPECT_EQ(GetDialogBaseUnits(), MAKELONG(8, 16));
}

TEST_F(DialogTest, DialogPlacement) {
  // A popup without a border has its client area at the window's own corner, so the owner's client
  // origin is (200, 100).
  HWND owner = CreateWindowExA(0, kTestClass, "", WS_POPUP | WS_VISIBLE, 200, 100, 600, 400, nullptr, nullptr,
                               nullptr, nullptr);
  res::DialogTemplate relative = TemplateBuilder("relative").At(20, 16);
  HWND a = CreateDialogIndirectParamA(nullptr, &relative, owner, TestDialogProc, 0);
  RECT r{};
  GetWindowRect(a, &r);
  EXPECT_EQ(r.left, 230);  // the owner's client origin plus 20 * 6 / 4
  // 100 + 16 * 13 / 8 = 126.
  EXPECT_EQ(r.top, 126);
  EXPECT_EQ(GetWindow(a, GW_OWNER), owner);

  res::DialogTemplate centred = TemplateBuilder("centred", 200, 120, WS_POPUP | WS_CAPTION | DS_CENTER);
  HWND b = CreateDialogIndirectParamA(nullptr, &centred, owner, TestDialogProc, 0);
  GetWindowRect(b, &r);
  // The centre is that of a screen 1920 wide. The owner's middle would be 200 + 300 = 500, so the
  // dialog is not centred on its owner.
  EXPECT_EQ((r.left + r.right) / 2, 960);
}

TEST_F(DialogTest, InitDialogGetsTheFirstTabStopAndTrueGivesItTheFocusWithItsTextSelected) {
  res::DialogTemplate t = Settings();
  t.controls[1].text = "preset";
  std::vector<UINT> seen;
  WPARAM firstStop = 0;
  SetDialogHandler([&](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<INT_PTR> {
    seen.push_back(message);
    if (message == WM_INITDIALOG) {
      // wParam carries the control about to get the focus. It is the name edit and not the label
      // before it, which is no tab stop.
      firstStop = wParam;
      // The last argument of the create call arrives here unchanged.
      EXPECT_EQ(lParam, 77);
      return TRUE;
    }
    return std::nullopt;
  });
  HWND dialog = CreateDialogIndirectParamA(nullptr, &t, nullptr, TestDialogProc, 77);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), static_cast<UINT>(WM_CREATE)), 0);  // set only after creation
  EXPECT_EQ(reinterpret_cast<HWND>(firstStop), GetDlgItem(dialog, kName));
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kName));
  DWORD start = 0, end = 0;
  // The selection is written through the two pointers; 0 to 6 covers all of "preset".
  SendDlgItemMessageA(dialog, kName, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 6u);
}

TEST_F(DialogTest, InitDialogAnsweringFalseKeepsTheFocusItChose) {
  res::DialogTemplate t = Settings();
  SetDialogHandler([&](HWND dialog, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
    if (message == WM_INITDIALOG) {
      SetFocus(GetDlgItem(dialog, kCount));
      // FALSE tells the dialog manager to leave the focus alone; TRUE would move it to the first
      // tab stop.
      return FALSE;
    }
    return std::nullopt;
  });
  HWND dialog = CreateDialogIndirectParamA(nullptr, &t, nullptr, TestDialogProc, 0);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kCount));
}

TEST_F(DialogTest, TheDialogProcedureAnswersThroughMsgResultExceptForItsOwnMessages) {
  res::DialogTemplate t = Settings();
  SetDialogHandler([&](HWND dialog, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
    if (message == WM_USER + 5) {
      // TRUE just says that the message was handled. The value the sender gets is the one stored
      // here, so it has to be stored before returning.
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 1234);
      return TRUE;
    }
    // The colour messages are among the few whose result is the procedure's return value itself,
    // with DWLP_MSGRESULT left out.
    if (message == WM_CTLCOLORSTATIC) return 0x5678;  // answered directly
    if (message == WM_USER + 6) return FALSE;          // not handled: the default gives 0
    return std::nullopt;
  });
  HWND dialog = CreateDialogIndirectParamA(nullptr, &t, nullptr, TestDialogProc, 0);
  EXPECT_EQ(SendMessageA(dialog, WM_USER + 5, 0, 0), 1234);
  EXPECT_EQ(SendMessageA(dialog, WM_CTLCOLORSTATIC, 0, 0), 0x5678);
  EXPECT_EQ(SendMessageA(dialog, WM_USER + 6, 0, 0), 0);
  SetWindowLongPtrA(dialog, DWLP_USER, 99);
  EXPECT_EQ(GetWindowLongPtrA(dialog, DWLP_USER), 99);
  EXPECT_EQ(GetWindowLongPtrA(dialog, DWLP_DLGPROC), reinterpret_cast<LONG_PTR>(TestDialogProc));
}

TEST_F(DialogTest, TabOrderFollowsTabStopsAndSkipsDisabledAndHiddenControls) {
  res::DialogTemplate t = Settings();
  HWND dialog = CreateDialogIndirectParamA(nullptr, &t, nullptr, TestDialogProc, 0);
  auto item = [&](int id) { return GetDlgItem(dialog, id); };
  // The radio group's tab stop is its first button (unchecked groups keep the template's WS_TABSTOP).
  std::vector<int> order;
  // Starting from null gives the first tab stop.
  HWND at = nullptr;
  // There are seven stops; the eighth step shows the wrap back to the name edit.
  for (int i = 0; i < 8; ++i) {
    at = GetNextDlgTabItem(dialog, at, FALSE);
    order.push_back(GetDlgCtrlID(at));
  }
  EXPECT_EQ(order, (std::vector<int>{kName, kCount, kRadioA, kAfterGroup, IDOK, IDCANCEL, kApply, kName}));
  // TRUE searches backwards, and from the first stop that wraps to the last.
  EXPECT_EQ(GetNextDlgTabItem(dialog, item(kName), TRUE), item(kApply));
  EnableWindow(item(kCount), FALSE);
  ShowWindow(item(IDOK), SW_HIDE);
  // The count edit is disabled, so the search passes on to the radio group; in the next check the
  // hidden OK is passed over in the same way.
  EXPECT_EQ(GetNextDlgTabItem(dialog, item(kName), FALSE), item(kRadioA));
  EXPECT_EQ(GetNextDlgTabItem(dialog, item(kAfterGroup), FALSE), item(IDCANCEL));
  // Checking a radio button makes it its group's tab stop.
  CheckRadioButton(dialog, kRadioA, kRadioC, kRadioB);
  // The stop has moved from A to B. The count edit is still disabled and is still skipped.
  EXPECT_EQ(GetNextDlgTabItem(dialog, item(kName), FALSE), item(kRadioB));
}

TEST_F(DialogTest, GroupsRunFromOneWsGroupControlToTheNext) {
  res::DialogTemplate t = Settings();
  HWND dialog = CreateDialogIndirectParamA(nullptr, &t, nullptr, TestDialogProc, 0);
  auto item = [&](int id) { return GetDlgItem(dialog, id); };
  EXPECT_EQ(GetNextDlgGroupItem(dialog, item(kRadioA), FALSE), item(kRadioB));
  EXPECT_EQ(GetNextDlgGroupItem(dialog, item(kRadioC), FALSE), item(kRadioA));  // wraps within the group
  EXPECT_EQ(GetNextDlgGroupItem(dialog, item(kRadioA), TRUE), item(kRadioC));
  EnableWindow(item(kRadioB), FALSE);
  // B is disabled now, so the step from A lands on C.
  EXPECT_EQ(GetNextDlgGroupItem(dialog, item(kRadioA), FALSE), item(kRadioC));
}

TEST_F(DialogTest, TabAndShiftTabMoveTheFocusAndSelectAnEditsText) {
  res::DialogTemplate t = Settings();
  // This is the count edit; its two characters give the selection end of 2 checked below.
  t.controls[2].text = "12";
  SetDialogHandler([](HWND, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
    if (message == WM_INITDIALOG) return TRUE;
    return std::nullopt;
  });
  HWND dialog = CreateDialogIndirectParamA(nullptr, &t, nullptr, TestDialogProc, 0);
  ShowWindow(dialog, SW_SHOW);
  ASSERT_EQ(GetFocus(), GetDlgItem(dialog, kName));
  win::input::PressKey(VK_TAB);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kCount));
  // The start values are neither 0 nor 2, so a message that wrote nothing would be noticed.
  DWORD start = 9, end = 9;
  SendDlgItemMessageA(dialog, kCount, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 2u);
  win::input::PressKey(VK_TAB, win::input::kShift);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kName));
  win::input::PressKey(VK_TAB, win::input::kShift);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kApply));  // wraps backwards
}

TEST_F(DialogTest, ArrowKeysMoveWithinARadioGroupAndCheckAutomaticButtons) {
  res::DialogTemplate t = Settings();
  HWND dialog = CreateDialogIndirectParamA(nullptr, &t, nullptr, TestDialogProc, 0);
  ShowWindow(dialog, SW_SHOW);
  std::vector<int> clicked;
  SetDialogHandler([&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) clicked.push_back(LOWORD(wParam));
    return std::nullopt;
  });
  // Giving A the focus does not click it: the list of clicks below begins with B.
  SetFocus(GetDlgItem(dialog, kRadioA));
  // Right moves from A to B, the first Down to C and the second back to A. Each move also checks
  // the button it reaches and sends its click, in that order in the list.
  win::input::PressKey(VK_RIGHT);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kRadioB));
  EXPECT_EQ(IsDlgButtonChecked(dialog, kRadioB), BST_CHECKED);
  win::input::PressKey(VK_DOWN);
  win::input::PressKey(VK_DOWN);  // wraps to the first of the group
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kRadioA));
  EXPECT_EQ(IsDlgButtonChecked(dialog, kRadioA), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog, kRadioB), BST_UNCHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog, kRadioC), BST_UNCHECKED);
  EXPECT_EQ(clicked, (std::vector<int>{kRadioB, kRadioC, kRadioA}));
}

TEST_F(DialogTest, TheDefaultPushButtonFollowsTheFocus) {
  res::DialogTemplate t = Settings();
  HWND dialog = CreateDialogIndirectParamA(nullptr, &t, nullptr, TestDialogProc, 0);
  ShowWindow(dialog, SW_SHOW);
  auto isDefault = [&](int id) {
    // The button type is a number in the low style bits, not a flag, so the bits are masked and
    // compared as a whole.
    return (GetWindowLongA(GetDlgItem(dialog, id), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  };
  // The low word is the default button's id and the high word says that there is one.
  EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
  // A push button with the focus becomes the default for as long as it keeps it.
  SetFocus(GetDlgItem(dialog, kApply));
  EXPECT_TRUE(isDefault(kApply));
  EXPECT_FALSE(isDefault(IDOK));
  // With TRUE as the last argument, wParam is the window to focus. An edit cannot be the default
  // button, so the mark goes back to OK.
  SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, kName)), TRUE);
  EXPECT_TRUE(isDefault(IDOK));
  EXPECT_FALSE(isDefault(kApply));
  // This changes the dialog's lasting default, not just the mark: DM_GETDEFID answers Cancel
  // afterwards.
  SendMessageA(dialog, DM_SETDEFID, IDCANCEL, 0);
  EXPECT_TRUE(isDefault(IDCANCEL));
  EXPECT_FALSE(isDefault(IDOK));
  EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELONG(IDCANCEL, DC_HASDEFID));
}

TEST_F(DialogTest, EnterSendsTheDefaultOrFocusedButtonsCommandAndEscapeCancel) {
  res::DialogTemplate t = Settings();
  HWND dialog = CreateDialogIndirectParamA(nullptr, &t, nullptr, TestDialogProc, 0);
  ShowWindow(dialog, SW_SHOW);
  std::vector<int> commands;
  SetDialogHandler([&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) commands.push_back(LOWORD(wParam));
    return std::nullopt;
  });
  // In an edit, Enter stands for the default button, OK. On Apply, which has the focus later, it
  // stands for Apply itself. Escape gives IDCANCEL wherever the focus is.
  SetFocus(GetDlgItem(dialog, kName));
  win::input::PressKey(VK_RETURN);
  win::input::PressKey(VK_ESCAPE);
  SetFocus(GetDlgItem(dialog, kApply));
  win::input::PressKey(VK_RETURN);
  EXPECT_EQ(commands, (std::vector<int>{IDOK, IDCANCEL, kApply}));
}

TEST_F(DialogTest, CloseIsPostedAsCancel) {
  res::DialogTemplate t = Settings();
  HWND dialog = CreateDialogIndirectParamA(nullptr, &t, nullptr, TestDialogProc, 0);
  std::vector<WPARAM> commands;
  SetDialogHandler([&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
    // The whole wParam is kept, so the check below covers the notification code as well as the id.
    if (message == WM_COMMAND) commands.push_back(wParam);
    return std::nullopt;
  });
  SendMessageA(dialog, WM_CLOSE, 0, 0);
  EXPECT_TRUE(commands.empty());  // posted, not sent
  // The command waits in the queue until the messages are pumped.
  win::PumpMessages();
  EXPECT_EQ(commands, (std::vector<WPARAM>{MAKEWPARAM(IDCANCEL, BN_CLICKED)}));
  EXPECT_TRUE(IsWindow(dialog));  // a modeless dialog stays until its procedure destroys it
}

TEST_F(DialogTest, ItemHelpers) {
  res::DialogTemplate t = Settings();
  HWND dialog = CreateDialogIndirectParamA(nullptr, &t, nullptr, TestDialogProc, 0);
  EXPECT_TRUE(SetDlgItemTextA(dialog, kName, "Pipe"));
  char text[16];
  EXPECT_EQ(GetDlgItemTextA(dialog, kName, text, sizeof text), 4u);
  EXPECT_STREQ(text, "Pipe");
  EXPECT_EQ(GetDlgItemTextA(dialog, 4242, text, sizeof text), 0u);
  // A missing control empties the buffer, so "Pipe" from the call before does not remain.
  EXPECT_STREQ(text, "");
  EXPECT_EQ(GetDlgItem(dialog, 4242), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CONTROL_ID_NOT_FOUND);

  // Leading blanks and a sign are accepted, but a trailing letter fails the whole text instead of
  // giving the 12 before it. The limits are tried from both sides: 4294967295 still fits an
  // unsigned value and 4294967296 does not, while 2147483648 is one too many for a signed one.
  struct Row {
    const char* text;
    BOOL isSigned;
    BOOL translated;
    UINT value;
  } rows[] = {
      {"42", FALSE, TRUE, 42},          {"  -17", TRUE, TRUE, static_cast<UINT>(-17)},
      {"-17", FALSE, FALSE, 0},         {"12a", TRUE, FALSE, 0},
      {"", TRUE, FALSE, 0},             {"4294967295", FALSE, TRUE, 4294967295u},
      {"4294967296", FALSE, FALSE, 0},  {"2147483648", TRUE, FALSE, 0},
      {"+8", TRUE, TRUE, 8},
  };
  for (const Row& r : rows) {
    SetDlgItemTextA(dialog, kCount, r.text);
    // Set to the opposite of what is expected, so a call that left the flag untouched would fail.
    BOOL translated = !r.translated;
    EXPECT_EQ(GetDlgItemInt(dialog, kCount, &translated, r.isSigned), r.value) << r.text;
    EXPECT_EQ(translated, r.translated) << r.text;
  }
  // -5 travels as the unsigned 4294967291; TRUE has it written as a signed number again.
  SetDlgItemInt(dialog, kCount, static_cast<UINT>(-5), TRUE);
  GetDlgItemTextA(dialog, kCount, text, sizeof text);
  EXPECT_STREQ(text, "-5");

  CheckDlgButton(dialog, kAfterGroup, BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog, kAfterGroup), BST_CHECKED);
  CheckRadioButton(dialog, kRadioA, kRadioC, kRadioC);
  EXPECT_EQ(IsDlgButtonChecked(dialog, kRadioC), BST_CHECKED);
  // Checking A also clears C, since each call leaves one button of the range checked.
  CheckRadioButton(dialog, kRadioA, kRadioC, kRadioA);
  EXPECT_EQ(IsDlgButtonChecked(dialog, kRadioC), BST_UNCHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog, kRadioA), BST_CHECKED);
}

TEST_F(DialogTest, AControlOfAnUnknownClassFailsTheDialogUnlessAllowed) {
  res::DialogTemplate t = TemplateBuilder("broken").Control("NoSuchControl", "", 5, {0, 0, 10, 10}, 0).Get();
  EXPECT_EQ(CreateDialogIndirectParamA(nullptr, &t, nullptr, TestDialogProc, 0), nullptr);
  // The template is otherwise the same, so the style alone decides that the dialog is made without
  // the control.
  t.style |= DS_NOFAILCREATE;
  HWND dialog = CreateDialogIndirectParamA(nullptr, &t, nullptr, TestDialogProc, 0);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(GetDlgItem(dialog, 5), nullptr);
}

TEST_F(DialogTest, TheEditOfAComboBoxStandsForTheComboBoxInTheTabOrder) {
  res::DialogTemplate t = TemplateBuilder("combo")
                              .Control("COMBOBOX", "", 1, {5, 5, 80, 60}, CBS_DROPDOWN | WS_TABSTOP)
                              .Edit(2, {5, 30, 80, 12})
                              .Get();
  HWND dialog = CreateDialogIndirectParamA(nullptr, &t, nullptr, TestDialogProc, 0);
  ASSERT_NE(dialog, nullptr);
  HWND combo = GetDlgItem(dialog, 1);
  // The edit is a child of the combo box, not of the dialog, so it is looked up there by its own
  // id.
  HWND comboEdit = GetDlgItem(combo, qor::win::kComboBoxEditId);
  ASSERT_NE(comboEdit, nullptr);
  // The dialog has two stops, the combo box and edit 2, so forwards and backwards from the inner
  // edit both reach edit 2.
  EXPECT_EQ(GetNextDlgTabItem(dialog, comboEdit, FALSE), GetDlgItem(dialog, 2));
  EXPECT_EQ(GetNextDlgTabItem(dialog, comboEdit, TRUE), GetDlgItem(dialog, 2));
  SetFocus(combo);
  // The combo box hands the focus on to its edit, so the search for the next control starts from a
  // grandchild of the dialog.
  ASSERT_EQ(GetFocus(), comboEdit);
  // With both arguments 0 the message means the next tab stop, the same step as Tab.
  SendMessageA(dialog, WM_NEXTDLGCTL, 0, 0);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 2)) << "Tab leaves the combo box for the next control";
}

TEST_F(DialogTest, AChildDialogIsPartOfItsParentsTabOrder) {
  HWND top = MakeTop("sheet");
  // DS_CONTROL gives the page WS_EX_CONTROLPARENT, checked below, which lets the search for tab
  // stops go into its children.
  res::DialogTemplate page = TemplateBuilder("page", 100, 50, WS_CHILD | WS_VISIBLE | DS_CONTROL)
                                 .Edit(1, {5, 5, 50, 12})
                                 .Edit(2, {5, 20, 50, 12});
  res::DialogTemplate sheet = TemplateBuilder("sheet", 200, 100, WS_CHILD | WS_VISIBLE | DS_CONTROL)
                                  .Edit(10, {5, 5, 50, 12})
                                  .PushButton(IDOK, "OK", {5, 80, 40, 14}, true);
  HWND outer = CreateDialogIndirectParamA(nullptr, &sheet, top, TestDialogProc, 0);
  // The page is made after the sheet's own controls and so comes last among its children: the
  // order is 10, OK, the page's 1 and 2, then 10 again.
  HWND inner = CreateDialogIndirectParamA(nullptr, &page, outer, TestDialogProc, 0);
  ASSERT_NE(inner, nullptr);
  EXPECT_TRUE(GetWindowLongA(inner, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
  HWND first = GetDlgItem(outer, 10);
  EXPECT_EQ(GetNextDlgTabItem(outer, first, FALSE), GetDlgItem(outer, IDOK));
  EXPECT_EQ(GetNextDlgTabItem(outer, GetDlgItem(outer, IDOK), FALSE), GetDlgItem(inner, 1));
  EXPECT_EQ(GetNextDlgTabItem(outer, GetDlgItem(inner, 2), FALSE), first);
}

}  // namespace
}  // namespace qor::test
