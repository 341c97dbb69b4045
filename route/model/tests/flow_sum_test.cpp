// Flows summed along a route: each segment carries the sum of the flows that join it, toward the route's single end
// (sense 0) or its single start (sense 1), and the route's end shows the total.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "route/route_design.h"
#include "route/route_segment.h"
#include "segment_fixtures.h"

namespace {

using qor::route::test::FakeEntity;
using qor::route::test::FakeScene;
using qor::route::test::LinkNeighbours;
using qor::route::test::RecordingDialog;

// A segment sized with a fixed diameter: one whose flow change is refreshed on the page and recalculated.
RouteSegment& SizedSegment(RouteDesign& design, FakeScene& scene, const Point3D& start, const Point3D& end) {
  RouteSegment& segment = qor::route::test::AddSegment(design, scene, start, end);
  segment.Dimensions->FixedSide = 2;
  return segment;
}

class FlowSum : public ::testing::Test {
 protected:
  FlowSum() { design.Hooks = &window; }

  // Gives the segment a flow label and a terminal with its own label, as the preview does.
  FakeEntity* Label(RouteSegment& segment) {
    FakeEntity* label = scene.Add("flow " + std::to_string(segment.Index), RoutePreviewEntity::Shape::kText);
    segment.Air->FlowLabel = label;
    return label;
  }
  FakeEntity* Terminal(RouteSegment& segment) {
    segment.Terminal.Reset(std::make_unique<RouteAirData>());
    FakeEntity* label = scene.Add("terminal " + std::to_string(segment.Index), RoutePreviewEntity::Shape::kText);
    segment.Terminal->FlowLabel = label;
    return label;
  }
  static void SetOwnFlow(RouteSegment& segment, int sense, const char* flow) {
    segment.Air->SetOwnFlow(flow);
    segment.SetFlowMethod(sense, RouteAirData::kOwnFlow);
  }

  FakeScene scene;
  RecordingDialog window;
  RouteDesign design{1000};
};

// Two leaves a and b join at a node from which c and then d lead to the route's single end.
//
//            b
//            |
//   a ------>+---- c ---->+---- d ---->|
TEST_F(FlowSum, TowardTheEndEachSegmentSumsWhatJoinsIt) {
  RouteSegment& a = SizedSegment(design, scene, Point3D(0, 0, 0), Point3D(1000, 0, 0));
  RouteSegment& b = SizedSegment(design, scene, Point3D(1000, 1000, 0), Point3D(1000, 0, 0));
  RouteSegment& c = SizedSegment(design, scene, Point3D(1000, 0, 0), Point3D(2000, 0, 0));
  RouteSegment& d = SizedSegment(design, scene, Point3D(2000, 0, 0), Point3D(3000, 0, 0));
  LinkNeighbours(design.Sections);
  FakeEntity* cLabel = Label(c);
  FakeEntity* end = Terminal(d);

  SetOwnFlow(a, 0, "300");
  EXPECT_EQ(c.Air->Flow(), 300);
  EXPECT_EQ(d.Air->Flow(), 300);
  EXPECT_EQ(end->text, "300m3/h");
  EXPECT_EQ(d.Terminal->Flow(), 300);

  SetOwnFlow(b, 0, "200");
  EXPECT_EQ(c.Air->Flow(), 300 + 200);
  EXPECT_EQ(d.Air->Flow(), 500);
  EXPECT_EQ(cLabel->text, "500m3/h");
  EXPECT_FALSE(cLabel->hidden);
  EXPECT_EQ(end->text, "500m3/h");
  EXPECT_FALSE(end->hidden);
  EXPECT_EQ(d.Terminal->Flow(), 500);

  // Every segment whose flow changed was refreshed on the page and recalculated alone, in the order reached.
  const std::vector<std::string> expected = {
      "page 0", "recalc 0 alone", "page 2", "recalc 2 alone", "page 3", "recalc 3 alone",
      "page 1", "recalc 1 alone", "page 2", "recalc 2 alone", "page 3", "recalc 3 alone",
  };
  EXPECT_EQ(window.journal, expected);
}

// A change is carried only as far as it changes sums: beyond a segment whose sum stays, nothing is touched.
TEST_F(FlowSum, AnUnchangedSumEndsTheWalk) {
  RouteSegment& a = SizedSegment(design, scene, Point3D(0, 0, 0), Point3D(1000, 0, 0));
  RouteSegment& b = SizedSegment(design, scene, Point3D(1000, 0, 0), Point3D(2000, 0, 0));
  RouteSegment& c = SizedSegment(design, scene, Point3D(2000, 0, 0), Point3D(3000, 0, 0));
  LinkNeighbours(design.Sections);
  FakeEntity* bLabel = Label(b);
  FakeEntity* end = Terminal(c);
  SetOwnFlow(a, 0, "150");
  EXPECT_EQ(end->text, "150m3/h");

  // The same flow again: b, summing a, finds the sum it holds; nothing is refreshed and the walk ends at b, so c
  // and the route's end are not reached.
  window.journal.clear();
  end->text = "untouched";
  SetOwnFlow(a, 0, "150");
  EXPECT_TRUE(window.journal.empty());
  EXPECT_EQ(bLabel->text, "150m3/h");
  EXPECT_EQ(end->text, "untouched");

  // A recompute of b from a that finds the sum it holds stops at b as well.
  b.RecomputeFlowFromNeighbours(0);
  EXPECT_TRUE(window.journal.empty());
  EXPECT_EQ(end->text, "untouched");

  // A label still hidden (a reversed route hides them) is shown even though its sum stays, and the walk goes on.
  bLabel->hidden = true;
  b.RecomputeFlowFromNeighbours(0);
  EXPECT_FALSE(bLabel->hidden);
  EXPECT_EQ(bLabel->text, "150m3/h");
}

// From the route's single start s the route splits into a run a -> a2 and a branch b.
//
//                     b
//                     ^
//   s ------------->+ ---- a ---->+---- a2 ---->
TEST_F(FlowSum, AwayFromTheStartEachSegmentSumsWhatLeavesIt) {
  design.SystemIndex = 1;
  RouteSegment& s = SizedSegment(design, scene, Point3D(0, 0, 0), Point3D(1000, 0, 0));
  RouteSegment& a = SizedSegment(design, scene, Point3D(1000, 0, 0), Point3D(2000, 0, 0));
  RouteSegment& b = SizedSegment(design, scene, Point3D(1000, 0, 0), Point3D(1000, 1000, 0));
  RouteSegment& a2 = SizedSegment(design, scene, Point3D(2000, 0, 0), Point3D(3000, 0, 0));
  LinkNeighbours(design.Sections);
  FakeEntity* start = Terminal(s);

  SetOwnFlow(a2, 1, "100");
  EXPECT_EQ(a.Air->Flow(), 100);
  EXPECT_EQ(s.Air->Flow(), 100);
  EXPECT_EQ(start->text, "100m3/h");

  SetOwnFlow(b, 1, "200");
  EXPECT_EQ(s.Air->Flow(), 100 + 200);
  EXPECT_EQ(a.Air->Flow(), 100) << "a sums only a2";
  EXPECT_EQ(start->text, "300m3/h");
  EXPECT_EQ(s.Terminal->Flow(), 300);
}

// A route that closes on itself: a -> b -> c -> a. Carrying a change around it must end.
TEST_F(FlowSum, ALoopEndsWhereTheWalkComesBack) {
  RouteSegment& a = SizedSegment(design, scene, Point3D(0, 0, 0), Point3D(1000, 0, 0));
  RouteSegment& b = SizedSegment(design, scene, Point3D(1000, 0, 0), Point3D(1000, 1000, 0));
  RouteSegment& c = SizedSegment(design, scene, Point3D(1000, 1000, 0), Point3D(0, 0, 0));
  LinkNeighbours(design.Sections);
  ASSERT_EQ(c.FindNext(), &a);

  for (int sense : {0, 1}) {
    window.journal.clear();
    SetOwnFlow(a, sense, sense == 0 ? "100" : "250");
    const double expected = sense == 0 ? 100 : 250;
    EXPECT_EQ(b.Air->Flow(), expected) << sense;
    EXPECT_EQ(c.Air->Flow(), expected) << sense;
    EXPECT_EQ(window.journal.size(), 6u) << "a, then the two others once each";
  }
}

// The walk knows the segments it reached by their places in the route; a segment whose number names another place
// (or none) is still known by itself.
TEST_F(FlowSum, ALoopEndsWhereTheWalkComesBackWhateverTheSegmentsNumbers) {
  RouteSegment& a = SizedSegment(design, scene, Point3D(0, 0, 0), Point3D(1000, 0, 0));
  RouteSegment& b = SizedSegment(design, scene, Point3D(1000, 0, 0), Point3D(1000, 1000, 0));
  RouteSegment& c = SizedSegment(design, scene, Point3D(1000, 1000, 0), Point3D(0, 0, 0));
  LinkNeighbours(design.Sections);
  for (std::int32_t bIndex : {a.Index, 99, -1}) {
    b.Index = bIndex;
    window.journal.clear();
    SetOwnFlow(a, 0, bIndex == 99 ? "300" : bIndex == -1 ? "400" : "200");
    EXPECT_EQ(c.Air->Flow(), a.Air->Flow()) << bIndex;
    EXPECT_EQ(window.journal.size(), 6u) << "a, then b and c once each; b numbered " << bIndex;
  }
}

// A segment not sized yet has no values to work out from its flow: its sum and its label are carried on, but it is
// neither refreshed on the page nor recalculated, so a long route costs little more than its sums.
TEST_F(FlowSum, AnUnsizedSegmentCarriesItsSumWithoutARefresh) {
  RouteSegment& a = SizedSegment(design, scene, Point3D(0, 0, 0), Point3D(1000, 0, 0));
  RouteSegment& b = qor::route::test::AddSegment(design, scene, Point3D(1000, 0, 0), Point3D(2000, 0, 0));
  RouteSegment& c = SizedSegment(design, scene, Point3D(2000, 0, 0), Point3D(3000, 0, 0));
  LinkNeighbours(design.Sections);
  FakeEntity* bLabel = Label(b);
  SetOwnFlow(a, 0, "120");
  EXPECT_EQ(b.Air->Flow(), 120);
  EXPECT_EQ(bLabel->text, "120m3/h");
  EXPECT_EQ(c.Air->Flow(), 120) << "the walk goes on beyond it";
  EXPECT_EQ(window.journal, (std::vector<std::string>{"page 0", "recalc 0 alone", "page 2", "recalc 2 alone"}));
}

// A flow label shows the flow as "%.0f" does, whole numbers and others alike, with its unit.
TEST_F(FlowSum, AFlowLabelShowsTheFlowRoundedToWholeCubicMetresAnHour) {
  RouteSegment& a = SizedSegment(design, scene, Point3D(0, 0, 0), Point3D(1000, 0, 0));
  FakeEntity* end = Terminal(a);
  for (const char* flow : {"300", "0", "2.5", "3.5", "1234567", "99.49"}) {
    SetOwnFlow(a, 0, flow);
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.0fm3/h", a.Air->Flow());
    EXPECT_EQ(end->text, expected) << flow;
  }
}

TEST_F(FlowSum, ATerminalWithoutItsLabelIsLeftAlone) {
  RouteSegment& a = SizedSegment(design, scene, Point3D(0, 0, 0), Point3D(1000, 0, 0));
  a.Terminal.Reset(std::make_unique<RouteAirData>());
  SetOwnFlow(a, 0, "80");
  EXPECT_EQ(a.Terminal->Flow(), 0);
}

TEST(FlowSumWithoutDialog, ASegmentWithoutOwnerSumsAllTheSame) {
  FakeScene scene;
  RouteSegment a(nullptr, 0, nullptr);
  RouteSegment b(nullptr, 1, nullptr);
  qor::route::test::AttachPreview(a, scene, Point3D(0, 0, 0), Point3D(10, 0, 0));
  qor::route::test::AttachPreview(b, scene, Point3D(10, 0, 0), Point3D(20, 0, 0));
  a.Next.Add(&b);
  b.Previous.Add(&a);
  a.Air->SetOwnFlow("42");
  a.SetFlowMethod(0, RouteAirData::kOwnFlow);
  EXPECT_EQ(b.Air->Flow(), 42);
}

}  // namespace
