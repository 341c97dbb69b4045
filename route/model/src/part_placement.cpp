/*
 * Works out how a part lies in the route: which axis it is mirrored about, where its base point
 * goes, how far it is turned, and how far the section shifts when edges rather than centres are
 * aligned. Mirror signs of 1.0 or -1.0 are changed by the sign and base point functions and turned
 * into a matrix by PartMirrorMatrix. The edge offsets are computed in the part's own coordinates
 * from its connections and size parameters, and ComputeSectionFromPart then carries them through
 * the mirror and the placement.
 */
#include "route/part_placement.h"

#include <cmath>
#include <numbers>

#include "acge/vector3d.h"
#include "route/geometry_conversions.h"
#include "route/item_ids.h"
#include "route/number_text.h"
#include "route/part_connections.h"
#include "route/route_design.h"
#include "win/codepage.h"

namespace {

constexpr std::int32_t kOpenEnd = 2;
constexpr std::int32_t kBendType = 899;
constexpr std::int32_t kEndType = 33155;

// Named for the axis that stays in place: AboutY negates x and so goes with signX, AboutX negates
// y and goes with signY.
Point3D AboutY(const Point3D& p) { return Point3D(-p.x, p.y, p.z); }
Point3D AboutX(const Point3D& p) { return Point3D(p.x, -p.y, p.z); }

}  // namespace

// Only a sign of exactly -1.0 mirrors; any other value leaves its axis alone. With both signs at
// -1.0, x and y are both negated, which equals a half turn about Z.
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

// Flips one sign relative to its present value, so a second call with the same part restores it. A
// part without connections leaves both signs unchanged.
void MirrorSignsOfWizard(const PartConnectionArray& connections, std::string_view itemId, double& signX,
                         double& signY) {
  if (connections.GetCount() == 0) return;
  int a = 0;
  FindConnectionByName(connections, "A", a);
  // "A" counted from 1 is the index of the connection after it; past the end the first one is taken.
  const std::size_t next = static_cast<std::size_t>(a) < connections.GetCount() ? static_cast<std::size_t>(a) : 0;
  const PartConnection& probe = connections[next];
  const AcGeVector3d direction(probe.end.x - probe.start.x, probe.end.y - probe.start.y, probe.end.z - probe.start.z);
  // A bend whose probed connection runs along Y, in either sense, is mirrored in x; everything
  // else is mirrored in y.
  if (IsBendItem(itemId) && direction.isParallelTo(AcGeVector3d::kYAxis)) {
    signX = -signX;
  } else {
    signY = -signY;
  }
}

// The order of the tests matters: the two item ids come before the node kind, and that before the
// type. Besides returning the point, the function may change offset (a mirrored bend) or signX (an
// end piece), so the signs should be read after the call.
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
  // Two mirrorings cancel out: signs -1 and -1 give 1 and leave the point alone, while a single -1
  // negates all three coordinates.
  const double sign = signX * signY;
  return Point3D(base.x * sign, base.y * sign, base.z * sign);
}

Matrix4x4 PartPlacementMatrix(double k, double angle) {
  Matrix4x4 placement;
  placement.SetScale(k);
  Matrix4x4 rotation;
  rotation.SetRotationZ(angle);
  placement.Multiply(rotation);
  return placement;
}

// The turn that brings the connection's direction onto the facing one. A negative difference gets
// one full turn added: angles of pi/2 for facing and pi for the connection give -pi/2, returned as
// 3pi/2.
double PartRotation(const Vector3D& facing, const Vector3D& connection) {
  const double turn = Vector3D::XAxis.AngleAround(facing, Vector3D::ZAxis) -
                      Vector3D::XAxis.AngleAround(connection, Vector3D::ZAxis);
  return turn < 0.0 ? turn + 2.0 * std::numbers::pi : turn;
}

// ---- Edge offsets -----------------------------------------------------------------------------------------------

namespace {

constexpr std::int32_t kTransitionType = 8579;
constexpr std::int32_t kTwoBranchType = 1073807489;

// One end of an edge offset: the connection's point, its unit direction from end to start, half its size.
struct Edge {
  Point3D point;
  Vector3D direction;
  double half = 0.0;
  bool found = false;
};

// A missing connection leaves found false. A connection of no length keeps its zero direction, as
// it cannot be normalized, and a size parameter that is not found leaves half at 0, so the edge
// falls on the centre line.
Edge EdgeOf(const EdgeOffsetInput& input, std::string_view name, std::int32_t pipe) {
  Edge edge;
  const PartConnection* connection = input.connections->Find(std::string(name));
  if (connection == nullptr) return edge;
  edge.found = true;
  edge.point = connection->start;
  edge.direction = connection->start - connection->end;
  if (edge.direction.Length() > 0.0) edge.direction.Normalize();
  std::string text;
  const std::string parameter = ParseConnectionSize(*connection, pipe, 0);
  if (!parameter.empty() && RouteDesign::GetPartParameter(input.parameters, parameter, text)) {
    edge.half = qor::route::TextToDouble(text) / 2.0;
  }
  return edge;
}

bool Mirrored(const Matrix4x4& m) { return m.At(0, 0) == -1.0 || m.At(1, 1) == -1.0; }

// A positive quarter turns (1, 0, 0) into (0, 1, 0), any other into (0, -1, 0); z is kept.
Vector3D Turned(const Vector3D& v, int quarter) {
  return quarter > 0 ? Vector3D(-v.y, v.x, v.z) : Vector3D(v.y, -v.x, v.z);
}

// v turned a quarter about Z by the alignment position: `leftTurn` for position 0, the other way for 2, zero for
// 1; any other position leaves it.
Vector3D ByPosition(const Vector3D& v, int position, int quarterForZero) {
  switch (position) {
    case 0: return Turned(v, quarterForZero);
    case 1: return Vector3D();
    case 2: return Turned(v, -quarterForZero);
    default: return v;
  }
}

Vector3D Scaled(Vector3D v, double factor) {
  v *= factor;
  return v;
}

// Removes the part of v along the normal. Dividing by the squared length lets the normal have any
// length: v (3, 4, 0) with normal (2, 0, 0) gives along 1.5 and the result (0, 4, 0). A zero
// normal returns v as it is.
Vector3D Projected(const Vector3D& v, const Vector3D& normal) {
  const double length = normal.Length();
  if (length == 0.0) return v;
  const double along = v.Dot(normal) / (length * length);
  return Vector3D(v.x - normal.x * along, v.y - normal.y * along, v.z - normal.z * along);
}

Vector3D Between(const Point3D& from, const Vector3D& w1, const Point3D& to, const Vector3D& w2) {
  return Vector3D(to.x + w2.x - from.x - w1.x, to.y + w2.y - from.y - w1.y, to.z + w2.z - from.z - w1.z);
}

// Where EdgeOffsetByFlow measures from the second connection's edge to the first's: for the branch fitting with
// its own loss rule (1073807489), and at a connection other than "B" of a part not mirrored about Y.
bool OffsetRunsToFirst(const EdgeOffsetInput& input, std::int32_t type, std::string_view continued) {
  return type == kTwoBranchType || (continued != "B" && input.mirror.At(0, 0) != -1.0);
}

}  // namespace

// Leaves offset untouched when neither connection is found, so the caller must have set it.
void EdgeOffset(const EdgeOffsetInput& input, Vector3D& offset) {
  const Edge a = EdgeOf(input, input.first, input.firstPipe);
  const Edge b = EdgeOf(input, input.second, input.secondPipe);
  if (!a.found && !b.found) return;
  const double sign = Mirrored(input.mirror) ? -1.0 : 1.0;
  const Vector3D w1 = ByPosition(Scaled(a.direction, sign * a.half), input.firstPosition, -1);
  // The quarter is opposite to the first one's because the two ends of a straight part face
  // opposite ways. Unmirrored, at position 0, direction (1, 0, 0) with half 100 gives w1 (0, -100,
  // 0), and (-1, 0, 0) with half 50 gives w2 (0, -50, 0): both on one side, 50 apart.
  const Vector3D w2 = ByPosition(Scaled(b.direction, sign * b.half), input.secondPosition, 1);
  offset = Projected(Between(a.point, w1, b.point, w2), a.direction);
}

void EdgeOffsetByFlow(const EdgeOffsetInput& input, std::int32_t type, std::string_view continued, int flowSense,
                      bool project, Vector3D& offset) {
  const Edge a = EdgeOf(input, input.first, input.firstPipe);
  const Edge b = EdgeOf(input, input.second, input.secondPipe);
  if (!a.found && !b.found) return;
  Vector3D w1;
  Vector3D w2;
  const bool through = continued == "B";
  if (through) {
    const double mirror = Mirrored(input.mirror) ? -1.0 : 1.0;
    const bool transition = type == kTransitionType;
    // Outside transitions both edges take the same quarter, so one sign is flipped to keep
    // opposite-facing ends on one side. The flow sense picks which one, and with it the side.
    const double sign1 = mirror * (!transition && flowSense == 1 ? -1.0 : 1.0);
    const double sign2 = mirror * (!transition && flowSense == 0 ? -1.0 : 1.0);
    w1 = ByPosition(Scaled(a.direction, sign1 * a.half), input.firstPosition, 1);
    w2 = ByPosition(Scaled(b.direction, sign2 * b.half), input.secondPosition, transition ? -1 : 1);
  } else {
    // Position 1 aligns centres and needs no shift. For 0 and 2 the flow sense decides which is
    // reversed, so the two swap sides when the flow does.
    const auto side = [&](const Edge& edge, int position) {
      if (position == 1) return Vector3D();
      Vector3D w = edge.direction;
      w.Transform(input.mirror);
      w = Scaled(w.Perpendicular(), edge.half);
      const bool turned = (position == 0 && flowSense == 0) || (position == 2 && flowSense == 1);
      return turned ? Scaled(w, -1.0) : w;
    };
    w1 = side(a, input.firstPosition);
    w2 = side(b, input.secondPosition);
  }
  offset = OffsetRunsToFirst(input, type, continued) ? Between(b.point, w2, a.point, w1)
                                                     : Between(a.point, w1, b.point, w2);
  // Drops the distance along the first connection, leaving only the sideways shift.
  if (project) offset = Projected(offset, a.direction);
}

Vector3D ComputeSectionFromPart(const EdgeOffsetInput& input, std::int32_t type, std::string_view continued,
                                int flowSense, const Matrix4x4& placement) {
  Vector3D offset;
  if (type == kTransitionType) {
    EdgeOffset(input, offset);
  } else {
    EdgeOffsetByFlow(input, type, continued, flowSense, true, offset);
    // The section moves from the first connection's edge to the second's.
    if (OffsetRunsToFirst(input, type, continued)) offset.Negate();
  }
  // The mirror comes first because it acts on the part's own axes, before the placement turns and
  // scales them.
  offset.Transform(input.mirror);
  offset.Transform(placement);
  return offset;
}
