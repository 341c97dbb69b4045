// Arrays of route segments: a path, a run or a segment's neighbour list, which refer to segments owned elsewhere,
// and the route's own array of segments, which owns them.
//
// Ownership: RouteSegmentArray never owns its segments. RouteSectionArray owns every segment added to it and destroys
// them with itself (or on RemoveAll); it is the one owner of a route's segments (the route dialog's Sections). The
// arrays that refer to its segments (paths, runs, the Previous and Next lists of each segment) must not be used after
// it has destroyed them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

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

  std::vector<RouteSegment*>::const_iterator begin() const { return segments_.begin(); }
  std::vector<RouteSegment*>::const_iterator end() const { return segments_.end(); }

 protected:
  std::vector<RouteSegment*> segments_;
};

// The route's segments, owned: each is destroyed with the array.
class RouteSectionArray final : public RouteSegmentArray {
 public:
  RouteSectionArray() = default;
  RouteSectionArray(const RouteSectionArray&) = delete;
  RouteSectionArray& operator=(const RouteSectionArray&) = delete;
  ~RouteSectionArray() override;

  // Takes the segment (null is kept as a null entry) and returns its index.
  std::int32_t Add(std::unique_ptr<RouteSegment> segment);
  // A borrowed segment cannot be put into the owning array.
  std::int32_t Add(RouteSegment* segment) = delete;
  // Destroys every segment and empties the array.
  void RemoveAll() override;
  // An owning array's contents are never exchanged with a borrowing one.
  void Swap(RouteSegmentArray& other) = delete;
};
