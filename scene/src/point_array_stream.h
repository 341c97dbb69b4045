// A point array in a stream: the count and the grow step (4 bytes each), then every point as three doubles.
#pragma once

#include <memory>

#include "scene/gl_array.h"
#include "scene/point3d.h"

class GLIstream;

bool WritePointArray(const GLArray<Point3D>& points, GLIstream& stream);
// A new array of exactly the points read, with the grow step read; null when the stream does not hold them all.
std::unique_ptr<GLArray<Point3D>> ReadPointArray(GLIstream& stream);
