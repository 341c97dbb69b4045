// Pictures stored as device-independent bitmaps (".bmp" files, icon and cursor frames) decoded into pixels.
#pragma once

#include <cstddef>

#include "bitmap_pixels.h"
#include "resources/image_resource.h"

namespace qor::win::gdi {

// Decodes the bitmap whose header starts at `data` (a 12-byte core header or an information header of 40 bytes
// or more, then masks and colour table; every part is checked against `size` before it is read): 1, 4, 8, 16, 24
// or 32 bits per pixel, uncompressed or with bit fields (the masks after a 40-byte header or inside one of 52 bytes
// or more). `pixelsAt`, when not 0, is where the pixels start from `data` (a file's own offset). An icon frame
// holds twice its height (colour rows, then the AND mask rows); its mask, and for 32-bit frames with alpha the
// pixels of low alpha, give `mask` (1 = background shows). `color` receives 32 bits per pixel, top row first.
// False for data that is cut short, compressed, of another bit count or of no size.
bool DecodeDib(const BYTE* data, std::size_t size, std::size_t pixelsAt, bool iconFrame, PixelBuffer& color,
               PixelBuffer* mask);

// A resource library's bitmap record (a whole ".bmp" file) decoded; false as above.
bool DecodeBitmapImage(const qor::res::ImageResource& image, PixelBuffer& color);

// The frame of an icon or cursor record that best fits the size (0: the standard 32): the exact size with the
// most colours, else the nearest size. Frames the decoder cannot read (PNG, compressed) are passed over; -1 when
// none is left.
int ChooseIconFrame(const qor::res::ImageResource& image, LONG width, LONG height);

}  // namespace qor::win::gdi
