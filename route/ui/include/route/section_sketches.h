// The preview entities a section of a route shows itself through (route/route_segment.h), made as sketches that a
// route preview window keeps out of its scene until it draws them (RoutePreviewViewWnd::KeepSketch): the axis line,
// the pick point at a third of it (its direction the section's), the label anchor a tenth of a metre on, and the
// two side markers at two thirds, the one on the side the position keeps shortened to 0. The route dialog draws
// them; the route editor keeps them only for the state the route model keeps in them.
#pragma once

#include <cstdint>

#include "scene/point3d.h"

class RoutePreviewViewWnd;
class RouteSegment;

// Pick kinds of a section's pick point and label anchor.
inline constexpr int kSectionPointKind = 3;
inline constexpr int kLabelAnchorKind = 503;

// The section's sketches from start to end in the colour; its axis, nodes and route points become those points,
// its length sum their distance, and, the first time, its axis as drawn (RouteSegment::SetDrawnAxis).
void SketchSection(RoutePreviewViewWnd& preview, RouteSegment& segment, const Point3D& start, const Point3D& end,
                   std::int32_t colour, double unitsPerMetre);
