// The settings window and its description page: loading a fixture's settings, the editing rules, and what OK and
// Cancel leave in "QOR.INI" and the registry.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>

#include "cut/qor_ini_keys.h"
#include "cut/settings_dlg.h"
#include "host/host_control.h"
#include "scene/use_hardware.h"
#include "win/profile.h"
#include <filesystem>
#include "info/module_context.h"
#include "settings/reg_key_helper.h"
#include "settings_fixture.h"
#include "win/control_combobox.h"
#include "win/control_edit.h"
#include "win/control_tab.h"
#include "win/input.h"
#include "win/ui_script.h"

namespace {

// The quotes around NUM_TEXT keep its outer blanks when the profile reader returns it. The Cancel
// test compares the file with this text byte for byte, so the line ends matter too.
constexpr const char* kSettings =
    "[DESC]\r\n"
    "HEIGHT=3.5\r\n"
    "COLOR_POS=7\r\n"
    "NUM_TEXT=\"  S-  \"\r\n"
    "NUM_BUBBLE=1\r\n"
    "NUM_BUBBLE_DIA=6.0\r\n"
    "ZLEVEL=1\r\n"
    "[SET_POPIS]\r\n"
    "HIST3_=Long\r\n";

// Some lines here are meant to be dropped: the heights "abc" and "0", the layer "0", and the mask
// without a semicolon. What stays is two heights, two layers and two masks.
constexpr const char* kLists =
    "[TEXT_HEIGHTS]\r\n0=2.5\r\n1=3,5\r\n2=abc\r\n3=0\r\n"
    "[DESC_LAYERS]\r\n0=POP1\r\n1=POP2\r\n2=0\r\n"
    "[LINE_LAYERS]\r\n0=LINES\r\n"
    "[DESC]\r\nMASK0=Short;%ID%\r\nMASK1=No separator\r\nMASK2=Long;%ID% %DN%;extra\r\n"
    "[BUBBLE_DIAMETER]\r\n0=2.0\r\n1=3.0\r\n";

// The host's environment strings and profile folder, as the fixture's host gives them.
std::map<std::string, std::string> environment;
// An empty string stands for a host that has no profile folder.
std::string hostProfile;

// A missing variable returns -5001 and leaves the buffer alone; a found one returns 5100. At most
// 41 characters and the terminator are copied.
int GetEnvironment(const char* name, char* buffer) {
  auto found = environment.find(name);
  if (found == environment.end()) return -5001;
  std::snprintf(buffer, 42, "%s", found->second.c_str());
  return 5100;
}
int WriteEnvironment(const char* name, const char* value) {
  environment[name] = value;
  return 5100;
}
int GetProfile(int, char* buffer, int size) {
  std::snprintf(buffer, static_cast<std::size_t>(size), "%s", hostProfile.c_str());
  return 5100;
}

// Runs the real settings window against the fixture's files. A test writes its files first, calls
// Open(), and then works on the current page through the helpers, which look up controls on page_.
// Open() selects the description page and Use() switches to another; the pages belong to dialog_,
// so page_ is valid just as long as that dialog is.
class SettingsWindowTest : public cut_test::SettingsTest {
 protected:
  // The base constructor has already pointed the module context at the profile folder, so these
  // files are the ones the window reads. A test that needs other contents overwrites them before
  // Open().
  SettingsWindowTest() {
    WriteIni(kSettings);
    WriteSet(kLists);
    environment.clear();
    hostProfile = profile_.path();
    theModuleContext.GetAcadEnvStr = &GetEnvironment;
    theModuleContext.WriteAcadEnvStr = &WriteEnvironment;
    theModuleContext.GetProfilePath = &GetProfile;
  }
  ~SettingsWindowTest() override {
    // This runs before the base destructor, so the window goes while the resource library and the
    // redirected paths are still in place. A test may have destroyed the window itself, hence the
    // handle check.
    if (dialog_ != nullptr && dialog_->m_hWnd != nullptr) dialog_->DestroyWindow();
    theModuleContext.GetAcadEnvStr = nullptr;
    theModuleContext.WriteAcadEnvStr = nullptr;
    theModuleContext.GetProfilePath = nullptr;
  }
  // The window, made modeless.
  CPage01& Open() {
    // Replacing dialog_ destroys the previous dialog and its pages, so the old page pointer is
    // dropped first.
    Use(nullptr);
    dialog_ = std::make_unique<CQorSetDlg>();
    // Made modeless, the window returns control to the test, which can then send messages to it
    // directly.
    EXPECT_TRUE(dialog_->Create(2000, nullptr));
    dialog_->ShowWindow(SW_SHOW);
    page_ = dialog_->descriptions();
    return *dialog_->descriptions();
  }
  // The id must exist on the current page, because the result of GetDlgItem is used without a
  // check. The same number can mean different controls on different pages, as 3001 does.
  HWND Item(int id) const { return page_->GetDlgItem(id)->m_hWnd; }
  // Works on another page of the window from now on.
  void Use(CPropertyPage* page) { page_ = page; }
  std::string Text(int id) const {
    char text[128] = {};
    GetWindowTextA(Item(id), text, sizeof text);
    return text;
  }
  void SetText(int id, const char* text) const { SetWindowTextA(Item(id), text); }
  bool Checked(int id) const { return page_->IsDlgButtonChecked(id) == BST_CHECKED; }
  void Click(int id) const { SendMessageA(Item(id), BM_CLICK, 0, 0); }
  // Gives the combo the focus, types over its text and leaves it.
  void Edit(int id, const char* text) const {
    // The control has to gain the focus before its text changes, since the text at that moment is
    // the one a refused edit returns to. Moving the focus to 2006 then triggers the leaving code;
    // 2006 is on the description page, so Edit() works there and not on the other pages.
    SetFocus(Item(id));
    SetText(id, text);
    SetFocus(Item(2006));
  }
  void ChooseColour(int index) const {
    // CB_SETCURSEL sends no notification to the parent, so the CBN_SELENDOK that a user's choice
    // would cause is sent by hand.
    SendMessageA(Item(1033), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageA(page_->m_hWnd, WM_COMMAND, MAKEWPARAM(1033, CBN_SELENDOK), reinterpret_cast<LPARAM>(Item(1033)));
  }
  std::string ColourText(int index) const {
    char text[64] = {};
    SendMessageA(Item(1033), CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
  }
  LRESULT Count(int id) const { return SendMessageA(Item(id), CB_GETCOUNT, 0, 0); }
  LRESULT Selected(int id) const { return SendMessageA(Item(id), CB_GETCURSEL, 0, 0); }

  std::unique_ptr<CQorSetDlg> dialog_;
  CPropertyPage* page_ = nullptr;
};

TEST_F(SettingsWindowTest, TheFixturesSettingsAndLists) {
  Open();
  EXPECT_EQ(Text(3002), "3.5");
  EXPECT_EQ(Text(3003), "POP1") << "the default layer";
  EXPECT_EQ(Text(3015), "0");
  // Neither file sets this length, so the box shows its default.
  EXPECT_EQ(Text(1026), "10.0");
  EXPECT_EQ(Count(3002), 2) << "heights greater than 0 only";
  EXPECT_EQ(Count(3003), 2);
  EXPECT_EQ(Count(3015), 1);
  EXPECT_EQ(Count(1030), 2);
  EXPECT_EQ(Count(3001), 2) << "a mask line without \";\" is skipped";
  // HIST3_=Long names the MASK2 line. It is at index 1 and not 2 because the line without a
  // separator took no place in the list.
  EXPECT_EQ(Selected(3001), 1) << "the remembered mask";
  EXPECT_EQ(Text(2005), "  S-  ");
  EXPECT_EQ(Text(2006), "1");
  EXPECT_TRUE(Checked(1037));
  EXPECT_TRUE(IsWindowEnabled(Item(1039)));
  EXPECT_TRUE(Checked(5009)) << "DIALOG defaults to 1";
  EXPECT_TRUE(Checked(1001));
  EXPECT_FALSE(IsWindowEnabled(Item(1026)));
  EXPECT_FALSE(IsWindowEnabled(Item(1030)));
  // COLOR_POS 7: an entry of its own before the other-colour entry.
  ASSERT_EQ(Count(1033), 9);
  // The plain list has eight entries with the other-colour entry at index 7. The extra entry takes
  // index 7 and pushes that one to 8.
  EXPECT_EQ(Selected(1033), 7);
  EXPECT_EQ(ColourText(7), "Colour 7");
  // Colour 7 can now be chosen in two ways, through the extra entry and through the list's own
  // entry at index 6. Both must save the same number.
  dialog_->descriptions()->Save();
  EXPECT_EQ(Ini("DESC", "COLOR_POS"), "7");
  ChooseColour(6);  // the list's own colour 7
  dialog_->descriptions()->Save();
  EXPECT_EQ(Ini("DESC", "COLOR_POS"), "7");
  // The mask saved is the part between the first and second semicolons of "Long;%ID% %DN%;extra".
  EXPECT_EQ(Ini("DESC", "MASK"), "%ID% %DN%");
}

TEST_F(SettingsWindowTest, AColourOfZeroShowsNoSelectionAndSavesFour) {
  // No entry carries 0, so nothing is selected and no extra entry is added. Saving without a
  // selection writes 4, which is also the default of this key.
  WriteIni("[DESC]\r\nCOLOR_POS=0\r\n");
  Open();
  EXPECT_EQ(Count(1033), 8);
  EXPECT_EQ(Selected(1033), -1);
  dialog_->descriptions()->Save();
  EXPECT_EQ(Ini("DESC", "COLOR_POS"), "4");
}

TEST_F(SettingsWindowTest, AnotherColourChosenTwiceReplacesTheFirst) {
  WriteIni("[DESC]\r\nCOLOR_POS=3\r\n");
  Open();
  // Colour n of the first seven is at index n - 1, so 3 selects index 2.
  EXPECT_EQ(Selected(1033), 2);
  qor::win::ScriptedDriver driver;
  // Three openings of the number dialog are answered in turn: 77, 99 and a cancel.
  ASSERT_TRUE(driver.AppendScript("dialog 2011\nset 2001 77\nclick IDOK\ndialog 2011\nset 2001 99\nclick IDOK\n"
                                  "dialog 2011\nclick IDCANCEL\n"));
  qor::win::ScopedUiDriver scope(driver);
  // With eight entries the other-colour entry is at 7. Once "Colour 77" has been inserted before
  // it, it is at 8, which is why the next two choices use 8.
  ChooseColour(7);
  ASSERT_EQ(Count(1033), 9);
  EXPECT_EQ(ColourText(7), "Colour 77");
  ChooseColour(8);
  // Still nine entries: "Colour 99" took the place of "Colour 77" and was not added beside it.
  ASSERT_EQ(Count(1033), 9);
  EXPECT_EQ(ColourText(7), "Colour 99");
  EXPECT_EQ(Selected(1033), 7);
  ChooseColour(8);
  EXPECT_EQ(Selected(1033), 7) << "cancelled: the previous choice comes back";
  dialog_->descriptions()->Save();
  EXPECT_EQ(Ini("DESC", "COLOR_POS"), "99");
  EXPECT_TRUE(driver.Errors().empty()) << driver.TranscriptText();
}

TEST_F(SettingsWindowTest, ANumberingPrefixKeepsItsBlanks) {
  Open();
  SetText(2005, " N ");
  dialog_->descriptions()->Save();
  // The profile reader strips the quotes, so the raw bytes are checked as well; without quotes in
  // the file the blanks would be lost on the next read.
  EXPECT_NE(IniBytes().find("NUM_TEXT=\" N \""), std::string::npos) << IniBytes();
  EXPECT_EQ(Ini("DESC", "NUM_TEXT"), " N ");
}

TEST_F(SettingsWindowTest, OneHeightMarkStaysTicked) {
  Open();
  EXPECT_TRUE(Checked(5011));
  EXPECT_FALSE(Checked(5012));
  // The two marks act as a pair: clearing the ticked one ticks the other, so at least one height
  // mark remains. After both clicks the state is the initial one and ZLEVEL is saved as 1 again.
  Click(5011);
  EXPECT_FALSE(Checked(5011));
  EXPECT_TRUE(Checked(5012));
  Click(5012);
  EXPECT_TRUE(Checked(5011));
  dialog_->descriptions()->Save();
  EXPECT_EQ(Ini("DESC", "ZLEVEL"), "1");
}

TEST_F(SettingsWindowTest, WithoutTheBubbleItsDiameterIsLeftAsItWas) {
  Open();
  Click(1037);
  EXPECT_FALSE(IsWindowEnabled(Item(1039)));
  // The text can still be changed by a message while the box is disabled, yet the save must skip
  // it: NUM_BUBBLE becomes 0 and the stored 6.0 survives.
  SetText(1039, "9.0");
  dialog_->descriptions()->Save();
  EXPECT_EQ(Ini("DESC", "NUM_BUBBLE"), "0");
  EXPECT_EQ(Ini("DESC", "NUM_BUBBLE_DIA"), "6.0");
}

// Leaving a box normalises its text: a number is written with "%.1f" (a decimal comma read as the point; 2.25 and
// 1.25 are exact in binary and round half to even); a height refused, emptied or 0 once written (0,04 -> 0.0) takes
// back its text from before the edit, or 2.5 when that is no height either; another number refused keeps the text
// it had, the stored setting (its message answered by default here), and an emptied one becomes 0.0.
TEST_F(SettingsWindowTest, LeavingAFieldNormalisesItsText) {
  Open();
  // The layer boxes accept free text. An emptied one takes back its earlier text, as with "POP1",
  // and shows "0" when there was none. 1e400 is beyond the range of a double, so it counts as a
  // refused number.
  struct Row {
    int id;
    const char* before;  // the text when the field gets the focus
    const char* typed;
    const char* after;
  } rows[] = {
      {3002, "3.5", "4", "4.0"},     {3002, "3.5", "abc", "3.5"}, {3002, "zz", "q", "2.5"},
      {3002, "3.5", "0,04", "3.5"},  {3002, "3.5", "", "3.5"},    {3002, "3.5", "2,25", "2.2"},
      {3003, "POP1", "", "POP1"},    {3003, "", "", "0"},         {3015, "L", "K", "K"},
      {1036, "2.5", "x", "2.5"},     {1036, "2.5", "", "0.0"},    {1034, "0.5", "1.25", "1.2"},
      {1030, "2.0", "3", "3.0"},     {1040, "1.0", "1e400", "1.0"},
  };
  for (const Row& row : rows) {
    // The earlier text is set without the focus, so it is not normalised itself. With "zz" before
    // and "q" typed, neither is a height and the box ends at 2.5.
    SetText(row.id, row.before);
    Edit(row.id, row.typed);
    EXPECT_EQ(Text(row.id), row.after) << row.id << " " << row.before << " -> " << row.typed;
  }
}

TEST_F(SettingsWindowTest, LeaderHistoriesTakeNewTextsFirstAndKeepSix) {
  Open();
  // Eight texts are typed but "2" comes twice, and a repeated text does not get a second entry:
  // the list ends with seven. The registry keeps the newest six.
  for (const char* typed : {"1", "2", "3", "2", "4", "5", "6", "7"}) {
    Edit(1040, typed);
    Edit(1026, typed);
  }
  EXPECT_EQ(Count(1040), 7);
  char first[32] = {};
  SendMessageA(Item(1040), CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
  EXPECT_STREQ(first, "7.0");
  dialog_->descriptions()->Save();
  // The histories are stored as a count value and numbered texts under one prefix, with number 0
  // the newest: "P1ComboDistCount" and "P1ComboDist0".
  RegKeyHelper keys("Software\\Norvel\\Velmor lt");
  ASSERT_TRUE(keys.Open("CQorSetDlg"));
  for (const char* prefix : {"P1ComboDist", "P1ComboLength"}) {
    DWORD count = 0;
    EXPECT_TRUE(keys.ReadDword((std::string(prefix) + "Count").c_str(), &count));
    EXPECT_EQ(count, 6u) << prefix;
    char text[32] = {};
    EXPECT_TRUE(keys.ReadString((std::string(prefix) + "0").c_str(), text, sizeof text));
    EXPECT_STREQ(text, "7.0");
  }
  EXPECT_EQ(Ini("DESC", "FLANGE_DIST"), "7.0");
  EXPECT_EQ(Ini("DESC", "FIXED_LINE"), "7.0");
}

TEST_F(SettingsWindowTest, EnterSelectsTheTextAndClosesNothing) {
  Open();
  SetText(3002, "5");
  SetFocus(Item(3002));
  ASSERT_TRUE(qor::win::input::PressKey(VK_RETURN));
  // Enter normalises the text as leaving the box does, and then selects it: "5.0" is three
  // characters, so the selection runs from 0 to 3.
  EXPECT_EQ(Text(3002), "5.0");
  EXPECT_EQ(SendMessageA(Item(3002), CB_GETEDITSEL, 0, 0), MAKELONG(0, 3));
  SetFocus(Item(2005));
  // The caret is set with nothing selected, so the full selection checked below must come from
  // Enter. The stored prefix "  S-  " is six characters long.
  SendMessageA(Item(2005), EM_SETSEL, 1, 1);
  ASSERT_TRUE(qor::win::input::PressKey(VK_RETURN));
  EXPECT_EQ(SendMessageA(Item(2005), EM_GETSEL, 0, 0), MAKELONG(0, 6));
  EXPECT_TRUE(IsWindow(dialog_->m_hWnd));
  EXPECT_TRUE(IsWindowVisible(dialog_->m_hWnd));
}

TEST_F(SettingsWindowTest, TheRakeEnablesTheTextBound) {
  Open();
  // 1001 and 1002 exclude each other, and the bound in 1036 is usable just while 1001 is chosen.
  // Choosing 1029 or 1041 enables the boxes that belong to them, which start out disabled.
  Click(1002);
  EXPECT_TRUE(Checked(1002));
  EXPECT_FALSE(Checked(1001));
  EXPECT_FALSE(IsWindowEnabled(Item(1036)));
  Click(1001);
  EXPECT_TRUE(IsWindowEnabled(Item(1036)));
  Click(1029);
  EXPECT_TRUE(IsWindowEnabled(Item(1030)));
  EXPECT_TRUE(IsWindowEnabled(Item(1031)));
  Click(1041);
  EXPECT_TRUE(IsWindowEnabled(Item(1026)));
}

TEST_F(SettingsWindowTest, OkWritesThePageAndCancelNothing) {
  const std::string registry = RegistryBytes();
  {
    qor::win::ScriptedDriver driver;
    // The script moves the focus between its edits, so the leaving code for the boxes runs before
    // Cancel. Even so, neither the file nor the registry may change.
    ASSERT_TRUE(driver.AppendScript("dialog 2000\nset 3002 7\nfocus 3003\nset 3003 LAYER9\nclick 1041\n"
                                    "set 1026 12\nfocus 3002\nclick IDCANCEL\n"));
    qor::win::ScopedUiDriver scope(driver);
    EXPECT_EQ(RunSettingsWindow(nullptr), IDCANCEL);
    EXPECT_TRUE(driver.Errors().empty()) << driver.TranscriptText();
  }
  EXPECT_EQ(IniBytes(), kSettings) << "Cancel writes nothing";
  EXPECT_EQ(RegistryBytes(), registry);
  {
    qor::win::ScriptedDriver driver;
    // OK without an edit still writes the page's values, so the whole file is compared with a
    // stored expected result.
    ASSERT_TRUE(driver.AppendScript("dialog 2000\nclick IDOK\n"));
    qor::win::ScopedUiDriver scope(driver);
    EXPECT_EQ(RunSettingsWindow(nullptr), IDOK);
  }
  EXPECT_EQ(IniBytes(), profile_.folder().Read(qor::test::SourceDir() + "/info/cut/tests/data/settings-ok.ini"));
}

// A text no command can use that came into a box without the focus (so it was never left) is refused by OK: the
// box's page is shown with the focus on the box, and nothing is written until the box holds a number.
TEST_F(SettingsWindowTest, OkRefusesANumberNoCommandCanUse) {
  const std::string ini = IniBytes();
  Open();
  Use(dialog_->quantities());
  // The text is set without the focus, so the leaving code does not see it and the check in OK is
  // what must catch it. 1e400 exceeds the largest double, about 1.8e308.
  SetText(3009, "1e400");
  qor::win::ScriptedDriver driver;
  ASSERT_TRUE(driver.AppendScript("messagebox OK\n"));
  qor::win::ScopedUiDriver scope(driver);
  SendMessageA(dialog_->m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].text,
            "\"1e400\" is too large to be written as the number it is: type a smaller number.");
  EXPECT_EQ(IniBytes(), ini);
  // Tab 1 is the quantities page; OK switched to it from the description page that was showing.
  EXPECT_EQ(SendMessageA(dialog_->GetDlgItem(5001)->m_hWnd, TCM_GETCURSEL, 0, 0), 1);
  EXPECT_TRUE(IsWindowVisible(dialog_->quantities()->m_hWnd));
  EXPECT_FALSE(IsWindowVisible(dialog_->descriptions()->m_hWnd));
  // The focus may rest on the combo box itself or on the edit inside it.
  EXPECT_TRUE(GetFocus() == Item(3009) || IsChild(Item(3009), GetFocus()));
  // With a usable number the same OK goes through: the count of messages stays at one, and 10
  // percent is saved as 1 + 10/100 = 1.10.
  SetText(3009, "10");
  SendMessageA(dialog_->m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(Ini("BUDGET", "LengthAdd"), "1.10");
}

TEST_F(SettingsWindowTest, ThePagesHelpContexts) {
  Open();
  // The path is set after the window was opened, so it has to be looked up when help is asked for.
  theModuleContext.helpPath = "C:\\QOR\\HELP\\QOR2D.HLP";
  qor::win::ScriptedDriver driver;
  qor::win::ScopedUiDriver scope(driver);
  // A control id and the text its help request must leave in the transcript. 1033 has no context
  // of its own and opens the finder.
  const std::pair<int, const char*> rows[] = {
      {1001, "HELP_CONTEXTPOPUP 21"}, {3003, "HELP_CONTEXTPOPUP 20"}, {3006, "HELP_CONTEXTPOPUP 23"},
      {3015, "HELP_CONTEXTPOPUP 25"}, {3012, "HELP_CONTEXTPOPUP 26"}, {2006, "HELP_CONTEXTPOPUP 22"},
      {5012, "HELP_CONTEXTPOPUP 24"}, {1033, "HELP_FINDER"},
  };
  for (const auto& [id, shown] : rows) {
    // The same structure Windows sends with WM_HELP, here addressed to the page that owns the
    // control.
    HELPINFO info{sizeof(HELPINFO), HELPINFO_WINDOW, id, Item(id), 0, {0, 0}};
    EXPECT_TRUE(SendMessageA(page_->m_hWnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&info)));
    ASSERT_FALSE(driver.Transcript().empty());
    EXPECT_NE(driver.Transcript().back().find(shown), std::string::npos) << id << ": " << driver.Transcript().back();
  }
}

TEST_F(SettingsWindowTest, TheHelpButtonByTheKindOfHelpFile) {
  qor::win::ScriptedDriver driver;
  // One script serves both runs: the window is opened, its help button pressed and the window
  // cancelled, twice.
  ASSERT_TRUE(driver.AppendScript("dialog 2000\nclick 1003\nclick IDCANCEL\ndialog 2000\nclick 1003\nclick IDCANCEL\n"));
  qor::win::ScopedUiDriver scope(driver);
  // The extension decides between the two help systems. It is in capitals here and in small
  // letters in the context-help test, and both count as HTML Help.
  theModuleContext.helpPath = "C:\\QOR\\HELP\\QOR2D.CHM";
  RunSettingsWindow(nullptr);
  theModuleContext.helpPath = "C:\\QOR\\HELP\\QOR2D.HLP";
  RunSettingsWindow(nullptr);
  const std::string transcript = driver.TranscriptText();
  EXPECT_NE(transcript.find("help HtmlHelp C:\\QOR\\HELP\\QOR2D.CHM::/zdroje\\nastaveni_velmoru.htm HH_DISPLAY_TOPIC"),
            std::string::npos)
      << transcript;
  EXPECT_NE(transcript.find("help WinHelp C:\\QOR\\HELP\\QOR2D.HLP HELP_CONTEXT 27 window=none"), std::string::npos)
      << transcript;
}

// ---- The quantities, line-description and view pages ----------------------------------------------------------

TEST_F(SettingsWindowTest, LengthAdditionShownAsAPercentage) {
  // The file holds a factor and the box a percentage: 1.15 shows as 15, and 25 is saved as 1 +
  // 25/100 = 1.25. A decimal comma is read as a point, so "1,1" shows as 10, and the factor is
  // written back with two decimals.
  struct Row {
    const char* stored;
    const char* shown;
    const char* typed;
    const char* saved;
  } rows[] = {{"1.15", "15", "15", "1.15"}, {"1", "0", "0", "1.00"}, {"1,1", "10", "25", "1.25"}};
  for (const Row& row : rows) {
    WriteIni(std::string("[BUDGET]\r\nLengthAdd=") + row.stored + "\r\n");
    Open();
    Use(dialog_->quantities());
    EXPECT_EQ(Text(3009), row.shown) << row.stored;
    SetText(3009, row.typed);
    dialog_->quantities()->Save();
    EXPECT_EQ(Ini("BUDGET", "LengthAdd"), row.saved) << row.stored;
    // The window is destroyed before the next row, which writes a new file and opens a new window
    // on it.
    dialog_->DestroyWindow();
  }
}

TEST_F(SettingsWindowTest, TheOfferedLengthAdditions) {
  // Blanks around a number are dropped and a trailing comma adds no entry. An empty value gives an
  // empty list, whereas a missing key gives the single entry "0".
  struct Row {
    const char* set;
    std::vector<std::string> entries;
  } rows[] = {{"[BUDGET]\r\nDefLengthAdd=5,10,15\r\n", {"5", "10", "15"}},
              {"[BUDGET]\r\nDefLengthAdd=5,10,15,\r\n", {"5", "10", "15"}},
              {"[BUDGET]\r\nDefLengthAdd= 5 , 10 ,15\r\n", {"5", "10", "15"}},
              {"[BUDGET]\r\nDefLengthAdd=10\r\n", {"10"}},
              {"[BUDGET]\r\nDefLengthAdd=\r\n", {}},
              {"", {"0"}}};
  for (const Row& row : rows) {
    WriteSet(row.set);
    Open();
    Use(dialog_->quantities());
    std::vector<std::string> entries;
    for (LRESULT i = 0; i < Count(3009); ++i) {
      char text[32] = {};
      SendMessageA(Item(3009), CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      entries.push_back(text);
    }
    EXPECT_EQ(entries, row.entries) << row.set;
    dialog_->DestroyWindow();
  }
}

TEST_F(SettingsWindowTest, RoundingValuesAreWholeNumbersWithAHistoryOfFour) {
  WriteIni("[BUDGET]\r\nLengthRound=5\r\n");
  Open();
  Use(dialog_->quantities());
  EXPECT_EQ(Text(3005), "5");
  // Gaining the focus records "5" as the text to return to when the box is left empty.
  SetFocus(Item(3005));
  SetText(3005, "");
  SetFocus(Item(3001));
  EXPECT_EQ(Text(3005), "5") << "an empty text comes back";
  // Five different texts are left one after another, with 3007 taking the focus between them. The
  // list holds at least these five, but the registry keeps four.
  for (const char* typed : {"1", "2", "3", "4", "5"}) {
    SetFocus(Item(3001));
    SetText(3001, typed);
    SetFocus(Item(3007));
  }
  EXPECT_EQ(Text(3001), "5");
  EXPECT_GE(Count(3001), 5) << "each text left goes first into the list";
  dialog_->quantities()->Save();
  EXPECT_EQ(Ini("BUDGET", "UnitsRound"), "5");
  RegKeyHelper keys("Software\\Norvel\\Velmor lt");
  ASSERT_TRUE(keys.Open("CQorSetDlg"));
  DWORD count = 0;
  EXPECT_TRUE(keys.ReadDword("P2Combo1Count", &count));
  EXPECT_EQ(count, 4u);
  char first[16] = {};
  // The name is the prefix "P2Combo1" followed by entry number 0, the newest text, and not a tenth
  // combo box.
  EXPECT_TRUE(keys.ReadString("P2Combo10", first, sizeof first));
  EXPECT_STREQ(first, "5");
}

TEST_F(SettingsWindowTest, TheDrawnPartOfADescription) {
  // The value picks one of four buttons. 7 matches none, so none is ticked, and saving without a
  // ticked button writes -1.
  struct Row {
    const char* stored;
    int checked;  // -1: none
    const char* saved;
  } rows[] = {{"0", 1050, "0"}, {"3", 1503, "3"}, {"7", -1, "-1"}};
  for (const Row& row : rows) {
    WriteIni(std::string("[DESC]\r\nONLY_NUMBER=") + row.stored + "\r\n");
    Open();
    Use(dialog_->lines());
    for (int id : {1050, 1051, 1052, 1503}) EXPECT_EQ(Checked(id), id == row.checked) << row.stored << " " << id;
    dialog_->lines()->Save();
    EXPECT_EQ(Ini("DESC", "ONLY_NUMBER"), row.saved);
    dialog_->DestroyWindow();
  }
}

TEST_F(SettingsWindowTest, LineDescriptionColourByLayerIsSavedAs256) {
  // Both numbers stand for colour by layer and select the first entry. That entry is saved as 256,
  // so a stored 0 changes to 256 on the first save.
  for (const char* stored : {"0", "256"}) {
    WriteIni(std::string("[DESC]\r\nLineColorLinDesc=") + stored + "\r\n");
    Open();
    Use(dialog_->lines());
    EXPECT_EQ(Selected(1012), 0) << stored;
    dialog_->lines()->Save();
    EXPECT_EQ(Ini("DESC", "LineColorLinDesc"), "256");
    dialog_->DestroyWindow();
  }
}

TEST_F(SettingsWindowTest, TheOffsetLivesInTheHostsEnvironment) {
  // Reading stops at the empty entry 2, so 3=9 is not offered and the list has two lengths. The
  // text shown comes from the DEFAULTS section.
  WriteSet("[OBLIQUE_LENGTH]\r\n0=3.0\r\n1=4.5\r\n2=\r\n3=9\r\n[DEFAULTS]\r\nOBLIQUE_LENGTH=4.5\r\n");
  Open();
  Use(dialog_->lines());
  // The constructor emptied the environment, so GetEnvironment reports the variable as missing and
  // the default shows.
  EXPECT_EQ(Text(3001), "1.0") << "unset";
  EXPECT_EQ(Count(1026), 2) << "up to the first empty value";
  EXPECT_EQ(Text(1026), "4.5");
  SetFocus(Item(3001));
  SetText(3001, "0");
  SetFocus(Item(1026));
  EXPECT_EQ(Text(3001), "1.0") << "a 0 falls back to the text before the edit";
  SetFocus(Item(3001));
  // The box keeps the focus until the save, so its text is not normalised and the environment
  // receives "2" and not "2.0".
  SetText(3001, "2");
  SetText(1026, "6.5");
  dialog_->lines()->Save();
  EXPECT_EQ(environment["QOR_OFFSET"], "2");
  char oblique[32] = {};
  // This value is in the set file, which Ini() does not read, so the profile reader is called with
  // its path.
  GetPrivateProfileStringA("DEFAULTS", "OBLIQUE_LENGTH", "", oblique, sizeof oblique, theModuleContext.setPath.c_str());
  EXPECT_STREQ(oblique, "6.5");
  dialog_->DestroyWindow();
  // A host without the environment functions: "1.0" shows and nothing is written.
  theModuleContext.GetAcadEnvStr = nullptr;
  theModuleContext.WriteAcadEnvStr = nullptr;
  // The 3 is there to be ignored: if the page reached the environment it would show 3 at opening
  // or replace it with 4 at saving.
  environment["QOR_OFFSET"] = "3";
  Open();
  Use(dialog_->lines());
  EXPECT_EQ(Text(3001), "1.0");
  SetText(3001, "4");
  dialog_->lines()->Save();
  EXPECT_EQ(environment["QOR_OFFSET"], "3");
}

TEST_F(SettingsWindowTest, TheViewPage) {
  // LineColor -1 selects index 8, the last entry, which carries -1. BGCOLOR 5 matches none of the
  // three backgrounds, so nothing is selected and -1 is saved.
  WriteIni("[OVER]\r\nLineType=bylayer\r\nLineColor=-1\r\n[VIEW]\r\nBGCOLOR=5\r\n[PLUVEK]\r\nPLUVEK_CAT=1\r\n");
  WriteUseHardware(1);
  Open();
  Use(dialog_->view());
  EXPECT_EQ(Selected(1013), 0);
  EXPECT_EQ(Selected(1012), 8) << "no colour number";
  EXPECT_EQ(Selected(1034), -1);
  EXPECT_TRUE(Checked(1036));
  EXPECT_TRUE(Checked(5009));
  EXPECT_TRUE(Checked(1037)) << "SHOW_DIM_DLG absent reads as shown";
  // Unticking 5009 is what makes ReadUseHardware() false after the save, and unticking 1037 writes
  // SHOW_DIM_DLG as 0.
  Click(5009);
  Click(1037);
  dialog_->view()->Save();
  // The stored name is matched without regard to case and written back in the list's own spelling.
  EXPECT_EQ(Ini("OVER", "LineType"), "ByLayer");
  EXPECT_EQ(Ini("OVER", "LineColor"), "-1");
  EXPECT_EQ(Ini("VIEW", "BGCOLOR"), "-1");
  EXPECT_FALSE(ReadUseHardware());
  char shown[8] = {};
  GetPrivateProfileStringA("DIM_DLG", "SHOW_DIM_DLG", "", shown, sizeof shown,
                           (profile_.path() + "/Dat/QOR.INI").c_str());
  EXPECT_STREQ(shown, "0") << "in the profile's Dat folder: the module's DAT\\QOR.INI";
  EXPECT_EQ(Ini("DIM_DLG", "SHOW_DIM_DLG"), "0");
}

TEST_F(SettingsWindowTest, ALineTypeNotInTheListIsKept) {
  WriteIni("[OVER]\r\nLineType=Zigzag\r\n");
  // Cleared before Open(), so the page finds no profile folder when it loads its switches.
  hostProfile.clear();
  Open();
  Use(dialog_->view());
  EXPECT_EQ(Selected(1013), -1);
  EXPECT_FALSE(Checked(1037)) << "no profile folder: the dimension-dialog switch stays off";
  // With no selection the stored line type stays as it was, and without a profile folder the
  // dimension-dialog switch is not written at all.
  dialog_->view()->Save();
  EXPECT_EQ(Ini("OVER", "LineType"), "Zigzag");
  EXPECT_EQ(Ini("DIM_DLG", "SHOW_DIM_DLG"), "<none>");
}

TEST_F(SettingsWindowTest, EveryReaderHasItsDefaultWithoutTheFile) {
  std::filesystem::remove(profile_.path() + "/DAT/QOR.INI");
  // Walks the whole key table, so a key added there is covered too: its default must come back
  // when there is no file, and must fit within its own limit.
  for (const IniKey& key : QorIniKeys()) {
    EXPECT_EQ(ReadKey(key), key.defaultText) << key.section << " " << key.key;
    EXPECT_LE(std::string(key.defaultText).size(), static_cast<std::size_t>(key.limit));
  }
  WriteIni("[OVER]\r\nLineType=" + std::string(40, 'L') + "\r\nLineColor=-1\r\n[DESC]\r\nNUM_TEXT=\"  N  \"\r\n");
  // Forty letters come back as 31, the most this key's reader returns.
  EXPECT_EQ(ReadKey(kOverLineType), std::string(31, 'L'));
  EXPECT_EQ(ReadKeyInt(kOverLineColor), -1);
  EXPECT_EQ(ReadKey(kDescNumText), "  N  ");
  // The section exists but lacks the key, which gives the default just as a missing file does.
  EXPECT_EQ(ReadKeyInt(kDescColorPos), 4);
}

TEST_F(SettingsWindowTest, OkSavesEveryPageAndCancelNothing) {
  // The offset goes to the host stand-in's environment.
  HMODULE host = LoadLibraryA((qor::test::BinDir() + "/VELMORLT.so").c_str());
  ASSERT_NE(host, nullptr);
  auto control = reinterpret_cast<QorHostControlFn>(GetProcAddress(host, "QorHostControl"));
  // These replace the functions set by the constructor, so the offset is written to the loaded
  // host's own environment and read back through its control object.
  theModuleContext.GetAcadEnvStr = reinterpret_cast<GetAcadEnvStrFn>(GetProcAddress(host, "GetAcadEnvStr"));
  theModuleContext.WriteAcadEnvStr = reinterpret_cast<WriteAcadEnvStrFn>(GetProcAddress(host, "WriteAcadEnvStr"));
  ASSERT_TRUE(control != nullptr && theModuleContext.GetAcadEnvStr != nullptr);
  WriteIni("[DESC]\r\nNUM_TEXT=\" A \"\r\n");
  WriteSet("[DEFAULTS]\r\nOBLIQUE_LENGTH=2.0\r\n");
  const std::string set = profile_.folder().Read("DAT/QOR_SET.DAT");
  const std::string ini = IniBytes();
  const std::string registry = RegistryBytes();
  {
    qor::win::ScriptedDriver driver;
    // The script edits controls on three pages before it cancels, so unsaved changes on pages
    // other than the visible one must be discarded too.
    ASSERT_TRUE(driver.AppendScript("dialog 2000\nset 3002 7\nselect 5001 #3\nclick 5009\nselect 5001 Quantities\n"
                                    "set 3001 4\nclick IDCANCEL\n"));
    qor::win::ScopedUiDriver scope(driver);
    EXPECT_EQ(RunSettingsWindow(nullptr), IDCANCEL);
    EXPECT_TRUE(driver.Errors().empty()) << driver.TranscriptText();
  }
  EXPECT_EQ(IniBytes(), ini);
  EXPECT_EQ(profile_.folder().Read("DAT/QOR_SET.DAT"), set);
  EXPECT_EQ(RegistryBytes(), registry);
  // An empty value shows that Cancel did not write the offset to the host either.
  EXPECT_EQ(control()->EnvironmentValue("QOR_OFFSET"), "");
  {
    qor::win::ScriptedDriver driver;
    ASSERT_TRUE(driver.AppendScript("dialog 2000\nclick IDOK\n"));
    qor::win::ScopedUiDriver scope(driver);
    EXPECT_EQ(RunSettingsWindow(nullptr), IDOK);
  }
  EXPECT_EQ(IniBytes(), profile_.folder().Read(qor::test::SourceDir() + "/info/cut/tests/data/settings-all-ok.ini"));
  char oblique[32] = {};
  GetPrivateProfileStringA("DEFAULTS", "OBLIQUE_LENGTH", "", oblique, sizeof oblique, theModuleContext.setPath.c_str());
  EXPECT_STREQ(oblique, "2.0");
  // The offset was never set, yet OK writes the default the page displayed.
  EXPECT_EQ(control()->EnvironmentValue("QOR_OFFSET"), "1.0");
  RegKeyHelper keys("Software\\Norvel\\Velmor lt");
  ASSERT_TRUE(keys.Open("CQorSetDlg"));
  // Starts at 99 so that the 0 checked below must have been read from the registry: OK stores a
  // count even for an empty history.
  DWORD count = 99;
  EXPECT_TRUE(keys.ReadDword("P1ComboDistCount", &count));
  EXPECT_EQ(count, 0u);
  EXPECT_TRUE(keys.ReadDword("P2Combo3Count", &count));
  EXPECT_EQ(count, 0u);
  // Both pointers lead into the host library, so they are cleared before it is freed.
  theModuleContext.GetAcadEnvStr = nullptr;
  theModuleContext.WriteAcadEnvStr = nullptr;
  FreeLibrary(host);
}

}  // namespace
