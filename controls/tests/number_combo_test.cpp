// The number combo box: its history keys in the INI section, the number check, Enter turned into Tab and the
// length limit on typing; and the Enter-to-Tab edit.
#include "controls/number_combo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/enter_tab_edit.h"
#include "support/control_dialog.h"
#include "support/ini_value.h"
#include "win/input.h"
#include "win/profile.h"

namespace qor::test {
namespace {

// The scripts below name these controls by number, 3001 and 3002, so a change here has to be made
// in the script texts too.
constexpr int kBox = 3001;
constexpr int kNext = 3002;

class NumberComboTest : public ControlDialogTest {
 protected:
  // The order of the controls is the Tab order, so Tab in the box leads to the kNext field. IDOK
  // is the default button: an Enter that the box does not take for itself closes the dialog.
  res::DialogTemplate Record(DWORD comboStyle = CBS_DROPDOWN) {
    return DialogRecord({
        RecordControl(kBox, "COMBOBOX", comboStyle | WS_VSCROLL, 5, 5, 100, 80),
        RecordControl(kNext, "EDIT", WS_BORDER, 5, 30, 100, 14),
        RecordControl(IDOK, "BUTTON", BS_DEFPUSHBUTTON, 110, 5, 40, 14),
        RecordControl(IDCANCEL, "BUTTON", BS_PUSHBUTTON, 110, 25, 40, 14),
    });
  }
  // A modeless dialog with the box bound; `attach` runs in the initialisation.
  void Open(NumberCombo& box, std::function<void(NumberCombo&)> attach = {}) {
    dialog_ = std::make_unique<TestDialog>(Record());
    dialog_->onInit = [&box, attach](TestDialog& d) {
      // The box is bound to its control first, because attaching a history fills the list of an
      // existing window.
      ASSERT_TRUE(box.SubclassDlgItem(kBox, &d));
      if (attach) attach(box);
    };
    ASSERT_TRUE(dialog_->Make());
  }
  // Moving the focus away is what makes the box check its text and put a typed one in the list.
  void Leave() { dialog_->GetDlgItem(kNext)->SetFocus(); }
  std::string Read(const char* key) { return IniValue(IniPath(), "INFO", key); }

  std::unique_ptr<TestDialog> dialog_;
};

TEST_F(NumberComboTest, TypedTextsGoToTheTopAndAreSavedWhateverClosesTheDialog) {
  for (const char* closing : {"click IDOK", "click IDCANCEL", "key 3002 ESC", "close"}) {
    SCOPED_TRACE(closing);
    // Each round starts without a settings file; otherwise the values saved by the round before
    // would satisfy the checks.
    std::remove(IniPath().c_str());
    NumberCombo box;
    TestDialog dialog(Record());
    const std::string ini = IniPath();
    dialog.onInit = [&](TestDialog& d) {
      ASSERT_TRUE(box.SubclassDlgItem(kBox, &d));
      ASSERT_TRUE(box.AttachHistory(ini.c_str(), "INFO", "HIST4_", 4));
    };
    win::ScriptedDriver driver;
    // "a" is typed and left, then "b", so "b" ends above "a". Both texts are in the list before
    // the closing step runs.
    ASSERT_TRUE(driver.AppendScript(std::string("set 3001 a\nfocus 3002\nset 3001 b\nfocus 3002\n") + closing + "\n"));
    win::ScopedUiDriver scoped(driver);
    dialog.RunModal();
    EXPECT_TRUE(driver.Errors().empty()) << driver.TranscriptText();
    // The numbered keys hold the list from the top, and the bare prefix holds the current text.
    // With a history of four, keys 1 to 4 are written even where the list has no entry, and there
    // is no key 5.
    EXPECT_EQ(Read("HIST4_1"), "b");
    EXPECT_EQ(Read("HIST4_2"), "a");
    EXPECT_EQ(Read("HIST4_3"), "");
    EXPECT_EQ(Read("HIST4_4"), "");
    EXPECT_EQ(Read("HIST4_"), "b");
    EXPECT_EQ(Read("HIST4_5"), "<none>");
  }
}

TEST_F(NumberComboTest, WithoutSavingOnDestroyOnlyTheDialogSaves) {
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    std::remove(IniPath().c_str());
    NumberCombo box;
    box.saveOnDestroy = false;
    TestDialog dialog(Record());
    const std::string ini = IniPath();
    dialog.onInit = [&](TestDialog& d) {
      ASSERT_TRUE(box.SubclassDlgItem(kBox, &d));
      ASSERT_TRUE(box.AttachHistory(ini.c_str(), "INFO", "HIST4_", 4));
    };
    dialog.onEnd = [&](TestDialog&, int button) {
      // The save hangs on the button, so after Cancel the file has no keys at all, although
      // leaving the field had already put "a" in the list.
      if (button == IDOK) {
        EXPECT_TRUE(box.SaveHistory());
      }
    };
    win::ScriptedDriver driver;
    ASSERT_TRUE(driver.AppendScript(std::string("set 3001 a\nfocus 3002\nclick ") + (ok ? "IDOK" : "IDCANCEL") + "\n"));
    win::ScopedUiDriver scoped(driver);
    dialog.RunModal();
    EXPECT_EQ(Read("HIST4_"), ok ? "a" : "<none>");
    EXPECT_EQ(Read("HIST4_1"), ok ? "a" : "<none>");
  }
}

// The dialog saves on OK: SaveHistory answers whether the file took the values. A settings file that cannot be
// written (a regular file stands where its folder should be; a read-only file) answers false; with nothing to save
// (no file attached) there is nothing to fail.
TEST_F(NumberComboTest, SavingAnswersWhetherTheValuesWereWritten) {
  const std::string blocker = IniPath() + ".folder";
  ASSERT_TRUE(WritePrivateProfileStringA("X", "x", "a regular file", blocker.c_str()));
  const std::string readOnly = IniPath() + ".read-only";
  // The file gets its value first and is made read-only afterwards; the end of the test checks
  // that this value survived.
  ASSERT_TRUE(WritePrivateProfileStringA("INFO", "HIST4_", "kept", readOnly.c_str()));
  std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
  struct Row {
    const char* name;
    std::string file;
    bool written;
  };
  const Row rows[] = {
      {"writable", IniPath(), true},
      {"folder is a file", blocker + "/TEST.INI", false},
      {"read-only file", readOnly, false},
      {"no file", "", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    NumberCombo box;
    // With saving on destruction off, the call in onEnd is the one attempt to write, and its
    // answer is the one compared.
    box.saveOnDestroy = false;
    TestDialog dialog(Record());
    dialog.onInit = [&](TestDialog& d) {
      ASSERT_TRUE(box.SubclassDlgItem(kBox, &d));
      ASSERT_TRUE(box.AttachHistory(row.file.c_str(), "INFO", "HIST4_", 4));
    };
    // Empty until onEnd has run, so a dialog that ended without it is not mistaken for a save that
    // answered false.
    std::optional<bool> saved;
    dialog.onEnd = [&](TestDialog&, int) { saved = box.SaveHistory(); };
    win::ScriptedDriver driver;
    ASSERT_TRUE(driver.AppendScript("set 3001 12\nfocus 3002\nclick IDOK\n"));
    win::ScopedUiDriver scoped(driver);
    dialog.RunModal();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(*saved, row.written);
  }
  // The answers are checked against the files as well: the writable one took "12" and the
  // read-only one kept its old value.
  EXPECT_EQ(IniValue(IniPath(), "INFO", "HIST4_"), "12");
  EXPECT_EQ(IniValue(readOnly, "INFO", "HIST4_"), "kept");
}

TEST_F(NumberComboTest, LoadingKeepsTheStoredOrderAndSelectsTheCurrentText) {
  const std::string ini = IniPath();
  ASSERT_TRUE(WritePrivateProfileStringA("INFO", "HIST4_1", "x", ini.c_str()));
  ASSERT_TRUE(WritePrivateProfileStringA("INFO", "HIST4_2", "", ini.c_str()));
  ASSERT_TRUE(WritePrivateProfileStringA("INFO", "HIST4_3", "y", ini.c_str()));
  ASSERT_TRUE(WritePrivateProfileStringA("INFO", "HIST4_", "y", ini.c_str()));
  NumberCombo box;
  Open(box, [&](NumberCombo& b) { ASSERT_TRUE(b.AttachHistory(ini.c_str(), "INFO", "HIST4_", 4)); });
  // The empty second key is skipped and leaves no gap, so "y" from key 3 becomes entry 1, which is
  // the index selected below.
  EXPECT_EQ(Entries(box), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(WindowText(box), "y");
  EXPECT_EQ(box.GetCurSel(), 1);
}

// Loaded, saved and loaded again, the box lists what it listed: its texts are taken without the blanks around them,
// which a saved value loses. A quoted value keeps its blanks; a value with a zero byte reads up to it.
TEST_F(NumberComboTest, LoadedTextsReadTheSameOnceSaved) {
  const std::string ini = IniPath();
  {
    // Written as raw bytes, because the profile functions could not store the zero byte or the
    // line ends exactly as given.
    std::FILE* file = std::fopen(ini.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    // The quotes keep the blanks when the value is read, so trimming is left to the box: " x "
    // becomes "x". The second value ends at its zero byte, and its vertical tab is trimmed as a
    // blank, leaving "y". The third is nothing but a blank and makes no entry. The current text "
    // y" becomes "y" and so matches entry 1.
    static constexpr char kText[] = "[INFO]\r\nHIST4_1=\" x \"\r\nHIST4_2=y\v\0z\r\nHIST4_3=\" \"\r\nHIST4_=\" y\"\r\n";
    // The size of the array counts the zero byte in the middle, where a string length would stop;
    // one is taken off for the terminator.
    ASSERT_EQ(std::fwrite(kText, 1, sizeof kText - 1, file), sizeof kText - 1);
    ASSERT_EQ(std::fclose(file), 0);
  }
  // The first round reads the raw file and saves it; the second reads what the first one wrote and
  // must list the same.
  for (const char* round : {"loaded", "saved and loaded again"}) {
    SCOPED_TRACE(round);
    NumberCombo box;
    box.saveOnDestroy = false;
    Open(box, [&](NumberCombo& b) { ASSERT_TRUE(b.AttachHistory(ini.c_str(), "INFO", "HIST4_", 4)); });
    EXPECT_EQ(Entries(box), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(WindowText(box), "y");
    EXPECT_EQ(box.GetCurSel(), 1);
    EXPECT_TRUE(box.SaveHistory());
  }
}

TEST_F(NumberComboTest, OnlyTypedTextsNotYetListedAreAdded) {
  NumberCombo box;
  // A history length without a file is enough: the list is kept in memory and nothing is stored.
  Open(box, [&](NumberCombo& b) { b.historyCount = 3; });
  for (const char* text : {"1", "2", "3"}) {
    TypeInto(box, text);
    Leave();
  }
  ASSERT_EQ(Entries(box), (std::vector<std::string>{"3", "2", "1"}));
  box.SetFocus();
  // Selecting from code sends no edit change, so the box does not take the text as typed.
  box.SetCurSel(2);
  Leave();
  EXPECT_EQ(Entries(box), (std::vector<std::string>{"3", "2", "1"})) << "selecting adds nothing";
  TypeInto(box, "2");
  Leave();
  EXPECT_EQ(Entries(box), (std::vector<std::string>{"3", "2", "1"})) << "a listed text stays where it is";
  TypeInto(box, "4");
  Leave();
  // "4" goes in at the top, and the oldest entry, "1", drops off the end to keep the length at 3.
  EXPECT_EQ(Entries(box), (std::vector<std::string>{"4", "3", "2"})) << "at most N entries";
  EXPECT_FALSE(box.changed);
}

TEST_F(NumberComboTest, EditChangeAndKillFocusAreTheBoxsOwn) {
  NumberCombo box;
  Open(box);
  // Cleared after opening, so the list holds just what typing and leaving bring about.
  dialog_->heard.clear();
  TypeInto(box, "5");
  EXPECT_TRUE(box.changed);
  Leave();
  EXPECT_FALSE(box.changed);
  // The box handles these two notifications itself and does not pass them on, so a dialog cannot
  // rely on hearing them from it.
  for (const auto& [id, code] : dialog_->heard) {
    EXPECT_FALSE(code == CBN_EDITCHANGE || code == CBN_KILLFOCUS) << "heard code " << code;
  }
  EXPECT_NE(std::find(dialog_->heard.begin(), dialog_->heard.end(), std::pair{kBox, int{CBN_EDITUPDATE}}),
            dialog_->heard.end())
      << "the others reach the dialog";
}

TEST_F(NumberComboTest, AFailedCheckOnLeavingPutsTheFocusBack) {
  NumberCombo box;
  Open(box, [](NumberCombo& b) { b.precision = 1; });
  TypeInto(box, "1.2.3");
  Leave();
  // The focus sits in the edit inside the combo box, not in the box itself, hence the test for a
  // child.
  EXPECT_TRUE(::IsChild(box, ::GetFocus()));
  EXPECT_EQ(WindowText(box), "1.2.3");
  EXPECT_EQ(Beeps(), 1);
  TypeInto(box, "4,25");
  Leave();
  EXPECT_EQ(::GetFocus(), dialog_->GetDlgItem(kNext)->m_hWnd);
  // The comma is read as a full stop, and 4.25 is cut to one decimal. The value lies exactly
  // halfway and goes to the even digit, giving 4.2 and not 4.3.
  EXPECT_EQ(WindowText(box), "4.2");
}

TEST_F(NumberComboTest, AKeyPrefixTooLongForAKeyNameIsRefused) {
  NumberCombo box;
  Open(box);
  // The longest key name is the prefix plus the digits of the highest number. With 9 entries that
  // is 62 + 1 = 63 characters, which is accepted; 10 entries need 62 + 2 = 64, which is refused.
  const std::string prefix(62, 'P');
  EXPECT_TRUE(box.AttachHistory(IniPath().c_str(), "INFO", prefix.c_str(), 9));
  EXPECT_FALSE(box.AttachHistory(IniPath().c_str(), "INFO", prefix.c_str(), 10));
  EXPECT_EQ(box.historyCount, 9) << "nothing changed";
}

// One text for the number check: whether it passes, and what the box shows afterwards.
struct FormatCase {
  const char* name;
  int precision;
  const char* text;
  bool good;
  const char* shown;
};

TEST_F(NumberComboTest, TheNumberCheckFormatsGoodTextsAndKeepsBadOnes) {
  // A bad text stays as typed so that it can be corrected, except the empty one, which fails the
  // check and still becomes "0". A precision of 0 rounds to a whole number, 7.6 to 8, and -1
  // switches the check off so that even "abc" passes. The value -2.25 is another exact half and
  // gives -2.2.
  const FormatCase cases[] = {
      {"comma becomes a full stop", 2, "3,14159", true, "3.14"},
      {"negative", 1, "-2,25", true, "-2.2"},
      {"whole", 0, "7.6", true, "8"},
      {"digits after the sign are checked", 1, "-x", false, "-x"},
      {"a lone minus", 1, "-", false, "-"},
      {"two separators", 1, "1.2.3", false, "1.2.3"},
      {"no digit", 1, ".", false, "."},
      {"a letter", 2, "1a", false, "1a"},
      {"empty", 2, "", false, "0"},
      {"no check", -1, "abc", true, "abc"},
  };
  NumberCombo box;
  Open(box);
  int beeps = 0;
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.name);
    box.precision = c.precision;
    box.SetWindowText(c.text);
    EXPECT_EQ(box.FormatText(), c.good);
    EXPECT_EQ(WindowText(box), c.shown);
    if (!c.good) ++beeps;
    // The count runs on over the table, so it also proves that good texts make no sound.
    EXPECT_EQ(Beeps(), beeps);
  }
}

TEST_F(NumberComboTest, EnterBecomesTabAfterAGoodCheck) {
  NumberCombo box;
  Open(box, [](NumberCombo& b) { b.precision = 2; });
  TypeInto(box, "3,14159");
  win::input::PressKey(VK_RETURN);
  // The text is checked and formatted first; after that the key acts as Tab, and the next control
  // in the order is kNext.
  EXPECT_EQ(::GetFocus(), dialog_->GetDlgItem(kNext)->m_hWnd) << "the dialog moved on";
  EXPECT_EQ(WindowText(box), "3.14");
  EXPECT_TRUE(dialog_->IsWindowVisible()) << "the dialog did not take Enter as OK";

  TypeInto(box, "1.2.3");
  win::input::PressKey(VK_RETURN);
  EXPECT_TRUE(::IsChild(box, ::GetFocus())) << "a failed check keeps the focus";
  EXPECT_EQ(WindowText(box), "1.2.3");
  // The low word is the start and the high word the end of the selection, so all five characters
  // of "1.2.3" are selected and the next typing replaces them.
  EXPECT_EQ(box.GetEditSel(), MAKELONG(0, 5));
  EXPECT_GE(Beeps(), 1);
}

TEST_F(NumberComboTest, EnterCallsTheEnterProcedureWhileTheListIsClosed) {
  // Static because the procedure below captures nothing; it is set back to 0 so that a repeated
  // run starts afresh.
  static int calls = 0;
  calls = 0;
  NumberCombo box;
  Open(box, [](NumberCombo& b) {
    b.precision = 1;
    b.enterProcedure = [](NumberCombo*) { ++calls; };
  });
  TypeInto(box, "2");
  win::input::PressKey(VK_RETURN);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(::IsChild(box, ::GetFocus())) << "swallowed: the focus stays";
  // The number check runs here too: "2" with one decimal becomes "2.0", and its three characters
  // are then selected.
  EXPECT_EQ(WindowText(box), "2.0");
  EXPECT_EQ(box.GetEditSel(), MAKELONG(0, 3));
}

TEST_F(NumberComboTest, AFullTextTakesNoMoreCharactersButEditingKeysPass) {
  NumberCombo box;
  Open(box, [](NumberCombo& b) { b.maxLength = 3; });
  TypeInto(box, "1234");
  EXPECT_EQ(WindowText(box), "123");
  win::input::PressKey(VK_BACK);
  EXPECT_EQ(WindowText(box), "12");
  win::input::TypeText("3");
  win::input::PressKey(VK_HOME);
  // Home has put the caret before the "1", so Delete takes that character and leaves "23".
  win::input::PressKey(VK_DELETE);
  EXPECT_EQ(WindowText(box), "23") << "Home and Delete pass a full text";
  // There is room for one more character and the caret is still at the start, so the text is now
  // "923" and full again.
  win::input::TypeText("9");
  win::input::PressKey(VK_END);
  win::input::PressKey(VK_LEFT);
  // End puts the caret at 3 and the left arrow moves it back to 2, with nothing selected.
  EXPECT_EQ(box.GetEditSel(), MAKELONG(2, 2)) << "End and the arrows pass";
  box.SetEditSel(0, 1);
  // The selected "9" makes room for the "7" although the text already has three characters.
  win::input::TypeText("7");
  EXPECT_EQ(WindowText(box), "723") << "a selection may be typed over";
}

// ---- the Enter-to-Tab edit ----

class EnterTabEditTest : public ControlDialogTest {};

TEST_F(EnterTabEditTest, EnterMovesToTheNextFieldInsteadOfClosingTheDialog) {
  struct Case {
    const char* name;
    bool turned;
  };
  // The plain edit is the counter-check: in the same dialog it shows that Enter would press the
  // default button if the control did not turn it into Tab.
  for (const Case& c : {Case{"EnterTabEdit", true}, Case{"plain edit", false}}) {
    SCOPED_TRACE(c.name);
    EnterTabEdit edit;
    TestDialog dialog(DialogRecord({
        RecordControl(kBox, "EDIT", WS_BORDER, 5, 5, 100, 14),
        RecordControl(kNext, "EDIT", WS_BORDER, 5, 30, 100, 14),
        RecordControl(IDOK, "BUTTON", BS_DEFPUSHBUTTON, 110, 5, 40, 14),
    }));
    int ended = 0;
    dialog.onInit = [&](TestDialog& d) {
      if (c.turned) {
        ASSERT_TRUE(edit.SubclassDlgItem(kBox, &d));
      }
    };
    dialog.onEnd = [&](TestDialog&, int button) { ended = button; };
    win::ScriptedDriver driver;
    // With the Enter-to-Tab edit the focus is in the second field when "y" is typed. With the
    // plain edit ENTER has already closed the dialog, so the "y" does not arrive.
    ASSERT_TRUE(driver.AppendScript("type 3001 x\nkey 3001 ENTER\ntype focus y\nclick IDCANCEL\n"));
    win::ScopedUiDriver scoped(driver);
    CString second;
    dialog.onEnd = [&](TestDialog& d, int button) {
      // The first button that ends the dialog is kept, and a later call cannot overwrite it.
      if (ended == 0) ended = button;
      // The text is fetched while the dialog is ending, because the fields no longer exist once
      // RunModal has returned.
      d.GetDlgItemText(kNext, second);
    };
    dialog.RunModal();
    EXPECT_EQ(ended, c.turned ? IDCANCEL : IDOK);
    EXPECT_EQ(std::string(second), c.turned ? "y" : "");
  }
}

}  // namespace
}  // namespace qor::test
