/*
 * Builds duct items with connectors, changes a size or a length, and checks that the outline, the
 * insertion point and the stored texts end up in step. A size change goes in through
 * ApplyDiameter, ApplySideA, ApplySideB or ApplyDimension, and its result is read from the
 * connector edges, the StartPoint, the Dimensions record, the named parameters and the connector's
 * ValueText. Parameters and connectors must be set up before the change, since the change is
 * measured from the sizes already there. The tests at the end take the helpers by themselves:
 * splitting a size list, picking a size, looking up a vector or a string, and rebuilding parameter
 * and connector texts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "item_fixtures.h"
#include "route/route_item.h"
#include "route_test_support.h"

namespace {

using qor::route::test::ItemFactory;
using qor::route::test::Near;
using qor::route::test::ToPoint;

// Every size change is checked at 1000 and at 100 drawing units per metre: the texts stay millimetres, the
// geometry scales.
class SizeChange : public ::testing::TestWithParam<int> {
 protected:
  // P and f.U turn millimetres into drawing units, so one expected position serves both scales: at
  // 1000 units per metre a unit is 1 mm, at 100 it is 10 mm. Comparing with a bare number instead
  // of P would hold at one scale only.
  ItemFactory f{GetParam()};
  AcGePoint3d P(double x, double y) const { return f.P(x, y); }
};

// The generator names the runs Units1000 and Units100; googletest accepts only letters, digits and
// underscores in such names, and they must differ from each other.
INSTANTIATE_TEST_SUITE_P(UnitsPerMetre, SizeChange, ::testing::Values(1000, 100),
                         [](const ::testing::TestParamInfo<int>& info) { return "Units" + std::to_string(info.param); });

// The growth is 250 - 200 = 50 mm, half of it on either side of the axis, so the edges go from 100
// and -100 to 125 and -125. Naming connector A is enough to move the edges at B too, because a
// straight duct has one diameter.
TEST_P(SizeChange, ARoundDuctGrowsAboutItsAxis) {
  auto duct = f.RoundDuct(0, 1000, 200);
  RouteConnector* a = duct->Connector[RouteItem::kA].get();
  RouteConnector* b = duct->Connector[RouteItem::kB].get();
  ASSERT_TRUE(duct->ApplyDiameter(a, "250", true));
  EXPECT_TRUE(Near(a->FirstEdge, P(0, 125)));
  EXPECT_TRUE(Near(a->SecondEdge, P(0, -125)));
  EXPECT_TRUE(Near(b->FirstEdge, P(1000, 125)));
  EXPECT_TRUE(Near(b->SecondEdge, P(1000, -125)));
  // Its insertion point lies on the axis, which stays.
  EXPECT_TRUE(Near(duct->StartPoint, ToPoint(P(0, 0))));
  // Elements 12 and 13 of Placement carry the X and Y of the insertion point, so they have to
  // agree with StartPoint after every change.
  EXPECT_TRUE(Near(Point3D(duct->Placement.m[12], duct->Placement.m[13], 0), ToPoint(P(0, 0))));
  EXPECT_EQ(duct->Dimensions->GetDiameter(0), "250");
  std::string d;
  ASSERT_TRUE(duct->GetParameter("d", d));
  EXPECT_EQ(d, "250");
  // One value per parameter, each followed by a slash: the diameter as it was typed, then the
  // length with three decimals. The length reads 1000.000 at both scales because texts stay in
  // millimetres.
  EXPECT_EQ(duct->ParameterValues, "250/1000.000/");
  EXPECT_EQ(a->ValueText, "250");
  EXPECT_EQ(b->ValueText, "200") << "only the named connector's value";
}

// A duct whose insertion point lies on an edge moves with it: by -25 along A's edge direction (+Y) times the X
// mirror sign.
TEST_P(SizeChange, ARoundDuctInsertedOnAnEdgeShiftsByHalfTheGrowth) {
  // Half the growth is 25. With sign 1 the point goes from -100 to -125, with sign -1 from 100 to
  // 125, so in both cases it stays on the edge it was inserted on.
  struct Case {
    double signX;
    double startY;  // the second edge (-100) or, mirrored, the first (+100)
    double movedY;
  };
  for (const Case& c : {Case{1.0, -100, -125}, Case{-1.0, 100, 125}}) {
    auto duct = f.RoundDuct(0, 1000, 200);
    duct->DirectionSignX = c.signX;
    duct->SetStartPoint(ToPoint(P(0, c.startY)));
    ASSERT_TRUE(duct->ApplyDiameter(duct->Connector[RouteItem::kA].get(), "250", true));
    EXPECT_TRUE(Near(duct->StartPoint, ToPoint(P(0, c.movedY)))) << c.signX;
    // The axis must not follow the insertion point: the duct still grows evenly to both sides, and
    // only the point that describes its position moves.
    EXPECT_TRUE(Near(duct->Connector[RouteItem::kA]->AxisPoint, P(0, 0))) << c.signX;
  }
}

// A difference of 0.00005 counts as no change of diameter. The text is written to the connector
// before that comparison is made, while the record is written after it, so a false result still
// leaves the new text in ValueText.
TEST_P(SizeChange, ATinyDiameterChangeReturnsFalseAndMovesNothing) {
  auto duct = f.RoundDuct(0, 1000, 200);
  RouteConnector* a = duct->Connector[RouteItem::kA].get();
  EXPECT_FALSE(duct->ApplyDiameter(a, "200.00005", true));
  EXPECT_TRUE(Near(a->FirstEdge, P(0, 100), 0));
  EXPECT_TRUE(Near(duct->StartPoint, ToPoint(P(0, 0)), 0));
  EXPECT_EQ(duct->Dimensions->GetDiameter(0), "200") << "the record stays";
  EXPECT_EQ(a->ValueText, "200.00005") << "the parameter and the connector already hold the text";
}

// With false as the last argument the new diameter goes into Dimensions and nowhere else: the
// connector's text and its edges keep the old size. The result is still true, so true alone does
// not tell a caller that the outline has moved.
TEST_P(SizeChange, WithoutApplyOnlyTheRecordChanges) {
  auto duct = f.RoundDuct(0, 1000, 200);
  RouteConnector* a = duct->Connector[RouteItem::kA].get();
  EXPECT_TRUE(duct->ApplyDiameter(a, "315", false));
  EXPECT_EQ(duct->Dimensions->GetDiameter(0), "315");
  EXPECT_EQ(a->ValueText, "200");
  EXPECT_TRUE(Near(a->FirstEdge, P(0, 100), 0));
}

// The duct runs from x 0 to 1000 with its first edges at y 0 and its second edges at y 300; the
// last argument, 0, keeps the first edges in place. The whole growth of 100 therefore lands on the
// second edges, 300 to 400, and the height of 200 shows up only in the text.
TEST_P(SizeChange, ARectangularDuctOnItsFirstEdgeWidensOnlyAtItsSecondEdges) {
  auto duct = f.RectDuct(0, 1000, 0, 300, 200, 0);
  RouteConnector* a = duct->Connector[RouteItem::kA].get();
  RouteConnector* b = duct->Connector[RouteItem::kB].get();
  ASSERT_TRUE(duct->ApplySideA(a, "400", true));
  EXPECT_TRUE(Near(a->FirstEdge, P(0, 0)));
  EXPECT_TRUE(Near(a->SecondEdge, P(0, 400)));
  EXPECT_TRUE(Near(b->FirstEdge, P(1000, 0)));
  EXPECT_TRUE(Near(b->SecondEdge, P(1000, 400)));
  EXPECT_TRUE(Near(duct->StartPoint, ToPoint(P(0, 0)))) << "the start point is on the edge that stays";
  EXPECT_EQ(duct->Dimensions->GetWidth(0), "400");
  EXPECT_EQ(a->ValueText, "400/200");
}

// With 1 as the last argument the second edges are the ones kept, so the growth of 100 goes to the
// first edges with the opposite sign, 0 to -100.
TEST_P(SizeChange, ARectangularDuctStartingOnTheMovingEdgeMovesWithIt) {
  auto duct = f.RectDuct(0, 1000, 0, 300, 200, 1);
  // Kept on its second edge (y 300) and starting on its first edge (y 0), which moves by -100.
  RouteConnector* a = duct->Connector[RouteItem::kA].get();
  ASSERT_TRUE(duct->ApplySideA(a, "400", true));
  EXPECT_TRUE(Near(a->FirstEdge, P(0, -100)));
  EXPECT_TRUE(Near(a->SecondEdge, P(0, 300)));
  EXPECT_TRUE(Near(duct->Connector[RouteItem::kB]->FirstEdge, P(1000, -100)));
  EXPECT_TRUE(Near(duct->StartPoint, ToPoint(P(0, -100))));
}

// The old size is read from the height here, not from the width of 300. Going to 250 is thus a
// growth of 250 - 200 = 50, which is added to the outline as it stands: 300 + 50 = 350, not 250.
TEST_P(SizeChange, ConnectionVariantMeasuresTheWidthAgainstTheHeight) {
  auto duct = f.RectDuct(0, 1000, 0, 300, 200, 0);
  duct->ConnectionVariant = 1;
  // Against the height 200, 200 is no change.
  EXPECT_FALSE(duct->ApplySideA(duct->Connector[RouteItem::kA].get(), "200", true));
  ASSERT_TRUE(duct->ApplySideA(duct->Connector[RouteItem::kA].get(), "250", true));
  EXPECT_TRUE(Near(duct->Connector[RouteItem::kA]->SecondEdge, P(0, 350)));
}

// The width and the diameter pass over tiny differences, the height does not: 100 to 100.00005 is
// a change, and only the same text a second time returns false. ApplySideB takes no connector, so
// the texts at both ends are rewritten. The outline is a plan view of the width, which is why the
// edges stay.
TEST_P(SizeChange, TheHeightChangesTextsButNotTheOutline) {
  auto duct = f.RectDuct(0, 1000, 0, 300, 100, 0);
  EXPECT_TRUE(duct->ApplySideB("100.00005", true)) << "the height is compared exactly";
  EXPECT_EQ(duct->Dimensions->GetHeight(0), "100.00005");
  EXPECT_EQ(duct->Connector[RouteItem::kA]->ValueText, "300/100.00005");
  EXPECT_EQ(duct->Connector[RouteItem::kB]->ValueText, "300/100.00005");
  std::string b;
  ASSERT_TRUE(duct->GetParameter("B", b));
  EXPECT_EQ(b, "100.00005");
  EXPECT_FALSE(duct->ApplySideB("100.00005", true));
  EXPECT_TRUE(Near(duct->Connector[RouteItem::kA]->SecondEdge, P(0, 300), 0));
}

// The same call sets the diameter of a round item and the width of a rectangular one. A null
// connector gives false before anything is changed, so callers may pass on a connector they did
// not find.
TEST_P(SizeChange, ApplyDimensionChoosesBySideAndDoesNothingWithoutAConnector) {
  auto round = f.RoundDuct(0, 1000, 200);
  EXPECT_FALSE(round->ApplyDimension(nullptr, "250"));
  EXPECT_TRUE(round->ApplyDimension(round->Connector[RouteItem::kB].get(), "250"));
  EXPECT_EQ(round->Dimensions->GetDiameter(0), "250");
  auto rect = f.RectDuct(0, 1000, 0, 300, 100, 0);
  EXPECT_TRUE(rect->ApplyDimension(rect->Connector[RouteItem::kB].get(), "500"));
  EXPECT_EQ(rect->Dimensions->GetWidth(0), "500");
  EXPECT_TRUE(Near(rect->Connector[RouteItem::kB]->SecondEdge, P(1000, 500)));
}

// For a bend the size is recorded and the connector's text updated, but the edges stay at 100 and
// -100. The result is true all the same, because a change of size was accepted.
TEST_P(SizeChange, ABendHasNoOutlineRuleOfItsOwn) {
  auto bend = f.Item(RouteItem::kBend, false);
  ItemFactory::AddParameter(*bend, "d", "200");
  // The points handed to Connect are in millimetres, like those handed to P: the edge given as 100
  // here is compared with P(0, 100) at both scales.
  RouteConnector& a = f.Connect(*bend, RouteItem::kA, {0, 100, 0}, {0, -100, 0}, AcGeVector3d::kXAxis, "#d", "200");
  EXPECT_TRUE(bend->ApplyDiameter(&a, "250", true));
  EXPECT_TRUE(Near(a.FirstEdge, P(0, 100), 0));
  EXPECT_EQ(a.ValueText, "250");
  EXPECT_EQ(bend->Dimensions->GetDiameter(0), "250");
}

// Each end of a transition has its own diameter, d1 at A and d2 at B, tied to it by the
// connector's name text. A change therefore has to stay at the end it was made for, unlike in a
// straight duct.
TEST_P(SizeChange, ARoundTransitionResizesOnlyTheChangedEnd) {
  auto transition = f.Item(RouteItem::kTransition, false);
  ItemFactory::AddParameter(*transition, "d1", "200");
  ItemFactory::AddParameter(*transition, "d2", "300");
  RouteConnector& a =
      f.Connect(*transition, RouteItem::kA, {0, 100, 0}, {0, -100, 0}, AcGeVector3d::kXAxis, "#d1", "200");
  RouteConnector& b =
      f.Connect(*transition, RouteItem::kB, {500, 150, 0}, {500, -150, 0}, AcGeVector3d::kXAxis, "#d2", "300");
  transition->SetStartPoint(ToPoint(P(0, 0)));
  a.Alignment = 0;  // a round end always resizes about its axis

  ASSERT_TRUE(transition->ApplyDiameter(&a, "250", true));
  // The alignment of 0 set above would hold the first edge still; the change itself sets it to 2,
  // the axis, and the new value stays on the connector afterwards.
  EXPECT_EQ(a.Alignment, 2);
  EXPECT_TRUE(Near(a.FirstEdge, P(0, 125)));
  EXPECT_TRUE(Near(a.SecondEdge, P(0, -125)));
  EXPECT_TRUE(Near(b.FirstEdge, P(500, 150))) << "the other end stays";
  // The end grows about its axis, on which the item stands: the item stays where it is, its A on the route.
  EXPECT_TRUE(Near(transition->StartPoint, ToPoint(P(0, 0)))) << "an item standing on the axis stays";

  ASSERT_TRUE(transition->ApplyDiameter(&b, "400", true));
  // From 300 to 400 each edge moves by 50, from 150 to 200.
  EXPECT_TRUE(Near(b.FirstEdge, P(500, 200)));
  EXPECT_TRUE(Near(transition->StartPoint, ToPoint(P(0, 0)))) << "B does not move the item";
}

// The item stands on A's first edge, which goes from 100 to 125 as the end grows about its axis,
// and the start point goes with it. Were it left at 100, it would lie inside the end instead of on
// its edge.
TEST_P(SizeChange, ARoundTransitionStartingOnTheFirstEdgeMovesTheOtherWay) {
  auto transition = f.Item(RouteItem::kTransition, false);
  ItemFactory::AddParameter(*transition, "d1", "200");
  RouteConnector& a =
      f.Connect(*transition, RouteItem::kA, {0, 100, 0}, {0, -100, 0}, AcGeVector3d::kXAxis, "#d1", "200");
  transition->SetStartPoint(ToPoint(P(0, 100)));
  ASSERT_TRUE(transition->ApplyDiameter(&a, "250", true));
  EXPECT_TRUE(Near(transition->StartPoint, ToPoint(P(0, 125))));
}

TEST_P(SizeChange, ARectangularTransitionFindsItsInsertionPointAndMovesTheFreeEdge) {
  auto transition = f.Item(RouteItem::kTransition, true);
  ItemFactory::AddParameter(*transition, "A1", "300");
  RouteConnector& a =
      f.Connect(*transition, RouteItem::kA, {0, 0, 0}, {0, 300, 0}, AcGeVector3d::kXAxis, "#A1/#B1", "300/200");
  a.Alignment = 0;
  transition->Dimensions->SetWidth("300", 0);
  transition->SetStartPoint(ToPoint(P(-50, 0)));
  transition->SetEndPoint(ToPoint(P(10, 0)));
  // A's first edge lies at start + (50, 0) mm; less the end point (10, 0) mm that is (40, 0) mm.
  transition->Points = {P(0, 0), P(99, 0), P(40, 0), P(40, 0)};
  ASSERT_TRUE(transition->ApplySideA(&a, "500", true));
  // Entries 2 and 3 both equal (40, 0), and the first match is the one taken. InsertionIndex is
  // found during the size change, so Points, the start point and the end point must be set before
  // it.
  EXPECT_EQ(transition->InsertionIndex, 2);
  EXPECT_TRUE(Near(a.FirstEdge, P(0, 0)));
  EXPECT_TRUE(Near(a.SecondEdge, P(0, 500)));
  EXPECT_TRUE(Near(transition->StartPoint, ToPoint(P(-50, 0)))) << "a rectangular end does not move the item";

  // A rectangular end keeps the alignment it is given, unlike a round one. With 2 neither edge is
  // the free one, so the change to 600 is accepted while the second edge remains at 500.
  a.Alignment = 2;
  ASSERT_TRUE(transition->ApplySideA(&a, "600", true));
  EXPECT_TRUE(Near(a.SecondEdge, P(0, 500))) << "on its axis no edge moves";
}

// Both ends name the same parameter A, yet only the end passed in is widened: A's second edge goes
// from 300 to 400 and B's stays at 300. So the shared name does not decide which outline moves.
TEST_P(SizeChange, ASideAChangeOf129MovesOnlyTheChangedEnd) {
  auto fitting = f.Item(129, true);
  ItemFactory::AddParameter(*fitting, "A", "300");
  RouteConnector& a = f.Connect(*fitting, RouteItem::kA, {0, 0, 0}, {0, 300, 0}, AcGeVector3d::kXAxis, "#A/#B", "300/100");
  RouteConnector& b =
      f.Connect(*fitting, RouteItem::kB, {500, 0, 0}, {500, 300, 0}, AcGeVector3d::kXAxis, "#A/#B", "300/100");
  a.Alignment = 0;
  b.Alignment = 0;
  ASSERT_TRUE(fitting->ApplySideA(&a, "400", true));
  EXPECT_TRUE(Near(a.SecondEdge, P(0, 400)));
  EXPECT_TRUE(Near(b.SecondEdge, P(500, 300)));
  // A diameter change of the same fitting follows the default rule: both ends, about their axes.
  fitting->Dimensions->PipeType = 38;
  // The default rule goes by the alignment, so both ends are put on their axes first; with the 0
  // from above the first edges would be held.
  a.Alignment = 2;
  b.Alignment = 2;
  ItemFactory::AddParameter(*fitting, "d", "200");
  a.NameText = "#d";
  ASSERT_TRUE(fitting->ApplyDiameter(&a, "300", true));
  // The growth from 200 to 300 is 100, so B's first edge moves by half of it, from 0 to -50. The
  // edges are shifted by the growth, not rebuilt from the new diameter.
  EXPECT_TRUE(Near(b.FirstEdge, P(500, -50)));
}

TEST_P(SizeChange, ARoundBranchFittingResizesItsRunAndLetsGoOfTheFarNeighbour) {
  auto tee = f.Item(3459, false);
  ItemFactory::AddParameter(*tee, "d", "200");
  ItemFactory::AddParameter(*tee, "d3", "160");
  RouteConnector& a = f.Connect(*tee, RouteItem::kA, {0, 100, 0}, {0, -100, 0}, AcGeVector3d::kXAxis, "#d", "200");
  // The run's far end lists its edges the other way round, as the outline goes round.
  RouteConnector& b =
      f.Connect(*tee, RouteItem::kB, {600, -100, 0}, {600, 100, 0}, AcGeVector3d::kXAxis, "#d", "200");
  RouteConnector& c =
      f.Connect(*tee, RouteItem::kSecondBranch, {220, 100, 0}, {380, 100, 0}, AcGeVector3d::kYAxis, "#d3", "160");
  tee->SetStartPoint(ToPoint(P(0, 0)));
  auto beyond = f.RoundDuct(600, 1600, 200);
  f.Connect(*beyond, RouteItem::kA, {600, -100, 0}, {600, 100, 0}, AcGeVector3d::kXAxis, "#d", "200");
  // The link is made while the edges of both items still coincide, and it is checked at once;
  // otherwise the null neighbours expected later would prove nothing.
  tee->LinkNeighbour(beyond.get());
  ASSERT_EQ(tee->Neighbour[RouteItem::kB], beyond.get());

  // Both ends of the run share d and grow from 100 to 125 on either side of the axis. B's edges
  // are listed in reverse, so its first edge goes to -125: the direction of growth has to come
  // from each end's own edges, not from a fixed sign.
  ASSERT_TRUE(tee->ApplyDiameter(&a, "250", true));
  EXPECT_TRUE(Near(a.FirstEdge, P(0, 125)));
  EXPECT_TRUE(Near(a.SecondEdge, P(0, -125)));
  EXPECT_TRUE(Near(b.FirstEdge, P(600, -125)));
  EXPECT_TRUE(Near(b.SecondEdge, P(600, 125)));
  EXPECT_TRUE(Near(tee->StartPoint, ToPoint(P(0, 0)))) << "the start point lies on the axis";
  // The link is dropped on both items. If only one side were cleared, the other would go on
  // pointing at an item that no longer knows it.
  EXPECT_EQ(tee->Neighbour[RouteItem::kB], nullptr);
  EXPECT_EQ(beyond->Neighbour[RouteItem::kA], nullptr);
  EXPECT_TRUE(Near(c.FirstEdge, P(220, 100))) << "the branch stays";

  // A branch connector only has its edges moved.
  ASSERT_TRUE(tee->ApplyDiameter(&c, "200", true));
  // The branch faces +Y, so its edges lie along X and the growth from 160 to 200 shows there: 220
  // - 20 = 200 and 380 + 20 = 400.
  EXPECT_TRUE(Near(c.FirstEdge, P(200, 100)));
  EXPECT_TRUE(Near(c.SecondEdge, P(400, 100)));
  EXPECT_TRUE(Near(a.FirstEdge, P(0, 125)));
}

TEST_P(SizeChange, ARoundBranchFittingOffItsAxisMovesByTheYSign) {
  auto tee = f.Item(1411, false);
  ItemFactory::AddParameter(*tee, "d", "200");
  RouteConnector& a = f.Connect(*tee, RouteItem::kA, {0, 100, 0}, {0, -100, 0}, AcGeVector3d::kXAxis, "#d", "200");
  // Off the axis the item has to move with the edge it stands on. The growth from 200 to 300 takes
  // that edge from 100 to 150.
  tee->SetStartPoint(ToPoint(P(0, 100)));  // on the first edge
  tee->DirectionSignY = -1.0;
  ASSERT_TRUE(tee->ApplyDiameter(&a, "300", true));
  // v = +Y x 100 / 2 = 50 mm; the axis case gives the sign -1, times the Y sign -1: the item moves by +v.
  EXPECT_TRUE(Near(tee->StartPoint, ToPoint(P(0, 150))));
}

TEST_P(SizeChange, AdjustingAStraightPieceSetsItsLength) {
  auto duct = f.RoundDuct(0, 2000, 200);
  // The vector is a movement in drawing units, while the parameter L is written in millimetres
  // with three decimals: 2000 + 500 gives 2500.000 at both scales.
  duct->AdjustStraightLength(duct->Connector[RouteItem::kB].get(), AcGeVector3d(f.U(500), 0, 0));
  std::string length;
  ASSERT_TRUE(duct->GetParameter("L", length));
  EXPECT_EQ(length, "2500.000");
  RouteConnector& b = *duct->Connector[RouteItem::kB];
  EXPECT_TRUE(Near(b.FirstEdge, P(2500, 100)));
  EXPECT_TRUE(Near(b.AxisPoint, P(2500, 0)));
  EXPECT_TRUE(Near(Point3D(b.DefFirst), ToPoint(P(2500, 0))));
  EXPECT_TRUE(Near(duct->StartPoint, ToPoint(P(0, 0)))) << "moving B leaves the item";

  // Moving A moves the item too; the length is measured along the duct.
  duct->AdjustStraightLength(duct->Connector[RouteItem::kA].get(), AcGeVector3d(f.U(-500), f.U(30), 0));
  ASSERT_TRUE(duct->GetParameter("L", length));
  EXPECT_EQ(length, "3000.000");
  // The start point takes the whole movement, including the 30 across the duct, while the length
  // counts only the 500 along it: 2500 + 500 = 3000.
  EXPECT_TRUE(Near(duct->StartPoint, ToPoint(P(-500, 30))));
  // A null connector has to be accepted. Nothing is checked afterwards; the test only needs the
  // call to return.
  duct->AdjustStraightLength(nullptr, AcGeVector3d(1, 1, 0));
}

// A size list yields every size it holds, whatever shape a person writes it in; the list is appended to.
TEST(SizeLists, SplitCommaListTakesEveryEntry) {
  const struct {
    const char* text;
    std::vector<std::string> sizes;
  } cases[] = {
      {"80,100,125", {"80", "100", "125"}},        // no comma at the end
      {"80,100,125,", {"80", "100", "125"}},       // a comma after every size
      {" 80 ,100 , 125 ", {"80", "100", "125"}},  // blanks around sizes
      {"1250", {"1250"}},                          // one size
      {"", {}},                                    // none
  };
  // Each case starts with an empty list because SplitCommaList appends. A comma at the end and an
  // empty text must add no blank entry, as it would otherwise be taken for a size.
  for (const auto& c : cases) {
    std::vector<std::string> list;
    SplitCommaList(c.text, list);
    EXPECT_EQ(list, c.sizes) << "'" << c.text << "'";
  }
  std::vector<std::string> list{"80"};
  SplitCommaList("100,125", list);
  EXPECT_EQ(list, (std::vector<std::string>{"80", "100", "125"}));
}

// A size list is a set of sizes: the size chosen is the smallest that carries the value, the largest where none
// does, whatever the order written; entries that are no sizes (0, below 0, no number) are none of its sizes.
TEST(SizeLists, PickStandardSizeTakesTheSmallestNotBelowInAnyOrder) {
  // The sizes are texts, not numbers, because the entry chosen is handed back as it was written:
  // of 125, 125.0 and 125,0 the first spelling comes out. A list without any usable size gives 80
  // whatever the value, even for 200.
  const struct {
    std::vector<std::string> list;
    double value;
    const char* size;
  } cases[] = {
      {{"100", "125", "160"}, 101, "125"},
      {{"160", "100", "125"}, 101, "125"},
      {{"160", "125", "100"}, 100, "100"},  // not below: equal counts
      {{"125", "160", "100"}, 200, "160"},  // above every size: the largest, not the last written
      {{"200", "100"}, 90, "100"},
      {{"400", "0.001"}, 500, "400"},       // a size after the largest is no longer what a large value gets
      {{"0", "-160", "abc", "125"}, 10, "125"},
      {{"0", "-160", "abc", "125"}, 200, "125"},
      {{"125", "125.0", "125,0"}, 100, "125"},  // one size written three ways: the first
      {{}, 200, "80"},
      {{"0", "abc"}, 200, "80"},            // no size at all: as an empty list
  };
  for (const auto& c : cases) {
    std::string out;
    PickStandardSize(c.list, c.value, out);
    EXPECT_EQ(out, c.size) << ::testing::PrintToString(c.list) << " " << c.value;
  }
}

TEST(SizeLists, VectorIndexAndStringLookup) {
  AcGeTol tol;
  tol.setEqualVector(0.01);
  const std::vector<AcGePoint3d> points = {{1, 0, 0}, {0, 5, 0}, {0, 5, 0}};
  // The value -7 can be no index, so it shows whether the function wrote to it: a miss must leave
  // the caller's index alone.
  std::int32_t index = -7;
  // 5.005 is off by 0.005, within the tolerance of 0.01, and of the two equal points the earlier
  // one, index 1, is reported. 5.1 is off by 0.1 and matches nothing.
  EXPECT_TRUE(FindVectorIndex(points, AcGeVector3d(0, 5.005, 0), index, tol));
  EXPECT_EQ(index, 1);
  index = -7;
  EXPECT_FALSE(FindVectorIndex(points, AcGeVector3d(0, 5.1, 0), index, tol));
  EXPECT_EQ(index, -7);
  EXPECT_TRUE(StringArrayContains({"a", "B"}, "B"));
  EXPECT_FALSE(StringArrayContains({"a", "B"}, "b"));
}

// The value is passed in and out: a filled text replaces the parameter, an empty one is replaced
// by what the parameter holds. The old text goes to the third argument, which may be left out.
TEST(ParameterTexts, ApplyDimensionTextRebuildsTheValuesAndKeepsAnEmptyValue) {
  RouteItem item(1000);
  ItemFactory::AddParameter(item, "A", "300");
  ItemFactory::AddParameter(item, "B", "200");
  std::string value = "400";
  std::string previous;
  EXPECT_TRUE(item.ApplyDimensionText("A", value, &previous));
  EXPECT_EQ(previous, "300");
  EXPECT_EQ(item.ParameterValues, "400/200/");
  value = "";
  EXPECT_TRUE(item.ApplyDimensionText("B", value, &previous));
  EXPECT_EQ(value, "200") << "an empty value takes the current one";
  EXPECT_EQ(item.ParameterValues, "400/200/");
  value = "9";
  item.ParameterValues = "stale";
  // An unknown name gives false, yet ParameterValues is rebuilt from the parameters all the same,
  // so the stale text is gone. A caller cannot take false to mean that nothing was written.
  EXPECT_FALSE(item.ApplyDimensionText("Z", value));
  EXPECT_EQ(item.ParameterValues, "400/200/");
}

// SetConnectorValue goes through the names in NameText, pairs each with the value at the same
// position and puts in the new value where the name without its # equals the parameter. The result
// has as many values as there are names: missing ones repeat the last value, so 300/200 for three
// names becomes 300/200/200, and surplus ones are dropped.
TEST(ParameterTexts, ConnectorValuesFollowTheirNames) {
  RouteItem item(1000);
  RouteConnector k(0);
  struct Row {
    std::string name;
    std::string names;
    std::string values;
    std::string parameter;
    std::string value;
    std::string expected;
  };
  const Row rows[] = {
      {"first of two", "#A/#B", "300/200", "A", "400", "400/200"},
      {"second of two", "#A/#B", "300/200", "B", "250", "300/250"},
      {"values run out: the last again", "#A/#B/#C", "300/200", "C", "90", "300/200/90"},
      {"values run out, untouched", "#A/#B/#C", "300/200", "X", "90", "300/200/200"},
      {"one value for two names", "#A/#B", "300", "Z", "1", "300/300"},
      {"no names, no values", "", "300/200", "A", "1", ""},
      {"names compare with case", "#d", "160", "D", "200", "160"},
      {"more values than names", "#d", "160/200", "d", "250", "250"},
  };
  for (const Row& r : rows) {
    // The connector is shared by the rows, so both texts are set afresh each time; otherwise a row
    // would start from the result of the one before.
    k.NameText = r.names;
    k.ValueText = r.values;
    item.SetConnectorValue(&k, r.parameter, r.value);
    EXPECT_EQ(k.ValueText, r.expected) << r.name;
  }
  // A null connector is passed over, and reaching the end of the test is the whole check.
  item.SetConnectorValue(nullptr, "A", "1");
}

}  // namespace
