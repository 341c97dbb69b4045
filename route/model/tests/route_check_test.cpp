// The route check on small fixture routes: the neighbour lists, the branch bookkeeping, the flow sense, the whole
// route and node tests with their messages, and the runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "route/route_design.h"
#include "route_fixture.h"

namespace qor::route::test {
namespace {

struct CheckCase {
  const char* name;
  std::vector<SegmentEnds> segments;
  bool showMessages;
  std::string messages;  // the ids shown, in order
  bool invalid;
  std::int32_t result;
  std::int32_t systemIndex;  // 7: left as it was
  // Per segment: "index p[previous] n[next] straight branch1,branch2 main".
  std::vector<std::string> topology;
  std::string runs;  // runs separated by "|", or "message 30"
};

void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

std::string Join(const RouteSegmentArray& list) {
  std::string text;
  for (const RouteSegment* segment : list) text += (text.empty() ? "" : ",") + std::to_string(segment->Index);
  return text;
}

std::string Topology(const RouteSegment& s) {
  std::ostringstream out;
  out << s.Index << " p[" << Join(s.Previous) << "] n[" << Join(s.Next) << "] " << s.StraightNext << " "
      << s.BranchNext1 << "," << s.BranchNext2 << " " << s.MainRun;
  return out.str();
}

std::string Messages(const std::vector<int>& ids) {
  std::string text;
  for (int id : ids) text += (text.empty() ? "" : " ") + std::to_string(id);
  return text;
}

std::string Runs(const RouteDesign& design) {
  std::string text;
  for (const std::vector<std::int32_t>& run : design.SectionGroups) {
    if (!text.empty()) text += "|";
    for (std::size_t i = 0; i < run.size(); ++i) text += (i == 0 ? "" : " ") + std::to_string(run[i]);
  }
  return text;
}

const std::vector<CheckCase>& Cases() {
  static const std::vector<CheckCase> cases = {
      {"one segment", {{At(0, 0), At(1000, 0)}}, true, "", false, 1, 0, {"0 p[] n[] -1 -1,-1 -1"}, "0"},
      {"a branch at 90 degrees",
       {{At(0, 0), At(1000, 0)}, {At(1000, 0), At(2000, 0)}, {At(1000, 0), At(1000, 1000)}},
       true, "", false, 1, 1,
       {"0 p[] n[1,2] 1 2,-1 -1", "1 p[0,2] n[] -1 -1,-1 -1", "2 p[0,1] n[] -1 -1,-1 0"},
       "0 1|2"},
      {"a T reached from its stem",
       {{At(1000, -1000), At(1000, 0)}, {At(1000, 0), At(0, 0)}, {At(1000, 0), At(2000, 0)}},
       true, "", false, 1, 1,
       {"0 p[] n[1,2] -1 1,2 -1", "1 p[0,2] n[] -1 -1,-1 -1", "2 p[0,1] n[] -1 -1,-1 -1"},
       "0|1|2"},
      {"three with no collinear pair",
       {{At(0, 0), At(1000, 0)}, {At(1000, 0), At(1000, 1000)}, {At(1000, 0), At(2000, 1000)}},
       true, "3", false, 0, 1,
       {"0 p[] n[1,2] -1 -1,-1 -1", "1 p[0,2] n[] -1 -1,-1 -1", "2 p[0,1] n[] -1 -1,-1 -1"},
       "0|1|2"},
      {"a cross at 90 and 60 degrees",
       {{At(0, 0), At(1000, 0)}, {At(1000, 0), At(2000, 0)}, {At(1000, 0), At(1000, 1000)},
        {At(1000, 0), Polar(At(1000, 0), 1000, -60)}},
       true, "26", false, 0, 1,
       {"0 p[] n[1,2,3] 1 -1,-1 -1", "1 p[0,2,3] n[] -1 -1,-1 -1", "2 p[0,1,3] n[] -1 -1,-1 -1",
        "3 p[0,1,2] n[] -1 -1,-1 -1"},
       "0 1|2|3"},
      {"a cross at 90 and 90 degrees",
       {{At(0, 0), At(1000, 0)}, {At(1000, 0), At(2000, 0)}, {At(1000, 0), At(1000, 1000)},
        {At(1000, 0), At(1000, -1000)}},
       true, "", false, 1, 1,
       {"0 p[] n[1,2,3] 1 2,3 -1", "1 p[0,2,3] n[] -1 -1,-1 -1", "2 p[0,1,3] n[] -1 3,-1 0",
        "3 p[0,1,2] n[] -1 -1,-1 0"},
       "0 1|2|3"},
      {"a middle segment drawn against the others, messages off",
       {{At(0, 0), At(1000, 0)}, {At(2000, 0), At(1000, 0)}, {At(2000, 0), At(3000, 0)}},
       false, "30", true, 1, 7,
       {"0 p[] n[1] -1 -1,-1 -1", "1 p[2] n[0] -1 -1,-1 -1", "2 p[1] n[] -1 -1,-1 -1"},
       "message 30"},
      {"two segments sharing a start",
       {{At(0, 0), At(1000, 0)}, {At(0, 0), At(0, 1000)}},
       true, "6", true, 1, 7,
       {"0 p[1] n[] -1 -1,-1 -1", "1 p[0] n[] -1 -1,-1 -1"},
       "message 30"},
      {"two segments sharing a start, messages off",
       {{At(0, 0), At(1000, 0)}, {At(0, 0), At(0, 1000)}},
       false, "", true, 1, 7,
       {"0 p[1] n[] -1 -1,-1 -1", "1 p[0] n[] -1 -1,-1 -1"},
       "message 30"},
      {"two inlets and two outlets: the node analysis runs all the same",
       {{At(0, 0), At(1000, 0)}, {At(1000, 1000), At(1000, 0)}, {At(1000, 0), At(2000, 0)},
        {At(1000, 0), At(1000, -1000)}},
       true, "45", true, 1, 7,
       {"0 p[] n[1,2,3] 2 1,3 -1", "1 p[] n[0,2,3] 3 3,2 0", "2 p[0,1,3] n[] -1 -1,-1 1",
        "3 p[0,1,2] n[] -1 -1,-1 0"},
       "0 2|1 3"},
      // Segment 2 runs back along 1 into the node, where 3 goes on codirectionally: 1 and 2 leave their common end
      // (5000, 3000) the same way, so the route turns back there (message 138) and is invalid. The route check
      // button runs the runs all the same, and they once went round for ever: the walk back from 2 finds 1 (its
      // only previous segment), whose own run holds only itself, so 2 heads a run of its own (2 3 4).
      {"a polyline doubling back at a node: every segment in a run, the check ends",
       {{At(0, 0), At(5000, 0)}, {At(5000, 0), At(5000, 3000)}, {At(5000, 3000), At(5000, 0)},
        {At(5000, 0), At(5000, -101.75)}, {At(5000, -101.75), At(8000, 3000)}},
       true, "138", true, 1, 7,
       {"0 p[] n[1,2,3] -1 -1,-1 -1", "1 p[0,2,3] n[] -1 -1,-1 -1", "2 p[1] n[0,3] -1 -1,-1 -1",
        "3 p[0,1,2] n[4] -1 -1,-1 -1", "4 p[3] n[] -1 -1,-1 -1"},
       "0|1|2 3 4"},
      {"both ends on one segment",
       {{At(0, 0), At(1000, 0)}, {At(1000, 0), At(0, 0)}},
       true, "6", true, 1, 7,
       {"0 p[1] n[] -1 -1,-1 -1", "1 p[0] n[] -1 -1,-1 -1"},
       "message 30"},
  };
  return cases;
}

class RouteCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(RouteCheckTest, GivesTheTopologyFlowSenseMessagesAndRuns) {
  const CheckCase& c = GetParam();
  RouteFixture route(c.segments);
  RouteDesign& design = route.design;
  RecordingDialog& dialog = route.dialog;
  design.SystemIndex = 7;

  EXPECT_EQ(design.CheckRouteGeometry(c.showMessages), c.result);
  EXPECT_EQ(Messages(dialog.messages), c.messages);
  EXPECT_EQ(design.RouteInvalid, c.invalid);
  EXPECT_EQ(design.SystemIndex, c.systemIndex);
  std::vector<std::string> topology;
  for (const RouteSegment* segment : design.Sections) topology.push_back(Topology(*segment));
  EXPECT_EQ(topology, c.topology);

  dialog.messages.clear();
  const std::int32_t runsMade = design.CheckSegments();
  EXPECT_EQ(runsMade == 1 ? Runs(design) : "message " + Messages(dialog.messages), c.runs);
}

INSTANTIATE_TEST_SUITE_P(Routes, RouteCheckTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<CheckCase>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p != '\0'; ++p) {
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           }
                           return name;
                         });

// Two sections that leave one node the same way lie on each other: the route turns back there. Such a node is
// refused (message 138, the route invalid, with messages on or off) with the numbers of the two sections, whether the
// turn is exact or within the vector tolerance of 0.01 (0.1 degree off is 0.0017 rad); 1 degree off (0.0175 rad) is
// a turn of its own, which the node tests judge.
TEST(RouteCheck, ARouteThatTurnsBackIsRefusedAtItsNode) {
  const Point3D corner = At(4000, 0);
  const struct {
    const char* name;
    std::vector<SegmentEnds> segments;
    const char* sections;  // the message's argument; null: no message
  } rows[] = {
      {"L turning back by 180 degrees", {{At(0, 0), corner}, {corner, At(2000, 0)}}, "1 and 2"},
      {"L turning back by 179.9 degrees", {{At(0, 0), corner}, {corner, Polar(corner, 2000, 179.9)}}, "1 and 2"},
      {"L turning back by 180.1 degrees", {{At(0, 0), corner}, {corner, Polar(corner, 2000, 180.1)}}, "1 and 2"},
      {"L turning by 179 degrees", {{At(0, 0), corner}, {corner, Polar(corner, 2000, 179)}}, nullptr},
      {"second leg drawn first", {{corner, At(2000, 0)}, {At(0, 0), corner}}, "1 and 2"},
      {"T whose branch runs back along the trunk",
       {{At(0, 0), corner}, {corner, At(8000, 0)}, {corner, At(2000, 0)}}, "1 and 3"},
      {"T from its branches, one back along the other",
       {{At(8000, 0), corner}, {At(2000, 0), corner}, {corner, At(4000, -3000)}}, nullptr},
      {"run turning back at a branch node",
       {{At(0, 0), corner}, {corner, At(4000, 3000)}, {corner, At(1000, 0)}}, "1 and 3"},
      {"straight run", {{At(0, 0), corner}, {corner, At(8000, 0)}}, nullptr},
  };
  for (const auto& row : rows) {
    for (const bool showMessages : {true, false}) {
      SCOPED_TRACE(std::string(row.name) + (showMessages ? "" : ", messages off"));
      RouteFixture route(row.segments);
      route.design.CheckRouteGeometry(showMessages);
      if (row.sections == nullptr) {
        EXPECT_EQ(std::count(route.dialog.messages.begin(), route.dialog.messages.end(), 138), 0);
        continue;
      }
      EXPECT_EQ(Messages(route.dialog.messages), "138");
      EXPECT_EQ(route.dialog.messageArguments, std::vector<std::string>{row.sections});
      EXPECT_TRUE(route.design.RouteInvalid);
    }
  }
}

// The runs as a walk over lists finds them (the lowest section no run has taken starts the next: back to its run's
// head, then forward; a section met twice in one walk is a contradiction): the reference the marked walk of
// CheckSegments must give section for section on generated routes.
std::string ListWalkRuns(const RouteDesign& design) {
  const auto step = [](const RouteSegment& segment, bool forward) {
    const RouteSegmentArray& list = forward ? segment.Next : segment.Previous;
    if (list.GetSize() == 1) return list.GetAt(0) != nullptr ? list.GetAt(0)->Index : -1;
    if (list.GetSize() >= 2) return segment.FindCollinearNeighbour(forward ? 1 : 0, 0);
    return -1;
  };
  const auto holds = [](const std::vector<std::int32_t>& list, std::int32_t index) {
    return std::find(list.begin(), list.end(), index) != list.end();
  };
  std::vector<std::int32_t> pool;
  for (std::int32_t i = 0; i < design.Sections.GetSize(); ++i) pool.push_back(i);
  std::string text;
  while (!pool.empty()) {
    std::int32_t head = pool.front();
    std::vector<std::int32_t> passed, run;
    for (std::int32_t at = head; at != -1 && design.Sections.GetAt(at) != nullptr;) {
      if (holds(passed, at)) return "message";
      passed.push_back(at);
      head = at;
      at = step(*design.Sections.GetAt(at), false);
    }
    for (std::int32_t at = head; at != -1 && design.Sections.GetAt(at) != nullptr;) {
      if (holds(run, at)) return "message";
      const auto taken = std::find(pool.begin(), pool.end(), at);
      if (taken != pool.end()) pool.erase(taken);
      run.push_back(at);
      at = step(*design.Sections.GetAt(at), true);
    }
    if (run.empty()) {
      pool.erase(std::find(pool.begin(), pool.end(), head));
      continue;
    }
    if (!text.empty()) text += "|";
    for (std::size_t i = 0; i < run.size(); ++i) text += (i == 0 ? "" : " ") + std::to_string(run[i]);
  }
  return text;
}

// Combs of branches on a main line, given in order or shuffled, the branches on one side or both, some bent:
// the runs are those of the list walk, in the same order.
TEST(RouteCheck, RunsOfGeneratedCombsAreThoseOfTheListWalk) {
  std::mt19937 random(89);
  for (const int branches : {1, 2, 7, 40, 150}) {
    for (const bool shuffled : {false, true}) {
      for (const bool bothSides : {false, true}) {
        std::vector<SegmentEnds> segments;
        for (int k = 0; k < branches; ++k) {
          // The air runs along the main line to its far end; branch k comes in at x = 1000 (k + 1).
          segments.push_back({At(1000.0 * k, 0), At(1000.0 * (k + 1), 0)});
          const double side = bothSides && k % 2 == 1 ? -1.0 : 1.0;
          const Point3D joint = At(1000.0 * (k + 1), 0);
          if (k % 5 == 3) {
            // A bent branch: two sections, the far one at right angles.
            const Point3D bend = At(joint.x, 2000.0 * side);
            segments.push_back({At(joint.x + 1500.0, bend.y), bend});
            segments.push_back({bend, joint});
          } else {
            segments.push_back({At(joint.x, 2000.0 * side), joint});
          }
        }
        segments.push_back({At(1000.0 * branches, 0), At(1000.0 * (branches + 1), 0)});
        if (shuffled) std::shuffle(segments.begin(), segments.end(), random);
        RouteFixture route(segments);
        RouteDesign& design = route.design;
        design.CheckRouteGeometry(false);
        const std::string expected = ListWalkRuns(design);
        const std::int32_t made = design.CheckSegments();
        SCOPED_TRACE(std::to_string(branches) + (shuffled ? " shuffled" : "") + (bothSides ? " both sides" : ""));
        EXPECT_EQ(made == 1 ? Runs(design) : "message", expected);
        EXPECT_NE(expected, "message");
      }
    }
  }
}

TEST(RouteCheck, AssignsTheBranchesOfTwoOrThreeNeighbours) {
  RouteFixture route;
  RouteDesign& design = route.design;
  for (int i = 0; i < 4; ++i) route.Add(At(0, i * 100.0), At(100, i * 100.0));
  RouteSegmentArray two, three;
  two.Add(design.Sections.GetAt(1));
  two.Add(design.Sections.GetAt(2));
  for (int i = 1; i <= 3; ++i) three.Add(design.Sections.GetAt(i));
  struct {
    const RouteSegmentArray* list;
    std::int32_t straight, branch1, branch2, wantBranch1, wantBranch2;
  } cases[] = {
      {&two, 1, -1, 9, 2, 9},    // a continuation: branch2 keeps its value
      {&two, -1, -1, 9, 1, 2},   // none: both halves
      {&three, 2, -1, 9, 1, 3},  // the first and the last left
      {&three, 2, 3, 9, 3, 1},   // branch1 held already: taken out, branch2 the last left
  };
  for (const auto& c : cases) {
    std::int32_t b1 = c.branch1, b2 = c.branch2;
    RouteDesign::AssignBranches(*c.list, c.straight, b1, b2);
    EXPECT_EQ(b1, c.wantBranch1);
    EXPECT_EQ(b2, c.wantBranch2);
  }
}

}  // namespace
}  // namespace qor::route::test
