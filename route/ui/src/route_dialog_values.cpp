#include "route/route_dialog_values.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "host_api/decimal_text.h"
#include "route/air_value_domain.h"
#include "route/route_module_app.h"
#include "route/stored_numbers.h"

namespace {

constexpr DWORD kTextSize = kRememberedTextSize;
constexpr int kLabelOptions = 6;

int ReadInt(const char* key, int current) {
  const std::string text = ReadRouteSetting(key, std::to_string(current).c_str(), kTextSize);
  return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

void ReadText(const char* key, const char* defaultText, std::string& value) {
  std::string text = ReadRouteSetting(key, defaultText, kTextSize);
  if (!text.empty()) value = std::move(text);
}

// Where a remembered value stands, as the notes name it.
std::string SettingName(const char* key) { return "QOR.INI [ROUTEV] " + MakeRouteIniKey(key); }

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
  design.UnusableValues.push_back(StoredNumberNote(SettingName(key), text, kTextSize - 1, value));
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
  design.UnusableValues.push_back(tooLong ? StoredNumberNote(SettingName(key), text, kTextSize - 1, value)
                                          : AirValueNote(kind, SettingName(key), text, value));
}

}  // namespace

void LoadRememberedValues(RouteDesign& design, bool kindV, bool dimensionsOnly) {
  if (!kindV) dimensionsOnly = true;
  design.BaseColor = ReadInt("BASE_COLOR", 0) != 0;
  if (dimensionsOnly) design.DeletePline = ReadInt("DELETE_PLINE", 0) != 0;
  if (!dimensionsOnly) {
    design.LastAorB = ReadInt("LAST_AORB", design.LastAorB);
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
    const int value = ReadInt(("DESC_CHECK" + std::to_string(bit + 1)).c_str(), 0);
    design.DescFlags |= static_cast<std::uint32_t>(value) << bit;
  }
  design.DrawDim = ReadInt("DRAW_DIM", design.DrawDim ? 1 : 0) != 0;
  // The labels and bends are drawn with the numbers of [DESC]: those that cannot be taken are told with the rest.
  for (std::string& note : UnusableDescNumbers(GetSettingsPath())) design.UnusableValues.push_back(std::move(note));
}
