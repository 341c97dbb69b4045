/*
 * Checks route items, the ducts and fittings of a route, and the connectors at their ends. A
 * factory builds items at known coordinates, and a fake scene supplies entities whose colour, line
 * width and position can be read back. Linking compares the edge points of connectors and fills
 * the neighbour slots on both sides; a duct's alignment then passes over such links to the
 * fittings beside it and decides which drawn line is marked. The final tests cover copies, which
 * have connectors of their own but share neighbours, markers and drawing with their source, and so
 * must leave those alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "item_fixtures.h"
#include "preview_fakes.h"
#include "route/route_item.h"
#include "route_test_support.h"

namespace {

using qor::route::test::FakeEntity;
using qor::route::test::FakeScene;
using qor::route::test::ItemFactory;
using qor::route::test::Near;
using Shape = RoutePreviewEntity::Shape;

TEST(RouteItem, ConstructsAnEmptyItem) {
  RouteItem item(1000, 3);
  EXPECT_EQ(item.UnitsPerMetre, 1000);
  EXPECT_EQ(item.InsertionIndex, 3);
  EXPECT_EQ(item.Alignment, -1);
  EXPECT_EQ(item.State, 0);
  EXPECT_EQ(item.Flags, 0);
  EXPECT_EQ(item.Owner, nullptr);
  EXPECT_FALSE(item.Layer.has_value());
  for (int slot = 0; slot < 4; ++slot) {
    EXPECT_EQ(item.Connector[slot], nullptr);
    EXPECT_EQ(item.Neighbour[slot], nullptr);
  }
  EXPECT_TRUE(item.ParameterTags.empty());
  EXPECT_TRUE(item.Points.empty());
  // The addresses are compared: an item made without a context refers to the shared default, not
  // to a copy of it.
  EXPECT_EQ(&item.GetContext(), &RouteContext::Default());
}

TEST(RouteItem, LayerMovesAndOffsets) {
  RouteItem item(1000);
  item.SetLayer("DUCTS");
  ASSERT_TRUE(item.Layer.has_value());
  EXPECT_EQ(*item.Layer, "DUCTS");
  // A null name removes the layer altogether, which is different from storing an empty name.
  item.SetLayer(nullptr);
  EXPECT_FALSE(item.Layer.has_value());

  item.SetStartPoint({10, 20, 5});
  item.MoveBy(AcGeVector3d(1, 2, 3));
  EXPECT_TRUE(Near(item.StartPoint, {11, 22, 5})) << "x and y only";
  // Both offset calls subtract, unlike MoveBy: 11 - 1 and 22 - 2 here, then 10 - (-5) and 20 - 5
  // below. The z of 5 is left alone throughout, even when the vector has a z of 9.
  item.OffsetStart(1, 2);
  EXPECT_TRUE(Near(item.StartPoint, {10, 20, 5}));
  item.OffsetStartBy(AcGeVector3d(-5, 5, 9));
  EXPECT_TRUE(Near(item.StartPoint, {15, 15, 5}));
}

TEST(RouteItem, AlignmentOfARoundItemIsAlwaysTheAxis) {
  RouteItem item(1000);
  // The pipe type must be set before the alignment, since SetAlignment looks at the type at the
  // time of the call: the same 0 is stored as 2 for type 38 and as 0 for type 2.
  item.Dimensions->PipeType = 38;
  item.SetAlignment(0);
  EXPECT_EQ(item.Alignment, 2);
  item.Dimensions->PipeType = 2;
  item.SetAlignment(0);
  EXPECT_EQ(item.Alignment, 0);
  item.SetAlignment(1);
  EXPECT_EQ(item.Alignment, 1);
}

TEST(RouteItem, ParametersAndConnectorTexts) {
  ItemFactory f(1000);
  auto fitting = f.Item(3459, false);
  ItemFactory::AddParameter(*fitting, "d", "200");
  ItemFactory::AddParameter(*fitting, "d", "300");
  std::string value = "untouched";
  EXPECT_TRUE(fitting->GetParameter("d", value));
  EXPECT_EQ(value, "200") << "the first of the name";
  // Names are case sensitive, and a failed look-up leaves the output string as it was.
  EXPECT_FALSE(fitting->GetParameter("D", value));
  EXPECT_EQ(value, "200");

  f.Connect(*fitting, RouteItem::kA, {0, 100, 0}, {0, -100, 0}, AcGeVector3d::kXAxis, "", "");
  f.Connect(*fitting, RouteItem::kBranch, {0, 100, 0}, {0, -100, 0}, AcGeVector3d::kXAxis, "", "");
  f.Connect(*fitting, RouteItem::kSecondBranch, {0, 100, 0}, {0, -100, 0}, AcGeVector3d::kXAxis, "", "");
  // Both branch connections are named "C" in the part's table: the first fills slot c, the second slot C.
  fitting->Connector[RouteItem::kBranch]->Name = "C";
  fitting->SetConnectorText("C", "#d1");
  fitting->SetConnectorText("C", "#d2");
  EXPECT_EQ(fitting->Connector[RouteItem::kBranch]->NameText, "#d1");
  EXPECT_EQ(fitting->Connector[RouteItem::kSecondBranch]->NameText, "#d2");
  fitting->SetConnectorText("A", "#d");
  // Neither an empty name nor a name without a connector may write anywhere, so A still has "#d"
  // afterwards.
  fitting->SetConnectorText("", "#x");
  fitting->SetConnectorText("B", "#x");  // no connector B
  EXPECT_EQ(fitting->Connector[RouteItem::kA]->NameText, "#d");
}

TEST(RouteItem, ConnectorEdgesAndTheirMarkers) {
  FakeScene scene;
  ItemFactory f(1000);
  auto duct = f.RoundDuct(0, 1000, 200);
  RouteConnector& b = *duct->Connector[RouteItem::kB];
  FakeEntity* first = scene.Add("first", Shape::kPickPoint);
  FakeEntity* axis = scene.Add("axis", Shape::kPickPoint);
  // The second edge gets no marker. Setting the edges must cope with the null and still store the
  // point.
  b.AttachMarkers(first, nullptr, axis);

  // The axis point is not passed in but comes from the middle between the edges, (0 + 200) / 2 =
  // 100, and the attached markers are moved in the same call.
  duct->SetConnectorEdges(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 200, 0), RouteItem::kB);
  EXPECT_TRUE(Near(b.AxisPoint, {0, 100, 0}));
  EXPECT_TRUE(Near(b.FirstEdge, {0, 0, 0}));
  EXPECT_TRUE(Near(b.SecondEdge, {0, 200, 0}));
  EXPECT_TRUE(Near(axis->start, {0, 100, 0}));
  EXPECT_TRUE(Near(first->start, {0, 0, 0}));

  b.MoveFirstEdge(AcGeVector3d(0, -10, 0));
  EXPECT_TRUE(Near(first->start, {0, -10, 0}));
}

TEST(RouteItem, ConnectorNameAndValueParts) {
  RouteConnector k(0);
  k.NameText = "#A/#B";
  EXPECT_EQ(k.GetSizePart(false), "A");
  EXPECT_EQ(k.GetSizePart(true), "B");
  // A name without a slash stands for both parts, so a caller asking for the second size of a
  // round end still gets "d".
  k.NameText = "#d";
  EXPECT_EQ(k.GetSizePart(false), "d");
  EXPECT_EQ(k.GetSizePart(true), "d");
  k.NameText = "";
  EXPECT_EQ(k.GetSizePart(false), "");
  k.ValueText = "300/200";
  EXPECT_EQ(k.GetDimensionPart(false), "300");
  EXPECT_EQ(k.GetDimensionPart(true), "200");
  // Values differ from names here: a single value has no second part, and asking for it gives an
  // empty text rather than 160 again.
  k.ValueText = "160";
  EXPECT_EQ(k.GetDimensionPart(false), "160");
  EXPECT_EQ(k.GetDimensionPart(true), "");
}

TEST(RouteItem, EdgeDirectionByAlignment) {
  ItemFactory f(1000);
  auto duct = f.RectDuct(0, 1000, 0, 200, 100, 0);
  RouteConnector& a = *duct->Connector[RouteItem::kA];  // first (0, 0), second (0, 200)
  AcGePoint3d reference;
  AcGePoint3d opposite;
  int sign = 1;

  // Alignment 0 takes the first edge as the reference, and the unit direction leads from there to
  // the second edge, from (0, 0) towards (0, 200). Alignment 1 below swaps the two edges.
  EXPECT_TRUE(Near(duct->EdgeDirection(a, &sign, &reference, &opposite), {0, 1, 0}));
  EXPECT_TRUE(Near(reference, {0, 0, 0}));
  EXPECT_TRUE(Near(opposite, {0, 200, 0}));
  EXPECT_EQ(sign, 1);

  a.Alignment = 1;
  EXPECT_TRUE(Near(duct->EdgeDirection(a, &sign, &reference, &opposite), {0, -1, 0}));
  EXPECT_TRUE(Near(reference, {0, 200, 0}));
  EXPECT_TRUE(Near(opposite, {0, 0, 0}));

  // On the axis, with the start point on the first edge's side: towards the first edge, sign -1.
  a.Alignment = 2;
  EXPECT_TRUE(Near(duct->EdgeDirection(a, &sign, &reference, &opposite), {0, -1, 0}));
  // On the axis the reference is the middle of the end, (0 + 200) / 2 = 100. The sign relates the
  // direction to the opposite point: from (0, 100) to (0, 200) is against the returned -Y, hence
  // -1.
  EXPECT_TRUE(Near(reference, {0, 100, 0}));
  EXPECT_TRUE(Near(opposite, {0, 200, 0}));
  EXPECT_EQ(sign, -1);

  // With the start point beyond the second edge the direction is the same (a growth still widens the end); the
  // opposite point is the first edge and the sign is left as it was.
  duct->SetStartPoint({0, 250, 0});
  // The reset matters because the next call does not write the sign; the -1 from the call before
  // would otherwise remain. Callers have to start with 1 themselves.
  sign = 1;
  EXPECT_TRUE(Near(duct->EdgeDirection(a, &sign, &reference, &opposite), {0, -1, 0}));
  EXPECT_TRUE(Near(opposite, {0, 0, 0}));
  EXPECT_EQ(sign, 1);
  // Far along the duct, off the end's line: the start point's projection decides the side.
  duct->SetStartPoint({500, 50, 0});
  // The start point projects to (0, 50) on the end's line. That is nearer the first edge than the
  // second, yet the first edge is the opposite point, so the axis at 100 is not the dividing line.
  EXPECT_TRUE(Near(duct->EdgeDirection(a, &sign, &reference, &opposite), {0, -1, 0}));
  EXPECT_TRUE(Near(opposite, {0, 0, 0}));
  EXPECT_EQ(sign, 1);
  // This one projects to (0, -50), outside the first edge, which makes the second edge the
  // opposite point and the sign -1.
  duct->SetStartPoint({500, -50, 0});
  EXPECT_TRUE(Near(duct->EdgeDirection(a, &sign, &reference, &opposite), {0, -1, 0}));
  EXPECT_TRUE(Near(opposite, {0, 200, 0}));
  EXPECT_EQ(sign, -1);
  // Null outputs are allowed.
  EXPECT_TRUE(Near(duct->EdgeDirection(a, nullptr, nullptr, nullptr), {0, -1, 0}));

  a.Alignment = 0;
  EXPECT_TRUE(Near(duct->ReferenceEdge(a, &reference, &opposite), {0, 1, 0}));
  EXPECT_TRUE(Near(reference, {0, 0, 0}));
  a.Alignment = 2;
  // ReferenceEdge treats the axis like alignment 0 and gives +Y, where EdgeDirection gave -Y for
  // the same connector and start point. The two can't be exchanged for alignment 2.
  EXPECT_TRUE(Near(duct->ReferenceEdge(a, &reference, &opposite), {0, 1, 0}));
  a.Alignment = 1;
  EXPECT_TRUE(Near(duct->ReferenceEdge(a, &reference, &opposite), {0, -1, 0}));
  EXPECT_TRUE(Near(reference, {0, 200, 0}));
}

// The outer corner is where the first edges of A and B meet when extended, the inner corner where
// the second edges do. The expected value is half the distance between them: the corners are 200
// apart in x and in y, so sqrt(200² + 200²) / 2 is about 141.4.
TEST(RouteItem, CornerDistanceOfABend) {
  ItemFactory f(1000);
  auto bend = f.Item(RouteItem::kBend, true);
  // In along X between y 0 and 200, out along Y between x 300 (outer) and 100 (inner).
  f.Connect(*bend, RouteItem::kA, {0, 0, 0}, {0, 200, 0}, AcGeVector3d::kXAxis, "#A/#B", "200/100");
  f.Connect(*bend, RouteItem::kB, {300, 300, 0}, {100, 300, 0}, AcGeVector3d::kYAxis, "#A/#B", "200/100");
  bend->SetStartPoint({0, 300, 0});
  // Outer corner (300, 0), inner corner (100, 200).
  EXPECT_NEAR(bend->CornerDistance(), std::sqrt(2.0) * 100, 1e-9);
  bend->TypeCode = RouteItem::kStraightDuct;
  EXPECT_EQ(bend->CornerDistance(), 0.0);
  // The type is put back to a bend first, so that the zero that follows can only come from the
  // missing connector.
  bend->TypeCode = RouteItem::kBend;
  bend->Connector[RouteItem::kB].reset();
  EXPECT_EQ(bend->CornerDistance(), 0.0);
}

// --- Links -------------------------------------------------------------------------------------------------------

TEST(RouteItem, LinksWhereEdgesMeetInEitherOrderAndUnlinksBothSides) {
  ItemFactory f(1000);
  auto first = f.RoundDuct(0, 1000, 200);
  auto second = f.RoundDuct(1000, 2000, 200);
  // The second duct lists the shared end's edges the other way round.
  f.Connect(*second, RouteItem::kA, {1000, -100, 0}, {1000, 100, 0}, AcGeVector3d::kXAxis, "#d", "200");
  auto apart = f.RoundDuct(5000, 6000, 200);

  // One call links both items. The slots follow from where the edges coincide, here B of the first
  // and A of the second, both at x = 1000.
  first->LinkNeighbour(second.get());
  EXPECT_EQ(first->Neighbour[RouteItem::kB], second.get());
  EXPECT_EQ(second->Neighbour[RouteItem::kA], first.get());
  EXPECT_EQ(first->Neighbour[RouteItem::kA], nullptr);
  // An item that touches nowhere, the item itself and null are all ignored, and no slot changes.
  first->LinkNeighbour(apart.get());
  first->LinkNeighbour(first.get());
  first->LinkNeighbour(nullptr);
  EXPECT_EQ(first->Neighbour[RouteItem::kA], nullptr);

  // The optional output receives the connector at the far end, which lets a caller walk on along
  // the route.
  RouteConnector* opposite = nullptr;
  EXPECT_EQ(first->ConnectorToward(second.get(), &opposite), first->Connector[RouteItem::kB].get());
  EXPECT_EQ(opposite, first->Connector[RouteItem::kA].get());
  EXPECT_EQ(second->ConnectorToward(first.get(), &opposite), second->Connector[RouteItem::kA].get());
  EXPECT_EQ(opposite, second->Connector[RouteItem::kB].get());
  EXPECT_EQ(first->ConnectorToward(apart.get()), nullptr);
  EXPECT_EQ(first->ConnectorToward(nullptr), nullptr);

  // The argument is compared with slot A alone. If it matches, the neighbour at B is returned,
  // otherwise the one at A, so an unrelated item is not reported as an error but answered with A's
  // neighbour.
  EXPECT_EQ(second->OtherNeighbour(first.get()), nullptr) << "nothing at B";
  EXPECT_EQ(first->OtherNeighbour(nullptr), second.get()) << "null is what sits at A, so the one at B";
  EXPECT_EQ(first->OtherNeighbour(apart.get()), nullptr);
  EXPECT_EQ(second->OtherNeighbour(apart.get()), first.get()) << "not the one at A: the one at A";

  first->Unlink(second.get());
  for (int slot = 0; slot < 4; ++slot) {
    EXPECT_EQ(first->Neighbour[slot], nullptr);
    EXPECT_EQ(second->Neighbour[slot], nullptr);
  }
}

TEST(RouteItem, LinksUseTheModulePointTolerance) {
  ItemFactory f(1000);  // equal point 0.1
  auto first = f.RoundDuct(0, 1000, 200);
  auto second = f.RoundDuct(1000.05, 2000, 200);
  // The gap of 0.05 is within the tolerance of 0.1 and links; the gap of 0.5 to the third duct
  // below does not.
  first->LinkNeighbour(second.get());
  EXPECT_EQ(first->Neighbour[RouteItem::kB], second.get());
  auto third = f.RoundDuct(2000.5, 3000, 200);
  second->LinkNeighbour(third.get());
  EXPECT_EQ(second->Neighbour[RouteItem::kB], nullptr);
}

TEST(RouteItem, UnlinkClearsABranchLinkInTheSlotWhereItSits) {
  ItemFactory f(1000);
  auto tee = f.Item(3459, false);
  f.Connect(*tee, RouteItem::kBranch, {0, 100, 0}, {0, -100, 0}, AcGeVector3d::kXAxis, "#d", "200");
  // Both branch slots can carry the name "C", so the name does not tell where a link sits.
  // Unlinking has to find the slot that holds the neighbour.
  tee->Connector[RouteItem::kBranch]->Name = "C";
  auto duct = f.RoundDuct(0, 1000, 200);
  tee->LinkNeighbour(duct.get());
  ASSERT_EQ(tee->Neighbour[RouteItem::kBranch], duct.get());
  tee->Unlink(duct.get());
  EXPECT_EQ(tee->Neighbour[RouteItem::kBranch], nullptr);
  EXPECT_EQ(duct->Neighbour[RouteItem::kA], nullptr);
}

// --- Alignment and colouring -------------------------------------------------------------------------------------

TEST(RouteItem, AlignmentPassesToAFittingMirroredWhereItsEdgesAreReversed) {
  ItemFactory f(1000);
  auto duct = f.RectDuct(0, 1000, 0, 200, 100, 0);
  auto fitting = f.Item(RouteItem::kTransition, true);
  // Its A meets the duct's B with the edges listed the other way round.
  f.Connect(*fitting, RouteItem::kA, {1000, 200, 0}, {1000, 0, 0}, AcGeVector3d::kXAxis, "#A/#B", "200/100");
  f.Connect(*fitting, RouteItem::kB, {1300, 300, 0}, {1300, -100, 0}, AcGeVector3d::kXAxis, "#A2/#B2", "400/100");
  duct->LinkNeighbour(fitting.get());
  ASSERT_EQ(fitting->Neighbour[RouteItem::kA], duct.get());

  // The duct keeps its first edge, at y = 0. The fitting's A lists that point as its second edge,
  // so alignment 0 has to arrive as 1 for the same side to stay in place.
  duct->FitNeighbour(fitting.get(), 0);
  EXPECT_EQ(fitting->Connector[RouteItem::kA]->Alignment, 1);
  EXPECT_EQ(fitting->Connector[RouteItem::kB]->Alignment, 2) << "a connector that meets nothing keeps its own";

  // The axis is the same whichever way the edges are listed, so 2 passes on without mirroring.
  duct->Connector[RouteItem::kB]->Alignment = 2;
  EXPECT_TRUE(duct->FitAlignment(duct->Connector[RouteItem::kB].get(), fitting.get(), 0));
  EXPECT_EQ(fitting->Connector[RouteItem::kA]->Alignment, 2);
  EXPECT_FALSE(duct->FitAlignment(nullptr, fitting.get(), 0));
  EXPECT_FALSE(duct->FitAlignment(duct->Connector[RouteItem::kA].get(), fitting.get(), 0));

  // A straight neighbour takes nothing.
  auto other = f.RectDuct(1000, 2000, 0, 200, 100, 1);
  // The duct's B now has 0 while the straight neighbour was made with 1, so an alignment passed by
  // mistake would show.
  duct->Connector[RouteItem::kB]->Alignment = 0;
  duct->FitNeighbour(other.get(), 0);
  EXPECT_EQ(other->Connector[RouteItem::kA]->Alignment, 1);
}

TEST(RouteItem, AFittingTakesTheAlignmentOnlyAtTheConnectorLinkedToTheDuct) {
  ItemFactory f(1000);
  auto duct = f.RectDuct(0, 1000, 0, 200, 100, 0);
  auto fitting = f.Item(RouteItem::kTransition, true);
  f.Connect(*fitting, RouteItem::kA, {1000, 0, 0}, {1000, 200, 0}, AcGeVector3d::kXAxis, "#A/#B", "200/100");
  // Not linked: A is tried only when the duct is its neighbour there.
  EXPECT_FALSE(duct->FitAlignment(duct->Connector[RouteItem::kB].get(), fitting.get(), 0));
  EXPECT_EQ(fitting->Connector[RouteItem::kA]->Alignment, 2);
  duct->LinkNeighbour(fitting.get());
  // Once linked, the same call succeeds. The edges are listed in the same order on both sides, so
  // 0 arrives as 0 and replaces the 2 seen before.
  EXPECT_TRUE(duct->FitAlignment(duct->Connector[RouteItem::kB].get(), fitting.get(), 0));
  EXPECT_EQ(fitting->Connector[RouteItem::kA]->Alignment, 0);
}

// The four outline lines of a drawn duct by their role, so that a test can check the marked side
// apart from the rest. The entities come from the scene, which has to outlive these pointers.
struct DuctDrawing {
  FakeEntity* endA;
  FakeEntity* endB;
  FakeEntity* firstEdge;
  FakeEntity* secondEdge;
};

// Draws the outline from the edge points of connectors A and B, so the duct needs both. The lines
// replace whatever the item listed as its entities. End B and the first edge run in the opposite
// sense, so an update has to recognise a side whichever way its line was drawn.
DuctDrawing DrawDuct(FakeScene& scene, RouteItem& duct) {
  const RouteConnector& a = *duct.Connector[RouteItem::kA];
  const RouteConnector& b = *duct.Connector[RouteItem::kB];
  const auto p = [](const AcGePoint3d& q) { return Point3D(q.x, q.y, q.z); };
  DuctDrawing d{scene.Line("end A", p(a.FirstEdge), p(a.SecondEdge)),
                scene.Line("end B", p(b.SecondEdge), p(b.FirstEdge)),
                scene.Line("first edge", p(b.FirstEdge), p(a.FirstEdge)),  // drawn from B: either way round
                scene.Line("second edge", p(a.SecondEdge), p(b.SecondEdge))};
  duct.Entities = {d.endA, d.endB, d.firstEdge, d.secondEdge};
  return d;
}

TEST(RouteItem, AStraightDuctMarksTheSideThatStays) {
  FakeScene scene;
  ItemFactory f(1000);
  auto duct = f.RectDuct(0, 1000, 0, 200, 100, 1);
  const DuctDrawing d = DrawDuct(scene, *duct);

  // Alignment 1 keeps the second edge, so that line gets the mark colour 4 and the other three
  // take the colour passed in. The alignment is also written to both connectors.
  duct->UpdateStraight(2, 0);
  for (FakeEntity* line : {d.endA, d.endB, d.firstEdge}) {
    EXPECT_EQ(line->colour, 2) << line->Name();
    EXPECT_EQ(line->lineWidth, 3.0) << line->Name();
  }
  EXPECT_EQ(d.secondEdge->colour, 4);
  EXPECT_EQ(d.secondEdge->lineWidth, 3.0);
  EXPECT_EQ(duct->Connector[RouteItem::kA]->Alignment, 1);
  EXPECT_EQ(duct->Connector[RouteItem::kB]->Alignment, 1);

  // With 7 and 1 the unmarked lines get colour 0 and width 1.0, whereas 7 and 0 further down
  // leaves colour 7. The marked side has colour 4 here too.
  duct->UpdateStraight(7, 1);
  for (FakeEntity* line : {d.endA, d.endB, d.firstEdge}) {
    EXPECT_EQ(line->colour, 0) << line->Name();
    EXPECT_EQ(line->lineWidth, 1.0) << line->Name();
  }
  EXPECT_EQ(d.secondEdge->colour, 4);

  duct->UpdateStraight(7, 0);
  EXPECT_EQ(d.endA->colour, 7) << "colour 7 stays 7 on a dark background";

  // Changing the side must also undo the old mark: the first edge turns to 4, and the second goes
  // from 4 to the plain colour 5.
  duct->SetAlignment(0);
  duct->UpdateStraight(5, 0);
  EXPECT_EQ(d.firstEdge->colour, 4);
  EXPECT_EQ(d.secondEdge->colour, 5);
}

TEST(RouteItem, ARoundDuctMarksItsAxisAndAFittingIsLeftAlone) {
  FakeScene scene;
  ItemFactory f(1000);
  auto duct = f.RoundDuct(0, 1000, 200);
  DrawDuct(scene, *duct);
  FakeEntity* axis = scene.Line("axis", {0, 0, 0}, {1000, 0, 0});
  // The axis is added after DrawDuct because that assigns the whole entity list and would drop a
  // line added earlier.
  duct->Entities.push_back(axis);
  duct->UpdateStraight(6, 0);
  EXPECT_EQ(axis->colour, 4);
  EXPECT_EQ(duct->Entities[0]->GetColor(), 6);

  auto fitting = f.Item(RouteItem::kTransition, false);
  FakeEntity* drawing = scene.Line("fitting", {0, 0, 0}, {1, 0, 0}, 3);
  fitting->Entities = {drawing};
  fitting->UpdateStraight(6, 0);
  EXPECT_EQ(drawing->colour, 3);
}

TEST(RouteItem, ADuctPassesItsAlignmentToTheFittingsBesideItWhenRefreshed) {
  FakeScene scene;
  ItemFactory f(1000);
  auto duct = f.RectDuct(0, 1000, 0, 200, 100, 0);
  auto fitting = f.Item(RouteItem::kTransition, true);
  f.Connect(*fitting, RouteItem::kA, {1000, 0, 0}, {1000, 200, 0}, AcGeVector3d::kXAxis, "#A/#B", "200/100");
  duct->LinkNeighbour(fitting.get());
  // Setting the alignment comes first and the refresh then hands it to the linked fitting. The
  // edges are listed alike on both sides, so 1 arrives as 1.
  duct->SetAlignment(1);
  duct->UpdateStraight(7, 0);
  EXPECT_EQ(fitting->Connector[RouteItem::kA]->Alignment, 1);
}

// --- Copies --------------------------------------------------------------------------------------------------------

TEST(RouteItem, ACopyOwnsNewConnectorsAndKeepsTheNeighbourLinks) {
  FakeScene scene;
  ItemFactory f(1000);
  auto first = f.RoundDuct(0, 1000, 200);
  auto second = f.RoundDuct(1000, 2000, 200);
  first->LinkNeighbour(second.get());
  FakeEntity* marker = scene.Add("B first edge", Shape::kPickPoint);
  first->Connector[RouteItem::kB]->AttachMarkers(marker, nullptr, nullptr);
  // Setting the edge to the point it already has brings the marker there, to (1000, 100, 0). The
  // check after the copy has moved relies on this starting place.
  first->Connector[RouteItem::kB]->SetFirstEdgePoint(first->Connector[RouteItem::kB]->FirstEdge);
  first->SetLayer("DUCTS");
  first->Points = {AcGePoint3d(1, 2, 0)};
  // Variant 0 gets a value other than the 200 in variant 1, so that a copy with just the effective
  // size would be noticed.
  first->Dimensions->SetDiameter("180", 0);

  RouteItem copy(*first);
  EXPECT_TRUE(copy.IsSnapshot());
  EXPECT_EQ(copy.Neighbour[RouteItem::kB], second.get()) << "still the source's neighbour";
  EXPECT_EQ(second->Neighbour[RouteItem::kA], first.get()) << "which still names the source";
  EXPECT_NE(copy.Connector[RouteItem::kB].get(), first->Connector[RouteItem::kB].get());
  EXPECT_EQ(copy.Connector[RouteItem::kB]->FirstEdgeMarker, marker);
  EXPECT_EQ(*copy.Layer, "DUCTS");
  EXPECT_EQ(copy.Points.size(), 1u);
  EXPECT_EQ(copy.Dimensions->GetDiameter(0), "180") << "an item keeps both size variants";
  EXPECT_EQ(copy.Dimensions->GetDiameter(1), "200");
  EXPECT_EQ(&copy.GetContext(), &first->GetContext());

  // The copy's edge goes from 100 to 150. Its connector still points at the source's marker, but
  // moving the edge must not move that marker.
  copy.Connector[RouteItem::kB]->MoveFirstEdge(AcGeVector3d(0, 50, 0));
  EXPECT_TRUE(Near(copy.Connector[RouteItem::kB]->FirstEdge, {1000, 150, 0}));
  EXPECT_TRUE(Near(first->Connector[RouteItem::kB]->FirstEdge, {1000, 100, 0}));
  EXPECT_TRUE(Near(marker->start, {1000, 100, 0})) << "the copy does not move the source's marker";

  // Unlinking the copy cannot touch the source's neighbour, which links the source, not the copy.
  copy.Unlink(second.get());
  EXPECT_EQ(copy.Neighbour[RouteItem::kB], nullptr);
  EXPECT_EQ(second->Neighbour[RouteItem::kA], first.get());

  // A marker attached to the copy itself does follow: the edge moves on from 150 to 200 and the
  // marker with it.
  FakeEntity* own = scene.Add("own marker", Shape::kPickPoint);
  copy.Connector[RouteItem::kB]->AttachMarkers(own, nullptr, nullptr);
  copy.Connector[RouteItem::kB]->MoveFirstEdge(AcGeVector3d(0, 50, 0));
  EXPECT_TRUE(Near(own->start, {1000, 200, 0}));
}

TEST(RouteItem, ASnapshotRecoloursNothingAndPassesNothingOn) {
  FakeScene scene;
  ItemFactory f(1000);
  auto duct = f.RectDuct(0, 1000, 0, 200, 100, 0);
  const DuctDrawing d = DrawDuct(scene, *duct);
  auto fitting = f.Item(RouteItem::kTransition, true);
  f.Connect(*fitting, RouteItem::kA, {1000, 0, 0}, {1000, 200, 0}, AcGeVector3d::kXAxis, "#A/#B", "200/100");
  duct->LinkNeighbour(fitting.get());

  // The copy shares the duct's drawing and its link to the fitting. On the duct itself the calls
  // below would turn end A to colour 6 and the fitting's A to alignment 1; from a copy, both keep
  // their values.
  RouteItem copy(*duct);
  copy.SetAlignment(1);
  copy.UpdateStraight(6, 0);
  EXPECT_EQ(copy.Connector[RouteItem::kA]->Alignment, 1) << "its own connectors follow";
  EXPECT_EQ(d.endA->colour, 7) << "the shared drawing keeps its colour";
  EXPECT_EQ(fitting->Connector[RouteItem::kA]->Alignment, 2) << "the source's neighbour is not touched";
}

}  // namespace
