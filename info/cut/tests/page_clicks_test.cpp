// Clicks by pointer position on the settings window's four pages and the cut window's three: each click goes to the
// window under the pointer, as a person's does, and every control of each page takes the click made at its centre
// (a check box flips, a radio button is checked, a box takes the focus, a drop-down list drops and closes again).
// The colour lists (drop-down image combos given 120 dialog units of height above other controls) cover nothing.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "cut/cut_dlg.h"
#include "cut/cut_pages.h"
#include "cut/settings_dlg.h"
#include "info/module_context.h"
#include "settings_fixture.h"
#include "sewer_fixture.h"
#include "win/control_button.h"
#include "win/control_combobox.h"
#include "win/control_tab.h"
#include "win/input.h"

// A namespace of its own: the file is compiled in one batch with the window's other tests.
namespace page_clicks {

// What a control does with a click at its centre.
enum class Takes {
  kToggle,  // a check box: its state flips
  kCheck,   // a radio button: checked
  kFocus,   // a box: the keyboard focus goes into it
  kDrop,    // a drop-down list: the list drops; a second click on the field closes it
  kPress,   // a spin button (no buddy, no state): the click reaches it
};

struct ClickRow {
  int id;
  Takes takes;
};

bool IsSameOrInside(HWND window, HWND found) { return found == window || IsChild(window, found) != FALSE; }

// Hit-testing lets a label (a static without SS_NOTIFY) or a group box through: it takes no clicks.
bool TakesClicks(HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  const LPARAM centre = MAKELPARAM(static_cast<WORD>((rect.left + rect.right) / 2),
                                   static_cast<WORD>((rect.top + rect.bottom) / 2));
  return SendMessageA(control, WM_NCHITTEST, 0, centre) != HTTRANSPARENT;
}

POINT CentreOf(HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  ScreenToClient(control, &centre);
  return centre;
}

std::string NameOf(int id) { return "control " + std::to_string(id); }

// Clicks each control of the table, in its order, at the centre of its window; each takes the click as its row says.
// Every control of the page that takes clicks is in the table.
void ExpectClicksTaken(HWND page, std::span<const ClickRow> rows) {
  std::set<int> listed;
  for (const ClickRow& row : rows) listed.insert(row.id);
  for (HWND control = GetWindow(page, GW_CHILD); control != nullptr; control = GetWindow(control, GW_HWNDNEXT)) {
    if (IsWindowVisible(control) && TakesClicks(control)) {
      EXPECT_TRUE(listed.count(GetDlgCtrlID(control)) == 1) << NameOf(GetDlgCtrlID(control)) << " is not clicked";
    }
  }
  for (const ClickRow& row : rows) {
    SCOPED_TRACE(NameOf(row.id));
    const HWND control = GetDlgItem(page, row.id);
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(IsWindowVisible(control));
    ASSERT_TRUE(IsWindowEnabled(control)) << "the table clicks its switches after what they disable";
    const LRESULT before = SendMessageA(control, BM_GETCHECK, 0, 0);
    POINT screen = CentreOf(control);
    ClientToScreen(control, &screen);
    EXPECT_TRUE(IsSameOrInside(control, WindowFromPoint(screen))) << "the pointer at its centre finds it";
    ASSERT_TRUE(qor::win::input::Click(control, CentreOf(control)));
    switch (row.takes) {
      case Takes::kToggle:
        EXPECT_NE(SendMessageA(control, BM_GETCHECK, 0, 0), before);
        break;
      case Takes::kCheck:
        EXPECT_EQ(SendMessageA(control, BM_GETCHECK, 0, 0), BST_CHECKED);
        break;
      case Takes::kFocus:
        EXPECT_TRUE(IsSameOrInside(control, GetFocus()));
        break;
      case Takes::kDrop:
        EXPECT_TRUE(SendMessageA(control, CB_GETDROPPEDSTATE, 0, 0));
        ASSERT_TRUE(qor::win::input::Click(control, CentreOf(control)));
        EXPECT_FALSE(SendMessageA(control, CB_GETDROPPEDSTATE, 0, 0));
        break;
      case Takes::kPress:
        break;
    }
  }
}

// Chooses the tab by a click on it.
void ClickTab(HWND tabs, int index) {
  RECT item{};
  ASSERT_TRUE(SendMessageA(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
  ASSERT_TRUE(qor::win::input::Click(tabs, {(item.left + item.right) / 2, (item.top + item.bottom) / 2}));
  ASSERT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), index);
}

// ---- The settings window ----------------------------------------------------------------------------------------

class SettingsPageClicksTest : public cut_test::SettingsTest {
 protected:
  SettingsPageClicksTest() {
    // Every switch on, so that what it enables can be clicked before it.
    WriteIni("[DESC]\r\nNUM_BUBBLE=1\r\nBUBBLE_BRANCH=1\r\nUSE_FIXED_LINE=1\r\nZLEVEL=3\r\n"
             "[2LIN]\r\nEMPTY_XDATA=1\r\n");
    dialog_ = std::make_unique<CQorSetDlg>();
    EXPECT_TRUE(dialog_->Create(2000, nullptr));
    dialog_->ShowWindow(SW_SHOW);
  }
  ~SettingsPageClicksTest() override {
    if (dialog_->m_hWnd != nullptr) dialog_->DestroyWindow();
  }
  HWND Tabs() const { return dialog_->GetDlgItem(5001)->m_hWnd; }

  std::unique_ptr<CQorSetDlg> dialog_;
};

TEST_F(SettingsPageClicksTest, TheDescriptionsPage) {
  // The colour list 1033 lies over 2005 to 5016; the switches come after what they enable.
  const ClickRow rows[] = {
      {3001, Takes::kFocus},  {3002, Takes::kFocus},  {3003, Takes::kFocus},  {3005, Takes::kFocus},
      {3006, Takes::kFocus},  {3008, Takes::kFocus},  {3009, Takes::kFocus},  {3011, Takes::kFocus},
      {3012, Takes::kFocus},  {3015, Takes::kFocus},  {1033, Takes::kDrop},   {2005, Takes::kFocus},
      {2006, Takes::kFocus},  {5014, Takes::kToggle}, {1039, Takes::kFocus},  {1037, Takes::kToggle},
      {1036, Takes::kFocus},  {1002, Takes::kCheck},  {1001, Takes::kCheck},  {1026, Takes::kFocus},
      {1041, Takes::kToggle}, {1040, Takes::kFocus},  {1030, Takes::kFocus},  {1031, Takes::kPress},
      {1029, Takes::kToggle}, {1034, Takes::kFocus},  {1038, Takes::kPress},  {5009, Takes::kToggle},
      {5010, Takes::kToggle}, {5016, Takes::kToggle}, {5011, Takes::kToggle}, {5012, Takes::kToggle},
  };
  ExpectClicksTaken(dialog_->descriptions()->m_hWnd, rows);
  EXPECT_EQ(dialog_->descriptions()->IsDlgButtonChecked(1001), BST_CHECKED);
  EXPECT_EQ(dialog_->descriptions()->IsDlgButtonChecked(1002), BST_UNCHECKED);
}

TEST_F(SettingsPageClicksTest, TheQuantitiesLinesAndViewPages) {
  ClickTab(Tabs(), 1);
  const ClickRow quantities[] = {
      {3001, Takes::kFocus}, {3005, Takes::kFocus}, {3007, Takes::kFocus}, {3009, Takes::kFocus}};
  ExpectClicksTaken(dialog_->quantities()->m_hWnd, quantities);
  ClickTab(Tabs(), 2);
  // The colour list 1012 lies over the offset 3001 and the switch 5009.
  const ClickRow lines[] = {
      {1026, Takes::kFocus}, {1050, Takes::kCheck}, {1051, Takes::kCheck}, {1052, Takes::kCheck},
      {1503, Takes::kCheck}, {1012, Takes::kDrop},  {3001, Takes::kFocus}, {1008, Takes::kPress},
      {5009, Takes::kToggle},
  };
  ExpectClicksTaken(dialog_->lines()->m_hWnd, lines);
  ClickTab(Tabs(), 3);
  // Each list lies over the next and over the three switches.
  const ClickRow view[] = {{1013, Takes::kDrop},   {1012, Takes::kDrop},   {1034, Takes::kDrop},
                           {1036, Takes::kToggle}, {5009, Takes::kToggle}, {1037, Takes::kToggle}};
  ExpectClicksTaken(dialog_->view()->m_hWnd, view);
}

// ---- The cut window ---------------------------------------------------------------------------------------------

// The cut window with the preview and the drawing left out.
class QuietCutDlg : public CQorCutDlg {
 public:
  QuietCutDlg() : CQorCutDlg("KAN", nullptr) {}
  void SetUpPreview() override {}
  void BuildPreview(int, int) override {}
  int DrawProfile() override { return 0; }
};

class CutPageClicksTest : public cut_test::SettingsTest {
 protected:
  CutPageClicksTest() : savedCutKey_(theModuleContext.cutRegistryKey) {
    theModuleContext.cutRegistryKey = "Software\\Norvel\\Velmor lt\\QOR_Cut";
    WriteSet("[TAB_CUT_SPACE]\r\n0=5.0\r\n1=7.5\r\n");
    // Every switch on, so that what it enables can be clicked before it.
    WriteIni("[CUT]\r\nIS_TITLE=1\r\nIS_TAB=1\r\nIS_STANICENI=1\r\n");
    dialog_ = std::make_unique<QuietCutDlg>();
    cut_test::MakeStraightItems(dialog_->items, {3.0, 4.0, 5.0});
    EXPECT_TRUE(dialog_->Create(CQorCutDlg::kTemplate, nullptr));
    dialog_->ShowWindow(SW_SHOW);
  }
  ~CutPageClicksTest() override {
    if (dialog_->m_hWnd != nullptr) dialog_->DestroyWindow();
    dialog_.reset();
    theModuleContext.cutRegistryKey = savedCutKey_;
  }
  HWND Tabs() const { return dialog_->GetDlgItem(CQorCutDlg::kTabs)->m_hWnd; }

  std::unique_ptr<QuietCutDlg> dialog_;

 private:
  std::string savedCutKey_;
};

TEST_F(CutPageClicksTest, ThePreviewAndItemPages) {
  const ClickRow preview[] = {{CPage1::kPreview, Takes::kPress}, {CPage1::kRuler, Takes::kFocus},
                              {CPage1::kRulerShown, Takes::kToggle}, {CPage1::kPlan, Takes::kCheck},
                              {CPage1::kProfile, Takes::kCheck}};
  ExpectClicksTaken(dialog_->page1()->m_hWnd, preview);
  ClickTab(Tabs(), 1);
  const ClickRow items[] = {{CPage2::kList, Takes::kFocus}};
  ExpectClicksTaken(dialog_->page2()->m_hWnd, items);
}

TEST_F(CutPageClicksTest, TheOptionsPage) {
  ClickTab(Tabs(), 2);
  // The colour list 1012 lies over the orientation buttons 1001 and 1002.
  const ClickRow options[] = {
      {CPage3::kTitle, Takes::kFocus},          {CPage3::kTitleOn, Takes::kToggle},
      {CPage3::kSigns, Takes::kToggle},         {CPage3::kAltitude, Takes::kToggle},
      {CPage3::kLegend, Takes::kToggle},        {CPage3::kTableMaterial, Takes::kToggle},
      {CPage3::kTableLength, Takes::kToggle},   {CPage3::kTableSlope, Takes::kToggle},
      {CPage3::kExcavation, Takes::kToggle},    {CPage3::kPipeInvert, Takes::kToggle},
      {CPage3::kTerrain, Takes::kToggle},       {CPage3::kStationAll, Takes::kToggle},
      {CPage3::kStationSample, Takes::kDrop},   {CPage3::kStationSpin, Takes::kPress},
      {CPage3::kStation, Takes::kToggle},       {CPage3::kTable, Takes::kToggle},
      {CPage3::kTableSpace, Takes::kFocus},     {CPage3::kTablePrecision, Takes::kDrop},
      {CPage3::kRelative, Takes::kCheck},       {CPage3::kAbsolute, Takes::kCheck},
      {CPage3::kHeight1, Takes::kFocus},        {CPage3::kHeight2, Takes::kFocus},
      {CPage3::kBedding, Takes::kFocus},        {CPage3::kAbsoluteLevel, Takes::kFocus},
      {CPage3::kColour, Takes::kDrop},          {CPage3::kLayer, Takes::kFocus},
      {CPage3::kOrientation1, Takes::kCheck},   {CPage3::kOrientation0, Takes::kCheck},
      {CPage3::kStartFixed, Takes::kToggle},    {CPage3::kEndFixed, Takes::kToggle},
  };
  ExpectClicksTaken(dialog_->page3()->m_hWnd, options);
  EXPECT_FALSE(dialog_->page3()->Checked(CPage3::kOrientation1));
}

}  // namespace page_clicks
