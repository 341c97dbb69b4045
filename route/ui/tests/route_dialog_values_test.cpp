// The route dialog's remembered values: their defaults on a first run, what a heating route or dimensions only
// leave unread, texts read empty, and the label options as bits.
#include <gtest/gtest.h>

#include <algorithm>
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
  LoadRememberedValues(design, true, false, 50);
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
    LoadRememberedValues(design, c.kindV, c.dimensionsOnly, 50);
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
  LoadRememberedValues(design, true, false, 50);
  EXPECT_EQ(design.DescFlags, 18u);
  EXPECT_TRUE(design.BaseColor);
  EXPECT_TRUE(design.DrawDim);
}

// A remembered choice is a whole number from 0 to its last (digits alone: "1.0" is a number, not a whole one, as
// every module reads a whole number), read whole: anything else is told and the current one
// kept; a key not there (or empty) keeps the current one without a note.
TEST_F(RouteModuleTest, ARememberedChoiceIsAWholeNumberWithinItsRange) {
  app.SettingsPath = QorIni();
  const struct {
    const char* stored;  // nullptr: no key
    int expected;
    bool told;
  } cases[] = {
      {nullptr, 2, false}, {"", 2, false},    {"0", 0, false},    {"3", 3, false},   {" 1 ", 1, false},
      {"1.0", 2, true},    {"4", 2, true},    {"-1", 2, true},    {"1.5", 2, true},  {"1x", 2, true},
      {"abc", 2, true},    {"nan", 2, true},  {"1e400", 2, true},
  };
  for (const auto& c : cases) {
    const std::string stored = c.stored != nullptr ? c.stored : "(none)";
    WriteSetting("ROUTEV", "LAST_QBY", c.stored);
    std::vector<std::string> notes;
    EXPECT_EQ(ReadRememberedChoice("LAST_QBY", 2, 3, &notes), c.expected) << stored;
    ASSERT_EQ(notes.size(), c.told ? 1u : 0u) << stored;
    if (c.told) {
      EXPECT_EQ(notes[0], "QOR.INI [ROUTEV] LAST_QBY=" + stored + " is not one of 0 to 3: 2 is used");
    }
  }
  // Longer than a remembered text: 299 zeros and a 1, cut to the 255 read, would be 0.
  WriteSetting("ROUTEV", "LAST_QBY", (std::string(299, '0') + "1").c_str());
  std::vector<std::string> notes;
  EXPECT_EQ(ReadRememberedChoice("LAST_QBY", 2, 3, &notes), 2);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0], "QOR.INI [ROUTEV] LAST_QBY=00000000000000000000... is longer than 255 characters: 2 is used");
  // A label option of 2 is no option: it no longer sets the next option's bit.
  WriteSetting("ROUTEV", "DESC_CHECK1", "2");
  RouteDesign design(1000);
  LoadRememberedValues(design, true, false, 50);
  EXPECT_EQ(design.DescFlags, 0u);
  EXPECT_NE(std::find(design.UnusableValues.begin(), design.UnusableValues.end(),
                      "QOR.INI [ROUTEV] DESC_CHECK1=2 is not one of 0 to 1: 0 is used"),
            design.UnusableValues.end());
}

}  // namespace
}  // namespace qor::route::test
