// The length or area of a picked entity, as the table modules give their items: read from the entity's chain, every
// record of it (a complex entity's VERTEX records follow its own record and its extended data), each record's groups
// up to its extended data. Every outline kind is measured; an open outline has a length, a closed one the area it
// encloses:
//  - LINE: its length (x, y and z); ARC: its length (radius times the angle swept counter-clockwise from its start to
//    its end angle); CIRCLE: its area;
//  - ELLIPSE: a whole one (its end parameter a full turn after its start) its area (pi times both half axes), an
//    elliptical arc its length;
//  - LWPOLYLINE, and the old-style 2-D POLYLINE with its VERTEX records (release 12 drawings hold no other kind),
//    their outlines read as every reader of outlines reads them (host_api/polyline_outline.h): open, the length of
//    its segments (a segment with a bulge as its arc); closed (flag 1 of group 70), the area it encloses (its arcs'
//    circular segments added or taken away by their bulges' sign). A spline- or curve-fitted polyline is measured
//    along its fitted vertices: the frame's control points (vertex flag 16) are left out;
//  - 3-D POLYLINE (flag 8): its straight segments in space; closed, the area of the polygon they bound;
//  - SPLINE (its degree, knots, control points and weights, when it is rational): its curve, open or closed
//    (flag 1 of group 70), measured along points close enough that the result holds to well below a millionth;
//  - anything else, or an entity whose records lack the points: no measure. So neither a polygon or polyface mesh
//    (flags 16 and 64 of a POLYLINE), nor a ray or construction line, nor a spline given by fit points alone.
// Values are in drawing units (areas in square units); the caller converts them.
#pragma once

#include "host_api/resbuf.h"

namespace qor::outside {

struct EntityMeasure {
  enum Kind { kNone, kLength, kArea };
  Kind kind = kNone;
  double value = 0.0;
};

EntityMeasure MeasureEntity(const resbuf_16* chain);

}  // namespace qor::outside
