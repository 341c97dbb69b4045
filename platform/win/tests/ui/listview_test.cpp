// The list view: items and columns, selection by mouse and keyboard with their notifications, hit tests and
// geometry, owner-drawn rows, sorting, check boxes, label editing and dragging.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "commctrl_fixture.h"
#include "win/control_scrollbar.h"
#include "win/dc_record.h"
#include "win/gdi.h"
#include "win/imagelist.h"

namespace qor::test {
namespace {

// The id comes back as wParam of WM_NOTIFY and as CtlID in WM_DRAWITEM, and the script at the end
// names the list by the literal 1000, so the two must change together.
constexpr int kListId = 1000;
// More rows than one page of the default list holds, which the scrolling and paging tests depend
// on. It must also stay above 15, the highest row number that the tests write out by hand.
constexpr int kRows = 20;

// The helpers wrap the list view's messages, so each test reaches the control only as a program
// would. Those that need nothing but the list handle are static; Changes reads the notifications
// that the base fixture collects in notices_.
class ListViewTest : public CommonControlTest {
 protected:
  // A report list of three columns (widths 100, 80, 120) and `rows` rows "Row r" / "Size r" / "Kind r" with item
  // data 100 + r.
  HWND MakeReport(DWORD style = 0, int rows = kRows, RECT rect = {10, 10, 310, 210}) {
    // The default rectangle is 300 pixels wide, exactly the sum of the column widths. With the
    // border the client area is therefore a little narrower than the columns.
    HWND list = MakeControl(WC_LISTVIEWA, kListId, LVS_REPORT | WS_BORDER | style, rect);
    EXPECT_NE(list, nullptr);
    AddColumn(list, 0, "Name", 100);
    AddColumn(list, 1, "Size", 80);
    AddColumn(list, 2, "Kind", 120);
    for (int r = 0; r < rows; ++r) AddRow(list, r, "Row " + std::to_string(r), 100 + r);
    // Filling the list sends an LVN_INSERTITEM for each row. Dropping them here lets a test
    // compare its notifications from an empty record.
    ClearNotices();
    return list;
  }
  // Returns void because a fatal ASSERT can only be used in such a function. A failure leaves this
  // helper but not the test that called it.
  static void AddColumn(HWND list, int index, const std::string& title, int width, int format = LVCFMT_LEFT) {
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    // The structure also serves for reading, so its text pointer is not const. Inserting only
    // reads the string, which makes the cast harmless here.
    column.pszText = const_cast<char*>(title.c_str());
    column.cx = width;
    column.fmt = format;
    ASSERT_EQ(SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column)),
              index);
  }
  // Returns the index at which the list really put the row, which may differ from the one asked
  // for: index 500 in a list of 20 rows gives 20. The sub-item texts go to that returned index.
  static int AddRow(HWND list, int index, const std::string& text, LPARAM data) {
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = index;
    item.pszText = const_cast<char*>(text.c_str());
    item.lParam = data;
    auto at = static_cast<int>(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    // Skips the four characters of "Row ", so "Row 12" gives "Size 12" and "Kind 12". A text of
    // four characters or fewer is used whole, since there is nothing behind the prefix to take.
    std::string number = text.size() > 4 ? text.substr(4) : text;
    SetText(list, at, 1, "Size " + number);
    SetText(list, at, 2, "Kind " + number);
    return at;
  }
  // The row travels in wParam and the column in iSubItem. The result is dropped, so on a list
  // without that column the call simply has no effect.
  static void SetText(HWND list, int index, int column, const std::string& text) {
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = const_cast<char*>(text.c_str());
    SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  }
  // The buffer starts zeroed, so a cell that the list cannot find reads as an empty string instead
  // of leftover bytes. Longer texts are cut to 127 characters.
  static std::string Text(HWND list, int index, int column = 0) {
    char buffer[128] = {};
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = buffer;
    item.cchTextMax = sizeof buffer;
    SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    return buffer;
  }
  // The default mask asks for every state bit; callers that care about the check box alone pass
  // LVIS_STATEIMAGEMASK.
  static UINT StateOf(HWND list, int index, UINT mask = 0xFFFF) {
    return static_cast<UINT>(SendMessageA(list, LVM_GETITEMSTATE, static_cast<WPARAM>(index), mask));
  }
  // Only the bits in `mask` change, to their values in `state`; a bit set in `state` but not in
  // `mask` is ignored. Index -1 addresses all items at once.
  static void SetState(HWND list, int index, UINT state, UINT mask) {
    LVITEMA item{};
    item.state = state;
    item.stateMask = mask;
    SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  }
  // Selecting by message notifies the parent just as a click does, so tests that count
  // notifications clear them after this call.
  static void Select(HWND list, int index) {
    SetState(list, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  // LVM_GETITEMRECT uses the rectangle both ways: it reads the wanted part from `left` and then
  // overwrites all four sides. The code must be stored before the message is sent.
  static RECT ItemRect(HWND list, int index, int code = LVIR_BOUNDS) {
    RECT rect{};
    rect.left = code;
    SendMessageA(list, LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    return rect;
  }
  // Here two inputs share the output rectangle: the column goes in `top` and the part in `left`,
  // and both are replaced by the answer.
  static RECT SubItemRect(HWND list, int index, int column, int code = LVIR_BOUNDS) {
    RECT rect{};
    rect.top = column;
    rect.left = code;
    SendMessageA(list, LVM_GETSUBITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    return rect;
  }
  // For a cell from 100 to 180 the x is 140, well inside, so a click there does not depend on
  // whether the right edge belongs to the cell.
  static POINT Middle(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
  static std::vector<int> Selected(HWND list) {
    std::vector<int> out;
    // Each search starts after the item given, so -1 begins before the first row, and -1 as an
    // answer ends the loop. With rows 3 and 8 selected the answers are 3, 8 and -1, which gives
    // the rows in ascending order.
    for (int i = -1; (i = static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(i),
                                                        LVNI_SELECTED))) >= 0;) {
      out.push_back(i);
    }
    return out;
  }
  // The state-change notifications as (code, item, old state, new state).
  struct Change {
    UINT code;
    int item;
    UINT oldState;
    UINT newState;
    // Lets the tests compare single changes and whole vectors of them with EXPECT_EQ.
    bool operator==(const Change&) const = default;
  };
  // Keeps the order of arrival and leaves out everything else, such as LVN_KEYDOWN or NM_CLICK, so
  // nested pairs of changes can be compared as one sequence.
  std::vector<Change> Changes() const {
    std::vector<Change> out;
    for (const Notice& n : notices_) {
      if (n.code == LVN_ITEMCHANGING || n.code == LVN_ITEMCHANGED) out.push_back({n.code, n.item, n.oldState,
                                                                                   n.newState});
    }
    return out;
  }
};

// A click or a cursor key gives a row both bits together, hence one name for the pair.
constexpr UINT kSelFocus = LVIS_SELECTED | LVIS_FOCUSED;

TEST_F(ListViewTest, ItemsAndSubItemsKeepTheirTextsAndData) {
  HWND list = MakeReport();
  EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), kRows);
  EXPECT_EQ(Text(list, 7), "Row 7");
  EXPECT_EQ(Text(list, 7, 1), "Size 7");
  EXPECT_EQ(Text(list, 7, 2), "Kind 7");
  EXPECT_EQ(Text(list, 7, 3), "");  // no such column
  LVITEMA item{};
  item.mask = LVIF_PARAM | LVIF_STATE;
  item.iItem = 7;
  // The list returns only the state bits asked for here. With a zero mask the check for state 0
  // would pass whatever the row's state was.
  item.stateMask = 0xFFFF;
  ASSERT_TRUE(SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)));
  EXPECT_EQ(item.lParam, 107);
  EXPECT_EQ(item.state, 0u);
  // A sub-item beyond the columns cannot be set.
  LVITEMA beyond{};
  // The columns are numbered 0 to 2, so 3 is the first one that does not exist.
  beyond.iSubItem = 3;
  beyond.pszText = const_cast<char*>("x");
  EXPECT_FALSE(SendMessageA(list, LVM_SETITEMTEXTA, 7, reinterpret_cast<LPARAM>(&beyond)));
  // Inserting past the end appends; a negative index fails.
  EXPECT_EQ(AddRow(list, 500, "Row 20", 120), kRows);
  LVITEMA negative{};
  negative.mask = LVIF_TEXT;
  negative.iItem = -1;
  negative.pszText = const_cast<char*>("x");
  EXPECT_EQ(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&negative)), -1);
}

TEST_F(ListViewTest, ColumnsCarryTheirSubItemTextsWhenInsertedAndDeleted) {
  HWND list = MakeReport(0, 3);
  // The texts of column 1 and beyond move one place to the right: Size is now column 2 and Kind
  // column 3, while the new column is empty in every row.
  AddColumn(list, 1, "New", 50);  // between Name and Size
  EXPECT_EQ(Text(list, 1, 0), "Row 1");
  EXPECT_EQ(Text(list, 1, 1), "");
  EXPECT_EQ(Text(list, 1, 2), "Size 1");
  EXPECT_EQ(Text(list, 1, 3), "Kind 1");
  EXPECT_TRUE(SendMessageA(list, LVM_DELETECOLUMN, 2, 0));  // Size goes with its texts
  EXPECT_EQ(Text(list, 1, 2), "Kind 1");
  char title[32] = {};
  LVCOLUMNA column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
  column.pszText = title;
  column.cchTextMax = sizeof title;
  // The structure is used for reading this time: the title is written to the buffer, and
  // cchTextMax limits its length.
  ASSERT_TRUE(SendMessageA(list, LVM_GETCOLUMNA, 2, reinterpret_cast<LPARAM>(&column)));
  EXPECT_STREQ(title, "Kind");
  EXPECT_EQ(column.cx, 120);
  // The header holds one item per column.
  auto header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
  EXPECT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 3);
  // Deleting column 0 again and again empties the list's columns (the usual way of clearing them).
  while (SendMessageA(list, LVM_DELETECOLUMN, 0, 0)) {
  }
  EXPECT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 0);
  // The text of sub-item 0 belongs to the item itself, so it outlives the removal of every column.
  EXPECT_EQ(Text(list, 1, 0), "Row 1");
}

TEST_F(ListViewTest, ColumnWidthsAutosizeToTextsAndTheHeader) {
  HWND list = MakeReport(0, 3);
  // Longer than the other "Size" texts, so this one cell must decide the width that the column
  // gets.
  SetText(list, 1, 1, "A much longer size text");
  // Asking the list for the width keeps the expected value free of any fixed font measure.
  auto width = [&](const char* text) {
    return static_cast<int>(SendMessageA(list, LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(text)));
  };
  // The automatic widths are negative numbers. MAKELPARAM keeps their low word, from which the
  // list has to recover the sign.
  ASSERT_TRUE(SendMessageA(list, LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(LVSCW_AUTOSIZE, 0)));
  // The column is the longest text plus 12 pixels of room around it.
  EXPECT_EQ(SendMessageA(list, LVM_GETCOLUMNWIDTH, 1, 0), width("A much longer size text") + 12);
  // With the header: the title counts, and the last column reaches the right edge.
  ASSERT_TRUE(SendMessageA(list, LVM_SETCOLUMNWIDTH, 2, MAKELPARAM(LVSCW_AUTOSIZE_USEHEADER, 0)));
  RECT client{};
  GetClientRect(list, &client);
  // The first two columns end here, so the last one must take exactly what remains of the client
  // area.
  int left = static_cast<int>(SendMessageA(list, LVM_GETCOLUMNWIDTH, 0, 0) +
                              SendMessageA(list, LVM_GETCOLUMNWIDTH, 1, 0));
  EXPECT_EQ(SendMessageA(list, LVM_GETCOLUMNWIDTH, 2, 0), client.right - left);
  // A width change goes through the header, whose notifications the list passes on to its parent.
  ClearNotices();
  SendMessageA(list, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(77, 0));
  EXPECT_CODES(Codes(), HDN_ITEMCHANGINGA, HDN_ITEMCHANGEDA);
  // The first notification, sent before the change, already carries the width that is being asked
  // for.
  EXPECT_EQ(notices_[0].width, 77);
  EXPECT_EQ(SendMessageA(list, LVM_GETCOLUMNWIDTH, 0, 0), 77);
  // ... and the parent may refuse it.
  Answer([](const Notice& n, NMHDR*) -> std::optional<LRESULT> {
    if (n.code == HDN_ITEMCHANGINGA) return TRUE;
    return std::nullopt;
  });
  // The list still has the width 77 afterwards, so the refusal stopped the change before it
  // reached the column.
  SendMessageA(list, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(90, 0));
  EXPECT_EQ(SendMessageA(list, LVM_GETCOLUMNWIDTH, 0, 0), 77);
}

TEST_F(ListViewTest, InsertingAndDeletingTellTheParentWithTheItemData) {
  HWND list = MakeReport(0, 0);
  AddRow(list, 0, "Row 0", 100);
  AddRow(list, 1, "Row 1", 101);
  // Inserting at 0 pushes the others down, so the data now reads 102, 100, 101. Deleting index 1
  // therefore reports 100, and the later delete-all finds 102 and 101 and reports them from the
  // end.
  AddRow(list, 0, "Row 2", 102);
  EXPECT_CODES(Codes(), LVN_INSERTITEM, LVN_INSERTITEM, LVN_INSERTITEM);
  EXPECT_EQ(Only(LVN_INSERTITEM)[2].item, 0);
  ClearNotices();
  EXPECT_TRUE(SendMessageA(list, LVM_DELETEITEM, 1, 0));
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_EQ(notices_[0].code, LVN_DELETEITEM);
  EXPECT_EQ(notices_[0].item, 1);
  EXPECT_EQ(notices_[0].data, 100);
  EXPECT_FALSE(SendMessageA(list, LVM_DELETEITEM, 5, 0));
  ClearNotices();
  EXPECT_TRUE(SendMessageA(list, LVM_DELETEALLITEMS, 0, 0));
  EXPECT_CODES(Codes(), LVN_DELETEALLITEMS, LVN_DELETEITEM, LVN_DELETEITEM);
  EXPECT_EQ(notices_[1].data, 101);  // the last item first
  EXPECT_EQ(notices_[2].data, 102);
  EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 0);
}

TEST_F(ListViewTest, DeleteAllAnsweredTrueSendsNoDeleteItem) {
  HWND list = MakeReport(0, 3);
  Answer([](const Notice& n, NMHDR*) -> std::optional<LRESULT> {
    // TRUE tells the list that the parent needs no message per item. Without that answer each row
    // would bring its own LVN_DELETEITEM, as the test before shows.
    if (n.code == LVN_DELETEALLITEMS) return TRUE;
    return std::nullopt;
  });
  SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
  EXPECT_CODES(Codes(), LVN_DELETEALLITEMS);
  EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 0);
}

TEST_F(ListViewTest, DestroyingTheListDeletesEveryItemWithItsData) {
  HWND list = MakeReport(0, 4);
  std::vector<LPARAM> freed;
  // Does what a parent does that keeps its own memory in the item data: each value must arrive
  // exactly once, or it would leak or be released twice.
  Answer([&](const Notice& n, NMHDR*) -> std::optional<LRESULT> {
    if (n.code == LVN_DELETEITEM) freed.push_back(n.data);
    return std::nullopt;
  });
  DestroyWindow(list);
  // Destruction deletes from the last row to the first, the same order as LVM_DELETEALLITEMS.
  EXPECT_EQ(freed, (std::vector<LPARAM>{103, 102, 101, 100}));
}

TEST_F(ListViewTest, AClickOnASubItemReportsTheCellItHit) {
  HWND list = MakeReport();
  RECT cell = SubItemRect(list, 3, 1);
  POINT at = Middle(cell);
  LVHITTESTINFO hit{};
  hit.pt = at;
  // The answer is the row, the same number as hit.iItem; the column is found only in hit.iSubItem.
  EXPECT_EQ(SendMessageA(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 3);
  EXPECT_EQ(hit.iItem, 3);
  EXPECT_EQ(hit.iSubItem, 1);
  // A hit in the text of any column is reported as being on the label, not just a hit in column 0.
  EXPECT_EQ(hit.flags, LVHT_ONITEMLABEL);

  // The log starts only now, so the messages from creating and filling the list are not part of
  // the expected sequence.
  MessageLog log;
  log.Watch(list);
  log.Watch(parent_, MessageLog::Role::kParent);
  log.IgnoreHousekeeping();
  log.Ignore({WM_KILLFOCUS});
  win::input::Click(list, at);
  // The flags in each row say which of its values are compared. The list holds the mouse capture
  // between press and release and gives it up before it reports NM_CLICK, so a parent that opens a
  // dialog on the click does not find the mouse still captured.
  const MessageRow expected[] = {
      {WM_LBUTTONDOWN, kPosted | kWParam | kLParam, MK_LBUTTON, MAKELPARAM(at.x, at.y)},
      {WM_SETFOCUS, kSent},
      {WM_NOTIFY, kParent | kSent | kCode | kWParam, kListId, 0, NM_SETFOCUS},
      {WM_LBUTTONUP, kPosted | kLParam, 0, MAKELPARAM(at.x, at.y)},
      {WM_CAPTURECHANGED, kSent},
      {WM_NOTIFY, kParent | kSent | kCode, 0, 0, NM_CLICK},
  };
  EXPECT_MESSAGES(log, expected);
  std::vector<Notice> clicks = Only(NM_CLICK);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].item, 3);
  EXPECT_EQ(clicks[0].subItem, 1);
  EXPECT_EQ(clicks[0].point.x, at.x);
  EXPECT_EQ(clicks[0].point.y, at.y);
  // The click notification brings the item data along: row 3 was given 100 + 3.
  EXPECT_EQ(clicks[0].data, 103);
  // Without full-row selection a click beside column 0 selects nothing.
  EXPECT_TRUE(Selected(list).empty());
}

TEST_F(ListViewTest, AFullRowClickSelectsAndFocusesTheRow) {
  HWND list = MakeReport();
  SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  // The click lands in the Kind column. It selects the row only because of the full-row style set
  // above; the test before has the opposite result without it.
  win::input::Click(list, Middle(SubItemRect(list, 5, 2)));
  // The focus arrives first, then the selection changes, and NM_CLICK comes last, so a parent
  // handling the click already sees the new selection.
  EXPECT_CODES(Codes(), NM_SETFOCUS, LVN_ITEMCHANGING, LVN_ITEMCHANGED, NM_CLICK);
  // Index 0 is the LVN_ITEMCHANGING of the pair. One change carries both bits, so the row is
  // selected and focused in a single step.
  EXPECT_EQ(Changes()[1], (Change{LVN_ITEMCHANGED, 5, 0, kSelFocus}));
  EXPECT_EQ(Only(LVN_ITEMCHANGED)[0].data, 105);
  EXPECT_EQ(Only(LVN_ITEMCHANGED)[0].changed, LVIF_STATE);
  EXPECT_EQ(Selected(list), std::vector<int>{5});
  EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 5);
  // The selection mark is the fixed end from which a later Shift selection extends.
  EXPECT_EQ(SendMessageA(list, LVM_GETSELECTIONMARK, 0, 0), 5);
}

TEST_F(ListViewTest, AKeyboardMoveDeselectsTheOldRowAndSelectsTheNewOne) {
  HWND list = MakeReport(LVS_SINGLESEL);
  Select(list, 2);
  SetFocus(list);
  // Selecting row 2 and taking the focus have both notified the parent by now; only what the key
  // press causes should remain.
  ClearNotices();
  MessageLog log;
  log.Watch(list);
  log.Watch(parent_, MessageLog::Role::kParent);
  log.IgnoreHousekeeping();
  win::input::PressKey(VK_DOWN);
  // These rows check the codes and their order only. The two LVN_ITEMCHANGING in succession belong
  // to different rows, which the comparison of items and states further down makes visible.
  const MessageRow expected[] = {
      {WM_KEYDOWN, kPosted | kWParam, VK_DOWN},
      {WM_NOTIFY, kParent | kCode, 0, 0, LVN_KEYDOWN},
      {WM_NOTIFY, kParent | kCode, 0, 0, LVN_ITEMCHANGING},
      {WM_NOTIFY, kParent | kCode, 0, 0, LVN_ITEMCHANGED},
      {WM_NOTIFY, kParent | kCode, 0, 0, LVN_ITEMCHANGING},
      {WM_NOTIFY, kParent | kCode, 0, 0, LVN_ITEMCHANGING},
      {WM_NOTIFY, kParent | kCode, 0, 0, LVN_ITEMCHANGED},
      {WM_NOTIFY, kParent | kCode, 0, 0, LVN_ITEMCHANGED},
      {WM_KEYUP, kPosted | kWParam, VK_DOWN},
  };
  EXPECT_MESSAGES(log, expected);
  // The old row loses its selection, the new one gains selection and focus, taking the focus from the old one
  // inside its own pair of notifications.
  const std::vector<Change> changes = {
      {LVN_ITEMCHANGING, 2, kSelFocus, LVIS_FOCUSED}, {LVN_ITEMCHANGED, 2, kSelFocus, LVIS_FOCUSED},
      {LVN_ITEMCHANGING, 3, 0, kSelFocus},            {LVN_ITEMCHANGING, 2, LVIS_FOCUSED, 0},
      {LVN_ITEMCHANGED, 2, LVIS_FOCUSED, 0},          {LVN_ITEMCHANGED, 3, 0, kSelFocus},
  };
  EXPECT_EQ(Changes(), changes);
  EXPECT_EQ(Only(LVN_KEYDOWN)[0].key, VK_DOWN);
}

TEST_F(ListViewTest, NavigationKeysMoveTheFocusAndScrollItIntoView) {
  HWND list = MakeReport(LVS_SINGLESEL);
  // Counts the rows that fit completely; a row cut off at the bottom is not included.
  int perPage = static_cast<int>(SendMessageA(list, LVM_GETCOUNTPERPAGE, 0, 0));
  // The two limits keep the steps meaningful: with a page of two rows the first VK_NEXT would not
  // move from row 1, and with all rows on one page nothing would scroll.
  ASSERT_GT(perPage, 2);
  ASSERT_LT(perPage, kRows);
  SetFocus(list);
  // Searching from -1 also examines row 0. The answer is -1 as long as no row has the focus.
  auto focused = [&] { return static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1),
                                                            LVNI_FOCUSED)); };
  // The steps build on each other, each starting from the row where the last one ended. With a
  // page of 10 rows the expected rows are 0, 1, 9, 18, 19, 18, 0, 0: VK_NEXT moves by a page less
  // one row, and std::min stops it at the last row.
  struct Step {
    UINT key;
    int expected;
  } steps[] = {
      {VK_DOWN, 0},                   // nothing focused: the first item
      {VK_DOWN, 1},
      {VK_NEXT, perPage - 1},         // to the last row of the page
      {VK_NEXT, std::min(2 * perPage - 2, kRows - 1)},  // then a page further
      {VK_END, kRows - 1},
      {VK_UP, kRows - 2},
      {VK_HOME, 0},
      {VK_UP, 0},                     // stays at the top
  };
  for (const Step& step : steps) {
    win::input::PressKey(step.key);
    EXPECT_EQ(focused(), step.expected) << step.key;
    // In a single-selection list the selection follows the focus, so exactly one row may be
    // selected after each key.
    EXPECT_EQ(Selected(list), std::vector<int>{step.expected}) << step.key;
    // The focused row must lie from `top` to `top + perPage - 1`, that is, be completely visible
    // and not just partly shown.
    int top = static_cast<int>(SendMessageA(list, LVM_GETTOPINDEX, 0, 0));
    EXPECT_LE(top, step.expected);
    EXPECT_GT(top + perPage, step.expected);
  }
}

TEST_F(ListViewTest, AVetoedChangeLeavesThatItemAsItWas) {
  HWND list = MakeReport(LVS_SINGLESEL);
  Select(list, 2);
  SetFocus(list);
  ClearNotices();
  Answer([](const Notice& n, NMHDR*) -> std::optional<LRESULT> {
    // Refuses row 3 alone. The change of row 2, which comes earlier in the same key press, still
    // goes through.
    if (n.code == LVN_ITEMCHANGING && n.item == 3) return TRUE;
    return std::nullopt;
  });
  win::input::PressKey(VK_DOWN);
  EXPECT_EQ(StateOf(list, 3), 0u);
  EXPECT_EQ(StateOf(list, 2), static_cast<UINT>(LVIS_FOCUSED));  // deselected before row 3 refused
  // The one completed change is the deselection of row 2. Row 2 would lose its focus only inside
  // row 3's change, and that was refused before it got so far.
  EXPECT_EQ(Only(LVN_ITEMCHANGED).size(), 1u);
}

TEST_F(ListViewTest, ShiftAndControlClicksBuildAMultipleSelection) {
  // Six rows leave empty space below them, which the last click of the test needs.
  HWND list = MakeReport(0, 6);
  // The middle of a row is at x = 150, in the Size column, so the clicks below would select
  // nothing without full-row selection.
  SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  win::input::Click(list, Middle(ItemRect(list, 1)));
  // The plain click on row 1 set the selection mark, and Shift selects everything from there to
  // the clicked row. The focus moves to row 4 while the mark stays at row 1.
  win::input::Click(list, Middle(ItemRect(list, 4)), win::input::MouseButton::kLeft, win::input::kShift);
  EXPECT_EQ(Selected(list), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 4);
  // Control toggles this one row and leaves the rest alone; it also moves the focus and the mark
  // to row 2, though the row is now deselected.
  win::input::Click(list, Middle(ItemRect(list, 2)), win::input::MouseButton::kLeft, win::input::kControl);
  EXPECT_EQ(Selected(list), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0), 3);
  // Shift with the keyboard extends from the selection mark (row 2, the last Ctrl click).
  win::input::PressKey(VK_DOWN, win::input::kShift);
  // The focus went from row 2 to row 3. The range from the mark replaces the old selection, so
  // rows 1 and 4 drop out.
  EXPECT_EQ(Selected(list), (std::vector<int>{2, 3}));
  // A plain click on a selected row keeps the others until the release, then selects it alone.
  win::input::Click(list, Middle(ItemRect(list, 3)));
  EXPECT_EQ(Selected(list), std::vector<int>{3});
  // A click on empty space (below the rows) deselects all.
  RECT client{};
  GetClientRect(list, &client);
  // Makes sure that the point clicked next is really below the last row; otherwise the click would
  // select row 5.
  ASSERT_LT(ItemRect(list, 5).bottom, client.bottom - 2);
  win::input::Click(list, {20, client.bottom - 2});
  EXPECT_TRUE(Selected(list).empty());
}

TEST_F(ListViewTest, SingleSelectionNeverHoldsTwoItems) {
  HWND list = MakeReport(LVS_SINGLESEL);
  Select(list, 1);
  // Nobody asks for row 1 to be cleared: the list itself takes the selection away from it when row
  // 6 gets it.
  SetState(list, 6, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(Selected(list), std::vector<int>{6});
  SetState(list, -1, LVIS_SELECTED, LVIS_SELECTED);  // all: refused in a single-selection list
  EXPECT_EQ(Selected(list), std::vector<int>{6});
  // Index -1 is accepted for clearing, since deselecting every row cannot break the rule of at
  // most one selected.
  SetState(list, -1, 0, LVIS_SELECTED);
  EXPECT_TRUE(Selected(list).empty());
}

TEST_F(ListViewTest, GetNextItemFindsByStateAndPosition) {
  HWND list = MakeReport();
  SetState(list, 3, LVIS_SELECTED, LVIS_SELECTED);
  // Row 8 carries a second bit, so a search for both bits together can tell it from row 3.
  SetState(list, 8, LVIS_SELECTED | LVIS_CUT, LVIS_SELECTED | LVIS_CUT);
  // The start row itself is never an answer: from 3 the next selected row is 8. Combined flags
  // must all hold, so selected and cut together passes over row 3. Looking above row 10 goes
  // upwards past the unselected row 9 to row 8, and to the right of a report row there is nothing.
  struct Row {
    int start;
    UINT flags;
    int expected;
  } rows[] = {
      {-1, LVNI_ALL, 0},           {4, LVNI_ALL, 5},           {-1, LVNI_SELECTED, 3},
      {3, LVNI_SELECTED, 8},       {8, LVNI_SELECTED, -1},     {-1, LVNI_SELECTED | LVNI_CUT, 8},
      {10, LVNI_ABOVE | LVNI_SELECTED, 8}, {10, LVNI_BELOW, 11}, {10, LVNI_TORIGHT, -1},
      {kRows - 1, LVNI_BELOW, -1},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(r.start), MAKELPARAM(r.flags, 0)),
              r.expected)
        << r.start << " " << r.flags;
  }
}

TEST_F(ListViewTest, GeometryOfRowsCellsAndLabels) {
  HWND list = MakeReport();
  auto header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
  RECT headerRect{};
  GetWindowRect(header, &headerRect);
  int headerHeight = headerRect.bottom - headerRect.top;
  EXPECT_GT(headerHeight, 0);
  RECT row0 = ItemRect(list, 0);
  RECT row1 = ItemRect(list, 1);
  int height = row0.bottom - row0.top;
  // The header is a child window over the top of the client area, so row 0 begins directly beneath
  // it and not at 0.
  EXPECT_EQ(row0.top, headerHeight);
  EXPECT_EQ(row1.top, row0.bottom);
  EXPECT_EQ(row0.left, 0);
  EXPECT_EQ(row0.right, 300);  // the three columns
  // Without images the label is column 0 and the icon has no width.
  RECT label = ItemRect(list, 1, LVIR_LABEL);
  EXPECT_EQ(label.left, 0);
  EXPECT_EQ(label.right, 100);
  RECT icon = ItemRect(list, 1, LVIR_ICON);
  // The icon rectangle is still answered, but it is empty: left and right coincide.
  EXPECT_EQ(icon.left, icon.right);
  RECT kind = SubItemRect(list, 1, 2);
  // 180 is the sum of the two columns before it, 100 and 80.
  EXPECT_EQ(kind.left, 180);
  EXPECT_EQ(kind.right, 300);
  EXPECT_EQ(kind.top, row1.top);
  // Sub-item 0 with LVIR_BOUNDS is the whole row.
  RECT whole = SubItemRect(list, 1, 0);
  EXPECT_TRUE(EqualRect(&whole, &row1));
  // A small image list makes room for the icon before the label and sets the row height.
  HIMAGELIST images = ImageList_Create(16, 24, ILC_COLOR32, 1, 0);
  SendMessageA(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
  icon = ItemRect(list, 1, LVIR_ICON);
  EXPECT_EQ(icon.right - icon.left, 16);
  // The icon takes its 16 pixels from column 0, so the label starts later while the column itself
  // stays where it was.
  EXPECT_EQ(ItemRect(list, 1, LVIR_LABEL).left, 16);
  RECT tall = ItemRect(list, 0);
  // The image height of 24 has become the height of every row.
  EXPECT_EQ(tall.bottom - tall.top, 24);
  EXPECT_GE(24, height);
  // Points outside the rows.
  SendMessageA(list, LVM_SETCOLUMNWIDTH, 2, MAKELPARAM(50, 0));
  RECT client{};
  GetClientRect(list, &client);
  // The columns now end at 100 + 80 + 50 = 230, so x = 240 is beside them. The second probe is 2
  // pixels into row 1 because the rows are 24 high. Negative coordinates and those past the client
  // area are legal input and tell on which side the point lies.
  struct Probe {
    POINT pt;
    int item;
    UINT flags;
  } probes[] = {
      {{5, headerHeight + 1}, 0, LVHT_ONITEMICON},
      {{50, headerHeight + 24 + 2}, 1, LVHT_ONITEMLABEL},
      {{240, headerHeight + 2}, -1, LVHT_NOWHERE},  // right of the columns
      {{5, -3}, -1, LVHT_ABOVE},
      {{5, client.bottom + 4}, -1, LVHT_BELOW},
      {{-2, 50}, -1, LVHT_TOLEFT},
  };
  for (const Probe& p : probes) {
    LVHITTESTINFO hit{};
    hit.pt = p.pt;
    EXPECT_EQ(SendMessageA(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), p.item) << p.pt.x << "," << p.pt.y;
    EXPECT_EQ(hit.flags, p.flags) << p.pt.x << "," << p.pt.y;
  }
  DestroyWindow(list);  // the list destroys its image lists unless they are shared
  // Destroying the handle again fails, which shows that the list had already released it.
  EXPECT_FALSE(ImageList_Destroy(images));
}

TEST_F(ListViewTest, ScrollingKeepsTheTopRowInRange) {
  HWND list = MakeReport();
  int perPage = static_cast<int>(SendMessageA(list, LVM_GETCOUNTPERPAGE, 0, 0));
  int height = ItemRect(list, 0).bottom - ItemRect(list, 0).top;
  auto top = [&] { return static_cast<int>(SendMessageA(list, LVM_GETTOPINDEX, 0, 0)); };
  SendMessageA(list, LVM_ENSUREVISIBLE, 15, FALSE);
  // Scrolls no further than needed, so row 15 becomes the last complete row: with 10 rows to a
  // page the top is 6.
  EXPECT_EQ(top(), 15 - perPage + 1);
  SendMessageA(list, LVM_ENSUREVISIBLE, 2, FALSE);
  // Going up, the row asked for becomes the top one instead of the bottom one.
  EXPECT_EQ(top(), 2);
  // The distance is given in pixels, so three row heights move the top from 2 to 5.
  SendMessageA(list, LVM_SCROLL, 0, 3 * height);
  EXPECT_EQ(top(), 5);
  SendMessageA(list, LVM_SCROLL, 0, 1);  // less than a row scrolls one row
  EXPECT_EQ(top(), 6);
  SendMessageA(list, LVM_SCROLL, 0, 1000 * height);
  // However large the distance, the last page stays full: with 10 rows to a page the top stops at
  // 10, not at 19.
  EXPECT_EQ(top(), kRows - perPage);
  SendMessageA(list, LVM_SCROLL, 0, -1000 * height);
  EXPECT_EQ(top(), 0);
  // Rows above the top are above the client area.
  SendMessageA(list, LVM_SCROLL, 0, 4 * height);
  EXPECT_LT(ItemRect(list, 3).top, ItemRect(list, 4).top);
  RECT fourth = ItemRect(list, 4);
  auto header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
  RECT headerRect{};
  GetWindowRect(header, &headerRect);
  EXPECT_EQ(fourth.top, headerRect.bottom - headerRect.top);
  // The window's scroll bars follow: rows vertically, pixels horizontally; the bars' requests scroll the list.
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &info));
  // The range is given in row indexes from 0 to 19. With the page size as nPage, the highest
  // position a bar allows is nMax - nPage + 1, the same limit as kRows - perPage above.
  EXPECT_EQ(info.nMax, kRows - 1);
  EXPECT_EQ(static_cast<int>(info.nPage), perPage);
  EXPECT_EQ(info.nPos, top());
  SendMessageA(list, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(top(), 5);
  // The high word holds the new position, which is a row number because the vertical bar counts
  // rows.
  SendMessageA(list, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 9), 0);
  EXPECT_EQ(top(), 9);
  EXPECT_EQ(GetScrollPos(list, SB_VERT), 9);
  SendMessageA(list, WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(top(), kRows - perPage);
  // Two scrolls give a known place: the first stops at row 0 wherever the list was, and the second
  // then brings row 4 to the top for the check below.
  SendMessageA(list, LVM_SCROLL, 0, -1000 * height);
  SendMessageA(list, LVM_SCROLL, 0, 4 * height);
  // Horizontal scrolling moves the columns and the header with them.
  RECT client{};
  GetClientRect(list, &client);
  SetText(list, 0, 2, "x");
  // The columns are now 100 + 80 + 400 = 580 pixels wide, far more than the client area, so 50
  // pixels to the right is within range.
  SendMessageA(list, LVM_SETCOLUMNWIDTH, 2, MAKELPARAM(400, 0));
  SendMessageA(list, LVM_SCROLL, 50, 0);
  EXPECT_EQ(SubItemRect(list, 4, 1).left, 100 - 50);
  // The header's own origin, converted to the list's coordinates, tells where the header window
  // now stands: at -50 it has moved as far as the columns.
  POINT origin{0, 0};
  MapWindowPoints(header, list, &origin, 1);
  EXPECT_EQ(origin.x, -50);
  EXPECT_EQ(GetScrollPos(list, SB_HORZ), 50);
  // A list whose rows all fit has no vertical bar.
  HWND small = MakeReport(0, 2, {10, 220, 310, 400});
  // The style bit is present only while the bar is shown, so it serves to ask whether the list has
  // one.
  EXPECT_FALSE(GetWindowLongA(small, GWL_STYLE) & WS_VSCROLL);
  EXPECT_TRUE(GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL);
}

// Rows filled while drawing is off: when it is turned on again the scroll bars, the top row and the rows' places are
// those of the same rows filled with drawing on, scrolled to the same place.
TEST_F(ListViewTest, RowsFilledWithDrawingOffEndAsRowsFilledWithDrawingOn) {
  // Both lists have the same size and differ only in their place in the parent, so every scroll
  // value must come out equal.
  HWND drawn = MakeReport(0, 0, {10, 10, 310, 210});
  HWND quiet = MakeReport(0, 0, {10, 220, 310, 420});
  for (HWND list : {drawn, quiet}) {
    // A first filling, scrolled down, then deleted and filled again (as a list is refilled after an edit).
    const bool off = list == quiet;
    if (off) SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    for (int r = 0; r < kRows; ++r) AddRow(list, r, "Row " + std::to_string(r), 100 + r);
    // Drawing is on again for the scroll that follows, so both lists have moved to their last page
    // before the rows are deleted.
    if (off) SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    SendMessageA(list, LVM_ENSUREVISIBLE, kRows - 1, FALSE);
    if (off) SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    // Twice as many rows as in the first filling, so a range or page left over from before would
    // differ from the right one.
    for (int r = 0; r < 2 * kRows; ++r) AddRow(list, r, "Row " + std::to_string(r), 100 + r);
    if (off) SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  }
  for (int bar : {SB_VERT, SB_HORZ}) {
    SCROLLINFO expected{};
    expected.cbSize = sizeof expected;
    expected.fMask = SIF_ALL;
    // Copying takes over the size and the mask, which GetScrollInfo needs as input.
    SCROLLINFO got = expected;
    // A bar may be missing, but then it must be missing in both lists. The two structures stay
    // equal in that case too.
    const BOOL hasExpected = GetScrollInfo(drawn, bar, &expected);
    ASSERT_EQ(GetScrollInfo(quiet, bar, &got), hasExpected) << bar;
    EXPECT_EQ(got.nMin, expected.nMin) << bar;
    EXPECT_EQ(got.nMax, expected.nMax) << bar;
    EXPECT_EQ(got.nPage, expected.nPage) << bar;
    EXPECT_EQ(got.nPos, expected.nPos) << bar;
  }
  EXPECT_EQ(GetWindowLongA(quiet, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL),
            GetWindowLongA(drawn, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL));
  EXPECT_EQ(SendMessageA(quiet, LVM_GETTOPINDEX, 0, 0), SendMessageA(drawn, LVM_GETTOPINDEX, 0, 0));
  // Compares distances between rows, not positions, so the row height is checked independently of
  // the scroll position.
  EXPECT_EQ(ItemRect(quiet, 3).top - ItemRect(quiet, 0).top, ItemRect(drawn, 3).top - ItemRect(drawn, 0).top);
  SCROLLINFO vertical{};
  vertical.cbSize = sizeof vertical;
  vertical.fMask = SIF_RANGE;
  ASSERT_TRUE(GetScrollInfo(quiet, SB_VERT, &vertical));
  EXPECT_EQ(vertical.nMax, 2 * kRows - 1) << "the bar counts every row";
}

// Deleting every item at once ends as deleting them one by one from the last: scrolled to the far right and down
// first, the vertical bar goes and the columns are scrolled back as far as the wider client area needs.
TEST_F(ListViewTest, DeletingAllItemsEndsAsDeletingThemOneByOne) {
  HWND atOnce = MakeReport(0, kRows, {10, 10, 310, 210});
  HWND oneByOne = MakeReport(0, kRows, {10, 220, 310, 420});
  for (HWND list : {atOnce, oneByOne}) {
    // At 580 pixels the columns are wider than the client area both with and without a vertical
    // bar, so a horizontal scroll position remains to compare when the bar goes.
    SendMessageA(list, LVM_SETCOLUMNWIDTH, 2, MAKELPARAM(400, 0));
    SendMessageA(list, LVM_ENSUREVISIBLE, kRows - 1, FALSE);
    SendMessageA(list, WM_HSCROLL, SB_RIGHT, 0);
  }
  // Both lists must really be scrolled and have a vertical bar before the deletion, or the
  // comparison would hold without proving anything.
  ASSERT_GT(GetScrollPos(atOnce, SB_HORZ), 0);
  ASSERT_TRUE(GetWindowLongA(atOnce, GWL_STYLE) & WS_VSCROLL);
  EXPECT_TRUE(SendMessageA(atOnce, LVM_DELETEALLITEMS, 0, 0));
  // Counting down keeps the remaining indexes valid and matches the order in which
  // LVM_DELETEALLITEMS removes the rows.
  for (int r = kRows - 1; r >= 0; --r) EXPECT_TRUE(SendMessageA(oneByOne, LVM_DELETEITEM, static_cast<WPARAM>(r), 0));
  EXPECT_EQ(SendMessageA(atOnce, LVM_GETITEMCOUNT, 0, 0), 0);
  EXPECT_FALSE(GetWindowLongA(atOnce, GWL_STYLE) & WS_VSCROLL) << "no rows, no vertical bar";
  EXPECT_EQ(GetWindowLongA(atOnce, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL),
            GetWindowLongA(oneByOne, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL));
  EXPECT_EQ(GetScrollPos(atOnce, SB_HORZ), GetScrollPos(oneByOne, SB_HORZ));
  EXPECT_EQ(SendMessageA(atOnce, LVM_GETTOPINDEX, 0, 0), 0);
  // Gives the x of the header's left edge inside the list, which is negative when the list is
  // scrolled to the right.
  auto header = [](HWND list) {
    POINT origin{0, 0};
    MapWindowPoints(reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0)), list, &origin, 1);
    return origin.x;
  };
  EXPECT_EQ(header(atOnce), header(oneByOne)) << "the header scrolled with the columns";
}

TEST_F(ListViewTest, OwnerDrawnRowsAreDrawnByTheParent) {
  // Holds copies of the values, because the structure behind lParam is valid only while
  // WM_DRAWITEM is being handled.
  struct Drawn {
    UINT type;
    UINT id;
    UINT item;
    UINT state;
    RECT rect;
    ULONG_PTR data;
  };
  std::vector<Drawn> drawn;
  int measured = 0;
  // Must be in place before the list is created, since the list asks for the row height during its
  // creation and would not ask again for this test.
  OnParentMessage([&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    if (message == WM_MEASUREITEM) {
      auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      EXPECT_EQ(m->CtlType, ODT_LISTVIEW);
      ++measured;
      // The parent's answer fixes the height of all rows, so 20 appears again in the row
      // rectangles and in the count of visible rows.
      m->itemHeight = 20;
      return TRUE;
    }
    if (message == WM_DRAWITEM) {
      auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      drawn.push_back({d->CtlType, d->CtlID, d->itemID, d->itemState, d->rcItem, d->itemData});
      std::string text = "row " + std::to_string(d->itemID);
      TextOutA(d->hDC, d->rcItem.left + 2, d->rcItem.top + 2, text.c_str(), static_cast<int>(text.size()));
      return TRUE;
    }
    return std::nullopt;
  });
  HWND list = MakeReport(LVS_OWNERDRAWFIXED);
  EXPECT_EQ(measured, 1);
  RECT row = ItemRect(list, 0);
  EXPECT_EQ(row.bottom - row.top, 20);
  int perPage = static_cast<int>(SendMessageA(list, LVM_GETCOUNTPERPAGE, 0, 0));
  Select(list, 1);
  SetFocus(list);
  // Puts row 0 at the top, so the index of a drawn row equals its place in the recorded calls.
  SendMessageA(list, LVM_ENSUREVISIBLE, 0, FALSE);
  HDC dc = GetDC(list);
  // Takes out what was recorded so far and drops it, leaving only the coming repaint to be
  // examined.
  win::TakeTranscript(dc);
  drawn.clear();
  InvalidateRect(list, nullptr, TRUE);
  // Paints at once instead of waiting for the message loop, so `drawn` is filled when the call
  // returns.
  UpdateWindow(list);
  RECT client{};
  GetClientRect(list, &client);
  // Every row that shows, partly shown ones included, top to bottom.
  int visible = std::min(kRows, (static_cast<int>(client.bottom) - static_cast<int>(row.top) + 19) / 20);
  // Adding 19 before dividing by 20 rounds up. With 178 pixels below the header this gives 197 /
  // 20 = 9: eight complete rows and one that is cut off.
  ASSERT_EQ(static_cast<int>(drawn.size()), visible);
  EXPECT_GE(visible, perPage);
  for (int i = 0; i < visible; ++i) {
    const Drawn& d = drawn[static_cast<size_t>(i)];
    EXPECT_EQ(d.type, ODT_LISTVIEW);
    EXPECT_EQ(d.id, static_cast<UINT>(kListId));
    EXPECT_EQ(d.item, static_cast<UINT>(i));
    EXPECT_EQ(d.data, static_cast<ULONG_PTR>(100 + i));
    RECT expected = ItemRect(list, i);
    EXPECT_TRUE(EqualRect(&d.rect, &expected)) << i;
    // Row 1 is both selected and focused, and the list has the keyboard focus; the other rows must
    // carry no state at all.
    EXPECT_EQ(d.state, i == 1 ? (ODS_SELECTED | ODS_FOCUS) : 0u) << i;
  }
  // What the parent drew went to the list's device context.
  std::vector<std::string> lines = win::TakeTranscript(dc);
  // The text sits 2 pixels inside the row's rectangle, whose left edge is 0 and whose top is that
  // of row 0.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "TextOutA 2," + std::to_string(row.top + 2) + " \"row 0\""),
            lines.end());
  // After scrolling, drawing starts at the new top row.
  SendMessageA(list, LVM_ENSUREVISIBLE, kRows - 1, FALSE);
  drawn.clear();
  UpdateWindow(list);
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.front().item, static_cast<UINT>(SendMessageA(list, LVM_GETTOPINDEX, 0, 0)));
  EXPECT_EQ(drawn.back().item, static_cast<UINT>(kRows - 1));
  // Redrawing some items draws only those.
  drawn.clear();
  // Both ends of the range are included, so giving the same row twice redraws just that one. The
  // message marks the area and UpdateWindow then paints it.
  SendMessageA(list, LVM_REDRAWITEMS, kRows - 2, kRows - 2);
  UpdateWindow(list);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].item, static_cast<UINT>(kRows - 2));
}

// Receives the item data of two rows, not their indexes. A negative result puts `a` first, so 105
// comes before 104. The third argument is the value passed as wParam of LVM_SORTITEMS.
int CALLBACK_ByDataDescending(LPARAM a, LPARAM b, LPARAM) { return a > b ? -1 : (a < b ? 1 : 0); }

// Returns 0 for two even or two odd values and -1 for an even one against an odd one, so even data
// comes first. It leaves many pairs equal, which makes the order of ties visible.
int CALLBACK_ByParity(LPARAM a, LPARAM b, LPARAM) { return static_cast<int>(a % 2) - static_cast<int>(b % 2); }

TEST_F(ListViewTest, SortingOrdersItemsByTheCallbackAndKeepsTheirStates) {
  HWND list = MakeReport(0, 6);
  Select(list, 1);  // "Row 1", data 101
  ASSERT_TRUE(SendMessageA(list, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(&CALLBACK_ByDataDescending)));
  std::vector<std::string> texts;
  for (int i = 0; i < 6; ++i) texts.push_back(Text(list, i));
  EXPECT_EQ(texts, (std::vector<std::string>{"Row 5", "Row 4", "Row 3", "Row 2", "Row 1", "Row 0"}));
  EXPECT_EQ(Text(list, 0, 1), "Size 5");  // sub-items go with their items
  // The selection belongs to the item and not to the place: "Row 1" went from index 1 to index 4
  // and took its state along.
  EXPECT_EQ(Selected(list), std::vector<int>{4});
  EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 4);
  // The record still holds the notifications of Select above. Its single LVN_ITEMCHANGED is what
  // the last alternative allows for.
  EXPECT_TRUE(Codes().empty() || Codes() == std::vector<UINT>(Codes().size(), LVN_ITEMCHANGING) ||
              Only(LVN_ITEMCHANGED).size() == 1);
  // Equal keys keep their order.
  ASSERT_TRUE(SendMessageA(list, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(&CALLBACK_ByParity)));
  texts.clear();
  for (int i = 0; i < 6; ++i) texts.push_back(Text(list, i));
  // The order before was 105 down to 100. The even values keep their order as 104, 102, 100,
  // followed by the odd ones as 105, 103, 101.
  EXPECT_EQ(texts, (std::vector<std::string>{"Row 4", "Row 2", "Row 0", "Row 5", "Row 3", "Row 1"}));
}

TEST_F(ListViewTest, SortedStylesPlaceInsertedItemsByText) {
  HWND list = MakeControl(WC_LISTVIEWA, kListId, LVS_REPORT | LVS_SORTASCENDING);
  for (const char* text : {"pear", "Apple", "fig", "banana"}) {
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    // Asks for the top each time, which in an unsorted list would give the reverse of the
    // insertion order. The sorted style overrides the index.
    item.iItem = 0;
    item.pszText = const_cast<char*>(text);
    SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  }
  std::vector<std::string> texts;
  for (int i = 0; i < 4; ++i) texts.push_back(Text(list, i));
  EXPECT_EQ(texts, (std::vector<std::string>{"Apple", "banana", "fig", "pear"}));
  LVFINDINFOA find{};
  find.flags = LVFI_STRING;
  find.psz = "FIG";
  // Starting at -1 searches from the first row, and "FIG" finds "fig", so the comparison ignores
  // case.
  EXPECT_EQ(SendMessageA(list, LVM_FINDITEMA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)), 2);
  find.flags = LVFI_PARTIAL | LVFI_WRAP;
  find.psz = "ba";
  // The search begins after row 2, meets only "pear", wraps round to the start and finds "banana"
  // at 1. Without the wrap flag, as below, it ends after "pear" with no result.
  EXPECT_EQ(SendMessageA(list, LVM_FINDITEMA, 2, reinterpret_cast<LPARAM>(&find)), 1);
  find.flags = LVFI_PARTIAL;
  EXPECT_EQ(SendMessageA(list, LVM_FINDITEMA, 2, reinterpret_cast<LPARAM>(&find)), -1);
}

TEST_F(ListViewTest, CallbackTextsAreAskedForWhenNeeded) {
  HWND list = MakeReport(0, 0);
  LVITEMA item{};
  item.mask = LVIF_TEXT | LVIF_PARAM;
  // With this special value the list stores no text and asks the parent with LVN_GETDISPINFO
  // whenever it needs one.
  item.pszText = LPSTR_TEXTCALLBACKA;
  item.lParam = 42;
  SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  int asked = 0;
  Answer([&](const Notice& n, NMHDR* header) -> std::optional<LRESULT> {
    if (n.code != LVN_GETDISPINFOA) return std::nullopt;
    ++asked;
    auto* info = reinterpret_cast<NMLVDISPINFOA*>(header);
    EXPECT_EQ(info->item.lParam, 42);
    std::string text = "cell " + std::to_string(info->item.iSubItem);
    // The list supplies the buffer and its size; the text is written into it and cut to fit, so
    // `text` may go out of scope afterwards.
    std::snprintf(info->item.pszText, static_cast<size_t>(info->item.cchTextMax), "%s", text.c_str());
    // Setting this flag makes the list keep the answer as the cell's text. Only column 2 does so,
    // and only its second reading is answered without a question.
    if (info->item.iSubItem == 2) info->item.mask |= LVIF_DI_SETITEM;
    return 0;
  });
  for (int column : {1, 2}) {
    LVITEMA sub{};
    sub.iSubItem = column;
    sub.pszText = LPSTR_TEXTCALLBACKA;
    SendMessageA(list, LVM_SETITEMTEXTA, 0, reinterpret_cast<LPARAM>(&sub));
  }
  EXPECT_EQ(Text(list, 0), "cell 0");
  EXPECT_EQ(Text(list, 0, 1), "cell 1");
  EXPECT_EQ(Text(list, 0, 2), "cell 2");
  EXPECT_EQ(Text(list, 0, 2), "cell 2");  // kept: not asked again
  // One question each for columns 0, 1 and 2; the repeated reading of column 2 adds none.
  EXPECT_EQ(asked, 3);
}

TEST_F(ListViewTest, CheckBoxesAreStateImagesThatClicksAndSpaceToggle) {
  HWND list = MakeReport(0, 4);
  // A zero mask replaces the whole set of extended styles, so both are switched on here in one
  // call.
  SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  // The test set no state images; the list made them itself when the check boxes were switched on.
  EXPECT_NE(SendMessageA(list, LVM_GETIMAGELIST, LVSIL_STATE, 0), 0);
  // The state image index is held in bits 12 to 15: index 1, 0x1000, is the empty box and index 2,
  // 0x2000, the checked one.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(StateOf(list, i, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
  ClearNotices();
  RECT label = ItemRect(list, 2, LVIR_LABEL);
  // The box stands directly before the label, so 8 pixels to the left of the label hits it and not
  // the text.
  win::input::Click(list, {label.left - 8, (label.top + label.bottom) / 2});  // on the state image
  EXPECT_EQ(StateOf(list, 2, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
  std::vector<Notice> changed = Only(LVN_ITEMCHANGED);
  ASSERT_EQ(changed.size(), 1u);
  // Compares the state image bits alone, because toggling a box is reported as an ordinary state
  // change.
  EXPECT_NE(changed[0].oldState & 0xF000, changed[0].newState & 0xF000);
  EXPECT_EQ(changed[0].item, 2);
  Select(list, 0);
  SetFocus(list);
  win::input::PressKey(VK_SPACE);
  EXPECT_EQ(StateOf(list, 0, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
  win::input::PressKey(VK_SPACE);
  EXPECT_EQ(StateOf(list, 0, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
  // New items come unchecked; switching check boxes off clears the state images.
  AddRow(list, 4, "Row 4", 104);
  EXPECT_EQ(StateOf(list, 4, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
  // The mask names the check boxes only, so full-row selection stays on.
  SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, 0);
  EXPECT_EQ(StateOf(list, 2, LVIS_STATEIMAGEMASK), 0u);
  EXPECT_EQ(SendMessageA(list, LVM_GETIMAGELIST, LVSIL_STATE, 0), 0);
}

TEST_F(ListViewTest, LabelEditingSendsBeginAndEndWithTheNewText) {
  HWND list = MakeReport(LVS_EDITLABELS, 3);
  SetFocus(list);
  auto edit = reinterpret_cast<HWND>(SendMessageA(list, LVM_EDITLABELA, 1, 0));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(list, LVM_GETEDITCONTROL, 0, 0)), edit);
  EXPECT_EQ(GetFocus(), edit);
  char text[32] = {};
  GetWindowTextA(edit, text, sizeof text);
  EXPECT_STREQ(text, "Row 1");
  Answer([](const Notice& n, NMHDR*) -> std::optional<LRESULT> {
    // The list takes over the new text only if the parent answers TRUE to the end of editing.
    if (n.code == LVN_ENDLABELEDITA) return TRUE;
    return std::nullopt;
  });
  // The keys go to the edit, which has the focus. The result is "Renamed" and not "Row 1Renamed",
  // so typing replaces the old label.
  win::input::TypeText("Renamed");
  win::input::PressKey(VK_RETURN);
  EXPECT_FALSE(IsWindow(edit));
  EXPECT_EQ(GetFocus(), list);
  std::vector<Notice> ends = Only(LVN_ENDLABELEDITA);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].item, 1);
  EXPECT_EQ(ends[0].text, std::optional<std::string>("Renamed"));
  EXPECT_EQ(Text(list, 1), "Renamed");
  EXPECT_EQ(Only(LVN_BEGINLABELEDITA).size(), 1u);

  // Escape ends with a null text and keeps the old one.
  ClearNotices();
  edit = reinterpret_cast<HWND>(SendMessageA(list, LVM_EDITLABELA, 2, 0));
  ASSERT_NE(edit, nullptr);
  win::input::TypeText("Nope");
  win::input::PressKey(VK_ESCAPE);
  ends = Only(LVN_ENDLABELEDITA);
  ASSERT_EQ(ends.size(), 1u);
  // The missing text is how the parent tells a cancelled edit from an accepted one. The handler
  // from above still answers TRUE, yet the label does not change.
  EXPECT_FALSE(ends[0].text.has_value());
  EXPECT_EQ(Text(list, 2), "Row 2");

  // A parent refusing the begin gets no edit.
  Answer([](const Notice& n, NMHDR*) -> std::optional<LRESULT> {
    if (n.code == LVN_BEGINLABELEDITA) return TRUE;
    return std::nullopt;
  });
  EXPECT_EQ(SendMessageA(list, LVM_EDITLABELA, 0, 0), 0);
  EXPECT_EQ(SendMessageA(list, LVM_GETEDITCONTROL, 0, 0), 0);
}

TEST_F(ListViewTest, EditingEndsWhenTheEditLosesTheFocus) {
  HWND list = MakeReport(LVS_EDITLABELS, 3);
  HWND other = MakeControl("EDIT", 5, 0, {0, 220, 100, 240});
  SetFocus(list);
  Answer([](const Notice& n, NMHDR*) -> std::optional<LRESULT> {
    if (n.code == LVN_ENDLABELEDITA) return TRUE;
    return std::nullopt;
  });
  auto edit = reinterpret_cast<HWND>(SendMessageA(list, LVM_EDITLABELA, 0, 0));
  ASSERT_NE(edit, nullptr);
  win::input::TypeText("Kept");
  // Moving the focus away counts as accepting the text, just like Return, and not as cancelling
  // it.
  SetFocus(other);
  EXPECT_FALSE(IsWindow(edit));
  // After Return the list takes the focus back; here it must not, or the user could not leave the
  // edit for another control.
  EXPECT_EQ(GetFocus(), other);
  EXPECT_EQ(Text(list, 0), "Kept");
}

TEST_F(ListViewTest, DraggingAnItemBeginsADragInsteadOfAClick) {
  HWND list = MakeReport();
  // The press is in the middle of the row, beyond column 0, and reaches the item only with
  // full-row selection.
  SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  POINT from = Middle(ItemRect(list, 2));
  win::input::Drag(list, from, {from.x + 30, from.y + 40});
  std::vector<Notice> drags = Only(LVN_BEGINDRAG);
  ASSERT_EQ(drags.size(), 1u);
  EXPECT_EQ(drags[0].item, 2);
  // The notification gives the point where the button went down, not where the movement was
  // recognised, so the parent can tell which spot of the item was grabbed.
  EXPECT_EQ(drags[0].point.x, from.x);
  EXPECT_EQ(drags[0].point.y, from.y);
  EXPECT_EQ(drags[0].data, 102);
  EXPECT_TRUE(Only(NM_CLICK).empty());
  // The list has given up the mouse, which leaves the parent free to capture it for the drag.
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ListViewTest, RightClickSendsRClickAndThenAContextMenuUnlessHandled) {
  HWND list = MakeReport();
  std::vector<HWND> menus;
  OnParentMessage([&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_CONTEXTMENU) menus.push_back(reinterpret_cast<HWND>(wParam));
    return std::nullopt;
  });
  // The label rectangle lies in column 0, so the click reaches the item without full-row
  // selection.
  POINT at = Middle(ItemRect(list, 4, LVIR_LABEL));
  win::input::Click(list, at, win::input::MouseButton::kRight);
  EXPECT_EQ(Selected(list), std::vector<int>{4});
  std::vector<Notice> clicks = Only(NM_RCLICK);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].item, 4);
  EXPECT_EQ(menus, std::vector<HWND>{list});
  Answer([](const Notice& n, NMHDR*) -> std::optional<LRESULT> {
    // An answer of TRUE means that the parent has dealt with the click, and the list then sends no
    // WM_CONTEXTMENU.
    if (n.code == NM_RCLICK) return TRUE;
    return std::nullopt;
  });
  win::input::Click(list, at, win::input::MouseButton::kRight);
  // Still the one menu from the first click; the second click added none.
  EXPECT_EQ(menus.size(), 1u);
}

TEST_F(ListViewTest, ADoubleClickSendsDblClkAndActivatesTheItem) {
  HWND list = MakeReport();
  POINT at = Middle(ItemRect(list, 6, LVIR_LABEL));
  win::input::DoubleClick(list, at);
  // The first press selects the row and ends in NM_CLICK. The second finds it selected already, so
  // it causes no further change and brings only the double click and the activation.
  EXPECT_CODES(Codes(), NM_SETFOCUS, LVN_ITEMCHANGING, LVN_ITEMCHANGED, NM_CLICK, NM_DBLCLK, LVN_ITEMACTIVATE);
  EXPECT_EQ(Only(NM_DBLCLK)[0].item, 6);
  EXPECT_EQ(Only(LVN_ITEMACTIVATE)[0].item, 6);
}

TEST_F(ListViewTest, IconViewsLayItemsOutInCells) {
  HWND list = MakeControl(WC_LISTVIEWA, kListId, LVS_ICON, {0, 0, 240, 200});
  // This list has no columns, so the sub-item texts that AddRow sends are refused and only the
  // item text counts.
  for (int i = 0; i < 7; ++i) AddRow(list, i, "Item " + std::to_string(i), i);
  RECT first = ItemRect(list, 0);
  RECT second = ItemRect(list, 1);
  EXPECT_EQ(second.left, first.right);
  EXPECT_EQ(second.top, first.top);
  // Only whole cells count: with cells 75 pixels wide, 240 / 75 gives 3, so items 0 to 2 form the
  // first row and item 3 lies directly below item 0.
  int perRow = 240 / (first.right - first.left);
  EXPECT_EQ(ItemRect(list, perRow).top, first.bottom);
  EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, 0, LVNI_BELOW), perRow);
  LVHITTESTINFO hit{};
  hit.pt = Middle(ItemRect(list, perRow + 1, LVIR_ICON));
  EXPECT_EQ(SendMessageA(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), perRow + 1);
  EXPECT_EQ(hit.flags, LVHT_ONITEMICON);
  // Switching the style to a report shows the header; back to the list hides it.
  auto header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
  EXPECT_FALSE(IsWindowVisible(header));
  // The view is a number in the low style bits and not a set of flags, so the old one is cleared
  // before the new one is put in.
  SetWindowLongA(list, GWL_STYLE, static_cast<LONG>((GetWindowLongA(list, GWL_STYLE) & ~LVS_TYPEMASK) | LVS_REPORT));
  EXPECT_TRUE(IsWindowVisible(header));
  SetWindowLongA(list, GWL_STYLE, static_cast<LONG>((GetWindowLongA(list, GWL_STYLE) & ~LVS_TYPEMASK) | LVS_LIST));
  EXPECT_FALSE(IsWindowVisible(header));
  // The list view lays items out in columns, top to bottom.
  EXPECT_EQ(ItemRect(list, 1).left, ItemRect(list, 0).left);
  EXPECT_EQ(ItemRect(list, 1).top, ItemRect(list, 0).bottom);
}

TEST_F(ListViewTest, TheScriptSelectsAnEntryByTextOrIndex) {
  TemplateBuilder t("Pick", 200, 150);
  t.Control(WC_LISTVIEWA, "", kListId, {5, 5, 190, 120}, LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP);
  std::vector<std::vector<int>> seen;  // the selection at each step's end, and at the cancel
  SetDialogHandler([&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<INT_PTR> {
    HWND list = GetDlgItem(dialog, kListId);
    if (message == WM_INITDIALOG) {
      AddColumn(list, 0, "Name", 100);
      // The item data is the row number here, without the 100 that MakeReport adds.
      for (int r = 0; r < kRows; ++r) AddRow(list, r, "Row " + std::to_string(r), r);
      return TRUE;
    }
    // Comes for every change of state, deselections included, so the record may also hold
    // selections that existed only between two steps.
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == LVN_ITEMCHANGED) {
      seen.push_back(Selected(list));
      return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
      seen.push_back(Selected(list));
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    }
    return std::nullopt;
  });
  win::ScriptedDriver driver;
  // "row 12" must find "Row 12" in spite of its case, and #3 counts from 0. No row is called "Row
  // 99", so that step has to fail.
  ASSERT_TRUE(driver.AppendScript("dialog 2001\nselect 1000 \"row 12\"\nselect 1000 #3\nselect 1000 \"Row 99\"\n"));
  win::ScopedUiDriver scoped(driver);
  // Runs until the dialog ends. None of the script's steps closes it, so IDCANCEL is the cancel
  // that follows the last step.
  EXPECT_EQ(win::DialogBoxFromTemplate(nullptr, t, "2001", parent_, TestDialogProc, 0), IDCANCEL);
  ASSERT_FALSE(seen.empty());
  // Recorded at the cancel, after the failed step, so a text that is not found leaves the
  // selection alone.
  EXPECT_EQ(seen.back(), std::vector<int>{3});
  EXPECT_NE(std::find(seen.begin(), seen.end(), std::vector<int>{12}), seen.end());
  // Exactly one error also means that the two earlier selections were accepted.
  ASSERT_EQ(driver.Errors().size(), 1u) << driver.TranscriptText();  // no "Row 99"
}

}  // namespace
}  // namespace qor::test
