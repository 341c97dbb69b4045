// Turning a GGO_NATIVE outline buffer into contour loops in font units: line points exactly, quadratic parts
// flattened into two segments each in whole font units, every loop closed by its start point again.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "scene/gl_contour.h"

using GlyphContours = std::vector<std::unique_ptr<GLContour>>;

// Reads as much of the buffer as is well formed: a header or record that claims more bytes than are left ends the
// reading (the loops read before it are kept; the broken one is dropped).
GlyphContours ParseGlyphOutline(const unsigned char* buffer, std::size_t size);
