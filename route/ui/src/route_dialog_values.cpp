#include "route/route_dialog_values.h"

#include <cstdlib>
#include <string>

#include "host_api/decimal_text.h"
#include "route/air_value_domain.h"
#include "route/route_module_app.h"

namespace {

// The longest remembered text, and its buffer.
constexpr DWORD kTextSize = 256;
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

// A remembered number: its text when it is a number a drawing can hold (host_api/decimal_text.h); otherwise ("inf"
// left by an older dialog, "abc") it is told in the design's UnusableValues and the default taken. An empty value
// keeps the value as it was.
void ReadNumber(RouteDesign& design, const char* key, const char* defaultText, std::string& value) {
  const std::string text = ReadRouteSetting(key, defaultText, kTextSize);
  if (text.empty()) return;
  value = StoredNumberText(text, defaultText);
  if (value != text) {
    design.UnusableValues.push_back(SettingName(key) + "=" + text + " is not a number: " + value + " is used");
  }
}

// A remembered air value: its text when it is a number within what it measures; otherwise (no number, a density of
// 0, a temperature below absolute zero) it is told in the design's UnusableValues and the default taken.
void ReadAirValue(RouteDesign& design, const char* key, AirValue kind, const char* defaultText, std::string& value) {
  const std::string text = ReadRouteSetting(key, defaultText, kTextSize);
  if (text.empty()) return;
  value = StoredNumberText(text, defaultText);
  if (value == text && AirValueInDomain(kind, text)) return;
  value = defaultText;
  design.UnusableValues.push_back(AirValueNote(kind, SettingName(key), text, value));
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
}
