// Drawing definitions of the sample items, built entity by entity as the item database keeps them (groups of
// result-buffer chains), each entity with the subclass markers of its kind ("AcDbEntity" before the layer, then
// the kind's own), as the CAD's entity functions give them. Lengths are millimetres; a part's insertion connection
// A lies at the origin and the part runs along +X from it.
//
// Connection lines: a LINE on layer "DEFPOINTS" (colour 7) whose start point (10) is the connection point and whose
// end point (11) lies 50 mm outward, the way a connected duct or pipe leaves the part. The item's parameter table
// names the connection lines in the order they stand in the definition.
#pragma once

#include <string>
#include <vector>

#include "itemdb/definition_codec.h"

namespace qor::samples {

using itemdb::Groups;

// Definitions hold angles in radians, as every chain does; the shapes are described in degrees.
double Rad(double degrees);

struct Pt {
  double x = 0;
  double y = 0;
};

class Drawing {
 public:
  void Line(Pt a, Pt b, const char* layer = "0", int colour = -1);
  void Arc(Pt centre, double radius, double startDegrees, double endDegrees, const char* layer = "0");
  void Circle(Pt centre, double radius, const char* layer = "0");
  void Polyline(const std::vector<Pt>& points, bool closed, const char* layer = "0");
  void Text(Pt at, double height, const std::string& text, const char* layer = "0");
  // A centre line (layer "AXIS", linetype "CENTER").
  void Axis(Pt a, Pt b);
  // A connection line at `at`, pointing outward along `direction` (a unit vector).
  void Connection(Pt at, Pt direction);

  const Groups& groups() const { return groups_; }

 private:
  void Begin(const char* type, const char* layer, int colour, const char* subclass, const char* linetype = nullptr);
  Groups groups_;
};

}  // namespace qor::samples
