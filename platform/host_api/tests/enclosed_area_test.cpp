// The area closed outlines enclose, crossing themselves or not, with straight stretches and arcs, in either turning
// direction and from any starting vertex: each figure worked out by hand beside it.
#include "host_api/enclosed_area.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <vector>

namespace {

using std::numbers::pi;

struct Figure {
  const char* name;
  std::vector<PlanPoint> outline;
  double area;
};

// The outline run backwards: the vertices in reverse order, each bulge moved to the stretch it now begins, negated.
std::vector<PlanPoint> Reversed(const std::vector<PlanPoint>& outline) {
  std::vector<PlanPoint> reversed;
  const std::size_t n = outline.size();
  for (std::size_t k = 0; k < n; ++k) {
    const PlanPoint& p = outline[n - 1 - k];
    const PlanPoint& before = outline[(2 * n - 2 - k) % n];  // begins the stretch that ends at p
    reversed.push_back({p.x, p.y, -before.bulge});
  }
  return reversed;
}

const std::vector<Figure>& Figures() {
  static const std::vector<Figure> figures = {
      // A square of 2: 4.
      {"square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 4.0},
      // The bow-tie (0,0) (2,0) (0,2) (2,2): its stretches (2,0)-(0,2) and (2,2)-(0,0) cross at (1,1); two
      // triangles of base 2 and height 1, 1 each, turning opposite ways: 1 + 1 = 2 (the shoelace formula gives 0).
      {"bow-tie", {{0, 0}, {2, 0}, {0, 2}, {2, 2}}, 2.0},
      // (0,0) (4,0) (0,2) (4,2) crosses at (2,1): two triangles of base 4 and height 1: 2 + 2 = 4.
      {"bow-tie, wide", {{0, 0}, {4, 0}, {0, 2}, {4, 2}}, 4.0},
      // (0,0) (3,0) (0,3) (1,3): the stretch on x + y = 3 and the one on y = 3x cross at (0.75, 2.25). The lower lobe
      // (0,0) (3,0) (0.75,2.25): 3 * 2.25 / 2 = 3.375; the upper lobe (0.75,2.25) (0,3) (1,3): base 1 on y = 3,
      // height 0.75: 0.375. In all 3.75 (the shoelace formula: 3.375 - 0.375 = 3).
      {"bow-tie, uneven lobes", {{0, 0}, {3, 0}, {0, 3}, {1, 3}}, 3.75},
      // The star through every second vertex of a regular pentagon of radius 1 winds twice around its inner
      // pentagon, counted once: the inner pentagon, of radius r = cos(2 pi/5) / cos(pi/5) = 0.381966, has
      // 5/2 r^2 sin(2 pi/5) = 0.346893; each of the five tips is a triangle of base 2 r sin(pi/5) = 0.449028 and
      // height 1 - r cos(pi/5) = 0.690983, 0.155135: 0.346893 + 5 * 0.155135 = 1.122570.
      {"pentagram",
       [] {
         std::vector<PlanPoint> star;
         for (int k = 0; k < 5; ++k) {
           const double angle = pi / 2 + k * 4 * pi / 5;
           star.push_back({std::cos(angle), std::sin(angle)});
         }
         return star;
       }(),
       1.1225699414489632},
      // A curl: the square of 4 (0,0) (4,0) (4,4), then along the top to (2,4), down to (2,1), round the unit square
      // (3,1) (3,2) and left to (1,2), crossing the way down at (2,2), up to (1,4) and on to (0,4). The unit square
      // [2,3] x [1,2] turns the same way as the rest, which is the square of 16 without the notch [1,2] x [2,4]
      // (16 - 2 = 14) and holds it: wound twice, counted once: 14 (the lobes' sum would be 15).
      {"curl", {{0, 0}, {4, 0}, {4, 4}, {2, 4}, {2, 1}, {3, 1}, {3, 2}, {1, 2}, {1, 4}, {0, 4}}, 14.0},
      // Two unit squares touching at the vertex (1,1), the outline through it twice: 1 + 1 = 2.
      {"two squares meeting at a vertex", {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, {0, 1}}, 2.0},
      // A circle of radius 1 of two half circles (bulge 1): pi.
      {"circle of two arcs", {{1, 0, 1}, {-1, 0, 1}}, pi},
      // The half circle of radius 1 from (0,0) clockwise over (1,1) to (2,0) (bulge -1), then a bow-tie below it:
      // (2,0) to (0,-1) to (2,-1) and back to (0,0); the stretches (2,0)-(0,-1) and (2,-1)-(0,0) cross at (1,-0.5).
      // The upper lobe is the half disc, pi/2, with the triangle (0,0) (2,0) (1,-0.5) below its chord, 2 * 0.5 / 2 =
      // 0.5; the lower lobe the triangle (1,-0.5) (0,-1) (2,-1), 0.5: pi/2 + 1.
      {"half disc over a bow-tie", {{0, 0, -1}, {2, 0}, {0, -1}, {2, -1}}, pi / 2 + 1},
      // The half circle of radius 1 from (1,0) counter-clockwise over (0,1) to (-1,0) (bulge 1), straight to (1,2),
      // down to (1,0): the stretch (-1,0)-(1,2) crosses the arc at its top (0,1). One lobe lies between the arc from
      // (0,1) to (-1,0) and its chord, the segment of a quarter circle: (pi/2 - sin(pi/2)) / 2 = pi/4 - 0.5; the
      // other, turning the other way, is the triangle (0,1) (1,2) (1,0) of area 1 less the segment the arc from (1,0)
      // to (0,1) cuts into it, pi/4 - 0.5: 1.5 - pi/4. In all 1 (the signed sum: pi/2 - 2).
      {"stretch across an arc", {{1, 0, 1}, {-1, 0}, {1, 2}}, 1.0},
      // Stretches that run along one another enclose nothing between them. The square of 2 with a spike from (2,1)
      // out to (3,1) and back: 4.
      {"square with a spike out", {{0, 0}, {2, 0}, {2, 1}, {3, 1}, {2, 1}, {2, 2}, {0, 2}}, 4.0},
      // The same spike into the square, to (1,1) and back: 4.
      {"square with a spike in", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {2, 1}, {2, 2}, {0, 2}}, 4.0},
      // The square run round twice winds twice around its points, counted once: 4.
      {"square run round twice", {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}, {2, 0}, {2, 2}, {0, 2}}, 4.0},
      // The rectangle [0,2] x [0,3] clockwise from (2,1), down its right side from (2,3) back to (2,1), then up that
      // side again to (2,2) and clockwise round the rectangle [2,4] x [1,2]: the side from (2,1) to (2,2) is run
      // both ways. 6 + 2 = 8.
      {"two rectangles, a side run both ways",
       {{2, 1}, {2, 0}, {0, 0}, {0, 3}, {2, 3}, {2, 1}, {2, 2}, {4, 2}, {4, 1}},
       8.0},
      // The arc from (0,200) to (0,8.5) of bulge 0.5, then straight up to (0,300) and down to (0,200) again: the
      // straight stretches lie on one another from 200 to 300, and the outline encloses the arc's segment alone. Its
      // angle is 4 atan 0.5, whose sine is 0.96, and sin(angle / 2) = 2 * 0.5 / (1 + 0.5^2) = 0.8: the radius is
      // 191.5 / (2 * 0.8) = 119.6875, the segment r^2 / 2 (angle - 0.96) = 6407.547679.
      {"arc's segment with a spike along its chord",
       {{0, 200, 0.5}, {0, 8.5}, {0, 300}},
       119.6875 * 119.6875 / 2 * (4 * std::atan(0.5) - 0.96)},
      // The half circle of radius 1 from (1,0) counter-clockwise to (-1,0), back clockwise along it to its top
      // (0,1), then straight to (1,0): from (0,1) to (-1,0) the arc is run both ways, and the outline encloses the
      // segment between the arc from (1,0) to (0,1) and its chord: pi/4 - 1/2.
      {"arc run back half way", {{1, 0, 1}, {-1, 0, -std::tan(pi / 8)}, {0, 1}}, pi / 4 - 0.5},
  };
  return figures;
}

// Every figure, from every starting vertex, run backwards, and moved (by whole units, so that its points stay
// exact): the area it winds around.
TEST(EnclosedArea, IsTheSumOfTheLobesWhateverTheStartDirectionAndPlace) {
  for (const Figure& figure : Figures()) {
    SCOPED_TRACE(figure.name);
    for (const PlanPoint shift : {PlanPoint{0, 0}, PlanPoint{8, 0}, PlanPoint{0, -3}, PlanPoint{1024, 4096}}) {
      for (const bool backwards : {false, true}) {
        std::vector<PlanPoint> outline = backwards ? Reversed(figure.outline) : figure.outline;
        for (PlanPoint& point : outline) point = {point.x + shift.x, point.y + shift.y, point.bulge};
        for (std::size_t start = 0; start < outline.size(); ++start) {
          std::vector<PlanPoint> rotated(outline.begin() + static_cast<std::ptrdiff_t>(start), outline.end());
          rotated.insert(rotated.end(), outline.begin(), outline.begin() + static_cast<std::ptrdiff_t>(start));
          EXPECT_NEAR(EnclosedArea(rotated), figure.area, 1e-9 * (1 + figure.area))
              << (backwards ? "backwards, " : "") << "from " << start << ", moved by (" << shift.x << ", "
              << shift.y << ")";
        }
      }
    }
  }
}

// A bow-tie far from the origin and in drawing units: (1000000, 1000000) + the figure times 1000 mm: 2 000 000.
TEST(EnclosedArea, HoldsFarFromTheOrigin) {
  const double o = 1e6;
  EXPECT_NEAR(EnclosedArea({{o, o}, {o + 2000, o}, {o, o + 2000}, {o + 2000, o + 2000}}), 2e6, 1e-3);
}

// What encloses nothing: fewer than three corners, all on one line, a point that is no number.
TEST(EnclosedArea, IsZeroForWhatEnclosesNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<std::vector<PlanPoint>> nothing = {
      {}, {{1, 1}}, {{0, 0}, {1, 1}}, {{0, 0}, {1, 1}, {2, 2}}, {{0, 0}, {2, 0}, {nan, 1}}, {{0, 0}, {0, 0}, {0, 0}}};
  for (const auto& outline : nothing) EXPECT_EQ(EnclosedArea(outline), 0.0);
}

}  // namespace
