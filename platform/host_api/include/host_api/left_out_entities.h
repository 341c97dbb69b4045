// The entities of a pick that a command does not take, named for the user by kind and handle as the drawing shows
// them ("ARC 2A", "3D POLYLINE 30", "SPLINE 31"), so that a command can say what it left out instead of passing
// over it in silence; and whether a drawing scale can size anything drawn.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "host_api/resbuf.h"

// The entity's name: its kind, its type node's text, and its handle (group 5) after a blank. A POLYLINE is named by
// its flags: "3D POLYLINE", "POLYFACE MESH" or "POLYGON MESH", else "POLYLINE". Without a handle the kind alone;
// without a type node "entity". The type node is the chain's first group 0 node (a header node before it is passed
// over).
std::string PickedEntityName(const resbuf_16* chain);

// True for the kinds that draw a line a command could be meant to follow or show: LINE, ARC, CIRCLE, ELLIPSE,
// LWPOLYLINE, POLYLINE (2-D and 3-D), SPLINE, HELIX, MLINE, RAY and XLINE. A command that reads some of them names
// the others the user picked.
bool IsCurveKind(std::string_view type);

// The names of the entities left out of one command's pick, in the order they were met.
class LeftOutEntities {
 public:
  // At most this many are named one by one; the rest are counted.
  static constexpr std::size_t kNamed = 10;

  void Add(const resbuf_16* chain) { names_.push_back(PickedEntityName(chain)); }
  bool empty() const { return names_.empty(); }
  std::size_t size() const { return names_.size(); }
  // "ARC 2A, POLYLINE 2F"; beyond kNamed entities the first kNamed and "and 5 more".
  std::string Names() const;

 private:
  std::vector<std::string> names_;
};

// True for a drawing scale (the scale's denominator, 50 for 1:50) that sizes texts, marks and line-type scales: the
// domain of the SCALE word (host_api/command_words.h), from 0.001 to 1000000. A drawing whose scale is 0 (dimensions
// scaled to the layout) or below has none to draw by; one beyond draws texts that leave the drawing or vanish.
bool IsUsableDrawingScale(double scale);
