/*
 * Checks how HatchLoopsToContours turns the boundary paths of a hatch into contours, and which
 * layer, colour and stop node it reports. The tests write a hatch group by group with
 * ChainBuilder, run it mostly through WalkHatch, and compare the points with hand-computed ones.
 * Well-formed hatches come first, then chains that are cut short or whose counts promise more than
 * they hold. The arcs compared point by point are half circles of radius 5, so one helper can
 * check them.
 */
#include "preview/hatch_loops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "chain_builder.h"

namespace {

using preview_test::ChainBuilder;
using preview_test::OwnedChain;

constexpr double kPi = std::numbers::pi;
// Points one arc contributes, both ends included: an arc that starts at index 1 ends at index 32.
constexpr int kArcPoints = 32;

// Holds the outputs of one walk. The layer and colour start with values a test can recognise when
// the walk leaves them alone. The stop node belongs to the chain, so the chain must outlive any
// use of it.
struct Walk {
  std::vector<std::unique_ptr<GLContour>> contours;
  std::string layer = "unchanged";
  std::int32_t color = 7;
  const resbuf_16* stop = nullptr;
};

// Walks the hatch whose type node heads the chain.
Walk WalkHatch(const OwnedChain& chain) {
  Walk walk;
  // A walk stops on an entity's type node, so it starts one node past the hatch's own. The chain
  // must therefore not be empty.
  walk.stop = HatchLoopsToContours(chain->next, walk.contours, &walk.layer, &walk.color);
  return walk;
}

// Copies the points, so the result stays valid without the contour and offers size() and back().
std::vector<Point3D> PointsOf(const GLContour& contour) {
  const GLArray<Point3D>& points = contour.GetPoints();
  return std::vector<Point3D>(points.GetData(), points.GetData() + points.GetCount());
}

// Every point at the radius from the centre, on the side of the chord where x - centre.x has the sign given.
void ExpectHalfCircle(const std::vector<Point3D>& points, std::size_t first, Point3D centre, double side) {
  // Indexes without a bounds check, so callers assert the size first. The small negative tolerance
  // lets the arc's two ends pass, since they lie on the chord, where x - centre.x is about 0.
  for (std::size_t i = first; i < first + kArcPoints; ++i) {
    EXPECT_NEAR(std::hypot(points[i].x - centre.x, points[i].y - centre.y), 5.0, 1e-9) << i;
    EXPECT_GE((points[i].x - centre.x) * side, -1e-9) << i;
  }
}

void ExpectNear(const Point3D& actual, double x, double y, const char* what) {
  EXPECT_NEAR(actual.x, x, 1e-9) << what;
  EXPECT_NEAR(actual.y, y, 1e-9) << what;
}

// A polyline path of the vertices, each with its bulge (none for 0), closed when asked.
ChainBuilder& PolylinePath(ChainBuilder& b, const std::vector<std::pair<Point3D, double>>& vertices, bool closed) {
  // Group 92 with value 2 marks a polyline path, 72 announces bulges, 73 is the closed flag and 93
  // the vertex count. The 72 is 1 even when no vertex has a bulge.
  b.Int(92, 2).Int(72, 1).Int(73, closed ? 1 : 0).Int(93, static_cast<int>(vertices.size()));
  for (const auto& [p, bulge] : vertices) {
    b.Point(10, p.x, p.y);
    // The bulge follows its own vertex and shapes the segment to the next one. Leaving out the
    // zeros also tests that a missing 42 means a straight segment.
    if (bulge != 0.0) b.Real(42, bulge);
  }
  // Ends the path with a count of zero source references.
  return b.Int(97, 0);
}

// The arc from (10, 0) to (10, 10) brings both of its ends, so the vertex (10, 10) must not be
// added again. That makes 1 + 32 + 1 = 34 points, with (0, 10) at index 33.
TEST(HatchLoops, PolylineBulgeBecomesArcAndItsEndVertexIsNotRepeated) {
  ChainBuilder b;
  b.Type("HATCH").Text(8, "Walls").Int(62, 3).Int(91, 1);
  PolylinePath(b, {{{0, 0, 0}, 0.0}, {{10, 0, 0}, 1.0}, {{10, 10, 0}, 0.0}, {{0, 10, 0}, 0.0}}, true);
  b.Type("LINE");
  const OwnedChain chain = b.Take();
  const Walk walk = WalkHatch(chain);

  ASSERT_EQ(walk.contours.size(), 1u);
  const std::vector<Point3D> points = PointsOf(*walk.contours[0]);
  ASSERT_EQ(points.size(), 1u + kArcPoints + 1u);
  ExpectNear(points[0], 0, 0, "first vertex");
  ExpectNear(points[1], 10, 0, "arc start");
  ExpectHalfCircle(points, 1, Point3D(10, 5, 0), 1.0);  // a bulge of 1 is a half circle right of the chord
  ExpectNear(points[kArcPoints], 10, 10, "arc end");
  ExpectNear(points[kArcPoints + 1], 0, 10, "vertex after the arc's end vertex");
  EXPECT_EQ(walk.layer, "Walls");
  EXPECT_EQ(walk.color, 3);
  ASSERT_NE(walk.stop, nullptr);
  EXPECT_STREQ(walk.stop->value.text, "LINE");
}

// The bulge of the last vertex belongs to the segment back to the first one. Three plain vertices
// and the 32 arc points from (0, 10) to (0, 0) make 35, so here the first vertex does appear a
// second time at the end.
TEST(HatchLoops, ClosedPolylineWhoseLastVertexBulgesClosesWithAnArc) {
  ChainBuilder b;
  b.Type("HATCH").Int(91, 1);
  PolylinePath(b, {{{0, 0, 0}, 0.0}, {{10, 0, 0}, 0.0}, {{10, 10, 0}, 0.0}, {{0, 10, 0}, -1.0}}, true);
  const OwnedChain chain = b.Take();
  const Walk walk = WalkHatch(chain);

  ASSERT_EQ(walk.contours.size(), 1u);
  const std::vector<Point3D> points = PointsOf(*walk.contours[0]);
  ASSERT_EQ(points.size(), 3u + kArcPoints);
  ExpectNear(points[2], 10, 10, "third vertex");
  ExpectNear(points[3], 0, 10, "closing arc start");
  ExpectHalfCircle(points, 3, Point3D(0, 5, 0), 1.0);  // a bulge of -1 turns clockwise, inside the square
  ExpectNear(points.back(), 0, 0, "closing arc ends on the first vertex");
  // No entity follows the hatch, so the walk runs off the chain and returns null.
  EXPECT_EQ(walk.stop, nullptr);
}

// An open path has no segment after its last vertex, so the 0.5 there has nothing to bend. The
// vertex must still be added as a plain point, which gives 3 points.
TEST(HatchLoops, OpenPolylineWhoseLastVertexBulgesKeepsItAsACorner) {
  ChainBuilder b;
  b.Type("HATCH").Int(91, 1);
  PolylinePath(b, {{{0, 0, 0}, 0.0}, {{10, 0, 0}, 0.0}, {{10, 10, 0}, 0.5}}, false);
  const OwnedChain chain = b.Take();
  const Walk walk = WalkHatch(chain);
  ASSERT_EQ(walk.contours.size(), 1u);
  const GLArray<Point3D>& points = walk.contours[0]->GetPoints();
  ASSERT_EQ(points.GetCount(), 3) << "no arc, and the last corner is not lost";
  ExpectNear(points[2], 10, 10, "last vertex");
}

// Line edge from (0, 0) to (10, 0), half circle about (10, 5) to (10, 10), lines back to (0, 10) and (0, 0).
ChainBuilder& EdgePathWithArc(ChainBuilder& b) {
  // A 92 without the polyline bit of value 2 marks an edge path, and 93 then counts edges. Each
  // edge opens with its type in 72: 1 for a line, 2 for an arc.
  b.Int(92, 1).Int(93, 4);
  b.Int(72, 1).Point(10, 0, 0).Point(11, 10, 0);
  // The radius stands between the two angles, so a reader that relies on one fixed order of these
  // groups fails. The angles are radians, and 73 set to 1 means counter-clockwise.
  b.Int(72, 2).Point(10, 10, 5).Real(50, -kPi / 2).Real(40, 5.0).Real(51, kPi / 2).Int(73, 1);
  b.Int(72, 1).Point(10, 10, 10).Point(11, 0, 10);
  b.Int(72, 1).Point(10, 0, 10).Point(11, 0, 0);
  return b.Int(97, 0);
}

// A line gives only its start, as its end is the start of the next edge. The line after the arc
// gives nothing, because its start (10, 10) is already the arc's last point. The total is again 1
// + 32 + 1 = 34.
TEST(HatchLoops, EdgePathTakesLineStartsAndArcPoints) {
  ChainBuilder b;
  b.Type("HATCH").Int(91, 1);
  EdgePathWithArc(b);
  const OwnedChain chain = b.Take();
  const Walk walk = WalkHatch(chain);

  ASSERT_EQ(walk.contours.size(), 1u);
  const std::vector<Point3D> points = PointsOf(*walk.contours[0]);
  ASSERT_EQ(points.size(), 1u + kArcPoints + 1u);
  ExpectNear(points[0], 0, 0, "first line's start");
  ExpectNear(points[1], 10, 0, "arc start (angles in any order after the centre)");
  ExpectNear(points[kArcPoints], 10, 10, "arc end");
  ExpectNear(points[kArcPoints + 1], 0, 10, "the line after the arc gives no point; the next one does");
  ExpectHalfCircle(points, 1, Point3D(10, 5, 0), 1.0);
}

TEST(HatchLoops, EllipseAndSplineEdgesAreLeftOut) {
  ChainBuilder b;
  b.Type("HATCH").Int(91, 1).Int(92, 0).Int(93, 4);
  b.Int(72, 1).Point(10, 0, 0).Point(11, 10, 0);
  // The ellipse and the spline reuse codes 10, 40 and 73, which also occur in arcs. Their groups
  // must be consumed up to the next 72, or their values would leak into the contour.
  b.Int(72, 3).Point(10, 10, 5).Point(11, 0, 5).Real(40, 0.5).Real(50, 0.0).Real(51, kPi).Int(73, 1);
  b.Int(72, 4).Int(94, 3).Int(73, 0).Int(74, 0).Int(95, 4).Int(96, 2).Real(40, 0).Point(10, 1, 1).Real(42, 1.0);
  b.Int(72, 1).Point(10, 0, 10).Point(11, 0, 0);
  // This colour stands behind the paths, so reading it shows that the walk kept its place while
  // passing both curves.
  b.Int(97, 0).Int(62, 5);
  const OwnedChain chain = b.Take();
  const Walk walk = WalkHatch(chain);

  ASSERT_EQ(walk.contours.size(), 1u);
  const std::vector<Point3D> points = PointsOf(*walk.contours[0]);
  ASSERT_EQ(points.size(), 2u);
  ExpectNear(points[0], 0, 0, "line before the ellipse");
  ExpectNear(points[1], 0, 10, "line after the spline");
  EXPECT_EQ(walk.color, 5) << "groups after the paths are still read";
}

// The first path gives 34 points and the second its 3 vertices. The two 330 groups must be passed
// by their count in 97 before the walk can go on to group 75 and the next entity.
TEST(HatchLoops, TwoPathsGiveTwoContoursAndSourceReferencesAreSteppedOver) {
  ChainBuilder b;
  b.Type("HATCH").Int(91, 2);
  EdgePathWithArc(b);
  b.Int(92, 2).Int(72, 0).Int(73, 1).Int(93, 3).Point(10, 2, 2).Point(10, 4, 2).Point(10, 4, 4);
  b.Int(97, 2).Text(330, "1F").Text(330, "20");
  b.Int(75, 0).Type("CIRCLE");
  const OwnedChain chain = b.Take();
  Walk walk;
  walk.contours.push_back(std::make_unique<GLContour>());  // the walk appends to what the caller has
  // Null for the layer and the colour is allowed and means that the caller does not want them.
  walk.stop = HatchLoopsToContours(chain->next, walk.contours, nullptr, nullptr);

  ASSERT_EQ(walk.contours.size(), 3u);
  EXPECT_EQ(walk.contours[0]->GetPoints().GetCount(), 0);
  EXPECT_EQ(walk.contours[1]->GetPoints().GetCount(), 2 + kArcPoints);
  const std::vector<Point3D> second = PointsOf(*walk.contours[2]);
  ASSERT_EQ(second.size(), 3u);
  ExpectNear(second[2], 4, 4, "last vertex of the second path");
  ASSERT_NE(walk.stop, nullptr);
  EXPECT_STREQ(walk.stop->value.text, "CIRCLE");
}

// One row of the colour table. The name becomes part of the test's name, so it must be unique and
// hold only letters and digits.
struct ColorRow {
  const char* name;
  int value;
  std::int32_t expected;
};

class HatchColor : public ::testing::TestWithParam<ColorRow> {};

// The rows sit on both sides of each limit: 0 and 256 fall back to 7, while 1 and 255 are kept.
TEST_P(HatchColor, OutsideOneTo255BecomesSeven) {
  ChainBuilder b;
  const OwnedChain chain = b.Type("HATCH").Int(62, GetParam().value).Take();
  std::vector<std::unique_ptr<GLContour>> contours;
  // No row expects -99, so a colour that is never written fails the test.
  std::int32_t color = -99;
  HatchLoopsToContours(chain->next, contours, nullptr, &color);
  EXPECT_EQ(color, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, HatchColor,
                         ::testing::Values(ColorRow{"ByBlock", 0, 7}, ColorRow{"ByLayer", 256, 7},
                                           ColorRow{"Negative", -3, 7}, ColorRow{"Red", 1, 1},
                                           ColorRow{"Last", 255, 255}),
                         [](const auto& info) { return std::string(info.param.name); });

// Neither group 8 nor group 62 is present, and a path count of 0 is valid and gives no contours.
TEST(HatchLoops, AbsentLayerAndColourLeaveTheCallersValues) {
  ChainBuilder b;
  const OwnedChain chain = b.Type("HATCH").Int(91, 0).Take();
  const Walk walk = WalkHatch(chain);
  EXPECT_EQ(walk.layer, "unchanged");
  EXPECT_EQ(walk.color, 7);
  EXPECT_TRUE(walk.contours.empty());
}

// A name of 300 characters must come back as exactly its first kMaxLayerName characters.
TEST(HatchLoops, LongLayerNameIsCut) {
  ChainBuilder b;
  const OwnedChain chain = b.Type("HATCH").Text(8, std::string(300, 'L')).Take();
  const Walk walk = WalkHatch(chain);
  EXPECT_EQ(walk.layer, std::string(kMaxLayerName, 'L'));
}

// Damaged hatches: the walk ends without a stall, keeps what it built and stops on the next entity's type node.
TEST(HatchLoopsDamaged, HugePathCountWithoutPathsEnds) {
  ChainBuilder b;
  const OwnedChain chain = b.Type("HATCH").Int(91, 2000000000).Int(62, 4).Type("LINE").Take();
  const Walk walk = WalkHatch(chain);
  EXPECT_TRUE(walk.contours.empty());
  EXPECT_EQ(walk.color, 7) << "nothing after the damage is read";
  ASSERT_NE(walk.stop, nullptr);
  EXPECT_STREQ(walk.stop->value.text, "LINE");
}

// The chain ends after one of the two billion announced vertices. The end of the chain must stop
// the loop, and the count must not decide how much memory is reserved.
TEST(HatchLoopsDamaged, TruncatedInsideAPolylineKeepsItsVertices) {
  ChainBuilder b;
  const OwnedChain chain =
      b.Type("HATCH").Int(91, 1).Int(92, 2).Int(72, 0).Int(73, 1).Int(93, 2000000000).Point(10, 1, 2).Take();
  const Walk walk = WalkHatch(chain);
  ASSERT_EQ(walk.contours.size(), 1u);
  ASSERT_EQ(walk.contours[0]->GetPoints().GetCount(), 1);
  EXPECT_EQ(walk.stop, nullptr);
}

TEST(HatchLoopsDamaged, TruncatedInsideAnEdgeEnds) {
  // Each round keeps more of one arc edge: 0 stops after the edge type, 1 adds the centre, 2 to 4
  // add radius, start and end angle in turn, and from 5 on the direction is there too. The path
  // gives its contour in each case.
  for (int keep = 0; keep < 8; ++keep) {
    ChainBuilder b;
    b.Type("HATCH").Int(91, 1).Int(92, 0).Int(93, 1).Int(72, 2);
    const double values[] = {5.0, 0.0, 1.0};
    const int codes[] = {40, 50, 51};
    if (keep > 0) b.Point(10, 0, 0);
    for (int i = 0; i + 1 < keep && i < 3; ++i) b.Real(codes[i], values[i]);
    if (keep > 4) b.Int(73, 1);
    const OwnedChain chain = b.Take();
    const Walk walk = WalkHatch(chain);
    EXPECT_EQ(walk.contours.size(), 1u) << keep;
    EXPECT_EQ(walk.stop, nullptr) << keep;
  }
}

// The second edge should open with 72, but a 92 comes instead. That ends the first path with its
// single line start and must be taken as the start of the second path, which gives 2 points.
TEST(HatchLoopsDamaged, EdgeWithoutTypeEndsItsPathAndAFollowingPathStillCounts) {
  ChainBuilder b;
  b.Type("HATCH").Int(91, 2).Int(92, 0).Int(93, 3);
  b.Int(72, 1).Point(10, 0, 0).Point(11, 10, 0);  // two edges short of its count
  b.Int(92, 2).Int(72, 0).Int(73, 1).Int(93, 2).Point(10, 5, 5).Point(10, 6, 6).Int(97, 0);
  b.Int(62, 2).Type("TEXT");
  const OwnedChain chain = b.Take();
  const Walk walk = WalkHatch(chain);
  ASSERT_EQ(walk.contours.size(), 2u);
  EXPECT_EQ(walk.contours[0]->GetPoints().GetCount(), 1);
  EXPECT_EQ(walk.contours[1]->GetPoints().GetCount(), 2);
  EXPECT_EQ(walk.color, 7) << "after a damaged path no further groups are read";
  ASSERT_NE(walk.stop, nullptr);
  EXPECT_STREQ(walk.stop->value.text, "TEXT");
}

// A path counts as soon as its 92 is read, so both damaged hatches give one contour with no
// points. In the first the edge count 93 is missing; in the second a text stands where a vertex is
// due.
TEST(HatchLoopsDamaged, EdgePathWithoutCountAndVertexThatIsNoPointEnd) {
  ChainBuilder edges;
  const OwnedChain noCount = edges.Type("HATCH").Int(91, 1).Int(92, 0).Int(72, 1).Point(10, 0, 0).Take();
  EXPECT_EQ(WalkHatch(noCount).contours.size(), 1u);
  // The temporary Walk lives until the end of the full expression, so its contour is still there
  // when the points are counted.
  EXPECT_EQ(WalkHatch(noCount).contours[0]->GetPoints().GetCount(), 0);

  ChainBuilder polyline;
  const OwnedChain strayText =
      polyline.Type("HATCH").Int(91, 1).Int(92, 2).Int(72, 0).Int(73, 1).Int(93, 2).Text(1, "x").Take();
  const Walk walk = WalkHatch(strayText);
  ASSERT_EQ(walk.contours.size(), 1u);
  EXPECT_EQ(walk.contours[0]->GetPoints().GetCount(), 0);
  EXPECT_EQ(walk.stop, nullptr);
}

// Only one of the two billion announced references exists, so stepping over them must end with the
// chain.
TEST(HatchLoopsDamaged, SourceReferenceCountBeyondTheChainEnds) {
  ChainBuilder b;
  b.Type("HATCH").Int(91, 1);
  b.Int(92, 2).Int(72, 0).Int(73, 1).Int(93, 1).Point(10, 5, 5).Int(97, 2000000000).Text(330, "1");
  const OwnedChain chain = b.Take();
  const Walk walk = WalkHatch(chain);
  ASSERT_EQ(walk.contours.size(), 1u);
  EXPECT_EQ(walk.stop, nullptr);
}

}  // namespace
