/*
 * Draws random trees of duct or pipe sections and turns each into a DXF drawing and two dialog
 * scripts. The generator grows a tree in metres, turning and joining sections only as a node
 * allows and dropping those that come too near others; the placement is applied only when the
 * drawing is written. ProbeScript comes first, and its report is parsed for the key of each
 * fitting position. DesignScript then repeats the same design steps and places fittings by those
 * keys, so both scripts must be built from the same route. Section order ties everything together:
 * it fixes the handles, the dialog numbers and the parent indices.
 */
#include "support/generators/route_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <numbers>
#include <sstream>
#include <utility>

namespace qor::test {
namespace {

// A number as the script and the drawing write it: every digit a double holds, so that both runs of a property and
// the hand figures read the same value.
std::string Exact(double value) {
  // The longest output of %.17g for a double has 24 characters, so 40 leave room for the
  // terminator.
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

double Degrees(double radians) { return radians * 180.0 / std::numbers::pi; }
double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// The distance in plan between two segments (0 where they cross or touch).
double PointSegmentDistance(const PlanPoint& p, const PlanPoint& a, const PlanPoint& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  // A segment of no length has no direction to project on; t = 0 then measures to its one point
  // instead of dividing by zero.
  double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
  // Clamping keeps the foot of the perpendicular on the segment. A point beyond an end is measured
  // to that end, not to the extended line.
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}
// Positive where b lies left of the ray from o through a, negative where it lies right, 0 where
// the three are in line. SegmentDistance uses only the sign.
double Cross(const PlanPoint& o, const PlanPoint& a, const PlanPoint& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}
double SegmentDistance(const PlanPoint& a, const PlanPoint& b, const PlanPoint& c, const PlanPoint& d) {
  const double d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
  // The segments cross when each has its ends strictly on opposite sides of the other. Touching or
  // collinear segments give a zero here and fall through to the end distances, which come out as 0
  // (up to rounding) where they touch or overlap.
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return 0.0;
  // Segments that do not cross are nearest at an end of one of them, so four point distances are
  // enough.
  return std::min({PointSegmentDistance(a, c, d), PointSegmentDistance(b, c, d), PointSegmentDistance(c, a, b),
                   PointSegmentDistance(d, a, b)});
}

// The direction of a section, degrees from +X before placing.
double Heading(const RouteSection& section) {
  // Taken from the ends rather than by adding up turns, so a child needs only its parent to find
  // its own direction.
  return Degrees(std::atan2(section.to.y - section.from.y, section.to.x - section.from.x));
}

// Whether a further section may leave the end of `parent` turned by `turn`, given the turns of those that leave it
// already: any turn for the first; a tee (collinear and a branch at 90, 45, 30 or 15 degrees) for the second; a
// cross (collinear and 90 degrees to both sides) for the third.
bool NodeTakes(const std::vector<double>& turns, double turn) {
  const auto isBranch = [](double t) {
    // Exact comparison works because the turns come from the stored turnDegrees, not from angles
    // measured back out of coordinates.
    const double a = std::abs(t);
    return a == 90 || a == 45 || a == 30 || a == 15;
  };
  if (turns.empty()) return true;
  if (turns.size() == 1) {
    // With a collinear section there, only a branch fits. With a turned one there, only a
    // collinear section fits, and only if the first turn is a branch angle: after 30 a 0 is taken,
    // after 37 nothing is.
    if (turns[0] == 0) return isBranch(turn);
    return turn == 0 && isBranch(turns[0]);
  }
  if (turns.size() == 2) {
    // An accepted pair holds one 0 and one branch, in either order. {0, 90} takes only -90, while
    // {0, 45} takes nothing more.
    const double branch = turns[0] == 0 ? turns[1] : turns[0];
    return std::abs(branch) == 90 && turn == -branch;
  }
  return false;
}

// The steps that give a section picked in the route dialog's preview its air: the method chosen, each value typed
// and the focus moved on, as a person hands a typed value over.
std::string AirSteps(const RouteTerminal& t) {
  // Each value is followed by a move of the focus to the next box; the last one in each method
  // goes back to box 1129.
  const auto typed = [](const char* box, const std::string& value, const char* next) {
    return std::string("focus ") + box + "\nset " + box + " " + value + "\nfocus " + next + "\n";
  };
  switch (t.method) {
    case AirMethod::kRoom:
      // Another entry is selected first, so the second select is a change whatever entry stood
      // there before. The persons case does the same the other way round.
      return "select 1129 #1\nselect 1129 #0\n" + typed("1097", t.first, "1098") + typed("1098", t.second, "1099") +
             typed("1099", t.third, "1129");
    case AirMethod::kPersons:
      return "select 1129 #0\nselect 1129 #1\n" + typed("1104", t.first, "1106") + typed("1106", t.second, "1129");
    case AirMethod::kOwnFlow:
      return "select 1129 #3\n" + typed("1173", t.first, "1129");
  }
  return {};
}

// The steps shared by both runs: the axes picked, every section's family, size and air, the division, the fitting
// positions made.
std::string DesignSteps(const RouteDrawing& route) {
  // The handles are picked in section order, which is what lets the later steps address section k
  // as number k + 1.
  std::string steps = "pick handles";
  for (std::size_t k = 0; k < route.sections.size(); ++k) steps += " " + RouteDrawing::Handle(k);
  steps += "\npick none\ndialog 1050\n";
  const std::vector<int> leaves = route.Terminals();
  for (std::size_t k = 0; k < route.sections.size(); ++k) {
    const RouteSection& section = route.sections[k];
    steps += "pickname 1020 " + std::to_string(k + 1) + "\n";
    if (route.kind == RouteKind::kHeating) {
      // A heating section gets only its pipe size. Its drawn family, height and air are left
      // unused.
      steps += "select 1113 #0\ntype 1156 " + std::to_string(section.pipeSize) + "\nkey 1156 ENTER\n";
      continue;
    }
    // The enumerator's value is the index of the entry in box 1113, so the values of DuctFamily
    // must follow that list.
    steps += "select 1113 #" + std::to_string(static_cast<int>(section.family)) + "\n";
    // Each section carries a drawn terminal, but only those that Terminals() names have their air
    // typed in.
    if (std::find(leaves.begin(), leaves.end(), static_cast<int>(k)) != leaves.end()) {
      steps += AirSteps(section.terminal);
    }
  }
  if (route.kind == RouteKind::kAir) {
    steps += "select 1131 #1\n";
    // Heights are typed in a second pass, after the families and air of the whole route. Round
    // sections have no side B and are passed over.
    for (std::size_t k = 0; k < route.sections.size(); ++k) {
      const RouteSection& section = route.sections[k];
      if (section.family != DuctFamily::kRectangular) continue;
      steps += "pickname 1020 " + std::to_string(k + 1) + "\nselect 1107 #1\nfocus 1053\nset 1053 " +
               std::to_string(section.height) + "\nfocus 1107\n";
    }
  }
  // A division of 0 writes no step, so the dialog keeps its own setting.
  if (route.division > 0) steps += "set 1112 " + std::to_string(route.division) + "\n";
  return steps + "click 1166\n";
}

// The fitting positions the probe's report lists: "at the start|end of section N" by key.
struct Position {
  // The number that pickname takes in list 1020, as read from the report.
  int key = 0;
  bool atStart = false;
  int section = 0;  // from 1
  std::string opens;  // "1039" the item picker, "PPDlg" the part dialog, "" nothing (or a message)
};

// Works in two passes over the report. The first collects the listed positions with their keys;
// the second finds the steps that picked those keys and reads from the following line what opened.
// A listed line lacking one of the expected phrases is skipped.
std::vector<Position> ProbedPositions(const std::string& report) {
  std::vector<Position> positions;
  std::map<int, std::size_t> byKey;
  std::istringstream lines(report);
  std::vector<std::string> all;
  for (std::string line; std::getline(lines, line);) all.push_back(line);
  const std::string listed = "  pickname 1020 ";
  for (const std::string& line : all) {
    if (line.rfind(listed, 0) != 0) continue;
    const std::size_t what = line.find(" fitting position: ");
    if (what == std::string::npos) continue;
    Position position;
    // atoi stops at the first character after the digits, so a line starting "  pickname 1020 7 "
    // gives key 7.
    position.key = std::atoi(line.c_str() + listed.size());
    const std::size_t at = line.find(" at the ", what);
    if (at == std::string::npos) continue;
    // The 8 is the length of " at the ", as the 12 further down is that of " of section ". A
    // change to either phrase must change its number too.
    position.atStart = line.compare(at + 8, 5, "start") == 0;
    const std::size_t number = line.find(" of section ", at);
    if (number == std::string::npos) continue;
    position.section = std::atoi(line.c_str() + number + 12);
    byKey[position.key] = positions.size();
    positions.push_back(position);
  }
  const std::string picked = "  step pickname 1020 ";
  // What a pick opened stands on the next line, so the last line, having none after it, is not
  // examined. An empty report ends the loop at once.
  for (std::size_t i = 0; i + 1 < all.size(); ++i) {
    if (all[i].rfind(picked, 0) != 0) continue;
    const auto found = byKey.find(std::atoi(all[i].c_str() + picked.size()));
    // The design steps also pick names from list 1020, to choose sections. Their keys are not
    // among the positions and are dropped here.
    if (found == byKey.end()) continue;
    const std::string& next = all[i + 1];
    // When the next line is neither of these, opens stays empty and DesignScript places nothing
    // there.
    if (next.rfind("  dialog 1039 ", 0) == 0) positions[found->second].opens = "1039";
    if (next.rfind("  dialog PPDlg ", 0) == 0) positions[found->second].opens = "PPDlg";
  }
  return positions;
}

}  // namespace

double RouteTerminal::Flow() const {
  // An empty or unreadable text counts as 0. Persons "12" at "12.5" give 150; a room of "20" by
  // "2.5" with "3" changes gives 150 as well.
  const double a = std::strtod(first.c_str(), nullptr);
  switch (method) {
    case AirMethod::kRoom: return a * std::strtod(second.c_str(), nullptr) * std::strtod(third.c_str(), nullptr);
    case AirMethod::kPersons: return a * std::strtod(second.c_str(), nullptr);
    case AirMethod::kOwnFlow: return a;
  }
  return 0.0;
}

// A section is an open end when no other section names it as parent. In an unbranched chain only
// the last one qualifies, and the answer is then replaced by section 0.
std::vector<int> RouteDrawing::Terminals() const {
  std::vector<int> leaves;
  for (std::size_t k = 0; k < sections.size(); ++k) {
    const bool continued = std::any_of(sections.begin(), sections.end(),
                                       [k](const RouteSection& s) { return s.parent == static_cast<int>(k); });
    if (!continued) leaves.push_back(static_cast<int>(k));
  }
  // A route of one end runs toward it: its one terminal is the start of the first section.
  if (leaves.size() == 1) leaves = {0};
  return leaves;
}

// The index is added to 0x40 and written in hexadecimal: 0 gives "40", 10 gives "4A", 16 gives
// "50". The drawing and the pick step both call this, so they name the same lines.
std::string RouteDrawing::Handle(std::size_t k) {
  char text[16];
  std::snprintf(text, sizeof text, "%zX", 0x40 + k);
  return text;
}

void showValue(const RouteDrawing& route, std::ostream& os) {
  os << route.Command() << " route of " << route.sections.size() << " sections, ";
  showValue(route.placement, os);
  os << ", scale " << route.scale << ", division " << route.division << (route.sizeTexts ? ", size texts" : "")
     << ", label prefix \"" << route.labelPrefix << "\"" << (route.fittingAtStart ? ", a fitting at the start" : "")
     << "\n";
  for (std::size_t k = 0; k < route.sections.size(); ++k) {
    const RouteSection& s = route.sections[k];
    // Sections are shown counting from 1, as in the dialog. The first one's parent, -1, therefore
    // shows as 0.
    os << "  section " << k + 1 << " from " << s.parent + 1 << " turned " << s.turnDegrees << " deg, "
       << s.lengthMetres << " m on " << s.layer << ": ";
    if (route.kind == RouteKind::kHeating) {
      os << "DN " << s.pipeSize;
    } else {
      os << (s.family == DuctFamily::kRound ? "round" : "rectangular, B " + std::to_string(s.height));
      os << ", air " << static_cast<int>(s.terminal.method) << " " << s.terminal.first << " " << s.terminal.second
         << " " << s.terminal.third << " (" << s.terminal.Flow() << " m3/h)";
    }
    os << (s.fittingAtEnd ? ", a fitting at its end" : "") << " (" << s.from.x << "," << s.from.y << ")-(" << s.to.x
       << "," << s.to.y << ")\n";
  }
}

// Each group code and each value takes a line of its own. The LINE entities follow section order,
// and their ends pass through the placement here for the first time.
std::string RouteDrawingDxf(const RouteDrawing& route) {
  std::ostringstream out;
  out << "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n" << route.placement.unit.insunits << "\n9\n$DIMSCALE\n40\n"
      << Exact(route.scale) << "\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  for (std::size_t k = 0; k < route.sections.size(); ++k) {
    const RouteSection& s = route.sections[k];
    const PlanPoint a = route.placement.Apply(s.from);
    const PlanPoint b = route.placement.Apply(s.to);
    out << "0\nLINE\n5\n" << RouteDrawing::Handle(k) << "\n8\n" << s.layer << "\n10\n" << Exact(a.x) << "\n20\n"
        << Exact(a.y) << "\n30\n" << Exact(a.z) << "\n11\n" << Exact(b.x) << "\n21\n" << Exact(b.y) << "\n31\n"
        << Exact(b.z) << "\n";
  }
  out << "0\nENDSEC\n0\nEOF\n";
  return out.str();
}

// Works on its own copy. The sections keep their ends in metres, so two placements of one route
// differ only in what the drawing makes of them.
RouteDrawing Placed(RouteDrawing route, const Placement& placement, double scale) {
  route.placement = placement;
  route.scale = scale;
  return route;
}

std::string ProbeScript(const RouteDrawing& route) {
  std::string steps = DesignSteps(route) + "picknames 1020\n";
  // Every key a fitting position can have (the sections' names come first): each picked once, what opens cancelled.
  const std::size_t n = route.sections.size();
  // For n sections the keys tried run from n + 1 to 3n + 1; three sections give 4 to 10.
  for (std::size_t key = n + 1; key <= 3 * n + 1; ++key) steps += "pickname 1020 " + std::to_string(key) + "\n";
  return steps;
}

std::string DesignScript(const RouteDrawing& route, const std::string& probeReport) {
  // The steps must equal those of the probe, because the keys in its report belong to the
  // positions that these steps made.
  std::string steps = DesignSteps(route);
  const std::vector<Position> positions = ProbedPositions(probeReport);
  // Tries the given names of one node in order and stops at the first that the report lists, even
  // if nothing opens there. A node thus gets at most one fitting, and none when no name is listed.
  const auto place = [&steps, &positions](const std::vector<std::pair<int, bool>>& where) {
    for (const auto& [section, atStart] : where) {
      for (const Position& p : positions) {
        if (p.section != section || p.atStart != atStart) continue;
        if (p.opens == "1039") {
          // The picker's first item is confirmed, then the part dialog that follows it, before the
          // script returns to the main dialog.
          steps += "pickname 1020 " + std::to_string(p.key) +
                   "\ndialog 1039\nselect 1073 #0\nclick IDOK\ndialog PPDlg\nclick IDOK\ndialog 1050\n";
        } else if (p.opens == "PPDlg") {
          steps += "pickname 1020 " + std::to_string(p.key) + "\ndialog PPDlg\nclick IDOK\ndialog 1050\n";
        }
        return;
      }
    }
  };
  if (route.fittingAtStart) place({{1, true}});
  for (std::size_t k = 0; k < route.sections.size(); ++k) {
    if (!route.sections[k].fittingAtEnd) continue;
    // The node's position is named by the section that ends there, or by one that starts there.
    std::vector<std::pair<int, bool>> where = {{static_cast<int>(k) + 1, false}};
    // If section 2 continues as sections 3 and 5, the names tried are the end of 2, then the start
    // of 3, then the start of 5.
    for (std::size_t c = 0; c < route.sections.size(); ++c) {
      if (route.sections[c].parent == static_cast<int>(k)) where.push_back({static_cast<int>(c) + 1, true});
    }
    place(where);
  }
  if (route.sizeTexts) steps += "check 1046\n";
  if (route.kind == RouteKind::kAir) {
    steps += "click 1169\ndialog 105\ncheck 1171\ncheck 1172\ncheck 1173\ncheck 1174\ncheck 1175\n";
    // An empty prefix leaves box 1184 as it stands instead of setting an empty text.
    if (!route.labelPrefix.empty()) steps += "check 1184\nset 1177 " + route.labelPrefix + "\n";
    steps += "click IDOK\ndialog 1050\nclick 1168\nmessagebox OK\n";
  }
  return steps + "click IDOK\n";
}

namespace gen {

int RouteSectionsAtMost() {
  const char* factor = std::getenv("QOR_PROPERTY_CASES_FACTOR");
  // A factor that is unset, not a number, or 1 gives the short limit.
  return factor != nullptr && std::atoi(factor) > 1 ? 60 : 12;
}

namespace {

// A length from 1 mm to 50 m, most often a room's few metres.
rc::Gen<double> sectionLength() {
  // inRange leaves out its upper bound, hence the odd 1 in the limits. The weights give 1 to 12 m
  // in six cases of eight, and drawing whole millimetres keeps the lengths to three decimals.
  return rc::gen::map(rc::gen::weightedOneOf<int>({{6, rc::gen::inRange(1000, 12001)},
                                                   {1, rc::gen::inRange(1, 1000)},
                                                   {1, rc::gen::inRange(12000, 50001)}}),
                      [](int mm) { return mm / 1000.0; });
}

// A turn at a node with one further section: collinear, or 1 to 179 degrees either way (whole or to 0.01).
rc::Gen<double> anyTurn() {
  // Draws a size and a side, then scales the size: 4512 with unit 0.01 is 45.12 degrees, to the
  // left or negative to the right.
  const auto side = [](rc::Gen<int> magnitude, double unit) {
    return rc::gen::map(rc::gen::pair(magnitude, rc::gen::arbitrary<bool>()), [unit](const std::pair<int, bool>& p) {
      return (p.second ? -1.0 : 1.0) * p.first * unit;
    });
  };
  return rc::gen::weightedOneOf<double>({{2, rc::gen::just(0.0)},
                                         {3, side(rc::gen::element(90, 45, 30, 15), 1.0)},
                                         {3, side(rc::gen::inRange(1, 180), 1.0)},
                                         {1, side(rc::gen::inRange(100, 17901), 0.01)}});
}

// A branch's turn at a tee: 90, 45, 30 or 15 degrees either way.
rc::Gen<double> branchTurn() {
  return rc::gen::map(rc::gen::pair(rc::gen::element(90.0, 45.0, 30.0, 15.0), rc::gen::arbitrary<bool>()),
                      [](const std::pair<double, bool>& p) { return p.second ? -p.first : p.first; });
}

// A terminal's air as a user types it.
rc::Gen<RouteTerminal> terminal() {
  // Writes hundredths without trailing zeros: 50000 becomes "500", 12550 "125.5" and 12505
  // "125.05".
  const auto number = [](int hundredths) {
    char text[32];
    if (hundredths % 100 == 0) {
      std::snprintf(text, sizeof text, "%d", hundredths / 100);
    } else if (hundredths % 10 == 0) {
      std::snprintf(text, sizeof text, "%d.%d", hundredths / 100, (hundredths / 10) % 10);
    } else {
      std::snprintf(text, sizeof text, "%d.%02d", hundredths / 100, hundredths % 100);
    }
    return std::string(text);
  };
  // Own flows are 50 to 3000 in steps of 10, or 20 to 3000 in hundredths.
  return rc::gen::oneOf(
      rc::gen::map(rc::gen::oneOf(rc::gen::map(rc::gen::inRange(5, 301), [](int q) { return q * 1000; }),
                                  rc::gen::inRange(2000, 300001)),
                   [number](int hundredths) { return RouteTerminal{AirMethod::kOwnFlow, number(hundredths), "", ""}; }),
      rc::gen::map(rc::gen::pair(rc::gen::inRange(1, 41), rc::gen::element<std::string>("20", "25", "30", "50", "12.5")),
                   [](const std::pair<int, std::string>& p) {
                     return RouteTerminal{AirMethod::kPersons, std::to_string(p.first), p.second, ""};
                   }),
      rc::gen::map(rc::gen::tuple(rc::gen::inRange(50, 1001), rc::gen::element<std::string>("2.5", "2.8", "3", "3.5"),
                                  rc::gen::inRange(1, 9)),
                   [number](const std::tuple<int, std::string, int>& p) {
                     // The area is drawn in tenths and passed on as hundredths, so 205 gives
                     // "20.5". The range is 5 to 100 m2.
                     return RouteTerminal{AirMethod::kRoom, number(std::get<0>(p) * 10), std::get<1>(p),
                                          std::to_string(std::get<2>(p))};
                   }));
}

}  // namespace

rc::Gen<RouteDrawing> routeDrawing(RouteKind kind) {
  return rc::gen::exec([kind] {
    RouteDrawing route;
    route.kind = kind;
    // This is an upper limit. A rejected attempt below is not repeated, so the route may end up
    // with fewer sections.
    const int wanted = *rc::gen::inRange(1, RouteSectionsAtMost() + 1);
    // All round, all rectangular, or each its own (air routes).
    const int families = kind == RouteKind::kAir ? *rc::gen::inRange(0, 3) : 0;
    const auto layers = std::vector<std::string>{"0", "VZT_POTRUBI", "ROUTE AXES"};
    // Only the first layerCount names are used, so a route may lie wholly on layer "0".
    const int layerCount = *rc::gen::inRange(1, 4);
    // Draws what does not depend on position; the caller works out the ends. Values for both kinds
    // of route are drawn, and the scripts take those that apply.
    const auto section = [&](int parent, double turn) {
      RouteSection s;
      s.parent = parent;
      s.turnDegrees = turn;
      s.lengthMetres = *sectionLength();
      s.layer = layers[static_cast<std::size_t>(*rc::gen::inRange(0, layerCount))];
      s.family = families == 0   ? DuctFamily::kRound
                 : families == 1 ? DuctFamily::kRectangular
                                 : *rc::gen::element(DuctFamily::kRound, DuctFamily::kRectangular);
      s.height = *rc::gen::element(300, 250, 200);
      s.pipeSize = *rc::gen::element(15, 20, 25, 32, 40);
      // Whether the section ends open is not known until the tree is complete, so its air is drawn
      // in any case.
      s.terminal = *terminal();
      s.fittingAtEnd = *rc::gen::weightedElement<bool>({{2, true}, {1, false}});
      return s;
    };
    // The first section runs from the origin along +X, which gives the later headings their
    // reference.
    route.sections.push_back(section(-1, 0.0));
    route.sections[0].to = {route.sections[0].lengthMetres, 0, 0};
    for (int attempt = 1; attempt < wanted; ++attempt) {
      const int parent = *rc::gen::inRange(0, static_cast<int>(route.sections.size()));
      std::vector<double> turns;
      for (const RouteSection& s : route.sections) {
        if (s.parent == parent) turns.push_back(s.turnDegrees);
      }
      // The draw is fitted to what the node still takes: anything at an open end, collinear beside
      // a turned section, otherwise a branch. For a third section the drawn turn is replaced by
      // the opposite of the existing branch.
      const double turn = turns.empty() ? *anyTurn() : turns.size() == 1 && turns[0] != 0 ? 0.0 : *branchTurn();
      const double crossTurn = turns.size() == 2 ? -(turns[0] == 0 ? turns[1] : turns[0]) : turn;
      if (!NodeTakes(turns, crossTurn)) continue;
      RouteSection s = section(parent, crossTurn);
      // This reference points into the vector that push_back may reallocate, so it must not be
      // used after the section is added.
      const RouteSection& from = route.sections[static_cast<std::size_t>(parent)];
      const double heading = Radians(Heading(from) + crossTurn);
      s.from = from.to;
      s.to = {s.from.x + s.lengthMetres * std::cos(heading), s.from.y + s.lengthMetres * std::sin(heading), 0};
      // Clear of every section it does not meet at its start.
      bool clear = true;
      for (std::size_t k = 0; k < route.sections.size() && clear; ++k) {
        const RouteSection& other = route.sections[k];
        // The parent and the sections leaving the same node meet the new one at its start, so
        // their distance of 0 is no reason to reject it.
        if (static_cast<int>(k) == parent || other.parent == parent) continue;
        clear = SegmentDistance(s.from, s.to, other.from, other.to) > 0.01;
      }
      // Sections are only appended, so a parent's index stays valid and is lower than its child's.
      if (clear) route.sections.push_back(s);
    }
    route.placement = *placement();
    route.scale = *rc::gen::element(100.0, 1.0, 50.0, 20.0, 500.0);
    route.division = *rc::gen::element(0, 1000, 1500, 750, 1250);
    route.sizeTexts = *rc::gen::arbitrary<bool>();
    route.labelPrefix = *rc::gen::element<std::string>("", "S-", "A", "Z1.");
    route.fittingAtStart = *rc::gen::weightedElement<bool>({{3, false}, {1, true}});
    return route;
  });
}

rc::Gen<RouteDrawing> anyRouteDrawing() {
  return rc::gen::weightedOneOf<RouteDrawing>(
      {{3, routeDrawing(RouteKind::kAir)}, {1, routeDrawing(RouteKind::kHeating)}});
}

}  // namespace gen
}  // namespace qor::test
