/*
 * Implements the arithmetic, transformation and streaming of a point with three double
 * coordinates. The operators that change a point answer the point itself so that calls can be
 * chained, while the difference of two points is a Vector3D.
 */
#include "scene/point3d.h"

#include <cstdlib>

#include "scene/gl_istream.h"
#include "scene/matrix4x4.h"
#include "scene/vector3d.h"

Point3D::Point3D(const Point3D* other) {
  if (other != nullptr) *this = *other;
}

// A null pointer leaves the point as it was.
void Point3D::Set(const Point3D* other) {
  if (other != nullptr) *this = *other;
}

double& Point3D::operator[](std::size_t i) {
  switch (i) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
  }
  // An index above 2 ends the program, as there is no coordinate to refer to.
  std::abort();
}

const double& Point3D::operator[](std::size_t i) const {
  switch (i) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
  }
  std::abort();
}

Point3D& Point3D::operator+=(const Point3D& other) {
  x += other.x;
  y += other.y;
  z += other.z;
  return *this;
}

Point3D& Point3D::operator-=(const Point3D& other) {
  x -= other.x;
  y -= other.y;
  z -= other.z;
  return *this;
}

Vector3D Point3D::operator-(const Point3D& other) const { return {x - other.x, y - other.y, z - other.z}; }

Point3D& Point3D::Negate() {
  x = -x;
  y = -y;
  z = -z;
  return *this;
}

Point3D& Point3D::Transform(const Matrix4x4& m) {
  // The elements lie column by column, with the translation in 12 to 14. The bottom row is not
  // used, so nothing is divided by w.
  const double* e = m.m;
  const double tx = e[0] * x + e[4] * y + e[8] * z + e[12];
  const double ty = e[1] * x + e[5] * y + e[9] * z + e[13];
  const double tz = e[2] * x + e[6] * y + e[10] * z + e[14];
  // Stored only now, because all three sums need the old coordinates.
  x = tx;
  y = ty;
  z = tz;
  return *this;
}

bool Point3D::Write(GLIstream& stream) const {
  return stream.WriteDouble(x) && stream.WriteDouble(y) && stream.WriteDouble(z);
}

bool Point3D::Read(GLIstream& stream) {
  // Read into locals first, so a short stream leaves the point unchanged, though the stream may
  // have advanced.
  double rx = 0.0;
  double ry = 0.0;
  double rz = 0.0;
  if (!(stream.ReadDouble(rx) && stream.ReadDouble(ry) && stream.ReadDouble(rz))) return false;
  x = rx;
  y = ry;
  z = rz;
  return true;
}
