// The registry-kept history combo box: the character filter of each input kind, Enter and Delete handed to the
// dialog as private messages, Insert, and the history's registry values.
#include "controls/reg_history_combo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mfc/afxwin.h"
#include "mfc/app.h"
#include "mfc/data_exchange.h"
#include "mfc/dialog.h"
#include "resources/dialog_template.h"
#include "settings/reg_key_helper.h"
#include "support/control_dialog.h"
#include "support/profile_folder.h"
#include "support/window_cleanup.h"
#include "win/input.h"
#include "win/message_queue.h"
#include "win/registry.h"
#include "win/ui_driver.h"
#include "win/ui_script.h"
#include "win/window.h"

namespace {

// Must stay the parent of kDialogKey: the tests open "COtherColorDlg" below it through
// RegKeyHelper, while SetRaw and Raw go straight to the full path, so both must end at the same
// key.
constexpr const char* kProduct = "Software\\Norvel\\Velmor lt";
constexpr const char* kDialogKey = "Software\\Norvel\\Velmor lt\\COtherColorDlg";
constexpr int IDC_INDEX = 1001;
constexpr int IDC_NOTE = 1002;

// A dialog that hosts the combo box as the system's dialogs do: it catches the control's private messages in its
// PreTranslateMessage and counts the combo box's drop-down notifications that reach it.
class HostDialog : public CDialog {
 public:
  // The dialog keeps only a reference to the combo box, so the combo must outlive it; Show and
  // TearDown see to that order.
  HostDialog(RegHistoryCombo& combo, DWORD comboStyle) : combo_(combo) {
    record_.caption = "Colour";
    record_.cx = 200;
    record_.cy = 100;
    record_.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
    record_.fontFace = "MS Shell Dlg";
    const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    // OK is the default button so that an Enter which is not intercepted would press it and show
    // up in okPressed.
    record_.controls = {
        {IDC_INDEX, "COMBOBOX", "", 7, 7, 120, 80, child | WS_VSCROLL | comboStyle, 0},
        {IDC_NOTE, "EDIT", "", 7, 30, 120, 12, child | WS_BORDER, 0},
        {IDOK, "BUTTON", "OK", 90, 80, 50, 14, child | BS_DEFPUSHBUTTON, 0},
        {IDCANCEL, "BUTTON", "Cancel", 143, 80, 50, 14, child, 0},
    };
  }
  BOOL Make() { return CreateIndirect(&record_); }

  struct Caught {
    HWND hwnd;
    UINT message;
    LPARAM lParam;
  };
  std::vector<Caught> caught;
  // Counts the default button's presses; a handled Enter must leave it at 0.
  int okPressed = 0;
  // One counter for both notifications: opening and closing the list once would give 2 if both
  // reached the dialog.
  int dropNotifications = 0;

  BOOL PreTranslateMessage(MSG* pMsg) override {
    // Returning TRUE ends the message here, so the base class never sees it and the window named
    // in it gets nothing. All other messages take the normal dialog route, which is where Enter
    // would become OK.
    if (pMsg->message == WM_CTRL_ENTER || pMsg->message == WM_CTRL_DELETE) {
      caught.push_back({pMsg->hwnd, pMsg->message, pMsg->lParam});
      return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
  }

 protected:
  // Attaches the C++ combo object to the control made from the template, so combo_ is usable only
  // after Make has succeeded.
  void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_INDEX, combo_); }
  // Does not call the base class, so a press is counted and the dialog stays open.
  void OnOK() override { ++okPressed; }
  afx_msg void OnDropNotification() { ++dropNotifications; }

  DECLARE_MESSAGE_MAP()

 private:
  RegHistoryCombo& combo_;
  qor::res::DialogTemplate record_;
};

BEGIN_MESSAGE_MAP(HostDialog, CDialog)
  ON_CBN_DROPDOWN(IDC_INDEX, &HostDialog::OnDropNotification)
  ON_CBN_CLOSEUP(IDC_INDEX, &HostDialog::OnDropNotification)
END_MESSAGE_MAP()

using qor::test::Entries;

std::string WindowText(const CWnd& wnd) {
  CString text;
  wnd.GetWindowText(text);
  return text.GetString();
}

class RegHistoryComboTest : public ::testing::Test {
 protected:
  // The dialogs go before the combos because each one refers to a combo in combos_; the temporary
  // handle maps are emptied last, when the windows are gone.
  void TearDown() override {
    dialogs_.clear();
    combos_.clear();
    qor::test::DestroyAllWindows();
    AfxDeleteTempMaps();
  }

  // A combo box in a modeless dialog, with the focus in it.
  RegHistoryCombo& Show(DWORD options, int kind, DWORD style = CBS_DROPDOWN) {
    // Each object sits behind its own pointer, so the reference returned here stays valid when a
    // later Show makes the vector grow. Several tests rely on this and keep using an earlier
    // combo.
    combos_.push_back(std::make_unique<RegHistoryCombo>(options, kind));
    dialogs_.push_back(std::make_unique<HostDialog>(*combos_.back(), style));
    EXPECT_TRUE(dialogs_.back()->Make());
    // Keys simulated by the tests go to the focused window, so the latest combo shown is the one
    // that receives them.
    combos_.back()->SetFocus();
    return *combos_.back();
  }
  // The dialog of the latest Show; there must have been one, as the vector is not checked for
  // being empty.
  HostDialog& dialog() { return *dialogs_.back(); }

  // Creates the key if it is missing, so a test can lay down values before any combo has saved.
  // The ASSERT leaves only this helper when it fails; the calling test goes on.
  static void SetRaw(const char* name, DWORD type, const std::string& bytes) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kDialogKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                             static_cast<DWORD>(bytes.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  static void SetText(const char* name, const std::string& text) {
    // The size takes in the terminating zero, which a REG_SZ value is meant to carry: "b" is
    // stored as 2 bytes.
    SetRaw(name, REG_SZ, std::string(text.c_str(), text.size() + 1));
  }
  static void SetCount(const char* name, DWORD count) {
    SetRaw(name, REG_DWORD, std::string(reinterpret_cast<const char*>(&count), sizeof count));
  }
  // A value read directly: "<none>" when it is missing; a REG_DWORD as its number.
  static std::string Raw(const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kDialogKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return "<none>";
    BYTE data[1024] = {};
    DWORD size = sizeof data;
    DWORD type = 0;
    const LSTATUS status = RegQueryValueExA(key, name, nullptr, &type, data, &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) return "<none>";
    if (type == REG_DWORD) return std::to_string(*reinterpret_cast<DWORD*>(data));
    return std::string(reinterpret_cast<char*>(data));
  }

  // Members are destroyed in reverse order: the dialogs before the combos they refer to, the
  // scoped driver before driver_, and the profile folder after everything else.
  qor::test::ScopedProfileFolder profile_;
  CWinApp app_{"Velmor"};
  qor::win::ScriptedDriver driver_;
  qor::win::ScopedUiDriver scoped_{driver_};
  std::vector<std::unique_ptr<RegHistoryCombo>> combos_;
  std::vector<std::unique_ptr<HostDialog>> dialogs_;
};

// ---- the character filter ----

struct FilterCase {
  int kind;
  const char* accepted;
  const char* refused;
};

TEST(RegHistoryComboFilter, EachKindLetsItsCharactersThrough) {
  // Kinds 7 and -1 have no constant and must pass characters as inputAny does. In the letters row
  // "@", "[", "`" and "{" are the direct neighbours of A, Z, a and z, so a range that is off by
  // one fails there.
  const FilterCase rows[] = {
      {RegHistoryCombo::inputAny, "09aZ.,-<>\"'= \x01\x9A", ""},
      {RegHistoryCombo::inputDigits, "0123456789\b", ".,-aZ +\r\x9A"},
      {RegHistoryCombo::inputDecimal, "0123456789.\b", "-aZ +eE\x9A"},
      {RegHistoryCombo::inputSigned, "0123456789-\b", ".,aZ +\x9A"},
      {RegHistoryCombo::inputSignedDecimal, "0123456789.-\b", "aZ +eE\x9A"},
      {RegHistoryCombo::inputName, "09aZ .-_;!&$()[]{}\b\x9A", "<>/\\:?*|,='\""},
      {RegHistoryCombo::inputLetters, "azAZqQ\b", "09 .-_\x8A\x9A@[`{"},
      {7, "09aZ.,<>\"\x01", ""},
      {-1, "09aZ.,<>\"\x01", ""},
  };
  for (const FilterCase& row : rows) {
    for (const char* c = row.accepted; *c != '\0'; ++c) {
      // Goes through unsigned char because a plain char may be signed: "\x9A" must arrive as 154,
      // not as a huge value made from a negative number.
      const UINT ch = static_cast<unsigned char>(*c);
      const int expected = (ch == ',' && (row.kind == 2 || row.kind == 4)) ? '.' : static_cast<int>(ch);
      EXPECT_EQ(RegHistoryCombo::FilterCharacter(row.kind, ch), expected) << "kind " << row.kind << " char " << ch;
    }
    // A refused character gives -1, which no character code can equal. The loop ends at the
    // terminating zero, so character 0 itself is not covered.
    for (const char* c = row.refused; *c != '\0'; ++c) {
      const UINT ch = static_cast<unsigned char>(*c);
      EXPECT_EQ(RegHistoryCombo::FilterCharacter(row.kind, ch), -1) << "kind " << row.kind << " char " << ch;
    }
  }
  // The comma is in neither list of the two decimal rows because it is neither kept nor refused
  // there: it comes back as a point. The signed kind without decimals refuses it.
  EXPECT_EQ(RegHistoryCombo::FilterCharacter(RegHistoryCombo::inputDecimal, ','), '.');
  EXPECT_EQ(RegHistoryCombo::FilterCharacter(RegHistoryCombo::inputSignedDecimal, ','), '.');
  EXPECT_EQ(RegHistoryCombo::FilterCharacter(RegHistoryCombo::inputSigned, ','), -1);
}

TEST_F(RegHistoryComboTest, TypingIntoADecimalFieldTurnsACommaIntoAPointAndBeepsAtALetter) {
  RegHistoryCombo& combo = Show(0, RegHistoryCombo::inputDecimal);
  EXPECT_TRUE(qor::win::input::TypeText("1,5"));
  EXPECT_EQ(WindowText(combo), "1.5");
  // The refused letter leaves the text as it was; the only trace is the beep in the driver's
  // transcript.
  EXPECT_TRUE(qor::win::input::TypeText("x"));
  EXPECT_EQ(WindowText(combo), "1.5");
  EXPECT_EQ(driver_.TranscriptText().find("beep simple") != std::string::npos, true) << driver_.TranscriptText();
  // Backspace arrives as the character "\b", so a kind that did not let it through would make
  // typing errors impossible to correct.
  EXPECT_TRUE(qor::win::input::PressKey(VK_BACK));
  EXPECT_EQ(WindowText(combo), "1.");
}

TEST_F(RegHistoryComboTest, NameAndLetterKindsRefuseTheirCharacters) {
  RegHistoryCombo& name = Show(0, RegHistoryCombo::inputName);
  // Nine characters are typed and seven stay: "=" and the apostrophe are dropped one by one, while
  // the rest of the input goes on.
  EXPECT_TRUE(qor::win::input::TypeText("a=b'c d.e"));
  EXPECT_EQ(WindowText(name), "abc d.e");
  // Showing a second combo moves the focus, so the following keys reach this one and not the name
  // field.
  RegHistoryCombo& letters = Show(0, RegHistoryCombo::inputLetters);
  EXPECT_TRUE(qor::win::input::TypeText("x1Y2"));
  EXPECT_EQ(WindowText(letters), "xY");
  EXPECT_TRUE(qor::win::input::PressKey(VK_BACK));
  EXPECT_EQ(WindowText(letters), "x");
}

// ---- Enter, Delete and Insert ----

TEST_F(RegHistoryComboTest, EnterReachesTheDialogAsWmCtrlEnterForTheCombo) {
  RegHistoryCombo& combo = Show(0, RegHistoryCombo::inputAny);
  ASSERT_NE(combo.GetEditWnd(), nullptr);
  ASSERT_EQ(::GetFocus(), combo.GetEditWnd()) << "the keys go to the edit field";
  EXPECT_TRUE(qor::win::input::PressKey(VK_RETURN));
  ASSERT_EQ(dialog().caught.size(), 1u);
  // The number is written out instead of WM_CTRL_ENTER, so changing the constant's value fails
  // here.
  EXPECT_EQ(dialog().caught[0].message, 32828u);
  // The key went to the edit field, yet the message must name the combo box, the window the dialog
  // knows.
  EXPECT_EQ(dialog().caught[0].hwnd, combo.GetSafeHwnd());
  EXPECT_EQ(dialog().okPressed, 0) << "the dialog's default button was not pressed";
}

TEST_F(RegHistoryComboTest, EnterInADropDownListIsRewrittenToo) {
  RegHistoryCombo& combo = Show(0, RegHistoryCombo::inputAny, CBS_DROPDOWNLIST);
  // A drop-down list has no edit field; the combo box itself has the focus and must do the
  // rewriting on its own.
  EXPECT_EQ(combo.GetEditWnd(), nullptr);
  EXPECT_TRUE(qor::win::input::PressKey(VK_RETURN));
  ASSERT_EQ(dialog().caught.size(), 1u);
  EXPECT_EQ(dialog().caught[0].hwnd, combo.GetSafeHwnd());
  EXPECT_EQ(dialog().okPressed, 0);
}

TEST_F(RegHistoryComboTest, DeleteInTheOpenListReportsTheSelectedIndex) {
  RegHistoryCombo& combo = Show(RegHistoryCombo::kReportDelete, RegHistoryCombo::inputAny);
  // The list is unsorted, so the entries keep their order: red 0, green 1, blue 2.
  for (const char* text : {"red", "green", "blue"}) combo.AddString(text);
  combo.ShowDropDown(TRUE);
  EXPECT_TRUE(combo.IsDroppedDown());
  combo.SetCurSel(2);
  EXPECT_TRUE(qor::win::input::PressKey(VK_DELETE));
  ASSERT_EQ(dialog().caught.size(), 1u);
  EXPECT_EQ(dialog().caught[0].message, 32829u);
  EXPECT_EQ(dialog().caught[0].hwnd, combo.GetSafeHwnd());
  // lParam carries the index selected when Delete was pressed, here 2 for "blue".
  EXPECT_EQ(dialog().caught[0].lParam, 2);
  EXPECT_EQ(combo.GetCount(), 3) << "the dialog decides what to remove";
  combo.ShowDropDown(FALSE);
  EXPECT_FALSE(combo.IsDroppedDown());
  EXPECT_EQ(dialog().dropNotifications, 0) << "the control keeps its drop-down notifications";
}

TEST_F(RegHistoryComboTest, DeleteWithTheListClosedOrWithoutTheOptionEditsTheText) {
  // Each round leaves out one of the two conditions for the report: first the option is set but
  // the list is closed, then the list is open but the option is missing.
  for (DWORD options : {RegHistoryCombo::kReportDelete, DWORD{0}}) {
    RegHistoryCombo& combo = Show(options, RegHistoryCombo::inputAny);
    combo.AddString("red");
    combo.SetCurSel(0);
    if (options == 0) combo.ShowDropDown(TRUE);
    // Puts the caret before the first letter with nothing selected, so Delete takes just the "r"
    // and "red" becomes "ed".
    combo.SetEditSel(0, 0);
    EXPECT_TRUE(qor::win::input::PressKey(VK_DELETE));
    EXPECT_TRUE(dialog().caught.empty()) << options;
    EXPECT_EQ(WindowText(combo), "ed") << options;
  }
}

TEST_F(RegHistoryComboTest, InsertInTheComboItselfAddsItsText) {
  RegHistoryCombo& list = Show(RegHistoryCombo::kInsertAdds, RegHistoryCombo::inputAny, CBS_DROPDOWNLIST);
  list.AddString("red");
  list.SetCurSel(0);
  EXPECT_TRUE(qor::win::input::PressKey(VK_INSERT));
  EXPECT_EQ(Entries(list), (std::vector<std::string>{"red", "red"})) << "no duplicate check";

  RegHistoryCombo& edit = Show(RegHistoryCombo::kInsertAdds, RegHistoryCombo::inputAny);
  EXPECT_TRUE(qor::win::input::TypeText("blue"));
  EXPECT_TRUE(qor::win::input::PressKey(VK_INSERT));
  // With CBS_DROPDOWN the focus is in the edit child, so the key never reaches the combo's own
  // handling and the typed "blue" is not added.
  EXPECT_EQ(edit.GetCount(), 0) << "the edit field's Insert is not the combo's";

  RegHistoryCombo& off = Show(0, RegHistoryCombo::inputAny, CBS_DROPDOWNLIST);
  off.AddString("red");
  off.SetCurSel(0);
  EXPECT_TRUE(qor::win::input::PressKey(VK_INSERT));
  EXPECT_EQ(off.GetCount(), 1);
}

// ---- entries ----

TEST_F(RegHistoryComboTest, AddEntryRefusesEmptyTextsAndDuplicatesIgnoringCase) {
  RegHistoryCombo& combo = Show(0, RegHistoryCombo::inputAny);
  EXPECT_FALSE(combo.AddEntry(nullptr));
  EXPECT_FALSE(combo.AddEntry(""));
  EXPECT_TRUE(combo.AddEntry("Blue"));
  EXPECT_FALSE(combo.AddEntry("BLUE"));
  EXPECT_EQ(Entries(combo), std::vector<std::string>{"Blue"});
  // The selection made for "Blue" still stands at index 0 after the refused duplicate.
  EXPECT_EQ(combo.GetCurSel(), 0);
}

TEST_F(RegHistoryComboTest, AddEntrySelectsTheNewEntryEvenWhenALongerOneBeginsWithIt) {
  RegHistoryCombo& combo = Show(0, RegHistoryCombo::inputAny);
  ASSERT_TRUE(combo.AddEntry("red"));
  ASSERT_TRUE(combo.AddEntry("reddish"));
  // "re" begins both earlier entries, so selecting by prefix from the top would land on "red" at 0
  // instead of the new entry at 2.
  ASSERT_TRUE(combo.AddEntry("re"));
  EXPECT_EQ(combo.GetCurSel(), 2);
  EXPECT_EQ(WindowText(combo), "re");
}

TEST_F(RegHistoryComboTest, InsertFirstPutsTheTextOnTopWithItsData) {
  RegHistoryCombo& combo = Show(0, RegHistoryCombo::inputAny);
  EXPECT_FALSE(combo.InsertFirst(nullptr, 7));
  EXPECT_FALSE(combo.InsertFirst("", 7));
  ASSERT_TRUE(combo.InsertFirst("1.000", 0));
  ASSERT_TRUE(combo.InsertFirst("2.500", 0x1234));
  // A refused text must not touch the entry already there: its data stays 0x1234 and does not
  // become 9.
  EXPECT_FALSE(combo.InsertFirst("2.500", 9));
  combo.AddString("Level");
  EXPECT_FALSE(combo.InsertFirst("LEVEL", 9)) << "the exact search ignores letter case";
  // "1.000" went in at 0 and was pushed to 1 by "2.500"; AddString then put "Level" at the end.
  EXPECT_EQ(Entries(combo), (std::vector<std::string>{"2.500", "1.000", "Level"}));
  EXPECT_EQ(combo.GetItemData(0), 0x1234u);
  EXPECT_EQ(combo.GetItemData(1), 0u) << "item data 0 is not set";
  EXPECT_EQ(combo.GetCurSel(), CB_ERR) << "nothing is selected";
}

// ---- the history in the registry ----

TEST_F(RegHistoryComboTest, SaveWritesTheCountAndTheFirstEntriesAndDeletesNothing) {
  // A value beyond the range saved below, there to show that saving does not tidy up old entries.
  SetText("ComboIndex5", "left over");
  RegHistoryCombo& combo = Show(0, RegHistoryCombo::inputAny);
  for (const char* text : {"a", "b", "c", "d", "e", "f", "g"}) combo.AddString(text);
  RegKeyHelper keys(kProduct);
  ASSERT_TRUE(keys.Open("COtherColorDlg"));
  // The limit of 4 cuts the seven entries: the count becomes 4 and only the names 0 to 3 are
  // written.
  EXPECT_TRUE(combo.SaveHistory(keys, "ComboIndex", 4));
  keys.Close();
  EXPECT_EQ(Raw("ComboIndexCount"), "4");
  EXPECT_EQ(Raw("ComboIndex0"), "a");
  EXPECT_EQ(Raw("ComboIndex3"), "d");
  EXPECT_EQ(Raw("ComboIndex4"), "<none>");
  EXPECT_EQ(Raw("ComboIndex5"), "left over");

  RegHistoryCombo& loaded = Show(0, RegHistoryCombo::inputAny);
  ASSERT_TRUE(keys.Open("COtherColorDlg"));
  // Loading goes by the stored count of 4, so the leftover value number 5 is not picked up.
  EXPECT_TRUE(loaded.LoadHistory(keys, "ComboIndex"));
  EXPECT_EQ(Entries(loaded), (std::vector<std::string>{"a", "b", "c", "d"}));

  // A limit of -1 means all entries: the count is 7 and the last name is All6.
  ASSERT_TRUE(combo.SaveHistory(keys, "All", -1));
  EXPECT_EQ(Raw("AllCount"), "7");
  EXPECT_EQ(Raw("All6"), "g");
}

TEST_F(RegHistoryComboTest, LoadAppendsWithoutClearingOrLookingForDuplicates) {
  SetCount("ComboIndexCount", 2);
  SetText("ComboIndex0", "b");
  SetText("ComboIndex1", "a");
  RegHistoryCombo& combo = Show(0, RegHistoryCombo::inputAny);
  combo.AddString("a");
  RegKeyHelper keys(kProduct);
  ASSERT_TRUE(keys.Open("COtherColorDlg"));
  EXPECT_TRUE(combo.LoadHistory(keys, "ComboIndex"));
  // The first "a" was there before; "b" and the second "a" follow in the order of their numbers.
  EXPECT_EQ(Entries(combo), (std::vector<std::string>{"a", "b", "a"}));
  EXPECT_TRUE(combo.LoadHistory(keys, "Missing")) << "no count: nothing loaded, still true";
  EXPECT_EQ(combo.GetCount(), 3);
}

TEST_F(RegHistoryComboTest, ASortedComboSortsTheLoadedEntries) {
  SetCount("ComboIndexCount", 3);
  SetText("ComboIndex0", "c");
  SetText("ComboIndex1", "a");
  SetText("ComboIndex2", "b");
  RegHistoryCombo& combo = Show(0, RegHistoryCombo::inputAny, CBS_DROPDOWN | CBS_SORT);
  RegKeyHelper keys(kProduct);
  ASSERT_TRUE(keys.Open("COtherColorDlg"));
  EXPECT_TRUE(combo.LoadHistory(keys, "ComboIndex"));
  // Stored as c, a, b: the combo's own sorting decides the place of each entry, not its number.
  EXPECT_EQ(Entries(combo), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(RegHistoryComboTest, AMissingEntryEndsTheLoading) {
  // The count promises five, but number 2 is missing. Loading stops at that gap, leaves 3 and 4
  // unread although they exist, and still returns true.
  SetCount("ComboIndexCount", 5);
  for (const char* name : {"ComboIndex0", "ComboIndex1", "ComboIndex3", "ComboIndex4"}) SetText(name, name);
  RegHistoryCombo& combo = Show(0, RegHistoryCombo::inputAny);
  RegKeyHelper keys(kProduct);
  ASSERT_TRUE(keys.Open("COtherColorDlg"));
  EXPECT_TRUE(combo.LoadHistory(keys, "ComboIndex"));
  EXPECT_EQ(Entries(combo), (std::vector<std::string>{"ComboIndex0", "ComboIndex1"}));
}

// An entry longer than the first buffer (a page header of 300 or 5000 characters, saved whole) comes back whole,
// as the save wrote it: before, the 300 were dropped on the next load.
TEST_F(RegHistoryComboTest, AnEntryOfAnyLengthIsReadWhole) {
  // The 255 characters make 256 bytes with the terminator, a likely buffer limit; "last" shows
  // that the long entries before it do not end the loading.
  SetCount("ComboIndexCount", 5);
  SetText("ComboIndex0", "first");
  SetText("ComboIndex1", std::string(300, 'x'));
  SetText("ComboIndex2", std::string(255, 'y'));
  SetText("ComboIndex3", std::string(5000, 'z'));
  SetText("ComboIndex4", "last");
  RegHistoryCombo& combo = Show(0, RegHistoryCombo::inputAny);
  RegKeyHelper keys(kProduct);
  ASSERT_TRUE(keys.Open("COtherColorDlg"));
  EXPECT_TRUE(combo.LoadHistory(keys, "ComboIndex"));
  EXPECT_EQ(Entries(combo), (std::vector<std::string>{"first", std::string(300, 'x'), std::string(255, 'y'),
                                                      std::string(5000, 'z'), "last"}));
  // Saved and loaded again: the same entries.
  ASSERT_TRUE(combo.SaveHistory(keys, "Again", -1));
  RegHistoryCombo& again = Show(0, RegHistoryCombo::inputAny);
  EXPECT_TRUE(again.LoadHistory(keys, "Again"));
  EXPECT_EQ(Entries(again), Entries(combo));
}

}  // namespace
