// The route's values kept up to date by the route model itself: every sized section's sizes, velocity and friction
// follow its flow whichever page is shown (or none), and the longest path is found for the totals.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "route/route_design.h"
#include "route/route_segment.h"
#include "segment_fixtures.h"

namespace {

using qor::route::test::AddSegment;
using qor::route::test::FakeScene;
using qor::route::test::LinkNeighbours;

// A T of round ducts: the run a (0,0)-(4000,0), b (4000,0)-(8000,0) to the route's end, the branch c
// (4000,3000)-(4000,0). Air at 20 C and 1.2 kg/m3, w = 5 m/s, k = 0.15 mm.
class RouteValues : public ::testing::Test {
 protected:
  RouteValues() {
    design.LastW = "5";
    design.LastT = "20";
    design.LastRo = "1.2";
    design.RoundSizes = {"100", "125", "140", "150", "160", "180", "200", "225", "250", "280"};
    a = &Add(Point3D(0, 0, 0), Point3D(4000, 0, 0));
    b = &Add(Point3D(4000, 0, 0), Point3D(8000, 0, 0));
    c = &Add(Point3D(4000, 3000, 0), Point3D(4000, 0, 0));
    LinkNeighbours(design.Sections);
  }
  RouteSegment& Add(const Point3D& start, const Point3D& end) {
    RouteSegment& segment = AddSegment(design, scene, start, end);
    segment.SetPipeType(38);  // round: sized from its diameter
    segment.SetRoughness("0.15");
    segment.Dimensions->LengthSum = (end - start).Length();
    return segment;
  }
  static void OwnFlow(RouteSegment& segment, const char* flow) {
    segment.Air->SetOwnFlow(flow);
    segment.SetFlowMethod(0, RouteAirData::kOwnFlow);
  }

  FakeScene scene;
  RouteDesign design{1000};
  RouteSegment* a = nullptr;
  RouteSegment* b = nullptr;
  RouteSegment* c = nullptr;
};

// d = 1000 sqrt(4 (Q / 3600) / (pi 5)) to the next standard size, v = (Q / 3600) / (pi d^2 / 4), nu = 18.14e-6 / 1.2,
// R = lambda / d x 1.2 v^2 / 2 with lambda = 1.318 / ln(5.74 / Re^0.9 + 0.15 / (3.7 d))^2:
//   a 400 m3/h: 168.2 -> 180 mm, 4.37 m/s, R 1.49; b 700: 222.5 -> 225, 4.89, 1.39; c 300: 145.7 -> 150, 4.72, 2.16.
TEST_F(RouteValues, EverySectionFollowsItsFlowWithoutAnyPage) {
  OwnFlow(*a, "400");
  OwnFlow(*c, "300");
  struct Row {
    RouteSegment* section;
    double flow;
    const char* diameter;
    double velocity;
    const char* r;
  };
  for (const Row& row : {Row{a, 400, "180", 4.3664, "1.49"}, Row{b, 700, "225", 4.8904, "1.39"},
                         Row{c, 300, "150", 4.7157, "2.16"}}) {
    SCOPED_TRACE(row.section->Index);
    EXPECT_EQ(row.section->Air->Flow(), row.flow);
    EXPECT_EQ(row.section->GetDiameter(RouteSegment::kEffective), row.diameter);
    EXPECT_NEAR(row.section->Dimensions->Velocity, row.velocity, 5e-5);
    EXPECT_NEAR(row.section->Dimensions->HydraulicDiameter, std::stod(row.diameter), 1e-9);
    EXPECT_EQ(row.section->GetLossPerMetre(), row.r);
  }

  // The longest path: a + b (8 m) against c + b (7 m); its friction 1.49 x 4 + 1.39 x 4 = 11.52 Pa, the route's
  // 11.52 + 2.16 x 3 = 18.00 Pa.
  design.UpdateRouteValues();
  ASSERT_EQ(design.LongestPath.GetSize(), 2);
  EXPECT_EQ(design.LongestPath.GetAt(0), a);
  EXPECT_EQ(design.LongestPath.GetAt(1), b);
  double friction = 0, local = 0;
  design.SumSectionLosses(&design.LongestPath, friction, local);
  EXPECT_NEAR(friction, 11.52, 1e-9);
  friction = 0;
  design.SumSectionLosses(&design.Sections, friction, local);
  EXPECT_NEAR(friction, 18.00, 1e-9);
}

// A new velocity sizes every section again: b's 700 m3/h at 4 m/s is 248.8 -> 250 mm, 3.96 m/s.
TEST_F(RouteValues, AChangedAirStateReachesEverySection) {
  OwnFlow(*a, "400");
  OwnFlow(*c, "300");
  design.LastW = "4";
  design.RouteChanged();
  design.UpdateSectionValues();
  EXPECT_EQ(b->GetDiameter(RouteSegment::kEffective), "250");
  EXPECT_NEAR(b->Dimensions->Velocity, 3.9612, 5e-5);
  EXPECT_EQ(a->GetDiameter(RouteSegment::kEffective), "200") << "400 m3/h at 4 m/s: 188.1 mm";
}

// A section marked out of date is worked out once by the next update; a section not sized yet keeps its values.
TEST_F(RouteValues, OnlyMarkedSectionsAreWorkedOutAndUnsizedOnesAreLeft) {
  OwnFlow(*a, "400");
  OwnFlow(*c, "300");
  design.UpdateSectionValues();
  b->Dimensions->Velocity = 99;  // as if left over: b is not marked, so the update does not touch it
  design.UpdateSectionValues();
  EXPECT_EQ(b->Dimensions->Velocity, 99);
  design.SectionChanged(*b);
  design.UpdateSectionValues();
  EXPECT_NEAR(b->Dimensions->Velocity, 4.8904, 5e-5);

  c->Dimensions->FixedSide = -1;
  c->Dimensions->Velocity = 7;
  design.SectionChanged(*c);
  design.UpdateSectionValues();
  EXPECT_EQ(c->Dimensions->Velocity, 7);
}

// The longest path found in one pass is the one the walk from every leaf finds: the longest, the earlier leaf on a
// tie. Compared on generated routes: a main run with branches of random lengths (some equal), toward the end and
// away from the start.
TEST(LongestPath, FoundInOnePassAsTheWalkFromEveryLeafFindsIt) {
  std::mt19937 random(83);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    FakeScene scene;
    RouteDesign design(1000);
    const int sense = round % 2;
    design.SystemIndex = sense;
    const int mainSegments = 2 + static_cast<int>(random() % 12);
    std::uniform_int_distribution<int> lengths(1, 4);
    double x = 0;
    std::vector<double> joints;
    for (int i = 0; i < mainSegments; ++i) {
      const double length = 1000.0 * lengths(random);
      // Toward the end the run leads along +x to its end; away from the start it leads from its far end back.
      if (sense == 0) {
        AddSegment(design, scene, Point3D(x, 0, 0), Point3D(x + length, 0, 0));
      } else {
        AddSegment(design, scene, Point3D(x + length, 0, 0), Point3D(x, 0, 0));
      }
      x += length;
      if (i + 1 < mainSegments) joints.push_back(x);
    }
    for (double joint : joints) {
      if (random() % 3 == 0) continue;
      const double length = 1000.0 * lengths(random);
      if (sense == 0) {
        AddSegment(design, scene, Point3D(joint, length, 0), Point3D(joint, 0, 0));
      } else {
        AddSegment(design, scene, Point3D(joint, 0, 0), Point3D(joint, length, 0));
      }
    }
    LinkNeighbours(design.Sections);

    RouteSegmentArray expected;
    double best = -1.0;
    for (RouteSegment* leaf : design.Sections) {
      if (!(sense == 0 ? leaf->Previous : leaf->Next).IsEmpty()) continue;
      RouteSegmentArray path;
      double length = 0.0;
      design.WalkPathLength(*leaf, path, length);
      if (length > best) {
        best = length;
        expected = path;
      }
    }
    design.FindLongestPath();
    ASSERT_EQ(design.LongestPath.GetSize(), expected.GetSize());
    for (std::int32_t k = 0; k < expected.GetSize(); ++k) EXPECT_EQ(design.LongestPath.GetAt(k), expected.GetAt(k));
    EXPECT_GT(expected.GetSize(), 0);
  }
}

// A route that closes on itself has no leaf: no longest path, and finding it ends.
TEST(LongestPath, ALoopWithoutLeavesHasNone) {
  FakeScene scene;
  RouteDesign design(1000);
  AddSegment(design, scene, Point3D(0, 0, 0), Point3D(1000, 0, 0));
  AddSegment(design, scene, Point3D(1000, 0, 0), Point3D(1000, 1000, 0));
  AddSegment(design, scene, Point3D(1000, 1000, 0), Point3D(0, 0, 0));
  LinkNeighbours(design.Sections);
  design.FindLongestPath();
  EXPECT_EQ(design.LongestPath.GetSize(), 0);
}

}  // namespace
