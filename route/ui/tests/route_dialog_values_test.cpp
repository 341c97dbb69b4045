// The route dialog's remembered values: their defaults on a first run, what a heating route or dimensions only
// leave unread, texts read empty, and the label options as bits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "route/route_dialog_values.h"
#include "route_module_fixture.h"

namespace qor::route::test {
namespace {

TEST_F(RouteModuleTest, AFirstRunTakesTheDefaults) {
  app.SettingsPath = QorIni();
  WriteSetting("ROUTEV", "UNRELATED", "1");  // an empty QOR.INI of its own
  RouteDesign design(1000);
  LoadRememberedValues(design, true, false);
  EXPECT_EQ(design.LastW, "5");
  EXPECT_EQ(design.LastT, "20");
  EXPECT_EQ(design.LastRo, "1.2");
  EXPECT_EQ(design.LastRough, "0.15");
  EXPECT_EQ(design.LastOwnQ, "300.0");
  EXPECT_EQ(design.LastPrefix, "");
  for (const std::string* loss : {&design.LastLoss1, &design.LastLoss2, &design.LastLoss3, &design.LastLoss4,
                                  &design.LastLoss5}) {
    EXPECT_EQ(*loss, "0.0");
  }
  EXPECT_EQ(design.LastAorB, 1);
  EXPECT_EQ(design.DescFlags, 0u);
  EXPECT_FALSE(design.BaseColor);
  EXPECT_FALSE(design.DrawDim);
}

TEST_F(RouteModuleTest, RememberedValuesAreReadForAnAirRouteOnly) {
  app.SettingsPath = QorIni();
  for (const char* key : {"LAST_W", "LAST_WT"}) WriteSetting("ROUTEV", key, "7.5");
  WriteSetting("ROUTEV", "LAST_T", "");  // read empty: the value stays
  WriteSetting("ROUTEV", "LAST_AORB", "0");
  WriteSetting("ROUTEV", "DELETE_PLINE", "1");
  WriteSetting("ROUTEV", "DELETE_PLINET", "1");
  struct {
    bool kindV, dimensionsOnly;
    const char* velocity;
    std::int32_t side;
    bool deletePline;
  } cases[] = {
      {true, false, "7.5", 0, false},
      {true, true, "4", 1, true},
      {false, false, "4", 1, true},  // a heating route counts as dimensions only: no LAST_* read
  };
  for (const auto& c : cases) {
    app.KindIsV = c.kindV;
    RouteDesign design(1000);
    design.LastW = "4";
    design.LastT = "18";
    LoadRememberedValues(design, c.kindV, c.dimensionsOnly);
    EXPECT_EQ(design.LastW, c.velocity) << c.kindV << c.dimensionsOnly;
    EXPECT_EQ(design.LastT, "18");
    EXPECT_EQ(design.LastAorB, c.side);
    EXPECT_EQ(design.DeletePline, c.deletePline);
  }
}

TEST_F(RouteModuleTest, TheLabelOptionsBecomeBits) {
  app.SettingsPath = QorIni();
  WriteSetting("ROUTEV", "DESC_CHECK2", "1");
  WriteSetting("ROUTEV", "DESC_CHECK5", "1");
  WriteSetting("ROUTEV", "BASE_COLOR", "1");
  WriteSetting("ROUTEV", "DRAW_DIM", "1");
  RouteDesign design(1000);
  design.DescFlags = 1;  // an option switched off since is cleared
  LoadRememberedValues(design, true, false);
  EXPECT_EQ(design.DescFlags, 18u);
  EXPECT_TRUE(design.BaseColor);
  EXPECT_TRUE(design.DrawDim);
}

}  // namespace
}  // namespace qor::route::test
