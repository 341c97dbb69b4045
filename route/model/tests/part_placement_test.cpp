// How a part is laid onto the route: its mirror transform from the mirror signs, the sign the wizard's mirroring
// flips, where its base point lies after mirroring, and its placement transform.
#include "route/part_placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "route/part_connections.h"

namespace {

TEST(PartMirror, TheSignsGiveTheMirroringsAboutTheAxes) {
  struct Case {
    double signX;
    double signY;
    double x;  // where (1, 2, 3) goes
    double y;
  } cases[] = {{1, 1, 1, 2}, {-1, 1, -1, 2}, {1, -1, 1, -2}, {-1, -1, -1, -2}};
  for (const Case& c : cases) {
    Point3D p(1, 2, 3);
    p.Transform(PartMirrorMatrix(c.signX, c.signY));
    EXPECT_EQ(p.x, c.x) << c.signX << " " << c.signY;
    EXPECT_EQ(p.y, c.y) << c.signX << " " << c.signY;
    EXPECT_EQ(p.z, 3.0);
  }
}

PartConnection Connection(const char* name, const Point3D& start, const Point3D& end) {
  return {start, end, "#A/#B", name};
}

TEST(PartMirror, TheConnectionAfterADecidesWhichSignTheWizardsMirroringFlips) {
  PartConnectionArray bend;
  bend.Add(Connection("A", Point3D(0, 0, 0), Point3D(-1, 0, 0)));
  bend.Add(Connection("B", Point3D(5, 5, 0), Point3D(5, 6, 0)));  // along Y
  double x = 1.0, y = 1.0;
  MirrorSignsOfWizard(bend, "VPH0000-0001", x, y);
  EXPECT_EQ(x, -1.0) << "a bend whose next connection runs along Y";
  EXPECT_EQ(y, 1.0);
  x = y = 1.0;
  MirrorSignsOfWizard(bend, "VPH0000-0012", x, y);
  EXPECT_EQ(y, -1.0) << "not a bend item";

  PartConnectionArray aLast;
  aLast.Add(Connection("B", Point3D(5, 5, 0), Point3D(5, 6, 0)));
  aLast.Add(Connection("A", Point3D(0, 0, 0), Point3D(-1, 0, 0)));
  x = y = 1.0;
  MirrorSignsOfWizard(aLast, "VPH0000-0001", x, y);
  EXPECT_EQ(x, -1.0) << "A is the last: the first connection is probed";
  x = y = 1.0;
  MirrorSignsOfWizard(PartConnectionArray(), "VPH0000-0001", x, y);
  EXPECT_EQ(x * y, 1.0) << "no connections: nothing flips";
}

TEST(PartMirror, TheBasePointFollowsTheItemsOwnMirroring) {
  struct Case {
    const char* id;
    std::int32_t kind;
    std::int32_t type;
    double signX;
    double signY;
    Point3D expected;
    double signXAfter;
  } cases[] = {
      {"VPH0000-0036", 3, 8579, -1, -1, Point3D(2, -3, 0), -1},
      {"VPH0000-0001", 2, 899, -1, 1, Point3D(-2, 3, 0), -1},
      {"VPH0000-0001", 2, 899, 1, -1, Point3D(2, -3, 0), 1},
      {"VPH0000-0001", 4, 899, -1, 1, Point3D(-2, 3, 0), -1},
      {"VPH0000-0009", 2, 33155, 1, 1, Point3D(-2, 3, 0), -1},
      {"VPH0000-0012", 3, 16771, -1, 1, Point3D(-2, -3, 0), -1},
      {"VPS0000-0318", 3, 16771, -1, 1, Point3D(2, 3, 0), -1},
  };
  for (const Case& c : cases) {
    double signX = c.signX;
    Vector3D offset(1, 1, 0);
    const Point3D base = MirroredBasePoint(Point3D(2, 3, 0), offset, c.kind, c.type, c.id, signX, c.signY);
    EXPECT_EQ(base.x, c.expected.x) << c.id << " kind " << c.kind;
    EXPECT_EQ(base.y, c.expected.y) << c.id << " kind " << c.kind;
    EXPECT_EQ(signX, c.signXAfter) << c.id;
    EXPECT_EQ(offset.x, c.type == 899 && c.kind != 2 && c.signX == -1 ? -1.0 : 1.0) << c.id;
  }
}

TEST(PartMirror, ThePlacementScalesAndTurnsByMinusTheAngle) {
  Point3D p(1000, 0, 0);
  p.Transform(PartPlacementMatrix(0.5, std::numbers::pi / 2));
  EXPECT_NEAR(p.x, 0.0, 1e-9);
  EXPECT_NEAR(p.y, -500.0, 1e-9);
}

}  // namespace
