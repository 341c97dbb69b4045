// Flow sums along the route: a segment's flow is the sum of the flows that join it, carried from segment to segment
// in the route's flow sense, and shown where the route ends.
#include <string>
#include <unordered_set>

#include "route/number_text.h"
#include "route/route_design.h"
#include "route/route_dialog_hooks.h"
#include "route/route_segment.h"

namespace {

std::string FlowLabelText(double flow) { return qor::route::FormatFixed(flow, 0) + "m3/h"; }

void ShowFlow(RoutePreviewEntity* label, double flow) {
  label->SetHidden(false);
  label->SetText(FlowLabelText(flow));
}

}  // namespace

void RouteSegment::FlowChanged() {
  if (Owner == nullptr) return;
  if (Owner->Hooks != nullptr) Owner->Hooks->SectionToPage(*this);
  Owner->ComputeSegmentLosses(this);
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

void RouteSegment::SumNeighbourFlows(int sense) {
  RouteAirData* air = Air.Get();
  if (air == nullptr) return;
  double sum = 0.0;
  for (const RouteSegment* segment : sense == 0 ? Previous : Next) {
    if (segment != nullptr) sum += segment->FlowOrZero();
  }
  const double old = air->Flow;
  air->Flow = sum;
  if (sum != old) FlowChanged();
  if (air->FlowLabel != nullptr) ShowFlow(air->FlowLabel, sum);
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
  // reached are marked, so that a route that closes on itself ends.
  std::unordered_set<const RouteSegment*> reached{this};
  RouteSegment* current = this;
  for (;;) {
    RouteSegment* following = sense == 0 ? current->FindNext() : current->FindPrevious();
    if (following == nullptr) {
      current->ShowTerminalFlow();
      return;
    }
    if (!reached.insert(following).second) return;
    following->SumNeighbourFlows(sense);
    current = following;
  }
}
