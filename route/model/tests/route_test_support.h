// Comparisons shared by the route model tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "acge/point3d.h"
#include "acge/vector3d.h"
#include "scene/point3d.h"

namespace qor::route::test {

// Compares points and vectors within a tolerance, coordinate by coordinate, so a gap of exactly
// eps still passes and a NaN fails. The other overloads convert their arguments and end here,
// which gives them the same rule and message.
inline ::testing::AssertionResult Near(const AcGePoint3d& a, const AcGePoint3d& b, double eps = 1e-6) {
  if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

// Length counts as well as direction: (2, 0, 0) is not near (1, 0, 0).
inline ::testing::AssertionResult Near(const AcGeVector3d& a, const AcGeVector3d& b, double eps = 1e-6) {
  return Near(AcGePoint3d(a.x, a.y, a.z), AcGePoint3d(b.x, b.y, b.z), eps);
}

inline Point3D ToPoint(const AcGePoint3d& p) { return Point3D(p.x, p.y, p.z); }

inline ::testing::AssertionResult Near(const Point3D& a, const Point3D& b, double eps = 1e-6) {
  return Near(AcGePoint3d(a.x, a.y, a.z), AcGePoint3d(b.x, b.y, b.z), eps);
}

}  // namespace qor::route::test
