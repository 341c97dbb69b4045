/*
 * Stores a duct's sizes, roughness and loss per metre as text together with the parsed number, so
 * calculations need not parse again. The setters go through Store, which keeps the two in step.
 * Widths and heights have two variants, and FixedSide tells which of them belong together.
 * CrossSize picks the width or diameter that applies, and AxisOffset turns it into a sideways
 * shift.
 */
#include "route/route_dimensions.h"

#include <bit>
#include <cassert>
#include <cstdint>

#include "route/number_text.h"

// The diameters are copied in both variants whatever the flag says; the flag governs just widths
// and heights.
RouteDimensions::RouteDimensions(const RouteDimensions& source, bool bothVariants)
    : TypeMatch(source.TypeMatch),
      Position(source.Position),
      PipeType(source.PipeType),
      FixedSide(source.FixedSide),
      Velocity(source.Velocity),
      HydraulicDiameter(source.HydraulicDiameter),
      Viscosity(source.Viscosity),
      Reynolds(source.Reynolds),
      Lambda(source.Lambda),
      LambdaCorrected(source.LambdaCorrected),
      Uncomputable(source.Uncomputable),
      LengthSum(source.LengthSum),
      ExtraLength(source.ExtraLength),
      LocalLossSum(source.LocalLossSum),
      lossPerMetre_(source.lossPerMetre_),
      roughness_(source.roughness_),
      diameter_{source.diameter_[0], source.diameter_[1]},
      holdsBothVariants_(bothVariants) {
  if (bothVariants) {
    for (int i = 0; i < 2; ++i) {
      width_[i] = source.width_[i];
      height_[i] = source.height_[i];
    }
  } else if (source.FixedSide == RouteDimensions::kHeightGiven) {
    // A copy with one variant puts the pair that applies into slot 1: the given side comes from
    // slot 0 and the other from slot 1. Slot 0 stays empty, and with no side fixed both slots do.
    width_[1] = source.width_[1];
    height_[1] = source.height_[0];
  } else if (source.FixedSide == RouteDimensions::kWidthGiven) {
    width_[1] = source.width_[0];
    height_[1] = source.height_[1];
  }
}

// Empties the text fields and their numbers; the pipe type, position, lengths and computed flow
// values are kept.
void RouteDimensions::Clear() {
  for (int i = 0; i < 2; ++i) {
    diameter_[i] = {};
    width_[i] = {};
    height_[i] = {};
  }
  roughness_ = {};
  lossPerMetre_ = {};
}

double RouteDimensions::CrossSize() const {
  if (PipeType == kRectangular) {
    // A single-variant copy has already moved its given width to the chosen slot, so the other
    // slot is read just when both variants are held.
    const int variant = holdsBothVariants_ && FixedSide == kWidthGiven ? kComputed : kChosen;
    return width_[variant].number;
  }
  return diameter_[kChosen].number;
}

// Replaces v by the shift from the axis to the duct's side. With a cross size of 400, (5, 0, 0)
// becomes (0, 200, 0) for position 0 and (0, -200, 0) for position 2. Other positions give a zero
// vector, and a zero v is returned as it is.
std::int32_t RouteDimensions::AxisOffset(Vector3D& v) const {
  if (v.Length() == 0.0) return Position;
  v.Normalize();
  if (Position == 0) {
    v = Vector3D(-v.y, v.x, v.z);  // +90 degrees about Z
  } else if (Position == 2) {
    v = Vector3D(v.y, -v.x, v.z);  // -90 degrees about Z
  } else {
    v = Vector3D(0.0, 0.0, 0.0);
    return Position;
  }
  v *= CrossSize() / 2.0;
  return Position;
}

void RouteDimensions::Store(TextField& field, std::string_view text) {
  field.text = text;
  field.number = qor::route::TextToDouble(field.text);
}

// Saves parsing when the caller already has the number, which must be exactly what the text parses
// to. Debug builds compare the bits, so even 0.0 and -0.0 count as different.
void RouteDimensions::Store(TextField& field, std::string_view text, double number) {
  field.text = text;
  field.number = number;
  assert(std::bit_cast<std::uint64_t>(number) == std::bit_cast<std::uint64_t>(qor::route::TextToDouble(text)));
}

// A null text is stored as an empty one.
void RouteDimensions::Store(TextField& field, const char* text) {
  Store(field, text != nullptr ? std::string_view(text) : std::string_view());
}

void RouteDimensions::SetDiameter(const char* text, int variant) { Store(diameter_[Slot(variant)], text); }
void RouteDimensions::SetWidth(const char* text, int variant) { Store(width_[Slot(variant)], text); }
void RouteDimensions::SetHeight(const char* text, int variant) { Store(height_[Slot(variant)], text); }
void RouteDimensions::SetRoughness(const char* text) { Store(roughness_, text); }
void RouteDimensions::SetLossPerMetre(const char* text) { Store(lossPerMetre_, text); }
void RouteDimensions::SetDiameter(std::string_view text, int variant) { Store(diameter_[Slot(variant)], text); }
void RouteDimensions::SetWidth(std::string_view text, int variant) { Store(width_[Slot(variant)], text); }
void RouteDimensions::SetHeight(std::string_view text, int variant) { Store(height_[Slot(variant)], text); }
void RouteDimensions::SetRoughness(std::string_view text) { Store(roughness_, text); }
void RouteDimensions::SetLossPerMetre(std::string_view text) { Store(lossPerMetre_, text); }

void RouteDimensions::SetDiameter(std::string_view text, double number, int variant) {
  Store(diameter_[Slot(variant)], text, number);
}
void RouteDimensions::SetWidth(std::string_view text, double number, int variant) {
  Store(width_[Slot(variant)], text, number);
}
void RouteDimensions::SetHeight(std::string_view text, double number, int variant) {
  Store(height_[Slot(variant)], text, number);
}
void RouteDimensions::SetLossPerMetre(std::string_view text, double number) { Store(lossPerMetre_, text, number); }

// Sets the three sizes of variant 1 together; a null argument empties that size instead of keeping
// the old one.
void RouteDimensions::SetChosenSizes(const char* diameter, const char* width, const char* height) {
  SetDiameter(diameter, 1);
  SetWidth(width, 1);
  SetHeight(height, 1);
}
