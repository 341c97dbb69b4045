// The length or area of a picked entity, as the table modules give their items: read from the entity's chain (its
// records up to its extended data).
//  - LINE: its length; ARC: its length (radius times the angle swept counter-clockwise from its start to its end angle);
//  - LWPOLYLINE, and POLYLINE with its VERTEX records: open, the length of its segments (a segment with a bulge as
//    its arc); closed (flag 1 of group 70), the area it encloses (its arcs' segments included);
//  - CIRCLE: its area;
//  - anything else, or an entity whose records lack the points: no measure.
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
