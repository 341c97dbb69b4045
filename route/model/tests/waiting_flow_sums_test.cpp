// Flow sums that wait until they are read: a flow change carried along sections not sized yet notes them as
// waiting and stops at the first that waits already; reading a flow (or SettleFlows, as the preview does before it
// is drawn) works the sums out. The results are those of the walk made at once, whatever the order of changes and
// reads.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <regex>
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

// A route whose sections carry a flow label, and the route's end its terminal with its own label.
struct LabelledRoute {
  FakeScene scene;
  RecordingDialog window;
  RouteDesign design{1000};
  std::vector<FakeEntity*> labels;  // by section
  FakeEntity* endLabel = nullptr;

  LabelledRoute() { design.Hooks = &window; }
  RouteSegment& Add(const Point3D& start, const Point3D& end) {
    RouteSegment& segment = qor::route::test::AddSegment(design, scene, start, end);
    FakeEntity* label = scene.Add("flow " + std::to_string(segment.Index), RoutePreviewEntity::Shape::kText);
    segment.Air->FlowLabel = label;
    labels.push_back(label);
    return segment;
  }
  void Link() { LinkNeighbours(design.Sections); }
  void EndAt(RouteSegment& last) {
    last.Terminal.Reset(std::make_unique<RouteAirData>());
    endLabel = scene.Add("end", RoutePreviewEntity::Shape::kText);
    last.Terminal->FlowLabel = endLabel;
  }
  // Three sections in a line along x, a to b to c, 1 m each, the first given 100 m3/h: b and c wait for their sums.
  void ThreeInLineFromA() {
    for (int k = 0; k < 3; ++k) Add(Point3D(k * 1000, 0, 0), Point3D(k * 1000 + 1000, 0, 0));
    Link();
    GiveFlow(*design.Sections.GetAt(0), "100");
  }
  static void GiveFlow(RouteSegment& segment, const std::string& flow) {
    segment.Air->SetOwnFlow(flow.c_str());
    segment.SetFlowMethod(0, RouteAirData::kOwnFlow);
  }
};

// The generated route of the benchmarks, at 10 branches: a main line cut into pieces 1..10 along x (piece k from
// x = k m to k + 1 m), and branch i coming down to the start of piece i. The air runs toward the main line's far
// end: piece k carries the flows of branches 1..k.
TEST(WaitingFlowSums, TerminalsGivenOneAfterAnotherWaitUntilTheSumsAreRead) {
  constexpr int kBranches = 10;
  LabelledRoute route;
  std::vector<RouteSegment*> main, branches;
  for (int k = 1; k <= kBranches; ++k) main.push_back(&route.Add(Point3D(k * 1000, 0, 0), Point3D(k * 1000 + 1000, 0, 0)));
  for (int i = 1; i <= kBranches; ++i) branches.push_back(&route.Add(Point3D(i * 1000, 2000, 0), Point3D(i * 1000, 0, 0)));
  route.Link();
  route.EndAt(*main.back());

  // The first flow notes the whole main line (and the route's end) as waiting; each later one stops at the main
  // piece it joins, which waits already: nothing more is noted, nothing is summed, no label is touched.
  LabelledRoute::GiveFlow(*branches[0], "100");
  EXPECT_EQ(route.design.WaitingFlowCount(), static_cast<std::size_t>(kBranches));
  for (int i = 2; i <= kBranches; ++i) {
    LabelledRoute::GiveFlow(*branches[static_cast<std::size_t>(i - 1)], "100");
    EXPECT_EQ(route.design.WaitingFlowCount(), static_cast<std::size_t>(kBranches)) << "branch " << i;
  }
  EXPECT_EQ(route.labels[0]->text, "") << "a waiting sum's label is not shown yet";
  EXPECT_TRUE(route.window.journal.empty()) << "no section is sized: nothing to refresh";

  // Reading piece 4's flow works out pieces 1..4 (what it needs), no more: 4 x 100 = 400 m3/h.
  EXPECT_EQ(main[3]->Air->Flow(), 400.0);
  EXPECT_EQ(route.labels[3]->text, "400m3/h");
  EXPECT_EQ(route.labels[4]->text, "");
  EXPECT_EQ(route.design.WaitingFlowCount(), static_cast<std::size_t>(kBranches - 4));

  // The route's end waits with the last piece: reading the terminal's flow works it out, 10 x 100 = 1000 m3/h.
  EXPECT_EQ(main.back()->Terminal->Flow(), 1000.0);
  EXPECT_EQ(route.endLabel->text, "1000m3/h");
  route.design.SettleFlows();
  EXPECT_EQ(route.design.WaitingFlowCount(), 0u);
  for (int k = 1; k <= kBranches; ++k) {
    EXPECT_EQ(route.labels[static_cast<std::size_t>(k - 1)]->text, std::to_string(100 * k) + "m3/h") << "piece " << k;
    EXPECT_EQ(main[static_cast<std::size_t>(k - 1)]->Air->Flow(), 100.0 * k) << "piece " << k;
  }

  // A flow changed again: the pieces from its branch on wait again, and read 100 more (branch 3 now 200 m3/h).
  LabelledRoute::GiveFlow(*branches[2], "200");
  EXPECT_EQ(route.design.WaitingFlowCount(), static_cast<std::size_t>(kBranches - 2));
  EXPECT_EQ(main[1]->Air->Flow(), 200.0) << "before the branch: unchanged";
  EXPECT_EQ(main[2]->Air->Flow(), 400.0) << "3 x 100 + 100";
  EXPECT_EQ(main.back()->Air->Flow(), 1100.0);
}

// A flow written into a section that waits for its sum replaces the sum, as it would had the sum been carried
// there at once before it.
TEST(WaitingFlowSums, AFlowSetOnAWaitingSectionComesAfterItsSum) {
  LabelledRoute route;
  route.ThreeInLineFromA();
  RouteSegment& b = *route.design.Sections.GetAt(1);
  RouteSegment& c = *route.design.Sections.GetAt(2);
  ASSERT_EQ(route.design.WaitingFlowCount(), 2u);
  b.Air->SetFlow(30.0);
  EXPECT_EQ(b.Air->Flow(), 30.0);
  EXPECT_EQ(route.labels[1]->text, "100m3/h") << "the sum came first, and showed";
  b.Air->SetOwnFlow("70");
  b.SetFlowMethod(0, RouteAirData::kOwnFlow);
  EXPECT_EQ(c.Air->Flow(), 70.0) << "c sums b's own flow";
}

// Random routes and random sequences of flow changes and reads: a route whose sections the design owns (its sums
// of unsized sections wait) against the same route whose sections stand outside their design's list (carried at
// once, as before sums could wait). Every flow read, every refresh of a sized section (page, recalculation, in
// order), every label and the route's end agree.
TEST(WaitingFlowSums, EqualToTheSumsCarriedAtOnceOverRandomChanges) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    std::mt19937 random(seed);
    LabelledRoute waiting, atOnce;
    // A main line of 4 to 12 pieces toward x; at the start of each piece 0 to 2 branches of 1 to 3 segments come
    // down (or up) to it. Some sections are sized (a fixed diameter): they are refreshed whenever their flow changes.
    const int pieces = std::uniform_int_distribution<int>(4, 12)(random);
    struct Axis {
      Point3D start, end;
    };
    std::vector<Axis> axes;
    for (int k = 0; k < pieces; ++k) axes.push_back({Point3D(k * 1000, 0, 0), Point3D(k * 1000 + 1000, 0, 0)});
    std::vector<std::size_t> leaves;
    for (int k = 1; k < pieces; ++k) {
      const int count = std::uniform_int_distribution<int>(0, 2)(random);
      for (int b = 0; b < count; ++b) {
        const double side = b == 0 ? 1.0 : -1.0;
        const int length = std::uniform_int_distribution<int>(1, 3)(random);
        for (int s = length; s >= 1; --s) {
          axes.push_back({Point3D(k * 1000, side * s * 500, 0), Point3D(k * 1000, side * (s - 1) * 500, 0)});
          if (s == length) leaves.push_back(axes.size() - 1);
        }
      }
    }
    leaves.push_back(0);  // the main line's own start
    std::vector<bool> sized(axes.size());
    for (std::size_t i = 0; i < axes.size(); ++i) sized[i] = std::uniform_int_distribution<int>(0, 3)(random) == 0;
    for (LabelledRoute* route : {&waiting, &atOnce}) {
      for (std::size_t i = 0; i < axes.size(); ++i) {
        RouteSegment& segment = route->Add(axes[i].start, axes[i].end);
        if (sized[i]) segment.Dimensions->FixedSide = 2;
      }
      route->Link();
      route->EndAt(*route->design.Sections.GetAt(pieces - 1));
    }
    // Outside the list: each section numbered past the route, so that its design carries its changes at once.
    for (RouteSegment* segment : atOnce.design.Sections) segment->Index += 1000;
    const auto section = [](LabelledRoute& route, std::size_t i) {
      return route.design.Sections.GetAt(static_cast<std::int32_t>(i));
    };
    // The refreshes of sized sections, each named by its place in the route.
    const auto refreshes = [](const LabelledRoute& route) {
      static const std::regex kRefresh("(page|recalc) (\\d+)(.*)");
      std::vector<std::string> seen;
      for (const std::string& entry : route.window.journal) {
        std::smatch parts;
        if (!std::regex_match(entry, parts, kRefresh)) continue;
        seen.push_back(parts[1].str() + " " + std::to_string(std::stol(parts[2].str()) % 1000) + parts[3].str());
      }
      return seen;
    };
    const char* const flows[] = {"0", "50", "100", "100", "37.5", "1200"};
    for (int step = 0; step < 60; ++step) {
      const int what = std::uniform_int_distribution<int>(0, 9)(random);
      if (what < 6) {
        const std::size_t leaf = leaves[std::uniform_int_distribution<std::size_t>(0, leaves.size() - 1)(random)];
        const char* flow = flows[std::uniform_int_distribution<std::size_t>(0, std::size(flows) - 1)(random)];
        LabelledRoute::GiveFlow(*section(waiting, leaf), flow);
        LabelledRoute::GiveFlow(*section(atOnce, leaf), flow);
      } else if (what < 8) {
        const std::size_t i = std::uniform_int_distribution<std::size_t>(0, axes.size() - 1)(random);
        EXPECT_EQ(section(waiting, i)->Air->Flow(), section(atOnce, i)->Air->Flow())
            << "seed " << seed << " step " << step << " section " << i;
      } else if (what == 8) {
        const std::size_t i = std::uniform_int_distribution<std::size_t>(0, axes.size() - 1)(random);
        section(waiting, i)->RecomputeFlowFromNeighbours(0);
        section(atOnce, i)->RecomputeFlowFromNeighbours(0);
      } else {
        waiting.design.SettleFlows();
      }
      if (step % 6 == 5) {
        ASSERT_EQ(refreshes(waiting), refreshes(atOnce)) << "seed " << seed << " step " << step;
      }
    }
    EXPECT_EQ(refreshes(waiting), refreshes(atOnce)) << "seed " << seed;
    EXPECT_EQ(section(waiting, pieces - 1)->Terminal->Flow(), section(atOnce, pieces - 1)->Terminal->Flow())
        << "seed " << seed;
    waiting.design.SettleFlows();
    for (std::size_t i = 0; i < axes.size(); ++i) {
      EXPECT_EQ(section(waiting, i)->Air->Flow(), section(atOnce, i)->Air->Flow()) << "seed " << seed << " " << i;
      EXPECT_EQ(waiting.labels[i]->text, atOnce.labels[i]->text) << "seed " << seed << " " << i;
      EXPECT_EQ(waiting.labels[i]->hidden, atOnce.labels[i]->hidden) << "seed " << seed << " " << i;
    }
    EXPECT_EQ(waiting.endLabel->text, atOnce.endLabel->text) << "seed " << seed;
  }
}

// Sums noted in one sense are worked out in it when a change is carried in the other.
TEST(WaitingFlowSums, AChangeOfSenseWorksOutTheWaitingSumsFirst) {
  LabelledRoute route;
  route.ThreeInLineFromA();
  RouteSegment& b = *route.design.Sections.GetAt(1);
  RouteSegment& c = *route.design.Sections.GetAt(2);
  ASSERT_EQ(route.design.WaitingFlowCount(), 2u);
  c.Air->SetOwnFlow("40");
  c.SetFlowMethod(1, RouteAirData::kOwnFlow);
  EXPECT_EQ(route.labels[2]->text, "40m3/h");
  EXPECT_EQ(route.labels[1]->text, "100m3/h") << "b's sum in sense 0 was worked out before the change in sense 1";
  EXPECT_EQ(b.Air->Flow(), 40.0) << "then b sums c, in sense 1";
}

}  // namespace
