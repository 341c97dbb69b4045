// An unbounded plane of the CAD geometry classes, given by a point on it and its normal.
#pragma once

#include "acge/point3d.h"
#include "acge/tol.h"
#include "acge/vector3d.h"

class AcGePlane {
 public:
  // The XY plane through the origin.
  AcGePlane() = default;
  // The plane through origin with the given normal; the normal is kept as a unit vector (a zero normal stays zero
  // and gives a plane that measures every distance as 0).
  AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& normal);
  AcGePlane& set(const AcGePoint3d& origin, const AcGeVector3d& normal);

  const AcGePoint3d& pointOnPlane() const { return origin_; }
  // The unit normal.
  const AcGeVector3d& normal() const { return normal_; }

  // The distance of the point from the plane along the normal: positive on the side the normal points to.
  double signedDistanceTo(const AcGePoint3d& p) const;
  double distanceTo(const AcGePoint3d& p) const;
  // The point of the plane nearest to p.
  AcGePoint3d closestPointTo(const AcGePoint3d& p) const;
  // True when p is not farther from the plane than tol.equalPoint().
  bool isOn(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const;

 private:
  AcGePoint3d origin_;
  AcGeVector3d normal_ = AcGeVector3d::kZAxis;
};
