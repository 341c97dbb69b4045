/*
 * Lays out what the preview draws for one route section: the axis line, a pick point, a label
 * anchor and two side arrows. SketchSection works out the positions from the section's two ends
 * and hands each shape to the preview, keeping the results on the segment. It then sets the
 * segment's end points and length. The helpers above it supply the directions and the points in
 * between.
 */
#include "route/section_sketches.h"

#include <cmath>

#include "route/route_preview_wnd.h"
#include "route/route_scene_entity.h"
#include "route/route_segment.h"

namespace {

constexpr double kSectionPointSize = 20.0;
constexpr double kArrowLength = 15.0;

// A quarter turn in plan that drops z: (1, 0) becomes (0, 1) to the left and (0, -1) to the right.
// The length in plan is kept, so callers still pass the result through Unit.
Vector3D TurnedInPlan(const Vector3D& v, bool left) {
  return left ? Vector3D(-v.y, v.x, 0.0) : Vector3D(v.y, -v.x, 0.0);
}

// A zero vector gives the X axis, which avoids a division by zero when start and end coincide.
Vector3D Unit(const Vector3D& v) {
  const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return length > 0.0 ? Vector3D(v.x / length, v.y / length, v.z / length) : Vector3D(1.0, 0.0, 0.0);
}

Point3D Along(const Point3D& start, const Point3D& end, double t) {
  return Point3D(start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t, start.z + (end.z - start.z) * t);
}

// A pick point whose X' axis is along the direction (and Y' across it, to its left).
RouteSceneEntity::PickPointSketch SelectPoint(const Point3D& at, double size, int kind, const Vector3D& direction) {
  const Vector3D x = Unit(direction);
  return {at, x, TurnedInPlan(x, true), size, kind};
}

// An arrow pointing along the direction.
RouteSceneEntity::ArrowSketch Arrow(const Point3D& at, double length, const Vector3D& direction) {
  const Vector3D x = Unit(direction);
  return {at, x, TurnedInPlan(x, true), length};
}

}  // namespace

void SketchSection(RoutePreviewViewWnd& preview, RouteSegment& segment, const Point3D& start, const Point3D& end,
                   std::int32_t colour, double unitsPerMetre) {
  const Vector3D direction(end.x - start.x, end.y - start.y, end.z - start.z);
  const Point3D third = Along(start, end, 1.0 / 3.0);
  const Point3D twoThirds = Along(start, end, 2.0 / 3.0);
  const Vector3D unit = Unit(direction);
  // A tenth of a metre in drawing units: with 1000 units per metre and a section from x = 0 to
  // 3000, the pick point is at 1000 and the label anchor at 1100.
  const double reach = 0.1 * unitsPerMetre;
  const Point3D anchor(third.x + unit.x * reach, third.y + unit.y * reach, third.z + unit.z * reach);
  const std::int32_t position = segment.Dimensions->Position;

  // Sketches: the scene entities are made only when the preview is looked at.
  segment.AxisLine = preview.KeepSketch(RouteSceneEntity::LineSketch{start, end}, colour);
  segment.PickPoint =
      preview.KeepSketch(SelectPoint(third, kSectionPointSize, kSectionPointKind, direction), colour);
  segment.LabelPoint = preview.KeepSketch(SelectPoint(anchor, 0.0, kLabelAnchorKind, direction), colour);
  // Both arrows sit at two thirds of the section. Position 2 gives the left one length 0, position
  // 0 the right one; with another value both are 15 long.
  segment.MarkerLeft = preview.KeepSketch(
      Arrow(twoThirds, position == 2 ? 0.0 : kArrowLength, TurnedInPlan(direction, true)), colour);
  segment.MarkerRight = preview.KeepSketch(
      Arrow(twoThirds, position == 0 ? 0.0 : kArrowLength, TurnedInPlan(direction, false)), colour);
  segment.AxisStart = segment.RouteStart = segment.StartNode = start;
  segment.AxisEnd = segment.RouteEnd = segment.EndNode = end;
  // A drawn axis set earlier is kept, so sketching again does not overwrite it.
  if (!segment.DrawnSet) segment.SetDrawnAxis(start, end);
  segment.Dimensions->LengthSum = segment.Length();
}
