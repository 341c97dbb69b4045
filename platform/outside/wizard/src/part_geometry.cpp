#include "part_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "host_api/item_types.h"
#include "part_request.h"

namespace qor::wizard {
namespace {

constexpr double kPi = std::numbers::pi;
// What a branch reaches beyond the run's side besides the run's and the branch's half widths.
constexpr double kBranchReach = 150.0;
constexpr double kDefaultWidth = 100.0;

Pt At(Pt p, Pt d, double t) { return {p.x + d.x * t, p.y + d.y * t}; }
double Distance(Pt a, Pt b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The drawn width of a connection: the value of the first name of its size text ("#A/#B" -> A, "#d" -> d).
double ConnectionWidth(const PartRequest& request, const TableEntry* entry) {
  if (entry == nullptr) return kDefaultWidth;
  std::string name = entry->size.substr(0, entry->size.find('/'));
  if (!name.empty() && name.front() == '#') name.erase(0, 1);
  const double width = request.Number(name, 0.0);
  return width > 0.0 ? width : kDefaultWidth;
}

const TableEntry* Entry(const PartRequest& request, const char* name) {
  for (const TableEntry& entry : request.connections) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

// The length of the part as the catalogue draws it: from connection A to B, else the drawing's depth.
double CatalogueLength(const PartRequest& request, double fallback) {
  const Connector* a = request.CatalogueConnector("A");
  const Connector* b = request.CatalogueConnector("B");
  if (a != nullptr && b != nullptr && Distance(a->at, b->at) > 0.0) return Distance(a->at, b->at);
  return request.catalogueDepth > 0.0 ? request.catalogueDepth : fallback;
}

// Two side lines of a straight run along +X from x0 to x1, `half` to each side, with their end lines.
void Run(PartDrawing& d, double x0, double x1, double half) {
  d.lines.push_back({{x0, half}, {x1, half}});
  d.lines.push_back({{x0, -half}, {x1, -half}});
  d.lines.push_back({{x0, half}, {x0, -half}});
  d.lines.push_back({{x1, half}, {x1, -half}});
}

// Connector positions of a shape: A, B and the side connections in turn.
struct Ends {
  Connector a{"A", {0.0, 0.0}, {-1.0, 0.0}};
  Connector b{"B", {0.0, 0.0}, {1.0, 0.0}};
  std::vector<Connector> sides;
};

// Names the shape's ends after the table: "A" and "B" take theirs, every other entry the next side connection;
// one the shape has none for stands where the catalogue has it, else at the origin.
void PlaceConnectors(const PartRequest& request, const Ends& ends, PartDrawing& d) {
  std::size_t side = 0;
  for (std::size_t i = 0; i < request.connections.size(); ++i) {
    const std::string& name = request.connections[i].name;
    Connector connector;
    if (name == "A") {
      connector = ends.a;
    } else if (name == "B") {
      connector = ends.b;
    } else if (side < ends.sides.size()) {
      connector = ends.sides[side++];
    } else if (const Connector* catalogue = request.CatalogueConnector(name)) {
      connector = *catalogue;
    }
    connector.name = name;
    d.connectors.push_back(connector);
  }
}

void DrawStraight(const PartRequest& request, double width, PartDrawing& d, Ends& ends) {
  const double length = request.Number("L", CatalogueLength(request, 1000.0));
  Run(d, 0.0, length, width / 2);
  if (request.type == kInlineType) {
    d.lines.push_back({{length / 2 - width * 0.3, -width * 0.4}, {length / 2 + width * 0.3, width * 0.4}});
  }
  ends.b.at = {length, 0.0};
}

void DrawTerminal(const PartRequest& request, double width, PartDrawing& d) {
  const double depth = request.Number("L", request.catalogueDepth > 0.0 ? request.catalogueDepth : 100.0);
  Run(d, 0.0, depth, width / 2);
}

// A bend is drawn about the centre of its arc, which is its insertion point: connection A lies on the arc below
// the centre, leaving along -X, and the bend turns left through its angle.
void DrawBend(const PartRequest& request, double width, PartDrawing& d, Ends& ends) {
  // The catalogue's own angle and radius: B's direction, and the radius of the arc through A and B.
  double catalogueAngle = 90.0;
  double catalogueRadius = width;
  const Connector* a = request.CatalogueConnector("A");
  const Connector* b = request.CatalogueConnector("B");
  if (b != nullptr) {
    const double angle = std::atan2(b->direction.y, b->direction.x);
    const double chord = Distance(a != nullptr ? a->at : Pt{}, b->at);
    if (angle > 1e-9 && chord > 0.0) {
      catalogueAngle = angle * 180.0 / kPi;
      catalogueRadius = chord / (2.0 * std::sin(angle / 2.0));
    }
  }
  const double angle = request.Number("U", catalogueAngle) * kPi / 180.0;
  const double radius = request.Number("r", catalogueRadius);
  const Pt centre{0.0, 0.0};
  const double start = 1.5 * kPi;
  const double half = width / 2;
  const Pt out{std::sin(angle), -std::cos(angle)};  // from the centre towards B
  for (double r : {radius - half, radius + half}) d.arcs.push_back({centre, r, start, start + angle});
  d.lines.push_back({{0.0, -radius - half}, {0.0, -radius + half}});
  d.lines.push_back({At(centre, out, radius - half), At(centre, out, radius + half)});
  ends.a.at = {0.0, -radius};
  ends.b.at = At(centre, out, radius);
  ends.b.direction = {std::cos(angle), std::sin(angle)};
}

void DrawTransition(const PartRequest& request, double width, PartDrawing& d, Ends& ends) {
  const double length = request.Number("L", CatalogueLength(request, 300.0));
  const double a = width / 2;
  const double b = ConnectionWidth(request, Entry(request, "B")) / 2;
  d.lines.push_back({{0.0, a}, {length, b}});
  d.lines.push_back({{0.0, -a}, {length, -b}});
  d.lines.push_back({{0.0, a}, {0.0, -a}});
  d.lines.push_back({{length, b}, {length, -b}});
  ends.b.at = {length, 0.0};
}

void DrawOffset(const PartRequest& request, double width, PartDrawing& d, Ends& ends) {
  const Connector* b = request.CatalogueConnector("B");
  const double length = request.Number("L", b != nullptr && b->at.x > 0.0 ? b->at.x : 600.0);
  const double shift = request.Number("E", b != nullptr ? b->at.y : 0.0);
  const double half = width / 2;
  for (double side : {half, -half}) {
    d.lines.push_back({{0.0, side}, {length / 3, side}});
    d.lines.push_back({{length / 3, side}, {2 * length / 3, shift + side}});
    d.lines.push_back({{2 * length / 3, shift + side}, {length, shift + side}});
  }
  d.lines.push_back({{0.0, half}, {0.0, -half}});
  d.lines.push_back({{length, shift + half}, {length, shift - half}});
  ends.b.at = {length, shift};
}

// A run from A to B with its side connections at the middle, each leaving in the catalogue's direction for it
// (else square to the run, the first to +Y, the next to -Y).
void DrawBranch(const PartRequest& request, double width, PartDrawing& d, Ends& ends) {
  const double length = request.Number("L", CatalogueLength(request, 400.0));
  const double half = width / 2;
  const double middle = length / 2;
  ends.b.at = {length, 0.0};
  d.lines.push_back({{0.0, half}, {0.0, -half}});
  d.lines.push_back({{length, half}, {length, -half}});
  std::vector<const Connector*> catalogueSides;
  for (const Connector& c : request.catalogueConnectors) {
    if (c.name != "A" && c.name != "B") catalogueSides.push_back(&c);
  }
  bool openings[2] = {false, false};  // a side of the run (+Y, -Y) has an opening
  double openingHalf[2] = {0.0, 0.0};
  for (const TableEntry& entry : request.connections) {
    if (entry.name == "A" || entry.name == "B") continue;
    const std::size_t index = ends.sides.size();
    Pt direction = index % 2 == 0 ? Pt{0.0, 1.0} : Pt{0.0, -1.0};
    if (index < catalogueSides.size()) direction = catalogueSides[index]->direction;
    const double branchHalf = ConnectionWidth(request, &entry) / 2;
    const int side = direction.y < 0.0 ? 1 : 0;
    const Pt foot{middle, side == 0 ? half : -half};
    const double reach = half + kBranchReach + branchHalf;
    const Pt left{foot.x - branchHalf, foot.y};
    const Pt right{foot.x + branchHalf, foot.y};
    d.lines.push_back({left, At(left, direction, reach)});
    d.lines.push_back({right, At(right, direction, reach)});
    d.lines.push_back({At(left, direction, reach), At(right, direction, reach)});
    openings[side] = true;
    openingHalf[side] = std::max(openingHalf[side], branchHalf);
    ends.sides.push_back({entry.name, At(foot, direction, reach), direction});
  }
  for (int side = 0; side < 2; ++side) {
    const double y = side == 0 ? half : -half;
    if (!openings[side]) {
      d.lines.push_back({{0.0, y}, {length, y}});
      continue;
    }
    d.lines.push_back({{0.0, y}, {middle - openingHalf[side], y}});
    d.lines.push_back({{middle + openingHalf[side], y}, {length, y}});
  }
}

}  // namespace

bool IsBranchType(int type) { return qor::IsBranchItemType(type); }

PartDrawing DrawPart(const PartRequest& request) {
  PartDrawing d;
  Ends ends;
  const TableEntry* first = Entry(request, "A");
  if (first == nullptr && !request.connections.empty()) first = &request.connections.front();
  const double width = ConnectionWidth(request, first);
  if (request.type == kBendType) {
    DrawBend(request, width, d, ends);
  } else if (request.type == kTransitionType) {
    DrawTransition(request, width, d, ends);
  } else if (request.type == kOffsetType) {
    DrawOffset(request, width, d, ends);
  } else if (request.type == kTerminalType) {
    DrawTerminal(request, width, d);
  } else if (IsBranchType(request.type)) {
    DrawBranch(request, width, d, ends);
  } else {
    DrawStraight(request, width, d, ends);
  }
  PlaceConnectors(request, ends, d);
  return d;
}

}  // namespace qor::wizard
