// The walk over the route module's settings ("QOR.INI"): every declared number of [DESC] it draws with and of
// [ROUTEV] it remembers is stored as each trial text in turn and read as the module reads it. A text inside its
// domain is taken; any other gives the default, and the note that names the key and the text; an empty one the
// default without a word.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "host_api/outside_value.h"
#include "route/route_dialog_values.h"
#include "route/stored_numbers.h"
#include "route_module_fixture.h"

namespace qor::route::test {
namespace {

// Which of the trial numbers 0, -1.5 and 1e300 each key's domain holds, by hand: the text height and width factor
// draw above 0 and within a thousand kilometres at 1:50 (1e300 mm x 0.05 m per mm is beyond; a width factor of 1e300
// times the 2 mm height, 0.1 m, as well); a round bend's factor is above 0; the rectangular bends' bounds are sides of
// at least 0 mm; a velocity, density and own flow lie above 0, a temperature above -273.15, a roughness at 0 or
// above; the other losses are any number.
const std::map<std::string, std::set<std::string>> kTakenNumbers = {
    {"HEIGHT", {}},
    {"SCFACTOR", {}},
    {"ZLEVEL_RADIUS", {"1e300"}},
    {"RADIUS100", {"0", "1e300"}},
    {"RADIUS150A", {"0", "1e300"}},
    {"RADIUS150B", {"0", "1e300"}},
    {"RADIUS200A", {"0", "1e300"}},
    {"RADIUS200B", {"0", "1e300"}},
    {"RADIUS300", {"0", "1e300"}},
    {"LAST_W", {"1e300"}},
    {"LAST_T", {"0", "-1.5", "1e300"}},
    {"LAST_RO", {"1e300"}},
    {"LAST_ROUGH", {"0", "1e300"}},
    {"LAST_LOSS1", {"0", "-1.5", "1e300"}},
    {"LAST_LOSS2", {"0", "-1.5", "1e300"}},
    {"LAST_LOSS3", {"0", "-1.5", "1e300"}},
    {"LAST_LOSS4", {"0", "-1.5", "1e300"}},
    {"LAST_LOSS5", {"0", "-1.5", "1e300"}},
    {"LAST_OWNQ", {"1e300"}},
};

bool Taken(const OutsideValue& value, const std::string& trial) {
  const auto found = kTakenNumbers.find(std::string(value.name));
  EXPECT_NE(found, kTakenNumbers.end()) << value.name << " has no row: every declaration is walked";
  return found != kTakenNumbers.end() && found->second.count(trial) > 0;
}

TEST_F(RouteModuleTest, EveryDeclaredDescNumberAnswersEveryTrialTextAsDeclared) {
  app.SettingsPath = QorIni();
  constexpr double kSheetMillimetreMetres = 50 * 0.001;  // 1:50
  for (const OutsideValue* number : DescNumbers()) {
    for (std::string_view trial : OutsideTrialTexts()) {
      const std::string text(trial);
      SCOPED_TRACE(std::string(number->name) + "=" + text);
      WriteSetting("DESC", std::string(number->name).c_str(), text.c_str());
      const OutsideReading read = ReadDescNumber(QorIni(), *number, kSheetMillimetreMetres);
      const std::vector<std::string> notes = UnusableDescNumbers(QorIni(), kSheetMillimetreMetres);
      if (text.empty() || Taken(*number, text)) {
        EXPECT_EQ(read.text, text.empty() ? std::string(number->fallback) : text);
        EXPECT_TRUE(notes.empty()) << notes.front();
        continue;
      }
      EXPECT_EQ(read.text, number->fallback);
      ASSERT_EQ(notes.size(), 1u);
      EXPECT_EQ(notes.front().rfind("QOR.INI [DESC] " + std::string(number->name) + "=" + text + " is not ", 0), 0u)
          << notes.front();
      EXPECT_NE(notes.front().find(": " + std::string(number->fallback) + " is used"), std::string::npos);
    }
    WriteSetting("DESC", std::string(number->name).c_str(), nullptr);
  }
}

// The remembered numbers through the dialog's loading: the design holds the text taken, its notes the message.
TEST_F(RouteModuleTest, EveryRememberedNumberAnswersEveryTrialTextAsDeclared) {
  app.SettingsPath = QorIni();
  app.KindIsV = true;
  for (const OutsideValue* number : RememberedNumbers()) {
    for (std::string_view trial : OutsideTrialTexts()) {
      const std::string text(trial);
      SCOPED_TRACE(std::string(number->name) + "=" + text);
      WriteSetting("ROUTEV", std::string(number->name).c_str(), text.c_str());
      RouteDesign design(1000);
      design.LastW = design.LastT = design.LastRo = design.LastRough = design.LastOwnQ = "kept";
      design.LastLoss1 = design.LastLoss2 = design.LastLoss3 = design.LastLoss4 = design.LastLoss5 = "kept";
      LoadRememberedValues(design, true, false, 50);
      const OutsideReading read = ReadRememberedNumber(*number);
      if (text.empty()) {
        EXPECT_EQ(read.verdict, OutsideReading::kAbsent);
        EXPECT_TRUE(design.UnusableValues.empty());
      } else if (Taken(*number, text)) {
        EXPECT_EQ(read.text, text);
        EXPECT_TRUE(design.UnusableValues.empty()) << design.UnusableValues.front();
      } else {
        EXPECT_EQ(read.text, number->fallback);
        ASSERT_EQ(design.UnusableValues.size(), 1u);
        EXPECT_EQ(design.UnusableValues.front(), "QOR.INI [ROUTEV] " + std::string(number->name) + "=" + text +
                                                      " is not " + read.Domain() + ": " +
                                                      std::string(number->fallback) + " is used");
      }
    }
    WriteSetting("ROUTEV", std::string(number->name).c_str(), nullptr);
  }
}

}  // namespace
}  // namespace qor::route::test
