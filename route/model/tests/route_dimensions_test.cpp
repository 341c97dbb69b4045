/*
 * Checks a route part's size record: two variants of diameter, width and height, plus roughness
 * and loss per metre, held as texts with the numbers they read as. Most tests start from one
 * rectangular record whose two variants differ, so an expected value shows which variant was read.
 * The fixed side picks the width and height variants that matter, and a copy keeps either both
 * variants or the picked sizes in variant 1. The last test runs texts through the setters,
 * copying, moving and clearing, and after these steps compares the stored numbers with a fresh
 * reading of the texts.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "route/number_text.h"
#include "route/route_dimensions.h"

namespace {

// The variants differ on purpose: width 300 or 400, height 150 or 200, diameter 1 or 2. Changing
// one to match its partner would let a test pass with the wrong variant picked.
RouteDimensions Rectangular(std::int32_t fixedSide) {
  RouteDimensions record;
  record.PipeType = 2;
  record.FixedSide = fixedSide;
  record.Position = 0;
  record.TypeMatch = "VPH*";
  record.LengthSum = 1234;
  record.Velocity = 4.5;
  record.SetDiameter("1", 0);
  record.SetDiameter("2", 1);
  record.SetWidth("300", 0);
  record.SetWidth("400", 1);
  record.SetHeight("150", 0);
  record.SetHeight("200", 1);
  record.SetRoughness("0.15");
  record.SetLossPerMetre("1.25");
  return record;
}

TEST(RouteDimensions, ConstructsEmpty) {
  RouteDimensions record;
  // Position starts at 1, the centred position, for which AxisOffset gives a zero vector.
  EXPECT_EQ(record.Position, 1);
  EXPECT_EQ(record.PipeType, -1);
  EXPECT_EQ(record.FixedSide, -1);
  EXPECT_EQ(record.LengthSum, 0.0);
  EXPECT_TRUE(record.HoldsBothVariants());
  EXPECT_EQ(record.GetWidth(0), "");
  EXPECT_EQ(record.GetRoughness(), "");
}

TEST(RouteDimensions, CopiesWithBothVariantsOrTheEffectiveSizes) {
  const RouteDimensions side1 = Rectangular(1);
  const RouteDimensions both(side1, true);
  EXPECT_EQ(both.GetWidth(0), "300");
  EXPECT_EQ(both.GetWidth(1), "400");
  EXPECT_EQ(both.GetHeight(0), "150");
  EXPECT_EQ(both.GetHeight(1), "200");
  EXPECT_EQ(both.TypeMatch, "VPH*");
  EXPECT_EQ(both.LengthSum, 1234);
  EXPECT_EQ(both.Velocity, 4.5);
  EXPECT_EQ(both.GetRoughness(), "0.15");
  EXPECT_EQ(both.GetLossPerMetre(), "1.25");

  // Fixed side 1 (side B given): width variant 1, height variant 0, both into variant 1.
  const RouteDimensions effective1(side1, false);
  EXPECT_FALSE(effective1.HoldsBothVariants());
  EXPECT_EQ(effective1.GetWidth(1), "400");
  EXPECT_EQ(effective1.GetHeight(1), "150");
  EXPECT_EQ(effective1.GetWidth(0), "");
  EXPECT_EQ(effective1.GetHeight(0), "");
  EXPECT_EQ(effective1.GetDiameter(0), "1") << "diameters are always copied";
  EXPECT_EQ(effective1.GetDiameter(1), "2");

  // Fixed side 0 picks the other way round from side 1: width variant 0 (300) and height variant 1
  // (200), again both stored in variant 1.
  const RouteDimensions effective0(Rectangular(0), false);
  EXPECT_EQ(effective0.GetWidth(1), "300");
  EXPECT_EQ(effective0.GetHeight(1), "200");

  // Side 2 is neither 0 nor 1, so no width or height is picked and variant 1 stays empty.
  const RouteDimensions round(Rectangular(2), false);
  EXPECT_EQ(round.GetWidth(1), "");
  EXPECT_EQ(round.GetHeight(1), "");
}

TEST(RouteDimensions, CrossSizeAndAxisOffset) {
  RouteDimensions record = Rectangular(0);
  EXPECT_EQ(record.CrossSize(), 300) << "fixed side 0: the given width";
  record.FixedSide = 1;
  EXPECT_EQ(record.CrossSize(), 400);
  const RouteDimensions copied(record, false);
  EXPECT_EQ(copied.CrossSize(), 400) << "a record with one variant uses variant 1";
  record.PipeType = 38;
  EXPECT_EQ(record.CrossSize(), 2) << "round: diameter variant 1";

  record = Rectangular(0);
  // AxisOffset works in place: the vector goes in as a direction and comes out as the offset,
  // while the return value is the position. A zero direction has no side to offset to, yet the
  // position is still returned.
  Vector3D v(0, 0, 0);
  EXPECT_EQ(record.AxisOffset(v), 0);
  EXPECT_EQ(v.Length(), 0.0) << "a zero direction stays zero";

  // The length of the direction does not count. (10, 0, 0) has its left along +Y, and half the
  // width of 300 gives (0, 150).
  v = Vector3D(10, 0, 0);
  EXPECT_EQ(record.AxisOffset(v), 0);
  EXPECT_NEAR(v.x, 0, 1e-12);
  EXPECT_NEAR(v.y, 150, 1e-12) << "position 0: left of the axis, half the width";
  record.Position = 2;
  // Position 2 lies to the right: for a direction along +Y that is +X, so the offset is (150, 0).
  v = Vector3D(0, 3, 0);
  EXPECT_EQ(record.AxisOffset(v), 2);
  EXPECT_NEAR(v.x, 150, 1e-12);
  EXPECT_NEAR(v.y, 0, 1e-12);
  record.Position = 1;
  v = Vector3D(1, 1, 0);
  EXPECT_EQ(record.AxisOffset(v), 1);
  EXPECT_EQ(v.Length(), 0.0) << "centred: no offset";
}

TEST(RouteDimensions, NullTextsLeaveFieldsEmptyAndClearEmptiesAll) {
  RouteDimensions record = Rectangular(0);
  // The cast makes the argument a C string pointer, so a null text is tested here and not an empty
  // one.
  record.SetWidth(static_cast<const char*>(nullptr), 0);
  EXPECT_EQ(record.GetWidth(0), "");
  // The chosen sizes go into variant 1 in the order diameter, width, height. The null does not
  // mean "leave as it is": the width of 400 that stood there is emptied.
  record.SetChosenSizes("160", nullptr, "90");
  EXPECT_EQ(record.GetDiameter(1), "160");
  EXPECT_EQ(record.GetWidth(1), "");
  EXPECT_EQ(record.GetHeight(1), "90");
  EXPECT_EQ(record.GetHeight(7), "90") << "any variant but 0 is variant 1";
  record.Clear();
  EXPECT_EQ(record.GetDiameter(1), "");
  EXPECT_EQ(record.GetRoughness(), "");
  EXPECT_EQ(record.PipeType, 2) << "numbers stay";
}

// Every text is kept with the number it reads as: each way of setting, copying, moving and clearing a text keeps
// the number right, for texts that read as no number, partly or with a decimal comma as well.
TEST(RouteDimensions, EveryTextKeepsTheNumberItReadsAs) {
  // The five texts and their numbers, in the order diameter 0 and 1, width 0 and 1, height 0 and 1, roughness,
  // loss per metre.
  const auto expectInStep = [](const RouteDimensions& record, const std::string& how) {
    const std::pair<const std::string&, double> fields[] = {
        {record.GetDiameter(0), record.DiameterNumber(0)}, {record.GetDiameter(1), record.DiameterNumber(1)},
        {record.GetWidth(0), record.WidthNumber(0)},       {record.GetWidth(1), record.WidthNumber(1)},
        {record.GetHeight(0), record.HeightNumber(0)},     {record.GetHeight(1), record.HeightNumber(1)},
        {record.GetRoughness(), record.RoughnessNumber()}, {record.GetLossPerMetre(), record.LossPerMetreNumber()},
    };
    for (const auto& [text, number] : fields) {
      const double read = qor::route::TextToDouble(text);
      // Comparing the bytes is stricter than ==, which would take 0.0 and -0.0 as equal.
      EXPECT_EQ(std::memcmp(&number, &read, sizeof read), 0) << how << ": \"" << text << "\" kept " << number;
    }
  };
  struct Row {
    const char* text;
    double number;
  };
  // Reading stops where the number ends, so "-3.75mm" gives -3.75 and "pipe" gives 0. The
  // seventeen nines have no exact double, and the nearest one is 1e17.
  const Row rows[] = {{"250", 250}, {"12,5", 12.5},  {" 0.15", 0.15}, {"-3.75mm", -3.75}, {"pipe", 0},
                      {"", 0},      {"1e3", 1000}, {"0x10", 16},    {"99999999999999999", 1e17}};
  for (const Row& row : rows) {
    RouteDimensions record;
    const std::string text = row.text;
    // C strings, std::string and std::string_view are mixed over the fields, so that the number is
    // checked for each kind of argument.
    record.SetDiameter(row.text, 0);
    record.SetDiameter(text, 1);
    record.SetWidth(std::string_view(text), 0);
    record.SetWidth(row.text, 1);
    record.SetHeight(text, 0);
    record.SetHeight(std::string_view(text), 1);
    record.SetRoughness(row.text);
    record.SetLossPerMetre(std::string_view(text));
    expectInStep(record, row.text);
    EXPECT_EQ(record.DiameterNumber(7), row.number) << row.text << ": any variant but 0 is variant 1";
    EXPECT_EQ(record.LossPerMetreNumber(), row.number) << row.text;

    // With fixed side 1 the effective copy takes its height from variant 0 into variant 1, so the
    // number has to move along with the text.
    record.PipeType = 2;
    record.FixedSide = 1;
    expectInStep(RouteDimensions(record, true), std::string("copied with both variants from ") + row.text);
    expectInStep(RouteDimensions(record, false), std::string("copied with the effective sizes from ") + row.text);
    // The move comes last in the loop because the record's texts can't be relied on afterwards;
    // both copies above still need them.
    RouteDimensions moved(std::move(record));
    expectInStep(moved, std::string("moved from ") + row.text);
  }

  RouteDimensions record = Rectangular(1);
  record.SetChosenSizes("160", nullptr, "90,5");
  expectInStep(record, "chosen sizes");
  EXPECT_EQ(record.WidthNumber(1), 0) << "a null text";
  // The source text belongs to the record being written. "160" goes from diameter 1 to diameter 0,
  // and "90,5" from the height to the width, where it must still count as 90.5.
  record.SetDiameter(record.GetDiameter(1), 0);
  record.SetWidth(std::string_view(record.GetHeight(1)), 1);
  expectInStep(record, "a record's own texts");
  // Here the caller supplies the number beside the text, so the two must agree, as 200.0 does with
  // "200".
  record.SetHeight("200", 200.0, 0);
  record.SetWidth("150", 150.0, 0);
  record.SetDiameter("80", 80.0, 1);
  expectInStep(record, "texts given with their numbers");
  record.Clear();
  expectInStep(record, "cleared");
  EXPECT_EQ(record.HeightNumber(0), 0);

  // A text is kept up to its first null character when it comes as a C string or a std::string.
  const std::string withNull("12\0" "34", 5);
  // The literal is in two pieces because "\034" would be a single octal character. The length 5
  // keeps the null and the "34" in the string, so the setter has something to cut off.
  record.SetRoughness(withNull);
  EXPECT_EQ(record.GetRoughness(), "12");
  EXPECT_EQ(record.RoughnessNumber(), 12);
}

}  // namespace
