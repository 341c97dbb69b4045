// The preview view window's scene batch: what the drawing interface adds while a batch is open goes into the scene
// when the batch ends, in the same order and with the same extents as when each operation adds its entity at once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scene/gl_extents.h"
#include "scene/gl_line.h"
#include "scene_dump.h"
#include "view_window_fixture.h"

namespace preview_test {
namespace {

class BatchTest : public ViewWindowTest {
 protected:
  // Every operation of the drawing interface, with part names above, below and at 0; the text needs the font.
  static void Draw(PreviewViewWnd& view) {
    double height = 1.0;
    ASSERT_EQ(view.AddFont(height, "DejaVu Sans"), 0);
    for (int i = 0; i < 40; ++i) {
      const double x = 10.0 * i;
      const int part = i % 3 == 0 ? i + 1 : (i % 3 == 1 ? 0 : -1);
      ASSERT_TRUE(view.AddLine(Point3D(x, 0, 0), Point3D(x + 5, 2, 0), i % 9, part));
      ASSERT_TRUE(view.AddCircle(Point3D(x, 5, 0), 1.5, 3, part));
      ASSERT_TRUE(view.AddArc(Point3D(x, -5, 0), 2, 0.1, 2.5, 4, part));
      ASSERT_TRUE(view.AddBulgeArc(Point3D(x, 8, 0), Point3D(x + 3, 8, 0), -0.4, 5, part));
      ASSERT_TRUE(view.AddEllipse(Point3D(x, -9, 0), Vector3D(2, 1, 0), Vector3D(0, 0, 1), 0.5, 0, 3, 6, part));
      ASSERT_TRUE(view.AddSolid(Point3D(x, 12, 0), Point3D(x + 1, 12, 0), Point3D(x, 13, 0), Point3D(x + 1, 13, 0), 1,
                                part));
      ASSERT_TRUE(view.AddText(0, "B7", Point3D(x, -14, 0), 2, 0.3, 1.2, part));
      ASSERT_TRUE(view.AddSceneEntity(std::make_unique<GLLine>(Point3D(x, 20, 0), Point3D(x, 30 + i, 0), 300)));
    }
  }

  static std::vector<double> Extents(const GLScene& scene) {
    GLExtents box;
    scene.GetExtents(box);
    Point3D low, high;
    box.GetMin(low);
    box.GetMax(high);
    return {low.x, low.y, low.z, high.x, high.y, high.z};
  }
};

TEST_F(BatchTest, ABatchAddsWhatEachOperationAddsInTheSameOrderWhenItEnds) {
  Draw(*view_);
  ASSERT_FALSE(HasFatalFailure());
  std::unique_ptr<PreviewViewWnd> batched = MakeView(false, true, false);
  ASSERT_NE(batched, nullptr);
  GLScene& scene = *batched->GetScene();
  {
    const PreviewViewWnd::SceneBatch batch(*batched, 100);
    Draw(*batched);
    ASSERT_FALSE(HasFatalFailure());
    // Held back until the batch ends.
    EXPECT_EQ(scene.GetEntityCount(), 0);
  }
  EXPECT_EQ(DumpScene(scene), DumpScene(*view_->GetScene()));
  EXPECT_EQ(Extents(scene), Extents(*view_->GetScene()));
  // A later operation adds at once again.
  const int count = scene.GetEntityCount();
  ASSERT_TRUE(batched->AddLine(Point3D(0, 0, 0), Point3D(1, 1, 0), 2, 0));
  EXPECT_EQ(scene.GetEntityCount(), count + 1);
}

TEST_F(BatchTest, ABatchOpenedInsideAnotherLeavesTheOuterOneOpen) {
  GLScene& scene = *view_->GetScene();
  {
    const PreviewViewWnd::SceneBatch outer(*view_);
    ASSERT_TRUE(view_->AddLine(Point3D(0, 0, 0), Point3D(1, 0, 0), 1, 5));
    {
      const PreviewViewWnd::SceneBatch inner(*view_);
      ASSERT_TRUE(view_->AddLine(Point3D(0, 0, 0), Point3D(0, 1, 0), 2, 0));
    }
    EXPECT_EQ(scene.GetEntityCount(), 0);
    ASSERT_TRUE(view_->AddLine(Point3D(0, 0, 0), Point3D(0, 0, 1), 3, 0));
  }
  // Nothing reached the scene before the outer batch ended, and then all of it in the order added.
  const std::vector<std::string> expected = {"name 5", "line (0,0,0)-(1,0,0) c1", "line (0,0,0)-(0,1,0) c2",
                                             "line (0,0,0)-(0,0,1) c3"};
  EXPECT_EQ(DumpScene(scene), expected);
}

}  // namespace
}  // namespace preview_test
