// The lines of a drawing definition (a result-buffer chain) as the definition dump shows them: one line per node,
// "<group code> -> <value>", the value written as the group code's range asks (texts quoted, reals with three
// decimals, points as three of them), grouped by entity (under the entity's type name, the node of code 0) with
// each application's extended data (from its code 1001) under an "XData" line of its own.
//
// A value is only ever read as the kind its node holds: a range that asks for a text over a node that holds none
// shows "???", and numbers are converted from the node's own kind. A line is at most kMaxDumpLine bytes; a longer
// text is cut.
#pragma once

#include <string>
#include <vector>

#include "host_api/resbuf.h"

namespace qor::manager {

constexpr size_t kMaxDumpLine = 2047;

struct DumpLine {
  std::string text;
  std::vector<DumpLine> children;
  bool operator==(const DumpLine&) const = default;
};

// The line of one node.
std::string FormatDumpLine(const resbuf_16& node);
// The lines of a chain: an entity's type line with the entity's lines under it (or, for a chain without a node of
// code 0, the lines themselves at the top).
std::vector<DumpLine> DumpChain(const resbuf_16* chain);

}  // namespace qor::manager
