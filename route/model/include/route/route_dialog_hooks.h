// What the route's calculations ask of the route dialog's window side: the page updates that follow a changed flow,
// the recalculation of a section's route objects, and the losses page that shows the hydraulic results.
//
// The dialog implements these and hands itself to its RouteDesign (RouteDesign::Hooks); without hooks the
// calculations run all the same and show nothing. Every object reached here is borrowed from the dialog.
#pragma once

#include <cstdint>
#include <string>

class RouteSegment;

// A control that shows one computed value as text.
class ValueDisplay {
 public:
  virtual void SetText(const std::string& text) = 0;

 protected:
  ValueDisplay() = default;
  ~ValueDisplay() = default;
};

// The losses page (the dialog's third tab) and the identifiers of its controls.
class RouteLossPage {
 public:
  static constexpr int kViscosity = 1141;
  static constexpr int kReynolds = 1142;
  static constexpr int kLambda = 1144;
  static constexpr int kLambdaCorrected = 1145;
  static constexpr int kLossPerMetre = 1146;
  static constexpr int kTotalRoute = 1149;
  static constexpr int kFrictionRoute = 1150;
  static constexpr int kLocalRoute = 1151;
  static constexpr int kFrictionPath = 1152;
  static constexpr int kLocalPath = 1153;
  static constexpr int kTotalPath = 1154;
  static constexpr int kExtraLoss1 = 1161;  // 1161 .. 1165: the five extra losses

  // True while the page is the dialog's current tab.
  virtual bool IsCurrentTab() const = 0;
  // The page's control with the identifier; null when it has none.
  virtual ValueDisplay* Control(int id) = 0;
  // Refreshes the page's controls from its data.
  virtual void UpdateControls() = 0;

 protected:
  RouteLossPage() = default;
  ~RouteLossPage() = default;
};

class RouteDialogHooks {
 public:
  // Brings the section's values up to date on the dimensions page.
  virtual void SectionToPage(RouteSegment& segment) = 0;
  // Copies the section's dimension record to its route objects and recalculates them; unless alone, the same for
  // the sections that follow it in the flow sense.
  virtual std::int32_t RecalcSection(RouteSegment& segment, bool alone) = 0;
  // The losses page; null while it does not exist.
  virtual RouteLossPage* LossPage() = 0;

 protected:
  RouteDialogHooks() = default;
  ~RouteDialogHooks() = default;
};
