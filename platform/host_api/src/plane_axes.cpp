#include "host_api/plane_axes.h"

#include <cmath>

namespace {

// Where the arbitrary axis rule takes the world's Y axis in place of its Z axis.
constexpr double kNearZ = 1.0 / 64.0;

void Cross(const double a[3], const double b[3], double out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

// The vector made a unit one; false for a zero or non-finite one.
bool MakeUnit(double v[3]) {
  const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (!std::isfinite(length) || length == 0.0) return false;
  for (int i = 0; i < 3; ++i) v[i] /= length;
  return true;
}

}  // namespace

bool PlaneAxes::IsWorld() const { return x[0] == 1.0 && y[1] == 1.0 && z[2] == 1.0; }

void PlaneAxes::ToWorld(const double in[3], double out[3]) const {
  const double p[3] = {in[0], in[1], in[2]};
  for (int i = 0; i < 3; ++i) out[i] = p[0] * x[i] + p[1] * y[i] + p[2] * z[i];
}

PlaneAxes PlaneAxesOf(const double extrusion[3]) {
  PlaneAxes axes;
  double z[3] = {extrusion[0], extrusion[1], extrusion[2]};
  if (!MakeUnit(z)) return axes;
  const bool nearZ = std::fabs(z[0]) < kNearZ && std::fabs(z[1]) < kNearZ;
  const double worldY[3] = {0.0, 1.0, 0.0};
  const double worldZ[3] = {0.0, 0.0, 1.0};
  double x[3];
  Cross(nearZ ? worldY : worldZ, z, x);
  MakeUnit(x);
  double y[3];
  Cross(z, x, y);
  MakeUnit(y);
  for (int i = 0; i < 3; ++i) {
    axes.x[i] = x[i];
    axes.y[i] = y[i];
    axes.z[i] = z[i];
  }
  return axes;
}
