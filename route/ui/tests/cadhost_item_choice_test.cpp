// The item picker's exports run by the host program from a script, as another module calls them.
#include <gtest/gtest.h>

#include <string>

#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

// Runs the host program with the item script, the sample drawing and the route module, so a test
// adds only the export's name and its arguments. Every test has its own temporary directory and
// thus a profile of its own.
class CadHostItemChoice : public ::testing::Test {
 protected:
  qor::test::ProgramRun Run(const std::vector<std::string>& command) {
    std::vector<std::string> args = {"--profile", temp_.path() + "/profile", "--script",
                                     qor::test::SourceDir() + "/samples/scripts/choose-item.txt",
                                     qor::test::SourceDir() + "/samples/drawings/route-sample.dxf", "QOR_ROUTEV.crx"};
    args.insert(args.end(), command.begin(), command.end());
    return qor::test::RunProgram(qor::test::BinDir() + "/cadhost", args, temp_);
  }
  qor::test::TempDir temp_;
};

// Besides the chosen id, the report must list the dialog's steps in order, which shows that the id
// came through the dialog.
TEST_F(CadHostItemChoice, TheChosenItemIdIsPrinted) {
  const qor::test::ProgramRun run = Run({"selectDBItemID", "V", "VXX0000-0001", "VPH0000-0005", "VPS0000-0001"});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("result: 1 (1 when an item was chosen, else 0)\nsaid:\n  chosen: VPS0000-0001\n"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("  dialog 1039 Items\n  step select 1073 #1\n  step click IDOK\n"), std::string::npos)
      << run.out;
}

// Offers records 2 and 3 and expects 3, the last one.
TEST_F(CadHostItemChoice, TheChosenRecordIdIsPrinted) {
  const qor::test::ProgramRun run = Run({"selectDBItem", "V", "2", "3"});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("result: 1 (1 when a record was chosen, else 0)\nsaid:\n  chosen: 3\n"), std::string::npos)
      << run.out;
}

// A letter without any record id must end with exit code 2 and the expected arguments on the error
// stream.
TEST_F(CadHostItemChoice, WithoutWhatToOfferTheRunIsRefused) {
  const qor::test::ProgramRun run = Run({"selectDBItem", "V"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("selectDBItem takes LETTER RECORD-ID..."), std::string::npos) << run.err;
}

}  // namespace
