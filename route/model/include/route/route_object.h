// A route object: anything that sits on a route besides its segments (a fitting position, an air record, a part, a
// route item), with its own dimension record and its marker in the preview.
//
// Ownership:
// - An object is created with new and belongs to the node list that holds it (NodeList, a list of the route dialog
//   or the route editor); the list deletes it through the virtual destructor, whatever its class.
// - It owns its dimension records (Dimensions, SavedDimensions). An air record (RouteAirData) has no sizes: it is
//   made without a dimension record, and its Dimensions stays null unless one is set (SetDimensions).
// - Entity and Label are scene entities, borrowed: the preview's scene owns them and must outlive the object. An
//   object that dies suppresses its Entity (the scene keeps it); it never deletes one.
//
// Copies are snapshots (the route editor's undo steps). A copy owns copies of everything the source owns and keeps
// the source's borrowed pointers, but only to read them: while it is a snapshot it never acts on what it shares
// with the source. Its destructor suppresses nothing and removes nothing, and its transforms move its own points
// but not the shared entities. AttachPreview ends the snapshot state, once the copy has replaced its source and
// has been given preview entities of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host_api/node_list.h"
#include "route/preview_entity.h"
#include "route/route_dimensions.h"
#include "scene/matrix4x4.h"
#include "scene/point3d.h"
#include "scene/vector3d.h"

class RouteObject : public NodeList {
 public:
  // An empty record of the given kind: no entities, key 0, segment -1, side 1, description "x", a new empty
  // dimension record and no saved one.
  explicit RouteObject(std::int32_t kind);
  // A snapshot of the source: every member taken, the dimension records copied deeply (holding the source's
  // effective sizes; see RouteDimensions), the entity pointers shared.
  RouteObject(const RouteObject& source) : RouteObject(source, false) {}
  RouteObject& operator=(const RouteObject&) = delete;
  // Suppresses Entity (unless a snapshot) and deletes the dimension records.
  ~RouteObject() override;

  // True for a copy that has not been attached to a preview of its own.
  bool IsSnapshot() const { return snapshot_; }
  // Ends the snapshot state: from now on the object acts on its entities like any other.
  void AttachPreview() { snapshot_ = false; }

  // When the record is given, the own record is replaced by a copy of it (with or without both size variants); a
  // null record changes nothing. The record may be the object's own.
  void SetDimensions(const RouteDimensions* record, bool bothVariants);

  // Variant 1 of the own record: diameter, width (side A), height (side B).
  void SetDiameterText(const std::string& text);
  void SetWidthText(const std::string& text);
  void SetHeightText(const std::string& text);
  // The three setters in this order.
  void SetSizeTexts(const std::string& diameter, const std::string& width, const std::string& height);
  const std::string& GetDiameterText() const;
  const std::string& GetWidthText() const;
  const std::string& GetHeightText() const;
  // Variant 0: the width of a rectangular record (pipe type 2), else the diameter.
  const std::string& GetSizeText() const;
  // The record's item-ID pattern.
  const std::string& GetTypeMatch() const;

  void SetStartPoint(const Point3D& p) { StartPoint = p; }
  void SetEndPoint(const Point3D& p) { EndPoint = p; }
  Point3D GetStartPoint() const { return StartPoint; }
  Point3D GetEndPoint() const { return EndPoint; }
  // Start point (x, y, 0).
  void SetStartXY(double x, double y);
  // Subtracts dx and dy from the start point's x and y; z is kept.
  void ShiftStart(double dx, double dy);

  // Transforms the start point, and the Label entity when there is one.
  void Transform(const Matrix4x4& m);
  // Transforms the start point, and Entity when it is a line.
  void TransformWithEntity(const Matrix4x4& m);

  // For a connection position the key of its fitting position, else 0.
  std::int32_t Kind;
  // The object's marker or drawing in the preview (borrowed; owned by the scene).
  RoutePreviewEntity* Entity = nullptr;
  // The number by which parts refer to the object (FindRouteObject); also the route editor's preview key.
  std::int32_t Key = 0;
  // Index of the route segment the object belongs to; -1 none.
  std::int32_t SegmentIndex = -1;
  // For a fitting position: 1 at the start of its segment, 0 at its end.
  std::int32_t Side = 1;
  // The segment direction at a position; the X axis of a part's placement.
  Vector3D Direction;
  // 1 once a part was put at the position.
  std::int32_t PlacedFlag = 0;
  // The value handed over when the marker was hidden.
  std::int32_t HideValue = 0;
  // Never null, except in an air record (see Ownership).
  std::unique_ptr<RouteDimensions> Dimensions;
  // Null until saved.
  std::unique_ptr<RouteDimensions> SavedDimensions;
  // A text that moves with the object (borrowed; owned by the scene).
  RoutePreviewEntity* Label = nullptr;
  // Node kind of a fitting position or of a part placed by the route dialog; item type of a route item.
  std::int32_t TypeCode = 0;
  // "x", or the name of a connection ("A", "B", ...).
  std::string Description = "x";
  // Position of the object (insertion point of a part or item).
  Point3D StartPoint;
  // Second point; for an item the reference subtracted from a connector's offset before it is looked up in Points.
  Point3D EndPoint;

 protected:
  // A snapshot whose dimension records are copied with or without both size variants (route items keep both).
  RouteObject(const RouteObject& source, bool bothVariants);
  // A record of a kind that has no sizes (an air record): as RouteObject(kind), without a dimension record.
  struct WithoutSizes {};
  RouteObject(std::int32_t kind, WithoutSizes) : Kind(kind) {}

 private:
  bool snapshot_ = false;
};

// The first object of the list whose Key equals the key; null when there is none or no list. Children of the list
// that are not route objects are skipped.
RouteObject* FindRouteObject(std::int32_t key, NodeList* list);
