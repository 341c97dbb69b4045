// Plane geometry of the info module's labels and profiles. Angles are radians, counter-clockwise from the x axis.
#pragma once

#include "info/entity_chain.h"
#include "scene/matrix4x4.h"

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
double Distance3D(const InfoPoint& a, const InfoPoint& b);
// -1 unless the first chain is a LINE with both end points and the second an LWPOLYLINE; 1 when the line crosses
// a segment of the polyline in plan (the closing one too when group 70 is nonzero; a segment with a bulge as the arc
// it stands for, where the crossing nearest the line's start counts), with the point and the line's parameter as
// IntersectLines gives them (0 at the start, -1 at the end); else 0. The polyline's vertices are read in its plane
// (its extrusion and elevation, info/entity_plane.h), the line's points are world points.
int LineCrossesPolyline(const resbuf_16* line, const resbuf_16* polyline, double* x, double* y, double* t);
// The centre of the arc of a polyline segment with that bulge; nothing is written for bulge 0 or equal points.
void ArcCentreFromBulge(InfoPoint& centre, const InfoPoint& start, const InfoPoint& end, double bulge);

// The module's 4 x 4 transforms, each made whole (from the identity): a rotation about z, a translation (the last
// column) and a scaling (the diagonal).
void MatrixIdentity(Matrix4x4& out);
void MatrixRotationZ(Matrix4x4& out, double angle);
void MatrixTranslation(Matrix4x4& out, double tx, double ty, double tz);
void MatrixScaling(Matrix4x4& out, double sx, double sy, double sz);

// -0.001 < a - b < 0.001, the difference taken to 1e-12 (so 1.0 and 1.001 are not almost equal).
bool AlmostEqual(double a, double b);
// The intersection (z 0) of the line through p along d with the line through q along e; every coordinate DBL_MAX
// when they are parallel or a direction is degenerate.
void IntersectPointDirection(const InfoPoint& p, const InfoPoint& d, const InfoPoint& q, const InfoPoint& e,
                             InfoPoint& out);

// Points through 4 x 4 transforms: a point maps to row_i · (x, y, z, 1) for rows 0 to 2.
void TransformPoint(InfoPoint& out, const InfoPoint& point, const Matrix4x4& matrix);
// The module-wide transform the cut preview sets; the identity until then.
extern Matrix4x4 CurrentTransform;
void TransformByCurrent(double& x, double& y, double& z);
