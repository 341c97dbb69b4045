// The material library: the colour table of the resource file, the current index and the applied flags, and what
// is sent to OpenGL.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>

#include "scene/gl_exception.h"
#include "scene/gl_mat_lib.h"
#include "surface_viewport.h"

namespace {

TEST(MatLib, ColourTableGivesOneMaterialPerColour) {
  GLMatLib lib;
  ASSERT_TRUE(lib.LoadFromResource());
  ASSERT_EQ(lib.GetCount(), 256);
  for (std::int32_t i = 0; i < 256; ++i) {
    const GLMaterial* m = lib.GetAt(i);
    ASSERT_NE(m, nullptr);
    // Entries 4 and 144 are the translucent ones; their alpha of 0.2 goes into all colours but
    // emission.
    const bool translucent = i == 4 || i == 144;
    const float alpha = translucent ? 0.2f : 1.0f;
    EXPECT_FLOAT_EQ(m->diffuse[3], alpha) << i;
    EXPECT_FLOAT_EQ(m->ambient[3], alpha) << i;
    EXPECT_FLOAT_EQ(m->specular[3], alpha) << i;
    EXPECT_FLOAT_EQ(m->emission[3], 1.0f) << i;
    for (int c = 0; c < 3; ++c) {
      // The factor 0.4 applies to red, green and blue only. Alpha is taken over unscaled, so a
      // translucent entry has 0.2 there and not 0.08.
      EXPECT_FLOAT_EQ(m->ambient[c], 0.4f * m->diffuse[c]) << i;
      EXPECT_FLOAT_EQ(m->specular[c], 0.4f * m->diffuse[c]) << i;
    }
  }
  // Colour 1 is red (1, 0, 0): ambient and specular (0.4, 0, 0).
  EXPECT_FLOAT_EQ(lib.GetAt(1)->diffuse[0], 1.0f);
  EXPECT_FLOAT_EQ(lib.GetAt(1)->ambient[0], 0.4f);
  // Outside 0 to 255 GetAt answers null and does not throw.
  EXPECT_EQ(lib.GetAt(256), nullptr);
  EXPECT_EQ(lib.GetAt(-1), nullptr);
}

TEST(MatLib, AddTakesMaterialsAndRefusesNull) {
  GLMatLib lib;
  EXPECT_EQ(lib.GetAt(0), nullptr);
  // Add returns the count after the call, not the new index: a refused null leaves 0, the first
  // material gives 1.
  EXPECT_EQ(lib.Add(nullptr), 0);
  EXPECT_EQ(lib.Add(std::make_unique<GLMaterial>()), 1);
  EXPECT_EQ(lib.Add(std::make_unique<GLMaterial>()), 2);
}

TEST(MatLib, SameIndexKeepsTheAppliedFlags) {
  GLMatLib lib;
  lib.Add(std::make_unique<GLMaterial>());
  lib.SetCurrent(0);
  // Up to here no viewport exists: adding, selecting and asking for flags need no OpenGL, while
  // the apply calls below do.
  EXPECT_FALSE(lib.IsColorApplied());
  scene_test::SurfaceViewport viewport(8, 8);
  ASSERT_TRUE(viewport.Create());
  lib.ApplyColor();
  EXPECT_TRUE(lib.IsColorApplied());
  // Selecting the current index again has to keep the flag, or each repeated selection would send
  // the same colour once more.
  lib.SetCurrent(0);
  EXPECT_TRUE(lib.IsColorApplied());
  lib.ApplyMaterial(GL_FRONT_AND_BACK);  // each clears the other's flag
  EXPECT_TRUE(lib.IsMaterialApplied());
  EXPECT_FALSE(lib.IsColorApplied());
  lib.Reset();
  EXPECT_EQ(lib.GetCurrent(), -1);
  EXPECT_FALSE(lib.IsMaterialApplied());
}

// Gives each test a viewport, whose current colour CurrentColor reads back. A fatal failure in
// SetUp makes gtest skip the test body, so no query runs without a viewport.
class MatLibGlTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(viewport_.Create()); }
  static std::array<float, 4> CurrentColor() {
    std::array<float, 4> c{};
    glGetFloatv(GL_CURRENT_COLOR, c.data());
    return c;
  }
  scene_test::SurfaceViewport viewport_{8, 8};
};

TEST_F(MatLibGlTest, ApplyColorSendsTheDiffuseColourOncePerIndex) {
  GLMatLib lib;
  const float green[4] = {0, 1, 0, 1};
  const float blue[4] = {0, 0, 1, 1};
  lib.Add(std::make_unique<GLMaterial>(green));
  lib.Add(std::make_unique<GLMaterial>(blue));
  lib.SetCurrent(0);
  lib.ApplyColor();
  EXPECT_EQ(CurrentColor(), (std::array<float, 4>{0, 1, 0, 1}));
  // White is set past the library, which does not notice it. The second ApplyColor sends nothing,
  // so white stays; code that calls glColor itself cannot count on the same index to bring its
  // colour back.
  glColor4f(1, 1, 1, 1);
  lib.SetCurrent(0);
  lib.ApplyColor();  // already sent for this index
  EXPECT_EQ(CurrentColor(), (std::array<float, 4>{1, 1, 1, 1}));
  // A different index clears the flag, so blue is sent.
  lib.SetCurrent(1);
  lib.ApplyColor();
  EXPECT_EQ(CurrentColor(), (std::array<float, 4>{0, 0, 1, 1}));
}

TEST_F(MatLibGlTest, ApplyMaterialSendsTheFourColoursAndShininess) {
  GLMatLib lib;
  auto material = std::make_unique<GLMaterial>();
  material->shininess = 12.0f;
  material->emission[1] = 0.5f;
  lib.Add(std::move(material));
  lib.SetCurrent(0);
  lib.ApplyMaterial(GL_FRONT);
  float value[4] = {};
  glGetMaterialfv(GL_FRONT, GL_AMBIENT, value);
  EXPECT_FLOAT_EQ(value[0], 0.2f);
  glGetMaterialfv(GL_FRONT, GL_DIFFUSE, value);
  EXPECT_FLOAT_EQ(value[0], 0.8f);
  // Specular 0.1, emission 0.5 and shininess 12 differ from OpenGL's initial zeros, so these
  // values can only come from ApplyMaterial.
  glGetMaterialfv(GL_FRONT, GL_SPECULAR, value);
  EXPECT_FLOAT_EQ(value[0], 0.1f);
  glGetMaterialfv(GL_FRONT, GL_EMISSION, value);
  EXPECT_FLOAT_EQ(value[1], 0.5f);
  glGetMaterialfv(GL_FRONT, GL_SHININESS, value);
  EXPECT_FLOAT_EQ(value[0], 12.0f);
}

TEST_F(MatLibGlTest, EmptyLibrarySendsNothing) {
  GLMatLib lib;
  glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
  // In an empty library even an index well beyond the count is ignored; the exception tested below
  // needs at least one material.
  lib.SetCurrent(3);
  lib.ApplyColor();
  lib.ApplyMaterial(GL_FRONT_AND_BACK);
  EXPECT_EQ(CurrentColor(), (std::array<float, 4>{0.25f, 0.5f, 0.75f, 1.0f}));
  lib.SetCurrent(-1);
  lib.ApplyColor();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(MatLibGlTest, IndexBeyondTheCountThrows) {
  GLMatLib lib;
  lib.Add(std::make_unique<GLMaterial>());
  lib.SetCurrent(1);  // at the count: no material, nothing sent
  EXPECT_NO_THROW(lib.ApplyColor());
  // With one material, index 0 is valid, 1 is ignored and 2 is the first to throw. SetCurrent
  // takes the index unchecked; the exception comes from ApplyColor.
  lib.SetCurrent(2);
  try {
    lib.ApplyColor();
    FAIL() << "no exception";
  } catch (const GLException& e) {
    EXPECT_EQ(e.GetCode(), GLException::kIndexOutOfRange);
  }
}

}  // namespace
