// The table manager page, made by name as a child of a small owner window: the rows of the running evaluation and
// the loaded ones, ticks and order reaching the evaluations, removing, moving, adding files and reloading the list
// kept in the registry, and what the page posts.
#include "evaluate/ui/page_tab_manager_room.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../engine/tests/library_resources.h"
#include "evaluate/table.h"
#include "evaluate/ui/page_messages.h"
#include "mfc/app.h"
#include "page_owner.h"
#include "support/profile_folder.h"
#include "support/temp_dir.h"
#include "support/window_cleanup.h"
#include "win/control_button.h"
#include "win/message_queue.h"
#include "win/ui_script.h"
#include "win/window.h"

namespace qor::evaluate::ui {
namespace {

using T = QvDatTableType;

constexpr const char* kRegistryPath = "Software\\Norvel\\Velmor lt\\Evaluate\\";
constexpr const char* kListPath = "Software\\Norvel\\Velmor lt\\EvaluateList\\";

// The items are empty, since the page shows only their number; the title differs from the name so
// that a cell tells which of the two it shows.
std::unique_ptr<CQvDatTable> TableOf(const char* name, int items) {
  auto table = std::make_unique<CQvDatTable>(name);
  table->m_title = std::string("title ") + name;
  for (int i = 0; i < items; ++i) table->AddItem(std::make_unique<CQvDatTableItem>());
  return table;
}

std::unique_ptr<CQvDatItemsEvaluate> Evaluation(T::QvItemsEvaluateType type, const char* profession = "V") {
  return std::make_unique<CQvDatItemsEvaluate>(type, profession, kRegistryPath, kListPath, "C:\\Tabs\\", "", "");
}

// The running evaluation is held by pointer so that a test can put another type, or none, in its
// place. That has to happen before Make(), which hands the page a plain pointer, and before
// AddLoaded(), which fills the evaluation's own collection.
class PageTabManagerRoomTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(owner_.Make()); }
  // The page is destroyed before the windows and wrappers left over, and before evaluate_ and
  // owner_, which it points to.
  void TearDown() override {
    page_.reset();
    qor::test::DestroyAllWindows();
    AfxDeleteTempMaps();
  }
  // The running evaluation with two loaded ones, "a.itab" and "b.itab".
  void AddLoaded() {
    // In the collection "a.itab" has index 0 and "b.itab" index 1, but their rows are 1 and 2,
    // because row 0 belongs to the running evaluation. The collection takes ownership, so the name
    // and the table are set before the move.
    for (const char* file : {"a.itab", "b.itab"}) {
      auto loaded = Evaluation(evaluate_->m_type);
      loaded->AddTable(TableOf(file, 1));
      loaded->m_fileName = file;
      evaluate_->m_tabManager.AddItemsEvaluate(std::move(loaded));
    }
  }
  // Posts made during creation stay in the record here, so that a test can check there were none;
  // tests interested only in later posts clear it themselves.
  CPageTabManagerRoom& Make() {
    page_.reset(dynamic_cast<CPageTabManagerRoom*>(CRuntimeClass::CreateObject("CPageTabManagerRoom")));
    EXPECT_NE(page_, nullptr);
    page_->m_evaluate = evaluate_.get();
    page_->m_owner = &owner_;
    EXPECT_TRUE(page_->Create(&owner_));
    qor::win::PumpMessages();
    return *page_;
  }
  // Sends the notification straight to the page and bypasses the button. A check box or radio
  // button does not change its state this way, so tests set the state first. The pump then
  // delivers the page's posts to the owner.
  void Click(int id) {
    page_->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(page_->GetDlgItem(id)->m_hWnd));
    qor::win::PumpMessages();
  }
  // The row alone selected, as a click does.
  void SelectRow(int row) {
    // Setting the state of one row leaves the others selected, so they are cleared first.
    for (int other = 0; other < page_->m_list.GetItemCount(); ++other)
      page_->m_list.SetItemState(other, 0, LVIS_SELECTED | LVIS_FOCUSED);
    page_->m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    qor::win::PumpMessages();
  }
  // The file column of every row, from the top.
  std::vector<std::string> Files() const {
    // The running evaluation has no file name, which is why the expected lists begin with an empty
    // string.
    std::vector<std::string> files;
    for (int row = 0; row < page_->m_list.GetItemCount(); ++row)
      files.emplace_back(page_->m_list.GetItemText(row, 2).GetString());
    return files;
  }
  std::string Cell(int row, int column) const { return page_->m_list.GetItemText(row, column).GetString(); }
  bool Enabled(int id) const { return page_->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
  // Saves an evaluation of the running one's type into the folder; its path.
  std::string SaveFile(const char* name, const char* profession = "V") {
    auto file = Evaluation(evaluate_->m_type, profession);
    file->AddTable(TableOf(name, 2));
    // Joined with "/", the form in which the page later shows a file picked from this folder.
    const std::string path = folder_.path() + "/" + name;
    EXPECT_TRUE(file->SaveObj(path.c_str()));
    return path;
  }

  // The registry folder comes first and the page last, so that in the reverse order of destruction
  // the page goes before the evaluation, the owner and the profile.
  qor::test::ScopedProfileFolder profile_;
  qor::test::TempDir folder_;
  CWinApp app_{"Velmor"};
  qor::evaluate::test::LibraryResources resources_;
  qor::win::ScriptedDriver driver_;
  qor::win::ScopedUiDriver scoped_{driver_};
  std::unique_ptr<CQvDatItemsEvaluate> evaluate_ = Evaluation(T::evalBuildingServices);
  test::RecordingOwner owner_;
  std::unique_ptr<CPageTabManagerRoom> page_;
};

// Message and wParam are both compared, and the vectors also fix the number and order of the
// posts.
const test::Posted kChanged{WM_EVAL_CHANGED, 1};
const test::Posted kTablesChanged{WM_EVAL_TABLES_CHANGED, 0};

TEST_F(PageTabManagerRoomTest, RowsShowTheTablesOfEachEvaluation) {
  evaluate_->AddTable(TableOf("1", 3));
  evaluate_->AddTable(TableOf("2", 5));
  AddLoaded();
  // Index 1 of the collection is row 2, whose tick must therefore be off from the start.
  evaluate_->m_tabManager.GetItemsEvaluate(1)->m_included = false;
  auto& page = Make();
  EXPECT_TRUE(owner_.posted.empty()) << "the initial ticks are no change";
  EXPECT_EQ(Cell(0, 1), "title 1 | title 2");
  EXPECT_EQ(Cell(0, 4), "3 | 5");
  EXPECT_EQ(Files(), (std::vector<std::string>{"", "a.itab", "b.itab"}));
  EXPECT_TRUE(page.m_list.GetCheck(0));
  EXPECT_FALSE(page.m_list.GetCheck(2));
  EXPECT_FALSE(page.GetDlgItem(14058)->IsWindowVisible()) << "the name box stays hidden";
  CString join;
  page.GetDlgItemText(14050, join);
  EXPECT_EQ(join, "Join the tables");
  EXPECT_TRUE(Enabled(14049));
  EXPECT_EQ(page.m_list.GetColumnWidth(0), page.m_list.GetStringWidth("Use") + 15);

  // Replaces the joined titles in the row of the running evaluation without touching its tables.
  page.SetOwnerRowTitle("Ducts");
  EXPECT_EQ(Cell(0, 1), "Ducts");
}

TEST_F(PageTabManagerRoomTest, ARoomEvaluationShowsItsFirstTitleAndTotal) {
  evaluate_ = Evaluation(T::evalRooms);
  auto rooms = TableOf("Rooms", 2);  // a room item counts by its parts
  for (int i = 0; i < 2; ++i) {
    // Two rooms with two parts each make the expected total 4, where counting the items alone
    // would give 2.
    for (int part = 0; part < 2; ++part) rooms->GetItem(i)->AddSubItem(std::make_unique<CQvDatTableItem>());
  }
  evaluate_->AddTable(std::move(rooms));
  Make();
  EXPECT_EQ(Cell(0, 1), "title Rooms");
  EXPECT_EQ(Cell(0, 4), "4");
}

TEST_F(PageTabManagerRoomTest, SeparateServicesCannotJoinOrSort) {
  evaluate_ = Evaluation(T::evalBuildingServicesSeparate);
  Make();
  // 14049 and 14050 are the two join choices, 14084 is the sort switch.
  EXPECT_FALSE(Enabled(14049));
  EXPECT_FALSE(Enabled(14050));
  EXPECT_FALSE(Enabled(14084));
}

TEST_F(PageTabManagerRoomTest, TheRunningEvaluationCannotBeRemoved) {
  AddLoaded();
  Make();
  SelectRow(0);
  // Cleared after the selection, so that only the remove button can be the source of a post.
  owner_.posted.clear();
  Click(14016);
  EXPECT_EQ(Files().size(), 3u);
  EXPECT_TRUE(owner_.posted.empty());

  SelectRow(1);
  Click(14016);
  EXPECT_EQ(Files(), (std::vector<std::string>{"", "b.itab"}));
  // The removal reaches the collection at once, without OnOK, and "b.itab" moves up from index 1
  // to 0.
  ASSERT_EQ(evaluate_->m_tabManager.GetItemsEvaluateCount(), 1);
  EXPECT_EQ(evaluate_->m_tabManager.GetItemsEvaluate(0)->m_fileName, "b.itab");
  EXPECT_EQ(owner_.posted, (std::vector<test::Posted>{kChanged}));
}

TEST_F(PageTabManagerRoomTest, MovesReachTheEvaluationsAsSequenceIndices) {
  AddLoaded();
  auto& page = Make();
  SelectRow(0);
  owner_.posted.clear();
  Click(14055);
  EXPECT_EQ(Files(), (std::vector<std::string>{"", "a.itab", "b.itab"})) << "the top row cannot move up";
  SelectRow(2);
  Click(14056);
  EXPECT_EQ(Files(), (std::vector<std::string>{"", "a.itab", "b.itab"})) << "the last row cannot move down";
  // The owner is told even when the row could not move: two clicks without effect give two posts.
  EXPECT_EQ(owner_.posted, (std::vector<test::Posted>{kChanged, kChanged}));

  // Row 2 is still selected after the refused move down, so this click takes "b.itab" to row 1.
  Click(14055);
  EXPECT_EQ(Files(), (std::vector<std::string>{"", "b.itab", "a.itab"}));
  EXPECT_EQ(page.m_list.GetItemState(1, LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED)) << "the moved row stays chosen";
  EXPECT_TRUE(page.m_list.GetCheck(2)) << "a moved row keeps its tick";
  EXPECT_EQ(evaluate_->m_tabManager.GetItemsEvaluate(0)->m_fileName, "a.itab") << "the collection keeps its order";

  page.OnOK();
  // OnOK writes the row plus one: the running evaluation in row 0 gets 1, "b.itab" in row 1 gets 2
  // and "a.itab" in row 2 gets 3. The collection itself is not reordered, so its index says
  // nothing about the order shown.
  EXPECT_EQ(evaluate_->m_indexSequenceTab, 1);
  EXPECT_EQ(evaluate_->m_tabManager.GetItemsEvaluate(1)->m_indexSequenceTab, 2);
  EXPECT_EQ(evaluate_->m_tabManager.GetItemsEvaluate(0)->m_indexSequenceTab, 3);
}

TEST_F(PageTabManagerRoomTest, ATickReachesItsEvaluationAtOnce) {
  AddLoaded();
  auto& page = Make();
  owner_.posted.clear();
  // The list reports the changed tick to the page by itself, so no click is sent.
  page.m_list.SetCheck(1, FALSE);
  qor::win::PumpMessages();
  CQvDatItemsEvaluate* first = evaluate_->m_tabManager.GetItemsEvaluate(0);
  EXPECT_FALSE(first->m_included);
  EXPECT_EQ(owner_.posted, (std::vector<test::Posted>{kChanged}));
  // OnOK must leave the tick as it is and only adds the sequence index, here 2 for row 1.
  page.OnOK();
  EXPECT_FALSE(first->m_included);
  EXPECT_TRUE(evaluate_->m_included);
  EXPECT_EQ(first->m_indexSequenceTab, 2);
}

TEST_F(PageTabManagerRoomTest, JoinChoiceSortSwitchAndNameReachTheEvaluation) {
  evaluate_->m_tabManager.m_name = "Joined";
  evaluate_->m_sortBySequence = false;
  auto& page = Make();
  EXPECT_EQ(page.m_join, 1);
  owner_.posted.clear();
  // CheckRadioButton moves the mark without a notification; the click after it makes the page read
  // the choice.
  page.CheckRadioButton(14049, 14050, 14049);
  Click(14049);
  EXPECT_EQ(evaluate_->m_tabManager.m_mode, 0) << "the join choice reaches the collection at once";
  page.CheckDlgButton(14084, BST_CHECKED);
  Click(14084);
  EXPECT_EQ(owner_.posted, (std::vector<test::Posted>{kChanged, kChanged}));
  // The sort switch posts at once like the join choice, but its value waits for OnOK.
  EXPECT_FALSE(evaluate_->m_sortBySequence);
  page.OnOK();
  EXPECT_TRUE(evaluate_->m_sortBySequence);
  EXPECT_EQ(evaluate_->m_tabManager.m_name, "Joined");
}

TEST_F(PageTabManagerRoomTest, AddedFilesGetRowsAndForeignOnesAreRefused) {
  const std::string other = SaveFile("other.itab", "E");
  SaveFile("c.itab");
  Make();
  owner_.posted.clear();
  std::string error;
  // Both files come back from one file dialog: "c.itab" has profession "V" and is added,
  // "other.itab" has "E" and gives the one message.
  ASSERT_TRUE(driver_.AppendScript("files \"" + folder_.path() + "\" c.itab other.itab\n", &error)) << error;
  Click(14015);
  EXPECT_EQ(Files(), (std::vector<std::string>{"", folder_.path() + "/c.itab"}));
  ASSERT_EQ(driver_.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver_.MessageBoxes()[0].text, "The file holds an evaluation of another kind or discipline and is not added.");
  // One pair of posts for the whole selection, with the changed tables announced first.
  EXPECT_EQ(owner_.posted, (std::vector<test::Posted>{kTablesChanged, kChanged}));

  owner_.posted.clear();
  Click(14015);  // no step: the file dialog is cancelled
  EXPECT_EQ(Files().size(), 2u);
  EXPECT_TRUE(owner_.posted.empty());
}

TEST_F(PageTabManagerRoomTest, ReloadAddsTheSavedListOrReplacesTheLoadedOnes) {
  const std::string saved = SaveFile("saved.itab");
  {
    // Writes a saved list with a single entry and empties the collection again. This comes before
    // AddLoaded(), otherwise "a.itab" and "b.itab" would be in the saved list too.
    auto listed = Evaluation(evaluate_->m_type);
    listed->m_fileName = saved;
    evaluate_->m_tabManager.AddItemsEvaluate(std::move(listed));
    evaluate_->m_tabManager.saveItemsEvaluateArray(nullptr);
    evaluate_->m_tabManager.RemoveAllItemsEvaluate();
  }
  AddLoaded();
  Make();
  owner_.posted.clear();
  std::string error;
  // NO keeps the loaded evaluations and appends the saved list; YES, further down, drops them
  // first.
  ASSERT_TRUE(driver_.AppendScript("messagebox NO\n", &error)) << error;
  Click(14017);
  EXPECT_EQ(Files(), (std::vector<std::string>{"", "a.itab", "b.itab", saved}));
  EXPECT_EQ(owner_.posted, (std::vector<test::Posted>{kTablesChanged, kChanged}));
  ASSERT_FALSE(driver_.MessageBoxes().empty());
  EXPECT_EQ(driver_.MessageBoxes()[0].caption, "VELMOR 2D");

  ASSERT_TRUE(driver_.AppendScript("messagebox YES\n", &error)) << error;
  Click(14017);
  EXPECT_EQ(Files(), (std::vector<std::string>{"", saved}));
  // The entry added in the first round was replaced as well, so the saved file is there once, not
  // twice.
  EXPECT_EQ(evaluate_->m_tabManager.GetItemsEvaluateCount(), 1);
}

TEST_F(PageTabManagerRoomTest, WithoutAnEvaluationThePageDoesNothing) {
  // Make() now hands the page a null evaluation, and creation, buttons and OnOK all have to cope
  // with it.
  evaluate_.reset();
  auto& page = Make();
  EXPECT_EQ(page.m_list.GetItemCount(), 0);
  Click(14017);
  Click(14055);
  page.OnOK();
  // The record was never cleared, so this covers creation as well as the clicks.
  EXPECT_TRUE(owner_.posted.empty());
}

}  // namespace
}  // namespace qor::evaluate::ui
