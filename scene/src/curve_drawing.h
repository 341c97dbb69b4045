// Draws the points of a curve as one line primitive in the entity's colour and line width.
#pragma once

#include "scene/gl_array.h"
#include "scene/gl_entity.h"
#include "scene/point3d.h"

void DrawCurve(const GLEntity& entity, const GLArray<Point3D>& points, unsigned int primitive, std::int32_t color,
               GLMatLib* matLib);

// The box of the points.
GLExtents& CurveExtents(const GLArray<Point3D>& points, GLExtents& out);
