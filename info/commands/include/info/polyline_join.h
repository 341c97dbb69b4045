// Joining two lightweight polylines at their nearest ends into one, and finding the picked polylines.
#pragma once

#include "host_api/resbuf.h"

// Which ends of A (A1 first vertex, A2 last) and B (B1, B2) meet, and the order of the joined vertices.
enum JoinCode : int {
  kJoinA1B1 = 0,  // A reversed, then B
  kJoinA1B2 = 1,  // B, then A
  kJoinA2B2 = 2,  // A, then B reversed
  kJoinA2B1 = 3,  // A, then B
  // Not joined: a vertex of B lies off A's plane.
  kJoinNotInOnePlane = -4,
};

// The next LWPOLYLINE of the host's current pick (from the first entity when `first`), host-owned; null when none
// is left.
const resbuf_16* NextSelectedPolyline(bool first);

// Joins the two polylines (chains from their group-0 node) at their nearest ends: A's nodes before its first
// vertex, the vertices of both in the join code's order, A's extrusion, then A's extended data; widths and bulges
// are left out. The joined polyline lies in A's plane (info/entity_plane.h): B's vertices are taken into it from
// B's plane, so that both are joined where the drawing shows them. Where the joint runs straight on (the segments
// before, across and after it within 0.01 radians), its two vertices are dropped. The new chain (owned by the
// caller) goes to *out, freeing what it held. The join code; -1 for a null chain or the same chain twice, -2 when
// either is not an LWPOLYLINE, -3 when either has a bulge node, -4 when a vertex of B lies off A's plane (more than
// 0.1 mm, units x 0.0001, from A's elevation there).
int JoinPolylines(const resbuf_16* a, const resbuf_16* b, resbuf_16** out);
