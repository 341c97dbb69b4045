// Lights: colours and switch sent once, positions with w = 1 for a point light and w = 0 for a directional one,
// and lights without an OpenGL light number sending nothing.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>

#include "scene/gl_direction_light.h"
#include "scene/gl_istream.h"
#include "scene/gl_omni_light.h"
#include "surface_viewport.h"

namespace {

// Gives each test an 8 by 8 viewport and an identity modelview matrix. OpenGL transforms a light's
// position by the modelview matrix current when it is set, so only with the identity does Position
// read back the numbers that were sent.
class LightGlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(viewport_.Create());
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }
  static std::array<float, 4> Position(GLenum light) {
    std::array<float, 4> p{};
    glGetLightfv(light, GL_POSITION, p.data());
    return p;
  }
  scene_test::SurfaceViewport viewport_{8, 8};
};

TEST_F(LightGlTest, PointLightSendsItsPositionWithWOne) {
  GLOmniLight light(2);
  light.SetLightPosition(Point3D(1, 2, 3));
  GLMaterial colours;
  colours.diffuse[0] = 0.5f;
  light.SetColors(colours);
  EXPECT_FALSE(light.IsApplied());
  // The setters before this only store values; this call sends the colours as well as the position
  // and switches the light on.
  light.SetPosition();
  EXPECT_TRUE(light.IsApplied());
  EXPECT_EQ(Position(GL_LIGHT2), (std::array<float, 4>{1, 2, 3, 1}));
  EXPECT_TRUE(glIsEnabled(GL_LIGHT2));
  float diffuse[4] = {};
  glGetLightfv(GL_LIGHT2, GL_DIFFUSE, diffuse);
  EXPECT_FLOAT_EQ(diffuse[0], 0.5f);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(LightGlTest, DirectionalLightHasAValidNumberAndWZero) {
  GLDirectionLight light;
  EXPECT_EQ(light.GetNumber(), 0);
  EXPECT_TRUE(light.IsDirectional());
  light.SetLightPosition(Point3D(0, 0, 1));
  light.SetDirection(Vector3D(0, 0, -1));
  light.SetPosition();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  // With w = 0 OpenGL takes the position as the direction towards the light, not as a place.
  EXPECT_EQ(Position(GL_LIGHT0), (std::array<float, 4>{0, 0, 1, 0}));
  float cutoff = 0;
  glGetLightfv(GL_LIGHT0, GL_SPOT_CUTOFF, &cutoff);
  // A cutoff of 180 means no spot cone, so the light is not narrowed although a spot direction is
  // sent.
  EXPECT_FLOAT_EQ(cutoff, 180.0f);
  float direction[4] = {};
  glGetLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, direction);
  EXPECT_FLOAT_EQ(direction[2], -1.0f);
}

TEST_F(LightGlTest, LightWithoutANumberSendsNothing) {
  GLOmniLight light;  // number -1
  EXPECT_FALSE(light.HasValidNumber());
  // Number -1 would give GL_LIGHT0 - 1, which OpenGL refuses with GL_INVALID_ENUM; the clean error
  // state below shows that no such call was made.
  light.SetPosition();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_FALSE(light.IsApplied());
}

}  // namespace

namespace {

TEST(Light, WritesAndReadsNumberAndFlagButAnswersFalse) {
  GLOmniLight light(3);
  light.SetSceneFixed(false);
  unsigned char block[16] = {};
  GLIstream out(block, sizeof block);
  // False does not mean that nothing was stored: the number takes four bytes and the flag one, so
  // the position is 5.
  EXPECT_FALSE(light.Write(out));
  EXPECT_EQ(out.GetPosition(), 5u);
  GLOmniLight copy;
  GLIstream in(static_cast<const void*>(block), sizeof block);
  EXPECT_FALSE(copy.Read(in));
  EXPECT_EQ(copy.GetNumber(), 3);
  EXPECT_FALSE(copy.IsSceneFixed());
}

}  // namespace
