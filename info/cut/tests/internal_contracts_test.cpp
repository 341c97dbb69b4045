// The sewer cut's internal contracts: a legend row outside the legend's rows stops the program, naming the broken
// condition, in every build; it never quietly draws nothing.
#include <gtest/gtest.h>

#include "cut/cut_dlg.h"

namespace {

TEST(CutContracts, ALegendRowOutsideTheLegendStopsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const int row : {-1, ProfileLegend::kRows}) {
    SCOPED_TRACE(row);
    EXPECT_DEATH(ProfileLegend().Set(row, 1.0), "internal contract broken: row >= 0 && row < kRows");
  }
}

// The first y given for a row is kept; the rows at both ends are rows.
TEST(CutContracts, TheFirstYOfALegendRowIsKept) {
  ProfileLegend legend;
  legend.Set(0, 1.5);
  legend.Set(0, 2.5);
  legend.Set(ProfileLegend::kRows - 1, -3.0);
  EXPECT_TRUE(legend.shown[0]);
  EXPECT_EQ(legend.y[0], 1.5);
  EXPECT_TRUE(legend.shown[ProfileLegend::kRows - 1]);
  EXPECT_EQ(legend.y[ProfileLegend::kRows - 1], -3.0);
  EXPECT_FALSE(legend.shown[1]);
}

}  // namespace
