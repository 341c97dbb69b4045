// The table list page of the room evaluations, made by name as a child of a small owner window: the floor name the
// items share and its writing into every floor cell, the bar of merge leaders, and the histories OnOK stores.
#include "evaluate/ui/page_form_room.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../../engine/tests/library_resources.h"
#include "evaluate/cell.h"
#include "evaluate/item.h"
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

// The id shared by the floor cells built here and the fourth column made in SetUp; the two must
// stay equal, since a cell is found by its id.
constexpr unsigned int kFloorId = 4;

// An item with a floor cell and nothing else, so no test here depends on the number, name or area
// of a room.
std::unique_ptr<CQvDatTableItem> Room(const char* floor) {
  auto item = std::make_unique<CQvDatTableItem>();
  auto cell = std::make_unique<CQvDatTableCell>(kFloorId, QvDatTableType::cellText);
  cell->SetCellStr(floor);
  item->AddCell(std::move(cell));
  return item;
}

// Looks only at the item's own cells and dereferences the result, so the item passed must hold a
// floor cell itself; for a parent without one, pass its sub-item.
std::string FloorOf(const CQvDatTableItem& item) { return item.GetCellFromID(kFloorId)->GetCellStr(); }

class PageFormRoomTest : public ::testing::Test {
 protected:
  // Builds the table but not the page, so that a test can add items, merge leaders or history
  // entries before it calls Make.
  void SetUp() override {
    ASSERT_TRUE(owner_.Make());
    auto table = std::make_unique<CQvDatTable>("Rooms");
    const char* titles[] = {"Number", "Name", "Area", "Floor"};
    for (unsigned int id = 1; id <= 4; ++id) {
      auto column = std::make_unique<CQvDatTableColumn>(id, 0);
      column->m_title = titles[id - 1];
      column->m_caption = titles[id - 1];
      table->AddColumn(std::move(column));
    }
    // GetColumn counts from 0 while ids start at 1: index 3 is the column with id 4, kFloorId.
    table->GetColumn(3)->m_columnType = QvDatTableType::colFloor;
    // Taken before the move, which hands the table to evaluate_; table_ stays a plain pointer that
    // owns nothing.
    table_ = table.get();
    evaluate_.AddTable(std::move(table));
    evaluate_.m_floorName = "Stored floor";
  }
  // The page goes first, while its owner window and the evaluation it points to still exist.
  void TearDown() override {
    page_.reset();
    qor::test::DestroyAllWindows();
    AfxDeleteTempMaps();
  }
  // Replaces any page from an earlier call, so one test can open the page repeatedly over changed
  // items.
  CPageFormRoom& Make() {
    page_.reset(dynamic_cast<CPageFormRoom*>(CRuntimeClass::CreateObject("CPageFormRoom")));
    EXPECT_NE(page_, nullptr);
    page_->m_evaluate = &evaluate_;
    page_->m_owner = &owner_;
    EXPECT_TRUE(page_->Create(&owner_));
    // Delivers what creation left in the queue and then forgets what reached the owner, so posted
    // holds only messages caused by the test itself.
    qor::win::PumpMessages();
    owner_.posted.clear();
    return *page_;
  }
  std::string FloorShown() const {
    CString text;
    page_->GetDlgItemText(14046, text);
    return text.GetString();
  }

  // Members are destroyed in reverse order: page_ is declared last to go before all it uses, and
  // driver_ must precede scoped_, which is built from it.
  qor::test::ScopedProfileFolder profile_;
  CWinApp app_{"Velmor"};
  qor::evaluate::test::LibraryResources resources_;
  qor::win::ScriptedDriver driver_;
  qor::win::ScopedUiDriver scoped_{driver_};
  CQvDatItemsEvaluate evaluate_{QvDatTableType::evalRooms, "R", "Software\\Norvel\\Velmor lt\\Evaluate\\", "",
                                "C:\\Tabs\\", "", ""};
  CQvDatTable* table_ = nullptr;
  test::RecordingOwner owner_;
  std::unique_ptr<CPageFormRoom> page_;
};

TEST_F(PageFormRoomTest, FloorTextsThatAgreeAreShown) {
  table_->AddItem(Room("2nd floor"));
  table_->AddItem(Room("2nd floor"));
  Make();
  EXPECT_EQ(FloorShown(), "2nd floor");
}

// "(varies)" is only a display text: OnOK must not write it into the cells or the stored name.
TEST_F(PageFormRoomTest, VaryingFloorTextsAreLeftAlone) {
  table_->AddItem(Room("1st floor"));
  table_->AddItem(Room("2nd floor"));
  auto& page = Make();
  EXPECT_EQ(FloorShown(), "(varies)");
  page.OnOK();
  EXPECT_EQ(evaluate_.m_floorName, "Stored floor");
  EXPECT_EQ(FloorOf(*table_->GetItem(0)), "1st floor");
  EXPECT_EQ(FloorOf(*table_->GetItem(1)), "2nd floor");
}

// The floor the rooms share is shown and written back as it is, though the history holds a longer entry that begins
// with it or the same text in other letters: applying the page leaves every floor cell unchanged.
TEST_F(PageFormRoomTest, ASharedFloorIsKeptBesideLongerOrOtherCaseHistoryEntries) {
  // The history is a count plus entries numbered from 0, and is put in place before the page is
  // made.
  RegKeyHelper keys(evaluate_.m_registryPath.c_str(), HKEY_CURRENT_USER, RegKeyHelper::kAsGiven);
  ASSERT_TRUE(keys.Open("CEvaluateRoomMainDlg"));
  EXPECT_TRUE(keys.WriteDword("ComboFloorNameCount", 2));
  EXPECT_TRUE(keys.WriteString("ComboFloorName0", "1st floor"));
  EXPECT_TRUE(keys.WriteString("ComboFloorName1", "GROUND"));
  keys.Close();
  // "1" begins the entry "1st floor", and "ground" differs from "GROUND" only in case.
  for (const char* floor : {"1", "ground"}) {
    SCOPED_TRACE(floor);
    table_->RemoveAllItem();
    table_->AddItem(Room(floor));
    table_->AddItem(Room(floor));
    auto& page = Make();
    EXPECT_EQ(FloorShown(), floor);
    // The second round would show a change that the first OnOK left behind in the control or the
    // history.
    for (int apply = 0; apply < 2; ++apply) {
      page.OnOK();
      EXPECT_EQ(FloorOf(*table_->GetItem(0)), floor);
      EXPECT_EQ(FloorOf(*table_->GetItem(1)), floor);
      EXPECT_EQ(FloorShown(), floor);
    }
  }
}

TEST_F(PageFormRoomTest, AFloorTextIsWrittenIntoEveryFloorCell) {
  table_->AddItem(Room("1st floor"));
  auto parent = std::make_unique<CQvDatTableItem>();  // a floor cell only in a sub-item
  parent->AddSubItem(Room("1st floor"));
  table_->AddItem(std::move(parent));
  auto& page = Make();
  EXPECT_EQ(FloorShown(), "1st floor");
  page.SetDlgItemText(14046, "Ground floor");
  page.OnOK();
  EXPECT_EQ(evaluate_.m_floorName, "Ground floor");
  EXPECT_EQ(FloorOf(*table_->GetItem(0)), "Ground floor");
  EXPECT_EQ(FloorOf(*table_->GetItem(1)->GetSubItem(0)), "Ground floor");

  // The applied text must also head the history, as entry 0.
  RegKeyHelper keys(evaluate_.m_registryPath.c_str(), HKEY_CURRENT_USER, RegKeyHelper::kAsGiven);
  ASSERT_TRUE(keys.Open("CEvaluateRoomMainDlg"));
  std::string text;
  ASSERT_TRUE(keys.ReadString("ComboFloorName0", text, 256));
  EXPECT_EQ(text, "Ground floor");
}

// With no items there is no cell text to compare, so the page falls back on m_floorName.
TEST_F(PageFormRoomTest, WithoutItemsTheStoredFloorNameIsShown) {
  Make();
  EXPECT_EQ(FloorShown(), "Stored floor");
}

TEST_F(PageFormRoomTest, OnlyGroupLeadersAreOnTheBarAndMembersGoLast) {
  table_->m_mergeByLeader = true;
  // The leader is given by column id, not index: 1 is Number, which also names itself and so
  // counts as a leader.
  table_->GetColumn(1)->m_mergeLeaderID = 1;  // Name is a member of Number's group
  table_->GetColumn(0)->m_mergeLeaderID = 1;
  auto& page = Make();
  CUIntArray order;
  page.m_bar.GetOrder(order);
  ASSERT_EQ(order.GetSize(), 3) << "Number, Area, Floor";
  // SendMessage returns after the handler has run, but the owner's notice is posted, so the queue
  // must be pumped before owner_.posted is read.
  page.SendMessage(kOrderChanged);
  qor::win::PumpMessages();
  std::vector<const CQvDatTableColumn*> columns;
  for (const auto& column : table_->m_columns) columns.push_back(column.get());
  // Sorts a copy of the pointers, leaving the table's own sequence alone. Ties keep that sequence,
  // so Name, at index 1, comes last only if its m_order is greater than those of both Area and
  // Floor.
  std::stable_sort(columns.begin(), columns.end(), [](auto* a, auto* b) { return a->m_order < b->m_order; });
  EXPECT_EQ(columns.back()->m_title, "Name") << "the hidden member behind every shown column";
  EXPECT_TRUE(table_->m_templateModified);
  ASSERT_EQ(owner_.posted.size(), 1u);
  EXPECT_EQ(owner_.posted[0], (test::Posted{WM_EVAL_CHANGED, 1}));
}

TEST_F(PageFormRoomTest, TheFloorColumnSwitchEnablesTheColumn) {
  auto& page = Make();
  EXPECT_EQ(page.IsDlgButtonChecked(14045), BST_CHECKED);
  // CheckDlgButton sets the state without sending a click, so the BN_CLICKED command is sent by
  // hand, with the control id in the low word and the notification in the high word.
  page.CheckDlgButton(14045, BST_UNCHECKED);
  page.SendMessage(WM_COMMAND, MAKEWPARAM(14045, BN_CLICKED), reinterpret_cast<LPARAM>(page.GetDlgItem(14045)->m_hWnd));
  EXPECT_FALSE(table_->GetColumn(3)->m_enabled);
  EXPECT_TRUE(table_->m_templateModified);
  CUIntArray order;
  // No merge leaders are set here, so the three left are Number, Name and Area.
  page.m_bar.GetOrder(order);
  EXPECT_EQ(order.GetSize(), 3);
}

}  // namespace
}  // namespace qor::evaluate::ui
