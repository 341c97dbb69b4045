/*
 * Holds a connector's points and texts and keeps attached preview markers in step with the points.
 * The edge and axis setters store the point first and then hand it to Mark, which moves the
 * marker. The point is stored even when no marker may move.
 */
#include "route/route_connector.h"

#include "route/geometry_conversions.h"

RouteConnector::RouteConnector(std::int32_t definitionIndex) : DefIndex(definitionIndex) {}

// The marker pointers are copied too, so both objects refer to the same markers; copy_ set to true
// stops the copy from moving them.
RouteConnector::RouteConnector(const RouteConnector& source)
    : DefFirst(source.DefFirst),
      DefSecond(source.DefSecond),
      ValueText(source.ValueText),
      NameText(source.NameText),
      DefValue1(source.DefValue1),
      DefValue2(source.DefValue2),
      Name(source.Name),
      FirstEdge(source.FirstEdge),
      SecondEdge(source.SecondEdge),
      AxisPoint(source.AxisPoint),
      Direction(source.Direction),
      Alignment(source.Alignment),
      DefIndex(source.DefIndex),
      FirstEdgeMarker(source.FirstEdgeMarker),
      SecondEdgeMarker(source.SecondEdgeMarker),
      AxisMarker(source.AxisMarker),
      copy_(true) {}

void RouteConnector::Mark(RoutePreviewEntity* marker, const AcGePoint3d& p) const {
  if (marker != nullptr && !copy_) marker->SetPosition(ToPoint3d(p));
}

void RouteConnector::SetAxisPoint(const AcGePoint3d& p) {
  AxisPoint = p;
  Mark(AxisMarker, p);
}

void RouteConnector::SetFirstEdgePoint(const AcGePoint3d& p) {
  FirstEdge = p;
  Mark(FirstEdgeMarker, p);
}

void RouteConnector::SetSecondEdgePoint(const AcGePoint3d& p) {
  SecondEdge = p;
  Mark(SecondEdgeMarker, p);
}

void RouteConnector::MoveFirstEdge(const AcGeVector3d& v) { SetFirstEdgePoint(FirstEdge + v); }

void RouteConnector::MoveSecondEdge(const AcGeVector3d& v) { SetSecondEdgePoint(SecondEdge + v); }

// Clearing copy_ lets a copied connector move the markers given here. They stay where they are
// until the next setter call, and a null marker is skipped by Mark.
void RouteConnector::AttachMarkers(RoutePreviewEntity* firstEdge, RoutePreviewEntity* secondEdge,
                                   RoutePreviewEntity* axis) {
  FirstEdgeMarker = firstEdge;
  SecondEdgeMarker = secondEdge;
  AxisMarker = axis;
  copy_ = false;
}

// Drops the first character of each part: "A200/B100" gives "200", then "100". Without a slash
// both calls return the same text.
std::string RouteConnector::GetSizePart(bool second) const {
  if (NameText.empty()) return {};
  const std::string rest = NameText.substr(1);
  const std::size_t slash = rest.find('/');
  if (slash == std::string::npos) return rest;
  if (!second) return rest.substr(0, slash);
  const std::string after = rest.substr(slash + 1);
  return after.empty() ? after : after.substr(1);
}

// Strips no characters, and without a slash the second part is empty.
std::string RouteConnector::GetDimensionPart(bool second) const {
  const std::size_t slash = ValueText.find('/');
  if (slash == std::string::npos) return second ? std::string() : ValueText;
  return second ? ValueText.substr(slash + 1) : ValueText.substr(0, slash);
}
