// Which branch a fitting with two branches puts on which side connection: by whether the route turns to its first
// branch the way the part turns to its first side, by the branches' sizes and by the part's shape.
#include <gtest/gtest.h>

#include "route/route_design.h"

namespace qor::route::test {
namespace {

TEST(BranchSides, TheBiggerBranchGoesWhereTheTurnAndTheShapeAllow) {
  const struct {
    const char* name;
    bool sameTurn;
    double first;
    double second;
    bool rectangular;
    bool exchange;
    bool mirror;
    bool firstTakesSecond;
  } cases[] = {
      {"same turn, first bigger, rectangular: mirrored and exchanged", true, 400, 300, true, true, true, true},
      {"same turn, first bigger, round: as they come", true, 400, 300, false, false, false, false},
      {"same turn, equal sizes", true, 300, 300, true, false, false, false},
      {"same turn, second bigger", true, 300, 400, true, false, false, false},
      {"other turn, second bigger, rectangular: mirrored", false, 300, 400, true, false, true, false},
      {"other turn, second bigger, round: exchanged", false, 300, 400, false, true, false, true},
      {"other turn, first bigger, rectangular: crossed", false, 400, 300, true, false, false, true},
      {"other turn, first bigger, round: crossed and exchanged", false, 400, 300, false, true, false, true},
      {"other turn, equal sizes, round", false, 300, 300, false, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const BranchSides sides = ChooseBranchSides(c.sameTurn, c.first, c.second, c.rectangular);
    EXPECT_EQ(sides.exchange, c.exchange);
    EXPECT_EQ(sides.mirror, c.mirror);
    EXPECT_EQ(sides.firstTakesSecond, c.firstTakesSecond);
  }
}

}  // namespace
}  // namespace qor::route::test
