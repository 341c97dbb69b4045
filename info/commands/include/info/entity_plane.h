// The plane an entity's points lie in. An INSERT's insertion point and rotation, a lightweight polyline's vertices
// and elevation, a circle's centre are kept in the entity's own coordinates: the plane through the origin at right
// angles to its extrusion (group 210, the Z axis when it has none), its axes by the arbitrary axis rule
// (host_api/plane_axes.h). For the extrusion (0, 0, -1), as a mirrored drawing's entities come out, x is mirrored:
// (x, y, z) lies at (-x, y, -z).
// LINE and POINT entities keep world points whatever their extrusion.
//
// The info module reads every point it joins items by, places something at or crosses with through the entity's
// plane, so that an entity lies for it where the drawing shows it.
#pragma once

#include "host_api/resbuf.h"
#include "info/entity_chain.h"

class EntityPlane {
 public:
  // The world's plane: its points are world points.
  EntityPlane() = default;
  // The plane of the extrusion; the world's for a zero or non-finite one.
  explicit EntityPlane(const InfoPoint& extrusion);
  // The plane of the entity the chain begins with (its group 210 before any extended data).
  static EntityPlane Of(const resbuf_16* entity);

  const InfoPoint& Normal() const { return z_; }
  // Whether the plane is the world's: its points are world points.
  bool IsWorld() const { return world_; }
  // A point of the plane's coordinates in the world, and back.
  InfoPoint ToWorld(const InfoPoint& point) const;
  InfoPoint FromWorld(const InfoPoint& point) const;

 private:
  bool world_ = true;
  InfoPoint x_{1.0, 0.0, 0.0};
  InfoPoint y_{0.0, 1.0, 0.0};
  InfoPoint z_{0.0, 0.0, 1.0};
};
