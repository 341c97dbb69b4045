/*
 * Checks how drawn lines and polylines become route axes, and how those axes are cut and judged
 * where they meet. Axes are held in a flat vector of points in which two consecutive points make
 * one segment. The append functions add the segments of one entity to it, turning rounded corners
 * into sharp ones, from plain vertices or from the host's resbuf chain. The split function then
 * cuts that vector in place at crossings and reports bad angles and crowded junctions through two
 * more vectors. One table of polylines drives three tests: as drawn, mirrored, and read from a
 * chain.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "route/resbuf_chain.h"
#include "route/route_axis.h"
#include "route_test_support.h"

namespace {

using qor::route::test::Near;

// The tangent of a quarter of 90 degrees: the bulge of a quarter circle.
const double kQuarter = std::tan(std::numbers::pi / 8);

// The direction matters: expected and actual segments are compared start with start and end with
// end.
struct Segment {
  AcGePoint3d start;
  AcGePoint3d end;
};

::testing::AssertionResult HasSegments(const std::vector<AcGePoint3d>& points, const std::vector<Segment>& expected) {
  // The number of points is checked first because the loop below reads two points for each
  // expected segment and would otherwise run past the end. On a mismatch all the points are
  // printed, as there is no single segment to blame.
  if (points.size() != expected.size() * 2) {
    auto failure = ::testing::AssertionFailure() << points.size() << " points:";
    for (const AcGePoint3d& p : points) failure << " (" << p.x << ", " << p.y << ", " << p.z << ")";
    return failure;
  }
  // Segment i lies at points 2i and 2i + 1. The 1e-6 used here is far tighter than the 0.01 given
  // to the functions under test, so a computed corner must be exact and not merely within their
  // tolerance.
  for (std::size_t i = 0; i < expected.size(); ++i) {
    auto start = Near(points[2 * i], expected[i].start, 1e-6);
    if (!start) return start << " at the start of segment " << i;
    auto end = Near(points[2 * i + 1], expected[i].end, 1e-6);
    if (!end) return end << " at the end of segment " << i;
  }
  return ::testing::AssertionSuccess();
}

// The same segments mirrored in x.
std::vector<Segment> Mirrored(const std::vector<Segment>& segments) {
  std::vector<Segment> result;
  // Only the sign of x changes; start and end keep their order, and z is 0 because axes are flat.
  for (const Segment& s : segments) {
    result.push_back({{-s.start.x, s.start.y, 0}, {-s.end.x, s.end.y, 0}});
  }
  return result;
}

// Sets the distance below which two points count as one and leaves the vector tolerance as AcGeTol
// constructs it.
AcGeTol PointTolerance(double equalPoint) {
  AcGeTol tol;
  tol.setEqualPoint(equalPoint);
  return tol;
}

// In the polyline, bulge i belongs to the part from vertex i to vertex i + 1; a list of bulges
// shorter than the points means straight parts for the rest. The two flags are closed and
// mirrored, in that order.
struct PolylineCase {
  std::string name;
  PolylineVertices polyline;
  std::vector<Segment> segments;  // empty: the polyline adds nothing
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const PolylineCase& c, std::ostream* os) { *os << c.name; }

class PolylineAxis : public ::testing::TestWithParam<PolylineCase> {};

// An arc gives way to the point where its tangents meet. From (90, 0) to (100, 10) with a quarter
// bulge, the line along x and the line along y meet at (100, 0). An arc without neighbours uses
// its own tangents, and a negative bulge puts the corner on the other side: (0, 10) instead of
// (10, 0). A half circle has parallel tangents and no corner, so its two ends are kept, with
// zero-length segments before and after the chord. Closed polylines, two arcs in a row at the
// start and single vertices add nothing.
const PolylineCase kPolylines[] = {
    {"RoundedCornerBecomesItsCorner",
     {{{0, 0, 0}, {90, 0, 0}, {100, 10, 0}, {100, 100, 0}}, {0, kQuarter, 0, 0}, false, false},
     {{{0, 0, 0}, {100, 0, 0}}, {{100, 0, 0}, {100, 100, 0}}}},
    {"AnArcAloneMeetsItsTangents",
     {{{0, 0, 0}, {10, 10, 0}}, {kQuarter}, false, false},
     {{{0, 0, 0}, {10, 0, 0}}, {{10, 0, 0}, {10, 10, 0}}}},
    {"AClockwiseArcAloneTurnsTheOtherWay",
     {{{0, 0, 0}, {10, 10, 0}}, {-kQuarter}, false, false},
     {{{0, 0, 0}, {0, 10, 0}}, {{0, 10, 0}, {10, 10, 0}}}},
    {"AnArcAtTheStartUsesTheNextLine",
     {{{0, 0, 0}, {10, 10, 0}, {10, 100, 0}}, {kQuarter, 0, 0}, false, false},
     {{{0, 0, 0}, {10, 0, 0}}, {{10, 0, 0}, {10, 100, 0}}}},
    {"AnArcAtTheEndUsesThePreviousLine",
     {{{-100, 0, 0}, {0, 0, 0}, {10, 10, 0}}, {0, kQuarter, 0}, false, false},
     {{{-100, 0, 0}, {10, 0, 0}}, {{10, 0, 0}, {10, 10, 0}}}},
    {"StraightPartsOnly",
     {{{0, 0, 0}, {100, 0, 0}, {100, 50, 0}}, {}, false, false},
     {{{0, 0, 0}, {100, 0, 0}}, {{100, 0, 0}, {100, 50, 0}}}},
    {"TwoRoundedCorners",
     {{{0, 0, 0}, {90, 0, 0}, {100, 10, 0}, {100, 90, 0}, {110, 100, 0}, {200, 100, 0}},
      {0, kQuarter, 0, -kQuarter, 0, 0},
      false,
      false},
     {{{0, 0, 0}, {100, 0, 0}}, {{100, 0, 0}, {100, 100, 0}}, {{100, 100, 0}, {200, 100, 0}}}},
    {"AHalfCircleKeepsItsEnds",
     {{{0, 0, 0}, {0, 20, 0}}, {1.0}, false, false},
     {{{0, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {0, 20, 0}}, {{0, 20, 0}, {0, 20, 0}}}},
    {"AClosedPolylineAddsNothing",
     {{{0, 0, 0}, {100, 0, 0}, {100, 100, 0}}, {}, true, false},
     {}},
    {"TwoArcsAtTheStartAddNothing",
     {{{0, 0, 0}, {10, 10, 0}, {0, 20, 0}, {0, 100, 0}}, {kQuarter, kQuarter, 0, 0}, false, false},
     {}},
    {"OneVertexAddsNothing", {{{5, 5, 0}}, {}, false, false}, {}},
};

// The case names become test names, so they must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Fixtures, PolylineAxis, ::testing::ValuesIn(kPolylines),
                         [](const ::testing::TestParamInfo<PolylineCase>& info) { return info.param.name; });

TEST_P(PolylineAxis, GivesTheListedSegments) {
  const PolylineCase& c = GetParam();
  std::vector<AcGePoint3d> points = {{1, 2, 0}, {3, 4, 0}};  // segments already read stay in front
  const bool added = AppendPolylineAxis(c.polyline, points, PointTolerance(0.01));
  // True means that segments were added. Where the polyline adds nothing, the points must also be
  // exactly those given, with no half-built segment left behind.
  EXPECT_EQ(added, !c.segments.empty());
  std::vector<Segment> expected = {{{1, 2, 0}, {3, 4, 0}}};
  expected.insert(expected.end(), c.segments.begin(), c.segments.end());
  EXPECT_TRUE(HasSegments(points, expected));
}

TEST_P(PolylineAxis, MirroredGivesTheMirroredSegments) {
  // The same polyline drawn with its extrusion direction pointing down: its x coordinates are mirrored, and so is
  // the turn of each arc.
  PolylineCase c = GetParam();
  // Only the flag changes; vertices and bulges stay as listed, so the function itself has to
  // mirror both. The corner at (100, 0) becomes (-100, 0).
  c.polyline.Mirrored = true;
  std::vector<AcGePoint3d> points;
  EXPECT_EQ(AppendPolylineAxis(c.polyline, points, PointTolerance(0.01)), !c.segments.empty());
  EXPECT_TRUE(HasSegments(points, Mirrored(c.segments)));
}

// The polyline as the host hands it over: an LWPOLYLINE chain with a bulge (42) after each vertex that has one, its
// flags (70) and its extrusion direction (210).
ResbufChain PolylineChain(const PolylineVertices& polyline) {
  // An extrusion direction of z = -1 is how the chain marks a mirrored polyline; there is no
  // separate flag for it.
  const double up[3] = {0, 0, polyline.Mirrored ? -1.0 : 1.0};
  resbuf_16* head = BuildResbufs(nullptr, 0, "LWPOLYLINE", 8, "AXIS", 90, static_cast<int>(polyline.Points.size()),
                                 70, polyline.Closed ? 1 : 0, -9);
  // Start at the last node of the header so that the vertices are linked after it.
  resbuf_16* last = ResbufTail(&head);
  // After linking, the end of the chain is looked up again, so the next piece follows this one
  // instead of replacing it.
  const auto append = [&](resbuf_16* node) {
    last->next = node;
    last = ResbufTail(&last);
  };
  // The order matters: a 42 carries no vertex number and belongs to the 10 before it.
  for (std::size_t i = 0; i < polyline.Points.size(); ++i) {
    const double p[3] = {polyline.Points[i].x, polyline.Points[i].y, 0};
    append(BuildResbufs(nullptr, 10, p, -9));
    // Vertices beyond the end of the bulge list are straight, and a straight vertex gets no 42 at
    // all, so the reader must take a missing bulge as 0.
    const double bulge = i < polyline.Bulges.size() ? polyline.Bulges[i] : 0.0;
    if (bulge != 0.0) append(BuildResbufs(nullptr, 42, bulge, -9));
  }
  // The direction comes after the vertices, so a reader going through the chain meets all the
  // points before it learns that they are mirrored.
  append(BuildResbufs(nullptr, 210, up, -9));
  return ResbufChain(head);
}

TEST_P(PolylineAxis, FromTheEntityChain) {
  // Each case runs both ways through the chain and must give the same segments as the direct call.
  for (bool mirrored : {false, true}) {
    PolylineCase c = GetParam();
    c.polyline.Mirrored = mirrored;
    const ResbufChain chain = PolylineChain(c.polyline);
    std::vector<AcGePoint3d> points;
    EXPECT_EQ(PolylinePointsFromChain(chain.get(), points, PointTolerance(0.01)), !c.segments.empty());
    EXPECT_TRUE(HasSegments(points, mirrored ? Mirrored(c.segments) : c.segments)) << "mirrored " << mirrored;
  }
}

TEST(LineAxis, FromTheEntityChain) {
  const double start[3] = {0, 0, 0};
  const double end[3] = {100, 0, 0};
  const double down[3] = {0, 0, -1};
  const ResbufChain mirrored(BuildResbufs(nullptr, 0, "LINE", 8, "AXIS", 10, start, 11, end, 210, down, -9));
  std::vector<AcGePoint3d> points;
  // The result runs opposite to that of the polyline functions: false means the line was added,
  // true means it was dropped for having no length.
  EXPECT_FALSE(LinePointsFromChain(mirrored.get(), points, PointTolerance(0.01)));
  EXPECT_TRUE(HasSegments(points, {{{0, 0, 0}, {-100, 0, 0}}}));

  // The ends are 0.001 apart, within the 0.01 tolerance, so the two points left in the vector are
  // those of the mirrored line above.
  const double same[3] = {0.001, 0, 0};
  const ResbufChain tiny(BuildResbufs(nullptr, 0, "LINE", 10, start, 11, same, -9));
  EXPECT_TRUE(LinePointsFromChain(tiny.get(), points, PointTolerance(0.01)));
  EXPECT_EQ(points.size(), 2u) << "a zero-length line is dropped";
}

TEST(LineAxis, AMirroredLineRunsTheOtherWay) {
  std::vector<AcGePoint3d> points;
  EXPECT_FALSE(AppendLineAxis({0, 0, 0}, {100, 0, 0}, true, points, PointTolerance(0.01)));
  EXPECT_TRUE(HasSegments(points, {{{0, 0, 0}, {-100, 0, 0}}}));
  // The heights 5 and 7 are dropped: axes lie in the plane z = 0, and the new segment goes behind
  // the one already there.
  EXPECT_FALSE(AppendLineAxis({0, 0, 5}, {0, 50, 7}, false, points, PointTolerance(0.01)));
  EXPECT_TRUE(HasSegments(points, {{{0, 0, 0}, {-100, 0, 0}}, {{0, 0, 0}, {0, 50, 0}}})) << "flattened";
}

TEST(LineAxis, AZeroLengthLineIsDropped) {
  std::vector<AcGePoint3d> points = {{1, 1, 0}, {2, 2, 0}};
  // The two calls lie on either side of the tolerance of 0.01: a length of 0.005 is dropped and
  // leaves the vector alone, a length of 0.05 is kept.
  EXPECT_TRUE(AppendLineAxis({5, 5, 0}, {5.005, 5, 0}, false, points, PointTolerance(0.01)));
  EXPECT_EQ(points.size(), 2u);
  EXPECT_FALSE(AppendLineAxis({5, 5, 0}, {5.05, 5, 0}, false, points, PointTolerance(0.01)));
  EXPECT_EQ(points.size(), 4u);
}

TEST(ArcCorner, UsesTheNeighbouringPointsForItsDirections) {
  std::vector<AcGePoint3d> out;
  const AcGePoint3d previous(0, 0, 0);
  const AcGePoint3d next(100, 100, 0);
  // The direction into the arc comes from the previous point to its start, here along x, and the
  // direction out from its end to the next point, here along y. The lines meet at (100, 0). The
  // corner is written twice because it ends the incoming segment and starts the outgoing one,
  // which keeps the points in pairs.
  ArcCorner(&previous, {90, 0, 0}, kQuarter, {100, 10, 0}, &next, out, PointTolerance(0.01));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_TRUE(Near(out[0], {100, 0, 0}));
  EXPECT_TRUE(Near(out[1], {100, 0, 0}));

  // Parallel directions (a reversal) keep both ends.
  out.clear();
  const AcGePoint3d back(0, 20, 0);
  // Going in along +x and out along -x, the two lines have no meeting point. The four points then
  // end the incoming segment, give the chord from (10, 0) to (10, 20) and start the outgoing
  // segment.
  ArcCorner(&previous, {10, 0, 0}, 1.0, {10, 20, 0}, &back, out, PointTolerance(0.01));
  ASSERT_EQ(out.size(), 4u);
  EXPECT_TRUE(Near(out[0], {10, 0, 0}));
  EXPECT_TRUE(Near(out[3], {10, 20, 0}));
}

TEST(ArcCorner, ATinyBulgeGivesFinitePoints) {
  // The radius of such an arc is too large for a number; the corner must still be a point of the plane.
  for (double bulge : {1e-300, -1e-300, 1e-12, 4.9e-324}) {
    std::vector<AcGePoint3d> out;
    // Null neighbours make the arc use its own tangents, which for such a bulge are almost
    // parallel to the chord.
    ArcCorner(nullptr, {0, 0, 0}, bulge, {10, 10, 0}, nullptr, out, PointTolerance(0.01));
    ASSERT_FALSE(out.empty()) << bulge;
    for (const AcGePoint3d& p : out) {
      EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << bulge;
      // The chord from (0, 0) to (10, 10) has its middle at (5, 5) and a half length of about
      // 7.07, so 7.1 admits its ends and the points between them but nothing that has run off
      // along the tangents.
      EXPECT_LT(p.distanceTo({5, 5, 0}), 7.1) << "near the chord, bulge " << bulge;
    }
  }
}

// --- Cutting and checking ------------------------------------------------------------------------------------------

std::vector<AcGePoint3d> Segments(const std::vector<Segment>& segments) {
  // Builds the flat layout that HasSegments reads back: start and end of each segment in turn,
  // with shared ends repeated.
  std::vector<AcGePoint3d> points;
  for (const Segment& s : segments) {
    points.push_back(s.start);
    points.push_back(s.end);
  }
  return points;
}

AcGePoint3d At(double degrees, double length) {
  // Gives a point at this distance from the origin, with the angle counted counterclockwise from
  // the x axis; At(240, 10) and At(60, 10) are therefore opposite ends of one line through the
  // origin.
  const double a = degrees * std::numbers::pi / 180;
  return {length * std::cos(a), length * std::sin(a), 0};
}

TEST(SplitAxes, SegmentsCrossingAtRightAnglesAreCutIntoFour) {
  auto points = Segments({{{-10, 0, 0}, {10, 0, 0}}, {{0, -10, 0}, {0, 10, 0}}});
  std::vector<AcGePoint3d> pairs;
  std::vector<AcGePoint3d> junctions;
  // A result of 1 means that the angles passed. The pieces of a segment take its place in the
  // vector and keep its direction, so the two halves of the first segment come before those of the
  // second.
  EXPECT_EQ(SplitAxesAtIntersections(points, pairs, junctions, false, PointTolerance(0.01)), 1);
  EXPECT_TRUE(HasSegments(points, {{{-10, 0, 0}, {0, 0, 0}},
                                   {{0, 0, 0}, {10, 0, 0}},
                                   {{0, -10, 0}, {0, 0, 0}},
                                   {{0, 0, 0}, {0, 10, 0}}}));
  EXPECT_TRUE(pairs.empty());
  EXPECT_TRUE(junctions.empty());
}

TEST(SplitAxes, SegmentsCrossingAtSixtyDegreesAreReportedAndCutAllTheSame) {
  auto points = Segments({{{-10, 0, 0}, {10, 0, 0}}, {At(240, 10), At(60, 10)}});
  std::vector<AcGePoint3d> pairs;
  std::vector<AcGePoint3d> junctions;
  // A result of 0 reports the angle but does not stop the cutting: two segments still become four,
  // which is 8 points.
  EXPECT_EQ(SplitAxesAtIntersections(points, pairs, junctions, false, PointTolerance(0.01)), 0);
  EXPECT_EQ(points.size(), 8u);
  ASSERT_GE(pairs.size(), 4u);
  // Each report takes four points, the ends of the two segments concerned. The first two checked
  // below are the ends of the first segment as it was before the cut.
  EXPECT_EQ(pairs.size() % 4, 0u);
  EXPECT_TRUE(Near(pairs[0], {-10, 0, 0}));
  EXPECT_TRUE(Near(pairs[1], {10, 0, 0}));
  EXPECT_TRUE(junctions.empty());
}

TEST(SplitAxes, ATeeIsCutAtItsFoot) {
  auto points = Segments({{{-10, 0, 0}, {10, 0, 0}}, {{0, 0, 0}, {0, 10, 0}}});
  std::vector<AcGePoint3d> pairs;
  std::vector<AcGePoint3d> junctions;
  // The stem already ends at the crossing, so only the through segment is cut and no zero-length
  // piece appears at the foot.
  EXPECT_EQ(SplitAxesAtIntersections(points, pairs, junctions, false, PointTolerance(0.01)), 1);
  EXPECT_TRUE(HasSegments(points, {{{-10, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {10, 0, 0}}, {{0, 0, 0}, {0, 10, 0}}}));
}

TEST(SplitAxes, NoCuttingOnlyChecksTheJunctions) {
  auto points = Segments({{{-10, 0, 0}, {10, 0, 0}}, {At(240, 10), At(60, 10)}});
  std::vector<AcGePoint3d> pairs;
  std::vector<AcGePoint3d> junctions;
  // With the fourth argument true the points stay uncut. The 60 degree crossing lies inside both
  // segments, where no ends meet, so there is no junction to refuse and the result is 1.
  EXPECT_EQ(SplitAxesAtIntersections(points, pairs, junctions, true, PointTolerance(0.01)), 1);
  EXPECT_EQ(points.size(), 4u);
}

TEST(SplitAxes, NearlyParallelOverlappingSegmentsAreCutOnce) {
  // Two long segments at a hair's angle meet along a stretch as long as the tolerance allows: each cut piece met
  // the other at a new point, moved by rounding, and the cuts never ended.
  auto points = Segments({{{0, 0, 0}, {1000, 0, 0}},
                          {{0, 0.004, 0}, {1000, -0.004, 0}},
                          {{1000, 0.003, 0}, {0, -0.003, 0}},
                          {{500, -10, 0}, {500, 10, 0}}});
  std::vector<AcGePoint3d> pairs;
  std::vector<AcGePoint3d> junctions;
  // The result is not checked: what counts is that the call returns and how many pieces it leaves.
  // All four segments pass through (500, 0), and the three long ones stay within the tolerance of
  // each other over their whole length.
  SplitAxesAtIntersections(points, pairs, junctions, false, PointTolerance(0.01));
  EXPECT_EQ(points.size() % 2, 0u);
  // The limit is 20 points, that is ten segments: the four given and at most six more from cuts.
  EXPECT_LE(points.size(), 2u * (4 + 2 * 3)) << "at most one cut per crossing pair and segment";
  for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
    EXPECT_GT(points[i].distanceTo(points[i + 1]), 0.01) << "no empty piece at " << i;
  }
}

TEST(SplitAxes, CrossingsAlongOneSegmentCutItInOrder) {
  // The crossing at x = 20 is listed before the one at x = 10, so cutting in the order of the list
  // would give pieces that overlap or run backwards. The pieces must follow the segment from its
  // start: 0 to 10, 10 to 20, 20 to 30.
  auto points = Segments({{{0, 0, 0}, {30, 0, 0}}, {{20, -5, 0}, {20, 5, 0}}, {{10, -5, 0}, {10, 5, 0}}});
  std::vector<AcGePoint3d> pairs;
  std::vector<AcGePoint3d> junctions;
  EXPECT_EQ(SplitAxesAtIntersections(points, pairs, junctions, false, PointTolerance(0.01)), 1);
  EXPECT_TRUE(HasSegments(points, {{{0, 0, 0}, {10, 0, 0}},
                                   {{10, 0, 0}, {20, 0, 0}},
                                   {{20, 0, 0}, {30, 0, 0}},
                                   {{20, -5, 0}, {20, 0, 0}},
                                   {{20, 0, 0}, {20, 5, 0}},
                                   {{10, -5, 0}, {10, 0, 0}},
                                   {{10, 0, 0}, {10, 5, 0}}}));
}

// The result is 1 when the angles pass and 0 when they do not; junctions is the number of points
// reported where too many ends meet.
struct JunctionCase {
  std::string name;
  std::vector<Segment> segments;
  int result;
  std::size_t junctions;
};

void PrintTo(const JunctionCase& c, std::ostream* os) { *os << c.name; }

class Junctions : public ::testing::TestWithParam<JunctionCase> {};

// Two ends may meet at any angle, while three or four must be at right angles or in line. Five
// ends at one point fail and add that point to the junctions, whereas three ends at a bad angle
// fail without adding one. Some segments start at the node and others end there, as either end
// counts.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, Junctions,
    ::testing::Values(
        JunctionCase{"ThreeEndsAtRightAnglesPass",
                     {{{0, 0, 0}, {10, 0, 0}}, {{0, 0, 0}, {0, 10, 0}}, {{0, 0, 0}, {-10, 0, 0}}},
                     1,
                     0},
        JunctionCase{"ThreeEndsAtSixtyDegreesAreReported",
                     {{{0, 0, 0}, {10, 0, 0}}, {{0, 0, 0}, At(60, 10)}, {{0, 0, 0}, {-10, 0, 0}}},
                     0,
                     0},
        JunctionCase{"FourEndsOfACrossAtRightAnglesPass",
                     {{{0, 0, 0}, {10, 0, 0}}, {{0, 10, 0}, {0, 0, 0}}, {{-10, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {0, -10, 0}}},
                     1,
                     0},
        JunctionCase{"APlainCornerPassesAtAnyAngle", {{{0, 0, 0}, {10, 0, 0}}, {{10, 0, 0}, At(37, 10)}}, 1, 0},
        JunctionCase{"FiveEndsAreAJunction",
                     {{{0, 0, 0}, {10, 0, 0}},
                      {{0, 0, 0}, {0, 10, 0}},
                      {{0, 0, 0}, {-10, 0, 0}},
                      {{0, 0, 0}, {0, -10, 0}},
                      {{0, 0, 0}, At(45, 10)}},
                     0,
                     1},
        JunctionCase{"TwoPointsPassAtOnce", {{{0, 0, 0}, {10, 0, 0}}}, 1, 0}),
    [](const ::testing::TestParamInfo<JunctionCase>& info) { return info.param.name; });

TEST_P(Junctions, AreCheckedByTheirAngles) {
  const JunctionCase& c = GetParam();
  auto points = Segments(c.segments);
  // The segments touch only at their ends, so although cutting is switched on, the number of
  // points must not change.
  const std::size_t before = points.size();
  std::vector<AcGePoint3d> pairs;
  std::vector<AcGePoint3d> junctions;
  EXPECT_EQ(SplitAxesAtIntersections(points, pairs, junctions, false, PointTolerance(0.01)), c.result);
  EXPECT_EQ(junctions.size(), c.junctions);
  // The point is read only where a junction is expected, because the vector is empty in the other
  // cases.
  if (c.junctions > 0) {
    EXPECT_TRUE(Near(junctions[0], {0, 0, 0}));
  }
  EXPECT_EQ(points.size(), before) << "nothing to cut";
  // The pairs are checked only for passing cases, which must report none.
  if (c.result == 1) {
    EXPECT_TRUE(pairs.empty());
  }
}

TEST(PointArrays, RemoveAndFind) {
  std::vector<AcGePoint3d> points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 0, 0}};
  std::int32_t index = -1;
  EXPECT_TRUE(PointArrayFind(points, {1, 0, 0}, index));
  EXPECT_EQ(index, 1);
  // The last argument is where the search starts, so the second (1, 0, 0) at index 3 is found
  // instead of the one at index 1.
  EXPECT_TRUE(PointArrayFind(points, {1, 0, 0}, index, 2));
  EXPECT_EQ(index, 3);
  // The index is reset so that the check below shows that a failed search leaves it alone. A
  // distance of 0.001 is already a different point here, so this comparison is tighter than the
  // 0.01 used for the axes.
  index = -1;
  EXPECT_FALSE(PointArrayFind(points, {1.001, 0, 0}, index));
  EXPECT_EQ(index, -1);
  // Removing index 1 moves the later points down and keeps their order: x = 0, 1, 2, 1 becomes 0,
  // 2, 1. Index 2 is then the last point, and removing it leaves 0, 2.
  PointArrayRemoveAt(points, 1);
  EXPECT_EQ(points.size(), 3u);
  EXPECT_TRUE(Near(points[1], {2, 0, 0}));
  PointArrayRemoveAt(points, 2);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_TRUE(Near(points[1], {2, 0, 0}));
}

}  // namespace
