// A 3×3 transform of the plane for the CAD geometry classes.
//
// entry[row][col], stored row by row; the matrix acts on column vectors, p' = M · (x, y, 1), with the translation
// in entry[0..1][2]. The setTo* functions keep the bottom row (0, 0, 1), and points and vectors ignore it.
//
// Not provided: reflection in a line, alignment of coordinate systems, scaling by different factors per axis.
#pragma once

#include <cstddef>

#include "acge/point2d.h"
#include "acge/tol.h"
#include "acge/vector2d.h"

class AcGeMatrix2d {
 public:
  static const AcGeMatrix2d kIdentity;

  // The identity.
  constexpr AcGeMatrix2d() : entry{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}} {}

  AcGeMatrix2d& setToIdentity();

  double operator()(std::size_t row, std::size_t col) const { return entry[row][col]; }
  double& operator()(std::size_t row, std::size_t col) { return entry[row][col]; }
  const double* operator[](std::size_t row) const { return entry[row]; }
  double* operator[](std::size_t row) { return entry[row]; }

  // Products, as for AcGeMatrix3d: in A · B the matrix B applies first.
  AcGeMatrix2d operator*(const AcGeMatrix2d& m) const;
  AcGeMatrix2d& operator*=(const AcGeMatrix2d& m) { return postMultBy(m); }
  AcGeMatrix2d& preMultBy(const AcGeMatrix2d& left);
  AcGeMatrix2d& postMultBy(const AcGeMatrix2d& right);
  AcGeMatrix2d& setToProduct(const AcGeMatrix2d& a, const AcGeMatrix2d& b);

  double det() const;
  // As AcGeMatrix3d: singular when a pivot is not above the tolerance; inverse() of a singular matrix returns it
  // unchanged and invert() leaves it as it is.
  bool isSingular(const AcGeTol& tol = AcGeContext::gTol) const;
  bool inverse(AcGeMatrix2d& result, double tol) const;
  AcGeMatrix2d inverse() const;
  AcGeMatrix2d& invert();
  AcGeMatrix2d transpose() const;
  AcGeMatrix2d& transposeIt();

  bool isEqualTo(const AcGeMatrix2d& m, const AcGeTol& tol = AcGeContext::gTol) const;
  bool operator==(const AcGeMatrix2d& m) const { return isEqualTo(m); }
  bool operator!=(const AcGeMatrix2d& m) const { return !isEqualTo(m); }

  AcGeMatrix2d& setToTranslation(const AcGeVector2d& v);
  // Counter-clockwise by angle (radians) about center.
  AcGeMatrix2d& setToRotation(double angle, const AcGePoint2d& center = AcGePoint2d::kOrigin);
  AcGeMatrix2d& setToScaling(double factor, const AcGePoint2d& center = AcGePoint2d::kOrigin);
  // Reflection in a point.
  AcGeMatrix2d& setToMirroring(const AcGePoint2d& point);

  double entry[3][3];
};

inline constexpr AcGeMatrix2d AcGeMatrix2d::kIdentity{};
