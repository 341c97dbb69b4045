#include "info/plane_geometry.h"

#include <cfloat>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "info/entity_plane.h"
#include "win/codepage.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kReadableFrom = 95.0 * std::numbers::pi / 180.0;
constexpr double kReadableTo = 275.0 * std::numbers::pi / 180.0;

}  // namespace

int IntersectLines(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                   double* x, double* y, double* t) {
  const double d = (x3 - x4) * (y1 - y2) - (y3 - y4) * (x1 - x2);
  if (d == 0.0) return 0;
  const double tt = ((x3 - x4) * (y3 - y1) - (x3 - x1) * (y3 - y4)) / d;
  const double u = ((y3 - y1) * (x1 - x2) - (x3 - x1) * (y1 - y2)) / d;
  if (x != nullptr) *x = x1 + tt * (x1 - x2);
  if (y != nullptr) *y = y1 + tt * (y1 - y2);
  if (tt < -1.0 || tt > 0.0) return 1;
  if (t != nullptr) *t = tt;
  return (u >= -1.0 && u <= 0.0) ? 3 : 2;
}

double Distance2D(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

double AngleOf(const InfoPoint& from, const InfoPoint& to) { return std::atan2(to.y - from.y, to.x - from.x); }

bool NormalizeAngle(double& angle) {
  if (!std::isfinite(angle) || (angle >= 0.0 && angle < kTwoPi)) return true;
  angle = std::fmod(angle, kTwoPi);
  if (angle < 0.0) angle += kTwoPi;
  return false;
}

bool ReadableTextAngle(double& angle) {
  NormalizeAngle(angle);
  if (angle > kReadableFrom && angle <= kReadableTo) {
    angle += std::numbers::pi;
    NormalizeAngle(angle);
    return true;
  }
  return false;
}

void OffsetPerpendicular(InfoPoint& point, double angle, double distance) {
  const double direction = angle + std::numbers::pi / 2.0;
  point.x += distance * std::cos(direction);
  point.y += distance * std::sin(direction);
}

void OffsetLabelPoint(InfoPoint& point, double angle, double height, double width) {
  OffsetPerpendicular(point, angle, width != 0.0 ? width / 2.0 : 0.245 * height);
}

double Distance3D(const InfoPoint& a, const InfoPoint& b) { return std::hypot(b.x - a.x, b.y - a.y, b.z - a.z); }

namespace {

// Where the segment A -> B crosses the arc from P to Q of that bulge: the parameter u (0 at A, 1 at B) of the
// crossing nearest A, or none. The arc runs counter-clockwise for a positive bulge through 4 atan(bulge) radians.
std::optional<double> SegmentCrossesArc(const double* a, const double* b, const double* p, const double* q,
                                        double bulge) {
  InfoPoint centre{p[0], p[1], 0.0};
  ArcCentreFromBulge(centre, {p[0], p[1], 0.0}, {q[0], q[1], 0.0}, bulge);
  const double radius = std::hypot(p[0] - centre.x, p[1] - centre.y);
  const double sweep = 4.0 * std::atan(bulge);
  const double start = std::atan2(p[1] - centre.y, p[0] - centre.x);
  // |A + u (B - A) - C|^2 = r^2
  const double dx = b[0] - a[0];
  const double dy = b[1] - a[1];
  const double fx = a[0] - centre.x;
  const double fy = a[1] - centre.y;
  const double qa = dx * dx + dy * dy;
  const double qb = 2.0 * (fx * dx + fy * dy);
  const double qc = fx * fx + fy * fy - radius * radius;
  const double discriminant = qb * qb - 4.0 * qa * qc;
  if (qa == 0.0 || discriminant < 0.0 || radius == 0.0) return std::nullopt;
  const double root = std::sqrt(discriminant);
  constexpr double kSlack = 1e-12;
  std::optional<double> nearest;
  for (const double u : {(-qb - root) / (2.0 * qa), (-qb + root) / (2.0 * qa)}) {
    if (u < -kSlack || u > 1.0 + kSlack) continue;
    // On the arc: turned from P by no more than the sweep, in the sweep's sense.
    double turned = std::atan2(fy + u * dy, fx + u * dx) - start;
    if (sweep < 0) turned = -turned;
    NormalizeAngle(turned);
    if (turned > std::fabs(sweep) + kSlack && turned < kTwoPi - kSlack) continue;
    if (!nearest || u < *nearest) nearest = u;
  }
  return nearest;
}

// The chords an arc of a tilted polyline is followed in: its plan is an ellipse.
constexpr int kArcChords = 64;

// A segment of a polyline in the world: from p to q, an arc of that bulge as seen from above.
struct WorldSegment {
  InfoPoint p;
  InfoPoint q;
  double bulge = 0.0;
};

// The polyline's segments in the world (its closing one too when group 70 is nonzero). A plane facing down shows its
// arcs turned the other way round; a tilted plane's arcs are followed in chords.
std::vector<WorldSegment> WorldSegments(const resbuf_16* polyline) {
  const EntityPlane plane = EntityPlane::Of(polyline);
  const resbuf_16* elevationNode = ResbufFindInEntity(polyline, 38);
  const double elevation = elevationNode != nullptr ? elevationNode->value.real : 0.0;
  // Each vertex in the plane with the bulge (group 42 after it) of the segment from it to the next.
  std::vector<std::pair<InfoPoint, double>> vertices;
  for (const resbuf_16* node = polyline; node != nullptr && node->code != 1001; node = node->next) {
    if (node->code == 10) vertices.push_back({{node->value.point[0], node->value.point[1], elevation}, 0.0});
    if (node->code == 42 && !vertices.empty()) vertices.back().second = node->value.real;
  }
  const resbuf_16* closed = ResbufFindCode(polyline, 70);
  if (closed != nullptr && closed->value.int16 != 0 && vertices.size() > 2) vertices.push_back(vertices.front());
  const bool level = plane.Normal().x == 0.0 && plane.Normal().y == 0.0;
  std::vector<WorldSegment> segments;
  for (std::size_t i = 1; i < vertices.size(); ++i) {
    const auto& [p, bulge] = vertices[i - 1];
    const InfoPoint& q = vertices[i].first;
    if (bulge == 0.0 || level) {
      segments.push_back({plane.ToWorld(p), plane.ToWorld(q), plane.Normal().z < 0 ? -bulge : bulge});
      continue;
    }
    InfoPoint centre{p.x, p.y, elevation};
    ArcCentreFromBulge(centre, p, q, bulge);
    const double start = std::atan2(p.y - centre.y, p.x - centre.x);
    const double sweep = 4.0 * std::atan(bulge);
    const double radius = std::hypot(p.x - centre.x, p.y - centre.y);
    InfoPoint from = plane.ToWorld(p);
    for (int k = 1; k <= kArcChords; ++k) {
      const double angle = start + sweep * k / kArcChords;
      const InfoPoint to = k == kArcChords ? plane.ToWorld(q)
                                           : plane.ToWorld({centre.x + radius * std::cos(angle),
                                                            centre.y + radius * std::sin(angle), elevation});
      segments.push_back({from, to, 0.0});
      from = to;
    }
  }
  return segments;
}

}  // namespace

int LineCrossesPolyline(const resbuf_16* line, const resbuf_16* polyline, double* x, double* y, double* t) {
  const char* lineType = ResbufEntityType(line);
  const char* polylineType = ResbufEntityType(polyline);
  const resbuf_16* start = ResbufFindCode(line, 10);
  const resbuf_16* end = ResbufFindCode(line, 11);
  if (lineType == nullptr || polylineType == nullptr || start == nullptr || end == nullptr ||
      !qor::win::EqualNoCase(lineType, "LINE") || !qor::win::EqualNoCase(polylineType, "LWPOLYLINE")) {
    return -1;
  }
  // A line's points are world points; the polyline's lie in its plane.
  const double* a = start->value.point;
  const double* b = end->value.point;
  for (const WorldSegment& segment : WorldSegments(polyline)) {
    const double p[2] = {segment.p.x, segment.p.y};
    const double q[2] = {segment.q.x, segment.q.y};
    double px = 0.0, py = 0.0, pt = 0.0;
    if (segment.bulge != 0.0) {
      // A bulged segment is the arc it stands for, not its chord.
      const std::optional<double> u = SegmentCrossesArc(a, b, p, q, segment.bulge);
      if (!u) continue;
      px = a[0] + *u * (b[0] - a[0]);
      py = a[1] + *u * (b[1] - a[1]);
      pt = -*u;
    } else if (IntersectLines(a[0], a[1], b[0], b[1], p[0], p[1], q[0], q[1], &px, &py, &pt) != 3) {
      continue;
    }
    if (x != nullptr) *x = px;
    if (y != nullptr) *y = py;
    if (t != nullptr) *t = pt;
    return 1;
  }
  return 0;
}

void ArcCentreFromBulge(InfoPoint& centre, const InfoPoint& start, const InfoPoint& end, double bulge) {
  if (bulge == 0.0 || (start.x == end.x && start.y == end.y)) return;
  const double theta = 2.0 * std::atan(bulge);
  const double s = std::sin(theta);
  if (s == 0.0) return;
  const double hx = (end.x - start.x) / 2.0;
  const double hy = (end.y - start.y) / 2.0;
  const double half = std::hypot(hx, hy);
  const double k = std::cos(theta) * half / s;
  centre = {start.x + hx - hy / half * k, start.y + hy + hx / half * k, 0.0};
}

bool AlmostEqual(double a, double b) {
  // The difference of two decimal values carries binary rounding (1.0 - 1.001 comes out just above -0.001): taken
  // to 1e-12, a difference of exactly 0.001 is not below it.
  const double difference = std::round((a - b) * 1e12) / 1e12;
  return difference > -0.001 && difference < 0.001;
}

void IntersectPointDirection(const InfoPoint& p, const InfoPoint& d, const InfoPoint& q, const InfoPoint& e,
                             InfoPoint& out) {
  constexpr double kEpsilon = FLT_EPSILON;
  double s = 0;
  if (std::fabs(d.x) > kEpsilon && std::fabs(d.y * e.x / d.x - e.y) > kEpsilon) {
    s = (q.y - p.y - d.y * (q.x - p.x) / d.x) / (d.y * e.x / d.x - e.y);
  } else if (std::fabs(d.y) > kEpsilon && std::fabs(d.x * e.y / d.y - e.x) > kEpsilon) {
    s = (q.x - p.x - d.x * (q.y - p.y) / d.y) / (d.x * e.y / d.y - e.x);
  } else {
    out = {DBL_MAX, DBL_MAX, DBL_MAX};
    return;
  }
  out = {q.x + s * e.x, q.y + s * e.y, 0.0};
}

Matrix4x4 CurrentTransform;

void MatrixIdentity(Matrix4x4& out) { out.SetIdentity(); }

void MatrixRotationZ(Matrix4x4& out, double angle) { out.SetIdentity().SetRotationZ(angle); }

void MatrixTranslation(Matrix4x4& out, double tx, double ty, double tz) {
  out.SetIdentity().SetTranslation(tx, ty, tz);
}

void MatrixScaling(Matrix4x4& out, double sx, double sy, double sz) {
  out.SetIdentity();
  out.At(0, 0) = sx;
  out.At(1, 1) = sy;
  out.At(2, 2) = sz;
}

void TransformPoint(InfoPoint& out, const InfoPoint& point, const Matrix4x4& matrix) {
  const double in[4] = {point.x, point.y, point.z, 1.0};
  double result[3] = {};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) result[r] += matrix.At(r, c) * in[c];
  }
  out = {result[0], result[1], result[2]};
}

void TransformByCurrent(double& x, double& y, double& z) {
  InfoPoint point{x, y, z};
  TransformPoint(point, point, CurrentTransform);
  x = point.x;
  y = point.y;
  z = point.z;
}
