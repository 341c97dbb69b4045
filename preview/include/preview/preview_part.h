// One part of a drawing definition shown in the pick window: a numbered point with a direction, taken from a
// construction line on the layer "DEFPOINTS". Parts sit in the pick window's list of parts (a NodeList).
//
// Ownership: the conversion makes the marker and the arrow into newMarker and newArrow; the window then hands them
// to its scene, which owns them from then on, and the part keeps only the borrowed pointers marker and arrow.
#pragma once

#include <cstdint>
#include <memory>

#include "host_api/node_list.h"
#include "scene/gl_arrow.h"
#include "scene/gl_select_point.h"
#include "scene/point3d.h"

class PreviewPart : public NodeList {
 public:
  PreviewPart() = default;

  // Direction in radians about Z, from the X axis along the construction line.
  double angle = 0.0;
  // 1 for the first part of a definition, then 2, 3, ...
  std::int32_t number = 0;
  // The start point of the construction line.
  Point3D point;
  // The part's marker and, in the display modes that give each part one, its arrow. Borrowed from the scene;
  // valid until the scene is cleared. Null when there is none.
  GLSelectPoint* marker = nullptr;
  GLArrow* arrow = nullptr;
  // Made by the conversion and not yet in the scene.
  std::unique_ptr<GLSelectPoint> newMarker;
  std::unique_ptr<GLArrow> newArrow;
};
