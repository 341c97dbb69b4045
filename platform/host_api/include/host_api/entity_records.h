// A drawing entity's chain read record by record, as the host hands entities out and modules build them: each record
// begins at a group 0 node (its type) and holds the groups after it up to its extended data (the first 1001 node) or
// the next record; a header node (group -1) and whatever else comes before the first record are passed over. A
// complex entity's records follow its own record and its extended data: a POLYLINE's VERTEX records and SEQEND, an
// INSERT's ATTRIB records.
#pragma once

#include <string_view>
#include <vector>

#include "host_api/resbuf.h"

struct EntityRecord {
  std::string_view type;  // the type node's text (empty when it has none)
  std::vector<const resbuf_16*> groups;

  // The record's first node of the group code; null when it has none.
  const resbuf_16* First(int code) const;
  // The first real of the group code, or `otherwise`.
  double Real(int code, double otherwise) const;
  // The flags, group 70 (0 without one).
  int Flags() const;
};

// The chain's records in order (the nodes stay the chain's).
std::vector<EntityRecord> EntityRecords(const resbuf_16* chain);
