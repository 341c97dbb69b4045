// The gate every outside value is read through: a text is taken only whole and inside its declared domain; any
// other is refused or told with the default taken, as declared, and its message names the field and the value.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>

#include "host_api/command_words.h"
#include "host_api/outside_sources.h"
#include "host_api/outside_value.h"
#include "host_api/resbuf.h"
#include "support/temp_dir.h"
#include "win/profile.h"

namespace {

using qor::OutsideReading;
using qor::OutsideValue;

constexpr OutsideValue kHeight = qor::Setting("DESC", "HEIGHT").Within(qor::Above(0).Drawn()).ToldOr("2.5");
constexpr OutsideValue kPrecision = qor::Box("the page", "precision").Whole().Within(qor::Between(0, 9));
constexpr OutsideValue kRoughness = qor::ItemData("_ROUGH").Within(qor::AtLeast(0)).ToldOr("0.15");

// Each trial text against three declarations: what is taken (the number; none when refused or absent without a
// default) and whether the reading is outside. A height in sheet millimetres at 1:50 spans 0.05 m a unit: 1e300
// would draw 5e298 m, beyond any sheet; a precision 0 to 9 is a whole number, so "0" alone of the trials is one.
TEST(OutsideValue, TakesOnlyAWholeTextInsideTheDomainAndAnswersTheRestAsDeclared) {
  struct Row {
    const char* given;
    double height;  // kHeight's number: the given one or the default 2.5
    bool heightOutside;
    bool precisionTaken;   // kPrecision: refused (no number) unless taken
    double roughness;      // kRoughness's number: the given one or the default 0.15
    bool roughnessOutside;
  };
  const Row rows[] = {
      {"", 2.5, false, false, 0.15, false},  // empty: absent, the default without a word; a box: refused
      {"abc", 2.5, true, false, 0.15, true},
      {"1 60", 2.5, true, false, 0.15, true},
      {"16O", 2.5, true, false, 0.15, true},
      {"0", 2.5, true, true, 0, false},
      {"-1.5", 2.5, true, false, 0.15, true},
      {"1e300", 2.5, true, false, 1e300, false},
      {"nan", 2.5, true, false, 0.15, true},
      {"inf", 2.5, true, false, 0.15, true},
      {"3,5", 3.5, false, false, 3.5, false},  // a decimal comma is the point
      {" 7 ", 7, false, true, 7, false},      // blanks around a value are no part of it
  };
  for (const Row& row : rows) {
    const OutsideReading height = qor::ReadOutside(kHeight, row.given, 0.05);
    EXPECT_EQ(height.number, row.height) << row.given;
    EXPECT_EQ(height.outside(), row.heightOutside) << row.given;
    EXPECT_TRUE(height.hasText) << row.given;
    const OutsideReading precision = qor::ReadOutside(kPrecision, row.given);
    EXPECT_EQ(precision.taken(), row.precisionTaken) << row.given;
    EXPECT_EQ(precision.refused(), !row.precisionTaken) << row.given;
    EXPECT_EQ(precision.hasText, row.precisionTaken) << row.given;
    const OutsideReading roughness = qor::ReadOutside(kRoughness, row.given);
    EXPECT_EQ(roughness.number, row.roughness) << row.given;
    EXPECT_EQ(roughness.outside(), row.roughnessOutside) << row.given;
  }
}

// What a drawn value spans decides too: 2.5 mm at 1:50 is 0.125 m on the drawing; a height of 1e300 mm at the same
// scale, one of 3e7 mm (1500 km), or any height at a scale that makes it span nothing (0 m per unit), is beyond
// drawing; 1e7 mm (500 km) still draws.
TEST(OutsideValue, ADrawnValueMustSpanSomethingTheDrawingCanHold) {
  EXPECT_TRUE(qor::ReadOutside(kHeight, "2.5", 0.05).taken());
  EXPECT_TRUE(qor::ReadOutside(kHeight, "1e7", 0.05).taken());  // 500 km: still drawn
  for (const auto& [given, metres] : {std::pair{"1e300", 0.05}, {"2.5", 0.0}, {"3e7", 0.05}}) {
    const OutsideReading reading = qor::ReadOutside(kHeight, given, metres);
    EXPECT_TRUE(reading.outside() && reading.beyondDrawing) << given << " at " << metres;
    EXPECT_EQ(reading.number, 2.5);
  }
}

TEST(OutsideValue, MessagesNameTheFieldTheValueAndWhatItMustBe) {
  struct Row {
    const OutsideValue* value;
    const char* given;
    const char* message;
  };
  static constexpr std::string_view kSeparators[] = {".", ","};
  static constexpr OutsideValue kSeparator = qor::Box({}, "the decimal separator").Word(kSeparators);
  static constexpr OutsideValue kLength = qor::Box({}, "additional length %").Within(qor::Between(0, 1000));
  static constexpr OutsideValue kVariable = qor::Environment("QOR_ITEMDB_V").Path().Told();
  const std::string longText(30, '9');
  const Row rows[] = {
      {&kHeight, "-5", "[DESC] HEIGHT=-5 is not a number above 0 that can be drawn at this scale: 2.5 is used"},
      {&kRoughness, "abc", "_ROUGH=abc is not a number of at least 0: 0.15 is used"},
      {&kPrecision, "21", "the page precision=21 is not a whole number from 0 to 9"},
      {&kSeparator, "0", "the decimal separator=0 is not one of . or ,"},
      {&kLength, "1e308", "additional length %=1e308 is not a number from 0 to 1000"},
      {&kLength, longText.c_str(), "additional length %=99999999999999999999... is not a number from 0 to 1000"},
      {&kVariable, "/nowhere/QOR_V.MDB", "QOR_ITEMDB_V=/nowhere/QOR_V.MDB is not the path of a file that is there"},
      {&qor::command_words::kUnits, "0", ": UNITS is a whole number above 0, not 0"},
      {&qor::command_words::kLetter, "Q", ": LETTER is a discipline's letter (V, T, Z or E; - for none), not Q"},
      {&qor::command_words::kRakeMode, "rows", ": MODE is one of 1 or 2, not rows"},
  };
  for (const Row& row : rows) EXPECT_EQ(qor::ReadOutside(*row.value, row.given).Message(), row.message);
  // A command's word names the command; a setting its file; item data its item.
  EXPECT_EQ(qor::ReadOutsideAt(qor::command_words::kScale, "QOR_ZLEVEL1", "-50").Message(),
            "QOR_ZLEVEL1: SCALE is a number from 0.001 to 1000000, not -50");
  EXPECT_EQ(qor::ReadOutside(kHeight, "0", 0.05, "QOR.INI").Message(),
            "QOR.INI [DESC] HEIGHT=0 is not a number above 0 that can be drawn at this scale: 2.5 is used");
  EXPECT_EQ(qor::ReadOutsideAt(kRoughness, "VPH0000-0006", "-1").Message(),
            "VPH0000-0006 _ROUGH=-1 is not a number of at least 0: 0.15 is used");
  // A value inside says nothing.
  EXPECT_EQ(qor::ReadOutside(kHeight, "2", 0.05).Message(), "");
}

// A text declared without some characters takes every text but those holding one of them.
TEST(OutsideValue, ATextWithoutForbiddenCharactersTakesNoneThatHoldsOne) {
  static constexpr OutsideValue kName = qor::Setting("DESC", "LAYER").Without(qor::kLayerNameForbidden);
  // A letter the code page lacks is held as the CAD's escape (\U+041A is a Cyrillic K): a letter, not a backslash.
  for (const char* name : {"VZT_POPIS", "POP 1", "0", "\xE8\xE1st", "\\U+041A\\U+041B"}) {
    EXPECT_TRUE(qor::ReadOutside(kName, name).taken()) << name;
  }
  for (const char* name :
       {"VZT*POPIS", "A<B", "A>B", "A/B", "A\\B", "A\\U+41", "A\"B", "A:B", "A;B", "A?B", "A|B", "A=B", "A`B"}) {
    const OutsideReading reading = qor::ReadOutside(kName, name);
    EXPECT_TRUE(reading.refused()) << name;
    EXPECT_EQ(reading.Message(),
              std::string("[DESC] LAYER=") + name +
                  " is not a text of at most 255 characters without any of < > / \\ \" : ; ? * | = `");
  }
}

// Numbers handed over as numbers are judged as their text: a scale of nan or 0 is none.
TEST(OutsideValue, NumbersHandedOverAreJudgedAsTheirText) {
  using qor::command_words::kScale;
  EXPECT_TRUE(qor::ReadOutsideNumber(kScale, 50).taken());
  for (double bad : {0.0, -50.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
    EXPECT_TRUE(qor::ReadOutsideNumber(kScale, bad).refused()) << bad;
  }
}

// The sources read the value where it sits: a settings key of a file, an environment variable, a key of an
// entity's item data; a missing one is a value not given.
TEST(OutsideSources, ReadTheValueWhereItSitsAndJudgeItByItsDeclaration) {
  qor::test::TempDir temp;
  const std::string ini = temp.Write("QOR.INI", "[DESC]\r\nHEIGHT=-5\r\n");
  const OutsideReading stored = qor::ReadSettingValue(kHeight, ini, 0.05);
  EXPECT_EQ(stored.Message(),
            "QOR.INI [DESC] HEIGHT=-5 is not a number above 0 that can be drawn at this scale: 2.5 is used");
  EXPECT_EQ(stored.number, 2.5);
  EXPECT_EQ(qor::ReadSettingValue(kHeight, temp / "NONE.INI", 0.05).verdict, OutsideReading::kAbsent);
  // A value longer than its reader takes is outside, though its first characters are a number.
  static constexpr OutsideValue kShort = qor::Setting("DESC", "HEIGHT").ToldOr("1").Longest(3);
  temp.Write("QOR.INI", "[DESC]\r\nHEIGHT=2500\r\n");
  EXPECT_TRUE(qor::ReadSettingValue(kShort, ini).outside());

  static constexpr OutsideValue kVariable = qor::Environment("QOR_GATE_TEST_PATH").Path().Told();
  ::unsetenv("QOR_GATE_TEST_PATH");
  EXPECT_EQ(qor::ReadEnvironmentValue(kVariable).verdict, OutsideReading::kAbsent);
  ::setenv("QOR_GATE_TEST_PATH", ini.c_str(), 1);
  EXPECT_TRUE(qor::ReadEnvironmentValue(kVariable).taken());
  ::setenv("QOR_GATE_TEST_PATH", (temp / "NONE.MDB").c_str(), 1);
  EXPECT_TRUE(qor::ReadEnvironmentValue(kVariable).outside());
  ::setenv("QOR_GATE_TEST_PATH", temp.path().c_str(), 1);  // a folder is no file
  EXPECT_TRUE(qor::ReadEnvironmentValue(kVariable).outside());
  ::unsetenv("QOR_GATE_TEST_PATH");

  const std::int32_t mode = 1;
  resbuf_16* item = BuildResbufs(&mode, 1001, "QOR_DATA", 1000, "VPH0000-0006", 1000, "_ROUGH", 1000, "-1", 5000);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(qor::ReadItemDataValue(kRoughness, item).Message(),
            "VPH0000-0006 _ROUGH=-1 is not a number of at least 0: 0.15 is used");
  static constexpr OutsideValue kMissing = qor::ItemData("_NONE").Default("1");
  EXPECT_EQ(qor::ReadItemDataValue(kMissing, item).verdict, OutsideReading::kAbsent);
  ReleaseResbufs(item);
}

}  // namespace
