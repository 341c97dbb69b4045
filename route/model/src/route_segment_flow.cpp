// Flow sums along the route: a segment's flow is the sum of the flows that join it, carried from segment to segment
// in the route's flow sense, and shown where the route ends; the sums of sections not sized yet wait until they are
// read.
#include <algorithm>
#include <charconv>
#include <memory>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <utility>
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
  const double old = air->Flow();
  air->ComputeFlow(method);
  if (air->StoredFlow() != old) FlowChanged();
  PropagateFlow(sense);
}

bool RouteSegment::SumNeighbourFlows(int sense) {
  RouteAirData* air = Air.Get();
  if (air == nullptr) return false;
  double sum = 0.0;
  for (const RouteSegment* segment : sense == 0 ? Previous : Next) {
    if (segment != nullptr) sum += segment->FlowOrZero();
  }
  // The sum is worked out here and now: the section no longer waits for it.
  if (Owner != nullptr) {
    Owner->SumWorkedOut(*this);
  } else {
    air->TakeSum();
  }
  const double old = air->StoredFlow();
  air->StoreFlow(sum);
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
  if (terminal == nullptr) return;
  if (Owner != nullptr) {
    Owner->TerminalWorkedOut(*this);
  } else {
    terminal->TakeSum();
  }
  if (terminal->FlowLabel == nullptr) return;
  const double flow = FlowOrZero();
  ShowFlow(terminal->FlowLabel, flow);
  terminal->StoreFlow(flow);
}

void RouteSegment::PropagateFlow(int sense) {
  if (Owner != nullptr && Owner->Sections.GetAt(Index) == this) {
    Owner->CarryFlow(*this, sense);
  } else {
    CarryFlowAtOnce(sense);
  }
}

void RouteSegment::CarryFlowAtOnce(int sense) {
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

// ---- Sums that wait until they are read ----------------------------------------------------------------------

std::uint8_t& RouteDesign::FlowMark(std::int32_t index) {
  const auto place = static_cast<std::size_t>(index);
  if (place >= flowMarks_.size()) {
    flowMarks_.resize(std::max(place + 1, static_cast<std::size_t>(std::max(Sections.GetSize(), 0))), 0);
  }
  return flowMarks_[place];
}

void RouteDesign::WaitForSum(RouteSegment& segment) {
  std::uint8_t& mark = FlowMark(segment.Index);
  if ((mark & (kSumWaits | kTerminalWaits)) == 0) waitingFlows_.push_back(segment.Index);
  mark |= kSumWaits;
  if (RouteAirData* air = segment.Air.Get()) air->WaitForSum(*this, segment.Index);
}

void RouteDesign::WaitForTerminal(RouteSegment& segment) {
  RouteAirData* terminal = segment.Terminal.Get();
  if (terminal == nullptr) return;
  std::uint8_t& mark = FlowMark(segment.Index);
  if ((mark & (kSumWaits | kTerminalWaits)) == 0) waitingFlows_.push_back(segment.Index);
  mark |= kTerminalWaits;
  terminal->WaitForSum(*this, segment.Index);
}

void RouteDesign::SumWorkedOut(RouteSegment& segment) {
  if (RouteAirData* air = segment.Air.Get()) air->TakeSum();
  const auto place = static_cast<std::size_t>(segment.Index);
  if (Sections.GetAt(segment.Index) == &segment && place < flowMarks_.size()) {
    flowMarks_[place] = static_cast<std::uint8_t>(flowMarks_[place] & ~kSumWaits);
  }
}

void RouteDesign::TerminalWorkedOut(RouteSegment& segment) {
  if (RouteAirData* terminal = segment.Terminal.Get()) terminal->TakeSum();
  const auto place = static_cast<std::size_t>(segment.Index);
  if (Sections.GetAt(segment.Index) == &segment && place < flowMarks_.size()) {
    flowMarks_[place] = static_cast<std::uint8_t>(flowMarks_[place] & ~kTerminalWaits);
  }
}

void RouteDesign::CarryFlow(RouteSegment& from, int sense) {
  // Sums noted in the other sense are worked out in theirs first.
  if (!waitingFlows_.empty() && sense != waitingSense_) SettleFlows();
  waitingSense_ = sense;
  RouteSegment* current = &from;
  for (;;) {
    RouteSegment* following = sense == 0 ? current->FindNext() : current->FindPrevious();
    if (following == nullptr) {
      // The route's end takes the flow arriving there: at once from the section the change began at, else when
      // the sum it shows is worked out.
      if (current == &from) {
        current->ShowTerminalFlow();
      } else {
        WaitForTerminal(*current);
      }
      return;
    }
    if (following == &from) return;  // a route that closes on itself, back where the change began
    const bool placed = Sections.GetAt(following->Index) == following;
    // Every section beyond one that waits was noted with it: they all wait already.
    if (placed && (FlowMark(following->Index) & kSumWaits) != 0) return;
    if (!placed || IsSized(*following)) {
      // A sized section is refreshed at once, and so is everything beyond it (the walk reads, and so works out,
      // the sums it needs that wait).
      if (following->SumNeighbourFlows(sense)) following->CarryFlowAtOnce(sense);
      return;
    }
    WaitForSum(*following);
    current = following;
  }
}

void RouteDesign::SettleFlowOf(const RouteAirData& record, std::int32_t section) {
  RouteSegment* segment = Sections.GetAt(section);
  if (segment == nullptr || (segment->Air.Get() != &record && segment->Terminal.Get() != &record)) {
    record.TakeSum();
    return;
  }
  SettleSection(*segment);
}

void RouteDesign::SettleSection(RouteSegment& start) {
  const auto marks = [this](std::int32_t index) -> std::uint8_t {
    return index >= 0 && static_cast<std::size_t>(index) < flowMarks_.size() ? flowMarks_[static_cast<std::size_t>(index)]
                                                                             : std::uint8_t{0};
  };
  const std::uint8_t startMark = marks(start.Index);
  if ((startMark & (kSumWaits | kTerminalWaits)) == 0 || (startMark & kSettling) != 0) return;
  const int sense = waitingSense_;
  // The sections it needs that wait, each worked out after those it needs in turn (depth first, without recursion,
  // so that a long route needs no deep stack); a section being worked out is not entered again.
  std::vector<RouteSegment*> stack{&start};
  flowMarks_[static_cast<std::size_t>(start.Index)] |= kSettling;
  while (!stack.empty()) {
    RouteSegment* top = stack.back();
    const auto place = static_cast<std::size_t>(top->Index);
    if ((flowMarks_[place] & kSettlingBefore) == 0) {
      flowMarks_[place] |= kSettlingBefore;
      for (RouteSegment* before : sense == 0 ? top->Previous : top->Next) {
        if (before == nullptr || Sections.GetAt(before->Index) != before) continue;
        const std::uint8_t mark = marks(before->Index);
        if ((mark & kSumWaits) == 0 || (mark & kSettling) != 0) continue;
        flowMarks_[static_cast<std::size_t>(before->Index)] |= kSettling;
        stack.push_back(before);
      }
      continue;
    }
    stack.pop_back();
    const std::uint8_t mark = flowMarks_[place];
    flowMarks_[place] = 0;
    if ((mark & kSumWaits) != 0) top->SumNeighbourFlows(sense);
    if ((mark & kTerminalWaits) != 0) top->ShowTerminalFlow();
  }
}

void RouteDesign::SettleFlows() {
  // Taken out first: working a sum out may carry another change on, which notes what it makes wait.
  while (!waitingFlows_.empty()) {
    const std::vector<std::int32_t> waiting = std::exchange(waitingFlows_, {});
    for (const std::int32_t index : waiting) {
      if (RouteSegment* segment = Sections.GetAt(index)) {
        SettleSection(*segment);
      } else if (static_cast<std::size_t>(index) < flowMarks_.size()) {
        flowMarks_[static_cast<std::size_t>(index)] = 0;
      }
    }
  }
}

void RouteDesign::DropWaitingFlows() {
  for (const std::int32_t index : waitingFlows_) {
    if (RouteSegment* segment = Sections.GetAt(index)) {
      if (RouteAirData* air = segment->Air.Get()) air->TakeSum();
      if (RouteAirData* terminal = segment->Terminal.Get()) terminal->TakeSum();
    }
  }
  waitingFlows_.clear();
  flowMarks_.clear();
}

std::size_t RouteDesign::WaitingFlowCount() const {
  return static_cast<std::size_t>(std::count_if(flowMarks_.begin(), flowMarks_.end(), [](std::uint8_t mark) {
    return (mark & (kSumWaits | kTerminalWaits)) != 0;
  }));
}

void RouteDesign::PlaceAirRecords(RouteSegment& segment) {
  const bool towardEnd = SystemIndex == 0;
  const std::int32_t flowSide = towardEnd ? 1 : 0;
  const auto place = [&](RouteAirData& air, const Point3D& at, bool continued, std::int32_t side) {
    if (continued) air.FlowMethod = RouteAirData::kContinued;
    air.Key = segment.Index + 1;
    air.SegmentIndex = segment.Index;
    air.StartPoint = at;
    air.Side = side;
  };
  Point3D start, end;
  segment.CurrentAxis(start, end);
  const RouteSegmentArray& before = towardEnd ? segment.Previous : segment.Next;
  const RouteSegmentArray& after = towardEnd ? segment.Next : segment.Previous;
  place(*segment.Air.Get(), towardEnd ? start : end, !before.IsEmpty(), flowSide);
  segment.Air.AdoptInto(ObjectLists.AirData);
  if (!after.IsEmpty()) return;
  if (!segment.Terminal) segment.Terminal.Reset(std::make_unique<RouteAirData>());
  place(*segment.Terminal.Get(), towardEnd ? end : start, true, 1 - flowSide);
  segment.Terminal.AdoptInto(ObjectLists.AirData);
}
