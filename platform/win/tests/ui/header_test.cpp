// The header control: items, layout and hit tests, divider tracking and clicks with their notifications, alone
// and as a list view's header.
#include <limits>
#include <string>
#include <vector>

#include "commctrl_fixture.h"

namespace qor::test {
namespace {

// Most tests here build a header with MakeHeader, act on it with control messages or simulated
// mouse input, and check the state read back together with the notices the fixture recorded.
// MakeHeader empties that record at its end, so a test sees what it caused itself, and tests that
// act in several stages clear it again between them. Answer installs a callback that replies to a
// notification, which is how a change gets refused. One test takes the header from inside a list
// view, and the last needs no window at all.
constexpr int kHeaderId = 7;
constexpr int kListId = 1000;

// The expected numbers in the tests rest on the edges this fixture sets up: dividers at 100, 180
// and 300, with item i carrying the data value 10 + i.
class HeaderTest : public CommonControlTest {
 protected:
  // A header of three items 100, 80 and 120 pixels wide.
  HWND MakeHeader(DWORD style = HDS_BUTTONS | HDS_FULLDRAG) {
    // The rectangle is given by its edges, so the header is 350 pixels wide and 24 high. The items
    // end at 300, which leaves 50 pixels that belong to no item.
    HWND header = MakeControl(WC_HEADERA, kHeaderId, style, {10, 10, 360, 34});
    EXPECT_NE(header, nullptr);
    int widths[] = {100, 80, 120};
    const char* titles[] = {"Name", "Size", "Kind"};
    for (int i = 0; i < 3; ++i) {
      HDITEMA item{};
      item.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT | HDI_LPARAM;
      item.cxy = widths[i];
      item.pszText = const_cast<char*>(titles[i]);
      item.fmt = HDF_LEFT | HDF_STRING;
      item.lParam = 10 + i;
      // The message returns the new item's index, or -1 on failure, so this also proves that each
      // item went to the end.
      EXPECT_EQ(SendMessageA(header, HDM_INSERTITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)), i);
    }
    ClearNotices();
    return header;
  }
  static int Width(HWND header, int index) {
    // Pass the index of an existing item, since the message's result is not looked at. With
    // HDI_WIDTH alone no text buffer is needed.
    HDITEMA item{};
    item.mask = HDI_WIDTH;
    SendMessageA(header, HDM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    return item.cxy;
  }
  // Gives the widths carried by the recorded notices of one code, in the order they came, so that
  // a whole drag can be compared with one list.
  std::vector<int> Widths(UINT code) const {
    std::vector<int> out;
    for (const Notice& n : Only(code)) out.push_back(n.width);
    return out;
  }
};

TEST_F(HeaderTest, ItemsKeepTheirFieldsAndLieInDisplayOrder) {
  HWND header = MakeHeader();
  EXPECT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 3);
  char text[16] = {};
  HDITEMA item{};
  item.mask = HDI_TEXT | HDI_LPARAM | HDI_FORMAT | HDI_ORDER;
  // For HDI_TEXT the caller supplies the buffer and its size; the control copies the title into
  // it.
  item.pszText = text;
  item.cchTextMax = sizeof text;
  ASSERT_TRUE(SendMessageA(header, HDM_GETITEMA, 1, reinterpret_cast<LPARAM>(&item)));
  EXPECT_STREQ(text, "Size");
  EXPECT_EQ(item.lParam, 11);
  EXPECT_EQ(item.iOrder, 1);
  RECT rect{};
  ASSERT_TRUE(SendMessageA(header, HDM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&rect)));
  // Items 0 and 1 take 100 + 80 = 180 pixels, and item 2 is 120 wide, so it ends at 300.
  EXPECT_EQ(rect.left, 180);
  EXPECT_EQ(rect.right, 300);
  // Reordered: Kind, Name, Size.
  int order[] = {2, 0, 1};
  ASSERT_TRUE(SendMessageA(header, HDM_SETORDERARRAY, 3, reinterpret_cast<LPARAM>(order)));
  SendMessageA(header, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rect));
  // The array lists item indices by position. Item 2, 120 pixels wide, now stands first, which
  // moves item 0's left edge from 0 to 120.
  EXPECT_EQ(rect.left, 120);
  EXPECT_EQ(SendMessageA(header, HDM_ORDERTOINDEX, 0, 0), 2);
  // Item 0 appears twice and item 2 is missing, so this is no permutation and the header refuses
  // it.
  int bad[] = {0, 0, 1};
  EXPECT_FALSE(SendMessageA(header, HDM_SETORDERARRAY, 3, reinterpret_cast<LPARAM>(bad)));
  // Deleting an item closes the gap.
  ASSERT_TRUE(SendMessageA(header, HDM_DELETEITEM, 2, 0));
  // The deleted item stood first. Item 0 moves back from 120 to 0, and item 1 from 220 to 100.
  SendMessageA(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rect));
  EXPECT_EQ(rect.left, 100);
  EXPECT_FALSE(SendMessageA(header, HDM_DELETEITEM, 5, 0));
}

TEST_F(HeaderTest, LayoutGivesTheHeaderItsHeightAtTheTop) {
  HWND header = MakeHeader();
  RECT area{0, 0, 200, 150};
  WINDOWPOS pos{};
  // The message reports through these two pointers: it fills in the position the header should
  // take and cuts that strip off the area. It does not move the window itself.
  HDLAYOUT layout{&area, &pos};
  ASSERT_TRUE(SendMessageA(header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout)));
  EXPECT_EQ(pos.hwnd, header);
  EXPECT_EQ(pos.x, 0);
  EXPECT_EQ(pos.y, 0);
  EXPECT_EQ(pos.cx, 200);
  // The height is checked only against a lower bound, because the exact value is the control's own
  // choice.
  EXPECT_GT(pos.cy, 10);
  // The area began at 0, so its new top equals the header's height and a list body could start
  // right below it.
  EXPECT_EQ(area.top, pos.cy);
}

TEST_F(HeaderTest, HitTestsFindItemsAndDividers) {
  HWND header = MakeHeader();
  HDITEMA zero{};
  zero.mask = HDI_WIDTH;
  zero.cxy = 0;
  SendMessageA(header, HDM_SETITEMA, 1, reinterpret_cast<LPARAM>(&zero));  // Size shrunk to nothing
  // With widths of 100, 0 and 120 the edges are 0, 100, 100 and 220. Just left of 100 the divider
  // belongs to item 0; from 100 on it opens the hidden item 1, which could otherwise not be
  // reached with the mouse. At 300 the point is past the last edge.
  struct Probe {
    int x;
    int item;
    UINT flags;
  } probes[] = {
      {50, 0, HHT_ONHEADER},    {97, 0, HHT_ONDIVIDER},  // the zero-wide item's divider is at 100 as well
      {100, 1, HHT_ONDIVOPEN},  {150, 2, HHT_ONHEADER},  {220, 2, HHT_ONDIVIDER},
      {300, -1, HHT_NOWHERE},
  };
  for (const Probe& p : probes) {
    HDHITTESTINFO hit{};
    hit.pt = {p.x, 5};
    // The return value is the item's index, or -1 for none, while the flags come back in the
    // structure.
    EXPECT_EQ(SendMessageA(header, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), p.item) << p.x;
    EXPECT_EQ(hit.flags, p.flags) << p.x;
  }
}

// Widths as large as a program may set (a width read from a damaged settings file): the edges after them stay at
// the largest int instead of wrapping round, so that items, rectangles and hit tests keep their order.
TEST_F(HeaderTest, WidthsUpToTheLargestIntKeepTheEdgesInOrder) {
  HWND header = MakeHeader();
  HDITEMA wide{};
  wide.mask = HDI_WIDTH;
  wide.cxy = std::numeric_limits<int>::max();
  SendMessageA(header, HDM_SETITEMA, 0, reinterpret_cast<LPARAM>(&wide));
  SendMessageA(header, HDM_SETITEMA, 1, reinterpret_cast<LPARAM>(&wide));
  const int last = std::numeric_limits<int>::max();
  // The first edge is 0 + max. Adding max again, and then 120, would overflow, so both later edges
  // stay at max and items 1 and 2 become empty rectangles. The loop compares the left and right
  // edges.
  const RECT expected[] = {{0, 0, last, 24}, {last, 0, last, 24}, {last, 0, last, 24}};
  for (int i = 0; i < 3; ++i) {
    RECT rect{};
    ASSERT_TRUE(SendMessageA(header, HDM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rect)));
    EXPECT_EQ(rect.left, expected[i].left) << i;
    EXPECT_EQ(rect.right, expected[i].right) << i;
  }
  // Anywhere in the window lies on the first item.
  for (int x : {0, 200, 349}) {
    // The header is 350 pixels wide, so 349 is its last column; the first item's divider is far
    // outside the window.
    HDHITTESTINFO hit{};
    hit.pt = {x, 5};
    EXPECT_EQ(SendMessageA(header, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 0) << x;
    EXPECT_EQ(hit.flags, static_cast<UINT>(HHT_ONHEADER)) << x;
  }
}

TEST_F(HeaderTest, DraggingADividerWithFullDragChangesTheWidthAsItGoes) {
  HWND header = MakeHeader();
  MessageLog log;
  log.Watch(parent_, MessageLog::Role::kParent);
  log.IgnoreHousekeeping();
  // The drag makes four moves of 10 pixels by default, and each move yields one group of track,
  // changing and changed.
  win::input::Drag(header, {100, 8}, {140, 8});
  const MessageRow expected[] = {
      {WM_NOTIFY, kParent | kCode | kWParam, kHeaderId, 0, HDN_BEGINTRACKA},
      {WM_NOTIFY, kParent | kCode, 0, 0, HDN_TRACKA},
      {WM_NOTIFY, kParent | kCode, 0, 0, HDN_ITEMCHANGINGA},
      {WM_NOTIFY, kParent | kCode, 0, 0, HDN_ITEMCHANGEDA},
      {WM_NOTIFY, kParent | kCode, 0, 0, HDN_TRACKA},
      {WM_NOTIFY, kParent | kCode, 0, 0, HDN_ITEMCHANGINGA},
      {WM_NOTIFY, kParent | kCode, 0, 0, HDN_ITEMCHANGEDA},
      {WM_NOTIFY, kParent | kCode, 0, 0, HDN_TRACKA},
      {WM_NOTIFY, kParent | kCode, 0, 0, HDN_ITEMCHANGINGA},
      {WM_NOTIFY, kParent | kCode, 0, 0, HDN_ITEMCHANGEDA},
      {WM_NOTIFY, kParent | kCode, 0, 0, HDN_TRACKA},
      {WM_NOTIFY, kParent | kCode, 0, 0, HDN_ITEMCHANGINGA},
      {WM_NOTIFY, kParent | kCode, 0, 0, HDN_ITEMCHANGEDA},
      {WM_NOTIFY, kParent | kCode, 0, 0, HDN_ENDTRACKA},
  };
  EXPECT_MESSAGES(log, expected);
  // The begin notice carries the width before the drag; the end notice carries the final one.
  EXPECT_EQ(Widths(HDN_BEGINTRACKA), std::vector<int>{100});
  EXPECT_EQ(Widths(HDN_TRACKA), (std::vector<int>{110, 120, 130, 140}));
  EXPECT_EQ(Widths(HDN_ITEMCHANGEDA), (std::vector<int>{110, 120, 130, 140}));
  EXPECT_EQ(Widths(HDN_ENDTRACKA), std::vector<int>{140});
  // A divider belongs to the item on its left, so the drag from 100 concerns item 0 throughout.
  for (const Notice& n : notices_) EXPECT_EQ(n.item, 0);
  EXPECT_EQ(Width(header, 0), 140);
  // The header must let go of the mouse at the release, or later input would still go to it.
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(HeaderTest, WithoutFullDragTheWidthChangesAtTheRelease) {
  HWND header = MakeHeader(HDS_BUTTONS);
  win::input::Drag(header, {180, 8}, {140, 8});  // item 1 narrowed from 80 to 40
  // The four moves only report the tracked width. The item itself changes once, after the end
  // notice.
  EXPECT_CODES(Codes(), HDN_BEGINTRACKA, HDN_TRACKA, HDN_TRACKA, HDN_TRACKA, HDN_TRACKA, HDN_ENDTRACKA,
               HDN_ITEMCHANGINGA, HDN_ITEMCHANGEDA);
  EXPECT_EQ(Widths(HDN_ITEMCHANGEDA), std::vector<int>{40});
  EXPECT_EQ(Width(header, 1), 40);
  // Dragged past the item's left edge the width stops at 0.
  ClearNotices();
  win::input::Drag(header, {140, 8}, {20, 8});
  // The divider moved from 140 to 20, which would make the width 40 - 120 = -80.
  EXPECT_EQ(Width(header, 1), 0);
}

TEST_F(HeaderTest, ARefusedBeginTrackStartsNoTracking) {
  HWND header = MakeHeader();
  // A value returned here is the answer to the notification, and TRUE refuses it. An empty
  // optional leaves the default answer, which lets the action go on.
  Answer([](const Notice& n, NMHDR*) -> std::optional<LRESULT> {
    if (n.code == HDN_BEGINTRACKA) return TRUE;
    return std::nullopt;
  });
  win::input::Drag(header, {100, 8}, {160, 8});
  // No track or end notice follows, although the mouse still moves and the button is released.
  EXPECT_CODES(Codes(), HDN_BEGINTRACKA);
  EXPECT_EQ(Width(header, 0), 100);
}

TEST_F(HeaderTest, ARefusedChangeKeepsTheWidthWhileTrackingGoesOn) {
  HWND header = MakeHeader();
  Answer([](const Notice& n, NMHDR*) -> std::optional<LRESULT> {
    // The moves propose 110, 120, 130 and 140; the last two are refused.
    if (n.code == HDN_ITEMCHANGINGA && n.width > 120) return TRUE;
    return std::nullopt;
  });
  win::input::Drag(header, {100, 8}, {140, 8});
  EXPECT_EQ(Width(header, 0), 120);
  EXPECT_EQ(Widths(HDN_ITEMCHANGEDA), (std::vector<int>{110, 120}));
  // The end notice reports where the pointer got to, not the width of 120 that the item kept.
  EXPECT_EQ(Widths(HDN_ENDTRACKA), std::vector<int>{140});
}

TEST_F(HeaderTest, ClicksAndDoubleClicks) {
  HWND header = MakeHeader();
  win::input::Click(header, {40, 8});
  EXPECT_CODES(Codes(), HDN_ITEMCLICKA);
  EXPECT_EQ(notices_[0].item, 0);
  ClearNotices();
  // The point is one pixel right of the divider at 180 and still counts as item 1's. The first
  // press begins and ends a track without moving; the second is the double click.
  win::input::DoubleClick(header, {181, 8});
  EXPECT_CODES(Codes(), HDN_BEGINTRACKA, HDN_ENDTRACKA, HDN_DIVIDERDBLCLICKA);
  EXPECT_EQ(Only(HDN_DIVIDERDBLCLICKA)[0].item, 1);
  // Without HDS_BUTTONS an item is no button.
  DestroyWindow(header);
  HWND plain = MakeHeader(0);
  win::input::Click(plain, {40, 8});
  EXPECT_TRUE(Only(HDN_ITEMCLICKA).empty());
}

TEST_F(HeaderTest, AListViewPassesItsHeadersNotificationsOnAndFollowsTheWidths) {
  HWND list = MakeControl(WC_LISTVIEWA, kListId, LVS_REPORT);
  LVCOLUMNA column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  column.pszText = const_cast<char*>("A");
  column.cx = 100;
  SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
  column.pszText = const_cast<char*>("B");
  column.cx = 60;
  SendMessageA(list, LVM_INSERTCOLUMNA, 1, reinterpret_cast<LPARAM>(&column));
  LVITEMA item{};
  item.mask = LVIF_TEXT;
  item.pszText = const_cast<char*>("x");
  SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  auto header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
  ASSERT_NE(header, nullptr);
  // The header inside a list view has the control id 0, so the notices are told apart by their
  // window below.
  EXPECT_EQ(GetDlgCtrlID(header), 0);
  ClearNotices();
  // The last argument asks for two moves, here to 110 and 120, hence the two groups of
  // notifications.
  win::input::Drag(header, {100, 8}, {120, 8}, win::input::MouseButton::kLeft, 0, 2);
  EXPECT_CODES(Codes(), HDN_BEGINTRACKA, HDN_TRACKA, HDN_ITEMCHANGINGA, HDN_ITEMCHANGEDA, HDN_TRACKA,
               HDN_ITEMCHANGINGA, HDN_ITEMCHANGEDA, HDN_ENDTRACKA);
  for (const Notice& n : notices_) EXPECT_EQ(n.from, header);
  EXPECT_EQ(SendMessageA(list, LVM_GETCOLUMNWIDTH, 0, 0), 120);
  RECT cell{};
  // On input, top holds the column number and left the kind of rectangle wanted; the answer
  // overwrites both.
  cell.top = 1;
  cell.left = LVIR_BOUNDS;
  SendMessageA(list, LVM_GETSUBITEMRECT, 0, reinterpret_cast<LPARAM>(&cell));
  EXPECT_EQ(cell.left, 120);
  // A click on a column title is a column click for the list's parent.
  ClearNotices();
  win::input::Click(header, {140, 8});
  // The parent gets the header's own click first, then the list view's column click made from it.
  EXPECT_CODES(Codes(), HDN_ITEMCLICKA, LVN_COLUMNCLICK);
  EXPECT_EQ(Only(LVN_COLUMNCLICK)[0].subItem, 1);
  // A click on a title concerns no row, hence the item -1.
  EXPECT_EQ(Only(LVN_COLUMNCLICK)[0].item, -1);
  // A double click on a divider sizes the column to its texts.
  ClearNotices();
  win::input::DoubleClick(header, {120, 8});
  // The width comes from the row's text \"x\" as the list view measures it, plus 12, so the
  // expectation follows the font. The title \"A\" plays no part.
  int fitted = static_cast<int>(SendMessageA(list, LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>("x"))) + 12;
  EXPECT_EQ(SendMessageA(list, LVM_GETCOLUMNWIDTH, 0, 0), fitted);
}

TEST_F(HeaderTest, WideCodesMapToTheAnsiCodesTheControlsSend) {
  struct Row {
    UINT wide;
    UINT ansi;
  } rows[] = {
      {HDN_ITEMCHANGINGW, HDN_ITEMCHANGINGA}, {HDN_ITEMCHANGEDW, HDN_ITEMCHANGEDA},
      {HDN_BEGINTRACKW, HDN_BEGINTRACKA},     {HDN_ENDTRACKW, HDN_ENDTRACKA},
      {HDN_TRACKW, HDN_TRACKA},               {HDN_ITEMCLICKW, HDN_ITEMCLICKA},
      {HDN_DIVIDERDBLCLICKW, HDN_DIVIDERDBLCLICKA}, {LVN_ENDLABELEDITW, LVN_ENDLABELEDITA},
      {LVN_GETDISPINFOW, LVN_GETDISPINFOA},   {TVN_SELCHANGEDW, TVN_SELCHANGEDA},
      {TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDINGA}, {TVN_BEGINDRAGW, TVN_BEGINDRAGA},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(AnsiNotifyCode(r.wide), r.ansi) << CodeName(r.ansi);
    // A code that is already ANSI maps to itself, so a caller may map without knowing which kind
    // it holds.
    EXPECT_EQ(AnsiNotifyCode(r.ansi), r.ansi) << CodeName(r.ansi);
  }
  // These codes have no separate wide form and must come through unchanged.
  EXPECT_EQ(AnsiNotifyCode(NM_CLICK), NM_CLICK);
  EXPECT_EQ(AnsiNotifyCode(LVN_ITEMCHANGED), LVN_ITEMCHANGED);
}

}  // namespace
}  // namespace qor::test
