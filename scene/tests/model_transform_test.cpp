// The scene's model matrix applied to points, directions and light positions.
#include <gtest/gtest.h>

#include "scene/gl_model_transform.h"
#include "scene/gl_scene.h"

namespace {

TEST(ModelTransform, NullSceneCopies) {
  EXPECT_EQ(ModelPoint(Point3D(1, 2, 3), nullptr), Point3D(1, 2, 3));
  EXPECT_EQ(ModelDirection(Vector3D(1, 2, 3), nullptr), Vector3D(1, 2, 3));
  EXPECT_EQ(ModelLightPosition(1, 2, 3, 0, nullptr), (std::array<float, 4>{1, 2, 3, 0}));
}

TEST(ModelTransform, PointsTranslateAndDirectionsDoNot) {
  GLScene scene;
  Matrix4x4 m;
  m.SetScale(2.0);
  m.SetTranslation(10, 0, 0);
  scene.SetModelMatrix(m);
  EXPECT_EQ(ModelPoint(Point3D(1, 2, 3), &scene), Point3D(12, 4, 6));
  EXPECT_EQ(ModelDirection(Vector3D(1, 2, 3), &scene), Vector3D(2, 4, 6));
  // w = 1 takes the translation, w = 0 does not; w itself goes through the fourth row.
  EXPECT_EQ(ModelLightPosition(1, 2, 3, 1, &scene), (std::array<float, 4>{12, 4, 6, 1}));
  EXPECT_EQ(ModelLightPosition(1, 2, 3, 0, &scene), (std::array<float, 4>{2, 4, 6, 0}));
}

}  // namespace
