#include "route/route_dialog_values.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "route/route_module_app.h"
#include "win/codepage.h"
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
  // A choice is a whole number from 0 to its last; the dialog's current one stands for it when it is none.
  constexpr std::string_view kOneOf[] = {"one of 0 to 0", "one of 0 to 1", "one of 0 to 2", "one of 0 to 3"};
  const qor::OutsideValue choice = qor::Setting("ROUTEV", key)
                                       .Whole()
                                       .Within(qor::Between(0, highest))
                                       .Says(kOneOf[std::clamp(highest, 0, 3)])
                                       .Told()
                                       .Longest(kTextSize - 1);
  const qor::OutsideReading read = ReadRememberedNumber(choice);
  if (read.taken()) return static_cast<int>(read.number);
  if (read.outside() && notes != nullptr) notes->push_back(read.Message() + ": " + std::to_string(current) + " is used");
  return current;
}

qor::OutsideReading ReadRememberedNumber(const qor::OutsideValue& value) {
  const std::string key(value.name);
  // Read with room for one character more than a remembered text has: one that fills it was longer. A missing key
  // is the default (a fresh profile's first values); an empty one is none, which keeps the dialog's value.
  const std::string text = ReadRouteSetting(key, std::string(value.fallback).c_str(), kTextSize + 1);
  return qor::ReadOutsideNamed(value, RememberedSettingName(key.c_str()),
                               text.empty() ? std::nullopt : std::optional<std::string_view>(text));
}

std::vector<const qor::OutsideValue*> RememberedNumbers() {
  using namespace remembered;
  return {&kVelocity, &kTemperature, &kDensity, &kRoughness, &kLoss1, &kLoss2, &kLoss3, &kLoss4, &kLoss5, &kOwnFlow};
}

const qor::OutsideValue* DialogBoxValue(std::string_view key) {
  static constexpr qor::OutsideValue kBoxes[] = {
      qor::Box({}, "LAST_WIDTH").Within(qor::Above(0).Drawn()).Says("a size above 0 that can be drawn"),
      qor::Box({}, "LAST_HEIGHT").Within(qor::Above(0).Drawn()).Says("a size above 0 that can be drawn"),
      qor::Box({}, "LAST_DIAM").Within(qor::Above(0).Drawn()).Says("a size above 0 that can be drawn"),
      qor::Box({}, "LAST_ROOMA").Within(qor::Above(0)),
      qor::Box({}, "LAST_ROOMH").Within(qor::Above(0)),
      qor::Box({}, "LAST_NEXCH").Within(qor::Above(0)),
      qor::Box({}, "LAST_NPERSON").Within(qor::Above(0)),
      qor::Box({}, "LAST_QPERSON").Within(qor::Above(0)),
  };
  for (const qor::OutsideValue& box : kBoxes) {
    if (qor::win::EqualNoCase(box.name, key)) return &box;
  }
  for (const qor::OutsideValue* remembered : {&remembered::kVelocity, &remembered::kTemperature,
                                              &remembered::kDensity, &remembered::kRoughness}) {
    if (qor::win::EqualNoCase(remembered->name, key)) return remembered;
  }
  return nullptr;
}

namespace {

// A remembered number: its text when it is inside its domain; otherwise ("inf" left by an older dialog, "abc", a
// density of 0, one too long to be read whole) it is told in the design's UnusableValues and the default taken. An
// empty value keeps the value as it was.
void ReadNumber(RouteDesign& design, const qor::OutsideValue& declared, std::string& value) {
  const qor::OutsideReading read = ReadRememberedNumber(declared);
  if (read.verdict == qor::OutsideReading::kAbsent) return;
  value = read.text;
  if (read.outside()) design.UnusableValues.push_back(read.Message());
}

}  // namespace

void LoadRememberedValues(RouteDesign& design, bool kindV, bool dimensionsOnly, double drawingScale) {
  if (!kindV) dimensionsOnly = true;
  std::vector<std::string>* notes = &design.UnusableValues;
  design.BaseColor = ReadRememberedChoice("BASE_COLOR", 0, 1, notes) != 0;
  if (dimensionsOnly) design.DeletePline = ReadRememberedChoice("DELETE_PLINE", 0, 1, notes) != 0;
  if (!dimensionsOnly) {
    design.LastAorB = ReadRememberedChoice("LAST_AORB", design.LastAorB, 1, notes);
    using namespace remembered;
    ReadNumber(design, kVelocity, design.LastW);
    ReadNumber(design, kTemperature, design.LastT);
    ReadNumber(design, kDensity, design.LastRo);
    ReadNumber(design, kRoughness, design.LastRough);
    ReadText("LAST_PREFIX", "", design.LastPrefix);
    ReadNumber(design, kLoss1, design.LastLoss1);
    ReadNumber(design, kLoss2, design.LastLoss2);
    ReadNumber(design, kLoss3, design.LastLoss3);
    ReadNumber(design, kLoss4, design.LastLoss4);
    ReadNumber(design, kLoss5, design.LastLoss5);
    ReadNumber(design, kOwnFlow, design.LastOwnQ);
  }
  design.DescFlags = 0;
  for (int bit = 0; bit < kLabelOptions; ++bit) {
    const int value = ReadRememberedChoice(("DESC_CHECK" + std::to_string(bit + 1)).c_str(), 0, 1, notes);
    design.DescFlags |= static_cast<std::uint32_t>(value) << bit;
  }
  design.DrawDim = ReadRememberedChoice("DRAW_DIM", design.DrawDim ? 1 : 0, 1, notes) != 0;
  // The labels and bends are drawn with the numbers of [DESC]: those that cannot be taken are told with the rest.
  for (std::string& note : UnusableDescNumbers(GetSettingsPath(), drawingScale * 0.001)) {
    design.UnusableValues.push_back(std::move(note));
  }
}
