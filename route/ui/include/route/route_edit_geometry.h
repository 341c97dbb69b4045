// How the route editor turns a route item's block reference in the drawing into connectors: the connector records
// of the item's "_PTS" text, the connector points its INSERT carries, and the edges computed from them.
//
// "_PTS" (a QOR_DATA value): lines separated by LF (a CR before it stays part of the line; at most 127 characters of
// a line count). Blocks of a count line N followed by N records of four lines: the size text ("300/200"), two
// integers kept as they are, and the connector name (its first character: "A", "B", "c", "C"; "X" for an empty
// line). The editor reads block 0, whose count is also the item's connector count.
//
// Connector points: after the 1001 node "QOR_INSPT" of the INSERT a 1070 node of value 0, then 1010 points, two per
// connector in connector order (2i and 2i+1 belong to connector i), local to the block; the INSERT's 10 (insertion
// point), 41 and 42 (scales, default 1.0) and 50 (rotation, default 0) place them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "acge/point3d.h"
#include "host_api/resbuf.h"
#include "route/route_connector.h"

class RouteItem;

namespace qor::route {

// The value of the 1070 node that directly follows the 1001 node "QOR_INSPT"; 0 when there is none.
int ReadInsertionMarker(const resbuf_16* chain);

// Record `index` of block `block` of a "_PTS" text: fills the connector's ValueText, DefValue1, DefValue2 and Name
// ("X" for an empty name line) and appends the first three lines (each followed by CR LF) and the name to `out`.
// False, with nothing filled, when the text ends first.
bool ReadConnectorRecord(const std::string& text, int block, int index, RouteConnector& connector, std::string& out);

// Connector `index` of an item's INSERT chain: its points 2i and 2i+1 become the connector's P0 and P1 (DefFirst,
// DefSecond); P0 scaled by the INSERT's scales and turned by its rotation (without the insertion point, z 0) is
// appended to `points`; when the item's "_PTS" holds the connector's record (ReadConnectorRecord into `out`), P0
// and P1 become drawing points. 1 when read; 0 when the chain is no INSERT, has no "QOR_INSPT" points, a nonzero
// marker value, another group among the points or too few of them; -1 for no chain.
int ConnectorFromInsert(const resbuf_16* chain, int index, RouteConnector& connector,
                        std::vector<AcGePoint3d>& points, std::string& out, double unitsPerMetre);

// The drawing points of an INSERT's connections: the first point of each "QOR_INSPT" pair, placed by the INSERT's
// insertion point, scales and rotation (z 0), in connection order. Empty for a chain that is no INSERT or has no
// connection points.
std::vector<Point3D> InsertConnectionPoints(const resbuf_16* chain);

// Connector `index` of an item re-made by the part wizard: the connector's P0 and P1 (DefFirst, DefSecond) hold
// points of the new part; when the item's "_PTS" (of its INSERT chain) holds the connector's record (read into the
// connector and `out`), both are scaled by the item's ScaleX and ScaleY, turned by its Rotation and moved by its
// start point, and `turned` is P0 scaled and turned only (z 0). Whether the record was found; -1 without either
// chain.
int ConnectorFromPart(const resbuf_16* insert, const RouteItem& item, RouteConnector& connector,
                      const resbuf_16* part, int index, std::string& out, AcGePoint3d& turned);

// The connector's direction (A, B, c: from P1 to P0; C: from P0 to P1, unit length) and its two edges: P0 moved to
// either side, at right angles to the direction, by half the first number of its size text (millimetres).
void ConnectorEdges(RouteConnector& connector, bool secondBranch, double unitsPerMetre, AcGePoint3d& first,
                    AcGePoint3d& second);

// Gives a route item read from the drawing its connectors from its INSERT chain: the connector count from the
// "_PTS" count line (the item's stored count when there is none), then for each connector its points, record and
// name: "A" (its number + 1 becomes the item's AnchorLine), "B" when its size text is not empty, the first "c" or
// "C" as c and a later one as C; "X" and any other name are skipped. Each kept connector replaces the item's one
// of that slot and gets its direction and edges (RouteItem::SetConnectorEdges). The points go to the item's list.
void ReadItemConnectors(const resbuf_16* insert, RouteItem& item);

// Gives a route item re-made by the part wizard its new connector points: `part` is the new part's drawing (its
// connection lines on "DEFPOINTS" give each connector's P0 and P1, in millimetres), `insert` the item's INSERT
// chain with its "_PTS". A rectangular fitting (neither a straight piece nor a bend) is first moved so that its
// anchor connection (InsertionConnection) stays where its point list has it; without that point nothing at all
// is rebuilt. A branch fitting then moves along its run (A toward B) until its first branch end lies again on the
// line of that connector's previous point and direction (a branch leaving at an angle reaches another place along
// the run when the run's width changes). Then each connector of the count is placed (ConnectorFromPart) and named
// as ReadItemConnectors does; its points, direction and edges go to the item's connector of that name, when it has
// one.
// A straight neighbour follows a fitting that grew (types 129 (not at c or C), 1411, 3459, 5507, 132483, 263555,
// 1073807489): when the connector's first edge moved farther than the item's equal-vector tolerance (toward a
// neighbour kept on its axis, at any connector, a branch's too: the axis point), the neighbour's facing end moves
// by as much when the move leaves the connector's edge line, else its far end does
// (RouteItem::AdjustStraightLength); `redrawNeighbour` is then called with the neighbour.
void RebuildItemConnectors(const resbuf_16* part, const resbuf_16* insert, RouteItem& item,
                           const std::function<void(RouteItem&)>& redrawNeighbour = nullptr);

// The family of a route item by the first three characters of its item ID: the type filter of its sizes and its
// pipe type; null for an ID of no family.
struct RouteItemFamily {
  const char* prefix;
  const char* typeMatch;
  int pipeType;
};
const RouteItemFamily* FamilyOfItem(const std::string& itemId);

// A rectangular item's alignment from its "_POSITION" value (0: second edge, 1: axis, 2: first edge); the axis
// for a round item, no value or another value.
void ReadItemAlignment(const resbuf_16* insert, RouteItem& item);

// Places a route item as its INSERT chain has it: insertion point, layer, rotation, scales (as millimetres to the
// drawing's unit), its mirroring (a scale of -1) and placement matrices, and its end point and direction from
// `block`'s base point (group 10 of the block's record; the origin without a block).
void PlaceItem(const resbuf_16* insert, const resbuf_16* block, double unitsPerMetre, RouteItem& item);

}  // namespace qor::route
