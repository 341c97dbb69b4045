// How a part is laid onto the route: its mirroring (from the part wizard's mirror state and the item), the mirror
// transform of its drawing definition, where its base point lies after mirroring, and its placement transform.
//
// Mirror signs are 1.0 or -1.0: sign X -1 mirrors about the Y axis, sign Y -1 about the X axis.
#pragma once

#include <cstdint>
#include <string_view>

#include "scene/matrix4x4.h"
#include "scene/point3d.h"
#include "scene/vector3d.h"

class PartConnectionArray;

// The identity; sign X -1 gives the mirroring about the Y axis, then with sign Y -1 the mirroring about the X axis
// as well; sign Y -1 alone the mirroring about the X axis.
Matrix4x4 PartMirrorMatrix(double signX, double signY);

// The user mirrored the part in the wizard: the connection that follows "A" (the first one when there is no "A" or
// "A" is the last) decides. A bend item whose connection runs parallel to Y flips sign X, any other part sign Y.
void MirrorSignsOfWizard(const PartConnectionArray& connections, std::string_view itemId, double& signX,
                         double& signY);

// The base point after the part's mirroring. "VPH0000-0036" and "VPH0000-0038": sign Y -1 mirrors it about X. Any
// other item: a bend item at an open end (node kind 2) mirrors it about Y for sign X -1, else about X for sign Y -1;
// type 899 mirrors it and the offset about Y for sign X -1; type 33155 sets sign X to -1 and mirrors it about Y;
// every other item but "VPS0000-0318" scales it by sign X x sign Y.
Point3D MirroredBasePoint(Point3D base, Vector3D& offset, std::int32_t nodeKind, std::int32_t type,
                          std::string_view itemId, double& signX, double signY);

// Scaling by k (drawing units per millimetre) about the origin, then the rotation by minus the angle about Z.
Matrix4x4 PartPlacementMatrix(double k, double angle);
