// Owned result-buffer chains and the small operations the host stand-in needs on them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host_api/resbuf.h"

namespace qor::host {

struct ChainDeleter {
  void operator()(resbuf_16* chain) const { ReleaseResbufs(chain); }
};
// A chain with one owner; freed with ReleaseResbufs.
using Chain = std::unique_ptr<resbuf_16, ChainDeleter>;

// A deep copy of the chain (empty for null); throws std::runtime_error when memory runs out or a node's code is
// unknown, so that no node is silently dropped.
Chain CopyChain(const resbuf_16* chain);

// Same codes and values, node by node (texts by content, points and reals bit for bit).
bool ChainsEqual(const resbuf_16* a, const resbuf_16* b);

// As ChainsEqual, passing over the subclass markers (group 100) of either: the groups an entity holds, whether or
// not the host has given it the markers of its kind.
bool ChainsEqualApartFromMarkers(const resbuf_16* a, const resbuf_16* b);
// One line per node, "(code . value)", for test messages.
std::string DescribeChain(const resbuf_16* chain);

// Text of a text-kind node ("" for null or another kind).
std::string_view TextOf(const resbuf_16* node);

// The records of a chain: the nodes with group code 0, in order.
std::vector<const resbuf_16*> Records(const resbuf_16* chain);
// The first node with `code` in the record that starts at `record`, before the next group-0 node; null when absent.
const resbuf_16* FindInRecord(const resbuf_16* record, int code);
// The record's type: the text of its group-0 node.
std::string_view RecordType(const resbuf_16* record);

using Handle = std::uint64_t;
// Handles are written in upper-case hexadecimal, as group 5 holds them.
std::string FormatHandle(Handle handle);
std::optional<Handle> ParseHandle(std::string_view text);

struct Point3 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

}  // namespace qor::host
