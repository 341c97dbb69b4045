// What the route's calculations ask of the route dialog's window side: the page updates that follow a changed flow,
// the recalculation of a section's route objects, the losses page that shows the hydraulic results, and what the
// route check, the fitting positions and the walks show: messages, position markers, the source entities.
//
// The dialog implements these and hands itself to its RouteDesign (RouteDesign::Hooks); without hooks the
// calculations run all the same and show nothing. Every object reached here is borrowed from the dialog.
#pragma once

#include <cstdint>
#include <string>

#include "host_api/resbuf.h"
#include "scene/point3d.h"

class RouteObject;
class RoutePart;
class RoutePreviewEntity;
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
  // Shows the module's message (string resource `id`, its "%s" replaced by the argument when there is one) in a box
  // of the type (icon) over the dialog.
  virtual void ShowMessage(std::uint32_t id, std::uint32_t type, const char* argument) = 0;
  // Adds a fitting position's marker to the end of the preview's scene: a pick point at the point with the unit
  // axes, size 15, kind 501 (a disc). The scene owns it; null when none could be made.
  virtual RoutePreviewEntity* AddPositionMarker(const Point3D& point) = 0;
  // The automatic fitting positions were made: the dimensions page disables its button and the preview repaints.
  virtual void FittingPositionsMade() = 0;
  // Draws a source entity (a copy of its chain after the header node) in the preview under the name 10000, in
  // the colour and at the line width; answers how many scene entities it made.
  virtual std::int32_t AddSourceEntity(const resbuf_16* chain, std::int32_t colour, double lineWidth) = 0;
  // The marker of a connection position the route stage made (a short line across its direction, sized by its
  // duct). The scene owns it; null without a scene (the default).
  virtual RoutePreviewEntity* AddConnectionMarker(const RouteObject& object);
  // Shows a part the route stage placed (its drawing joins the part's Entities); nothing by default.
  virtual void ShowPart(RoutePart& part);
  // The preview shows what changed; nothing by default.
  virtual void Repaint();

 protected:
  RouteDialogHooks() = default;
  ~RouteDialogHooks() = default;
};
