// Reading back the parts a route wrote (RouteStage::Write, RouteDesign::WriteInsertionData): a block reference
// with its connection points ("QOR_INSPT": a 1070 value, the part's connection variant, then each connection's
// start and end as 1010 points, local to the block) and its item data ("QOR_DATA"), and the choice it stands for,
// which the route stage places again.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "host_api/resbuf.h"
#include "route/route_stage.h"
#include "scene/point3d.h"

struct ItemRecordset;

// The 1070 value that directly follows the 1001 node "QOR_INSPT": the part's connection variant; 0 when there is
// none.
int ReadInsertionMarker(const resbuf_16* chain);

// The drawing lines of an INSERT's connections: each "QOR_INSPT" pair (the connection point, then a point out of
// the part along it), placed by the INSERT's insertion point, scales and rotation (z 0), in connection order. Empty
// for a chain that is no INSERT or has no connection points.
std::vector<std::pair<Point3D, Point3D>> InsertConnectionLines(const resbuf_16* chain);
// The first point of each line.
std::vector<Point3D> InsertConnectionPoints(const resbuf_16* chain);

// Whether an INSERT is one of the straight duct pieces the route stage wrote to cover a section (a straight duct
// whose item data carries its section's "_POSITION"), not a duct the user put at a node.
bool IsWrittenDuctPiece(const resbuf_16* insert);

// The part an INSERT of a route stands for, as a choice to place again: its item (its ID and "_TYPE" found in the
// item database, which makes it the current record), its connection variant, its mirror flag ("_MIRROR" 1), its
// item data, and where its insertion connection (the first named "A" in the variant's parameter table) and its
// other connections lie. None for a chain without item data, an item the database lacks, or connection points that
// do not name the insertion connection.
std::optional<PartChoice> ChoiceOfWrittenPart(const resbuf_16* insert, ItemRecordset* database);
