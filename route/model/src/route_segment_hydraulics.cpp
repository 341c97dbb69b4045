// Sizing a segment from its air flow and the design velocity, and its friction loss from the sizes, the air state
// and the wall roughness.
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <string>
#include <string_view>

#include "route/number_text.h"
#include "route/route_design.h"
#include "route/route_dialog_hooks.h"
#include "route/route_segment.h"

using qor::route::FixedText;
using qor::route::FormatFixed;
using qor::route::TextToDouble;

namespace {

bool NearlyZero(double value) { return std::fabs(value) < 1e-4; }

void Show(ValueDisplay* control, double value, int decimals) {
  if (control != nullptr) control->SetText(FormatFixed(value, decimals));
}

// A figure the calculation cannot produce (beyond a double) is never shown or written: the section's figures from it
// on are 0, shown as none, and the section marked so that the route is not written with it.
void ShowNone(ValueDisplay* control) {
  if (control != nullptr) control->SetText("");
}

}  // namespace

StandardSizeList::Size RouteSegment::StandardSize(int kind, double value) const {
  const StandardSizeList* list = Owner != nullptr ? Owner->SizeList(kind) : nullptr;
  return list != nullptr ? list->NotBelow(value) : StandardSizeList::kFallback;
}

double RouteSegment::FlowOrZero() const { return Air ? Air->Flow() : 0.0; }

void RouteSegment::SizeDiameter(const char* diameter, const std::string& velocity, int variant) {
  if (diameter != nullptr && NearlyZero(TextToDouble(diameter))) return;
  if (variant == RouteDimensions::kChosen) {
    Dimensions->SetDiameter(diameter, RouteDimensions::kChosen);
    if (!InDimensionsOnlyMode()) DiameterByUser = true;
    return;
  }
  if (variant == RouteDimensions::kComputed && DiameterByUser) return;
  if (variant != RouteDimensions::kComputed) DiameterByUser = false;
  // A velocity that is no speed (0, below 0) sizes nothing: a size that cannot be computed is never rounded to a
  // standard one.
  const double w = TextToDouble(velocity);
  if (NearlyZero(w) || w < 0.0) return;
  const double d = 1000.0 * std::sqrt(4.0 * (FlowOrZero() / 3600.0) / (std::numbers::pi * w));
  if (!std::isfinite(d) || d < 0.0) return;
  const FixedText computed(d, 0);
  Dimensions->SetDiameter(computed.View(), computed.Number(), RouteDimensions::kComputed);
  const StandardSizeList::Size size = StandardSize(StandardSizeList::kDiameters, d);
  Dimensions->SetDiameter(size.text, size.number, RouteDimensions::kChosen);
}

void RouteSegment::SizeFromWidth(const char* width, const std::string& velocity, int variant) {
  SizeFromSide(true, width, velocity, variant);
}

void RouteSegment::SizeFromHeight(const char* height, const std::string& velocity, int variant) {
  SizeFromSide(false, height, velocity, variant);
}

void RouteSegment::SizeFromSide(bool fromWidth, const char* side, const std::string& velocity, int variant) {
  // The side is read before it is stored, as the text may be one of the record's own.
  const double a = side != nullptr ? TextToDouble(side) : 0.0;
  if (side != nullptr && NearlyZero(a)) return;
  const std::string_view text = side != nullptr ? std::string_view(side) : std::string_view();
  const int stored = variant == RouteDimensions::kChosen ? RouteDimensions::kChosen : RouteDimensions::kComputed;
  if (fromWidth) {
    Dimensions->SetWidth(text, a, stored);
  } else {
    Dimensions->SetHeight(text, a, stored);
  }
  if (variant == RouteDimensions::kChosen) {
    if (!InDimensionsOnlyMode()) (fromWidth ? WidthByUser : HeightByUser) = true;
    return;
  }
  if (variant != RouteDimensions::kComputed) return;
  const double w = TextToDouble(velocity);
  if (NearlyZero(a) || NearlyZero(w) || w < 0.0) return;
  const double b = (FlowOrZero() * 1000.0 / 3600.0) / (w * 0.001 * a);
  if (!std::isfinite(b) || b < 0.0) return;
  const FixedText computed(b, 0);
  if (fromWidth) {
    Dimensions->SetHeight(computed.View(), computed.Number(), RouteDimensions::kComputed);
    if (!HeightByUser) {
      const StandardSizeList::Size size = StandardSize(StandardSizeList::kHeights, b);
      Dimensions->SetHeight(size.text, size.number, RouteDimensions::kChosen);
    }
  } else {
    Dimensions->SetWidth(computed.View(), computed.Number(), RouteDimensions::kComputed);
    if (!WidthByUser) {
      const StandardSizeList::Size size = StandardSize(StandardSizeList::kWidths, b);
      Dimensions->SetWidth(size.text, size.number, RouteDimensions::kChosen);
    }
  }
}

void RouteSegment::ApplyDimensionText(const std::string& velocity, int variant) {
  if (velocity.empty()) return;
  switch (Dimensions->FixedSide) {
    case RouteDimensions::kWidthGiven:
      SizeFromWidth(GetWidth(variant).c_str(), velocity, RouteDimensions::kComputed);
      break;
    case RouteDimensions::kHeightGiven:
      SizeFromHeight(GetHeight(variant).c_str(), velocity, RouteDimensions::kComputed);
      break;
    case RouteDimensions::kDiameterGiven: {
      const std::string& diameter = GetDiameter(variant);
      const bool none = diameter.empty() || NearlyZero(TextToDouble(diameter));
      SizeDiameter(none ? nullptr : diameter.c_str(), velocity, RouteDimensions::kComputed);
      break;
    }
    default:
      break;
  }
}

bool RouteSegment::RectangularSides(double& a, double& b) const {
  if (Dimensions->FixedSide == RouteDimensions::kWidthGiven) {
    a = Dimensions->WidthNumber(0);
    b = Dimensions->HeightNumber(1);
    return true;
  }
  if (Dimensions->FixedSide == RouteDimensions::kHeightGiven) {
    a = Dimensions->WidthNumber(1);
    b = Dimensions->HeightNumber(0);
    return true;
  }
  return false;
}

void RouteSegment::ComputeHydraulicDiameter(ValueDisplay* control) {
  double a = 0.0;
  double b = 0.0;
  if (RectangularSides(a, b)) {
    // Two sides that sum to 0 give no diameter: the old one stays.
    if (!NearlyZero(a + b)) Dimensions->HydraulicDiameter = 2.0 * a * b / (a + b);
  } else if (Dimensions->FixedSide == RouteDimensions::kDiameterGiven) {
    Dimensions->HydraulicDiameter = Dimensions->DiameterNumber(1);
  }
  Show(control, Dimensions->HydraulicDiameter, 2);
}

void RouteSegment::MarkUncomputable(std::initializer_list<ValueDisplay*> controls) {
  Dimensions->Uncomputable = true;
  Dimensions->Velocity = 0.0;
  Dimensions->Reynolds = 0.0;
  Dimensions->Lambda = 0.0;
  Dimensions->LambdaCorrected = 0.0;
  Dimensions->SetLossPerMetre(std::string_view(), 0.0);
  for (ValueDisplay* control : controls) ShowNone(control);
}

void RouteSegment::ComputeVelocity(ValueDisplay* control) {
  // Every calculation of the section starts here: whether it can be made is found anew.
  Dimensions->Uncomputable = false;
  const double flow = FlowOrZero();
  if (NearlyZero(flow)) return;
  const double q = flow / 3600.0;
  double area = 0.0;  // m2
  double a = 0.0;
  double b = 0.0;
  if (RectangularSides(a, b)) {
    if (!NearlyZero(a) && !NearlyZero(b)) area = a * b * 1e-6;
  } else if (Dimensions->FixedSide == RouteDimensions::kDiameterGiven) {
    const double d = Dimensions->DiameterNumber(1);
    if (!NearlyZero(d)) area = (d * 0.001) * (d * 0.001) * std::numbers::pi * 0.25;
  }
  const double v = area != 0.0 ? q / area : 0.0;
  // The friction takes the velocity's square: a velocity whose square is no number makes none of the figures, nor
  // does a section too large for its area to be one (air through it would seem to stand still).
  if (!std::isfinite(area) || !std::isfinite(v) || !std::isfinite(v * v)) {
    MarkUncomputable({control});
    return;
  }
  Dimensions->Velocity = v;
  Show(control, v, 2);
}

void RouteSegment::ComputeViscosity(const std::string& temperature, const std::string& density,
                                    ValueDisplay* control) {
  if (temperature.empty() || density.empty()) return;
  ComputeViscosity(TextToDouble(temperature), TextToDouble(density), control);
}

void RouteSegment::ComputeViscosity(double temperature, double density, ValueDisplay* control) {
  if (NearlyZero(density)) return;
  const double viscosity = (17.2 + 0.047 * temperature) * 1e-6 / density;
  if (!std::isfinite(viscosity)) {
    Dimensions->Viscosity = 0.0;
    MarkUncomputable({control});
    return;
  }
  Dimensions->Viscosity = viscosity;
  Show(control, Dimensions->Viscosity, 8);
}

void RouteSegment::ComputeReynolds(ValueDisplay* control) {
  if (Dimensions->Uncomputable) {
    ShowNone(control);
    return;
  }
  // A viscosity of nearly 0 comes from an air state beyond what the calculation works with (a density of 1e12):
  // moving air gives no Reynolds' number then, and none of the figures after it. Without a velocity, or without an
  // air state (a viscosity not worked out, 0), there is none to give.
  if (std::fabs(Dimensions->Viscosity) < 1e-10) {
    if (Dimensions->Viscosity != 0.0 && Dimensions->Velocity > 0.0) MarkUncomputable({control});
    return;
  }
  const double reynolds = Dimensions->HydraulicDiameter * Dimensions->Velocity * 0.001 / Dimensions->Viscosity;
  // Air that moves through a duct gives a Reynolds' number far above 0: one of nearly 0 comes from sizes or an air
  // state beyond what the calculation works with (a temperature of 1e12 degrees).
  if (!std::isfinite(reynolds) || (NearlyZero(reynolds) && Dimensions->Velocity > 0.0)) {
    MarkUncomputable({control});
    return;
  }
  Dimensions->Reynolds = reynolds;
  Show(control, Dimensions->Reynolds, 2);
}

void RouteSegment::ComputeFriction(const std::string& density, ValueDisplay* lambdaControl,
                                   ValueDisplay* correctedControl, ValueDisplay* lossControl) {
  if (density.empty()) return;
  ComputeFriction(TextToDouble(density), lambdaControl, correctedControl, lossControl);
}

void RouteSegment::ComputeFriction(double density, ValueDisplay* lambdaControl, ValueDisplay* correctedControl,
                                   ValueDisplay* lossControl) {
  const std::initializer_list<ValueDisplay*> shown = {lambdaControl, correctedControl, lossControl};
  if (Dimensions->Uncomputable) {
    for (ValueDisplay* control : shown) ShowNone(control);
    return;
  }
  const double dh = Dimensions->HydraulicDiameter;
  const double re = Dimensions->Reynolds;
  // Air that moves through a duct gives a Reynolds' number far above 0: one of nearly 0 comes from sizes or an air
  // state beyond what the calculation works with (a diameter of 1e160 mm, a temperature of 1e12 degrees), and the
  // friction of the state before must not stand for it.
  if (NearlyZero(dh) || NearlyZero(re)) {
    if (!NearlyZero(dh) && Dimensions->Velocity > 0.0) MarkUncomputable(shown);
    return;
  }
  const double k = Dimensions->RoughnessNumber();
  const double logarithm = std::log(5.74 / std::pow(re, 0.9) + k / (3.7 * dh));
  const double lambda = 1.318 / (logarithm * logarithm);
  if (!std::isfinite(lambda)) {
    MarkUncomputable(shown);
    return;
  }
  double corrected = lambda;
  if (Dimensions->PipeType == RouteDimensions::kRectangular) {
    const bool sideB = Dimensions->FixedSide == RouteDimensions::kHeightGiven;
    const double a = Dimensions->WidthNumber(sideB ? 1 : 0);
    const double b = Dimensions->HeightNumber(sideB ? 0 : 1);
    if (NearlyZero(a)) return;
    corrected = (1.1 - 0.1 * b / a) * lambda;
  }
  const double v = Dimensions->Velocity;
  const double r = corrected / (dh * 0.001) * density * v * v / 2.0;
  if (!std::isfinite(r) || !std::isfinite(corrected)) {
    MarkUncomputable(shown);
    return;
  }
  Dimensions->Lambda = lambda;
  Dimensions->LambdaCorrected = corrected;
  const FixedText loss(r, 2);
  Dimensions->SetLossPerMetre(loss.View(), loss.Number());
  Show(lambdaControl, lambda, 8);
  Show(correctedControl, corrected, 8);
  if (lossControl != nullptr) lossControl->SetText(Dimensions->GetLossPerMetre());
}
