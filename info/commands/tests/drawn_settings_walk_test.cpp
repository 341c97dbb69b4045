// The walk over the numbers of the settings files the module draws with (info/drawn_settings.h): each is stored as
// every trial text in turn and read as the commands read it. A text inside its domain is taken; any other gives the
// default and a message naming the setting and the text; an empty one the default without a word.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "dialog_fixture.h"
#include "host_api/outside_value.h"
#include "info/drawn_settings.h"
#include "info/setting_number.h"
#include "win/profile.h"
#include "win/ui_script.h"

namespace {

class DrawnSettingsWalk : public info_test::InfoDialogTest {};

// Which of the trial numbers 0, -1.5 and 1e300 each setting's domain holds, by hand, at 1:50 (0.05 m of the world a
// sheet millimetre): heights, width factors and the fixed line's length are above 0; a gap, a flange spacing at 0 or
// above; a flange's shift either way; 1e300 mm is 5e298 m of the world, beyond any sheet, for every one of them.
const std::map<std::string, std::set<std::string>> kTaken = {
    {"HEIGHT", {}},          {"SCFACTOR", {}},          {"HEIGHT_BRANCH", {}},     {"SCFACTOR_BRANCH", {}},
    {"DESC_TEXT_HEIGHT", {}}, {"DESC_TEXT_WIDTH", {}},  {"TEXT_BOUND", {"0"}},     {"FIXED_LINE", {}},
    {"FLANGE_SPACING", {"0"}}, {"FLANGE_DIST", {"0", "-1.5"}}, {"OBLIQUE_LENGTH", {}},
};

TEST_F(DrawnSettingsWalk, EveryDeclaredSettingAnswersEveryTrialTextAsDeclared) {
  qor::win::ScriptedDriver driver;
  qor::win::ScopedUiDriver scoped{driver};
  const std::string file = theModuleContext.iniPath;
  constexpr double kSheetMillimetreMetres = 50 * 0.001;
  for (const qor::OutsideValue* value : drawn_settings::kAll) {
    const std::string section(value->place);
    const std::string key(value->name);
    const auto taken = kTaken.find(key);
    ASSERT_NE(taken, kTaken.end()) << key << " has no row: every declaration is walked";
    for (std::string_view trial : qor::OutsideTrialTexts()) {
      const std::string text(trial);
      SCOPED_TRACE(key + "=" + text);
      ASSERT_TRUE(WritePrivateProfileStringA(section.c_str(), key.c_str(), text.c_str(), file.c_str()));
      const std::size_t boxes = driver.MessageBoxes().size();
      // A width factor is checked against a text 2.5 mm high at 1:50: 0.125 m.
      const double metres = key.find("SCFACTOR") == 0 || key == "DESC_TEXT_WIDTH" ? 0.125 : kSheetMillimetreMetres;
      const double number = DrawnSetting(*value, file, metres);
      const bool inside = taken->second.count(text) > 0;
      if (text.empty() || !inside) {
        EXPECT_EQ(number, std::stod(std::string(value->fallback)));
      } else {
        EXPECT_EQ(number, std::stod(text));
      }
      if (text.empty() || inside) {
        EXPECT_EQ(driver.MessageBoxes().size(), boxes) << "nothing is told";
        continue;
      }
      ASSERT_EQ(driver.MessageBoxes().size(), boxes + 1);
      EXPECT_NE(driver.MessageBoxes().back().text.find("The setting " + key + "=" + text + " [" + section + "] QOR.INI"),
                std::string::npos)
          << driver.MessageBoxes().back().text;
    }
    ASSERT_TRUE(WritePrivateProfileStringA(section.c_str(), key.c_str(), nullptr, file.c_str()));
  }
}

}  // namespace
