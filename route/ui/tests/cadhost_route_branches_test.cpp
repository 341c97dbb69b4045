// RouteV on a generated main line with branches, end to end through the host program: every branch's terminal is
// given its own flow in the preview and on the air page, then the dialog is confirmed. Read back from the host's
// report of what was written: main piece k carries the flows of the k branches upstream of it (k x the flow), each
// branch its own flow. The route's size makes each flow change reach many labels, which the preview draws only when
// its picture is looked at; the sums must come out the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/route_branches_drawing.h"
#include "support/temp_dir.h"

namespace {

struct BranchesCase {
  const char* name;
  int branches;
  int flow;  // m3/h, each branch's own
};

// The _QSEGMENT of every line the run wrote, in the order the host reports them (the route's sections in order).
std::vector<std::string> WrittenFlows(const std::string& report) {
  std::vector<std::string> flows;
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("  + LINE ", 0) != 0) continue;
    const std::size_t key = line.find(" _QSEGMENT ");
    if (key == std::string::npos) continue;
    const std::size_t from = key + 11;
    flows.push_back(line.substr(from, line.find(' ', from) - from));
  }
  return flows;
}

class RouteBranchesFlows : public ::testing::TestWithParam<BranchesCase> {};

TEST_P(RouteBranchesFlows, EveryMainPieceCarriesTheFlowsOfTheBranchesBeforeIt) {
  const BranchesCase& c = GetParam();
  qor::test::TempDir temp;
  const std::string drawing = temp / "route.dxf";
  std::ofstream(drawing, std::ios::binary) << qor::test::RouteBranchesDrawing(c.branches);
  const std::string script = temp / "flows.txt";
  std::ofstream(script, std::ios::binary) << qor::test::RouteBranchesFlows(c.branches, c.flow);
  const std::string profile = temp / "profile";
  std::filesystem::copy(qor::test::SourceDir() + "/samples/profile", profile,
                        std::filesystem::copy_options::recursive);
  const qor::test::ProgramRun run = qor::test::RunProgram(
      qor::test::BinDir() + "/cadhost",
      {"--profile", profile, "--script", script, "-o", temp / "out.dxf", drawing, "QOR_ROUTEV.crx", "RouteV"}, temp);
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  ASSERT_NE(run.out.find("result: 1 "), std::string::npos) << "OK took the route\n" << run.out;

  std::vector<std::string> expected;
  for (int k = 1; k <= c.branches; ++k) expected.push_back(std::to_string(k * c.flow));
  for (int k = 1; k <= c.branches; ++k) expected.push_back(std::to_string(c.flow));
  EXPECT_EQ(WrittenFlows(run.out), expected) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Route, RouteBranchesFlows,
                         ::testing::Values(BranchesCase{"OneBranch", 1, 100}, BranchesCase{"ThreeBranches", 3, 250},
                                           BranchesCase{"TwentyBranches", 20, 40}),
                         [](const ::testing::TestParamInfo<BranchesCase>& info) { return info.param.name; });

}  // namespace
