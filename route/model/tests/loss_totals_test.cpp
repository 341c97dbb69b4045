// Pressure loss totals of the longest path and of the whole route (Pa).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "route/route_design.h"
#include "route/route_segment.h"
#include "segment_fixtures.h"
#include "support/temp_dir.h"

namespace {

using qor::route::test::RecordingDialog;

// Adds a segment with a loss per metre (text), a length in drawing units, straight ducts in millimetres and a sum
// of local losses.
RouteSegment& Add(RouteDesign& design, const char* lossPerMetre, double length, double extra, double local) {
  RouteSegment& segment = design.Sections.Emplace(&design, design.Sections.GetSize(), nullptr);
  segment.SetLossPerMetreText(lossPerMetre);
  segment.Dimensions->LengthSum = length;
  segment.Dimensions->ExtraLength = extra;
  segment.Dimensions->LocalLossSum = local;
  return segment;
}

TEST(LossTotals, FrictionIsRTimesTheLengthInMetres) {
  struct Row {
    const char* name;
    std::int32_t unitsPerMetre;
    double length;  // drawing units
    double extra;   // mm
  };
  // R = 1.25 Pa/m over 5 m: 6.25 Pa, whatever the drawing's units.
  const Row rows[] = {
      {"millimetre drawing: 4000 + 1000 mm", 1000, 4000, 1000},
      {"centimetre drawing: 500 units", 100, 500, 0},
      {"centimetre drawing: 400 units + 1000 mm of ducts", 100, 400, 1000},
      {"metre drawing: 5 units", 1, 5, 0},
  };
  for (const Row& row : rows) {
    RouteDesign design(row.unitsPerMetre);
    Add(design, "1.25", row.length, row.extra, 3.5);
    double friction = 0;
    double local = 0;
    design.SumSectionLosses(&design.Sections, friction, local);
    EXPECT_DOUBLE_EQ(friction, 1.25 * 5) << row.name;
    EXPECT_DOUBLE_EQ(local, 3.5) << row.name;
  }
}

TEST(LossTotals, SumsAddToWhatTheCallerStartedWith) {
  RouteDesign design(1000);
  Add(design, "2", 1000, 0, 1);
  design.Sections.AddEmpty();  // an index without a segment is passed over
  Add(design, "0.5", 2000, 2000, 0.25);
  Add(design, "n/a", 9000, 0, 0);  // a text that does not parse counts as 0 Pa/m
  double friction = 10;
  double local = 20;
  design.SumSectionLosses(&design.Sections, friction, local);
  EXPECT_DOUBLE_EQ(friction, 10 + 2 * 1 + 0.5 * 4);
  EXPECT_DOUBLE_EQ(local, 20 + 1 + 0.25);
  design.SumSectionLosses(nullptr, friction, local);
  EXPECT_DOUBLE_EQ(friction, 14);
}

class FillLossTotals : public ::testing::Test {
 protected:
  FillLossTotals() {
    design.Hooks = &window;
    design.LastT = "20";
    design.LastRo = "1.2";
    // The longest path: a (1.25 Pa/m over 4 m, 3 Pa local); the route adds b (0.5 Pa/m over 2 m, 1.5 Pa).
    a = &Add(design, "1.25", 4000, 0, 3);
    b = &Add(design, "0.5", 2000, 0, 1.5);
    design.LongestPath.Add(a);
  }

  RecordingDialog window;
  RouteDesign design{1000};
  RouteSegment* a = nullptr;
  RouteSegment* b = nullptr;
};

TEST_F(FillLossTotals, WritesTheSumsTheExtraLossesAndTheTotals) {
  design.LastLoss1 = "12.345";
  design.LastLoss2 = "";
  design.LastLoss3 = "abc";
  design.LastLoss4 = "10";
  design.LastLoss5 = "0.004";
  design.FillLossTotals(nullptr);

  EXPECT_EQ(window.Shown(RouteLossPage::kFrictionPath), "5.00");
  EXPECT_EQ(window.Shown(RouteLossPage::kLocalPath), "3.00");
  EXPECT_EQ(window.Shown(RouteLossPage::kFrictionRoute), "6.00") << "5 + 0.5 x 2";
  EXPECT_EQ(window.Shown(RouteLossPage::kLocalRoute), "4.50");
  EXPECT_EQ(design.LastLoss1, "12.35") << "the printf rounding";
  EXPECT_EQ(design.LastLoss2, "0.00");
  EXPECT_EQ(design.LastLoss3, "0.00");
  EXPECT_EQ(design.LastLoss4, "10.00");
  EXPECT_EQ(design.LastLoss5, "0.00");
  EXPECT_EQ(window.Shown(RouteLossPage::kExtraLoss1), "12.35");
  EXPECT_EQ(window.Shown(RouteLossPage::kExtraLoss1 + 3), "10.00");
  EXPECT_EQ(window.Shown(RouteLossPage::kExtraLoss1 + 4), "0.00");
  // Total = L1 + ... + L5 + Z + R, the L values as reformatted.
  EXPECT_EQ(window.Shown(RouteLossPage::kTotalPath), "30.35") << "12.35 + 10 + 3 + 5";
  EXPECT_EQ(window.Shown(RouteLossPage::kTotalRoute), "32.85") << "12.35 + 10 + 4.5 + 6";
  ASSERT_FALSE(window.journal.empty());
  EXPECT_EQ(window.journal.back(), "update controls");
}

TEST_F(FillLossTotals, WithoutExtraLossesTheTotalIsTheRouteLoss) {
  design.FillLossTotals(nullptr);
  EXPECT_EQ(window.Shown(RouteLossPage::kTotalPath), "8.00") << "R1 + Z1";
  EXPECT_EQ(window.Shown(RouteLossPage::kTotalRoute), "10.50");
}

TEST_F(FillLossTotals, AnEmptyLongestPathGivesZeroWhileTheRouteStillShows) {
  design.LongestPath.RemoveAll();
  design.FillLossTotals(nullptr);
  EXPECT_EQ(window.Shown(RouteLossPage::kFrictionPath), "0.00");
  EXPECT_EQ(window.Shown(RouteLossPage::kLocalPath), "0.00");
  EXPECT_EQ(window.Shown(RouteLossPage::kFrictionRoute), "6.00");
}

TEST_F(FillLossTotals, TheSegmentsHydraulicsAreRefreshedFirst) {
  // A round duct of 500 mm at 3 m/s: its R is computed again and enters the sums.
  b->SetPipeType(38);
  b->SetRoughness("0.15");
  b->Dimensions->HydraulicDiameter = 500;
  b->Dimensions->Velocity = 3;
  design.FillLossTotals(b);
  EXPECT_NEAR(b->Dimensions->Viscosity, 1.5117e-5, 1e-9);
  EXPECT_EQ(b->GetLossPerMetre(), "0.21");
  EXPECT_EQ(window.Shown(RouteLossPage::kLossPerMetre), "0.21") << "the losses page is the current tab";
  EXPECT_EQ(window.Shown(RouteLossPage::kFrictionRoute), "5.42") << "1.25 x 4 + 0.21 x 2";
}

TEST_F(FillLossTotals, NothingChangesBeforeTheLossesPageExists) {
  window.pageExists = false;
  design.LastLoss1 = "12.345";
  b->SetRoughness("0.15");
  b->Dimensions->HydraulicDiameter = 500;
  b->Dimensions->Velocity = 3;
  design.FillLossTotals(b);
  EXPECT_EQ(b->Dimensions->Viscosity, 0) << "not even the segment's values";
  EXPECT_EQ(b->GetLossPerMetre(), "0.5");
  EXPECT_EQ(design.LastLoss1, "12.345");
  EXPECT_TRUE(window.journal.empty());

  design.Hooks = nullptr;
  design.FillLossTotals(b);
  EXPECT_EQ(b->Dimensions->Viscosity, 0) << "no window side at all";
}

TEST(StandardSizes, ListsComeFromTheRouteSettings) {
  qor::test::TempDir dir;
  const std::string path = dir.Write("ROUTEV.INI", "[ROUTEV]\r\nKruhove=100,125,160\r\nHranate=100,150,200,\r\n");
  RouteDesign design(1000);
  std::vector<std::string> notes;
  EXPECT_EQ(design.LoadStandardSizes(path, "", &notes), "");
  EXPECT_EQ(design.RoundSizes, (std::vector<std::string>{"100", "125", "160"})) << "160 without a comma after it";
  EXPECT_EQ(design.RectSizes, (std::vector<std::string>{"100", "150", "200"}));
  EXPECT_TRUE(notes.empty());
}

// A list that cannot be used (separated by semicolons, entries that are no sizes) is told with its file and key
// and the sizes used instead; entries that are no sizes (no number, 0, below 0) are told as they are left out of a
// list that has others. The sizes are a set, from the smallest up, whatever the order written.
TEST(StandardSizes, AListThatCannotBeUsedIsToldWithTheSizesUsedInstead) {
  qor::test::TempDir dir;
  const std::string defaults = dir.Write("QOR_ROUTEV.INI", "[ROUTEV]\r\nKruhove=100,80\r\nHranate=125,100\r\n");
  const std::string profile =
      dir.Write("ROUTEV.INI", "[ROUTEV]\r\nKruhove=100;250;500\r\nHranate=150, abc, 0, 100, -160, inf\r\n");
  RouteDesign design(1000);
  std::vector<std::string> notes;
  EXPECT_EQ(design.LoadStandardSizes(profile, defaults, &notes), "");
  EXPECT_EQ(design.RoundSizes, (std::vector<std::string>{"80", "100"}));
  EXPECT_EQ(design.RectSizes, (std::vector<std::string>{"100", "150"}));
  const std::string leftOut = profile + " [ROUTEV] Hranate: abc, 0, -160, inf are no sizes and are left out";
  EXPECT_EQ(notes, (std::vector<std::string>{profile + " [ROUTEV] Kruhove=100;250;500 holds no size: the sizes of " +
                                                 defaults + " are used (80, 100)",
                                             leftOut}));

  // Without a list to use instead the key is told alone, and the list named missing.
  notes.clear();
  EXPECT_EQ(design.LoadStandardSizes(profile, "", &notes), "Kruhove");
  EXPECT_EQ(notes, (std::vector<std::string>{profile + " [ROUTEV] Kruhove=100;250;500 holds no size", leftOut}));

  // A key whose every entry is no size holds no list.
  const std::string zeros = dir.Write("ZEROS.INI", "[ROUTEV]\r\nKruhove=0,-100,\r\nHranate=0\r\n");
  notes.clear();
  EXPECT_EQ(design.LoadStandardSizes(zeros, defaults, &notes), "");
  EXPECT_EQ(design.RoundSizes, (std::vector<std::string>{"80", "100"}));
  const std::string usedInstead = ": the sizes of " + defaults + " are used";
  EXPECT_EQ(notes,
            (std::vector<std::string>{zeros + " [ROUTEV] Kruhove=0,-100, holds no size" + usedInstead + " (80, 100)",
                                      zeros + " [ROUTEV] Hranate=0 holds no size" + usedInstead + " (100, 125)"}));
}

// A list the profile lacks comes from the module's defaults; one that neither has is named and left empty, never
// guessed. A key that holds no size (empty, no numbers) is as good as missing: never every size taken as the
// fallback 80.
TEST(StandardSizes, AListTheProfileLacksComesFromTheDefaultsAndOneNeitherHasIsNamed) {
  qor::test::TempDir dir;
  const std::string defaults = dir.Write("QOR_ROUTEV.INI", "[ROUTEV]\r\nKruhove=80,100,\r\nHranate=100,125,\r\n");
  const std::string roundOnly = dir.Write("ROUND.INI", "[ROUTEV]\r\nKruhove=160,200,\r\n");
  const std::string empty = dir.Write("EMPTY.INI", "[ROUTEV]\r\n");
  const std::string sizeless = dir.Write("ROUTEV.INI", "[ROUTEV]\r\nKruhove=e.2,inf,\r\nHranate=x160\r\n");
  const std::string emptyKeys = dir.Write("EMPTYKEYS.INI", "[ROUTEV]\r\nKruhove=\r\nHranate=,\r\n");
  struct Case {
    std::string profile, defaults, missing;
    std::vector<std::string> round, rect;
  };
  const Case cases[] = {
      {roundOnly, defaults, "", {"160", "200"}, {"100", "125"}},  // the profile's own list wins
      {empty, defaults, "", {"80", "100"}, {"100", "125"}},
      {dir / "MISSING.INI", defaults, "", {"80", "100"}, {"100", "125"}},
      {roundOnly, dir / "NONE.INI", "Hranate", {"160", "200"}, {}},
      {empty, "", "Kruhove, Hranate", {}, {}},
      {sizeless, defaults, "", {"80", "100"}, {"100", "125"}},
      {emptyKeys, defaults, "", {"80", "100"}, {"100", "125"}},
      {sizeless, "", "Kruhove, Hranate", {}, {}},
      {defaults, emptyKeys, "", {"80", "100"}, {"100", "125"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile + " / " + c.defaults);
    RouteDesign design(1000);
    EXPECT_EQ(design.LoadStandardSizes(c.profile, c.defaults), c.missing);
    EXPECT_EQ(design.RoundSizes, c.round);
    EXPECT_EQ(design.RectSizes, c.rect);
  }
}

}  // namespace
