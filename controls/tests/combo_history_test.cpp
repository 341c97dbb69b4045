// The history combo box: insertion by sort mode, loading and saving through a settings store, the Delete and
// Enter keys, the dropped width and the tooltip.
#include "controls/combo_history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "combo_dialog.h"
#include "mfc/dc.h"
#include "settings/settings_store_ini.h"
#include "support/ini_value.h"
#include "win/control_tooltip.h"
#include "win/ui_script.h"

namespace qor::test {
namespace {

// Runs a history combo box in a dialog window against a settings store kept in an ini file. The
// fixture opens the store; a test builds its combo box, hands it to Show, drives it by calls or
// simulated keys, then reads back entries, selection, window text and stored values. The key tests
// also install a scripted UI driver, whose transcript shows beeps. WithSort packs the combo's
// flags, sort mode from bit 8 up and behaviour bits below, so mode 1 with bit 0x04 gives 0x0104.
DWORD WithSort(int mode, DWORD bits = 0) { return bits | (static_cast<DWORD>(mode) << 8); }

// Entries that begin with "<" stand for entries without a value (as the layer combo's chooser does).
class PickyHistory : public comboHistory {
 public:
  using comboHistory::comboHistory;
  // The refusal looks only at the first character, whatever the data or report, and leaves `value`
  // untouched. A null display falls through to the base class. Saving, deleting and selecting
  // valid entries are tested through this override.
  bool EntryToValue(const char* display, CString& value, DWORD data, int report) override {
    if (display != nullptr && display[0] == '<') return false;
    return comboHistory::EntryToValue(display, value, data, report);
  }
};

class HistoryTest : public ComboTest {
 protected:
  // A fatal failure here keeps the test body from running, so no test works on a store that did
  // not open. "Dialog" is the section that the IniValue checks read.
  void SetUp() override { ASSERT_TRUE(store_.Open(iniFile_.c_str(), "Dialog")); }

  // A modeless "History" dialog whose combo box is `combo`.
  HistoryDialog& Show(comboHistory& combo, DWORD style = CBS_DROPDOWN) {
    // The vector owns the dialog through a pointer, so a reference returned earlier stays valid
    // when a second Show makes the vector grow.
    dialogs_.push_back(std::make_unique<HistoryDialog>(combo, style));
    // EXPECT is needed because the ASSERT macros return without a value and so compile only in
    // void functions.
    EXPECT_TRUE(dialogs_.back()->Make());
    return *dialogs_.back();
  }
  // Writes a history under `name` as the store keeps it.
  void Store(const char* name, std::vector<const char*> texts) {
    // A failed ASSERT leaves only this helper, not the test that called it; the test is marked as
    // failed but goes on.
    ASSERT_TRUE(store_.WriteStringList(name, texts.data(), static_cast<int>(texts.size())));
  }
  std::vector<std::string> Stored(const char* name) {
    std::unique_ptr<char*[]> texts;
    int count = -1;
    if (!store_.ReadStringList(name, texts, count)) return {"<none>"};
    return std::vector<std::string>(texts.get(), texts.get() + count);
  }
  // Reads the high word of each entry's data, in list order: data 0x00020100 gives sequence 2,
  // while its low word 0x0100 is the code.
  static std::vector<int> Sequences(const comboHistory& combo) {
    std::vector<int> sequences;
    for (int i = 0; i < combo.GetCount(); ++i) sequences.push_back(HIWORD(combo.GetItemData(i)));
    return sequences;
  }

  std::string iniFile_ = profile_.path() + "/History.ini";
  settingsStoreIni store_;
  std::vector<std::unique_ptr<HistoryDialog>> dialogs_;
};

// ---- insertion ----

struct InsertionCase {
  // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
  // and underscores.
  const char* name;
  int mode;
  std::vector<const char*> added;
  std::vector<std::string> listed;
};

class HistoryInsertion : public HistoryTest, public ::testing::WithParamInterface<InsertionCase> {};

TEST_P(HistoryInsertion, PlacesEntriesByTheSortModeAndTakesAnEqualTextAsTheListedEntry) {
  const InsertionCase& row = GetParam();
  comboHistory combo(20, WithSort(row.mode));
  Show(combo);
  // A repeated text also answers true, because it is matched to the listed entry and not refused.
  for (const char* text : row.added) EXPECT_TRUE(combo.AddToHistory(text, false)) << text;
  EXPECT_EQ(Entries(combo), row.listed);
}

// In mode 1 "apple" and "PEAR" meet "Apple" and "pear", and the spelling listed first stays. Mode
// 2 gives the same order as mode 0 here, since each new text gets a higher sequence than the one
// before.
INSTANTIATE_TEST_SUITE_P(
    Modes, HistoryInsertion,
    ::testing::Values(
        InsertionCase{"TextIgnoringCase", 1, {"pear", "Apple", "fig", "apple", "PEAR"}, {"Apple", "fig", "pear"}},
        InsertionCase{"InsertionOrder", 0, {"pear", "Apple", "fig", "APPLE"}, {"pear", "Apple", "fig"}},
        InsertionCase{"FurtherWordsAreUseSequences", 2, {"pear", "Apple", "fig", "fig"}, {"pear", "Apple", "fig"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HistoryTest, AddingAnEqualTextSelectsTheListedEntryAndKeepsItsSequence) {
  comboHistory combo(20, WithSort(comboHistory::sortText));
  Show(combo);
  ASSERT_TRUE(combo.AddToHistory("ABC", false));
  ASSERT_TRUE(combo.AddToHistory("xyz", false));
  EXPECT_TRUE(combo.AddToHistory("abc", true));
  EXPECT_EQ(Entries(combo), (std::vector<std::string>{"ABC", "xyz"}));
  EXPECT_EQ(combo.GetCurSel(), 0);
  EXPECT_EQ(WindowText(combo), "ABC");
  EXPECT_EQ(Sequences(combo), (std::vector<int>{1, 2})) << "the listed entry keeps its use sequence";
  ASSERT_TRUE(combo.AddToHistory("mid", false));
  // "ABC" took 1, "xyz" 2 and the repeated "abc" used up 3, so "mid" gets 4. Read in list order
  // ABC, mid, xyz, that is 1, 4, 2.
  EXPECT_EQ(Sequences(combo), (std::vector<int>{1, 4, 2})) << "the counter moved on for the refused copy";
}

// Null is refused just like the empty text, and asking for selection changes nothing about it.
TEST_F(HistoryTest, EmptyTextsAreRefused) {
  comboHistory combo(20, WithSort(comboHistory::sortText));
  Show(combo);
  EXPECT_FALSE(combo.AddToHistory("", true));
  EXPECT_FALSE(combo.InsertEntry("", 0, true));
  EXPECT_FALSE(combo.AddToHistory(nullptr, true));
  EXPECT_EQ(combo.GetCount(), 0);
}

TEST_F(HistoryTest, EntryDataHoldsSequenceAndCode) {
  comboHistory combo(20, WithSort(comboHistory::sortText));
  Show(combo);
  ASSERT_TRUE(combo.InsertEntry("b", 0x0300, false));
  ASSERT_TRUE(combo.InsertEntry("a", 0x0100, false));
  // The code is the low word and the use sequence the high word. "a" was inserted second but sorts
  // first, so index 0 carries sequence 2.
  EXPECT_EQ(combo.GetItemData(0), MAKELONG(0x0100, 2));
  EXPECT_EQ(combo.GetItemData(1), MAKELONG(0x0300, 1));
  // The search compares codes only and answers the list index, or -1 when no entry has the code.
  EXPECT_EQ(combo.FindByCode(0x0300), 1);
  EXPECT_EQ(combo.FindByCode(0x0200), -1);
}

// ---- loading and saving ----

TEST_F(HistoryTest, LoadingStopsAtTheMaximumCountingEntriesAlreadyListed) {
  // This is the name that a null name stands for: "#", the control identifier and the history
  // suffix.
  Store("#1001_CB_HST", {"d", "c", "b", "a"});
  comboHistory combo(3, WithSort(comboHistory::sortText));
  Show(combo);
  ASSERT_TRUE(combo.AddToHistory("zz fixed", false));
  // With one entry listed and a maximum of 3, "d" and "c" fill the list and "b" and "a" are left
  // out.
  EXPECT_TRUE(combo.LoadHistory(store_, nullptr, false));
  EXPECT_EQ(Entries(combo), (std::vector<std::string>{"c", "d", "zz fixed"}));
  // "d" was stored first and "c" second, while "zz fixed" already had 1 from its own addition.
  // Sequences can therefore occur twice after loading.
  EXPECT_EQ(Sequences(combo), (std::vector<int>{2, 1, 1})) << "loaded entries take their stored position";
}

// The list already holds 2 of 2 entries. "d" goes in and makes 3, the comparison then stops the
// loop, and "c" is never added.
TEST_F(HistoryTest, FixedEntriesAtTheMaximumStillLetTheFirstTextIn) {
  // Each text is added before the count is compared with the maximum.
  Store("#1001_CB_HST", {"d", "c"});
  comboHistory combo(2, WithSort(comboHistory::sortText));
  Show(combo);
  ASSERT_TRUE(combo.AddToHistory("y fixed", false));
  ASSERT_TRUE(combo.AddToHistory("z fixed", false));
  EXPECT_TRUE(combo.LoadHistory(store_, nullptr, false));
  EXPECT_EQ(Entries(combo), (std::vector<std::string>{"d", "y fixed", "z fixed"}));
}

// Loading gives c, a, b the sequences 1, 2, 3, and "aa newest" comes after them in use order. With
// a maximum of 3 it is the one dropped on saving, although it sorts ahead of "b" and "c".
TEST_F(HistoryTest, SavingKeepsTheEarliestUsedEntriesInUseOrder) {
  Store("Pipe", {"c", "a", "b"});
  comboHistory combo(3, WithSort(comboHistory::sortText));
  Show(combo);
  ASSERT_TRUE(combo.LoadHistory(store_, "Pipe", false));
  ASSERT_EQ(Entries(combo), (std::vector<std::string>{"a", "b", "c"}));
  ASSERT_TRUE(combo.AddToHistory("aa newest", false));
  ASSERT_TRUE(combo.AddToHistory("b", false)) << "using an entry again does not renew it";
  EXPECT_TRUE(combo.SaveHistory(store_, "Pipe", false));
  EXPECT_EQ(Stored("Pipe"), (std::vector<std::string>{"c", "a", "b"}));
  // Pins the raw stored form too, because a change made to both reading and writing would pass the
  // comparison above.
  EXPECT_EQ(IniValue(iniFile_, "Dialog", "Pipe"), "00000006630061006200");
}

// The entry without a value is passed over without making the save fail, and the texts around it
// close up in the store.
TEST_F(HistoryTest, SavingLeavesOutEntriesWithoutAValue) {
  PickyHistory combo(5, WithSort(comboHistory::sortInsertion));
  Show(combo);
  for (const char* text : {"one", "<none>", "two"}) ASSERT_TRUE(combo.AddToHistory(text, false));
  EXPECT_TRUE(combo.SaveHistory(store_, nullptr, false));
  EXPECT_EQ(Stored("#1001_CB_HST"), (std::vector<std::string>{"one", "two"}));
}

TEST_F(HistoryTest, AnEmptyHistorySavesAnEmptyTextThatLoadsAsNoList) {
  comboHistory combo(5, WithSort(comboHistory::sortText));
  Show(combo);
  // The answer is false although the key is written, so false here means that there was nothing to
  // save, not that the store was left alone.
  EXPECT_FALSE(combo.SaveHistory(store_, "Empty", false));
  EXPECT_EQ(IniValue(iniFile_, "Dialog", "Empty"), "");
  EXPECT_FALSE(combo.LoadHistory(store_, "Empty", false));
  EXPECT_EQ(combo.GetCount(), 0);
  EXPECT_FALSE(combo.LoadHistory(store_, "Missing", false));
}

TEST_F(HistoryTest, ActiveTextGoesUnderItsOwnNameAndSelectsItsEntryWhenLoaded) {
  {
    // The first combo box ends with this block, so the one below starts empty and only the store
    // carries anything across.
    comboHistory combo(5, WithSort(comboHistory::sortText));
    Show(combo);
    ASSERT_TRUE(combo.AddToHistory("DN 100", false));
    ASSERT_TRUE(combo.AddToHistory("DN 50", true));
    // The last argument also saves the active text, under the given name plus "_CB_ACT".
    EXPECT_TRUE(combo.SaveHistory(store_, "Pipe", true));
    combo.SetValue("typed", false);
    // A null name takes the control identifier instead, so this text does not overwrite the one
    // saved for "Pipe".
    EXPECT_TRUE(combo.SaveActive(store_, nullptr));
  }
  EXPECT_EQ(IniValue(iniFile_, "Dialog", "Pipe_CB_ACT"), "DN 50");
  EXPECT_EQ(IniValue(iniFile_, "Dialog", "#1001_CB_ACT"), "typed");

  comboHistory combo(5, WithSort(comboHistory::sortText));
  Show(combo);
  EXPECT_TRUE(combo.LoadHistory(store_, "Pipe", true));
  // Entries sort as text, not as numbers: "DN 100" comes before "DN 50" because "1" is less than
  // "5".
  EXPECT_EQ(combo.GetCurSel(), 1);
  EXPECT_EQ(WindowText(combo), "DN 50");
  EXPECT_TRUE(combo.LoadActive(store_, nullptr));
  EXPECT_EQ(combo.GetCurSel(), CB_ERR) << "a text not listed is shown, not added";
  EXPECT_EQ(WindowText(combo), "typed");
  EXPECT_EQ(combo.GetCount(), 2);
  EXPECT_FALSE(combo.LoadActive(store_, "Nothing_CB_ACT"));
  EXPECT_EQ(WindowText(combo), "typed") << "a missing text changes nothing";
}

// A drop-down list has no edit field and can show only listed entries, so "steel" has to be added
// to become the selection. With the editable style the same text would be shown without being
// listed.
TEST_F(HistoryTest, ADropDownListTakesAnUnlistedActiveTextAsANewEntry) {
  ASSERT_TRUE(store_.WriteString("Kind_CB_ACT", "steel"));
  Store("Kind", {"copper"});
  comboHistory combo(5, WithSort(comboHistory::sortText));
  Show(combo, CBS_DROPDOWNLIST);
  EXPECT_TRUE(combo.LoadHistory(store_, "Kind", true));
  EXPECT_EQ(Entries(combo), (std::vector<std::string>{"copper", "steel"}));
  EXPECT_EQ(combo.GetCurSel(), 1);
}

TEST_F(HistoryTest, SavingTheActiveTextFailsWhenItHasNoValue) {
  PickyHistory combo(5, WithSort(comboHistory::sortText));
  Show(combo);
  ASSERT_TRUE(combo.AddToHistory("<none>", true));
  EXPECT_FALSE(combo.SaveActive(store_, "Act"));
  EXPECT_EQ(IniValue(iniFile_, "Dialog", "Act"), "<none>") << "nothing written";
  // Without a selection the value is taken from the edit text, so this second half checks the
  // typed path and not the entry's.
  combo.SetCurSel(-1);
  combo.SetWindowText("");
  EXPECT_FALSE(combo.SaveActive(store_, "Act")) << "an empty edit has no value";
}

// A null suffix gives the bare identifier part. The flags are 0 because the name depends only on
// the control.
TEST_F(HistoryTest, KeyNamesComeFromTheControlIdentifier) {
  comboHistory combo(5, 0);
  Show(combo);
  EXPECT_STREQ(combo.MakeKeyName("_CB_HST"), "#1001_CB_HST");
  EXPECT_STREQ(combo.MakeKeyName(nullptr), "#1001");
}

// ---- values ----

TEST_F(HistoryTest, GetValueAnswersTheSelectedEntryOrTheCheckedTypedText) {
  PickyHistory combo(5, WithSort(comboHistory::sortText));
  Show(combo);
  ASSERT_TRUE(combo.InsertEntry("DN 80", 0x0207, true));
  CString value;
  WORD code = 0;
  EXPECT_TRUE(combo.GetValue(&value, &code));
  EXPECT_STREQ(value, "DN 80");
  EXPECT_EQ(code, 0x0207);
  // The text is not listed, so the selection is cleared and the next GetValue works on typed text,
  // which has code 0 and not the 0x0207 of the entry shown before.
  ASSERT_TRUE(combo.SetValue("free text", false));
  EXPECT_EQ(combo.GetCurSel(), CB_ERR);
  EXPECT_TRUE(combo.GetValue(&value, &code));
  EXPECT_STREQ(value, "free text");
  EXPECT_EQ(code, 0);
  // Both results are optional; with two nulls the call only tells whether there is a value.
  EXPECT_TRUE(combo.GetValue(nullptr, nullptr));
  EXPECT_FALSE(combo.SetValue("", false));
  // Adding and selecting such an entry succeeds; it is GetValue that then refuses it.
  ASSERT_TRUE(combo.AddToHistory("<none>", true));
  EXPECT_FALSE(combo.GetValue(&value, &code));
}

TEST_F(HistoryTest, SetValueWithAddListsTheValue) {
  comboHistory combo(5, WithSort(comboHistory::sortText));
  Show(combo);
  ASSERT_TRUE(combo.SetValue("DN 25", true));
  EXPECT_EQ(Entries(combo), std::vector<std::string>{"DN 25"});
  EXPECT_EQ(combo.GetCurSel(), 0);
}

TEST_F(HistoryTest, SelectValidFromWrapsRoundAndSkipsEntriesWithoutValue) {
  PickyHistory combo(5, WithSort(comboHistory::sortInsertion));
  Show(combo);
  for (const char* text : {"a", "<x>", "<y>"}) ASSERT_TRUE(combo.AddToHistory(text, false));
  // The search tries 1 "<x>" and 2 "<y>", wraps to 0 and stops at "a".
  EXPECT_TRUE(combo.SelectValidFrom(1));
  EXPECT_EQ(combo.GetCurSel(), 0);
  // 99 is cut to index 2, "<y>", which has no value, so the search wraps to 0 once more.
  EXPECT_TRUE(combo.SelectValidFrom(99)) << "a start past the end is the last entry";
  EXPECT_EQ(combo.GetCurSel(), 0);
  EXPECT_EQ(combo.CountValid(), 1);
  // Only the two entries without a value remain, so a full round finds nothing and the call must
  // end with false.
  combo.DeleteString(0);
  EXPECT_FALSE(combo.SelectValidFrom(0));
}

// ---- keys ----

class HistoryKeys : public HistoryTest {
 protected:
  // Shows the dialog with the combo box holding a, b, c (sort by text) and the focus in it.
  HistoryDialog& Ready(comboHistory& combo) {
    HistoryDialog& dialog = Show(combo);
    for (const char* text : {"a", "b", "c"}) EXPECT_TRUE(combo.AddToHistory(text, false));
    // Simulated keys go to the window with the focus, so without this they would not reach the
    // combo box.
    combo.SetFocus();
    return dialog;
  }
  // Must stay ahead of `scoped_`, which is built from it and is destroyed first, in reverse order
  // of declaration.
  win::ScriptedDriver driver_;
  win::ScopedUiDriver scoped_{driver_};
};

TEST_F(HistoryKeys, DeleteInTheDroppedListRemovesTheSelectedEntry) {
  comboHistory combo(5, WithSort(1, comboHistory::kDeleteKey));
  Ready(combo);
  // The list has to be open, since with a closed list Delete belongs to the edit field.
  combo.ShowDropDown(TRUE);
  combo.SetCurSel(1);
  EXPECT_TRUE(win::input::PressKey(VK_DELETE));
  EXPECT_EQ(Entries(combo), (std::vector<std::string>{"a", "c"}));
  // Removing "b" at index 1 moves "c" up to it. Once "c" is removed too, index 1 no longer exists
  // and the selection falls back to 0.
  EXPECT_EQ(combo.GetCurSel(), 1) << "the entry now at the same place";
  EXPECT_TRUE(win::input::PressKey(VK_DELETE));
  EXPECT_EQ(Entries(combo), std::vector<std::string>{"a"});
  EXPECT_EQ(combo.GetCurSel(), 0) << "the last one deleted: the one before it";
  EXPECT_TRUE(win::input::PressKey(VK_DELETE));
  EXPECT_EQ(combo.GetCount(), 0) << "without 0x08 the last entry goes too";
}

TEST_F(HistoryKeys, DeleteKeepsTheLastValidEntryWith0x08) {
  PickyHistory combo(5, WithSort(1, comboHistory::kDeleteKey | comboHistory::kKeepLastValid));
  Ready(combo);
  ASSERT_TRUE(combo.AddToHistory("<chooser>", false));
  // "<chooser>" sorts to the top, so index 1 is "a"; after its removal "b" has moved there and the
  // second call removes that.
  combo.DeleteString(1);
  combo.DeleteString(1);
  ASSERT_EQ(Entries(combo), (std::vector<std::string>{"<chooser>", "c"}));
  combo.ShowDropDown(TRUE);
  combo.SetCurSel(1);
  EXPECT_TRUE(win::input::PressKey(VK_DELETE));
  // The limit counts entries with a value, not all entries: two are listed, but only "c" counts,
  // so it may not go.
  EXPECT_EQ(combo.GetCount(), 2) << "one valid entry left: nothing happens";
  EXPECT_EQ(combo.GetCurSel(), 1);
}

TEST_F(HistoryKeys, DeleteOnAnEntryWithoutValueOnlyBeeps) {
  PickyHistory combo(5, WithSort(1, comboHistory::kDeleteKey));
  Ready(combo);
  ASSERT_TRUE(combo.AddToHistory("<chooser>", true));
  combo.ShowDropDown(TRUE);
  combo.SetCurSel(0);
  EXPECT_TRUE(win::input::PressKey(VK_DELETE));
  EXPECT_EQ(combo.GetCount(), 4);
  // The driver records a beep as a line of text, which makes it visible to the test without any
  // sound.
  const auto& lines = driver_.Transcript();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "beep information"), lines.end()) << driver_.TranscriptText();
}

// Each round leaves out one of the two conditions: first the bit is set but the list stays closed,
// then the list is open but the bit is missing.
TEST_F(HistoryKeys, DeleteWithTheListClosedOrWithout0x04EditsTheText) {
  for (DWORD bits : {comboHistory::kDeleteKey, DWORD{0}}) {
    comboHistory combo(5, WithSort(1, bits));
    Ready(combo);
    combo.SetCurSel(0);
    if (bits == 0) combo.ShowDropDown(TRUE);
    // Puts the caret before the "a" that the selection placed in the edit, so that Delete has a
    // character to remove.
    combo.SetEditSel(0, 0);
    EXPECT_TRUE(win::input::PressKey(VK_DELETE));
    EXPECT_EQ(combo.GetCount(), 3) << bits;
    EXPECT_EQ(WindowText(combo), "") << "the edit deleted its character";
  }
}

// "bb" sorts between "b" and "c", hence index 2. The addition and the focus move come from two
// separate bits, and both are set here.
TEST_F(HistoryKeys, EnterAddsTheTypedTextAndMovesToTheNextControl) {
  comboHistory combo(5, WithSort(1, comboHistory::kAddOnEnter | comboHistory::kEnterMovesFocus));
  HistoryDialog& dialog = Ready(combo);
  bool closed = false;
  dialog.onClose = [&] { closed = true; };
  EXPECT_TRUE(win::input::TypeText("bb"));
  EXPECT_TRUE(win::input::PressKey(VK_RETURN));
  EXPECT_EQ(Entries(combo), (std::vector<std::string>{"a", "b", "bb", "c"}));
  EXPECT_EQ(combo.GetCurSel(), 2);
  EXPECT_EQ(CWnd::GetFocus()->GetDlgCtrlID(), IDC_APPLY);
  EXPECT_FALSE(closed) << "Enter never reaches the default button";
}

// The button IDC_APPLY, which took the focus in the test before, is passed over, and the focus
// lands on IDC_NOTE.
TEST_F(HistoryKeys, EnterSkipsButtonsWith0x20) {
  comboHistory combo(5, WithSort(1, comboHistory::kEnterMovesFocus | comboHistory::kSkipButtons));
  Ready(combo);
  EXPECT_TRUE(win::input::TypeText("bb"));
  EXPECT_TRUE(win::input::PressKey(VK_RETURN));
  EXPECT_EQ(CWnd::GetFocus()->GetDlgCtrlID(), IDC_NOTE);
  EXPECT_EQ(combo.GetCount(), 3) << "without 0x02 Enter adds nothing";
}

// With the note disabled and buttons skipped, the search for the next control ends at the combo
// box itself. The focus never really leaves, yet the text must still be added as if it had.
TEST_F(HistoryKeys, EnterComingBackToTheControlRunsTheLeavingAddition) {
  comboHistory combo(5, WithSort(1, comboHistory::kAddOnKillFocus | comboHistory::kEnterMovesFocus |
                                        comboHistory::kSkipButtons));
  HistoryDialog& dialog = Ready(combo);
  dialog.GetDlgItem(IDC_NOTE)->EnableWindow(FALSE);
  EXPECT_TRUE(win::input::TypeText("zz"));
  EXPECT_TRUE(win::input::PressKey(VK_RETURN));
  EXPECT_EQ(Entries(combo), (std::vector<std::string>{"a", "b", "c", "zz"}));
  // The focus may sit in the combo box's own edit field, which is a child window, so both places
  // count.
  EXPECT_TRUE(::IsChild(combo.GetSafeHwnd(), ::GetFocus()) || ::GetFocus() == combo.GetSafeHwnd());
}

TEST_F(HistoryKeys, EnterWithoutTheBitOrInTheDroppedListGoesOn) {
  {
    // Adding on Enter does not by itself hold the key back; without the focus-moving bit it still
    // reaches the dialog's default button.
    comboHistory combo(5, WithSort(1, comboHistory::kAddOnEnter));
    HistoryDialog& dialog = Ready(combo);
    bool closed = false;
    dialog.onClose = [&] { closed = true; };
    EXPECT_TRUE(win::input::PressKey(VK_RETURN));
    EXPECT_TRUE(closed) << "the dialog's default button took it";
    // Takes the window down while its combo box still exists and before the second dialog needs
    // the focus.
    dialog.DestroyWindow();
  }
  comboHistory combo(5, WithSort(1, comboHistory::kAddOnEnter | comboHistory::kEnterMovesFocus));
  Ready(combo);
  // An open list changes the meaning of Enter: it accepts the highlighted entry, and neither of
  // the two Enter bits acts.
  combo.ShowDropDown(TRUE);
  EXPECT_TRUE(win::input::PressKey(VK_DOWN));
  EXPECT_TRUE(win::input::PressKey(VK_RETURN));
  EXPECT_FALSE(combo.GetDroppedState()) << "Enter closed the list";
  EXPECT_EQ(combo.GetCount(), 3);
  EXPECT_TRUE(::IsChild(combo.GetSafeHwnd(), ::GetFocus())) << "the focus stayed";
}

// The focus is moved by a call and not by a key, so the addition hangs on losing the focus alone.
TEST_F(HistoryKeys, LosingTheFocusAddsTheTypedTextWith0x01) {
  comboHistory combo(5, WithSort(1, comboHistory::kAddOnKillFocus));
  HistoryDialog& dialog = Ready(combo);
  EXPECT_TRUE(win::input::TypeText("new"));
  dialog.GetDlgItem(IDC_NOTE)->SetFocus();
  EXPECT_EQ(Entries(combo), (std::vector<std::string>{"a", "b", "c", "new"}));
}

// ---- the dropped list and the tooltip ----

TEST_F(HistoryTest, DroppingTheListWidensItToTheLongestEntryPlus30) {
  comboHistory combo(5, WithSort(comboHistory::sortText));
  Show(combo);
  const std::string longest(80, 'W');
  for (const char* text : {"short", longest.c_str(), "medium text"}) ASSERT_TRUE(combo.AddToHistory(text, false));
  int expected = 0;
  {
    CClientDC dc(&combo);
    // A fresh device context has the system font selected. Measuring without the combo's font
    // would give another width than the one the list is sized for.
    CFont* previous = dc.SelectObject(combo.GetFont());
    expected = static_cast<int>(dc.GetTextExtent(longest.c_str(), static_cast<int>(longest.size())).cx) + 30;
    dc.SelectObject(previous);
  }
  CRect window;
  combo.GetWindowRect(&window);
  // Windows never makes the dropped list narrower than the combo box, so with a shorter text the
  // check below would say nothing about the widening.
  ASSERT_GT(expected, window.Width()) << "the entry must be wider than the combo box";
  combo.ShowDropDown(TRUE);
  EXPECT_EQ(combo.GetDroppedWidth(), expected);
}

TEST_F(HistoryTest, TheTooltipShowsTheCurrentDisplayText) {
  comboHistory combo(5, WithSort(1, comboHistory::kToolTip));
  Show(combo);
  ASSERT_TRUE(combo.AddToHistory("DN 40", false));
  ASSERT_TRUE(combo.SelectValidFrom(0));
  ASSERT_NE(combo.ToolTip(), nullptr);
  // Asks the tooltip window itself for its text. The tool is found by its owner, the parent
  // dialog, together with its identifier, which is the combo's window handle under TTF_IDISHWND;
  // both must match the registration or the buffer stays empty.
  auto tipText = [&] {
    char text[256] = {};
    TOOLINFOA info{};
    info.cbSize = sizeof info;
    info.uFlags = TTF_IDISHWND;
    info.hwnd = combo.GetParent()->GetSafeHwnd();
    info.uId = reinterpret_cast<UINT_PTR>(combo.GetSafeHwnd());
    info.lpszText = text;
    combo.ToolTip()->SendMessage(TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&info));
    return std::string(text);
  };
  EXPECT_EQ(tipText(), "DN 40");
  ASSERT_TRUE(combo.SetValue("typed", false));
  EXPECT_EQ(tipText(), "typed");
  combo.DestroyWindow();
  EXPECT_EQ(combo.ToolTip(), nullptr) << "the tooltip goes with the window";
}

}  // namespace
}  // namespace qor::test
