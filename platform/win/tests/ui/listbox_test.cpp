// The list box: items and sorting, single and multiple selection by keys and mouse, notifications, positions of
// items, owner drawing, scrolling and the script's "select".
#include <string>
#include <vector>

#include "support/message_log.h"
#include "ui_fixture.h"

namespace qor::test {
namespace {

// These tests drive a list box with its messages, with simulated keys and clicks, and once through
// a dialog script. ListBoxTest makes the list under a parent window, which receives the
// notifications and the owner-draw requests; a MessageLog or a test handler records them there.
// The expected positions rest on one geometry: a list 150 pixels wide and 130 high with rows of
// 13, so ten rows show. MultiColumnListBoxTest builds on the same fixture and sets columns of 50
// pixels, so three of them show.
constexpr int kList = 100;

// The parent is made anew in SetUp. The helpers read the state through list box messages, so they
// work with any styles a test passes.
class ListBoxTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    parent_ = MakeTop("parent");
  }
  // 130 pixels high: ten items of 13 pixels show.
  HWND MakeList(DWORD style, std::vector<std::string> items = {"Alpha", "Beta", "Gamma", "Delta", "Epsilon"}) {
    // The rectangle is given by its edges and is 150 by 130 pixels. LBS_NOTIFY is left to the
    // caller, since without it the parent hears nothing of the selection.
    HWND list = MakeChild(parent_, kList, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, "LISTBOX", "",
                          {10, 10, 160, 140});
    for (const std::string& item : items) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    return list;
  }
  static std::vector<int> Selected(HWND list) {
    // A single-selection list answers LB_ERR, which is -1. The size is therefore held at 0 or
    // more, and the result is then empty.
    int count = static_cast<int>(SendMessageA(list, LB_GETSELCOUNT, 0, 0));
    std::vector<int> items(static_cast<size_t>(std::max(count, 0)));
    // The first argument is the room in the buffer, counted in items.
    if (count > 0) SendMessageA(list, LB_GETSELITEMS, items.size(), reinterpret_cast<LPARAM>(items.data()));
    return items;
  }
  // Gives a point 4 pixels inside the item's top left corner, in the list's client coordinates. It
  // follows the current scroll position, so take it right before the click.
  static POINT OnItem(HWND list, int index) {
    RECT r{};
    SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    return {r.left + 4, r.top + 4};
  }
  // Reduces the log to the notification codes in order, so that a test can compare them as one
  // list.
  static std::vector<WORD> Codes(const MessageLog& log) {
    std::vector<WORD> codes;
    for (const auto& e : log.Only(WM_COMMAND)) codes.push_back(static_cast<WORD>(e.code));
    return codes;
  }
  HWND parent_ = nullptr;
};

TEST_F(ListBoxTest, ItemsTextsAndData) {
  HWND list = MakeList(0);
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 5);
  char text[32] = {};
  // The result is the length without the closing zero, here 5 for \"Gamma\".
  EXPECT_EQ(SendMessageA(list, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(text)), 5);
  EXPECT_STREQ(text, "Gamma");
  EXPECT_EQ(SendMessageA(list, LB_GETTEXTLEN, 4, 0), 7);
  // Five items have the indices 0 to 4, so 5 is just past the end.
  EXPECT_EQ(SendMessageA(list, LB_GETTEXTLEN, 5, 0), LB_ERR);
  EXPECT_EQ(SendMessageA(list, LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>("Zeta")), 1);
  // The index -1 appends. The list had six items after the insertion before it, so the new one
  // gets index 6.
  EXPECT_EQ(SendMessageA(list, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Eta")), 6);
  // Item 3 is now \"Gamma\", pushed down by one when \"Zeta\" went in at 1.
  EXPECT_EQ(SendMessageA(list, LB_SETITEMDATA, 3, 77), TRUE);
  EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 3, 0), 77);
  // The result is the number of items left, 7 - 1 = 6.
  EXPECT_EQ(SendMessageA(list, LB_DELETESTRING, 1, 0), 6);
  EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 2, 0), 77);  // the data went with its item
  EXPECT_EQ(SendMessageA(list, LB_DELETESTRING, 9, 0), LB_ERR);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR);
}

TEST_F(ListBoxTest, SortedListsCompareWithoutCase) {
  // Added in mixed case, so that a comparison by character code, which puts capitals first, would
  // give another order. \"BEND2\" must follow \"bend\", the shorter text.
  HWND list = MakeList(LBS_SORT, {"pipe", "Duct", "bend", "Pipe", "BEND2", "Valve"});
  std::vector<std::string> order;
  for (int i = 0; i < 6; ++i) {
    char text[32] = {};
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    order.push_back(text);
  }
  // Equal texts keep the order they came in.
  EXPECT_EQ(order, (std::vector<std::string>{"bend", "BEND2", "Duct", "pipe", "Pipe", "Valve"}));
}

TEST_F(ListBoxTest, FindingItems) {
  HWND list = MakeList(0, {"Pipe", "pipe DN 100", "Valve", "PIP"});
  // The search begins after the start index and wraps round, with the start item itself looked at
  // last; -1 begins at the top. So \"PI\" from 0 finds item 1, and \"pipe\" from 3 wraps to item
  // 0. The exact search compares the full text, which is why \"pipe dn\" finds nothing.
  struct Case {
    UINT message;
    int start;
    const char* text;
    LRESULT expected;
  };
  const Case cases[] = {
      {LB_FINDSTRING, -1, "pi", 0},        {LB_FINDSTRING, 0, "PI", 1},
      {LB_FINDSTRING, 3, "pipe", 0},       {LB_FINDSTRING, -1, "pipes", LB_ERR},
      {LB_FINDSTRINGEXACT, -1, "pip", 3},  {LB_FINDSTRINGEXACT, -1, "pipe dn", LB_ERR},
      {LB_FINDSTRINGEXACT, 0, "PIPE", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SendMessageA(list, c.message, static_cast<WPARAM>(c.start), reinterpret_cast<LPARAM>(c.text)),
              c.expected)
        << c.start << " " << c.text;
  }
  // Finds by prefix like the plain search, and also selects the item.
  EXPECT_EQ(SendMessageA(list, LB_SELECTSTRING, 0, reinterpret_cast<LPARAM>("val")), 2);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2);
}

TEST_F(ListBoxTest, TheKeyboardMovesASingleSelectionAndNotifiesOnlyWithNotify) {
  HWND quiet = MakeList(0);
  SetFocus(quiet);
  MessageLog log;
  log.Watch(parent_, MessageLog::Role::kParent);
  // With nothing selected the first Down goes to item 0.
  win::input::PressKey(VK_DOWN);
  EXPECT_EQ(SendMessageA(quiet, LB_GETCURSEL, 0, 0), 0);
  EXPECT_TRUE(Codes(log).empty());
  // Destroyed first, because the next list has the same id and place.
  DestroyWindow(quiet);

  HWND list = MakeList(LBS_NOTIFY);
  log.Clear();
  SetFocus(list);
  win::input::PressKey(VK_DOWN);
  win::input::PressKey(VK_DOWN);
  win::input::PressKey(VK_END);
  win::input::PressKey(VK_END);  // no change, no notification
  win::input::PressKey(VK_HOME);
  SendMessageA(list, LB_SETCURSEL, 3, 0);  // the program's selection is not the user's
  // The four changes go to items 0, 1, 4 and 0. The second End stays on 4 and adds nothing, nor
  // does the selection set by message.
  EXPECT_EQ(Codes(log), (std::vector<WORD>{LBN_SETFOCUS, LBN_SELCHANGE, LBN_SELCHANGE, LBN_SELCHANGE, LBN_SELCHANGE}));
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 3);
  EXPECT_EQ(SendMessageA(list, LB_GETSEL, 3, 0), 1);
  EXPECT_EQ(SendMessageA(list, LB_GETSEL, 0, 0), 0);
  // The count and LB_SETSEL belong to lists with multiple selection, so a single-selection list
  // refuses both.
  EXPECT_EQ(SendMessageA(list, LB_GETSELCOUNT, 0, 0), LB_ERR);  // single selection
  EXPECT_EQ(SendMessageA(list, LB_SETSEL, TRUE, 1), LB_ERR);
  win::input::TypeText("e");
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 4);  // "Epsilon", the first "e" after the caret
  SetFocus(nullptr);
  EXPECT_EQ(Codes(log).back(), LBN_KILLFOCUS);
}

// Type-ahead, as Windows does it (and as a drop-down list does): a sorted list searches on with the letters typed
// within two seconds; an unsorted one starts a new one-letter search at each key, from the item after the current
// one.
TEST_F(ListBoxTest, OnlyASortedListGrowsItsTypeAheadPrefix) {
  // Selections: sorted Brass, Cast iron, Copper, Steel; unsorted Brass, Copper, Cast iron, Steel.
  const TypeAheadRow rows[] = {
      {"c", 0, 1, 1},     // the first item with the letter
      {"o", 1500, 2, 1},  // within two seconds: "co" sorted; no item begins with "o" unsorted
      {"c", 0, 2, 2},     // "coc" begins no item; unsorted: the next "c" after Copper
      {"s", 2500, 3, 3},  // after a pause: a new search
      {"t", 1000, 3, 3},  // "st" is still Steel; no item begins with "t"
      {"b", 2500, 0, 0},
  };
  // The sorted list is passed first, the unsorted one second, as in the last two columns of the
  // rows. The second column is the pause before the key in milliseconds. After \"c\" and a pause
  // of 1500 the sorted list looks for \"co\" and moves from Cast iron to Copper; the unsorted one
  // looks for \"o\" and stays.
  ExpectTypeAhead(MakeList(LBS_SORT | LBS_NOTIFY, {"Brass", "Copper", "Cast iron", "Steel"}),
                  MakeList(LBS_NOTIFY, {"Brass", "Copper", "Cast iron", "Steel"}), LB_GETCURSEL, rows);
}

TEST_F(ListBoxTest, AClickSelectsAndADoubleClickNotifies) {
  HWND list = MakeList(LBS_NOTIFY);
  POINT item2 = OnItem(list, 2);
  MessageLog log;
  log.Watch(list);
  log.Watch(parent_, MessageLog::Role::kParent);
  log.IgnoreHousekeeping();
  win::input::Click(list, item2);
  // The press brings the focus and its notification first; the change of selection is reported
  // only after the release. The optional rows may be missing without failing the test.
  const MessageRow kClick[] = {
      {WM_LBUTTONDOWN, kPosted},
      {WM_KILLFOCUS, kParent | kOptional},
      {WM_SETFOCUS, kSent},
      {WM_COMMAND, kParent | kWParam | kLParam, MAKEWPARAM(kList, LBN_SETFOCUS), reinterpret_cast<LPARAM>(list)},
      {WM_CAPTURECHANGED, kSent | kOptional},
      {WM_LBUTTONUP, kPosted},
      {WM_CAPTURECHANGED, kSent | kOptional},
      {WM_COMMAND, kParent | kWParam, MAKEWPARAM(kList, LBN_SELCHANGE)},
  };
  EXPECT_MESSAGES(log, kClick);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2);
  log.Clear();
  win::input::DoubleClick(list, item2);
  // The item is selected already, so the double click reports no new selection, just itself.
  EXPECT_EQ(Codes(log), (std::vector<WORD>{LBN_DBLCLK}));
  // A press below the last item selects nothing.
  win::input::Click(list, {10, 120});
  // Five rows of 13 pixels end at 65, so a click at 120 is inside the window but below the items,
  // and the selection stays.
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2);
}

TEST_F(ListBoxTest, ExtendedSelectionWithShiftAndCtrl) {
  HWND list = MakeList(LBS_EXTENDEDSEL | LBS_NOTIFY, {"a", "b", "c", "d", "e", "f"});
  // A plain click selects one item and also sets the anchor for the Shift click that follows.
  win::input::Click(list, OnItem(list, 1));
  EXPECT_EQ(Selected(list), (std::vector<int>{1}));
  // Selects the whole run from the anchor 1 to the item clicked, 4.
  win::input::Click(list, OnItem(list, 4), win::input::MouseButton::kLeft, win::input::kShift);
  EXPECT_EQ(Selected(list), (std::vector<int>{1, 2, 3, 4}));
  // Ctrl toggles one item and leaves the others alone.
  win::input::Click(list, OnItem(list, 2), win::input::MouseButton::kLeft, win::input::kControl);
  EXPECT_EQ(Selected(list), (std::vector<int>{1, 3, 4}));
  win::input::Click(list, OnItem(list, 0));
  EXPECT_EQ(Selected(list), (std::vector<int>{0}));
  // The keyboard: Shift extends from the anchor, a plain arrow selects one item.
  win::input::PressKey(VK_DOWN, win::input::kShift);
  win::input::PressKey(VK_DOWN, win::input::kShift);
  EXPECT_EQ(Selected(list), (std::vector<int>{0, 1, 2}));
  // Two steps down took the caret from 0 to 2, while Shift kept the anchor at 0.
  EXPECT_EQ(SendMessageA(list, LB_GETCARETINDEX, 0, 0), 2);
  EXPECT_EQ(SendMessageA(list, LB_GETANCHORINDEX, 0, 0), 0);
  // Starts from the caret at 2, so it selects item 3 and drops the rest.
  win::input::PressKey(VK_DOWN);
  EXPECT_EQ(Selected(list), (std::vector<int>{3}));
  // LB_GETCURSEL of a multiple-selection list box is the caret.
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 3);
  // Setting a current selection is for single-selection lists; this style refuses it.
  EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, 1, 0), LB_ERR);
  // The index -1 stands for the whole list.
  SendMessageA(list, LB_SETSEL, TRUE, static_cast<LPARAM>(-1));
  EXPECT_EQ(Selected(list).size(), 6u);
  SendMessageA(list, LB_SELITEMRANGEEX, 4, 1);  // backwards: deselects 1..4
  EXPECT_EQ(Selected(list), (std::vector<int>{0, 5}));
  std::vector<int> firstTwo(2, -1);
  // Two items are selected but the buffer is declared with room for one, so only one index is
  // written and the second element keeps its -1.
  EXPECT_EQ(SendMessageA(list, LB_GETSELITEMS, 1, reinterpret_cast<LPARAM>(firstTwo.data())), 1);
  EXPECT_EQ(firstTwo, (std::vector<int>{0, -1}));
}

TEST_F(ListBoxTest, MultipleSelectionTogglesAndArrowsMoveOnlyTheCaret) {
  HWND list = MakeList(LBS_MULTIPLESEL | LBS_NOTIFY);
  MessageLog log;
  log.Watch(parent_, MessageLog::Role::kParent);
  // In this style a plain click toggles its item and leaves the others, so no key is needed to
  // collect several.
  win::input::Click(list, OnItem(list, 1));
  win::input::Click(list, OnItem(list, 3));
  EXPECT_EQ(Selected(list), (std::vector<int>{1, 3}));
  win::input::Click(list, OnItem(list, 1));
  EXPECT_EQ(Selected(list), (std::vector<int>{3}));
  log.Clear();
  // The last click left the caret on item 1. Down moves it to 2 without touching the selection.
  win::input::PressKey(VK_DOWN);
  EXPECT_EQ(Selected(list), (std::vector<int>{3}));
  EXPECT_EQ(SendMessageA(list, LB_GETCARETINDEX, 0, 0), 2);
  // The space bar toggles the item at the caret.
  win::input::PressKey(VK_SPACE);
  EXPECT_EQ(Selected(list), (std::vector<int>{2, 3}));
  // Every arrow notifies in a multiple-selection list box, even when the selection stays.
  EXPECT_EQ(Codes(log), (std::vector<WORD>{LBN_SELCHANGE, LBN_SELCHANGE}));
}

TEST_F(ListBoxTest, ItemFromPointAndItemRectangles) {
  HWND list = MakeList(0, {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"});
  ASSERT_EQ(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0), 13);
  // With twelve items and ten in view, 2 is the highest top index, and items 2 to 11 show.
  SendMessageA(list, LB_SETTOPINDEX, 2, 0);
  EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 2);
  struct Case {
    int x, y;
    WORD index;
    WORD outside;
  };
  const Case cases[] = {
      {5, 0, 2, 0},     // the top item
      {5, 12, 2, 0},
      {5, 13, 3, 0},
      {5, 129, 11, 0},  // the last one that shows
      {5, -4, 1, 1},    // above: the item before the top one, outside
      {200, 20, 3, 1},  // right of the list: outside
      {5, 500, 11, 1},  // far below: the last item, outside
  };
  for (const Case& c : cases) {
    // The point is packed into two 16-bit words, so -4 survives only because the control reads
    // them as signed. The answer has the nearest item in the low word and 1 in the high word for a
    // point outside.
    LRESULT r = SendMessageA(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(static_cast<WORD>(c.x), static_cast<WORD>(c.y)));
    EXPECT_EQ(LOWORD(r), c.index) << c.x << "," << c.y;
    EXPECT_EQ(HIWORD(r), c.outside) << c.x << "," << c.y;
  }
  RECT r{};
  EXPECT_EQ(SendMessageA(list, LB_GETITEMRECT, 4, reinterpret_cast<LPARAM>(&r)), 1);
  // Item 4 is the third row from the top item 2, so it begins at (4 - 2) * 13 = 26.
  EXPECT_EQ(r.top, 26);
  EXPECT_EQ(r.bottom, 39);
  EXPECT_EQ(SendMessageA(list, LB_GETITEMRECT, 12, reinterpret_cast<LPARAM>(&r)), LB_ERR);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  // An empty list has no nearest item: the low word is 0xFFFF and the high word says outside.
  EXPECT_EQ(SendMessageA(list, LB_ITEMFROMPOINT, 0, 0), 0x1FFFF);  // an empty list
}

TEST_F(ListBoxTest, TheSelectionScrollsIntoViewAndTheScrollBarFollows) {
  std::vector<std::string> items;
  for (int i = 0; i < 30; ++i) items.push_back("item " + std::to_string(i));
  HWND list = MakeList(WS_VSCROLL | LBS_NOTIFY, items);
  EXPECT_TRUE(GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL);
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &info));
  // The bar counts items: 30 of them give a range of 0 to 29, and the page is the ten that show.
  EXPECT_EQ(info.nMax, 29);
  EXPECT_EQ(info.nPage, 10u);
  SetFocus(list);
  win::input::PressKey(VK_END);
  // Item 29 must show as the last of ten, so the top becomes 30 - 10 = 20.
  EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 20);
  GetScrollInfo(list, SB_VERT, &info);
  EXPECT_EQ(info.nPos, 20);
  win::input::PressKey(VK_PRIOR);
  // Page Up from the last item goes to the top item in view.
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 20);
  SendMessageA(list, WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 0);
  win::input::TurnWheel(list, {10, 10}, -WHEEL_DELTA);
  // One notch of the wheel moves three lines.
  EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 3);
  // Fewer items than fit: the bar goes.
  for (int i = 29; i >= 5; --i) SendMessageA(list, LB_DELETESTRING, static_cast<WPARAM>(i), 0);
  EXPECT_FALSE(GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL);
  // The top was 3 before the deletions. Now that all five items fit, it must return to 0, or rows
  // would stay empty.
  EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 0);
}

TEST_F(ListBoxTest, OwnerDrawnItemsAreMeasuredDrawnAndDeletedByTheParent) {
  std::vector<UINT> measured, deleted;
  std::vector<std::string> drawn;
  SetTestHandler([&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    // With a fixed item height the parent is asked once, while the list is being created, so the
    // handler has to be in place before MakeList.
    if (message == WM_MEASUREITEM) {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      EXPECT_EQ(mis->CtlType, static_cast<UINT>(ODT_LISTBOX));
      measured.push_back(mis->itemID);
      mis->itemHeight = 20;
      return TRUE;
    }
    if (message == WM_DRAWITEM) {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      // Turns each request into a short text: the item, the action, then the state flags that are
      // set.
      std::string what = std::to_string(dis->itemID) + (dis->itemAction == ODA_DRAWENTIRE ? " entire" : "") +
                         (dis->itemAction == ODA_SELECT ? " select" : "") +
                         (dis->itemAction == ODA_FOCUS ? " focus" : "") +
                         ((dis->itemState & ODS_SELECTED) ? " selected" : "") +
                         ((dis->itemState & ODS_FOCUS) ? " focused" : "");
      EXPECT_NE(dis->hDC, nullptr);
      // Holds because the list is not scrolled, so item i begins at 20 * i.
      EXPECT_EQ(dis->rcItem.top, static_cast<LONG>(dis->itemID) * 20);
      drawn.push_back(what);
      return TRUE;
    }
    if (message == WM_DELETEITEM) {
      deleted.push_back(static_cast<UINT>(reinterpret_cast<DELETEITEMSTRUCT*>(lParam)->itemData));
      return TRUE;
    }
    return std::nullopt;
  });
  HWND list = MakeList(LBS_OWNERDRAWFIXED, {});
  EXPECT_EQ(measured, (std::vector<UINT>{0}));
  EXPECT_EQ(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0), 20);
  // An owner-drawn list without LBS_HASSTRINGS stores the value passed in place of a text as the
  // item's data.
  for (LPARAM data : {11, 22, 33}) SendMessageA(list, LB_ADDSTRING, 0, data);
  char word[sizeof(ULONG_PTR)] = {};
  // Such a list has no text to give; it copies the data value, so the buffer has the size of a
  // pointer and the result is that size.
  EXPECT_EQ(SendMessageA(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(word)), static_cast<LRESULT>(sizeof word));
  // Forces the pending paint now, so that the first drawing is recorded before the selection
  // changes.
  UpdateWindow(list);
  EXPECT_EQ(drawn, (std::vector<std::string>{"0 entire", "1 entire", "2 entire"}));
  drawn.clear();
  SendMessageA(list, LB_SETCURSEL, 1, 0);
  SendMessageA(list, LB_SETCURSEL, 2, 0);
  // Choosing item 2 first redraws item 1 without the selected state, then item 2 with it.
  EXPECT_EQ(drawn, (std::vector<std::string>{"1 select selected", "1 select", "2 select selected"}));
  SendMessageA(list, LB_DELETESTRING, 0, 0);
  DestroyWindow(list);
  // The deleted item 0 reports 11; destroying the window reports the two that were left.
  EXPECT_EQ(deleted, (std::vector<UINT>{11, 22, 33}));
}

TEST_F(ListBoxTest, ItemsWithDataAreReportedWhenDeleted) {
  std::vector<std::pair<UINT, ULONG_PTR>> deleted;
  SetTestHandler([&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    if (message != WM_DELETEITEM) return std::nullopt;
    auto* dis = reinterpret_cast<DELETEITEMSTRUCT*>(lParam);
    deleted.emplace_back(dis->itemID, dis->itemData);
    return TRUE;
  });
  HWND list = MakeList(0, {"a", "b", "c"});
  // Gives data to the middle item alone, so that the report can be tied to it.
  SendMessageA(list, LB_SETITEMDATA, 1, 5);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(deleted, (std::vector<std::pair<UINT, ULONG_PTR>>{{1, 5}}));  // items without data are not reported
}

TEST_F(ListBoxTest, TheScriptSelectsEntries) {
  res::DialogTemplate t =
      TemplateBuilder("Items")
          .Control("LISTBOX", "", 1001, {5, 5, 100, 60}, LBS_NOTIFY | WS_TABSTOP | WS_VSCROLL)
          .Control("LISTBOX", "", 1002, {110, 5, 80, 60}, LBS_EXTENDEDSEL | LBS_NOTIFY | WS_TABSTOP)
          .PushButton(IDOK, "OK", {5, 80, 50, 14}, true)
          .Get();
  int single = -1;
  std::vector<int> several;
  int changes = 0;
  SetDialogHandler([&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
    if (message == WM_INITDIALOG) {
      for (const char* item : {"Copper", "Steel", "Brass", "Lead"}) {
        // Both lists get the same entries, so the script's choices can be compared by index:
        // Copper 0, Steel 1, Brass 2, Lead 3.
        SendDlgItemMessageA(dialog, 1001, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        SendDlgItemMessageA(dialog, 1002, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
      }
      return TRUE;
    }
    // Counts the changes of both lists together, without looking at the control id.
    if (message == WM_COMMAND && HIWORD(wParam) == LBN_SELCHANGE) ++changes;
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
      // The selections are read before EndDialog, as the controls do not outlive the dialog.
      single = static_cast<int>(SendDlgItemMessageA(dialog, 1001, LB_GETCURSEL, 0, 0));
      several = Selected(GetDlgItem(dialog, 1002));
      EndDialog(dialog, IDOK);
      return TRUE;
    }
    return std::nullopt;
  });
  win::ScriptedDriver driver;
  // An entry is named by its text, in any case, or by # and its index. The second choice in list
  // 1002 adds to the first instead of replacing it, which gives 1 and 3.
  ASSERT_TRUE(driver.AppendScript("select 1001 brass\nselect 1002 #1\nselect 1002 Lead\nclick IDOK\n"));
  win::ScopedUiDriver scoped(driver);
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &t, nullptr, TestDialogProc, 0), IDOK);
  EXPECT_TRUE(driver.Errors().empty());
  EXPECT_EQ(single, 2);
  EXPECT_EQ(several, (std::vector<int>{1, 3}));
  // One notification for each of the three select steps, as if the user had made the choice.
  EXPECT_EQ(changes, 3);
}

}  // namespace
}  // namespace qor::test

namespace qor::test {
namespace {

// Ten rows of 13 pixels in 130; columns of 50 pixels, three whole ones in 150.
class MultiColumnListBoxTest : public ListBoxTest {
 protected:
  HWND MakeColumns(int count) {
    std::vector<std::string> items;
    for (int i = 0; i < count; ++i) items.push_back("i" + std::to_string(i));
    HWND list = MakeList(LBS_MULTICOLUMN | LBS_NOTIFY, items);
    // The width is set after the items are in; the list then lays them out anew.
    EXPECT_EQ(SendMessageA(list, LB_SETCOLUMNWIDTH, 50, 0), LB_OKAY);
    return list;
  }
  static RECT RectOf(HWND list, int index) {
    RECT r{};
    SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    return r;
  }
};

TEST_F(MultiColumnListBoxTest, ItemsStandColumnByColumnAndAreHitByColumn) {
  HWND list = MakeColumns(35);
  // The column is index / 10 and the row index % 10. Item 25 is in column 2, row 5, so it begins
  // at 2 * 50 = 100 and 5 * 13 = 65.
  struct Place {
    int index;
    RECT rect;
  } const places[] = {{0, {0, 0, 50, 13}}, {9, {0, 117, 50, 130}}, {10, {50, 0, 100, 13}}, {25, {100, 65, 150, 78}}};
  for (const Place& p : places) {
    const RECT r = RectOf(list, p.index);
    EXPECT_EQ(r.left, p.rect.left) << p.index;
    EXPECT_EQ(r.top, p.rect.top) << p.index;
    EXPECT_EQ(r.right, p.rect.right) << p.index;
    EXPECT_EQ(r.bottom, p.rect.bottom) << p.index;
  }
  // The point 55,20 is in column 1, row 1, which makes item 11. Below or above the rows the answer
  // is the nearest row of the same column, marked as outside: 60,135 gives item 19 and 10,-3 gives
  // item 0.
  struct Hit {
    POINT at;
    int index;
    bool outside;
  } const hits[] = {{{55, 20}, 11, false}, {{120, 125}, 29, false}, {{140, 5}, 20, false},
                    {{60, 135}, 19, true},  {{10, -3}, 0, true}};
  for (const Hit& h : hits) {
    const LRESULT r = SendMessageA(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(h.at.x, h.at.y));
    EXPECT_EQ(LOWORD(r), h.index) << h.at.x << "," << h.at.y;
    EXPECT_EQ(HIWORD(r) != 0, h.outside) << h.at.x << "," << h.at.y;
  }
  ASSERT_TRUE(win::input::Click(list, OnItem(list, 12)));
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 12);
  // A column must have some width, so 0 is refused.
  EXPECT_EQ(SendMessageA(list, LB_SETCOLUMNWIDTH, 0, 0), LB_ERR);
}

TEST_F(MultiColumnListBoxTest, ScrollingMovesWholeColumns) {
  HWND list = MakeColumns(35);  // four columns, three in view
  SendMessageA(list, WM_HSCROLL, SB_LINERIGHT, 0);
  // One step right moves a whole column of ten items, so the top index jumps from 0 to 10.
  EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 10);
  EXPECT_EQ(RectOf(list, 10).left, 0);
  EXPECT_EQ(RectOf(list, 5).left, -50) << "a column left of the view";
  SendMessageA(list, WM_HSCROLL, SB_LINERIGHT, 0);
  EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 10) << "the last column is in view already";
  SendMessageA(list, WM_HSCROLL, SB_LEFT, 0);
  EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 0);
  // Item 34 is in the fourth column, and one step is enough to bring that into view.
  SendMessageA(list, LB_SETCURSEL, 34, 0);
  EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 10) << "the selection's column scrolled into view";
  // Item 3 is in the first column, so the list goes to that column's first item.
  SendMessageA(list, LB_SETTOPINDEX, 3, 0);
  EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 0) << "the top is a column's first item";
  SendMessageA(list, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);  // one notch back
  // A notch moves one column here, not three lines as in a list with a single column.
  EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 10);
}

}  // namespace
}  // namespace qor::test
