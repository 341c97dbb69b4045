// The route dialog's OK stays greyed while an open end of the route has no flow: a script that clicks it there did
// nothing a person could do, so the run says so through the host program (the step failed, with why), cancels the
// dialog, writes nothing and saves nothing, ending with the status of a script not followed; the same click once the
// open end has its flow confirms the route and the drawing is saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

// cadhost's status for a run whose script was not followed (platform/host/README.md).
constexpr int kScriptNotFollowed = 3;

// RouteV on the route sample's L (lines 33 and 34, no source entities), with the dialog steps given; the saved
// drawing's path in `written`.
qor::test::ProgramRun RouteV(const qor::test::TempDir& temp, const std::string& name, const std::string& steps,
                             std::string* written) {
  const std::string samples = qor::test::SourceDir() + "/samples/";
  const std::string profile = temp / (name + "-profile");
  std::filesystem::copy(samples + "profile", profile, std::filesystem::copy_options::recursive);
  *written = temp / (name + ".dxf");
  const std::string script = temp.Write(name + ".txt", "pick handles 33 34\npick none\ndialog 1050\n" + steps);
  return qor::test::RunProgram(qor::test::BinDir() + "/cadhost",
                               {"--profile", profile, "--script", script, "-o", *written,
                                samples + "drawings/route-sample.dxf", "QOR_ROUTEV.crx", "RouteV"},
                               temp);
}

TEST(CadHostRouteGreyedOk, ClickingTheGreyedOkFailsTheRunWithTheReasonAndSavesNothing) {
  qor::test::TempDir temp;
  std::string written;
  // Line 5 of the script: the click on OK while the open end of section 1 has no flow.
  const qor::test::ProgramRun run = RouteV(temp, "no-flow", "controls\nclick IDOK\n", &written);
  EXPECT_EQ(run.exitCode, kScriptNotFollowed) << run.err << run.out;
  EXPECT_NE(run.out.find("  control 1 BUTTON OK disabled\n"), std::string::npos) << "no flow at the open end yet\n"
                                                                                << run.out;
  EXPECT_NE(run.out.find("  error click IDOK: the control is disabled\n  cancel 1050\n  ended 1050 2\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("failed steps:\n  line 5: click IDOK: the control is disabled\n"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("drawing: 0 added, 0 removed, 0 changed\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("not saved: the script was not followed\n"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("\nsaved: "), std::string::npos) << run.out;
  EXPECT_FALSE(std::filesystem::exists(written));
  EXPECT_NE(run.err.find("the script was not followed"), std::string::npos) << run.err;
}

TEST(CadHostRouteGreyedOk, TheSameClickOnceTheOpenEndHasItsFlowConfirmsTheRoute) {
  qor::test::TempDir temp;
  std::string written;
  // Section 1 picked in the preview, its open end given an own flow of 500 m3/h, as the sample script does; both
  // sections lit (Select all) take round ducts, a type each must have before OK.
  const qor::test::ProgramRun run = RouteV(
      temp, "flow",
      "pickname 1020 1\nselect 1129 #3\nfocus 1173\nset 1173 500\nfocus 1129\nclick 1037\nselect 1113 #1\nclick IDOK\n",
      &written);
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_EQ(run.out.find("failed steps:"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("ended 1050 1\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("_QSEGMENT 500 _QBY 3 _OWNQ 500"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\nsaved: " + written), std::string::npos) << run.out;
  EXPECT_TRUE(std::filesystem::exists(written));
}

}  // namespace
