// Where the entities written after a TRANSFORM record are placed.
//
// A TRANSFORM record switches the coordinate system of the entities that follow it: (1 from) (2 to) name the two
// systems and (10 p) (15 q) a point of the first and where it lies in the second, so that an entity point r is
// placed at q + (r - p). This host's user systems ("UCS", "UCS_2D") are the world system ("WCS"), so a record is a
// move by q - p; a missing point counts as the origin, and a record without points (the marker back to "WCS") ends
// the move. The placement lasts until the next TRANSFORM record or until the host's scopes of changes close.
//
// Moved: the points of groups 10 to 18 and the world-space points of extended data (1011); not the direction
// vectors some entities keep in those groups (group 11 of ELLIPSE, MTEXT, RAY and XLINE).
#pragma once

#include <string_view>

#include "host_api/resbuf.h"

namespace qor::host {

class Placement {
 public:
  // True when the record names the systems this host knows.
  static bool Accepts(const resbuf_16* record);
  // Takes the move of a TRANSFORM record.
  void Take(const resbuf_16* record);
  // Moves the record's points (the record's own nodes, up to the next record).
  void Apply(resbuf_16* record) const;
  // The same for one node of a record of the type, copied out of the record.
  void Apply(std::string_view type, resbuf_16& node) const;
  void Reset() { moving_ = false; }

 private:
  bool moving_ = false;
  double move_[3] = {0.0, 0.0, 0.0};
};

}  // namespace qor::host
