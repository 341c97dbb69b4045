// How a part is laid onto the route: its mirror transform from the mirror signs, the sign the wizard's mirroring
// flips, where its base point lies after mirroring, and its placement transform.
#include "route/part_placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "host_api/resbuf.h"
#include "route/part_connections.h"
#include "route/resbuf_chain.h"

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

TEST(PartMirror, ThePlacementScalesAndTurnsByTheAngleAsTheBlockReferenceIsWritten) {
  Point3D p(1000, 0, 0);
  p.Transform(PartPlacementMatrix(0.5, std::numbers::pi / 2));
  EXPECT_NEAR(p.x, 0.0, 1e-9);
  EXPECT_NEAR(p.y, 500.0, 1e-9) << "a quarter turn anticlockwise, as a reference rotated by 90 degrees";
}

// The rotation that lays a part's connection onto the way it is to face: a connection leaving along -X (a part's
// "A") faces +Y after a quarter turn, -Y after three; one leaving along +X (the same "A" mirrored about Y) faces -Y
// after a quarter turn. Always 0 to 2 pi.
TEST(PartMirror, TheRotationTurnsTheConnectionOntoTheWayItFaces) {
  const struct {
    Vector3D facing;
    Vector3D connection;
    double rotation;
  } cases[] = {
      {{0, 1, 0}, {-1, 0, 0}, 3 * std::numbers::pi / 2},
      {{0, -1, 0}, {-1, 0, 0}, std::numbers::pi / 2},
      {{-1, 0, 0}, {-1, 0, 0}, 0.0},
      {{1, 0, 0}, {-1, 0, 0}, std::numbers::pi},
      {{0, -1, 0}, {1, 0, 0}, 3 * std::numbers::pi / 2},
      {{0, -1, 0}, {0, 50, 0}, std::numbers::pi},
  };
  for (const auto& c : cases) {
    const double rotation = PartRotation(c.facing, c.connection);
    EXPECT_NEAR(rotation, c.rotation, 1e-12);
    Vector3D turned = c.connection;
    turned.Normalize();
    turned.Transform(PartPlacementMatrix(1.0, rotation));
    EXPECT_NEAR(turned.x, c.facing.x, 1e-12);
    EXPECT_NEAR(turned.y, c.facing.y, 1e-12);
  }
}

}  // namespace

namespace {

// A 400 wide duct at A (from the origin, leaving along -X) continued by a 300 wide one at B, 1000 further on.
class EdgeOffsetTest : public ::testing::Test {
 protected:
  EdgeOffsetTest() : parameters_(BuildResbufs(nullptr, 1000, "A", 1000, "400", 1000, "A2", 1000, "300", -9)) {
    connections_.Add({Point3D(0, 0, 0), Point3D(-1, 0, 0), "#A/#B", "A"});
    connections_.Add({Point3D(1000, 0, 0), Point3D(1001, 0, 0), "#A2/#B2", "B"});
    input_.connections = &connections_;
    input_.parameters = parameters_.get();
    input_.first = "A";
    input_.second = "B";
  }
  EdgeOffsetInput Aligned(int first, int second, bool mirrored) const {
    EdgeOffsetInput input = input_;
    input.firstPosition = first;
    input.secondPosition = second;
    if (mirrored) input.mirror = PartMirrorMatrix(-1.0, 1.0);
    return input;
  }

  PartConnectionArray connections_;
  ResbufChain parameters_;
  EdgeOffsetInput input_;
};

TEST_F(EdgeOffsetTest, ATransitionStandsOffByTheDifferenceOfTheEdgesItIsAlignedTo) {
  struct Case {
    int first;
    int second;
    bool mirrored;
    double y;
  } cases[] = {{0, 0, false, 50}, {1, 1, false, 0}, {0, 0, true, -50}, {2, 2, false, -50}, {0, 1, false, 200}};
  for (const Case& c : cases) {
    Vector3D offset(9, 9, 9);
    EdgeOffset(Aligned(c.first, c.second, c.mirrored), offset);
    EXPECT_NEAR(offset.x, 0.0, 1e-9) << "projected across the duct";
    EXPECT_NEAR(offset.y, c.y, 1e-9) << c.first << " " << c.second << (c.mirrored ? " mirrored" : "");
  }
}

TEST_F(EdgeOffsetTest, OtherPartsStandOffByTheFlowSenseAndTheConnectionContinued) {
  Vector3D offset;
  EdgeOffsetByFlow(Aligned(0, 0, false), 899, "B", 0, true, offset);
  EXPECT_NEAR(offset.y, -50.0, 1e-9);
  EdgeOffsetByFlow(Aligned(0, 2, false), 1411, "C", 0, true, offset);
  EXPECT_NEAR(offset.y, -50.0, 1e-9);
  EdgeOffsetByFlow(Aligned(0, 2, false), 1411, "C", 0, false, offset);
  EXPECT_NEAR(offset.x, -1000.0, 1e-9) << "not projected";
  Vector3D untouched(7, 7, 7);
  EdgeOffsetInput none = input_;
  none.first = "x";
  none.second = "y";
  EdgeOffsetByFlow(none, 899, "B", 0, true, untouched);
  EXPECT_EQ(untouched.x, 7.0) << "neither connection: the offset stays";
}

// The section at the second connection moves from the first connection's edge to the second's, whichever way the
// edge offset of the part's type measures, turned and scaled as the part is placed (twice the size, a quarter turn
// clockwise).
TEST_F(EdgeOffsetTest, TheSectionMovesFromTheFirstEdgeToTheSecondAsThePartIsPlaced) {
  struct Case {
    const char* name;
    std::int32_t type;
    const char* continued;
    int first;
    int second;
    double x;
  } cases[] = {
      {"transition, left edges", 8579, "B", 0, 0, 100},
      {"tee's branch, left edge to right edge", 1411, "C", 0, 2, 100},
      {"tee's run, left edges", 1411, "B", 0, 0, -100},
      {"own-rule branch fitting's run, measured the other way round", 1073807489, "B", 0, 0, -100},
      {"centred", 1411, "C", 1, 1, 0},
  };
  const Matrix4x4 placement = PartPlacementMatrix(2.0, 3 * std::numbers::pi / 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vector3D shift = ComputeSectionFromPart(Aligned(c.first, c.second, false), c.type, c.continued, 0,
                                                  placement);
    EXPECT_NEAR(shift.x, c.x, 1e-9);
    EXPECT_NEAR(shift.y, 0.0, 1e-9) << "across the duct only";
  }
}

}  // namespace
