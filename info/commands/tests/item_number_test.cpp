// Numbers kept in item data as every command of the info module reads them, and the planes entities lie in.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "info/entity_plane.h"
#include "info/item_number.h"

namespace {

// A stored value is a number only as a whole text (blanks around it aside, a decimal comma taken for the point);
// anything else is unusable, never its leading digits or 0.
TEST(ItemNumberTest, AStoredValueIsANumberOnlyWhole) {
  const struct {
    const char* text;
    ItemNumber::State real;
    double value;
    ItemNumber::State whole;
  } rows[] = {
      {"2,5", ItemNumber::kNumber, 2.5, ItemNumber::kUnusable},
      {" -1.5e3 ", ItemNumber::kNumber, -1500.0, ItemNumber::kNumber},
      {"3", ItemNumber::kNumber, 3.0, ItemNumber::kNumber},
      {"", ItemNumber::kUnusable, 0.0, ItemNumber::kUnusable},
      {"nan", ItemNumber::kUnusable, 0.0, ItemNumber::kUnusable},
      {"inf", ItemNumber::kUnusable, 0.0, ItemNumber::kUnusable},
      {"2.5 %", ItemNumber::kUnusable, 0.0, ItemNumber::kUnusable},
      {"1e400", ItemNumber::kUnusable, 0.0, ItemNumber::kUnusable},
      {"3e9", ItemNumber::kNumber, 3e9, ItemNumber::kUnusable},  // beyond an int
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string("\"") + row.text + "\"");
    const ItemNumber real = ReadItemReal(true, row.text);
    EXPECT_EQ(real.state, row.real);
    EXPECT_EQ(real.text, row.text);
    EXPECT_DOUBLE_EQ(real.Or(0.0), row.value);
    EXPECT_EQ(ReadItemWhole(true, row.text).state, row.whole);
  }
  const ItemNumber missing = ReadItemReal(false, "");
  EXPECT_EQ(missing.state, ItemNumber::kMissing);
  EXPECT_DOUBLE_EQ(missing.Or(2.0), 2.0) << "the reader's default";
}

TEST(ItemNumberTest, WhatTheModuleDrawsLiesWithinAThousandKilometres) {
  EXPECT_TRUE(WithinDrawnExtent(1e6));
  EXPECT_TRUE(WithinDrawnExtent(-1e6));
  EXPECT_FALSE(WithinDrawnExtent(1.000001e6));
  EXPECT_FALSE(WithinDrawnExtent(std::nan("")));
  EXPECT_FALSE(WithinDrawnExtent(INFINITY));
}

// The arbitrary axis rule: (0, 0, -1) mirrors x (and z); a normal tilted by 30 degrees about the X axis, (0, -1/2,
// sqrt 3/2), keeps X as its x axis and has (0, sqrt 3/2, 1/2) as its y axis; a point there and back is itself.
TEST(EntityPlaneTest, PointsOfAPlaneInTheWorld) {
  const struct {
    const char* what;
    InfoPoint normal;
    InfoPoint point;
    InfoPoint world;
  } rows[] = {
      {"plan", {0, 0, 1}, {1, 2, 3}, {1, 2, 3}},
      {"normal down", {0, 0, -1}, {1, 2, 3}, {-1, 2, -3}},
      {"normal down, not of unit length", {0, 0, -5}, {1, 2, 3}, {-1, 2, -3}},
      {"tilted", {0, -0.5, std::sqrt(3.0) / 2}, {1, 2, 0}, {1, std::sqrt(3.0), 1}},
      {"no normal: the plan", {0, 0, 0}, {1, 2, 3}, {1, 2, 3}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const EntityPlane plane(row.normal);
    const InfoPoint world = plane.ToWorld(row.point);
    EXPECT_NEAR(world.x, row.world.x, 1e-12);
    EXPECT_NEAR(world.y, row.world.y, 1e-12);
    EXPECT_NEAR(world.z, row.world.z, 1e-12);
    const InfoPoint back = plane.FromWorld(world);
    EXPECT_NEAR(back.x, row.point.x, 1e-12);
    EXPECT_NEAR(back.y, row.point.y, 1e-12);
    EXPECT_NEAR(back.z, row.point.z, 1e-12);
  }
}

}  // namespace
