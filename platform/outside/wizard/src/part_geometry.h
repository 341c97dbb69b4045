// The geometry rule of the part wizard (see the README): a part's outline and its connections, in millimetres, in
// the part's own coordinates (connection A at the origin, the part running along +X; a bend about the centre of
// its arc), shaped by its values.
#pragma once

#include <string>
#include <vector>

namespace qor::wizard {

struct PartRequest;

struct Pt {
  double x = 0.0;
  double y = 0.0;
};

// A connection: its point and the unit direction in which a connected duct or pipe leaves the part.
struct Connector {
  std::string name;
  Pt at;
  Pt direction;
};

struct Segment {
  Pt a;
  Pt b;
};

// An arc counter-clockwise from `start` to `end` (radians).
struct ArcPiece {
  Pt centre;
  double radius = 0.0;
  double start = 0.0;
  double end = 0.0;
};

struct PartDrawing {
  std::vector<Segment> lines;
  std::vector<ArcPiece> arcs;
  // One for each entry of the request's parameter-table block, in its order.
  std::vector<Connector> connectors;
};

// Item types the route places, by family.
constexpr int kStraightType = 387;
constexpr int kBendType = 899;
constexpr int kTransitionType = 8579;
constexpr int kOffsetType = 16771;
constexpr int kInlineType = 33155;
constexpr int kTerminalType = 65923;
bool IsBranchType(int type);

// How far a connection line reaches outward from its connection point.
constexpr double kConnectionLineLength = 50.0;

PartDrawing DrawPart(const PartRequest& request);

}  // namespace qor::wizard
