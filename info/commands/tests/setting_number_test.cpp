// Numbers read from the settings files as the commands read them: a stored text no command can use gives the
// reader's default, so a setting always acts with a finite number; and the module's node makers make no node of a
// number that is not finite, so no entity it writes holds one.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "info/entity_chain.h"
#include "info/setting_number.h"
#include "info/text_writer.h"
#include "support/temp_dir.h"
#include "win/profile.h"

namespace {

TEST(SettingNumberTest, AStoredTextNoCommandCanUseGivesTheDefault) {
  qor::test::TempDir temp;
  const std::string file = temp / "QOR.INI";
  struct Row {
    const char* stored;  // null: the key is missing
    double commaOrPoint;
    double pointOnly;
  } rows[] = {
      {nullptr, 2.5, 2.5},
      {"4", 4.0, 4.0},
      {"-3.25", -3.25, -3.25},
      {"2,75", 2.75, 2.0},  // a comma ends the number of a reader that reads as C's atof
      {"1e3", 1000.0, 1000.0},
      {"inf", 2.5, 2.5},
      {"-inf", 2.5, 2.5},
      {"nan", 2.5, 2.5},
      {"1e400", 2.5, 2.5},
      {"abc", 2.5, 2.5},
      {"3mm", 2.5, 2.5},
      {"", 2.5, 2.5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stored != nullptr ? row.stored : "missing");
    ASSERT_TRUE(WritePrivateProfileStringA("DESC", "HEIGHT", row.stored, file.c_str()));
    EXPECT_EQ(SettingNumber("DESC", "HEIGHT", "2.5", file), row.commaOrPoint);
    EXPECT_EQ(SettingNumber("DESC", "HEIGHT", "2.5", file, SettingDecimals::kPointOnly), row.pointOnly);
  }
  ASSERT_TRUE(WritePrivateProfileStringA("DESC", "HEIGHT", "inf", file.c_str()));
  EXPECT_EQ(SettingNumberText("DESC", "HEIGHT", "2.5", file), "2.5");
}

// A reader with a buffer of 64 bytes takes 63 characters: 63 nines are the number they are, 64 would be read cut,
// as another number, and 400 nines are beyond a double.
TEST(SettingNumberTest, ATextLongerThanItsReaderTakesIsRefused) {
  qor::test::TempDir temp;
  const std::string file = temp / "QOR.INI";
  ASSERT_TRUE(WritePrivateProfileStringA("DESC", "TEXT_BOUND", std::string(63, '9').c_str(), file.c_str()));
  EXPECT_DOUBLE_EQ(SettingNumber("DESC", "TEXT_BOUND", "2.5", file, SettingDecimals::kPointOnly, 64), 1e63);
  ASSERT_TRUE(WritePrivateProfileStringA("DESC", "TEXT_BOUND", std::string(64, '9').c_str(), file.c_str()));
  EXPECT_EQ(SettingNumber("DESC", "TEXT_BOUND", "2.5", file, SettingDecimals::kPointOnly, 64), 2.5);
  ASSERT_TRUE(WritePrivateProfileStringA("DESC", "TEXT_BOUND", std::string(400, '9').c_str(), file.c_str()));
  EXPECT_EQ(SettingNumber("DESC", "TEXT_BOUND", "2.5", file), 2.5);
}

TEST(EntityMakerTest, NoNodeOfANumberThatIsNotFinite) {
  const double infinity = std::numeric_limits<double>::infinity();
  const double notANumber = std::numeric_limits<double>::quiet_NaN();
  for (double bad : {infinity, -infinity, notANumber}) {
    EXPECT_EQ(ResbufNewReal(40, bad), nullptr);
    EXPECT_EQ(ResbufNewPoint(10, {0.0, bad, 0.0}), nullptr);
    EXPECT_EQ(MakeLineChain("0", {0, 0, 0}, {bad, 1, 0}, 256), nullptr) << "the whole line is dropped";
    EXPECT_EQ(MakeTextChain("0", "A", {0, 0, 0}, 0.0, bad, 0.8, 0, nullptr, -1), nullptr);
    EXPECT_EQ(MakeTextChain("0", "A", {0, 0, 0}, bad, 2.5, 0.8, 0, nullptr, -1), nullptr);
    EXPECT_EQ(MakeInsertChain("B", "0", {0, 0, bad}, 1, 1, 1, 0), nullptr);
  }
  ResbufChain text(MakeTextChain("0", "A", {0, 0, 0}, 0.0, 2.5, 0.8, 0, nullptr, -1));
  EXPECT_NE(text, nullptr);
  ResbufChain real(ResbufNewReal(40, std::numeric_limits<double>::max()));
  EXPECT_NE(real, nullptr) << "the largest finite number is one";
}

}  // namespace
