// A route design with its window side and preview faked: segments added by their end points, then checked as the
// route dialog checks a route it has read.
#pragma once

#include <memory>

#include "route/route_design.h"
#include "segment_fixtures.h"

namespace qor::route::test {

struct RouteFixture {
  RouteFixture() : design(1000, &context) { design.Hooks = &dialog; }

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
