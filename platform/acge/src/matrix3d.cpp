/*
 * Builds, combines and inverts 4×4 matrices that transform points in space, taken as columns (x,
 * y, z, 1) with the translation in the last column. Rotation, scaling and the mirrorings each work
 * out a 3×3 block and hand it to SetAbout with a point that must stay fixed. Aligning two
 * coordinate systems has separate fixed and target origins, so it fills the matrix itself. Methods
 * without a tolerance parameter that invert take it from the global record.
 */
#include "acge/matrix3d.h"

#include <cmath>

#include "acge/linear_ent3d.h"
#include "acge/plane.h"
#include "square_matrix.h"

namespace {

// Sets the linear part of m to the 3×3 block r and the translation so that center stays where it is.
void SetAbout(AcGeMatrix3d& m, const double (&r)[3][3], const AcGePoint3d& center) {
  // The loop fills only the first three rows; the bottom row (0, 0, 0, 1) has to come from here.
  m.setToIdentity();
  for (int i = 0; i < 3; ++i) {
    double moved = 0.0;
    for (int j = 0; j < 3; ++j) {
      m.entry[i][j] = r[i][j];
      moved += r[i][j] * center[j];
    }
    // The linear part alone would carry center to moved, and the translation makes up the
    // difference.
    m.entry[i][3] = center[i] - moved;
  }
}

}  // namespace

AcGeMatrix3d& AcGeMatrix3d::setToIdentity() { return *this = kIdentity; }

AcGeMatrix3d AcGeMatrix3d::operator*(const AcGeMatrix3d& m) const {
  AcGeMatrix3d r;
  acge_detail::Multiply(entry, m.entry, r.entry);
  return r;
}

AcGeMatrix3d& AcGeMatrix3d::preMultBy(const AcGeMatrix3d& left) {
  // entry is both operand and output, which works because Multiply finishes the product in a local
  // array before writing.
  acge_detail::Multiply(left.entry, entry, entry);
  return *this;
}

AcGeMatrix3d& AcGeMatrix3d::postMultBy(const AcGeMatrix3d& right) {
  acge_detail::Multiply(entry, right.entry, entry);
  return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToProduct(const AcGeMatrix3d& a, const AcGeMatrix3d& b) {
  acge_detail::Multiply(a.entry, b.entry, entry);
  return *this;
}

double AcGeMatrix3d::det() const { return acge_detail::Determinant(entry); }

bool AcGeMatrix3d::isSingular(const AcGeTol& tol) const {
  AcGeMatrix3d unused;
  // Singular means that elimination meets a pivot not above the tolerance, not that the
  // determinant is zero: an even scaling by 1e-11 counts as singular at a tolerance of 1e-10.
  return !inverse(unused, tol.equalVector());
}

bool AcGeMatrix3d::inverse(AcGeMatrix3d& result, double tol) const {
  return acge_detail::InvertSquare(entry, result.entry, tol);
}

AcGeMatrix3d AcGeMatrix3d::inverse() const {
  // A singular matrix comes back as an unchanged copy, so a caller who must know has to use the
  // bool overload or isSingular.
  AcGeMatrix3d r = *this;
  return r.invert();
}

AcGeMatrix3d& AcGeMatrix3d::invert() {
  acge_detail::InvertSquare(entry, entry, AcGeContext::gTol.equalVector());
  return *this;
}

AcGeMatrix3d AcGeMatrix3d::transpose() const {
  AcGeMatrix3d r = *this;
  return r.transposeIt();
}

AcGeMatrix3d& AcGeMatrix3d::transposeIt() {
  for (int i = 0; i < 4; ++i) {
    // Starting at i + 1 swaps each pair once; a full inner loop would swap everything back. On a
    // matrix with a translation this moves it into the bottom row, which point transforms do not
    // read.
    for (int j = i + 1; j < 4; ++j) std::swap(entry[i][j], entry[j][i]);
  }
  return *this;
}

bool AcGeMatrix3d::isEqualTo(const AcGeMatrix3d& m, const AcGeTol& tol) const {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      // The one tolerance covers the translation entries as well as the linear part. A NaN entry
      // fails the test.
      if (!(std::fabs(entry[i][j] - m.entry[i][j]) <= tol.equalVector())) return false;
    }
  }
  return true;
}

AcGeMatrix3d& AcGeMatrix3d::setToTranslation(const AcGeVector3d& v) {
  setToIdentity();
  entry[0][3] = v.x;
  entry[1][3] = v.y;
  entry[2][3] = v.z;
  return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToRotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center) {
  const double len = axis.length();
  // Only an axis of exactly zero length is caught, to avoid the division; a very short one is
  // still scaled to unit length.
  if (len == 0.0) return setToIdentity();
  const AcGeVector3d k = axis / len;
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  const double t = 1.0 - c;
  // Rotation matrix for the unit axis k. With k = Z and a quarter turn, c = 0, s = 1 and t = 1
  // give the rows (0, -1, 0), (1, 0, 0), (0, 0, 1), which take X to Y.
  const double r[3][3] = {
      {c + t * k.x * k.x, t * k.x * k.y - s * k.z, t * k.x * k.z + s * k.y},
      {t * k.y * k.x + s * k.z, c + t * k.y * k.y, t * k.y * k.z - s * k.x},
      {t * k.z * k.x - s * k.y, t * k.z * k.y + s * k.x, c + t * k.z * k.z},
  };
  SetAbout(*this, r, center);
  return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToScaling(double factor, const AcGePoint3d& center) {
  const double r[3][3] = {{factor, 0, 0}, {0, factor, 0}, {0, 0, factor}};
  SetAbout(*this, r, center);
  return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToMirroring(const AcGePlane& plane) {
  const AcGeVector3d& n = plane.normal();
  double r[3][3];
  for (int i = 0; i < 3; ++i) {
    // This is I − 2·n·nᵀ, a reflection only for a unit n. For the plane z = 5 it negates z and
    // SetAbout adds 10, so z = 7 goes to 3.
    for (int j = 0; j < 3; ++j) r[i][j] = (i == j ? 1.0 : 0.0) - 2.0 * n[i] * n[j];
  }
  SetAbout(*this, r, plane.pointOnPlane());
  return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToMirroring(const AcGePoint3d& point) {
  // Unlike in the plane, negating three axes has determinant -1, so it turns a right-handed frame
  // into a left-handed one.
  const double r[3][3] = {{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
  SetAbout(*this, r, point);
  return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToMirroring(const AcGeLine3d& line) {
  const AcGeVector3d u = line.direction();
  double r[3][3];
  for (int i = 0; i < 3; ++i) {
    // This is 2·u·uᵀ − I, a half turn about the line when u is a unit vector: for u = Z it negates
    // x and y and keeps z.
    for (int j = 0; j < 3; ++j) r[i][j] = 2.0 * u[i] * u[j] - (i == j ? 1.0 : 0.0);
  }
  SetAbout(*this, r, line.pointOnLine());
  return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToAlignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromXAxis,
                                               const AcGeVector3d& fromYAxis, const AcGeVector3d& fromZAxis,
                                               const AcGePoint3d& toOrigin, const AcGeVector3d& toXAxis,
                                               const AcGeVector3d& toYAxis, const AcGeVector3d& toZAxis) {
  // With A and B the matrices whose columns are the from-axes and the to-axes:
  // p -> toOrigin + B · A⁻¹ · (p − fromOrigin).
  const AcGeVector3d* from[3] = {&fromXAxis, &fromYAxis, &fromZAxis};
  const AcGeVector3d* to[3] = {&toXAxis, &toYAxis, &toZAxis};
  double a[3][3];
  double b[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      // The axis is the column and the component the row, hence the swapped indices.
      a[i][j] = (*from[j])[i];
      b[i][j] = (*to[j])[i];
    }
  }
  double aInv[3][3];
  // The from-axes need not be perpendicular or of unit length, only independent enough to invert;
  // otherwise the result is the identity. The to-axes are not checked.
  if (!acge_detail::InvertSquare(a, aInv, AcGeContext::gTol.equalVector())) return setToIdentity();
  double r[3][3];
  acge_detail::Multiply(b, aInv, r);
  setToIdentity();
  for (int i = 0; i < 3; ++i) {
    double moved = 0.0;
    for (int j = 0; j < 3; ++j) {
      entry[i][j] = r[i][j];
      moved += r[i][j] * fromOrigin[j];
    }
    // Makes fromOrigin land on toOrigin. With equal axes, (1, 0, 0) to (0, 0, 5) gives the
    // translation (-1, 0, 5).
    entry[i][3] = toOrigin[i] - moved;
  }
  return *this;
}
