/*
 * Draws rectangles, polygons, ellipses and lines into a pixel buffer and works out the raster
 * operations that combine colours. The fills walk over pixels, ask BrushPaint::At for a colour and
 * hand it to Canvas::Plot, which drops points outside the canvas and applies the binary raster
 * operation. Lines go through a LinePainter, whose dash position runs on from one segment to the
 * next. The solid copying fill writes whole spans without Plot, so it has to clip for itself. No
 * lock is taken here.
 */
#include "gdi_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qor::win::gdi {

namespace {

// Applies a truth table (bit i for operand bits p, s, d where i = p << 2 | s << 1 | d) to whole colour values.
DWORD Ternary(unsigned table, DWORD p, DWORD s, DWORD d) {
  DWORD out = 0;
  for (unsigned i = 0; i < 8; ++i) {
    if ((table & (1u << i)) == 0) continue;
    // Each set table bit adds the places where p, s and d match its index. Table 0x66 has bits 1,
    // 2, 5 and 6 set, where s and d differ, so the result is s XOR d.
    DWORD term = ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    out |= term;
  }
  // The complements set the top byte, which is no part of the colour.
  return out & 0x00FFFFFF;
}

}  // namespace

COLORREF Rop2(int rop2, COLORREF pen, COLORREF dest) {
  if (rop2 == R2_COPYPEN) return pen;
  // Code - 1 is a truth table over (pen, dest) with bit index pen << 1 | dest.
  unsigned t = static_cast<unsigned>(rop2 - 1) & 0xF;
  DWORD out = 0;
  for (unsigned i = 0; i < 4; ++i) {
    if ((t & (1u << i)) == 0) continue;
    // For R2_XORPEN, code 7, the table is 6: bit 1 adds ~pen & dest and bit 2 adds pen & ~dest,
    // which together are the XOR.
    out |= ((i & 2) ? pen : ~pen) & ((i & 1) ? dest : ~dest);
  }
  return out & 0x00FFFFFF;
}

COLORREF Rop3(DWORD rop, COLORREF pattern, COLORREF source, COLORREF dest) {
  // The table is the third byte of the code: SRCCOPY (0x00CC0020) gives 0xCC and PATCOPY
  // (0x00F00021) gives 0xF0, the two answered at once below.
  unsigned table = (rop >> 16) & 0xFF;
  if (table == 0xCC) return source;
  if (table == 0xF0) return pattern;
  return Ternary(table, pattern, source, dest);
}

// Compares table entries that differ only in the source bit, i and i + 2; the mask 0x33 keeps
// those with that bit clear. If no pair differs, the source has no effect: 0xF0 gives 0, 0xCC
// gives 0x33.
bool RopUsesSource(DWORD rop) { return ((((rop >> 16) >> 2) ^ (rop >> 16)) & 0x33) != 0; }
// The same test for the pattern bit, comparing entries i and i + 4.
bool RopUsesPattern(DWORD rop) { return ((((rop >> 16) >> 4) ^ (rop >> 16)) & 0x0F) != 0; }

void Canvas::Plot(LONG x, LONG y, COLORREF color) const {
  if (!Inside(x, y)) return;
  if (rop2 == R2_COPYPEN) {
    pixels->Set(x, y, color);
  } else if (rop2 != R2_NOP) {
    // Other operations need the pixel's present colour, so plotting a point twice can differ from
    // plotting it once.
    pixels->Set(x, y, Rop2(rop2, color, pixels->Get(x, y)));
  }
}

// Mixes by coverage from 0 to 255 and takes no notice of `rop2`.
void Canvas::Blend(LONG x, LONG y, COLORREF color, int coverage) const {
  if (!Inside(x, y) || coverage <= 0) return;
  // One bit per pixel can't hold a mixture, so such a pixel is set from half coverage up and
  // otherwise left alone.
  if (coverage >= 255 || pixels->bitsPerPixel() == 1) {
    if (coverage >= 128) pixels->Set(x, y, color);
    return;
  }
  COLORREF d = pixels->Get(x, y);
  // Adding 127 rounds to the nearest value: 200 over 100 at coverage 64 is 32027 / 255, which
  // gives 125.
  auto mix = [coverage](int c, int b) { return static_cast<BYTE>((c * coverage + b * (255 - coverage) + 127) / 255); };
  pixels->Set(x, y, RGB(mix(GetRValue(color), GetRValue(d)), mix(GetGValue(color), GetGValue(d)),
                        mix(GetBValue(color), GetBValue(d))));
}

// Returns false where the brush leaves the pixel untouched; `out` is then not set.
bool BrushPaint::At(LONG x, LONG y, COLORREF& out) const {
  if (none) return false;
  if (hatch < 0) {
    out = color;
    return true;
  }
  // The hatch repeats every 8 pixels from the origin of the coordinates, not from the shape, so
  // neighbouring fills line up. The masking also works for negative coordinates: -1 gives 7.
  int px = static_cast<int>(x & 7);
  int py = static_cast<int>(y & 7);
  bool h = py == 0;
  bool v = px == 0;
  bool f = ((px - py) & 7) == 0;
  bool b = ((px + py) & 7) == 7;
  bool on = false;
  switch (hatch) {
    case HS_HORIZONTAL:
      on = h;
      break;
    case HS_VERTICAL:
      on = v;
      break;
    case HS_FDIAGONAL:
      on = f;
      break;
    case HS_BDIAGONAL:
      on = b;
      break;
    case HS_CROSS:
      on = h || v;
      break;
    default:
      on = f || b;
      break;
  }
  if (on) {
    out = color;
    return true;
  }
  if (!opaque) return false;
  out = background;
  return true;
}

void LinePainter::Dot(LONG x, LONG y) {
  if (pen_.width <= 1) {
    static const int kDash[] = {18, 6};
    static const int kDot[] = {3, 3};
    static const int kDashDot[] = {9, 6, 3, 6};
    static const int kDashDotDot[] = {9, 3, 3, 3, 3, 3};
    const int* pattern = nullptr;
    int parts = 0;
    switch (pen_.style) {
      case PS_DASH:
        pattern = kDash;
        parts = 2;
        break;
      case PS_DOT:
        pattern = kDot;
        parts = 2;
        break;
      case PS_DASHDOT:
        pattern = kDashDot;
        parts = 4;
        break;
      case PS_DASHDOTDOT:
        pattern = kDashDotDot;
        parts = 6;
        break;
      default:
        break;
    }
    bool on = true;
    if (pattern != nullptr) {
      int period = 0;
      for (int i = 0; i < parts; ++i) period += pattern[i];
      // Pattern entries are lengths in pixels, drawn and skipped in turn. With the dash pattern,
      // phase 20 passes the 18 drawn pixels and lands 2 into the gap, so `i` is 1 and the dot is
      // off.
      int at = phase_ % period;
      int i = 0;
      while (at >= pattern[i]) at -= pattern[i++];
      on = (i % 2) == 0;
      ++phase_;
    }
    if (on) {
      canvas_.Plot(x, y, pen_.color);
    } else if (pen_.opaque) {
      canvas_.Plot(x, y, pen_.background);
    }
    return;
  }
  // A round dot of the pen's width.
  double r = pen_.width / 2.0;
  // An even width has its centre between pixels. Width 2 then covers offsets -1 and 0 each way, a
  // 2 by 2 block, while width 3 covers -1 to 1.
  double c = pen_.width % 2 == 0 ? 0.5 : 0.0;
  LONG reach = pen_.width;
  for (LONG dy = -reach; dy <= reach; ++dy) {
    for (LONG dx = -reach; dx <= reach; ++dx) {
      if ((dx + c) * (dx + c) + (dy + c) * (dy + c) <= r * r) canvas_.Plot(x + dx, y + dy, pen_.color);
    }
  }
}

// Steps from pixel to pixel with an integer error term. A thin line leaves out its last point, so
// (0,0) to (3,0) plots x 0, 1 and 2, and joined segments don't plot the joint twice.
void LinePainter::Segment(POINT from, POINT to) {
  if (pen_.none) return;
  LONG x = from.x;
  LONG y = from.y;
  LONG dx = std::labs(to.x - from.x);
  LONG dy = -std::labs(to.y - from.y);
  LONG sx = from.x < to.x ? 1 : -1;
  LONG sy = from.y < to.y ? 1 : -1;
  LONG err = dx + dy;
  while (x != to.x || y != to.y) {
    Dot(x, y);
    LONG e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  // A wide pen does cover its end point, so a segment of no length still leaves one dot;
  // DrawEllipse relies on this.
  if (pen_.width > 1) Dot(to.x, to.y);
}

void FillRectangle(const Canvas& canvas, const RECT& rect, const BrushPaint& brush) {
  if (brush.none) return;
  // Cut to the clip here, since the span path below doesn't pass through Plot.
  RECT r{std::max(rect.left, canvas.clip.left), std::max(rect.top, canvas.clip.top),
         std::min(rect.right, canvas.clip.right), std::min(rect.bottom, canvas.clip.bottom)};
  // A solid brush copied over the pixels (every window's background) sets each row's span at once.
  if (brush.hatch < 0 && canvas.rop2 == R2_COPYPEN) {
    for (LONG y = r.top; y < r.bottom; ++y) canvas.pixels->SetSpan(y, r.left, r.right, brush.color);
    return;
  }
  for (LONG y = r.top; y < r.bottom; ++y) {
    for (LONG x = r.left; x < r.right; ++x) {
      COLORREF c;
      if (brush.At(x, y, c)) canvas.Plot(x, y, c);
    }
  }
}

void FillPolygon(const Canvas& canvas, const std::vector<POINT>& points, int fillMode, const BrushPaint& brush) {
  if (brush.none || points.size() < 3) return;
  LONG minY = points[0].y;
  LONG maxY = points[0].y;
  for (const POINT& p : points) {
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  minY = std::max(minY, canvas.clip.top);
  maxY = std::min(maxY, canvas.clip.bottom);
  struct Crossing {
    double x;
    int dir;
  };
  std::vector<Crossing> crossings;
  for (LONG y = minY; y < maxY; ++y) {
    // Sampling at the row's centre means yc never equals a whole vertex y. Level edges are
    // therefore never crossed, and the division below can't be by zero.
    double yc = y + 0.5;
    crossings.clear();
    for (size_t i = 0; i < points.size(); ++i) {
      const POINT& a = points[i];
      const POINT& b = points[(i + 1) % points.size()];
      if ((a.y <= yc && yc < b.y) || (b.y <= yc && yc < a.y)) {
        double x = a.x + (yc - a.y) * static_cast<double>(b.x - a.x) / static_cast<double>(b.y - a.y);
        crossings.push_back(Crossing{x, b.y > a.y ? 1 : -1});
      }
    }
    std::sort(crossings.begin(), crossings.end(), [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
    int winding = 0;
    for (size_t i = 0; i + 1 < crossings.size(); ++i) {
      winding += crossings[i].dir;
      // Winding fills wherever the summed edge directions aren't zero; the other mode fills every
      // second gap between crossings.
      bool inside = fillMode == WINDING ? winding != 0 : (i % 2) == 0;
      if (!inside) continue;
      // A pixel is filled when its centre lies from the left crossing up to, but not including,
      // the right one: crossings 2.0 and 5.0 fill 2, 3 and 4. Shapes that share an edge thus don't
      // overlap.
      LONG x0 = static_cast<LONG>(std::ceil(crossings[i].x - 0.5));
      LONG x1 = static_cast<LONG>(std::ceil(crossings[i + 1].x - 0.5));
      for (LONG x = std::max(x0, canvas.clip.left); x < std::min(x1, canvas.clip.right); ++x) {
        COLORREF c;
        if (brush.At(x, y, c)) canvas.Plot(x, y, c);
      }
    }
  }
}

void DrawEllipse(const Canvas& canvas, const RECT& box, const PenPaint& pen, const BrushPaint& brush) {
  LONG w = box.right - box.left;
  LONG h = box.bottom - box.top;
  if (w <= 0 || h <= 0) return;
  double cx = (box.left + box.right) / 2.0;
  double cy = (box.top + box.bottom) / 2.0;
  double a = w / 2.0;
  double b = h / 2.0;
  // The span of pixel centres inside the ellipse on each row.
  std::vector<std::pair<LONG, LONG>> spans(static_cast<size_t>(h));
  for (LONG row = 0; row < h; ++row) {
    double t = (box.top + row + 0.5 - cy) / b;
    double dx = t * t < 1 ? a * std::sqrt(1 - t * t) : 0;
    // Both ends are inclusive. In a 4 by 4 box at the origin, row 0 gets columns 1 to 2 and row 1
    // gets 0 to 3.
    spans[static_cast<size_t>(row)] = {static_cast<LONG>(std::ceil(cx - dx - 0.5)),
                                       static_cast<LONG>(std::floor(cx + dx - 0.5))};
  }
  auto inRow = [&](LONG row, LONG x) {
    // Rows beyond the box count as outside, which makes the whole top and bottom rows part of the
    // border.
    if (row < 0 || row >= h) return false;
    const auto& s = spans[static_cast<size_t>(row)];
    return x >= s.first && x <= s.second;
  };
  LinePainter border(canvas, pen);
  for (LONG row = 0; row < h; ++row) {
    const auto& s = spans[static_cast<size_t>(row)];
    LONG y = box.top + row;
    for (LONG x = s.first; x <= s.second; ++x) {
      // A pixel is border when it ends its span or has no ellipse pixel above or below it. Without
      // a pen nothing is border, and the brush fills the full span.
      bool edge = pen.none ? false : (x == s.first || x == s.second || !inRow(row - 1, x) || !inRow(row + 1, x));
      if (edge) {
        if (pen.width > 1) {
          // A segment of no length stamps one round dot of the pen's width.
          border.Segment(POINT{x, y}, POINT{x, y});
        } else {
          canvas.Plot(x, y, pen.color);
        }
      } else {
        COLORREF c;
        if (brush.At(x, y, c)) canvas.Plot(x, y, c);
      }
    }
  }
}

}  // namespace qor::win::gdi
