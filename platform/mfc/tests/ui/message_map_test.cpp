// Message maps: lookup in the class's map before its base's, commands by identifier and range, the _EX forms,
// window messages with their results, registered messages and command user-interface updates.
#include <string>
#include <vector>

#include "mfc_ui_fixture.h"

namespace qor::test {
namespace {

constexpr UINT ID_APPLY = 100;
constexpr UINT ID_RESET = 101;
// Both ends belong to the range, so it covers 110 to 113; the tests use 109 and 114 as the nearest
// misses.
constexpr UINT ID_KIND_FIRST = 110;
constexpr UINT ID_KIND_LAST = 113;
constexpr UINT ID_EXPORT = 120;
constexpr UINT kPrivateMessage = WM_APP + 7;
// The number is given out by the system at run time, so this cannot be a compile-time constant and
// the map needs the registered-message form of entry.
const UINT kRegisteredMessage = RegisterWindowMessageA("QorMfcTestMessage");

// A window whose handlers write what they were given.
class CBaseWnd : public CWnd {
 public:
  // Shared with the derived class, so one list shows which class's handler ran and in what order.
  std::vector<std::string> events;

 protected:
  afx_msg void OnSize(UINT type, int cx, int cy) {
    events.push_back("base size " + std::to_string(type) + " " + std::to_string(cx) + "x" + std::to_string(cy));
    CWnd::OnSize(type, cx, cy);
  }
  afx_msg void OnApply() { events.push_back("base apply"); }
  afx_msg void OnReset() { events.push_back("base reset"); }
  // Returns the sum of its arguments, so the sender can see that both arrived and that the result
  // came back.
  afx_msg LRESULT OnPrivate(WPARAM wParam, LPARAM lParam) {
    events.push_back("base private");
    return static_cast<LRESULT>(wParam + lParam);
  }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseWnd, CWnd)
  ON_WM_SIZE()
  ON_COMMAND(ID_APPLY, &CBaseWnd::OnApply)
  ON_COMMAND(ID_RESET, &CBaseWnd::OnReset)
  ON_MESSAGE(kPrivateMessage, &CBaseWnd::OnPrivate)
END_MESSAGE_MAP()

class CDerivedWnd : public CBaseWnd {
 public:
  // What OnExport returns: TRUE means handled, FALSE means the command should count as not
  // handled.
  BOOL exportAnswer = TRUE;

 protected:
  afx_msg void OnReset() { events.push_back("derived reset"); }
  // One handler serves the whole range and learns which command it was from its argument.
  afx_msg void OnKind(UINT id) { events.push_back("kind " + std::to_string(id)); }
  afx_msg BOOL OnExport(UINT id) {
    events.push_back("export " + std::to_string(id));
    return exportAnswer;
  }
  afx_msg LRESULT OnRegistered(WPARAM wParam, LPARAM) {
    events.push_back("registered");
    return static_cast<LRESULT>(wParam * 2);
  }
  afx_msg void OnTimer(UINT_PTR id) { events.push_back("timer " + std::to_string(id)); }

  DECLARE_MESSAGE_MAP()
};

// Naming CBaseWnd as the base links the two maps: an identifier not found here, such as ID_APPLY,
// is looked up there.
BEGIN_MESSAGE_MAP(CDerivedWnd, CBaseWnd)
  ON_COMMAND(ID_RESET, &CDerivedWnd::OnReset)
  ON_COMMAND_RANGE(ID_KIND_FIRST, ID_KIND_LAST, &CDerivedWnd::OnKind)
  ON_COMMAND_EX(ID_EXPORT, &CDerivedWnd::OnExport)
  ON_REGISTERED_MESSAGE(kRegisteredMessage, &CDerivedWnd::OnRegistered)
  ON_WM_TIMER()
END_MESSAGE_MAP()

using MessageMapTest = MfcUiTest;

TEST_F(MessageMapTest, TheClassMapIsSearchedBeforeItsBaseClassMap) {
  CDerivedWnd wnd;
  MakeFrame(wnd);
  // Creating the window already sent WM_SIZE, which the base class recorded; only what follows
  // should count.
  wnd.events.clear();

  wnd.SendMessage(WM_COMMAND, ID_RESET);  // in both maps: the derived one wins
  wnd.SendMessage(WM_COMMAND, ID_APPLY);  // only in the base map
  // The frame was made 400 by 300, so this really changes the size; moving to the same size would
  // send no WM_SIZE.
  wnd.MoveWindow(0, 0, 300, 200);         // WM_SIZE: only in the base map
  EXPECT_EQ(wnd.SendMessage(kPrivateMessage, 3, 4), 7);

  CRect client;
  // WM_SIZE carries the client area, which is smaller than the 300 by 200 window by its borders
  // and caption, so the expected text is computed from the window itself.
  wnd.GetClientRect(&client);
  const std::vector<std::string> expected = {
      "derived reset", "base apply",
      "base size 0 " + std::to_string(client.Width()) + "x" + std::to_string(client.Height()), "base private"};
  EXPECT_EQ(wnd.events, expected);
}

TEST_F(MessageMapTest, CommandsAreMatchedByIdentifierRangeAndCode) {
  CDerivedWnd wnd;
  MakeFrame(wnd);
  // A child's identifier travels in the menu parameter; this one is 111, inside the range.
  HWND button = CreateWindowExA(0, "BUTTON", "Kind", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, wnd.m_hWnd,
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(ID_KIND_FIRST + 1)), nullptr, nullptr);
  ASSERT_NE(button, nullptr);
  struct Case {
    const char* name;
    // The low word is the identifier. The high word is 0 for a menu, 1 for an accelerator, or the
    // notification code when a control sends the command.
    WPARAM wParam;
    HWND control;
    LRESULT answer;  // 1 when a handler took the command
    // Null when no handler should run.
    const char* event;
  } cases[] = {
      {"menu command, first of the range", ID_KIND_FIRST, nullptr, 1, "kind 110"},
      {"accelerator, last of the range", MAKEWPARAM(ID_KIND_LAST, 1), nullptr, 1, "kind 113"},
      {"button click in the range", MAKEWPARAM(ID_KIND_FIRST + 1, BN_CLICKED), button, 1, "kind 111"},
      {"other button notification", MAKEWPARAM(ID_KIND_FIRST + 1, BN_DOUBLECLICKED), button, 0, nullptr},
      {"past the range", ID_KIND_LAST + 1, nullptr, 0, nullptr},
      {"before the range", ID_KIND_FIRST - 1, nullptr, 0, nullptr},
  };
  // BN_CLICKED is 0, the same code as a plain command, so a click matches a command entry;
  // BN_DOUBLECLICKED is not, so the same button and identifier find no handler.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wnd.events.clear();
    EXPECT_EQ(wnd.SendMessage(WM_COMMAND, c.wParam, reinterpret_cast<LPARAM>(c.control)), c.answer);
    std::vector<std::string> expected;
    if (c.event) expected.push_back(c.event);
    EXPECT_EQ(wnd.events, expected);
  }
}

// Separates two questions: whether the handler took the command, which its return value decides,
// and whether a handler exists, which does not depend on that value.
TEST_F(MessageMapTest, AnExtendedCommandHandlerDecidesWhetherItHandled) {
  CDerivedWnd wnd;
  MakeFrame(wnd);
  wnd.events.clear();
  for (BOOL answer : {TRUE, FALSE}) {
    SCOPED_TRACE(answer);
    wnd.exportAnswer = answer;
    // The handler runs in both rounds, but after FALSE the sender gets 0, as if nobody had taken
    // the command.
    EXPECT_EQ(wnd.SendMessage(WM_COMMAND, ID_EXPORT), answer ? 1 : 0);
    // Passing this record turns OnCmdMsg into a query: it fills in the target that would handle
    // the command instead of calling it.
    AFX_CMDHANDLERINFO info{nullptr};
    EXPECT_TRUE(wnd.OnCmdMsg(ID_EXPORT, CN_COMMAND, nullptr, &info)) << "a handler exists either way";
    EXPECT_EQ(info.pTarget, &wnd);
  }
  // Asking only tells: the handler did not run again.
  EXPECT_EQ(wnd.events, (std::vector<std::string>{"export 120", "export 120"}));
}

TEST_F(MessageMapTest, RegisteredMessagesAndTimersReachTheirHandlers) {
  CDerivedWnd wnd;
  MakeFrame(wnd);
  wnd.events.clear();
  ASSERT_NE(kRegisteredMessage, 0u);
  // The handler doubles wParam, so 21 comes back as 42.
  EXPECT_EQ(wnd.SendMessage(kRegisteredMessage, 21), 42);
  ASSERT_EQ(wnd.SetTimer(5, 100), 5u);
  // Runs for as long as the timer's interval, enough for the single tick expected below.
  win::RunFor(100);
  wnd.KillTimer(5);
  EXPECT_EQ(wnd.events, (std::vector<std::string>{"registered", "timer 5"}));
}

TEST_F(MessageMapTest, AMessageWithoutAnEntryGetsTheWindowsOwnProcessing) {
  CDerivedWnd wnd;
  MakeFrame(wnd, "Before");
  wnd.events.clear();
  wnd.SetWindowText("After");  // WM_SETTEXT has no entry: DefWindowProc keeps the text
  CString text;
  wnd.GetWindowText(text);
  EXPECT_EQ(text, "After");
  EXPECT_TRUE(wnd.events.empty());
}

// ---- notifications ----

constexpr UINT kItemChanged = static_cast<UINT>(-101);  // a list view's LVN_ITEMCHANGED
// Notification codes are negative, so as a UINT the upper bits are set: -108 becomes 0xFFFFFF94.
constexpr UINT kColumnClick = static_cast<UINT>(-108);  // LVN_COLUMNCLICK

// Pairs a range handler returning void, whose notification always counts as handled, with an
// extended one whose return value decides.
class CNotifiedWnd : public CWnd {
 public:
  std::vector<std::string> events;
  BOOL columnAnswer = FALSE;

 protected:
  afx_msg void OnItemChanged(UINT id, NMHDR* header, LRESULT* result) {
    events.push_back("item changed " + std::to_string(id) + " from " + std::to_string(header->idFrom));
    *result = 5;
  }
  // Sets the result before answering, whatever the answer is; the sender sees 9 only when
  // columnAnswer is TRUE.
  afx_msg BOOL OnColumnClick(UINT id, NMHDR*, LRESULT* result) {
    events.push_back("column click " + std::to_string(id));
    *result = 9;
    return columnAnswer;
  }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNotifiedWnd, CWnd)
  ON_NOTIFY_RANGE(kItemChanged, ID_KIND_FIRST, ID_KIND_LAST, &CNotifiedWnd::OnItemChanged)
  ON_NOTIFY_EX(kColumnClick, ID_APPLY, &CNotifiedWnd::OnColumnClick)
END_MESSAGE_MAP()

TEST_F(MessageMapTest, NotificationsAreMatchedByTheirWholeCodeAndIdentifier) {
  CNotifiedWnd wnd;
  MakeFrame(wnd);
  auto send = [&](UINT id, UINT code) {
    // The header lives on the stack, which is enough because SendMessage returns only after the
    // handlers have finished with it.
    NMHDR header{nullptr, id, code};
    return wnd.SendMessage(WM_NOTIFY, id, reinterpret_cast<LPARAM>(&header));
  };
  EXPECT_EQ(send(ID_KIND_FIRST + 2, kItemChanged), 5);
  EXPECT_EQ(send(ID_KIND_LAST + 1, kItemChanged), 0) << "outside the range";
  // The full code is 0xFFFFFF9B; the mask leaves 0x0000FF9B, which must not match even though the
  // identifier is in the range.
  EXPECT_EQ(send(ID_KIND_FIRST, kItemChanged & 0xFFFF), 0) << "a code is matched whole, not by its low word";
  EXPECT_EQ(send(ID_APPLY, kColumnClick), 0) << "the extended handler answered FALSE: not handled";
  wnd.columnAnswer = TRUE;
  EXPECT_EQ(send(ID_APPLY, kColumnClick), 9);
  const std::vector<std::string> expected = {"item changed 112 from 112", "column click 100", "column click 100"};
  // Two column clicks are recorded, since the handler also ran the time it answered FALSE; the two
  // rejected item changes left nothing.
  EXPECT_EQ(wnd.events, expected);
}

// ---- command user-interface updates ----

class CUpdatingWnd : public CWnd {
 public:
  BOOL applyEnabled = FALSE;

 protected:
  afx_msg void OnApply() {}
  afx_msg void OnUpdateApply(CCmdUI* cmdUI) { cmdUI->Enable(applyEnabled); }
  // Sets the check and the text without ever calling Enable, so it makes no decision of its own
  // about the enabled state.
  afx_msg void OnUpdateRemember(CCmdUI* cmdUI) {
    cmdUI->SetCheck(1);
    cmdUI->SetText("Remember me");
  }
  // Does nothing when called; its map entry is what gives ID_EXPORT a handler, so that the command
  // stays enabled without an update handler.
  afx_msg void OnExport() {}

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CUpdatingWnd, CWnd)
  ON_COMMAND(ID_APPLY, &CUpdatingWnd::OnApply)
  ON_UPDATE_COMMAND_UI(ID_APPLY, &CUpdatingWnd::OnUpdateApply)
  ON_UPDATE_COMMAND_UI(ID_RESET, &CUpdatingWnd::OnUpdateRemember)
  ON_COMMAND(ID_EXPORT, &CUpdatingWnd::OnExport)
END_MESSAGE_MAP()

TEST_F(MessageMapTest, DialogControlsAreUpdatedThroughTheTargetsUpdateHandlers) {
  CUpdatingWnd wnd;
  MakeFrame(wnd);
  auto make = [&](const char* text, UINT id, DWORD style) {
    return CreateWindowExA(0, "BUTTON", text, WS_CHILD | WS_VISIBLE | style, 0, 0, 50, 20, wnd.m_hWnd,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
  };
  HWND apply = make("Apply", ID_APPLY, BS_PUSHBUTTON);
  HWND remember = make("Remember", ID_RESET, BS_AUTOCHECKBOX);
  HWND exportButton = make("Export", ID_EXPORT, BS_PUSHBUTTON);
  // CUpdatingWnd's map has no entry for this identifier, nor for the check box's below; the two
  // differ only in button style.
  HWND orphan = make("Orphan", ID_KIND_FIRST, BS_PUSHBUTTON);
  HWND check = make("Check", ID_KIND_LAST, BS_AUTOCHECKBOX);

  // TRUE also disables push buttons whose command has no handler.
  wnd.UpdateDialogControls(&wnd, TRUE);
  EXPECT_FALSE(IsWindowEnabled(apply)) << "its update handler disables it";
  EXPECT_EQ(SendMessageA(remember, BM_GETCHECK, 0, 0), BST_CHECKED);
  char text[32] = {};
  GetWindowTextA(remember, text, sizeof text);
  EXPECT_STREQ(text, "Remember me");
  EXPECT_TRUE(IsWindowEnabled(exportButton)) << "a command handler and no update handler: enabled";
  EXPECT_FALSE(IsWindowEnabled(orphan)) << "a push button nobody handles";
  EXPECT_TRUE(IsWindowEnabled(check)) << "only push buttons are disabled for want of a handler";

  wnd.applyEnabled = TRUE;
  // FALSE leaves out the disabling of unhandled buttons, so Apply can be enabled again only by its
  // own update handler.
  wnd.UpdateDialogControls(&wnd, FALSE);
  EXPECT_TRUE(IsWindowEnabled(apply));
}

TEST_F(MessageMapTest, MenuItemsAreUpdatedThroughTheTargetsUpdateHandlers) {
  CUpdatingWnd wnd;
  MakeFrame(wnd);
  CMenu popup;
  ASSERT_TRUE(popup.CreatePopupMenu());
  popup.AppendMenu(MF_STRING, ID_APPLY, "&Apply");
  // Starts out greyed, so that the test can tell whether the new text wipes the state.
  popup.AppendMenu(MF_STRING | MF_GRAYED, ID_RESET, "&Remember");
  popup.AppendMenu(MF_STRING, ID_EXPORT, "&Export");
  popup.AppendMenu(MF_STRING, ID_KIND_FIRST, "&Orphan");
  // As a frame does for a pop-up about to open: one state per item, by position.
  auto update = [&](BOOL disableIfNoHandler) {
    CCmdUI state;
    state.m_pMenu = &popup;
    state.m_nIndexMax = popup.GetMenuItemCount();
    // The state object's own index is the loop variable, because the menu item is updated by its
    // position; the identifier has to be refreshed to match at each step.
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
      state.m_nID = popup.GetMenuItemID(static_cast<int>(state.m_nIndex));
      state.DoUpdate(&wnd, disableIfNoHandler);
    }
  };
  update(TRUE);
  EXPECT_EQ(popup.GetMenuState(ID_APPLY, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
  EXPECT_EQ(popup.GetMenuState(ID_RESET, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED | MF_CHECKED))
      << "a new text keeps the item's state";
  CString text;
  popup.GetMenuString(ID_RESET, text, MF_BYCOMMAND);
  EXPECT_EQ(text, "Remember me");
  // The item must also keep its identifier when its text changes, or later commands from it would
  // go astray.
  EXPECT_EQ(popup.GetMenuItemID(1), static_cast<UINT>(ID_RESET));
  // 0 means neither greyed nor checked.
  EXPECT_EQ(popup.GetMenuState(ID_EXPORT, MF_BYCOMMAND), 0u) << "a command handler: enabled";
  EXPECT_EQ(popup.GetMenuState(ID_KIND_FIRST, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED))
      << "an item nobody handles is greyed";

  wnd.applyEnabled = TRUE;
  update(FALSE);
  EXPECT_EQ(popup.GetMenuState(ID_APPLY, MF_BYCOMMAND), 0u);
}

}  // namespace
}  // namespace qor::test
