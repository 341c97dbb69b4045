// HATCH entities in the pick window: one filled polygon of the boundary paths, the colour swap on white and the
// DEFPOINTS rule in that order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pick_window_fixture.h"
#include "scene/gl_polygon.h"
#include "scene/gl_scene.h"
#include "scene_dump.h"

namespace preview_test {
namespace {

using Dump = std::vector<std::string>;

// A hatch of two square polyline paths (an outer one and a hole) on a layer with a colour; 62 is left out for -1.
OwnedChain Hatch(const std::string& layer, int color) {
  ChainBuilder b;
  b.Type("HATCH").Text(8, layer);
  if (color >= 0) b.Int(62, color);
  b.Int(91, 2);
  b.Int(92, 2).Int(72, 0).Int(73, 1).Int(93, 4);
  b.Point(10, 0, 0).Point(10, 10, 0).Point(10, 10, 10).Point(10, 0, 10).Int(97, 0);
  b.Int(92, 2).Int(72, 0).Int(73, 1).Int(93, 4);
  b.Point(10, 4, 4).Point(10, 6, 4).Point(10, 6, 6).Point(10, 4, 6).Int(97, 0);
  b.Int(75, 0).Int(98, 0);
  b.Type("LINE").Point(10, 0, 0).Point(11, 1, 0);
  return b.Take();
}

struct HatchRow {
  const char* name;
  int mode;
  int scheme;
  const char* layer;
  int color;
  const char* expected;  // the polygon's line, null when the hatch is not drawn
};

class PickWindowHatch : public PickWindowTest, public ::testing::WithParamInterface<HatchRow> {};

TEST_P(PickWindowHatch, ColourSwapComesBeforeTheDefpointsTest) {
  const HatchRow& row = GetParam();
  PreviewPickWnd& wnd = Make(row.mode);
  wnd.SetBackgroundScheme(row.scheme, false);
  const OwnedChain chain = Hatch(row.layer, row.color);
  wnd.LoadEntities(chain.get(), false);
  const Dump dump = DumpScene(*wnd.GetScene());
  Dump expected;
  if (row.expected != nullptr) expected.push_back(row.expected);
  // The line after the hatch is read as the next entity (colour 7 drawn as 0 on white).
  expected.push_back(row.scheme == PreviewViewWnd::kWhite ? "line (0,0,0)-(1,0,0) c0" : "line (0,0,0)-(1,0,0) c7");
  EXPECT_EQ(dump, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PickWindowHatch,
    ::testing::Values(
        HatchRow{"TwoPathsTwoContours", 1, PreviewViewWnd::kBlack, "0", 3, "polygon contours 2 c3"},
        HatchRow{"NoColourIsSeven", 1, PreviewViewWnd::kBlack, "0", -1, "polygon contours 2 c7"},
        HatchRow{"ByLayerIsSeven", 1, PreviewViewWnd::kBlack, "0", 256, "polygon contours 2 c7"},
        HatchRow{"SevenOnWhiteIsZero", 1, PreviewViewWnd::kWhite, "0", 7, "polygon contours 2 c0"},
        HatchRow{"OtherColourOnWhiteStays", 1, PreviewViewWnd::kWhite, "0", 2, "polygon contours 2 c2"},
        HatchRow{"DefpointsModeZero", 0, PreviewViewWnd::kBlack, "Defpoints", 7, nullptr},
        HatchRow{"DefpointsModeOne", 1, PreviewViewWnd::kBlack, "DEFPOINTS", 3, "polygon contours 2 c3"},
        HatchRow{"DefpointsModeTwo", 2, PreviewViewWnd::kBlack, "DEFPOINTS", 7, "polygon contours 2 c7"},
        HatchRow{"DefpointsModeFourColourSeven", 4, PreviewViewWnd::kBlack, "DEFPOINTS", 7, "polygon contours 2 c7"},
        HatchRow{"DefpointsModeFourOtherColour", 4, PreviewViewWnd::kBlack, "DEFPOINTS", 1, nullptr},
        // The swap made seven zero before the test: on white the foreground hatch is left out.
        HatchRow{"DefpointsModeFourSevenOnWhite", 4, PreviewViewWnd::kWhite, "DEFPOINTS", 7, nullptr},
        HatchRow{"OtherLayerModeFourOnWhite", 4, PreviewViewWnd::kWhite, "0", 7, "polygon contours 2 c0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PickWindowTest, HatchPolygonHoldsThePathsInOrder) {
  PreviewPickWnd& wnd = Make(1);
  const OwnedChain chain = Hatch("0", 3);
  wnd.LoadEntities(chain.get(), false);
  auto* polygon = dynamic_cast<GLPolygon*>(wnd.GetScene()->GetEntity(0));
  ASSERT_NE(polygon, nullptr);
  ASSERT_EQ(polygon->GetContours().size(), 2u);
  EXPECT_EQ(polygon->GetContours()[0]->GetPoints()[2], Point3D(10, 10, 0));
  EXPECT_EQ(polygon->GetContours()[1]->GetPoints()[0], Point3D(4, 4, 0));
  EXPECT_EQ(wnd.GetLayer(), "") << "emptied for the line after it";
}

}  // namespace
}  // namespace preview_test
