// The grid list control on a host dialog: row values, check and list cells, Enter with a drop list open, new list
// texts, shared editors and lists, narrow cells, stepping with Up and Down, the owner's notices; and the rules
// without a window (the drop list's rectangle, Tab's order) as tables.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "control_host.h"
#include "grid_list_ctrl.h"
#include "grid_rules.h"
#include "support/message_log.h"
#include "win/input.h"
#include "win/message_queue.h"

namespace qor::test {
namespace {

using manager::DropListInput;
using manager::DropListRect;
using win::input::Click;
using win::input::kAlt;
using win::input::kShift;
using win::input::PressKey;
using win::input::TypeText;

// The test that makes grids of its own uses the next number, since the fixture's grid is a child
// of the same host.
constexpr UINT kGridId = 1200;

// Puts one grid on the host dialog of ControlTest. The host also plays the owner: once
// m_notifyOwner is set it records the notices in codes and values, and its refuse flag turns a
// change down. The helpers drive the grid through real clicks and keys and pump the messages, so a
// test can look at the result at once.
class GridTest : public ControlTest {
 protected:
  void SetUp() override {
    // The base comes first because the grid needs the host window as its parent; TearDown goes the
    // other way round, so the grid is gone before its host.
    ControlTest::SetUp();
    ASSERT_TRUE(grid_.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_SINGLESEL,
                             CRect(5, 5, 595, 300), &host_, kGridId));
  }
  void TearDown() override {
    grid_.DestroyWindow();
    ControlTest::TearDown();
  }
  // Adds the column at the right end and returns its index. The type holds the kind of cell in its
  // low part, with flags such as kGridShareEdit or kGridRowValues added to it. The title is not
  // changed through the cast; the column structure just wants a non-const pointer.
  int Column(const char* title, unsigned type, int width = 100, CWnd* control = nullptr,
             CImageList* images = nullptr) {
    GridColumnRecord record;
    record.column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    record.column.fmt = LVCFMT_LEFT;
    record.column.cx = width;
    record.column.pszText = const_cast<char*>(title);
    record.type = type;
    record.control = control;
    record.images = images;
    return grid_.InsertColumn(grid_.GetColumnCount(), record);
  }
  void Rows(int count) {
    // Appends rows whose first column reads "row 0", "row 1" and so on. These texts matter later:
    // a pick or combo cell in column 0 starts with a text that is in no list.
    for (int i = 0; i < count; ++i) grid_.InsertItem(grid_.GetItemCount(), ("row " + std::to_string(i)).c_str());
  }
  int Value(int column, int row) {
    // -1 is a real answer, an image cell without a value, so the start value is -2 and a call that
    // sets nothing stands out. The column comes first here, as in GetCellValue and SetCellValue,
    // while Cell, ClickCell and EditCell take the row first.
    int value = -2;
    EXPECT_TRUE(grid_.GetCellValue(column, row, &value));
    return value;
  }
  std::string Cell(int row, int column) { return static_cast<LPCTSTR>(grid_.GetItemText(row, column)); }
  std::string EditText(int column) {
    CString text;
    grid_.GetColumnEdit(column)->GetWindowText(text);
    return static_cast<LPCTSTR>(text);
  }
  std::vector<std::string> Entries(int column) {
    std::vector<std::string> texts;
    CListBox* list = grid_.GetColumnList(column);
    for (int i = 0; i < list->GetCount(); ++i) {
      CString text;
      list->GetText(i, text);
      texts.push_back(static_cast<LPCTSTR>(text));
    }
    return texts;
  }
  // Clicks 20 pixels into the cell unless told otherwise. For column 0 the bounds cover the whole
  // row, which does no harm because just the left and top edges are used. A failing ASSERT leaves
  // this helper but not the test that called it.
  void ClickCell(int row, int column, int dx = 20) {
    CRect cell;
    ASSERT_TRUE(grid_.GetSubItemRect(row, column, LVIR_BOUNDS, cell));
    ASSERT_TRUE(Click(grid_.m_hWnd, CPoint(cell.left + dx, cell.top + 4)));
    win::PumpMessages();
  }
  void Press(UINT key, unsigned modifiers = 0) {
    ASSERT_TRUE(PressKey(key, modifiers));
    win::PumpMessages();
  }

  GridListCtrl grid_;
};

TEST_F(GridTest, RowValuesFollowInsertedAndDeletedRows) {
  CImageList images;
  ASSERT_TRUE(images.Create(AFX_IDB_CHECKLISTBOX_95, 11, 1, RGB(255, 255, 255)));
  ASSERT_EQ(Column("Name", kGridText), 0);
  ASSERT_EQ(Column("On", kGridCheck), 1);
  ASSERT_EQ(Column("Kind", kGridImage | kGridRowValues, 100, nullptr, &images), 2);
  // The check column brings its own two entries, "+" for value 0 and "-" for value 1; the test
  // adds none.
  EXPECT_EQ(Entries(1), (std::vector<std::string>{"+", "-"}));
  Rows(3);
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(Value(1, row), 0) << row;
    EXPECT_EQ(Value(2, row), -1) << row;
  }
  ASSERT_TRUE(grid_.AddListEntry(2, "first", 0));
  ASSERT_TRUE(grid_.AddListEntry(2, "second", 1));
  ASSERT_TRUE(grid_.SetCellValue(2, 1, 1));
  ASSERT_TRUE(grid_.SetCellValue(1, 2, 1));
  // Rows 1 and 2 move up by one and their values must go with them: the image value set in row 1
  // is now in row 0, the check set in row 2 in row 1.
  ASSERT_TRUE(grid_.DeleteItem(0));
  EXPECT_EQ(Value(2, 0), 1);
  EXPECT_EQ(Value(1, 1), 1);
  // The new row starts with the defaults, 0 for the check and -1 for the image, instead of taking
  // over the value that stood at its index. The old row 1, with its check, is now row 2.
  grid_.InsertItem(1, "new");
  EXPECT_EQ(Value(1, 1), 0);
  EXPECT_EQ(Value(2, 1), -1);
  EXPECT_EQ(Value(1, 2), 1);
  // With no rows left, reading and setting a value must fail and not touch values of rows that are
  // gone.
  ASSERT_TRUE(grid_.DeleteAllItems());
  int value = 0;
  EXPECT_FALSE(grid_.GetCellValue(1, 0, &value));
  EXPECT_FALSE(grid_.SetCellValue(1, 0, 1));
  EXPECT_FALSE(grid_.SetCellValue(0, 0, 1));  // a text column has no values
}

TEST_F(GridTest, AClickTogglesACheckCellUnlessTheOwnerRefuses) {
  Column("Name", kGridText);
  Column("On", kGridCheck);
  Rows(2);
  ClickCell(1, 1);
  EXPECT_EQ(Value(1, 1), 1);
  EXPECT_EQ(grid_.GetEditRow(), -1);  // a check cell never stays edited
  ClickCell(0, 1);
  EXPECT_EQ(Value(1, 0), 1);

  grid_.m_notifyOwner = 1;
  host_.refuse = true;
  ClickCell(1, 0);  // elsewhere first, so the next click is a new cell
  host_.codes.clear();
  host_.values.clear();
  ClickCell(1, 1);
  EXPECT_EQ(Value(1, 1), 1);
  // The owner is asked before the value changes, and the click is reported even though the change
  // was refused. The cell held 1, so the value asked for is 0.
  EXPECT_EQ(host_.codes, (std::vector<int>{kGridChanging, kGridClicked}));
  EXPECT_EQ(host_.values.front(), 0);  // the toggled value asked for
  host_.refuse = false;
  ClickCell(1, 0);
  ClickCell(1, 1);
  EXPECT_EQ(Value(1, 1), 0);
}

TEST_F(GridTest, EnterWithTheListOpenClosesItAndASecondEnterStores) {
  Column("Name", kGridText);
  Column("Size", kGridPick);
  Rows(2);
  // The last argument is the number that goes with the text. For a pick cell GetCellValue finds
  // the entry by the cell's text and returns this number, 20 for Large, not the entry's index.
  grid_.AddListEntry(1, "Small", 10);
  grid_.AddListEntry(1, "Large", 20);
  ASSERT_TRUE(grid_.EditCell(0, 1));
  Press(VK_DOWN, kAlt);
  ASSERT_TRUE(grid_.IsListOpen());
  CListBox* list = grid_.GetColumnList(1);
  EXPECT_EQ(::GetFocus(), list->m_hWnd);
  list->SetCurSel(1);
  // The first Enter just takes the chosen text into the edit box and closes the list; the cell
  // itself is still empty. It is the second Enter that stores the text and ends the edit.
  Press(VK_RETURN);
  EXPECT_FALSE(grid_.IsListOpen());
  EXPECT_EQ(grid_.GetEditColumn(), 1);
  EXPECT_EQ(EditText(1), "Large");
  EXPECT_EQ(Cell(0, 1), "");
  Press(VK_RETURN);
  EXPECT_EQ(grid_.GetEditColumn(), -1);
  EXPECT_EQ(Cell(0, 1), "Large");
  int value = 0;
  EXPECT_TRUE(grid_.GetCellValue(1, 0, &value));
  EXPECT_EQ(value, 20);
  EXPECT_FALSE(grid_.GetCellValue(1, 1, &value));  // an empty cell names no entry
}

TEST_F(GridTest, EscAndDeactivationCloseTheListAndKeepEditing) {
  Column("Size", kGridPick);
  Rows(1);
  grid_.AddListEntry(0, "Small", 1);
  ASSERT_TRUE(grid_.EditCell(0, 0));
  Press(VK_DOWN, kAlt);
  ASSERT_TRUE(grid_.IsListOpen());
  // With the list open Esc belongs to the list. The edit underneath goes on, as it also does when
  // the window loses its activation below.
  Press(VK_ESCAPE);
  EXPECT_FALSE(grid_.IsListOpen());
  EXPECT_EQ(grid_.GetEditColumn(), 0);
  Press(VK_DOWN, kAlt);
  ASSERT_TRUE(grid_.IsListOpen());
  ::SetActiveWindow(nullptr);
  win::PumpMessages();
  EXPECT_FALSE(grid_.IsListOpen());
  EXPECT_EQ(grid_.GetEditColumn(), 0);
  // FALSE drops the edit, so the cell keeps its first text although that is not an entry of the
  // list.
  EXPECT_TRUE(grid_.EndEdit(FALSE));
  EXPECT_EQ(Cell(0, 0), "row 0");
}

TEST_F(GridTest, ATypedTextJoinsTheSharedListOfTwoComboColumns) {
  Column("Maker", kGridCombo);
  // With 0xF0000 added, this column gets the very list and edit box of column 0, as the next two
  // checks show.
  Column("Also", kGridCombo | 0xF0000);
  Rows(2);
  ASSERT_EQ(grid_.GetColumnList(0), grid_.GetColumnList(1));
  EXPECT_EQ(grid_.GetColumnEdit(0), grid_.GetColumnEdit(1));
  grid_.AddListEntry(0, "Acme", 1);

  ASSERT_TRUE(grid_.EditCell(0, 0));
  // Selects the whole text, so that the typed letters replace "row 0" and are not added to it.
  grid_.GetColumnEdit(0)->SetSel(0, -1);
  ASSERT_TRUE(TypeText("Borg"));
  Press(VK_RETURN);
  EXPECT_EQ(Cell(0, 0), "Borg");
  // The entry was added by an edit in column 0 and is read here through column 1.
  EXPECT_EQ(Entries(1), (std::vector<std::string>{"Acme", "Borg"}));

  ASSERT_TRUE(grid_.EditCell(1, 1));
  grid_.GetColumnEdit(1)->SetWindowText("acme");  // an entry in other letters is not added again
  Press(VK_RETURN);
  ASSERT_TRUE(grid_.EditCell(1, 0));
  // An empty text is stored in the cell but must not become an entry of the list.
  grid_.GetColumnEdit(0)->SetWindowText("");
  Press(VK_RETURN);
  EXPECT_EQ(Entries(0), (std::vector<std::string>{"Acme", "Borg"}));
  // The list keeps its Acme while the cell keeps the text as it was written: finding an entry in
  // other letters does not correct the cell.
  EXPECT_EQ(Cell(1, 1), "acme");
  EXPECT_EQ(Cell(1, 0), "");
}

TEST_F(GridTest, ARefusedTextStillEndsTheEdit) {
  Column("Name", kGridEdit);
  Rows(1);
  grid_.SetItemText(0, 0, "old");
  grid_.m_notifyOwner = 1;
  host_.refuse = true;
  ASSERT_TRUE(grid_.EditCell(0, 0));
  EXPECT_EQ(EditText(0), "old");
  grid_.GetColumnEdit(0)->SetWindowText("new");
  Press(VK_RETURN);
  // A refusal does not hold the user in the cell: the box is hidden, the new text is dropped and
  // the old one stays.
  EXPECT_EQ(grid_.GetEditColumn(), -1);
  EXPECT_EQ(Cell(0, 0), "old");
  EXPECT_FALSE(grid_.GetColumnEdit(0)->IsWindowVisible());
}

TEST_F(GridTest, ARemovedColumnLeavesItsSharedEditBoxAlive) {
  Column("A", kGridEdit);
  Column("B", kGridEdit | kGridShareEdit);
  Column("C", kGridEdit);
  CEdit* shared = grid_.GetColumnEdit(0);
  ASSERT_EQ(grid_.GetColumnEdit(1), shared);
  EXPECT_NE(grid_.GetColumnEdit(2), shared);
  // The bare window handles are kept because the CEdit objects may be gone once their columns are
  // deleted, while IsWindow can still be asked about a handle.
  const HWND box = shared->m_hWnd;
  ASSERT_TRUE(grid_.DeleteColumn(1));
  EXPECT_TRUE(::IsWindow(box));
  // Column C has moved to index 1 after the first deletion. Its box is its own and goes with it,
  // whereas the shared box lasts until column A, the last to use it, is deleted.
  const HWND third = grid_.GetColumnEdit(1)->m_hWnd;
  ASSERT_TRUE(grid_.DeleteColumn(1));
  EXPECT_FALSE(::IsWindow(third));
  ASSERT_TRUE(grid_.DeleteColumn(0));
  EXPECT_FALSE(::IsWindow(box));
}

TEST_F(GridTest, NarrowCellsAreRefusedAndSkippedByTab) {
  // The widths lie on both sides of the limits: an edit cell needs 30 pixels, a pick cell 40. B
  // with 29 and C with 39 are one short, D and E just reach them, so Tab goes from 0 to 3, then to
  // 4 and back to 0.
  Column("A", kGridEdit, 100);
  Column("B", kGridEdit, 29);
  Column("C", kGridPick, 39);
  Column("D", kGridEdit, 30);
  Column("E", kGridPick, 40);
  Rows(1);
  grid_.AddListEntry(2, "x", 0);
  grid_.AddListEntry(4, "x", 0);
  EXPECT_FALSE(grid_.EditCell(0, 1));
  EXPECT_FALSE(grid_.EditCell(0, 2));
  ASSERT_TRUE(grid_.EditCell(0, 0));
  Press(VK_TAB);
  EXPECT_EQ(grid_.GetEditColumn(), 3);
  Press(VK_TAB);
  EXPECT_EQ(grid_.GetEditColumn(), 4);
  Press(VK_TAB);
  EXPECT_EQ(grid_.GetEditColumn(), 0);  // round to the first
  Press(VK_TAB, kShift);
  EXPECT_EQ(grid_.GetEditColumn(), 4);
}

// One row of the stepping test. Just one of the last two fields counts, depending on the type; the
// other is filled in but not compared.
struct StepCase {
  unsigned type;
  std::vector<UINT> keys;
  const char* text;  // types 2 and 3: the edit box's text afterwards
  int value;         // types 4 and 6: the row value afterwards
};

TEST_F(GridTest, UpAndDownStepThroughTheList) {
  // An image cell starts at -1, which counts as 0 for Down, so the first Down gives 1 and entry 0
  // is passed over. Down, Up, Up therefore runs 1, 0, -1. A text cell starts outside the list, so
  // its first Down gives One, and four Downs give One, Two, Three, Three.
  const StepCase cases[] = {
      {kGridPick, {VK_DOWN}, "One", 0},                  // not in the list: the first entry
      {kGridPick, {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN}, "Three", 0},  // stays at the end
      {kGridCombo, {VK_DOWN, VK_DOWN, VK_UP}, "One", 0},
      {kGridCombo, {VK_DOWN, VK_UP}, "One", 0},          // stays at the start
      {kGridImage, {VK_DOWN}, "", 1},                    // from no value: 0 + 1
      {kGridImage, {VK_DOWN, VK_DOWN, VK_DOWN}, "", 2},  // the last entry
      {kGridImage, {VK_DOWN, VK_UP, VK_UP}, "", -1},     // Up from the first entry: no value
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << c.keys.size() << " keys");
    GridListCtrl grid;
    ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED, CRect(5, 5, 400, 200), &host_,
                            kGridId + 1));
    GridColumnRecord record;
    record.column.mask = LVCF_WIDTH;
    record.column.cx = 120;
    record.type = c.type;
    ASSERT_EQ(grid.InsertColumn(0, record), 0);
    // The three entries carry the same number 0, yet the image cells are expected to reach 2: the
    // value of an image cell is the index of its entry, not the number stored with it.
    for (const char* text : {"One", "Two", "Three"}) grid.AddListEntry(0, text, 0);
    grid.InsertItem(0, "cell");
    grid.SetFocus();  // an image cell's edit leaves the focus where it was: with the grid after a click
    ASSERT_TRUE(grid.EditCell(0, 0));
    for (UINT key : c.keys) Press(key);
    // Stepping alone does not end the edit, so the text is read from the edit box and not from the
    // cell.
    EXPECT_EQ(grid.GetEditColumn(), 0);
    if (c.type == kGridPick || c.type == kGridCombo) {
      CString text;
      grid.GetColumnEdit(0)->GetWindowText(text);
      EXPECT_EQ(std::string(static_cast<LPCTSTR>(text)), c.text);
    } else {
      int value = -2;
      ASSERT_TRUE(grid.GetCellValue(0, 0, &value));
      EXPECT_EQ(value, c.value);
    }
    grid.DestroyWindow();
  }
}

TEST_F(GridTest, TheDropListIsMeasuredOnItsFirstNinetyNineTexts) {
  Column("Size", kGridPick, 100);
  Rows(1);
  auto listWidth = [&](int wideEntry) {
    CListBox* list = grid_.GetColumnList(0);
    list->ResetContent();
    for (int i = 0; i < 150; ++i) {
      // Both temporary strings live until the end of the whole statement, so the pointers from
      // c_str() are still good during the call.
      grid_.AddListEntry(0, i == wideEntry ? std::string(60, 'W').c_str() : ("e" + std::to_string(i)).c_str(), i);
    }
    EXPECT_TRUE(grid_.EditCell(0, 0));
    Press(VK_DOWN, kAlt);
    EXPECT_TRUE(grid_.IsListOpen());
    CRect rect;
    list->GetWindowRect(&rect);
    // 150 entries are far too many for the list to shrink to them, so it has its full height of
    // 100 in both runs.
    EXPECT_EQ(rect.Height(), 100);
    // Ends the edit without storing and puts the list away, so that the second run can fill the
    // same list box and open it afresh.
    grid_.EndEdit(FALSE);
    return rect.Width();
  };
  EXPECT_EQ(listWidth(120), 100);  // beyond the first 99: as wide as the cell
  EXPECT_EQ(listWidth(5), 201);    // at most 200 pixels, from one pixel left of the cell's right end
}

TEST_F(GridTest, ImageCellCommitAsksTheOwnerAndARefusalPutsTheOldValueBack) {
  Column("Kind", kGridImage, 100);
  Rows(1);
  grid_.AddListEntry(0, "a", 0);
  grid_.AddListEntry(0, "b", 1);
  grid_.m_notifyOwner = 1;
  host_.refuse = true;
  grid_.SetFocus();
  ASSERT_TRUE(grid_.EditCell(0, 0));
  Press(VK_DOWN);
  // The step shows in the row value at once, before Enter. That is why a refusal has to put back
  // the value from the start of the edit, here -1, and cannot simply leave the cell alone.
  EXPECT_EQ(Value(0, 0), 1);
  Press(VK_RETURN);
  EXPECT_EQ(grid_.GetEditColumn(), -1);
  EXPECT_EQ(Value(0, 0), -1);
  host_.refuse = false;
  ASSERT_TRUE(grid_.EditCell(0, 0));
  Press(VK_DOWN);
  Press(VK_RETURN);
  EXPECT_EQ(Value(0, 0), 1);
}

TEST_F(GridTest, ComboCellAsksTheOwnerToFillItsList) {
  Column("Maker", kGridCombo);
  Rows(1);
  grid_.m_notifyOwner = 1;
  MessageLog log;
  log.Watch(host_.m_hWnd, MessageLog::Role::kParent);
  // Starting the edit also brings focus, drawing and colour messages to the host. They are left
  // out so that the expected list can be exact: one WM_NOTIFY asking for the list to be filled,
  // and nothing else.
  log.Ignore({WM_CTLCOLOREDIT, WM_CTLCOLORLISTBOX, WM_CTLCOLORBTN, WM_DRAWITEM, WM_MEASUREITEM, WM_PARENTNOTIFY,
              WM_ACTIVATE, WM_NCACTIVATE, WM_ACTIVATEAPP, WM_SETCURSOR, WM_MOUSEACTIVATE, WM_COMMAND,
              WM_KILLFOCUS, WM_SETFOCUS});
  log.IgnoreHousekeeping();
  ASSERT_TRUE(grid_.EditCell(0, 0));
  const MessageRow kBegin[] = {
      {WM_NOTIFY, kParent | kCode, 0, 0, static_cast<UINT>(kGridListFill)},
  };
  EXPECT_MESSAGES(log, kBegin);
  // The notice carries the address of the column's list box, so the owner can fill it directly.
  EXPECT_EQ(host_.values.back(), reinterpret_cast<LPARAM>(grid_.GetColumnList(0)));
}

TEST_F(GridTest, RowsAreDrawnCellByCellWithTheCheckImage) {
  Column("Name", kGridText, 100);
  Column("On", kGridCheck, 100);
  Rows(1);
  grid_.SetItemText(0, 1, "heated");
  grid_.SetCellValue(1, 0, 1);
  // Calls DrawItem directly on a recorded device context, without a paint message. The rectangle
  // is 200 wide to match the two columns of 100.
  auto draw = [&](UINT state) {
    return Recorded([&](HDC dc) {
      DRAWITEMSTRUCT item{};
      item.CtlType = ODT_LISTVIEW;
      item.itemID = 0;
      item.itemAction = ODA_DRAWENTIRE;
      item.itemState = state;
      item.hwndItem = grid_.m_hWnd;
      item.hDC = dc;
      item.rcItem = {0, 0, 200, 16};
      grid_.DrawItem(&item);
    });
  };
  const auto lines = draw(ODS_SELECTED);
  const auto texts = Starting(lines, "DrawTextA");
  ASSERT_EQ(texts.size(), 2u);
  // The blank at the end of the prefix matters: without it a height of 160 would match as well.
  EXPECT_EQ(texts[0].rfind("DrawTextA 3,0,100,16 ", 0), 0u) << texts[0];
  EXPECT_NE(texts[0].find("\"row 0\""), std::string::npos);
  const auto images = Starting(lines, "ImageList_DrawEx");
  ASSERT_EQ(images.size(), 1u);
  // In a row 16 high the 11 pixel image starts at (16 - 11) / 2 = 2. Its left edge at 105, its
  // width of 11 and a gap of 3 give the 119 where the text begins.
  EXPECT_EQ(images[0].rfind("ImageList_DrawEx 1 105,2,11,11 ", 0), 0u) << images[0];  // "-": image 1, centred
  EXPECT_EQ(texts[1].rfind("DrawTextA 119,0,200,16 ", 0), 0u) << texts[1];  // after the image + 3
  const std::string highlight = "#0A246A";
  auto filledWith = [&](const std::vector<std::string>& drawn, const std::string& colour) {
    for (const std::string& line : Starting(drawn, "FillRect")) {
      if (line.find(colour) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_FALSE(filledWith(lines, highlight)) << "no highlight by default";
  // The highlight has to be switched on by clearing this field; until then a selected row is drawn
  // without it.
  grid_.m_noHighlight = 0;
  EXPECT_TRUE(filledWith(draw(ODS_SELECTED), highlight));
  EXPECT_EQ(Starting(draw(ODS_FOCUS), "DrawFocusRect").size(), 1u);
}

// ---- the rules without a window ----

struct DropCase {
  const char* what;
  int count;
  int entryHeight;
  int textWidth;
  RECT expected;
};

TEST(GridRulesTest, DropListRectangle) {
  const RECT cell{100, 40, 180, 56};  // 80 wide
  // The list hangs from the cell's lower edge at 56. Three entries take 3 * 13 + 2 = 41, so it
  // ends at 97. A text wider than the cell moves the left edge to the right end less the width
  // less 1: 180 - 120 - 1 = 59. With a scroll bar the width is 70 + 16 = 86, which gives 93. The
  // 200 pixel limit gives -21: without fit the rectangle may leave the client area.
  const DropCase cases[] = {
      {"unreadable entries: 100 high", -1, -1, 0, {100, 56, 180, 156}},
      {"three entries fit: shrunk", 3, 13, 50, {100, 56, 180, 97}},
      {"an empty list counts as one", 0, 13, 0, {100, 56, 180, 71}},
      {"too many entries keep 100 pixels", 20, 13, 50, {100, 56, 180, 156}},
      {"wide texts: right-aligned", 3, 13, 120, {59, 56, 180, 97}},
      {"at most 200 pixels", 3, 13, 400, {-21, 56, 180, 97}},
      {"a scroll bar adds the thumb", 20, 13, 70, {93, 56, 180, 156}},
  };
  for (const DropCase& c : cases) {
    DropListInput in;
    in.start = cell;
    in.client = {0, 0, 400, 300};
    in.headerHeight = 18;
    in.count = c.count;
    in.entryHeight = c.entryHeight;
    in.textWidth = c.textWidth;
    in.scrollWidth = 16;
    const RECT r = DropListRect(in);
    EXPECT_EQ(CRect(r), CRect(c.expected)) << c.what;
  }
}

TEST(GridRulesTest, FittedDropListStaysInsideTheClientArea) {
  DropListInput in;
  in.fit = 1;
  in.client = {0, 0, 300, 200};
  in.headerHeight = 20;
  in.count = 40;
  in.entryHeight = 13;
  in.textWidth = 150;
  in.scrollWidth = 16;
  // Below the cell there are 200 - 166 = 34 pixels, above it 150 - 20 = 130, so the list opens
  // upward and starts 2 below the header. Its width is 150 + 16 for the scroll bar, and 280 - 166
  // = 114 is the left edge, as there is more room on the left.
  in.start = {200, 150, 280, 166};  // little room below: opens above, from the header down to the cell
  RECT r = DropListRect(in);
  EXPECT_EQ(CRect(r), CRect(114, 22, 280, 150)) << "above, toward the side with more room";
  in.start = {10, 30, 90, 46};
  // The rest of the input stays as before. Three entries need 41 pixels, which fit below (46 + 41
  // = 87), so there is no scroll bar and the width is the text's 150, counted from the cell's left
  // edge.
  in.count = 3;
  r = DropListRect(in);
  EXPECT_EQ(CRect(r), CRect(10, 46, 160, 87)) << "below, shrunk, widened to the right";
}

TEST(GridRulesTest, TabOrderAndListStepping) {
  // The order starts beside the current column and goes round once. The current column itself
  // comes last, so it is chosen again if no other column can be edited.
  EXPECT_EQ(manager::TabCandidates(5, 1, true), (std::vector<int>{2, 3, 4, 0, 1}));
  EXPECT_EQ(manager::TabCandidates(5, 1, false), (std::vector<int>{0, 4, 3, 2, 1}));
  EXPECT_EQ(manager::TabCandidates(3, 2, true), (std::vector<int>{0, 1, 2}));
  const std::vector<std::string> entries = {"One", "Two"};
  EXPECT_EQ(manager::StepListText(entries, "two", false), "One");
  // At the end of the list the given text comes back as it was written, "two" and not the entry's
  // "Two", although the search ignores the case.
  EXPECT_EQ(manager::StepListText(entries, "two", true), "two");
  // A text that is not in the list leads to the first entry in either direction; with an empty
  // list it is returned unchanged.
  EXPECT_EQ(manager::StepListText(entries, "other", false), "One");
  EXPECT_EQ(manager::StepListText({}, "other", true), "other");
  // The value -1 means none. Down treats it as 0 and goes to 1, Up leaves it, and an empty list
  // keeps it at -1 even for Down.
  struct ValueCase {
    int value, count;
    bool down;
    int expected;
  } const values[] = {{0, 2, true, 1}, {1, 2, true, 1}, {0, 2, false, -1}, {-1, 2, true, 1}, {-1, 2, false, -1},
                      {-1, 0, true, -1}};
  for (const ValueCase& c : values) {
    EXPECT_EQ(manager::StepRowValue(c.value, c.count, c.down), c.expected) << c.value << " of " << c.count;
  }
}

}  // namespace
}  // namespace qor::test
