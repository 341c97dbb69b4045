// Continuing the route at a part just placed: at a cross on a junction the second branch "c" stands 50 off the
// first "C", so the section at "c" moves across to meet it, and the cross keeps that end vector; beyond a reducer
// the duct moves across to the edge it is aligned by. Where the route beyond cannot take the move, the part is
// refused (message 40 for the cross, 39 for the reducer) and nothing moves.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host_api/resbuf.h"
#include "route/part_connections.h"
#include "route/route_dialog.h"
#include "route/route_part.h"
#include "route/route_segment.h"
#include "route_controls_fixture.h"
#include "route_test_support.h"

namespace qor::route::test {
namespace {

constexpr std::int32_t kCross = 3459;

// The cross in its own millimetres: "A" at the origin leaving along -X, "B" 600 on along +X, the first branch "C"
// up at x 300, the second "c" down at x 250. Its drawing holds only the four connection lines.
struct CrossPart {
  PartConnectionArray connections;
  ResbufChain chain;
  ResbufChain itemData;
  CrossPart() {
    connections.Add({Point3D(0, 0, 0), Point3D(-50, 0, 0), "#A/#B", "A"});
    connections.Add({Point3D(600, 0, 0), Point3D(650, 0, 0), "#A/#B", "B"});
    connections.Add({Point3D(300, 300, 0), Point3D(300, 350, 0), "#A3/#B3", "C"});
    connections.Add({Point3D(250, -300, 0), Point3D(250, -350, 0), "#A4/#B4", "c"});
    resbuf_16* lines = nullptr;
    for (std::size_t i = 0; i < connections.GetCount(); ++i) {
      const double start[3] = {connections[i].start.x, connections[i].start.y, 0};
      const double end[3] = {connections[i].end.x, connections[i].end.y, 0};
      ResbufTail(&lines)->next = BuildResbufs(nullptr, 0, "LINE", 8, "DEFPOINTS", 10, start, 11, end, -9);
    }
    chain.reset(lines);
    itemData.reset(BuildResbufs(nullptr, 1000, "A", 1000, "400", 1000, "B", 1000, "250", 1000, "A3", 1000, "300",
                                1000, "B3", 1000, "200", 1000, "A4", 1000, "300", 1000, "B4", 1000, "200", -9));
  }
};

class CrossContinuationTest : public RouteControlsTest {
 protected:
  // A duct 400 x 250 along X to a junction at (3000, 0) and on; branches up and down from it, the one down turning
  // at (3000, -2000) into a leg along X ending at x `legEnd`.
  void Read(double legEnd) {
    dialog_ = std::make_unique<CQorRouteV>(nullptr, nullptr, 1000, 1.0, "0");
    dialog_->BuildPreviewEntities({Point3D(0, 0, 0), Point3D(3000, 0, 0), Point3D(3000, 0, 0), Point3D(6000, 0, 0),
                                   Point3D(3000, 0, 0), Point3D(3000, 2000, 0), Point3D(3000, 0, 0),
                                   Point3D(3000, -2000, 0), Point3D(3000, -2000, 0), Point3D(legEnd, -2000, 0)},
                                  false);
    dialog_->Route.CheckRouteGeometry(false);
    for (std::int32_t k = 0; k < dialog_->Route.Sections.GetSize(); ++k) {
      RouteSegment& segment = *dialog_->Route.Sections.GetAt(k);
      segment.Dimensions->PipeType = 2;
      segment.Dimensions->FixedSide = 0;
      for (int variant : {0, 1}) {
        segment.Dimensions->SetWidth("400", variant);
        segment.Dimensions->SetHeight("250", variant);
      }
    }
  }
  // The section whose axis runs from the point (in either sense); null when none.
  RouteSegment* SectionAt(const Point3D& a, const Point3D& b) {
    for (RouteSegment* segment : dialog_->Route.Sections) {
      Point3D start;
      Point3D end;
      segment->CurrentAxis(start, end);
      if ((Near(start, a) && Near(end, b)) || (Near(start, b) && Near(end, a))) return segment;
    }
    return nullptr;
  }
  // The cross stands on a position at the junction on the incoming duct, its "A" 300 before the junction.
  RoutePart& Place() {
    RouteSegment* main = SectionAt(Point3D(0, 0, 0), Point3D(3000, 0, 0));
    EXPECT_NE(main, nullptr);
    auto position = std::make_unique<RouteObject>(0);
    position->Key = 1;
    position->SegmentIndex = main->Index;
    position->TypeCode = RouteDesign::kNodeCross;
    position->StartPoint = Point3D(3000, 0, 0);
    position->Direction = Vector3D(1, 0, 0);
    position->Side = Near(main->EndNode, Point3D(3000, 0, 0)) ? 0 : 1;
    part_.Position = position.get();
    dialog_->Route.ObjectLists.Objects.AddTail(std::move(position));
    part_.SegmentIndex = main->Index;
    part_.Side = part_.Position->Side;
    part_.Dimensions->PipeType = 2;
    part_.OwnerList = &dialog_->Route.ObjectLists.Objects;
    part_.MirrorMatrix.SetIdentity();
    part_.Placement.SetIdentity().SetTranslation(2700, 0, 0);
    return part_;
  }
  int Continue(RoutePart& part, int connection) {
    return dialog_->Stage().PlaceConnectedObject(cross_.connections, cross_.chain.get(), cross_.itemData.get(), part, kCross,
                                         connection, part.SegmentIndex,
                                         cross_.connections[static_cast<std::size_t>(connection - 1)],
                                         part.MirrorMatrix, true);
  }

  std::unique_ptr<CQorRouteV> dialog_;
  CrossPart cross_;
  RoutePart part_;
};

TEST_F(CrossContinuationTest, TheSectionAtTheSecondBranchMovesAcrossToMeetIt) {
  Read(3500.0);
  ASSERT_FALSE(dialog_->Route.RouteInvalid);
  RoutePart& part = Place();
  RouteSegment* down = SectionAt(Point3D(3000, 0, 0), Point3D(3000, -2000, 0));
  RouteSegment* leg = SectionAt(Point3D(3000, -2000, 0), Point3D(3500, -2000, 0));
  RouteSegment* up = SectionAt(Point3D(3000, 0, 0), Point3D(3000, 2000, 0));
  ASSERT_NE(down, nullptr);
  ASSERT_NE(leg, nullptr);
  ASSERT_NE(up, nullptr);

  EXPECT_EQ(Continue(part, 3), 1) << "the first branch";
  EXPECT_TRUE(Near(up->EndNode, Point3D(3000, 2000, 0)) || Near(up->StartNode, Point3D(3000, 2000, 0)))
      << "the first branch meets C where it is";
  EXPECT_EQ(Continue(part, 4), 1) << "the second branch";
  // "c" lies at x 2700 + 250: the section down moves by -50 along X, the leg beyond takes it up in length.
  EXPECT_TRUE(Near(part.Shift[0], Point3D(-50, 0, 0) - Point3D())) << part.Shift[0].x << " " << part.Shift[0].y;
  EXPECT_TRUE(SectionAt(Point3D(2950, 0, 0), Point3D(2950, -2000, 0)) == down) << "the section meets c";
  EXPECT_TRUE(SectionAt(Point3D(2950, -2000, 0), Point3D(3500, -2000, 0)) == leg) << "the leg starts at its corner";
  EXPECT_TRUE(driver_.MessageBoxes().empty());
}

TEST_F(CrossContinuationTest, ABranchWhoseSectionCannotMoveRefusesTheCrossWithMessage40) {
  // The leg beyond the branch runs back 40 along X: moving the corner 50 would turn it round.
  Read(2960.0);
  ASSERT_FALSE(dialog_->Route.RouteInvalid);
  RoutePart& part = Place();
  RouteSegment* down = SectionAt(Point3D(3000, 0, 0), Point3D(3000, -2000, 0));
  ASSERT_NE(down, nullptr);
  const double lengthBefore = down->Dimensions->LengthSum;
  const std::uint32_t objectsBefore = dialog_->Route.ObjectLists.Objects.GetCount();
  std::string error;
  ASSERT_TRUE(driver_.AppendScript("messagebox OK\n", &error)) << error;

  EXPECT_EQ(Continue(part, 4), 0);
  EXPECT_TRUE(SectionAt(Point3D(3000, 0, 0), Point3D(3000, -2000, 0)) == down) << "nothing moved";
  EXPECT_TRUE(SectionAt(Point3D(3000, -2000, 0), Point3D(2960, -2000, 0)) != nullptr);
  EXPECT_EQ(down->Dimensions->LengthSum, lengthBefore) << "not shortened";
  EXPECT_EQ(dialog_->Route.ObjectLists.Objects.GetCount(), objectsBefore) << "no connection position";
  ASSERT_EQ(driver_.MessageBoxes().size(), 1u) << driver_.TranscriptText();
  EXPECT_EQ(driver_.MessageBoxes()[0].text, LoadResString(40));
}

// A cross whose run narrows to 300 beyond it, on a route whose ducts are aligned by their left edges: going on at
// "B" moves the duct beyond 50 across (its leg up taking the move); the second branch "c" then cannot move its
// section (the leg beyond it runs back 40: a move of 50 would turn it round), so the cross is refused (message 40)
// and the route is as it was: the duct beyond moved back too, every section's axis where it was read.
TEST_F(CrossContinuationTest, ACrossRefusedAtItsSecondBranchLeavesTheRouteAsItWas) {
  dialog_ = std::make_unique<CQorRouteV>(nullptr, nullptr, 1000, 1.0, "0");
  const std::vector<Point3D> read = {Point3D(0, 0, 0),        Point3D(3000, 0, 0),     Point3D(3000, 0, 0),
                                     Point3D(6000, 0, 0),     Point3D(6000, 0, 0),     Point3D(6000, 2000, 0),
                                     Point3D(3000, 0, 0),     Point3D(3000, 2000, 0),  Point3D(3000, 0, 0),
                                     Point3D(3000, -2000, 0), Point3D(3000, -2000, 0), Point3D(2960, -2000, 0)};
  dialog_->BuildPreviewEntities(read, false);
  dialog_->Route.CheckRouteGeometry(false);
  ASSERT_FALSE(dialog_->Route.RouteInvalid);
  dialog_->Route.SystemIndex = 1;
  for (RouteSegment* segment : dialog_->Route.Sections) {
    segment->Dimensions->PipeType = 2;
    segment->Dimensions->Position = 0;
    segment->Dimensions->FixedSide = 0;
    for (int variant : {0, 1}) {
      segment->Dimensions->SetWidth("400", variant);
      segment->Dimensions->SetHeight("250", variant);
    }
  }
  PartConnectionArray connections;
  connections.Add({Point3D(0, 0, 0), Point3D(-50, 0, 0), "#A/#B", "A"});
  connections.Add({Point3D(600, 0, 0), Point3D(650, 0, 0), "#A2/#B2", "B"});
  connections.Add({Point3D(300, 300, 0), Point3D(300, 350, 0), "#A3/#B3", "C"});
  connections.Add({Point3D(250, -300, 0), Point3D(250, -350, 0), "#A4/#B4", "c"});
  resbuf_16* lines = nullptr;
  for (std::size_t i = 0; i < connections.GetCount(); ++i) {
    const double start[3] = {connections[i].start.x, connections[i].start.y, 0};
    const double end[3] = {connections[i].end.x, connections[i].end.y, 0};
    ResbufTail(&lines)->next = BuildResbufs(nullptr, 0, "LINE", 8, "DEFPOINTS", 10, start, 11, end, -9);
  }
  ResbufChain chain(lines);
  ResbufChain itemData(BuildResbufs(nullptr, 1000, "A", 1000, "400", 1000, "B", 1000, "250", 1000, "A2", 1000, "300",
                                    1000, "B2", 1000, "250", 1000, "A3", 1000, "300", 1000, "B3", 1000, "200", 1000,
                                    "A4", 1000, "300", 1000, "B4", 1000, "200", -9));
  RoutePart& part = Place();
  part.Placement.SetIdentity().SetTranslation(2700, 0, 0);
  std::string error;
  ASSERT_TRUE(driver_.AppendScript("messagebox OK\n", &error)) << error;

  const int result = dialog_->Stage().ContinueAtConnections(connections, chain.get(), itemData.get(), part, kCross,
                                                    part.SegmentIndex, part.MirrorMatrix, true);
  EXPECT_NE(result, 1);
  for (std::size_t i = 0; i + 1 < read.size(); i += 2) {
    EXPECT_NE(SectionAt(read[i], read[i + 1]), nullptr) << "the section from (" << read[i].x << ", " << read[i].y
                                                         << ") as read";
  }
  EXPECT_TRUE(Near(part.Displacement, Vector3D())) << part.Displacement.x << " " << part.Displacement.y;
  ASSERT_EQ(driver_.MessageBoxes().size(), 1u) << driver_.TranscriptText();
  EXPECT_EQ(driver_.MessageBoxes()[0].text, LoadResString(40));
}

// A reducer from 400 to 300 wide at a straight joint of ducts aligned by their left edges: the duct beyond "B" moves
// 50 across so that its left edge meets the reducer's, the leg turning up at its end taking the move up; where that
// leg is too short the reducer is refused with message 39.
TEST_F(CrossContinuationTest, TheDuctBeyondAReducerMovesAcrossToItsAlignedEdge) {
  const struct {
    double leg;
    int result;
  } cases[] = {{2000.0, 1}, {40.0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.leg);
    const std::size_t boxes = driver_.MessageBoxes().size();
    dialog_ = std::make_unique<CQorRouteV>(nullptr, nullptr, 1000, 1.0, "0");
    dialog_->BuildPreviewEntities({Point3D(0, 0, 0), Point3D(3000, 0, 0), Point3D(3000, 0, 0), Point3D(6000, 0, 0),
                                   Point3D(6000, 0, 0), Point3D(6000, c.leg, 0)},
                                  false);
    dialog_->Route.CheckRouteGeometry(false);
    ASSERT_FALSE(dialog_->Route.RouteInvalid);
    dialog_->Route.SystemIndex = 1;  // a supply route: the part's far side is on towards the leg
    for (RouteSegment* segment : dialog_->Route.Sections) {
      segment->Dimensions->PipeType = 2;
      segment->Dimensions->Position = 0;
    }
    PartConnectionArray connections;
    connections.Add({Point3D(0, 0, 0), Point3D(-50, 0, 0), "#A/#B", "A"});
    connections.Add({Point3D(300, 0, 0), Point3D(350, 0, 0), "#A2/#B2", "B"});
    ResbufChain chain(BuildResbufs(nullptr, 0, "LINE", 8, "DEFPOINTS", 10, std::data({0.0, 0.0, 0.0}), 11,
                                   std::data({-50.0, 0.0, 0.0}), 0, "LINE", 8, "DEFPOINTS", 10,
                                   std::data({300.0, 0.0, 0.0}), 11, std::data({350.0, 0.0, 0.0}), -9));
    ResbufChain itemData(BuildResbufs(nullptr, 1000, "A", 1000, "400", 1000, "B", 1000, "250", 1000, "A2", 1000,
                                      "300", 1000, "B2", 1000, "250", -9));
    RouteSegment* first = SectionAt(Point3D(0, 0, 0), Point3D(3000, 0, 0));
    RouteSegment* beyond = SectionAt(Point3D(3000, 0, 0), Point3D(6000, 0, 0));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(beyond, nullptr);
    RoutePart part;
    auto position = std::make_unique<RouteObject>(0);
    position->Key = 1;
    position->SegmentIndex = first->Index;
    position->TypeCode = RouteDesign::kNodeStraight;
    position->Description = "x";
    position->StartPoint = Point3D(3000, 0, 0);
    position->Side = Near(first->EndNode, Point3D(3000, 0, 0)) ? 0 : 1;
    part.Position = position.get();
    dialog_->Route.ObjectLists.Objects.AddTail(std::move(position));
    part.SegmentIndex = first->Index;
    part.Side = part.Position->Side;
    part.Dimensions->PipeType = 2;
    part.OwnerList = &dialog_->Route.ObjectLists.Objects;
    part.MirrorMatrix.SetIdentity();
    part.Placement.SetIdentity().SetTranslation(2850, 0, 0);
    std::string error;
    if (c.result == 0) {
      ASSERT_TRUE(driver_.AppendScript("messagebox OK\n", &error)) << error;
    }

    EXPECT_EQ(dialog_->Stage().PlaceConnectedObject(connections, chain.get(), itemData.get(), part, 8579, 2, first->Index,
                                            connections[1], part.MirrorMatrix, true),
              c.result);
    if (c.result == 1) {
      EXPECT_TRUE(Near(part.Shift[0], Point3D(0, 50, 0) - Point3D()));
      EXPECT_TRUE(SectionAt(Point3D(3000, 50, 0), Point3D(6000, 50, 0)) == beyond) << "moved across by 50";
      EXPECT_TRUE(SectionAt(Point3D(6000, 50, 0), Point3D(6000, c.leg, 0)) != nullptr) << "the leg takes it up";
      EXPECT_EQ(driver_.MessageBoxes().size(), boxes);
    } else {
      EXPECT_TRUE(SectionAt(Point3D(3000, 0, 0), Point3D(6000, 0, 0)) == beyond) << "nothing moved";
      ASSERT_EQ(driver_.MessageBoxes().size(), boxes + 1) << driver_.TranscriptText();
      EXPECT_EQ(driver_.MessageBoxes().back().text, LoadResString(39));
    }
  }
}

}  // namespace
}  // namespace qor::route::test
