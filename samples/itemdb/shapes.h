// The parts of the sample catalogues: their four definitions (A plan, B elevation, C single-line symbol, D
// section) and their connections, from which the item's parameter table is written.
#pragma once

#include <string>
#include <vector>

#include "drawing.h"

namespace qor::samples {

struct Connector {
  Pt at;
  Pt direction;      // outward, a unit vector
  std::string size;  // the parameter text: a marker and the size parameters ("#A/#B", "#d", "#DN")
  int kind = 1;      // 1 rectangular, 2 round, 3 pipe, 4 other
  std::string name;  // "A", "B", "c", "C"
};

struct Shape {
  Drawing plan;
  Drawing elevation;
  Drawing symbol;
  Drawing section;
  std::vector<Connector> connectors;  // drawn in A, B and C in this order; D has none
};

// A cross-section: rectangular (width, height) or round (diameter, height 0).
struct Section {
  double width = 0;
  double height = 0;
  bool round() const { return height <= 0; }
};

Shape StraightPiece(double length, Section s, const std::string& size);
Shape Bend(double radius, double degrees, Section s, const std::string& size);
Shape Transition(double length, Section from, Section to, const std::string& sizeA, const std::string& sizeB);
// A run from A to B with a branch c (or C) at its middle, leaving at `degrees` from the run (90: square). B's size
// is the run's unless an outlet size of its own is given.
Shape Branch(double length, Section run, Section branch, double degrees, const std::string& runSize,
             const std::string& branchSize, const std::string& branchName, const std::string& outletSize = "");
// A cross: a run from A to B with two side connections at its middle, "C" leaving square to +Y and "c" to -Y.
Shape Cross(double length, Section run, Section branch, const std::string& runSize, const std::string& leftSize,
            const std::string& rightSize);
// A piece in a run: a damper or valve body with its blade or ball.
Shape InlinePiece(double length, Section s, const std::string& size);
// An offset: the run leaves B shifted sideways by `shift`.
Shape Offset(double length, double shift, Section s, const std::string& size);
// An end piece of a run: connection A only (an end cap, an air terminal, a gully).
Shape EndPiece(double depth, Section s, const std::string& size, bool grille);
// A round chamber (manhole, inspection chamber) with an inlet A, an outlet B and an optional side inlet C.
Shape Chamber(double diameter, Section pipe, const std::string& size, bool sideInlet);

// The parameter text of the shape: per definition A, B, C, D a count line and four lines per connection.
std::string ParameterTable(const Shape& shape);

}  // namespace qor::samples
