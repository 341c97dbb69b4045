/*
 * Converts points between world coordinates and the plane of an entity, whose axes PlaneAxesOf
 * derives from the extrusion vector in group 210. The constructor sets the three axes once, and
 * both conversions return the point unchanged when these are the world's own.
 */
#include "info/entity_plane.h"

#include "host_api/plane_axes.h"

namespace {

double Dot(const InfoPoint& a, const InfoPoint& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

InfoPoint AxisPoint(const double v[3]) { return {v[0], v[1], v[2]}; }

}  // namespace

EntityPlane::EntityPlane(const InfoPoint& extrusion) {
  const double normal[3] = {extrusion.x, extrusion.y, extrusion.z};
  const PlaneAxes axes = PlaneAxesOf(normal);
  x_ = AxisPoint(axes.x);
  y_ = AxisPoint(axes.y);
  z_ = AxisPoint(axes.z);
  world_ = axes.IsWorld();
}

EntityPlane EntityPlane::Of(const resbuf_16* entity) {
  // From the entity's group-0 node (after a header node, when the chain has one) to the next entity or its extended
  // data.
  const resbuf_16* node = entity;
  while (node != nullptr && node->code != 0) node = node->next;
  for (node = node != nullptr ? node->next : nullptr; node != nullptr && node->code != 0 && node->code != 1001;
       node = node->next) {
    if (node->code == 210) return EntityPlane({node->value.point[0], node->value.point[1], node->value.point[2]});
  }
  return EntityPlane();
}

// With x_ = (0,1,0), y_ = (-1,0,0) and z_ = (0,0,1), the point (2,3,0) becomes (-3,2,0).
InfoPoint EntityPlane::ToWorld(const InfoPoint& p) const {
  if (world_) return p;
  return {p.x * x_.x + p.y * y_.x + p.z * z_.x, p.x * x_.y + p.y * y_.y + p.z * z_.y,
          p.x * x_.z + p.y * y_.z + p.z * z_.z};
}

// Projects onto each axis, which undoes ToWorld as long as the axes are perpendicular and of
// length one.
InfoPoint EntityPlane::FromWorld(const InfoPoint& p) const {
  if (world_) return p;
  return {Dot(p, x_), Dot(p, y_), Dot(p, z_)};
}
