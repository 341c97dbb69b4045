// The area a closed outline in a plane encloses: of every point it winds around, once however often it winds around
// it. For an outline that does not cross itself that is the area inside it; for one that does, the sum of its lobes
// (a figure of eight or a bow-tie: both loops, whatever their turning directions, not their difference; a loop that
// turns back inside another: the points it leaves unwound are not counted). The outline runs from vertex to vertex
// and from the last back to the first, each stretch straight or an arc given by its bulge (polyline_outline.h).
#pragma once

#include <vector>

struct PlanPoint {
  double x = 0.0;
  double y = 0.0;
  double bulge = 0.0;  // of the stretch to the next point: the tangent of a quarter of its arc's angle
};

// 0 for fewer than three vertices without arcs, and for an outline whose coordinates are not finite numbers.
double EnclosedArea(const std::vector<PlanPoint>& outline);
