// The description export as the CAD host calls it on the info sample, with the sample profile's masks.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

class DescriptionCadHostTest : public ::testing::Test {
 protected:
  DescriptionCadHostTest() {
    std::filesystem::copy(qor::test::SourceDir() + "/samples/profile", temp_ / "profile",
                          std::filesystem::copy_options::recursive);
  }
  qor::test::ProgramRun Run(std::vector<std::string> command) {
    std::vector<std::string> args = {"--profile", temp_ / "profile",
                                     qor::test::SourceDir() + "/samples/drawings/info-sample.dxf", "QOR_INFO.crx"};
    args.insert(args.end(), command.begin(), command.end());
    return qor::test::RunProgram(qor::test::BinDir() + "/cadhost", args, temp_);
  }
  qor::test::TempDir temp_;
};

TEST_F(DescriptionCadHostTest, TheHostListsTheExport) {
  qor::test::ProgramRun run =
      qor::test::RunProgram(qor::test::BinDir() + "/cadhost", {"--list", "QOR_INFO.crx"}, temp_);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("  FormatItemDesc HANDLE [MASK [WORDS...]]\n"), std::string::npos) << run.out;
}

TEST_F(DescriptionCadHostTest, ItemsAreDescribedByTheStoredMaskOrTheCallers) {
  const struct {
    const char* what;
    std::vector<std::string> command;
    const char* said;
  } rows[] = {
      // The sample's ducts carry no name: "#2-#1-#3" ends in the bare separator.
      {"a duct by the air-duct mask", {"FormatItemDesc", "3A"},
       "result: 1 (1 for an item (an INSERT or LWPOLYLINE with item data), else 0 with the text and letter "
       "untouched)\nsaid:\n  text: A1-St-\n  letter: V\n"},
      {"\"-\" for the stored mask", {"FormatItemDesc", "3C", "-"}, "said:\n  text: A2-St-\n  letter: V\n"},
      {"a route line with item data", {"FormatItemDesc", "3E"}, "said:\n  text: R1-Zn-\n  letter: V\n"},
      {"the caller's mask, its words and a key by name",
       {"FormatItemDesc", "3A", "#2 #4 #E1 &_TYPE", "first", "second"},
       "said:\n  text: A1 400x250 second 387\n  letter: V\n"},
      {"a route line without item data is no item", {"FormatItemDesc", "3F"},
       "result: 0 (1 for an item (an INSERT or LWPOLYLINE with item data), else 0 with the text and letter "
       "untouched)\nsaid:\n  text: \n  letter: (none)\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    qor::test::ProgramRun run = Run(row.command);
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_NE(run.out.find(row.said), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("drawing: 0 added, 0 removed, 0 changed\n"), std::string::npos) << run.out;
  }
}

TEST_F(DescriptionCadHostTest, AHandleTheDrawingDoesNotHoldIsRefusedBeforeTheCall) {
  qor::test::ProgramRun run = Run({"FormatItemDesc", "FFFF"});
  EXPECT_EQ(run.exitCode, 1) << run.out;
  EXPECT_EQ(run.err, "cadhost: FormatItemDesc: the drawing has no entity FFFF\n");
}

}  // namespace
