// The connections of a part: where its drawing marks them (connection lines, a LINE on the layer "DEFPOINTS" from
// the connection point outward) and what its item's parameter table says of them (size text and name).
//
// Parameter table (ItemRecordset::GetParameterTable): CR-LF lines; for each connection variant in turn (the
// definitions A, B, C, ...) a count line n, then four lines per connection: its size text (a marker and the size
// names, "#A/#B" or "#d"), two codes and its name ("A", "B", "c", "C"). Lines longer than kMaxTableLine come in
// pieces, as the line reader gives them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "scene/point3d.h"

struct ItemRecordset;
struct resbuf_16;

struct PartConnection {
  Point3D start;     // group 10 of the connection line: the connection point
  Point3D end;       // group 11: start to end points out of the part along the connection
  std::string size;  // the connection's size text from the parameter table
  std::string name;  // "A", "B", "c" or "C" (case matters)
};

// The connections of a part in the order of their connection lines in its chain.
class PartConnectionArray {
 public:
  void Add(const PartConnection& connection) { connections_.push_back(connection); }
  void Clear() { connections_.clear(); }
  std::size_t GetCount() const { return connections_.size(); }
  PartConnection& operator[](std::size_t i) { return connections_[i]; }
  const PartConnection& operator[](std::size_t i) const { return connections_[i]; }
  // The first connection of that name, null when none has it.
  const PartConnection* Find(const std::string& name) const;
  // Puts a copy of the record at the index (at most the count), the records from there on moving up by one.
  void InsertAt(std::size_t index, const PartConnection& connection) {
    connections_.insert(connections_.begin() + static_cast<std::ptrdiff_t>(std::min(index, connections_.size())),
                        connection);
  }

 private:
  std::vector<PartConnection> connections_;
};

// Texts of a parameter table and its size and name fields are cut to this length.
constexpr std::size_t kMaxConnectionText = 255;
// The line buffer of the parameter table's reader.
constexpr std::size_t kMaxTableLine = 1023;

// Appends one record: the entity's group 10 and 11 (a missing group leaves that point at the origin), empty texts.
// The entity runs from `entity` up to the next type node (group 0) or the chain's end.
void CollectConnectionPoint(PartConnectionArray& connections, const resbuf_16* entity);

// Appends a record for each connection line of the chain, in chain order: an entity (from its group-0 node to the
// next) on the layer "DEFPOINTS" (any case) whose colour (group 62) is 7 or 256, or that has none.
void CollectDefpointsConnections(const resbuf_16* chain, PartConnectionArray& connections);

// The connections of the database's current item for a connection variant: the connection lines of the chain
// given, else of the item's definition A, named and sized by the variant's block of the parameter table (a table
// entry without a connection line is passed over; a line without an entry keeps empty texts). False when the item
// has no parameter table (or an empty one). Records are appended to `connections`.
bool ReadPartConnections(ItemRecordset* database, int variant, const resbuf_16* chain,
                         PartConnectionArray& connections);

// ---- Connection names and sizes ----------------------------------------------------------------------------

// out := the start point (group 10) of the n-th connection line of the chain, counted from 1; the origin when the
// chain has fewer. A connection line here is a LINE (type case ignored) whose last layer entry named "DEFPOINTS"
// (case ignored) and whose colour, when given after that layer, is 7 or 256.
void GetConnectionPoint(const resbuf_16* chain, int n, Point3D& out);

// index := the position, counted from 1, of the first connection of that name; unchanged when none has it.
void FindConnectionByName(const PartConnectionArray& connections, const std::string& name, int& index);

// The name of the part parameter that a connection's size text refers to. The text's first character is a marker.
// On a rectangular item (pipe kind 2) a text with "d" or "D" gives the rest in lower case, one with "/" gives the
// name before it for side 0 and the name after it (past its marker) for any other side, any other text the rest
// as it is. On other items the rest in lower case. "" for an empty size text.
std::string ParseConnectionSize(const PartConnection& connection, int pipeKind, int side);
// ParseConnectionSize of the first connection of that name; "" when none has it.
std::string ConnectionParameterName(const PartConnectionArray& connections, const std::string& name, int pipeKind,
                                    int side);
