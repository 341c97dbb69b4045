// A point array in a stream: the count and the grow step (4 bytes each), then every point as three doubles.
#pragma once

#include <cstdint>
#include <memory>

#include "scene/gl_array.h"
#include "scene/point3d.h"

class GLIstream;
class GLUIntArray;

bool WritePointArray(const GLArray<Point3D>& points, GLIstream& stream);
// A new array of exactly the points read, with the grow step read; null when the stream does not hold them all.
std::unique_ptr<GLArray<Point3D>> ReadPointArray(GLIstream& stream);

// The arrays of an indexed shape as shells and meshes keep them: three optional point arrays and optional indices,
// each present when its flag bit is set. Reads the flags and the arrays (all reset first); false on a short stream.
struct IndexedArrays {
  std::unique_ptr<GLArray<Point3D>>* points[3];
  std::uint32_t pointBits[3];
  std::unique_ptr<GLUIntArray>* indices;
  std::uint32_t indexBit;
};
bool ReadIndexedArrays(const IndexedArrays& arrays, GLIstream& stream);
