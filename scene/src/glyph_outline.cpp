/*
 * Walks the loops of a TrueType outline buffer in one pass. ParseGlyphOutline steps from header to
 * header and hands the bytes behind a polygon header to ReadRecords, which adds the points of its
 * line and spline records to a GLContour. Coordinates stay in 16.16 fixed point until a point is
 * added. A contour joins the result only after its records were read to the end.
 */
#include "glyph_outline.h"

#include <cstdint>
#include <cstring>

#include "win/font.h"

namespace {

constexpr int kSegmentsLog2 = 1;  // each quadratic part becomes 2^1 segments

// The integer part is signed and the fraction counts upward from it: value -1 with fract 0x8000
// gives 0xFFFF8000, which is -0.5.
std::int32_t FixedValue(const FIXED& f) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(f.value)) << 16 | f.fract);
}

struct FixedPoint {
  std::int32_t x;
  std::int32_t y;
};

FixedPoint ToFixed(const POINTFX& p) { return {FixedValue(p.x), FixedValue(p.y)}; }

Point3D ExactPoint(const FixedPoint& p) { return {p.x / 65536.0, p.y / 65536.0, 0.0}; }

// Appends the points at t = 1/2 and t = 1 of the quadratic part a-b-c (16.16 values), stepped by forward
// differences in 1/64 units scaled by 4^k and rounded to whole font units.
void FlattenQuadratic(const FixedPoint& a, const FixedPoint& b, const FixedPoint& c, GLContour& contour) {
  constexpr std::int64_t kScale = std::int64_t{1} << (2 * kSegmentsLog2);
  constexpr std::int64_t kSteps = std::int64_t{1} << kSegmentsLog2;
  std::int64_t value[2];
  std::int64_t first[2];
  std::int64_t second[2];
  const std::int32_t av[2] = {a.x, a.y};
  const std::int32_t bv[2] = {b.x, b.y};
  const std::int32_t cv[2] = {c.x, c.y};
  // With a = 0, b = 128 and c = 0, bend is -256, first 256 and second -512. The steps bring value
  // to 256 and back to 0: 64 sixty-fourths, one unit, at t = 1/2, then c itself.
  for (int axis = 0; axis < 2; ++axis) {
    const std::int64_t a64 = av[axis] >> 10;
    const std::int64_t b64 = bv[axis] >> 10;
    const std::int64_t c64 = cv[axis] >> 10;
    const std::int64_t bend = a64 - 2 * b64 + c64;
    value[axis] = a64 * kScale;
    first[axis] = 2 * kSteps * (b64 - a64) + bend;
    second[axis] = 2 * bend;
  }
  for (std::int64_t step = 0; step < kSteps; ++step) {
    double coords[2];
    for (int axis = 0; axis < 2; ++axis) {
      value[axis] += first[axis];
      first[axis] += second[axis];
      const std::int64_t sixtyFourths = (value[axis] + kScale / 2) >> (2 * kSegmentsLog2);
      coords[axis] = static_cast<double>((sixtyFourths + 3) >> 6);
    }
    contour.AddPoint(Point3D(coords[0], coords[1], 0.0));
  }
}

FixedPoint Midpoint(const FixedPoint& p, const FixedPoint& q) {
  // Summed in 64 bits, since two large coordinates of the same sign would overflow 32.
  return {static_cast<std::int32_t>((static_cast<std::int64_t>(p.x) + q.x) / 2),
          static_cast<std::int32_t>((static_cast<std::int64_t>(p.y) + q.y) / 2)};
}

template <class T>
T ReadAt(const unsigned char* at) {
  T value;
  // Copied bytewise because a record may start at an address not aligned for T.
  std::memcpy(&value, at, sizeof value);
  return value;
}

// Reads the records of one loop (bytes from begin to end, after its header). False when a record overruns.
bool ReadRecords(const unsigned char* at, const unsigned char* end, FixedPoint start, GLContour& contour) {
  FixedPoint last = start;
  constexpr std::size_t kRecordHead = 2 * sizeof(WORD);
  while (at < end) {
    if (static_cast<std::size_t>(end - at) < kRecordHead) return false;
    const WORD type = ReadAt<WORD>(at);
    const WORD count = ReadAt<WORD>(at + sizeof(WORD));
    at += kRecordHead;
    if (static_cast<std::size_t>(end - at) < std::size_t{count} * sizeof(POINTFX)) return false;
    auto point = [&](int i) { return ToFixed(ReadAt<POINTFX>(at + static_cast<std::size_t>(i) * sizeof(POINTFX))); };
    if (type == TT_PRIM_LINE) {
      for (int i = 0; i < count; ++i) {
        last = point(i);
        contour.AddPoint(ExactPoint(last));
      }
    } else if (type == TT_PRIM_QSPLINE) {
      FixedPoint a = last;
      for (int i = 0; i < count;) {
        const FixedPoint b = point(i);
        FixedPoint c;
        // Only the last point of a spline record lies on the curve; between two control points it
        // passes through their midpoint. Points p0, p1, p2 thus give the parts a, p0, mid(p0, p1)
        // and mid(p0, p1), p1, p2.
        if (i + 2 == count) {
          c = point(i + 1);
          i += 2;
        } else if (i + 1 < count) {
          c = Midpoint(b, point(i + 1));
          i += 1;
        } else {
          c = b;  // a lone control point: the part ends on it
          i += 1;
        }
        FlattenQuadratic(a, b, c, contour);
        a = c;
      }
      last = a;
    }
    // Moves on only after the points are read, as point() counts from at. Records of other types
    // are skipped here.
    at += std::size_t{count} * sizeof(POINTFX);
  }
  return true;
}

}  // namespace

GlyphContours ParseGlyphOutline(const unsigned char* buffer, std::size_t size) {
  GlyphContours contours;
  if (buffer == nullptr) return contours;
  std::size_t offset = 0;
  while (size - offset >= sizeof(TTPOLYGONHEADER)) {
    const auto header = ReadAt<TTPOLYGONHEADER>(buffer + offset);
    // The lower bound makes the loop advance; the upper one keeps offset from passing size, so
    // size - offset cannot wrap.
    if (header.cb < sizeof(TTPOLYGONHEADER) || header.cb > size - offset) break;
    if (header.dwType == TT_POLYGON_TYPE) {
      auto contour = std::make_unique<GLContour>();
      const FixedPoint start = ToFixed(header.pfxStart);
      if (!ReadRecords(buffer + offset + sizeof(TTPOLYGONHEADER), buffer + offset + header.cb, start, *contour)) break;
      contour->AddPoint(ExactPoint(start));
      contours.push_back(std::move(contour));
    }
    offset += header.cb;
  }
  return contours;
}
