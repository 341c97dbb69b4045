// Drawing an image with a transparency mask, as icons and image lists do.
#pragma once

#include "gdi_raster.h"

namespace qor::win::gdi {

struct MaskedImage {
  const PixelBuffer* color = nullptr;  // 32 bits per pixel
  const PixelBuffer* mask = nullptr;   // 1 bit per pixel, 1 = background shows; null: opaque
};

enum class MaskedMode {
  Normal,    // opaque pixels in colour, background pixels left alone (or filled with `background`)
  MaskOnly,  // the mask itself: background pixels white, opaque ones black
  ImageOnly  // every pixel in colour
};

// Draws the image scaled (nearest pixel) onto the device rectangle.
void DrawMasked(const Canvas& canvas, const MaskedImage& image, const RECT& device, MaskedMode mode,
                COLORREF background = 0xFFFFFFFF, int blendPercent = 0, COLORREF blendColor = 0);

}  // namespace qor::win::gdi
