#include <gtest/gtest.h>

#include <string>

#include "route/route_dimensions.h"

namespace {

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

  const RouteDimensions effective0(Rectangular(0), false);
  EXPECT_EQ(effective0.GetWidth(1), "300");
  EXPECT_EQ(effective0.GetHeight(1), "200");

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
  Vector3D v(0, 0, 0);
  EXPECT_EQ(record.AxisOffset(v), 0);
  EXPECT_EQ(v.Length(), 0.0) << "a zero direction stays zero";

  v = Vector3D(10, 0, 0);
  EXPECT_EQ(record.AxisOffset(v), 0);
  EXPECT_NEAR(v.x, 0, 1e-12);
  EXPECT_NEAR(v.y, 150, 1e-12) << "position 0: left of the axis, half the width";
  record.Position = 2;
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
  record.SetWidth(static_cast<const char*>(nullptr), 0);
  EXPECT_EQ(record.GetWidth(0), "");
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

}  // namespace
