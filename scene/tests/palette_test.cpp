/*
 * Checks the palettes made for pixel formats: an index is cut into red, green and blue fields by
 * the format's bit counts and shifts, and a field of up to three bits is stretched to 0..255.
 * Format fills in just the descriptor fields these cases vary, and Is compares one entry, its
 * flags included. The 3-3-2 layout also has twelve entries replaced by fixed colours.
 */
#include "palette_entries.h"

#include <gtest/gtest.h>

namespace {

PIXELFORMATDESCRIPTOR Format(BYTE colourBits, BYTE red, BYTE redShift, BYTE green, BYTE greenShift, BYTE blue,
                             BYTE blueShift) {
  PIXELFORMATDESCRIPTOR f{};
  f.cColorBits = colourBits;
  f.cRedBits = red;
  f.cRedShift = redShift;
  f.cGreenBits = green;
  f.cGreenShift = greenShift;
  f.cBlueBits = blue;
  f.cBlueShift = blueShift;
  return f;
}

bool Is(const PALETTEENTRY& e, int r, int g, int b) {
  return e.peRed == r && e.peGreen == g && e.peBlue == b && e.peFlags == 0;
}

TEST(Palette, ThreeThreeTwoRampsWithTheSystemColours) {
  const std::vector<PALETTEENTRY> p = PaletteEntriesFor(Format(8, 3, 0, 3, 3, 2, 6));
  ASSERT_EQ(p.size(), 256u);
  EXPECT_TRUE(Is(p[0], 0, 0, 0));
  EXPECT_TRUE(Is(p[255], 255, 255, 255));
  EXPECT_TRUE(Is(p[5], 182, 0, 0));       // red 5 of 7
  // 2 * 255 / 7 is 72.86 and comes out as 73, so the ramp rounds to the nearest value.
  EXPECT_TRUE(Is(p[2 << 3], 0, 73, 0));   // green 2 of 7
  EXPECT_TRUE(Is(p[2 << 6], 0, 0, 170));  // blue 2 of 3
  // The twelve fixed colours.
  const struct {
    // These replace ramp values: index 3 would otherwise be red 3 of 7, which is 109, not 128.
    int index, r, g, b;
  } fixed[] = {{3, 128, 0, 0},       {24, 0, 128, 0},      {27, 128, 128, 0},    {64, 0, 0, 128},
               {67, 128, 0, 128},    {88, 0, 128, 128},    {173, 192, 192, 192}, {181, 192, 220, 192},
               {236, 166, 202, 240}, {247, 255, 251, 240}, {164, 160, 160, 164}, {91, 128, 128, 128}};
  for (const auto& f : fixed) EXPECT_TRUE(Is(p[f.index], f.r, f.g, f.b)) << f.index;
}

TEST(Palette, OtherLayoutsGetRampsOnly) {
  // Red is bit 0, green bits 1 and 2, blue bit 3, so 0b0100 is green 2 of 3, which is 170.
  const std::vector<PALETTEENTRY> p = PaletteEntriesFor(Format(4, 1, 0, 2, 1, 1, 3));
  ASSERT_EQ(p.size(), 16u);
  EXPECT_TRUE(Is(p[0b1111], 255, 255, 255));
  EXPECT_TRUE(Is(p[0b0100], 0, 170, 0));
  EXPECT_TRUE(Is(p[0b1001], 255, 0, 255));
  // A channel of more than three bits has no ramp.
  const std::vector<PALETTEENTRY> wide = PaletteEntriesFor(Format(8, 4, 0, 2, 4, 2, 6));
  EXPECT_TRUE(Is(wide[0x0F], 0, 0, 0));
  EXPECT_TRUE(PaletteEntriesFor(Format(24, 8, 16, 8, 8, 8, 0)).empty());
}

}  // namespace
