// A connector of a route item: one open end ("A", "B", "c" or "C") with the two edge points of the duct's outline,
// the axis point between them, the end's direction, which line stays put when the size changes, and the names and
// values of the item parameters that size the end.
//
// Ownership: a connector belongs to its route item (RouteItem::Connector). Its three markers are pick points of the
// preview, borrowed: the scene owns them. Setting or moving a point moves its marker too, except on a copy: a copy
// (the connector of an item snapshot) keeps the source's marker pointers but never moves them, until
// AttachMarkers gives it markers of its own.
#pragma once

#include <cstdint>
#include <string>

#include "acge/point3d.h"
#include "acge/vector3d.h"
#include "route/preview_entity.h"
#include "scene/point3d.h"

class RouteConnector {
 public:
  // Which line stays put when the end's size changes. The numbers are fixed.
  static constexpr std::int32_t kFirstEdge = 0;
  static constexpr std::int32_t kSecondEdge = 1;
  static constexpr std::int32_t kAxis = 2;

  // An empty connector: empty texts, every point at the origin, zero direction, no markers, alignment on the axis,
  // DefIndex = the given index. The definition members are filled by the creator.
  explicit RouteConnector(std::int32_t definitionIndex);
  // Every member, the marker pointers included; the copy does not move the markers (see above).
  RouteConnector(const RouteConnector& source);
  RouteConnector& operator=(const RouteConnector&) = delete;
  ~RouteConnector() = default;

  AcGePoint3d GetAxisPoint() const { return AxisPoint; }
  AcGePoint3d GetFirstEdgePoint() const { return FirstEdge; }
  AcGePoint3d GetSecondEdgePoint() const { return SecondEdge; }
  // Store the point and move its marker to it.
  void SetAxisPoint(const AcGePoint3d& p);
  void SetFirstEdgePoint(const AcGePoint3d& p);
  void SetSecondEdgePoint(const AcGePoint3d& p);
  // Add the vector to the edge point and move its marker.
  void MoveFirstEdge(const AcGeVector3d& v);
  void MoveSecondEdge(const AcGeVector3d& v);

  // Gives the connector its markers (any may be null) and lets it move them from now on.
  void AttachMarkers(RoutePreviewEntity* firstEdge, RoutePreviewEntity* secondEdge, RoutePreviewEntity* axis);

  // The name of a parameter that sizes this end: NameText without its first character; when the rest holds "/",
  // the part before it (second false) or the part after it without its first character (second true). "" for an
  // empty NameText.
  std::string GetSizePart(bool second) const;
  // ValueText split at "/": the part before it (second false) or after it (second true); without "/" the whole
  // text, or "" for the second part.
  std::string GetDimensionPart(bool second) const;

  // First and second edge point as the part's definition gives them (drawing units, z 0).
  Point3D DefFirst;
  Point3D DefSecond;
  // Values of the parameters that size this end, separated by "/" ("300/200", "160").
  std::string ValueText;
  // Names of those parameters, separated by "/", each written after one leading character that is skipped.
  std::string NameText;
  // Values from the definition, kept as they are.
  std::int32_t DefValue1 = 0;
  std::int32_t DefValue2 = 0;
  // "A", "B", "c" or "C".
  std::string Name;
  AcGePoint3d FirstEdge;
  AcGePoint3d SecondEdge;
  // The point on the duct axis at this end: the midpoint of the edges when they are set together.
  AcGePoint3d AxisPoint;
  // Direction of the end, along the duct.
  AcGeVector3d Direction;
  // kFirstEdge, kSecondEdge or kAxis; always kAxis for a round duct.
  std::int32_t Alignment = kAxis;
  // Index of the connection in the part's definition.
  std::int32_t DefIndex;
  // Pick-point markers of the three points (borrowed; null when not shown).
  RoutePreviewEntity* FirstEdgeMarker = nullptr;
  RoutePreviewEntity* SecondEdgeMarker = nullptr;
  RoutePreviewEntity* AxisMarker = nullptr;

 private:
  void Mark(RoutePreviewEntity* marker, const AcGePoint3d& p) const;

  bool copy_ = false;
};
