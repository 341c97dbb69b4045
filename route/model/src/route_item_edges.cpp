// The geometry a route item derives from its connectors: edge directions, the bend's corner distance, and the
// alignment that a straight duct passes on to the fittings beside it.
#include <limits>

#include "acge/linear_ent3d.h"
#include "contract/contract.h"
#include "route/geometry_conversions.h"
#include "route/route_item.h"

// The slot must already hold a connector. The axis point is the midpoint: edges at (0,0) and (4,0)
// put it at (2,0). Which point is passed as first matters, since Alignment refers to the edges by
// that order.
void RouteItem::SetConnectorEdges(const AcGePoint3d& first, const AcGePoint3d& second, int slot) {
  QOR_EXPECTS(slot >= 0 && slot < 4 && Connector[slot]);
  RouteConnector& connector = *Connector[slot];
  connector.SetAxisPoint(first + (second - first) * 0.5);
  connector.SetFirstEdgePoint(first);
  connector.SetSecondEdgePoint(second);
}

// For an edge-aligned end the unit direction runs from the reference edge to the opposite one.
// Each output pointer may be null. The sign is written only as -1, and only for an axis-aligned
// end whose first edge lies on the start point's side, so the caller must preset it.
AcGeVector3d RouteItem::EdgeDirection(const RouteConnector& connector, int* sign, AcGePoint3d* reference,
                                      AcGePoint3d* opposite) const {
  const AcGePoint3d& first = connector.FirstEdge;
  const AcGePoint3d& second = connector.SecondEdge;
  const AcGeVector3d v = second - first;
  if (connector.Alignment == RouteConnector::kFirstEdge) {
    if (reference != nullptr) *reference = first;
    if (opposite != nullptr) *opposite = second;
    return v.normal();
  }
  if (connector.Alignment == RouteConnector::kSecondEdge) {
    if (reference != nullptr) *reference = second;
    if (opposite != nullptr) *opposite = first;
    return (-v).normal();
  }
  // On the axis: which edge is on the start point's side decides the direction.
  const AcGeVector3d across = -v;
  const AcGeVector3d w = across.perpVector();
  const AcGePoint3d start = PointFromCoords(StartPoint);
  // Preset to the start point, which is then what gets projected if the segments do not cross.
  AcGePoint3d cut = start;
  AcGeLineSeg3d(start, across).intersectWith(AcGeLineSeg3d(first, w), cut, PointTol());
  // Projecting onto the segment stops at its ends. With edges at (0,0) and (0,4) and a start point
  // at (5,-3), the result is (0,0), the first edge, so the opposite point is the second edge and
  // the sign is -1.
  const AcGePoint3d c = AcGeLineSeg3d(first, second).projClosestPointTo(cut, w);
  if (reference != nullptr) *reference = connector.AxisPoint;
  if (c == first) {
    if (opposite != nullptr) *opposite = second;
    if (sign != nullptr) *sign = -1;
  } else if (opposite != nullptr) {
    *opposite = first;
  }
  // Both edges of an end sized about its axis move outward, the first along this direction and the second against
  // it, wherever the start point lies; only the sign and the opposite point tell the start point's side.
  return across.normal();
}

// Unlike EdgeDirection, this treats an axis-aligned end like a first-edge one, so the reference is
// an edge point in either case and the start point plays no part. With edges (0,0) and (0,4) and
// kSecondEdge, the reference is (0,4) and the direction (0,-1).
AcGeVector3d RouteItem::ReferenceEdge(const RouteConnector& connector, AcGePoint3d* reference,
                                      AcGePoint3d* opposite) const {
  const bool second = connector.Alignment == RouteConnector::kSecondEdge;
  const AcGePoint3d& from = second ? connector.SecondEdge : connector.FirstEdge;
  const AcGePoint3d& to = second ? connector.FirstEdge : connector.SecondEdge;
  if (reference != nullptr) *reference = from;
  if (opposite != nullptr) *opposite = to;
  return (to - from).normal();
}

// Cuts the two first-edge lines with each other and the two second-edge lines likewise, then
// returns the distance from the start point to the nearer cut. Items other than bends, and bends
// lacking an end, give 0.
double RouteItem::CornerDistance() const {
  const RouteConnector* a = Connector[kA].get();
  const RouteConnector* b = Connector[kB].get();
  if (TypeCode != kBend || a == nullptr || b == nullptr) return 0.0;
  const AcGePoint3d start = PointFromCoords(StartPoint);
  // Infinity marks a pair that does not cut, so the other pair wins the comparison; if neither
  // cuts, the result becomes 0.
  constexpr double kNone = std::numeric_limits<double>::infinity();
  AcGePoint3d cut;
  double first = kNone;
  if (AcGeLine3d(a->FirstEdge, a->Direction).intersectWith(AcGeLine3d(b->FirstEdge, b->Direction), cut, PointTol())) {
    first = start.distanceTo(cut);
  }
  double second = kNone;
  if (AcGeLine3d(a->SecondEdge, a->Direction)
          .intersectWith(AcGeLine3d(b->SecondEdge, b->Direction), cut, PointTol())) {
    second = start.distanceTo(cut);
  }
  const double nearest = first <= second ? first : second;
  return nearest == kNone ? 0.0 : nearest;
}

// Passes the alignment of one end to the neighbour's end lying on it. Both edges must coincide, so
// ends of different sizes, which Meets can accept, take nothing over.
bool RouteItem::FitAlignment(const RouteConnector* own, RouteItem* neighbour, std::int32_t scheme) {
  if (own == nullptr || neighbour == nullptr) return false;
  for (int slot = 0; slot < 4; ++slot) {
    RouteConnector* theirs = neighbour->Connector[slot].get();
    if (theirs == nullptr) continue;
    // Ends kA and kB must be linked to this item, whereas branch slots are matched by position
    // alone.
    if ((slot == kA || slot == kB) && neighbour->Neighbour[slot] != this) continue;
    if (EdgesMatch(*own, *theirs, false)) {
      theirs->Alignment = own->Alignment;
      return true;
    }
    if (EdgesMatch(*own, *theirs, true)) {
      // When the edges coincide crosswise, the same physical edge has the other name on the
      // neighbour, so kFirstEdge becomes kSecondEdge and the reverse. Axis alignment carries over
      // unchanged.
      theirs->Alignment = own->Alignment == RouteConnector::kFirstEdge    ? RouteConnector::kSecondEdge
                          : own->Alignment == RouteConnector::kSecondEdge ? RouteConnector::kFirstEdge
                                                                          : own->Alignment;
      return true;
    }
  }
  return false;
}

// Straight ducts are left out because a rectangular one sets its ends from its own Alignment in
// UpdateStraight.
void RouteItem::FitNeighbour(RouteItem* neighbour, std::int32_t scheme) {
  if (neighbour == nullptr || neighbour->TypeCode == kStraightDuct) return;
  if (Connector[kA]) FitAlignment(Connector[kA].get(), neighbour, scheme);
  if (Connector[kB]) FitAlignment(Connector[kB].get(), neighbour, scheme);
  neighbour->UpdateStraight(neighbour->GetColor(), scheme);
}

void RouteItem::UpdateStraight(std::int32_t colour, std::int32_t scheme) {
  RouteConnector* a = Connector[kA].get();
  RouteConnector* b = Connector[kB].get();
  if (TypeCode != kStraightDuct || a == nullptr || b == nullptr) return;

  // These points stay in use for ducts that are not rectangular and for rectangular ones aligned
  // on the axis; edge alignment replaces them below.
  AcGePoint3d referenceA = PointFromCoords(a->DefFirst);
  AcGePoint3d referenceB = PointFromCoords(b->DefFirst);
  if (IsRectangular()) {
    a->Alignment = Alignment;
    b->Alignment = Alignment;
    // A snapshot's neighbours are its source's: it passes nothing on to them.
    if (!IsSnapshot()) {
      FitNeighbour(Neighbour[kA], scheme);
      FitNeighbour(Neighbour[kB], scheme);
    }
    if (Alignment == RouteConnector::kFirstEdge) {
      referenceA = a->FirstEdge;
      referenceB = b->FirstEdge;
    } else if (Alignment == RouteConnector::kSecondEdge) {
      referenceA = a->SecondEdge;
      referenceB = b->SecondEdge;
    }
  }
  // A snapshot has its own connectors aligned by now, but leaves the preview entities alone.
  if (IsSnapshot()) return;

  // Colour 7 becomes 0 under scheme 1 and gets width 1.0; colour 3, for example, stays 3 with
  // width 3.0.
  const std::int32_t shown = colour == 7 && scheme == 1 ? 0 : colour;
  const double width = colour == 7 ? 1.0 : 3.0;
  for (RoutePreviewEntity* entity : Entities) {
    if (entity == nullptr) continue;
    entity->SetColor(shown);
    entity->SetLineWidth(width);
  }
  // The reference line is marked in a second pass so that the general colour and width cannot
  // overwrite it. A line counts whichever way round its ends are stored.
  for (RoutePreviewEntity* entity : Entities) {
    Point3D start;
    Point3D end;
    if (entity == nullptr || !entity->GetLinePoints(start, end)) continue;
    const AcGePoint3d p = PointFromCoords(start);
    const AcGePoint3d q = PointFromCoords(end);
    const bool along = p.isEqualTo(referenceA, PointTol()) && q.isEqualTo(referenceB, PointTol());
    const bool reversed = p.isEqualTo(referenceB, PointTol()) && q.isEqualTo(referenceA, PointTol());
    if (along || reversed) {
      entity->SetColor(4);
      entity->SetLineWidth(3.0);
    }
  }
}
