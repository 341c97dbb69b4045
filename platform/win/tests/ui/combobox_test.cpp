// The combo box: its notifications in order for the keyboard and the mouse, the dropped list, the edit of a
// drop-down combo box, searching and the script's "select" and "set".
#include <span>
#include <string>
#include <vector>

#include "support/message_log.h"
#include "ui_fixture.h"

namespace qor::test {
namespace {

// Control id of the combo boxes MakeCombo makes. The parent finds it in the low word of a
// WM_COMMAND's wParam, with the notification code in the high word, so expected rows are built
// with MAKEWPARAM(kCombo, code).
constexpr int kCombo = 100;

// Fixture with a top-level parent that receives the notifications. The usual path is MakeCombo,
// then a MessageLog on the parent, then simulated input, then Codes, CurSel and Text to compare
// what was said with the state left behind. Where a test starts its log matters: what happened
// before that is not in the expected list.
class ComboBoxTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    parent_ = MakeTop("parent");
  }
  // The height covers the field and the room for the dropped list together, and the width comes to
  // 160 - 10 = 150, a number later tests rely on. Items go in through CB_ADDSTRING, so with
  // CBS_SORT their final indexes differ from the order given here. An owner-drawn combo box
  // without CBS_HASSTRINGS needs an empty list, because the string pointers would be kept as item
  // data.
  HWND MakeCombo(DWORD type, std::vector<const char*> items = {"Alpha", "Beta", "Gamma", "Delta"},
                 DWORD extra = 0, int height = 120) {
    HWND combo = MakeChild(parent_, kCombo, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | type | extra,
                           "COMBOBOX", "", {10, 10, 160, 10 + height});
    for (const char* item : items) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    return combo;
  }
  // For a drop-down list this gives the text of the selected item, or an empty string with none
  // selected. For a combo box with an edit it gives what the edit holds, which need not match an
  // item.
  static std::string Text(HWND hwnd) {
    char text[256] = {};
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
  }
  // CB_ERR (-1) means that no item is selected.
  static LRESULT CurSel(HWND combo) { return SendMessageA(combo, CB_GETCURSEL, 0, 0); }
  // The list is a window of its own, so its messages, styles and rectangle need its own handle.
  // GetComboBoxInfo requires cbSize to be filled in before the call.
  static HWND ListOf(HWND combo) {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    EXPECT_TRUE(GetComboBoxInfo(combo, &info));
    return info.hwndList;
  }
  // A point of the combo box's client area over item `index` of its dropped list.
  static POINT OverItem(HWND combo, int index) {
    // LB_GETITEMRECT answers in the list's client coordinates, while the tests click relative to
    // the combo box, hence the mapping at the end. The offsets 5 and 3 move the point off the
    // item's corner. The list has to be dropped already for the point to hit the item.
    HWND list = ListOf(combo);
    RECT item{};
    SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    POINT p{item.left + 5, item.top + 3};
    MapWindowPoints(list, combo, &p, 1);
    return p;
  }
  // The notification codes the parent got, in order.
  static std::vector<WORD> Codes(const MessageLog& log) {
    std::vector<WORD> codes;
    // Only the code is kept: the control id and the window handle are lost, so a test that cares
    // about those compares MessageRow tables instead.
    for (const auto& e : log.Only(WM_COMMAND)) codes.push_back(static_cast<WORD>(e.code));
    return codes;
  }
  HWND parent_ = nullptr;
};

TEST_F(ComboBoxTest, ArrowKeysInAClosedDropDownListSelectAndNotifyEndOkBeforeChange) {
  HWND combo = MakeCombo(CBS_DROPDOWNLIST);
  SetFocus(combo);
  MessageLog log;
  log.Watch(combo);
  log.Watch(parent_, MessageLog::Role::kParent);
  log.IgnoreHousekeeping();
  // Nothing is selected at first, so the first Down goes from -1 to item 0, Alpha.
  win::input::PressKey(VK_DOWN);
  const MessageRow kDown[] = {
      {WM_KEYDOWN, kPosted | kWParam, VK_DOWN},
      {WM_COMMAND, kParent | kSent | kWParam | kLParam, MAKEWPARAM(kCombo, CBN_SELENDOK),
       reinterpret_cast<LPARAM>(combo)},
      {WM_COMMAND, kParent | kSent | kWParam, MAKEWPARAM(kCombo, CBN_SELCHANGE)},
      {WM_KEYUP, kPosted | kWParam, VK_DOWN},
  };
  EXPECT_MESSAGES(log, kDown);
  EXPECT_EQ(CurSel(combo), 0);
  EXPECT_EQ(Text(combo), "Alpha");
  EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));

  // End goes from 0 to 3, Down stays at 3, Up goes to 2. Two real changes give two pairs of codes;
  // a third pair would mean the Down at the end had notified.
  log.Clear();
  win::input::PressKey(VK_END);
  win::input::PressKey(VK_DOWN);  // already at the end: nothing changes, nothing is said
  win::input::PressKey(VK_UP);
  EXPECT_EQ(Codes(log), (std::vector<WORD>{CBN_SELENDOK, CBN_SELCHANGE, CBN_SELENDOK, CBN_SELCHANGE}));
  EXPECT_EQ(CurSel(combo), 2);
  EXPECT_EQ(Text(combo), "Gamma");
}

// Notifications report what the user does. A program that sets the selection from its own
// CBN_SELCHANGE handler would otherwise call itself again.
TEST_F(ComboBoxTest, TheProgramsSelectionNotifiesNothing) {
  HWND combo = MakeCombo(CBS_DROPDOWNLIST);
  MessageLog log;
  log.Watch(parent_, MessageLog::Role::kParent);
  EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 2, 0), 2);
  // The search is by prefix and ignores case, so "del" finds Delta at index 3. A start of -1
  // searches from the first item.
  EXPECT_EQ(SendMessageA(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("del")), 3);
  EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0), CB_ERR);  // -1 clears, answering CB_ERR
  EXPECT_EQ(CurSel(combo), CB_ERR);
  EXPECT_TRUE(log.Only(WM_COMMAND).empty());
}

// The log starts before the combo box has the focus, so the first click also yields CBN_SETFOCUS.
// With the list dropped, CBN_SELCHANGE comes before CBN_SELENDOK, the reverse of the order for
// arrow keys in a closed one.
TEST_F(ComboBoxTest, TheMouseDropsTheListAndChoosesAnItem) {
  HWND combo = MakeCombo(CBS_DROPDOWNLIST);
  MessageLog log;
  log.Watch(parent_, MessageLog::Role::kParent);
  ASSERT_TRUE(win::input::Click(combo, win::input::CenterOf(combo)));
  EXPECT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_TRUE(IsWindowVisible(ListOf(combo)));
  // The dropped list holds the mouse capture, which lets it see clicks outside its own window; it
  // must be given up again on closing, as the last check shows.
  EXPECT_EQ(GetCapture(), ListOf(combo));
  ASSERT_TRUE(win::input::Click(combo, OverItem(combo, 2)));
  EXPECT_EQ(Codes(log),
            (std::vector<WORD>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
  EXPECT_EQ(CurSel(combo), 2);
  EXPECT_EQ(Text(combo), "Gamma");
  EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_FALSE(IsWindowVisible(ListOf(combo)));
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ComboBoxTest, ChoosingTheSelectedItemAgainSendsNoSelChange) {
  HWND combo = MakeCombo(CBS_DROPDOWNLIST);
  // Selecting and dropping happen before the log starts, so CBN_DROPDOWN is not among the expected
  // codes. Item 1 is already selected, so clicking it confirms the choice without changing it.
  SendMessageA(combo, CB_SETCURSEL, 1, 0);
  SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
  MessageLog log;
  log.Watch(parent_, MessageLog::Role::kParent);
  win::input::Click(combo, OverItem(combo, 1));
  EXPECT_EQ(Codes(log), (std::vector<WORD>{CBN_SELENDOK, CBN_CLOSEUP}));
}

TEST_F(ComboBoxTest, ClosingTheDroppedList) {
  struct Case {
    const char* name;
    std::vector<WORD> expected;
    int selection;
  };
  // Runs one way of closing on a fresh combo box with nothing selected, and returns the codes with
  // the selection left. Focus and dropping come before the log, so only the closing is recorded.
  auto run = [&](auto close) {
    HWND combo = MakeCombo(CBS_DROPDOWNLIST);
    SetFocus(combo);
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    MessageLog log;
    log.Watch(parent_, MessageLog::Role::kParent);
    close(combo);
    // Codes and selection are read before DestroyWindow, so nothing the destruction sends can get
    // into the result, and the selection can still be asked for.
    std::vector<WORD> codes = Codes(log);
    LRESULT selection = CurSel(combo);
    EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    DestroyWindow(combo);
    return std::make_pair(codes, selection);
  };
  // Arrows in the dropped list change the selection at once; Enter closes it with SELENDOK.
  auto enter = run([](HWND) {
    win::input::PressKey(VK_DOWN);
    win::input::PressKey(VK_DOWN);
    win::input::PressKey(VK_RETURN);
  });
  EXPECT_EQ(enter.first, (std::vector<WORD>{CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
  // From no selection, the first Down selects item 0 and the second item 1. Each sent its own
  // CBN_SELCHANGE, so Enter has no change left to report.
  EXPECT_EQ(enter.second, 1);
  auto escape = run([](HWND) { win::input::PressKey(VK_ESCAPE); });
  EXPECT_EQ(escape.first, (std::vector<WORD>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
  // F4 closes as an acceptance, unlike Escape: CBN_SELENDOK is sent even though no item was
  // selected.
  auto f4 = run([](HWND) { win::input::PressKey(VK_F4); });
  EXPECT_EQ(f4.first, (std::vector<WORD>{CBN_SELENDOK, CBN_CLOSEUP}));
  // A click elsewhere cancels; the item the mouse pressed on without releasing there is not taken.
  auto outside = run([this](HWND) { win::input::Click(parent_, {300, 250}); });
  EXPECT_EQ(outside.first, (std::vector<WORD>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
  // The point (300, 250) lies clear of the combo box, which spans x 10 to 160 and with its list
  // reaches no lower than y 130. Nothing was selected before, so the cancel leaves CB_ERR.
  EXPECT_EQ(outside.second, CB_ERR);
  // The focus leaving closes the list too, before CBN_KILLFOCUS.
  HWND other = MakeChild(parent_, 200);
  auto focus = run([other](HWND) { SetFocus(other); });
  EXPECT_EQ(focus.first, (std::vector<WORD>{CBN_SELENDCANCEL, CBN_CLOSEUP, CBN_KILLFOCUS}));
  // The program closing it says CBN_CLOSEUP alone.
  auto program = run([](HWND combo) { SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0); });
  EXPECT_EQ(program.first, (std::vector<WORD>{CBN_CLOSEUP}));
}

TEST_F(ComboBoxTest, EnterAndEscapeWhileDroppedDoNotReachTheDialog) {
  HWND dialog = CreateDialogIndirectParamA(
      nullptr, &TemplateBuilder("Choose").Control("COMBOBOX", "", kCombo, {10, 10, 100, 80},
                                                   CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP)
                    .PushButton(IDOK, "OK", {10, 60, 50, 14}, true)
                    .Get(),
      nullptr, TestDialogProc, 0);
  ASSERT_NE(dialog, nullptr);
  std::vector<WORD> commands;
  // The handler is installed after the dialog exists, so messages from its creation are not
  // recorded.
  SetDialogHandler([&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
    // Puts both kinds of command into one list: 0xFFFF stands for the OK button and other values
    // are the combo box's notification codes. That way one comparison also proves that OK was not
    // triggered.
    if (message == WM_COMMAND) commands.push_back(LOWORD(wParam) == IDOK ? 0xFFFF : HIWORD(wParam));
    return std::nullopt;
  });
  HWND combo = GetDlgItem(dialog, kCombo);
  SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("One"));
  SetFocus(combo);
  SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
  // The dropped list uses up this Enter: CBN_SELENDOK and CBN_CLOSEUP arrive but no 0xFFFF. If the
  // key went on to the dialog, choosing an item by keyboard would also press OK.
  win::input::PressKey(VK_RETURN);
  EXPECT_EQ(commands, (std::vector<WORD>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP}));
  commands.clear();
  win::input::PressKey(VK_RETURN);  // closed: the dialog's default button
  EXPECT_EQ(commands, (std::vector<WORD>{0xFFFF}));
}

TEST_F(ComboBoxTest, PrefixAndExactSearchIgnoreCaseAndWrapRound) {
  // The items differ in case and share beginnings, and "pip" stands last: an exact search for
  // "PIP" must pass over three items that merely begin with it and answer 4.
  HWND combo = MakeCombo(CBS_DROPDOWNLIST, {"pipe", "Pipe DN 100", "PIPE DN 200", "Valve", "pip"});
  // The search begins at the item after start, so -1 begins at item 0, and it goes round to the
  // start item itself last.
  struct Case {
    UINT message;
    int start;
    const char* text;
    LRESULT expected;
  };
  // For instance, a prefix search for "pipe" from 2 looks at 3 (Valve), then 4 (pip, too short to
  // match), goes round to 0 and answers 0.
  const Case cases[] = {
      {CB_FINDSTRING, -1, "PIPE", 0},           // the first item that begins with it
      {CB_FINDSTRING, 0, "pipe", 1},            // after the start index
      {CB_FINDSTRING, 2, "pipe", 0},            // wrapping round past the end
      {CB_FINDSTRING, -1, "pipe dn 2", 2},
      {CB_FINDSTRING, -1, "v", 3},
      {CB_FINDSTRING, -1, "Pipes", CB_ERR},
      {CB_FINDSTRING, -1, "", 0},               // an empty text begins every item
      {CB_FINDSTRINGEXACT, -1, "PIPE", 0},
      {CB_FINDSTRINGEXACT, 0, "pipe", 0},       // wraps round to itself
      {CB_FINDSTRINGEXACT, -1, "pipe dn", CB_ERR},
      {CB_FINDSTRINGEXACT, -1, "PIP", 4},
      {CB_FINDSTRING, 7, "valve", 3},           // a start past the end searches from the beginning
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SendMessageA(combo, c.message, static_cast<WPARAM>(c.start), reinterpret_cast<LPARAM>(c.text)),
              c.expected)
        << (c.message == CB_FINDSTRING ? "prefix " : "exact ") << c.start << " " << c.text;
  }
  // CB_SELECTSTRING searches by prefix like CB_FINDSTRING and then selects what it found: "va"
  // gives Valve, item 3.
  EXPECT_EQ(SendMessageA(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("va")), 3);
  EXPECT_EQ(SendMessageA(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("x")), CB_ERR);
  EXPECT_EQ(CurSel(combo), 3);  // a failed search leaves the selection
}

TEST_F(ComboBoxTest, SortedItemsAndTheirData) {
  HWND combo = MakeCombo(CBS_DROPDOWNLIST, {"delta", "Alpha", "charlie", "Bravo"}, CBS_SORT);
  std::vector<std::string> order;
  for (int i = 0; i < SendMessageA(combo, CB_GETCOUNT, 0, 0); ++i) {
    char text[32] = {};
    // Both messages answer the length without the terminating zero, so the length announced must
    // equal the length copied.
    EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0),
              SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text)));
    order.push_back(text);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"Alpha", "Bravo", "charlie", "delta"}));
  // Item data belongs to the index after sorting, so 2 is charlie here, although it was added
  // third only by coincidence.
  EXPECT_EQ(SendMessageA(combo, CB_SETITEMDATA, 2, 0x1234), TRUE);
  EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, 2, 0), 0x1234);
  // Index 9 is past the four items. CB_ERR is -1, so an item whose data is -1 could not be told
  // apart from a missing one.
  EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, 9, 0), CB_ERR);
  EXPECT_EQ(SendMessageA(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("zulu")), 0);  // insertion is not sorted
  // The insertion made five items, so deleting Alpha at index 1 answers the 4 that remain. Their
  // indexes are now 0 to 3, which is why deleting at 4 fails.
  EXPECT_EQ(SendMessageA(combo, CB_DELETESTRING, 1, 0), 4);
  EXPECT_EQ(SendMessageA(combo, CB_DELETESTRING, 4, 0), CB_ERR);
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 0);
}

TEST_F(ComboBoxTest, ADropDownComboEditsInItsEditAndChoosesFromTheDroppedList) {
  HWND combo = MakeCombo(CBS_DROPDOWN, {"Copper", "Steel", "Plastic"}, CBS_AUTOHSCROLL);
  // The edit is a child window of the combo box and is found by its control id.
  HWND edit = GetDlgItem(combo, win::kComboBoxEditId);
  ASSERT_NE(edit, nullptr);
  char className[16] = {};
  GetClassNameA(edit, className, sizeof className);
  EXPECT_STRCASEEQ(className, "Edit");

  MessageLog log;
  log.Watch(parent_, MessageLog::Role::kParent);
  SetFocus(combo);  // the edit takes the focus
  EXPECT_EQ(GetFocus(), edit);
  // Selecting an item by message copies its text into the edit and selects all of it, so the X
  // typed next replaces Steel instead of being added to it. The message itself adds no code to the
  // log.
  SendMessageA(combo, CB_SETCURSEL, 1, 0);
  EXPECT_EQ(Text(combo), "Steel");
  win::input::TypeText("X");  // typed over the selected text
  EXPECT_EQ(Text(combo), "X");
  EXPECT_EQ(CurSel(combo), CB_ERR);  // typing leaves no item selected
  // Typing clears the selection without a CBN_SELCHANGE. The parent learns of it through
  // CBN_EDITUPDATE followed by CBN_EDITCHANGE.
  EXPECT_EQ(Codes(log), (std::vector<WORD>{CBN_SETFOCUS, CBN_EDITUPDATE, CBN_EDITCHANGE}));

  // The button on the right drops the list; a click on an item chooses it.
  log.Clear();
  RECT client{};
  GetClientRect(combo, &client);
  // Four pixels in from the right edge and halfway down is on the drop button; a click further
  // left would land in the edit.
  ASSERT_TRUE(win::input::Click(combo, {client.right - 4, client.bottom / 2}));
  EXPECT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
  win::input::Click(combo, OverItem(combo, 2));
  EXPECT_EQ(Codes(log), (std::vector<WORD>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
  EXPECT_EQ(Text(combo), "Plastic");
  DWORD start = 0, end = 0;
  SendMessageA(combo, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);  // the chosen text is selected
  EXPECT_EQ(end, 7u);
  EXPECT_EQ(GetFocus(), edit);

  // Text set by the program says nothing and keeps the selection.
  log.Clear();
  // From here the text and the selection disagree: the edit reads Brass while item 2, Plastic, is
  // still the selected one. Code that needs the text must not derive it from the index.
  SetWindowTextA(combo, "Brass");
  EXPECT_EQ(Text(combo), "Brass");
  EXPECT_EQ(CurSel(combo), 2);
  EXPECT_TRUE(log.Only(WM_COMMAND).empty());
  SendMessageA(combo, CB_LIMITTEXT, 3, 0);
  // From 0 to -1 selects the whole text. Brass has five characters, already above the limit of 3,
  // so it must be replaced for typing to have room; then L, e and a fit and the d is refused.
  SendMessageA(combo, CB_SETEDITSEL, 0, MAKELPARAM(0, static_cast<WORD>(-1)));
  win::input::TypeText("Lead");
  EXPECT_EQ(Text(combo), "Lea");
}

// While the list is dropped, typing moves its selection to the first item beginning with the text
// so far. After "s" and "st" that is Steel at 1; "sta" moves on to Stainless at 2. In a closed
// combo box typing leaves no selection instead.
TEST_F(ComboBoxTest, TypingInADroppedListHighlightsTheFirstMatch) {
  HWND combo = MakeCombo(CBS_DROPDOWN, {"Copper", "Steel", "Stainless"});
  SetFocus(combo);
  SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
  win::input::TypeText("sta");
  EXPECT_EQ(CurSel(combo), 2);
  EXPECT_EQ(Text(combo), "sta");  // the edit keeps what was typed
  win::input::PressKey(VK_RETURN);
  EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
}

// A sorted list searches on with the letters typed within two seconds; an unsorted one (as Windows does) by each
// letter alone, from the item after the current one.
TEST_F(ComboBoxTest, TypeAheadInADropDownList) {
  // Selections: sorted Brass, Cast iron, Copper, Steel; unsorted Brass, Copper, Cast iron, Steel.
  const TypeAheadRow rows[] = {
      {"c", 0, 1, 1},     // the first item with the letter
      {"o", 1500, 2, 1},  // within two seconds: "co" sorted; no item starts with "o" unsorted
      {"c", 2500, 1, 2},  // after a pause: a new search, after the current item
      {"ca", 2500, 1, 1},
      {"s", 0, 1, 3},     // "cas" is still Cast iron; unsorted: the next "s"
  };
  // The last two numbers of a row are the sorted and the unsorted index. Unsorted, "ca" after Cast
  // iron (2) is two searches: "c" goes round to Copper (1), then "a" finds nothing and the
  // selection stays at 1. Sorted, both letters form one prefix and Cast iron (1) is found.
  ExpectTypeAhead(MakeCombo(CBS_DROPDOWNLIST | CBS_SORT, {"Brass", "Copper", "Cast iron", "Steel"}),
                  MakeCombo(CBS_DROPDOWNLIST, {"Brass", "Copper", "Cast iron", "Steel"}), CB_GETCURSEL, rows);
}

// Two script steps are two moments apart: each "type" step is a burst of its own.
TEST_F(ComboBoxTest, ADialogWithASortedAndAnUnsortedDropDownTypedIntoAcrossTwoSteps) {
  res::DialogTemplate t = TemplateBuilder("Material")
                              .Control("COMBOBOX", "", 1001, {10, 10, 100, 80},
                                       CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP)
                              .Control("COMBOBOX", "", 1002, {10, 30, 100, 80},
                                       CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP)
                              .PushButton(IDOK, "OK", {10, 60, 50, 14}, true)
                              .Get();
  std::string sortedText, unsortedText;
  SetDialogHandler([&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
    if (message == WM_INITDIALOG) {
      // Both lists get the items in the same order, so the style alone makes them differ: the
      // sorted one starts with Cast iron, the unsorted one with Steel.
      for (int id : {1001, 1002}) {
        for (const char* item : {"Steel", "Stainless", "Copper", "Cast iron", "Stone"})
          SendDlgItemMessageA(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
      }
      return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
      // The texts are read before EndDialog, while the controls still exist, and copied to strings
      // outside the handler for the checks after the modal call.
      char text[32] = {};
      GetDlgItemTextA(dialog, 1001, text, sizeof text);
      sortedText = text;
      GetDlgItemTextA(dialog, 1002, text, sizeof text);
      unsortedText = text;
      EndDialog(dialog, IDOK);
      return TRUE;
    }
    return std::nullopt;
  });
  win::ScriptedDriver driver;
  // Sorted (Cast iron, Copper, Stainless, Steel, Stone): "st" finds Stainless; the second step's "s" starts a new
  // search after it: Steel (as one burst, "sts" would find nothing).
  // Unsorted (Steel, Stainless, Copper, Cast iron, Stone): "s" Steel, "t" nothing; the next step's "s" Stainless.
  ASSERT_TRUE(driver.AppendScript("type 1001 st\ntype 1001 s\ntype 1002 st\ntype 1002 s\nclick IDOK\n"));
  // The driver has to be in place before the modal call, which returns only when the dialog ends;
  // here the script's last step, the click on OK, ends it.
  win::ScopedUiDriver scoped(driver);
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &t, nullptr, TestDialogProc, 0), IDOK);
  EXPECT_TRUE(driver.Errors().empty()) << driver.TranscriptText();
  EXPECT_EQ(sortedText, "Steel");
  EXPECT_EQ(unsortedText, "Stainless") << "\"s\" after Steel: the next item with the letter";
}

// In a combo box with an edit, the parent's CBN_SELCHANGE handler still reads the old text; the edit shows the
// new one once the handler returned.
TEST_F(ComboBoxTest, AKeyboardSelectionShowsInTheEditAfterTheParentsSelChange) {
  // These are the two types that have an edit. A drop-down list has none, so the delay described
  // above concerns these alone.
  for (DWORD type : {DWORD{CBS_DROPDOWN}, DWORD{CBS_SIMPLE}}) {
    HWND combo = MakeCombo(type, {"Copper", "Steel", "Plastic"});
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    SetFocus(combo);
    std::vector<std::pair<WORD, std::string>> seen;
    // Reads the text from inside the notification, which is the only moment at which the old text
    // can be seen. Checking after the key press would find Steel in either case.
    SetTestHandler([&](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
      if (hwnd == parent_ && message == WM_COMMAND && LOWORD(wParam) == kCombo &&
          (HIWORD(wParam) == CBN_SELCHANGE || HIWORD(wParam) == CBN_SELENDOK))
        seen.emplace_back(HIWORD(wParam), Text(combo));
      return std::nullopt;
    });
    win::input::PressKey(VK_DOWN);
    // The handler refers to seen and combo, which live for one pass of the loop, so it is taken
    // off before they go out of scope.
    SetTestHandler(nullptr);
    EXPECT_EQ(seen, (std::vector<std::pair<WORD, std::string>>{{CBN_SELENDOK, "Copper"}, {CBN_SELCHANGE, "Copper"}}))
        << "type " << type;
    EXPECT_EQ(Text(combo), "Steel");
    DestroyWindow(combo);
  }
}

// A program that sends keys to the combo box's own handle still types into the edit. The character
// is passed on as a sent message with the same wParam, and since adding an item selects nothing,
// the edit was empty and ends up with Z alone.
TEST_F(ComboBoxTest, CharactersSentToAComboWithAnEditReachTheEdit) {
  HWND combo = MakeCombo(CBS_DROPDOWN, {"Copper"});
  HWND edit = GetDlgItem(combo, win::kComboBoxEditId);
  MessageLog log;
  log.Watch(edit);
  log.IgnoreHousekeeping();
  SendMessageA(combo, WM_CHAR, 'Z', 0);
  const MessageRow expected[] = {{WM_CHAR, kSent | kWParam, 'Z'}};
  EXPECT_MESSAGES(log, expected);
  EXPECT_EQ(Text(combo), "Z");
}

// Focus leaving a combo box for another control, as Windows does it: a combo box with a list to drop says
// CBN_SELENDCANCEL (a dropped list closes first, with CBN_CLOSEUP after it), then CBN_KILLFOCUS; a simple combo box
// says CBN_KILLFOCUS alone. The edit's selection (all of "Steel" here: 0 to 5) becomes empty at its start, 0 to 0,
// and the chosen item stays.
TEST_F(ComboBoxTest, FocusLeavingForAnotherControlCancelsTheSelectionEndAndEmptiesTheEditsSelection) {
  const MessageRow kCancelThenKill[] = {
      {WM_COMMAND, kParent | kSent | kWParam, MAKEWPARAM(kCombo, CBN_SELENDCANCEL)},
      {WM_COMMAND, kParent | kSent | kWParam, MAKEWPARAM(kCombo, CBN_KILLFOCUS)},
  };
  const MessageRow kCloseThenKill[] = {
      {WM_COMMAND, kParent | kSent | kWParam, MAKEWPARAM(kCombo, CBN_SELENDCANCEL)},
      {WM_COMMAND, kParent | kSent | kWParam, MAKEWPARAM(kCombo, CBN_CLOSEUP)},
      {WM_COMMAND, kParent | kSent | kWParam, MAKEWPARAM(kCombo, CBN_KILLFOCUS)},
  };
  const MessageRow kKillAlone[] = {
      {WM_COMMAND, kParent | kSent | kWParam, MAKEWPARAM(kCombo, CBN_KILLFOCUS)},
  };
  // The span only refers to one of the tables above, so those arrays must live as long as the rows
  // do. It also allows tables of different lengths.
  struct Row {
    const char* name;
    DWORD type;
    bool dropped;
    std::span<const MessageRow> expected;
  };
  const Row rows[] = {
      {"a closed drop-down combo", CBS_DROPDOWN, false, kCancelThenKill},
      {"a dropped drop-down combo", CBS_DROPDOWN, true, kCloseThenKill},
      {"a closed drop-down list", CBS_DROPDOWNLIST, false, kCancelThenKill},
      {"a dropped drop-down list", CBS_DROPDOWNLIST, true, kCloseThenKill},
      {"a simple combo", CBS_SIMPLE, false, kKillAlone},
  };
  // One target for the focus serves all the rows, as only the combo box is destroyed at the end of
  // a pass.
  HWND other = MakeChild(parent_, 200);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    HWND combo = MakeCombo(row.type, {"Copper", "Steel"});
    // The state is built up before the log starts: focus, item 1, the whole edit text selected,
    // then the list dropped if the row asks for it. Only the messages caused by the focus leaving
    // are compared.
    SetFocus(combo);
    SendMessageA(combo, CB_SETCURSEL, 1, 0);
    SendMessageA(combo, CB_SETEDITSEL, 0, MAKELPARAM(0, static_cast<WORD>(-1)));
    if (row.dropped) SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    MessageLog log;
    log.Watch(parent_, MessageLog::Role::kParent);
    log.IgnoreHousekeeping();
    // Closing the list and losing the focus cause repainting, which asks the parent for colours.
    // How often that happens is no part of the order checked here.
    log.Ignore({WM_CTLCOLOREDIT, WM_CTLCOLORLISTBOX, WM_CTLCOLORSTATIC, WM_DRAWITEM});
    SetFocus(other);
    EXPECT_MESSAGES(log, row.expected);
    if (row.type != CBS_DROPDOWNLIST) {
      // Starting from 99 proves that the message really wrote the zeros. A drop-down list is left
      // out because it has no edit to ask.
      DWORD start = 99, end = 99;
      SendMessageA(combo, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
      EXPECT_EQ(start, 0u);
      EXPECT_EQ(end, 0u);
    }
    EXPECT_EQ(CurSel(combo), 1) << "the selection stays";
    EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    DestroyWindow(combo);
  }
}

TEST_F(ComboBoxTest, DroppedWidthInsertionPastTheEndAndTheListsStyles) {
  HWND combo = MakeCombo(CBS_DROPDOWNLIST, {"a", "b"});
  RECT r{};
  GetWindowRect(combo, &r);
  LRESULT own = r.right - r.left;
  struct Row {
    const char* name;
    WPARAM width;
    LRESULT answer;
  };
  // The rows build on each other and must stay in this order. With an own width of 150 the answers
  // are 190, 190 again for 0, 150 after -1, 150 for the too narrow 75, and an error for 40000.
  const Row rows[] = {
      {"wider", static_cast<WPARAM>(own + 40), own + 40},
      {"0 changes nothing", 0, own + 40},
      {"-1 goes back to the combo's width", static_cast<WPARAM>(-1), own},
      {"narrower than the combo", static_cast<WPARAM>(own / 2), own},
      {"too wide", 40000, CB_ERR},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(SendMessageA(combo, CB_SETDROPPEDWIDTH, row.width, 0), row.answer) << row.name;
  }
  // With two items the valid places are 0 to 2, and 2 means after the last one; 5 is refused, not
  // moved to the end. An index of -1 appends.
  EXPECT_EQ(SendMessageA(combo, CB_INSERTSTRING, 5, reinterpret_cast<LPARAM>("x")), CB_ERR);
  EXPECT_EQ(SendMessageA(combo, CB_INSERTSTRING, 2, reinterpret_cast<LPARAM>("c")), 2) << "at the end";
  EXPECT_EQ(SendMessageA(combo, CB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("d")), 3);
  EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 4);
  HWND list = ListOf(combo);
  EXPECT_EQ(SendMessageA(list, LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>("x")), LB_ERR);

  auto style = static_cast<DWORD>(GetWindowLongA(list, GWL_STYLE));
  // Masking first and then comparing with the same mask requires all four bits; a plain test of
  // the masked value would pass with just one of them.
  EXPECT_EQ(style & (WS_CHILD | WS_BORDER | LBS_NOTIFY | LBS_COMBOBOX), WS_CHILD | WS_BORDER | LBS_NOTIFY | LBS_COMBOBOX);
  EXPECT_FALSE(style & WS_VISIBLE) << "hidden until dropped";
  // Whatever the combo box's own styles, its list has these (as Windows gives it).
  constexpr DWORD kAlways = WS_CHILD | WS_CLIPSIBLINGS | LBS_COMBOBOX | LBS_HASSTRINGS | LBS_NOTIFY;
  for (DWORD comboStyle : {DWORD{CBS_SIMPLE}, DWORD{CBS_DROPDOWN}, DWORD{CBS_DROPDOWNLIST},
                           DWORD{CBS_DROPDOWN | CBS_SORT}, DWORD{CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED},
                           DWORD{CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS}}) {
    // Created without items, because one of the owner-drawn styles in the list has no
    // CBS_HASSTRINGS and would take string pointers as data.
    HWND some = MakeCombo(comboStyle, {});
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(ListOf(some), GWL_STYLE)) & kAlways, kAlways)
        << "combo style " << std::hex << comboStyle;
    DestroyWindow(some);
  }
  // A simple combo box shows its list all the time, and the list has a sunken edge in place of the
  // thin border of a dropped one. CBS_SORT is carried over to it as LBS_SORT.
  HWND simple = MakeCombo(CBS_SIMPLE | CBS_SORT, {"a"}, 0);
  HWND simpleList = ListOf(simple);
  style = static_cast<DWORD>(GetWindowLongA(simpleList, GWL_STYLE));
  EXPECT_TRUE(style & WS_VISIBLE);
  EXPECT_TRUE(style & LBS_SORT);
  EXPECT_FALSE(style & WS_BORDER);
  EXPECT_TRUE(GetWindowLongA(simpleList, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  EXPECT_EQ(SendMessageA(simple, CB_SETDROPPEDWIDTH, 300, 0), CB_ERR) << "a simple combo box drops nothing";
}

TEST_F(ComboBoxTest, ADropDownComboIsAsHighAsItsFieldAndDropsBelowIt) {
  HWND combo = MakeCombo(CBS_DROPDOWNLIST, {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}, 0, 100);
  RECT window{};
  GetWindowRect(combo, &window);
  // An index of -1 asks for the height of the field, not of a list item. The window is that plus 6
  // for its frame, whatever height it was created with.
  LRESULT field = SendMessageA(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
  EXPECT_EQ(window.bottom - window.top, field + 6);
  EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDWIDTH, 0, 0), 150);
  EXPECT_EQ(SendMessageA(combo, CB_SETDROPPEDWIDTH, 220, 0), 220);
  EXPECT_EQ(SendMessageA(combo, CB_SETDROPPEDWIDTH, 50, 0), 150);  // never narrower than the combo box
  RECT dropped{};
  // This rectangle is available before the list drops and covers the field and the list together,
  // so it starts at the window's own top. The list's real position is compared with it below.
  SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
  EXPECT_EQ(dropped.left, window.left);
  EXPECT_EQ(dropped.top, window.top);
  EXPECT_EQ(dropped.bottom, window.top + 100);  // the height given at creation
  SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
  RECT list{};
  GetWindowRect(ListOf(combo), &list);
  EXPECT_EQ(list.top, window.bottom);
  EXPECT_EQ(list.left, window.left);
  EXPECT_EQ(list.right - list.left, 150);
  // Ten items are enough to use all the room given at creation, so the list ends 100 below the top
  // of the window.
  EXPECT_EQ(list.bottom, dropped.bottom);
}

TEST_F(ComboBoxTest, AShortListDropsOnlyAsHighAsItsItems) {
  HWND combo = MakeCombo(CBS_DROPDOWNLIST, {"a", "b"}, 0, 200);
  SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
  RECT list{};
  GetWindowRect(ListOf(combo), &list);
  // The room of 200 is an upper limit. Two items need twice the item height, plus one pixel of
  // border above and one below.
  EXPECT_EQ(list.bottom - list.top, 2 * SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0) + 2);
}

TEST_F(ComboBoxTest, ASimpleComboShowsItsListAndNotifiesEndOkBeforeEachChange) {
  HWND combo = MakeCombo(CBS_SIMPLE, {"One", "Two", "Three"});
  HWND list = ListOf(combo);
  EXPECT_TRUE(IsWindowVisible(list));
  MessageLog log;
  log.Watch(parent_, MessageLog::Role::kParent);
  RECT item{};
  SendMessageA(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
  // The list is visible from the start and is clicked in its own coordinates, so no mapping to the
  // combo box is needed. The focus still goes to the edit, not to the list.
  win::input::Click(list, {item.left + 3, item.top + 3});
  EXPECT_EQ(Text(combo), "Two");
  EXPECT_EQ(GetFocus(), GetDlgItem(combo, win::kComboBoxEditId));
  win::input::DoubleClick(list, {item.left + 3, item.top + 3});
  // The first click gives the focus, CBN_SELENDOK and CBN_SELCHANGE. The double click lands on the
  // item already selected, so it adds CBN_DBLCLK and no second change.
  EXPECT_EQ(Codes(log), (std::vector<WORD>{CBN_SETFOCUS, CBN_SELENDOK, CBN_SELCHANGE, CBN_DBLCLK}));
  SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
  EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
}

TEST_F(ComboBoxTest, TextOfADropDownList) {
  HWND combo = MakeCombo(CBS_DROPDOWNLIST, {"Copper", "Steel"});
  EXPECT_EQ(Text(combo), "");
  // Setting the text of a drop-down list searches for an item, ignoring case. The text read back
  // is the item's own spelling, Steel, not the STEEL that was passed.
  EXPECT_EQ(SendMessageA(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("STEEL")), TRUE);  // selects the item
  EXPECT_EQ(CurSel(combo), 1);
  EXPECT_EQ(Text(combo), "Steel");
  EXPECT_EQ(GetWindowTextLengthA(combo), 5);
  // No item matches Brass, so the answer is CB_ERR and item 1 stays selected; the text of a
  // drop-down list cannot be anything but one of its items.
  EXPECT_EQ(SendMessageA(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Brass")), CB_ERR);
  EXPECT_EQ(CurSel(combo), 1);
  EXPECT_EQ(SendMessageA(combo, CB_GETEDITSEL, 0, 0), CB_ERR);  // no edit
  EXPECT_EQ(SendMessageA(combo, CB_LIMITTEXT, 10, 0), CB_ERR);
}

TEST_F(ComboBoxTest, AnOwnerDrawnComboMeasuresAndDrawsThroughItsParent) {
  std::vector<std::pair<UINT, int>> measured;  // control type, item
  std::vector<UINT> deleted;
  std::vector<std::pair<UINT, UINT>> drawn;  // item, state
  // Must be installed before the combo box is made, because the heights are asked for during
  // creation.
  SetTestHandler([&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    if (message == WM_MEASUREITEM) {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      measured.emplace_back(mis->CtlType, static_cast<int>(mis->itemID));
      EXPECT_EQ(mis->CtlID, static_cast<UINT>(kCombo));
      // itemID is unsigned, so it is cast before the comparison with -1, which stands for the
      // field. The field gets 20 and the list items 18, so that a mix-up of the two would show.
      mis->itemHeight = static_cast<int>(mis->itemID) == -1 ? 20 : 18;
      return TRUE;
    }
    if (message == WM_DELETEITEM) {
      auto* dis = reinterpret_cast<DELETEITEMSTRUCT*>(lParam);
      EXPECT_EQ(dis->CtlType, static_cast<UINT>(ODT_COMBOBOX));
      deleted.push_back(static_cast<UINT>(dis->itemData));
      return TRUE;
    }
    if (message == WM_DRAWITEM) {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      EXPECT_EQ(dis->CtlType, static_cast<UINT>(ODT_COMBOBOX));
      // Only the ODS_COMBOBOXEDIT bit is kept, which tells the field from a list item; focus or
      // selection bits would make the comparison depend on the window's state.
      drawn.emplace_back(dis->itemID, dis->itemState & ODS_COMBOBOXEDIT);
      return TRUE;
    }
    return std::nullopt;
  });
  HWND combo = MakeCombo(CBS_DROPDOWNLIST, {}, CBS_OWNERDRAWFIXED, 150);
  // With a fixed item height the parent is asked just twice, for the field and for item 0, even
  // though the list is still empty.
  EXPECT_EQ(measured, (std::vector<std::pair<UINT, int>>{{ODT_COMBOBOX, -1}, {ODT_COMBOBOX, 0}}));
  EXPECT_EQ(SendMessageA(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), 20);
  EXPECT_EQ(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0), 18);
  // Without CBS_HASSTRINGS an item is its data word.
  SendMessageA(combo, CB_ADDSTRING, 0, 7);
  SendMessageA(combo, CB_ADDSTRING, 0, 9);
  EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, 1, 0), 9);
  // Without strings the search compares the data word itself: 9 is the value looked for, not a
  // pointer, and it is found at index 1.
  EXPECT_EQ(SendMessageA(combo, CB_FINDSTRING, static_cast<WPARAM>(-1), 9), 1);
  SendMessageA(combo, CB_SETCURSEL, 1, 0);
  // Paints at once instead of waiting for the message loop. The list is hidden, so the one drawing
  // expected is that of item 1 in the field.
  UpdateWindow(combo);
  EXPECT_EQ(drawn, (std::vector<std::pair<UINT, UINT>>{{1, ODS_COMBOBOXEDIT}}));
  // Deleting one item and destroying the combo box with the other still in it both report to the
  // parent, in that order: 7, then 9. A program can free what its items point to in that one
  // place.
  SendMessageA(combo, CB_DELETESTRING, 0, 0);
  DestroyWindow(combo);
  EXPECT_EQ(deleted, (std::vector<UINT>{7, 9}));
}

TEST_F(ComboBoxTest, TheScriptSelectsAndSetsAsAUserWould) {
  res::DialogTemplate t = TemplateBuilder("Material")
                              .Control("COMBOBOX", "", 1001, {10, 10, 100, 80}, CBS_DROPDOWNLIST | WS_TABSTOP)
                              .Control("COMBOBOX", "", 1002, {10, 30, 100, 80}, CBS_DROPDOWN | WS_TABSTOP)
                              .PushButton(IDOK, "OK", {10, 60, 50, 14}, true)
                              .Get();
  std::vector<std::pair<int, WORD>> notes;
  std::string chosen, typed;
  SetDialogHandler([&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
    if (message == WM_INITDIALOG) {
      for (int id : {1001, 1002}) {
        for (const char* item : {"Copper", "Steel", "Brass"})
          SendDlgItemMessageA(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
      }
      return TRUE;
    }
    if (message != WM_COMMAND) return std::nullopt;
    if (LOWORD(wParam) == IDOK) {
      char text[32] = {};
      GetDlgItemTextA(dialog, 1001, text, sizeof text);
      chosen = text;
      GetDlgItemTextA(dialog, 1002, text, sizeof text);
      typed = text;
      EndDialog(dialog, IDOK);
      return TRUE;
    }
    // Notifications of both combo boxes are recorded with their ids, in the order they arrive
    // during the script.
    notes.emplace_back(LOWORD(wParam), HIWORD(wParam));
    return std::nullopt;
  });
  win::ScriptedDriver driver;
  // The number after # counts from 0: #2 is Brass, the third item. Cast iron is not in the list,
  // and "set" puts it into the edit all the same.
  ASSERT_TRUE(driver.AppendScript("select 1001 Steel\nselect 1001 #2\nset 1002 \"Cast iron\"\nclick IDOK\n"));
  win::ScopedUiDriver scoped(driver);
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &t, nullptr, TestDialogProc, 0), IDOK);
  EXPECT_TRUE(driver.Errors().empty()) << driver.Errors().front();
  EXPECT_EQ(chosen, "Brass");
  EXPECT_EQ(typed, "Cast iron");
  // The first "select" gives five codes, the same as a mouse choice does. The sixth opens the
  // second "select", with no CBN_SETFOCUS because the combo box already has the focus.
  std::vector<std::pair<int, WORD>> first(notes.begin(), notes.begin() + 6);
  EXPECT_EQ(first, (std::vector<std::pair<int, WORD>>{{1001, CBN_SETFOCUS},
                                                      {1001, CBN_DROPDOWN},
                                                      {1001, CBN_SELCHANGE},
                                                      {1001, CBN_SELENDOK},
                                                      {1001, CBN_CLOSEUP},
                                                      {1001, CBN_DROPDOWN}}));
}

TEST_F(ComboBoxTest, SelectingAMissingEntryIsAnError) {
  res::DialogTemplate t = TemplateBuilder("Material")
                              .Control("COMBOBOX", "", 1001, {10, 10, 100, 80}, CBS_DROPDOWNLIST | WS_TABSTOP)
                              .Get();
  win::ScriptedDriver driver;
  // This test installs no handler to fill the list, so even #0 has no entry to name.
  ASSERT_TRUE(driver.AppendScript("select 1001 Gold\nselect 1001 #0\n"));
  win::ScopedUiDriver scoped(driver);
  DialogBoxIndirectParamA(nullptr, &t, nullptr, TestDialogProc, 0);
  // The second error shows that a failed step does not stop the script. Each message gives the
  // script line, the step as written and the reason.
  EXPECT_EQ(driver.Errors(), (std::vector<std::string>{"line 1: select 1001 Gold: no such entry",
                                                       "line 2: select 1001 #0: no such entry"}));
}

}  // namespace
}  // namespace qor::test
