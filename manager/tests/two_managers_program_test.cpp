// Two qorMGR processes on one database, each driven by its script (QOR_UI_SCRIPT): B shows "Straight duct,
// rectangular" in its item property frame and edits it there; meanwhile A renames the item and stores, or imports a
// copy of the database that replaces the item; then B stores (the tree's 32784, as before another database is
// opened, the store question answered Yes). What B did not change keeps A's value; what both changed is refused in
// B, which is told, stores nothing and keeps its edit in the frame. Nothing A stored is lost, and no edit of B's is
// lost without a word.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bstr_text.h"
#include "peer_program_fixture.h"
#include "program_database.h"
#include "win/messages.h"
#include "win/window.h"

namespace qor::test {
namespace {

constexpr char kItem[] = "VPH0000-0005";  // "Straight duct, rectangular"
constexpr std::uint32_t kFlag3 = 1u << 26;  // box 1029 of the other page
constexpr UINT kCloseEdits = 32784;         // the tree stores the frame's edits and hides it

// The straight rectangular duct selected in the tree by its path, its property frame opened on the index page.
constexpr char kOpenTheItem[] =
    "select focus #0\nkey focus RIGHT\nselect focus \"Duct types\"\nkey focus RIGHT\n"
    "select focus \"Rectangular ducts\"\nkey focus RIGHT\nselect focus \"Straight duct, rectangular\"\n"
    "command 32781\nwindow \"caption:Item properties: item\"\nselect 0x3020 Index\n";

struct StoredItem {
  std::string name;
  std::string comment;
  std::uint32_t flags = 0;
};

StoredItem ReadItem(const std::string& path) {
  StoredItem item;
  HeldDatabase file(path);
  if (file.get() == nullptr || file.get()->GoToItemById(kItem) != 0) return item;
  BSTR name = nullptr, comment = nullptr;
  int flags = 0;
  file.get()->GetName(&name);
  file.get()->GetComment(&comment);
  file.get()->GetFlags(&flags);
  item.name = manager::TakeBstr(name);
  item.comment = manager::TakeBstr(comment);
  item.flags = static_cast<std::uint32_t>(flags);
  return item;
}

class TwoManagersProgramTest : public PeerProgramFixture {
 protected:
  // Waits (at most `ms`) until the peer shows its item property frame: a top-level window beside its main window
  // that holds the sheet's pages and controls (a tooltip holds nothing).
  static bool PeerFrameShown(HWND mainWindow, int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < deadline) {
      for (HWND top : PeerTopWindows()) {
        if (top != mainWindow && Descendants(top).size() >= 10) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // The peer's tree once it shows its property frame (at most half a minute each); null when it does not.
  static HWND PeerTreeWithFrameShown() {
    HWND tree = nullptr;
    for (int attempt = 0; attempt < 600 && tree == nullptr; ++attempt) {
      tree = PeerTree();
      if (tree == nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return tree != nullptr && PeerFrameShown(::GetAncestor(tree, GA_ROOT), 30000) ? tree : nullptr;
  }
};

TEST_F(TwoManagersProgramTest, AStoreKeepsWhatTheOtherManagerStored) {
  struct Row {
    const char* name;
    const char* bEdits;    // B's steps on its frame, before it waits
    const char* bAnswers;  // B's answers when it stores
    const char* name_;     // the item's name afterwards
    const char* comment;   // its comment afterwards; null: as before
    std::uint32_t flag3;   // its flag 3 afterwards
    const char* told;      // what B was told; null: nothing
  };
  const char* renamed = "Straight duct, rectangular, galvanised";  // A's name
  const Row rows[] = {
      {"B changes only the comment: both changes kept", "select 0x3020 Comment\nset 1017 \"Sheet 0.8 mm\"\n", "messagebox YES\n", renamed,
       "Sheet 0.8 mm", 0, nullptr},
      {"B checks a flag: both changes kept", "select 0x3020 Other\ncheck 1029\n", "messagebox YES\n", renamed, nullptr, kFlag3, nullptr},
      {"B renames it too: B is told and stores nothing",
       "set 1004 \"Straight duct, stainless\"\nselect 0x3020 Comment\nset 1017 \"Sheet 0.8 mm\"\n",
       // (told, B keeps its edits in the frame: asked again at the close, it drops them)
       "messagebox YES\nmessagebox OK \"another program stored this record\"\nmessagebox NO\n", renamed, nullptr, 0,
       // (the transcript quotes the text as scripts do: its quotation marks escaped)
       "another program stored this record since it was shown here, with other values on the page \\\"Index\\\""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row's two managers in a profile of their own: the property frame a run left open would open by itself at
    // the next start, and the script's Properties would then hide it.
    ScopedProfileFolder rowProfile;
    const std::string database = Copy("ducts.mdb");
    const StoredItem before = ReadItem(database);
    ASSERT_EQ(before.name, "Straight duct, rectangular");
    ASSERT_EQ(before.flags & kFlag3, 0u);

    // B: the frame loaded and edited; it waits for A (at most a minute) and stores when told.
    std::unique_ptr<BackgroundProgram> started =
        Start("b", {database}, std::string(kOpenTheItem) + row.bEdits + "serve 60000\n" + row.bAnswers);
    BackgroundProgram& b = *started;
    const HWND tree = PeerTreeWithFrameShown();
    ASSERT_NE(tree, nullptr) << b.Err();
    const HWND bMain = ::GetAncestor(tree, GA_ROOT);

    // A: renames the item and stores it while B holds it open.
    ProgramRun a = Run({database}, std::string(kOpenTheItem) + "set 1004 \"" + renamed +
                                       "\"\nkey 1004 ENTER\nmessagebox YES\n");
    EXPECT_EQ(a.exitCode, 0) << a.err << transcript_;
    ASSERT_EQ(ReadItem(database).name, renamed) << "A stored its name";

    // B stores its edits (sent: answered once B has stored them and its message boxes are answered), then closes.
    ::SendMessageA(tree, WM_COMMAND, kCloseEdits, 0);
    ASSERT_TRUE(::PostMessageA(bMain, WM_CLOSE, 0, 0));
    EXPECT_EQ(b.Wait(60000), 0) << b.Err();
    const std::string bSaw = TranscriptOf("b");
    EXPECT_NE(bSaw.find("step serve 60000"), std::string::npos) << bSaw;
    if (row.told != nullptr) {
      EXPECT_NE(bSaw.find(row.told), std::string::npos) << bSaw;
    } else {
      EXPECT_EQ(bSaw.find("were not stored"), std::string::npos) << bSaw;
    }

    const StoredItem after = ReadItem(database);
    EXPECT_EQ(after.name, row.name_);
    EXPECT_EQ(after.comment, row.comment != nullptr ? row.comment : before.comment);
    EXPECT_EQ(after.flags & kFlag3, row.flag3);
  }
}

// A imports a copy of the database in which the item has another name, or another comment too, and replaces the
// item with it while B has the item in its frame with a comment edit: B's edit is stored when the import left the
// comment as B found it; otherwise B is told at its store and keeps the edit in the frame (its frame is not
// hidden), until it drops it when asked again at its close.
TEST_F(TwoManagersProgramTest, AnImportThatReplacesTheRecordTakesNoEditOfTheFrameWithoutAWord) {
  struct Row {
    const char* name;
    const char* importedComment;  // the copy's comment of the item; null: as it was
    const char* bAnswers;
    const char* comment;  // the item's comment afterwards
  };
  const char* edited = "Sheet 0.8 mm";
  const Row rows[] = {
      {"the import left the comment: B's edit is stored", nullptr, "messagebox YES\n", edited},
      {"the import brought another comment: B is told and keeps its edit", "Sheet 1.0 mm",
       "messagebox YES\nmessagebox OK \"another program stored this record\"\nmessagebox NO\n", "Sheet 1.0 mm"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string database = Copy("ducts.mdb");
    const std::string source = Copy("source.mdb");
    {
      HeldDatabase copy(source);
      ItemRecordset* db = copy.get();
      ASSERT_NE(db, nullptr);
      ASSERT_EQ(db->GoToItemById(kItem), 0);
      ASSERT_EQ(db->Edit(kItemTableItem), 0);
      ASSERT_EQ(db->SetName("Straight duct, imported"), 0);
      if (row.importedComment != nullptr) {
        ASSERT_EQ(db->SetComment(row.importedComment), 0);
      }
      ASSERT_EQ(db->Update(kItemTableItem), 0);
    }
    std::unique_ptr<BackgroundProgram> started =
        Start("b", {database},
              std::string(kOpenTheItem) + "select 0x3020 Comment\nset 1017 \"" + edited + "\"\nserve 60000\n" +
                  row.bAnswers);
    BackgroundProgram& b = *started;
    const HWND tree = PeerTreeWithFrameShown();
    ASSERT_NE(tree, nullptr) << b.Err();
    const HWND bMain = ::GetAncestor(tree, GA_ROOT);

    // A: the copy imported, every group merged and every item replaced.
    ProgramRun a =
        Run({database}, "command 32831\nfile " + source + "\ndialog 170\nclick 1084\ndialog 170\nclick 1084\n");
    EXPECT_EQ(a.exitCode, 0) << a.err << transcript_;
    ASSERT_EQ(ReadItem(database).name, "Straight duct, imported") << transcript_;

    ::SendMessageA(tree, WM_COMMAND, kCloseEdits, 0);
    ASSERT_TRUE(::PostMessageA(bMain, WM_CLOSE, 0, 0));
    EXPECT_EQ(b.Wait(60000), 0) << b.Err() << TranscriptOf("b");
    EXPECT_EQ(ReadItem(database).comment, row.comment) << TranscriptOf("b");
  }
}

}  // namespace
}  // namespace qor::test
