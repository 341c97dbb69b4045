// The scene library's 3-D point: three doubles x, y, z and nothing else, a plain value copied by value.
#pragma once

#include <cstddef>

class GLIstream;
class Matrix4x4;
class Vector3D;

class Point3D {
 public:
  // (0, 0, 0).
  constexpr Point3D() = default;
  constexpr Point3D(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}
  // A copy of the point behind the pointer, or (0, 0, 0) for null.
  explicit Point3D(const Point3D* other);

  // Copies the point behind the pointer; null leaves this point unchanged.
  void Set(const Point3D* other);

  // Coordinate i: 0 x, 1 y, 2 z. Only 0, 1 and 2 may be passed (any other index stops the process).
  double& operator[](std::size_t i);
  const double& operator[](std::size_t i) const;
  // The three coordinates as an array, as the OpenGL vertex functions take them.
  operator double*() { return &x; }
  operator const double*() const { return &x; }

  // Exactly equal coordinates (no tolerance).
  bool operator==(const Point3D& other) const { return x == other.x && y == other.y && z == other.z; }

  // Component by component with another point or vector.
  Point3D& operator+=(const Point3D& other);
  Point3D& operator-=(const Point3D& other);
  // This point minus another.
  Vector3D operator-(const Point3D& other) const;

  Point3D& Negate();
  // Replaces the point by M · (x, y, z, 1), translation included; the fourth component is dropped without dividing
  // by it.
  Point3D& Transform(const Matrix4x4& m);

  // Writes x, y, z as three doubles; stops at the first write that fails. True only when all three were written.
  [[nodiscard]] bool Write(GLIstream& stream) const;
  // Reads x, y, z as three doubles. True only when all three were read; the point is unchanged otherwise.
  bool Read(GLIstream& stream);

  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};
