#include "route/route_dialog_values.h"

#include <cmath>
#include <string>
#include <utility>

#include "host_api/decimal_text.h"
#include "route/air_value_domain.h"
#include "route/route_module_app.h"
#include "route/stored_numbers.h"

namespace {

constexpr DWORD kTextSize = kRememberedTextSize;
constexpr int kLabelOptions = 6;

void ReadText(const char* key, const char* defaultText, std::string& value) {
  std::string text = ReadRouteSetting(key, defaultText, kTextSize);
  if (!text.empty()) value = std::move(text);
}

}  // namespace

// Where a remembered value stands, as the notes name it.
std::string RememberedSettingName(const char* key) { return "QOR.INI [ROUTEV] " + MakeRouteIniKey(key); }

int ReadRememberedChoice(const char* key, int current, int highest, std::vector<std::string>* notes) {
  const std::string text = ReadRouteSetting(key, "", kTextSize + 1);
  if (text.empty()) return current;
  // A whole number read as typed numbers are: "1" or " 1 ", never the leading 1 of "1x", nor one read cut.
  const std::optional<double> choice =
      text.size() < kTextSize ? ReadTypedNumber(text) : std::optional<double>();
  if (choice && *choice >= 0 && *choice <= highest && *choice == std::floor(*choice)) return static_cast<int>(*choice);
  if (notes != nullptr) {
    notes->push_back(RememberedSettingName(key) + "=" + (text.size() > 20 ? text.substr(0, 20) + "..." : text) +
                     " is not one of 0 to " + std::to_string(highest) + ": " + std::to_string(current) + " is used");
  }
  return current;
}

namespace {

// A remembered number's text, read with room for one character more than a remembered text has: one that fills it
// was longer, and cut it would be another number.
std::string ReadNumberText(const char* key, const char* defaultText) {
  return ReadRouteSetting(key, defaultText, kTextSize + 1);
}

// A remembered number: its text when it is a number a drawing can hold (host_api/decimal_text.h); otherwise ("inf"
// left by an older dialog, "abc", one too long to be read whole) it is told in the design's UnusableValues and the
// default taken. An empty value keeps the value as it was.
void ReadNumber(RouteDesign& design, const char* key, const char* defaultText, std::string& value) {
  const std::string text = ReadNumberText(key, defaultText);
  if (text.empty()) return;
  value = StoredNumberText(text, defaultText, kTextSize - 1);
  if (value == text) return;
  design.UnusableValues.push_back(StoredNumberNote(RememberedSettingName(key), text, kTextSize - 1, value));
}

// A remembered air value: its text when it is a number within what it measures; otherwise (no number, a density of
// 0, a temperature below absolute zero, one too long to be read whole) it is told in the design's UnusableValues
// and the default taken.
void ReadAirValue(RouteDesign& design, const char* key, AirValue kind, const char* defaultText, std::string& value) {
  const std::string text = ReadNumberText(key, defaultText);
  if (text.empty()) return;
  value = StoredNumberText(text, defaultText, kTextSize - 1);
  if (value == text && AirValueInDomain(kind, text)) return;
  value = defaultText;
  const bool tooLong = text.size() > kTextSize - 1;
  design.UnusableValues.push_back(tooLong ? StoredNumberNote(RememberedSettingName(key), text, kTextSize - 1, value)
                                          : AirValueNote(kind, RememberedSettingName(key), text, value));
}

}  // namespace

void LoadRememberedValues(RouteDesign& design, bool kindV, bool dimensionsOnly) {
  if (!kindV) dimensionsOnly = true;
  std::vector<std::string>* notes = &design.UnusableValues;
  design.BaseColor = ReadRememberedChoice("BASE_COLOR", 0, 1, notes) != 0;
  if (dimensionsOnly) design.DeletePline = ReadRememberedChoice("DELETE_PLINE", 0, 1, notes) != 0;
  if (!dimensionsOnly) {
    design.LastAorB = ReadRememberedChoice("LAST_AORB", design.LastAorB, 1, notes);
    ReadAirValue(design, "LAST_W", AirValue::kVelocity, "5", design.LastW);
    ReadAirValue(design, "LAST_T", AirValue::kTemperature, "20", design.LastT);
    ReadAirValue(design, "LAST_RO", AirValue::kDensity, "1.2", design.LastRo);
    ReadAirValue(design, "LAST_ROUGH", AirValue::kRoughness, "0.15", design.LastRough);
    ReadText("LAST_PREFIX", "", design.LastPrefix);
    std::string* losses[] = {&design.LastLoss1, &design.LastLoss2, &design.LastLoss3, &design.LastLoss4,
                             &design.LastLoss5};
    for (int i = 0; i < 5; ++i) ReadNumber(design, ("LAST_LOSS" + std::to_string(i + 1)).c_str(), "0.0", *losses[i]);
    ReadNumber(design, "LAST_OWNQ", "300.0", design.LastOwnQ);
  }
  design.DescFlags = 0;
  for (int bit = 0; bit < kLabelOptions; ++bit) {
    const int value = ReadRememberedChoice(("DESC_CHECK" + std::to_string(bit + 1)).c_str(), 0, 1, notes);
    design.DescFlags |= static_cast<std::uint32_t>(value) << bit;
  }
  design.DrawDim = ReadRememberedChoice("DRAW_DIM", design.DrawDim ? 1 : 0, 1, notes) != 0;
  // The labels and bends are drawn with the numbers of [DESC]: those that cannot be taken are told with the rest.
  for (std::string& note : UnusableDescNumbers(GetSettingsPath())) design.UnusableValues.push_back(std::move(note));
}
