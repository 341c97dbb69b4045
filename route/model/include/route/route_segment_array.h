// Arrays of route segments: a path, a run or a segment's neighbour list, which refer to segments owned elsewhere,
// and the route's own array of segments, which owns them.
//
// Ownership: RouteSegmentArray never owns its segments. RouteSectionArray makes every segment it holds in storage of
// its own (blocks of many, so that a route of thousands of sections makes a few allocations for them rather than one
// each, and neighbours in the route lie near each other in memory) and destroys them with itself (or on RemoveAll);
// it is the one owner of a route's segments (the route dialog's Sections). A segment's address stays as it is until
// then. The arrays that refer to its segments (paths, runs, the Previous and Next lists of each segment) must not be
// used after it has destroyed them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "host_api/resbuf.h"
#include "route/segment_pointers.h"

class RouteDesign;
class RouteSegment;

class RouteSegmentArray {
 public:
  RouteSegmentArray() = default;
  RouteSegmentArray(const RouteSegmentArray&) = default;
  RouteSegmentArray& operator=(const RouteSegmentArray&) = default;
  virtual ~RouteSegmentArray() = default;

  // The segment at the index; null for -1 and for any index outside 0 .. count - 1.
  RouteSegment* GetAt(std::int32_t index) const;
  std::int32_t GetSize() const { return static_cast<std::int32_t>(segments_.size()); }
  bool IsEmpty() const { return segments_.empty(); }
  // Appends a segment owned elsewhere (null is kept as a null entry) and returns its index.
  std::int32_t Add(RouteSegment* segment);
  // Makes room for that many segments in all, so that adding up to them allocates nothing.
  void Reserve(std::int32_t count) { segments_.reserve(count > 0 ? static_cast<std::size_t>(count) : 0); }
  // Empties the array; the segments stay where they are owned.
  virtual void RemoveAll() { segments_.clear(); }
  // Exchanges the contents of two arrays that own nothing.
  void Swap(RouteSegmentArray& other) { segments_.swap(other.segments_); }

  RouteSegment* const* begin() const { return segments_.begin(); }
  RouteSegment* const* end() const { return segments_.end(); }

 protected:
  SegmentPointers segments_;
};

// The route's segments, owned: each is made in the array's storage and destroyed with the array.
class RouteSectionArray final : public RouteSegmentArray {
 public:
  RouteSectionArray() = default;
  RouteSectionArray(const RouteSectionArray&) = delete;
  RouteSectionArray& operator=(const RouteSectionArray&) = delete;
  ~RouteSectionArray() override;

  // Makes the segment RouteSegment(owner, index, chain) and appends it. Out of memory (or when the segment cannot be
  // made) the array is as it was.
  RouteSegment& Emplace(RouteDesign* owner, std::int32_t index, const resbuf_16* chain);
  // Appends an entry without a segment and returns its index.
  std::int32_t AddEmpty();
  // Segments are made by the array, never taken from elsewhere.
  std::int32_t Add(RouteSegment* segment) = delete;
  // Destroys every segment (in the order made) and empties the array.
  void RemoveAll() override;
  // An owning array's contents are never exchanged with a borrowing one.
  void Swap(RouteSegmentArray& other) = delete;

 private:
  // Segments per block of storage.
  static constexpr std::size_t kBlockSegments = 256;
  // The blocks, each room for kBlockSegments segments, filled in order; rooms used in all.
  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  std::size_t roomsUsed_ = 0;
};
