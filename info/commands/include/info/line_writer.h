// The geometry of the line-description command: the length of a picked polyline and the writer of the described
// line as a two-dimensional polyline (POLYLINE, its VERTEXes and SEQEND) carrying its item data.
#pragma once

#include <optional>

#include "host_api/resbuf.h"
#include "host_api/resbuf_chain.h"

// The length of an LWPOLYLINE in drawing units: straight segments by their distance (x, y and z), arcs (the bulge of
// a segment's start vertex, group 42) by their arc length; a polyline closed by bit 1 of its flags (group 70) also
// counts its closing segment. 0 for any other entity and for fewer than two vertices.
double PolylineLength(const resbuf_16* chain);

// Writes the line with alt_entmake_txt: the header (layer, linetype, 16-bit colour, linetype scale when given, the
// elevation as the z of its point 10 (the z of the first vertex), the flags of the geometry's 70 node before its first
// vertex, its constant width (43) as the default start and end widths when it is not 0, the geometry's extrusion
// (210) when it has one, then the item data when there is one), a VERTEX for each group-10 node of the geometry (with
// the start and end widths, 40 and 41, that follow it, and its bulge when the 42 node that follows it exceeds
// 0.00001 in absolute value) and the SEQEND: the line keeps the width it was drawn with. The geometry is the form ReadLineItem gives (info/item_data.h). Both
// chains are consumed: they are empty afterwards. The handle is not used.
void WritePolyline2d(const char* handle, const char* layer, const char* linetype, int colour, ResbufChain& geometry,
                     ResbufChain& itemData, std::optional<double> linetypeScale);
