// The axes of an entity's own plane by the arbitrary axis rule, worked out by hand for the planes the drawings hold:
// the plan, the plan seen from below (a mirrored drawing), planes tilted about the X and the Y axis, one within 1/64
// of the Z axis (which takes the world's Y axis), and extrusions that name no plane.
#include "host_api/plane_axes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct AxesCase {
  const char* what;
  double extrusion[3];
  double x[3];
  double y[3];
};

const double c = std::sqrt(3.0) / 2.0;  // cos 30

const AxesCase kCases[] = {
    {"the plan", {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
    {"the plan, not a unit vector", {0, 0, 5}, {1, 0, 0}, {0, 1, 0}},
    // Within 1/64 of Z: x = Y x z = (1, 0, 0) x (-1) = (-1, 0, 0); y = z x x = (0, 1, 0).
    {"seen from below", {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    // Tilted 30 degrees about X, z = (0, -0.5, c): x = Z x z = (0.5, 0, 0) -> (1, 0, 0); y = z x x = (0, c, 0.5).
    {"tilted about x", {0, -0.5, c}, {1, 0, 0}, {0, c, 0.5}},
    // Tilted 30 degrees about Y, z = (0.5, 0, c): x = Z x z = (0, 0.5, 0) -> (0, 1, 0); y = z x x = (-c, 0, 0.5).
    {"tilted about y", {0.5, 0, c}, {0, 1, 0}, {-c, 0, 0.5}},
    // z = (0.01, 0, 1) / |.|, 0.01 < 1/64: x = Y x z = (z3, 0, -z1) = (1, 0, -0.01) / sqrt(1.0001).
    {"within 1/64 of z", {0.01, 0, 1}, {1 / std::sqrt(1.0001), 0, -0.01 / std::sqrt(1.0001)}, {0, 1, 0}},
    {"no extrusion", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
    {"not a number", {std::numeric_limits<double>::quiet_NaN(), 0, 1}, {1, 0, 0}, {0, 1, 0}},
};

TEST(PlaneAxesTest, TheArbitraryAxisRuleAsWorkedOutByHand) {
  for (const AxesCase& row : kCases) {
    SCOPED_TRACE(row.what);
    const PlaneAxes axes = PlaneAxesOf(row.extrusion);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(axes.x[i], row.x[i], 1e-12) << "x " << i;
      EXPECT_NEAR(axes.y[i], row.y[i], 1e-12) << "y " << i;
    }
    // A point of the plane lies at its coordinates along the axes: (2, 3, 4) at 2 x + 3 y + 4 z.
    const double point[3] = {2, 3, 4};
    double world[3];
    axes.ToWorld(point, world);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(world[i], 2 * axes.x[i] + 3 * axes.y[i] + 4 * axes.z[i], 1e-12);
  }
  EXPECT_TRUE(PlaneAxesOf(kCases[0].extrusion).IsWorld());
  EXPECT_FALSE(PlaneAxesOf(kCases[2].extrusion).IsWorld());
}

}  // namespace
