// Definitions (the drawing of an item: a result-buffer chain of entity records) as the item database keeps and
// hands them out: a list of groups, its byte form (stored in the database and handed out as byte arrays) and its
// chain form (a heap chain, or one system-string block holding every node).
//
// Byte form, little-endian: "QDF1", a 32-bit group count, then per group its 16-bit code and its value by the
// code's kind (DxfValueType): text: 32-bit length and the bytes (no zero byte, no terminator); 32-bit, 16-bit,
// 64-bit integers; reals (8 bytes); points (three reals); binary chunks: 16-bit length (0..32767) and the bytes;
// entity names: two 32-bit words. Nothing may follow the last group; every real is finite.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host_api/resbuf.h"
#include "itemdb/bytes.h"
#include "win/ole.h"

namespace qor::itemdb {

struct Group {
  std::int16_t code = 0;
  std::string text;                    // text kind
  std::int64_t integer = 0;            // integer kinds
  std::array<double, 3> point{};       // point kind; point[0] is the value of a real
  Bytes binary;                        // binary kind
  std::array<std::int32_t, 2> name{};  // entity name kind

  unsigned kind() const { return ResbufKindOf(DxfValueType(code)); }
  bool operator==(const Group& other) const;
};
using Groups = std::vector<Group>;

Group TextGroup(int code, std::string text);
Group IntGroup(int code, std::int64_t value);
Group RealGroup(int code, double value);
Group PointGroup(int code, double x, double y, double z);

Bytes EncodeGroups(const Groups& groups);
// Null when the bytes are not a definition.
std::optional<Groups> DecodeGroups(const std::uint8_t* data, std::size_t size);
inline std::optional<Groups> DecodeGroups(const Bytes& bytes) { return DecodeGroups(bytes.data(), bytes.size()); }

// The groups of a chain; null when a node has a code of no known kind, a text with a zero byte, a broken chunk, or
// a real that is not finite.
std::optional<Groups> GroupsOfChain(const resbuf_16* chain);

struct ChainDeleter {
  void operator()(resbuf_16* chain) const { ReleaseResbufs(chain); }
};
using ChainPtr = std::unique_ptr<resbuf_16, ChainDeleter>;
// A heap chain of the groups (null for none); throws std::bad_alloc when memory runs out.
ChainPtr ChainOfGroups(const Groups& groups);
// One system-string block holding the chain of the groups (null for no groups or when memory runs out).
BSTR BlockOfGroups(const Groups& groups);

// The records of a definition: index ranges [begin, end) of the groups, each starting at a group-0 node.
struct Record {
  std::size_t begin;
  std::size_t end;
};
std::vector<Record> RecordsOf(const Groups& groups);

}  // namespace qor::itemdb
