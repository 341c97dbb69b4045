// The export-format, drawing-options and drawing-format pages, made by name as child windows of a small owner
// window that records what they post: what they show of an evaluation, what OnOK writes back, and which controls
// each export target leaves usable.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../engine/tests/library_resources.h"
#include "evaluate/ui/colour_box.h"
#include "evaluate/ui/page_format.h"
#include "evaluate/ui/page_format_dwg.h"
#include "evaluate/ui/page_format_dwg_and_exp.h"
#include "evaluate/ui/page_messages.h"
#include "evaluate/ui/page_option_dwg.h"
#include "page_owner.h"
#include "mfc/afxwin.h"
#include "mfc/app.h"
#include "mfc/dialog.h"
#include "resources/dialog_template.h"
#include "support/profile_folder.h"
#include "support/window_cleanup.h"
#include "win/control_button.h"
#include "win/control_combobox.h"
#include "win/input.h"
#include "win/message_queue.h"
#include "win/ui_driver.h"
#include "win/ui_script.h"
#include "win/window.h"

namespace qor::evaluate::ui {
namespace {

using qor::win::input::Click;
using qor::win::input::PressKey;
using qor::win::input::TypeText;
using Kind = QvDatTableType::QvTabExport;

std::string TextOf(const CWnd& page, int id) {
  CString text;
  page.GetDlgItemText(id, text);
  return text.GetString();
}

// A missing control fails the test and counts as disabled, so the helper does not go through a
// null pointer.
bool Enabled(const CWnd& page, int id) {
  const CWnd* control = page.GetDlgItem(id);
  EXPECT_NE(control, nullptr) << id;
  return control != nullptr && control->IsWindowEnabled();
}

// Reads the control's own WS_VISIBLE bit, because IsWindowVisible would also depend on the parent
// windows. A missing control counts as hidden, without a failure.
bool Visible(const CWnd& page, int id) {
  const CWnd* control = page.GetDlgItem(id);
  return control != nullptr && (control->GetStyle() & WS_VISIBLE) != 0;
}

class PageTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(owner_.Make()); }
  // The page objects go first, while their owner window and the evaluation they point to still
  // exist.
  void TearDown() override {
    pages_.clear();
    qor::test::DestroyAllWindows();
    AfxDeleteTempMaps();
  }

  // A page made by its class name, given the evaluation and the owner, its window a child of the owner.
  template <class Page>
  Page& Make(const char* className) {
    // CreateObject looks the class up by name and returns a base pointer. An unknown name or
    // another class ends as null after the cast, and the check names it.
    CObject* made = CRuntimeClass::CreateObject(className);
    auto* page = dynamic_cast<Page*>(made);
    EXPECT_NE(page, nullptr) << className;
    // The vector owns the page through a pointer, so references to earlier pages stay valid when a
    // test makes more.
    pages_.emplace_back(page);
    // The evaluation and the owner must be set before Create: the page shows its values while its
    // window is made, and a container hands its owner on to its halves there.
    page->m_evaluate = &evaluate_;
    page->m_owner = &owner_;
    EXPECT_TRUE(page->Create(&owner_));
    qor::win::PumpMessages();
    return *page;
  }
  // As the main dialog switches the target: controls read, the kind set, values shown.
  template <class Page>
  void Switch(Page& page, Kind kind) {
    // The controls are read before the kind changes, and shown again only after it, so a value on
    // display is not taken for one of the new target.
    page.UpdateData(TRUE);
    page.SetExportKind(kind);
    page.UpdateData(FALSE);
  }
  void Type(CWnd& page, int id, const char* text) {
    // The keys go to the window with the focus, so the box gets it first and is emptied, or the
    // new text would join the old. The entry is not confirmed: a test that wants it reported
    // presses Enter afterwards.
    page.GetDlgItem(id)->SetFocus();
    page.GetDlgItem(id)->SetWindowText("");
    ASSERT_TRUE(TypeText(text));
  }

  qor::test::ScopedProfileFolder profile_;
  CWinApp app_{"Velmor"};
  qor::evaluate::test::LibraryResources resources_;
  qor::win::ScriptedDriver driver_;
  qor::win::ScopedUiDriver scoped_{driver_};
  // One evaluation serves all pages of a test. It is declared before pages_, so it outlives the
  // pages that point to it.
  CQvDatItemsEvaluate evaluate_{QvDatTableType::evalBuildingServices, "V", "Software\\Norvel\\Velmor lt\\Evaluate\\",
                                "", "C:\\Tabs\\", "", ""};
  test::RecordingOwner owner_;
  std::vector<std::unique_ptr<CWnd>> pages_;
};

// ---- the export-format page ----

TEST_F(PageTest, FontSizesAreStoredAsTypedAndShownAsStored) {
  evaluate_.m_fonts.Title.m_size = 2;
  auto& page = Make<CPageFormat>("CPageFormat");
  EXPECT_EQ(page.m_sizeBoxes[0].GetCount(), 16);
  // A search by first letters would find 20 for the text 2; the box has to show the stored size
  // itself.
  EXPECT_EQ(TextOf(page, 14028), "2") << "a stored 2 is not the list's 20";
  Type(page, 14022, "10.5");
  // The comma must give the same 10.5 as the point.
  Type(page, 14025, "10,5");
  page.OnOK();
  EXPECT_DOUBLE_EQ(evaluate_.m_fonts.PageHeader.m_size, 10.5);
  EXPECT_DOUBLE_EQ(evaluate_.m_fonts.ProjectData.m_size, 10.5);
  // The title was not touched, and OnOK must write back the same 2.
  EXPECT_DOUBLE_EQ(evaluate_.m_fonts.Title.m_size, 2.0);
  page.LoadFromEvaluation();
  EXPECT_EQ(TextOf(page, 14022), "10.5");
  EXPECT_EQ(TextOf(page, 14028), "2");
  evaluate_.m_fonts.Content.m_size = 12;
  page.LoadFromEvaluation();
  // Box 3 belongs to the content font, and 12 is the fifth entry of its list.
  EXPECT_EQ(page.m_sizeBoxes[3].GetCurSel(), 4) << "a listed size selects its entry";
}

TEST_F(PageTest, TheSeparatorIsTheFirstCharacterOrAPointAndNeverADigit) {
  auto& page = Make<CPageFormat>("CPageFormat");
  struct Case {
    const char* typed;
    char stored;
  };
  // An empty box gives the point, and of ",;" only the first character counts. The comma case
  // stands last because the refusals below expect ',' to be kept.
  for (const Case& c : {Case{"", '.'}, Case{";", ';'}, Case{",;", ','}}) {
    page.SetDlgItemText(14076, c.typed);
    page.OnOK();
    EXPECT_EQ(evaluate_.m_decimalSeparator, c.stored) << c.typed;
    EXPECT_FALSE(page.m_numberRefused) << c.typed;
  }
  // A digit, a sign or a blank would make a number read as another (2.50 written 2050): refused, the separator kept.
  for (const char* refused : {"0", "5,", "-", "+", " ,"}) {
    // "5," is refused for its digit and " ," for its blank, although both contain a usable comma:
    // only the first character is judged.
    page.SetDlgItemText(14076, refused);
    page.OnOK();
    EXPECT_EQ(evaluate_.m_decimalSeparator, ',') << refused;
    EXPECT_TRUE(page.m_numberRefused) << refused;
  }
}

TEST_F(PageTest, FontRowsServeOnlyTheOfficeTargetsButAlwaysWrite) {
  auto& page = Make<CPageFormat>("CPageFormat");
  struct Case {
    Kind kind;
    bool enabled;
  };
  // A kind of -1 stands for no target and must leave the font rows disabled, like the text and
  // drawing targets.
  const Case cases[] = {{QvDatTableType::exportExcel, true},   {QvDatTableType::exportWord, true},
                        {QvDatTableType::exportText, false},   {QvDatTableType::exportDrawing, false},
                        {QvDatTableType::exportOpenOffice, true}, {static_cast<Kind>(-1), false}};
  for (const Case& c : cases) {
    page.SetExportKind(c.kind);
    for (int id : {14022, 14041, 14042, 14087, 14093}) EXPECT_EQ(Enabled(page, id), c.enabled) << c.kind << " " << id;
    // The separator and control 14112 do not depend on the target.
    EXPECT_TRUE(Enabled(page, 14076));
    EXPECT_TRUE(Enabled(page, 14112));
  }
  // The font rows are disabled for this target, yet OnOK still has to store the 14 and the bold
  // mark. Skipping disabled rows would lose sizes set earlier for an office target.
  page.SetExportKind(QvDatTableType::exportDrawing);
  page.SetDlgItemText(14040, "14");
  page.CheckDlgButton(14041, BST_CHECKED);
  page.OnOK();
  EXPECT_DOUBLE_EQ(evaluate_.m_fonts.ColumnName.m_size, 14.0);
  EXPECT_TRUE(evaluate_.m_fonts.ColumnName.m_bold);
}

TEST_F(PageTest, ALetterCaseOutsideTheListIsKeptUntilTheUserPicks) {
  // 5 has no entry in the list of four, so nothing is selected. OnOK must then leave the stored
  // value alone instead of writing the -1 of an empty selection.
  evaluate_.m_charCaseType = static_cast<QvDatTableType::QvCharCaseType>(5);
  auto& page = Make<CPageFormat>("CPageFormat");
  EXPECT_EQ(page.m_caseBox.GetCount(), 4);
  EXPECT_EQ(page.m_caseBox.GetCurSel(), -1);
  page.OnOK();
  EXPECT_EQ(evaluate_.m_charCaseType, 5);
  page.m_caseBox.SetFocus();
  ASSERT_TRUE(PressKey(VK_END));
  qor::win::PumpMessages();
  // Exactly one message: filling the box when the page was made must not count as a change.
  EXPECT_EQ(owner_.Messages(), std::vector<UINT>{WM_EVAL_CHANGED});
  page.OnOK();
  // End picked the last of the four entries.
  EXPECT_EQ(evaluate_.m_charCaseType, QvDatTableType::caseUpper);
}

TEST_F(PageTest, FormatChangesAreToldToTheOwner) {
  auto& page = Make<CPageFormat>("CPageFormat");
  ASSERT_TRUE(Click(page.GetDlgItem(14024)->m_hWnd, qor::win::input::CenterOf(page.GetDlgItem(14024)->m_hWnd)));
  qor::win::PumpMessages();
  // The member is refreshed before the owner is told, so an owner reacting to the message finds
  // the new state in the page.
  EXPECT_EQ(page.m_italic[0], 1) << "read before the message";
  Type(page, 14022, "9");
  ASSERT_TRUE(PressKey(VK_RETURN));
  qor::win::PumpMessages();
  // One message comes from the click and one from Enter; typing the digit alone adds none.
  EXPECT_EQ(owner_.Messages(), (std::vector<UINT>{WM_EVAL_CHANGED, WM_EVAL_CHANGED}));
  EXPECT_DOUBLE_EQ(evaluate_.m_fonts.PageHeader.m_size, 10.0) << "the evaluation changes only in OnOK";
}

// ---- the drawing-options page ----

// A custom sheet size is a width, the letter x and a height, each a number as the other boxes take it (a decimal comma
// too); anything else is refused with a message naming the field, and the old size is kept.
TEST_F(PageTest, ACustomSheetSizeIsTwoNumbersSplitByAnX) {
  // A paper format of 0 is the custom sheet, whose width and height are shown in one box.
  evaluate_.m_dwgOptions.m_paperFormat = 0;
  evaluate_.m_dwgOptions.m_paperWidth = 100;
  evaluate_.m_dwgOptions.m_paperHeight = 200;
  evaluate_.m_messageTitle = "Evaluation";
  auto& page = Make<CPageOptionDwg>("CPageOptionDwg");
  EXPECT_EQ(TextOf(page, 14035), "100x200");
  struct Case {
    const char* typed;
    double width;
    double height;
  };
  // Refused rows carry the old 100 and 200 as their result. They lack the x or one side, hold a
  // letter where a number is due, or, as 1e400, exceed what a double can hold.
  const Case cases[] = {{"420x297", 420, 297}, {"420X297", 420, 297}, {"2,5x3", 2.5, 3},  {"420", 100, 200},
                        {"x297", 100, 200},    {"420x", 100, 200},    {"ax297", 100, 200}, {"1e400x3", 100, 200}};
  for (const Case& c : cases) {
    // An accepted row has changed the stored size, so the start values are set again and loaded
    // before the next text.
    evaluate_.m_dwgOptions.m_paperWidth = 100;
    evaluate_.m_dwgOptions.m_paperHeight = 200;
    page.LoadFromEvaluation();
    page.SetDlgItemText(14035, c.typed);
    const std::size_t shown = driver_.MessageBoxes().size();
    page.OnOK();
    EXPECT_DOUBLE_EQ(evaluate_.m_dwgOptions.m_paperWidth, c.width) << c.typed;
    EXPECT_DOUBLE_EQ(evaluate_.m_dwgOptions.m_paperHeight, c.height) << c.typed;
    // This works because no accepted row has a width of 100; a new row must keep to that.
    const bool refused = c.width == 100;
    EXPECT_EQ(page.m_numberRefused, refused) << c.typed;
    // Exactly one message for a refusal, none for an accepted size.
    ASSERT_EQ(driver_.MessageBoxes().size(), shown + (refused ? 1 : 0)) << c.typed;
    if (!refused) continue;
    EXPECT_EQ(driver_.MessageBoxes().back().text,
              std::string("Custom sheet size: \"") + c.typed +
                  "\" is not a width and a height. The field keeps its size; type them as 420x297.");
    EXPECT_EQ(TextOf(page, 14035), "100x200") << "the box shows the size kept";
  }
}

TEST_F(PageTest, ACustomSizeIsRoundedToWholeMillimetres) {
  evaluate_.m_dwgOptions.m_paperFormat = 0;
  evaluate_.m_dwgOptions.m_paperWidth = 210.6;
  evaluate_.m_dwgOptions.m_paperHeight = 297.2;
  auto& page = Make<CPageOptionDwg>("CPageOptionDwg");
  // Rounding happens when the size is shown: 210.6 becomes 211 and 297.2 becomes 297. OnOK then
  // reads that text back, so the stored size is rounded although nobody typed. A typed 2,5x3 is
  // still stored as 2.5 by 3.
  EXPECT_EQ(TextOf(page, 14035), "211x297");
  page.OnOK();
  EXPECT_DOUBLE_EQ(evaluate_.m_dwgOptions.m_paperWidth, 211);
  EXPECT_DOUBLE_EQ(evaluate_.m_dwgOptions.m_paperHeight, 297);
}

TEST_F(PageTest, AStandardSheetSetsItsSize) {
  evaluate_.m_dwgOptions.m_paperFormat = 0;
  auto& page = Make<CPageOptionDwg>("CPageOptionDwg");
  // The sheet controls work only for targets that use them, so a drawing target is set before the
  // box is tested.
  page.SetExportKind(QvDatTableType::exportDrawing);
  EXPECT_TRUE(Enabled(page, 14035));
  ASSERT_TRUE(Click(page.GetDlgItem(14032)->m_hWnd, qor::win::input::CenterOf(page.GetDlgItem(14032)->m_hWnd)));
  qor::win::PumpMessages();
  // Picking the sheet fills in its size and closes the box to typing, so the size cannot drift
  // away from the chosen format.
  EXPECT_EQ(TextOf(page, 14035), "400x297");
  EXPECT_FALSE(Enabled(page, 14035));
  EXPECT_EQ(owner_.Messages(), std::vector<UINT>{WM_EVAL_CHANGED});
  page.OnOK();
  // The format is stored together with its size.
  EXPECT_EQ(evaluate_.m_dwgOptions.m_paperFormat, 3);
  EXPECT_DOUBLE_EQ(evaluate_.m_dwgOptions.m_paperWidth, 400);
}

TEST_F(PageTest, TheLeastRowHeightIsTwoTenths) {
  auto& page = Make<CPageOptionDwg>("CPageOptionDwg");
  // 0.1 lies below the limit and is raised to 0.2; 0.2 is the limit itself and must pass
  // unchanged.
  for (const char* typed : {"0.1", "0.2"}) {
    page.SetDlgItemText(14077, typed);
    page.OnOK();
    EXPECT_DOUBLE_EQ(evaluate_.m_dwgNumberD, 0.2) << typed;
    // The box still holds the typed text, and showing the values again replaces it with the number
    // in force.
    page.UpdateData(FALSE);
    EXPECT_EQ(TextOf(page, 14077), "0.2");
  }
}

TEST_F(PageTest, EachTargetKeepsItsOwnNumber) {
  auto& page = Make<CPageOptionDwg>("CPageOptionDwg");
  Switch(page, QvDatTableType::exportExcel);
  EXPECT_EQ(TextOf(page, 14078), "50");
  EXPECT_EQ(TextOf(page, 14079), "Rows per sheet");
  Type(page, 14078, "60");
  // Enter reports the entry, and only then does the page take 60 as the number of the spreadsheet
  // targets.
  ASSERT_TRUE(PressKey(VK_RETURN));
  qor::win::PumpMessages();
  EXPECT_EQ(owner_.Messages(), std::vector<UINT>{WM_EVAL_CHANGED});
  Switch(page, QvDatTableType::exportDrawing);
  EXPECT_EQ(TextOf(page, 14078), "1");
  EXPECT_EQ(TextOf(page, 14079), "Scale");
  Switch(page, QvDatTableType::exportWord);
  // Word has no number of its own, so the box shows 1 under a neutral label.
  EXPECT_EQ(TextOf(page, 14078), "1");
  EXPECT_EQ(TextOf(page, 14079), "Value");
  // OpenOffice shares the number with Excel, so the 60 confirmed there comes back.
  Switch(page, QvDatTableType::exportOpenOffice);
  EXPECT_EQ(TextOf(page, 14078), "60") << "confirmed with Enter, kept across the switches";
  // Switch reads the controls before changing the kind, yet the 70 must not be taken, because its
  // entry was never reported with Enter. B stays 60 and A stays 1.
  Type(page, 14078, "70");  // not confirmed
  Switch(page, QvDatTableType::exportDrawing);
  page.OnOK();
  EXPECT_DOUBLE_EQ(evaluate_.m_dwgNumberB, 60);
  EXPECT_DOUBLE_EQ(evaluate_.m_dwgNumberA, 1);
}

TEST_F(PageTest, TheWordChoiceStoredIsKept) {
  // Both values are tried because a page that always wrote one of them would pass with the other.
  for (int stored : {0, 1}) {
    evaluate_.m_dwgSwitch = stored;
    auto& page = Make<CPageOptionDwg>("CPageOptionDwg");
    page.OnOK();
    EXPECT_EQ(evaluate_.m_dwgSwitch, stored);
  }
}

TEST_F(PageTest, ThePartOfAllLinesIsForOnlyWithoutTheOthers) {
  auto& page = Make<CPageOptionDwg>("CPageOptionDwg");
  page.SetExportKind(QvDatTableType::exportDrawing);
  EXPECT_FALSE(Enabled(page, 14049)) << "the fixture's parts are all drawn";
  // CheckDlgButton sends no click, so the page does not notice these changes. The marks have to be
  // read with UpdateData and the target set again before the enabling follows them.
  for (int id : {14028, 14029, 14043, 14045}) page.CheckDlgButton(id, BST_UNCHECKED);
  page.UpdateData(TRUE);
  page.SetExportKind(QvDatTableType::exportDrawing);
  EXPECT_TRUE(Enabled(page, 14049));
  // With the four others off, one click turns a single part on and must disable the control for
  // all lines together with 14050 and 14026. The second click turns it off again. So one part is
  // enough to block it, and the loop ends each round where it began.
  for (int id : {14028, 14029, 14043, 14045}) {
    ASSERT_TRUE(Click(page.GetDlgItem(id)->m_hWnd, qor::win::input::CenterOf(page.GetDlgItem(id)->m_hWnd)));
    qor::win::PumpMessages();
    EXPECT_FALSE(Enabled(page, 14049)) << id;
    EXPECT_FALSE(Enabled(page, 14050));
    EXPECT_FALSE(Enabled(page, 14026));
    ASSERT_TRUE(Click(page.GetDlgItem(id)->m_hWnd, qor::win::input::CenterOf(page.GetDlgItem(id)->m_hWnd)));
    qor::win::PumpMessages();
    EXPECT_TRUE(Enabled(page, 14049)) << id;
  }
}

TEST_F(PageTest, LineWeightsAndColoursOfTheLineParts) {
  evaluate_.m_dwgOptions.m_parts[6].m_lineWeight = 7;   // not in the list
  evaluate_.m_dwgOptions.m_parts[7].m_lineWeight = 211;
  evaluate_.m_dwgOptions.m_parts[8].m_color = 12;
  auto& page = Make<CPageOptionDwg>("CPageOptionDwg");
  ASSERT_EQ(page.m_weightBoxes[0].GetCount(), 27);
  CString text;
  page.m_weightBoxes[0].GetLBText(3, text);
  // The weights are stored in hundredths of a millimetre, so the 211 set above is the last entry,
  // "2.11 mm".
  EXPECT_EQ(text, "0.00 mm");
  page.m_weightBoxes[0].GetLBText(26, text);
  EXPECT_EQ(text, "2.11 mm");
  // Box 0 belongs to part 6, whose weight of 7 has no entry. The box stays without a selection,
  // and OnOK must keep the 7.
  EXPECT_EQ(page.m_weightBoxes[0].GetCurSel(), -1);
  EXPECT_EQ(page.m_weightBoxes[1].GetCurSel(), 26);
  CComboBoxEx& colours = page.m_colourBoxes[2];
  // Colour 12 is not among the nine entries the box starts with, so it is added as the tenth and
  // selected.
  ASSERT_EQ(colours.GetCount(), 10);
  colours.GetLBText(9, text);
  EXPECT_EQ(text, "Colour 12");
  EXPECT_EQ(colours.GetCurSel(), 9);
  page.LoadFromEvaluation();
  // Loading again must find the entry added before, or the list would grow with each load.
  EXPECT_EQ(colours.GetCount(), 10) << "added once";
  page.OnOK();
  EXPECT_EQ(evaluate_.m_dwgOptions.m_parts[6].m_lineWeight, 7);
  EXPECT_EQ(evaluate_.m_dwgOptions.m_parts[7].m_lineWeight, 211);
  EXPECT_EQ(evaluate_.m_dwgOptions.m_parts[8].m_color, 12);
  EXPECT_EQ(evaluate_.m_dwgOptions.m_parts[9].m_color, 256);
}

TEST_F(PageTest, AnotherColourIsAskedForAndACancelRestoresTheChoice) {
  evaluate_.m_dwgOptions.m_parts[6].m_color = 3;
  auto& page = Make<CPageOptionDwg>("CPageOptionDwg");
  // The answers are used up front to back, so the number left over tells how often the page asked.
  std::vector<int> answers = {-1, 12, 12};  // -1: cancel
  // On a cancel the colour variable has already been overwritten with -1. The page must therefore
  // restore its old choice from the false result and not rely on the variable.
  page.m_askOtherColour = [&](CWnd* parent, int& colour) {
    EXPECT_EQ(parent, &page);
    colour = answers.front();
    answers.erase(answers.begin());
    return colour >= 0;
  };
  CComboBoxEx& box = page.m_colourBoxes[0];
  // End selects the last entry, which at first is the one for another colour.
  auto chooseOther = [&] {
    box.SetFocus();
    ASSERT_TRUE(PressKey(VK_END));
    qor::win::PumpMessages();
  };
  chooseOther();
  EXPECT_EQ(GetSelectedColour(box), 3) << "cancelled";
  chooseOther();
  EXPECT_EQ(GetSelectedColour(box), 12);
  // The new colour goes behind the other-colour entry, making ten entries.
  EXPECT_EQ(box.GetCount(), 10);
  box.SetFocus();
  // Home moves the selection away first, so that the following End is a real change.
  ASSERT_TRUE(PressKey(VK_HOME));
  chooseOther();  // the other-colour entry is no longer last: End picks 12 itself
  EXPECT_EQ(GetSelectedColour(box), 12);
  // Three answers were prepared and two used, so the last End did not ask.
  EXPECT_EQ(answers.size(), 1u);
  page.OnOK();
  EXPECT_EQ(evaluate_.m_dwgOptions.m_parts[6].m_color, 12);
  // Four selections were made, with the cancelled one among them, and four messages were posted.
  EXPECT_EQ(owner_.posted.size(), 4u);
}

TEST_F(PageTest, ExportTargetsEnableTheirControls) {
  // These settings meet the conditions some controls depend on: version 2005 for the table style,
  // the flag for number C, the custom sheet for its size, and parts 6 to 9 unused for part 10. A
  // '-' in the table below is thus due to the target.
  evaluate_.m_cadVersion = 2005;
  evaluate_.m_dwgFlag = true;
  evaluate_.m_dwgOptions.m_paperFormat = 0;
  for (int part = 6; part <= 9; ++part) evaluate_.m_dwgOptions.m_parts[part].m_use = false;
  auto& page = Make<CPageOptionDwg>("CPageOptionDwg");
  // Controls: Word choice, the number, the flag, number C, number D, part 6, part 10, switch A, the sheet size,
  // value A, the table-style button.
  const int ids[] = {14081, 14078, 14109, 14083, 14077, 14028, 14049, 14027, 14035, 14036, 14098};
  struct Case {
    int kind;
    const char* enabled;  // one letter per control of `ids`
  };
  // The signs follow the order of `ids`. Target 1 leaves only the first control, the Word choice.
  // Target 6 enables the number, the flag, switch A, the sheet size, value A and the table-style
  // button. Kind 9 switches the last six controls off and leaves the first five as they were,
  // which is why they show '+'.
  const Case cases[] = {
      {0, "-+++-------"}, {1, "+----------"}, {2, "-----------"}, {3, "-----------"}, {4, "-++-++++++-"},
      {5, "-----------"}, {6, "-++----++++"}, {7, "-+++-------"}, {9, "+++++------"},  // 9: no target
  };
  for (const Case& c : cases) {
    // Every control enabled first, so that what a target leaves alone shows.
    for (int id : ids) page.GetDlgItem(id)->EnableWindow(TRUE);
    page.SetExportKind(static_cast<Kind>(c.kind));
    std::string seen;
    for (int id : ids) seen += Enabled(page, id) ? '+' : '-';
    EXPECT_EQ(seen, c.enabled) << "target " << c.kind;
  }
  // The mark is changed without a click, so UpdateData has to bring it into the page before the
  // target is set again.
  page.CheckDlgButton(14109, BST_UNCHECKED);
  page.UpdateData(TRUE);
  page.SetExportKind(QvDatTableType::exportExcel);
  EXPECT_FALSE(Enabled(page, 14083)) << "number C follows the flag";
}

TEST_F(PageTest, TheTableStyleNeedsTheTableObjectTargetAndVersion2005) {
  // 2004 and 2005 are the values on both sides of the limit.
  for (int version : {2004, 2005}) {
    evaluate_.m_cadVersion = version;
    auto& page = Make<CPageOptionDwg>("CPageOptionDwg");
    page.SetExportKind(QvDatTableType::exportDrawingMode4);
    EXPECT_EQ(Enabled(page, 14098), version == 2005) << version;
    EXPECT_EQ(Enabled(page, 14099), version == 2005);
    if (version == 2004) page.DestroyWindow();  // out of the way of the next page's button
  }
  // The last page made is the one for 2005, where the button is enabled and can be clicked.
  auto& page = dynamic_cast<CPageOptionDwg&>(*pages_.back());
  ASSERT_TRUE(Click(page.GetDlgItem(14098)->m_hWnd, qor::win::input::CenterOf(page.GetDlgItem(14098)->m_hWnd)));
  qor::win::PumpMessages();
  // The button posts its own message and no change message, since pressing it alters no value.
  EXPECT_EQ(owner_.Messages(), std::vector<UINT>{WM_EVAL_TABLE_STYLE});
}

// ---- the drawing-format page and the container ----

TEST_F(PageTest, HeightsAreShownWithThreeDecimalsAndTakeADecimalComma) {
  evaluate_.m_dwgOptions.m_parts[0].m_height = 2.5;
  auto& page = Make<CPageFormatDwg>("CPageFormatDwg");
  // A height is padded to three decimals while the width factor is shown as short as it is.
  EXPECT_EQ(TextOf(page, 14042), "2.500");
  EXPECT_EQ(TextOf(page, 14051), "0.8");
  // The second box takes its value from the list, the third from typed text; OnOK must read both
  // ways.
  page.m_heightBoxes[1].SetCurSel(12);  // "12.0"
  page.SetDlgItemText(14044, "2,5");
  page.SetDlgItemText(14051, "0,75");
  page.OnOK();
  // This box was not touched, so its own text "2.500" must read back as 2.5.
  EXPECT_DOUBLE_EQ(evaluate_.m_dwgOptions.m_parts[0].m_height, 2.5);
  EXPECT_DOUBLE_EQ(evaluate_.m_dwgOptions.m_parts[1].m_height, 12.0);
  EXPECT_DOUBLE_EQ(evaluate_.m_dwgOptions.m_parts[2].m_height, 2.5) << "a comma as the item data take it";
  EXPECT_DOUBLE_EQ(evaluate_.m_dwgOptions.m_factor, 0.75);
  EXPECT_FALSE(page.m_numberRefused);
  EXPECT_TRUE(driver_.MessageBoxes().empty());
}

// ---- every number box of the three pages ----

// A decimal comma is read as the item data are read; what is no number, or no number a field can hold, is refused
// with a message that names the field (its label as the page shows it) and the text; the stored value stays, and the
// box shows it again.
TEST_F(PageTest, EveryNumberBoxTakesADecimalCommaAndRefusesWhatIsNoNumber) {
  evaluate_.m_messageTitle = "Evaluation";
  // The three pages exist side by side and share one evaluation, and each round tests a single box
  // of one of them.
  auto& format = Make<CPageFormat>("CPageFormat");
  auto& drawing = Make<CPageFormatDwg>("CPageFormatDwg");
  auto& options = Make<CPageOptionDwg>("CPageOptionDwg");
  CQvDatOptionTabDwg& dwg = evaluate_.m_dwgOptions;
  struct Box {
    CPropertyPage* page;
    int id;
    const char* field;
    double* value;
    const char* shown;  // the stored 3 as the box shows it
  };
  // The field names are the labels the messages must quote. Only the heights show the stored 3 as
  // "3.000".
  const Box boxes[] = {
      {&format, 14022, "Page header size", &evaluate_.m_fonts.PageHeader.m_size, "3"},
      {&format, 14040, "Column names size", &evaluate_.m_fonts.ColumnName.m_size, "3"},
      {&drawing, 14042, "Page header height", &dwg.m_parts[0].m_height, "3.000"},
      {&drawing, 14050, "Total height", &dwg.m_parts[5].m_height, "3.000"},
      {&drawing, 14051, "Width factor", &dwg.m_factor, "3"},
      {&options, 14036, "First", &dwg.m_valueA, "3"},
      {&options, 14037, "Next", &dwg.m_valueB, "3"},
      {&options, 14038, "Gap", &dwg.m_valueC, "3"},
      {&options, 14083, "Rows", &evaluate_.m_dwgNumberC, "3"},
      {&options, 14077, "Row height", &evaluate_.m_dwgNumberD, "3"},
  };
  const auto load = [&] {
    format.LoadFromEvaluation();
    drawing.LoadFromEvaluation();
    options.LoadFromEvaluation();
  };
  // m_numberRefused is not part of the common base class, so the page's real type has to be found
  // first. The last cast is to a reference and throws for a page of any fourth type.
  const auto ok = [](CPropertyPage& page) {
    page.OnOK();
    if (auto* p = dynamic_cast<CPageFormat*>(&page)) return p->m_numberRefused;
    if (auto* p = dynamic_cast<CPageFormatDwg*>(&page)) return p->m_numberRefused;
    return dynamic_cast<CPageOptionDwg&>(page).m_numberRefused;
  };
  const std::string notANumber = "\" is not a number. The field keeps its value; type a number such as 2.5 or 2,5.";
  const std::string tooLarge = "\" is too large a number. The field keeps its value; type a smaller number.";
  // Ten boxes with seven texts each make 70 rounds. Both 3 and 2.5 lie above the least row height
  // of 0.2, so that limit does not disturb the results.
  for (const Box& box : boxes) {
    for (const char* typed : {"2,5", " 2.5 ", "abc", "x,y", "2.5.1", "", "1e400"}) {
      SCOPED_TRACE(std::string(box.field) + " given \"" + typed + "\"");
      *box.value = 3;
      // All three pages are loaded again so that no text from an earlier round remains in a box.
      load();
      box.page->SetDlgItemText(box.id, typed);
      const std::size_t shown = driver_.MessageBoxes().size();
      const bool refused = ok(*box.page);
      // Of the texts only "2,5" and " 2.5 " are numbers. Looking for a "2" finds them and also
      // "2.5.1", which is excluded by name. Blanks around a number do no harm, while an empty box
      // is refused.
      const bool number = std::string(typed).find("2") != std::string::npos && std::string(typed) != "2.5.1";
      EXPECT_DOUBLE_EQ(*box.value, number ? 2.5 : 3);
      EXPECT_EQ(refused, !number);
      ASSERT_EQ(driver_.MessageBoxes().size(), shown + (number ? 0 : 1));
      if (number) continue;
      const qor::win::MessageBoxRecord& message = driver_.MessageBoxes().back();
      EXPECT_EQ(message.caption, "Evaluation");
      // 1e400 is written as a number but overflows a double, so it gets the message about its
      // size, not the one about its form.
      EXPECT_EQ(message.text, std::string(box.field) + ": \"" + typed +
                                  (std::string(typed) == "1e400" ? tooLarge : notANumber));
      EXPECT_EQ(TextOf(*box.page, box.id), box.shown) << "the box shows the value kept";
    }
  }
}

// The number of the export target is read when its entry is reported (Enter, or leaving the box): a text that is no
// number is refused there, and the target keeps its number.
TEST_F(PageTest, TheTargetsNumberRefusesWhatIsNoNumberWhenItsEntryIsReported) {
  evaluate_.m_messageTitle = "Evaluation";
  auto& page = Make<CPageOptionDwg>("CPageOptionDwg");
  Switch(page, QvDatTableType::exportExcel);
  Type(page, 14078, "6,5");
  // Enter stores 6.5 as the target's number, and that is the value the refused "abc" must fall
  // back to.
  ASSERT_TRUE(PressKey(VK_RETURN));
  qor::win::PumpMessages();
  Type(page, 14078, "abc");
  ASSERT_TRUE(PressKey(VK_RETURN));
  qor::win::PumpMessages();
  ASSERT_EQ(driver_.MessageBoxes().size(), 1u);
  // The message takes the field's name from the label of the current target, "Rows per sheet" for
  // Excel.
  EXPECT_EQ(driver_.MessageBoxes()[0].text,
            "Rows per sheet: \"abc\" is not a number. The field keeps its value; type a number such as 2.5 or 2,5.");
  EXPECT_EQ(TextOf(page, 14078), "6.5");
  // OnOK after the refusal must store the last accepted number.
  page.OnOK();
  EXPECT_DOUBLE_EQ(evaluate_.m_dwgNumberB, 6.5);
}

TEST_F(PageTest, TheLoadedSwitchIsKeptByOK) {
  for (int stored : {0, 1}) {
    evaluate_.m_dwgOptions.m_switchC = stored;
    auto& page = Make<CPageFormatDwg>("CPageFormatDwg");
    // The stored 0 belongs to radio button 14108 and 1 to 14109. Trying both shows that OK writes
    // the loaded choice and not a fixed one.
    EXPECT_EQ(page.IsDlgButtonChecked(stored == 0 ? 14108 : 14109), BST_CHECKED);
    page.OnOK();
    EXPECT_EQ(evaluate_.m_dwgOptions.m_switchC, stored);
  }
}

TEST_F(PageTest, TheContainerPlacesTheHalvesSideBySideAndForwards) {
  evaluate_.m_cadVersion = 2005;
  auto& page = Make<CPageFormatDwgAndExp>("CPageFormatDwgAndExp");
  CPageFormatDwg& left = *page.m_pageDwg;
  CPageFormat& right = *page.m_pageFormat;
  ASSERT_NE(left.m_hWnd, nullptr);
  ASSERT_NE(right.m_hWnd, nullptr);
  EXPECT_EQ(left.GetParent(), &page);
  CRect leftClient;
  left.GetClientRect(&leftClient);
  CRect place;
  right.GetWindowRect(&place);
  page.ScreenToClient(&place);
  // The right half starts exactly where the left one ends, measured in the container's own
  // coordinates.
  EXPECT_EQ(place.left, leftClient.Width());
  EXPECT_EQ(place.top, 0);

  struct Case {
    Kind kind;
    bool heights;      // heights, colours and factor of the left half
    bool switchShown;  // the switch shown, the table-style button hidden
    bool tableStyle;   // the table-style button enabled
    const char* label;
    bool fonts;  // the right half's font rows
  };
  // The plain drawing shows the switch and uses the text heights. The table-object target hides
  // the switch and enables the style button in its place. Excel uses neither, but it is the one
  // here that needs the fonts of the right half.
  const Case cases[] = {
      {QvDatTableType::exportDrawing, true, true, false, "Texts of the drawn table", false},
      {QvDatTableType::exportDrawingMode4, false, false, true, "Table style:", false},
      {QvDatTableType::exportExcel, false, false, false, "Table style:", true},
  };
  for (const Case& c : cases) {
    // Only the container is told the target; what the halves show proves that it passes the kind
    // on to both.
    page.SetExportKind(c.kind);
    for (int id : {14042, 14041, 14051, 14087}) EXPECT_EQ(Enabled(left, id), c.heights) << c.kind << " " << id;
    EXPECT_EQ(Visible(left, 14108), c.switchShown) << c.kind;
    EXPECT_EQ(Visible(left, 14107), c.switchShown);
    EXPECT_EQ(Visible(left, 14098), !c.switchShown);
    // While the switch is shown the button is hidden, so whether it is enabled does not matter
    // then.
    if (!c.switchShown) {
      EXPECT_EQ(Enabled(left, 14098), c.tableStyle) << c.kind;
    }
    EXPECT_EQ(TextOf(left, 14097), c.label);
    EXPECT_EQ(Enabled(right, 14022), c.fonts);
  }
  // The version is read again whenever a target is set, so the same target now leaves the button
  // disabled.
  evaluate_.m_cadVersion = 2004;
  page.SetExportKind(QvDatTableType::exportDrawingMode4);
  EXPECT_FALSE(Enabled(left, 14098));

  left.SetDlgItemText(14042, "5.0");
  right.SetDlgItemText(14022, "11");
  // One OnOK on the container must store the values of both halves.
  page.OnOK();
  EXPECT_DOUBLE_EQ(evaluate_.m_dwgOptions.m_parts[0].m_height, 5.0);
  EXPECT_DOUBLE_EQ(evaluate_.m_fonts.PageHeader.m_size, 11.0);
}

// The main dialog owns the container only; the halves learn their owner from it when the container's window is
// made, so that what the user changes on either half is marked and the table-style button heard.
TEST_F(PageTest, TheContainersHalvesReportToTheContainersOwner) {
  evaluate_.m_cadVersion = 2005;
  auto& page = Make<CPageFormatDwgAndExp>("CPageFormatDwgAndExp");
  CPageFormatDwg& left = *page.m_pageDwg;
  CPageFormat& right = *page.m_pageFormat;
  // The fixture gave the owner to the container alone, so these pointers can only have come from
  // it.
  EXPECT_EQ(left.m_owner, &owner_);
  EXPECT_EQ(right.m_owner, &owner_);
  struct Case {
    const char* change;
    std::function<void()> make;
    UINT posted;
  };
  // The changes are stored as functions so that each runs inside the loop, after the list of
  // messages has been cleared. Both halves are covered, as are the two kinds of message.
  const Case cases[] = {
      {"letter case picked", [&] { right.m_caseBox.SetFocus(); ASSERT_TRUE(PressKey(VK_END)); }, WM_EVAL_CHANGED},
      {"bold clicked",
       [&] { ASSERT_TRUE(Click(right.GetDlgItem(14023)->m_hWnd, qor::win::input::CenterOf(right.GetDlgItem(14023)->m_hWnd))); },
       WM_EVAL_CHANGED},
      {"text height entered", [&] { Type(left, 14042, "3.5"); ASSERT_TRUE(PressKey(VK_RETURN)); }, WM_EVAL_CHANGED},
      {"table-style button", [&] {
         // The style button is enabled only for this target with version 2005. Its click is sent
         // to the left half as a command, and the message must still reach the container's owner.
         page.SetExportKind(QvDatTableType::exportDrawingMode4);
         left.SendMessage(WM_COMMAND, MAKEWPARAM(14098, BN_CLICKED),
                          reinterpret_cast<LPARAM>(left.GetDlgItem(14098)->m_hWnd));
       }, WM_EVAL_TABLE_STYLE},
  };
  for (const Case& c : cases) {
    owner_.posted.clear();
    c.make();
    qor::win::PumpMessages();
    // Exactly one message is expected: a second would mean that the container reports a change its
    // half has already reported.
    EXPECT_EQ(owner_.Messages(), std::vector<UINT>{c.posted}) << c.change;
  }
}

}  // namespace
}  // namespace qor::evaluate::ui
