// The edit control: its notifications in order, selection, editing keys and the styles that filter typing.
#include <string>

#include "support/message_log.h"
#include "ui_fixture.h"

namespace qor::test {
namespace {

class EditTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    parent_ = MakeTop("parent");
  }
  // Every edit made here has the identifier 100, which the expected WM_COMMAND rows rely on. It
  // takes the focus at once, because typed keys go to the focused window.
  HWND MakeEdit(DWORD style = ES_AUTOHSCROLL, const char* text = "") {
    HWND edit = MakeChild(parent_, 100, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | style, "EDIT", text,
                          {10, 10, 210, 30});
    SetFocus(edit);
    return edit;
  }
  // Copies at most 255 characters and the terminator; longer text would be compared cut short.
  static std::string Text(HWND edit) {
    char text[256] = {};
    GetWindowTextA(edit, text, sizeof text);
    return text;
  }
  // Passes pointers because the return value of EM_GETSEL has only 16 bits for each end. The
  // smaller position comes first, whichever way the selection was made.
  static std::pair<DWORD, DWORD> Selection(HWND edit) {
    DWORD start = 0, end = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
  }
  HWND parent_ = nullptr;
};

TEST_F(EditTest, TypingACharacterNotifiesUpdateThenChange) {
  HWND edit = MakeEdit();
  MessageLog log;
  log.Watch(edit);
  log.Watch(parent_, MessageLog::Role::kParent);
  log.IgnoreHousekeeping();
  win::input::TypeText("a");
  // Both notifications arrive while WM_CHAR is handled, hence before the key is released. The
  // EN_CHANGE row compares just the notification code, the EN_UPDATE row also the identifier and
  // the control's handle.
  const MessageRow expected[] = {
      {WM_KEYDOWN, kPosted | kWParam, 'A'},
      {WM_CHAR, kPosted | kWParam, 'a'},
      {WM_COMMAND, kParent | kSent | kWParam | kLParam, MAKEWPARAM(100, EN_UPDATE), reinterpret_cast<LPARAM>(edit)},
      {WM_COMMAND, kParent | kSent | kCode, 0, 0, EN_CHANGE},
      {WM_KEYUP, kPosted | kWParam, 'A'},
  };
  EXPECT_MESSAGES(log, expected);
  EXPECT_EQ(Text(edit), "a");
  EXPECT_TRUE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
}

TEST_F(EditTest, FocusChangesNotifyTheParent) {
  HWND edit = MakeEdit();
  HWND other = MakeChild(parent_, 200);
  MessageLog log;
  log.Watch(edit);
  log.Watch(parent_, MessageLog::Role::kParent);
  SetFocus(other);
  SetFocus(edit);
  // The edit gets each focus message before its parent hears of it, since the notification is sent
  // from the edit's own handling. The other child is not watched, so its focus messages do not
  // show up.
  const MessageRow expected[] = {
      {WM_KILLFOCUS, kSent},
      {WM_COMMAND, kParent | kCode, 0, 0, EN_KILLFOCUS},
      {WM_SETFOCUS, kSent},
      {WM_COMMAND, kParent | kCode, 0, 0, EN_SETFOCUS},
  };
  EXPECT_MESSAGES(log, expected);
}

TEST_F(EditTest, SettingTheTextNotifiesASingleLineEditButNotAMultiLineOne) {
  HWND single = MakeEdit();
  HWND multi = MakeChild(parent_, 101, WS_CHILD | WS_VISIBLE | ES_MULTILINE, "EDIT");
  MessageLog log;
  log.Watch(parent_, MessageLog::Role::kParent);
  SetWindowTextA(single, "one");
  SetWindowTextA(multi, "two");
  // Both rows carry identifier 100, the single-line edit. A notification from the multi-line one
  // would come with 101 and break the match.
  const MessageRow expected[] = {
      {WM_COMMAND, kParent | kWParam, MAKEWPARAM(100, EN_UPDATE)},
      {WM_COMMAND, kParent | kWParam, MAKEWPARAM(100, EN_CHANGE)},
  };
  EXPECT_MESSAGES(log, expected);
  EXPECT_FALSE(SendMessageA(single, EM_GETMODIFY, 0, 0));  // a program's text is no user change
  EXPECT_EQ(Selection(single), (std::pair<DWORD, DWORD>{0, 0}));
}

TEST_F(EditTest, TheLimitCutsTypingAndSendsMaxText) {
  HWND edit = MakeEdit();
  SendMessageA(edit, EM_LIMITTEXT, 3, 0);
  MessageLog log;
  log.Watch(parent_, MessageLog::Role::kParent);
  win::input::TypeText("abcd");
  EXPECT_EQ(Text(edit), "abc");
  auto commands = log.Only(WM_COMMAND);
  // Three accepted characters give EN_UPDATE and EN_CHANGE each, which makes six; the refused "d"
  // adds a single EN_MAXTEXT.
  ASSERT_EQ(commands.size(), 7u);
  EXPECT_EQ(commands.back().code, EN_MAXTEXT);
  // A replacement longer than the room is cut and also reported.
  SendMessageA(edit, EM_SETSEL, 1, 2);
  // Replacing the selected "b" leaves "ac", two of three characters, so there is room for one more
  // and only the "X" of "XYZ" goes in.
  SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("XYZ"));
  EXPECT_EQ(Text(edit), "aXc");
  EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 3);
  // A limit of 0 does not forbid text; it asks for the largest limit a single-line edit has.
  SendMessageA(edit, EM_LIMITTEXT, 0, 0);
  EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
}

TEST_F(EditTest, EditingKeysAndSelection) {
  HWND edit = MakeEdit(ES_AUTOHSCROLL, "hello world");
  // From 0 to -1 selects the whole text, here 11 characters.
  SendMessageA(edit, EM_SETSEL, 0, -1);
  EXPECT_EQ(Selection(edit), (std::pair<DWORD, DWORD>{0, 11}));
  // End drops the selection and puts the caret at 11. Each Shift+Left then moves the caret while
  // the anchor stays at 11, so two presses select 9 to 11, the "ld" that the next character
  // replaces.
  win::input::PressKey(VK_END);
  win::input::PressKey(VK_LEFT, win::input::kShift);
  win::input::PressKey(VK_LEFT, win::input::kShift);
  EXPECT_EQ(Selection(edit), (std::pair<DWORD, DWORD>{9, 11}));
  win::input::TypeText("!");
  EXPECT_EQ(Text(edit), "hello wor!");
  // Home and Delete remove the "h"; Right steps over the "e", and Backspace removes it, which
  // brings the caret back to 0.
  win::input::PressKey(VK_HOME);
  win::input::PressKey(VK_DELETE);
  win::input::PressKey(VK_RIGHT);
  win::input::PressKey(VK_BACK);
  EXPECT_EQ(Text(edit), "llo wor!");
  EXPECT_EQ(Selection(edit), (std::pair<DWORD, DWORD>{0, 0}));
  win::input::PressKey(VK_BACK);  // nothing before the caret: no change, no notification
  EXPECT_EQ(Text(edit), "llo wor!");
  // EM_SETSEL with start -1 only removes the selection; start beyond end selects backwards.
  SendMessageA(edit, EM_SETSEL, 5, 2);
  EXPECT_EQ(Selection(edit), (std::pair<DWORD, DWORD>{2, 5}));
  SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(-1), 0);
  EXPECT_EQ(Selection(edit).first, Selection(edit).second);
}

TEST_F(EditTest, UndoRestoresTheLastChange) {
  HWND edit = MakeEdit(ES_AUTOHSCROLL, "abc");
  // The text given at creation is no edit to undo.
  EXPECT_FALSE(SendMessageA(edit, EM_CANUNDO, 0, 0));
  SendMessageA(edit, EM_SETSEL, 0, -1);
  // TRUE in wParam makes the replacement undoable; with FALSE there would be nothing for EM_UNDO
  // to bring back.
  SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("xyz"));
  EXPECT_TRUE(SendMessageA(edit, EM_CANUNDO, 0, 0));
  SendMessageA(edit, EM_UNDO, 0, 0);
  EXPECT_EQ(Text(edit), "abc");
  SendMessageA(edit, EM_UNDO, 0, 0);  // undo of the undo
  EXPECT_EQ(Text(edit), "xyz");
}

TEST_F(EditTest, StylesFilterTyping) {
  // One style, what is typed into it, the text that must result and the number of beeps. ES_NUMBER
  // beeps once for each refused character, the "a" and the "-" of "1a2-3"; a read-only edit drops
  // the typing silently.
  struct Row {
    DWORD style;
    const char* typed;
    const char* result;
    int beeps;
  } rows[] = {
      {ES_NUMBER, "1a2-3", "123", 2},
      {ES_UPPERCASE, "abc \xE8x", "ABC \xC8X", 0},  // Windows-1250 letters too
      {ES_LOWERCASE, "ABC", "abc", 0},
      {ES_READONLY, "abc", "", 0},
  };
  for (const Row& r : rows) {
    // Each row has a driver of its own, so its transcript holds the entries of that row alone and
    // its size can stand for the number of beeps.
    win::ScriptedDriver driver;
    win::ScopedUiDriver scoped(driver);
    HWND edit = MakeEdit(r.style);
    win::input::TypeText(r.typed);
    EXPECT_EQ(Text(edit), r.result) << r.style;
    EXPECT_EQ(static_cast<int>(driver.Transcript().size()), r.beeps) << r.style;
    // Removes the edit before the next row creates another with the same identifier.
    DestroyWindow(edit);
  }
}

TEST_F(EditTest, ReadOnlyCanBeSwitchedAndProgramsMayStillReplace) {
  HWND edit = MakeEdit(ES_READONLY);
  // ES_READONLY stops the user's typing but not EM_REPLACESEL. The caret ends up behind the
  // inserted text, so the "!" typed later is appended.
  SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("set"));
  EXPECT_EQ(Text(edit), "set");
  SendMessageA(edit, EM_SETREADONLY, FALSE, 0);
  win::input::TypeText("!");
  EXPECT_EQ(Text(edit), "set!");
  EXPECT_FALSE(GetWindowLongA(edit, GWL_STYLE) & ES_READONLY);
}

TEST_F(EditTest, MultiLineBasics) {
  HWND edit = MakeChild(parent_, 102, WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN, "EDIT");
  SetFocus(edit);
  win::input::TypeText("ab\ncd\nefg");
  // Each line break is stored as two characters, which all the positions below count: "ab" is at
  // 0, "cd" at 4 and "efg" at 8.
  EXPECT_EQ(Text(edit), "ab\r\ncd\r\nefg");
  EXPECT_EQ(SendMessageA(edit, EM_GETLINECOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessageA(edit, EM_LINEINDEX, 2, 0), 8);
  // EM_LINELENGTH takes a character position, not a line number: 8 is the start of the third line.
  EXPECT_EQ(SendMessageA(edit, EM_LINELENGTH, 8, 0), 3);
  EXPECT_EQ(SendMessageA(edit, EM_LINEFROMCHAR, 5, 0), 1);
  // EM_GETLINE reads the buffer's size from its first WORD, which the text then overwrites. It
  // adds no terminator, so the string below is built with an explicit length of 2.
  char line[8] = {};
  *reinterpret_cast<WORD*>(line) = sizeof line;
  EXPECT_EQ(SendMessageA(edit, EM_GETLINE, 1, reinterpret_cast<LPARAM>(line)), 2);
  EXPECT_EQ(std::string(line, 2), "cd");
  // The line numbers in this remark count from 1, while the messages above count from 0. The caret
  // goes from 11 to 6, which is the line's start at 4 plus its two characters.
  win::input::PressKey(VK_UP);  // from the end of line 2 to column 3 of line 1, cut to its end
  EXPECT_EQ(Selection(edit).first, 6u);
  win::input::PressKey(VK_BACK);  // deletes "d"
  win::input::PressKey(VK_BACK);  // deletes "c"
  win::input::PressKey(VK_BACK);  // deletes the line break as one
  EXPECT_EQ(Text(edit), "ab\r\nefg");
  // The dialog keys stay the dialog's: Escape and Tab are not wanted; Enter is with ES_WANTRETURN.
  MSG escape{edit, WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
  EXPECT_FALSE(SendMessageA(edit, WM_GETDLGCODE, VK_ESCAPE, reinterpret_cast<LPARAM>(&escape)) & DLGC_WANTALLKEYS);
  // The MSG in lParam tells the control which key is being asked about, so the answer can differ
  // between Escape and Enter.
  MSG enter{edit, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
  EXPECT_TRUE(SendMessageA(edit, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)) & DLGC_WANTALLKEYS);
}

TEST_F(EditTest, ClickingPlacesTheCaretAndDoubleClickingSelectsAWord) {
  HWND edit = MakeEdit(ES_AUTOHSCROLL, "one two three");
  // Takes the focus away first, so that the check after the click shows that the click itself
  // brought it back.
  SetFocus(nullptr);
  win::input::Click(edit, {26, 5});  // a 6-pixel cell: between the fourth and fifth character
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(Selection(edit), (std::pair<DWORD, DWORD>{4, 4}));
  // With cells of 6 pixels, x = 50 falls into the ninth character, the "t" of "three", and the
  // word from 8 to 13 is selected.
  win::input::DoubleClick(edit, {50, 5});
  EXPECT_EQ(Selection(edit), (std::pair<DWORD, DWORD>{8, 13}));
}

}  // namespace
}  // namespace qor::test
