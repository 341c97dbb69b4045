// Route walks and item moves on small routes: positions found by point, neighbours by direction, the longest path,
// where a fitting goes, an elbow moved, the route shifted beyond a segment, and a looped route that ends.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "route/route_part.h"
#include "route_fixture.h"
#include "route_test_support.h"

namespace qor::route::test {
namespace {

// A part put by hand on the position with the key (nothing attached to it); owned by the design's part list.
RoutePart& PlacePart(RouteFixture& route, int key) {
  auto part = std::make_unique<RoutePart>();
  RoutePart& placed = *part;
  placed.Position = route.Object(key);
  placed.StartPoint = placed.Position->StartPoint;
  placed.Direction = placed.Position->Direction;
  route.design.ObjectLists.Parts.AddTail(std::move(part));
  return placed;
}

TEST(RouteWalks, APositionIsFoundByItsCrossSectionPlaneOnly) {
  RouteFixture route;  // 1000 units per metre: the point tolerance is 0.01
  route.Add(At(0, 0), At(1000, 0));
  route.Check();
  route.design.CreateFittingPositions();
  EXPECT_EQ(route.design.FindPositionAtPoint(0, Point3D(1000.5, 0, 1), nullptr), nullptr) << "0.5 mm off the plane";
  RoutePart part;
  RouteObject* found = route.design.FindPositionAtPoint(0, Point3D(1000, 800, 1), &part);
  ASSERT_EQ(found, route.Object(2)) << "on the plane, far from the axis";
  EXPECT_TRUE(found->Entity->IsHidden());
  EXPECT_EQ(part.HiddenEntities, (std::vector<RoutePreviewEntity*>{found->Entity}));
  EXPECT_EQ(route.design.FindPositionAtPoint(0, Point3D(1000, 0, 1), nullptr), nullptr) << "its marker is hidden";
  EXPECT_EQ(route.design.FindPositionAtPoint(1, Point3D(0, 0, 1), nullptr), nullptr) << "no such segment";
}

TEST(RouteWalks, ThePreviousSideFindsAPredecessorOfTheSameDirection) {
  RouteFixture route;
  route.Add(At(0, 0), At(1000, 0));
  route.Add(At(1000, 0), At(2000, 0));
  route.Add(At(1000, 1000), At(1000, 0));
  route.Check();
  // The walks pass the segment's direction turned round: turned back, it is the predecessor's.
  Vector3D direction(-2, 0, 0);
  EXPECT_EQ(route.design.FindNeighbourByDirection(1, true, direction), 0);
  EXPECT_EQ(direction, Vector3D(1, 0, 0)) << "normalised and negated in place";
  direction = Vector3D(2, 0, 0);
  EXPECT_EQ(route.design.FindNeighbourByDirection(1, true, direction), -1);
  direction = Vector3D(0, -3, 0);
  EXPECT_EQ(route.design.FindNeighbourByDirection(0, false, direction), 2) << "by direction, whichever end touches";
  direction = Vector3D(1, 0, 0);
  EXPECT_EQ(route.design.FindNeighbourByDirection(0, false, direction), 1);
  EXPECT_EQ(route.design.FindNeighbourByDirection(7, false, direction), -1);
}

TEST(RouteWalks, TheLongestPathTakesTheLongerLegAndTheLowerIndexOnATie) {
  for (const double second : {7000.0, 5000.0}) {
    RouteFixture route;  // two legs flowing into a stem that ends the route: flow sense 0
    route.Add(At(-5000, 0), At(0, 0));
    route.Add(At(0, second), At(0, 0));
    route.Add(At(0, 0), At(1000, 0));
    route.Check();
    ASSERT_EQ(route.design.SystemIndex, 0);
    route.design.FindLongestPath();
    ASSERT_EQ(route.design.LongestPath.GetSize(), 2);
    EXPECT_EQ(route.design.LongestPath.GetAt(0)->Index, second > 5000.0 ? 1 : 0);
    EXPECT_EQ(route.design.LongestPath.GetAt(1)->Index, 2);
  }
}

// Which way a part put on a position points its "A": on the position's own segment, from the node into it (back
// along an L's first leg at the elbow, along the trunk where it starts at a tee of a route toward one end), out of
// the route at an open end, and back along a connection position's direction; for each direction of the segment.
TEST(RouteWalks, APartOnAPositionFacesIntoThePositionsOwnSegment) {
  for (const double turn : {0.0, 90.0, 180.0, 270.0}) {
    SCOPED_TRACE(turn);
    const Vector3D u(std::cos(turn * M_PI / 180.0), std::sin(turn * M_PI / 180.0), 0.0);
    // a and b x sign nearly equal.
    const auto near = [](const Vector3D& a, const Vector3D& b, double sign = 1.0) {
      return std::hypot(a.x - sign * b.x, a.y - sign * b.y) < 1e-9;
    };
    // An L: the first leg along u, the second turning left; positions at its start, elbow and end.
    RouteFixture l;
    l.Add(At(0, 0), Polar(At(0, 0), 3000, turn));
    l.Add(l.End(0), Polar(l.End(0), 2000, turn + 90));
    l.Check();
    l.design.CreateFittingPositions();
    for (NodeList* node = l.design.ObjectLists.Objects.GetHead(); node != nullptr; node = node->GetNext()) {
      const auto* position = dynamic_cast<const RouteObject*>(node);
      ASSERT_NE(position, nullptr);
      Vector3D facing;
      Point3D point;
      l.design.GetFittingPlacement(*position, facing, point);
      Vector3D along = l.Segment(position->SegmentIndex).Direction();
      along.Normalize();
      if (position->TypeCode == RouteDesign::kNodeOpenEnd) {
        EXPECT_TRUE(near(facing, along, position->Side == 1 ? -1.0 : 1.0)) << "out of the route at an open end";
      } else {
        EXPECT_EQ(position->TypeCode, RouteDesign::kNodeElbow);
        EXPECT_TRUE(near(facing, u, -1.0)) << "back along the first leg at the elbow";
      }
    }
    // A tee of a route toward one end: the run and the branch flow into the trunk, whose start is the node.
    RouteFixture tee;
    tee.Add(At(0, 0), Polar(At(0, 0), 3000, turn));
    tee.Add(tee.End(0), Polar(tee.End(0), 3000, turn));
    tee.Add(Polar(tee.End(0), 2000, turn + 90), tee.End(0));
    tee.Check();
    ASSERT_EQ(tee.design.SystemIndex, 0);
    tee.design.CreateFittingPositions();
    int starts = 0;
    for (NodeList* node = tee.design.ObjectLists.Objects.GetHead(); node != nullptr; node = node->GetNext()) {
      const auto* position = dynamic_cast<const RouteObject*>(node);
      if (position->SegmentIndex != 1 || position->Side != 1) continue;
      ++starts;
      Vector3D facing;
      Point3D point;
      tee.design.GetFittingPlacement(*position, facing, point);
      EXPECT_TRUE(near(facing, u)) << "along the trunk from the node";
    }
    EXPECT_EQ(starts, 1);
    // A connection position that a placed part made: "A" of the next part points back at that part.
    RouteObject connection(l.Object(l.design.AutoPositionCount - 1)->Key);
    connection.Key = l.design.AutoPositionCount;
    connection.SegmentIndex = 1;
    connection.Direction = Polar(At(0, 0), 1, turn + 90) - At(0, 0);
    Vector3D facing;
    Point3D point;
    l.design.GetFittingPlacement(connection, facing, point);
    EXPECT_TRUE(near(facing, connection.Direction, -1.0));
  }
}

TEST(RouteWalks, PlacementAndPositionUpdates) {
  RouteFixture route;
  route.Add(At(0, 0), At(1000, 0));
  route.Add(At(1000, 0), At(2000, 0));
  route.Check();
  route.design.CreateFittingPositions();
  RouteObject* joint = route.Object(2);
  ASSERT_EQ(joint->TypeCode, RouteDesign::kNodeStraight);
  joint->Dimensions->Position = 0;  // an offset that a straight joint does not take
  Vector3D facing;
  Point3D point;
  route.design.GetFittingPlacement(*joint, facing, point);
  EXPECT_EQ(point, joint->StartPoint);
  EXPECT_EQ(facing, Vector3D(-1, 0, 0)) << "at the end of the first segment: back into it";
  route.design.GetFittingPlacementByKey(99, facing, point, &route.design.ObjectLists.Objects);  // no such key
  EXPECT_EQ(point, joint->StartPoint);

  const Point3D before = route.Object(3)->StartPoint;
  route.design.UpdatePositionAtSegmentEnd(route.Segment(1), true, 2, Vector3D(5, 5, 0));
  EXPECT_EQ(route.Object(3)->StartPoint, before) << "side 2 does nothing";
  route.design.UpdatePositionAtSegmentEnd(route.Segment(1), true, 0, Vector3D(5, 5, 0));
  EXPECT_EQ(route.Object(3)->StartPoint, Point3D(before.x + 5, before.y + 5, before.z));
  const Point3D marker = static_cast<FakeEntity*>(route.Object(3)->Entity)->start;
  EXPECT_EQ(marker, Point3D(before.x + 5, before.y + 5, 1.0)) << "the marker moves with it, above the route";
}

TEST(RouteWalks, AnElbowOfAnLMovesAlongItsFirstLeg) {
  RouteFixture route;
  route.Add(At(0, 0), At(1000, 0));
  route.Add(At(1000, 0), At(1000, 1000));
  route.Check();
  route.design.CreateFittingPositions();  // keys: 1 start of 0, 2 its end (the elbow), 3 end of 1
  ASSERT_EQ(route.Object(2)->TypeCode, RouteDesign::kNodeElbow);
  RoutePart& elbow = PlacePart(route, 2);
  elbow.ShiftSegment[0] = 1;  // the elbow joins segment 0 to its next segment
  RoutePart& end = PlacePart(route, 3);
  const Point3D endBefore = end.StartPoint;

  ASSERT_TRUE(route.design.ShiftAtElbow(route.Segment(0), elbow, Vector3D(100, 0, 0)));
  EXPECT_TRUE(Near(route.End(0), At(1100, 0)));
  EXPECT_TRUE(Near(route.Start(1), At(1100, 0)));
  EXPECT_TRUE(Near(route.End(1), At(1100, 1000)));
  EXPECT_TRUE(Near(route.Start(0), At(0, 0)));
  EXPECT_TRUE(Near(elbow.Displacement, Vector3D(100, 0, 0)));
  EXPECT_TRUE(Near(route.Object(2)->StartPoint, Point3D(1100, 0, 0)));
  EXPECT_TRUE(Near(route.Object(3)->StartPoint, Point3D(1100, 1000, 0)));
  EXPECT_TRUE(Near(end.StartPoint, Point3D(endBefore.x + 100, endBefore.y, endBefore.z)));
  EXPECT_NEAR(route.Segment(0).Dimensions->LengthSum, 1100, 1e-9);

  RoutePart plain;
  EXPECT_FALSE(route.design.ShiftAtElbow(route.Segment(0), plain, Vector3D(100, 0, 0))) << "not on an elbow";
}

TEST(RouteWalks, AnElbowInARunOfThreeSlidesTheMiddleLeg) {
  RouteFixture route;
  route.Add(At(0, 0), At(1000, 0));
  route.Add(At(1000, 0), At(1000, 1000));
  route.Add(At(1000, 1000), At(2000, 1000));
  route.Check();
  route.design.CreateFittingPositions();  // keys: 1 start of 0, 2 end of 0, 3 end of 1, 4 end of 2
  RoutePart& elbow = PlacePart(route, 3);
  elbow.ShiftSegment[0] = 0;  // the elbow joins segment 2 to its previous segment
  RoutePart& first = PlacePart(route, 2);
  const Point3D firstBefore = first.StartPoint;

  ASSERT_TRUE(route.design.ShiftAtElbow(route.Segment(2), elbow, Vector3D(100, 0, 0)));
  EXPECT_TRUE(Near(route.Start(0), At(0, 0)));
  EXPECT_TRUE(Near(route.End(0), At(1100, 0)));
  EXPECT_TRUE(Near(route.Start(1), At(1100, 0)));
  EXPECT_TRUE(Near(route.End(1), At(1100, 1000)));
  EXPECT_TRUE(Near(route.Start(2), At(1100, 1000)));
  EXPECT_TRUE(Near(route.End(2), At(2000, 1000)));
  EXPECT_TRUE(Near(route.Object(2)->StartPoint, Point3D(1100, 0, 0)));
  EXPECT_TRUE(Near(route.Object(3)->StartPoint, Point3D(1100, 1000, 0)));
  EXPECT_TRUE(Near(first.StartPoint, Point3D(firstBefore.x + 100, firstBefore.y, firstBefore.z)));
  EXPECT_NEAR(route.Object(2)->Dimensions->LengthSum, 1100, 1e-9) << "re-measured";
}

TEST(RouteWalks, AnElbowWhoseLegBranchesDoesNotMoveAndGivingItBackSaysSo) {
  RouteFixture route;
  route.Add(At(0, 0), At(1000, 0));
  route.Add(At(1000, 0), At(1000, 1000));
  route.Add(At(1000, 1000), At(2000, 1000));
  route.Add(At(1000, 1000), At(1000, 2000));
  route.Check();
  route.design.CreateFittingPositions();
  RoutePart& elbow = PlacePart(route, 2);
  elbow.Position->TypeCode = RouteDesign::kNodeElbow;
  elbow.ShiftSegment[0] = 1;
  const Point3D end = route.End(0);
  EXPECT_FALSE(route.design.ShiftAtElbow(route.Segment(0), elbow, Vector3D(100, 0, 0)));
  EXPECT_EQ(route.End(0), end);
  route.design.TryLinkReversed(elbow, Vector3D(0.0005, 0, 0), 0);
  EXPECT_TRUE(route.dialog.messages.empty()) << "too short to give back";
  route.design.TryLinkReversed(elbow, Vector3D(100, 0, 0), 0);
  EXPECT_EQ(route.dialog.messages, (std::vector<int>{3}));
}

struct WalkCase {
  const char* name;
  std::vector<SegmentEnds> segments;
  int from;
  Vector3D v;
  std::vector<SegmentEnds> after;
  int measured;  // the segment whose length sum is checked
  double lengthSum;
};

TEST(RouteWalks, TheWalkShiftsTheRouteBeyondTheSegment) {
  const std::vector<WalkCase> cases = {
      {"an L in flow sense 0: the corner slides, the first leg lengthens",
       {{At(0, 0), At(1000, 0)}, {At(1000, 0), At(1000, 1000)}}, 1, Vector3D(100, 0, 0),
       {{At(0, 0), At(1100, 0)}, {At(1100, 0), At(1100, 1000)}}, 0, 1100},
      {"a T of two inlets into a stem: the stem and the straight inlet move, the branch takes it up in length",
       {{At(0, 0), At(1000, 0)}, {At(1000, 1000), At(1000, 0)}, {At(1000, 0), At(2000, 0)}}, 2, Vector3D(100, 0, 0),
       {{At(100, 0), At(1100, 0)}, {At(1000, 1000), At(1000, 0)}, {At(1100, 0), At(2100, 0)}}, 1, 900},
      {"a run of three: everything beyond moves with the segment",
       {{At(0, 0), At(1000, 0)}, {At(1000, 0), At(2000, 0)}, {At(2000, 0), At(3000, 0)}}, 2, Vector3D(-100, 0, 0),
       {{At(-100, 0), At(900, 0)}, {At(900, 0), At(1900, 0)}, {At(1900, 0), At(2900, 0)}}, 0, 1000},
  };
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    RouteFixture route(c.segments);
    route.Check();
    Vector3D v = c.v;
    EXPECT_EQ(route.design.WalkRouteTree(route.Segment(c.from), nullptr, v, true), 1);
    for (std::size_t i = 0; i < c.after.size(); ++i) {
      EXPECT_TRUE(Near(route.Start(static_cast<int>(i)), c.after[i].start)) << i;
      EXPECT_TRUE(Near(route.End(static_cast<int>(i)), c.after[i].end)) << i;
    }
    EXPECT_NEAR(route.Segment(c.measured).Dimensions->LengthSum, c.lengthSum, 1e-9);
  }
}

// A shift that a segment taking it up cannot take (it would be left without length, or turned round) moves
// nothing and is refused; one just short of that is taken.
TEST(RouteWalks, TheWalkRefusesAShiftASegmentCannotTakeUpAndMovesNothing) {
  const struct {
    const char* name;
    std::vector<SegmentEnds> segments;
    int from;
    double x;
    int measured;
    std::int32_t result;
  } cases[] = {
      {"an L: the first leg would turn round", {{At(0, 0), At(1000, 0)}, {At(1000, 0), At(1000, 1000)}}, 1, -1100, 0,
       0},
      {"an L: the first leg keeps 100", {{At(0, 0), At(1000, 0)}, {At(1000, 0), At(1000, 1000)}}, 1, -900, 0, 1},
      {"a T: the branch would be 1100 shorter than its 1000",
       {{At(0, 0), At(1000, 0)}, {At(1000, 1000), At(1000, 0)}, {At(1000, 0), At(2000, 0)}}, 2, 1100, 1, 0},
      {"a T: the branch keeps 100",
       {{At(0, 0), At(1000, 0)}, {At(1000, 1000), At(1000, 0)}, {At(1000, 0), At(2000, 0)}}, 2, 900, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RouteFixture route(c.segments);
    route.Check();
    std::vector<SegmentEnds> before;
    for (std::size_t i = 0; i < c.segments.size(); ++i) {
      before.push_back({route.Start(static_cast<int>(i)), route.End(static_cast<int>(i))});
    }
    const double lengthBefore = route.Segment(c.measured).Dimensions->LengthSum;
    Vector3D v(c.x, 0, 0);
    EXPECT_EQ(route.design.WalkRouteTree(route.Segment(c.from), nullptr, v, true), c.result);
    const double lengthAfter = route.Segment(c.measured).Dimensions->LengthSum;
    if (c.result == 0) {
      for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_TRUE(Near(route.Start(static_cast<int>(i)), before[i].start)) << i;
        EXPECT_TRUE(Near(route.End(static_cast<int>(i)), before[i].end)) << i;
      }
      EXPECT_EQ(lengthAfter, lengthBefore);
    } else {
      EXPECT_NEAR(lengthAfter, 100.0, 1e-9);
    }
  }
}

TEST(RouteWalks, APartMovesWithTheItemsOnItsConnectionsUnlessTheyRunAlongItsEndVector) {
  for (const bool along : {false, true}) {
    RouteFixture route;
    route.Add(At(0, 0), At(1000, 0));
    route.Check();
    route.design.CreateFittingPositions();
    RoutePart& part = PlacePart(route, 1);
    part.AttachedKeys = {2, 5};  // 5 names no position
    part.Shift[0] = along ? Vector3D(1, 0, 0) : Vector3D(0, 1, 0);
    RoutePart& next = PlacePart(route, 2);
    const Point3D partBefore = part.StartPoint;
    const Point3D nextBefore = next.StartPoint;
    route.design.MoveItemWithAttached(part, Vector3D(0, 50, 0), true);
    EXPECT_TRUE(Near(part.StartPoint, Point3D(partBefore.x, partBefore.y + 50, partBefore.z)));
    EXPECT_TRUE(Near(next.StartPoint, along ? nextBefore : Point3D(nextBefore.x, nextBefore.y + 50, nextBefore.z)))
        << (along ? "runs along the end vector" : "moves with it");
  }
}

// The walk moves the item at the position it slides; of the items standing on that item's connection positions,
// the one along the item's end vector comes off (it would no longer meet it), the one across moves with it.
TEST(RouteWalks, TheItemTheWalkMovesLosesTheItemsAlongItsEndVectorAndTakesTheOthersAlong) {
  RouteFixture route;  // a run of three in flow sense 0: walked from the last, the middle one's end slides
  route.Add(At(0, 0), At(1000, 0));
  route.Add(At(1000, 0), At(2000, 0));
  route.Add(At(2000, 0), At(3000, 0));
  route.Check();
  ASSERT_EQ(route.design.SystemIndex, 0);
  route.design.CreateFittingPositions();
  ASSERT_NE(route.Object(3), nullptr);
  ASSERT_EQ(route.Object(3)->SegmentIndex, 1);
  RoutePart& item = PlacePart(route, 3);
  item.Shift[0] = Vector3D(1, 0, 0);
  // Two connection positions of the item, one along X and one across, each with a part standing on it.
  for (const auto& [key, direction] : {std::pair{20, Vector3D(1, 0, 0)}, std::pair{21, Vector3D(0, 1, 0)}}) {
    auto position = std::make_unique<RouteObject>(0);
    position->Key = key;
    position->SegmentIndex = 1;
    position->StartPoint = Point3D(2000, 0, 0);
    position->Direction = direction;
    route.design.ObjectLists.Objects.AddTail(std::move(position));
    item.AttachedKeys.push_back(key);
    PlacePart(route, key);
  }
  const Point3D itemBefore = item.StartPoint;
  const Point3D acrossBefore = route.Object(21)->StartPoint;
  ASSERT_EQ(route.design.ObjectLists.Parts.GetCount(), 3u);

  Vector3D v(-100, 0, 0);
  EXPECT_EQ(route.design.WalkRouteTree(route.Segment(2), nullptr, v, true), 1);
  EXPECT_TRUE(Near(item.StartPoint, Point3D(itemBefore.x - 100, itemBefore.y, itemBefore.z)))
      << "the item moved with the slid position";
  ASSERT_EQ(route.design.ObjectLists.Parts.GetCount(), 2u) << "the part along the end vector came off";
  EXPECT_EQ(route.design.PartStandingOn(*route.Object(20)), nullptr);
  RoutePart* across = route.design.PartStandingOn(*route.Object(21));
  ASSERT_NE(across, nullptr);
  EXPECT_TRUE(Near(across->StartPoint, Point3D(acrossBefore.x - 100, acrossBefore.y, acrossBefore.z)))
      << "moved with the item";
}

TEST(RouteWalks, ALoopedRouteEnds) {
  RouteFixture route;
  route.Add(At(0, 0), At(1000, 0));
  route.Add(At(1000, 0), At(2000, 0));
  route.Add(At(2000, 0), At(3000, 0));
  route.Check();
  // Close the run on itself: the last segment's end is taken to touch the first one's start.
  RouteSegment& first = route.Segment(0);
  RouteSegment& last = route.Segment(2);
  first.Previous.Add(&last);
  last.Next.Add(&first);
  last.EndNode = first.StartNode;

  Vector3D v(100, 0, 0);
  EXPECT_EQ(route.design.WalkRouteTree(last, nullptr, v, true), 1);
  RouteSegmentArray path;
  double length = 0;
  route.design.SystemIndex = 0;
  route.design.WalkPathLength(first, path, length);
  EXPECT_EQ(path.GetSize(), 3);
  EXPECT_NEAR(length, 3000, 1e-9);
  route.design.FindLongestPath();
  EXPECT_TRUE(route.design.LongestPath.IsEmpty()) << "no leaf";
}

}  // namespace
}  // namespace qor::route::test
