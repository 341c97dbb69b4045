// The length or area of a picked entity, as the table modules give their items: read from the entity's chain, every
// record of it (a complex entity's VERTEX records follow its own record and its extended data), each record's groups
// up to its extended data. Every outline kind is measured; an open outline has a length, a closed one the area it
// encloses (host_api/enclosed_area.h: of every point it winds around, so that an outline that crosses itself, a
// bow-tie or a figure of eight, has the sum of its lobes, not their difference):
//  - LINE: its length (x, y and z); ARC: its length (radius times the angle swept counter-clockwise from its start to
//    its end angle); CIRCLE: its area;
//  - ELLIPSE: a whole one (its end parameter a full turn after its start) its area (pi times both half axes), an
//    elliptical arc its length;
//  - LWPOLYLINE, and the old-style 2-D POLYLINE with its VERTEX records (release 12 drawings hold no other kind),
//    their outlines read as every reader of outlines reads them (host_api/polyline_outline.h): open, the length of
//    its segments (a segment with a bulge as its arc); closed (flag 1 of group 70), the area it encloses (its arcs
//    as arcs). A spline- or curve-fitted polyline is measured
//    along its fitted vertices: the frame's control points (vertex flag 16) are left out;
//  - 3-D POLYLINE (flag 8): its straight segments in space; closed, the area of the polygon they bound in their
//    plane (points in no one plane: the size of their vector area);
//  - SPLINE (its degree, knots, control points and weights, when it is rational): its curve, open or closed
//    (flag 1 of group 70, the area in its plane as a 3-D polyline's), measured along points close enough that the
//    result holds to well below a millionth; a
//    spline the drawing keeps by its fit points alone (group 11, with the directions of its ends, groups 12 and 13,
//    where given) along the curve through them (spline_points.h: FitCurvePoints);
//  - anything else: no measure (counted only). So neither a polygon or polyface mesh (flags 16 and 64 of a
//    POLYLINE), nor a ray or construction line, nor a block reference or a text.
// An entity of one of the measured kinds whose records do not give its figure (a line without its end, a circle
// without a positive radius, a polyline of one vertex, a spline whose points describe no curve, a figure that is
// not finite) is unmeasured: the caller says so, rather than counting it as 0.
// Values are in drawing units (areas in square units); the caller converts them.
#pragma once

#include "host_api/resbuf.h"

namespace qor::outside {

struct EntityMeasure {
  enum Kind { kNone, kLength, kArea, kUnmeasured };
  Kind kind = kNone;
  double value = 0.0;
};

EntityMeasure MeasureEntity(const resbuf_16* chain);

}  // namespace qor::outside
