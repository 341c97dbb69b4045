/*
 * Builds plan, elevation, symbol and section drawings for fittings from lengths, angles and
 * cross-sections, together with the list of points where a fitting joins its neighbours. Each
 * builder fills a fresh Shape in local coordinates: connector A sits at the origin facing -X and
 * the piece extends along +X, except for the chamber, which is centred on the origin. A builder
 * draws its geometry, then sets the connector list, and only then calls Connect, which copies that
 * list into three of the drawings. ParameterTable later turns a finished shape's connectors into
 * text, so their order matters beyond the drawing.
 */
#include "shapes.h"

#include <cmath>

namespace qor::samples {
namespace {

// The step t counts in lengths of d, so it is a distance only when d is a unit vector. A negative
// t steps backwards.
Pt At(Pt p, Pt d, double t) { return {p.x + d.x * t, p.y + d.y * t}; }

// Two side lines of a straight run from a to b, `half` to each side, with its end lines.
void Run(Drawing& d, Pt a, Pt b, double half) {
  // The two ends must differ, because len is the divisor for the normal.
  double len = std::hypot(b.x - a.x, b.y - a.y);
  // Unit normal to the left of travel: a run from (0,0) to (100,0) gives (0,1), so a1 and b1 lie
  // on the +Y side.
  Pt n{-(b.y - a.y) / len, (b.x - a.x) / len};
  Pt a1 = At(a, n, half), a2 = At(a, n, -half), b1 = At(b, n, half), b2 = At(b, n, -half);
  d.Line(a1, b1);
  d.Line(a2, b2);
  d.Line(a1, a2);
  d.Line(b1, b2);
}

// Always centred on the origin, so two calls on one drawing overlay their outlines. A round
// section uses width as its diameter and ignores height.
void SectionOutline(Drawing& d, Section s) {
  if (s.round()) {
    d.Circle({0, 0}, s.width / 2);
    d.Axis({-s.width / 2 - 20, 0}, {s.width / 2 + 20, 0});
    d.Axis({0, -s.width / 2 - 20}, {0, s.width / 2 + 20});
  } else {
    double w = s.width / 2, h = s.height / 2;
    d.Polyline({{-w, -h}, {w, -h}, {w, h}, {-w, h}}, true);
  }
}

// Half the extent across the run. A 400 by 200 rectangular section gives 200 in plan and 100 in
// elevation, while a round one gives half its width in both.
double Side(Section s, bool elevation) { return (elevation && !s.round() ? s.height : s.width) / 2; }

// Marks only the connectors present at the time of the call, so the list has to be complete first.
// The section drawing gets none.
void Connect(Shape& shape) {
  for (Drawing* d : {&shape.plan, &shape.elevation, &shape.symbol}) {
    for (const Connector& c : shape.connectors) d->Connection(c.at, c.direction);
  }
}

}  // namespace

Shape StraightPiece(double length, Section s, const std::string& size) {
  Shape shape;
  Run(shape.plan, {0, 0}, {length, 0}, Side(s, false));
  shape.plan.Axis({-20, 0}, {length + 20, 0});
  Run(shape.elevation, {0, 0}, {length, 0}, Side(s, true));
  shape.symbol.Line({0, 0}, {length, 0});
  SectionOutline(shape.section, s);
  int kind = s.round() ? 2 : 1;
  // Directions are unit vectors pointing out of the piece, so A and B face opposite ways on a
  // straight run.
  shape.connectors = {{{0, 0}, {-1, 0}, size, kind, "A"}, {{length, 0}, {1, 0}, size, kind, "B"}};
  Connect(shape);
  return shape;
}

Shape Bend(double radius, double degrees, Section s, const std::string& size) {
  Shape shape;
  // With the centre straight above the origin, an arc starting at 270 degrees leaves the origin
  // along +X and turns towards +Y. For radius 500 and 90 degrees it ends at 360, putting B at
  // (500,500) facing (0,1).
  Pt centre{0, radius};
  double start = 270, end = 270 + degrees;
  for (Drawing* d : {&shape.plan, &shape.elevation}) {
    double half = Side(s, d == &shape.elevation);
    // The radius is measured to the centreline, so it must exceed the half extent in both views
    // for this inner arc to keep a positive radius.
    d->Arc(centre, radius - half, start, end);
    d->Arc(centre, radius + half, start, end);
    d->Line({0, -half}, {0, half});
    Pt e1 = At(centre, {std::cos(Rad(end)), std::sin(Rad(end))}, radius - half);
    Pt e2 = At(centre, {std::cos(Rad(end)), std::sin(Rad(end))}, radius + half);
    d->Line(e1, e2);
  }
  shape.plan.Arc(centre, radius, start, end, "AXIS");
  shape.symbol.Arc(centre, radius, start, end);
  SectionOutline(shape.section, s);
  Pt b = At(centre, {std::cos(Rad(end)), std::sin(Rad(end))}, radius);
  int kind = s.round() ? 2 : 1;
  // B's direction uses degrees rather than end, since the tangent starts along +X and turns by
  // exactly the bend angle.
  shape.connectors = {{{0, 0}, {-1, 0}, size, kind, "A"},
                      {b, {std::cos(Rad(degrees)), std::sin(Rad(degrees))}, size, kind, "B"}};
  Connect(shape);
  return shape;
}

Shape Transition(double length, Section from, Section to, const std::string& sizeA, const std::string& sizeB) {
  Shape shape;
  for (Drawing* d : {&shape.plan, &shape.elevation}) {
    bool elevation = d == &shape.elevation;
    // Both ends are centred on the same axis, so the taper is symmetric in each view.
    double a = Side(from, elevation), b = Side(to, elevation);
    d->Line({0, a}, {length, b});
    d->Line({0, -a}, {length, -b});
    d->Line({0, a}, {0, -a});
    d->Line({length, b}, {length, -b});
  }
  shape.plan.Axis({-20, 0}, {length + 20, 0});
  shape.symbol.Polyline({{0, 0}, {length, 0}}, false);
  shape.symbol.Line({length * 0.4, 30}, {length * 0.6, 15});
  shape.symbol.Line({length * 0.4, -30}, {length * 0.6, -15});
  SectionOutline(shape.section, from);
  SectionOutline(shape.section, to);
  // Each end takes its kind from its own section, so a round to rectangular piece has 2 at A and 1
  // at B.
  shape.connectors = {{{0, 0}, {-1, 0}, sizeA, from.round() ? 2 : 1, "A"},
                      {{length, 0}, {1, 0}, sizeB, to.round() ? 2 : 1, "B"}};
  Connect(shape);
  return shape;
}

namespace {

// A side connection of a branch fitting: its section, the angle it leaves the run at (measured from +X: 90 leaves
// to +Y, -90 to -Y), its size text and its name.
struct BranchSide {
  Section section;
  double degrees;
  std::string size;
  std::string name;
};

// A run from A to B with its side connections at the middle, each leaving from the run's side through an opening
// and reaching the run's half, 150 and its own half width beyond it. Drawn as the run's sides (-Y, then +Y, each
// with its opening), its ends, then each branch's sides and end.
Shape BranchFitting(double length, Section run, const std::vector<BranchSide>& sides, const std::string& runSize,
                    const std::string& outletSize) {
  Shape shape;
  const double h = Side(run, false);
  const double mid = length / 2;
  double opening[2] = {0, 0};  // the half opening on the run's +Y and -Y side
  // A side holds one opening: a later branch on the same side replaces the earlier value. An angle
  // whose sine is exactly zero counts as +Y.
  for (const auto& side : sides) opening[std::sin(Rad(side.degrees)) < 0 ? 1 : 0] = Side(side.section, false);
  for (int k : {1, 0}) {
    const double y = k == 0 ? h : -h;
    if (opening[k] > 0) {
      // The gap is centred on the middle: length 1000 with a half opening of 100 draws 0 to 400
      // and 600 to 1000.
      shape.plan.Line({0, y}, {mid - opening[k], y});
      shape.plan.Line({mid + opening[k], y}, {length, y});
    } else {
      shape.plan.Line({0, y}, {length, y});
    }
  }
  shape.plan.Line({0, h}, {0, -h});
  shape.plan.Line({length, h}, {length, -h});
  Run(shape.elevation, {0, 0}, {length, 0}, Side(run, true));
  shape.symbol.Line({0, 0}, {length, 0});
  std::vector<Connector> branches;
  for (const auto& side : sides) {
    const double bw = Side(side.section, false);
    const Pt dir{std::cos(Rad(side.degrees)), std::sin(Rad(side.degrees))};
    const double y = dir.y < 0 ? -h : h;
    // Measured along dir from the run's side, not from its axis. With h 200 and bw 100 the reach
    // is 450, so a 90 degree branch ends at y 650.
    const double reach = h + 150 + bw;
    shape.plan.Line({mid - bw, y}, At({mid - bw, y}, dir, reach));
    shape.plan.Line({mid + bw, y}, At({mid + bw, y}, dir, reach));
    // Both corners move by the same vector, so the end line stays parallel to the run even for a
    // slanted branch.
    shape.plan.Line(At({mid - bw, y}, dir, reach), At({mid + bw, y}, dir, reach));
    shape.elevation.Circle({mid, 0}, Side(side.section, true));
    shape.symbol.Line({mid, 0}, At({mid, y}, dir, reach));
    // Collected separately so that A and B come first in the final list, followed by the branches
    // in the order given.
    branches.push_back({At({mid, y}, dir, reach), dir, side.size, side.section.round() ? 2 : 1, side.name});
  }
  shape.plan.Axis({-20, 0}, {length + 20, 0});
  SectionOutline(shape.section, run);
  int kind = run.round() ? 2 : 1;
  // An empty outlet size makes B repeat the run's size. B's kind follows the run's section either
  // way.
  shape.connectors = {{{0, 0}, {-1, 0}, runSize, kind, "A"},
                      {{length, 0}, {1, 0}, outletSize.empty() ? runSize : outletSize, kind, "B"}};
  shape.connectors.insert(shape.connectors.end(), branches.begin(), branches.end());
  Connect(shape);
  return shape;
}

}  // namespace

Shape Branch(double length, Section run, Section branch, double degrees, const std::string& runSize,
             const std::string& branchSize, const std::string& branchName, const std::string& outletSize) {
  return BranchFitting(length, run, {{branch, degrees, branchSize, branchName}}, runSize, outletSize);
}

Shape Cross(double length, Section run, Section branch, const std::string& runSize, const std::string& leftSize,
            const std::string& rightSize) {
  // Left is the +Y side and right the -Y side. Their names differ only in case, so anything
  // matching connectors by name must respect case.
  return BranchFitting(length, run, {{branch, 90, leftSize, "C"}, {branch, -90, rightSize, "c"}}, runSize, "");
}

Shape InlinePiece(double length, Section s, const std::string& size) {
  Shape shape;
  Run(shape.plan, {0, 0}, {length, 0}, Side(s, false));
  Run(shape.elevation, {0, 0}, {length, 0}, Side(s, true));
  double half = Side(s, false);
  // The 0.6 and 0.8 factors make each half of this slanted line exactly half long: for half 100 it
  // runs from 60 left and 80 below the centre to 60 right and 80 above.
  shape.plan.Line({length / 2 - half * 0.6, -half * 0.8}, {length / 2 + half * 0.6, half * 0.8});
  // The stem stops at half + 80, where the circle of radius 20 centred at half + 100 begins.
  shape.plan.Line({length / 2, half}, {length / 2, half + 80});
  shape.plan.Circle({length / 2, half + 100}, 20);
  shape.symbol.Line({0, 0}, {length, 0});
  // The point order crosses itself on purpose, giving two triangles that meet at the middle
  // instead of a rectangle.
  shape.symbol.Polyline({{length / 2 - 40, -30}, {length / 2 + 40, 30}, {length / 2 + 40, -30}, {length / 2 - 40, 30}},
                        true);
  SectionOutline(shape.section, s);
  int kind = s.round() ? 2 : 1;
  shape.connectors = {{{0, 0}, {-1, 0}, size, kind, "A"}, {{length, 0}, {1, 0}, size, kind, "B"}};
  Connect(shape);
  return shape;
}

Shape Offset(double length, double shift, Section s, const std::string& size) {
  Shape shape;
  for (Drawing* d : {&shape.plan, &shape.elevation}) {
    double half = Side(s, d == &shape.elevation);
    // The piece is level for the first third, slopes over the second and is level again: length
    // 900 shifts between x 300 and 600. A negative shift moves B towards -Y.
    double third = length / 3;
    d->Polyline({{0, half}, {third, half}, {2 * third, shift + half}, {length, shift + half}}, false);
    d->Polyline({{0, -half}, {third, -half}, {2 * third, shift - half}, {length, shift - half}}, false);
    d->Line({0, half}, {0, -half});
    d->Line({length, shift + half}, {length, shift - half});
  }
  shape.symbol.Polyline({{0, 0}, {length / 3, 0}, {2 * length / 3, shift}, {length, shift}}, false);
  SectionOutline(shape.section, s);
  int kind = s.round() ? 2 : 1;
  shape.connectors = {{{0, 0}, {-1, 0}, size, kind, "A"}, {{length, shift}, {1, 0}, size, kind, "B"}};
  Connect(shape);
  return shape;
}

Shape EndPiece(double depth, Section s, const std::string& size, bool grille) {
  Shape shape;
  for (Drawing* d : {&shape.plan, &shape.elevation}) {
    double half = Side(s, d == &shape.elevation);
    d->Polyline({{0, -half}, {depth, -half}, {depth, half}, {0, half}}, true);
    if (grille) {
      // Strokes start 25 inside the edge and repeat every 50, so half 100 gives y at -75, -25, 25
      // and 75. A half of 12.5 or less gives none.
      for (double y = -half + 25; y < half; y += 50) d->Line({depth, y}, {depth + 15, y});
    }
  }
  shape.symbol.Line({0, 0}, {depth, 0});
  shape.symbol.Line({depth, -40}, {depth, 40});
  if (grille) {
    shape.symbol.Line({depth + 20, -40}, {depth + 20, 40});
    shape.symbol.Text({depth + 30, -10}, 25, "G");
  }
  SectionOutline(shape.section, s);
  // The far end is closed or a grille, so there is no B.
  shape.connectors = {{{0, 0}, {-1, 0}, size, s.round() ? 2 : 1, "A"}};
  Connect(shape);
  return shape;
}

Shape Chamber(double diameter, Section pipe, const std::string& size, bool sideInlet) {
  Shape shape;
  double r = diameter / 2;
  shape.plan.Circle({0, 0}, r);
  shape.plan.Circle({0, 0}, r + 120);
  shape.plan.Circle({0, 0}, 300);
  shape.elevation.Polyline({{-r, -2000}, {r, -2000}, {r, 0}, {-r, 0}}, true);
  shape.elevation.Polyline({{-300, 0}, {300, 0}, {300, 200}, {-300, 200}}, true);
  shape.symbol.Circle({0, 0}, 150);
  // 106 is about 150 times the cosine of 45 degrees, so the diagonal ends on the circle.
  shape.symbol.Line({-106, -106}, {106, 106});
  SectionOutline(shape.section, pipe);
  // Fixed for chambers, whatever the pipe's section, which here only shapes the section drawing.
  int kind = 3;
  shape.connectors = {{{-r, 0}, {-1, 0}, size, kind, "A"}, {{r, 0}, {1, 0}, size, kind, "B"}};
  if (sideInlet) shape.connectors.push_back({{0, r}, {0, 1}, size, kind, "C"});
  Connect(shape);
  return shape;
}

// Writes four blocks, each opening with a connector count. The first three repeat the whole list
// at four lines per connector, and the last is just a zero. Two connectors therefore give three
// blocks of 9 lines plus 1, or 28 lines. Sizes and names must not contain line breaks, or the
// later lines would shift.
std::string ParameterTable(const Shape& shape) {
  std::string text;
  for (int definition = 0; definition < 4; ++definition) {
    bool connected = definition < 3;
    text += std::to_string(connected ? shape.connectors.size() : 0) + "\r\n";
    if (!connected) continue;
    for (const Connector& c : shape.connectors) {
      text += c.size + "\r\n1\r\n" + std::to_string(c.kind) + "\r\n" + c.name + "\r\n";
    }
  }
  return text;
}

}  // namespace qor::samples
