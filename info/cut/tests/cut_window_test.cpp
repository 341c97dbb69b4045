// The sewer cut window and its pages: the settings it loads from section CUT, applying a page, the fixed-level
// marks, the item list's edits and drawing, the options page's rules and number formats, and what OK and Cancel
// leave in "QOR.INI" and the registry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cut/cut_dlg.h"
#include "cut/cut_pages.h"
#include "host_api/outside_value.h"
#include "info/entity_chain.h"
#include "info/module_context.h"
#include "settings_fixture.h"
#include "sewer_fixture.h"
#include "scene/gl_circle.h"
#include "scene/gl_extents.h"
#include "scene/gl_name.h"
#include "scene/gl_scene.h"
#include "scene/gl_text.h"
#include "win/control_combobox.h"
#include "win/dc_record.h"
#include "win/gdi.h"
#include "win/menu.h"
#include "win/resource.h"
#include "win/ui_script.h"

namespace {

// The cut window with the preview and the drawing counted instead of made.
class CountingCutDlg : public CQorCutDlg {
 public:
  CountingCutDlg() : CQorCutDlg("KAN", nullptr) {}
  void SetUpPreview() override { ++setUps; }
  void BuildPreview(int mode, int fit) override { builds.emplace_back(mode, fit); }
  int DrawProfile() override {
    ++draws;
    return 0;
  }

  int setUps = 0;
  int draws = 0;
  std::vector<std::pair<int, int>> builds;
};

using Builds = std::vector<std::pair<int, int>>;

class CutWindowTest : public cut_test::SettingsTest {
 protected:
  CutWindowTest() : savedCutKey_(theModuleContext.cutRegistryKey) {
    theModuleContext.cutRegistryKey = "Software\\Norvel\\Velmor lt\\QOR_Cut";
    theModuleContext.units = 1;
    WriteSet("[TAB_CUT_SPACE]\r\n0=5.0\r\n1=7.5\r\n");
  }
  ~CutWindowTest() override {
    if (dialog_ != nullptr && dialog_->m_hWnd != nullptr) dialog_->DestroyWindow();
    dialog_.reset();
    theModuleContext.cutRegistryKey = savedCutKey_;
  }

  // The window over straight items of the lengths (metres), made modeless.
  CountingCutDlg& Open(const std::vector<double>& lengths = {3.0, 4.0, 5.0}) {
    dialog_ = std::make_unique<CountingCutDlg>();
    cut_test::MakeStraightItems(dialog_->items, lengths);
    return Create();
  }
  CountingCutDlg& Create() {
    EXPECT_TRUE(dialog_->Create(CQorCutDlg::kTemplate, nullptr));
    dialog_->ShowWindow(SW_SHOW);
    return *dialog_;
  }
  CPage2& Items() const { return *dialog_->page2(); }
  CPage3& Options() const { return *dialog_->page3(); }
  HWND Option(int id) const { return Options().GetDlgItem(id)->m_hWnd; }
  void Tick(int id, bool on) const { Options().Check(id, on); }
  void Click(int id) const { SendMessageA(Option(id), BM_CLICK, 0, 0); }
  bool Enabled(int id) const { return IsWindowEnabled(Option(id)) != FALSE; }
  std::string Cell(int row, int column) const {
    return static_cast<const char*>(Items().list().GetItemText(row, column));
  }
  // The marks of the rows as "start end" pairs.
  std::vector<std::string> Marks() const {
    std::vector<std::string> marks;
    for (int row = 0; row < Items().list().GetItemCount(); ++row) {
      marks.push_back(Cell(row, CPage2::kStartColumn) + Cell(row, CPage2::kEndColumn));
    }
    return marks;
  }

  std::unique_ptr<CountingCutDlg> dialog_;

 private:
  std::string savedCutKey_;
};

TEST_F(CutWindowTest, SettingsOfTheCutSection) {
  WriteIni("[CUT]\r\nLineColorCutDesc=256\r\nORIENTATION=1\r\nSTANICENI_PRECISION=0.0000\r\nIS_TAB=1\r\n"
           "HEIGHT1=250,5\r\n");
  dialog_ = std::make_unique<CountingCutDlg>();
  const ResbufChain plain = cut_test::Pipe({0, 0, 0});
  const ResbufChain branch = cut_test::Pipe({3, 0, 0}, 3.0, {{"_BRANCH", "Branch12"}});
  const ResbufChain other = cut_test::Pipe({6, 0, 0}, 3.0, {{"_BRANCH", "B2"}});
  for (const ResbufChain* chain : {&plain, &branch, &other}) dialog_->items.Add(chain->get());
  Create();
  EXPECT_TRUE(Options().Checked(CPage3::kTitleOn)) << "IS_TITLE missing reads as ticked";
  EXPECT_TRUE(Options().Checked(CPage3::kTable));
  for (int id : {5014, 5015, 5016, 1045, 1046, 1047, 1042, 1067, 1043, 1011, 5022, 1003}) {
    EXPECT_FALSE(Options().Checked(id)) << id;
  }
  EXPECT_TRUE(Options().Checked(CPage3::kAbsolute));
  EXPECT_EQ(Options().colour().GetCurSel(), 0) << "256 selects the first colour entry";
  EXPECT_EQ(dialog_->descriptionColour, 256);
  EXPECT_FALSE(Options().Checked(CPage3::kOrientation0));
  EXPECT_TRUE(Options().Checked(CPage3::kOrientation1));
  EXPECT_EQ(dialog_->items.title, "Branch1") << "the first item carrying a branch, cut to 7 characters";
  EXPECT_EQ(Options().Text(CPage3::kTitle), "Branch1");
  EXPECT_EQ(SendMessageA(Option(CPage3::kStationSample), CB_GETCOUNT, 0, 0), 6) << "the missing sample is added";
  EXPECT_EQ(Options().Text(CPage3::kStationSample), "0.0000");
  EXPECT_EQ(Options().Text(CPage3::kHeight1), "250,5");
  EXPECT_DOUBLE_EQ(dialog_->items.baseLevel, 250.5) << "applied with a decimal comma";
  EXPECT_EQ(Options().Text(CPage3::kTableSpace), "5.0");
  EXPECT_EQ(Options().LayerText(), "PROFILE");
  EXPECT_EQ(dialog_->setUps, 1);
  EXPECT_FALSE(dialog_->GetDlgItem(IDOK)->IsWindowEnabled()) << "no start point";
}

TEST_F(CutWindowTest, TheTableRowMaskOfTheTickedOptions) {
  Open();
  struct Row {
    std::set<int> ticked;
    int mask;
  };
  const Row rows[] = {
      {{}, 0},           {{5014, 5015}, 0},  {{5010}, 1},         {{5010, 5014}, 3},
      {{5010, 5016}, 5}, {{5010, 5015}, 9},  {{5010, 1045}, 17},  {{5010, 1046}, 33},
      {{5010, 1047}, 65}, {{5010, 5014, 5015, 5016, 1045, 1046, 1047}, 127},
  };
  for (const Row& row : rows) {
    for (int id : {5010, 5014, 5015, 5016, 1045, 1046, 1047}) Tick(id, row.ticked.count(id) != 0);
    dialog_->dirty = 0;
    const int before = dialog_->items.tableRowMask;
    dialog_->ApplyPage(2);
    EXPECT_EQ(dialog_->items.tableRowMask, row.mask);
    EXPECT_EQ(dialog_->dirty, before != row.mask ? 1 : 0) << row.mask;
  }
}

TEST_F(CutWindowTest, ApplyingAPageRebuildsOnlyWhatChanged) {
  CountingCutDlg& dialog = Open();
  dialog.page1()->CheckRadioButton(CPage1::kPlan, CPage1::kProfile, CPage1::kPlan);
  dialog.builds.clear();
  dialog.dirty = 1;
  dialog.ApplyPage(0);
  EXPECT_EQ(dialog.builds, Builds{}) << "the plan shown: no profile build";
  dialog.ApplyPage(1);
  EXPECT_EQ(dialog.builds, (Builds{{1, 0}, {0, 0}})) << "the items page after a change";

  dialog.page1()->CheckRadioButton(CPage1::kPlan, CPage1::kProfile, CPage1::kProfile);
  dialog.builds.clear();
  dialog.ApplyPage(0);
  EXPECT_EQ(dialog.builds, (Builds{{1, 0}}));

  // Numbers as they stand change nothing; "2.50" is the stored 2.5.
  dialog.dirty = 0;
  dialog.builds.clear();
  SetWindowTextA(Option(CPage3::kHeight2), "2.50");
  dialog.ApplyPage(2);
  EXPECT_EQ(dialog.dirty, 0);
  dialog.ApplyPage(0);
  EXPECT_EQ(dialog.builds, Builds{});
  SetWindowTextA(Option(CPage3::kAbsoluteLevel), "3,25");
  dialog.ApplyPage(2);
  EXPECT_EQ(dialog.dirty, 1);
  EXPECT_DOUBLE_EQ(dialog.items.absoluteLevel, 3.25);
  dialog.dirty = 0;
  SetWindowTextA(Option(CPage3::kTitle), "TitleTooLong");
  dialog.ApplyPage(2);
  EXPECT_EQ(dialog.items.title, "TitleTo");
  EXPECT_EQ(dialog.dirty, 1);
  dialog.dirty = 0;
  dialog.ApplyPage(2);
  EXPECT_EQ(dialog.dirty, 0) << "the long title again";
}

TEST_F(CutWindowTest, AFixedLevelBelongsToAJoint) {
  CountingCutDlg& dialog = Open();
  Items().SetFixed(1, CPage2::kStart, 1);
  EXPECT_EQ(Marks(), (std::vector<std::string>{"01", "10", "00"}));
  Items().SetFixed(1, CPage2::kEnd, 1);
  EXPECT_EQ(Marks(), (std::vector<std::string>{"00", "01", "10"}));
  EXPECT_TRUE(dialog.items.At(1)->fixedHigh);
  EXPECT_TRUE(dialog.items.At(2)->fixedLow);
  EXPECT_FALSE(dialog.items.At(1)->fixedLow);
  EXPECT_FALSE(dialog.items.At(0)->fixedHigh);
  Items().SetFixed(5, CPage2::kEnd, 1);
  Items().SetFixed(-1, CPage2::kStart, 1);
  EXPECT_EQ(Marks(), (std::vector<std::string>{"00", "01", "10"})) << "rows outside the list";

  // The first start and the last end follow 5017 and 5018, both ways.
  Items().SetFixed(0, CPage2::kStart, CPage2::kToggle);
  EXPECT_TRUE(Options().Checked(CPage3::kStartFixed));
  Click(CPage3::kStartFixed);
  EXPECT_EQ(Cell(0, CPage2::kStartColumn), "0");
  EXPECT_EQ(dialog.items.word, 0);
  Click(CPage3::kEndFixed);
  EXPECT_EQ(Cell(2, CPage2::kEndColumn), "1");
  EXPECT_EQ(Cell(2, CPage2::kStartColumn), "0");
  EXPECT_EQ(dialog.items.word, 2);
  Items().SetFixed(2, CPage2::kEnd, CPage2::kToggle);
  EXPECT_FALSE(Options().Checked(CPage3::kEndFixed));
}

TEST_F(CutWindowTest, OneItemHasOneFixedEnd) {
  Open({2.0});
  Items().SetFixed(0, CPage2::kStart, 1);
  EXPECT_TRUE(Options().Checked(CPage3::kStartFixed));
  Click(CPage3::kEndFixed);
  EXPECT_EQ(Marks(), (std::vector<std::string>{"01"}));
  EXPECT_FALSE(Options().Checked(CPage3::kStartFixed));
  EXPECT_TRUE(Options().Checked(CPage3::kEndFixed));
  EXPECT_EQ(dialog_->items.word, 2);
}

TEST_F(CutWindowTest, ALevelTypedInTheList) {
  CountingCutDlg& dialog = Open();
  dialog.ApplyPage(1);
  CEditListCtrl& list = Items().list();
  EXPECT_EQ(Cell(1, 0), "2.");
  EXPECT_EQ(Cell(1, 6), "2.000");
  auto type = [&](int row, int column, const char* text) {
    ASSERT_TRUE(list.BeginEdit(row, column, nullptr));
    list.EditBox().SetWindowText(text);
    list.EndEdit();
  };
  dialog.dirty = 0;
  type(1, 4, "101,5");
  EXPECT_EQ(Cell(1, 4), "101.500");
  EXPECT_DOUBLE_EQ(dialog.items.At(1)->startLevel, 101.5) << "the base level is 0";
  EXPECT_EQ(Cell(0, 5), "101.500") << "the levels recomputed from item 2 (mode 1): the joint follows";
  EXPECT_EQ(dialog.dirty, 1);
  dialog.dirty = 0;
  const std::string before = Cell(2, 5);
  type(1, 4, "101.500");
  EXPECT_EQ(dialog.dirty, 0) << "the same number again";
  EXPECT_EQ(Cell(2, 5), before);
  // What no drawing can hold is refused (with a message) and changes nothing.
  const std::string end = Cell(1, 5);
  for (const std::string& refused : {std::string("abc"), std::string("1e400"), std::string(400, '9')}) {
    type(1, 5, refused.c_str());
    EXPECT_EQ(Cell(1, 5), end) << refused;
    EXPECT_EQ(dialog.dirty, 0) << refused;
  }

  // A sewer line falls along the flow: a slope below 0 would make the pipe rise without a word. The walk over the
  // slope cell's declaration: a slope of 0 (a flat pipe) is taken; every other trial text is refused, naming the
  // value, and the item stays as it was.
  const std::string slope = Cell(1, 6);
  for (std::string_view trial : qor::OutsideTrialTexts()) {
    const std::string text(trial);
    if (text.empty() || text == "0") continue;
    SCOPED_TRACE(text);
    const double before = dialog.items.At(1)->slope;
    type(1, 6, text.c_str());
    EXPECT_EQ(Cell(1, 6), slope);
    EXPECT_EQ(dialog.items.At(1)->slope, before);
    EXPECT_EQ(dialog.dirty, 0);
  }
  type(1, 6, "-2");
  EXPECT_EQ(Cell(1, 6), slope) << "a rising pipe is refused";
  type(1, 6, "0");
  EXPECT_EQ(Cell(1, 6), "0.000");
  EXPECT_EQ(dialog.items.At(1)->slope, 0.0);

  // Enter and Esc in the list are swallowed.
  MSG enter{list.m_hWnd, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
  MSG escape{list.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
  EXPECT_TRUE(Items().PreTranslateMessage(&enter));
  EXPECT_TRUE(Items().PreTranslateMessage(&escape));
}

TEST_F(CutWindowTest, ARowDrawsItsTwoCheckBoxes) {
  Open();
  Items().SetFixed(0, CPage2::kEnd, 1);
  HDC dc = qor::win::CreateRecordingDC(800, 40);
  DRAWITEMSTRUCT draw{};
  draw.CtlType = ODT_LISTVIEW;
  draw.CtlID = CPage2::kList;
  draw.itemID = 1;
  draw.hwndItem = Items().list().m_hWnd;
  draw.hDC = dc;
  draw.rcItem = {0, 0, 600, 17};
  SendMessageA(Items().m_hWnd, WM_DRAWITEM, CPage2::kList, reinterpret_cast<LPARAM>(&draw));
  std::vector<std::string> boxes;
  std::vector<std::string> texts;
  for (const std::string& line : qor::win::Transcript(dc)) {
    if (line.rfind("DrawFrameControl", 0) == 0) boxes.push_back(line);
    if (line.rfind("DrawTextA", 0) == 0) texts.push_back(line);
  }
  DeleteDC(dc);
  // Columns 32, 80, 72, 72, 88, 88, 72 wide: column 7 spans 504 to 554, its box 16 pixels square in the middle.
  EXPECT_EQ(boxes, (std::vector<std::string>{
                       "DrawFrameControl 521,0,537,16 DFC_BUTTON DFCS_BUTTONCHECK|DFCS_CHECKED|DFCS_FLAT",
                       "DrawFrameControl 571,0,587,16 DFC_BUTTON DFCS_BUTTONCHECK|DFCS_FLAT"}));
  ASSERT_EQ(texts.size(), 7u);
  EXPECT_EQ(texts[0], "DrawTextA 4,0,28,17 DT_RIGHT|DT_VCENTER|DT_SINGLELINE|DT_NOPREFIX|DT_END_ELLIPSIS \"2.\"");
}

TEST_F(CutWindowTest, NumberFormatsOfTheOptionsPage) {
  Open();
  Options().SelectStationFormat("0,00");
  EXPECT_EQ(Options().FormatNumber(12.5, kStationNumber), "12,50");
  Options().SelectStationFormat("0");
  EXPECT_EQ(Options().FormatNumber(12.5, kStationNumber), "12") << "a sample shorter than 3: no decimals";
  SendMessageA(Option(CPage3::kTablePrecision), CB_SETCURSEL, 0, 0);
  EXPECT_EQ(Options().FormatNumber(101.4, 2), "101");
  SendMessageA(Option(CPage3::kTablePrecision), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  EXPECT_EQ(Options().FormatNumber(101.4, 2), "101.400") << "none selected: three";
  SendMessageA(Option(CPage3::kTablePrecision), CB_SETCURSEL, 5, 0);
  EXPECT_EQ(Options().FormatNumber(1.0, 2), "1.00000");
}

TEST_F(CutWindowTest, TheOptionsPagesEnableRules) {
  Open();
  Tick(CPage3::kTitleOn, false);
  Click(CPage3::kTitleOn);
  EXPECT_TRUE(Enabled(CPage3::kTitle));
  Click(CPage3::kTitleOn);
  EXPECT_FALSE(Enabled(CPage3::kTitle));

  Tick(CPage3::kTable, false);
  Click(CPage3::kTable);
  for (int id : {5014, 5015, 5016, 1042, 1043, 1045, 1046, 1047}) EXPECT_TRUE(Enabled(id)) << id;
  EXPECT_FALSE(Enabled(CPage3::kStationSample)) << "stationing is off";
  Click(CPage3::kStation);
  for (int id : {1067, 1044, 1029}) EXPECT_TRUE(Enabled(id)) << id;
  Click(CPage3::kTable);
  for (int id : {5014, 5015, 5016, 1042, 1043, 1045, 1046, 1047, 1067, 1044, 1029}) EXPECT_FALSE(Enabled(id)) << id;
  EXPECT_TRUE(Options().Checked(CPage3::kStation)) << "ticked, but disabled with the table";

  dialog_->dirty = 0;
  Click(CPage3::kOrientation1);
  EXPECT_EQ(dialog_->dirty, 3);
  EXPECT_FALSE(Options().Checked(CPage3::kOrientation0));
}

TEST_F(CutWindowTest, TheTableSettingsAndTheLayerAreSavedAndReadBack) {
  Open();
  SetWindowTextA(Option(CPage3::kTableSpace), "7.5");
  SendMessageA(Option(CPage3::kTablePrecision), CB_SETCURSEL, 2, 0);
  Options().layerBox().AddToHistory("KAN1", true);
  Options().SaveTableSettings();
  EXPECT_EQ(Ini("CUT", "TAB_CUT_SPACE"), "7.5");
  EXPECT_EQ(Ini("CUT", "TAB_CUT_PRECISION"), "2");
  EXPECT_NE(Ini("CUT", "#1030_CB_HST"), "<none>");
  EXPECT_EQ(Ini("CUT", "#1030_CB_ACT"), "KAN1");
  dialog_->DestroyWindow();
  Open();
  EXPECT_EQ(Options().Text(CPage3::kTableSpace), "7.5");
  EXPECT_EQ(SendMessageA(Option(CPage3::kTablePrecision), CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(Options().Text(CPage3::kLayer), "KAN1");
  EXPECT_EQ(Options().LayerText(), "KAN1");
  EXPECT_EQ(SendMessageA(Option(CPage3::kTableSpace), CB_GETCOUNT, 0, 0), 2) << "the list of QOR_SET.DAT";
}

// The table's decimals are an entry of the list, 0 to 6: a stored count outside it (10, 21, -1, or no whole number)
// is told as the window opens, naming the setting, and the default 3 is selected, where a failed selection left the
// table at 3 decimals without a word.
TEST_F(CutWindowTest, AStoredTablePrecisionOutsideTheListIsToldAndTheDefaultTaken) {
  for (const char* stored : {"10", "21", "-1", "2.5"}) {
    SCOPED_TRACE(stored);
    qor::win::ScriptedDriver driver;
    qor::win::ScopedUiDriver scoped{driver};
    WriteIni(std::string("[CUT]\r\nTAB_CUT_PRECISION=") + stored + "\r\n");
    Open();
    EXPECT_EQ(SendMessageA(Option(CPage3::kTablePrecision), CB_GETCURSEL, 0, 0), 3);
    ASSERT_FALSE(driver.MessageBoxes().empty());
    EXPECT_NE(driver.MessageBoxes().front().text.find(std::string("TAB_CUT_PRECISION=") + stored +
                                                      " [CUT] QOR.INI is not a whole number from 0 to 6"),
              std::string::npos)
        << driver.MessageBoxes().front().text;
    dialog_->DestroyWindow();
  }
}

// A number box holding a text no drawing can use when OK is pressed (put there without the box being left) is
// refused on the options page, each of its five boxes: nothing is drawn and the window stays open; with a number OK
// draws. A stored value the boxes would not take shows as its default.
TEST_F(CutWindowTest, OkRefusesABoxHoldingATextNoDrawingCanUse) {
  WriteIni("[CUT]\r\nHEIGHT1=inf\r\nHEIGHT2=1e400\r\nTAB_CUT_SPACE=nan\r\n");
  CountingCutDlg& dialog = Open();
  EXPECT_EQ(Options().Text(CPage3::kHeight1), "0.000");
  EXPECT_EQ(Options().Text(CPage3::kHeight2), "2.500");
  EXPECT_EQ(Options().Text(CPage3::kTableSpace), "5.0");
  EXPECT_DOUBLE_EQ(dialog.height2, 2.5);
  for (const int box : {CPage3::kTableSpace, CPage3::kHeight1, CPage3::kHeight2, CPage3::kBedding,
                        CPage3::kAbsoluteLevel}) {
    const std::string shown = Options().Text(box);
    for (const char* refused : {"1e400", "abc"}) {
      SCOPED_TRACE(std::to_string(box) + " " + refused);
      Options().SetDlgItemText(box, refused);
      qor::win::ScriptedDriver driver;
      ASSERT_TRUE(driver.AppendScript("messagebox OK\n"));
      qor::win::ScopedUiDriver scope(driver);
      SendMessageA(dialog.m_hWnd, WM_COMMAND, IDOK, 0);
      EXPECT_TRUE(driver.Errors().empty()) << driver.TranscriptText();
      EXPECT_NE(driver.TranscriptText().find(std::string("messagebox ")), std::string::npos);
      EXPECT_NE(driver.TranscriptText().find(refused), std::string::npos) << driver.TranscriptText();
      EXPECT_EQ(dialog.draws, 0);
      EXPECT_EQ(SendDlgItemMessageA(dialog.m_hWnd, CQorCutDlg::kTabs, TCM_GETCURSEL, 0, 0), 2)
          << "the options page is shown";
      EXPECT_DOUBLE_EQ(dialog.height2, 2.5) << "the value stays";
    }
    Options().SetDlgItemText(box, shown.c_str());
  }
  Options().SetDlgItemText(CPage3::kHeight2, "4");
  SendMessageA(dialog.m_hWnd, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(dialog.draws, 1);
  EXPECT_DOUBLE_EQ(dialog.height2, 4.0);
}

TEST_F(CutWindowTest, OkWritesTheSettingsAndCancelNothing) {
  WriteIni("[CUT]\r\nHEIGHT1=100.000\r\n");
  const std::string ini = IniBytes();
  const std::string registry = RegistryBytes();
  auto run = [&](const char* script) {
    dialog_ = std::make_unique<CountingCutDlg>();
    cut_test::MakeStraightItems(dialog_->items, {3.0, 4.0});
    dialog_->items.startGiven = true;
    qor::win::ScriptedDriver driver;
    EXPECT_TRUE(driver.AppendScript(script));
    qor::win::ScopedUiDriver scope(driver);
    const INT_PTR result = dialog_->DoModal();
    EXPECT_TRUE(driver.Errors().empty()) << driver.TranscriptText();
    return result;
  };
  EXPECT_EQ(run("dialog 5000\nselect 5001 #2\ncheck 5010\nset 3007 Main\ncheck 1043\nclick IDCANCEL\n"), IDCANCEL);
  EXPECT_EQ(dialog_->draws, 0);
  EXPECT_EQ(IniBytes(), ini) << "the title's history is saved on OK only";
  EXPECT_EQ(RegistryBytes(), registry);

  EXPECT_EQ(run("dialog 5000\nselect 5001 #2\ncheck 5010\nset 3007 Main\ncheck 1043\nset 3010 3.5\nclick IDOK\n"), IDOK);
  EXPECT_EQ(dialog_->draws, 1);
  EXPECT_EQ(dialog_->builds.back(), std::make_pair(1, 0));
  const std::string data = qor::test::SourceDir() + "/info/cut/tests/data/";
  EXPECT_EQ(IniBytes(), profile_.folder().Read(data + "cut-ok.ini"));
  EXPECT_EQ(RegistryBytes(), profile_.folder().Read(data + "cut-ok.reg"));
}

}  // namespace

namespace {

TEST_F(CutWindowTest, ItemLabels) {
  CountingCutDlg& dialog = Open({1.0, 1.0, 1.0, 1.0, 1.0});
  auto item = [&](int i) -> CutItem& { return *dialog.items.At(i); };
  for (int i = 0; i < 5; ++i) {
    item(i).shortText = "K" + std::to_string(i + 1);
    item(i).nameText = "DN150";
  }
  item(1).bounceGroupCode = 0x100;
  item(1).bounceGroupCount = 2;
  item(1).bendAngle = 44.6;
  item(1).bounceCode = 2;
  item(2).bounceCode = 2;
  item(3).bounceGroupCode = 0x200;
  item(4).bounceGroupCode = 0x300;
  Tick(CPage3::kSigns, false);
  struct Row {
    int index;
    const char* label;
  };
  const Row rows[] = {{0, "DN150"}, {1, "2xDN150-45\xB0"}, {3, "2xDN150-45\xB0"}, {4, ""}, {7, ""}};
  for (const Row& row : rows) EXPECT_EQ(dialog.FormatStation(row.index), row.label) << row.index;
  Tick(CPage3::kSigns, true);
  EXPECT_EQ(dialog.FormatStation(0), "K1 DN150");
  EXPECT_EQ(dialog.FormatStation(3), "K2 2xDN150-45\xB0") << "the first item of the run before";
  item(1).bendAngle = 135.0;
  EXPECT_EQ(dialog.FormatStation(1), "K2 2xDN150-45\xB0") << "above 90 degrees, 90 less";
  item(2).bounceCode = 0;
  EXPECT_EQ(dialog.FormatStation(3), "") << "no run before";
}

TEST_F(CutWindowTest, LevelLabels) {
  CountingCutDlg& dialog = Open({1.0, 1.0, 1.0, 1.0});
  dialog.items.baseLevel = 100.0;
  for (int i = 0; i < 4; ++i) {
    dialog.items.At(i)->startLevel = -0.1 * i;
    dialog.items.At(i)->endLevel = -0.1 * i - 0.05;
  }
  dialog.items.At(1)->bounceGroupCode = 2;
  EXPECT_EQ(dialog.FormatSlope(0, 0.0), "100.000") << "start level";
  EXPECT_EQ(dialog.FormatSlope(1, 0.0), "99.850") << "label flag 2: end level";
  EXPECT_EQ(dialog.FormatSlope(3, 0.0), "99.650") << "the last item: end level";
  dialog.items.At(1)->bounceCode = 5;
  dialog.items.At(2)->bounceCode = 5;
  dialog.items.At(2)->bounceGroupCode = 0x1000;
  Tick(CPage3::kOrientation0, false);
  Tick(CPage3::kOrientation1, true);
  EXPECT_EQ(dialog.FormatSlope(2, 0.0), "-0.100/-0.250") << "the run's start and end, without the base level";
  Tick(CPage3::kOrientation0, true);
  Tick(CPage3::kOrientation1, false);
  EXPECT_EQ(dialog.FormatSlope(2, 0.0), "-0.250/-0.100");
}

}  // namespace

namespace {

std::vector<double> paintedStrip;
double paintedLevel = 0.0;
int PaintStrip(double* values, int count, double level, int flag) {
  paintedStrip.assign(values, values + count);
  paintedLevel = level;
  return flag;
}

TEST_F(CutWindowTest, TheStripPainterGetsEightValuesPerItem) {
  CountingCutDlg& dialog = Open({1.0, 2.0, 1.0});
  theModuleContext.units = 1000;
  dialog.items.startPoint = {100.0, 200.0, 0.0};
  for (int i = 0; i < 3; ++i) {
    CutItem& item = *dialog.items.At(i);
    item.entryLetter = 'B';
    item.startLevel = -0.1 * i;
    item.endLevel = -0.1 * i - 0.1;
    item.endStation = 1000.0 * (i + 1);
    if (i == 1) continue;  // no plan connections: no values
    ItemConnector a;
    a.letter = 'A';
    a.point = {10.0 * i, 1.0, 0.0};
    ItemConnector b;
    b.letter = 'b';
    b.point = {10.0 * i + 5, 2.0, 0.0};
    item.connectors = {a, b};
  }
  const auto saved = theModuleContext.PAINT_STRIP_FOUNDATION;
  theModuleContext.PAINT_STRIP_FOUNDATION = &PaintStrip;
  EXPECT_EQ(dialog.CQorCutDlg::DrawProfile(), 0);
  theModuleContext.PAINT_STRIP_FOUNDATION = saved;
  const std::vector<double> expected = {5, 2, 100, 200, 0, 1, 1100, 100,  // the first item
                                        25, 2, 2100, 0, 20, 1, 3100, -100};  // the third
  ASSERT_EQ(paintedStrip.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(paintedStrip[i], expected[i], 1e-9) << i;
  EXPECT_EQ(paintedLevel, 0.0);
  dialog.items.currentIndex = 3;
  EXPECT_EQ(dialog.CQorCutDlg::DrawProfile(), -1) << "no item in the profile";
}

}  // namespace

namespace {

ItemConnector Symbol(char letter, InfoPoint at, double angle) {
  ItemConnector connector;
  connector.letter = letter;
  connector.point = at;
  connector.direction = {at.x + std::cos(angle), at.y + std::sin(angle), 0.0};
  return connector;
}

// Two bends in a row each fall by their own angle: each is drawn from the level run, entered where the one before it
// leaves. The symbol's B lies 100 sqrt 2 from A along the symbol's x axis and leaves at 45 degrees: turned so that
// B leaves along the level run, A lies 100 along and 100 below it, each bend's drop.
TEST_F(CutWindowTest, TwoBendsInARowEachFallByTheirOwnAngle) {
  CountingCutDlg& dialog = Open({3.0, 0.25, 0.25});
  const double pi = std::numbers::pi;
  CutItem& pipe = *dialog.items.At(0);
  pipe.definitionConnectors = {Symbol('A', {0, 0, 0}, pi), Symbol('B', {3000, 0, 0}, 0.0)};
  pipe.entryLetter = 'B';
  pipe.slope = 0.0;
  for (int i = 1; i < 3; ++i) {
    CutItem& bend = *dialog.items.At(i);
    bend.definitionConnectors = {Symbol('A', {0, 0, 0}, pi), Symbol('B', {100.0 * std::sqrt(2.0), 0, 0}, pi / 4)};
    bend.entryLetter = 'B';
    bend.bend = 1;
  }
  struct Row {
    bool firstOrientation;
    double firstRotation, secondRotation, firstEnd, secondEnd;
  };
  const Row rows[] = {{false, 3 * pi / 4, 3 * pi / 4, 3100.0, 3200.0},
                      {true, -3 * pi / 4, -3 * pi / 4, -3100.0, -3200.0}};
  for (const Row& row : rows) {
    Tick(CPage3::kOrientation0, row.firstOrientation);
    Tick(CPage3::kOrientation1, !row.firstOrientation);
    dialog.CQorCutDlg::BuildPreview(1, 0);
    const CutItem& first = *dialog.items.At(1);
    const CutItem& second = *dialog.items.At(2);
    EXPECT_NEAR(first.rotation, row.firstRotation, 1e-9) << row.firstOrientation;
    EXPECT_NEAR(first.endStation, row.firstEnd, 1e-9);
    EXPECT_NEAR(first.slope, 100.0, 1e-9);
    EXPECT_NEAR(second.rotation, row.secondRotation, 1e-9) << row.firstOrientation;
    EXPECT_EQ(second.mirror, first.mirror) << "both turn the same way";
    EXPECT_NEAR(second.endStation, row.secondEnd, 1e-9) << "100 on along the profile";
    EXPECT_NEAR(second.slope, 100.0, 1e-9) << "the second bend's own drop";
  }
}

// A symbol of a line and a circle round (x, 0), with a construction line on DEFPOINTS, as a definition chain.
ResbufChain CircleSymbol(double length, double x, double radius) {
  const int mode = 1;
  const double from[3] = {0.0, 0.0, 0.0};
  const double to[3] = {length, 0.0, 0.0};
  const double centre[3] = {x, 0.0, 0.0};
  return ResbufChain(BuildResbufs(&mode, 5020, "LINE", 8, "0", 10, from, 11, to, 5020, "CIRCLE", 8, "0", 10, centre,
                                  40, radius, 5020, "LINE", 8, "DEFPOINTS", 10, from, 11, centre, 0));
}

// Five items laid out in both orientations: a straight pipe entered at B with a 2 % fall, a bend, a straight item
// entered at its C branch, a bounce run's bend whose reference has a negative x scale, and an item flagged 0x20
// whose circle carries its label. The bends' points are chosen so that each bend moves the exit by 100 along the
// profile and 100 down: every item is drawn from the level run, and nothing rises.
TEST_F(CutWindowTest, TheProfileLayoutInBothOrientations) {
  CountingCutDlg& dialog = Open({3.0, 0.25, 1.0, 0.25, 2.0});
  const double pi = std::numbers::pi;
  const double bendB = 100.0 * std::sqrt(2.0);
  CutItem* items[5];
  for (int i = 0; i < 5; ++i) {
    items[i] = dialog.items.At(i);
    items[i]->entryLetter = 'B';
    items[i]->slope = 0.0;
  }
  CutItem& pipe = *items[0];
  pipe.definitionConnectors = {Symbol('A', {0, 0, 0}, pi), Symbol('B', {3000, 0, 0}, 0.0)};
  pipe.slope = 2.0;
  CutItem& bend = *items[1];
  bend.definitionConnectors = {Symbol('A', {0, 0, 0}, pi), Symbol('B', {bendB, 0, 0}, pi / 4)};
  bend.bend = 1;
  CutItem& junction = *items[2];
  junction.definitionConnectors = {Symbol('A', {0, 0, 0}, pi), Symbol('B', {1000, 0, 0}, 0.0),
                                   Symbol('C', {0, -1000, 0}, -pi / 2)};
  junction.entryLetter = 'C';
  CutItem& bounce = *items[3];
  bounce.definitionConnectors = bend.definitionConnectors;
  bounce.bend = 1;
  bounce.bounceCode = 2;
  const int mode = 1;
  const ResbufChain reference(BuildResbufs(&mode, 5020, "INSERT", 41, -1.0, 0));
  bounce.entityData = reference.get();
  CutItem& circle = *items[4];
  circle.definition = PackedChain(CircleSymbol(2000.0, 1000.0, 300.0).get());
  circle.definitionConnectors = {Symbol('A', {0, 0, 0}, pi), Symbol('B', {2000, 0, 0}, 0.0)};
  circle.typeFlags = 0x20;

  // The pipe's 2 % fall turns it by a = atan2(2, 100): it ends at 3000 cos a, 3000 sin a lower.
  const double fall = std::atan2(2.0, 100.0);
  const double x = 3000.0 * std::cos(fall);
  const double y = -3000.0 * std::sin(fall);
  struct Layout {
    double rotation, mirror, endStation, anchorX, anchorHeight, drop;
  };
  struct Row {
    bool firstOrientation;
    Layout items[5];
  };
  // The first orientation runs the profile leftwards: the straight items turn by π more, the bends turn the other
  // way (mirrored). The bounce run's bend falls as the bend does, whatever its reference's x scale: it ends 100
  // lower (its anchor at y - 200 - 100), and the circle item after it 200 below the junction, its anchor 20 + 300
  // under its circle's centre.
  const Row rows[] = {
      {false,
       {{pi - fall, 1, x, x / 2, y - 100, 0.0},
        {3 * pi / 4, 1, x + 100, x + 50, y - 200, 100.0},
        {3 * pi / 2, 1, x + 1100, x + 600, y - 200, 0.0},
        {3 * pi / 4, 1, x + 1200, x + 1150, y - 300, 100.0},
        {pi, 1, x + 3200, x + 2200, y - 520, 0.0}}},
      {true,
       {{2 * pi + fall, 1, -x, -x / 2, y - 100, 0.0},
        {-3 * pi / 4, -1, -x - 100, -x - 50, y - 200, 100.0},
        {5 * pi / 2, 1, -x - 1100, -x - 600, y - 200, 0.0},
        {-3 * pi / 4, -1, -x - 1200, -x - 1150, y - 300, 100.0},
        {2 * pi, 1, -x - 3200, -x - 2200, y - 520, 0.0}}},
  };
  for (const Row& row : rows) {
    Tick(CPage3::kOrientation0, row.firstOrientation);
    Tick(CPage3::kOrientation1, !row.firstOrientation);
    pipe.slope = 2.0;
    dialog.CQorCutDlg::BuildPreview(1, 0);
    for (int i = 0; i < 5; ++i) {
      const Layout& expected = row.items[i];
      const CutItem& item = *items[i];
      const std::string where = (row.firstOrientation ? "first orientation, item " : "item ") + std::to_string(i);
      EXPECT_NEAR(item.rotation, expected.rotation, 1e-9) << where;
      EXPECT_EQ(item.mirror, expected.mirror) << where;
      EXPECT_NEAR(item.endStation, expected.endStation, 1e-9) << where;
      EXPECT_NEAR(item.labelAnchorX, expected.anchorX, 1e-9) << where;
      EXPECT_NEAR(item.labelHeight, expected.anchorHeight, 1e-9) << where;
      if (item.bend != 0) {
        EXPECT_NEAR(item.slope, expected.drop, 1e-9) << where << ": the bend's drop";
      }
    }
    EXPECT_EQ(dialog.dirty, 0);
  }
  // Without its negative x scale the bounce run's bend is laid out alike.
  bounce.entityData = nullptr;
  Tick(CPage3::kOrientation0, false);
  Tick(CPage3::kOrientation1, true);
  dialog.CQorCutDlg::BuildPreview(1, 0);
  EXPECT_EQ(bounce.mirror, 1.0);
  EXPECT_NEAR(bounce.rotation, 3 * pi / 4, 1e-9);
  EXPECT_NEAR(bounce.slope, 100.0, 1e-9);

  // Nothing from the first profile index on: nothing is laid out.
  pipe.endStation = 7.0;
  dialog.items.currentIndex = 5;
  dialog.CQorCutDlg::BuildPreview(1, 0);
  EXPECT_EQ(pipe.endStation, 7.0);
}

}  // namespace

namespace {

std::vector<std::string> writtenTexts;
int blockSteps = 0;
int RecordEntity(const resbuf_16* chain, int) {
  const char* type = ResbufEntityType(chain);
  if (type != nullptr && std::string(type) == "TEXT") {
    if (const resbuf_16* text = ResbufFindInEntity(chain, 1)) writtenTexts.emplace_back(text->value.text);
  }
  return kHostOk;
}
int RecordBlockStep(int, ...) {
  ++blockSteps;
  return kHostOk;
}

TEST_F(CutWindowTest, TheLevelMarkShowsTheBaseLevelWithItsSign) {
  CountingCutDlg& dialog = Open({1.0});
  const auto savedMake = theModuleContext.alt_entmake_txt;
  const auto savedBlock = theModuleContext.alt_blkmake;
  theModuleContext.alt_entmake_txt = &RecordEntity;
  theModuleContext.alt_blkmake = &RecordBlockStep;
  Tick(CPage3::kAltitude, true);
  struct Row {
    const char* base;
    bool absolute;
    const char* text;
  };
  const Row rows[] = {{"0", false, "\xB1" "0.000"}, {"0", true, "\xB1" "0.000=2.500"}, {"1,5", false, "+1.500"},
                      {"-2", false, "-2.000"}};
  for (const Row& row : rows) {
    SetWindowTextA(Option(CPage3::kHeight1), row.base);
    Tick(CPage3::kAbsolute, row.absolute);
    writtenTexts.clear();
    blockSteps = 0;
    EXPECT_EQ(dialog.CQorCutDlg::DrawProfile(), 0);
    EXPECT_EQ(writtenTexts, std::vector<std::string>{row.text}) << row.base;
    EXPECT_EQ(blockSteps, 2 + 6) << "the item's block (no symbol) begun and ended; the mark's with its four lines";
  }
  Tick(CPage3::kAltitude, false);
  writtenTexts.clear();
  dialog.CQorCutDlg::DrawProfile();
  EXPECT_TRUE(writtenTexts.empty());
  theModuleContext.alt_entmake_txt = savedMake;
  theModuleContext.alt_blkmake = savedBlock;
}

}  // namespace

namespace {

TEST_F(CutWindowTest, TheTableWritesARunForEachMaterialAndTheLegend) {
  CountingCutDlg& dialog = Open({1.0, 2.0, 3.0, 4.0});
  const char* materials[] = {"PVC", "PVC", "Stoneware", "PVC"};
  for (int i = 0; i < 4; ++i) {
    CutItem& item = *dialog.items.At(i);
    item.length = i + 1.0;
    item.middleText = materials[i];
    item.endStation = 1000.0 * (i + 1);
  }
  const auto savedMake = theModuleContext.alt_entmake_txt;
  const auto savedBlock = theModuleContext.alt_blkmake;
  theModuleContext.alt_entmake_txt = &RecordEntity;
  theModuleContext.alt_blkmake = &RecordBlockStep;
  Tick(CPage3::kLegend, true);
  dialog.items.tableRowMask = 0;
  writtenTexts.clear();
  dialog.CQorCutDlg::DrawProfile();
  EXPECT_TRUE(writtenTexts.empty()) << "without the table: no texts, and an empty legend";

  dialog.items.tableRowMask = 1 + 2 + 8;
  SendMessageA(Option(CPage3::kTablePrecision), CB_SETCURSEL, 1, 0);
  writtenTexts.clear();
  dialog.CQorCutDlg::DrawProfile();
  // The diameter row is one run (no sizes: a blank value writes nothing); the material row three, the last one its
  // own sum.
  EXPECT_EQ(writtenTexts, (std::vector<std::string>{"10.0", "3.0", "PVC", "3.0", "Stoneware", "4.0", "PVC",
                                                    "10.0", "Diameter / length [m]", "Material / length [m]",
                                                    "Total length [m]"}));
  theModuleContext.alt_entmake_txt = savedMake;
  theModuleContext.alt_blkmake = savedBlock;
}

}  // namespace

namespace {

TEST_F(CutWindowTest, PipeInvertTextsRelativeOrFromTheAbsoluteLevel) {
  CountingCutDlg& dialog = Open({1.0, 1.0});
  dialog.items.baseLevel = 100.0;
  dialog.items.tableRowMask = 1;
  for (int i = 0; i < 2; ++i) {
    CutItem& item = *dialog.items.At(i);
    item.slope = 2.0 + i;
    item.startLevel = -0.1 * i;
    item.endLevel = -0.1 * i - 0.1;
    item.endStation = 1000.0 * (i + 1);
  }
  const auto savedMake = theModuleContext.alt_entmake_txt;
  theModuleContext.alt_entmake_txt = &RecordEntity;
  Tick(CPage3::kPipeInvert, true);
  auto written = [&](const std::string& text) {
    return std::find(writtenTexts.begin(), writtenTexts.end(), text) != writtenTexts.end();
  };
  Tick(CPage3::kRelative, true);
  Tick(CPage3::kAbsolute, false);
  writtenTexts.clear();
  dialog.CQorCutDlg::DrawProfile();
  EXPECT_TRUE(written("99.900")) << "the second item's start, as the level";
  Tick(CPage3::kRelative, false);
  Tick(CPage3::kAbsolute, true);
  writtenTexts.clear();
  dialog.CQorCutDlg::DrawProfile();
  EXPECT_TRUE(written("-102.400")) << "-2.500 less the level as shown";
  EXPECT_FALSE(written("99.900"));
  theModuleContext.alt_entmake_txt = savedMake;
}

}  // namespace

namespace {

// What the drawing wrote, one line per text ("TEXT <text> <x> <alignment>") and reference ("INSERT <x scale>").
std::vector<std::string> drawn;
int RecordDrawn(const resbuf_16* chain, int) {
  const char* type = ResbufEntityType(chain);
  if (type == nullptr) return kHostOk;
  char line[256];
  if (std::string(type) == "TEXT") {
    const resbuf_16* text = ResbufFindInEntity(chain, 1);
    const resbuf_16* at = ResbufFindInEntity(chain, 10);
    const resbuf_16* alignment = ResbufFindInEntity(chain, 72);
    std::snprintf(line, sizeof line, "TEXT %s %.3f %d", text->value.text, at->value.point[0],
                  alignment != nullptr ? alignment->value.int16 : 0);
    drawn.emplace_back(line);
  } else if (std::string(type) == "INSERT") {
    std::snprintf(line, sizeof line, "INSERT %.3f", ResbufFindInEntity(chain, 41)->value.real);
    drawn.emplace_back(line);
  }
  return kHostOk;
}

class CutDrawingRecordTest : public CutWindowTest {
 protected:
  CutDrawingRecordTest() : savedMake_(theModuleContext.alt_entmake_txt), savedBlock_(theModuleContext.alt_blkmake) {
    theModuleContext.alt_entmake_txt = &RecordDrawn;
    theModuleContext.alt_blkmake = &RecordBlockStep;
  }
  ~CutDrawingRecordTest() override {
    theModuleContext.alt_entmake_txt = savedMake_;
    theModuleContext.alt_blkmake = savedBlock_;
  }
  std::vector<std::string> Draw(CQorCutDlg& dialog) {
    drawn.clear();
    EXPECT_EQ(dialog.CQorCutDlg::DrawProfile(), 0);
    return drawn;
  }
  void Orient(bool first) const {
    Tick(CPage3::kOrientation0, first);
    Tick(CPage3::kOrientation1, !first);
  }

 private:
  decltype(theModuleContext.alt_entmake_txt) savedMake_;
  decltype(theModuleContext.alt_blkmake) savedBlock_;
};

TEST_F(CutDrawingRecordTest, TheFirstOrientationMirrorsFlaggedItemsFlipsTheEndsAndMovesTheLegend) {
  CountingCutDlg& dialog = Open({1.0, 2.0});
  dialog.items.At(1)->typeFlags = 0x80;
  dialog.items.title = "S1";
  dialog.items.tableRowMask = 1;
  for (int id : {CPage3::kTitleOn, CPage3::kStation, CPage3::kLegend}) Tick(id, true);
  for (int id : {CPage3::kStationAll, CPage3::kTerrain, CPage3::kPipeInvert, CPage3::kExcavation}) Tick(id, false);
  auto has = [](const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  struct Row {
    bool first;
    const char* plainReference;
    const char* flaggedReference;
    std::vector<std::string> ends;
    const char* legend;
  };
  // The profile starts at x 0 and ends at x 3, or at x -3 in the first orientation, which runs it leftwards: the
  // texts at both ends keep standing inside the profile and the legend stays left of it.
  const Row rows[] = {
      {false, "INSERT 0.001", "INSERT 0.001",
       {"TEXT 3.0 0.000 0", "TEXT 0 3.000 2", "TEXT S1 0.000 0", "TEXT S1' 3.000 2"},
       "TEXT Diameter / length [m] -0.200 2"},
      {true, "INSERT 0.001", "INSERT -0.001",
       {"TEXT 3.0 0.000 2", "TEXT 0 -3.000 0", "TEXT S1 0.000 2", "TEXT S1' -3.000 0"},
       "TEXT Diameter / length [m] -3.200 2"},
  };
  for (const Row& row : rows) {
    Orient(row.first);
    dialog.items.At(0)->endStation = row.first ? -1000.0 : 1000.0;
    dialog.items.At(1)->endStation = row.first ? -3000.0 : 3000.0;
    const std::vector<std::string> lines = Draw(dialog);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], row.plainReference) << row.first;
    EXPECT_EQ(lines[1], row.flaggedReference) << row.first << ": only an item flagged 0x80 is mirrored";
    for (const std::string& end : row.ends) EXPECT_TRUE(has(lines, end)) << row.first << ": " << end;
    EXPECT_TRUE(has(lines, row.legend)) << row.first;
  }
}

TEST_F(CutDrawingRecordTest, TheFirstItemsLabelCountsALikeNeighbourInTheDrawingOnly) {
  CountingCutDlg& dialog = Open({1.0, 1.0});
  for (int i = 0; i < 2; ++i) {
    CutItem& item = *dialog.items.At(i);
    item.endStation = 1000.0 * (i + 1);
    item.nameText = "DN150";
    item.bounceGroupCode = 0x100;
    item.bendAngle = 45.0;
  }
  dialog.items.tableRowMask = 1;
  Tick(CPage3::kSigns, false);
  auto labels = [&] {
    std::vector<std::string> found;
    for (const std::string& line : Draw(dialog)) {
      // The text between "TEXT " and its last two fields.
      const std::size_t end = line.rfind(' ', line.rfind(' ') - 1);
      if (line.find("DN150") != std::string::npos) found.push_back(line.substr(5, end - 5));
    }
    return found;
  };
  EXPECT_EQ(dialog.FormatStation(0), "DN150-45\xB0") << "the label itself carries no count";
  EXPECT_EQ(labels(), std::vector<std::string>{"2x DN150-45\xB0"}) << "one text for the two like items";
  drawn.clear();
  dialog.items.At(1)->bendAngle = 30.0;
  EXPECT_EQ(labels(), std::vector<std::string>{"DN150-45\xB0"}) << "a neighbour with another label";
}

}  // namespace

namespace {

TEST_F(CutWindowTest, ThePreviewsTextStyleIsTheScenesFirstOrANewArial) {
  CountingCutDlg& dialog = Open({1.0});
  GLScene* scene = dialog.page1()->preview().GetScene();
  ASSERT_NE(scene, nullptr);
  const std::int32_t styles = scene->GetTextStyleCount();
  dialog.CQorCutDlg::SetUpPreview();
  ASSERT_EQ(scene->GetTextStyleCount(), styles == 0 ? 1 : styles) << "Arial only when the scene has no style";
  EXPECT_EQ(dialog.items.textStyle, 0);
  const double corrected = dialog.items.textHeight;
  EXPECT_GT(corrected, 0.0);
  dialog.items.textHeight = 1.0;
  dialog.CQorCutDlg::SetUpPreview();
  EXPECT_EQ(scene->GetTextStyleCount(), styles == 0 ? 1 : styles) << "the style made before is taken";
  EXPECT_DOUBLE_EQ(dialog.items.textHeight, corrected) << "corrected by the same style";
}

}  // namespace

namespace {

// The preview's texts in scene order, each with its insertion point.
std::vector<std::string> PreviewTexts(CQorCutDlg& dialog) {
  std::vector<std::string> texts;
  GLScene* scene = dialog.page1()->preview().GetScene();
  for (std::int32_t i = 0; i < scene->GetEntityCount(); ++i) {
    if (const auto* text = dynamic_cast<const GLText*>(scene->GetEntity(i))) {
      for (const std::string& line : text->GetLines()) {
        char at[64];
        std::snprintf(at, sizeof at, " %.1f %.1f", text->insertionPoint.x, text->insertionPoint.y);
        texts.push_back(line + at);
      }
    }
  }
  return texts;
}

TEST_F(CutWindowTest, ThePreviewsLabelsStandOverTheComparisonLine) {
  CountingCutDlg& dialog = Open({3.0, 4.0});
  dialog.CQorCutDlg::SetUpPreview();
  dialog.items.textHeight = 1.0;
  const double savedScale = theModuleContext.scale;
  theModuleContext.scale = 2.0;
  const double pi = std::numbers::pi;
  const char* materials[] = {"PVC", "Stoneware"};
  for (int i = 0; i < 2; ++i) {
    CutItem& item = *dialog.items.At(i);
    const double length = 3000.0 + 1000.0 * i;
    item.definitionConnectors = {Symbol('A', {0, 0, 0}, pi), Symbol('B', {length, 0, 0}, 0.0)};
    item.entryLetter = 'B';
    item.length = length / 1000.0;
    item.middleText = materials[i];
    item.slope = i;
    item.nameText = "DN150";
  }
  dialog.items.title = "S1";
  dialog.items.tableRowMask = 2 + 4 + 8;
  Tick(CPage3::kOrientation0, false);
  Tick(CPage3::kOrientation1, true);
  for (int id : {CPage3::kTitleOn, CPage3::kStation}) Tick(id, true);
  Tick(CPage3::kStationAll, false);
  Tick(CPage3::kSigns, false);
  // The comparison line 2 m under item 0's start (y -2000); the profile ends at x 6999.8 and y -40, its last
  // anchor 100 lower. Texts are 2 x s x t = 4 high, the table's space 5.0 x s = 10.
  dialog.height2 = 2.0;
  dialog.CQorCutDlg::BuildPreview(1, 1);
  const std::vector<std::string> ends = {"7.0 0.0 -2004.8", "0 6999.8 -2004.8", "S1 0.0 -2008.4",
                                         "S1' 6999.8 -2008.4", "7.000 3499.9 -2021.2"};
  std::vector<std::string> expected = {
      "0.000 0.0 -1900.0",     // row 0's level, the gap of 100 above the comparison line
      "DN150 1.0 -970.0",      // item 0's label (no "2x" in the preview), 100 above the middle
      "0.000 3000.0 -1900.0",  // the slope changes: row 1's level and station
      "4.0 3000.0 -2004.8",
      "0.000 7000.8 -1900.0",  // the last item's level label at its end
  };
  expected.insert(expected.end(), ends.begin(), ends.end());
  EXPECT_EQ(PreviewTexts(dialog), expected);
  dialog.height2 = 0.0;
  dialog.CQorCutDlg::BuildPreview(1, 1);
  EXPECT_EQ(PreviewTexts(dialog), (std::vector<std::string>{"7.0 0.0 -4.8", "0 6999.8 -4.8", "S1 0.0 -8.4",
                                                            "S1' 6999.8 -8.4", "7.000 3499.9 -21.2"}))
      << "the comparison line above the profile's end: every column is left out";
  // The drawing still writes the columns the preview leaves out: item 0's label among them.
  const auto savedMake = theModuleContext.alt_entmake_txt;
  theModuleContext.alt_entmake_txt = &RecordEntity;
  writtenTexts.clear();
  EXPECT_EQ(dialog.CQorCutDlg::DrawProfile(), 0);
  theModuleContext.alt_entmake_txt = savedMake;
  EXPECT_NE(std::find(writtenTexts.begin(), writtenTexts.end(), "2x DN150"), writtenTexts.end())
      << "item 0's label, counting its like neighbour";
  dialog.items.tableRowMask = 0;
  dialog.CQorCutDlg::BuildPreview(1, 1);
  EXPECT_TRUE(PreviewTexts(dialog).empty()) << "no table rows: no labels";
  theModuleContext.scale = savedScale;
}

}  // namespace

namespace {

// The host's block table: one block "PIPE" with its base point at (10, 0), a line and a DEFPOINTS point.
std::vector<ResbufChain> blockTable;
std::size_t blockCursor = 0;
resbuf_16* NextBlockRecord(int first) {
  if (first != 0) blockCursor = 0;
  return blockCursor < blockTable.size() ? blockTable[blockCursor++].get() : nullptr;
}

// The plan view of the dialog's first item as the reference places the blocks of the table: the preview scene's
// extents, lowest and highest.
std::pair<Point3D, Point3D> PlanExtents(CQorCutDlg& dialog, const resbuf_16* reference) {
  dialog.items.At(0)->entity = reference;
  const auto saved = theModuleContext.alt_blknext;
  theModuleContext.alt_blknext = &NextBlockRecord;
  dialog.CQorCutDlg::BuildPreview(0, 1);
  theModuleContext.alt_blknext = saved;
  dialog.items.At(0)->entity = nullptr;
  GLExtents box;
  dialog.page1()->preview().GetScene()->GetExtents(box);
  std::pair<Point3D, Point3D> extents;
  box.GetMin(extents.first);
  box.GetMax(extents.second);
  return extents;
}

TEST_F(CutWindowTest, ThePlanViewPlacesEachBlockAsItsReferenceDoes) {
  CountingCutDlg& dialog = Open({1.0});
  const int mode = 1;
  const double origin[3] = {10.0, 0.0, 0.0};
  const double from[3] = {10.0, 0.0, 0.0};
  const double to[3] = {11.0, 0.0, 0.0};
  const double far[3] = {500.0, 500.0, 0.0};
  blockTable.clear();
  blockTable.emplace_back(BuildResbufs(&mode, 5020, "BLOCK", 2, "PIPE", 10, origin, 0));
  blockTable.emplace_back(BuildResbufs(&mode, 5020, "LINE", 8, "0", 10, from, 11, to, 0));
  blockTable.emplace_back(BuildResbufs(&mode, 5020, "POINT", 8, "DEFPOINTS", 10, far, 0));
  blockTable.emplace_back(BuildResbufs(&mode, 5020, "ENDBLK", 0));
  const InfoPoint at{100.0, 200.0, 0.0};
  ResbufChain reference(MakeInsertChain("PIPE", "KAN", at, 2.0, 2.0, 2.0, std::numbers::pi / 2));
  const auto [low, high] = PlanExtents(dialog, reference.get());
  // (11, 0) less the base point, doubled and turned a quarter: (0, 2) from the insertion point.
  EXPECT_NEAR(low.x, 100.0, 1e-9);
  EXPECT_NEAR(low.y, 200.0, 1e-9);
  EXPECT_NEAR(high.x, 100.0, 1e-9);
  EXPECT_NEAR(high.y, 202.0, 1e-9) << "the DEFPOINTS point is left out";
}


// A reference in a plane of its own (its extrusion) shows in the plan view where it lies in the drawing. The block:
// a line (10, 0) - (11, 0) and a circle about (13, 0) of radius 0.5, base point (10, 0); placed at (100, 200), turned
// a quarter and doubled, in plan: the line from (100, 200) to (100, 202), the circle about (100, 206) of radius 1,
// so x 99 .. 101, y 200 .. 207. The reference of a mirrored drawing (extrusion (0, 0, -1)) holds the insertion point
// (-100, 200), the rotation -90 degrees and the x scale -2: it lies there too. Tilted 30 degrees about the X axis
// (extrusion (0, -0.5, c), c = cos 30; its plane's axes x (1, 0, 0), y (0, c, 0.5)) and placed at (100, 200) of its
// plane, the same figure lies in plan at (x, c y): y from 200 c = 173.205 to 207 c = 179.267 (the circle, a
// tilted circle, still reaches x 99 and 101).
TEST_F(CutWindowTest, ThePlanViewPlacesAReferenceWhereItLiesInItsPlane) {
  const double c = std::sqrt(3.0) / 2.0;
  const struct {
    const char* what;
    InfoPoint at;
    double xScale;
    double rotation;
    InfoPoint extrusion;  // none: (0, 0, 0)
    double low[2];
    double high[2];
  } rows[] = {
      {"in plan", {100, 200, 0}, 2, std::numbers::pi / 2, {0, 0, 0}, {99, 200}, {101, 207}},
      {"seen from below", {-100, 200, 0}, -2, -std::numbers::pi / 2, {0, 0, -1}, {99, 200}, {101, 207}},
      {"tilted", {100, 200, 0}, 2, std::numbers::pi / 2, {0, -0.5, c}, {99, 200 * c}, {101, 207 * c}},
  };
  const int mode = 1;
  const double origin[3] = {10.0, 0.0, 0.0};
  const double from[3] = {10.0, 0.0, 0.0};
  const double to[3] = {11.0, 0.0, 0.0};
  const double centre[3] = {13.0, 0.0, 0.0};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    CountingCutDlg& dialog = Open({1.0});
    blockTable.clear();
    blockTable.emplace_back(BuildResbufs(&mode, 5020, "BLOCK", 2, "PIPE", 10, origin, 0));
    blockTable.emplace_back(BuildResbufs(&mode, 5020, "LINE", 8, "0", 10, from, 11, to, 0));
    blockTable.emplace_back(BuildResbufs(&mode, 5020, "CIRCLE", 8, "0", 10, centre, 40, 0.5, 0));
    blockTable.emplace_back(BuildResbufs(&mode, 5020, "ENDBLK", 0));
    ResbufChain reference(MakeInsertChain("PIPE", "KAN", row.at, row.xScale, 2.0, 2.0, row.rotation));
    if (row.extrusion.x != 0 || row.extrusion.y != 0 || row.extrusion.z != 0) {
      resbuf_16* last = reference.get();
      while (last->next != nullptr) last = last->next;
      last->next = ResbufNewPoint(210, row.extrusion);
    }
    const auto [low, high] = PlanExtents(dialog, reference.get());
    EXPECT_NEAR(low.x, row.low[0], 1e-9);
    EXPECT_NEAR(low.y, row.low[1], 1e-9);
    EXPECT_NEAR(high.x, row.high[0], 1e-9);
    EXPECT_NEAR(high.y, row.high[1], 1e-9);
  }
}

}  // namespace

namespace {

TEST_F(CutWindowTest, ThePreviewsCursorsAndMenuAreInTheModulesResources) {
  Open({1.0});
  HINSTANCE resources = AfxGetResourceHandle();
  for (int id : {1013, 1014, 1015}) EXPECT_NE(LoadCursorA(resources, MAKEINTRESOURCEA(id)), nullptr) << id;
  HMENU menu = LoadMenuA(resources, MAKEINTRESOURCEA(1022));
  ASSERT_NE(menu, nullptr);
  HMENU popup = GetSubMenu(menu, 0);
  ASSERT_NE(popup, nullptr);
  const UINT commands[] = {CQorCutDlg::kMouseNoneCommand, CQorCutDlg::kMousePanCommand,
                           CQorCutDlg::kMouseZoomCommand, CQorCutDlg::kMouseTurnCommand, 0,
                           CQorCutDlg::kStandardViewCommand};
  ASSERT_EQ(GetMenuItemCount(popup), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(GetMenuItemID(popup, i), commands[i] == 0 ? 0u : commands[i]) << i;
  DestroyMenu(menu);
}

}  // namespace

namespace {

TEST_F(CutWindowTest, ThePreviewNamesEachSymbolAfterItsRowAndAFlaggedCircleCarriesTheLabel) {
  CountingCutDlg& dialog = Open({3.0, 2.0});
  const double pi = std::numbers::pi;
  for (int i = 0; i < 2; ++i) {
    CutItem& item = *dialog.items.At(i);
    const double length = i == 0 ? 3000.0 : 2000.0;
    item.definition = PackedChain(CircleSymbol(length, length / 2, 50.0).get());
    item.definitionConnectors = {Symbol('A', {0, 0, 0}, pi), Symbol('B', {length, 0, 0}, 0.0)};
    item.entryLetter = 'B';
    item.slope = 0.0;
  }
  dialog.items.At(1)->typeFlags = 0x20;
  Tick(CPage3::kOrientation0, false);
  Tick(CPage3::kOrientation1, true);
  dialog.CQorCutDlg::BuildPreview(1, 0);
  GLScene* scene = dialog.page1()->preview().GetScene();
  std::vector<std::string> parts;
  for (std::int32_t i = 0; i < scene->GetEntityCount(); ++i) {
    const GLEntity* entity = scene->GetEntity(i);
    if (const auto* name = dynamic_cast<const GLName*>(entity)) {
      parts.push_back(std::to_string(name->GetName()));
    } else if (dynamic_cast<const GLCircle*>(entity) != nullptr) {
      parts.push_back("circle");
    } else if (dynamic_cast<const GLText*>(entity) == nullptr) {
      parts.push_back("line");
    }
  }
  // Each entity follows its part name; the DEFPOINTS line is left out.
  EXPECT_EQ(parts, (std::vector<std::string>{"1", "line", "1", "circle", "2", "line", "2", "circle"}));
  const CutItem& plain = *dialog.items.At(0);
  const CutItem& flagged = *dialog.items.At(1);
  EXPECT_NEAR(plain.labelAnchorX, 1500.0, 1e-9) << "the middle of the item";
  EXPECT_NEAR(plain.labelHeight, -100.0, 1e-9);
  EXPECT_NEAR(flagged.labelAnchorX, 4000.0, 1e-9) << "the circle's centre";
  EXPECT_NEAR(flagged.labelHeight, -70.0, 1e-9) << "20 under the circle of radius 50";
}

}  // namespace

namespace {

TEST_F(CutWindowTest, ThePreviewSetUpShowsTheFixedEndsOnTheOptionsPage) {
  CountingCutDlg& dialog = Open({1.0, 2.0});
  dialog.items.At(0)->fixedLow = true;
  struct Row {
    const char* name;
    bool startBox, endBox;
  };
  // Whatever the boxes showed, they show the items afterwards.
  const Row rows[] = {{"both boxes unticked", false, false}, {"both ticked", true, true}};
  for (const Row& row : rows) {
    Options().Check(CPage3::kStartFixed, row.startBox);
    Options().Check(CPage3::kEndFixed, row.endBox);
    dialog.CQorCutDlg::SetUpPreview();
    EXPECT_TRUE(Options().Checked(CPage3::kStartFixed)) << row.name << ": the first item's start is fixed";
    EXPECT_FALSE(Options().Checked(CPage3::kEndFixed)) << row.name << ": the last item's end is not";
  }
}

}  // namespace
