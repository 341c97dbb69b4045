// Re-shaping a bend after the item beside it changed its size: the bend takes the radius of the new size, moves so
// that its ends still meet its neighbours, and hands out the shifts its neighbours' facing ends have to make.
//
// Sizes and radii are millimetre texts. They enter the geometry scaled to drawing units (x units per metre x
// 0.001), like every other size of the route model, so that a drawing in any unit keeps its shape.
#include <cmath>

#include "acge/linear_ent3d.h"
#include "acge/plane.h"
#include "route/geometry_checks.h"
#include "route/geometry_conversions.h"
#include "route/number_text.h"
#include "route/route_item.h"

using qor::route::TextToDouble;

// What both constructions work from. Lengths are in drawing units.
struct RouteItem::BendChange {
  RouteItem* neighbour;       // the resized item N
  RouteConnector* facing;     // N's connector toward the bend (K)
  RouteConnector* toward;     // the bend's connector toward N (l)
  RouteConnector* away;       // the bend's opposite connector (o)
  AcGePoint3d reference;      // N's reference point at K (P)
  AcGePoint3d opposite;       // N's opposite point at K (Q)
  bool haveCorner;            // whether the axes at l and o cut
  AcGePoint3d corner;         // their cut (X)
  double radius;              // R, the radius of the new size
  double previousRadius;      // Rp
  double oldSize;
  double newSize;
  double halfAngle;           // e, half the bend angle in radians
};

namespace {

// The cut of two lines, or the fallback when they do not cut.
AcGePoint3d Cut(const AcGeLine3d& a, const AcGeLine3d& b, const AcGeTol& tol, const AcGePoint3d& fallback) {
  AcGePoint3d cut = fallback;
  a.intersectWith(b, cut, tol);
  return cut;
}

}  // namespace

void RouteItem::AdaptBend(RouteItem* n, const std::string& size, AcGeVector3d& d1, AcGeVector3d& d2) {
  if (n == nullptr) return;
  BendChange change{};
  change.oldSize = TextToDouble(GetSizeText());
  change.newSize = TextToDouble(size);
  if ((change.oldSize - change.newSize) * UnitsPerMetre * 0.001 == 0.0) return;

  change.neighbour = n;
  change.facing = n->ConnectorToward(this);
  change.toward = ConnectorToward(n, &change.away);
  if (change.facing == nullptr || change.toward == nullptr || change.away == nullptr) return;
  n->EdgeDirection(*change.facing, nullptr, &change.reference, &change.opposite);
  change.haveCorner = AcGeLine3d(change.toward->AxisPoint, change.toward->Direction)
                          .intersectWith(AcGeLine3d(change.away->AxisPoint, change.away->Direction), change.corner,
                                         PointTol());

  std::string radius;
  BendRadius(size, radius);
  std::string previousRadius;
  ApplyDimensionText("r", radius, &previousRadius);
  std::string angle;
  const double degrees = GetParameter("U", angle) ? TextToDouble(angle) : 0.0;
  const double pi = AcGeVector3d::kXAxis.angleTo(-AcGeVector3d::kXAxis);
  change.halfAngle = degrees * pi / 360.0;

  const double unit = Unit();
  change.radius = TextToDouble(radius) * unit;
  change.previousRadius = TextToDouble(previousRadius) * unit;
  change.oldSize *= unit;
  change.newSize *= unit;

  if (ParameterTags.find("#U") != std::string::npos) {
    if (change.haveCorner) ReshapeFreeAngleBend(change, d1, d2);
  } else if (IsRectangular()) {
    ReshapeRectangularBend(change, d1, d2);
  }
  ApplyDimension(change.toward, size);
}

void RouteItem::ReshapeFreeAngleBend(const BendChange& change, AcGeVector3d& d1, AcGeVector3d& d2) {
  const RouteConnector& l = *change.toward;
  const RouteConnector& o = *change.away;
  const double R = change.radius;
  const double Rp = change.previousRadius;
  const double oldSize = change.oldSize;
  const double newSize = change.newSize;
  // A bend's radius is that of its axis in either family (its insertion point the centre of its arc): beside a
  // neighbour centred on the route's axis a rectangular bend keeps to the axes as a round one does, its ends on
  // them and equal lengths taken of both legs. Only beside a neighbour that keeps an edge does it grow from that
  // edge.
  const bool rectangular = IsRectangular() && change.neighbour->Alignment != RouteConnector::kAxis;

  // The new insertion point J and the growth w of the bend.
  const AcGePoint3d m = PointFromCoords(StartPoint);
  const AcGeVector3d e = (m - l.AxisPoint).normal();
  RouteItem* beyond = OtherNeighbour(change.neighbour);
  AcGePoint3d j;
  double w;
  if (change.neighbour->Alignment == RouteConnector::kAxis) {
    j = l.AxisPoint + e * R;
    w = R - Rp;
  } else if (m.distanceTo(l.AxisPoint) > m.distanceTo(change.reference)) {
    j = change.reference + e * R;
    w = R - Rp;
  } else {
    j = change.reference + e * (R + newSize);
    w = (R - Rp) + (newSize - oldSize);
  }
  const AcGeVector3d f = (change.corner - l.AxisPoint).normal();
  const double r = std::tan(change.halfAngle) * w;
  j -= f * r;

  if (beyond != nullptr && beyond->TypeCode == kStraightDuct) {
    const RouteConnector* beyondEnd = beyond->ConnectorToward(this);
    if (beyondEnd != nullptr) {
      const AcGeVector3d g = (change.corner - beyondEnd->AxisPoint).normal();
      const AcGePoint3d i = Cut(AcGeLine3d(l.AxisPoint, l.Direction), AcGeLine3d(j, f.perpVector()), PointTol(), j);
      const AcGeVector3d h = (i - j).normal();
      const AcGePoint3d c = rectangular ? j + h * R : j + h * (R - newSize / 2);
      const AcGePoint3d c2 = c + h * newSize;
      const AcGeVector3d v = j.isEqualTo(m, PointTol()) ? (m - change.corner).normal() : (j - m).normal();
      const AcGeLine3d mirrorLine(j, v);
      const auto mirrored = [&](const AcGePoint3d& p) {
        const AcGePoint3d foot = Cut(mirrorLine, AcGeLine3d(p, v.perpVector()), PointTol(), p);
        return foot + (foot - p);
      };
      const AcGePoint3d cMirrored = mirrored(c);
      const AcGePoint3d c2Mirrored = mirrored(c2);
      AcGePoint3d pm;
      AcGePoint3d qm;
      beyond->EdgeDirection(*beyondEnd, nullptr, &pm, &qm);
      const bool onAxis = beyond->Alignment == RouteConnector::kAxis;
      const AcGeLine3d guide(onAxis ? beyondEnd->AxisPoint : pm, beyondEnd->Direction);
      const AcGePoint3d z = onAxis ? cMirrored + (c2Mirrored - cMirrored) * 0.5
                            : m.distanceTo(qm) > m.distanceTo(pm) ? cMirrored
                                                                   : c2Mirrored;
      const AcGePoint3d i2 = Cut(guide, AcGeLine3d(z, l.Direction), PointTol(), z);
      const double s1 = AcGePlane(z, change.corner - l.AxisPoint).signedDistanceTo(i2);
      j += f * s1;
      d1 = f * (s1 - r);
      const double s2 =
          rectangular ? AcGePlane(beyondEnd->AxisPoint, change.corner - o.AxisPoint).signedDistanceTo(i2) : s1 - r;
      d2 = g * s2;
    }
  } else {
    const double c = std::cos(2 * change.halfAngle);
    const double grown = NearlyEqual(c, 0.0, 1e-4) ? w : r / c;
    d1 = -f * (r + grown);
    j -= f * grown;
  }
  SetStartPoint(ToPoint3d(j));
  Placement.SetTranslation(StartPoint);
}

void RouteItem::ReshapeRectangularBend(const BendChange& change, AcGeVector3d& d1, AcGeVector3d& d2) {
  const RouteConnector& k = *change.facing;
  const RouteConnector& l = *change.toward;
  const RouteConnector& o = *change.away;
  AcGePoint3d p;
  AcGePoint3d q;
  change.neighbour->ReferenceEdge(k, &p, &q);
  const bool straight = p.isEqualTo(l.FirstEdge, PointTol());
  const AcGePoint3d r1 = straight ? o.FirstEdge : o.SecondEdge;
  AcGePoint3d r2 = straight ? o.SecondEdge : o.FirstEdge;
  // With nothing beyond, the beyondEnd end takes the new size.
  if (OtherNeighbour(change.neighbour) == nullptr) r2 = r1 + (r2 - r1).normal() * change.newSize;

  const AcGePoint3d x1 = Cut(AcGeLine3d(p, k.Direction), AcGeLine3d(r1, o.Direction), PointTol(), p);
  const AcGePoint3d x2 = Cut(AcGeLine3d(q, k.Direction), AcGeLine3d(r2, o.Direction), PointTol(), q);
  const double s = CornerDistance() + (change.radius - change.previousRadius) / std::cos(change.halfAngle);
  const AcGePoint3d t = PointFromCoords(StartPoint);
  const AcGePoint3d target = t.distanceTo(p) > t.distanceTo(q) ? x2 + (x2 - x1).normal() * s
                                                                : x1 + (x1 - x2).normal() * s;
  const AcGePoint3d start = AcGeLine3d(t, o.Direction).projClosestPointTo(target, k.Direction);
  SetStartPoint(ToPoint3d(start));
  Placement.SetTranslation(StartPoint);
  d1 = Cut(AcGeLine3d(p, k.Direction), AcGeLine3d(start, q - p), PointTol(), p) - p;
  d2 = Cut(AcGeLine3d(r1, o.Direction), AcGeLine3d(start, r2 - r1), PointTol(), r1) - r1;
}
