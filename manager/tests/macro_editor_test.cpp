// The hand-over to the CAD's macro editor: the command table, the full CAD's way through the DDE service of a
// running cadhost, the LT way's two passes through the registry, and command 32830 on the tree.
#include <gtest/gtest.h>

#include <string>

#include "bstr_text.h"
#include "cad_link.h"
#include "db_tree_view.h"
#include "macro_editor.h"
#include "manager_window_test.h"
#include "support/background_program.h"
#include "support/profile_folder.h"
#include "win/registry.h"

namespace qor::test {
namespace {

using namespace qor::manager;

// The match is case-sensitive: 'z' and '\0' have no entry of their own and get the same pair as
// 'V'.
TEST(MacroEditorCommand, ChosenByTheFirstCharacter) {
  struct Case {
    char first;
    const char* text;
    int number;
  } cases[] = {{'Z', "ME_Z", 2139}, {'T', "ME_T", 2141}, {'E', "ME_E", 2140},
               {'V', "ME_V", 2142}, {'z', "ME_V", 2142}, {'\0', "ME_V", 2142}};
  for (const Case& c : cases) {
    EXPECT_STREQ(MacroEditorCommandFor(c.first).text, c.text) << c.first;
    EXPECT_EQ(MacroEditorCommandFor(c.first).number, c.number) << c.first;
  }
  // ESC, the command's text and a newline. The DDE test below sees the same string arrive at the
  // host, with its terminating null.
  EXPECT_EQ(MacroEditorExecuteString('T'), "\x1bME_T\n");
}

// Creates the key with its missing parents. A null name stops there and writes no value, which is
// how the tests make a key exist while its values stay missing.
bool SetValue(HKEY root, const std::string& path, const char* name, const std::string& text) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  // REG_SZ data counts its terminating null, hence size() + 1.
  LONG result = name == nullptr ? ERROR_SUCCESS
                                : RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                                 static_cast<DWORD>(text.size() + 1));
  RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

// A value as text; "-" when it is missing.
std::string Value(HKEY root, const std::string& path, const char* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return "-";
  char text[256] = {};
  // One byte is held back, so the zeroed buffer stays terminated even if the stored data has no
  // null. A value longer than 255 bytes fails the query and reads as "-".
  DWORD size = sizeof text - 1;
  LONG result = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS ? std::string(text) : "-";
}

// The key the chain of WriteChain leads to: R9 and Profile1 are spelled out here and there, and
// must change together.
const std::string kProfileKey = std::string(kLtKey) + "\\R9\\Profile1\\FixedProfile\\General";

// runtime_ must stay declared before runtimeFolder_, which takes its path while being constructed.
class MacroEditorTest : public ManagerWindowTest {
 protected:
  // The LT's "CurVer" chain under one root: release R9, profile Profile1.
  static void WriteChain(HKEY root) {
    ASSERT_TRUE(SetValue(root, kLtKey, "CurVer", "R9"));
    ASSERT_TRUE(SetValue(root, std::string(kLtKey) + "\\R9", "CurVer", "Profile1"));
  }
  TempDir runtime_;
  ScopedVariable runtimeFolder_{"QOR_RUNTIME_DIR", runtime_.path().c_str()};
};

TEST_F(MacroEditorTest, FullCadHandsTheItemToTheDdeServiceOfTheHost) {
  ASSERT_TRUE(SetValue(HKEY_LOCAL_MACHINE, kProductKey, "VM2DDir", "/opt/velmor"));
  ASSERT_TRUE(SetValue(HKEY_LOCAL_MACHINE, kProductKey, "VMLTDir", "/opt/velmorlt"));  // the full CAD wins
  // Only the key is made, so the ItemID read back at the end can come only from the hand-over.
  ASSERT_TRUE(SetValue(HKEY_CURRENT_USER, kMacroEditorKey, nullptr, ""));
  BackgroundProgram host(BinDir() + "/cadhost", {"--dde-serve", "AutoCAD.r16.DDE"}, scratch_, "cadhost");
  // The service must be up before the hand-over starts; with no service to talk to it answers 0,
  // as the next test shows.
  ASSERT_TRUE(host.WaitForOutput("dde: serving", 20000)) << host.Err();
  EXPECT_EQ(DbTreeView::SendToMacroEditor("TVK0000-0003"), 1);
  ASSERT_EQ(host.Wait(20000), 0) << host.Err();
  // The whole output is compared, which fixes the order too: one conversation on "System", ME_T
  // for the 'T' of the item, the item's id, then the end.
  EXPECT_EQ(host.Out(),
            "dde: serving AutoCAD.r16.DDE\n"
            "dde: conversation on topic \"System\"\n"
            "command input: \"\\eME_T\\n\\0\"\n"
            "ItemID: TVK0000-0003\n"
            "dde: conversation ended\n");
  EXPECT_EQ(Value(HKEY_CURRENT_USER, kMacroEditorKey, "ItemID"), "TVK0000-0003");
  EXPECT_EQ(Value(HKEY_CURRENT_USER, kProfileKey, "IDCMD"), "-") << "the LT way was not taken";
}

TEST_F(MacroEditorTest, FullCadWithoutAServiceHandsNothingOver) {
  ASSERT_TRUE(SetValue(HKEY_LOCAL_MACHINE, kProductKey, "VM2DDir", "/opt/velmor"));
  ASSERT_TRUE(SetValue(HKEY_CURRENT_USER, kMacroEditorKey, nullptr, ""));
  EXPECT_EQ(DbTreeView::SendToMacroEditor("VPH0000-0006"), 0);
  // The key is there to be written to, yet the id is missing: without a conversation nothing is
  // left behind in the registry.
  EXPECT_EQ(Value(HKEY_CURRENT_USER, kMacroEditorKey, "ItemID"), "-");
  CadLink link;
  EXPECT_EQ(link.Execute("x"), 0) << "no conversation";
}

TEST_F(MacroEditorTest, LtWayWritesTheItemAndTheCommandInBothPasses) {
  ASSERT_TRUE(SetValue(HKEY_LOCAL_MACHINE, kProductKey, "VMLTDir", "/opt/velmorlt"));
  ASSERT_TRUE(SetValue(HKEY_CURRENT_USER, kMacroEditorKey, nullptr, ""));
  ASSERT_TRUE(SetValue(HKEY_CURRENT_USER, kProfileKey, nullptr, ""));
  // Each pass follows the chain under its own root, the local machine's first. The values checked
  // below are under the current user only.
  WriteChain(HKEY_LOCAL_MACHINE);
  WriteChain(HKEY_CURRENT_USER);
  EXPECT_EQ(DbTreeView::SendToMacroEditor("ZKA0001-0002"), 1);
  EXPECT_EQ(Value(HKEY_CURRENT_USER, kMacroEditorKey, "ItemID"), "ZKA0001-0002");
  // The command goes over as its number in text: 'Z' gives 2139.
  EXPECT_EQ(Value(HKEY_CURRENT_USER, kProfileKey, "IDCMD"), "2139");
}

// Each failing step answers 0 and keeps what was written before it.
TEST_F(MacroEditorTest, LtWayFailingStepKeepsWhatWasWritten) {
  // The rows show the order of the steps. Without the second chain the first pass has already
  // written the id and 2140 for 'E'. Without the "MakroEditor" key the command is not written
  // either, though its key exists, so the id comes first. Without the profile key the id alone
  // remains.
  struct Case {
    const char* name;
    bool userChain;      // the second pass's chain
    bool macroKey;       // "MakroEditor" exists
    bool profileKey;     // the profile key exists
    const char* itemId;  // after the hand-over
    const char* idcmd;
  } cases[] = {
      {"second pass without its chain", false, true, true, "EAB0000-0001", "2140"},
      {"no MakroEditor key", true, false, true, "-", "-"},
      {"no profile key", true, true, false, "EAB0000-0001", "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh folder for each case keeps the values written by one row from being read in the
    // next.
    ScopedProfileFolder fresh;
    ASSERT_TRUE(SetValue(HKEY_LOCAL_MACHINE, kProductKey, "VMLTDir", "/opt/velmorlt"));
    WriteChain(HKEY_LOCAL_MACHINE);
    if (c.userChain) WriteChain(HKEY_CURRENT_USER);
    if (c.macroKey) {
      ASSERT_TRUE(SetValue(HKEY_CURRENT_USER, kMacroEditorKey, nullptr, ""));
    }
    if (c.profileKey) {
      ASSERT_TRUE(SetValue(HKEY_CURRENT_USER, kProfileKey, nullptr, ""));
    }
    EXPECT_EQ(DbTreeView::SendToMacroEditor("EAB0000-0001"), 0);
    EXPECT_EQ(Value(HKEY_CURRENT_USER, kMacroEditorKey, "ItemID"), c.itemId);
    EXPECT_EQ(Value(HKEY_CURRENT_USER, kProfileKey, "IDCMD"), c.idcmd);
  }
  EXPECT_EQ(DbTreeView::SendToMacroEditor("EAB0000-0001"), 0) << "no host installed";
}

TEST_F(MacroEditorTest, CommandHandsOverTheCurrentItemWhenAHostIsInstalled) {
  OpenIn<CFrameWnd>();
  auto* view = static_cast<DbTreeView*>(frame_->GetActiveView());
  const int item = ItemId("ID LIKE \"VPH*\"");
  BSTR id = nullptr;
  // GetItemId names no record: it reads the one ItemId has just left current.
  ASSERT_EQ(Database().GetItemId(&id), 0);
  const std::string itemId = BstrBytes(id);
  // The string is the caller's to free, and is freed only after its bytes are copied.
  SysFreeString(id);
  ASSERT_TRUE(view->SelectItemById(item));

  bool enabled = true;
  // Stands in for a menu entry: the update handler's Enable call lands in the local flag, which
  // starts as true so that a false must come from the handler.
  struct Probe : CCmdUI {
    bool* enabled = nullptr;
    void Enable(BOOL on) override { *enabled = on != FALSE; }
  } probe;
  probe.m_nID = 32830;
  probe.enabled = &enabled;
  view->OnCmdMsg(32830, CN_UPDATE_COMMAND_UI, &probe, nullptr);
  EXPECT_FALSE(enabled) << "no host installed";

  // The same view is asked again without being reopened, so the host is looked up at the update
  // and not once at creation.
  ASSERT_TRUE(SetValue(HKEY_LOCAL_MACHINE, kProductKey, "VMLTDir", "/opt/velmorlt"));
  ASSERT_TRUE(SetValue(HKEY_CURRENT_USER, kMacroEditorKey, nullptr, ""));
  ASSERT_TRUE(SetValue(HKEY_CURRENT_USER, kProfileKey, nullptr, ""));
  WriteChain(HKEY_LOCAL_MACHINE);
  WriteChain(HKEY_CURRENT_USER);
  view->OnCmdMsg(32830, CN_UPDATE_COMMAND_UI, &probe, nullptr);
  EXPECT_TRUE(enabled);
  view->SendMessage(WM_COMMAND, 32830);
  EXPECT_EQ(Value(HKEY_CURRENT_USER, kMacroEditorKey, "ItemID"), itemId);
  EXPECT_EQ(Value(HKEY_CURRENT_USER, kProfileKey, "IDCMD"), "2142");

  // A group is no item.
  int group = 0;
  // GetParentId reads the current record, so the item is made current again first.
  Database().GoToRecord(item);
  Database().GetParentId(&group);
  // The mask drops the top bit of the parent's id before the tree is searched: 0x80000005 would
  // become 5.
  ASSERT_TRUE(view->SelectItemById(group & 0x7FFFFFFF));
  view->OnCmdMsg(32830, CN_UPDATE_COMMAND_UI, &probe, nullptr);
  EXPECT_FALSE(enabled);
}

}  // namespace
}  // namespace qor::test
