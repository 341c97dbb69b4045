// A route design with its window side and preview faked: segments added by their end points, then checked as the
// route dialog checks a route it has read.
#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "route/route_design.h"
#include "segment_fixtures.h"

namespace qor::route::test {

// A segment by its end points.
struct SegmentEnds {
  Point3D start;
  Point3D end;
};

// A point in the plan.
inline Point3D At(double x, double y) { return Point3D(x, y, 0); }
// The point at a distance and angle (degrees) from another, in the plan.
inline Point3D Polar(const Point3D& from, double length, double degrees) {
  const double a = degrees * M_PI / 180.0;
  return Point3D(from.x + length * std::cos(a), from.y + length * std::sin(a), 0);
}

struct RouteFixture {
  RouteFixture() : design(1000, &context) { design.Hooks = &dialog; }
  explicit RouteFixture(const std::vector<SegmentEnds>& segments) : RouteFixture() {
    for (const SegmentEnds& segment : segments) Add(segment.start, segment.end);
  }

  RouteSegment& Add(const Point3D& start, const Point3D& end) {
    RouteSegment& segment = AddSegment(design, scene, start, end);
    segment.ResetLength();
    return segment;
  }
  // The route check and the runs, as after reading a route.
  void Check() {
    design.CheckRouteGeometry(true);
    design.CheckSegments();
  }
  RouteSegment& Segment(int index) { return *design.Sections.GetAt(index); }
  Point3D Start(int index) {
    Point3D start, end;
    Segment(index).CurrentAxis(start, end);
    return start;
  }
  Point3D End(int index) {
    Point3D start, end;
    Segment(index).CurrentAxis(start, end);
    return end;
  }
  // The route object with the key; null when none.
  RouteObject* Object(int key) { return FindRouteObject(key, &design.ObjectLists.Objects); }

  // Declared before the design: the scene outlives the objects that refer to its entities.
  FakeScene scene;
  RecordingDialog dialog{&scene};
  const RouteContext context = RouteContext::ForRoute(1000, "");
  RouteDesign design;
};

}  // namespace qor::route::test
