// Node kinds and the fitting positions at the segment ends, and the source entities shown in the preview.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "route/route_part.h"
#include "route_fixture.h"

namespace qor::route::test {
namespace {

struct KindCase {
  const char* name;
  std::vector<SegmentEnds> segments;
  int segment;
  int side;
  std::int32_t result;
  std::int32_t kind;  // -1: left as it was
};

TEST(NodeKind, ClassifiesEachKindOfNode) {
  const Point3D node = At(1000, 0);
  const std::vector<KindCase> cases = {
      {"open start", {{At(0, 0), node}}, 0, 1, 1, RouteDesign::kNodeOpenEnd},
      {"open end", {{At(0, 0), node}}, 0, 0, 1, RouteDesign::kNodeOpenEnd},
      {"collinear joint", {{At(0, 0), node}, {node, At(2000, 0)}}, 0, 0, 1, RouteDesign::kNodeStraight},
      {"elbow", {{At(0, 0), node}, {node, At(1000, 1000)}}, 0, 0, 1, RouteDesign::kNodeElbow},
      {"branch at 45", {{At(0, 0), node}, {node, At(2000, 0)}, {node, Polar(node, 1000, 45)}}, 0, 0, 1,
       RouteDesign::kNodeBranch45},
      {"branch at 30", {{At(0, 0), node}, {node, At(2000, 0)}, {node, Polar(node, 1000, 30)}}, 0, 0, 1,
       RouteDesign::kNodeBranch30},
      {"branch at 15", {{At(0, 0), node}, {node, At(2000, 0)}, {node, Polar(node, 1000, -15)}}, 0, 0, 1,
       RouteDesign::kNodeBranch15},
      {"branch at 90", {{At(0, 0), node}, {node, At(2000, 0)}, {node, At(1000, 1000)}}, 0, 0, 1,
       RouteDesign::kNodeBranch90},
      {"branch at 60: no fitting", {{At(0, 0), node}, {node, At(2000, 0)}, {node, Polar(node, 1000, 60)}}, 0, 0, 0,
       -1},
      {"split", {{At(0, 0), node}, {node, At(1000, 1000)}, {node, At(1000, -1000)}}, 0, 0, 1,
       RouteDesign::kNodeSplit},
      {"three at one end", {{At(0, 0), node}, {node, At(2000, 0)}, {node, At(1000, 1000)}, {node, At(1000, -1000)}},
       0, 0, 1, RouteDesign::kNodeCross},
      {"four at one end: unchanged",
       {{At(0, 0), node}, {node, At(2000, 0)}, {node, At(1000, 1000)}, {node, At(1000, -1000)},
        {node, At(2000, 1000)}},
       0, 0, 1, -1},
      {"no such segment", {{At(0, 0), node}}, 3, 0, 1, -1},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.name);
    RouteFixture route(c.segments);
    route.Check();
    std::int32_t kind = -1;
    EXPECT_EQ(route.design.ClassifyNode(c.segment, c.side, kind), c.result);
    EXPECT_EQ(kind, c.kind);
  }
}

TEST(NodeKind, AStartSideWithTwoNeighboursLeavesItsFindingsInTheBranchFields) {
  RouteFixture route;
  const Point3D node = At(1000, 0);
  route.Add(node, At(2000, 0));
  route.Add(At(0, 0), node);
  route.Add(At(1000, 1000), node);
  route.Check();
  std::int32_t kind = 0;
  ASSERT_EQ(route.design.ClassifyNode(0, 1, kind), 1);
  EXPECT_EQ(kind, RouteDesign::kNodeBranch90);
  EXPECT_EQ(route.Segment(0).StraightNext, 1);
  EXPECT_EQ(route.Segment(0).BranchNext1, 2);
}

TEST(FittingPositions, AStraightSegmentGetsAnOpenEndAtEachEnd) {
  RouteFixture route;
  route.Add(At(0, 0), At(1000, 0));
  route.Check();
  route.design.CreateFittingPositions();
  ASSERT_EQ(route.design.ObjectLists.Objects.GetCount(), 2u);
  RouteObject* start = route.Object(1);
  RouteObject* end = route.Object(2);
  ASSERT_NE(start, nullptr);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(start->Side, 1);
  EXPECT_EQ(start->StartPoint, Point3D(0, 0, 0)) << "on the route's level";
  EXPECT_EQ(end->Side, 0);
  EXPECT_EQ(end->StartPoint, Point3D(1000, 0, 0));
  for (RouteObject* position : {start, end}) {
    EXPECT_EQ(position->TypeCode, RouteDesign::kNodeOpenEnd);
    EXPECT_EQ(position->SegmentIndex, 0);
    EXPECT_EQ(position->Direction, Vector3D(1, 0, 0));
    ASSERT_NE(position->Entity, nullptr);
    const Point3D marker = static_cast<FakeEntity*>(position->Entity)->start;
    EXPECT_EQ(marker, Point3D(position->StartPoint.x, position->StartPoint.y, 1.0)) << "the marker lies above";
  }
  EXPECT_EQ(route.design.AutoPositionCount, 3);
}

TEST(FittingPositions, PressingTheButtonTwiceMakesThePositionsOnce) {
  RouteFixture route;
  route.Add(At(0, 0), At(1000, 0));
  route.Add(At(1000, 0), At(2000, 0));
  route.Add(At(1000, 0), At(1000, 1000));
  route.Check();
  route.Segment(0).Dimensions->PipeType = 2;
  route.design.CreateFittingPositions();
  const std::uint32_t made = route.design.ObjectLists.Objects.GetCount();
  route.design.CreateFittingPositions();
  EXPECT_EQ(route.design.ObjectLists.Objects.GetCount(), made);
  EXPECT_EQ(std::count(route.dialog.journal.begin(), route.dialog.journal.end(), "positions made"), 1);
  // Flow sense 1 (one start): the run 0 -> 1 passes straight through the branch node at the end of segment 0.
  std::vector<std::string> positions;
  for (NodeList* node = route.design.ObjectLists.Objects.GetHead(); node != nullptr; node = node->GetNext()) {
    const auto& p = *static_cast<RouteObject*>(node);
    positions.push_back(std::to_string(p.SegmentIndex) + "/" + std::to_string(p.Side) + " kind " +
                        std::to_string(p.TypeCode));
  }
  EXPECT_EQ(positions, (std::vector<std::string>{"0/1 kind 2", "0/0 kind 1", "1/0 kind 2", "2/0 kind 2"}));
  EXPECT_EQ(route.Segment(0).Dimensions->TypeMatch, "VPH*") << "the segment's family filter";
  EXPECT_EQ(route.Object(1)->GetTypeMatch(), "VPH*");
}

// A node no fitting joins takes nothing away from the other positions: on a trunk 0 -> 1 -> 3 whose first node
// has a branch (2) at an angle no fitting has and whose second node a tee (4), every position is made and keeps its
// kind and its marker shown; the node's own position stays without a kind, and the one message after them all
// names it with its angle (the angle between the trunk's direction, +X, and the branch's). A branch at 90 degrees
// there is the twin: nothing told.
TEST(FittingPositions, ANodeNoFittingJoinsIsNamedAndTakesNoOtherPositionAway) {
  const struct {
    double degrees;
    const char* told;  // the message's argument; null: no message
  } cases[] = {{60, "the end of section 1 (a branch at 60 degrees)"},
               {105, "the end of section 1 (a branch at 105 degrees)"},
               {120, "the end of section 1 (a branch at 120 degrees)"},
               {135, "the end of section 1 (a branch at 135 degrees)"},
               {90, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.degrees);
    RouteFixture route;
    const Point3D first = At(1000, 0);
    const Point3D second = At(2000, 0);
    route.Add(At(0, 0), first);
    route.Add(first, second);
    route.Add(first, Polar(first, 1000, c.degrees));
    route.Add(second, At(3000, 0));
    route.Add(second, At(2000, 1000));
    route.Check();
    ASSERT_EQ(route.dialog.messages, std::vector<int>{}) << "the route check takes every angle";
    route.design.CreateFittingPositions();

    std::vector<std::string> positions;
    for (NodeList* node = route.design.ObjectLists.Objects.GetHead(); node != nullptr; node = node->GetNext()) {
      const auto& p = *static_cast<RouteObject*>(node);
      positions.push_back(std::to_string(p.SegmentIndex) + "/" + std::to_string(p.Side) + " kind " +
                          std::to_string(p.TypeCode));
      ASSERT_NE(p.Entity, nullptr);
      EXPECT_FALSE(p.Entity->IsHidden()) << positions.back();
    }
    // From the one start: its open end, the first node (where the run goes straight on), the tee, then the open
    // ends of the trunk and of the two branches.
    const std::string firstNode = c.told != nullptr ? "0/0 kind 0" : "0/0 kind 1";
    EXPECT_EQ(positions, (std::vector<std::string>{"0/1 kind 2", firstNode, "1/0 kind 1", "3/0 kind 2", "2/0 kind 2",
                                                   "4/0 kind 2"}));
    if (c.told != nullptr) {
      EXPECT_EQ(route.dialog.messages, std::vector<int>{240});
      EXPECT_EQ(route.dialog.messageArguments, std::vector<std::string>{c.told});
      EXPECT_EQ(route.dialog.journal.back(), "message 240") << "told once every position is made";
    } else {
      EXPECT_EQ(route.dialog.messages, std::vector<int>{});
    }
  }
}

// Two such nodes: both named, in the order of the positions, in one message.
TEST(FittingPositions, EveryNodeNoFittingJoinsIsNamedInOneMessage) {
  RouteFixture route;
  const Point3D first = At(1000, 0);
  const Point3D second = At(2000, 0);
  route.Add(At(0, 0), first);
  route.Add(first, second);
  route.Add(first, Polar(first, 1000, 105));
  route.Add(second, At(3000, 0));
  route.Add(second, Polar(second, 1000, -135));
  route.Check();
  route.design.CreateFittingPositions();
  EXPECT_EQ(route.dialog.messages, std::vector<int>{240});
  EXPECT_EQ(route.dialog.messageArguments,
            std::vector<std::string>{"the end of section 1 (a branch at 105 degrees); the end of section 2 (a branch "
                                     "at 135 degrees)"});
  EXPECT_EQ(route.design.ObjectLists.Objects.GetCount(), 6u);
}

TEST(SourceEntities, ShowInTheirOwnColourOrAllInTheBaseColour) {
  for (const bool base : {false, true}) {
    RouteFixture route;
    route.design.BaseColor = base;
    const double a[3] = {0, 0, 0}, b[3] = {10, 0, 0};
    route.design.SourceEntities.emplace_back(BuildResbufs(nullptr, 0, "LINE", 62, 3, 10, a, 11, b, -9));
    route.design.SourceEntities.emplace_back(BuildResbufs(nullptr, 0, "LINE", 10, a, 11, b, -9));
    route.design.SourceEntities.emplace_back();  // one that no longer exists
    route.design.ShowSourceEntities();
    EXPECT_EQ(route.design.SourceColours, base ? (std::vector<std::int32_t>{9, 9}) : (std::vector<std::int32_t>{3, 7}));
    EXPECT_EQ(route.dialog.journal.front(), base ? "source colour 9 width 0.500000" : "source colour 3 width 0.500000");
  }
}

}  // namespace
}  // namespace qor::route::test
