/*
 * Computes palette colours from the bit layout of a pixel format. PaletteEntriesFor cuts each
 * index into channel fields, Channel isolates a field and Ramp turns it into a brightness from 0
 * to 255. The fixed colours are laid over the finished ramps.
 */
#include "palette_entries.h"

#include <cstddef>

namespace {

BYTE Ramp(int bits, unsigned index) {
  static const BYTE kOneBit[] = {0, 255};
  static const BYTE kTwoBits[] = {0, 85, 170, 255};
  static const BYTE kThreeBits[] = {0, 36, 73, 109, 146, 182, 219, 255};
  switch (bits) {
    case 1: return kOneBit[index & 0x1];
    case 2: return kTwoBits[index & 0x3];
    case 3: return kThreeBits[index & 0x7];
  }
  return 0;
}

BYTE Channel(unsigned i, int bits, int shift) {
  // An unsupported width or a shift beyond the eight index bits makes the channel black.
  if (bits <= 0 || bits > 3 || shift > 7) return 0;
  return Ramp(bits, (i >> shift) & ((1u << bits) - 1));
}

// The system's fixed colours and the entries they take in the 3-3-2 palette.
struct FixedColour {
  std::size_t index;
  BYTE red, green, blue;
};
constexpr FixedColour kFixedColours[] = {
    {3, 128, 0, 0},       {24, 0, 128, 0},       {27, 128, 128, 0},     {64, 0, 0, 128},
    {67, 128, 0, 128},    {88, 0, 128, 128},     {173, 192, 192, 192},  {181, 192, 220, 192},
    {236, 166, 202, 240}, {247, 255, 251, 240},  {164, 160, 160, 164},  {91, 128, 128, 128},
};

}  // namespace

std::vector<PALETTEENTRY> PaletteEntriesFor(const PIXELFORMATDESCRIPTOR& format) {
  if (format.cColorBits == 0 || format.cColorBits > 8) return {};
  std::vector<PALETTEENTRY> entries(std::size_t{1} << format.cColorBits);
  for (unsigned i = 0; i < entries.size(); ++i) {
    // In the 3-3-2 layout, entry 173 (binary 10101101) has the fields 5, 5 and 2, which give 182,
    // 182 and 170.
    entries[i].peRed = Channel(i, format.cRedBits, format.cRedShift);
    entries[i].peGreen = Channel(i, format.cGreenBits, format.cGreenShift);
    entries[i].peBlue = Channel(i, format.cBlueBits, format.cBlueShift);
    entries[i].peFlags = 0;
  }
  const bool threeThreeTwo = format.cColorBits == 8 && format.cRedBits == 3 && format.cRedShift == 0 &&
                             format.cGreenBits == 3 && format.cGreenShift == 3 && format.cBlueBits == 2 &&
                             format.cBlueShift == 6;
  if (threeThreeTwo) {
    // Must follow the ramp loop, which would overwrite these entries; 173 now becomes 192, 192,
    // 192. The 8-bit condition guarantees 256 entries, enough for the highest index, 247.
    for (const FixedColour& c : kFixedColours) entries[c.index] = {c.red, c.green, c.blue, 0};
  }
  return entries;
}
