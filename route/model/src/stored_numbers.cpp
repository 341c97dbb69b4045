/*
 * Reads the numbers listed in kDescNumbers from a settings file, each with the length in metres
 * that one unit of it stands for. UnusableDescNumbers runs the whole table through ReadDescNumber
 * and collects the messages of the readings that fall outside.
 */
#include "route/stored_numbers.h"

#include "host_api/outside_sources.h"

namespace {

constexpr const qor::OutsideValue* kDescNumbers[] = {
    &kDescTextHeight,    &kDescWidthFactor,   &kDescRoundBendFactor, &kDescRadius100Below, &kDescRadius150From,
    &kDescRadius150To,   &kDescRadius200From, &kDescRadius200To,     &kDescRadius300From};

}  // namespace

std::span<const qor::OutsideValue* const> DescNumbers() { return kDescNumbers; }

qor::OutsideReading ReadDescNumber(const std::string& settingsPath, const qor::OutsideValue& number,
                                   double sheetMillimetreMetres) {
  double metresPerUnit = sheetMillimetreMetres;
  // A width factor spans the text's height.
  if (&number == &kDescWidthFactor) {
    // The recursion is one level deep, as the text height itself takes the sheet's scale. A height
    // of 2.5 at 0.001 metres makes one unit of width factor 0.0025 metres.
    metresPerUnit = ReadDescNumber(settingsPath, kDescTextHeight, sheetMillimetreMetres).number * sheetMillimetreMetres;
  }
  return qor::ReadSettingValue(number, settingsPath, metresPerUnit);
}

std::vector<std::string> UnusableDescNumbers(const std::string& settingsPath, double sheetMillimetreMetres) {
  std::vector<std::string> notes;
  if (settingsPath.empty()) return notes;
  for (const qor::OutsideValue* number : kDescNumbers) {
    const qor::OutsideReading read = ReadDescNumber(settingsPath, *number, sheetMillimetreMetres);
    if (read.outside()) notes.push_back(read.Message());
  }
  return notes;
}
