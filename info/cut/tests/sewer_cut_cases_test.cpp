// Sewer lines where several items meet one point or the pick makes no line, cut through the host program as a user
// cuts them, from several pick orders, with their levels worked out by hand: an item of plan length L at slope s
// falls L sin(atan(s/100)); 1 % 0.0099995 a metre, 1.5 % 0.0149983, 2 % 0.0199960, 3 % 0.0299865; a manhole laid
// level falls nothing through its B and the 500 mm its side inlet stands above its invert through a side inlet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sewer_cut_run.h"
#include "support/generators/sewer_network.h"
#include "support/temp_dir.h"

namespace {

using qor::test::SewerItemPlan;
using qor::test::SewerKind;
using qor::test::SewerNetwork;
using qor::test::SewerNetworkBuilder;

SewerItemPlan Pipe(const std::string& label, double length, double slope) {
  SewerItemPlan plan;
  plan.label = label;
  plan.length = length;
  plan.slope = slope;
  char text[16];
  std::snprintf(text, sizeof text, "%g", slope);
  plan.slopeText = text;
  return plan;
}

SewerItemPlan Manhole(const std::string& label, char entry = 'B') {
  SewerItemPlan plan;
  plan.kind = SewerKind::kManhole;
  plan.label = label;
  plan.slope = 0;
  plan.slopeText = "0";
  plan.entry = entry;
  return plan;
}

SewerItemPlan Gully(const std::string& label) {
  SewerItemPlan plan;
  plan.kind = SewerKind::kGully;
  plan.label = label;
  plan.slopeText.clear();
  return plan;
}

struct Level {
  const char* label;
  double start;
  double end;
};

struct HandCase {
  const char* name;
  SewerNetwork network;
  std::vector<std::vector<std::string>> orders = {};  // the items as picked, each order a run
  std::vector<Level> levels = {};                     // the profile's items as written, head to end
  std::vector<std::string> told = {};                 // what the messages say, each a part of one
  std::vector<std::string> kept = {};                 // items written back as they were
};

// X runs east and Y north, each a manhole, two pipes of 10 m and a manhole; the joint of X2 and X3 lies on the joint
// of Y2 and Y3. The axes tell the lines apart: neither turns into the other at the joint.
SewerNetwork Crossing(bool yDrawnFirst) {
  const std::vector<SewerItemPlan> x = {Manhole("X1"), Pipe("X2", 10, 1), Pipe("X3", 10, 1), Manhole("X4")};
  const std::vector<SewerItemPlan> y = {Manhole("Y1"), Pipe("Y2", 10, 2), Pipe("Y3", 10, 2), Manhole("Y4")};
  // X4's A at (11.5, 0): X3 from (0.5, 0) to (10.5, 0), so the joint is at (0.5, 0); Y likewise from south to north.
  SewerNetworkBuilder builder;
  if (yDrawnFirst) builder.Line("Y", {0.5, 11, 0}, 90, y);
  builder.Line("X", {11.5, 0, 0}, 0, x);
  if (!yDrawnFirst) builder.Line("Y", {0.5, 11, 0}, 90, y);
  builder.Allow("X2", 'A', "Y3", 'B').Allow("Y2", 'A', "X3", 'B');
  return builder.Build(yDrawnFirst ? "Y" : "X");
}

std::vector<HandCase> Cases() {
  std::vector<HandCase> cases;
  // 1. Two lines crossing at a joint of each, both 1 + 10 + 10 + 1 = 22 m long: the one drawn first is cut whole from
  // every order, the other is not connected. X: X2 0 -> 10 x 0.0099995 = -0.099995, X3 -> -0.199990. Y: Y2 0 ->
  // 10 x 0.0199960 = -0.199960, Y3 -> -0.399920.
  for (const bool yFirst : {false, true}) {
    HandCase row{yFirst ? "CrossingLinesYDrawnFirst" : "CrossingLinesXDrawnFirst", Crossing(yFirst)};
    row.orders = {{"Y2", "X1", "X2", "X3", "X4", "Y1", "Y3", "Y4"},
                  {"X1", "X2", "X3", "X4", "Y1", "Y2", "Y3", "Y4"},
                  {"Y4", "Y3", "Y2", "Y1", "X4", "X3", "X2", "X1"}};
    if (yFirst) {
      row.levels = {{"Y1", 0, 0}, {"Y2", 0, -0.199960}, {"Y3", -0.199960, -0.399920}, {"Y4", -0.399920, -0.399920}};
      row.told = {"Items not connected to the line were left out of the profile: "};
      row.kept = {"X1", "X2", "X3", "X4"};
    } else {
      row.levels = {{"X1", 0, 0}, {"X2", 0, -0.099995}, {"X3", -0.099995, -0.199990}, {"X4", -0.199990, -0.199990}};
      row.told = {"Items not connected to the line were left out of the profile: "};
      row.kept = {"Y1", "Y2", "Y3", "Y4"};
    }
    cases.push_back(row);
  }
  {
    // 2. Line N (N2 12 m and N3 8 m at 1.5 %) and line W (W3 6 m at 2 %) into MH4's inlet B: N's way up is the longer
    // (20 m against 6), whatever is picked first. N2 0 -> 12 x 0.0149983 = -0.179980, N3 -> 20 x 0.0149983 =
    // -0.299966, MH4 laid level stays there; W3 joins at MH4.
    SewerNetworkBuilder builder;
    builder.Line("N", {0, 0, 0}, 200, {Pipe("N2", 12, 1.5), Pipe("N3", 8, 1.5), Manhole("MH4")});
    builder.LineInto("W", "MH4", 'B', {Pipe("W3", 6, 2)});
    HandCase row{"TwoLinesIntoOneInlet", builder.Build("N")};
    row.orders = {{"N2", "N3", "MH4", "W3"}, {"W3", "MH4", "N3", "N2"}, {"MH4", "W3", "N2", "N3"}};
    row.levels = {{"N2", 0, -0.179980}, {"N3", -0.179980, -0.299966}, {"MH4", -0.299966, -0.299966}};
    row.told = {"Items of lines that join the profile's line were left out of the profile: W3 (ZKA0000-0001) at "
                "MH4 (ZSA0000-0001)."};
    row.kept = {"W3"};
    cases.push_back(row);
  }
  {
    // 3. Of separate lines the longest is cut: L (21 m and 20 m at 2 % and a manhole, 42 m in 3 items) against S
    // (five items, 8 m). L1 0 -> 21 x 0.0199960 = -0.419916, L2 -> 41 x 0.0199960 = -0.819836, L3 laid level.
    SewerNetworkBuilder builder;
    builder.Line("S", {0, 50, 0}, 30,
                 {Pipe("S1", 2, 2), Pipe("S2", 2, 2), Pipe("S3", 2, 2), Pipe("S4", 1, 2), Manhole("S5")});
    builder.Line("L", {0, 0, 0}, 30, {Pipe("L1", 21, 2), Pipe("L2", 20, 2), Manhole("L3")});
    HandCase row{"OfSeparateLinesTheLongest", builder.Build("L")};
    row.orders = {{"S1", "S2", "S3", "S4", "S5", "L1", "L2", "L3"}, {"L3", "S5", "L1", "S4", "L2", "S3", "S2", "S1"}};
    row.levels = {{"L1", 0, -0.419916}, {"L2", -0.419916, -0.819836}, {"L3", -0.819836, -0.819836}};
    row.told = {"Items not connected to the line were left out of the profile: "};
    row.kept = {"S1", "S2", "S3", "S4", "S5"};
    cases.push_back(row);
  }
  {
    // 4. A line entering a manhole's second side inlet c (MH3 has A, B, C and c): U2 0 -> 5 x 0.0199960 = -0.099980;
    // MH3 falls its 500 mm from the inlet to its invert, -0.599980; P4 6 x 0.0099995 = 0.059997 lower, -0.659977.
    SewerNetworkBuilder builder;
    builder.Line("U", {0, 0, 0}, 125, {Manhole("U1"), Pipe("U2", 5, 2), Manhole("MH3", 'c'), Pipe("P4", 6, 1)});
    HandCase row{"ALineIntoTheSecondSideInlet", builder.Build("U")};
    row.orders = {{"U1", "U2", "MH3", "P4"}, {"P4", "MH3", "U2", "U1"}, {"MH3", "U1", "P4", "U2"}};
    row.levels = {{"U1", 0, 0}, {"U2", 0, -0.099980}, {"MH3", -0.099980, -0.599980}, {"P4", -0.599980, -0.659977}};
    cases.push_back(row);
  }
  {
    // 5. A line headed by a yard gully (an outlet only): G1 -> P2 4 m at 2 % -> M3 -> P4 6 m at 1.5 % -> M5. The
    // profile starts below the gully, which is named: P2 0 -> 4 x 0.0199960 = -0.079984, M3 laid level, P4 ->
    // -0.079984 - 6 x 0.0149983 = -0.169974, M5 laid level.
    SewerNetworkBuilder builder;
    builder.Line("G", {0, 0, 0}, 340,
                 {Gully("G1"), Pipe("P2", 4, 2), Manhole("M3"), Pipe("P4", 6, 1.5), Manhole("M5")});
    HandCase row{"ALineHeadedByAYardGully", builder.Build("G")};
    row.orders = {{"G1", "P2", "M3", "P4", "M5"}, {"M5", "P4", "M3", "P2", "G1"}, {"P2", "G1", "M5", "M3", "P4"}};
    row.levels = {{"P2", 0, -0.079984}, {"M3", -0.079984, -0.079984}, {"P4", -0.079984, -0.169974},
                  {"M5", -0.169974, -0.169974}};
    row.told = {"Items that cannot be entered (an outlet only) head the line and were left out of the profile, which "
                "starts below them: G1 (ZVP0000-0001)."};
    row.kept = {"G1"};
    cases.push_back(row);
  }
  {
    // 6. A junction passed straight through, J3 holding "_SLOPE 3" and "_SLOPE_C 4", entered through its B: it falls
    // 0.4 x 0.0299865 = 0.011995 below P2's end (10 x 0.0199960 = -0.199960): -0.211955; its "_SLOPE_C", which the
    // cut does not compute, stays (checked below).
    SewerItemPlan junction;
    junction.kind = SewerKind::kJunction;
    junction.label = "J3";
    junction.slope = 3;
    junction.slopeText = "3";
    junction.slopeAtC = "4";
    SewerNetworkBuilder builder;
    builder.Line("J", {0, 0, 0}, 15, {Manhole("M1"), Pipe("P2", 10, 2), junction, Manhole("M4")});
    HandCase row{"AJunctionPassedStraightThrough", builder.Build("J")};
    row.orders = {{"M1", "P2", "J3", "M4"}, {"J3", "M4", "P2", "M1"}};
    row.levels = {{"M1", 0, 0}, {"P2", 0, -0.199960}, {"J3", -0.199960, -0.211955}, {"M4", -0.211955, -0.211955}};
    cases.push_back(row);
  }
  {
    // A pick that makes no line says so, and OK, which would report nothing done as done, is greyed: one pipe alone,
    // and two pipes that do not join. The cut is cancelled; nothing changes.
    SewerNetworkBuilder alone;
    alone.Line("P", {0, 0, 0}, 0, {Pipe("P1", 10, 2)});
    HandCase one{"OnePipeAloneMakesNoLine", alone.Build("P")};
    one.orders = {{"P1"}};
    one.told = {"The picked items make no sewer line"};
    one.kept = {"P1"};
    cases.push_back(one);
    SewerNetworkBuilder apart;
    apart.Line("P", {0, 0, 0}, 0, {Pipe("P1", 10, 2)}).Line("Q", {0, 5, 0}, 0, {Pipe("Q1", 10, 2)});
    HandCase two{"PipesThatDoNotJoinMakeNoLine", apart.Build("P")};
    two.orders = {{"P1", "Q1"}, {"Q1", "P1"}};
    two.told = {"The picked items make no sewer line"};
    two.kept = {"P1", "Q1"};
    cases.push_back(two);
  }
  return cases;
}

class SewerCutHandCases : public ::testing::TestWithParam<HandCase> {};

TEST_P(SewerCutHandCases, OneProfileFromEveryOrderWithItsHandFigures) {
  const HandCase& row = GetParam();
  ASSERT_TRUE(row.network.valid);
  for (const std::vector<std::string>& order : row.orders) {
    std::string picked;
    for (const std::string& label : order) picked += " " + label;
    SCOPED_TRACE("picked" + picked);
    const qor::test::TempDir temp;
    const cut_test::SewerCutResult cut = cut_test::CutSewerNetwork(row.network, {}, false, order, temp);
    ASSERT_EQ(cut.run.exitCode, 0) << cut.script << cut.run.out << cut.run.err;
    EXPECT_EQ(cut.result, row.levels.empty() ? 2 : 1) << cut.run.out;
    for (const Level& level : row.levels) {
      SCOPED_TRACE(level.label);
      const std::string* start = cut.After(level.label, "_HEIGHT_START");
      const std::string* end = cut.After(level.label, "_HEIGHT_END");
      ASSERT_NE(start, nullptr) << cut.run.out;
      ASSERT_NE(end, nullptr);
      EXPECT_NEAR(std::stod(*start), level.start, 5e-7);
      EXPECT_NEAR(std::stod(*end), level.end, 5e-7);
      EXPECT_TRUE(cut.drawn.contains(level.label)) << "drawn in the profile";
    }
    EXPECT_EQ(cut.drawn.size(), row.levels.size()) << "the profile holds the line's items and no other";
    for (const std::string& told : row.told) {
      bool found = false;
      for (const std::string& message : cut.messages) found = found || message.find(told) != std::string::npos;
      EXPECT_TRUE(found) << told << "\n" << cut.run.out;
    }
    EXPECT_EQ(cut.messages.size(), row.told.size()) << cut.run.out;
    for (const std::string& label : row.kept) {
      EXPECT_EQ(cut.after.at(label), cut.before.at(label)) << label << " written back as it was";
    }
    if (std::string(row.name) == "AJunctionPassedStraightThrough") {
      ASSERT_NE(cut.After("J3", "_SLOPE_C"), nullptr) << cut.run.out;
      EXPECT_EQ(*cut.After("J3", "_SLOPE_C"), "4") << "kept as it stood";
      EXPECT_EQ(*cut.After("J3", "_SLOPE"), "3.000000");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, SewerCutHandCases, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<HandCase>& info) { return info.param.name; });

}  // namespace
