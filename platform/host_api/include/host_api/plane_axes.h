// The axes of an entity's own plane, its object coordinate system, in the world: z is its extrusion (group 210) made
// a unit vector; x follows the arbitrary axis rule, the world's Y axis crossed with z where z lies within 1/64 of the
// world's Z axis (its x and y both smaller), else the world's Z axis crossed with z, made a unit vector; y is z
// crossed with x. A point (px, py, pz) of the plane's coordinates lies in the world at px x + py y + pz z. The
// extrusion (0, 0, -1) of a mirrored drawing's entities so gives x (-1, 0, 0): their x is mirrored.
#pragma once

struct PlaneAxes {
  double x[3] = {1.0, 0.0, 0.0};
  double y[3] = {0.0, 1.0, 0.0};
  double z[3] = {0.0, 0.0, 1.0};

  // Whether the axes are the world's (the plan's plane).
  bool IsWorld() const;
  // The world point of a point of the plane's coordinates.
  void ToWorld(const double in[3], double out[3]) const;
};

// The axes of the plane whose normal is the extrusion; the world's for a zero or non-finite one.
PlaneAxes PlaneAxesOf(const double extrusion[3]);
