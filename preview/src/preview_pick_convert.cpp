// The pick window's conversion of drawing-definition entities into scene entities, one converter per entity type.
// Each converter reads the groups it knows up to the next type node (which it leaves for the loader), then the
// display mode's DEFPOINTS rule decides whether the entity is drawn.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <numbers>
#include <string>
#include <vector>

#include "preview/hatch_loops.h"
#include "preview/preview_part.h"
#include "preview/preview_pick_wnd.h"
#include "scene/gl_arc.h"
#include "scene/gl_arrow.h"
#include "scene/gl_contour.h"
#include "scene/gl_polygon.h"
#include "scene/gl_scene.h"
#include "scene/gl_select_point.h"
#include "scene/gl_text_style.h"
#include "win/codepage.h"

namespace {

// Turns a chain of resbuf nodes into scene entities, one entity for each type node it knows.
// AddEntity takes the type name from a code 0 node and passes the position by reference to the
// matching converter, which moves it along the chain as it reads. The simple converters gather
// their values first and add the entity after the walk, while the polyline draws segments as its
// vertices arrive. ReadCommon leaves the layer in layer_, which the caller clears before each
// entity, and Drawn tests that layer together with the display mode. A DEFPOINTS line may become a
// pick part instead of a drawn line.
constexpr std::int32_t kMarkerColor = 4;
constexpr double kMarkerSize = 8.0;
constexpr std::int32_t kMarkerKind = 32;
constexpr std::int32_t kForeground = 7;

// A code 0 node opens the next entity, so it ends the current one just as the end of the chain
// does.
bool InEntity(const resbuf_16* node) { return node != nullptr && node->code != 0; }

Point3D PointOf(const resbuf_16* node) {
  return Point3D(node->value.point[0], node->value.point[1], node->value.point[2]);
}

const resbuf_16* NextType(const resbuf_16* node) {
  while (InEntity(node)) node = node->next;
  return node;
}

// A text node's text, empty for a null text.
const char* TextOf(const resbuf_16* node) { return node->value.text != nullptr ? node->value.text : ""; }

}  // namespace

// True means the node was a layer or colour group and is used up, so the converters skip their own
// tests for it.
bool PreviewPickWnd::ReadCommon(const resbuf_16* node, std::int32_t& color) {
  if (node->code == 8) {
    const char* text = TextOf(node);
    // A layer name beyond kMaxLayerName is cut, not refused.
    layer_.assign(text, std::min(std::strlen(text), kMaxLayerName));
    return true;
  }
  if (node->code == 62) {
    // Both 0 and 256 become 7. Other values are kept even when out of range; PreviewColor and
    // AddSceneEntity deal with those when the entity is added.
    color = node->value.int32 == 0 || node->value.int32 == 256 ? kForeground : node->value.int32;
    return true;
  }
  return false;
}

// An entity without a group 8 still has the empty layer set by LoadEntities and so does not count
// as DEFPOINTS.
bool PreviewPickWnd::OnDefpoints() const { return qor::win::EqualNoCase(layer_, "DEFPOINTS"); }

// Off DEFPOINTS everything is drawn. On it, mode 0 draws nothing, mode 4 draws colour 7 alone and
// the other modes draw all, so the colour must have been read before this is asked.
bool PreviewPickWnd::Drawn(std::int32_t color) const {
  if (!OnDefpoints()) return true;
  if (displayMode_ == 0) return false;
  if (displayMode_ == 4) return color == kForeground;
  return true;
}

// Uses up one entity, or the loose nodes before one. Every call on a non-null position moves at
// least one node on, which is what lets the loop in LoadEntities end.
void PreviewPickWnd::AddEntity(const resbuf_16*& position, std::int32_t& partCounter) {
  if (position == nullptr) return;
  if (position->code != 0) {
    // Nodes outside any entity: on to the next type node.
    position = NextType(position);
    return;
  }
  const std::string type = position->value.text != nullptr ? position->value.text : "";
  // The type node has code 0 itself. Without this step the converters and NextType would stop on
  // it at once and the loader would stay on the same node for ever.
  position = position->next;
  if (type == "LINE") {
    AddLineEntity(position, partCounter);
  } else if (type == "CIRCLE") {
    AddCircleEntity(position);
  } else if (type == "ARC") {
    AddArcEntity(position);
  } else if (type == "ELLIPSE") {
    AddEllipseEntity(position);
  } else if (type == "LWPOLYLINE") {
    AddPolylineEntity(position);
  } else if (type == "HATCH") {
    AddHatchEntity(position);
  } else if (type == "SOLID") {
    AddSolidEntity(position);
  } else if (type == "TEXT" || type == "ATTDEF") {
    AddTextEntity(position);
  }
  // For a type without a converter this skips all its groups. Where a converter already stopped at
  // the next type node it changes nothing.
  position = NextType(position);
}

void PreviewPickWnd::AddLineEntity(const resbuf_16*& position, std::int32_t& partCounter) {
  std::int32_t color = kForeground;
  Point3D start, end;
  for (; InEntity(position); position = position->next) {
    if (ReadCommon(position, color)) continue;
    if (position->code == 10) start = PointOf(position);
    if (position->code == 11) end = PointOf(position);
  }
  // A DEFPOINTS line in colour 7 is dropped in mode 0, drawn as a plain line in mode 2 and made
  // into a part in the other modes. In another colour Drawn decides: colour 1 in mode 4 is
  // dropped, in mode 1 it is drawn.
  if (OnDefpoints() && color == kForeground) {
    if (displayMode_ == 0) return;
    if (displayMode_ != 2) {
      AddPart(start, end, partCounter);
      return;
    }
  } else if (!Drawn(color)) {
    return;
  }
  AddLine(start, end, color, 0);
}

// Prepares a part with its marker and arrow but adds nothing to the scene; LoadEntities moves them
// there after the whole chain is read. The line's start becomes the pick point and its direction
// the angle, while its length is not kept.
void PreviewPickWnd::AddPart(const Point3D& start, const Point3D& end, std::int32_t& partCounter) {
  auto part = std::unique_ptr<PreviewPart>(new (std::nothrow) PreviewPart);
  if (part == nullptr) return;
  // A line from (2, 1) to (2, 6) has the direction (0, 5), a quarter turn away from the X axis.
  part->angle = Vector3D::XAxis.AngleAround(end - start, Vector3D::ZAxis);
  part->number = partCounter;
  if (displayMode_ == 1) {
    // In mode 1 the point keeps the z of the drawing and only the marker is raised to z 1. In the
    // other branch the point itself is raised.
    part->point = start;
    part->newMarker.reset(new (std::nothrow) GLSelectPoint(Point3D(start.x, start.y, 1.0), kMarkerColor,
                                                           kMarkerSize, kMarkerKind, Vector3D::XAxis,
                                                           Vector3D::YAxis, Vector3D::ZAxis));
    if (part->newMarker != nullptr) part->newMarker->SetFlag(1);
  } else {
    part->point = Point3D(start.x, start.y, 1.0);
    part->newArrow.reset(new (std::nothrow) GLArrow(part->point, kArrowColor, kArrowLength, Vector3D::XAxis,
                                                    Vector3D::YAxis, Vector3D::ZAxis, part->angle, 1));
    part->newMarker.reset(new (std::nothrow) GLSelectPoint(part->point, kMarkerColor, kMarkerSize, kMarkerKind,
                                                           Vector3D::XAxis, Vector3D::YAxis, Vector3D::ZAxis));
    if (part->newMarker != nullptr) part->newMarker->SetHidden(true);
  }
  // The number is used up only when the list took the part, so the parts are numbered 1, 2, 3
  // without gaps.
  if (parts_.AddTail(std::move(part))) ++partCounter;
}

void PreviewPickWnd::AddCircleEntity(const resbuf_16*& position) {
  std::int32_t color = kForeground;
  Point3D centre;
  double radius = 0.0;
  for (; InEntity(position); position = position->next) {
    if (ReadCommon(position, color)) continue;
    if (position->code == 10) centre = PointOf(position);
    if (position->code == 40) radius = position->value.real;
  }
  if (Drawn(color)) AddCircle(centre, radius, color, 0);
}

void PreviewPickWnd::AddArcEntity(const resbuf_16*& position) {
  std::int32_t color = kForeground;
  Point3D centre;
  double radius = 0.0, start = 0.0, end = 0.0;
  for (; InEntity(position); position = position->next) {
    if (ReadCommon(position, color)) continue;
    if (position->code == 10) centre = PointOf(position);
    if (position->code == 40) radius = position->value.real;
    if (position->code == 50) start = position->value.real;
    if (position->code == 51) end = position->value.real;
  }
  if (Drawn(color)) AddArc(centre, radius, start, end, color, 0);
}

void PreviewPickWnd::AddEllipseEntity(const resbuf_16*& position) {
  std::int32_t color = kForeground;
  Point3D centre;
  Vector3D major(1.0, 0.0, 0.0), normal(0.0, 0.0, 1.0);
  // An ellipse that gives no ratio or angles is a full circle: ratio 1, from 0 to 2 pi.
  double ratio = 1.0, start = 0.0, end = 2.0 * std::numbers::pi;
  for (; InEntity(position); position = position->next) {
    if (ReadCommon(position, color)) continue;
    if (position->code == 10) centre = PointOf(position);
    if (position->code == 11) major = PointOf(position);
    if (position->code == 210) normal = PointOf(position);
    if (position->code == 40) ratio = position->value.real;
    if (position->code == 41) start = position->value.real;
    if (position->code == 42) end = position->value.real;
  }
  if (Drawn(color)) AddEllipse(centre, major, normal, ratio, start, end, color, 0);
}

// A group 42 belongs to the segment that starts at the vertex before it, so a segment is drawn
// only when its end vertex arrives. For A, bulge 1, B, C the arc A to B is drawn on reading B, and
// the straight B to C on reading C.
void PreviewPickWnd::AddPolylineEntity(const resbuf_16*& position) {
  std::int32_t color = kForeground;
  Point3D first, previous;
  int vertices = 0;
  double bulge = 0.0;
  std::int32_t flags = 0;
  auto segment = [&](const Point3D& from, const Point3D& to) {
    if (!Drawn(color)) return;
    if (!GLArc::IsStraightBulge(bulge)) {
      AddBulgeArc(from, to, bulge, color, 0);
    } else {
      AddLine(from, to, color, 0);
    }
  };
  for (; InEntity(position); position = position->next) {
    if (ReadCommon(position, color)) continue;
    if (position->code == 10) {
      const Point3D vertex = PointOf(position);
      if (vertices == 0) {
        first = vertex;
      } else {
        segment(previous, vertex);
        // Without the reset, a vertex that has no group 42 would take over the bulge of the
        // segment before.
        bulge = 0.0;
      }
      previous = vertex;
      ++vertices;
    }
    if (position->code == 42) bulge = position->value.real;
    if (position->code == 70) flags = position->value.int32;
  }
  // A closed polyline of a single vertex has no closing segment to draw.
  if ((flags & 1) != 0 && vertices > 1) segment(previous, first);
}

void PreviewPickWnd::AddSolidEntity(const resbuf_16*& position) {
  std::int32_t color = kForeground;
  Point3D corners[4];
  for (; InEntity(position); position = position->next) {
    if (ReadCommon(position, color)) continue;
    // The code gives the index, so group 12 fills corners[2]. AddSolid takes them in this order
    // and swaps the last two itself.
    if (position->code >= 10 && position->code <= 13) corners[position->code - 10] = PointOf(position);
  }
  if (Drawn(color)) AddSolid(corners[0], corners[1], corners[2], corners[3], color, 0);
}

void PreviewPickWnd::AddTextEntity(const resbuf_16*& position) {
  std::int32_t color = kForeground;
  std::string text;
  Point3D insertion;
  double height = 0.0, rotation = 0.0;
  for (; InEntity(position); position = position->next) {
    if (ReadCommon(position, color)) continue;
    if (position->code == 1) {
      const char* value = TextOf(position);
      text.assign(value, std::min(std::strlen(value), kMaxText));
    }
    if (position->code == 10) insertion = PointOf(position);
    if (position->code == 40) height = position->value.real;
    if (position->code == 50) rotation = position->value.real;
  }
  if (text.empty()) text = "?";
  if (!Drawn(color) || scene_ == nullptr) return;

  int style = 0;
  if (scene_->GetTextStyleCount() > 0) {
    // The scene's first style, with the height adjusted as AddFont adjusts it.
    height = CapitalHeight(*scene_->GetTextStyle(0), height);
  } else {
    // AddFont also adjusts height through its reference, so it must run before AddText. Later
    // texts find this style and take the other branch. If no style could be added the index is 0
    // and AddText refuses the text.
    style = AddFont(height, "Arial");
  }
  AddText(style, text.c_str(), insertion, color, rotation, height, 0);
}

void PreviewPickWnd::AddHatchEntity(const resbuf_16*& position) {
  std::int32_t color = kForeground;
  std::vector<std::unique_ptr<GLContour>> contours;
  position = HatchLoopsToContours(position, contours, &layer_, &color);
  // The colour swap comes before the DEFPOINTS test: on white a foreground hatch counts as colour 0.
  if (backgroundScheme_ == kWhite && color == kForeground) color = 0;
  // In mode 4 on white, a DEFPOINTS hatch in colour 7 is therefore skipped, while on the other
  // schemes it is drawn.
  if (!Drawn(color)) return;
  auto polygon = std::unique_ptr<GLPolygon>(new (std::nothrow) GLPolygon(color));
  if (polygon == nullptr) return;
  // The plain pointer is still needed after the move, because the contours are added to the
  // polygon once it has been accepted. If it is refused, the contours are deleted with the vector.
  GLPolygon* added = polygon.get();
  if (!AddSceneEntity(std::move(polygon))) return;
  for (auto& contour : contours) added->AddContour(std::move(contour));
}
