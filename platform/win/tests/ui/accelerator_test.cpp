// Keyboard accelerators: a table from a resource library, keys and characters turned into commands as the pump
// meets them, and items of the menu bar that are greyed.
#include <algorithm>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "ui_fixture.h"
#include "win/accelerator.h"
#include "win/input.h"
#include "win/menu.h"
#include "win/message_queue.h"
#include "win/module.h"

namespace qor::test {
namespace {

// The probe library's table 128: "^O" -> 32834, VK_DELETE (NOINVERT) -> 32836, Ctrl+Shift+S -> 32837.
constexpr WORD kOpen = 32834;
constexpr WORD kDelete = 32836;
constexpr WORD kSaveAll = 32837;

// Gives each test a focused window, the loaded table and a hook that offers messages to the table
// first. The handler records what reaches the window, so a test can tell a key that became a
// command from one that passed through.
class AcceleratorTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    std::string path = SourceDir() + "/platform/win/tests/kernel/data/probe.vmr";
    module_ = LoadLibraryA(path.c_str());
    ASSERT_NE(module_, nullptr) << win::LastLoadError();
    table_ = LoadAcceleratorsA(module_, MAKEINTRESOURCEA(128));
    ASSERT_NE(table_, nullptr);
    window_ = MakeTop();
    // The simulated key presses carry no window, so the one under test is given the focus to
    // receive them.
    SetFocus(window_);
    SetTestHandler([this](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
      // The low word is the command and the high word is 1 when an accelerator sent it, so Ctrl+O
      // is recorded as {32834, 1}.
      if (message == WM_COMMAND) commands_.push_back({LOWORD(wParam), HIWORD(wParam)});
      if (message == WM_INITMENU) ++initMenus_;
      if (message == WM_KEYDOWN) keys_.push_back(static_cast<UINT>(wParam));
      if (message == WM_CHAR) chars_.push_back(static_cast<UINT>(wParam));
      return std::nullopt;
    });
    // Returning true marks the message as used up, and it is then not delivered. The lambda reads
    // the window and table from this object, so it must not stay installed after the test.
    previous_ = win::SetPreTranslateHook([this](MSG& msg) { return TranslateAcceleratorA(window_, table_, &msg) != 0; });
  }
  void TearDown() override {
    // The hook goes first, because it uses the table that the next line destroys.
    win::SetPreTranslateHook(previous_);
    EXPECT_TRUE(DestroyAcceleratorTable(table_));
    UiTest::TearDown();
    // Null if SetUp stopped at the failed load, since TearDown runs even then.
    if (module_) {
      EXPECT_TRUE(FreeLibrary(module_));
    }
  }

  struct Command {
    WORD id;
    WORD code;
    bool operator==(const Command&) const = default;
  };
  HMODULE module_ = nullptr;
  HACCEL table_ = nullptr;
  HWND window_ = nullptr;
  win::PreTranslateHook previous_;
  std::vector<Command> commands_;
  std::vector<UINT> keys_;   // WM_KEYDOWN that reached the window
  std::vector<UINT> chars_;  // WM_CHAR likewise
  int initMenus_ = 0;
};

TEST_F(AcceleratorTest, LoadedTableHoldsTheResourceEntries) {
  // With no buffer the call returns the number of entries, which tells a caller how much room to
  // provide.
  ASSERT_EQ(CopyAcceleratorTableA(table_, nullptr, 0), 3);
  ACCEL entries[3] = {};
  ASSERT_EQ(CopyAcceleratorTableA(table_, entries, 3), 3);
  EXPECT_EQ(entries[0].fVirt, 0);
  // Without the virtual key flag the key is a character code: Ctrl+O types 0x0F, which is 'O'
  // (0x4F) less 0x40.
  EXPECT_EQ(entries[0].key, 0x0F);
  EXPECT_EQ(entries[1].fVirt, FVIRTKEY | FNOINVERT);
  EXPECT_EQ(entries[2].fVirt, FVIRTKEY | FSHIFT | FCONTROL);  // the last entry's mark is not a flag
  EXPECT_EQ(entries[2].cmd, kSaveAll);
  EXPECT_EQ(LoadAcceleratorsA(module_, MAKEINTRESOURCEA(999)), nullptr);
}

TEST_F(AcceleratorTest, KeysOfTheTableBecomeCommandsAndOthersPassThrough) {
  // This entry matches the typed character and not the key, so the key-down message still reaches
  // the window and only the WM_CHAR after it becomes a command.
  win::input::PressKey('O', win::input::kControl);  // the character ^O
  win::input::PressKey(VK_DELETE);
  win::input::PressKey('S', win::input::kControl | win::input::kShift);
  EXPECT_EQ(commands_, (std::vector<Command>{{kOpen, 1}, {kDelete, 1}, {kSaveAll, 1}}));
  // The translated messages never reached the window; the key that typed ^O did.
  EXPECT_TRUE(chars_.empty());
  EXPECT_EQ(std::count(keys_.begin(), keys_.end(), static_cast<UINT>('O')), 1);
  EXPECT_EQ(std::count(keys_.begin(), keys_.end(), static_cast<UINT>(VK_DELETE)), 0);

  commands_.clear();
  keys_.clear();
  chars_.clear();
  win::input::PressKey('S', win::input::kControl);  // without Shift: not in the table
  win::input::PressKey('P', win::input::kControl);
  // Modifiers have to match exactly: the entry is for Delete alone, so Shift+Delete is delivered
  // as an ordinary key.
  win::input::PressKey(VK_DELETE, win::input::kShift);
  EXPECT_TRUE(commands_.empty());
  EXPECT_EQ(std::count(keys_.begin(), keys_.end(), static_cast<UINT>(VK_DELETE)), 1);
  EXPECT_EQ(chars_, (std::vector<UINT>{0x13, 0x10}));  // ^S and ^P reached the window
}

TEST_F(AcceleratorTest, GreyedItemOfTheMenuBarTakesTheKeyWithoutACommand) {
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  // The greyed item carries the same command as the table's ^O entry, and that shared number is
  // what links the key to the menu.
  ASSERT_TRUE(AppendMenuA(file, MF_STRING | MF_GRAYED, kOpen, "&Open...\tCtrl+O"));
  ASSERT_TRUE(AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File"));
  ASSERT_TRUE(SetMenu(window_, bar));
  win::input::PressKey('O', win::input::kControl);
  EXPECT_TRUE(commands_.empty());
  // The window is still told once that the menu is about to be used, even though no command
  // follows.
  EXPECT_EQ(initMenus_, 1);
  // The character is used up as well, so a disabled shortcut does not turn into typed input.
  EXPECT_TRUE(chars_.empty());
  win::input::PressKey(VK_DELETE);  // no item of that command: sent
  EXPECT_EQ(commands_, (std::vector<Command>{{kDelete, 1}}));
}

TEST(AcceleratorTable, CreatedCopiedAndDestroyed) {
  ACCEL entries[] = {{FVIRTKEY | FCONTROL, 'N', 7}};
  // A table without entries cannot be made: the result is null.
  EXPECT_EQ(CreateAcceleratorTableA(entries, 0), nullptr);
  HACCEL table = CreateAcceleratorTableA(entries, 1);
  ASSERT_NE(table, nullptr);
  MSG none{};
  EXPECT_EQ(TranslateAcceleratorA(nullptr, table, &none), 0);
  EXPECT_TRUE(DestroyAcceleratorTable(table));
  // The handle is dead after the first destroy. A second destroy fails, and copying or translating
  // with it returns 0.
  EXPECT_FALSE(DestroyAcceleratorTable(table));
  EXPECT_EQ(CopyAcceleratorTableA(table, nullptr, 0), 0);
  EXPECT_EQ(TranslateAcceleratorA(nullptr, table, &none), 0);
}

}  // namespace
}  // namespace qor::test
