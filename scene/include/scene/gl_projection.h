// The projection a camera loads for a viewport: a perspective (the field of view in degrees and the aspect, as
// gluPerspective takes them) or an orthographic box (as glOrtho takes it), with the near and far distances.
#pragma once

#include "scene/matrix4x4.h"

struct GLProjection {
  bool perspective = true;
  double fieldOfView = 45.0;  // degrees, vertical (perspective)
  double aspect = 1.0;        // width / height (perspective)
  double left = -1.0;         // the orthographic box
  double right = 1.0;
  double bottom = -1.0;
  double top = 1.0;
  double zNear = 1.0;
  double zFar = 999999.0;

  // A volume without extent in some direction (equal near and far, a zero field of view or aspect, an empty
  // orthographic window) or with a value that is no number: its matrix would divide by zero. Nothing is loaded for
  // it; the projection stays the identity.
  bool IsDegenerate() const;
  // The matrix gluPerspective or glOrtho multiplies onto the identity; the identity for a degenerate volume.
  Matrix4x4 GetMatrix() const;
};
