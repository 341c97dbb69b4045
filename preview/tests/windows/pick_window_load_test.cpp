// Loading a drawing definition into the pick window in each display mode, compared with a dump of the scene.
#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "pick_window_fixture.h"
#include "preview/hatch_loops.h"
#include "preview/preview_part.h"
#include "scene/gl_camera.h"
#include "scene/gl_scene.h"
#include "scene_dump.h"

namespace preview_test {
namespace {

using Dump = std::vector<std::string>;

// What every mode draws of the entities off DEFPOINTS: the polyline (line, arc, line, arc closing back to the first
// vertex), the empty text shown as "?" and the rotated text sharing its style, and the wall line.
const Dump kOrdinary = {
    "line (0,20,0)-(10,20,0) c5",
    "arc (10,25,0) r5 c5",
    "line (10,30,0)-(0,30,0) c5",
    "arc (3.75,25,0) r6.25 c5",
    "text \"?\" style 0 at (0,40,0) rot 0 c7",
    "text \"Pump\" style 0 at (10,40,0) rot 0.5 c7",
    "line (0,-5,0)-(30,-5,0) c1",
};

// Circles are dumped as the corners of their extents: centre (40,0) and radius 2 give (38,-2) to
// (42,2). Both circles lie on DEFPOINTS, so mode 0 leaves them out.
const Dump kCircleOfColour3 = {"circle (38,-2,0)-(42,2,0) c3"};
// Centre (40,10) and radius 1. Having colour 7, it is the one circle that mode 4 keeps.
const Dump kCircleOfColour7 = {"circle (39,9,0)-(41,11,0) c7"};

// Markers and the one arrow of mode 1: part 1 selected, its marker hidden, the arrow at its start point.
const Dump kMode1Parts = {
    "name 1", "marker (0,0,1) c4 hidden", "name -1",
    "name 2", "marker (20,0,1) c4",       "name -1",
    "name 3", "marker (30,10,1) c4",      "name -1",
    "name -1", "arrow (0,0,1) c1",
};

// An arrow and a hidden marker for each part in modes 3 and 4.
const Dump kArrowParts = {
    "arrow (0,0,1) c1",   "name 1", "marker (0,0,1) c4 hidden",   "name -1",
    "arrow (20,0,1) c1",  "name 2", "marker (20,0,1) c4 hidden",  "name -1",
    "arrow (30,10,1) c1", "name 3", "marker (30,10,1) c4 hidden", "name -1",
};

// The three DEFPOINTS lines, which mode 2 draws as they are and modes 1, 3 and 4 turn into parts.
// Each starts at its part's point; the third runs from right to left, which gives part 3 its angle
// of pi.
const Dump kDefpointsLines = {
    "line (0,0,0)-(10,0,0) c7",
    "line (20,0,0)-(20,10,0) c7",
    "line (30,10,0)-(20,10,0) c7",
};

// Puts the dumps one after another in the order given. The order matters, because the scene is
// compared line by line in drawing order.
Dump Join(std::initializer_list<Dump> parts) {
  Dump all;
  for (const Dump& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// One display mode with the whole scene it must give, in drawing order, and the number of parts it
// must keep.
struct ModeRow {
  const char* name;
  int mode;
  Dump expected;
  int parts;
};

class PickWindowModes : public PickWindowTest, public ::testing::WithParamInterface<ModeRow> {};

// The dump covers the full scene, so an extra, missing or reordered entity fails the row as surely
// as a wrong one.
TEST_P(PickWindowModes, SceneMatchesTheModesTable) {
  PreviewPickWnd& wnd = Make(GetParam().mode);
  LoadDefinition(wnd);
  EXPECT_EQ(DumpScene(*wnd.GetScene()), GetParam().expected);
  // The count comes back both as the result and through the reference; starting from -1 shows that
  // the reference is written even when there are no parts.
  int count = -1;
  EXPECT_EQ(wnd.GetPartCount(count), GetParam().parts);
  EXPECT_EQ(count, GetParam().parts);
  EXPECT_EQ(wnd.GetScene()->GetTextStyleCount(), 1) << "two texts share one style";
}

// Modes 1, 3 and 4 make three parts of the DEFPOINTS lines, while modes 0 and 2 make none. The
// DEFPOINTS entities stand before the ordinary ones, and the markers and arrows come last.
INSTANTIATE_TEST_SUITE_P(
    Rows, PickWindowModes,
    ::testing::Values(
        ModeRow{"NoDefpoints", 0, kOrdinary, 0},
        ModeRow{"MarkersAndOneArrow", 1, Join({kCircleOfColour3, kCircleOfColour7, kOrdinary, kMode1Parts}), 3},
        ModeRow{"DefpointsAsLines", 2, Join({kDefpointsLines, kCircleOfColour3, kCircleOfColour7, kOrdinary}), 0},
        ModeRow{"ArrowPerPart", 3, Join({kCircleOfColour3, kCircleOfColour7, kOrdinary, kArrowParts}), 3},
        ModeRow{"ArrowPerPartColour7Only", 4, Join({kCircleOfColour7, kOrdinary, kArrowParts}), 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PickWindowTest, PartsAreNumberedInChainOrderWithTheirDirections) {
  for (int mode : {1, 3}) {
    PreviewPickWnd& wnd = Make(mode);
    LoadDefinition(wnd);
    struct Expected {
      int number;
      Point3D point;
      double angle;
    };
    const double z = mode == 1 ? 0.0 : 1.0;  // mode 1 keeps the point as read
    // The angles are the directions of the DEFPOINTS lines: (0,0) to (10,0) is 0, (20,0) to
    // (20,10) is pi/2 and (30,10) to (20,10) is pi.
    const Expected expected[] = {{1, {0, 0, z}, 0.0},
                                 {2, {20, 0, z}, std::numbers::pi / 2},
                                 {3, {30, 10, z}, std::numbers::pi}};
    const NodeList* node = wnd.GetParts().GetHead();
    for (const Expected& e : expected) {
      ASSERT_NE(node, nullptr) << "mode " << mode;
      // The list hands out plain nodes. The cast is not checked at run time and relies on this
      // list holding PreviewPart nodes.
      const auto* part = static_cast<const PreviewPart*>(node);
      EXPECT_EQ(part->number, e.number);
      EXPECT_EQ(part->point, e.point) << "mode " << mode << " part " << e.number;
      EXPECT_NEAR(part->angle, e.angle, 1e-12) << "mode " << mode << " part " << e.number;
      EXPECT_EQ(part->newMarker, nullptr) << "handed to the scene";
      EXPECT_EQ(part->newArrow, nullptr) << "handed to the scene";
      node = node->GetNext();
    }
    // Closes this window before the next pass makes one for the other mode.
    pick_->DestroyWindow();
  }
}

TEST_F(PickWindowTest, ReloadingStartsTheNumbersAgainAndDropsTheOldScene) {
  PreviewPickWnd& wnd = Make(1);
  LoadDefinition(wnd);
  const Dump first = DumpScene(*wnd.GetScene());
  LoadDefinition(wnd);
  // Equal dumps show both things at once: kept entities would make the dump longer, and numbers
  // that ran on would give names 4 to 6.
  EXPECT_EQ(DumpScene(*wnd.GetScene()), first);
  int count = 0;
  EXPECT_EQ(wnd.GetPartCount(count), 3);
  wnd.Clear(false);
  EXPECT_EQ(wnd.GetScene()->GetEntityCount(), 0);
  EXPECT_EQ(wnd.GetPartCount(count), 0);
  Point3D point;
  // With the parts gone there is no selected part, so the call reports failure.
  EXPECT_FALSE(wnd.GetSelectedPartPoint(point));
}

TEST_F(PickWindowTest, SelectingAPartMovesTheArrowAndShowsThePreviousMarker) {
  PreviewPickWnd& wnd = Make(1);
  LoadDefinition(wnd);
  Point3D point;
  ASSERT_TRUE(wnd.GetSelectedPartPoint(point));
  // This is the part's own point at z 0, as mode 1 keeps it, whereas the arrow and marker are
  // drawn at z 1.
  EXPECT_EQ(point, Point3D(0, 0, 0));
  wnd.SelectPartAndRedraw(3);
  EXPECT_EQ(wnd.GetSelectedPart(), 3);
  ASSERT_TRUE(wnd.GetSelectedPartPoint(point));
  EXPECT_EQ(point, Point3D(30, 10, 0));
  const Dump dump = DumpScene(*wnd.GetScene());
  const Dump tail(dump.end() - 11, dump.end());
  EXPECT_EQ(tail, (Dump{"name 1", "marker (0,0,1) c4", "name -1", "name 2", "marker (20,0,1) c4", "name -1",
                        "name 3", "marker (30,10,1) c4 hidden", "name -1", "name -1", "arrow (30,10,1) c1"}));
  // The picture stays on part 3, but 9 matches no part, so the selected point can no longer be
  // given.
  wnd.SelectPartAndRedraw(9);  // no such part: the arrow stays
  EXPECT_EQ(DumpScene(*wnd.GetScene()), dump);
  EXPECT_FALSE(wnd.GetSelectedPartPoint(point));
}

// One chain of each kind of fault the loader must get past.
TEST_F(PickWindowTest, StrayNodesAndUnknownTypesAreSkippedWithoutAStall) {
  // Three items yield no entity: the nodes before the first type, the POINT and the lower-case
  // "line". The other six yield one each, which makes the six lines checked below.
  PreviewPickWnd& wnd = Make(0);
  ChainBuilder b;
  b.Text(8, "stray").Point(10, 1, 1);  // no type node first
  b.Type("POINT").Point(10, 5, 5);
  b.Type("line").Point(10, 0, 0).Point(11, 1, 1);  // types compare case-sensitively
  // The layer name is far longer than the buffer keeps, and the arc after it must still be read in
  // full. It has no colour, so it is drawn in 7.
  b.Type("ARC").Text(8, std::string(400, 'A')).Point(10, 1, 2).Real(40, 3.0).Real(50, 0.0).Real(51, 1.0);
  b.Type("SOLID").Int(62, 2).Point(10, 0, 0).Point(11, 1, 0).Point(12, 0, 1).Point(13, 1, 1);
  b.Type("ELLIPSE").Point(10, 0, 0).Point(11, 2, 0).Real(40, 0.5).Real(41, 0.0).Real(42, 1.0);
  b.Type("TEXT").Text(1, std::string(600, 'x')).Real(40, 1.0);
  b.Type("ATTDEF").Text(1, "TAG").Real(40, 1.0);
  // The count promises a million paths and the chain ends right there. The loader has to stop at
  // the end of the chain, which leaves a polygon without contours.
  b.Type("HATCH").Int(91, 1000000);  // truncated
  const OwnedChain chain = b.Take();
  wnd.LoadEntities(chain.get(), false);
  const Dump dump = DumpScene(*wnd.GetScene());
  // Must stop the test on a mismatch, since the lines below index into the dump.
  ASSERT_EQ(dump.size(), 6u);
  EXPECT_EQ(dump[0], "arc (1,2,0) r3 c7");
  EXPECT_EQ(dump[1], "polygon contours 1 c2") << "a solid is one polygon of one contour";
  EXPECT_EQ(dump[2].substr(0, 8), "ellipse ");
  EXPECT_EQ(dump[3], "text \"" + std::string(PreviewPickWnd::kMaxText, 'x') + "\" style 0 at (0,0,0) rot 0 c7");
  EXPECT_EQ(dump[4], "text \"TAG\" style 0 at (0,0,0) rot 0 c7");
  EXPECT_EQ(dump[5], "polygon contours 0 c7");
  EXPECT_EQ(wnd.GetLayer(), "") << "the layer buffer is emptied before each entity";
}

TEST_F(PickWindowTest, LongLayerNamesAreCutAndStillCompared) {
  PreviewPickWnd& wnd = Make(0);
  ChainBuilder b;
  // The name has 9 + 300 = 309 characters and begins with DEFPOINTS. Mode 0 leaves out that layer,
  // so a comparison by prefix would lose the circle.
  b.Type("CIRCLE").Text(8, "DEFPOINTS" + std::string(300, 'x')).Point(10, 0, 0).Real(40, 1.0);
  const OwnedChain chain = b.Take();
  wnd.LoadEntities(chain.get(), false);
  // No entity follows the circle, so the layer buffer still holds its name, cut to the limit.
  EXPECT_EQ(wnd.GetLayer().size(), kMaxLayerName);
  EXPECT_EQ(wnd.GetScene()->GetEntityCount(), 1) << "a longer name is not DEFPOINTS";
}

TEST_F(PickWindowTest, WhiteBackgroundDrawsTheForegroundColourAsZero) {
  PreviewPickWnd& wnd = Make(2);
  wnd.SetBackgroundScheme(PreviewViewWnd::kWhite, false);
  // A missing colour and colour 256 both come to 7, which becomes 0 on white. Colour 3 is not
  // touched.
  ChainBuilder b;
  b.Type("LINE").Point(10, 0, 0).Point(11, 1, 0);
  b.Type("LINE").Int(62, 256).Point(10, 0, 0).Point(11, 1, 0);
  b.Type("LINE").Int(62, 3).Point(10, 0, 0).Point(11, 1, 0);
  const OwnedChain chain = b.Take();
  wnd.LoadEntities(chain.get(), false);
  EXPECT_EQ(DumpScene(*wnd.GetScene()),
            (Dump{"line (0,0,0)-(1,0,0) c0", "line (0,0,0)-(1,0,0) c0", "line (0,0,0)-(1,0,0) c3"}));
}

}  // namespace
}  // namespace preview_test

namespace preview_test {
namespace {

TEST_F(PickWindowTest, WithoutAWindowLoadingKeepsThePartsAndDrawsNothing) {
  // The object is built but Create is not called, so there is no scene. Loading and selecting must
  // manage without one, and the parts are kept all the same.
  PreviewPickWnd wnd(1, false, 0, 0);
  const OwnedChain definition = FixtureDefinition();
  wnd.LoadEntities(definition.get(), true);
  EXPECT_EQ(wnd.GetScene(), nullptr);
  int count = 0;
  EXPECT_EQ(wnd.GetPartCount(count), 3);
  wnd.SelectPartAndRedraw(2);
  Point3D point;
  ASSERT_TRUE(wnd.GetSelectedPartPoint(point));
  EXPECT_EQ(point, Point3D(20, 0, 0));
}

// Mode 0 has no markers or arrows, whose extents grow with the pixel size, so one fit equals the next.
TEST_F(PickWindowTest, ResizingFitsTheDefinitionAgain) {
  PreviewPickWnd& wnd = Make(0);
  LoadDefinition(wnd);
  double width = 0, height = 0;
  wnd.GetScene()->GetCurrentCamera()->GetOrthoWindow(width, height);
  // Spoils the fit on purpose: without a new one the width would stay near four times the first,
  // well over the limit of two checked below.
  wnd.GetScene()->GetCurrentCamera()->SetOrthoWindow(width * 4, height * 4);
  // Halving the height changes the shape of the window, so the old fit cannot simply be put back.
  wnd.MoveWindow(10, 10, kSize, kSize / 2);
  double afterWidth = 0, afterHeight = 0;
  wnd.GetScene()->GetCurrentCamera()->GetOrthoWindow(afterWidth, afterHeight);
  EXPECT_LT(afterWidth, width * 2) << "not left zoomed out";
  // An explicit fit must change nothing, which shows that the resize had already fitted the view
  // with the same margin of 1.25.
  wnd.ZoomExtents(false, 1.25);
  double fitWidth = 0, fitHeight = 0;
  wnd.GetScene()->GetCurrentCamera()->GetOrthoWindow(fitWidth, fitHeight);
  EXPECT_DOUBLE_EQ(afterWidth, fitWidth);
  EXPECT_DOUBLE_EQ(afterHeight, fitHeight);
}

}  // namespace
}  // namespace preview_test
