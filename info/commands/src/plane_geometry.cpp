#include "info/plane_geometry.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kReadableFrom = 95.0 * std::numbers::pi / 180.0;
constexpr double kReadableTo = 275.0 * std::numbers::pi / 180.0;

}  // namespace

int IntersectLines(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                   double* x, double* y, double* t) {
  const double d = (x3 - x4) * (y1 - y2) - (y3 - y4) * (x1 - x2);
  if (d == 0.0) return 0;
  const double tt = ((x3 - x4) * (y3 - y1) - (x3 - x1) * (y3 - y4)) / d;
  const double u = ((y3 - y1) * (x1 - x2) - (x3 - x1) * (y1 - y2)) / d;
  if (x != nullptr) *x = x1 + tt * (x1 - x2);
  if (y != nullptr) *y = y1 + tt * (y1 - y2);
  if (tt < -1.0 || tt > 0.0) return 1;
  if (t != nullptr) *t = tt;
  return (u >= -1.0 && u <= 0.0) ? 3 : 2;
}

double Distance2D(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

double AngleOf(const InfoPoint& from, const InfoPoint& to) { return std::atan2(to.y - from.y, to.x - from.x); }

bool NormalizeAngle(double& angle) {
  if (!std::isfinite(angle) || (angle >= 0.0 && angle < kTwoPi)) return true;
  angle = std::fmod(angle, kTwoPi);
  if (angle < 0.0) angle += kTwoPi;
  return false;
}

bool ReadableTextAngle(double& angle) {
  NormalizeAngle(angle);
  if (angle > kReadableFrom && angle <= kReadableTo) {
    angle += std::numbers::pi;
    NormalizeAngle(angle);
    return true;
  }
  return false;
}

void OffsetPerpendicular(InfoPoint& point, double angle, double distance) {
  const double direction = angle + std::numbers::pi / 2.0;
  point.x += distance * std::cos(direction);
  point.y += distance * std::sin(direction);
}

void OffsetLabelPoint(InfoPoint& point, double angle, double height, double width) {
  OffsetPerpendicular(point, angle, width != 0.0 ? width / 2.0 : 0.245 * height);
}
