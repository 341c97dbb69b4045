// The route commands run by the host program from the sample scripts, unattended, as the main job runs them: the
// designs confirmed on the route sample, the edits on what they wrote and on the sample of a route to edit.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/ezdxf.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

struct ScriptCase {
  const char* command;
  const char* script;
  const char* drawing;  // a sample drawing, or the output of an earlier case (a name in the run's folder)
  bool sample;
  const char* result;  // the report's result line
  std::vector<std::string> shown;  // lines of the report the run must show
};

TEST(CadHostRouteCommands, EachCommandRunsItsSampleScriptAndWritesTheRoute) {
  const ScriptCase cases[] = {
      {"RouteV", "route-v", "route-sample.dxf", true, "result: 1 ",
       {"dialog 1050 \"Air duct route\"", "COLUMN_NR_SEC=1; COLUMN_TYPE=Round ducts",
        "+ INSERT 109 layer ROUTE_V QOR_DATA VPS0000-0034 _TYPE 899",
        "+ INSERT 111 layer ROUTE_V QOR_DATA VPS0000-0001 _TYPE 387",
        "+ LINE 11C layer VZT_POTRUBI QOR_DATA VPO0000-0001 _SPEED 5", "+ TEXT 11D layer 0", "- LINE 33",
        "drawing: 11 added, 2 removed, 0 changed"}},
      {"RouteT", "route-t", "route-sample.dxf", true, "result: 1 ",
       {"dialog 1050 \"Heating pipe route\"", "+ INSERT 109 layer ROUTE_T QOR_DATA TPT0000-0013 _TYPE 899",
        "+ INSERT 111 layer ROUTE_T QOR_DATA TPT0000-0013 _TYPE 899",
        "+ INSERT 119 layer ROUTE_T QOR_DATA TPT0000-0001 _TYPE 387 d 25 L 4910.00",
        "+ INSERT 121 layer ROUTE_T QOR_DATA TPT0000-0001 _TYPE 387 d 25 L 1820.00",
        "+ INSERT 129 layer ROUTE_T QOR_DATA TPT0000-0001 _TYPE 387 d 25 L 2910.00",
        "+ LINE 12C layer VZT_POTRUBI QOR_DATA VPO0000-0001",
        // a pipe on each of the three legs, two dimension texts, the three legs' axes
        "drawing: 10 added, 0 removed, 0 changed"}},
      {"RouteV", "route-v-crossing", "route-sample.dxf", true, "result: 1 ",
       {"The route has more than one inlet and more than one outlet.", "_QSEGMENT 400 _QBY 3 _OWNQ 400",
        "_QSEGMENT 900 _QBY -2", "- LINE 47", "- LWPOLYLINE 49", "drawing: 6 added, 3 removed, 0 changed"}},
      {"EditRouteV", "edit-route-v", "route-edit.dxf", true, "result: 1 ",
       {"dialog 1050 \"Air duct route\"", "_QSEGMENT 600 _QBY 3 _OWNQ 600", "- LWPOLYLINE 34", "- TEXT 36",
        "drawing: 3 added, 5 removed, 0 changed"}},
      {"EditRouteV", "edit-route-v-editor", "route-v.dxf", false, "result: 1 ",
       {"dialog 1041 \"Route editor\"", "ended 1041 1", "QOR_DATA VPS0000-0034 _TYPE 899",
        "QOR_DATA VPS0000-0001 _TYPE 387 d 200 L 1000.00",
        // all the route wrote (3 pieces, 2 axes, 6 texts) replaced: 3800 in 800 + 3 x 1000, 2300 in 2 x 1000 + 300
        "drawing: 16 added, 11 removed, 0 changed"}},
      {"EditRouteT", "edit-route-t", "route-t.dxf", false, "result: 1 ",
       {"dialog 1041 \"Route editor\"", "ended 1041 1", "QOR_DATA TPT0000-0013 _TYPE 899",
        "QOR_DATA TPT0000-0001 _TYPE 387 d 25 L 1000.00", "d 25 L 910.00",
        // all RouteT wrote (5 pipes, 2 texts, 3 axes) replaced: 4910 in five pieces, 1820 in two, 2910 in three
        "drawing: 17 added, 10 removed, 0 changed"}},
  };
  qor::test::TempDir temp;
  const std::string samples = qor::test::SourceDir() + "/samples/";
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.script);
    const std::string drawing = c.sample ? samples + "drawings/" + c.drawing : temp / c.drawing;
    const std::string written = temp / (std::string(c.script) + ".dxf");
    // Each run in a profile of its own made from the sample profile, as the main job runs it.
    const std::string profile = temp / (std::string(c.script) + "-profile");
    std::filesystem::copy(samples + "profile", profile, std::filesystem::copy_options::recursive);
    const qor::test::ProgramRun run = qor::test::RunProgram(
        qor::test::BinDir() + "/cadhost",
        {"--profile", profile, "--script",
         samples + "scripts/" + c.script + ".txt", "-o", written, drawing, "QOR_ROUTEV.crx", c.command},
        temp);
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_NE(run.out.find(c.result), std::string::npos) << run.out;
    for (const std::string& line : c.shown) EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;

    qor::test::ExpectCleanAudit(written);
  }
}

}  // namespace
