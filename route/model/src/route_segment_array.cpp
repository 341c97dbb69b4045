/*
 * Keeps pointers to the route's segments by index and, for the sections, builds the segments in
 * place inside fixed blocks, so their addresses stay the same as the route grows. An empty place
 * is a null pointer and uses no room in a block.
 */
#include "route/route_segment_array.h"

#include <new>

#include "route/route_segment.h"

RouteSegment* RouteSegmentArray::GetAt(std::int32_t index) const {
  if (index < 0 || index >= GetSize()) return nullptr;
  return segments_[static_cast<std::size_t>(index)];
}

std::int32_t RouteSegmentArray::Add(RouteSegment* segment) {
  segments_.push_back(segment);
  return GetSize() - 1;
}

RouteSectionArray::~RouteSectionArray() { RemoveAll(); }

RouteSegment& RouteSectionArray::Emplace(RouteDesign* owner, std::int32_t index, const resbuf_16* chain) {
  static_assert(alignof(RouteSegment) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "a block is aligned for its segments");
  const std::size_t room = roomsUsed_ % kBlockSegments;
  // A block left unused by a failed construction is found here and used again, since roomsUsed_
  // grows only after success.
  if (room == 0 && roomsUsed_ / kBlockSegments == blocks_.size()) {
    // Rooms are built in, never read first.
    blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(kBlockSegments * sizeof(RouteSegment)));
  }
  segments_.push_back(nullptr);
  try {
    std::byte* at = blocks_[roomsUsed_ / kBlockSegments].get() + room * sizeof(RouteSegment);
    segments_.back() = new (at) RouteSegment(owner, index, chain);
  } catch (...) {
    segments_.pop_back();
    throw;
  }
  ++roomsUsed_;
  return *segments_.back();
}

std::int32_t RouteSectionArray::AddEmpty() {
  segments_.push_back(nullptr);
  return GetSize() - 1;
}

void RouteSectionArray::RemoveAll() {
  SegmentPointers segments;
  // The array already reads as empty while the destructors run, and the blocks are freed only
  // after them.
  segments.swap(segments_);
  for (RouteSegment* segment : segments) {
    if (segment != nullptr) segment->~RouteSegment();
  }
  blocks_.clear();
  roomsUsed_ = 0;
}
