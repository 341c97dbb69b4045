// Two qorMGR processes (QOR_UI_SCRIPT): manager B has catalogue.mdb open and idle; manager A exports a product onto
// it (command 32832, the replace question answered Yes). A file another program has open is never replaced: A says
// so in the wait dialog ("Item database in use", naming the file) and waits; B's file keeps every record.
//  - B closes (its File Exit): A's wait ends by itself and the product's file replaces the catalogue.
//  - A's user cancels the wait: nothing is replaced, and B goes on with its own file (a store of B's is in it).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "peer_program_fixture.h"
#include "program_database.h"
#include "win/messages.h"

namespace qor::test {
namespace {

// The product export of the first product code (VZT-A, whose items include the straight rectangular duct) onto the
// catalogue, replacing it; then the wait, its text written into the transcript.
std::string ExportOnto(const std::string& catalogue) {
  return "command 32832\ndialog 180\nclick IDOK\nfile " + catalogue + "\nmessagebox YES\ndialog 193\ncontrols\n";
}

constexpr UINT kAppExit = 0xE141;

class FileInUseProgramTest : public PeerProgramFixture {
 protected:
  // Waits (at most `ms`) until the peer manager shows its tree: it has its database open.
  static HWND PeerTreeShown(int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (HWND tree = PeerTree(); std::chrono::steady_clock::now() < deadline; tree = PeerTree()) {
      if (tree != nullptr) return tree;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return nullptr;
  }
};

TEST_F(FileInUseProgramTest, AProductExportWaitsUntilTheOtherManagerClosesTheTarget) {
  const std::string database = Copy("items.mdb");
  const std::string catalogue = Copy("catalogue.mdb");
  // The catalogue holds what the product's file will not: a group of its own.
  {
    HeldDatabase file(catalogue);
    ASSERT_NE(file.get(), nullptr);
    ASSERT_EQ(file.get()->AddNewItem(0, kItemTableGroup), 0);
    ASSERT_EQ(file.get()->SetName("Catalogue only"), 0);
    ASSERT_EQ(file.get()->Update(kItemTableGroup), 0);
  }
  const std::vector<std::string> before = DatabaseContents(catalogue);
  std::unique_ptr<BackgroundProgram> b = Start("b", {catalogue}, "serve 120000\n");
  const HWND bTree = PeerTreeShown(30000);
  ASSERT_NE(bTree, nullptr) << b->Err();
  std::unique_ptr<BackgroundProgram> a = Start("a", {database}, ExportOnto(catalogue) + "serve 120000\n");
  ASSERT_TRUE(PeersWaiting(1, 60000)) << a->Err() << TranscriptOf("a");
  EXPECT_EQ(DatabaseContents(catalogue), before) << "nothing replaced while B has the file open";
  ::SendMessageA(::GetAncestor(bTree, GA_ROOT), WM_COMMAND, kAppExit, 0);
  EXPECT_EQ(b->Wait(60000), 0) << b->Err() << TranscriptOf("b");
  EXPECT_EQ(a->Wait(60000), 0) << a->Err() << TranscriptOf("a");
  const std::string transcript = TranscriptOf("a");
  EXPECT_NE(transcript.find("is open in another program"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find(catalogue), std::string::npos) << "the wait names the file: " << transcript;
  EXPECT_NE(transcript.find("ended 193 1"), std::string::npos) << transcript;
  const std::vector<std::string> rows = DatabaseRows(catalogue);
  EXPECT_EQ(std::count(rows.begin(), rows.end(), "group Catalogue only"), 0) << "replaced once B closed it";
  const std::vector<std::string> items = ItemRows(catalogue);
  EXPECT_TRUE(std::any_of(items.begin(), items.end(),
                          [](const std::string& row) { return row.rfind("item VPH0000-0005 ", 0) == 0; }))
      << "the product's item is there";
}

TEST_F(FileInUseProgramTest, ACancelledWaitReplacesNothingAndTheOtherManagerGoesOn) {
  const std::string database = Copy("items.mdb");
  const std::string catalogue = Copy("catalogue.mdb");
  const std::vector<std::string> before = DatabaseContents(catalogue);
  // B makes a new group once A has given up: it is in B's file, the catalogue still there.
  std::unique_ptr<BackgroundProgram> b = Start("b", {catalogue}, "select focus #0\nserve 120000\n");
  const HWND bTree = PeerTreeShown(30000);
  ASSERT_NE(bTree, nullptr) << b->Err();
  ProgramRun run = Run({database}, ExportOnto(catalogue) + "click IDCANCEL\n");
  EXPECT_EQ(run.exitCode, 0) << run.err << transcript_;
  EXPECT_TRUE(Said("is open in another program")) << transcript_;
  EXPECT_TRUE(Said("ended 193 2")) << transcript_;
  EXPECT_EQ(DatabaseContents(catalogue), before) << "nothing replaced";
  ::SendMessageA(bTree, WM_COMMAND, 32778, 0);  // B's new group, under the node selected (the root)
  ::SendMessageA(::GetAncestor(bTree, GA_ROOT), WM_COMMAND, kAppExit, 0);
  EXPECT_EQ(b->Wait(60000), 0) << b->Err() << TranscriptOf("b");
  EXPECT_EQ(DatabaseRows(catalogue).size(), DatabaseRows(Copy("fresh.mdb")).size() + 1)
      << "B's store went into the catalogue: " << TranscriptOf("b");
}

}  // namespace
}  // namespace qor::test
