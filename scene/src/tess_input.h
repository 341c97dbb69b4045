// What the GLU tessellator can be given. A coordinate that is not a number, infinite or huge makes its sweep
// compare and multiply values that order nothing, and it crashes inside the library; drawings never come near the
// limit, and the product of two coordinates within it stays far inside a double.
#pragma once

#include <cmath>

#include "scene/point3d.h"

inline constexpr double kTessCoordinateLimit = 1e15;

inline bool IsTessellable(const Point3D& p) {
  // Written so that a coordinate that is not a number fails too.
  return std::fabs(p.x) <= kTessCoordinateLimit && std::fabs(p.y) <= kTessCoordinateLimit &&
         std::fabs(p.z) <= kTessCoordinateLimit;
}
