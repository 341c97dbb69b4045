// Menus: items and their states, menus built from a resource library's template, a window's menu bar, and pop-up
// menus tracked from a script.
#include <string>
#include <vector>

#include "support/message_log.h"
#include "support/temp_dir.h"
#include "ui_fixture.h"
#include "win/module.h"
#include "win/resource.h"

namespace qor::test {
namespace {

// These identifiers have to match the items of the menu that LoadContextMenu loads. The tracking
// scripts spell the same numbers as text, such as `menu 301`, so a change here has to be made in
// those strings as well.
constexpr UINT kOpen = 301;
constexpr UINT kDelete = 302;
constexpr UINT kShow = 303;
constexpr UINT kExportDxf = 304;
constexpr UINT kExportCsv = 305;

// Holds at most one resource library per test. A test that builds its menus by hand leaves module_
// null and needs no file.
class MenuTest : public UiTest {
 protected:
  // The base fixture tears down first, while the library is still loaded; the module goes last. A
  // null module_ means there is nothing to release.
  void TearDown() override {
    UiTest::TearDown();
    if (module_) {
      EXPECT_TRUE(FreeLibrary(module_));
    }
  }
  // Call it at most once per test: module_ keeps a single handle, and a second load would
  // overwrite the one TearDown has to free. The caller owns the returned menu and destroys it. A
  // failed load is reported with EXPECT, since gtest's ASSERT macros cannot be used in a function
  // that returns a value, so execution continues to LoadMenuA.
  HMENU LoadContextMenu() {
    std::string path = SourceDir() + "/platform/win/tests/ui/data/menus.vmr";
    module_ = LoadLibraryA(path.c_str());
    EXPECT_NE(module_, nullptr) << win::LastLoadError();
    return LoadMenuA(module_, MAKEINTRESOURCEA(201));
  }
  // `flags` decides whether `item` is a position or a command identifier. The buffer starts
  // zeroed, so an item that is not found reads as an empty string; texts longer than 63 characters
  // are cut.
  static std::string Text(HMENU menu, UINT item, UINT flags) {
    char text[64] = {};
    GetMenuStringA(menu, item, text, sizeof text, flags);
    return text;
  }
  HMODULE module_ = nullptr;
};

TEST_F(MenuTest, ItemsByPositionAndByCommand) {
  HMENU menu = CreatePopupMenu();
  HMENU sub = CreatePopupMenu();
  ASSERT_TRUE(AppendMenuA(menu, MF_STRING, 10, "&Open"));
  ASSERT_TRUE(AppendMenuA(menu, MF_SEPARATOR, 0, nullptr));
  ASSERT_TRUE(AppendMenuA(sub, MF_STRING, 20, "Twenty"));
  ASSERT_TRUE(AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "&More"));
  ASSERT_TRUE(InsertMenuA(menu, 0, MF_BYPOSITION | MF_STRING | MF_GRAYED, 5, "&New"));
  // By command, the search descends into pop-ups: 20 is found in `sub`, so 19 lands before it
  // there and the outer menu does not grow.
  ASSERT_TRUE(InsertMenuA(menu, 20, MF_BYCOMMAND | MF_STRING, 19, "Nineteen"));  // into the pop-up
  // The outer menu is now &New (5), &Open (10), a separator and &More at positions 0 to 3; the
  // pop-up holds 19 and 20. The positions used below depend on this layout.
  EXPECT_EQ(GetMenuItemCount(menu), 4);
  EXPECT_EQ(GetMenuItemCount(sub), 2);
  EXPECT_EQ(GetMenuItemID(menu, 0), 5u);
  EXPECT_EQ(GetMenuItemID(menu, 2), 0u);                      // a separator
  EXPECT_EQ(GetMenuItemID(menu, 3), static_cast<UINT>(-1));   // a pop-up
  // Position 9 is past the end and answers the same -1 as a pop-up, so the return value alone does
  // not tell the two apart.
  EXPECT_EQ(GetMenuItemID(menu, 9), static_cast<UINT>(-1));
  EXPECT_EQ(GetSubMenu(menu, 3), sub);
  EXPECT_EQ(Text(menu, 1, MF_BYPOSITION), "&Open");
  EXPECT_EQ(Text(menu, 19, MF_BYCOMMAND), "Nineteen");
  // With a null buffer the call returns the length: "&Open" counts 5, with the ampersand and
  // without the terminator.
  EXPECT_EQ(GetMenuStringA(menu, 10, nullptr, 0, MF_BYCOMMAND), 5);
  EXPECT_EQ(GetMenuState(menu, 5, MF_BYCOMMAND), MF_GRAYED);
  EXPECT_EQ(GetMenuState(menu, 2, MF_BYPOSITION), MF_SEPARATOR);
  // For a pop-up the high byte of the low word carries its item count: two items give 0x200,
  // combined with MF_POPUP.
  EXPECT_EQ(GetMenuState(menu, 3, MF_BYPOSITION), (2u << 8) | MF_POPUP);
  EXPECT_EQ(GetMenuState(menu, 99, MF_BYCOMMAND), static_cast<UINT>(-1));

  // EnableMenuItem and CheckMenuItem return the state before the change, so each call also proves
  // what the previous one did. Position 0 on the next line is the same item as command 5.
  EXPECT_EQ(EnableMenuItem(menu, 5, MF_BYCOMMAND | MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
  EXPECT_EQ(EnableMenuItem(menu, 0, MF_BYPOSITION | MF_DISABLED), static_cast<BOOL>(MF_ENABLED));
  EXPECT_EQ(EnableMenuItem(menu, 99, MF_BYCOMMAND), -1);
  EXPECT_EQ(CheckMenuItem(menu, 20, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
  EXPECT_EQ(CheckMenuItem(menu, 20, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
  // MF_BYCOMMAND is zero, so leaving it out still looks the item up by identifier.
  EXPECT_EQ(CheckMenuItem(menu, 99, MF_CHECKED), static_cast<DWORD>(-1));

  // Modifying replaces identifier, text and state together: command 10 is gone afterwards and the
  // item answers to 11.
  ASSERT_TRUE(ModifyMenuA(menu, 10, MF_BYCOMMAND | MF_STRING | MF_CHECKED, 11, "&Close"));
  EXPECT_EQ(Text(menu, 11, MF_BYCOMMAND), "&Close");
  EXPECT_EQ(GetMenuState(menu, 11, MF_BYCOMMAND), MF_CHECKED);

  // RemoveMenu detaches a pop-up, DeleteMenu destroys it.
  ASSERT_TRUE(RemoveMenu(menu, 3, MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(sub));
  // Three items remain after the removal, so the pop-up comes back at position 3, where DeleteMenu
  // then finds it.
  ASSERT_TRUE(AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "&More"));
  ASSERT_TRUE(DeleteMenu(menu, 3, MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(sub));
  EXPECT_FALSE(DeleteMenu(menu, 99, MF_BYCOMMAND));
  EXPECT_EQ(GetLastError(), ERROR_MENU_ITEM_NOT_FOUND);

  // Destroying a menu takes its pop-ups along.
  HMENU inner = CreatePopupMenu();
  AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(inner), "Inner");
  EXPECT_TRUE(DestroyMenu(menu));
  EXPECT_FALSE(IsMenu(inner));
  EXPECT_FALSE(DestroyMenu(menu));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
  EXPECT_EQ(GetMenuItemCount(menu), -1);
  // `inner` was destroyed along with `menu`, so both handles in this call are stale.
  EXPECT_FALSE(AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(inner), "stale pop-up"));
}

TEST_F(MenuTest, RadioItemsAndTheDefaultItem) {
  HMENU menu = CreatePopupMenu();
  // Identifiers run one ahead of positions (1 to 4 against 0 to 3), so mixing up the two ways of
  // addressing gives a visibly wrong result below.
  for (UINT id = 1; id <= 4; ++id) AppendMenuA(menu, MF_STRING, id, ("Item " + std::to_string(id)).c_str());
  // A plain check mark on item 4, outside both radio ranges, shows that the radio calls clear
  // marks only within their range.
  CheckMenuItem(menu, 4, MF_CHECKED);
  ASSERT_TRUE(CheckMenuRadioItem(menu, 1, 3, 2, MF_BYCOMMAND));
  EXPECT_EQ(GetMenuState(menu, 2, MF_BYCOMMAND), MF_CHECKED | MFT_RADIOCHECK);
  // Positions 0 to 2 are identifiers 1 to 3, so position 2 marks identifier 3 and clears the mark
  // the previous call put on 2.
  ASSERT_TRUE(CheckMenuRadioItem(menu, 0, 2, 2, MF_BYPOSITION));
  EXPECT_EQ(GetMenuState(menu, 2, MF_BYCOMMAND), MF_UNCHECKED);
  EXPECT_EQ(GetMenuState(menu, 3, MF_BYCOMMAND), MF_CHECKED | MFT_RADIOCHECK);
  EXPECT_EQ(GetMenuState(menu, 4, MF_BYCOMMAND), MF_CHECKED);  // outside the range
  EXPECT_FALSE(CheckMenuRadioItem(menu, 1, 9, 2, MF_BYCOMMAND));

  EXPECT_EQ(GetMenuDefaultItem(menu, FALSE, 0), static_cast<UINT>(-1));
  ASSERT_TRUE(SetMenuDefaultItem(menu, 3, FALSE));
  EXPECT_EQ(GetMenuDefaultItem(menu, FALSE, 0), 3u);
  // Passing TRUE asks for the position instead: identifier 3 sits at position 2.
  EXPECT_EQ(GetMenuDefaultItem(menu, TRUE, 0), 2u);

  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_ID | MIIM_STATE | MIIM_STRING | MIIM_DATA;
  char text[32] = {};
  info.dwTypeData = text;
  // cch is both input and output: the buffer size going in, the length of the text coming out, 6
  // for "Item 2".
  info.cch = sizeof text;
  ASSERT_TRUE(GetMenuItemInfoA(menu, 1, TRUE, &info));
  EXPECT_EQ(info.wID, 2u);
  EXPECT_STREQ(text, "Item 2");
  EXPECT_EQ(info.cch, 6u);
  // Only the fields named in the mask are written back, so the identifier and state left in `info`
  // from the read do not touch the item.
  info.fMask = MIIM_DATA | MIIM_STRING;
  info.dwItemData = 42;
  info.dwTypeData = const_cast<char*>("Second");
  ASSERT_TRUE(SetMenuItemInfoA(menu, 2, FALSE, &info));
  EXPECT_EQ(Text(menu, 2, MF_BYCOMMAND), "Second");
  DestroyMenu(menu);
}

TEST_F(MenuTest, LoadMenuBuildsALiveMenuFromTheTemplate) {
  HMENU bar = LoadContextMenu();
  ASSERT_TRUE(IsMenu(bar));
  ASSERT_EQ(GetMenuItemCount(bar), 1);
  HMENU popup = GetSubMenu(bar, 0);
  ASSERT_TRUE(IsMenu(popup));
  EXPECT_EQ(Text(bar, 0, MF_BYPOSITION), "&Item");
  EXPECT_EQ(GetMenuItemCount(popup), 5);
  EXPECT_EQ(Text(popup, kOpen, MF_BYCOMMAND), "&Open\tCtrl+O");
  EXPECT_EQ(GetMenuState(popup, 1, MF_BYPOSITION), MF_SEPARATOR);
  EXPECT_EQ(GetMenuState(popup, kDelete, MF_BYCOMMAND), MF_GRAYED);
  EXPECT_EQ(GetMenuState(popup, kShow, MF_BYCOMMAND), MF_CHECKED);
  // Position 4 is the Export pop-up; its second item is the CSV command.
  EXPECT_EQ(GetMenuItemID(GetSubMenu(popup, 4), 1), kExportCsv);
  EXPECT_EQ(win::MenuTemplateOfHandle(bar), nullptr);  // not the template's own handle
  EXPECT_TRUE(DestroyMenu(bar));
}

TEST_F(MenuTest, AWindowsMenuBarTakesRoomAndGoesWithTheWindow) {
  HWND top = MakeTop("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  RECT before{}, after{};
  GetClientRect(top, &before);
  HMENU bar = CreateMenu();
  AppendMenuA(bar, MF_STRING, 1, "&File");
  ASSERT_TRUE(SetMenu(top, bar));
  EXPECT_EQ(GetMenu(top), bar);
  GetClientRect(top, &after);
  // SM_CYMENU is the height of a one-row menu bar, so the window must be wide enough for the bar
  // not to wrap.
  EXPECT_EQ(before.bottom - after.bottom, GetSystemMetrics(SM_CYMENU));
  EXPECT_TRUE(DrawMenuBar(top));
  HWND child = MakeChild(top, 5);
  // A child window cannot carry a menu bar. `bar` stays attached to `top`, which is why destroying
  // `top` takes it along.
  EXPECT_FALSE(SetMenu(child, bar));
  EXPECT_EQ(GetLastError(), ERROR_CHILD_WINDOW_MENU);
  DestroyWindow(top);
  EXPECT_FALSE(IsMenu(bar));

  // SetMenu does not destroy the menu it replaces.
  HWND other = MakeTop("other");
  HMENU first = CreateMenu(), second = CreateMenu();
  SetMenu(other, first);
  SetMenu(other, second);
  EXPECT_TRUE(IsMenu(first));
  // Detaching `second` first leaves both menus without a window, so the test itself has to destroy
  // them.
  SetMenu(other, nullptr);
  EXPECT_TRUE(DestroyMenu(first));
  EXPECT_TRUE(DestroyMenu(second));
}

// The system menu: a window's own copy with the standard entries, kept until reverted or the window goes; with
// Close greyed the close box and Alt+F4 do nothing, while Esc still cancels a dialog.
TEST_F(MenuTest, TheSystemMenuWithCloseGreyedRefusesTheCloseBox) {
  HWND plain = MakeTop("plain", WS_POPUP | WS_CAPTION | WS_VISIBLE);
  EXPECT_EQ(GetSystemMenu(plain, FALSE), nullptr) << "no WS_SYSMENU, no system menu";

  HWND top = MakeTop("frame", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
  HMENU menu = GetSystemMenu(top, FALSE);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(GetSystemMenu(top, FALSE), menu) << "the same copy again";
  EXPECT_EQ(GetMenuItemCount(menu), 7);
  EXPECT_EQ(GetMenuItemID(menu, 6), static_cast<UINT>(SC_CLOSE));
  EXPECT_EQ(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED, 0u);
  EXPECT_NE(GetMenuState(menu, SC_SIZE, MF_BYCOMMAND) & MF_GRAYED, 0u) << "no WS_THICKFRAME";
  EXPECT_EQ(GetSystemMenu(top, TRUE), nullptr);
  EXPECT_FALSE(IsMenu(menu)) << "reverting drops the copy";

  // A dialog whose Close is greyed: the close box and Alt+F4 leave it open, Esc ends it with IDCANCEL.
  res::DialogTemplate t = TemplateBuilder("Question")
                              .PushButton(IDOK, "OK", {40, 100, 50, 14}, true)
                              .PushButton(IDCANCEL, "Cancel", {95, 100, 50, 14});
  // Filled in by the handler during WM_INITDIALOG and kept out here, so the handle can be tested
  // once the modal call has returned and the dialog is gone.
  HMENU dialogMenu = nullptr;
  SetDialogHandler([&](HWND dialog, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
    if (message != WM_INITDIALOG) return std::nullopt;
    dialogMenu = GetSystemMenu(dialog, FALSE);
    EnableMenuItem(dialogMenu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    return TRUE;
  });
  win::ScriptedDriver driver;
  ASSERT_TRUE(driver.AppendScript("close\nkey self alt+F4\nkey self ESC\n"));
  {
    // The inner block limits the scripted driver to the modal call, while `driver` itself lives on
    // so its errors and transcript can be read.
    win::ScopedUiDriver scoped(driver);
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &t, nullptr, TestDialogProc, 0), IDCANCEL);
  }
  // Clicking the greyed close box did nothing: the `close` step fails with the reason. Alt+F4 is a key the dialog
  // takes (and ignores), so that step did what it says.
  EXPECT_EQ(driver.Errors(), (std::vector<std::string>{"line 1: close: the close box is disabled"}))
      << driver.TranscriptText();
  EXPECT_FALSE(IsMenu(dialogMenu)) << "the system menu goes with its window";

  // Close enabled again: the close box closes.
  HWND dialog = CreateDialogIndirectParamA(nullptr, &t, nullptr, TestDialogProc, 0);
  std::vector<WPARAM> commands;
  // Installed after the dialog exists, so it records the commands that arrive from here on.
  // Returning nullopt leaves the message to the default handling, which turns closing into
  // IDCANCEL.
  SetDialogHandler([&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
    if (message == WM_COMMAND) commands.push_back(LOWORD(wParam));
    return std::nullopt;
  });
  EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
  SendMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
  // The dialog's default WM_CLOSE handling posts IDCANCEL, so the queue has to be emptied before
  // `commands` is checked.
  win::PumpMessages();
  EXPECT_EQ(commands, (std::vector<WPARAM>{IDCANCEL}));
}

// Adds an owner window that records the menu messages it receives, and Track, which runs one
// scripted choice on the loaded pop-up. Tests compare the return value, the recorded vectors and
// the driver's transcript.
class TrackTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    // The handler captures `this` and appends to the vectors, which are not reset between Track
    // calls; a test that tracks twice clears them itself.
    SetTestHandler([this](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
      switch (message) {
        case WM_INITMENUPOPUP:
          opened_.push_back(reinterpret_cast<HMENU>(wParam));
          // With no MF_BYPOSITION the value is a command identifier. Zero means no item is to be
          // greyed.
          if (disableOnInit_) EnableMenuItem(reinterpret_cast<HMENU>(wParam), disableOnInit_, MF_GRAYED);
          return 0;
        case WM_COMMAND: commands_.push_back(LOWORD(wParam)); return 0;
        case WM_MENUSELECT:
          // A high word of 0xFFFF reports the menu closing rather than an item, so it is left out
          // of selected_.
          if (HIWORD(wParam) != 0xFFFF) selected_.push_back(LOWORD(wParam));
          return 0;
        default: return std::nullopt;
      }
    });
    // The title shows up in the driver's transcript as `prompt menu Route`, so the expected
    // strings depend on it.
    owner_ = MakeTop("Route");
    bar_ = LoadContextMenu();
    popup_ = GetSubMenu(bar_, 0);
  }
  void TearDown() override {
    // Destroying the bar takes popup_ and its Export pop-up along, and happens before the base
    // class frees the module they came from.
    DestroyMenu(bar_);
    MenuTest::TearDown();
  }
  // Each call gets a new driver, so line numbers, errors and transcript start afresh; the member
  // keeps it readable afterwards. With TPM_RETURNCMD the result is the chosen identifier,
  // otherwise it tells success or failure.
  BOOL Track(const char* script, UINT flags = TPM_LEFTALIGN | TPM_RIGHTBUTTON) {
    driver_ = std::make_unique<win::ScriptedDriver>();
    EXPECT_TRUE(driver_->AppendScript(script));
    win::ScopedUiDriver scoped(*driver_);
    BOOL result = TrackPopupMenu(popup_, flags, 100, 120, 0, owner_, nullptr);
    win::PumpMessages();  // the posted command
    return result;
  }
  std::unique_ptr<win::ScriptedDriver> driver_;
  HWND owner_ = nullptr;
  HMENU bar_ = nullptr;
  HMENU popup_ = nullptr;
  std::vector<HMENU> opened_;
  std::vector<UINT> commands_;
  std::vector<UINT> selected_;
  UINT disableOnInit_ = 0;
};

TEST_F(TrackTest, AnItemChosenByIdentifierIsPostedAsACommand) {
  MessageLog log;
  log.Watch(owner_, MessageLog::Role::kParent);
  log.IgnoreHousekeeping();
  EXPECT_TRUE(Track("menu 301\n"));
  // Rows are in order of arrival. The command is the one posted message and comes after the loop
  // has ended; it is seen here because Track pumps the queue before returning.
  const MessageRow kTracking[] = {
      {WM_ENTERMENULOOP, kParent | kSent | kWParam, TRUE},
      {WM_INITMENU, kParent | kSent | kWParam, reinterpret_cast<WPARAM>(popup_)},
      {WM_INITMENUPOPUP, kParent | kSent | kWParam | kLParam, reinterpret_cast<WPARAM>(popup_), 0},
      {WM_MENUSELECT, kParent | kSent | kWParam, MAKEWPARAM(kOpen, 0)},
      {WM_MENUSELECT, kParent | kSent | kWParam | kLParam, MAKEWPARAM(0, 0xFFFF), 0},
      {WM_UNINITMENUPOPUP, kParent | kSent | kWParam, reinterpret_cast<WPARAM>(popup_)},
      {WM_EXITMENULOOP, kParent | kSent | kWParam, TRUE},
      {WM_COMMAND, kParent | kPosted | kWParam | kLParam, MAKEWPARAM(kOpen, 0), 0},
  };
  EXPECT_MESSAGES(log, kTracking);
  EXPECT_EQ(commands_, (std::vector<UINT>{kOpen}));
  EXPECT_EQ(driver_->TranscriptText(), "prompt menu Route -> 301\n");
}

TEST_F(TrackTest, ReturnCmdAnswersTheIdentifierAndPostsNothing) {
  BOOL result = Track("menu \"Show\"\n", TPM_RETURNCMD | TPM_NONOTIFY);
  EXPECT_EQ(result, static_cast<BOOL>(kShow));
  EXPECT_TRUE(commands_.empty());
  EXPECT_TRUE(opened_.empty());  // TPM_NONOTIFY: no WM_INITMENUPOPUP either
}

TEST_F(TrackTest, APathOfTextsOpensThePopupsOnTheWay) {
  EXPECT_EQ(Track("menu Export \"dxf FILE\"\n", TPM_RETURNCMD), static_cast<BOOL>(kExportDxf));
  HMENU exportMenu = GetSubMenu(popup_, 4);
  EXPECT_EQ(opened_, (std::vector<HMENU>{popup_, exportMenu}));
  // The Export entry passed on the way is not reported as a selection; the final item is.
  EXPECT_EQ(selected_, (std::vector<UINT>{kExportDxf}));
  opened_.clear();
  // An identifier or a text found below opens the pop-ups too.
  EXPECT_EQ(Track("menu 305\n", TPM_RETURNCMD), static_cast<BOOL>(kExportCsv));
  EXPECT_EQ(opened_, (std::vector<HMENU>{popup_, exportMenu}));
}

TEST_F(TrackTest, DisabledItemsSeparatorsAndNoStepDismissTheMenu) {
  EXPECT_EQ(Track("menu 302\n", TPM_RETURNCMD), 0);  // greyed in the template
  EXPECT_EQ(driver_->TranscriptText(),
            "prompt menu Route -> 302\nerror menu 302: the item is disabled; the menu is dismissed\n");
  // A person cannot choose a greyed item: the step failed, and a program that checks its script says so.
  EXPECT_EQ(driver_->Errors(), std::vector<std::string>{"line 1: menu 302: the item is disabled; the menu is dismissed"});
  // From here on TPM_RETURNCMD is absent, so a wrongly accepted choice would post a command and
  // show up in commands_ at the end.
  EXPECT_FALSE(Track(""));  // no step: dismissed
  EXPECT_EQ(driver_->TranscriptText(), "prompt menu Route -> cancel (no step)\n");
  EXPECT_FALSE(Track("menu cancel\n"));
  EXPECT_FALSE(Track("menu Export\n"));  // a pop-up is not a command
  EXPECT_FALSE(Track("menu Nothing\n"));
  EXPECT_TRUE(commands_.empty());
}

TEST_F(TrackTest, TheOwnerUpdatesTheMenuBeforeTheChoiceCounts) {
  disableOnInit_ = kOpen;  // as a frame's command update would
  // Command 301 is enabled in the template and is greyed in WM_INITMENUPOPUP, before the script's
  // choice is judged, so the step is refused.
  EXPECT_FALSE(Track("menu 301\n"));
  EXPECT_TRUE(commands_.empty());
  EXPECT_EQ(GetMenuState(popup_, kOpen, MF_BYCOMMAND), MF_GRAYED);
}

TEST_F(TrackTest, FailsWithoutAMenuOrAnOwner) {
  // One argument is wrong at a time, a bogus menu with a valid owner and then the reverse, so each
  // error code can be tied to its cause.
  EXPECT_FALSE(TrackPopupMenu(reinterpret_cast<HMENU>(0x1234), 0, 0, 0, 0, owner_, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
  EXPECT_FALSE(TrackPopupMenu(popup_, 0, 0, 0, 0, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

}  // namespace
}  // namespace qor::test
