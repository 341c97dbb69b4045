#include "info/entity_plane.h"

#include <cmath>

namespace {

// Where the arbitrary axis rule takes the world's Z axis in place of its Y axis.
constexpr double kNearZ = 1.0 / 64.0;

InfoPoint Cross(const InfoPoint& a, const InfoPoint& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double Dot(const InfoPoint& a, const InfoPoint& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

InfoPoint Unit(const InfoPoint& v) {
  const double length = std::sqrt(Dot(v, v));
  return {v.x / length, v.y / length, v.z / length};
}

}  // namespace

EntityPlane::EntityPlane(const InfoPoint& extrusion) {
  const double length = std::sqrt(Dot(extrusion, extrusion));
  if (!std::isfinite(length) || length == 0.0) return;
  z_ = Unit(extrusion);
  const bool nearZ = std::fabs(z_.x) < kNearZ && std::fabs(z_.y) < kNearZ;
  x_ = Unit(Cross(nearZ ? InfoPoint{0.0, 1.0, 0.0} : InfoPoint{0.0, 0.0, 1.0}, z_));
  y_ = Unit(Cross(z_, x_));
  world_ = x_.x == 1.0 && y_.y == 1.0 && z_.z == 1.0;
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

InfoPoint EntityPlane::ToWorld(const InfoPoint& p) const {
  if (world_) return p;
  return {p.x * x_.x + p.y * y_.x + p.z * z_.x, p.x * x_.y + p.y * y_.y + p.z * z_.y,
          p.x * x_.z + p.y * y_.z + p.z * z_.z};
}

InfoPoint EntityPlane::FromWorld(const InfoPoint& p) const {
  if (world_) return p;
  return {Dot(p, x_), Dot(p, y_), Dot(p, z_)};
}
