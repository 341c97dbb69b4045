// The route model's internal contracts: an index that only a programming error puts outside its list stops the
// program, naming the broken condition, in every build; it never quietly does nothing.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "route/near_points.h"
#include "route/part_list.h"
#include "route/route_axis.h"

namespace {


struct BrokenContract {
  const char* name;
  std::function<void()> call;
  const char* condition;  // a part of the condition the report names
};

TEST(RouteModelContracts, AnIndexOutsideItsListStopsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const BrokenContract cases[] = {
      {"reading a part's text number 6", [] { PartItem().GetText(PartItem::kTextCount); }, "i < kTextCount"},
      {"reading a part's text number -1", [] { PartItem().GetText(-1); }, "i >= 0"},
      {"setting a part's text number 6", [] { PartItem().SetText(PartItem::kTextCount, "x"); }, "i < kTextCount"},
      {"setting a part's text number -1", [] { PartItem().SetText(-1, "x"); }, "i >= 0"},
      {"a point past the array",
       [] {
         std::vector<AcGePoint3d> points = {{0, 0, 0}, {1, 0, 0}};
         PointArrayRemoveAt(points, 2);
       },
       "points.size"},
      {"a point before the array",
       [] {
         std::vector<AcGePoint3d> points = {{0, 0, 0}};
         PointArrayRemoveAt(points, -1);
       },
       "index >= 0"},
      {"the segments after one of none",
       [] {
         std::vector<std::size_t> later;
         qor::route::NearSegmentPairs({}, 0.01).Later(0, later);
       },
       "i < count_"},
      {"the work for a segment past the last",
       [] { (void)qor::route::NearSegmentPairs({{0, 0, 0}, {1, 0, 0}}, 0.01).Compared(1); }, "i < count_"},
  };
  for (const BrokenContract& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DEATH(c.call(), std::string("internal contract broken: .*") + c.condition);
  }
}

// The sound twins of the cases above do what they say.
TEST(RouteModelContracts, AnIndexInsideItsListIsServed) {
  PartItem part;
  EXPECT_TRUE(part.SetText(PartItem::kValue, "250"));
  EXPECT_STREQ(part.GetText(PartItem::kValue), "250");
  EXPECT_EQ(part.GetText(PartItem::kKey), nullptr);

  std::vector<AcGePoint3d> points = {{0, 0, 0}, {1, 0, 0}};
  PointArrayRemoveAt(points, 0);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0].x, 1.0);

  // Two segments meeting at (1, 0, 0): the second lies near the first, after it; nothing lies after the second.
  const qor::route::NearSegmentPairs near({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 0.01);
  std::vector<std::size_t> later;
  near.Later(0, later);
  EXPECT_EQ(later, std::vector<std::size_t>{1});
  near.Later(1, later);
  EXPECT_TRUE(later.empty());
}

}  // namespace
