// A node no fitting joins takes nothing away from the rest of the route, through cadhost on a new profile: the
// route reading takes branches at 105 to 135 degrees (they fold onto the 15 and 45 degrees of a fitting angle), but
// no fitting kind joins them. The fitting-positions button makes every position all the same, names those nodes in
// one message, and every other position takes its part. Before, the first such node cleared the preview's markers:
// only the positions made after it could be picked (not the open end at section 1's start, though nothing is wrong
// there), and the greyed button could not bring them back.
//
// The route, from one start at the origin: the trunk along +X in sections 1 to 5 of 4000 each, its nodes at x = 4000,
// 8000, 12000, 16000; from them the branches 6 (at 105 degrees to the trunk, up and back), 7 (90, down), 8 (135, down
// and back) and 9 (90, up), 3000 long. Every section round; own flows at the ends: 5 300, 6 100, 7 200, 8 100,
// 9 200 m3/h, so the trunk carries 900, 800, 600, 500 (sections 1 to 4).
// Sizes at w = 5 m/s, d = 1000 sqrt(4 (Q / 3600) / (pi 5)) up to the module's standard size:
//   100 -> 84.1 -> 100, 200 -> 118.9 -> 125, 300 -> 145.7 -> 150, 500 -> 188.1 -> 200, 600 -> 206.0 -> 225,
//   800 -> 237.9 -> 250, 900 -> 252.3 -> 280.
// The tees take the section they end (d), the trunk going on (d1) and the branch (d2): at x = 8000 250 / 225 / 125,
// at x = 16000 200 / 150 / 125. The straight duct put at each open end takes its section's size and the division
// length, 1000.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cadhost_route_script.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

// The trunk's pieces, then the branches (handles 40 to 48, in the order picked).
std::string Tree() {
  std::ostringstream out;
  out.precision(10);
  out << "0\nSECTION\n2\nENTITIES\n";
  int handle = 0x40;
  const auto line = [&](double x1, double y1, double x2, double y2) {
    out << "0\nLINE\n5\n" << std::hex << std::uppercase << handle++ << std::dec << "\n8\n0\n10\n" << x1 << "\n20\n"
        << y1 << "\n30\n0\n11\n" << x2 << "\n21\n" << y2 << "\n31\n0\n";
  };
  for (int k = 0; k < 5; ++k) line(k * 4000.0, 0, (k + 1) * 4000.0, 0);
  const std::pair<double, double> branches[] = {{4000, 105}, {8000, -90}, {12000, -135}, {16000, 90}};
  for (const auto& [x, degrees] : branches) {
    const double a = degrees * std::numbers::pi / 180.0;
    line(x, 0, x + 3000.0 * std::cos(a), 3000.0 * std::sin(a));
  }
  out << "0\nENDSEC\n0\nEOF\n";
  return out.str();
}

// Sections 1 to 9 round, the ends given their flows; the dimensions page's fitting positions; then every position
// with a node kind picked in turn and its part placed (an open end takes the picker's first item, the straight duct;
// a tee is the one fitting of its kind and goes straight to the part dialog); the preview's names listed; OK.
std::string Script() {
  std::string script = "pick handles 40 41 42 43 44 45 46 47 48\npick none\ndialog 1050\n";
  const int flows[] = {0, 0, 0, 0, 300, 100, 200, 100, 200};
  for (int section = 1; section <= 9; ++section) {
    script += "pickname 1020 " + std::to_string(section) + "\nselect 1113 #1\n";
    if (flows[section - 1] > 0) {
      script += "select 1129 #3\nfocus 1173\nset 1173 " + std::to_string(flows[section - 1]) + "\nfocus 1129\n";
    }
  }
  script += "select 1131 #1\nset 1112 1000\nclick 1166\nmessagebox OK\npicknames 1020\n";
  for (int key : {10, 12, 14, 15, 16, 17, 18, 19}) {
    const bool tee = key == 12 || key == 14;
    script += "pickname 1020 " + std::to_string(key) + "\n" +
              (tee ? "" : "dialog 1039\nselect 1073 #0\nclick IDOK\n") + "dialog PPDlg\nclick IDOK\ndialog 1050\n";
  }
  return script + "picknames 1020\nclick IDOK\n";
}

// The item data of each block reference the run wrote, up to " VO ", in the order written.
std::vector<std::string> WrittenParts(const std::string& report) {
  std::vector<std::string> parts;
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t data = line.find(" QOR_DATA ");
    if (line.rfind("  + INSERT ", 0) != 0 || data == std::string::npos) continue;
    parts.push_back(line.substr(data + 10, line.find(" VO ", data) - data - 10));
  }
  return parts;
}

TEST(RouteNodesNoFittingJoins, EveryOtherPositionTakesItsPart) {
  qor::test::TempDir temp;
  const qor::test::ProgramRun run =
      qor::test::RunRouteCommand(temp, "tree", temp / "new/profile", Tree(), "RouteV", Script());
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  ASSERT_NE(run.out.find("result: 1 "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("messagebox Route \"No fitting joins the route at the end of section 1 (a branch at 105 "
                         "degrees); the end of section 3 (a branch at 135 degrees): no fitting can be placed there. "
                         "Every other position takes one.\""),
            std::string::npos)
      << run.out;
  // Every position made, before the nodes no fitting joins and after them.
  std::vector<std::string> positions;
  const char* const kinds[] = {"open end at the start of section 1", "node no fitting joins at the end of section 1",
                               "tee at the end of section 2",        "node no fitting joins at the end of section 3",
                               "tee at the end of section 4",        "open end at the end of section 5",
                               "open end at the end of section 6",   "open end at the end of section 7",
                               "open end at the end of section 8",   "open end at the end of section 9"};
  for (int k = 0; k < 10; ++k) {
    positions.push_back("pickname 1020 " + std::to_string(10 + k) + " fitting position: " + kinds[k]);
  }
  qor::test::ExpectLinesInOrder(run.out, positions);
  // The parts placed, in the order picked; the straight ducts OK writes along the sections follow them.
  std::vector<std::string> parts = WrittenParts(run.out);
  ASSERT_GE(parts.size(), 8u) << run.out;
  parts.resize(8);
  EXPECT_EQ(parts, (std::vector<std::string>{"VPS0000-0001 _TYPE 387 d 280 L 1000",
                                             "VPS0000-0020 _TYPE 1411 d 250 d1 225 d2 125",
                                             "VPS0000-0020 _TYPE 1411 d 200 d1 150 d2 125",
                                             "VPS0000-0001 _TYPE 387 d 150 L 1000",
                                             "VPS0000-0001 _TYPE 387 d 100 L 1000",
                                             "VPS0000-0001 _TYPE 387 d 125 L 1000",
                                             "VPS0000-0001 _TYPE 387 d 100 L 1000",
                                             "VPS0000-0001 _TYPE 387 d 125 L 1000"}))
      << run.out;
}

}  // namespace
