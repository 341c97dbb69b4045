// The table command as a user runs it: cadhost loads the sample drawing, runs the loader's TABS_QOR_V, which
// reaches the building-services table module with the evaluation library loaded; the items of the drawing are
// evaluated and written as text into the profile's DAT folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

class CadHostTableCommand : public ::testing::Test {
 protected:
  // Runs cadhost with the arguments; its exit code, its standard output in out_.
  int CadHost(const std::vector<std::string>& args) {
    qor::test::ProgramRun run = qor::test::RunProgram(qor::test::BinDir() + "/cadhost", args, temp_);
    out_ = run.out + run.err;
    return run.exitCode;
  }
  static std::string Sample() { return qor::test::SourceDir() + "/samples/drawings/route-sample.dxf"; }
  static std::string SampleScript() { return qor::test::SourceDir() + "/samples/scripts/evaluate-items.txt"; }

  qor::test::TempDir temp_;
  std::string out_;
};

TEST_F(CadHostTableCommand, SampleDrawingItemsAreExportedAsText) {
  ASSERT_EQ(CadHost({"--profile", temp_ / "profile", "--script", SampleScript(), Sample(),
                     "QvItemsEvaluateLoader.crx", "TABS_QOR_V"}),
            0)
      << out_;
  const std::string exported = temp_ / "profile/DAT/Evaluation.txt";
  // One line per event: the line break of the notice is shown as \n.
  EXPECT_NE(out_.find("  messagebox Evaluation \"The evaluation was written to:\\n" + exported + "\" [OK] information "
                      "default=OK -> OK\n"),
            std::string::npos)
      << out_;
  EXPECT_NE(out_.find("result: 0 (always 0: table commands tell the host nothing; their messages say what happened)\n"),
            std::string::npos)
      << out_;
  EXPECT_EQ(out_.find("unused steps"), std::string::npos) << out_;
  EXPECT_NE(out_.find("drawing: 0 added, 0 removed, 0 changed"), std::string::npos) << out_;
  EXPECT_EQ(temp_.Read(exported),
            "Items of the drawing\r\n"
            "ID\t_TYPE\t_SPEED\r\n"
            "VPH0000-0006\t387\t4,5\r\n"
            "VPK0100-0001\t12\t\r\n");
}

TEST_F(CadHostTableCommand, CancelledPickExportsNothing) {
  ASSERT_EQ(CadHost({"--profile", temp_ / "profile", Sample(), "QvItemsEvaluateLoader.crx", "TABS_QOR_V"}), 0)
      << out_;
  EXPECT_EQ(temp_.Read(temp_ / "profile/DAT/Evaluation.txt"), "");
  EXPECT_EQ(out_.find("messagebox"), std::string::npos) << out_;
}

}  // namespace
