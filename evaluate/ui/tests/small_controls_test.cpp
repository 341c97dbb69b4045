// The evaluation's small entry boxes on a small test dialog: what each posts to its dialog or owner for each key,
// choice and focus change, what never reaches the dialog, and the histories in "TabsBubble.ini" and the registry.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../engine/tests/library_resources.h"
#include "evaluate/ui/enter_combo.h"
#include "evaluate/ui/enter_edit.h"
#include "evaluate/ui/filter_combo.h"
#include "evaluate/ui/reg_history_combo_ex.h"
#include "mfc/afxwin.h"
#include "mfc/app.h"
#include "mfc/data_exchange.h"
#include "mfc/dialog.h"
#include "resources/dialog_template.h"
#include "settings/reg_key_helper.h"
#include "support/profile_folder.h"
#include "support/temp_dir.h"
#include "support/window_cleanup.h"
#include "win/input.h"
#include "win/message_queue.h"
#include "win/registry.h"
#include "win/ui_driver.h"
#include "win/ui_script.h"
#include "win/window.h"

namespace qor::evaluate::ui {
namespace {

using qor::win::input::PressKey;
using qor::win::input::TypeText;

constexpr int IDC_BOX = 1001;
constexpr int IDC_OTHER = 1002;
// Both numbers lie in the 0x8000 to 0xBFFF range that TestDialog::WindowProc records; a number
// outside it would never appear in `posted`.
constexpr UINT kSelect = 0x8101;  // the owner's messages of the filter and history boxes
constexpr UINT kDeleted = 0x8102;
// Ends in a backslash because the name given to RegKeyHelper::Open is joined straight on: with
// "CSumRowDlg" it becomes the path that the history test opens again through the raw registry
// calls.
constexpr const char* kRegistryPath = "Software\\Norvel\\Velmor lt\\Evaluate\\";

// A private message that reached the dialog: posted to it, or seen in its pre-translation.
struct Seen {
  UINT message;
  // Null for entries of `posted`; in `preTranslated` it is the window the message was meant for,
  // the box itself rather than the dialog.
  HWND hwnd;
  LPARAM lParam;
  // Compares all three fields, so a test can hold a whole vector of records against the expected
  // one.
  bool operator==(const Seen&) const = default;
};

// A dialog with the box under test (IDC_BOX), an edit to move the focus to, and a default OK button. It records the
// private messages posted to it, the WM_CTRL_ENTER and WM_CTRL_DELETE records its pre-translation sees, and the
// OK and Cancel buttons' commands.
class TestDialog : public CDialog {
 public:
  // Only fills the template in memory; no window exists until Make. The box is kept by reference
  // and must outlive the dialog.
  TestDialog(CWnd& box, const char* boxClass, DWORD boxStyle) : box_(box) {
    record_.caption = "Evaluation";
    record_.cx = 220;
    record_.cy = 100;
    record_.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
    record_.fontFace = "MS Shell Dlg";
    const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    // For a drop-down combo box the height of 80 includes the opened list, so it may reach over
    // the edit at y = 30. OK carries BS_DEFPUSHBUTTON because an Enter that the box lets through
    // would press it and show in `okPressed`.
    record_.controls = {
        {IDC_BOX, boxClass, "", 7, 7, 120, 80, child | boxStyle, 0},
        {IDC_OTHER, "EDIT", "", 7, 30, 120, 12, child | WS_BORDER, 0},
        {IDOK, "BUTTON", "OK", 90, 80, 50, 14, child | BS_DEFPUSHBUTTON, 0},
        {IDCANCEL, "BUTTON", "Cancel", 143, 80, 50, 14, child, 0},
    };
  }
  // Creates the dialog modeless. Its initialisation runs DoDataExchange, which ties the box object
  // to its control, so after a successful Make the box has a window.
  BOOL Make() { return CreateIndirect(&record_); }

  // Grows over the whole life of the dialog, so later checks in a test list the earlier messages
  // too; Show empties it once, after the creation.
  std::vector<Seen> posted;
  std::vector<Seen> preTranslated;
  int okPressed = 0;
  int cancelPressed = 0;

  // Pre-translation starts at the window with the focus and climbs to its parents, so the box has
  // had its turn and a key it rewrote arrives here in its new form. It is recorded before the base
  // class can consume it.
  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (pMsg->message == WM_CTRL_ENTER || pMsg->message == WM_CTRL_DELETE) {
      preTranslated.push_back({pMsg->message, pMsg->hwnd, pMsg->lParam});
    }
    return CDialog::PreTranslateMessage(pMsg);
  }

 protected:
  // Takes down the private range and passes every message on, so the recording changes nothing in
  // the dialog's behaviour. The window is left null since it could only be this dialog.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message >= 0x8000 && message <= 0xBFFF) posted.push_back({message, nullptr, lParam});
    return CDialog::WindowProc(message, wParam, lParam);
  }
  // Subclasses the control on the first exchange. Without this the box's own message handling
  // would never run and the tests would exercise a plain combo box or edit.
  void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_BOX, box_); }
  // Neither handler calls the base class, which would end the dialog; a stray Enter or Esc is
  // counted and the test goes on with its windows intact.
  void OnOK() override { ++okPressed; }
  void OnCancel() override { ++cancelPressed; }

 private:
  CWnd& box_;
  // A member, not a local of the constructor, because Make hands out its address later.
  qor::res::DialogTemplate record_;
};

// Reduces the records to their numbers, for checks of which messages came and in what order,
// whatever their window and lParam.
std::vector<UINT> Messages(const std::vector<Seen>& seen) {
  std::vector<UINT> messages;
  for (const Seen& s : seen) messages.push_back(s.message);
  return messages;
}

// The list's texts from top to bottom, so the comparisons check the order of the entries as well;
// an empty list gives an empty vector.
std::vector<std::string> Entries(const CComboBox& box) {
  std::vector<std::string> entries;
  for (int i = 0; i < box.GetCount(); ++i) {
    CString text;
    box.GetLBText(i, text);
    entries.emplace_back(text.GetString());
  }
  return entries;
}

std::string WindowText(const CWnd& wnd) {
  CString text;
  wnd.GetWindowText(text);
  return text.GetString();
}

// Fixture for one or more boxes, each on a dialog of its own. Dialogs shown earlier in a test stay
// alive until TearDown, while dialog(), LeaveBox and the message checks refer to the one shown
// last.
class SmallControlsTest : public ::testing::Test {
 protected:
  // The order matters: the dialogs hold references to the boxes and go first, then the boxes, then
  // whatever windows are left. The temporary CWnd objects, such as the one GetDlgItem gives
  // LeaveBox, go last.
  void TearDown() override {
    dialogs_.clear();
    boxes_.clear();
    qor::test::DestroyAllWindows();
    AfxDeleteTempMaps();
  }

  // The box in a modeless dialog, with the focus in it.
  template <class Box, class... Args>
  Box& Show(const char* boxClass, DWORD boxStyle, Args&&... args) {
    // On the heap, so that the reference returned and the one in the dialog stay valid when the
    // pointer moves into `boxes_` and when that vector grows.
    auto box = std::make_unique<Box>(std::forward<Args>(args)...);
    Box& result = *box;
    dialogs_.push_back(std::make_unique<TestDialog>(result, boxClass, boxStyle));
    boxes_.push_back(std::move(box));
    // EXPECT rather than ASSERT, since a fatal assertion can only stand in a function returning
    // void.
    EXPECT_TRUE(dialogs_.back()->Make());
    result.SetFocus();
    // Delivers what creation and the focus change posted before the record is emptied, so a test
    // starts from an empty `posted`.
    qor::win::PumpMessages();
    dialog().posted.clear();
    return result;
  }
  CFilterCombo& ShowFilter(const std::vector<std::pair<const char*, DWORD_PTR>>& entries) {
    auto& box = Show<CFilterCombo>("COMBOBOX", CBS_DROPDOWN | WS_VSCROLL, "Filter", nullptr, kSelect);
    // Set only now because the dialog that acts as owner is made inside Show.
    box.m_owner = &dialog();
    box.m_deleteMessage = kDeleted;
    // Data 0 marks an entry of the history, kTableEntry a value of the table; the deleting and
    // saving tests rest on this difference.
    for (const auto& [text, data] : entries) box.SetItemData(box.AddString(text), data);
    return box;
  }
  RegHistoryComboEx& ShowHistory(DWORD options, int kind) {
    auto& box = Show<RegHistoryComboEx>("COMBOBOX", CBS_DROPDOWN | WS_VSCROLL, options, kind, nullptr, kSelect);
    box.m_owner = &dialog();
    return box;
  }
  // Needs a Show before it; with no dialog yet, back() has nothing to return.
  TestDialog& dialog() { return *dialogs_.back(); }
  // Call it before the key press that opens the message box, because the box is answered while
  // that press is still being handled. A script that fails to parse is a fatal failure, but it
  // ends only this helper, not the calling test.
  void Answer(const char* answers) {
    std::string error;
    ASSERT_TRUE(driver_.AppendScript(answers, &error)) << error;
  }
  // Pumps after moving the focus, since what the box posts on losing it reaches the dialog's
  // record only when dispatched.
  void LeaveBox() {
    dialog().GetDlgItem(IDC_OTHER)->SetFocus();
    qor::win::PumpMessages();
  }

  // Members are built from top to bottom and destroyed in reverse, so the profile folder is in
  // place before the application object and outlasts it.
  qor::test::ScopedProfileFolder profile_;
  qor::test::TempDir folder_;
  CWinApp app_{"Velmor"};
  qor::evaluate::test::LibraryResources resources_;
  qor::win::ScriptedDriver driver_;
  // Must follow `driver_`, which it is given at construction, and so is released before it.
  qor::win::ScopedUiDriver scoped_{driver_};
  std::vector<std::unique_ptr<CWnd>> boxes_;
  std::vector<std::unique_ptr<TestDialog>> dialogs_;
};

// ---- CEnterCombo and CEnterEdit ----

TEST_F(SmallControlsTest, EnterComboReportsEnterEscSelectionAndLeavingAfterAnEditOnly) {
  auto& box = Show<CEnterCombo>("COMBOBOX", CBS_DROPDOWN | WS_VSCROLL);
  box.AddString("one");
  box.AddString("two");
  EXPECT_TRUE(PressKey(VK_RETURN));
  EXPECT_TRUE(PressKey(VK_ESCAPE));
  EXPECT_TRUE(PressKey(VK_DOWN));  // a new selection
  // Enter and a new selection share 0x803C, so the owner can't tell them apart by number; Esc has
  // 0x803D.
  EXPECT_EQ(Messages(dialog().posted), (std::vector<UINT>{0x803C, 0x803D, 0x803C}));
  LeaveBox();
  // The selection made with the Down key was reported at once and doesn't count as an edit, so the
  // number stays at 3.
  EXPECT_EQ(dialog().posted.size(), 3u) << "left without an edit";
  box.SetFocus();
  EXPECT_TRUE(TypeText("x"));
  LeaveBox();
  EXPECT_EQ(Messages(dialog().posted), (std::vector<UINT>{0x803C, 0x803D, 0x803C, 0x803C}));
  box.SetFocus();
  EXPECT_TRUE(TypeText("y"));
  EXPECT_TRUE(PressKey(VK_RETURN));
  LeaveBox();
  // The fifth message is the one from Enter, which also clears the pending edit; otherwise leaving
  // would make it six.
  EXPECT_EQ(dialog().posted.size(), 5u) << "Enter reported the edit, leaving reports nothing more";
  EXPECT_EQ(dialog().okPressed, 0);
  EXPECT_EQ(dialog().cancelPressed, 0);
}

TEST_F(SmallControlsTest, EnterEditReportsItsCommitMessage) {
  struct Case {
    const char* name;
    UINT commit;
  };
  for (const Case& row : {Case{"default", 0x8046}, Case{"owner's number", 0x8048}}) {
    auto& edit = Show<CEnterEdit>("EDIT", WS_BORDER | ES_AUTOHSCROLL);
    // The default row leaves the member alone as long as kEditEntered is 0x8046, so what is
    // checked there is the number the box starts with.
    if (row.commit != kEditEntered) edit.m_commitMessage = row.commit;
    EXPECT_TRUE(PressKey(VK_RETURN));
    EXPECT_TRUE(PressKey(VK_ESCAPE));
    LeaveBox();
    // Two messages for three actions: Enter and Esc report, leaving without an edit does not. Esc
    // keeps 0x8047 even when the commit number is changed.
    EXPECT_EQ(Messages(dialog().posted), (std::vector<UINT>{row.commit, 0x8047})) << row.name;
    edit.SetFocus();
    EXPECT_TRUE(TypeText("12"));
    LeaveBox();
    EXPECT_EQ(Messages(dialog().posted), (std::vector<UINT>{row.commit, 0x8047, row.commit})) << row.name;
    EXPECT_EQ(dialog().okPressed, 0) << row.name;
    EXPECT_EQ(dialog().cancelPressed, 0) << row.name;
  }
}

// ---- CFilterCombo ----

TEST_F(SmallControlsTest, FilterComboDeletesOnlyHistoryEntriesAndOnlyOnYes) {
  auto& box = ShowFilter({{"a", 0}, {"b", CFilterCombo::kTableEntry}});
  box.SetCurSel(1);
  EXPECT_TRUE(PressKey(VK_DELETE));
  EXPECT_TRUE(driver_.MessageBoxes().empty()) << "a table's value is not asked about";
  EXPECT_EQ(Entries(box), (std::vector<std::string>{"a", "b"}));

  box.SetCurSel(0);
  Answer("messagebox NO\n");
  EXPECT_TRUE(PressKey(VK_DELETE));
  ASSERT_EQ(driver_.MessageBoxes().size(), 1u) << "one press asks once";
  EXPECT_EQ(driver_.MessageBoxes()[0].caption, "VELMOR 2D");
  EXPECT_EQ(driver_.MessageBoxes()[0].text, "Delete the entry a from the list?");
  EXPECT_EQ(driver_.MessageBoxes()[0].type, 0x1024u);
  EXPECT_EQ(Entries(box), (std::vector<std::string>{"a", "b"}));

  box.SetCurSel(0);
  Answer("messagebox YES\n");
  EXPECT_TRUE(PressKey(VK_DELETE));
  EXPECT_EQ(driver_.MessageBoxes().size(), 2u);
  EXPECT_EQ(Entries(box), std::vector<std::string>{"b"});
  EXPECT_EQ(box.GetCurSel(), 0);
  // The record covers all three presses so far, so this also shows that the table's value and the
  // answer NO posted nothing.
  EXPECT_EQ(Messages(dialog().posted), std::vector<UINT>{kDeleted});

  // Now "b" is selected, a table's value, so the press neither asks nor removes, and the count of
  // message boxes stays at 2.
  EXPECT_TRUE(PressKey(VK_DELETE));
  EXPECT_EQ(Entries(box), std::vector<std::string>{"b"});
  EXPECT_EQ(driver_.MessageBoxes().size(), 2u);
  EXPECT_EQ(driver_.Errors(), std::vector<std::string>{});
}

TEST_F(SmallControlsTest, FilterComboRefusesTheAsteriskAndParenthesisEntriesAndALockedList) {
  struct Case {
    const char* text;
    bool locked;
    int deleted;
  };
  // Only a leading "*" or "(" protects an entry: "x (remark)" has its parenthesis later and can be
  // deleted. The second entry "other" keeps the rule about the last entry from deciding the
  // result.
  const Case rows[] = {
      {"* (remark)", false, 0},
      {"*", false, 0},
      {"(x", false, 0},
      {"x (remark)", false, 1},
      {"x", true, 0},
  };
  for (const Case& row : rows) {
    auto& box = ShowFilter({{row.text, 0}, {"other", 0}});
    box.m_locked = row.locked;
    box.SetCurSel(0);
    const size_t asked = driver_.MessageBoxes().size();
    if (row.deleted != 0) Answer("messagebox YES\n");
    EXPECT_EQ(box.DeleteSelected(), row.deleted) << row.text;
    // The driver's list runs on over all rows, hence the count taken before the call. A refused
    // row adds nothing: the refusal comes without a question.
    EXPECT_EQ(driver_.MessageBoxes().size(), asked + row.deleted) << row.text;
    EXPECT_EQ(box.GetCount(), 2 - row.deleted) << row.text;
  }
  auto& last = ShowFilter({{"only", 0}});
  last.SetCurSel(0);
  EXPECT_EQ(last.DeleteSelected(), 0) << "the last entry stays";
}

TEST_F(SmallControlsTest, FilterComboAddTextComparesExactlyWhileLoadingIgnoresCase) {
  auto& box = ShowFilter({{"ABC", 0}});
  // AddText answers the number of entries added: 0 for a text already listed or empty, 1 for
  // "abc", which differs from "ABC" in case.
  EXPECT_EQ(box.AddText("ABC"), 0);
  EXPECT_EQ(box.AddText(""), 0);
  EXPECT_EQ(box.AddText("abc"), 1);
  EXPECT_EQ(Entries(box), (std::vector<std::string>{"ABC", "abc"}));
  EXPECT_EQ(box.GetCurSel(), 1);
  // Data 0 makes the new text a history entry, one that can be saved and deleted.
  EXPECT_EQ(box.GetItemData(1), 0u);

  // With nr=2 only keys 0 and 1 are read: "abc" is dropped as equal to "ABC" but for case, "new"
  // is added, and key 2 is not looked at.
  folder_.Write(CFilterCombo::kIniFile, "[Filter]\nnr=2\n0=abc\n1=new\n2=beyond the count\n");
  auto& loaded = ShowFilter({{"ABC", 0}});
  EXPECT_TRUE(loaded.LoadFromIni((folder_.path() + "/").c_str()));
  EXPECT_EQ(Entries(loaded), (std::vector<std::string>{"ABC", "new"}));
  EXPECT_TRUE(loaded.LoadFromIni((folder_.path() + "/missing/").c_str())) << "a missing file reads as nr 0";
  EXPECT_EQ(loaded.GetCount(), 2);
}

// A damaged count: the history ends at the first missing key, however large the count (a count of two thousand
// million read on for ever before).
TEST_F(SmallControlsTest, FilterComboLoadingEndsAtTheFirstMissingKey) {
  struct Case {
    const char* file;
    std::vector<std::string> entries;
  };
  // In the second case key 2 is within the count of 3 but is not reached, because key 1 is missing
  // and ends the reading after "a".
  const Case cases[] = {
      {"[Filter]\nnr=2000000000\n0=a\n1=b\n", {"a", "b"}},
      {"[Filter]\nnr=3\n0=a\n2=after the gap\n", {"a"}},
      {"[Filter]\nnr=2\n0=\n1=b\n", {"", "b"}},  // an empty value is there: the list goes on
  };
  for (const Case& c : cases) {
    folder_.Write(CFilterCombo::kIniFile, c.file);
    auto& box = ShowFilter({});
    EXPECT_TRUE(box.LoadFromIni((folder_.path() + "/").c_str()));
    EXPECT_EQ(Entries(box), c.entries) << c.file;
  }
}

TEST_F(SmallControlsTest, FilterComboSavesTheHistoryEntriesAndLeavesKeysBeyondTheCount) {
  // Key 3 is left over from a longer history; after the save the count is 2, so the key stays in
  // the file but is no longer loaded.
  folder_.Write(CFilterCombo::kIniFile, "[Filter]\nnr=4\n3=stale\n");
  auto& box = ShowFilter({{" x", 0}, {"y", CFilterCombo::kTableEntry}, {"z", 0}});
  const std::string folder = folder_.path() + "/";
  ASSERT_TRUE(box.SaveToIni(folder.c_str()));
  const std::string file = folder_.path() + "/" + CFilterCombo::kIniFile;
  char value[64] = {};
  const auto read = [&](const char* key) {
    GetPrivateProfileStringA("Filter", key, "<none>", value, sizeof value, file.c_str());
    return std::string(value);
  };
  EXPECT_EQ(read("nr"), "2");
  EXPECT_EQ(read("0"), "x");
  // The table's value "y" is skipped without using up a number, so "z" gets key 1. A gap would end
  // the next load early. The leading blank of " x" does not survive the trip through the file.
  EXPECT_EQ(read("1"), "z");
  EXPECT_EQ(read("2"), "<none>");
  EXPECT_EQ(read("3"), "stale");

  auto& loaded = ShowFilter({});
  loaded.LoadFromIni(folder.c_str());
  EXPECT_EQ(Entries(loaded), (std::vector<std::string>{"x", "z"}));
}

// A folder that cannot hold the file (a regular file stands where it should be) takes none of the entries, and the
// save says so.
TEST_F(SmallControlsTest, FilterComboSaveAnswersFalseWhenTheFileCannotBeWritten) {
  // The path asked for runs through a regular file, so the ini file can't be created there.
  const std::string blocker = folder_.Write("not-a-folder", "x");
  auto& box = ShowFilter({{"x", 0}, {"z", 0}});
  EXPECT_FALSE(box.SaveToIni((blocker + "/").c_str()));
  EXPECT_EQ(folder_.Read("not-a-folder"), "x");
}

TEST_F(SmallControlsTest, FilterComboEnterAddsTheTextAndNeverPressesTheDefaultButton) {
  auto& box = ShowFilter({{"a", 0}});
  EXPECT_TRUE(TypeText("new"));
  EXPECT_TRUE(PressKey(VK_RETURN));
  EXPECT_EQ(Entries(box), (std::vector<std::string>{"a", "new"}));
  EXPECT_EQ(Messages(dialog().posted), std::vector<UINT>{kSelect});
  EXPECT_EQ(dialog().okPressed, 0);
  LeaveBox();
  // Unlike CEnterCombo, this box reports on leaving even when Enter has already reported the text;
  // the entry is not added twice, as the count below shows.
  EXPECT_EQ(Messages(dialog().posted), (std::vector<UINT>{kSelect, kSelect})) << "leaving the box selects too";
  EXPECT_EQ(box.GetCount(), 2);
}

// ---- RegHistoryComboEx ----

TEST_F(SmallControlsTest, HistoryComboFiltersTypedCharactersByItsKind) {
  struct Case {
    int kind;
    const char* shown;  // after typing "1,5-a"
  };
  // The same keys for every kind: 0 keeps all, 1 only the digits, 2 turns the comma into a point,
  // 3 keeps the minus but no separator, 4 has both point and minus.
  const Case rows[] = {{0, "1,5-a"}, {1, "15"}, {2, "1.5"}, {3, "15-"}, {4, "1.5-"}};
  for (const Case& row : rows) {
    auto& box = ShowHistory(0, row.kind);
    EXPECT_TRUE(TypeText("1,5-a"));
    EXPECT_EQ(WindowText(box), row.shown) << "kind " << row.kind;
  }
  const std::string transcript = driver_.TranscriptText();
  // Looks for a beep anywhere in the five rows' transcript, so it does not tell which kind or
  // character caused it.
  EXPECT_NE(transcript.find("beep"), std::string::npos) << transcript;
}

TEST_F(SmallControlsTest, HistoryComboEnterBecomesWmCtrlEnterForTheDialogAndAddsTheText) {
  auto& box = ShowHistory(0, 2);
  EXPECT_TRUE(TypeText("1,5"));
  EXPECT_TRUE(PressKey(VK_RETURN));
  ASSERT_EQ(dialog().preTranslated.size(), 1u) << "the Enter key down, rewritten";
  EXPECT_EQ(dialog().preTranslated[0].message, WM_CTRL_ENTER);
  EXPECT_EQ(dialog().preTranslated[0].hwnd, box.GetSafeHwnd());
  EXPECT_EQ(dialog().okPressed, 0) << "the dialog's default button was not pressed";
  // The entry holds the text as filtered while typing, "1.5" from "1,5", not the keys pressed.
  EXPECT_EQ(Entries(box), std::vector<std::string>{"1.5"});
  EXPECT_EQ(Messages(dialog().posted), std::vector<UINT>{kSelect});
  EXPECT_TRUE(PressKey(VK_RETURN));
  EXPECT_EQ(box.GetCount(), 1) << "a text listed already is not added again";
}

TEST_F(SmallControlsTest, HistoryComboDeletesOnlyWhileDroppedDown) {
  auto& box = ShowHistory(RegHistoryCombo::kReportDelete, 0);
  for (const char* text : {"red", "green", "blue"}) box.AddString(text);
  box.SetCurSel(1);
  // Puts the caret before "green", so an ordinary Delete takes the "g".
  box.SetEditSel(0, 0);
  EXPECT_TRUE(PressKey(VK_DELETE));
  EXPECT_TRUE(driver_.MessageBoxes().empty());
  EXPECT_EQ(WindowText(box), "reen") << "the closed box's Delete edits the text";
  EXPECT_TRUE(dialog().preTranslated.empty());

  box.ShowDropDown(TRUE);
  // Selected anew because the Delete before has changed the text to "reen".
  box.SetCurSel(1);
  Answer("messagebox YES\n");
  EXPECT_TRUE(PressKey(VK_DELETE));
  ASSERT_EQ(driver_.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver_.MessageBoxes()[0].caption, "VELMOR");
  EXPECT_EQ(driver_.MessageBoxes()[0].type, 0x1024u);
  EXPECT_EQ(Entries(box), (std::vector<std::string>{"red", "blue"}));
  EXPECT_EQ(dialog().preTranslated, (std::vector<Seen>{{WM_CTRL_DELETE, box.GetSafeHwnd(), 1}}));
  box.ShowDropDown(FALSE);
}

TEST_F(SmallControlsTest, HistoryComboKeepsItsHistoryUnderTheEvaluationsKey) {
  auto& box = ShowHistory(0, 0);
  for (const char* text : {"a", "b", "c", "d", "e"}) box.AddString(text);
  RegKeyHelper keys(kRegistryPath, HKEY_CURRENT_USER, RegKeyHelper::kAsGiven);
  ASSERT_TRUE(keys.Open("CSumRowDlg"));
  // The limit of 3 keeps the first three of the five entries and drops "d" and "e".
  EXPECT_TRUE(box.SaveHistory(keys, "ComboSumRow", 3));
  keys.Close();

  // Read back through the plain registry calls, so a mistake shared by SaveHistory and LoadHistory
  // can't hide itself.
  HKEY raw = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Norvel\\Velmor lt\\Evaluate\\CSumRowDlg", 0, KEY_READ, &raw),
            ERROR_SUCCESS);
  DWORD count = 0;
  DWORD size = sizeof count;
  EXPECT_EQ(RegQueryValueExA(raw, "ComboSumRowCount", nullptr, nullptr, reinterpret_cast<BYTE*>(&count), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(count, 3u);
  // Values are numbered from 0, so three entries end at ComboSumRow2 and number 3 must not exist.
  EXPECT_NE(RegQueryValueExA(raw, "ComboSumRow3", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  RegCloseKey(raw);

  auto& loaded = ShowHistory(0, 0);
  ASSERT_TRUE(keys.Open("CSumRowDlg"));
  EXPECT_TRUE(loaded.LoadHistory(keys, "ComboSumRow"));
  EXPECT_TRUE(keys.IsOpen()) << "loading leaves the key open";
  keys.Close();
  EXPECT_EQ(Entries(loaded), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(SmallControlsTest, HistoryComboAddTextComparesExactly) {
  auto& box = ShowHistory(0, 0);
  EXPECT_FALSE(box.AddText(nullptr));
  EXPECT_FALSE(box.AddText(""));
  EXPECT_TRUE(box.AddText("Blue"));
  EXPECT_FALSE(box.AddText("Blue"));
  EXPECT_TRUE(box.AddText("blue"));
  // The list is "Blue" at 0 and "blue" at 1. A negative start searches from the top; a start of 2,
  // past the end, finds nothing, so the search doesn't wrap round to the top.
  EXPECT_EQ(box.FindExact(-5, "blue"), 1);
  EXPECT_EQ(box.FindExact(2, "blue"), -1);
}

// A history never swaps the user's text for a longer entry or another letter case: an entry is chosen only by the
// same text, both when a value is shown and when Enter or OK adds the text.
TEST_F(SmallControlsTest, HistoryComboShowsAndAddsTextsExactlyAsTyped) {
  auto& box = ShowHistory(0, 0);
  for (const char* text : {"12", "25", "Ann"}) box.AddString(text);
  struct Case {
    const char* value;
    int selected;
  };
  // A prefix search that ignores case, as a combo box does by itself, would pick "12" for "1",
  // "25" for "2" and "Ann" for "ann"; here each of these must leave the selection at -1.
  const Case cases[] = {{"", -1}, {"1", -1}, {"2", -1}, {"25", 1}, {"ann", -1}, {"Ann", 2}};
  for (const Case& c : cases) {
    box.ShowText(c.value);
    EXPECT_EQ(WindowText(box), c.value);
    EXPECT_EQ(box.GetCurSel(), c.selected) << c.value;
  }
  ASSERT_TRUE(box.AddText("2"));
  EXPECT_EQ(box.GetCurSel(), 3) << "the new entry, not 25";
  EXPECT_EQ(WindowText(box), "2");
  box.SetWindowText("1");
  EXPECT_TRUE(PressKey(VK_RETURN));
  EXPECT_EQ(WindowText(box), "1") << "Enter adds the text and keeps it, not 12";
  EXPECT_EQ(Entries(box), (std::vector<std::string>{"12", "25", "Ann", "2", "1"}));
}

}  // namespace
}  // namespace qor::evaluate::ui
