// Drawing into pixels: points, lines, filled rectangles, polygons and ellipses, clipped to a device rectangle.
#pragma once

#include <vector>

#include "bitmap_pixels.h"
#include "win/gdi.h"

namespace qor::win::gdi {

// The binary raster operations of pens and brushes, and the ternary operations of the blits, on colours.
COLORREF Rop2(int rop2, COLORREF pen, COLORREF dest);
COLORREF Rop3(DWORD rop, COLORREF pattern, COLORREF source, COLORREF dest);
bool RopUsesSource(DWORD rop);
bool RopUsesPattern(DWORD rop);

struct Canvas {
  PixelBuffer* pixels = nullptr;
  RECT clip{};  // device coordinates, within the pixels
  int rop2 = R2_COPYPEN;

  bool Inside(LONG x, LONG y) const { return x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom; }
  // Through the binary raster operation.
  void Plot(LONG x, LONG y, COLORREF color) const;
  // Mixes the colour over the pixel by coverage (0..255).
  void Blend(LONG x, LONG y, COLORREF color, int coverage) const;
};

struct BrushPaint {
  bool none = true;
  COLORREF color = 0;
  int hatch = -1;  // -1 solid, else HS_*
  COLORREF background = RGB(255, 255, 255);
  bool opaque = true;  // whether a hatch's background pixels are drawn
  // The brush's colour at a device point (patterns are aligned to the device origin); false where nothing is drawn.
  bool At(LONG x, LONG y, COLORREF& color) const;
};

struct PenPaint {
  bool none = true;
  int style = PS_SOLID;
  int width = 1;
  COLORREF color = 0;
  COLORREF background = RGB(255, 255, 255);
  bool opaque = true;  // whether a styled pen's gaps are drawn in the background colour
};

// Draws connected segments, keeping a styled pen's pattern running from one segment to the next.
class LinePainter {
 public:
  LinePainter(const Canvas& canvas, const PenPaint& pen) : canvas_(canvas), pen_(pen) {}
  // From `from` up to, but not including, `to` (a wide pen covers both ends).
  void Segment(POINT from, POINT to);

 private:
  void Dot(LONG x, LONG y);
  const Canvas& canvas_;
  const PenPaint& pen_;
  int phase_ = 0;
};

// [left, right) x [top, bottom), device coordinates.
void FillRectangle(const Canvas& canvas, const RECT& rect, const BrushPaint& brush);
// Pixel centres inside the polygon by the fill mode (ALTERNATE or WINDING).
void FillPolygon(const Canvas& canvas, const std::vector<POINT>& points, int fillMode, const BrushPaint& brush);
// The ellipse inscribed in the box [left, right) x [top, bottom): interior with the brush, border with the pen.
void DrawEllipse(const Canvas& canvas, const RECT& box, const PenPaint& pen, const BrushPaint& brush);

}  // namespace qor::win::gdi
