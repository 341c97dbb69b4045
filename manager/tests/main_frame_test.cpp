// The main frame on a copy of QOR_V.MDB: its placement and the tree column's width from "FramePos", the list's view
// style from "ListMode" and the view-style commands, the find window, closing with the property frame open, and the
// item list with its preview: which definition shows, the part count, the navigation commands, the preview's
// menu, deleting from the list, the list's context menu and a render of an item's preview.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db_list_view.h"
#include "db_tree_view.h"
#include "definition_choice.h"
#include "find_item_dlg.h"
#include "main_frame.h"
#include "manager_fixture.h"
#include "manager_ids.h"
#include "manager_window_test.h"
#include "menu_catcher.h"
#include "scene/gl_scene.h"
#include "scene/gl_viewport.h"
#include "scene/vector3d.h"
#include "win/dc_image.h"
#include "win/registry.h"
#include "win/ui_driver.h"

namespace qor::test {
namespace {

constexpr const char* kManagerKey = "Software\\Qor\\Item Database Manager";
// The document's flag bits for definitions A to D, from the top bit down. An item with A and D has
// 0x90000000.
constexpr std::uint32_t kA = 0x80000000u, kB = 0x40000000u, kC = 0x20000000u, kD = 0x10000000u;

// Type and size are passed on unchecked against each other, so a test can store a REG_DWORD of two
// bytes or a placement one byte short.
void WriteValue(const char* name, DWORD type, const void* data, DWORD size) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kManagerKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
  RegCloseKey(key);
}

// Empty when the key or the value is missing, and also when the value is longer than the 64 bytes
// of the buffer. Otherwise the vector has exactly the stored length, so a test can check the size
// as well.
std::optional<std::vector<std::uint8_t>> ReadValue(const char* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kManagerKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  std::vector<std::uint8_t> bytes(64);
  DWORD size = static_cast<DWORD>(bytes.size());
  LSTATUS result = RegQueryValueExA(key, name, nullptr, nullptr, bytes.data(), &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS) return std::nullopt;
  bytes.resize(size);
  return bytes;
}

// Camera axes come back from floating-point work, so each component is compared with a tolerance
// instead of for equality.
bool Near(const Vector3D& a, const Vector3D& b) {
  return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9 && std::abs(a.z - b.z) < 1e-9;
}

// The index counts 32-bit words, not bytes: word 11 is bytes 44 to 47, low byte first. There is no
// range check, so the caller has to check the size beforehand.
std::uint32_t WordAt(const std::vector<std::uint8_t>& bytes, int index) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | bytes[index * 4 + i];
  return value;
}

// "FramePos" bytes: a placement with the show command, the tree's width, and the last word; `size` bytes of it.
std::vector<std::uint8_t> FramePosBytes(std::uint32_t showCmd, int treeWidth, size_t size) {
  // The first eleven words are a WINDOWPLACEMENT of 44 bytes: length, flags, show command, the
  // minimized and maximized points, and the normal rectangle from 40,30 to 840,630. The width is
  // word 11 and the last word is 12, 52 bytes in all. A negative width keeps its bits: -40 is
  // stored as 0xFFFFFFD8.
  const std::uint32_t words[] = {44, 0, showCmd, 0, 0, 0, 0, 40, 30, 840, 630, static_cast<std::uint32_t>(treeWidth), 0};
  std::vector<std::uint8_t> bytes;
  for (std::uint32_t word : words) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
  }
  // A size of 51 cuts the last byte off and leaves the placement and the width intact.
  bytes.resize(size);
  return bytes;
}

// Open fills the three pointers, which belong to the window it made: they are good only until the
// frame closes, and a test that closes it must call Open again before using them.
class MainFrameTest : public ManagerWindowTest {
 protected:
  // A failed ASSERT leaves only this function, not the test that called it.
  void Open(bool readOnly = false) {
    main_ = OpenIn<CMainFrame>(readOnly);
    tree_ = main_->GetTreeView();
    list_ = main_->GetListView();
    ASSERT_NE(tree_, nullptr);
    ASSERT_NE(list_, nullptr);
  }
  WINDOWPLACEMENT Placement() const {
    WINDOWPLACEMENT placement{};
    // GetWindowPlacement requires the length to be filled in before the call.
    placement.length = sizeof placement;
    ::GetWindowPlacement(frame_->GetSafeHwnd(), &placement);
    return placement;
  }
  // Sends the update through the frame's command routing with a recording object in place of a
  // menu entry, so a test reads the state a command would show without opening a menu.
  UpdateState Update(UINT id) {
    UpdateState state;
    state.m_nID = id;
    main_->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, nullptr);
    return state;
  }
  // SendMessage returns after the command has run, so its effects can be checked on the next line.
  void Command(UINT id) { frame_->SendMessage(WM_COMMAND, id); }
  int TreeWidth() const {
    int current = 0, minimum = 0;
    main_->m_wndSplitter.GetColumnInfo(0, current, minimum);
    return current;
  }
  // The first group under the root, selected in the tree (the list shows its records).
  void SelectFirstGroup() {
    CTreeCtrl& tree = tree_->GetTreeCtrl();
    tree.Expand(tree.GetRootItem(), TVE_EXPAND);
    HTREEITEM group = tree.GetChildItem(tree.GetRootItem());
    ASSERT_NE(group, nullptr);
    // The selection notifies the tree's view at once, which is why the list can be checked for
    // rows right after it.
    tree.SelectItem(group);
    ASSERT_GT(list_->GetListCtrl().GetItemCount(), 0);
  }

  CMainFrame* main_ = nullptr;
  DbTreeView* tree_ = nullptr;
  DbListView* list_ = nullptr;
};

TEST_F(MainFrameTest, StoredPlacementRestoresTheTreeWidthAndSwallowsTheSecondActivation) {
  std::vector<std::uint8_t> stored = FramePosBytes(SW_SHOWMAXIMIZED, 220, 52);
  WriteValue("FramePos", REG_BINARY, stored.data(), 52);
  Open();
  EXPECT_EQ(TreeWidth(), 220);
  // Opening the frame has already used the stored placement, and the state now waits for one more
  // activation to ignore.
  EXPECT_EQ(main_->m_placementState, CMainFrame::kPlacementSwallowNext);
  WINDOWPLACEMENT placement = Placement();
  EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED)) << "the stored show command, not the program's";
  EXPECT_EQ(placement.rcNormalPosition.left, 40);
  EXPECT_EQ(placement.rcNormalPosition.bottom, 630);

  main_->ActivateFrame(SW_SHOWNORMAL);  // swallowed
  EXPECT_EQ(Placement().showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
  // Swallowing works once: the ignored call itself puts the state back to normal, so the next call
  // takes effect.
  EXPECT_EQ(main_->m_placementState, CMainFrame::kPlacementNormal);
  main_->ActivateFrame(SW_SHOWNORMAL);  // the one after is not
  EXPECT_EQ(Placement().showCmd, static_cast<UINT>(SW_SHOWNORMAL));

  CloseFrame();
  std::optional<std::vector<std::uint8_t>> written = ReadValue("FramePos");
  ASSERT_TRUE(written.has_value());
  ASSERT_EQ(written->size(), 52u);
  // The show command at closing is written, not the maximized one that was read. Word 2 holds it,
  // and word 11 holds the width, as in FramePosBytes.
  EXPECT_EQ(WordAt(*written, 2), static_cast<std::uint32_t>(SW_SHOWNORMAL));
  EXPECT_EQ(WordAt(*written, 11), 220u) << "the tree column's width";
  EXPECT_EQ(WordAt(*written, 12), 0u);
}

// A damaged "FramePos" of the right size: a show command that is no SW_ value and a negative width reach the
// window as SW_SHOWNORMAL and the default width; the placement is still the stored one.
TEST_F(MainFrameTest, DamagedShowCommandAndTreeWidthGiveTheDefaults) {
  std::vector<std::uint8_t> stored = FramePosBytes(99, -40, 52);
  WriteValue("FramePos", REG_BINARY, stored.data(), 52);
  Open();
  EXPECT_EQ(TreeWidth(), 300);
  // The size of 52 is enough for the placement to count as stored, so the next activation is
  // swallowed although two of its values were replaced.
  EXPECT_EQ(main_->m_placementState, CMainFrame::kPlacementSwallowNext);
  const WINDOWPLACEMENT placement = Placement();
  EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
  EXPECT_EQ(placement.rcNormalPosition.left, 40);
  EXPECT_EQ(placement.rcNormalPosition.bottom, 630);
}

// One missing byte rejects the whole value: the maximized state and the width of 220 are both
// still readable in it, and neither is used.
TEST_F(MainFrameTest, PlacementOfAnotherSizeGivesTheDefaultsAndSwallowsNothing) {
  std::vector<std::uint8_t> stored = FramePosBytes(SW_SHOWMAXIMIZED, 220, 51);
  WriteValue("FramePos", REG_BINARY, stored.data(), 51);
  Open();
  EXPECT_EQ(TreeWidth(), 300);
  EXPECT_EQ(main_->m_placementState, CMainFrame::kPlacementNormal);
  EXPECT_EQ(Placement().showCmd, static_cast<UINT>(SW_SHOWNORMAL));
  EXPECT_FALSE(main_->m_wndDlgBar.IsWindowVisible()) << "the dialog bar is created hidden";
}

TEST_F(MainFrameTest, ListModeOfFourBytesSetsTheListsStyleAndIsWrittenBack) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> value;
    DWORD style;
  };
  // The stored number is the LVS_ type itself, 1 for report and 3 for list. The two-byte value
  // begins with a 3 as well, but its length rules it out and the list keeps the icon style it was
  // created with.
  const Case cases[] = {
      {"report", {1, 0, 0, 0}, LVS_REPORT},
      {"list", {3, 0, 0, 0}, LVS_LIST},
      {"two bytes: as created", {3, 0}, LVS_ICON},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteValue("ListMode", REG_DWORD, c.value.data(), static_cast<DWORD>(c.value.size()));
    Open();
    EXPECT_EQ(list_->GetStyle() & LVS_TYPEMASK, c.style);
    // Small icons is none of the stored styles, so the 2 read back below must have been written
    // when the frame closed.
    Command(59408);  // small icons
    CloseFrame();
    EXPECT_EQ(ReadValue("ListMode"), (std::vector<std::uint8_t>{LVS_SMALLICON, 0, 0, 0}));
    // Each round opens a new document. The pointer is cleared so that the deleted one is not used
    // again.
    delete doc_;
    doc_ = nullptr;
  }
}

// The four styles exclude each other, so after each command just its own entry is marked. 59412 is
// available in the two icon styles only, and its mark is not tested.
TEST_F(MainFrameTest, ViewStyleCommandsAndTheirUpdates) {
  Open();
  SelectFirstGroup();
  struct Case {
    UINT command;
    DWORD style;  // after the command
  };
  const Case styles[] = {{59408, LVS_SMALLICON}, {59409, LVS_ICON}, {59410, LVS_LIST}, {59411, LVS_REPORT}};
  for (const Case& c : styles) {
    SCOPED_TRACE(c.command);
    Command(c.command);
    ASSERT_EQ(list_->GetStyle() & LVS_TYPEMASK, c.style);
    for (UINT id = 59408; id <= 59413; ++id) {
      UpdateState state = Update(id);
      const bool iconStyle = c.style == LVS_ICON || c.style == LVS_SMALLICON;
      EXPECT_EQ(state.enabled, id == 59412 ? iconStyle : true) << id;
      if (id == 59412) continue;
      EXPECT_EQ(state.checked, id == c.command ? 1 : 0) << id << ": 59413 is never marked";
    }
  }
  Command(59413);  // by name: nothing
  EXPECT_EQ(list_->GetStyle() & LVS_TYPEMASK, static_cast<DWORD>(LVS_REPORT));

  ASSERT_TRUE(tree_->SelectItemById(ItemId("ID LIKE \"VPH*\"")));
  ASSERT_TRUE(list_->Preview().IsWindowVisible());
  // The preview covers the list, so all six commands are disabled, even those that were enabled in
  // every list style.
  for (UINT id = 59408; id <= 59413; ++id) EXPECT_EQ(Update(id).enabled, false) << id << " while the preview shows";
}

TEST_F(MainFrameTest, FindWindowIsPlacedAtTheFramesCornerOnceThenHiddenAndShownInPlace) {
  Open();
  EXPECT_EQ(Update(ID_FIND_WINDOW).checked, 0);
  Command(ID_FIND_WINDOW);
  FindItemDlg* find = main_->GetFindWindow();
  ASSERT_NE(find, nullptr);
  ASSERT_TRUE(find->IsWindowVisible());
  CRect frameRect, findRect;
  frame_->GetWindowRect(&frameRect);
  find->GetWindowRect(&findRect);
  // The first showing lines up the bottom right corners of the two windows.
  EXPECT_EQ(findRect.BottomRight(), frameRect.BottomRight());
  EXPECT_EQ(Update(ID_FIND_WINDOW).checked, 1);
  EXPECT_EQ(Update(ID_FIND_WINDOW).enabled, true);

  Command(ID_FIND_WINDOW);
  EXPECT_FALSE(find->IsWindowVisible());
  // Moved while hidden, so that placing it at the corner a second time would show.
  find->SetWindowPos(nullptr, 5, 6, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  Command(ID_FIND_WINDOW);
  EXPECT_TRUE(find->IsWindowVisible());
  // The command hides the window and does not destroy it: the same object comes back.
  EXPECT_EQ(main_->GetFindWindow(), find);
  find->GetWindowRect(&findRect);
  EXPECT_EQ(findRect.TopLeft(), CPoint(5, 6)) << "shown where it was";

  // The views' reset before a database opens (32784) resets the find window too.
  find->SendDlgItemMessage(1089, CB_SETCURSEL, 3);
  // CB_SETCURSEL sends no CBN_SELCHANGE, so the notification a user's choice would cause is sent
  // by hand. Without it the second box would not be filled, and the reset below would have nothing
  // to clear.
  find->SendMessage(WM_COMMAND, MAKEWPARAM(1089, CBN_SELCHANGE), reinterpret_cast<LPARAM>(find->GetDlgItem(1089)->GetSafeHwnd()));
  ASSERT_TRUE(find->GetDlgItem(1093)->IsWindowEnabled());
  ASSERT_GT(find->SendDlgItemMessage(1093, CB_GETCOUNT), 0);
  tree_->SendMessage(WM_COMMAND, ID_MANAGER_CLOSE_EDITS);
  EXPECT_EQ(find->SendDlgItemMessage(1089, CB_GETCURSEL), 0);
  EXPECT_EQ(find->SendDlgItemMessage(1093, CB_GETCOUNT), 0);
  EXPECT_FALSE(find->GetDlgItem(1093)->IsWindowEnabled());
}

// The frame asks the property frame before it goes, and an answer of -1 stops the closing.
TEST_F(MainFrameTest, ClosingWaitsForThePropertyFramesAnswer) {
  Open();
  tree_->SendMessage(WM_COMMAND, 32781);
  ASSERT_TRUE(tree_->FrameVisible());
  RecordingFrame::storeAnswer = -1;
  log_.clear();
  frame_->SendMessage(WM_CLOSE);
  EXPECT_TRUE(::IsWindow(frame_->GetSafeHwnd())) << "the user kept the edits: the frame stays";
  // The log was cleared just before, so this is the only call: the property frame is asked once
  // for one attempt.
  EXPECT_EQ(log_, std::vector<std::string>{"frame SyncItem 0 busy 0"});
  // The answer is static and would outlast this test, so it goes back to 0, which also lets the
  // second attempt through.
  RecordingFrame::storeAnswer = 0;
  // The handle is kept because the frame object is gone once its window is destroyed.
  HWND window = frame_->GetSafeHwnd();
  frame_->SendMessage(WM_CLOSE);
  EXPECT_FALSE(::IsWindow(window));
  // The frame no longer exists, so the pointer is cleared and nothing closes it a second time.
  frame_ = nullptr;
}

TEST_F(MainFrameTest, WmUserMakesTheFrameTheWindowToBringForward) {
  Open();
  // Cleared first, so the frame found there afterwards was put there by the message.
  app_.m_pWindowToBringForward = nullptr;
  EXPECT_EQ(frame_->SendMessage(WM_USER), 0);
  EXPECT_EQ(app_.m_pWindowToBringForward, frame_);
}

// Which definition the list shows as the current item changes: the definition shown before, the new item's
// definitions, and the one shown then (0: an empty preview).
TEST_F(MainFrameTest, DefinitionShownAsTheItemChanges) {
  Open();
  const int item = ItemId("ID LIKE \"VPH*\"");
  struct Case {
    const char* name;
    int before;
    std::uint32_t flags;
    int after;
  };
  using namespace qor::manager;
  // A kept choice goes before the order A, B, C: with B shown and the flags 0xE0000000, B stays
  // although A is there. D is left out of both rules, so D shown before gives way to A, and an
  // item with D alone shows nothing.
  const Case cases[] = {
      {"B kept when the next item has B", kDefinitionB, kA | kB | kC, kDefinitionB},
      {"C kept", kDefinitionC, kB | kC, kDefinitionC},
      {"B gone: the first of A, B, C", kDefinitionB, kA | kD, kDefinitionA},
      {"D never kept", kDefinitionD, kA | kD, kDefinitionA},
      {"only D: nothing until 32785", kDefinitionA, kD, 0},
      {"none", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The state is set in the document directly, and the update of the views makes the list
    // choose. The record stays the same throughout, so the flags alone make the cases differ.
    doc_->m_currentRecord = item;
    doc_->m_currentKind = 0;
    doc_->m_currentFlags = c.flags;
    doc_->m_currentDefinition = c.before;
    // A marker no part count here would give: finding 99 again means the count was not touched.
    doc_->m_previewState = 99;
    doc_->UpdateAllViews(nullptr);
    EXPECT_EQ(doc_->m_currentDefinition, c.after);
    EXPECT_TRUE(list_->Preview().IsWindowVisible());
    if (c.after == 0) {
      EXPECT_EQ(doc_->m_previewState, 99) << "nothing shown, nothing counted";
    }
    for (UINT id : {kDefinitionA, kDefinitionB, kDefinitionC, kDefinitionD}) {
      UpdateState state = Update(id);
      // A definition's command is enabled when the item has it and marked when it is the one
      // shown, so with D alone its entry is enabled but unmarked.
      EXPECT_EQ(state.enabled, (c.flags & DefinitionFlag(id)) != 0) << id;
      EXPECT_EQ(state.checked, static_cast<int>(id) == c.after ? 1 : 0) << id;
    }
  }
  // The last case left no flags, so D is given back before its command, the one way to show it.
  doc_->m_currentFlags = kD;
  Command(kDefinitionD);
  EXPECT_EQ(doc_->m_currentDefinition, kDefinitionD);
  EXPECT_EQ(Update(kDefinitionD).checked, 1);
}

TEST_F(MainFrameTest, TheShownDefinitionsPartCountGoesToTheDocument) {
  Open();
  tree_->SendMessage(WM_COMMAND, 32781);  // the property frame is told of the definition too
  // Opening the property frame may log calls of its own; from here on the log holds those of the
  // selection.
  log_.clear();
  ASSERT_TRUE(tree_->SelectItemById(ItemId("ID LIKE \"VPH0000-0008\"")));  // a tee: three connection lines
  EXPECT_EQ(doc_->m_currentDefinition, qor::manager::kDefinitionA);
  // The document's preview state carries the number of parts.
  EXPECT_EQ(doc_->m_previewState, 3);
  EXPECT_NE(std::find(log_.begin(), log_.end(), "frame ShowDefinition 32772"), log_.end());
  EXPECT_NE(std::find(log_.begin(), log_.end(), "GetDefinitionA"), log_.end());

  // The next read of B is made to fail while A, with its three parts, is still on show. The choice
  // moves to B all the same and the preview is emptied, so A's picture does not remain under B's
  // mark.
  Database().Fail("GetDefinitionB", 3);
  Command(qor::manager::kDefinitionB);
  EXPECT_EQ(doc_->m_currentDefinition, qor::manager::kDefinitionB) << "chosen, though it could not be read";
  EXPECT_EQ(doc_->m_previewState, 0) << "an empty preview";
  // Starts at -1, so a call that leaves the variable alone cannot pass for a count of 0.
  int parts = -1;
  list_->Preview().GetPartCount(parts);
  EXPECT_EQ(parts, 0);

  // Id 0 selects the root, which has no definition: the choice and the count both return to 0.
  ASSERT_TRUE(tree_->SelectItemById(0));
  EXPECT_FALSE(list_->Preview().IsWindowVisible()) << "the root: the list face";
  EXPECT_EQ(doc_->m_currentDefinition, 0);
  EXPECT_EQ(doc_->m_previewState, 0);
  EXPECT_GT(list_->GetListCtrl().GetItemCount(), 0);
}

TEST_F(MainFrameTest, ViewingDirectionIsKeptAcrossItemsAndTheDefaultViewResetsIt) {
  Open();
  ASSERT_TRUE(tree_->SelectItemById(ItemId("ID LIKE \"VPH0000-0008\"")));
  PreviewPickWnd& preview = list_->Preview();
  // Three perpendicular unit vectors, a quarter turn about Y from the default axes. They keep the
  // right-handed order: x cross y is (-1, 0, 0), which is z.
  const Vector3D x(0, 0, 1), y(0, 1, 0), z(-1, 0, 0);
  preview.SetViewAxes(x, y, z);
  preview.ApplyViewAxes(false);
  // Another item replaces the first one without the axes being set again.
  ASSERT_TRUE(tree_->SelectItemById(ItemId("ID LIKE \"VPS*\"")));
  Vector3D cx, cy, cz;
  preview.GetCameraAxes(cx, cy, cz);
  EXPECT_TRUE(Near(cx, x) && Near(cy, y) && Near(cz, z)) << "the next item is seen from the same side";

  EXPECT_EQ(Update(32810).enabled, true);
  Command(32810);
  preview.GetCameraAxes(cx, cy, cz);
  // The default view puts the camera back on the world's own axes.
  EXPECT_TRUE(Near(cx, Vector3D::XAxis) && Near(cy, Vector3D::YAxis) && Near(cz, Vector3D::ZAxis));
}

TEST_F(MainFrameTest, PreviewModeCommandsAndTheirChecks) {
  Open();
  EXPECT_EQ(Update(32808).enabled, false) << "no preview: disabled";
  ASSERT_TRUE(tree_->SelectItemById(ItemId("ID LIKE \"VPH*\"")));
  struct Case {
    UINT command;
    int mode;
  };
  // The command numbers do not follow the modes: 32816, the highest of the four, gives mode 0.
  const Case cases[] = {{32808, 1}, {32809, 2}, {32814, 3}, {32816, 0}};
  for (const Case& c : cases) {
    Command(c.command);
    int mode = -1;
    list_->Preview().GetMouseMode(mode);
    EXPECT_EQ(mode, c.mode) << c.command;
    // The four work as one group: choosing one clears the marks of the other three.
    for (const Case& other : cases) EXPECT_EQ(Update(other.command).checked, other.command == c.command ? 1 : 0);
  }
  // Mirroring is a switch of its own, still off after all four modes have been chosen.
  EXPECT_EQ(Update(32815).checked, 0);
  Command(32815);
  EXPECT_TRUE(list_->Preview().IsMirrored());
  EXPECT_EQ(Update(32815).checked, 1);
}

// The preview's menu as it is about to open (32869): the mouse mode's radio marks, mirror, property frame and the
// part wizard's rule.
TEST_F(MainFrameTest, PreviewMenuStates) {
  Open();
  ASSERT_TRUE(tree_->SelectItemById(ItemId("ID LIKE \"VPH*\"")));
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(132));
  CMenu* popup = menu.GetSubMenu(3);
  ASSERT_NE(popup, nullptr);
  auto checked = [&](UINT id) { return (popup->GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED) != 0; };
  auto greyed = [&](UINT id) { return (popup->GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED) != 0; };
  // Hands the message straight to the list's PreTranslateMessage under the preview's handle, with
  // the popup in lParam. The marks are set on that popup during the call, so it has to be repeated
  // after each change before checked or greyed is asked.
  auto tell = [&]() {
    MSG msg{};
    msg.hwnd = list_->Preview().GetSafeHwnd();
    msg.message = WM_PREVIEW_MENU;
    msg.lParam = reinterpret_cast<LPARAM>(popup);
    list_->PreTranslateMessage(&msg);
  };
  // The position in the array is the mode. These entries have other numbers than the commands of
  // the test above.
  const UINT modeItems[] = {32806, 32797, 32798, 32799};  // modes 0 to 3
  for (int mode = 0; mode <= 3; ++mode) {
    list_->Preview().SetMouseMode(mode);
    tell();
    for (int m = 0; m <= 3; ++m) EXPECT_EQ(checked(modeItems[m]), m == mode) << mode;
  }
  // Mode 4 has no entry in the menu. Mode 3 was the last one marked, and its mark stays.
  list_->Preview().SetMouseMode(4);  // leaves the marks as they were (rotate)
  tell();
  EXPECT_TRUE(checked(32799));
  EXPECT_FALSE(checked(32796));
  EXPECT_FALSE(checked(32781));
  Command(32815);
  tree_->SendMessage(WM_COMMAND, 32781);
  tell();
  EXPECT_TRUE(checked(32796));
  EXPECT_TRUE(checked(32781));

  struct Wizard {
    std::uint32_t flags;
    int readOnly;
    bool enabled;
  };
  // A definition is needed in either case, and on a read-only database the bit 0x08000000 as well.
  // So kD alone is greyed there, 0x18000000 is enabled, and the bit without a definition is greyed
  // again.
  const Wizard wizard[] = {
      {kA, 0, true}, {0, 0, false}, {kD, 1, false}, {kD | 0x08000000u, 1, true}, {0x08000000u, 1, false}};
  for (const Wizard& w : wizard) {
    doc_->m_currentFlags = w.flags;
    doc_->m_readOnly = w.readOnly;
    tell();
    EXPECT_EQ(greyed(32782), !w.enabled) << std::hex << w.flags << " read-only " << w.readOnly;
  }
}

TEST_F(MainFrameTest, PickedPartSelectsTheParameterRow) {
  Open();
  // The pick is passed on to the property frame, so that one must be open.
  tree_->SendMessage(WM_COMMAND, 32781);
  ASSERT_TRUE(tree_->SelectItemById(ItemId("ID LIKE \"VPH0000-0008\"")));
  // Selecting the item logs calls too. Clearing them here lets the whole log be compared with the
  // single call the pick makes.
  log_.clear();
  MSG msg{};
  msg.hwnd = list_->Preview().GetSafeHwnd();
  msg.message = WM_PREVIEW_PICK;
  msg.lParam = 2;
  list_->PreTranslateMessage(&msg);
  EXPECT_EQ(log_, std::vector<std::string>{"frame SelectParameterRow 2"});
}

TEST_F(MainFrameTest, DeleteFromTheListWithAndWithoutTheQuestion) {
  Open();
  SelectFirstGroup();
  CListCtrl& list = list_->GetListCtrl();
  CTreeCtrl& tree = tree_->GetTreeCtrl();
  // Counts the nodes under the selected group. The count follows the list's rows only while that
  // group stays selected.
  auto nodes = [&]() {
    int n = 0;
    for (HTREEITEM c = tree.GetChildItem(tree.GetSelectedItem()); c != nullptr; c = tree.GetNextSiblingItem(c)) ++n;
    return n;
  };
  tree.Expand(tree.GetSelectedItem(), TVE_EXPAND);
  const int rows = list.GetItemCount();
  const int children = nodes();

  log_.clear();
  // The delete command works on the focused row. Selecting the group has filled the list without
  // giving any row the focus.
  list_->SendMessage(WM_COMMAND, 32776);
  EXPECT_EQ(list.GetItemCount(), rows) << "no focused row: nothing";
  EXPECT_TRUE(log_.empty());

  struct Case {
    const char* name;
    int confirm;
    const char* answer;  // the script's answer to the question, or null when none is asked
    bool deleted;
  };
  const Case cases[] = {
      {"confirm on, No", 1, "NO", false},
      {"confirm on, Yes", 1, "YES", true},
      {"confirm off", 0, nullptr, true},
  };
  int expectedRows = rows;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tree_->m_confirmDelete = c.confirm;
    // The focus is set anew each time because the row that had it goes with a delete.
    list.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
    // The driver's list of boxes keeps growing, so only the difference from this count belongs to
    // the case.
    const size_t boxes = driver_.MessageBoxes().size();
    if (c.answer != nullptr) {
      // The answer is queued before the command, since the box opens and is answered while
      // SendMessage is still running.
      ASSERT_TRUE(driver_.AppendScript(std::string("messagebox ") + c.answer + "\n"));
    }
    log_.clear();
    list_->SendMessage(WM_COMMAND, 32776);
    EXPECT_EQ(driver_.MessageBoxes().size() - boxes, c.answer != nullptr ? 1u : 0u);
    if (c.deleted) --expectedRows;
    EXPECT_EQ(list.GetItemCount(), expectedRows);
    // expectedRows runs on through the cases: after the second it is rows - 1 and after the third
    // rows - 2, and the tree must have lost as many nodes as the list has rows.
    EXPECT_EQ(nodes(), children - (rows - expectedRows)) << "the record's node goes with it";
    EXPECT_EQ(std::find(log_.begin(), log_.end(), "DeleteItem") != log_.end(), c.deleted);
  }

  // A failing delete is silent and keeps the row.
  Database().Fail("DeleteItem", 1);
  list.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
  const size_t boxes = driver_.MessageBoxes().size();
  list_->SendMessage(WM_COMMAND, 32776);
  EXPECT_EQ(list.GetItemCount(), expectedRows);
  // The last case left the question switched off, so a box here could only be an error message.
  EXPECT_EQ(driver_.MessageBoxes().size(), boxes);
}

TEST_F(MainFrameTest, KeyboardContextMenuWithoutAFocusedRowOpensAtOneOneGreyed) {
  Open(true);
  SelectFirstGroup();
  MenuCatcher catcher;
  installed_.reset();
  // The catcher takes the place of what was installed before and keeps each menu as lines of text.
  installed_.emplace(catcher);
  // Windows sends -1,-1 for a context menu opened from the keyboard, when there is no mouse
  // position to use.
  list_->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list_->GetSafeHwnd()), MAKELPARAM(-1, -1));
  ASSERT_EQ(catcher.menus.size(), 1u);
  CPoint at(1, 1);
  // The menu's position is recorded in screen coordinates, so the list's point 1,1 is converted
  // before comparing.
  list_->ClientToScreen(&at);
  const std::vector<std::string> expected = {"at " + std::to_string(at.x) + "," + std::to_string(at.y),
                                             "32781 Properties (disabled)", "32778 New group (disabled)",
                                             "32779 New item (disabled)", "32776 Delete (disabled)"};
  EXPECT_EQ(catcher.menus[0], expected);

  // With a focused row of a read-only database only the property frame's entry is offered.
  list_->GetListCtrl().SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
  list_->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list_->GetSafeHwnd()), MAKELPARAM(-1, -1));
  ASSERT_EQ(catcher.menus.size(), 2u);
  EXPECT_EQ(catcher.menus[1][1], "32781 Properties");
  EXPECT_EQ(catcher.menus[1][4], "32776 Delete (disabled)");
}

TEST_F(MainFrameTest, ReadOnlyListIgnoresDeleteAndInsertKeys) {
  Open(true);
  SelectFirstGroup();
  // With a focused row the key has something to delete, so only the read-only state can hold it
  // back.
  list_->GetListCtrl().SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
  const int rows = list_->GetListCtrl().GetItemCount();
  // With the question off, a delete that got through would reach the database at once and show up
  // in the log.
  tree_->m_confirmDelete = 0;
  log_.clear();
  list_->SendMessage(WM_KEYDOWN, VK_DELETE);
  EXPECT_EQ(list_->GetListCtrl().GetItemCount(), rows);
  EXPECT_TRUE(std::find(log_.begin(), log_.end(), "DeleteItem") == log_.end());
}

// The mouse over a pane takes the focus from the other pane: to the tree; to the preview while it shows, else to
// the list.
TEST_F(MainFrameTest, MouseOverAPaneTakesTheFocus) {
  Open();
  PreviewPickWnd& preview = list_->Preview();
  list_->SetFocus();
  tree_->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(::GetFocus(), tree_->GetSafeHwnd());
  list_->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(::GetFocus(), list_->GetSafeHwnd()) << "an item is not current: the list";

  ASSERT_TRUE(tree_->SelectItemById(ItemId("ID LIKE \"VPH*\"")));
  tree_->SetFocus();
  // The message goes to the list, but the preview lies over it and gets the focus.
  list_->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(::GetFocus(), preview.GetSafeHwnd());
  tree_->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(::GetFocus(), tree_->GetSafeHwnd());

  Command(ID_FIND_WINDOW);  // the focus elsewhere stays there
  CWnd* text = main_->GetFindWindow()->GetDlgItem(1004);
  // The focus is now in neither pane, so a mouse passing over them must not pull it away while the
  // user types in the find window.
  text->SetFocus();
  tree_->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  list_->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(::GetFocus(), text->GetSafeHwnd());
}

TEST_F(MainFrameTest, AnItemsPreviewRendersOffscreen) {
  Open();
  ASSERT_TRUE(tree_->SelectItemById(ItemId("ID LIKE \"VPH0000-0008\"")));
  PreviewPickWnd& preview = list_->Preview();
  ASSERT_NE(preview.GetScene(), nullptr);
  // The drawing has to come before the capture, which reads the viewport's device context as it
  // stands.
  preview.GetScene()->Render();
  win::Image image;
  ASSERT_TRUE(win::CaptureDC(preview.GetScene()->GetCurrentViewport()->GetDeviceContext(), image));
  ASSERT_GT(image.width, 0);
  int drawn = 0;
  // The corner pixel serves as the background colour, which works as long as the item does not
  // reach the corner.
  const COLORREF background = image.At(0, 0);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) drawn += image.At(x, y) != background ? 1 : 0;
  }
  // A low bar on purpose: it tells a drawn item from an empty picture and says nothing about its
  // shape.
  EXPECT_GT(drawn, 50);
}

}  // namespace
}  // namespace qor::test

namespace qor::test {
namespace {

// The tree's commands the frame routes (the transfers and the database's check) reach the tree with the list the
// active view too, and are greyed as the tree greys them.
TEST_F(MainFrameTest, TreeCommandsReachTheTreeWithTheListActive) {
  Open();
  // Commands are offered to the active view first. With the list active, the tree gets this one
  // only because the frame passes it on.
  main_->SetActiveView(list_);
  ASSERT_EQ(main_->GetActiveView(), list_);
  log_.clear();
  Command(32840);
  EXPECT_TRUE(std::find(log_.begin(), log_.end(), "Maintenance") != log_.end())
      << "the database's check ran from the list";
  EXPECT_EQ(Update(32840).enabled, std::optional<bool>(true));
  // Changed on the open document: the next update reads the flag again, so nothing has to be
  // reopened.
  doc_->m_readOnly = 1;
  EXPECT_EQ(Update(32840).enabled, std::optional<bool>(false)) << "greyed on a read-only database";
}

}  // namespace
}  // namespace qor::test
