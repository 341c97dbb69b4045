// The host's extension module "VM_9_MS.crx" (VM_9_MS.so beside the other binaries) as the modules call it: C
// functions bound by name. The info module's sewer cut has the foundation strip painted under its profile; the route
// dialog measures a picked room outline.
//
// PAINT_STRIP_FOUNDATION (values, count, level, flag): `values` holds eight doubles per item of the profile, in
// drawing units: the item's plan entry point (x, y), its profile start point (x, y), its plan point A (x, y) and its
// profile end point (x, y); `count` is the number of doubles. The stand-in writes one open LWPOLYLINE through the
// profile points, from the first item's start over each item's end (an item's start that is not where the item before
// it ended is a vertex too), lowered by kStripDepthMetres (drawing units: the host's units per metre times that). It
// writes through the host's alt_entmake_bin into the batch the caller opened, with no layer of its own (the host gives
// it the current layer). Answers 1 when the polyline was written; 0 without a host, without a whole item's values
// (count below 8; a last incomplete group of fewer than eight is left out) or when the host refused it.
//
// getPointsArea (points): the area enclosed by the outline through the points (the last joined to the first), in
// square drawing units, never negative; 0 for fewer than three points.
//
// Not done: the strip's own hatch and layer, any use of the level and flag arguments (the first item's start level
// and 1 from the cut), and outlines that cross themselves (their signed parts are summed as the shoelace formula
// sums them).
#pragma once

#include <vector>

#include "acge/point2d.h"

// The picked room outline as the route dialog collects it.
using AcGePoint2dArray = std::vector<AcGePoint2d>;

extern "C" {
using PaintStripFoundationExportFn = int (*)(double* values, int count, double level, int flag);
// Exported under its plain name; the outline is passed by reference, so only C++ callers can use it.
using GetPointsAreaFn = double (*)(const AcGePoint2dArray& points);
}

constexpr const char* kPaintStripFoundationName = "PAINT_STRIP_FOUNDATION";
constexpr const char* kGetPointsAreaName = "getPointsArea";
// How far the strip lies under the profile.
constexpr double kStripDepthMetres = 0.1;
