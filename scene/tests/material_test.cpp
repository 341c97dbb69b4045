// A material's copy and its byte layout with and without a texture.
#include <gtest/gtest.h>

#include "scene/gl_istream.h"
#include "scene/gl_material.h"

namespace {

TEST(Material, DefaultsAndDiffuseConstructor) {
  const float red[4] = {1, 0, 0, 0.5f};
  GLMaterial m(red);
  EXPECT_EQ(m.diffuse[3], 0.5f);
  EXPECT_FLOAT_EQ(m.ambient[0], 0.2f);
  EXPECT_FLOAT_EQ(m.specular[0], 0.1f);
  EXPECT_EQ(m.emission[3], 1.0f);
  EXPECT_FALSE(m.HasTexture());
}

TEST(Material, WritesAndReadsItsLayout) {
  GLMaterial m;
  m.diffuse[1] = 0.25f;
  m.shininess = 3.0f;
  unsigned char block[128] = {};
  GLIstream out(block, sizeof block);
  EXPECT_TRUE(m.Write(out));
  EXPECT_EQ(out.GetPosition(), 4u * 16u + 4u + 1u);
  EXPECT_EQ(block[68], 0) << "no texture";
  GLIstream in(static_cast<const void*>(block), sizeof block);
  GLMaterial copy;
  EXPECT_TRUE(copy.Read(in));
  EXPECT_EQ(copy.diffuse[1], 0.25f);
  EXPECT_EQ(copy.shininess, 3.0f);
  // A texture byte of 1 gives the material a texture; the copy gets one of its own.
  block[68] = 1;
  GLIstream withTexture(static_cast<const void*>(block), sizeof block);
  EXPECT_TRUE(copy.Read(withTexture));
  EXPECT_TRUE(copy.HasTexture());
  GLMaterial assigned;
  assigned = copy;
  EXPECT_TRUE(assigned.HasTexture());
  assigned = m;
  EXPECT_FALSE(assigned.HasTexture());
}

TEST(Material, ShortStreamChangesNothing) {
  unsigned char block[10] = {};
  GLIstream in(static_cast<const void*>(block), sizeof block);
  GLMaterial m;
  EXPECT_FALSE(m.Read(in));
  EXPECT_FLOAT_EQ(m.diffuse[0], 0.8f);
}

}  // namespace
