// The CAD geometry classes the route module uses: points, vectors, lines, planes, 2-D and 3-D matrices and
// tolerances, with the public meaning of the operations (plain vector algebra, comparisons within an AcGeTol).
//
// This is a stand-in of the CAD's geometry library and holds only what the system calls. Not provided: curves
// other than straight lines (arcs, circles, splines), surfaces, bounded planes, rays, 2-D lines, scale records,
// error-status output arguments, arrays of points, conversions between 3-D entities and their 2-D images, the
// library's ortho-vector policy (perpVector always uses the arbitrary axis rule).
#pragma once

#include "acge/linear_ent3d.h"
#include "acge/matrix2d.h"
#include "acge/matrix3d.h"
#include "acge/plane.h"
#include "acge/point2d.h"
#include "acge/point3d.h"
#include "acge/tol.h"
#include "acge/vector2d.h"
#include "acge/vector3d.h"
