// The table list page of the building-services evaluations, made by name as a child of a small owner window that
// records what it posts: the table chooser, the column bar, the switches per evaluation type and export target, and
// what OnOK writes with its histories.
#include "evaluate/ui/page_form.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../engine/tests/library_resources.h"
#include "evaluate/ui/page_messages.h"
#include "mfc/afxwin.h"
#include "mfc/app.h"
#include "mfc/dialog.h"
#include "page_owner.h"
#include "resources/dialog_template.h"
#include "settings/reg_key_helper.h"
#include "support/profile_folder.h"
#include "support/window_cleanup.h"
#include "win/message_queue.h"
#include "win/ui_driver.h"
#include "win/ui_script.h"
#include "win/window.h"

namespace qor::evaluate::ui {
namespace {

using Kind = QvDatTableType::QvTabExport;

// Makes a table that has three columns whatever enabledColumns says; the argument only decides how
// many of them, counted from id 1, are enabled. Table("Single", 0, 1) therefore holds three
// columns with only Length enabled.
std::unique_ptr<CQvDatTable> Table(const char* name, int kind, int enabledColumns) {
  auto table = std::make_unique<CQvDatTable>(name);
  table->m_tableKind = kind;
  const char* titles[] = {"Length", "Name", "Count"};
  for (unsigned int id = 1; id <= 3; ++id) {
    auto column = std::make_unique<CQvDatTableColumn>(id, 0);
    column->m_title = titles[id - 1];
    column->m_caption = titles[id - 1];
    column->m_enabled = static_cast<int>(id) <= enabledColumns;
    table->AddColumn(std::move(column));
  }
  return table;
}

// The page keeps plain pointers to evaluate_ and owner_, so page_ is declared last and destroyed
// first. A test adds its tables and sets its values before Make(), because the page shows what it
// finds when it is created.
class PageFormTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(owner_.Make()); }
  // The page goes while the evaluation and the owner still exist, then the windows that are left,
  // and last the temporary wrappers that GetDlgItem hands out, which MFC frees only in an idle
  // loop that does not run here.
  void TearDown() override {
    page_.reset();
    qor::test::DestroyAllWindows();
    AfxDeleteTempMaps();
  }
  CPageForm& Make() {
    CObject* made = CRuntimeClass::CreateObject("CPageForm");
    page_.reset(dynamic_cast<CPageForm*>(made));
    EXPECT_NE(page_, nullptr);
    // Both pointers are set before Create, so the evaluation is at hand while the window is being
    // initialised.
    page_->m_evaluate = &evaluate_;
    page_->m_owner = &owner_;
    EXPECT_TRUE(page_->Create(&owner_));
    // Messages posted during creation are delivered first and then dropped from the record, so a
    // test sees only the posts it causes itself.
    qor::win::PumpMessages();
    owner_.posted.clear();
    return *page_;
  }
  bool Enabled(int id) const { return page_->GetDlgItem(id)->IsWindowEnabled() != FALSE; }

  // Members are built from the top down and destroyed in reverse: the profile folder outlives
  // everything that uses the registry, and the driver outlives scoped_, which refers to it.
  qor::test::ScopedProfileFolder profile_;
  CWinApp app_{"Velmor"};
  qor::evaluate::test::LibraryResources resources_;
  qor::win::ScriptedDriver driver_;
  qor::win::ScopedUiDriver scoped_{driver_};
  CQvDatItemsEvaluate evaluate_{QvDatTableType::evalBuildingServices, "V", "Software\\Norvel\\Velmor lt\\Evaluate\\",
                                "", "C:\\Tabs\\", "", ""};
  test::RecordingOwner owner_;
  std::unique_ptr<CPageForm> page_;
};

TEST_F(PageFormTest, ADropReordersTheChosenTableOnlyWithMoreThanOneColumn) {
  evaluate_.AddTable(Table("Single", 0, 1));
  evaluate_.AddTable(Table("Pipes", 0, 3));
  auto& page = Make();
  ASSERT_EQ(page.ChosenTable(), evaluate_.GetTable(0));
  // The first table has three columns but one enabled, and that is too few: no message is posted
  // and the table is not marked as modified.
  page.SendMessage(kOrderChanged);
  qor::win::PumpMessages();
  EXPECT_TRUE(owner_.posted.empty());
  EXPECT_FALSE(evaluate_.GetTable(0)->m_templateModified);

  page.m_tableBox.SetCurSel(1);
  // SetCurSel sends no notification, so the CBN_SELCHANGE of a user's choice is sent by hand to
  // make the page switch tables.
  page.SendMessage(WM_COMMAND, MAKEWPARAM(14013, CBN_SELCHANGE), reinterpret_cast<LPARAM>(page.m_tableBox.m_hWnd));
  CQvDatTable& pipes = *evaluate_.GetTable(1);
  // The orders become 5, 7 and 9: the sequence is unchanged but has gaps, so the expected 0, 1, 2
  // proves that the renumbering ran even though no column moved.
  for (int i = 0; i < 3; ++i) pipes.GetColumn(i)->m_order = 5 + 2 * i;
  page.SendMessage(kOrderChanged);  // a drop at the old place
  qor::win::PumpMessages();
  // A single message is expected although the table choice was pumped too, so choosing a table
  // posts nothing.
  EXPECT_EQ(owner_.posted, (std::vector<test::Posted>{{WM_EVAL_CHANGED, 1}}));
  EXPECT_TRUE(pipes.m_templateModified);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pipes.GetColumn(i)->m_order, i) << "renumbered";
  CUIntArray order;
  page.m_bar.GetOrder(order);
  EXPECT_EQ(order.GetSize(), 3);
}

TEST_F(PageFormTest, SeparateEvaluationsChooseTheLastPlainTable) {
  struct Case {
    std::vector<int> kinds;
    int chosen;
  };
  // Kind 0 is the plain one. In the first case it stands at indices 1 and 3 and the later wins;
  // the second case has none, so the choice falls back to index 0.
  const Case cases[] = {{{1, 0, 2, 0, 1}, 3}, {{1, 2}, 0}};
  for (const Case& c : cases) {
    CQvDatItemsEvaluate separate(QvDatTableType::evalBuildingServicesSeparate, "V", evaluate_.m_registryPath.c_str(),
                                 "", "C:\\Tabs\\", "", "");
    int n = 0;
    for (int kind : c.kinds) separate.AddTable(Table(("T" + std::to_string(n++)).c_str(), kind, 3));
    separate.m_mergeDirectItems = true;
    page_.reset();
    CObject* made = CRuntimeClass::CreateObject("CPageForm");
    page_.reset(dynamic_cast<CPageForm*>(made));
    // Make() would bind the page to evaluate_, so the page is put together here by hand around the
    // local evaluation.
    page_->m_evaluate = &separate;
    page_->m_owner = &owner_;
    ASSERT_TRUE(page_->Create(&owner_));
    EXPECT_EQ(page_->ChosenTable(), separate.GetTable(c.chosen));
    for (int id : {14067, 14014, 14111}) EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_EQ(page_->IsDlgButtonChecked(14067), BST_CHECKED) << "its value stays";
    // The evaluation ends with this round while the page still points to it, so the window is
    // destroyed before that.
    page_->DestroyWindow();
  }
}

TEST_F(PageFormTest, ProfessionZNeverMergesDirectItemsApart) {
  evaluate_.AddTable(Table("Pipes", 0, 3));
  evaluate_.m_professionCode = "Z";
  // Set against the rule on purpose: the page must show the box unchecked for "Z", and OnOK must
  // write false over the stored true.
  evaluate_.m_mergeDirectItems = true;
  auto& page = Make();
  EXPECT_EQ(page.IsDlgButtonChecked(14067), BST_UNCHECKED);
  EXPECT_FALSE(Enabled(14067));
  page.OnOK();
  EXPECT_FALSE(evaluate_.m_mergeDirectItems);
}

TEST_F(PageFormTest, ExportTargetsEnableHeaderFooterAndProjectData) {
  evaluate_.AddTable(Table("Pipes", 0, 3));
  auto& page = Make();
  struct Case {
    int kind;
    bool headers;
    bool projectData;
  };
  // Kinds 0 and 7 enable neither group, 2 and 5 only the project data, and the other five both;
  // headers are never enabled without project data.
  const Case cases[] = {{0, false, false}, {7, false, false}, {2, false, true}, {5, false, true},
                        {1, true, true},   {3, true, true},   {4, true, true},  {6, true, true}, {9, true, true}};
  for (const Case& c : cases) {
    page.SetExportKind(static_cast<Kind>(c.kind));
    for (int id : {14010, 14011, 14006, 14009}) EXPECT_EQ(Enabled(id), c.headers) << c.kind << " " << id;
    for (int id : {14012, 14044}) EXPECT_EQ(Enabled(id), c.projectData) << c.kind << " " << id;
  }
}

TEST_F(PageFormTest, OKWritesTheTextsAndTheirHistories) {
  evaluate_.AddTable(Table("Pipes", 0, 3));
  evaluate_.m_pageHeader = "Plan";
  auto& page = Make();
  EXPECT_EQ(page.m_length, "0");
  // The decimal comma is accepted: "2,5" is read as 2.5, while the history below keeps the text as
  // typed.
  page.SetDlgItemText(14014, "2,5");
  page.SetDlgItemText(14011, "Page footer");
  // CheckDlgButton sends no click, so OnOK has to read the state from the box itself.
  page.CheckDlgButton(14009, BST_CHECKED);
  page.OnOK();
  EXPECT_DOUBLE_EQ(evaluate_.m_lenAdditionalPercent, 2.5);
  EXPECT_EQ(evaluate_.m_pageHeader, "Plan");
  EXPECT_EQ(evaluate_.m_pageFooter, "Page footer");
  EXPECT_TRUE(evaluate_.m_usePageFooter);

  RegKeyHelper keys(evaluate_.m_registryPath.c_str(), HKEY_CURRENT_USER, RegKeyHelper::kAsGiven);
  ASSERT_TRUE(keys.Open("CEvaluateMainDlg"));
  for (const auto& [name, first] : {std::pair{"ComboPageHeader", "Plan"}, std::pair{"ComboPageFooter", "Page footer"},
                                    std::pair{"ComboLenAdditional", "2,5"}}) {
    std::string text;
    // The value name is the name of the list plus an index, and the text just used is at 0, as in
    // "ComboPageHeader0".
    EXPECT_TRUE(keys.ReadString((std::string(name) + "0").c_str(), text, 256)) << name;
    EXPECT_EQ(text, first);
  }
  keys.Close();

  // A stored header that begins a longer history entry stays as it is.
  evaluate_.m_pageHeader = "Pla";
  // A combo box search by beginning, as CB_SELECTSTRING does it, would find "Plan" for "Pla" and
  // the longer text would be written back.
  page.LoadFromEvaluation();
  page.OnOK();
  EXPECT_EQ(evaluate_.m_pageHeader, "Pla");
}

// The additional length is a number box as those of the format pages: what is no number is refused with a message
// naming the field, the percentage stays and the box shows it again; the refused text joins no history.
TEST_F(PageFormTest, AnAdditionalLengthThatIsNoNumberIsRefusedAndTheOldOneKept) {
  evaluate_.AddTable(Table("Pipes", 0, 3));
  evaluate_.m_lenAdditionalPercent = 10.5;
  evaluate_.m_messageTitle = "Evaluation";
  auto& page = Make();
  // No digits at all, a comma between letters, and a well-formed number beyond the range of a
  // double, which ends near 1.8e308.
  for (const char* typed : {"abc", "x,y", "1e400"}) {
    SCOPED_TRACE(typed);
    page.SetDlgItemText(14014, typed);
    page.OnOK();
    EXPECT_TRUE(page.m_numberRefused);
    EXPECT_DOUBLE_EQ(evaluate_.m_lenAdditionalPercent, 10.5);
    ASSERT_FALSE(driver_.MessageBoxes().empty());
    // With start position 0, rfind matches only at the very beginning, so the reason after "is "
    // is left open.
    EXPECT_EQ(driver_.MessageBoxes().back().text.rfind(std::string("Additional length (%): \"") + typed + "\" is ", 0),
              0u)
        << driver_.MessageBoxes().back().text;
    CString shown;
    page.GetDlgItemText(14014, shown);
    EXPECT_STREQ(shown, "10.5");
  }
  EXPECT_EQ(driver_.MessageBoxes().size(), 3u);
  RegKeyHelper keys(evaluate_.m_registryPath.c_str(), HKEY_CURRENT_USER, RegKeyHelper::kAsGiven);
  ASSERT_TRUE(keys.Open("CEvaluateMainDlg"));
  // The history may hold fewer than three entries; reading stops at the first index that is
  // absent.
  for (int i = 0; i < 3; ++i) {
    std::string text;
    if (!keys.ReadString(("ComboLenAdditional" + std::to_string(i)).c_str(), text, 256)) break;
    EXPECT_EQ(text, "10.5");
  }
  keys.Close();
}

// Applying the page again and again keeps the additional length as typed, though a longer entry begins with it.
TEST_F(PageFormTest, ALengthThatBeginsALongerHistoryEntryIsKeptOverApplies) {
  evaluate_.AddTable(Table("Pipes", 0, 3));
  auto& page = Make();
  // Leaves "25" and "2" in the history, the second being the beginning of the first.
  for (const char* typed : {"25", "2"}) {
    page.SetDlgItemText(14014, typed);
    page.OnOK();
  }
  // Nothing is typed between these applies, so a search by beginning would show up as 25 instead
  // of 2.
  for (int apply = 0; apply < 2; ++apply) {
    page.OnOK();
    EXPECT_DOUBLE_EQ(evaluate_.m_lenAdditionalPercent, 2.0) << "apply " << apply;
  }
}

TEST_F(PageFormTest, ChecksAndTheDialogsAreToldToTheOwner) {
  evaluate_.AddTable(Table("Pipes", 0, 3));
  auto& page = Make();
  page.CheckDlgButton(14006, BST_CHECKED);
  page.SendMessage(WM_COMMAND, MAKEWPARAM(14006, BN_CLICKED), reinterpret_cast<LPARAM>(page.GetDlgItem(14006)->m_hWnd));
  EXPECT_EQ(page.m_usePageHeader, 1);
  EXPECT_FALSE(evaluate_.m_usePageHeader) << "only OnOK writes";
  std::string error;
  // The script answers dialogs in the order they open: the click on 14008 meets the cancelled
  // 14003, the click on 14012 the confirmed 14004.
  ASSERT_TRUE(driver_.AppendScript("dialog 14003\nclick IDCANCEL\ndialog 14004\nclick IDOK\n", &error)) << error;
  page.SendMessage(WM_COMMAND, MAKEWPARAM(14008, BN_CLICKED), reinterpret_cast<LPARAM>(page.GetDlgItem(14008)->m_hWnd));
  page.SendMessage(WM_COMMAND, MAKEWPARAM(14012, BN_CLICKED), reinterpret_cast<LPARAM>(page.GetDlgItem(14012)->m_hWnd));
  qor::win::PumpMessages();
  EXPECT_EQ(owner_.posted,
            (std::vector<test::Posted>{{WM_EVAL_CHANGED, 0}, {WM_EVAL_CHANGED, 1}, {WM_EVAL_CHANGED, 0}}));
}

}  // namespace
}  // namespace qor::evaluate::ui
