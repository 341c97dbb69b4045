// Helpers shared by the geometry tests: coordinate-wise comparisons that print both sides, and a fixture that
// restores the global tolerance.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "acge/acge.h"

inline ::testing::AssertionResult Near(const AcGePoint3d& a, const AcGePoint3d& b, double eps = 1e-9) {
  if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

inline ::testing::AssertionResult Near(const AcGeVector3d& a, const AcGeVector3d& b, double eps = 1e-9) {
  return Near(AcGePoint3d(a.x, a.y, a.z), AcGePoint3d(b.x, b.y, b.z), eps);
}

inline ::testing::AssertionResult Near(const AcGePoint2d& a, const AcGePoint2d& b, double eps = 1e-9) {
  return Near(AcGePoint3d(a.x, a.y, 0), AcGePoint3d(b.x, b.y, 0), eps);
}

// Tests that change the global tolerance leave it as they found it.
class GlobalTolerance : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = AcGeContext::gTol; }
  void TearDown() override { AcGeContext::gTol = saved_; }

 private:
  AcGeTol saved_;
};
