// The route commands remove the route's old axes from the drawing: whatever pointed at them (a group, their
// extension dictionaries, an associative hatch, a leader, extended data, a dictionary entry, the draw order, a
// viewport's clip) names no record the saved drawing lacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/entity_pointers.h"
#include "support/ezdxf.h"
#include "support/program_run.h"
#include "support/raw_drawing.h"
#include "support/temp_dir.h"

namespace {

struct RemovingCommand {
  const char* command;
  const char* drawing;  // of the samples
  const char* script;   // of the samples
  std::vector<std::string> removed;
  // The command and script that first write the route onto the sample drawing, where the command edits a route a
  // command wrote ("" where it runs on the sample itself).
  const char* writtenBy = "";
  const char* writingScript = "";
};

class CadHostRouteRemovedEntities : public testing::TestWithParam<RemovingCommand> {};

TEST_P(CadHostRouteRemovedEntities, NothingPointsAtTheRemovedAxes) {
  const RemovingCommand& row = GetParam();
  qor::test::TempDir temp;
  const std::string samples = qor::test::SourceDir() + "/samples/";
  std::filesystem::copy(samples + "profile", temp / "profile", std::filesystem::copy_options::recursive);
  std::string drawing = samples + "drawings/" + row.drawing;
  if (*row.writtenBy != '\0') {
    const qor::test::ProgramRun written = qor::test::RunProgram(
        qor::test::BinDir() + "/cadhost",
        {"--profile", temp / "profile", "--script", samples + "scripts/" + row.writingScript, "-o",
         temp / "written.dxf", drawing, "QOR_ROUTEV.crx", row.writtenBy},
        temp);
    ASSERT_EQ(written.exitCode, 0) << written.err << written.out;
    drawing = temp / "written.dxf";
  }
  const qor::test::EzdxfRun pointed = qor::test::PointAtEntities(drawing, temp / "pointed.dxf", row.removed);
  if (!pointed.available) GTEST_SKIP() << "python3 with ezdxf is not installed; the drawing was not made";
  ASSERT_EQ(pointed.exitCode, 0) << pointed.output;

  const qor::test::ProgramRun run = qor::test::RunProgram(
      qor::test::BinDir() + "/cadhost",
      {"--profile", temp / "profile", "--script", samples + "scripts/" + row.script, "-o", temp / "saved.dxf",
       temp / "pointed.dxf", "QOR_ROUTEV.crx", row.command},
      temp);
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  // The report's lines of removed entities: "  - TYPE HANDLE layer ...".
  std::vector<std::string> removed;
  std::istringstream report(run.out);
  for (std::string line; std::getline(report, line);) {
    std::istringstream words(line);
    std::string sign, type, handle;
    if (words >> sign >> type >> handle && sign == "-") removed.push_back(handle);
  }
  for (const std::string& handle : row.removed) {
    EXPECT_NE(std::find(removed.begin(), removed.end(), handle), removed.end()) << handle << "\n" << run.out;
  }
  const std::string saved = temp.Read("saved.dxf");
  EXPECT_EQ(qor::test::HandleProblems(saved), std::vector<std::string>{});
  const qor::test::EzdxfRun left = qor::test::PointersLeft(temp / "saved.dxf", row.removed);
  EXPECT_EQ(left.exitCode, 0) << left.output;
  EXPECT_EQ(left.output, qor::test::kPointersLeftOnceGone);
  qor::test::ExpectCleanAudit(temp / "saved.dxf");
}

INSTANTIATE_TEST_SUITE_P(
    Route, CadHostRouteRemovedEntities,
    testing::Values(
        // The sample route's two lines, written again as the route's axes under new handles.
        RemovingCommand{"RouteV", "route-sample.dxf", "route-v.txt", {"33", "34"}},
        // The edited route's two polylines, written again as lines (its labels go too).
        RemovingCommand{"EditRouteV", "route-edit.dxf", "edit-route-v.txt", {"34", "35"}},
        // The heating route RouteT wrote on the sample: its bends, pipes and dimension text, written again by the
        // route editor as pieces under new handles.
        RemovingCommand{"EditRouteT",
                        "route-sample.dxf",
                        "edit-route-t.txt",
                        {"109", "111", "119", "121", "129", "12A"},
                        "RouteT",
                        "route-t.txt"}),
    [](const testing::TestParamInfo<RemovingCommand>& info) { return std::string(info.param.command); });

}  // namespace
