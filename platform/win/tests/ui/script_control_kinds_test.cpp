// UI script steps on every kind of control: `rows` lists what a list shows (a list box, a list view, a combo box and
// its own list, an image combo box) and fails, with its reason, on a control that is no list; an input step that
// cannot do on its control what it says (a person's hands could not) fails with its reason and changes nothing,
// while the same step on a control that takes it acts.
#include <algorithm>
#include <string>
#include <vector>

#include "ui_fixture.h"
#include "win/commctrl_common.h"
#include "win/control_button.h"
#include "win/control_combobox.h"
#include "win/control_comboex.h"
#include "win/control_edit.h"
#include "win/control_listbox.h"
#include "win/control_listview.h"
#include "win/dialog.h"
#include "win/ui_script.h"

namespace qor::test {
namespace {
namespace control_kinds {  // the names of this file, apart from those of the files batched with it

using ScriptControlKindsTest = UiTest;

constexpr int kEdit = 1001;
constexpr int kReadOnlyEdit = 1002;
constexpr int kShortEdit = 1003;  // takes 4 characters
constexpr int kDropList = 1004;
constexpr int kDropDown = 1005;
constexpr int kList = 1006;
constexpr int kListView = 1007;
constexpr int kImageCombo = 1008;
constexpr int kCheck = 1009;
constexpr int kPush = 1010;
constexpr int kLabel = 1011;      // a static without SS_NOTIFY: clicks pass through it to the dialog
constexpr int kUnder = 1012;      // a button that kOver lies over
constexpr int kOver = 1013;
constexpr int kOwnerList = 1014;  // drawn by its owner, items without texts
constexpr int kFocusPasser = 1015;  // hands the focus on to kEdit
constexpr int kDisabledEdit = 1016;
constexpr int kCheckUnder = 1017;  // a check box that kPush lies over

// What a person would see changed in the dialog.
struct Seen {
  std::string edit, readOnly, shortEdit, dropDown, push, label;
  UINT checked = 0, checkedUnder = 0;
  LRESULT dropList = 0, list = 0, imageCombo = 0;
  int presses = 0;  // BN_CLICKED of the push buttons
  bool operator==(const Seen&) const = default;
};

std::string Text(HWND dialog, int id) {
  char text[128] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

void AddColumn(HWND list, int column, const char* title) {
  LVCOLUMNA c{};
  c.mask = LVCF_TEXT | LVCF_WIDTH;
  c.cx = 80;
  c.pszText = const_cast<char*>(title);
  SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&c));
}

void AddRow(HWND list, int row, const char* first, const char* second) {
  LVITEMA item{};
  item.mask = LVIF_TEXT;
  item.iItem = row;
  item.pszText = const_cast<char*>(first);
  SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  item.iSubItem = 1;
  item.pszText = const_cast<char*>(second);
  SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

void AddImageEntry(HWND combo, const char* text) {
  COMBOBOXEXITEMA item{};
  item.mask = CBEIF_TEXT;
  item.iItem = -1;
  item.pszText = const_cast<char*>(text);
  SendMessageA(combo, CBEM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
}

// The dialog of every control kind, run with the script; answers what it showed as it opened and as it ended.
struct DialogRun {
  INT_PTR result = 0;
  Seen opened, ended;
};

DialogRun RunDialog(win::ScriptedDriver& driver) {
  DialogRun run;
  int presses = 0;
  auto seen = [&](HWND dialog) {
    return Seen{Text(dialog, kEdit),
                Text(dialog, kReadOnlyEdit),
                Text(dialog, kShortEdit),
                Text(dialog, kDropDown),
                Text(dialog, kPush),
                Text(dialog, kLabel),
                IsDlgButtonChecked(dialog, kCheck),
                IsDlgButtonChecked(dialog, kCheckUnder),
                SendDlgItemMessageA(dialog, kDropList, CB_GETCURSEL, 0, 0),
                SendDlgItemMessageA(dialog, kList, LB_GETCURSEL, 0, 0),
                SendDlgItemMessageA(dialog, kImageCombo, CB_GETCURSEL, 0, 0),
                presses};
  };
  SetTestHandler([](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_SETFOCUS && GetDlgCtrlID(window) == kFocusPasser) {
      SetFocus(GetDlgItem(GetParent(window), kEdit));
      return 0;
    }
    return std::nullopt;
  });
  SetDialogHandler([&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
    if (message == WM_INITDIALOG) {
      SendDlgItemMessageA(dialog, kShortEdit, EM_LIMITTEXT, 4, 0);
      for (const char* entry : {"Round", "Square"}) {
        SendDlgItemMessageA(dialog, kDropList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
      }
      for (const char* entry : {"DN 20", "DN 25"}) {
        SendDlgItemMessageA(dialog, kDropDown, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
      }
      for (const char* entry : {"first", "second"}) {
        SendDlgItemMessageA(dialog, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
      }
      HWND view = GetDlgItem(dialog, kListView);
      AddColumn(view, 0, "ID");
      AddColumn(view, 1, "Name");
      AddRow(view, 0, "VPH0000-0005", "Straight duct");
      AddRow(view, 1, "VPS0000-0034", "Bend");
      AddImageEntry(GetDlgItem(dialog, kImageCombo), "Red");
      AddImageEntry(GetDlgItem(dialog, kImageCombo), "Blue");
      for (LPARAM data : {7, 8}) SendDlgItemMessageA(dialog, kOwnerList, LB_ADDSTRING, 0, data);
      // The button over the other one is on top, as the later of two overlapping windows a program raises.
      SetWindowPos(GetDlgItem(dialog, kOver), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
      SetWindowPos(GetDlgItem(dialog, kPush), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
      SetFocus(GetDlgItem(dialog, kEdit));
      run.opened = seen(dialog);
      return FALSE;
    }
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED &&
        (LOWORD(wParam) == kPush || LOWORD(wParam) == kUnder || LOWORD(wParam) == kOver)) {
      ++presses;
      return TRUE;
    }
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
      run.ended = seen(dialog);
      EndDialog(dialog, LOWORD(wParam));
      return TRUE;
    }
    return std::nullopt;
  });
  const DWORD tab = WS_VISIBLE | WS_TABSTOP;
  res::DialogTemplate t =
      TemplateBuilder("Every kind", 330, 200)
          .Edit(kEdit, {5, 5, 60, 12})
          .Control("EDIT", "fixed", kReadOnlyEdit, {70, 5, 60, 12}, tab | WS_BORDER | ES_READONLY)
          .Edit(kShortEdit, {135, 5, 60, 12})
          .Control("COMBOBOX", "", kDropList, {5, 22, 60, 60}, tab | CBS_DROPDOWNLIST)
          .Control("COMBOBOX", "", kDropDown, {70, 22, 60, 60}, tab | CBS_DROPDOWN)
          .Control("LISTBOX", "", kList, {5, 40, 60, 30}, tab | WS_BORDER | LBS_NOTIFY)
          .Control(WC_LISTVIEWA, "", kListView, {70, 40, 170, 40}, tab | WS_BORDER | LVS_REPORT)
          .Control(WC_COMBOBOXEXA, "", kImageCombo, {245, 22, 60, 60}, tab | CBS_DROPDOWNLIST)
          .CheckBox(kCheck, "Remember", {5, 85, 60, 10})
          .PushButton(kPush, "More...", {70, 85, 40, 14})
          .Label(kLabel, "Label", {115, 85, 40, 10})
          .PushButton(kUnder, "Under", {160, 85, 40, 14})
          .PushButton(kOver, "Over", {160, 85, 40, 14})
          .Control("LISTBOX", "", kOwnerList, {5, 105, 60, 30}, tab | WS_BORDER | LBS_OWNERDRAWFIXED)
          .Control(kTestClass, "", kFocusPasser, {70, 105, 40, 14}, tab)
          .Control("EDIT", "", kDisabledEdit, {115, 105, 40, 12}, tab | WS_BORDER | WS_DISABLED)
          .CheckBox(kCheckUnder, "Under", {70, 85, 40, 14})
          .PushButton(IDOK, "OK", {200, 180, 40, 14}, true)
          .PushButton(IDCANCEL, "Cancel", {250, 180, 40, 14});
  win::ScopedUiDriver scoped(driver);
  run.result = win::DialogBoxFromTemplate(nullptr, t, "2001", nullptr, TestDialogProc, 0);
  return run;
}

// The transcript's lines after the first step's own line, up to the dialog's cancel.
std::vector<std::string> LinesOfTheStep(const win::ScriptedDriver& driver) {
  const std::vector<std::string>& lines = driver.Transcript();
  auto step = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("step ", 0) == 0; });
  std::vector<std::string> after;
  for (auto it = step == lines.end() ? step : step + 1; it != lines.end() && it->rfind("cancel ", 0) != 0; ++it) {
    after.push_back(*it);
  }
  return after;
}

struct RowsCase {
  const char* name;
  const char* step;
  std::vector<std::string> lines;  // what the step writes into the transcript
  const char* failure;             // "" when it lists
};

TEST_F(ScriptControlKindsTest, RowsListsEveryKindOfListAndFailsOnOtherControls) {
  const std::string noList = ": rows lists a list box, a list view or a combo box";
  const RowsCase cases[] = {
      {"a list box: its entries", "rows 1006", {"row 1006: first", "row 1006: second"}, ""},
      {"a list view: each row, its columns joined", "rows 1007",
       {"row 1007: VPH0000-0005 | Straight duct", "row 1007: VPS0000-0034 | Bend"}, ""},
      {"a drop-down list: every entry, not its current text alone", "rows 1004",
       {"row 1004: Round", "row 1004: Square"}, ""},
      {"a combo box with an edit", "rows 1005", {"row 1005: DN 20", "row 1005: DN 25"}, ""},
      {"a combo box's own list, by its path", "rows 1004/1000", {"row 1004/1000: Round", "row 1004/1000: Square"},
       ""},
      {"an image combo box", "rows 1008", {"row 1008: Red", "row 1008: Blue"}, ""},
      {"an edit is no list", "rows 1001", {"error rows 1001: the control is no list (EDIT)" + noList},
       "the control is no list (EDIT)"},
      {"a button is no list", "rows 1010", {"error rows 1010: the control is no list (BUTTON)" + noList},
       "the control is no list (BUTTON)"},
      {"a static is no list", "rows 1011", {"error rows 1011: the control is no list (STATIC)" + noList},
       "the control is no list (STATIC)"},
      {"a list whose owner draws items without texts", "rows 1014",
       {"error rows 1014: the list is drawn by its owner and holds no texts"},
       "the list is drawn by its owner and holds no texts"},
      {"a control the dialog lacks", "rows 4242", {"error rows 4242: no control 4242"}, "no control 4242"},
  };
  for (const RowsCase& c : cases) {
    SCOPED_TRACE(c.name);
    win::ScriptedDriver driver;
    ASSERT_TRUE(driver.AppendScript(std::string("dialog 2001\n") + c.step + "\n"));
    const DialogRun run = RunDialog(driver);
    EXPECT_EQ(run.result, IDCANCEL);
    EXPECT_EQ(LinesOfTheStep(driver), c.lines) << driver.TranscriptText();
    if (*c.failure == '\0') {
      EXPECT_TRUE(driver.Errors().empty()) << driver.TranscriptText();
    } else {
      ASSERT_EQ(driver.Errors().size(), 1u) << driver.TranscriptText();
      EXPECT_EQ(driver.Errors()[0].find(std::string("line 2: ") + c.step + ": " + c.failure), 0u)
          << driver.Errors()[0];
    }
    EXPECT_EQ(run.ended, run.opened) << "listing changes nothing";
  }
}

struct RefusedCase {
  const char* name;
  const char* step;
  const char* failure;
};

// Each step names a control that cannot take it as a person's hands would: it fails with the reason, the dialog
// ends as the script runs out (cancelled), and what the dialog shows is as it opened: no text, no check, no press.
TEST_F(ScriptControlKindsTest, AnInputStepAControlCannotTakeFailsWithItsReasonAndChangesNothing) {
  const RefusedCase cases[] = {
      {"check on a push button presses nothing", "check 1010",
       "the control is no check box or radio button (BUTTON 1010)"},
      {"check off on an edit", "check 1001 off", "the control is no check box or radio button (EDIT 1001)"},
      {"set on a button: no one types a caption", "set 1010 Renamed", "no way to type a text into a BUTTON"},
      {"set on a static", "set 1011 Renamed", "no way to type a text into a STATIC"},
      {"set on a read-only edit", "set 1002 typed", "the edit is read-only"},
      {"type into a read-only edit", "type 1002 typed", "the edit is read-only"},
      {"set longer than the edit takes", "set 1003 12345", "the edit takes at most 4 characters"},
      {"set on a drop-down list: an entry it lacks", "set 1004 Oval", "the drop-down list has no entry Oval"},
      {"set on an image combo box's list: an entry it lacks", "set 1008 Green",
       "the drop-down list has no entry Green"},
      {"click on a button another lies over", "click 1012", "the mouse there reaches BUTTON 1013, not the control"},
      {"click on a static that lets clicks through", "click 1011",
       "the mouse there reaches #32770 0, not the control"},
      {"dblclick there too", "dblclick 1012", "the mouse there reaches BUTTON 1013, not the control"},
      {"check on a check box under a button", "check 1017", "the mouse there reaches BUTTON 1010, not the control"},
      {"type into a control that hands the focus on: the keys would go to the edit", "type 1015 abc",
       "the control does not take the focus: EDIT 1001 keeps it"},
      {"key on it", "key 1015 A", "the control does not take the focus: EDIT 1001 keeps it"},
      {"wheel on a list without the focus", "wheel 1006 -120",
       "the wheel turns in the focus window, EDIT 1001, not in the control"},
      {"focus on a disabled edit", "focus 1016", "the control is disabled"},
      {"drag on a disabled edit", "drag 1016 1 1 20 1", "the control is disabled"},
      {"press on a disabled edit", "press 1016 1 1", "the control is disabled"},
      {"wheel on a disabled edit", "wheel 1016 120", "the control is disabled"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    win::ScriptedDriver driver;
    ASSERT_TRUE(driver.AppendScript(std::string("dialog 2001\n") + c.step + "\n"));
    const DialogRun run = RunDialog(driver);
    EXPECT_EQ(run.result, IDCANCEL);
    EXPECT_EQ(driver.Errors(), std::vector<std::string>{std::string("line 2: ") + c.step + ": " + c.failure})
        << driver.TranscriptText();
    EXPECT_EQ(run.ended, run.opened) << driver.TranscriptText();
  }
}

struct ActingCase {
  const char* name;
  const char* steps;
  Seen (*expected)(Seen opened);  // what the dialog shows once the steps acted
};

// The same kinds of step on controls that take them act, so that the refusals above are the controls' doing.
TEST_F(ScriptControlKindsTest, TheSameStepsOnControlsThatTakeThemAct) {
  const ActingCase cases[] = {
      {"check on a check box", "check 1009",
       [](Seen s) {
         s.checked = BST_CHECKED;
         return s;
       }},
      {"set as long as the edit takes", "set 1003 1234",
       [](Seen s) {
         s.shortEdit = "1234";
         return s;
       }},
      {"set on a drop-down list: an entry it holds", "set 1004 Square",
       [](Seen s) {
         s.dropList = 1;
         return s;
       }},
      {"set on a combo box's edit", "set 1005 \"DN 32\"",
       [](Seen s) {
         s.dropDown = "DN 32";
         return s;
       }},
      {"click on the button on top", "click 1013",
       [](Seen s) {
         s.presses = 1;
         return s;
       }},
      {"click at a point of a control reaches what lies there: the button over it", "click 1012 3 3",
       [](Seen s) {
         s.presses = 1;
         return s;
       }},
      {"type into an edit", "type 1001 ab",
       [](Seen s) {
         s.edit = "ab";
         return s;
       }},
      {"focus on a list, then the wheel in it", "focus 1006\nwheel 1006 -120", [](Seen s) { return s; }},
  };
  for (const ActingCase& c : cases) {
    SCOPED_TRACE(c.name);
    win::ScriptedDriver driver;
    ASSERT_TRUE(driver.AppendScript(std::string("dialog 2001\n") + c.steps + "\n"));
    const DialogRun run = RunDialog(driver);
    EXPECT_TRUE(driver.Errors().empty()) << driver.TranscriptText();
    EXPECT_EQ(run.ended, c.expected(run.opened)) << driver.TranscriptText();
  }
}

}  // namespace control_kinds
}  // namespace
}  // namespace qor::test
