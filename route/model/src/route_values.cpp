// Keeping the route's values up to date: a change marks the sections it touches, and one update works out what
// the marked sections need, in the order the calculation needs it, whichever page of the dialog is shown.
#include <algorithm>
#include <utility>

#include "route/number_text.h"
#include "route/route_design.h"
#include "route/route_segment.h"

using qor::route::TextToDouble;

void RouteDesign::SectionChanged(const RouteSegment& segment) {
  if (everySectionStale_) return;
  const std::int32_t index = segment.Index;
  if (Sections.GetAt(index) != &segment) {
    // A segment that is not at its place among the sections is worked out at once.
    ComputeSectionValues(const_cast<RouteSegment&>(segment));
    return;
  }
  const auto place = static_cast<std::size_t>(index);
  if (staleMarks_.size() <= place) staleMarks_.resize(static_cast<std::size_t>(Sections.GetSize()), false);
  if (staleMarks_[place]) return;
  staleMarks_[place] = true;
  staleSections_.push_back(index);
}

void RouteDesign::RouteChanged() {
  everySectionStale_ = true;
  staleSections_.clear();
  staleMarks_.clear();
}

void RouteDesign::UpdateSectionValues() {
  if (everySectionStale_) {
    everySectionStale_ = false;
    staleSections_.clear();
    staleMarks_.clear();
    for (RouteSegment* segment : Sections) {
      if (segment != nullptr) ComputeSectionValues(*segment);
    }
    return;
  }
  // Taken out first: working out a section marks nothing, but a hook could. The marks trade their room with the
  // spare list, so that marking and working out one section after another allocates nothing.
  std::vector<std::int32_t> stale = std::exchange(staleSections_, std::move(staleTaken_));
  staleSections_.clear();
  for (std::int32_t index : stale) {
    if (static_cast<std::size_t>(index) < staleMarks_.size()) staleMarks_[static_cast<std::size_t>(index)] = false;
    if (RouteSegment* segment = Sections.GetAt(index)) ComputeSectionValues(*segment);
  }
  stale.clear();
  staleTaken_ = std::move(stale);
}

void RouteDesign::UpdateRouteValues() {
  UpdateSectionValues();
  FindLongestPath();
}

bool RouteDesign::IsSized(const RouteSegment& segment) {
  const std::int32_t side = segment.Dimensions->FixedSide;
  return side >= 0 && side <= 2;
}

void RouteDesign::ComputeSectionValues(RouteSegment& segment) {
  if (!IsSized(segment)) return;
  if (!DimensionsOnly) segment.ApplyDimensionText(LastW, RouteDimensions::kComputed);
  segment.ComputeHydraulicDiameter(nullptr);
  segment.ComputeVelocity(nullptr);
  ComputeLosses(segment, nullptr);
}
