// Plane geometry of the info module's labels and profiles. Angles are radians, counter-clockwise from the x axis.
#pragma once

#include "info/entity_chain.h"

// Intersection of the line through P1, P2 with the line through P3, P4. The point is written whenever the lines
// are not parallel. Parameters run from 0 at P1 (P3) to -1 at P2 (P4). Result: 0 parallel, 1 outside the first
// segment, 2 on the first segment only, 3 on both segments; t (when given) is written only for 2 and 3.
int IntersectLines(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                   double* x, double* y, double* t);
double Distance2D(double x1, double y1, double x2, double y2);
// atan2 of the differences from `from` to `to`.
double AngleOf(const InfoPoint& from, const InfoPoint& to);
// Brings the angle into [0, 2π); true when it was already inside.
bool NormalizeAngle(double& angle);
// Normalises; an angle above 95 and at most 275 degrees is turned by π so that text reads upright (true then).
bool ReadableTextAngle(double& angle);
// Moves the point by the distance in the direction angle + π/2.
void OffsetPerpendicular(InfoPoint& point, double angle, double distance);
// Moves the point perpendicular to the angle: by width/2 with a nonzero width, else by 0.245 x height.
void OffsetLabelPoint(InfoPoint& point, double angle, double height, double width);
