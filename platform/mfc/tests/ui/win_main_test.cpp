// The executable's start-up, run as a child process: its names and command line, a failed InitInstance, a
// script from QOR_UI_SCRIPT with its transcript in QOR_UI_TRANSCRIPT, and the main window closed when the
// script runs out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/profile_folder.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace qor::test {
namespace {

// Starts a small MFC program as a child process and judges it from outside, by its exit code, its
// output, its error text and its transcript file. Each test sets QOR_UI_SCRIPT before it calls
// Run, because a child process takes its environment over when it starts. The script and the
// transcript live in the fixture's scratch folder.
class StartupTest : public ::testing::Test {
 protected:
  ProgramRun Run(const std::vector<std::string>& args) {
    return RunProgram(BinDir() + "/mfc_startup_program", args, scratch_);
  }
  TempDir scratch_;
};

TEST_F(StartupTest, ScriptRunsOutWithTheMainWindowOpenAndTheWindowIsClosed) {
  // The second command is written in hexadecimal on purpose: the program reports 0x8001 as 32769,
  // while the transcript repeats the step as the script spells it.
  std::string script = scratch_.Write("run.ui", "command 57601\ncommand 0x8001\n");
  std::string transcript = scratch_ / "run.txt";
  ScopedVariable scriptVariable("QOR_UI_SCRIPT", script.c_str());
  ScopedVariable transcriptVariable("QOR_UI_TRANSCRIPT", transcript.c_str());
  // The first argument holds a blank, so the command line the program sees must have it in quotes;
  // "/r" stays bare.
  ProgramRun run = Run({"C:\\DWG\\My items.mdb", "/r"});
  EXPECT_EQ(run.exitCode, 3) << run.err;
  EXPECT_EQ(run.out,
            "init mfc_startup_program\n"
            "command line \"C:\\DWG\\My items.mdb\" /r\n"
            "command 57601\n"
            "command 32769\n"
            "close\n"
            "destroy\n"
            "exit without a main window\n");
  EXPECT_EQ(scratch_.Read("run.txt"),
            "step command 57601\nstep command 0x8001\nmain loop ended: nothing left to do\n");
}

TEST_F(StartupTest, FailedStartEndsWithNonzeroStatus) {
  ScopedVariable scriptVariable("QOR_UI_SCRIPT", nullptr);
  ProgramRun run = Run({"fail"});
  EXPECT_EQ(run.exitCode, 255);
  EXPECT_EQ(run.out, "init mfc_startup_program\ncommand line fail\nexit without a main window\n");
}

TEST_F(StartupTest, BrokenScriptStopsTheProgramBeforeItStarts) {
  // The first step is valid and the second is not. Empty output then shows that the whole script
  // is read before the program's init line and before any step runs.
  std::string script = scratch_.Write("broken.ui", "command 1\nfrobnicate\n");
  ScopedVariable scriptVariable("QOR_UI_SCRIPT", script.c_str());
  ProgramRun run = Run({});
  EXPECT_EQ(run.exitCode, 255);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("line 2"), std::string::npos) << run.err;

  ScopedVariable missing("QOR_UI_SCRIPT", (scratch_ / "none.ui").c_str());
  run = Run({});
  EXPECT_EQ(run.exitCode, 255);
  EXPECT_NE(run.err.find("cannot read"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace qor::test
