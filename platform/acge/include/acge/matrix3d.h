// A 4×4 transform of 3-D space for the CAD geometry classes.
//
// entry[row][col], stored row by row (sixteen doubles in that memory order). The matrix acts on column vectors:
// p' = M · (x, y, z, 1), so the translation sits in entry[0..2][3]. The library's matrices are affine: the bottom
// row stays (0, 0, 0, 1) under every setTo* function, and points and vectors ignore it when they are transformed.
//
// Not provided: perspective transforms, scaling by different factors per axis, getters of the coordinate system or
// of the translation, the static factory functions.
#pragma once

#include <cstddef>

#include "acge/point3d.h"
#include "acge/tol.h"
#include "acge/vector3d.h"

class AcGeLine3d;
class AcGePlane;

class AcGeMatrix3d {
 public:
  static const AcGeMatrix3d kIdentity;

  // The identity.
  constexpr AcGeMatrix3d() : entry{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}} {}

  AcGeMatrix3d& setToIdentity();

  // Element access: (row, col) and [row][col].
  double operator()(std::size_t row, std::size_t col) const { return entry[row][col]; }
  double& operator()(std::size_t row, std::size_t col) { return entry[row][col]; }
  const double* operator[](std::size_t row) const { return entry[row]; }
  double* operator[](std::size_t row) { return entry[row]; }

  // Products. As transforms of column vectors, in A · B the matrix B applies first.
  AcGeMatrix3d operator*(const AcGeMatrix3d& m) const;
  AcGeMatrix3d& operator*=(const AcGeMatrix3d& m) { return postMultBy(m); }
  // this := left · this (left applies after this).
  AcGeMatrix3d& preMultBy(const AcGeMatrix3d& left);
  // this := this · right (right applies before this).
  AcGeMatrix3d& postMultBy(const AcGeMatrix3d& right);
  // this := a · b.
  AcGeMatrix3d& setToProduct(const AcGeMatrix3d& a, const AcGeMatrix3d& b);

  double det() const;
  // True when the matrix has no inverse: a pivot of its elimination is not above tol.equalVector() in size.
  bool isSingular(const AcGeTol& tol = AcGeContext::gTol) const;
  // The inverse into result; false (result untouched) when the matrix is singular, a pivot not above tol.
  bool inverse(AcGeMatrix3d& result, double tol) const;
  // The inverse. A singular matrix (by the global tolerance) has none: it is returned unchanged, and invert()
  // leaves it as it is; callers that can meet one test isSingular() first.
  AcGeMatrix3d inverse() const;
  AcGeMatrix3d& invert();
  AcGeMatrix3d transpose() const;
  AcGeMatrix3d& transposeIt();

  // Element by element within tol.equalVector().
  bool isEqualTo(const AcGeMatrix3d& m, const AcGeTol& tol = AcGeContext::gTol) const;
  bool operator==(const AcGeMatrix3d& m) const { return isEqualTo(m); }
  bool operator!=(const AcGeMatrix3d& m) const { return !isEqualTo(m); }

  // The setTo* functions replace the whole matrix.
  AcGeMatrix3d& setToTranslation(const AcGeVector3d& v);
  // Counter-clockwise by angle (radians) about axis (right-hand rule) through center. A zero axis gives the
  // identity.
  AcGeMatrix3d& setToRotation(double angle, const AcGeVector3d& axis,
                              const AcGePoint3d& center = AcGePoint3d::kOrigin);
  // Uniform scaling by factor about center.
  AcGeMatrix3d& setToScaling(double factor, const AcGePoint3d& center = AcGePoint3d::kOrigin);
  // Reflection in a plane; in a point (every point goes to its opposite through it); in a line (a half turn
  // about it).
  AcGeMatrix3d& setToMirroring(const AcGePlane& plane);
  AcGeMatrix3d& setToMirroring(const AcGePoint3d& point);
  AcGeMatrix3d& setToMirroring(const AcGeLine3d& line);
  // The transform that carries the coordinate system (fromOrigin, fromXAxis, fromYAxis, fromZAxis) onto
  // (toOrigin, toXAxis, toYAxis, toZAxis): fromOrigin + a·fromX + b·fromY + c·fromZ goes to
  // toOrigin + a·toX + b·toY + c·toZ. The axes need not be unit length nor at right angles, only independent;
  // from-axes that are not (a flat coordinate system) leave the matrix the identity.
  AcGeMatrix3d& setToAlignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromXAxis,
                                   const AcGeVector3d& fromYAxis, const AcGeVector3d& fromZAxis,
                                   const AcGePoint3d& toOrigin, const AcGeVector3d& toXAxis,
                                   const AcGeVector3d& toYAxis, const AcGeVector3d& toZAxis);

  double entry[4][4];
};

inline constexpr AcGeMatrix3d AcGeMatrix3d::kIdentity{};
