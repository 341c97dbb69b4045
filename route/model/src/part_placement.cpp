#include "route/part_placement.h"

#include <cmath>

#include "acge/vector3d.h"
#include "route/geometry_conversions.h"
#include "route/item_ids.h"
#include "route/part_connections.h"
#include "win/codepage.h"

namespace {

constexpr std::int32_t kOpenEnd = 2;
constexpr std::int32_t kBendType = 899;
constexpr std::int32_t kEndType = 33155;

Point3D AboutY(const Point3D& p) { return Point3D(-p.x, p.y, p.z); }
Point3D AboutX(const Point3D& p) { return Point3D(p.x, -p.y, p.z); }

}  // namespace

Matrix4x4 PartMirrorMatrix(double signX, double signY) {
  Matrix4x4 mirror;
  if (signX == -1.0) {
    mirror.At(0, 0) = -1.0;
    if (signY == -1.0) mirror.At(1, 1) = -1.0;
  } else if (signY == -1.0) {
    mirror.At(1, 1) = -1.0;
  }
  return mirror;
}

void MirrorSignsOfWizard(const PartConnectionArray& connections, std::string_view itemId, double& signX,
                         double& signY) {
  if (connections.GetCount() == 0) return;
  int a = 0;
  FindConnectionByName(connections, "A", a);
  // "A" counted from 1 is the index of the connection after it; past the end the first one is taken.
  const std::size_t next = static_cast<std::size_t>(a) < connections.GetCount() ? static_cast<std::size_t>(a) : 0;
  const PartConnection& probe = connections[next];
  const AcGeVector3d direction(probe.end.x - probe.start.x, probe.end.y - probe.start.y, probe.end.z - probe.start.z);
  if (IsBendItem(itemId) && direction.isParallelTo(AcGeVector3d::kYAxis)) {
    signX = -signX;
  } else {
    signY = -signY;
  }
}

Point3D MirroredBasePoint(Point3D base, Vector3D& offset, std::int32_t nodeKind, std::int32_t type,
                          std::string_view itemId, double& signX, double signY) {
  if (qor::win::EqualNoCase(itemId, "VPH0000-0038") || qor::win::EqualNoCase(itemId, "VPH0000-0036")) {
    return signY == -1.0 ? AboutX(base) : base;
  }
  if (nodeKind == kOpenEnd && IsBendItem(itemId)) {
    if (signX == -1.0) return AboutY(base);
    return signY == -1.0 ? AboutX(base) : base;
  }
  if (type == kBendType) {
    if (signX == -1.0) {
      offset = Vector3D(-offset.x, offset.y, offset.z);
      return AboutY(base);
    }
    return base;
  }
  if (type == kEndType) {
    signX = -1.0;
    return AboutY(base);
  }
  if (qor::win::EqualNoCase(itemId, "VPS0000-0318")) return base;
  const double sign = signX * signY;
  return Point3D(base.x * sign, base.y * sign, base.z * sign);
}

Matrix4x4 PartPlacementMatrix(double k, double angle) {
  Matrix4x4 placement;
  placement.SetScale(k);
  Matrix4x4 rotation;
  rotation.SetRotationZ(-angle);
  placement.Multiply(rotation);
  return placement;
}
