// The column grid and the sum-row list in a small test dialog over a fixture table: what each cell shows, the boxes a
// click toggles, the in-place editors and what they store, and the sum list's ticks.
#include "evaluate/ui/column_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../../engine/tests/library_resources.h"
#include "page_owner.h"
#include "evaluate/ui/sum_row_list.h"
#include "mfc/afxwin.h"
#include "mfc/app.h"
#include "mfc/data_exchange.h"
#include "mfc/dialog.h"
#include "resources/dialog_template.h"
#include "support/profile_folder.h"
#include "support/window_cleanup.h"
#include "win/dc_record.h"
#include "win/gdi.h"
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

// Ties the list in the dialog record to the object bound in DoDataExchange. Both places must use
// the same id, or the list under test gets no window.
constexpr int IDC_LIST = 1200;

// A dialog with one owner-drawn report list (the grid or the sum list); it records the private messages that reach
// it, posted or sent.
class ListDialog : public CDialog {
 public:
  // Keeps a reference to the list, not a copy, so the list must outlive the dialog. The record is
  // only filled here; no window exists until Make().
  explicit ListDialog(CListCtrl& list) : list_(list) {
    record_.caption = "Table";
    record_.cx = 700;
    record_.cy = 160;
    record_.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
    record_.fontFace = "MS Shell Dlg";
    record_.controls = {
        {IDC_LIST, WC_LISTVIEWA, "", 5, 5, 690, 130,
         WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_OWNERDRAWFIXED, 0},
        {IDOK, "BUTTON", "OK", 640, 140, 50, 14, WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 0},
    };
  }
  // Destroys the window while this object's own members still exist. The bound list must still be
  // alive here too, since its window goes down with the dialog.
  ~ListDialog() override { DestroyWindow(); }
  // The dialog is modeless, so the call returns at once and the test has to pump the messages
  // itself.
  BOOL Make() { return CreateIndirect(&record_); }

  // Grows in order of arrival and is not reset by itself. A test that counts messages per step has
  // to clear it before the step.
  std::vector<UINT> messages;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The range runs from WM_APP to the last value below the registered messages, so ordinary
    // window messages and WM_USER ones are not noted. The message is passed on afterwards in
    // either case.
    if (message >= 0x8000 && message <= 0xBFFF) messages.push_back(message);
    return CDialog::WindowProc(message, wParam, lParam);
  }
  // Attaches the list object to the control made from the record. Before this exchange has run,
  // the object has no window to insert rows into or to click on.
  void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_LIST, list_); }
  // Does nothing on purpose: an Enter that reaches the default button as IDOK would otherwise end
  // the dialog under the list being tested.
  void OnOK() override {}

 private:
  CListCtrl& list_;
  qor::res::DialogTemplate record_;
};

// The lines of a row drawn on a recording device context.
std::vector<std::string> DrawnRow(CListCtrl& list, int row, bool selected) {
  // The context is larger than the row drawn below, so nothing is lost at its edges: the grid's
  // columns add up to 985 pixels, and the row is given 1100.
  HDC dc = qor::win::CreateRecordingDC(1200, 40);
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_LISTVIEW;
  item.itemID = static_cast<UINT>(row);
  item.itemAction = ODA_DRAWENTIRE;
  item.itemState = selected ? ODS_SELECTED : 0;
  item.hwndItem = list.m_hWnd;
  item.hDC = dc;
  // Whatever the row's index, it is drawn at the top left corner. Expected coordinates in the
  // tests therefore run from 0 to 16 vertically and start at 0 on the left.
  item.rcItem = {0, 0, 1100, 16};
  // Hands over the column pointer stored with the row, as the list control would in a real draw
  // request.
  item.itemData = list.GetItemData(row);
  list.DrawItem(&item);
  // The lines are copied out before the context they were recorded on is deleted.
  std::vector<std::string> lines = qor::win::Transcript(dc);
  ::DeleteDC(dc);
  return lines;
}

// Looks for the part anywhere in a line, for values such as a colour whose call does not matter to
// the test.
bool Holds(const std::vector<std::string>& lines, const std::string& part) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(part) != line.npos; });
}

// Keeps the lines that begin with the call's name, in drawing order, so that an index into the
// result stands for the n-th text or image drawn.
std::vector<std::string> Drawn(const std::vector<std::string>& lines, const char* call) {
  std::vector<std::string> found;
  for (const std::string& line : lines) {
    // A search from the end limited to position 0 is a test for a prefix.
    if (line.rfind(call, 0) == 0) found.push_back(line);
  }
  return found;
}

// SetUp builds the table but no window. A test may first change columns and then calls ShowGrid,
// or change them afterwards, because drawing and clicking read the live column objects.
class ColumnGridTest : public ::testing::Test {
 protected:
  // Rows: 0 "Length" (real), 1 "Name" (text), 2 "Count" (integer), 3 "User" (a user column, text), 4 "Joined" (a
  // text column merged into Name).
  void SetUp() override {
    table_.AddColumn(test::FixtureColumn(1, "Length", QvDatTableType::cellReal));
    table_.AddColumn(test::FixtureColumn(2, "Name", QvDatTableType::cellText));
    table_.AddColumn(test::FixtureColumn(3, "Count", QvDatTableType::cellInt));
    table_.AddColumn(test::FixtureColumn(4, "User", QvDatTableType::cellText));
    table_.AddColumn(test::FixtureColumn(5, "Joined", QvDatTableType::cellText));
    length().m_columnDimDec = 3;
    length().m_columnDimRnd = 0.25;
    length().AddColumnUnits(QvDatTableType::unitMillimetre);
    length().AddColumnUnits(QvDatTableType::unitMetre);
    // Metre is the second unit added, so the unit list is expected to open on index 1 although
    // millimetre was added first.
    length().SetColumnUnit(QvDatTableType::unitMetre);
    table_.GetColumn(1)->m_groupName = "Group A";
    table_.GetColumn(3)->m_columnType = QvDatTableType::colUser;
    table_.GetColumn(4)->m_mergeLeaderID = 2;
    // The leader is given by column id, not by row: id 2 is "Name", which stands in row 1.
    table_.GetColumn(4)->m_mergeName = "Joined names";
    evaluate_.m_messageTitle = "Evaluation";
  }
  void TearDown() override {
    // The dialog goes first, while the list it is bound to is alive. The sum list is a member of a
    // derived fixture and would be gone before this base's members are destroyed.
    dialog_.reset();
    qor::test::DestroyAllWindows();
    AfxDeleteTempMaps();
  }

  CQvDatTableColumn& length() { return *table_.GetColumn(0); }
  CQvDatTableColumn& name() { return *table_.GetColumn(1); }

  // Order matters: the dialog gives the grid its window, then the grid gets its table and
  // evaluation, then its headings, and last the rows.
  void ShowGrid() {
    dialog_ = std::make_unique<ListDialog>(grid_);
    ASSERT_TRUE(dialog_->Make());
    grid_.m_table = &table_;
    grid_.m_evaluate = &evaluate_;
    grid_.InitColumns();
    for (int i = 0; i < table_.GetColumnCount(); ++i) {
      const int row = grid_.InsertItem(i, table_.GetColumn(i)->m_title.c_str());
      // Each row carries a pointer to its column, which the table owns. Drawing a row passes this
      // pointer on as the item's data.
      grid_.SetItemData(row, reinterpret_cast<DWORD_PTR>(table_.GetColumn(i)));
    }
    // Messages from the set-up are delivered first and then forgotten, so that counts in a test
    // start at zero.
    qor::win::PumpMessages();
    dialog_->messages.clear();
  }
  // A point in a cell, `dx` pixels right of its left edge.
  CPoint InCell(int row, int gridColumn, int dx) {
    CRect cell;
    EXPECT_TRUE(grid_.GetSubItemRect(row, gridColumn, LVIR_BOUNDS, cell));
    // Four pixels down is well inside a row of 16 pixels. The point is in the list's client
    // coordinates, as Click is given the list's window.
    return {cell.left + dx, cell.top + 4};
  }
  // The default of 40 pixels lies right of the 24 that belong to a box, so the click meets the
  // cell's text and not its box.
  void ClickCell(int row, int gridColumn, int dx = 40) {
    EXPECT_TRUE(Click(grid_.m_hWnd, InCell(row, gridColumn, dx)));
    qor::win::PumpMessages();
  }
  // An open editor is either an edit or a combo box, and the other getter gives null. With no
  // editor open the result is empty.
  std::string EditorText() {
    CString text;
    if (grid_.m_editor.Edit() != nullptr) grid_.m_editor.Edit()->GetWindowText(text);
    if (grid_.m_editor.Combo() != nullptr) grid_.m_editor.Combo()->GetWindowText(text);
    return text.GetString();
  }
  // Replaces the open edit's text by typing, then Enter.
  void TypeIntoEditor(const char* text) {
    // A failed assertion leaves this helper but not the test that called it, so the tests check
    // the stored values themselves afterwards.
    ASSERT_TRUE(grid_.m_editor.IsEditing());
    // With the whole text selected, the first typed character replaces it; otherwise the input
    // would be mixed with the old value.
    if (grid_.m_editor.Edit() != nullptr) grid_.m_editor.Edit()->SetSel(0, -1);
    ASSERT_TRUE(TypeText(text));
    ASSERT_TRUE(PressKey(VK_RETURN));
    qor::win::PumpMessages();
  }
  // Counts since the list of messages was last cleared, by ShowGrid or by the test itself.
  size_t Count(UINT message) const {
    return static_cast<size_t>(std::count(dialog_->messages.begin(), dialog_->messages.end(), message));
  }

  qor::test::ScopedProfileFolder profile_;
  CWinApp app_{"Velmor"};
  qor::evaluate::test::LibraryResources resources_;
  qor::win::ScriptedDriver driver_;
  // Declared after the driver it refers to, and so destroyed before it.
  qor::win::ScopedUiDriver scoped_{driver_};
  CQvDatItemsEvaluate evaluate_{QvDatTableType::evalBuildingServices, "V", "Software\\Norvel\\Velmor lt\\Evaluate\\", "",
                                "C:\\Tabs\\", "", ""};
  CQvDatTable table_{"Pipes"};
  CColumnGrid grid_;
  std::unique_ptr<ListDialog> dialog_;
};

TEST_F(ColumnGridTest, TheGridHasTenHeadedColumnsAndSixteenPixelRows) {
  ShowGrid();
  EXPECT_EQ(grid_.m_gridColumns, 10);
  ASSERT_EQ(grid_.GetHeaderCtrl()->GetItemCount(), 10);
  // The left edges that follow from these widths are 0, 150, 300, 450, 600, 680, 735, 810, 865 and
  // 915. The drawing tests build on them: the width cell starts at 600 and the sum cell at 865.
  const int widths[] = {150, 150, 150, 150, 80, 55, 75, 55, 50, 70};
  const char* headings[] = {"Column", "Caption", "Group", "Merge", "Width", "Unit", "Decimals", "Rounding", "Sum",
                            "Alignment"};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(grid_.GetColumnWidth(i), widths[i]) << i;
    LVCOLUMN column{};
    char text[64] = {};
    // The mask and the buffer with its size are input: without them GetColumn would have nowhere
    // to put the heading.
    column.mask = LVCF_TEXT;
    column.pszText = text;
    column.cchTextMax = sizeof text;
    ASSERT_TRUE(grid_.GetColumn(i, &column));
    EXPECT_STREQ(text, headings[i]) << i;
  }
  CRect row;
  ASSERT_TRUE(grid_.GetItemRect(0, &row, LVIR_BOUNDS));
  EXPECT_EQ(row.Height(), 16);
  // Masked to the two styles in question, so further extended styles would not fail the test.
  EXPECT_EQ(grid_.GetExtendedStyle() & (LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES),
            static_cast<DWORD>(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES));
}

TEST_F(ColumnGridTest, ARowShowsTheColumnsSettings) {
  length().m_caption = "Length\nof pipe";
  length().m_widthSet = true;
  length().m_width = 12.5;
  length().m_sum = true;
  length().m_alignment = 2;
  ShowGrid();
  const std::vector<std::string> lines = DrawnRow(grid_, 0, false);
  const std::vector<std::string> texts = Drawn(lines, "DrawTextA");
  // Nine texts for ten grid columns, because the sum cell draws a box and a button but no text.
  // Index 8 is therefore the alignment, while 0 to 7 match their grid columns.
  ASSERT_EQ(texts.size(), 9u);
  EXPECT_EQ(texts[0], "DrawTextA 24,0,150,16 DT_LEFT|DT_VCENTER|DT_SINGLELINE|DT_NOPREFIX|DT_END_ELLIPSIS \"Length\"");
  // The cell shows a backslash and an "n" in place of the line break, and the transcript doubles
  // the backslash once more when it quotes the text.
  EXPECT_NE(texts[1].find("\"Length\\\\nof pipe\""), std::string::npos) << "the caption's line break escaped";
  EXPECT_NE(texts[4].find("624,0,680,16 DT_LEFT|DT_VCENTER"), std::string::npos) << texts[4] << ": right of its box";
  EXPECT_NE(texts[4].find("\"12.5\""), std::string::npos);
  EXPECT_EQ(texts[5].find("DT_VCENTER"), std::string::npos) << "grid columns 5 to 9 top-aligned";
  EXPECT_NE(texts[5].find("\"m\""), std::string::npos);
  EXPECT_NE(texts[6].find("\"0.000\""), std::string::npos) << "three decimals";
  EXPECT_NE(texts[7].find("\"0.25\""), std::string::npos);
  EXPECT_NE(texts[8].find("\"Right\""), std::string::npos);
  // Boxes: shown (on), width set (on), sum (on) and its button at left + 24.
  EXPECT_EQ(Drawn(lines, "ImageList_DrawEx"),
            (std::vector<std::string>{"ImageList_DrawEx 1 4,0,16,16 ILD_TRANSPARENT",
                                      "ImageList_DrawEx 1 604,0,16,16 ILD_TRANSPARENT",
                                      "ImageList_DrawEx 1 869,0,16,16 ILD_TRANSPARENT",
                                      "ImageList_DrawEx 4 889,0,16,16 ILD_TRANSPARENT"}));
  EXPECT_FALSE(Holds(lines, "#C8C8FE")) << "an unselected row keeps the list's background";

  // Changed behind the grid's back without any refresh: the next drawing reads the column anew.
  length().m_columnDimRnd = 0.0;
  length().m_sum = false;
  const std::vector<std::string> plain = DrawnRow(grid_, 0, false);
  EXPECT_NE(Drawn(plain, "DrawTextA")[7].find("\"0\""), std::string::npos) << "a rounding step of 0 shows 0";
  // With the button gone, the last image is the sum's own box, now image 0 for not ticked.
  EXPECT_EQ(Drawn(plain, "ImageList_DrawEx").back(), "ImageList_DrawEx 0 869,0,16,16 ILD_TRANSPARENT")
      << "no sum-row button without a sum";

  const std::vector<std::string> text = Drawn(DrawnRow(grid_, 1, false), "DrawTextA");
  EXPECT_EQ(text.size(), 6u) << "decimals, rounding and the sum are drawn only for real columns";
}

TEST_F(ColumnGridTest, SelectedRowsAreColouredAndTitlesMarked) {
  ShowGrid();
  struct Case {
    int row;
    const char* colour;
    const char* title;
  };
  const Case cases[] = {
      {0, "#C8C8FE", "\"Length\""},
      {3, "#C8FFC8", "\".User\""},
      {4, "#C8C8FE", "\"* Joined\""},
  };
  // The three rows cover an ordinary column, a user column with its own colour and a dot before
  // its title, and a column merged into another, marked with a star.
  for (const Case& c : cases) {
    const std::vector<std::string> lines = DrawnRow(grid_, c.row, true);
    EXPECT_TRUE(Holds(lines, c.colour)) << c.row;
    EXPECT_NE(Drawn(lines, "DrawTextA")[0].find(c.title), std::string::npos) << Drawn(lines, "DrawTextA")[0];
  }
  grid_.m_evaluate = nullptr;
  EXPECT_TRUE(DrawnRow(grid_, 0, true).empty()) << "nothing without an evaluation";
}

TEST_F(ColumnGridTest, BoxesToggleOnAClickInTheirTwentyFourPixels) {
  ShowGrid();
  struct Case {
    int row;
    int gridColumn;
    // A pointer to member lets one loop check three different switches on whichever column the
    // case names.
    bool CQvDatTableColumn::* flag;
    bool toggles;
  };
  const Case cases[] = {
      {0, kGridShown, &CQvDatTableColumn::m_enabled, true},
      {0, kGridWidth, &CQvDatTableColumn::m_widthSet, true},
      {0, kGridSum, &CQvDatTableColumn::m_sum, true},
      {1, kGridSum, &CQvDatTableColumn::m_sum, false},  // not a real column
  };
  for (const Case& c : cases) {
    CQvDatTableColumn& column = *table_.GetColumn(c.row);
    const bool before = column.*c.flag;
    // Cleared for each case, so the count below belongs to this click alone.
    dialog_->messages.clear();
    ClickCell(c.row, c.gridColumn, 10);
    EXPECT_EQ(column.*c.flag, c.toggles ? !before : before) << c.row << " " << c.gridColumn;
    EXPECT_EQ(Count(kGridChanged), c.toggles ? 1u : 0u);
    EXPECT_FALSE(grid_.m_editor.IsEditing());
  }
  // Still holds the messages of the last case, the text column's sum cell: the release is told
  // even though that click toggled nothing.
  EXPECT_EQ(Count(kGridMouseUp), 1u) << "every release of the button is told";
  // The first case has switched the column off. It must stay off here; a toggle at 60 pixels would
  // switch it on again.
  ClickCell(0, kGridShown, 60);
  EXPECT_FALSE(length().m_enabled) << "outside the box of column 0 nothing happens";
}

// The width and the rounding step are numbers, a width above 0 and a step of 0 or more: what is no such number is
// refused with a message naming the cell, and the column keeps its value.
TEST_F(ColumnGridTest, AWidthOrRoundingThatIsNoNumberIsRefusedAndKept) {
  ShowGrid();
  // Without a set width the width cell opens no editor, and the cases below could not type
  // anything.
  length().m_widthSet = true;
  length().m_width = 20;
  length().m_columnDimRnd = 0.25;
  struct Case {
    int gridColumn;
    const char* typed;
    const char* message;
  };
  const Case cases[] = {
      {kGridWidth, "abc", "Width of the column Length: \"abc\" is not a number."},
      {kGridRounding, "x,y", "Rounding of the column Length: \"x,y\" is not a number."},
      {kGridWidth, "1e400", "Width of the column Length: \"1e400\" is too large a number."},
      {kGridWidth, "0", "Width of the column Length: \"0\" is out of range."},
      {kGridWidth, "-3", "Width of the column Length: \"-3\" is out of range."},
      {kGridRounding, "-0,5", "Rounding of the column Length: \"-0,5\" is out of range."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Remembered before the click, so that each case is shown to add exactly one message box.
    const std::size_t shown = driver_.MessageBoxes().size();
    ClickCell(0, c.gridColumn);
    TypeIntoEditor(c.typed);
    qor::win::PumpMessages();
    // A refusal closes the editor as well; the user is not held in the cell until the value is
    // right.
    EXPECT_FALSE(grid_.m_editor.IsEditing());
    ASSERT_EQ(driver_.MessageBoxes().size(), shown + 1);
    // Compared as a prefix: the message has to begin with this text and may go on after it. In
    // "-0,5" the comma counts as a decimal separator, so the complaint is about the range and not
    // about the number.
    EXPECT_EQ(driver_.MessageBoxes().back().text.rfind(c.message, 0), 0u) << driver_.MessageBoxes().back().text;
  }
  EXPECT_DOUBLE_EQ(length().m_width, 20);
  EXPECT_DOUBLE_EQ(length().m_columnDimRnd, 0.25);
}

TEST_F(ColumnGridTest, ThreeDecimalsShowTheirEntryInTheList) {
  ShowGrid();
  ClickCell(0, kGridDecimals);
  ASSERT_NE(grid_.m_editor.Combo(), nullptr);
  CEnterCombo& box = *grid_.m_editor.Combo();
  EXPECT_EQ(box.GetDlgCtrlID(), 14000);
  EXPECT_EQ(box.GetCount(), 10);
  // The ten entries stand for 0 to 9 decimals, so the index is the number of decimals: 3 is
  // selected here, and entry 9 shows nine zeros after the point.
  EXPECT_EQ(box.GetCurSel(), 3);
  CString last;
  box.GetLBText(9, last);
  EXPECT_EQ(last, "0.000000000");
  EXPECT_TRUE(box.GetDroppedState());
  EXPECT_EQ(::GetFocus(), box.m_hWnd);
  // From index 3 the key moves to 4, which is stored without Enter. The focus then has to return
  // to the grid.
  EXPECT_TRUE(PressKey(VK_DOWN));  // the selection changed: the edit ends at once
  qor::win::PumpMessages();
  EXPECT_FALSE(grid_.m_editor.IsEditing());
  EXPECT_EQ(length().m_columnDimDec, 4u);
  EXPECT_EQ(Count(kGridChanged), 1u);
  EXPECT_EQ(::GetFocus(), grid_.m_hWnd);

  ClickCell(1, kGridDecimals);
  EXPECT_FALSE(grid_.m_editor.IsEditing()) << "a text column has no decimals";
}

TEST_F(ColumnGridTest, EditsStoreWhatIsTyped) {
  ShowGrid();
  struct Case {
    int gridColumn;
    const char* shown;  // the editor's text when it opens
    const char* typed;
  };
  // Set after the grid is shown and still effective, since the click looks at the column itself.
  length().m_widthSet = true;
  length().m_width = 20;
  const Case cases[] = {
      {kGridRounding, "0.25", "0,5"},
      {kGridCaption, "Length", "Pipe\\nlength"},
      {kGridWidth, "20", "12,5"},
  };
  for (const Case& c : cases) {
    ClickCell(0, c.gridColumn);
    ASSERT_NE(grid_.m_editor.Edit(), nullptr) << c.gridColumn;
    EXPECT_EQ(EditorText(), c.shown);
    // A comma is taken as the decimal separator, so "0,5" becomes 0.5, and a typed backslash with
    // "n" becomes a real line break in the caption.
    TypeIntoEditor(c.typed);
    EXPECT_FALSE(grid_.m_editor.IsEditing());
  }
  EXPECT_DOUBLE_EQ(length().m_columnDimRnd, 0.5);
  EXPECT_EQ(length().m_caption, "Pipe\nlength");
  EXPECT_DOUBLE_EQ(length().m_width, 12.5);
  // One message for each of the three commits; opening an editor sends none.
  EXPECT_EQ(Count(kGridChanged), 3u);
  EXPECT_NE(Drawn(DrawnRow(grid_, 0, false), "DrawTextA")[1].find("\"Pipe\\\\nlength\""), std::string::npos)
      << "shown escaped again";

  ClickCell(0, kGridRounding);
  ASSERT_TRUE(TypeText("7"));
  ASSERT_TRUE(PressKey(VK_ESCAPE));
  qor::win::PumpMessages();
  EXPECT_FALSE(grid_.m_editor.IsEditing());
  EXPECT_DOUBLE_EQ(length().m_columnDimRnd, 0.5) << "Esc stores nothing";
}

TEST_F(ColumnGridTest, TheWidthEditorOpensRightOfTheBoxOnlyWhenAWidthIsSet) {
  ShowGrid();
  ClickCell(0, kGridWidth);
  // The click lands beside the box, so it neither ticks the box nor finds a width to edit.
  EXPECT_FALSE(grid_.m_editor.IsEditing());
  length().m_widthSet = true;
  ClickCell(0, kGridWidth);
  ASSERT_NE(grid_.m_editor.Edit(), nullptr);
  CRect place;
  grid_.m_editor.Edit()->GetWindowRect(&place);
  // The editor's place comes in screen coordinates and the cell's in those of the grid, so one is
  // converted before they are compared.
  grid_.ScreenToClient(&place);
  CRect cell;
  grid_.GetSubItemRect(0, kGridWidth, LVIR_BOUNDS, cell);
  EXPECT_EQ(place.left, cell.left + 24);
  EXPECT_EQ(place.right, cell.right);
}

TEST_F(ColumnGridTest, GroupAndMergeNamesAreChosenOrTyped) {
  ShowGrid();
  ClickCell(1, kGridGroup);
  ASSERT_NE(grid_.m_editor.Combo(), nullptr);
  CEnterCombo& groups = *grid_.m_editor.Combo();
  EXPECT_EQ(groups.GetCount(), 2) << "an empty entry and the one group name";
  EXPECT_EQ(EditorText(), "Group A");
  // Closed before the next cell is clicked, because a click during an edit would just end that
  // edit and open nothing.
  grid_.m_editor.EndEdit(false);

  ClickCell(4, kGridMerge);
  ASSERT_NE(grid_.m_editor.Combo(), nullptr);
  EXPECT_EQ(EditorText(), "Joined names");
  grid_.m_editor.Combo()->SetWindowText("   ");
  ASSERT_TRUE(PressKey(VK_RETURN));
  qor::win::PumpMessages();
  EXPECT_EQ(table_.GetColumn(4)->m_mergeName, "") << "blanks only are stored empty";

  // "Length" is a real column: the click brings a message box under the evaluation's title in
  // place of an editor.
  ClickCell(0, kGridMerge);
  EXPECT_FALSE(grid_.m_editor.IsEditing());
  ASSERT_EQ(driver_.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver_.MessageBoxes()[0].caption, "Evaluation");
  EXPECT_EQ(driver_.MessageBoxes()[0].text, "Only text columns can be merged.");
  EXPECT_EQ(length().m_mergeName, "");
}

TEST_F(ColumnGridTest, UnitsAndAlignmentsComeFromTheirLists) {
  ShowGrid();
  ClickCell(0, kGridUnit);
  ASSERT_NE(grid_.m_editor.Combo(), nullptr);
  EXPECT_EQ(grid_.m_editor.Combo()->GetCount(), 2);
  EXPECT_EQ(grid_.m_editor.Combo()->GetCurSel(), 1) << "the display unit m";
  // One step up from index 1 is millimetre at index 0, and the change of selection stores it at
  // once.
  EXPECT_TRUE(PressKey(VK_UP));
  qor::win::PumpMessages();
  EXPECT_EQ(length().GetColumnUnit(), QvDatTableType::unitMillimetre);

  ClickCell(1, kGridUnit);
  EXPECT_FALSE(grid_.m_editor.IsEditing()) << "no unit editor for a column without a display unit";
  EXPECT_EQ(::GetFocus(), grid_.m_hWnd);

  ClickCell(1, kGridAlignment);
  ASSERT_NE(grid_.m_editor.Combo(), nullptr);
  // The list's index is the stored alignment: 0 at first, 1 after one step down, and 2 is the
  // "Right" of the drawing test.
  EXPECT_EQ(grid_.m_editor.Combo()->GetCurSel(), 0);
  EXPECT_TRUE(PressKey(VK_DOWN));
  qor::win::PumpMessages();
  EXPECT_EQ(name().m_alignment, 1);
}

TEST_F(ColumnGridTest, AClickWhileEditingOnlyCommits) {
  ShowGrid();
  ClickCell(1, kGridCaption);
  ASSERT_NE(grid_.m_editor.Edit(), nullptr);
  grid_.m_editor.Edit()->SetSel(0, -1);
  ASSERT_TRUE(TypeText("Names"));
  // Cleared after typing, so the single change counted below comes from the commit and not from a
  // toggle as well.
  dialog_->messages.clear();
  ClickCell(1, kGridShown, 10);
  EXPECT_FALSE(grid_.m_editor.IsEditing());
  EXPECT_EQ(name().m_caption, "Names");
  EXPECT_TRUE(name().m_enabled) << "the click only committed";
  EXPECT_EQ(Count(kGridChanged), 1u);
  ClickCell(1, kGridShown, 10);
  EXPECT_FALSE(name().m_enabled) << "a second click toggles";
}

TEST_F(ColumnGridTest, TheSumRowButtonOpensTheSumRowDialog) {
  length().m_sum = true;
  grid_.m_registryPath = "Software\\Norvel\\Velmor lt\\Evaluate\\";
  ShowGrid();
  std::string error;
  // Both runs are queued before the first click, since the dialog opens and is answered while the
  // click is being handled. The first changes the label but cancels, the second confirms.
  ASSERT_TRUE(driver_.AppendScript(
      "dialog 14005\nset 14004 Subtotal\nclick IDCANCEL\n"
      "dialog 14005\nset 14004 Sum\nclick IDOK\n",
      &error))
      << error;
  const std::string label = length().m_sumRowLabel;
  // The button covers 24 to 40 pixels from the cell's left edge, being 16 wide. A click at 30
  // meets it, and the one at 44 further down passes it on the right.
  ClickCell(0, kGridSum, 30);
  EXPECT_EQ(length().m_sumRowLabel, label);
  EXPECT_EQ(Count(kGridChanged), 0u) << "cancelled";
  // A run through the dialog leaves four lines: 4 after the first, 8 after the second, and still 8
  // when the last click opens nothing.
  EXPECT_EQ(driver_.Transcript().size(), 4u);
  ClickCell(0, kGridSum, 30);
  EXPECT_EQ(Count(kGridChanged), 1u);
  EXPECT_EQ(length().m_sumRowLabel, "Sum");
  ClickCell(0, kGridSum, 44);
  EXPECT_TRUE(driver_.RemainingSteps().empty());
  EXPECT_EQ(driver_.Transcript().size(), 8u) << "right of the button nothing opens";
}

TEST_F(ColumnGridTest, DeleteIsToldToTheDialog) {
  ShowGrid();
  // The key goes to the window with the focus, so the grid must have it first.
  grid_.SetFocus();
  ASSERT_TRUE(PressKey(VK_DELETE));
  qor::win::PumpMessages();
  EXPECT_EQ(Count(kGridDeleteKey), 1u);
}

// ---- the sum-row list ----

class SumRowListTest : public ColumnGridTest {
 protected:
  // The table and the edited column must be set before FillRows, which chooses the rows from them.
  // Unlike ShowGrid, this does not clear the recorded messages.
  void ShowList(CQvDatTableColumn& edited) {
    dialog_ = std::make_unique<ListDialog>(list_);
    ASSERT_TRUE(dialog_->Make());
    list_.m_table = &table_;
    list_.m_column = &edited;
    list_.FillRows();
    qor::win::PumpMessages();
  }
  void ClickBox(int row, int listColumn) {
    CRect cell;
    ASSERT_TRUE(list_.GetSubItemRect(row, listColumn, LVIR_BOUNDS, cell));
    // Boxes begin 4 pixels into a cell and are 16 wide, so 8 pixels is inside the box in each of
    // the tick columns.
    EXPECT_TRUE(Click(list_.m_hWnd, CPoint(cell.left + 8, cell.top + 4)));
    qor::win::PumpMessages();
  }
  // The check images drawn for a row, left to right.
  std::vector<std::string> Ticks(int row) {
    std::vector<std::string> ticks;
    for (const std::string& line : Drawn(DrawnRow(list_, row, false), "ImageList_DrawEx")) {
      // The call's name and its blank take 17 characters. What follows up to the next blank is the
      // image, and the number up to the comma is its left edge: "ImageList_DrawEx 1 124,0,16,16"
      // becomes "1@124".
      ticks.push_back(line.substr(std::string("ImageList_DrawEx ").size(), line.find(' ', 17) - 17) + "@" +
                      line.substr(line.find(' ', 17) + 1, line.find(',', 17) - line.find(' ', 17) - 1));
    }
    return ticks;
  }

  CSumRowList list_;
};

TEST_F(SumRowListTest, RowsAreTheOtherEnabledJoinableColumns) {
  table_.GetColumn(2)->m_enabled = false;
  table_.GetColumn(3)->m_columnType = QvDatTableType::colNeverJoined;
  table_.GetColumn(4)->m_caption = "Joined\nname";
  ShowList(length());
  // Of the five columns "Length" is the edited one, "Count" is disabled and "User" is never
  // joined, which leaves "Name" and "Joined".
  ASSERT_EQ(list_.GetItemCount(), 2);
  EXPECT_EQ(list_.GetItemText(0, 0), "Name");
  EXPECT_EQ(list_.GetItemText(1, 0), "Joined\\nname");
  EXPECT_EQ(list_.GetItemData(1), reinterpret_cast<DWORD_PTR>(table_.GetColumn(4)));
  // These widths put the tick columns at 120, 210 and 290, hence the boxes at 124, 214 and 294 in
  // the test of the ticks.
  const int widths[] = {120, 90, 80, 80};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list_.GetColumnWidth(i), widths[i]);
}

TEST_F(SumRowListTest, TicksMoveTheRowBetweenTheEditedColumnsLists) {
  ShowList(length());  // rows: Name, Count, User, Joined
  EXPECT_EQ(Ticks(0), (std::vector<std::string>{"0@124", "0@294"})) << "a text row has no added box";
  EXPECT_EQ(Ticks(1), (std::vector<std::string>{"0@124", "0@214", "0@294"}));
  ClickBox(0, 1);
  // The list holds column ids, not rows: row 0 is "Name" with id 2.
  EXPECT_EQ(length().m_sumGroupBy, std::vector<unsigned int>{2});
  EXPECT_EQ(Ticks(0), (std::vector<std::string>{"1@124", "1@294"})) << "grouped by shows in columns 1 and 3";
  // The row is already ticked here through its grouping. The click does not clear the tick but
  // moves the id from the grouping list to the shown one.
  ClickBox(0, 3);
  EXPECT_TRUE(length().m_sumGroupBy.empty());
  EXPECT_EQ(length().m_sumShown, std::vector<unsigned int>{2});
  EXPECT_EQ(Ticks(0), (std::vector<std::string>{"0@124", "1@294"}));

  ClickBox(0, 2);
  EXPECT_TRUE(length().m_sumAdded.empty()) << "a text column cannot be added";
  ClickBox(1, 2);
  EXPECT_EQ(length().m_sumAdded, std::vector<unsigned int>{3});
  // An added column counts as shown too, so its box in column 3 is ticked without a click of its
  // own.
  EXPECT_EQ(Ticks(1), (std::vector<std::string>{"0@124", "1@214", "1@294"}));
}

}  // namespace
}  // namespace qor::evaluate::ui
