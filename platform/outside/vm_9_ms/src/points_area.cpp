// getPointsArea: the area a room outline encloses (include/vm_9_ms/vm_9_ms_exports.h).
#include <cmath>

#include "vm_9_ms/vm_9_ms_exports.h"

// The shoelace formula over the closed outline.
extern "C" __attribute__((visibility("default"))) double getPointsArea(const AcGePoint2dArray& points) {
  if (points.size() < 3) return 0.0;
  double twice = 0.0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const AcGePoint2d& a = points[i];
    const AcGePoint2d& b = points[(i + 1) % points.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::fabs(twice) / 2.0;
}
