// The outline of a polyline entity (see polyline_outline.h).
#include "host_api/polyline_outline.h"

#include <cmath>

#include "host_api/enclosed_area.h"
#include "win/codepage.h"

namespace {

// Polyline flags (group 70 of LWPOLYLINE and POLYLINE) and vertex flags (group 70 of VERTEX).
constexpr int kClosed = 1;
constexpr int k3dPolyline = 8;
constexpr int kPolygonMesh = 16;
constexpr int kPolyfaceMesh = 64;
constexpr int kFrameControlPoint = 16;
// How near a polyline's last vertex lies to its first when it is drawn back to its start (drawing units).
constexpr double kSamePoint = 1e-6;

// Whether a 2-D polyline's plane (its extrusion, group 210) is the plan seen from below: its points then stand
// mirrored in the drawing's plan.
bool PlanSeenFromBelow(const EntityRecord& head) {
  const resbuf_16* normal = head.First(210);
  return normal != nullptr && normal->value.point[0] == 0.0 && normal->value.point[1] == 0.0 &&
         normal->value.point[2] < 0.0;
}

// The plane of a 2-D polyline at its elevation; seen from below, the outline as seen from above, in the plan at the
// height its elevation stands below it.
void PlaceInPlane(const EntityRecord& head, double elevation, PolylineOutline& outline) {
  if (PlanSeenFromBelow(head)) {
    for (PolylineVertex& vertex : outline.vertices) {
      vertex.x = -vertex.x;
      vertex.bulge = -vertex.bulge;
    }
    outline.elevation = -elevation;
    return;
  }
  if (const resbuf_16* normal = head.First(210)) outline.plane = PlaneAxesOf(normal->value.point);
  outline.elevation = elevation;
}

// The length of the segment from a to b (an arc's by its bulge).
double SegmentLength(const PolylineVertex& a, const PolylineVertex& b) {
  const double chord = std::hypot(b.x - a.x, b.y - a.y);
  if (a.bulge == 0.0 || chord == 0.0) return chord;
  const double angle = 4.0 * std::atan(a.bulge);  // signed swept angle
  const double radius = chord / (2.0 * std::sin(std::fabs(angle) / 2.0));
  return std::fabs(angle) * radius;
}

}  // namespace

std::optional<PolylineOutline> ReadPolylineOutline(const std::vector<EntityRecord>& records) {
  if (records.empty()) return std::nullopt;
  const EntityRecord& head = records.front();
  PolylineOutline outline;
  outline.closed = (head.Flags() & kClosed) != 0;
  if (qor::win::EqualNoCase(head.type, "LWPOLYLINE")) {
    for (const resbuf_16* node : head.groups) {
      if (node->code == 10) outline.vertices.push_back({node->value.point[0], node->value.point[1], 0.0, 0.0});
      if (node->code == 42 && !outline.vertices.empty()) outline.vertices.back().bulge = node->value.real;
    }
    PlaceInPlane(head, head.Real(38, 0.0), outline);
    return outline;
  }
  if (!qor::win::EqualNoCase(head.type, "POLYLINE")) return std::nullopt;
  const int flags = head.Flags();
  if ((flags & (kPolygonMesh | kPolyfaceMesh)) != 0) return std::nullopt;
  outline.inSpace = (flags & k3dPolyline) != 0;
  for (std::size_t i = 1; i < records.size() && qor::win::EqualNoCase(records[i].type, "VERTEX"); ++i) {
    const EntityRecord& vertex = records[i];
    const resbuf_16* at = vertex.First(10);
    if (at == nullptr || (vertex.Flags() & kFrameControlPoint) != 0) continue;
    outline.vertices.push_back({at->value.point[0], at->value.point[1], outline.inSpace ? at->value.point[2] : 0.0,
                                outline.inSpace ? 0.0 : vertex.Real(42, 0.0)});
  }
  if (!outline.inSpace) {
    const resbuf_16* origin = head.First(10);
    PlaceInPlane(head, origin != nullptr ? origin->value.point[2] : 0.0, outline);
  }
  return outline;
}

std::optional<PolylineOutline> ReadPolylineOutline(const resbuf_16* chain) {
  return ReadPolylineOutline(EntityRecords(chain));
}

std::optional<PolylineOutline> ClosedOutline(const resbuf_16* chain) {
  std::optional<PolylineOutline> outline = ReadPolylineOutline(chain);
  if (!outline) return std::nullopt;
  std::vector<PolylineVertex>& vertices = outline->vertices;
  if (vertices.size() > 1) {
    const PolylineVertex& first = vertices.front();
    const PolylineVertex& last = vertices.back();
    if (std::hypot(last.x - first.x, last.y - first.y, last.z - first.z) <= kSamePoint) {
      vertices.pop_back();
      outline->closed = true;
    }
  }
  if (!outline->closed) return std::nullopt;
  return outline;
}

bool StandsUpright(const PolylineOutline& outline) { return !(std::fabs(outline.plane.z[2]) > 1e-12); }

OutlineFigures PlanFigures(const PolylineOutline& outline) {
  const std::vector<PolylineVertex>& vertices = outline.vertices;
  if (vertices.size() < 2) return {};
  double length = 0.0;
  for (std::size_t i = 0; i + 1 < vertices.size(); ++i) length += SegmentLength(vertices[i], vertices[i + 1]);
  if (!outline.closed) return {length, 0.0};
  length += SegmentLength(vertices.back(), vertices.front());
  std::vector<PlanPoint> plan;
  plan.reserve(vertices.size());
  for (const PolylineVertex& v : vertices) plan.push_back({v.x, v.y, v.bulge});
  return {length, EnclosedArea(plan)};
}
