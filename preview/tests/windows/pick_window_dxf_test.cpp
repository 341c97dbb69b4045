// A drawing from another program, read by the host, shown in the pick window as it was drawn.
#include <gtest/gtest.h>

#include <numbers>

#include "host/dxf.h"
#include "pick_window_fixture.h"
#include "scene/gl_arc.h"
#include "scene/gl_extents.h"
#include "scene/gl_scene.h"
#include "support/ezdxf.h"
#include "support/temp_dir.h"

namespace preview_test {
namespace {

// The script takes the output path as its first argument. ezdxf expects the angles in degrees, so
// this is radius 10 about the origin from 0 to 90.
const char kQuarterArc[] = R"PY(
import sys, ezdxf
doc = ezdxf.new("R2000")
doc.modelspace().add_arc((0, 0), 10, 0, 90)
doc.saveas(sys.argv[1])
)PY";

TEST_F(PickWindowTest, AnArcDrawnByAnotherProgramShowsAsDrawn) {
  qor::test::TempDir dir;
  qor::test::EzdxfRun drawn = qor::test::RunEzdxf(kQuarterArc, {dir / "arc.dxf"});
  // A machine without ezdxf skips the test, while a script that runs and fails is an error below.
  if (!drawn.available) GTEST_SKIP() << "python3 with ezdxf is not installed; the drawing was not made";
  ASSERT_EQ(drawn.exitCode, 0) << drawn.output;
  qor::host::DxfReadResult read = qor::host::ReadDxf(dir / "arc.dxf");
  ASSERT_TRUE(read) << read.error.ToString();
  ASSERT_EQ(read.drawing->entities().size(), 1u);

  PreviewPickWnd& wnd = Make(0);
  wnd.LoadEntities(read.drawing->entities()[0].chain(), false);
  ASSERT_EQ(wnd.GetScene()->GetEntityCount(), 1);
  // The cast gives null when the scene built some other entity type, so the check must precede any
  // use.
  auto* arc = dynamic_cast<GLArc*>(wnd.GetScene()->GetEntity(0));
  ASSERT_NE(arc, nullptr);
  // Compared without a tolerance: 90 degrees must arrive as exactly pi / 2 radians.
  EXPECT_EQ(arc->GetStartAngle(), 0.0);
  EXPECT_EQ(arc->GetEndAngle(), std::numbers::pi / 2);
  // A quarter circle: from (10, 0) counter-clockwise to (0, 10).
  GLExtents box;
  arc->GetExtents(box);
  Point3D low, high;
  box.GetMin(low);
  box.GetMax(high);
  // The box also proves the direction, since the same ends joined clockwise would reach down to
  // -10 on both axes.
  EXPECT_NEAR(low.x, 0, 1e-9);
  EXPECT_NEAR(low.y, 0, 1e-9);
  EXPECT_NEAR(high.x, 10, 1e-9);
  EXPECT_NEAR(high.y, 10, 1e-9);
}

}  // namespace
}  // namespace preview_test
