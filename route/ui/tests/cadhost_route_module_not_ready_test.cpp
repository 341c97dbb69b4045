// The route module installed without its resource library, or with a file of that name that holds none of its
// texts: it cannot show a dialog or a message, so each of its commands says so on the host's command line, in
// English, and ends at once with its failure, having asked nothing and changed nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/programs_without.h"
#include "support/temp_dir.h"

namespace {

struct CommandRow {
  std::vector<std::string> call;  // the command and its arguments
  const char* result;             // the failure it answers
};

TEST(CadHostRouteModuleNotReady, EachCommandSaysWhyOnTheCommandLineAndDoesNothing) {
  qor::test::TempDir temp;
  const std::string samples = qor::test::SourceDir() + "/samples/";
  std::filesystem::copy(samples + "profile", temp / "profile", std::filesystem::copy_options::recursive);
  // The route's two lines are offered to a selection that is never asked for: the script's steps stay unused.
  const std::string script = temp.Write("pick.txt", "pick handles 33 34\npick none\n");
  const CommandRow commands[] = {
      {{"RouteV"}, "result: -1 "},
      {{"RouteT"}, "result: -1 "},
      {{"EditRouteV"}, "result: -1 "},
      {{"EditRouteT"}, "result: -1 "},
      {{"selectDBItem", "V", "1"}, "result: 0 "},
      {{"selectDBItemID", "V", "VPH0000-0005", "VPS0000-0001"}, "result: 0 "},
  };
  // Missing; and another module's resource library under its name (a library, but without the route's texts).
  const std::string installations[] = {qor::test::ProgramsWithout(temp, "QOR_ROUTEV.vmr"),
                                       qor::test::ProgramsWithout(temp, "QOR_ROUTEV.vmr", "Wizard.vmr")};
  for (const std::string& programs : installations) {
    for (const CommandRow& row : commands) {
      SCOPED_TRACE(programs + " " + row.call[0]);
      std::vector<std::string> args = {"--profile", temp / "profile", "--script", script, "--lenient",
                                       samples + "drawings/route-sample.dxf", "QOR_ROUTEV.crx"};
      args.insert(args.end(), row.call.begin(), row.call.end());
      const qor::test::ProgramRun run = qor::test::RunProgram(programs + "/cadhost", args, temp);
      ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
      EXPECT_NE(run.out.find(row.result), std::string::npos) << run.out;
      EXPECT_NE(run.out.find("host:\n  prompt: The route module QOR_ROUTEV cannot run its commands: its resource "
                             "library QOR_ROUTEV.VMR with its texts is not found in " +
                             programs + "/.\n"),
                std::string::npos)
          << run.out;
      EXPECT_EQ(run.out.find("select:"), std::string::npos) << "nothing is asked for\n" << run.out;
      EXPECT_EQ(run.out.find("messagebox"), std::string::npos) << run.out;
      EXPECT_NE(run.out.find("drawing: 0 added, 0 removed, 0 changed"), std::string::npos) << run.out;
    }
  }
}

}  // namespace
