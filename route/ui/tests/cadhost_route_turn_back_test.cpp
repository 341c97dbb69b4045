// RouteV on routes that turn back on themselves, end to end through the host program: two sections that leave a
// node the same way lie on each other, and no fitting joins sections of opposite direction as a straight run. The
// route is refused as it is read, with a message that names the two sections; the dialog then writes nothing (OK
// waits while the route is invalid) and Cancel leaves the drawing as it was. A turn of 179 degrees is a turn of its
// own and is not taken for one back.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iomanip>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

struct TurnBackCase {
  const char* name;
  // The route's lines as drawn along +X, each x1, y1, x2, y2; the drawing turns them by 30 degrees about the origin
  // and moves them to survey coordinates.
  std::vector<std::vector<double>> lines;
  const char* sections;  // the sections the message names; null: the route is not refused
  // The line a leg lying on another leaves without a section of its own, told as the dialog opens; null: none.
  const char* leftOut = nullptr;
};

// The point (x, y) turned by 30 degrees and moved to (500000, 1200000).
std::pair<double, double> Placed(double x, double y) {
  const double a = 30.0 * std::numbers::pi / 180.0;
  return {500000.0 + x * std::cos(a) - y * std::sin(a), 1200000.0 + x * std::sin(a) + y * std::cos(a)};
}

std::string TurnedDrawing(const std::vector<std::vector<double>>& lines) {
  std::ostringstream out;
  out << std::setprecision(17) << "0\nSECTION\n2\nENTITIES\n";
  int handle = 0x40;
  for (const std::vector<double>& line : lines) {
    const auto [x1, y1] = Placed(line[0], line[1]);
    const auto [x2, y2] = Placed(line[2], line[3]);
    out << "0\nLINE\n5\n" << std::hex << std::uppercase << handle++ << std::dec << "\n8\n0\n10\n" << x1 << "\n20\n"
        << y1 << "\n30\n0\n11\n" << x2 << "\n21\n" << y2 << "\n31\n0\n";
  }
  out << "0\nENDSEC\n0\nEOF\n";
  return out.str();
}

// The end of a second leg of 2000 from (4000, 0) turned by the angle (degrees) from +X.
std::vector<double> LegFromCorner(double degrees) {
  const double a = degrees * std::numbers::pi / 180.0;
  return {4000, 0, 4000 + 2000 * std::cos(a), 2000 * std::sin(a)};
}

class CadHostRouteTurnBack : public ::testing::TestWithParam<TurnBackCase> {};

TEST_P(CadHostRouteTurnBack, ANodeWhereTheRouteTurnsBackIsRefused) {
  const TurnBackCase& c = GetParam();
  qor::test::TempDir temp;
  const std::string profile = temp / "profile";
  std::filesystem::copy(qor::test::SourceDir() + "/samples/profile", profile,
                        std::filesystem::copy_options::recursive);
  std::ostringstream picks;
  picks << "pick handles";
  for (std::size_t k = 0; k < c.lines.size(); ++k) picks << " " << std::hex << std::uppercase << 0x40 + k;
  const std::string message = c.sections == nullptr
                                  ? std::string()
                                  : std::string("messagebox OK \"Sections ") + c.sections +
                                        " turn back on each other at their node: sections of opposite direction "
                                        "form no straight run. Draw the route without the turn back.\"\n";
  const std::string leftOut =
      c.leftOut == nullptr ? std::string()
                           : std::string("messagebox OK \"Left out of the route, as they give no section of it (closed, "
                                         "of no length in plan, or with two arcs in a row at the start): ") +
                                 c.leftOut + ".\"\n";
  // While the route is refused its OK is greyed: it writes nothing and the dialog stays.
  const std::string script = picks.str() + "\n" + leftOut + message + "pick none\ndialog 1050\ncontrols\n" +
                             "click IDCANCEL\n";
  const qor::test::ProgramRun run = qor::test::RunProgram(
      qor::test::BinDir() + "/cadhost",
      {"--profile", profile, "--script", temp.Write("script.txt", script), "-o", temp / "written.dxf",
       temp.Write("route.dxf", TurnedDrawing(c.lines)), "QOR_ROUTEV.crx", "RouteV"},
      temp);
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("ended 1050 2"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("drawing: 0 added, 0 removed, 0 changed"), std::string::npos) << run.out;
  if (c.sections == nullptr) {
    EXPECT_EQ(run.out.find("turn back"), std::string::npos) << run.out;
  } else {
    EXPECT_NE(run.out.find("control 1 BUTTON OK disabled"), std::string::npos) << run.out;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Routes, CadHostRouteTurnBack,
    ::testing::Values(
        TurnBackCase{"LTurningBackBy180", {{0, 0, 4000, 0}, LegFromCorner(180)}, "1 and 2", "LINE 41"},
        // 0.1 degree off a turn back is within the vector tolerance (0.0017 rad against 0.01).
        TurnBackCase{"LTurningBackBy179_9", {{0, 0, 4000, 0}, LegFromCorner(179.9)}, "1 and 2"},
        TurnBackCase{"LTurningBackBy180_1", {{0, 0, 4000, 0}, LegFromCorner(180.1)}, "1 and 2"},
        TurnBackCase{"LTurningBy179", {{0, 0, 4000, 0}, LegFromCorner(179)}, nullptr},
        TurnBackCase{"SecondLegPickedFirst", {LegFromCorner(180), {0, 0, 4000, 0}}, "1 and 2", "LINE 41"},
        TurnBackCase{"TeeWhoseBranchRunsBackAlongTheTrunk",
                     {{0, 0, 4000, 0}, {4000, 0, 8000, 0}, LegFromCorner(180)},
                     "1 and 3", "LINE 42"}),
    [](const ::testing::TestParamInfo<TurnBackCase>& info) { return std::string(info.param.name); });

}  // namespace
