// GetGlyphOutline's metrics and native (quadratic TrueType) outline buffer.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstring>
#include <vector>

#include "font_engine.h"
#include "win/codepage.h"

namespace qor::win::font {

namespace {

// Answers glyph outline queries by loading a glyph, applying the caller's matrix, measuring the
// box and writing the contours as polygon records. GlyphOutline drives this: it splits the
// FreeType outline into point lists, and WriteContour turns each list into a header and curve
// records in a Writer. The whole buffer is built before its size is compared with the caller's, so
// a size query and a real fetch follow the same path. FreeType works in 1/64 pixels and the
// records in 16.16, and the small converters here bridge the two.
FT_Fixed FromFixed(const FIXED& f) {
  // The fraction is unsigned and adds upward, so -1.5 is held as value -2 and fract 0x8000:
  // -131072 + 32768 = -98304.
  return static_cast<FT_Fixed>((static_cast<std::int32_t>(f.value) * 65536) + f.fract);
}

bool IsIdentity(const MAT2& m) {
  return FromFixed(m.eM11) == 0x10000 && FromFixed(m.eM12) == 0 && FromFixed(m.eM21) == 0 &&
         FromFixed(m.eM22) == 0x10000;
}

// 26.6 pixels to 16.16.
FIXED ToFixed(FT_Pos v) {
  // 65536 / 64 = 1024. A position of 96 (1.5 pixels) becomes 0x18000, split into value 1 and fract
  // 0x8000.
  std::int32_t fixed = static_cast<std::int32_t>(v * 1024);
  FIXED f;
  f.fract = static_cast<WORD>(fixed & 0xFFFF);
  f.value = static_cast<SHORT>(fixed >> 16);
  return f;
}

// An outline point in 1/64 pixels; `on` tells a point on the curve from a control point.
struct Point {
  FT_Pos x;
  FT_Pos y;
  bool on;
};

// Appends little-endian values as the structures lay them out.
class Writer {
 public:
  size_t size() const { return bytes_.size(); }
  void Word(WORD v) { Put(&v, sizeof v); }
  void Dword(DWORD v) { Put(&v, sizeof v); }
  void PointFx(const Point& p) {
    POINTFX fx{ToFixed(p.x), ToFixed(p.y)};
    Put(&fx, sizeof fx);
  }
  // Overwrites bytes already written, for counts known only after what follows them. The offset
  // comes from size() taken before the field was appended.
  void PatchDword(size_t at, DWORD v) { std::memcpy(bytes_.data() + at, &v, sizeof v); }
  void PatchWord(size_t at, WORD v) { std::memcpy(bytes_.data() + at, &v, sizeof v); }
  const std::vector<BYTE>& bytes() const { return bytes_; }

 private:
  void Put(const void* p, size_t n) {
    const BYTE* b = static_cast<const BYTE*>(p);
    bytes_.insert(bytes_.end(), b, b + n);
  }
  std::vector<BYTE> bytes_;
};

// One contour as a polygon header and its line and quadratic records. The contour starts at an on-curve point
// (the first one, or the midpoint of the last and first points when every point is a control point).
void WriteContour(Writer& out, const std::vector<Point>& points) {
  // The same closed contour, rotated so that it begins on the curve. The list must not be empty.
  std::vector<Point> seq;
  size_t firstOn = points.size();
  for (size_t i = 0; i < points.size(); ++i) {
    if (points[i].on) {
      firstOn = i;
      break;
    }
  }
  if (firstOn == points.size()) {
    const Point& a = points.back();
    const Point& b = points.front();
    // Between two neighbouring control points TrueType implies an on-curve point halfway, so this
    // start leaves the shape unchanged.
    seq.push_back(Point{(a.x + b.x) / 2, (a.y + b.y) / 2, true});
    seq.insert(seq.end(), points.begin(), points.end());
  } else {
    seq.insert(seq.end(), points.begin() + static_cast<ptrdiff_t>(firstOn), points.end());
    seq.insert(seq.end(), points.begin(), points.begin() + static_cast<ptrdiff_t>(firstOn));
  }

  size_t headerAt = out.size();
  out.Dword(0);  // cb, patched below
  out.Dword(TT_POLYGON_TYPE);
  out.PointFx(seq[0]);
  size_t i = 1;
  // Each pass writes one record for a run of points of the same kind; seq[0] is already in the
  // header. For S, A, B on the curve, then control point C and on-curve D, a line record holds A
  // and B and a spline record holds C and D. A straight side back to the start is not written, as
  // the format closes polygons by itself.
  while (i < seq.size()) {
    bool on = seq[i].on;
    size_t recordAt = out.size();
    out.Word(on ? TT_PRIM_LINE : TT_PRIM_QSPLINE);
    out.Word(0);  // cpfx, patched below
    WORD count = 0;
    do {
      out.PointFx(seq[i]);
      ++count;
      ++i;
    } while (i < seq.size() && seq[i].on == on);
    if (!on) {
      // A curve ends on the next on-curve point, or on the start point when the contour closes with it.
      out.PointFx(i < seq.size() ? seq[i] : seq[0]);
      ++count;
      // The end point belongs to this curve, so it is skipped here and does not open the next
      // record.
      if (i < seq.size()) ++i;
    }
    // The count follows the two-byte record type, hence the offset of 2.
    out.PatchWord(recordAt + 2, count);
  }
  // The size covers the header as well as the records, which lets a reader step from one polygon
  // to the next.
  out.PatchDword(headerAt, static_cast<DWORD>(out.size() - headerAt));
}

}  // namespace

DWORD RealFont::GlyphOutline(UINT character, UINT format, GLYPHMETRICS* metrics, DWORD size, void* buffer,
                             const MAT2& transform) {
  // The two modifier flags may accompany either format, so they are removed before the comparison.
  UINT kind = format & ~(GGO_GLYPH_INDEX | GGO_UNHINTED);
  if (kind != GGO_METRICS && kind != GGO_NATIVE) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return GDI_ERROR;
  }
  unsigned glyph = 0;
  if ((format & GGO_GLYPH_INDEX) != 0) {
    glyph = character;
  } else if (character <= 0xFF) {
    glyph = GlyphIndex(static_cast<unsigned char>(character));
  } else {
    SetLastError(ERROR_INVALID_PARAMETER);
    return GDI_ERROR;
  }
  FT_Int32 flags = FT_LOAD_NO_BITMAP | ((format & GGO_UNHINTED) != 0 ? FT_LOAD_NO_HINTING : FT_LOAD_DEFAULT);
  if (FT_Load_Glyph(face_, glyph, flags) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return GDI_ERROR;
  }
  FT_Outline& outline = face_->glyph->outline;
  FT_Vector advance{face_->glyph->advance.x, 0};
  if (!IsIdentity(transform)) {
    FT_Matrix m;
    m.xx = FromFixed(transform.eM11);
    // FreeType computes x' = xx * x + xy * y, so eM21, which carries y into x, goes into xy, and
    // eM12 into yx.
    m.xy = FromFixed(transform.eM21);
    m.yx = FromFixed(transform.eM12);
    m.yy = FromFixed(transform.eM22);
    FT_Outline_Transform(&outline, &m);
    FT_Vector_Transform(&advance, &m);
  }

  GLYPHMETRICS gm{};
  if (outline.n_contours > 0) {
    FT_BBox box;
    FT_Outline_Get_CBox(&outline, &box);
    LONG left = static_cast<LONG>(box.xMin >> 6);
    LONG bottom = static_cast<LONG>(box.yMin >> 6);
    LONG right = static_cast<LONG>((box.xMax + 63) >> 6);
    LONG top = static_cast<LONG>((box.yMax + 63) >> 6);
    gm.gmBlackBoxX = static_cast<UINT>(std::max<LONG>(1, right - left));
    gm.gmBlackBoxY = static_cast<UINT>(std::max<LONG>(1, top - bottom));
    gm.gmptGlyphOrigin = POINT{left, top};
  } else {
    // A blank glyph such as a space reports a 1 by 1 box at the origin, but keeps its advance.
    gm.gmBlackBoxX = 1;
    gm.gmBlackBoxY = 1;
    gm.gmptGlyphOrigin = POINT{0, 0};
  }
  gm.gmCellIncX = static_cast<SHORT>((advance.x + 32) >> 6);
  // FreeType counts y upward and the cell increment counts it downward.
  gm.gmCellIncY = static_cast<SHORT>(-((advance.y + 32) >> 6));
  *metrics = gm;
  if (kind == GGO_METRICS) return 1;

  Writer out;
  short start = 0;
  for (short c = 0; c < outline.n_contours; ++c) {
    // FreeType stores the index of each contour's last point: ends of 3 and 7 mean points 0 to 3
    // and 4 to 7.
    short end = outline.contours[c];
    std::vector<Point> points;
    for (short p = start; p <= end; ++p) {
      points.push_back(Point{outline.points[p].x, outline.points[p].y, FT_CURVE_TAG(outline.tags[p]) == FT_CURVE_TAG_ON});
    }
    start = static_cast<short>(end + 1);
    if (points.size() < 2) continue;  // a lone point encloses nothing
    WriteContour(out, points);
  }
  DWORD needed = static_cast<DWORD>(out.size());
  // A size query. The metrics have been filled in by now, and a blank glyph needs 0 bytes.
  if (buffer == nullptr || size == 0) return needed;
  if (size < needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return GDI_ERROR;
  }
  if (needed > 0) std::memcpy(buffer, out.bytes().data(), needed);
  return needed;
}

}  // namespace qor::win::font
