#include "route/route_segment_array.h"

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

std::int32_t RouteSectionArray::Add(std::unique_ptr<RouteSegment> segment) {
  segments_.push_back(nullptr);
  segments_.back() = segment.release();
  return GetSize() - 1;
}

void RouteSectionArray::RemoveAll() {
  std::vector<RouteSegment*> segments;
  segments.swap(segments_);
  for (RouteSegment* segment : segments) delete segment;
}
