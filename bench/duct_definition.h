// The drawing definition of a straight duct as the benchmarks store it for every item: its outline, four lines by
// layer on the layer "0", and its two connection lines in white on "DEFPOINTS".
#pragma once

#include "itemdb/definition_codec.h"

namespace qor::bench {

inline itemdb::Groups DuctDefinition() {
  itemdb::Groups groups;
  auto line = [&](const char* layer, int colour, double x1, double y1, double x2, double y2) {
    groups.push_back(itemdb::TextGroup(0, "LINE"));
    groups.push_back(itemdb::TextGroup(8, layer));
    if (colour != 256) groups.push_back(itemdb::IntGroup(62, colour));
    groups.push_back(itemdb::PointGroup(10, x1, y1, 0));
    groups.push_back(itemdb::PointGroup(11, x2, y2, 0));
  };
  line("0", 256, 0, 0, 1000, 0);
  line("0", 256, 1000, 0, 1000, 400);
  line("0", 256, 1000, 400, 0, 400);
  line("0", 256, 0, 400, 0, 0);
  line("DEFPOINTS", 7, 0, 200, -50, 200);
  line("DEFPOINTS", 7, 1000, 200, 1050, 200);
  return groups;
}

}  // namespace qor::bench
