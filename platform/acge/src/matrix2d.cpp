/*
 * Builds, combines and inverts 3×3 matrices that transform points of the plane. A point counts as
 * the column (x, y, 1), so the translation sits in the third column and the right-hand matrix of a
 * product acts first. The setTo methods replace the whole matrix, and those that take a fixed
 * point go through SetAbout. Products and inverses come from shared templates that allow the
 * output to be one of the inputs.
 */
#include "acge/matrix2d.h"

#include <cmath>
#include <utility>

#include "square_matrix.h"

namespace {

// Sets the linear part of m to the 2×2 block r and the translation so that center stays where it is.
void SetAbout(AcGeMatrix2d& m, const double (&r)[2][2], const AcGePoint2d& center) {
  // Supplies the bottom row, which the loop does not write.
  m.setToIdentity();
  for (int i = 0; i < 2; ++i) {
    m.entry[i][0] = r[i][0];
    m.entry[i][1] = r[i][1];
    // A quarter turn about (1, 0) has r = {{0, -1}, {1, 0}}, so the translation is (1, -1): the
    // centre maps to itself and (2, 0) goes to (1, 1).
    m.entry[i][2] = center[i] - (r[i][0] * center.x + r[i][1] * center.y);
  }
}

}  // namespace

AcGeMatrix2d& AcGeMatrix2d::setToIdentity() { return *this = kIdentity; }

AcGeMatrix2d AcGeMatrix2d::operator*(const AcGeMatrix2d& m) const {
  AcGeMatrix2d r;
  acge_detail::Multiply(entry, m.entry, r.entry);
  return r;
}

// The result applies the old transform first and left after it; postMultBy is the other way round.
AcGeMatrix2d& AcGeMatrix2d::preMultBy(const AcGeMatrix2d& left) {
  acge_detail::Multiply(left.entry, entry, entry);
  return *this;
}

AcGeMatrix2d& AcGeMatrix2d::postMultBy(const AcGeMatrix2d& right) {
  acge_detail::Multiply(entry, right.entry, entry);
  return *this;
}

AcGeMatrix2d& AcGeMatrix2d::setToProduct(const AcGeMatrix2d& a, const AcGeMatrix2d& b) {
  acge_detail::Multiply(a.entry, b.entry, entry);
  return *this;
}

double AcGeMatrix2d::det() const { return acge_detail::Determinant(entry); }

bool AcGeMatrix2d::isSingular(const AcGeTol& tol) const {
  AcGeMatrix2d unused;
  return !inverse(unused, tol.equalVector());
}

bool AcGeMatrix2d::inverse(AcGeMatrix2d& result, double tol) const {
  return acge_detail::InvertSquare(entry, result.entry, tol);
}

AcGeMatrix2d AcGeMatrix2d::inverse() const {
  // When the matrix cannot be inverted the caller gets an unchanged copy with no signal; the
  // overload that returns bool reports the failure.
  AcGeMatrix2d r = *this;
  return r.invert();
}

AcGeMatrix2d& AcGeMatrix2d::invert() {
  // The result is ignored: on failure InvertSquare has written nothing, so entry keeps its old
  // values.
  acge_detail::InvertSquare(entry, entry, AcGeContext::gTol.equalVector());
  return *this;
}

AcGeMatrix2d AcGeMatrix2d::transpose() const {
  AcGeMatrix2d r = *this;
  return r.transposeIt();
}

AcGeMatrix2d& AcGeMatrix2d::transposeIt() {
  for (int i = 0; i < 3; ++i) {
    for (int j = i + 1; j < 3; ++j) std::swap(entry[i][j], entry[j][i]);
  }
  return *this;
}

bool AcGeMatrix2d::isEqualTo(const AcGeMatrix2d& m, const AcGeTol& tol) const {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      // Written as a negated <= so that a NaN entry makes the matrices unequal.
      if (!(std::fabs(entry[i][j] - m.entry[i][j]) <= tol.equalVector())) return false;
    }
  }
  return true;
}

AcGeMatrix2d& AcGeMatrix2d::setToTranslation(const AcGeVector2d& v) {
  setToIdentity();
  entry[0][2] = v.x;
  entry[1][2] = v.y;
  return *this;
}

AcGeMatrix2d& AcGeMatrix2d::setToRotation(double angle, const AcGePoint2d& center) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  const double r[2][2] = {{c, -s}, {s, c}};
  SetAbout(*this, r, center);
  return *this;
}

AcGeMatrix2d& AcGeMatrix2d::setToScaling(double factor, const AcGePoint2d& center) {
  const double r[2][2] = {{factor, 0}, {0, factor}};
  SetAbout(*this, r, center);
  return *this;
}

AcGeMatrix2d& AcGeMatrix2d::setToMirroring(const AcGePoint2d& point) {
  // In the plane this is the same as a half turn: about (3, 4), the point (1, 1) goes to (5, 7).
  const double r[2][2] = {{-1, 0}, {0, -1}};
  SetAbout(*this, r, point);
  return *this;
}
