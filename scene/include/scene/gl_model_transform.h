// The scene's model matrix applied to what is sent to OpenGL: every vertex, normal and light position drawn goes
// through one of these. A null scene leaves the value as it is.
#pragma once

#include <array>

#include "scene/point3d.h"
#include "scene/vector3d.h"

class GLScene;

// The point times the model matrix, translation included.
Point3D ModelPoint(const Point3D& point, const GLScene* scene);
// The vector times the model matrix, without translation.
Vector3D ModelDirection(const Vector3D& vector, const GLScene* scene);
// (x, y, z, w) times the full model matrix.
std::array<float, 4> ModelLightPosition(float x, float y, float z, float w, const GLScene* scene);
