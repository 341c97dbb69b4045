// Straight lines of the CAD geometry classes: the unbounded line AcGeLine3d and the segment AcGeLineSeg3d, with
// the operations they share in AcGeLinearEnt3d.
//
// Not provided: rays, parameter ranges and evaluation by parameter, intersections with planes or other curves,
// overlaps of collinear entities, the general curve class (the one curve operation the system uses,
// projClosestPointTo, is a member of AcGeLinearEnt3d here).
#pragma once

#include "acge/point3d.h"
#include "acge/tol.h"
#include "acge/vector3d.h"

class AcGeLinearEnt3d {
 public:
  // The cut of two lines or segments. True when their nearest points are not farther apart than tol.equalPoint()
  // and, for a segment, its nearest point lies on it (its ends count, within the same distance); intPnt is then
  // the point of this entity at the cut. False, with intPnt untouched, for parallel entities (tol.equalVector(),
  // collinear ones included: they have no single cut point), for skew ones and for a cut beyond a segment's end.
  bool intersectWith(const AcGeLinearEnt3d& other, AcGePoint3d& intPnt,
                     const AcGeTol& tol = AcGeContext::gTol) const;

  // The unit direction (from the start to the end of a segment).
  AcGeVector3d direction() const;
  // The point the entity was built from (a segment's start).
  const AcGePoint3d& pointOnLine() const { return origin_; }

  // The point of the entity nearest to p (for a segment, clamped to its ends).
  AcGePoint3d closestPointTo(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const;
  double distanceTo(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const;
  // The point of the entity nearest to p when both are projected along projectDirection onto a plane at right
  // angles to it (for a segment, clamped to its ends). When the entity runs along projectDirection (within
  // tol.equalVector()), or the direction is zero, every point of it projects alike and the result is
  // closestPointTo(p).
  AcGePoint3d projClosestPointTo(const AcGePoint3d& p, const AcGeVector3d& projectDirection,
                                 const AcGeTol& tol = AcGeContext::gTol) const;

 protected:
  AcGeLinearEnt3d(const AcGePoint3d& origin, const AcGeVector3d& vector, bool bounded)
      : origin_(origin), vector_(vector), bounded_(bounded) {}
  ~AcGeLinearEnt3d() = default;
  AcGeLinearEnt3d(const AcGeLinearEnt3d&) = default;
  AcGeLinearEnt3d& operator=(const AcGeLinearEnt3d&) = default;

  // Parameter of the nearest point to p along vector_ (0 at origin_, 1 at origin_ + vector_), clamped to [0, 1]
  // for a segment.
  double clampParam(double t) const;
  AcGePoint3d pointAt(double t) const { return origin_ + vector_ * t; }

  AcGePoint3d origin_;
  AcGeVector3d vector_;  // a line's direction as given, or a segment's end minus its start
  bool bounded_ = false;
};

class AcGeLine3d : public AcGeLinearEnt3d {
 public:
  // The X axis.
  AcGeLine3d() : AcGeLinearEnt3d(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, false) {}
  // The line through point along direction.
  AcGeLine3d(const AcGePoint3d& point, const AcGeVector3d& direction)
      : AcGeLinearEnt3d(point, direction, false) {}
  // The line through two points, directed from the first to the second.
  AcGeLine3d(const AcGePoint3d& point1, const AcGePoint3d& point2) : AcGeLinearEnt3d(point1, point2 - point1, false) {}

  AcGeLine3d& set(const AcGePoint3d& point, const AcGeVector3d& direction);
  AcGeLine3d& set(const AcGePoint3d& point1, const AcGePoint3d& point2);
};

class AcGeLineSeg3d : public AcGeLinearEnt3d {
 public:
  // The segment from the origin to (1, 0, 0).
  AcGeLineSeg3d() : AcGeLinearEnt3d(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, true) {}
  // The segment from point to point + vector.
  AcGeLineSeg3d(const AcGePoint3d& point, const AcGeVector3d& vector) : AcGeLinearEnt3d(point, vector, true) {}
  // The segment from start to end.
  AcGeLineSeg3d(const AcGePoint3d& start, const AcGePoint3d& end) : AcGeLinearEnt3d(start, end - start, true) {}

  AcGeLineSeg3d& set(const AcGePoint3d& point, const AcGeVector3d& vector);
  AcGeLineSeg3d& set(const AcGePoint3d& start, const AcGePoint3d& end);

  AcGePoint3d startPoint() const { return origin_; }
  AcGePoint3d endPoint() const { return origin_ + vector_; }
  AcGePoint3d midPoint() const { return origin_ + vector_ * 0.5; }
  double length() const { return vector_.length(); }
};
