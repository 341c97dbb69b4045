// Levels of the profile chain: slopes from falls, the whole chain after loading, and the chain after one edit.
#include <gtest/gtest.h>

#include <vector>

#include "cut/cut_item_array.h"
#include "sewer_fixture.h"

namespace {

using cut_test::MakeStraightItems;

TEST(SlopePercentTest, FallsAndTheirLimits) {
  struct Row {
    double length, h, slope;
    bool ok;
  } rows[] = {
      {10, 0, 0, true},
      {10, 10, 1e8, false},  // a vertical item
      {5, -3, -75, true},    // a rise gives a negative slope
      {5, 3, 75, true},
      {3, 5, 1e8, false},    // a fall longer than the item
  };
  for (const Row& row : rows) {
    bool ok = !row.ok;
    EXPECT_NEAR(SlopePercent(row.length, row.h, ok), row.slope, 1e-9) << row.length << " " << row.h;
    EXPECT_EQ(ok, row.ok) << row.length << " " << row.h;
  }
}

// Every neighbour pair meets: the end of one item is the start of the next.
void ExpectContinuous(const CutItemArray& items) {
  for (int i = 1; i < items.Count(); ++i) {
    EXPECT_NEAR(items.At(i - 1)->endLevel, items.At(i)->startLevel, 1e-9) << "at item " << i;
  }
}

// The levels below are worked out by hand. An item's length is measured along the pipe, so an item of length L at
// a slope of s % falls L s / sqrt(100^2 + s^2):
//   10 m at 2 %: 20 / sqrt(10004) = 20 / 100.0199980 = 0.19996001 m (1 m: 0.01999600 m);
//   10 m at 5 %: 50 / sqrt(10025) = 50 / 100.1249220 = 0.49937617 m;
// and a fall h over L is a slope of 100 h / sqrt(L^2 - h^2) %.
constexpr double kFall2 = 0.199960012;  // 10 m at 2 %
constexpr double kFall5 = 0.499376169;  // 10 m at 5 %

// The start level of each item and the end level of the last.
void ExpectLevels(const CutItemArray& items, const std::vector<double>& starts, double lastEnd) {
  ASSERT_EQ(static_cast<std::size_t>(items.Count()), starts.size());
  for (int i = 0; i < items.Count(); ++i) {
    EXPECT_NEAR(items.At(i)->startLevel, starts[static_cast<std::size_t>(i)], 1e-8) << "start of item " << i;
  }
  EXPECT_NEAR(items.At(items.Count() - 1)->endLevel, lastEnd, 1e-8) << "end of the last item";
}

void ExpectSlopes(const CutItemArray& items, const std::vector<double>& slopes) {
  ASSERT_EQ(static_cast<std::size_t>(items.Count()), slopes.size());
  for (int i = 0; i < items.Count(); ++i) {
    EXPECT_NEAR(items.At(i)->slope, slopes[static_cast<std::size_t>(i)], 1e-8) << "slope of item " << i;
  }
}

TEST(CutLevelsTest, AfterLoadingFreeItemsFallFromTheFirstStart) {
  CutItemArray items;
  MakeStraightItems(items, {10, 20, 10});
  items.At(0)->startLevel = 5.0;
  EXPECT_EQ(items.ComputeLevels(0, LevelEdit::kStartLevel, 1), 0);
  EXPECT_DOUBLE_EQ(items.At(0)->startLevel, 5.0);
  ExpectContinuous(items);
  // 5 less 0.19996001, then 2 x 0.19996001 for the 20 m, then 0.19996001 again.
  ExpectLevels(items, {5.0, 4.800039988, 4.400119964}, 4.200159952);
  ExpectSlopes(items, {2, 2, 2});
}

TEST(CutLevelsTest, AfterLoadingABreakIsClosedFromTheFixedLevels) {
  CutItemArray items;
  MakeStraightItems(items, {10, 10, 10});
  CutItem& first = *items.At(0);
  first.startLevel = 10.0;
  first.fixedLow = first.heightsGiven = true;
  CutItem& last = *items.At(2);
  last.endLevel = 9.0;
  last.fixedHigh = last.heightsGiven = true;
  items.ComputeLevels(0, LevelEdit::kStartLevel, 1);
  ExpectContinuous(items);
  EXPECT_NEAR(items.At(0)->startLevel, 10.0, 1e-9);
  EXPECT_NEAR(items.At(2)->endLevel, 9.0, 1e-9);
}

TEST(CutLevelsTest, SlopeOfTheMiddleOfThreeFreeItemsCarriesDownstream) {
  CutItemArray items;
  MakeStraightItems(items, {10, 10, 10});
  items.At(0)->startLevel = 100.0;
  items.ComputeLevels(0, LevelEdit::kStartLevel, 1);
  const double start0 = items.At(0)->startLevel;
  const double end0 = items.At(0)->endLevel;
  items.At(1)->slope = 5.0;
  EXPECT_EQ(items.ComputeLevels(1, LevelEdit::kSlope, 0), 0);
  EXPECT_DOUBLE_EQ(items.At(0)->startLevel, start0) << "upstream stays";
  EXPECT_DOUBLE_EQ(items.At(0)->endLevel, end0);
  EXPECT_DOUBLE_EQ(items.At(2)->slope, 5.0) << "the third item takes the slope";
  ExpectContinuous(items);
  // 100 less 0.19996001 at 2 %, then 0.49937617 twice at 5 %.
  ExpectLevels(items, {100.0, 100.0 - kFall2, 100.0 - kFall2 - kFall5}, 100.0 - kFall2 - 2 * kFall5);
}

class FixedEndsTest : public ::testing::Test {
 protected:
  // Four straight items of 10 m; item 0's start fixed at 100, item 3's end fixed where the 2 % slopes put it.
  void SetUp() override {
    MakeStraightItems(items, {10, 10, 10, 10});
    items.At(0)->startLevel = 100.0;
    items.ComputeLevels(0, LevelEdit::kStartLevel, 1);
    items.At(0)->fixedLow = true;
    items.At(3)->fixedHigh = true;
    fixedStart = items.At(0)->startLevel;
    fixedEnd = items.At(3)->endLevel;
  }
  CutItemArray items;
  double fixedStart = 0.0;
  double fixedEnd = 0.0;
};

TEST_F(FixedEndsTest, AnEditedStartLevelGivesEachSideOneCommonSlope) {
  items.At(2)->startLevel -= 0.5;
  EXPECT_EQ(items.ComputeLevels(2, LevelEdit::kStartLevel, 0), 0);
  EXPECT_NEAR(items.At(0)->startLevel, fixedStart, 1e-9);
  EXPECT_NEAR(items.At(3)->endLevel, fixedEnd, 1e-9);
  EXPECT_NEAR(items.At(0)->slope, items.At(1)->slope, 1e-12);
  EXPECT_NEAR(items.At(2)->slope, items.At(3)->slope, 1e-12);
  EXPECT_GT(items.At(0)->slope, 2.0) << "steeper down to the lowered level";
  EXPECT_LT(items.At(2)->slope, 2.0);
  ExpectContinuous(items);
  // Item 2 started at 100 - 2 x 0.19996001 = 99.60007998 and now at 99.10007998; the fixed end is 100 - 4 x
  // 0.19996001 = 99.20015995. Items 0 and 1 share the 0.89992002 m down to the edit, 0.44996001 m each (a slope of
  // 100 x 0.44996001 / sqrt(100 - 0.44996001^2) = 4.50416208 %); items 2 and 3 share the 0.10007998 m up to the
  // fixed end, 0.05003999 m each (-0.50040615 %).
  ExpectLevels(items, {100.0, 99.550039988, 99.100079976, 99.150119964}, 99.200159952);
  ExpectSlopes(items, {4.504162084, 4.504162084, -0.500406145, -0.500406145});
}

TEST_F(FixedEndsTest, AnEditedStartOfItemOneReslopesItemZeroAndKeepsItsFixedStart) {
  // Item 1 starts 0.3 m lower: item 0 alone lies between the fixed start and the edit, and takes the slope of its
  // fall, 0.19996 m (2 % over 10 m) + 0.3 m.
  const double start1 = items.At(1)->startLevel - 0.3;
  items.At(1)->startLevel = start1;
  items.ComputeLevels(1, LevelEdit::kStartLevel, 0);
  EXPECT_NEAR(items.At(0)->startLevel, fixedStart, 1e-9) << "the fixed level stays";
  EXPECT_NEAR(items.At(0)->endLevel, start1, 1e-9);
  EXPECT_NEAR(items.At(3)->endLevel, fixedEnd, 1e-9);
  ExpectContinuous(items);
  // Item 1 starts at 100 - 0.19996001 - 0.3 = 99.50003999: item 0 falls 0.49996001 m, a slope of
  // 100 x 0.49996001 / sqrt(100 - 0.49996001^2) = 5.00586036 %. Items 1 to 3 share the fall to the fixed end,
  // 99.50003999 - 99.20015995 = 0.29988004 m, 0.09996001 m each (0.99965006 %).
  ExpectLevels(items, {100.0, 99.500039988, 99.400079976, 99.300119964}, 99.200159952);
  ExpectSlopes(items, {5.005860359, 0.999650064, 0.999650064, 0.999650064});
}

// An edit between the fixed levels that they meet with a rise is noted (the cut window says so); edits that leave
// every common slope falling note nothing. Four items of 10 m from 100 at 2 % (each falls 10 x 0.0199960 =
// 0.199960 m), item 0's start and item 3's end fixed: item 2 starts at 99.600080, the fixed end lies at 99.200160.
TEST(CutLevelsTest, AnEditThatTheFixedLevelsMeetWithARiseIsNoted) {
  struct Row {
    const char* name;
    int item;
    LevelEdit edit;   // what is edited
    double value;     // the edited level or slope
    bool rise;        // a common slope rises
    int first, last;  // the items that rise
  } rows[] = {
      // 0.2 lower: still above the fixed end, so both sides fall.
      {"StartLowered", 2, LevelEdit::kStartLevel, 99.400080, false, 0, 0},
      // 0.5 above the fixed start: items 0 and 1 rise up to it.
      {"StartAboveTheFixedStart", 2, LevelEdit::kStartLevel, 100.5, true, 0, 1},
      // 0.5 below the fixed end: items 2 and 3 rise to it.
      {"EndBelowTheFixedEnd", 1, LevelEdit::kEndLevel, 98.700160, true, 2, 3},
      // Item 1 at 10 % falls 10 x 10 / sqrt(10100) = 0.995037 m, more than the fixed levels' 0.799840 m: the other three
      // share -0.195197 m, a rise.
      {"SlopeSteeperThanTheFixedLevelsAllow", 1, LevelEdit::kSlope, 10.0, true, 0, 3},
      // At 3 % it falls 0.299865 m: the others share 0.499975 m.
      {"SlopeWithinTheFixedLevels", 1, LevelEdit::kSlope, 3.0, false, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CutItemArray items;
    MakeStraightItems(items, {10, 10, 10, 10});
    items.At(0)->startLevel = 100.0;
    items.ComputeLevels(0, LevelEdit::kStartLevel, 1);
    items.At(0)->fixedLow = true;
    items.At(3)->fixedHigh = true;
    const double fixedEnd = items.At(3)->endLevel;
    ASSERT_NEAR(fixedEnd, 99.200160, 1e-6);
    CutItem& item = *items.At(row.item);
    (row.edit == LevelEdit::kStartLevel ? item.startLevel
     : row.edit == LevelEdit::kEndLevel ? item.endLevel
                                        : item.slope) = row.value;
    items.ComputeLevels(row.item, row.edit, 0);
    ASSERT_EQ(items.ForcedRise().has_value(), row.rise);
    if (row.rise) {
      EXPECT_EQ(items.ForcedRise()->first, row.first);
      EXPECT_EQ(items.ForcedRise()->last, row.last);
    }
    EXPECT_NEAR(items.At(0)->startLevel, 100.0, 1e-9) << "the fixed levels stay";
    EXPECT_NEAR(items.At(3)->endLevel, fixedEnd, 1e-9);
    ExpectContinuous(items);
  }
}

// An item fixed at both ends (a manhole whose inlet and outlet levels are both fixed) is an anchor that keeps its
// own slope: the re-slope towards it ends at its fixed start.
TEST(CutLevelsTest, AnAnchorFixedAtBothEndsKeepsItsOwnSlope) {
  for (LevelEdit edit : {LevelEdit::kStartLevel, LevelEdit::kEndLevel}) {
    SCOPED_TRACE(static_cast<int>(edit));
    CutItemArray items;
    MakeStraightItems(items, {10, 10, 10, 10});
    items.At(0)->startLevel = 10.0;
    items.ComputeLevels(0, LevelEdit::kStartLevel, 1);
    items.At(0)->fixedLow = true;
    CutItem& manhole = *items.At(2);
    manhole.fixedLow = manhole.fixedHigh = true;
    const double manholeStart = manhole.startLevel;
    const double manholeEnd = manhole.endLevel;
    // A start level edited: item 1 starts 0.2 m lower; an end level: item 0 ends 0.2 m lower (the same joint).
    if (edit == LevelEdit::kStartLevel) {
      items.At(1)->startLevel -= 0.2;
      items.ComputeLevels(1, LevelEdit::kStartLevel, 0);
    } else {
      items.At(0)->endLevel -= 0.2;
      items.ComputeLevels(0, LevelEdit::kEndLevel, 0);
    }
    EXPECT_DOUBLE_EQ(manhole.slope, 2.0);
    EXPECT_NEAR(manhole.startLevel, manholeStart, 1e-9);
    EXPECT_NEAR(manhole.endLevel, manholeEnd, 1e-9);
    EXPECT_NEAR(items.At(0)->startLevel, 10.0, 1e-9);
    ExpectContinuous(items);
    // The joint lies at 10 - 0.19996001 - 0.2 = 9.60003999: item 0 falls 0.39996001 m (4.00280300 %). Item 1 alone
    // runs from it to the manhole's fixed start, 10 - 2 x 0.19996001 = 9.60007998: 0.19996001 m less the 0.2 m, a
    // rise of 0.00003999 m (100 x -0.00003999 / 10 = -0.00039988 %). The manhole and item 3 fall 0.19996001 m each.
    ExpectLevels(items, {10.0, 9.600039988, 9.600079976, 9.400119964}, 9.200159952);
    ExpectSlopes(items, {4.002803004, -0.000399880, 2.0, 2.0});
  }
}

TEST_F(FixedEndsTest, AnEditedEndLevelKeepsBothFixedLevels) {
  items.At(1)->endLevel += 0.2;
  items.ComputeLevels(1, LevelEdit::kEndLevel, 0);
  EXPECT_NEAR(items.At(0)->startLevel, fixedStart, 1e-9);
  EXPECT_NEAR(items.At(3)->endLevel, fixedEnd, 1e-9);
  ExpectContinuous(items);
  // Item 1 ended at 100 - 2 x 0.19996001 = 99.60007998 and now at 99.80007998. Items 0 and 1 share the 0.19992002 m
  // from the fixed start, 0.09996001 m each (0.99965006 %); items 2 and 3 the 0.59992002 m to the fixed end
  // (99.20015995), 0.29996001 m each (100 x 0.29996001 / sqrt(100 - 0.29996001^2) = 3.00095049 %).
  ExpectLevels(items, {100.0, 99.900039988, 99.800079976, 99.500119964}, 99.200159952);
  ExpectSlopes(items, {0.999650064, 0.999650064, 3.000950492, 3.000950492});
}

TEST_F(FixedEndsTest, ASlopeBetweenTheAnchorsIsKeptAndTheOthersShareTheRest) {
  items.At(1)->slope = 1.0;
  items.ComputeLevels(1, LevelEdit::kSlope, 0);
  EXPECT_DOUBLE_EQ(items.At(1)->slope, 1.0);
  EXPECT_NEAR(items.At(0)->slope, items.At(2)->slope, 1e-12);
  EXPECT_NEAR(items.At(2)->slope, items.At(3)->slope, 1e-12);
  EXPECT_NEAR(items.At(0)->startLevel, fixedStart, 1e-9);
  EXPECT_NEAR(items.At(3)->endLevel, fixedEnd, 1e-9);
  ExpectContinuous(items);
}

// After loading, a chain with a break between its fixed levels: each fixed level is kept, the items between two
// fixed levels share the slope from one to the other, the items outside them follow with their own slopes.
TEST(CutLevelsTest, AfterLoadingFixedLevelsAreKeptAndTheItemsBetweenShareTheSlope) {
  struct Fixed {
    int item;
    bool end;  // the item's end, else its start
    double level;
  };
  struct Row {
    const char* name;
    std::vector<double> lengths;  // each with slope 2, start and end 0 (a break wherever a level is fixed)
    std::vector<Fixed> fixed;
    std::vector<double> starts;  // expected start levels
    double lastEnd;
  } rows[] = {
      // 10.0 to 9.0 over 20 m: 9.5 halfway; 9.0 to 8.9 over item 2 alone; item 3 after it at its own 2 %, 0.19996001
      // m lower.
      {"a fixed level inside the chain",
       {10, 10, 10, 10},
       {{0, false, 10.0}, {2, false, 9.0}, {2, true, 8.9}},
       {10.0, 9.5, 9.0, 8.9},
       8.700039988},
      // Fixed at the end of item 1 only: items 0 and 1 climb back up from it at 2 %, items 2 and 3 fall on from it,
      // 0.19996001 m an item.
      {"one fixed level",
       {10, 10, 10, 10},
       {{1, true, 50.0}},
       {50.399920024, 50.199960012, 50.0, 49.800039988},
       49.600079976},
      // Five manholes of 1 m joined by pipes of 30 m, the line's ends fixed at the first and the last manhole's
      // start: 0.4 m over 124 m, so that the manholes start 0.1 m apart.
      {"five manholes",
       {1, 30, 1, 30, 1, 30, 1, 30, 1},
       {{0, false, 100.0}, {8, false, 99.6}},
       {100.0, 100.0 - 0.4 / 124, 99.9, 99.9 - 0.4 / 124, 99.8, 99.8 - 0.4 / 124, 99.7, 99.7 - 0.4 / 124, 99.6},
       // The last manhole after the fixed level at its own 2 %: 1 m falls 0.01999600 m.
       99.580003999},
  };
  for (Row& row : rows) {
    SCOPED_TRACE(row.name);
    CutItemArray items;
    MakeStraightItems(items, row.lengths);
    for (const Fixed& fixed : row.fixed) {
      CutItem& item = *items.At(fixed.item);
      (fixed.end ? item.endLevel : item.startLevel) = fixed.level;
      (fixed.end ? item.fixedHigh : item.fixedLow) = true;
      item.heightsGiven = true;
    }
    EXPECT_EQ(items.ComputeLevels(0, LevelEdit::kStartLevel, 1), 0);
    for (int i = 0; i < items.Count(); ++i) EXPECT_NEAR(items.At(i)->startLevel, row.starts[i], 1e-9) << "item " << i;
    EXPECT_NEAR(items.At(items.Count() - 1)->endLevel, row.lastEnd, 1e-8);
    ExpectContinuous(items);
  }
}

TEST(CutLevelsTest, AfterLoadingAContinuousChainStaysAsItIs) {
  // Levels a former cut wrote: a steeper item between two fixed levels; nothing is broken, nothing moves. From 10.0
  // the items fall 0.19996001 (2 %), 0.49937617 (5 %) and 0.19996001 m.
  const double levels[] = {10.0, 10.0 - kFall2, 10.0 - kFall2 - kFall5, 10.0 - 2 * kFall2 - kFall5};
  CutItemArray items;
  MakeStraightItems(items, {10, 10, 10});
  items.At(1)->slope = 5.0;
  items.At(0)->fixedLow = items.At(2)->fixedHigh = true;
  for (int i = 0; i < 3; ++i) {
    CutItem& item = *items.At(i);
    item.startLevel = levels[i];
    item.endLevel = levels[i + 1];
    item.heightsGiven = true;
  }
  items.ComputeLevels(0, LevelEdit::kStartLevel, 1);
  ExpectSlopes(items, {2.0, 5.0, 2.0});
  ExpectLevels(items, {levels[0], levels[1], levels[2]}, levels[3]);
}

TEST(CutLevelsTest, SingleEditsOutsideTheItemsOrOnOneItem) {
  CutItemArray one;
  MakeStraightItems(one, {10});
  EXPECT_EQ(one.ComputeLevels(5, LevelEdit::kStartLevel, 0), 0) << "fewer than 2 items: nothing to do";
  CutItemArray two;
  MakeStraightItems(two, {10, 10});
  EXPECT_EQ(two.ComputeLevels(2, LevelEdit::kStartLevel, 0), 3);
  EXPECT_EQ(two.ComputeLevels(-1, LevelEdit::kSlope, 0), 3);
  EXPECT_EQ(two.ComputeLevels(1, static_cast<LevelEdit>(7), 0), 0) << "an unknown mode counts as a start level";
}

TEST(CutLevelsTest, SumsOverTheChain) {
  CutItemArray items;
  MakeStraightItems(items, {1, 2, 4, 8});
  items.At(2)->bend = 1;
  items.At(2)->slope = 300;  // a bend's fall in millimetres
  EXPECT_DOUBLE_EQ(items.SumLengths(1, 2), 6);
  EXPECT_DOUBLE_EQ(items.SumLengths(1, 0), 14) << "a last index below the first runs to the end";
  EXPECT_DOUBLE_EQ(items.SumLengths(2, 99), 12);
  EXPECT_DOUBLE_EQ(items.SumLengths(-1, 3), 0);
  EXPECT_DOUBLE_EQ(items.SumStraightLengths(3, 0), 11) << "either order; bends left out";
  EXPECT_DOUBLE_EQ(items.SumStraightLengths(-5, 1), 3);
  EXPECT_DOUBLE_EQ(items.SumBendDrops(0, 3), 0.3);
  EXPECT_DOUBLE_EQ(items.At(2)->HeightDrop(), 0.3);
}

TEST(CutLevelsTest, LevelAtSelection) {
  CutItemArray empty;
  empty.baseLevel = 200;
  EXPECT_DOUBLE_EQ(empty.GetLevelAtSelection(), 200);
  CutItemArray items;
  MakeStraightItems(items, {10, 10});
  items.baseLevel = 200;
  items.At(0)->startLevel = 3;
  items.At(0)->endLevel = 2;
  items.At(0)->dimension = 500;  // 0.5 m
  items.At(1)->slope = 4;
  EXPECT_DOUBLE_EQ(items.GetLevelAtSelection(), 203) << "current index 0: the first start";
  items.currentIndex = 1;
  EXPECT_NEAR(items.GetLevelAtSelection(), 200 + 2 + 0.5 * 0.04, 1e-12);
  items.currentIndex = 2;
  EXPECT_DOUBLE_EQ(items.GetLevelAtSelection(), 203) << "outside the items";
}

}  // namespace
