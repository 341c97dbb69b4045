// Sewer networks as the profile cut reads them: manholes, pipes, bends of either hand, drops and backdrops, junctions
// and yard gullies (items of the sample sewer database QOR_Z.MDB), joined into lines whose outlets A enter the next
// item's inlet B, side inlet C or second side inlet c; branches joining a line, several lines into one manhole, a
// line crossing another at a joint of each, lines apart; at any heading, placed anywhere (placement.h).
//
// A network knows by construction what the cut is to make of it: which items its profile holds, head to end, with
// the level each starts and ends at (each item falls by its own data: a pipe of plan length L at slope s falls
// L sin(atan(s/100)), a bend of radius r turning by d falls r (1 - cos d), a manhole entered through a side inlet
// the 500 mm its inlet stands above its outlet, ...), and why each other item is left out. Nothing of it is worked
// out by the module's code.
//
// The drawing is written as a DXF file of release 2000: the items as block references ("QOR_" and the ID) carrying
// their connections ("QOR_INSPT", in block coordinates) and item data ("QOR_DATA": the ID, "_TYPE", "_PTS", "DN",
// then the item's own keys), first a POINT where the profile is to be drawn, all on layer KAN.
#pragma once

#include <rapidcheck.h>

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/generators/placement.h"

namespace qor::test {

enum class SewerKind {
  kPipe,      // ZKA0000-0001, straight, of its own plan length
  kManhole,   // ZSA0000-0001: A and B 1 m apart; side inlets C (500 mm off its middle) and c (the other side)
  kBend,      // ZKA0000-0002 (45 degrees) or ZKA0000-0003 (87), radius 250 mm, turning right or left (mirrored)
  kDrop,      // a pipe with a drop (bounce code 4, replaced by the drop pipe ZKA0000-0007 in the profile)
  kBackdrop,  // an 87 degree bend that is a drop itself
  kJunction,  // ZKA0000-0004: A, B 400 mm on, the branch C at 45 degrees
  kGully,     // ZVP0000-0001, a yard gully: an outlet A only
};

// What an item of a line is given as, head to end.
struct SewerItemPlan {
  SewerKind kind = SewerKind::kPipe;
  std::string label;
  double length = 0.0;   // pipes and drops: metres in plan
  double slope = 2.0;    // per cent: the value its "_SLOPE" text stands for (2 without one)
  std::string slopeText = "2";  // as written; empty: no "_SLOPE" (read as 2)
  std::string slopeAtC;  // junctions: "_SLOPE_C" as written; empty: none
  int degrees = 45;      // bends
  bool left = false;     // bends: turning left (the reference mirrored)
  char entry = 'B';      // the inlet the line enters it by: 'B', 'C' or 'c' (manholes and junctions)
  bool sideInlets = false;  // manholes: with C and c (also when entered through B)
};

// One item of the drawing, placed in the network's own frame (metres, the profile's start at the origin's side).
struct SewerNetworkItem {
  SewerItemPlan plan;
  std::string id;
  int type = 0;
  struct Connection {
    char letter;
    double x, y;    // block coordinates, millimetres
    double dx, dy;  // outward, a unit vector
  };
  std::vector<Connection> connections;
  std::vector<std::pair<std::string, std::string>> data;  // after the ID, "_TYPE", "_PTS" and "DN"
  PlanPoint insert;      // metres
  double rotation = 0;   // degrees
  bool mirrored = false;  // y scale -1
  std::string line;      // the name of the line it belongs to
  // What the cut is to make of it: in the profile with its levels (metres), or left out as joining the profile's
  // line, not connected to it, or heading it without an inlet.
  enum Outcome { kInProfile, kJoining, kNotConnected, kNoInlet, kNoLine };
  Outcome outcome = kNotConnected;
  double start = 0.0;
  double end = 0.0;
  double length = 0.0;  // metres in plan along the way the line enters it
};

struct SewerNetwork {
  std::vector<SewerNetworkItem> items;  // in the order drawn
  PlanPoint profilePoint;               // metres
  std::vector<std::string> profile;     // the labels of the profile's items, head to end; empty: no line
  // False when connections of items meet where no joint was meant (the generator makes another network).
  bool valid = true;
  const SewerNetworkItem* Find(const std::string& label) const;
  // Whether an outcome's message is to be told ("not connected", "joining", "no inlet", "no line").
  bool Tells(SewerNetworkItem::Outcome outcome) const;
};

void showValue(const SewerNetwork& network, std::ostream& os);

// Builds a network line by line in its own frame (metres, headings in degrees counter-clockwise from +X): each line
// is given head to end and placed from its end up, so that every outlet A enters the next item's inlet along its
// axis.
class SewerNetworkBuilder {
 public:
  // A line whose last item's A stands at `end`, leaving along `heading`.
  SewerNetworkBuilder& Line(const std::string& name, PlanPoint end, double heading, std::vector<SewerItemPlan> items);
  // A line whose last item's A enters the inlet `letter` of the item labelled `into`.
  SewerNetworkBuilder& LineInto(const std::string& name, const std::string& into, char letter,
                                std::vector<SewerItemPlan> items);
  // Lets two connections meet where no joint is made (two lines crossing at a joint of each).
  SewerNetworkBuilder& Allow(const std::string& label, char letter, const std::string& other, char otherLetter);
  // Where an item's connection stands (metres) and the heading it faces outward (degrees).
  PlanPoint PointOf(const std::string& label, char letter) const;
  double HeadingOf(const std::string& label, char letter) const;
  // The network, with `profileLine`'s items as the profile (head to end, a head that cannot be entered left out;
  // none when fewer than two are left), the items of lines entering it as joining, every other as not connected;
  // the profile's POINT 20 m beside the origin.
  SewerNetwork Build(const std::string& profileLine) const;

 private:
  SewerNetworkItem& Place(SewerNetworkItem item, PlanPoint at, double outletHeading);
  std::vector<SewerNetworkItem> items_;
  std::map<std::string, std::string> joins_;  // line -> the line it enters
  std::set<std::pair<std::string, std::string>> meetings_;  // "label letter" pairs meant to meet
};

// The item of the plan with its symbol's connections, ID, type and data, not yet placed.
SewerNetworkItem SewerItemOf(const SewerItemPlan& plan);
// An item's plan length along the way `entry` enters it (metres) and its fall by hand (metres).
double SewerItemLength(const SewerItemPlan& plan);
double SewerItemFall(const SewerItemPlan& plan);

// The drawing of a network placed so, as a DXF file's text, with the handles it gives the POINT and each item (by
// label). `drawnBackwards`: the items drawn in the other order (the last first), as a user may draw a line from its end.
struct SewerDrawing {
  std::string text;
  std::string pointHandle;
  std::map<std::string, std::string> handles;
};
SewerDrawing SewerNetworkDxf(const SewerNetwork& network, const Placement& placement, bool drawnBackwards = false);

// A network as a text of its own (one line per item, with how it lies and what the cut is to make of it), to keep a
// counterexample as a file, and read back: none for a text that is not one.
std::string SewerNetworkText(const SewerNetwork& network);
std::optional<SewerNetwork> ReadSewerNetworkText(const std::string& text);

namespace gen {

// A network: a main line of 1 to 9 items (any kind, a yard gully heading it at times, side entries through C and c)
// that is its profile, and at times lines joining it (into a B beside it, into a manhole's side inlets, into a
// junction's C), a line crossing it at one of its joints (at 60 to 120 degrees), a line apart; each of those shorter than the
// main line's way up where it joins, so that the profile is the main line by the rule of the longest. Slopes are
// written in each form the module reads ("2", "2.500000", "2,5", none). Shrinks towards a one-pipe line.
rc::Gen<SewerNetwork> sewerNetwork();

}  // namespace gen
}  // namespace qor::test
