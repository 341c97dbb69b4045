// The outline of a polyline entity, read from its records (entity_records.h), as every reader of room outlines and
// measured items takes it (entity types in any case):
//  - LWPOLYLINE: its vertices (group 10 points, each followed by its bulge, group 42);
//  - POLYLINE with its VERTEX records (release 12 drawings hold no other kind): each vertex's group 10 point and its
//    bulge. A spline- or curve-fitted polyline runs through its fitted vertices: its frame's control points (vertex
//    flag 16) are left out. A 3-D polyline (flag 8) runs straight through its points in space. Polygon and polyface
//    meshes (flags 16 and 64) are surfaces: no outline.
// The outline is closed when flag 1 of its group 70 is set. A bulge is the tangent of a quarter of the arc's angle
// from its vertex to the next: 0 for a straight segment, positive for an arc turning counter-clockwise.
// A 2-D polyline's points lie in its own plane, whose normal is its extrusion (group 210, up by default), at its
// elevation (a lightweight one's group 38, an old-style one's z of its group 10). A polyline in plan whose normal
// points down (as a mirrored drawing's outlines come out) is read as seen from above: its x mirrored (x -> -x) and
// its bulges turned (-bulge), so that every outline in plan is read in the drawing's plan. One in a tilted plane is
// read in its own plane (its lengths and area hold; its x and y are not the drawing's): `plane` and `elevation` say
// where its points lie in the world, and whoever draws from them takes them there first.
#pragma once

#include <optional>
#include <vector>

#include "host_api/entity_records.h"
#include "host_api/plane_axes.h"
#include "host_api/resbuf.h"

struct PolylineVertex {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;  // a 3-D polyline's; 0 in the others, which lie in their plane
  double bulge = 0.0;
};

struct PolylineOutline {
  std::vector<PolylineVertex> vertices;
  bool closed = false;
  bool inSpace = false;  // a 3-D polyline: its bulges are 0
  // Where a vertex (x, y) lies in the world: plane.ToWorld(x, y, elevation). The world's axes for a 3-D polyline
  // (its vertices are world points) and for one in plan, whichever way its normal points.
  PlaneAxes plane;
  double elevation = 0.0;
};

// The outline of the entity the records begin with; none when it is no polyline or a mesh.
std::optional<PolylineOutline> ReadPolylineOutline(const std::vector<EntityRecord>& records);
std::optional<PolylineOutline> ReadPolylineOutline(const resbuf_16* chain);

// The outline of a polyline that closes, as an area is drawn: closed by its flag, or drawn back to its start (its last
// vertex on its first, within a millionth of a drawing unit), the repeated vertex left out; none for an open one
// and for what is no outline.
std::optional<PolylineOutline> ClosedOutline(const resbuf_16* chain);

// Whether the outline's plane stands upright (its normal level, or within a hair of it): seen in plan the outline is
// a line, which encloses nothing.
bool StandsUpright(const PolylineOutline& outline);

// The outline in plan (its x and y; the arcs of its bulges): the length of its segments and, when it is closed, the
// area it encloses (enclosed_area.h: an outline that crosses itself, the sum of its lobes); an open outline encloses
// nothing (area 0). Both are 0 for fewer than two vertices.
struct OutlineFigures {
  double length = 0.0;
  double area = 0.0;
};
OutlineFigures PlanFigures(const PolylineOutline& outline);
