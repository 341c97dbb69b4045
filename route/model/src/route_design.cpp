/*
 * Keeps the standard size lists of a route and works out the friction and local losses of its
 * sections. FillLossTotals drives the loss work: it refreshes one section through
 * ComputeSegmentLosses, sums the longest path and then the whole route, and writes the figures to
 * the loss page. Without a page the totals are not computed. The selection methods at the end
 * share shownSelected_, the list of sections to check or recolour.
 */
#include "route/route_design.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "route/number_text.h"
#include "route/standard_size_settings.h"
#include "win/codepage.h"

using qor::route::FormatFixed;
using qor::route::TextToDouble;

namespace {

void Show(RouteLossPage& page, int id, const std::string& text) {
  if (ValueDisplay* control = page.Control(id)) control->SetText(text);
}

}  // namespace

// The context is held by pointer, so one passed in must outlive the design. A units value that is
// zero, negative or NaN fails the comparison and becomes 1000, which keeps later divisions by it
// valid.
RouteDesign::RouteDesign(double unitsPerMetre, const RouteContext* context)
    : context_(context != nullptr ? context : &RouteContext::Default()),
      unitsPerMetre_(unitsPerMetre > 0.0 ? unitsPerMetre : 1000.0) {
  const std::time_t now = std::time(nullptr);
  localtime_r(&now, &CreationStamp);
}

// Returns the keys whose list failed to load, such as "Kruhove, Hranate" for both, or an empty
// string when both loaded. One failure does not stop the other list from being tried.
std::string RouteDesign::LoadStandardSizes(const std::string& routeIniPath, const std::string& defaultsPath,
                                           std::vector<std::string>* notes) {
  const std::vector<const std::string*> paths{&routeIniPath, &defaultsPath};
  std::vector<std::string> told;
  std::string missing;
  for (const auto& [key, list] : {std::pair<const char*, StandardSizeList*>{"Kruhove", &RoundSizes},
                                  {"Hranate", &RectSizes}}) {
    // Messages go to a local vector when the caller wants none, because the loader takes a
    // reference.
    if (LoadStandardSizeList(paths, key, *list, notes != nullptr ? *notes : told)) continue;
    if (!missing.empty()) missing += ", ";
    missing += key;
  }
  return missing;
}

// Leaves out untouched for a kind that has no size list, so the caller's own text stays as the
// fallback.
void RouteDesign::RoundToStandardSize(int kind, double value, std::string& out) const {
  if (const char* size = StandardSizeText(kind, value)) out = size;
}

const char* RouteDesign::StandardSizeText(int kind, double value) const {
  const StandardSizeList* list = SizeList(kind);
  return list != nullptr ? list->NotBelow(value).text.data() : nullptr;
}

// Heights and widths share the rectangular list; an unknown kind gives null, which
// StandardSizeText passes on.
const StandardSizeList* RouteDesign::SizeList(int kind) const {
  return kind == StandardSizeList::kHeights || kind == StandardSizeList::kWidths ? &RectSizes
         : kind == StandardSizeList::kDiameters                                   ? &RoundSizes
                                                                                  : nullptr;
}

// The losses are computed even when the page is hidden or absent; just the writing to its controls
// is dropped then.
void RouteDesign::ComputeSegmentLosses(RouteSegment* segment) {
  if (segment == nullptr) return;
  RouteLossPage* page = Hooks != nullptr ? Hooks->LossPage() : nullptr;
  ComputeLosses(*segment, page != nullptr && page->IsCurrentTab() ? page : nullptr);
}

// Runs viscosity, Reynolds and friction in that order. Viscosity needs both the LastT and LastRo
// texts, friction needs LastRo, and Reynolds runs in either case with what the segment already
// holds.
void RouteDesign::ComputeLosses(RouteSegment& segment, RouteLossPage* shownOn) {
  const auto control = [shownOn](int id) { return shownOn != nullptr ? shownOn->Control(id) : nullptr; };
  // The texts are read once here; an empty one leaves what needs it as it is.
  const double density = TextToDouble(LastRo);
  if (!LastT.empty() && !LastRo.empty()) {
    segment.ComputeViscosity(TextToDouble(LastT), density, control(RouteLossPage::kViscosity));
  }
  segment.ComputeReynolds(control(RouteLossPage::kReynolds));
  if (!LastRo.empty()) {
    segment.ComputeFriction(density, control(RouteLossPage::kLambda), control(RouteLossPage::kLambdaCorrected),
                            control(RouteLossPage::kLossPerMetre));
  }
}

// Looks for a string node of code 1000 equal to the name, ignoring case, and takes the node after
// it as the value. The first match decides. A name at the end of the chain returns false and
// leaves out alone, while a value node without text returns true with an empty string.
bool RouteDesign::GetPartParameter(const resbuf_16* chain, std::string_view name, std::string& out) {
  for (const resbuf_16* node = chain; node != nullptr; node = node->next) {
    if (node->code != 1000 || !IsStringResbuf(node) || node->value.text == nullptr) continue;
    if (!qor::win::EqualNoCase(node->value.text, name)) continue;
    const resbuf_16* value = node->next;
    if (value == nullptr) return false;
    out = IsStringResbuf(value) && value->value.text != nullptr ? value->value.text : "";
    return true;
  }
  return false;
}

// Adds to the two totals without resetting them, so the caller must start them at zero.
void RouteDesign::SumSectionLosses(const RouteSegmentArray* segments, double& friction, double& local) const {
  if (segments == nullptr) return;
  for (const RouteSegment* segment : *segments) {
    if (segment == nullptr) continue;
    const RouteDimensions& record = *segment->Dimensions;
    // The axis length is in drawing units; the straight ducts placed on it add their length in millimetres.
    const double metres = record.LengthSum / unitsPerMetre_ + record.ExtraLength * 0.001;
    // At 1000 units per metre a LengthSum of 2500 and an ExtraLength of 500 make 2.5 + 0.5 = 3 m;
    // a loss of 1.2 per metre then adds 3.6.
    friction += record.LossPerMetreNumber() * metres;
    local += record.LocalLossSum;
  }
}

void RouteDesign::FillLossTotals(RouteSegment* segment) {
  RouteLossPage* page = Hooks != nullptr ? Hooks->LossPage() : nullptr;
  if (page == nullptr) return;
  // Comes before the sums so that they read the segment's new loss per metre.
  ComputeSegmentLosses(segment);

  double pathFriction = 0.0;
  double pathLocal = 0.0;
  SumSectionLosses(&LongestPath, pathFriction, pathLocal);
  Show(*page, RouteLossPage::kFrictionPath, FormatFixed(pathFriction, 2));
  Show(*page, RouteLossPage::kLocalPath, FormatFixed(pathLocal, 2));

  double routeFriction = 0.0;
  double routeLocal = 0.0;
  SumSectionLosses(&Sections, routeFriction, routeLocal);
  Show(*page, RouteLossPage::kFrictionRoute, FormatFixed(routeFriction, 2));
  Show(*page, RouteLossPage::kLocalRoute, FormatFixed(routeLocal, 2));

  double extra = 0.0;
  std::string* extraLosses[] = {&LastLoss1, &LastLoss2, &LastLoss3, &LastLoss4, &LastLoss5};
  for (int i = 0; i < 5; ++i) {
    std::string& text = *extraLosses[i];
    // The formatted text is written back to the member and parsed again below, so the totals add
    // the same figure the page shows.
    text = FormatFixed(TextToDouble(text), 2);
    // Relies on the five control ids being consecutive from kExtraLoss1.
    Show(*page, RouteLossPage::kExtraLoss1 + i, text);
    extra += TextToDouble(text);
  }
  Show(*page, RouteLossPage::kTotalPath, FormatFixed(extra + pathLocal + pathFriction, 2));
  Show(*page, RouteLossPage::kTotalRoute, FormatFixed(extra + routeLocal + routeFriction, 2));
  page->UpdateControls();
}

std::vector<std::int32_t> RouteDesign::SectionsShownSelected() const {
  std::vector<std::int32_t> shown = shownSelected_;
  // Sorting first brings duplicates together, as std::unique removes just adjacent ones: 3, 1, 3
  // becomes 1, 3.
  std::sort(shown.begin(), shown.end());
  shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
  // The stored list can be out of date, so the axis line's present colour decides. The stored list
  // itself is not changed.
  const auto shownSelected = [this](std::int32_t index) {
    const RouteSegment* section = Sections.GetAt(index);
    return section != nullptr && section->AxisLine != nullptr &&
           section->AxisLine->GetColor() == RouteSegment::kColourSelected;
  };
  shown.erase(std::remove_if(shown.begin(), shown.end(), [&](std::int32_t k) { return !shownSelected(k); }),
              shown.end());
  return shown;
}

void RouteDesign::ShowNoSectionSelected() {
  std::vector<std::int32_t> shown;
  // Empties the member before recolouring, so the loop runs over a list that SetColor cannot
  // alter.
  shown.swap(shownSelected_);
  for (std::int32_t index : shown) {
    if (RouteSegment* section = Sections.GetAt(index)) section->SetColor(RouteSegment::kColourNormal);
  }
}
