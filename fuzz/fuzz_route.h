// Route sections for the route targets, made from their axes as the route dialog's preview makes them: an axis line,
// a pick point along the axis (whose first direction the route check reads), a label anchor and two side arrows,
// each a scene entity seen through the route's adapter; the caller keeps them for as long as the sections live.
#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "route/route_scene_entity.h"
#include "route/route_segment.h"
#include "scene/gl_arrow.h"
#include "scene/gl_line.h"
#include "scene/gl_select_point.h"

namespace qor::fuzz {

class SectionPreviews {
 public:
  void Attach(RouteSegment& segment, const Point3D& start, const Point3D& end) {
    Vector3D x(end.x - start.x, end.y - start.y, end.z - start.z);
    const double length = std::sqrt(x.x * x.x + x.y * x.y + x.z * x.z);
    x = length > 0.0 ? Vector3D(x.x / length, x.y / length, x.z / length) : Vector3D(1.0, 0.0, 0.0);
    const Vector3D y(-x.y, x.x, 0.0), z(0.0, 0.0, 1.0);
    const Point3D third(start.x + (end.x - start.x) / 3, start.y + (end.y - start.y) / 3,
                        start.z + (end.z - start.z) / 3);
    constexpr std::int32_t kColour = RouteSegment::kColourNormal;
    segment.AxisLine = Keep(std::make_unique<GLLine>(start, end, kColour));
    segment.PickPoint = Keep(std::make_unique<GLSelectPoint>(third, kColour, 20.0, 0, x, y, z));
    segment.LabelPoint = Keep(std::make_unique<GLSelectPoint>(third, kColour, 0.0, 1, x, y, z));
    segment.MarkerLeft = Keep(std::make_unique<GLArrow>(third, kColour, 15.0, y, x, z, 0.0, 0));
    segment.MarkerRight = Keep(std::make_unique<GLArrow>(third, kColour, 15.0, Vector3D(-y.x, -y.y, 0.0), x, z, 0.0, 0));
    segment.AxisStart = segment.RouteStart = segment.StartNode = start;
    segment.AxisEnd = segment.RouteEnd = segment.EndNode = end;
    segment.Dimensions->LengthSum = segment.Length();
  }

 private:
  RoutePreviewEntity* Keep(std::unique_ptr<GLEntity> entity) {
    adapters_.push_back(std::make_unique<RouteSceneEntity>(entity.get(), this));
    entities_.push_back(std::move(entity));
    return adapters_.back().get();
  }

  std::vector<std::unique_ptr<GLEntity>> entities_;
  std::vector<std::unique_ptr<RouteSceneEntity>> adapters_;
};

}  // namespace qor::fuzz
