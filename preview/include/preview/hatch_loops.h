// The boundary paths of a HATCH entity in a drawing definition, as closed contours for one filled polygon.
//
// The walk starts at the node after the hatch's type node (group 0) and reads up to the next group 0 node or the
// end of the chain. Polyline paths give their vertices, bulged segments as tessellated arcs (32 segments); edge
// paths give their line edges' start points and their circular arcs' points. Elliptic arc and spline edges are
// stepped over and add nothing; the pattern, seed points and source object references are never read.
//
// Damaged data ends the reading of the hatch (a path that does not start with group 92, an edge path without its
// edge count, an edge that does not start with group 72, a vertex that is not a point): the contours built so far
// are kept, and the walk skips to the next group 0 node. A chain that ends inside the hatch ends the walk there.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host_api/resbuf.h"
#include "scene/gl_contour.h"

// The longest layer name kept; longer names are cut.
constexpr std::size_t kMaxLayerName = 255;

// Appends one contour per boundary path to `contours` (the caller owns them). When given, `layer` receives the
// hatch's layer name (group 8, cut to kMaxLayerName characters) and `color` its colour index (group 62; values
// outside 1 to 255 become 7); both are left alone when the hatch has no such group. Answers the node where the walk
// stopped: the next entity's type node, or null at the end of the chain.
const resbuf_16* HatchLoopsToContours(const resbuf_16* position, std::vector<std::unique_ptr<GLContour>>& contours,
                                      std::string* layer, std::int32_t* color);
