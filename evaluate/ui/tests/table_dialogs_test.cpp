// The sort, sum-row and project-data dialogs run modally by scripts over a small fixture table: what they show,
// what OK writes, what Cancel leaves, their registry histories and their help.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../engine/tests/library_resources.h"
#include "evaluate/sort.h"
#include "evaluate/ui/project_data_dlg.h"
#include "evaluate/ui/sum_row_dlg.h"
#include "evaluate/ui/table_sort_dlg.h"
#include "mfc/afxwin.h"
#include "mfc/app.h"
#include "page_owner.h"
#include "settings/reg_key_helper.h"
#include "support/profile_folder.h"
#include "support/window_cleanup.h"
#include "win/message_queue.h"
#include "win/registry.h"
#include "win/ui_driver.h"
#include "win/ui_script.h"

namespace qor::evaluate::ui {
namespace {

// Shared by the evaluation, the sum-row dialogs and the tests' own registry keys. They must agree,
// because a test finds a dialog's history by opening the subkey named after the dialog's class
// below this path.
constexpr const char* kRegistryPath = "Software\\Norvel\\Velmor lt\\Evaluate\\";

// A plain copy of one sort level, so that expected levels can be written as a braced list. Type 0
// is ascending and 1 descending.
struct Level {
  unsigned int id;
  int type;
  bool operator==(const Level&) const = default;
};

// Reads the levels in their stored order, so comparing the result checks their sequence as well as
// their content.
std::vector<Level> Levels(const CQvDatTable& table) {
  std::vector<Level> levels;
  for (int i = 0; i < table.m_sort.GetSortCount(); ++i) {
    levels.push_back({table.m_sort.GetSort(i)->m_columnID, table.m_sort.GetSort(i)->m_sortType});
  }
  return levels;
}

// The help callback's calls.
struct HelpCall {
  int help;
  int type;
  bool operator==(const HelpCall&) const = default;
};
// The help callback is a plain function without a context argument, so it reaches the running
// test's list through this pointer, which SetUp sets and TearDown clears.
std::vector<HelpCall>* g_helpCalls = nullptr;
// Needs g_helpCalls to be set, which holds only between SetUp and TearDown.
void RecordHelp(HWND, QvDatTableType::QvTabHelp help, QvDatTableType::QvItemsEvaluateType type) {
  g_helpCalls->push_back({help, type});
}

// Supplies one evaluation and a three-column table to the modal dialogs. Column IDs run from 1 to
// 3 while GetColumn counts from 0, so GetColumn(0) is Length with ID 1. scoped_ refers to driver_
// and must stay declared after it.
class TableDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table_.AddColumn(test::FixtureColumn(1, "Length", QvDatTableType::cellReal));
    table_.AddColumn(test::FixtureColumn(2, "Name", QvDatTableType::cellText));
    table_.AddColumn(test::FixtureColumn(3, "Count", QvDatTableType::cellInt));
    g_helpCalls = &helpCalls_;
  }
  // CallBackHelp is static and would outlast the test. It is cleared here, not in the test body,
  // so that a failed assertion cannot leave it pointing at a recorder whose list is gone.
  void TearDown() override {
    CQvDatItemsEvaluate::CallBackHelp = nullptr;
    g_helpCalls = nullptr;
    qor::test::DestroyAllWindows();
    AfxDeleteTempMaps();
  }
  // Steps queue up behind those not yet used, so one text can serve several dialogs as long as
  // they open in the same order.
  void Script(const char* text) {
    std::string error;
    ASSERT_TRUE(driver_.AppendScript(text, &error)) << error;
  }
  std::string Transcript() const { return driver_.TranscriptText(); }

  qor::test::ScopedProfileFolder profile_;
  CWinApp app_{"Velmor"};
  qor::evaluate::test::LibraryResources resources_;
  qor::win::ScriptedDriver driver_;
  qor::win::ScopedUiDriver scoped_{driver_};
  CQvDatItemsEvaluate evaluate_{QvDatTableType::evalRooms, "R", kRegistryPath, "", "C:\\Tabs\\", "", ""};
  CQvDatTable table_{"Pipes"};
  std::vector<HelpCall> helpCalls_;
};

// ---- sort ----

TEST_F(TableDialogsTest, NoLevelsShowEmptyRowsAndOKAddsNone) {
  Script("dialog 14032\nclick IDOK\n");
  CTableSortDlg dialog(&evaluate_, &table_, nullptr);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(Levels(table_).empty());
}

// Row 1 starts with ID 99, which no column has, and row 2 with Name descending. The script puts
// Length in row 2 (14106) and Count descending in row 4 (14112 and 14114). On OK the empty rows 1
// and 3 are skipped and the others close up, giving {1, 1} and {3, 1}.
TEST_F(TableDialogsTest, FilledRowsBecomeLevelsInRowOrder) {
  table_.m_sort.AddSortItem(std::make_unique<CQvDatSortItem>(99, CQvDatSortItem::sortDescending));  // column gone
  table_.m_sort.AddSortItem(std::make_unique<CQvDatSortItem>(2, CQvDatSortItem::sortDescending));
  Script(
      "dialog 14032\n"
      "select 14106 Length\n"  // over the level of Name
      "select 14112 Count\n"
      "click 14114\n"  // row 4 descending
      "click IDOK\n");
  CTableSortDlg dialog(&evaluate_, &table_, nullptr);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(Levels(table_), (std::vector<Level>{{1, 1}, {3, 1}}))
      << "the gone column's row stays empty; row 2 keeps Name's direction";
}

// The dialog's own m_descending is read after it has closed, which shows that the ascending level
// had been loaded into row 1 and that Cancel did not disturb it.
TEST_F(TableDialogsTest, SortRowsShowTheLevelsAndCancelKeepsThem) {
  table_.m_sort.AddSortItem(std::make_unique<CQvDatSortItem>(2, CQvDatSortItem::sortAscending));
  Script("dialog 14032\nclick IDCANCEL\n");
  CTableSortDlg dialog(&evaluate_, &table_, nullptr);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.m_descending[0], 0);
  EXPECT_EQ(Levels(table_), (std::vector<Level>{{2, 0}}));
}

// ---- sum row ----

TEST_F(TableDialogsTest, SumRowCancelLeavesTheColumn) {
  CQvDatTableColumn& length = *table_.GetColumn(0);
  length.m_caption = "Length\nof pipe";
  length.m_sumRowLabel = "Total";
  // ID 3 is the Count column. The click in the script would move it from the shown list to the
  // group-by list, so both lists are checked after Cancel.
  length.m_sumShown = {3};
  Script(
      "dialog 14005\n"
      "click 14025 30 30\n"  // row Count, list column 1 box: grouped by
      "set 14004 Everything\n"
      "click IDCANCEL\n");
  // The constructor gets only the parent. Registry path, table and edited column are set as fields
  // and must be in place before DoModal.
  CSumRowDlg dialog(nullptr);
  dialog.m_registryPath = kRegistryPath;
  dialog.m_table = &table_;
  dialog.m_column = &length;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // The raw string looks for a backslash followed by n, while the check after it uses a real line
  // break. Together they show that the title stands on one line of the transcript.
  EXPECT_NE(Transcript().find(R"(dialog 14005 "Sum table - Length\nof pipe")"), std::string::npos) << Transcript();
  EXPECT_EQ(Transcript().find("\nof pipe"), std::string::npos) << "the caption's line break escaped";
  EXPECT_EQ(length.m_sumShown, std::vector<unsigned int>{3});
  EXPECT_TRUE(length.m_sumGroupBy.empty());
  EXPECT_EQ(length.m_sumRowLabel, "Total");
}

TEST_F(TableDialogsTest, SumRowOKWritesTheListsTheLabelAndItsHistory) {
  CQvDatTableColumn& length = *table_.GetColumn(0);
  CSumRowDlg dialog(nullptr);
  dialog.m_registryPath = kRegistryPath;
  dialog.m_table = &table_;
  dialog.m_column = &length;
  // The number 14004 is the label box inside this dialog; after the word "dialog" in other scripts
  // it is the project-data dialog.
  Script("dialog 14005\nset 14004 \"Sum of pipes\"\nclick IDOK\n");
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(length.m_sumRowLabel, "Sum of pipes");
  RegKeyHelper keys(kRegistryPath, HKEY_CURRENT_USER, RegKeyHelper::kAsGiven);
  ASSERT_TRUE(keys.Open("CSumRowDlg"));
  DWORD count = 0;
  ASSERT_TRUE(keys.ReadDword("ComboSumRowCount", &count));
  // One entry is expected because each test starts from its own profile, so no history of another
  // test is counted.
  EXPECT_EQ(count, 1u);
  std::string text;
  ASSERT_TRUE(keys.ReadString("ComboSumRow0", text, 256));
  EXPECT_EQ(text, "Sum of pipes");
}

// The same two dialog objects run before and after the callback is set, so the callback must be
// looked up at the click and not when the dialog is built. Without one, the help button does
// nothing and the dialog stays open for the Cancel that follows.
TEST_F(TableDialogsTest, HelpGoesToTheTableModuleWhenItListens) {
  Script("dialog 14005\nclick 9\nclick IDCANCEL\ndialog 14004\nclick 9\nclick IDCANCEL\n");
  CSumRowDlg sum(nullptr);
  sum.m_registryPath = kRegistryPath;
  sum.m_table = &table_;
  sum.m_column = table_.GetColumn(0);
  EXPECT_EQ(sum.DoModal(), IDCANCEL);
  CCprojectDataDlg data(nullptr);
  data.m_evaluate = &evaluate_;
  EXPECT_EQ(data.DoModal(), IDCANCEL);
  EXPECT_TRUE(helpCalls_.empty()) << "no callback, no help";

  CQvDatItemsEvaluate::CallBackHelp = &RecordHelp;
  Script("dialog 14005\nclick 9\nclick IDCANCEL\ndialog 14004\nclick 9\nclick IDCANCEL\n");
  EXPECT_EQ(sum.DoModal(), IDCANCEL);
  EXPECT_EQ(data.DoModal(), IDCANCEL);
  // The sum-row dialog reports help 3 with type 0, while the project-data dialog reports help 1
  // with its evaluation's type.
  EXPECT_EQ(helpCalls_, (std::vector<HelpCall>{{3, 0}, {1, QvDatTableType::evalRooms}}));
}

// The history boxes show the stored values as they are: an empty row does not take the first entry, and a label
// that begins a longer entry is kept and listed beside it.
TEST_F(TableDialogsTest, StoredTextsAreShownAndKeptExactlyBesideLongerHistoryEntries) {
  RegKeyHelper keys(kRegistryPath, HKEY_CURRENT_USER, RegKeyHelper::kAsGiven);
  ASSERT_TRUE(keys.Open("CCprojectDataDlg"));
  // Each history is stored as a count and numbered entries. The two seeded ones cover both cases:
  // ComboNameLeft2 belongs to a row that is empty, ComboValLeft1 to a row whose value "Off" is the
  // beginning of "Offices".
  for (const char* name : {"ComboNameLeft2", "ComboValLeft1"}) {
    EXPECT_TRUE(keys.WriteDword((std::string(name) + "Count").c_str(), 1));
    EXPECT_TRUE(keys.WriteString((std::string(name) + "0").c_str(), "Offices"));
  }
  // The helper holds one subkey at a time here: it is closed before the other dialog's key is
  // opened and before a dialog runs.
  keys.Close();
  ASSERT_TRUE(keys.Open("CSumRowDlg"));
  EXPECT_TRUE(keys.WriteDword("ComboSumRowCount", 1));
  EXPECT_TRUE(keys.WriteString("ComboSumRow0", "Sum of pipes"));
  keys.Close();

  evaluate_.m_projectDataLeft[0] = CQvDatProjectDataRow("Project", "Off");
  // OK without any edit writes back whatever the boxes show, so a box that had completed its text
  // from the history would change the evaluation.
  Script("dialog 14004\nclick IDOK\n");
  CCprojectDataDlg data(nullptr);
  data.m_evaluate = &evaluate_;
  ASSERT_EQ(data.DoModal(), IDOK);
  EXPECT_EQ(evaluate_.m_projectDataLeft[0].m_value, "Off") << "not Offices";
  EXPECT_EQ(evaluate_.m_projectDataLeft[1].m_name, "") << "an empty row stays empty";

  CQvDatTableColumn& length = *table_.GetColumn(0);
  length.m_sumRowLabel = "Sum";
  Script("dialog 14005\nclick IDOK\n");
  CSumRowDlg sum(nullptr);
  sum.m_registryPath = kRegistryPath;
  sum.m_table = &table_;
  sum.m_column = &length;
  ASSERT_EQ(sum.DoModal(), IDOK);
  EXPECT_EQ(length.m_sumRowLabel, "Sum");
  ASSERT_TRUE(keys.Open("CSumRowDlg"));
  DWORD count = 0;
  ASSERT_TRUE(keys.ReadDword("ComboSumRowCount", &count));
  // The history held one entry, "Sum of pipes". "Sum" is only its beginning and not equal to it,
  // so it counts as new and makes 2.
  EXPECT_EQ(count, 2u) << "Sum listed beside Sum of pipes";
  keys.Close();
}

// ---- project data ----

TEST_F(TableDialogsTest, ProjectDataRowsAndTheirTwentyHistories) {
  // The arrays count rows from 0 and the registry names from 1: m_projectDataLeft[0] belongs to
  // ComboNameLeft1 and m_projectDataRight[4] to ComboNameRight5.
  evaluate_.m_projectDataLeft[0] = CQvDatProjectDataRow("Project", "Offices");
  evaluate_.m_projectDataRight[4] = CQvDatProjectDataRow("Drawn by", "Ann");
  // One field is changed in each of the two rows, a value on the left and a name on the right. The
  // other field of each row must come back unchanged.
  Script(
      "dialog 14004\n"
      "set 14025 \"\"\n"        // left row 1's value emptied
      "set 14042 Checked\n"     // right row 5's name
      "click IDOK\n");
  CCprojectDataDlg dialog(nullptr);
  dialog.m_evaluate = &evaluate_;
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(evaluate_.m_projectDataLeft[0].m_name, "Project");
  EXPECT_EQ(evaluate_.m_projectDataLeft[0].m_value, "");
  EXPECT_EQ(evaluate_.m_projectDataRight[4].m_name, "Checked");
  EXPECT_EQ(evaluate_.m_projectDataRight[4].m_value, "Ann");

  RegKeyHelper keys(kRegistryPath, HKEY_CURRENT_USER, RegKeyHelper::kAsGiven);
  ASSERT_TRUE(keys.Open("CCprojectDataDlg"));
  struct Stored {
    const char* name;
    DWORD count;
    const char* first;
  };
  // The first four entries are the fields of the two rows used, and ComboNameLeft3 stands for an
  // untouched row. Left row 1 shows that a name is stored even when its value was emptied.
  const Stored stored[] = {{"ComboNameLeft1", 1, "Project"}, {"ComboValLeft1", 0, nullptr},
                           {"ComboNameRight5", 1, "Checked"}, {"ComboValRight5", 1, "Ann"},
                           {"ComboNameLeft3", 0, nullptr}};
  for (const Stored& s : stored) {
    // Starts at 99, which no case expects, so a read that leaves the variable alone cannot pass as
    // an empty history.
    DWORD count = 99;
    ASSERT_TRUE(keys.ReadDword((std::string(s.name) + "Count").c_str(), &count)) << s.name;
    EXPECT_EQ(count, s.count) << s.name << ": an empty text stays out of the history";
    if (s.first == nullptr) continue;
    std::string text;
    ASSERT_TRUE(keys.ReadString((std::string(s.name) + "0").c_str(), text, 256));
    EXPECT_EQ(text, s.first);
  }
  keys.Close();

  // A second dialog object has to fetch its history from the registry. It then accepts "Project"
  // again, which is already listed, so the count stays 1.
  Script("dialog 14004\nclick IDOK\n");
  CCprojectDataDlg again(nullptr);
  again.m_evaluate = &evaluate_;
  ASSERT_EQ(again.DoModal(), IDOK);
  ASSERT_TRUE(keys.Open("CCprojectDataDlg"));
  DWORD count = 0;
  ASSERT_TRUE(keys.ReadDword("ComboNameLeft1Count", &count));
  EXPECT_EQ(count, 1u) << "the history is loaded and the same text not added twice";
}

}  // namespace
}  // namespace qor::evaluate::ui
