/*
 * Turns a scene into text that tests can compare with a table. The scene's entities are taken by
 * index, and each is tried against the known types until one fits and gives its line. Numbers and
 * points go through the same two helpers, so equal values read the same in every line.
 */
#include "scene_dump.h"

#include <cstdio>

#include "scene/gl_arc.h"
#include "scene/gl_arrow.h"
#include "scene/gl_circle.h"
#include "scene/gl_ellipse.h"
#include "scene/gl_line.h"
#include "scene/gl_name.h"
#include "scene/gl_polygon.h"
#include "scene/gl_scene.h"
#include "scene/gl_select_point.h"
#include "scene/gl_text.h"

namespace preview_test {
namespace {

std::string Number(double value) {
  char text[32];
  // Six significant digits hide rounding noise and keep 10 as "10" and 3.75 as "3.75".
  std::snprintf(text, sizeof text, "%.6g", value + 0.0);  // + 0.0: no "-0"
  return text;
}

std::string At(const Point3D& p) { return "(" + Number(p.x) + "," + Number(p.y) + "," + Number(p.z) + ")"; }

std::string Describe(GLEntity& entity) {
  const std::string color = " c" + std::to_string(entity.GetColor());
  // Added for markers and arrows only; other hidden entities read like visible ones.
  const std::string hidden = entity.IsHidden() ? " hidden" : "";
  if (auto* name = dynamic_cast<GLName*>(&entity)) return "name " + std::to_string(name->GetName());
  if (auto* line = dynamic_cast<GLLine*>(&entity)) return "line " + At(line->GetPoint(0)) + "-" + At(line->GetPoint(1)) + color;
  if (auto* arc = dynamic_cast<GLArc*>(&entity)) {
    return "arc " + At(arc->GetCentre()) + " r" + Number(arc->GetRadius()) + color;
  }
  if (auto* polygon = dynamic_cast<GLPolygon*>(&entity)) {
    return "polygon contours " + std::to_string(polygon->GetContours().size()) + color;
  }
  if (auto* text = dynamic_cast<GLText*>(&entity)) {
    std::string joined;
    for (const std::string& line : text->GetLines()) joined += line;
    return "text \"" + joined + "\" style " + std::to_string(text->GetStyleIndex()) + " at " +
           At(text->insertionPoint) + " rot " + Number(text->rotation) + color;
  }
  if (auto* marker = dynamic_cast<GLSelectPoint*>(&entity)) return "marker " + At(marker->GetPosition()) + color + hidden;
  if (auto* arrow = dynamic_cast<GLArrow*>(&entity)) return "arrow " + At(arrow->GetPosition()) + color + hidden;
  // These two are described by their extents, so a circle at (40,0) with radius 2 reads
  // "(38,-2,0)-(42,2,0)".
  if (dynamic_cast<GLCircle*>(&entity) != nullptr || dynamic_cast<GLEllipse*>(&entity) != nullptr) {
    GLExtents box;
    entity.GetExtents(box);
    Point3D low, high;
    box.GetMin(low);
    box.GetMax(high);
    const char* kind = dynamic_cast<GLCircle*>(&entity) != nullptr ? "circle " : "ellipse ";
    return kind + At(low) + "-" + At(high) + color;
  }
  // An unknown type still gives a line, so the dump has as many lines as the scene has entities.
  return "other" + color;
}

}  // namespace

std::vector<std::string> DumpScene(const GLScene& scene) {
  std::vector<std::string> lines;
  for (std::int32_t i = 0; i < scene.GetEntityCount(); ++i) lines.push_back(Describe(*scene.GetEntity(i)));
  return lines;
}

}  // namespace preview_test
