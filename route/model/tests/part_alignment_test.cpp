// A part's orienting connections laid onto the segments where it is placed: a bend at an elbow takes the cut of
// its connection lines as its offset, is mirrored when the route turns the other way, and is shifted by the body
// alignments of the two segments; a transition takes its segment's axis offset.
#include <gtest/gtest.h>

#include <cmath>

#include "route/part_connections.h"
#include "route/route_segment.h"
#include "route_fixture.h"

namespace qor::route::test {
namespace {

// A 90 degree bend: A at the origin leaving along -X, B at (500, 500) leaving along +Y.
PartConnectionArray Bend() {
  PartConnectionArray connections;
  connections.Add({Point3D(0, 0, 0), Point3D(-1, 0, 0), "#A/#B", "A"});
  connections.Add({Point3D(500, 500, 0), Point3D(500, 501, 0), "#A/#B", "B"});
  return connections;
}

struct Aligned {
  double signX = 1.0;
  double signY = 1.0;
  Vector3D offset;
  Vector3D shift;
};

// An L route whose second leg turns by the angle (degrees), both legs 400 wide in the alignment position.
Aligned AlignBendAtElbow(double turn, std::int32_t position) {
  RouteFixture route({{At(0, 0), At(3000, 0)}, {At(3000, 0), Polar(At(3000, 0), 2000, turn)}});
  route.Check();
  for (int k = 0; k < 2; ++k) {
    RouteDimensions& record = *route.Segment(k).Dimensions;
    record.PipeType = 2;
    record.FixedSide = 1;
    record.SetWidth("400", 1);
    route.Segment(k).SetPosition(position, nullptr, -1);
  }
  Aligned result;
  route.design.AlignPartToRoute(899, 0, Bend(), "A", "B", result.signX, result.signY, result.offset, result.shift,
                                0);
  return result;
}

TEST(PartAlignment, ABendAtAnElbowIsShiftedByTheBodyAlignmentsOfBothLegs) {
  const Aligned left = AlignBendAtElbow(90, 0);
  EXPECT_EQ(left.signX, 1.0) << "the route turns the part's way";
  EXPECT_NEAR(left.offset.x, -500.0, 1e-9) << "the first connection's start minus the cut";
  EXPECT_NEAR(left.offset.y, 0.0, 1e-9);
  EXPECT_NEAR(left.shift.x, -200.0, 1e-9);
  EXPECT_NEAR(left.shift.y, 200.0, 1e-9);

  const Aligned centred = AlignBendAtElbow(90, 1);
  EXPECT_NEAR(centred.shift.Length(), 0.0, 1e-9);

  const Aligned right = AlignBendAtElbow(-90, 1);
  EXPECT_EQ(right.signX, -1.0) << "the route turns the other way: mirrored";
}

TEST(PartAlignment, ATransitionTakesItsSegmentsAxisOffsetAndNoOffset) {
  RouteFixture route({{At(0, 0), At(3000, 0)}});
  route.Check();
  RouteDimensions& record = *route.Segment(0).Dimensions;
  record.PipeType = 2;
  record.FixedSide = 1;
  record.SetWidth("400", 1);
  route.Segment(0).SetPosition(2, nullptr, -1);
  double signX = 1.0, signY = 1.0;
  Vector3D offset(5, 5, 0), shift;
  route.design.AlignPartToRoute(8579, 0, Bend(), "A", "B", signX, signY, offset, shift, 1);
  EXPECT_NEAR(offset.Length(), 0.0, 1e-9);
  EXPECT_NEAR(shift.x, 0.0, 1e-9);
  EXPECT_NEAR(shift.y, -200.0, 1e-9) << "on the right of the axis";
}

}  // namespace
}  // namespace qor::route::test
