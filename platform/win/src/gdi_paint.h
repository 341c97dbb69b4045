// A device context's pixels, pen and brush as the rasteriser takes them.
#pragma once

#include <optional>

#include "gdi_dc.h"
#include "gdi_raster.h"

namespace qor::win::gdi {

// Null when the device context has no pixels. With `withRop2` false drawing copies (FillRect, PatBlt's pattern).
std::optional<Canvas> CanvasOf(Dc& dc, bool withRop2 = true);
PenPaint PenOf(Dc& dc);
// The brush (a system colour index + 1 allowed) with the device context's background colour and mode.
BrushPaint BrushOf(Dc& dc, HBRUSH brush);

}  // namespace qor::win::gdi
