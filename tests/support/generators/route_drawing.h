// Generated routes for the route commands: a tree of sections drawn as lines (each section one line, drawn away
// from the route's start, so that the route reads as "from one start" and its sections are numbered as the lines
// are picked), placed by a Placement, with what a user gives it in the route dialog: each section's family (round or
// rectangular ducts, pipes on a heating route) and size, each terminal's air (an own flow with fractions, persons, a
// room), the division of the ducts, the labels and their prefix, and at each node where the generator asks for one
// the fitting the catalogue offers first there.
//
// Nodes: a section's end takes no further section (an open end: the air terminal), one (collinear, or turned by any
// angle from 1 to 179 degrees either way: a straight joint or a bend), a collinear one and a branch at 90, 45, 30 or
// 15 degrees (a tee or branch piece), or a collinear one and branches at 90 degrees on both sides (a cross). No
// section comes nearer than 10 mm to a section it does not meet at a node, so the lines are read as drawn (no line
// cut where another crosses it).
//
// The route's design is written as the cadhost script RouteV (RouteT) runs it with, in two runs: ProbeScript
// designs the sizes and flows, makes the fitting positions and picks each position once (cancelling what opens),
// so that its report tells which key each node's position has and whether the item picker or the part dialog opens
// there; DesignScript, given that report, does the same design, places the fittings and confirms the dialog (the
// labels chosen, the calculation table looked at). Both are run with cadhost's --lenient: a fitting the catalogue
// does not offer at a node is told in a message, which the script leaves to its default.
//
// Shrinking: fewer sections (down to the one section from the origin), shorter lists of fittings, the placement
// towards millimetres unmoved, whole flows, round ducts.
#pragma once

#include <rapidcheck.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/generators/placement.h"

namespace qor::test {

enum class RouteKind { kAir, kHeating };  // RouteV, RouteT
// The entries of the route dialog's Type box (1113) the generator uses.
enum class DuctFamily { kRectangular = 0, kRound = 1 };
// The ways air is given (the entries of box 1129).
enum class AirMethod { kRoom = 0, kPersons = 1, kOwnFlow = 3 };

// The air of a terminal, as typed (texts, so that a flow with a fraction is typed as a user types it) and the flow
// it means in m3/h (worked out here from the numbers typed, the hand figure).
struct RouteTerminal {
  AirMethod method = AirMethod::kOwnFlow;
  std::string first = "500";  // own flow; persons; room area m2
  std::string second;         // air per person m3/h; room height m
  std::string third;          // room air changes per hour
  double Flow() const;
};

struct RouteSection {
  // The section whose end this one starts from (an index before its own), -1 for the first section.
  int parent = -1;
  // Its direction turned from its parent's (degrees, counter-clockwise; 0 collinear).
  double turnDegrees = 0;
  double lengthMetres = 4;
  std::string layer = "0";
  DuctFamily family = DuctFamily::kRound;
  int height = 300;     // side B of a rectangular duct, typed (mm)
  int pipeSize = 25;    // DN of a heating pipe, typed
  RouteTerminal terminal;  // its air, where it is one of the route's Terminals()
  bool fittingAtEnd = false;  // the catalogue's first fitting at the node where it ends
  // Its ends, in metres before placing (worked out from the above by the generator).
  PlanPoint from, to;
};

struct RouteDrawing {
  RouteKind kind = RouteKind::kAir;
  std::vector<RouteSection> sections;
  Placement placement;
  double scale = 100;  // the drawing's scale ($DIMSCALE)
  int division = 0;    // mm; 0: the ducts not divided
  bool sizeTexts = false;
  std::string labelPrefix;  // empty: the section number not labelled
  bool fittingAtStart = false;  // the catalogue's first fitting at the route's start

  const char* Command() const { return kind == RouteKind::kAir ? "RouteV" : "RouteT"; }
  // The sections whose air the user gives, by index: those that end in an open end (the route's air runs from its
  // one start to them), or the first section where there is only one (the route runs toward its one end).
  std::vector<int> Terminals() const;
  // The handle of section k's line (0x40 on).
  static std::string Handle(std::size_t k);
};

void showValue(const RouteDrawing& route, std::ostream& os);

// The route as a DXF drawing: its header ($INSUNITS of the placement's unit, $DIMSCALE), each section a LINE on its
// layer, its ends placed.
std::string RouteDrawingDxf(const RouteDrawing& route);
// The same route under another placement (unit, turn, mirror, move) and drawing scale.
RouteDrawing Placed(RouteDrawing route, const Placement& placement, double scale);

// The first run's script (see the top).
std::string ProbeScript(const RouteDrawing& route);
// The second run's script from the first run's report. The sections' fittings that the report shows no position
// for, or a message at, are left out.
std::string DesignScript(const RouteDrawing& route, const std::string& probeReport);

namespace gen {

// The most sections a generated route has: 12, or 60 when QOR_PROPERTY_CASES_FACTOR raises the cases (a longer run).
int RouteSectionsAtMost();

// A route of the kind: its tree, families and sizes, terminals, fittings, division and labels, placed by
// gen::placement() at a scale of 1 to 500.
rc::Gen<RouteDrawing> routeDrawing(RouteKind kind);
// An air-duct or a heating route.
rc::Gen<RouteDrawing> anyRouteDrawing();

}  // namespace gen
}  // namespace qor::test
