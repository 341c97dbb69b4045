// The route commands run by the host program from the sample scripts, unattended, as the main job runs them.
#include <gtest/gtest.h>

#include <string>

#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

struct ScriptCase {
  const char* command;
  const char* script;
  const char* result;  // the report's result line
  const char* shown;   // a line of the report the run must show
};

TEST(CadHostRouteCommands, EachCommandRunsItsSampleScriptToTheEnd) {
  const ScriptCase cases[] = {
      {"RouteV", "route-v", "result: 2 ", "dialog 1050 \"Air duct route\""},
      {"RouteT", "route-t", "result: 2 ", "dialog 1050 \"Heating pipe route\""},
      {"EditRouteV", "edit-route-v", "result: 1 ", "The selection holds no straight duct of an air duct route."},
      {"EditRouteT", "edit-route-t", "result: 1 ", "The selection holds no pipe of a heating route."},
  };
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.command);
    qor::test::TempDir temp;
    const std::string sample = qor::test::SourceDir() + "/samples/";
    const qor::test::ProgramRun run = qor::test::RunProgram(
        qor::test::BinDir() + "/cadhost",
        {"--profile", temp.path() + "/profile", "--script", sample + "scripts/" + c.script + ".txt",
         sample + "drawings/route-sample.dxf", "QOR_ROUTEV.crx", c.command},
        temp);
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_NE(run.out.find(c.result), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(c.shown), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("drawing: 0 added, 0 removed, 0 changed"), std::string::npos) << run.out;
  }
}

}  // namespace
