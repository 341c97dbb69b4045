// qorMGR against a database file another program is writing to (QOR_UI_SCRIPT): the file is told as in use, never
// as damaged; the manager waits for it with a way to cancel, and opens the file or stores the edit once it is free.
//  - Opening: the other program holds the file for six seconds (as a peer's long import does, its lock taken for
//    reading too): the manager waits in the wait dialog and opens the file read and write after; Cancel ends the
//    start with the reason on the standard error.
//  - Storing the item property frame: the other program holds the file for writing, or reads it (so that the
//    store's commit waits for it): the store waits, and is made once the other program lets go; Cancel keeps the
//    edit in the frame (Escape then drops it).
//  - A copy's source the other program wants part way (at the copy's first question) is held out until the copy
//    is done: one state of it is copied.
#include <gtest/gtest.h>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bstr_text.h"
#include "peer_program_fixture.h"
#include "program_database.h"

namespace qor::test {
namespace {

constexpr char kWaitShown[] = "dialog 193 \"Item database in use\"";
// How long the other program holds the file: longer than the manager's old wait of about 4.7 seconds before it
// said the file was damaged.
constexpr auto kHeld = std::chrono::seconds(6);

// The straight rectangular duct renamed on the index page of the item property frame and stored with Enter (the
// question answered).
constexpr char kRenameAndStore[] =
    "select focus #0\nkey focus RIGHT\nselect focus \"Duct types\"\nkey focus RIGHT\n"
    "select focus \"Rectangular ducts\"\nkey focus RIGHT\nselect focus \"Straight duct, rectangular\"\n"
    "command 32781\nwindow \"caption:Item properties: item\"\nselect 0x3020 Index\n"
    "set 1004 \"Straight duct, galvanised\"\nkey 1004 ENTER\nmessagebox YES\n";

std::string NameOfTheDuct(const std::string& path) {
  HeldDatabase file(path);
  if (file.get() == nullptr || file.get()->GoToItemById("VPH0000-0005") != 0) return "(not read)";
  BSTR name = nullptr;
  file.get()->GetName(&name);
  return manager::TakeBstr(name);
}

class BusyFileProgramTest : public PeerProgramFixture {
 protected:
  // Waits (real time, at most `ms`) until a peer asks the copy's question: the conflict dialog (template 170) is a
  // top-level window of six controls (its icon, its text and four buttons) beside the finished main window (the one
  // holding the tree). The main window being made passes through six on its way to more, so a window of six is
  // the question only once another holds the tree.
  static bool PeerAsks(int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < deadline) {
      const HWND tree = PeerTree();
      const HWND mainWindow = tree != nullptr ? ::GetAncestor(tree, GA_ROOT) : nullptr;
      for (HWND top : PeerTopWindows()) {
        if (mainWindow != nullptr && top != mainWindow && Descendants(top).size() == 6) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
};

// The wait, then the open once the file is free: read and write (the caption has no " (read only)"), and no word of
// a file that did not open.
TEST_F(BusyFileProgramTest, AFileAnotherProgramWritesIsWaitedForAndOpenedOnceFree) {
  const std::string database = Copy("ducts.mdb");
  ExclusiveWriter writer(database);
  ASSERT_TRUE(writer.held());
  const auto start = std::chrono::steady_clock::now();
  std::unique_ptr<BackgroundProgram> manager =
      Start("a", {database}, "dialog 193\nserve 60000\nwindow \"caption:ducts.mdb - Item Database Manager\"\n");
  ASSERT_TRUE(PeersWaiting(1, 30000)) << manager->Err();
  std::this_thread::sleep_until(start + kHeld);
  writer.Let();
  EXPECT_EQ(manager->Wait(60000), 0) << manager->Err() << TranscriptOf("a");
  const std::string transcript = TranscriptOf("a");
  EXPECT_NE(transcript.find(kWaitShown), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("ended 193 1"), std::string::npos) << transcript;
  EXPECT_EQ(transcript.find("could not be opened"), std::string::npos) << transcript;
  EXPECT_EQ(transcript.find("error "), std::string::npos) << transcript;
}

// Cancel: the start ends (status 1) with the reason, and no message calls the file damaged.
TEST_F(BusyFileProgramTest, CancellingTheWaitForAFileEndsTheStartWithTheReason) {
  const std::string database = Copy("ducts.mdb");
  ExclusiveWriter writer(database);
  ASSERT_TRUE(writer.held());
  ProgramRun run = Run({database}, "dialog 193\nclick IDCANCEL\n");
  EXPECT_EQ(run.exitCode, 1) << run.err << transcript_;
  EXPECT_NE(run.err.find(database + ": another program is writing to it (the wait for it was cancelled)"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find("damaged"), std::string::npos) << run.err;
  EXPECT_TRUE(Said(kWaitShown)) << transcript_;
  EXPECT_FALSE(Said("could not be opened")) << transcript_;
}

// The store waits while another program holds the file, and is made once it lets go: no refusal. Held for writing,
// the store's first write waits for it; read, the store's commit does: the store is taken back whole (its rollback
// ends it though the reader holds the file) and tried again in the wait, which ends by itself once the file is free.
TEST_F(BusyFileProgramTest, AStoreWaitsForTheFileAndIsMadeOnceFree) {
  struct Row {
    const char* name;
    std::function<std::function<void()>(const std::string&)> hold;  // holds the file; answers how to let it go
  };
  const Row rows[] = {
      {"held for writing",
       [](const std::string& path) {
         auto writer = std::make_shared<HeldDatabase>(path);
         EXPECT_TRUE(writer->Hold());
         return std::function<void()>([writer] { writer->Let(); });
       }},
      {"read",
       [](const std::string& path) {
         auto reader = std::make_shared<Reader>(path);
         EXPECT_TRUE(reader->held());
         return std::function<void()>([reader] { reader->Let(); });
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string database = Copy("ducts.mdb");
    const std::function<void()> let = row.hold(database);
    std::unique_ptr<BackgroundProgram> manager =
        Start("a", {database}, std::string(kRenameAndStore) + "dialog 193\nserve 60000\n");
    ASSERT_TRUE(PeersWaiting(1, 60000)) << manager->Err();
    EXPECT_EQ(NameOfTheDuct(database), "Straight duct, rectangular") << "nothing stored while the file is held";
    let();
    EXPECT_EQ(manager->Wait(60000), 0) << manager->Err() << TranscriptOf("a");
    const std::string transcript = TranscriptOf("a");
    EXPECT_NE(transcript.find("ended 193 1"), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("were not stored"), std::string::npos) << transcript;
    EXPECT_EQ(NameOfTheDuct(database), "Straight duct, galvanised");
  }
}

// Cancel: nothing is stored and nothing is said against the edit; it stays in the frame, which Escape then drops
// without a question.
TEST_F(BusyFileProgramTest, CancellingTheWaitKeepsTheEditInTheFrame) {
  const std::string database = Copy("ducts.mdb");
  const std::vector<std::string> before = DatabaseRows(database);
  HeldDatabase other(database);
  ASSERT_TRUE(other.Hold());
  ProgramRun run = Run({database}, std::string(kRenameAndStore) +
                                       "dialog 193\nclick IDCANCEL\n"
                                       "window \"caption:Item properties: item\"\nkey 1004 END\nkey 1004 ESC\n");
  other.Let();
  EXPECT_EQ(run.exitCode, 0) << run.err << transcript_;
  EXPECT_TRUE(Said("ended 193 2")) << transcript_;
  EXPECT_FALSE(Said("were not stored")) << transcript_;
  EXPECT_EQ(transcript_.find("Store the changes?", transcript_.find("step key 1004 ESC")), std::string::npos)
      << "Escape dropped the edit: " << transcript_;
  EXPECT_EQ(DatabaseRows(database), before);
}

// A copy's source another program wants for writing at the copy's first question (a group of the same name: merge
// into it?): it is held out until the copy is done, which copies one state of the source, ends well (No to all at
// the items' question: nothing replaced) and says nothing of a failure; once the copy is done the other program
// takes the file.
TEST_F(BusyFileProgramTest, ACopysSourceIsNotTakenPartWay) {
  struct Row {
    const char* name;
    std::string steps;  // up to the copy's first question
    bool import;        // the source is the other file (else the open database)
  };
  const Row rows[] = {
      {"a branch export, its source the open database",
       "select focus #0\nkey focus RIGHT\nselect focus \"Duct types\"\ncommand 32807\nfile $other\n", false},
      {"an import, its source the other file", "command 32831\nfile $other\n", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string database = Copy("items.mdb");
    const std::string other = Copy("other.mdb");
    const std::string& source = row.import ? other : database;
    const std::string& changed = row.import ? database : other;
    const std::vector<std::string> before = DatabaseContents(changed);
    std::string steps = row.steps;
    steps.replace(steps.find("$other"), 6, other);
    std::unique_ptr<BackgroundProgram> manager =
        Start("a", {database}, steps + "dialog 170\nserve 5000\nclick 1084\ndialog 170\nclick 1086\n");
    ASSERT_TRUE(PeerAsks(60000)) << manager->Err() << TranscriptOf("a");
    std::unique_ptr<ExclusiveWriter> holder;
    for (int attempt = 0; attempt < 20 && (holder == nullptr || !holder->held()); ++attempt) {
      if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      holder = std::make_unique<ExclusiveWriter>(source);
    }
    EXPECT_FALSE(holder->held()) << "the source was taken in the middle of the copy";
    holder.reset();
    EXPECT_EQ(manager->Wait(60000), 0) << manager->Err() << TranscriptOf("a");
    const std::string transcript = TranscriptOf("a");
    EXPECT_EQ(transcript.find("failed"), std::string::npos) << transcript;
    EXPECT_EQ(DatabaseContents(changed), before) << "nothing replaced";
    EXPECT_TRUE(ExclusiveWriter(source).held()) << "taken once the copy is done";
  }
}

}  // namespace
}  // namespace qor::test
