// The route's axis from the lines and lightweight polylines the user drew: every entity becomes straight axis
// segments, each arc of a polyline is replaced by the corner where the straight parts beside it meet (the fitting
// placed there makes the bend), and the collected segments are cut where they cross and checked for angles and
// junctions that no fitting can make.
//
// Axis point list: every segment is two consecutive points (start, end); a point shared by two segments is stored
// once for each. Points have z = 0. Problems are reported as points in two lists: the end points of segment pairs
// whose angle has no fitting, and junction points where more than four segment ends meet.
#pragma once

#include <cstdint>
#include <vector>

#include "acge/matrix3d.h"
#include "acge/point3d.h"
#include "acge/tol.h"
#include "host_api/resbuf.h"

// The vertices of one lightweight polyline as its entity gives them: points in the entity's own coordinates, one
// bulge per vertex (missing bulges count 0), and its flags.
struct PolylineVertices {
  std::vector<AcGePoint3d> Points;
  std::vector<double> Bulges;
  // Bit 1 of group 70: a closed polyline gives no axis.
  bool Closed = false;
  // The entity's extrusion direction points down (z below 0): its x coordinates are mirrored.
  bool Mirrored = false;
};

// The CAD matrix that aligns the world axes with (-X, Y, Z): x becomes -x. Entities whose extrusion direction points
// down are taken through it.
AcGeMatrix3d ExtrusionMirror();

// Appends the segment of a LINE entity's chain: the points of its nodes of group code 10 and 11, mirrored when its
// extrusion direction (group 210) points down. True when the segment was shorter than the point tolerance and was
// taken out again.
bool LinePointsFromChain(const resbuf_16* chain, std::vector<AcGePoint3d>& axisPoints,
                         const AcGeTol& pointTolerance);

// Appends the straight segments of an LWPOLYLINE entity's chain: its vertices (group 10) and bulges (group 42; a
// vertex without one has 0), closed when bit 1 of group 70 is set, mirrored when group 210 points down. See
// AppendPolylineAxis; false when nothing was appended.
bool PolylinePointsFromChain(const resbuf_16* chain, std::vector<AcGePoint3d>& axisPoints,
                             const AcGeTol& pointTolerance);

// Appends the segment of a line from start to end (taken with z 0, through ExtrusionMirror when mirrored). A segment
// shorter than the point tolerance is taken out again: true when that happened, false when the segment stays.
bool AppendLineAxis(const AcGePoint3d& start, const AcGePoint3d& end, bool mirrored,
                    std::vector<AcGePoint3d>& axisPoints, const AcGeTol& pointTolerance);

// Appends the straight segments of a polyline to the axis points; false, with nothing appended, for a closed
// polyline, one with fewer than two vertices, or one that starts with two arcs in a row. Mirrored points are taken
// through ExtrusionMirror with their bulges negated: mirroring turns every arc the other way round, so its centre
// and its corner stay where the drawing shows them. Each arc is replaced by its corner (ArcCorner); the vertex at
// the end of an arc between two straight parts is replaced by that corner and its bulge is not used.
bool AppendPolylineAxis(const PolylineVertices& polyline, std::vector<AcGePoint3d>& axisPoints,
                        const AcGeTol& pointTolerance);

// Appends the corner that replaces one arc of a polyline, from start to end with the bulge (the tangent of a
// quarter of the swept angle, positive counter-clockwise). The direction at the start is start - previous when
// there is a previous point, else the arc's tangent there; likewise at the end with the next point. When the two
// directions are parallel (global tolerance) the start is appended twice and the end twice; otherwise the cut of the
// two lines (by the point tolerance) is appended twice. A zero bulge (no arc) appends start and end twice each.
void ArcCorner(const AcGePoint3d* previous, const AcGePoint3d& start, double bulge, const AcGePoint3d& end,
               const AcGePoint3d* next, std::vector<AcGePoint3d>& out, const AcGeTol& pointTolerance);

// Appends the axis points of one entity from its type node: a LINE's segment, an LWPOLYLINE's straight segments;
// other types add nothing.
void ReadAxisPoints(const resbuf_16* typeNode, std::vector<AcGePoint3d>& points, const AcGeTol& pointTolerance);

// Checks the axis segments and cuts them where they cross; 1 when nothing was reported, else 0. Every pair of
// segments is tested in order; where they cut (the point tolerance):
// - unless noCutting is set, when the cut lies inside one of them (farther than the tolerance from both its ends),
//   the pair's angle is tested (IsFittingAngle): a refused angle puts the four end points into problemPairs; the
//   segment is then cut in two in place and the scan starts again;
// - otherwise the points equal to the cut are counted: more than 4 puts it into problemJunctions (once); 3 or 4 (a
//   tee, a cross) has its angle tested as above; fewer (a corner) passes at any angle.
// Fewer than three points pass at once.
int SplitAxesAtIntersections(std::vector<AcGePoint3d>& axisPoints, std::vector<AcGePoint3d>& problemPairs,
                             std::vector<AcGePoint3d>& problemJunctions, bool noCutting,
                             const AcGeTol& pointTolerance);

// For each section (points[2 i], points[2 i + 1]) after the split, the index of the axis whose segments it came
// from: axisSegments[a] holds axis a's segments as point pairs, in the order read. A polyline gives several
// sections and the split cuts axes in two, so section i is not axis i. The section's middle is matched with the
// first axis (in axis order) that has a segment within the tolerance of it, in the plane; -1 when none has.
std::vector<std::int32_t> SectionAxesByPlace(const std::vector<AcGePoint3d>& points,
                                             const std::vector<std::vector<AcGePoint3d>>& axisSegments,
                                             double tolerance);

// Removes the element at the index (one inside the array), moving the following ones down.
void PointArrayRemoveAt(std::vector<AcGePoint3d>& points, std::int32_t index);
// Index of the first element from start on that equals the point (global tolerance); false, with index untouched,
// when there is none.
bool PointArrayFind(const std::vector<AcGePoint3d>& points, const AcGePoint3d& point, std::int32_t& index,
                    std::int32_t start = 0);
