// Flow sums along the route: a segment's flow is the sum of the flows that join it, carried from segment to segment
// in the route's flow sense, and shown where the route ends.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "route/number_text.h"
#include "route/route_design.h"
#include "route/route_dialog_hooks.h"
#include "route/route_segment.h"

namespace {

// "%.0fm3/h" of the flow. A whole number of m3/h (as flows given in whole m3/h and their sums are) is written with
// its digits at once; any other goes through the general fixed format.
std::string FlowLabelText(double flow) {
  constexpr char kUnit[] = "m3/h";
  const bool whole = flow == std::trunc(flow) && std::fabs(flow) < 1e15 && !(flow == 0.0 && std::signbit(flow));
  if (!whole) return qor::route::FormatFixed(flow, 0) + kUnit;
  char digits[24];
  const auto written = std::to_chars(digits, digits + sizeof digits, static_cast<std::int64_t>(flow)).ptr;
  std::string text(digits, written);
  text += kUnit;
  return text;
}

// The label shows the flow; a label already showing it is left alone (setting a text rebuilds its display).
void ShowFlow(RoutePreviewEntity* label, double flow) {
  if (label->IsHidden()) label->SetHidden(false);
  label->SetText(FlowLabelText(flow));
}

// The segments a walk along the route has reached: those of the route's sections marked by their place there, in a
// table of one bit per section, any other in a set, so that a long walk allocates once rather than once per
// segment reached.
class ReachedSegments {
 public:
  explicit ReachedSegments(const RouteSegment& first)
      : sections_(first.Owner != nullptr ? &first.Owner->Sections : nullptr) {
    if (sections_ != nullptr) marks_.resize(static_cast<std::size_t>(sections_->GetSize()));
    Insert(&first);
  }

  // False when the segment was reached before.
  bool Insert(const RouteSegment* segment) {
    if (sections_ != nullptr && sections_->GetAt(segment->Index) == segment) {
      const auto place = static_cast<std::size_t>(segment->Index);
      if (place < marks_.size()) {
        if (marks_[place]) return false;
        marks_[place] = true;
        return true;
      }
    }
    return others_.insert(segment).second;
  }

 private:
  const RouteSegmentArray* sections_;
  std::vector<bool> marks_;
  std::unordered_set<const RouteSegment*> others_;
};

}  // namespace

void RouteSegment::FlowChanged() {
  // A section not sized yet has no values to work out from its flow, and none of them changes to be shown or given
  // to its route objects: along a long route only the sized sections cost more than their sums.
  if (Owner == nullptr || !RouteDesign::IsSized(*this)) return;
  // The section's own values first (sizes, velocity, friction), then the page shows them and the route objects
  // on it take the sizes.
  Owner->SectionChanged(*this);
  Owner->UpdateSectionValues();
  if (Owner->Hooks != nullptr) Owner->Hooks->SectionToPage(*this);
  if (Owner->Hooks != nullptr) Owner->Hooks->RecalcSection(*this, true);
}

void RouteSegment::SetFlowMethod(int sense, std::int32_t method) {
  RouteAirData* air = Air.Get();
  if (air == nullptr) return;
  const double old = air->Flow;
  air->ComputeFlow(method);
  if (air->Flow != old) FlowChanged();
  PropagateFlow(sense);
}

bool RouteSegment::SumNeighbourFlows(int sense) {
  RouteAirData* air = Air.Get();
  if (air == nullptr) return false;
  double sum = 0.0;
  for (const RouteSegment* segment : sense == 0 ? Previous : Next) {
    if (segment != nullptr) sum += segment->FlowOrZero();
  }
  const double old = air->Flow;
  air->Flow = sum;
  const bool changed = sum != old;
  if (changed) FlowChanged();
  // A label still hidden shows the sum even when it did not change (a reversed route hides them all).
  const bool labelHidden = air->FlowLabel != nullptr && air->FlowLabel->IsHidden();
  if (air->FlowLabel != nullptr) ShowFlow(air->FlowLabel, sum);
  return changed || labelHidden;
}

void RouteSegment::RecomputeFlowFromNeighbours(int sense) {
  SumNeighbourFlows(sense);
  PropagateFlow(sense);
}

void RouteSegment::ShowTerminalFlow() {
  RouteAirData* terminal = Terminal.Get();
  if (terminal == nullptr || terminal->FlowLabel == nullptr) return;
  const double flow = FlowOrZero();
  ShowFlow(terminal->FlowLabel, flow);
  terminal->Flow = flow;
}

void RouteSegment::PropagateFlow(int sense) {
  // Walked segment by segment rather than by recursion, so that a long route needs no deep stack; the segments
  // reached are marked, so that a route that closes on itself ends. A segment whose sum stays as it was changes
  // nothing beyond it: the walk ends there, so a change costs only the segments whose flows it changes.
  ReachedSegments reached(*this);
  RouteSegment* current = this;
  for (;;) {
    RouteSegment* following = sense == 0 ? current->FindNext() : current->FindPrevious();
    if (following == nullptr) {
      current->ShowTerminalFlow();
      return;
    }
    if (!reached.Insert(following)) return;
    if (!following->SumNeighbourFlows(sense)) return;
    current = following;
  }
}
