/*
 * Finds nearest points and crossings for a straight entity in space, held as a start point and a
 * vector. A parameter t names the point origin_ + t·vector_; the queries work out t, pass it
 * through clampParam and turn it back into a point with pointAt. The same code therefore serves
 * endless lines and segments, told apart by bounded_. The set methods keep the vector at its given
 * length, because that length is the unit of t.
 */
#include "acge/linear_ent3d.h"

#include <algorithm>

AcGeVector3d AcGeLinearEnt3d::direction() const { return vector_.normal(); }

// On a bounded entity t = 0 is the start and t = 1 the far end, so 1.5 becomes 1.
double AcGeLinearEnt3d::clampParam(double t) const { return bounded_ ? std::clamp(t, 0.0, 1.0) : t; }

AcGePoint3d AcGeLinearEnt3d::closestPointTo(const AcGePoint3d& p, const AcGeTol&) const {
  const double vv = vector_.lengthSqrd();
  if (vv == 0.0) return origin_;
  // Dividing by the squared length gives t in units of vector_: from the origin along (10, 0, 0),
  // the point (3, 4, 0) gives 30 / 100 = 0.3, that is (3, 0, 0).
  return pointAt(clampParam((p - origin_).dotProduct(vector_) / vv));
}

double AcGeLinearEnt3d::distanceTo(const AcGePoint3d& p, const AcGeTol& tol) const {
  return p.distanceTo(closestPointTo(p, tol));
}

AcGePoint3d AcGeLinearEnt3d::projClosestPointTo(const AcGePoint3d& p, const AcGeVector3d& projectDirection,
                                                const AcGeTol& tol) const {
  // Seen along a parallel direction the entity shrinks to one point, which leaves no parameter to
  // solve for.
  if (projectDirection.isZeroLength(tol) || vector_.isParallelTo(projectDirection, tol)) {
    return closestPointTo(p, tol);
  }
  // Drop the components along the projection direction and solve the nearest point in the plane across it; the
  // parameter found there names the point of the entity itself.
  const AcGeVector3d v = vector_.orthoProject(projectDirection);
  const AcGeVector3d w = (p - origin_).orthoProject(projectDirection);
  const double vv = v.lengthSqrd();
  if (vv == 0.0) return closestPointTo(p, tol);
  // For an unbounded entity through the origin along (1, 0, 1), seen along Z, the point (2, 0, 0)
  // gives t = 2 and so (2, 0, 2); the plain nearest point would be (1, 0, 1).
  return pointAt(clampParam(w.dotProduct(v) / vv));
}

bool AcGeLinearEnt3d::intersectWith(const AcGeLinearEnt3d& other, AcGePoint3d& intPnt, const AcGeTol& tol) const {
  const AcGeVector3d& u = vector_;
  const AcGeVector3d& v = other.vector_;
  // Parallel entities are refused even when they overlap, as they have no single common point.
  if (u.isZeroLength(tol) || v.isZeroLength(tol) || u.isParallelTo(v, tol)) return false;

  // Nearest points of the two carrying lines: origin_ + s·u and other.origin_ + t·v.
  const AcGeVector3d w = origin_ - other.origin_;
  const double a = u.dotProduct(u);
  const double b = u.dotProduct(v);
  const double c = v.dotProduct(v);
  const double d = u.dotProduct(w);
  const double e = v.dotProduct(w);
  const double den = a * c - b * b;
  // den equals |u × v|², so only rounding can bring it to zero or below once the parallel test has
  // passed.
  if (den <= 0.0) return false;
  const double s = (b * e - c * d) / den;
  const double t = (a * e - b * d) / den;

  const AcGePoint3d onThis = pointAt(s);
  const AcGePoint3d onOther = other.pointAt(t);
  // Both points come from unclamped parameters, so this tests whether the carrying lines meet at
  // all; skew lines stop here.
  if (!onThis.isEqualTo(onOther, tol)) return false;
  // A segment's point must lie on it; its ends count within the point tolerance.
  if (bounded_ && !onThis.isEqualTo(pointAt(clampParam(s)), tol)) return false;
  if (other.bounded_ && !onOther.isEqualTo(other.pointAt(other.clampParam(t)), tol)) return false;
  // A hit slightly beyond an end is reported as the end itself. intPnt is written only on success.
  intPnt = pointAt(clampParam(s));
  return true;
}

AcGeLine3d& AcGeLine3d::set(const AcGePoint3d& point, const AcGeVector3d& direction) {
  origin_ = point;
  vector_ = direction;
  return *this;
}

AcGeLine3d& AcGeLine3d::set(const AcGePoint3d& point1, const AcGePoint3d& point2) {
  return set(point1, point2 - point1);
}

AcGeLineSeg3d& AcGeLineSeg3d::set(const AcGePoint3d& point, const AcGeVector3d& vector) {
  origin_ = point;
  vector_ = vector;
  return *this;
}

AcGeLineSeg3d& AcGeLineSeg3d::set(const AcGePoint3d& start, const AcGePoint3d& end) { return set(start, end - start); }
