// Conversions between the scene library's value types (Point3D, Vector3D, Matrix4x4), in which the route model
// keeps everything shown in a preview, and the CAD geometry classes, with which it cuts, projects and compares.
#pragma once

#include "acge/matrix3d.h"
#include "acge/point3d.h"
#include "acge/vector3d.h"
#include "scene/matrix4x4.h"
#include "scene/point3d.h"
#include "scene/vector3d.h"

// The same three coordinates in the other library's type.
Vector3D ToVector3d(const AcGeVector3d& v);
Point3D ToPoint3d(const AcGePoint3d& p);
// A Vector3D is a Point3D, so this takes either.
AcGeVector3d VectorFromCoords(const Point3D& p);
AcGePoint3d PointFromCoords(const Point3D& p);

// The sixteen doubles copied in memory order. The CAD matrix is stored row by row and the scene matrix column by
// column, so each conversion transposes: row r of the CAD matrix is column r of the scene matrix. Callers build
// their matrices with this in mind; both directions do the same, so a round trip gives the matrix back.
AcGeMatrix3d MatrixFromScene(const Matrix4x4& m);
Matrix4x4 MatrixToScene(const AcGeMatrix3d& m);
