// How a part is laid onto the route: its mirroring (from the part wizard's mirror state and the item), the mirror
// transform of its drawing definition, where its base point lies after mirroring, and its placement transform.
//
// Mirror signs are 1.0 or -1.0: sign X -1 mirrors about the Y axis, sign Y -1 about the X axis.
#pragma once

#include <cstdint>
#include <string>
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

// Scaling by k (drawing units per millimetre) about the origin, then the rotation by the angle about Z: the part's
// drawing turned as its block reference is written (the reference's rotation is the angle).
Matrix4x4 PartPlacementMatrix(double k, double angle);

// The part's rotation about Z (0 to 2 pi) that turns its connection running along `connection` in its own, mirrored
// drawing (from the connection line's start to its end, out of the part) to run along `facing` in the drawing.
double PartRotation(const Vector3D& facing, const Vector3D& connection);

struct resbuf_16;

// How far a side-aligned rectangular part's next connection stands off the one it continues from, measured
// between the duct edges the alignment positions (0 left, 1 centred, 2 right) put them on. The connection named
// first gives P1 (its start), W1 (its unit direction from end to start) and h1 (half the size behind it for side 0,
// read from the parameter chain with pipe type pipe1; 0 when missing); the one named second P2, W2, h2 likewise.
// Without either the offset stays as it was. A mirror matrix whose first or second diagonal element is -1 turns W1
// and W2 round.
struct EdgeOffsetInput {
  const PartConnectionArray* connections = nullptr;
  const resbuf_16* parameters = nullptr;
  std::string_view first;
  std::string_view second;
  int firstPosition = 1;
  int secondPosition = 1;
  std::int32_t firstPipe = 2;
  std::int32_t secondPipe = 2;
  Matrix4x4 mirror;
};
// The offset of a transition (type 8579): W1 x h1 turned -90 degrees about Z for position 0, +90 for 2 (zero for
// 1), W2 x h2 turned the other way; offset := (P2 + W2) - (P1 + W1), projected onto the plane normal to W1.
void EdgeOffset(const EdgeOffsetInput& input, Vector3D& offset);
// The offset of other types, by the flow sense (0 or 1) and the connection continued: see the source.
void EdgeOffsetByFlow(const EdgeOffsetInput& input, std::int32_t type, std::string_view continued, int flowSense,
                      bool project, Vector3D& offset);
// The part's end vector at a connection it continues (input.second), in drawing units: the edge offset (EdgeOffset
// for a transition, type 8579; EdgeOffsetByFlow projected for any other type) carried through the part's mirror
// (input.mirror) and placement transforms (no translation), always from the first connection's edge to the
// second's: how far the section at the second connection has to move so that its aligned edge meets the part's
// when the section at the first one meets it.
Vector3D ComputeSectionFromPart(const EdgeOffsetInput& input, std::int32_t type, std::string_view continued,
                                int flowSense, const Matrix4x4& placement);
