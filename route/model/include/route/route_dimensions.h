// The dimension record of a route segment or route object: its sizes as entered and as chosen, its pipe type and
// fixed side, where the duct body lies beside the drawn axis, and the segment's hydraulic results.
//
// Each size (diameter, width = side A, height = side B) has two variants: 0 computed (or given), 1 chosen (standard
// or typed). Texts are owned copies; a getter returns "" for an absent text, never null. Each text is kept with the
// number it reads as, so that sizing and the loss sums read no text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "scene/vector3d.h"

class RouteDimensions {
 public:
  // Pipe types (PipeType), the numbers the item data hold ("_TYPEPIPE 38"): the rectangular duct; every other
  // type counts as round.
  enum PipeKind : std::int32_t {
    kNoPipeType = -1,
    kRectangular = 2,
    kRoundDuct = 38,
    kSpiralDuct = 54,  // a heating route's pipe has this type too
    kFlexibleDuct = 70,
  };
  // The size a section is sized from (FixedSide), the numbers the item data hold ("_AORB 1").
  enum SizedSide : std::int32_t {
    kNoSizedSide = -1,
    kWidthGiven = 0,     // side A
    kHeightGiven = 1,    // side B
    kDiameterGiven = 2,  // a round section
  };
  // The two variants of each size: the computed (or given) one and the chosen (standard or typed) one; the numbers
  // the item data hold ("_SET_VDIAM 0").
  enum SizeVariant : int { kComputed = 0, kChosen = 1 };

  // Position 1 (centred), empty texts, all numbers 0, pipe type and fixed side -1, both variants held.
  RouteDimensions() = default;
  // Copies Position, PipeType, FixedSide, TypeMatch, both diameter variants, Roughness, LossPerMetre and the nine
  // numbers; HoldsBothVariants := bothVariants. With bothVariants every width and height variant is copied as it
  // is; without it only variant 1 is filled with the source's effective sizes: for FixedSide 1 width[1] := source
  // width[1] and height[1] := source height[0]; for FixedSide 0 width[1] := source width[0] and height[1] := source
  // height[1]; for any other fixed side no width or height is copied.
  RouteDimensions(const RouteDimensions& source, bool bothVariants);

  // Copies are made only with the constructor above, which says which variants they keep; moves take everything.
  RouteDimensions(const RouteDimensions&) = delete;
  RouteDimensions& operator=(const RouteDimensions&) = delete;
  RouteDimensions(RouteDimensions&&) = default;
  RouteDimensions& operator=(RouteDimensions&&) = default;

  // Empties every text.
  void Clear();

  // The size across the duct in the drawing plane in millimetres: for a rectangular record the width of variant
  // (HoldsBothVariants ? (FixedSide != 0 ? 1 : 0) : 1), for a round one diameter variant 1; a text that does not
  // read as a number gives 0.
  double CrossSize() const;
  // Turns a direction into the offset from the drawn axis to the duct's centre line and returns Position: a zero
  // vector stays zero; otherwise it is normalised, turned +90 degrees about Z for position 0, -90 degrees for
  // position 2, made zero for any other position, and scaled by half of CrossSize().
  std::int32_t AxisOffset(Vector3D& v) const;

  // Variant 0, or any other value for variant 1. A null text leaves the field empty.
  void SetDiameter(const char* text, int variant);
  void SetWidth(const char* text, int variant);
  void SetHeight(const char* text, int variant);
  void SetRoughness(const char* text);
  void SetLossPerMetre(const char* text);
  // Variant 1 of all three sizes.
  void SetChosenSizes(const char* diameter, const char* width, const char* height);
  // A text is kept up to its first null character, whatever it is held in.
  void SetDiameter(const std::string& text, int variant) { SetDiameter(text.c_str(), variant); }
  void SetWidth(const std::string& text, int variant) { SetWidth(text.c_str(), variant); }
  void SetHeight(const std::string& text, int variant) { SetHeight(text.c_str(), variant); }
  void SetRoughness(const std::string& text) { SetRoughness(text.c_str()); }
  void SetLossPerMetre(const std::string& text) { SetLossPerMetre(text.c_str()); }
  // A text without null characters (its length known: nothing is counted).
  void SetDiameter(std::string_view text, int variant);
  void SetWidth(std::string_view text, int variant);
  void SetHeight(std::string_view text, int variant);
  void SetRoughness(std::string_view text);
  void SetLossPerMetre(std::string_view text);
  // A text with the number it reads as, which the caller has (a standard size's, a side it has read, a number it
  // has written): the text is not read again. Debug builds check the number.
  void SetDiameter(std::string_view text, double number, int variant);
  void SetWidth(std::string_view text, double number, int variant);
  void SetHeight(std::string_view text, double number, int variant);
  void SetLossPerMetre(std::string_view text, double number);

  const std::string& GetDiameter(int variant) const { return diameter_[Slot(variant)].text; }
  const std::string& GetWidth(int variant) const { return width_[Slot(variant)].text; }
  const std::string& GetHeight(int variant) const { return height_[Slot(variant)].text; }
  const std::string& GetRoughness() const { return roughness_.text; }
  const std::string& GetLossPerMetre() const { return lossPerMetre_.text; }
  bool HoldsBothVariants() const { return holdsBothVariants_; }

  // The same texts read as numbers (qor::route::TextToDouble): read once, when a text is set, and 0 for an empty
  // or null text and for a text that does not start with a number.
  double DiameterNumber(int variant) const { return diameter_[Slot(variant)].number; }
  double WidthNumber(int variant) const { return width_[Slot(variant)].number; }
  double HeightNumber(int variant) const { return height_[Slot(variant)].number; }
  double RoughnessNumber() const { return roughness_.number; }
  double LossPerMetreNumber() const { return lossPerMetre_.number; }

  // Item-ID pattern of the duct system ("VPH*", "VPS*", ...).
  std::string TypeMatch;
  // 0 = the duct lies on the left of the drawn axis (seen along the segment), 1 = centred, 2 = on the right.
  std::int32_t Position = 1;
  // 2 rectangular; 38, 54 and 70 round kinds; -1 unset.
  std::int32_t PipeType = kNoPipeType;
  // 0 side A given, 1 side B given, 2 round; -1 unset.
  std::int32_t FixedSide = kNoSizedSide;
  // Sizing and the loss sums read the fields from here on, which lie together for them: the hydraulic results,
  // the lengths and local losses, then the texts with their numbers (the loss per metre first).
  double Velocity = 0.0;           // m/s
  double HydraulicDiameter = 0.0;  // mm
  double Viscosity = 0.0;          // m2/s
  double Reynolds = 0.0;
  double Lambda = 0.0;
  double LambdaCorrected = 0.0;
  // The calculation met a figure that is no number (the velocity's square, the viscosity, Reynolds' number, the
  // friction factor or the loss per metre beyond a double, from a flow, size or air state too large): its figures
  // are 0 and shown as none, and the route is not written until the input changes.
  bool Uncomputable = false;
  // Segment length in drawing units (the axis length plus the end lengths that parts add); the loss sums convert
  // it to metres with the drawing's units per metre.
  double LengthSum = 0.0;
  // Lengths of the straight ducts placed on the segment (their "L" parameters), in millimetres.
  double ExtraLength = 0.0;
  // Sum of the local losses Z of the segment's fittings, Pa.
  double LocalLossSum = 0.0;

 private:
  // A text and the number it reads as; Store sets both.
  struct TextField {
    double number = 0.0;
    std::string text;
  };

  static int Slot(int variant) { return variant == 0 ? 0 : 1; }
  static void Store(TextField& field, std::string_view text);
  static void Store(TextField& field, std::string_view text, double number);
  static void Store(TextField& field, const char* text);

  TextField lossPerMetre_;
  TextField roughness_;
  TextField diameter_[2];
  TextField width_[2];
  TextField height_[2];
  bool holdsBothVariants_ = true;
};
