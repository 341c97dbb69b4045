// A single-document program of the framework, run as a child process (tests/program/document_program.cpp): its
// command line, File New and Open, command routing and updates through view, document, frame and application,
// accelerators, dropped files, the recent-file list across runs, and how its main window ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/profile_folder.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace qor::test {
namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

class DocumentProgramTest : public ::testing::Test {
 protected:
  DocumentProgramTest() {
    for (const char* name : {"a.note", "b.note", "c.note", "d.note", "e.note", "bad.note"}) files_.Write(name, "");
  }

  // Runs the program with the script's lines (a file of the scratch folder) and keeps its transcript.
  ProgramRun Run(const std::vector<std::string>& args, const std::string& script) {
    std::string scriptPath = scratch_.Write("run.ui", script);
    ScopedVariable scriptVariable("QOR_UI_SCRIPT", scriptPath.c_str());
    ScopedVariable transcriptVariable("QOR_UI_TRANSCRIPT", (scratch_ / "run.txt").c_str());
    ProgramRun run = RunProgram(BinDir() + "/mfc_document_program", args, scratch_);
    transcript_ = scratch_.Read("run.txt");
    return run;
  }
  std::string File(const std::string& name) const { return files_ / name; }

  ScopedProfileFolder profile_;  // the recent-file list's registry
  TempDir files_;
  TempDir scratch_;
  std::string transcript_;
};

TEST_F(DocumentProgramTest, PathOnTheCommandLineIsOpenedWithOneInitialUpdate) {
  ProgramRun run = Run({File("a.note")}, "command 32780\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.substr(0, run.out.find("item")),
            "open a.note\n"
            "initial update a.note\n"
            "command 32780\n"
            "caption a.note - Document Program\n");
  EXPECT_EQ(Count(run.out, "initial update"), 1);
}

// A file name of this host may hold what a command line quotes with: the program still opens that very file (the
// name shown is what follows the last slash or backslash).
TEST_F(DocumentProgramTest, PathWithQuotationMarksIsOpened) {
  for (const char* name : {"my \"x\".note", "\"q\"", "two  blanks \"\".note"}) {
    files_.Write(name, "");
    ProgramRun run = Run({File(name)}, "");
    EXPECT_EQ(run.exitCode, 0) << name << ": " << run.err;
    EXPECT_TRUE(Contains(run.out, "open " + std::string(name) + "\n")) << run.out;
  }
}

TEST_F(DocumentProgramTest, WithoutAPathFileNewAsksForAFile) {
  ProgramRun run = Run({}, "file " + File("b.note") + "\ncommand 32780\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Contains(run.out, "open b.note\ninitial update b.note\n")) << run.out;
  EXPECT_TRUE(Contains(run.out, "caption b.note - Document Program\n")) << run.out;
  EXPECT_TRUE(Contains(transcript_, "prompt file Open -> " + File("b.note"))) << transcript_;
}

// An empty argument names no file: alone it starts as a program without arguments does (File New asks for a file);
// before a file it leaves that file to be opened.
TEST_F(DocumentProgramTest, AnEmptyArgumentNamesNoFile) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* opened;
  };
  const Case cases[] = {
      {"alone", {""}, "b.note"},
      {"twice", {"", ""}, "b.note"},
      {"before a file", {"", File("a.note")}, "a.note"},
      {"after a file", {File("a.note"), ""}, "a.note"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // File New asks for a file only when no argument named one: the script then answers with b.note.
    const bool asks = std::string(c.opened) == "b.note";
    ProgramRun run = Run(c.args, asks ? "file " + File("b.note") + "\n" : "");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(Contains(run.out, "open " + std::string(c.opened) + "\ninitial update " + c.opened + "\n")) << run.out;
    EXPECT_EQ(Count(run.out, "open "), 1) << run.out;
    EXPECT_EQ(Contains(transcript_, "prompt file Open"), asks) << transcript_;
  }
}

TEST_F(DocumentProgramTest, StartWithoutADocumentEndsWithNonzeroStatus) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* out;
  };
  const Case cases[] = {
      {"the prompt cancelled", {}, "new document: no file chosen\ndestroy\nclose document Notes\nexit\n"},
      {"a file that does not open", {File("bad.note")}, "open bad.note\ndestroy\nclose document\nexit\n"},
  };
  // The frame made for the document goes again, and the new document with it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramRun run = Run(c.args, "");
    EXPECT_EQ(run.exitCode, 255) << run.err;
    EXPECT_EQ(run.out, c.out);
  }
}

TEST_F(DocumentProgramTest, CommandsAndUpdatesReachViewDocumentFrameAndApplication) {
  ProgramRun run = Run({File("a.note")},
                       "command 32771\ncommand 32772\ncommand 32773\ncommand 32774\ncommand 32780\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  for (const char* handled : {"command 32771\nview command\n", "command 32772\ndocument command\n",
                              "command 32773\nframe command\n", "command 32774\napplication command\n"}) {
    EXPECT_TRUE(Contains(run.out, handled)) << handled << run.out;
  }
  // Each target's update handler changed its item; the item no target handles is greyed.
  for (const char* item : {"item 32771 &View checked\n", "item 32772 &Document (updated)\n",
                           "item 32773 &Frame (updated)\n", "item 32774 &Application (updated)\n",
                           "item 32775 &Orphan greyed\n", "item 32780 &Report\n"}) {
    EXPECT_TRUE(Contains(run.out, item)) << item << run.out;
  }
}

TEST_F(DocumentProgramTest, AcceleratorTableTranslatesCtrlOAndLeavesOtherKeys) {
  ProgramRun run = Run({File("a.note")}, "key focus ctrl+o\nfile " + File("b.note") + "\nkey focus ctrl+q\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Contains(run.out, "command 57601\nopen b.note\ninitial update b.note\nview key Q\nclose\n")) << run.out;
  EXPECT_FALSE(Contains(run.out, "view key O")) << run.out;
}

TEST_F(DocumentProgramTest, DroppedFilesAreOpenedOneAfterTheOther) {
  ProgramRun run = Run({File("a.note")}, "drop self " + File("b.note") + " " + File("c.note") + "\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Contains(run.out, "open b.note\ninitial update b.note\nopen c.note\ninitial update c.note\nclose\n"))
      << run.out;

  run = Run({File("a.note"), "-nodrop"}, "drop self " + File("b.note") + "\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(Contains(run.out, "open b.note")) << run.out;
  EXPECT_TRUE(Contains(transcript_, "error drop self")) << transcript_;
}

TEST_F(DocumentProgramTest, RecentFileListKeepsTheLastFourOpensAcrossRuns) {
  for (const char* name : {"a.note", "b.note", "c.note", "d.note", "e.note", "b.note"}) {
    ASSERT_EQ(Run({File(name)}, "").exitCode, 0);
  }
  ProgramRun run = Run({File("a.note")}, "command 32780\ncommand 57618\ncommand 32780\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The first report shows the list as the earlier runs left it, this run's file first; the third entry opens.
  EXPECT_TRUE(Contains(run.out,
                       "item 57616 &1 " + File("a.note") + "\nitem 57617 &2 " + File("b.note") + "\nitem 57618 &3 " +
                           File("e.note") + "\nitem 57619 &4 " + File("d.note") + "\nitem 57665 E&xit\n"))
      << run.out;
  EXPECT_TRUE(Contains(run.out, "command 57618\nopen e.note\ninitial update e.note\n")) << run.out;
  EXPECT_TRUE(Contains(run.out, "item 57616 &1 " + File("e.note") + "\nitem 57617 &2 " + File("a.note") + "\n"))
      << run.out;
}

// A registry that cannot be written (a folder stands where its lock file is to be; reading takes no lock): the
// file still opens and this run's list shows it, the user is told that the list was not written, and the next run
// shows the list as the earlier runs left it.
TEST_F(DocumentProgramTest, RecentFileListThatCannotBeWrittenIsToldAndTheFileStillOpens) {
  for (const char* name : {"a.note", "b.note"}) ASSERT_EQ(Run({File(name)}, "").exitCode, 0);
  const std::string lock = profile_.path() + "/HKCU.lock";
  std::filesystem::remove(lock);
  ASSERT_TRUE(std::filesystem::create_directory(lock));
  ProgramRun run = Run({File("c.note")}, "messagebox OK \"recent files\"\ncommand 32780\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Contains(run.out, "open c.note\ninitial update c.note\n")) << run.out;
  EXPECT_TRUE(Contains(run.out, "item 57616 &1 " + File("c.note") + "\nitem 57617 &2 " + File("b.note") +
                                    "\nitem 57618 &3 " + File("a.note") + "\n"))
      << run.out;
  EXPECT_TRUE(Contains(transcript_,
                       "\"The list of recent files cannot be written to the settings: the next start shows it as it "
                       "was.\""))
      << transcript_;
  EXPECT_EQ(Count(transcript_, "list of recent files"), 1) << transcript_;

  ASSERT_TRUE(std::filesystem::remove(lock));
  run = Run({File("d.note")}, "command 32780\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The list the earlier runs left, without c.note, this run's file first.
  EXPECT_TRUE(Contains(run.out, "item 57616 &1 " + File("d.note") + "\nitem 57617 &2 " + File("b.note") +
                                    "\nitem 57618 &3 " + File("a.note") + "\nitem 57665 E&xit\n"))
      << run.out;
  EXPECT_FALSE(Contains(transcript_, "list of recent files")) << transcript_;
}

TEST_F(DocumentProgramTest, ClosingAllDocumentsEndsTheProgram) {
  ProgramRun run = Run({File("a.note")}, "command 32776\ncommand 32780\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "open a.note\ninitial update a.note\ncommand 32776\nclose document a.note\ndestroy\nexit\n");
}

TEST_F(DocumentProgramTest, ScriptRunningOutClosesTheFrameThroughItsCloseHandler) {
  ProgramRun run = Run({File("a.note")}, "");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "open a.note\ninitial update a.note\nclose\nclose document a.note\ndestroy\nexit\n");
}

}  // namespace
}  // namespace qor::test
