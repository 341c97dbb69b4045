// One air-duct route being designed in the route dialog: its segments, the air state the user typed (velocity,
// temperature, density), the standard sizes, the flow sense, the five extra losses, and the calculations that the
// dialog runs on them: rounding to standard sizes, a segment's friction loss, the local loss coefficient of a fitting
// and the route's loss totals.
//
// This is the computational side of the route dialog CQorRouteV, which inherits it; the dialog's window side reaches
// the calculations through RouteDialogHooks (page updates, recalculation, the losses page).
//
// Ownership: Sections owns the route's segments; LongestPath refers to some of them. Hooks and Context are borrowed
// and must outlive the design (a null context stands for RouteContext::Default()).
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "route/route_context.h"
#include "scene/host_interface.h"
#include "route/route_dialog_hooks.h"
#include "route/route_segment.h"
#include "route/route_segment_array.h"
#include "scene/resbuf.h"

class RouteDesign {
 public:
  // Item types of the fittings whose local loss coefficient is derived. The numbers are fixed.
  static constexpr std::int32_t kBend = 899;
  static constexpr std::int32_t kTransition = 8579;
  static constexpr std::int32_t kOwnRuleBranch = 1073807489;

  // unitsPerMetre: drawing units in a metre (1000 for a drawing in millimetres); a value below 1 is taken as 1000.
  explicit RouteDesign(std::int32_t unitsPerMetre, const RouteContext* context = nullptr);
  RouteDesign(const RouteDesign&) = delete;
  RouteDesign& operator=(const RouteDesign&) = delete;
  virtual ~RouteDesign() = default;

  const RouteContext& Context() const { return *context_; }
  std::int32_t UnitsPerMetre() const { return unitsPerMetre_; }

  // --- Standard sizes ----------------------------------------------------------------------------------------

  // Reads the lists "Hranate" (RectSizes) and "Kruhove" (RoundSizes) of section [ROUTEV] of the settings file (the
  // user's "ROUTEV.INI"): comma lists of which only the entries followed by a comma count. A missing key gives the
  // list "80".
  void LoadStandardSizes(const std::string& routeIniPath);
  // Kinds 0 and 1 (width, height) round with RectSizes, kind 2 (diameter) with RoundSizes: the first entry that is
  // not below the value, the last entry when all are below, "80" for an empty list. Other kinds leave out as it is.
  void RoundToStandardSize(int kind, double value, std::string& out) const;

  // --- Hydraulics --------------------------------------------------------------------------------------------

  // The segment's viscosity (LastT, LastRo), Reynolds number and friction (LastRo), shown on the losses page when
  // it is the current tab. Nothing for a null segment.
  void ComputeSegmentLosses(RouteSegment* segment);

  // --- Local losses ------------------------------------------------------------------------------------------

  // The text after the first 1000 entry of the chain equal to the name (case ignored); false when there is none or
  // it is the last entry.
  static bool GetPartParameter(const resbuf_16* chain, std::string_view name, std::string& out);
  // The local loss coefficient of a fitting on the segment. An incoming zeta that is not nearly zero (|zeta| >=
  // 1e-4) is kept. Otherwise it is derived from the item type, the item ID (case ignored), the segment's duct system
  // (TypeMatch "VPH*" rectangular, "VPS*" or "VPK*" round, compared exactly) and the fitting's parameters "A", "A1",
  // "B", "B1", "r", "L", "d", "d1", "d2", "U" (absent ones read as 0), for branches also from the flows and the
  // angle at the segment's node. Where no rule applies, or a ratio would divide by 0, zeta stays as it came. The
  // result is also left in zeta.
  double LocalLossCoefficient(const RouteSegment* segment, const resbuf_16* parameters, std::string_view itemId,
                              std::int32_t typeCode, double& zeta) const;

  // --- Loss totals -------------------------------------------------------------------------------------------

  // Adds each non-null segment's friction loss R x length (Pa; R its LossPerMetre text, the length its LengthSum in
  // drawing units plus its ExtraLength in millimetres) and its LocalLossSum to the sums. Nothing for a null array.
  void SumSectionLosses(const RouteSegmentArray* segments, double& friction, double& local) const;
  // Refreshes the segment's hydraulics and writes the loss totals of the longest path and of the whole route, the
  // five extra losses (reformatted "%.2f") and the two totals into the losses page. Nothing while the page does not
  // exist.
  void FillLossTotals(RouteSegment* segment);

  // --- Drawing output ---------------------------------------------------------------------------------------

  // Appends the creation stamp (1001 "VM_LT_ALTITUDEPARS", 1000 CreationStampText(CreationStamp)) after the last
  // node of the chain whose head pointer is given (an empty chain gets it as its whole chain). Returns the first
  // appended node, or null (the chain as it was) when building failed.
  resbuf_16* AppendAltitudeXdata(resbuf_16** chain) const;
  // The text style of labels: "STANDARD", or the host's TEXTSTYLE when the host gives one.
  static std::string GetTextStyle(const Export2D* host);

  // --- Members -----------------------------------------------------------------------------------------------

  // The route's segments, by index.
  RouteSectionArray Sections;
  // The segments from a leaf to the route's single start or end with the most length (borrowed from Sections).
  RouteSegmentArray LongestPath;
  // The air state as the user typed it: velocity (m/s), temperature (degrees C), density (kg/m3). Empty until the
  // dialog loads its settings.
  std::string LastW;
  std::string LastT;
  std::string LastRo;
  // Pressure losses of devices outside the route (Pa), as typed.
  std::string LastLoss1;
  std::string LastLoss2;
  std::string LastLoss3;
  std::string LastLoss4;
  std::string LastLoss5;
  // Standard sizes in the order of the settings text: sides of rectangular ducts, diameters of round ones. Empty
  // until loaded.
  std::vector<std::string> RectSizes;
  std::vector<std::string> RoundSizes;
  // Flow sense: 0 the segments lead toward one single end, 1 away from one single start.
  std::int32_t SystemIndex = 0;
  // Only sizes are designed: typed sizes are not marked as the user's.
  bool DimensionsOnly = false;
  // When the dialog was made, local time to the second (set by the constructor from the clock). Every entity the
  // dialog writes carries it, and reading a route keeps only the labels and blocks whose stamp equals its axes'.
  std::tm CreationStamp{};
  // The dialog's window side (borrowed); null while there is none.
  RouteDialogHooks* Hooks = nullptr;

 private:
  const RouteContext* context_;
  std::int32_t unitsPerMetre_;
};
