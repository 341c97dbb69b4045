#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>

#include "item_fixtures.h"
#include "route/route_item.h"
#include "route_test_support.h"

namespace {

using qor::route::test::ItemFactory;
using qor::route::test::Near;
using qor::route::test::ToPoint;

const double kRoot2 = std::sqrt(2.0);

// A 90 degree bend between a duct N along X (ending at x 0) and, optionally, a duct S going up along Y. All
// coordinates are millimetres of the drawing, scaled by the factory's units per metre.
struct BendScene {
  std::unique_ptr<RouteItem> n;
  std::unique_ptr<RouteItem> bend;
  std::unique_ptr<RouteItem> s;
  AcGeVector3d d1{7, 7, 7};  // the caller's values, kept where no shift is given out
  AcGeVector3d d2{8, 8, 8};
};

// Rectangular: N 200 wide between y 0 and 200, kept on its first edge; the bend turns left with its inner edge
// 100 from the corner, its start point at the inner arc's centre (0, 300), radius parameter "r" 100.00.
BendScene RectangularBend(const ItemFactory& f, bool freeAngle, bool withBeyond, std::int32_t alignment) {
  BendScene b;
  b.n = f.RectDuct(-1000, 0, 0, 200, 100, alignment);
  b.bend = f.Item(RouteItem::kBend, true);
  ItemFactory::AddParameter(*b.bend, "A", "200");
  ItemFactory::AddParameter(*b.bend, "B", "100");
  ItemFactory::AddParameter(*b.bend, "r", "100.00");
  if (freeAngle) ItemFactory::AddParameter(*b.bend, "U", "90");
  b.bend->Dimensions->SetWidth("200", 0);
  f.Connect(*b.bend, RouteItem::kA, {0, 0, 0}, {0, 200, 0}, AcGeVector3d::kXAxis, "#A/#B", "200/100");
  f.Connect(*b.bend, RouteItem::kB, {300, 300, 0}, {100, 300, 0}, AcGeVector3d::kYAxis, "#A/#B", "200/100");
  b.bend->SetStartPoint(ToPoint(f.P(0, 300)));
  b.n->LinkNeighbour(b.bend.get());
  if (withBeyond) {
    b.s = f.Item(RouteItem::kStraightDuct, true);
    f.Connect(*b.s, RouteItem::kA, {300, 300, 0}, {100, 300, 0}, AcGeVector3d::kYAxis, "#A/#B", "200/100");
    f.Connect(*b.s, RouteItem::kB, {300, 1300, 0}, {100, 1300, 0}, AcGeVector3d::kYAxis, "#A/#B", "200/100");
    b.s->SetStartPoint(ToPoint(f.P(300, 300)));
    b.s->SetAlignment(alignment);
    b.bend->LinkNeighbour(b.s.get());
  }
  return b;
}

// Round, diameter 200: N on the axis y 0; the bend's far end on the axis x 300 with its start point at (0, 300).
BendScene RoundBend(const ItemFactory& f, bool freeAngle, bool withBeyond) {
  BendScene b;
  b.n = f.RoundDuct(-1000, 0, 200);
  b.bend = f.Item(RouteItem::kBend, false);
  ItemFactory::AddParameter(*b.bend, "d", "200");
  ItemFactory::AddParameter(*b.bend, "r", "200.0");
  if (freeAngle) ItemFactory::AddParameter(*b.bend, "U", "90");
  b.bend->Dimensions->SetDiameter("200", 0);
  f.Connect(*b.bend, RouteItem::kA, {0, 100, 0}, {0, -100, 0}, AcGeVector3d::kXAxis, "#d", "200");
  f.Connect(*b.bend, RouteItem::kB, {400, 300, 0}, {200, 300, 0}, AcGeVector3d::kYAxis, "#d", "200");
  b.bend->SetStartPoint(ToPoint(f.P(0, 300)));
  b.n->LinkNeighbour(b.bend.get());
  if (withBeyond) {
    b.s = f.Item(RouteItem::kStraightDuct, false);
    f.Connect(*b.s, RouteItem::kA, {400, 300, 0}, {200, 300, 0}, AcGeVector3d::kYAxis, "#d", "200");
    f.Connect(*b.s, RouteItem::kB, {400, 1300, 0}, {200, 1300, 0}, AcGeVector3d::kYAxis, "#d", "200");
    b.s->SetStartPoint(ToPoint(f.P(300, 300)));
    b.s->SetAlignment(2);
    b.bend->LinkNeighbour(b.s.get());
  }
  return b;
}

// The route editor's order: the neighbour takes the new size first, then the bend is re-shaped.
void ResizeAndAdapt(BendScene& b, const std::string& size) {
  ASSERT_TRUE(b.n->ApplyDimension(b.n->ConnectorToward(b.bend.get()), size));
  b.bend->AdaptBend(b.n.get(), size, b.d1, b.d2);
}

class BendReshape : public ::testing::TestWithParam<int> {
 protected:
  ItemFactory f{GetParam()};
  AcGePoint3d P(double x, double y) const { return f.P(x, y); }
  AcGeVector3d V(double x, double y) const { return AcGeVector3d(f.U(x), f.U(y), 0); }
};

INSTANTIATE_TEST_SUITE_P(UnitsPerMetre, BendReshape, ::testing::Values(1000, 100),
                         [](const ::testing::TestParamInfo<int>& info) { return "Units" + std::to_string(info.param); });

TEST_P(BendReshape, TheSameSizeChangesNothing) {
  BendScene b = RoundBend(f, true, false);
  b.bend->AdaptBend(b.n.get(), "200.0", b.d1, b.d2);
  std::string r;
  b.bend->GetParameter("r", r);
  EXPECT_EQ(r, "200.0");
  EXPECT_EQ(b.bend->Connector[RouteItem::kA]->ValueText, "200") << "not even the facing end's size";
  EXPECT_EQ(b.bend->Dimensions->GetDiameter(0), "200");
  EXPECT_TRUE(Near(b.bend->StartPoint, ToPoint(P(0, 300)), 0));
  EXPECT_TRUE(Near(b.d1, {7, 7, 7}, 0));
}

TEST_P(BendReshape, NothingHappensForAnItemThatIsNotLinked) {
  BendScene b = RoundBend(f, true, false);
  auto stranger = f.RoundDuct(5000, 6000, 200);
  b.bend->AdaptBend(stranger.get(), "250", b.d1, b.d2);
  b.bend->AdaptBend(nullptr, "250", b.d1, b.d2);
  std::string r;
  b.bend->GetParameter("r", r);
  EXPECT_EQ(r, "200.0");
  EXPECT_EQ(b.bend->Connector[RouteItem::kA]->ValueText, "200");
}

TEST_P(BendReshape, ARoundBendWithoutAFreeAngleKeepsItsGeometry) {
  BendScene b = RoundBend(f, false, false);
  ResizeAndAdapt(b, "250");
  std::string r;
  b.bend->GetParameter("r", r);
  EXPECT_EQ(r, "250.0") << "the radius of the new size";
  EXPECT_EQ(b.bend->Connector[RouteItem::kA]->ValueText, "250");
  EXPECT_EQ(b.bend->Dimensions->GetDiameter(0), "250");
  EXPECT_TRUE(Near(b.bend->StartPoint, ToPoint(P(0, 300)), 0));
  EXPECT_TRUE(Near(b.bend->Connector[RouteItem::kA]->FirstEdge, P(0, 100), 0)) << "a bend has no outline rule";
  EXPECT_TRUE(Near(b.d1, {7, 7, 7}, 0));
  EXPECT_TRUE(Near(b.d2, {8, 8, 8}, 0));
}

TEST_P(BendReshape, AFreeAngleBendWithNothingStraightBeyondMovesBackAlongItsEntry) {
  BendScene b = RoundBend(f, true, false);
  ResizeAndAdapt(b, "250");
  // R 250 mm (round: the size x 1.0), Rp 200: growth w 50, r = tan(45) x 50 = 50; cos 90 is 0, so w' = w.
  // J = l's axis + E x R = (0, 250), less F x r, less F x w' = (-100, 250); D1 = -F x (r + w').
  EXPECT_TRUE(Near(b.bend->StartPoint, ToPoint(P(-100, 250))));
  EXPECT_TRUE(Near(Point3D(b.bend->Placement.m[12], b.bend->Placement.m[13], 0), ToPoint(P(-100, 250))));
  EXPECT_TRUE(Near(b.d1, V(-100, 0)));
  EXPECT_TRUE(Near(b.d2, {8, 8, 8}, 0)) << "no shift beyond";
  std::string r;
  b.bend->GetParameter("r", r);
  EXPECT_EQ(r, "250.0");
  EXPECT_EQ(b.bend->Connector[RouteItem::kA]->ValueText, "250");
}

TEST_P(BendReshape, AFreeAngleBendBesideAStraightDuctHandsOutBothShifts) {
  BendScene b = RoundBend(f, true, true);
  ResizeAndAdapt(b, "250");
  // J = (-50, 250) after the first step; the guide runs up the axis of S at x 300. Mirrored across the line
  // through J towards the old start (0, 300), the edge points C (-50, 125) and C2 (-50, -125) become (-175, 250)
  // and (-425, 250), whose midpoint Z (-300, 250) meets the guide at (300, 250): s1 = 600.
  EXPECT_TRUE(Near(b.bend->StartPoint, ToPoint(P(550, 250))));
  EXPECT_TRUE(Near(b.d1, V(550, 0)));
  EXPECT_TRUE(Near(b.d2, V(0, -550))) << "round: s2 = s1 - r, along the far end's direction towards the corner";
}

TEST_P(BendReshape, AStraightDuctWithoutAConnectorTowardTheBendOnlyTakesTheFirstStep) {
  BendScene b = RoundBend(f, true, false);
  auto stray = f.RoundDuct(5000, 6000, 200);
  b.bend->Neighbour[RouteItem::kB] = stray.get();  // the bend points at it, it does not point back
  ResizeAndAdapt(b, "250");
  EXPECT_TRUE(Near(b.bend->StartPoint, ToPoint(P(-50, 250))));
  EXPECT_TRUE(Near(b.d1, {7, 7, 7}, 0));
  EXPECT_TRUE(Near(b.d2, {8, 8, 8}, 0));
}

TEST_P(BendReshape, ARectangularBendWithNothingBeyondWidensItsFarEnd) {
  BendScene b = RectangularBend(f, false, false, 0);
  ResizeAndAdapt(b, "300");
  // The far end's second edge point R2 is put 300 mm from R1 (300, 300): at (0, 300), so the inner corner X2
  // is (0, 300) and the outer X1 (300, 0). The offset s = corner distance 100 x sqrt 2 + (R 150 - Rp 100) runs
  // on from X2 away from X1; projected along X onto the line x = 0 it gives the new start point.
  const double s = 100 * kRoot2 + 50;
  EXPECT_TRUE(Near(b.bend->StartPoint, ToPoint(P(0, 300 + s / kRoot2))));
  EXPECT_TRUE(Near(b.d1, V(0, 0)));
  EXPECT_TRUE(Near(b.d2, V(0, s / kRoot2)));
  std::string r;
  b.bend->GetParameter("r", r);
  EXPECT_EQ(r, "150.00");
  EXPECT_EQ(b.bend->Connector[RouteItem::kA]->ValueText, "300/100");
  EXPECT_EQ(b.bend->Dimensions->GetWidth(0), "300");
}

TEST_P(BendReshape, ARectangularBendWithAnItemBeyondKeepsItsFarEdge) {
  BendScene b = RectangularBend(f, false, true, 0);
  ResizeAndAdapt(b, "300");
  // R2 stays at (100, 300): X2 = (100, 300), X1 = (300, 0); the target runs on from X2 away from X1.
  const double s = 100 * kRoot2 + 50;
  const AcGeVector3d away = AcGeVector3d(-200, 300, 0).normal();
  const AcGePoint3d target = AcGePoint3d(100, 300, 0) + away * s;
  EXPECT_TRUE(Near(b.bend->StartPoint, ToPoint(P(0, target.y))));
  EXPECT_TRUE(Near(b.d2, V(0, target.y - 300)));
}

// Every construction scales with the drawing: the same route at 100 units per metre gives a tenth of the
// shifts and positions it gives at 1000.
struct ScaleCase {
  std::string name;
  bool rectangular;
  bool freeAngle;
  bool withBeyond;
  std::int32_t alignment;
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class BendScaling : public ::testing::TestWithParam<ScaleCase> {};

INSTANTIATE_TEST_SUITE_P(
    Cases, BendScaling,
    ::testing::Values(ScaleCase{"RoundFreeAngle", false, true, false, 2},
                      ScaleCase{"RoundFreeAngleBesideADuct", false, true, true, 2},
                      ScaleCase{"RectangularFreeAngleOnAxis", true, true, false, 2},
                      ScaleCase{"RectangularFreeAngleOnAxisBesideADuct", true, true, true, 2},
                      ScaleCase{"RectangularFreeAngleOnFirstEdge", true, true, false, 0},
                      ScaleCase{"RectangularFreeAngleOnFirstEdgeBesideADuct", true, true, true, 0},
                      ScaleCase{"RectangularFreeAngleOnSecondEdgeBesideADuct", true, true, true, 1},
                      ScaleCase{"Rectangular", true, false, false, 0},
                      ScaleCase{"RectangularBesideADuct", true, false, true, 0},
                      ScaleCase{"RectangularOnSecondEdge", true, false, false, 1}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return info.param.name; });

TEST_P(BendScaling, ATenthOfTheDrawingGivesATenthOfTheResult) {
  const ScaleCase& c = GetParam();
  const std::string size = c.rectangular ? "400" : "315";
  struct Result {
    Point3D start;
    AcGeVector3d d1;
    AcGeVector3d d2;
  };
  const auto run = [&](int unitsPerMetre) {
    const ItemFactory f(unitsPerMetre);
    BendScene b = c.rectangular ? RectangularBend(f, c.freeAngle, c.withBeyond, c.alignment)
                                : RoundBend(f, c.freeAngle, c.withBeyond);
    b.d1 = AcGeVector3d(0, 0, 0);
    b.d2 = AcGeVector3d(0, 0, 0);
    EXPECT_TRUE(b.n->ApplyDimension(b.n->ConnectorToward(b.bend.get()), size));
    b.bend->AdaptBend(b.n.get(), size, b.d1, b.d2);
    return Result{b.bend->StartPoint, b.d1, b.d2};
  };
  const Result full = run(1000);
  const Result tenth = run(100);
  EXPECT_TRUE(Near(tenth.start, Point3D(full.start.x / 10, full.start.y / 10, 0), 1e-6));
  EXPECT_TRUE(Near(tenth.d1, full.d1 / 10, 1e-6));
  EXPECT_TRUE(Near(tenth.d2, full.d2 / 10, 1e-6));
  EXPECT_FALSE(Near(full.start, Point3D(0, 300, 0), 1e-6)) << "the bend moved";
}

}  // namespace
