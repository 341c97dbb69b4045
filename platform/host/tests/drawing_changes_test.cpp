// What a command changed in the drawing: entities added, removed and rewritten, with their item data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/drawing_changes.h"

namespace qor::host {
namespace {

const std::int32_t kListMode = 0;

Entity Line(const char* handle, const char* layer, double x) {
  const double a[3] = {x, 0, 0}, b[3] = {x, 100, 0};
  return Entity(Chain(BuildResbufs(&kListMode, 0, "LINE", 5, handle, 8, layer, 10, a, 11, b, -9)));
}

// A TEXT with item data of every kind of value, behind another application's extended data.
Entity Labelled(const char* handle) {
  const double at[3] = {1, 2, 0};
  return Entity(Chain(BuildResbufs(&kListMode, 0, "TEXT", 5, handle, 8, "M DESC", 10, at, 1, "label", 1001, "ACAD",
                                   1000, "not item data", 1001, "QOR_DATA", 1000, "_TYPE", 1000, "Pipe DN 100",
                                   1040, 4.5, 1070, 12, 1071, 70000, 1001, "OTHER", 1000, "after", -9)));
}

TEST(DrawingChanges, AddedRemovedAndRewrittenByHandle) {
  Drawing before;
  ASSERT_TRUE(before.AddEntity(Line("A1", "VZT", 0)));
  ASSERT_TRUE(before.AddEntity(Line("A2", "VZT", 1)));
  ASSERT_TRUE(before.AddEntity(Line("A3", "VZT", 2)));
  Drawing after = before;
  ASSERT_TRUE(after.RemoveEntity(0xA1));
  ASSERT_TRUE(after.RemoveEntity(0xA3));
  ASSERT_TRUE(after.AddEntity(Line("A3", "VZT", 7)));  // written back, moved
  ASSERT_TRUE(after.AddEntity(Labelled("B1")));
  ASSERT_TRUE(after.RemoveEntity(0xA2));
  ASSERT_TRUE(after.AddEntity(Line("A2", "VZT", 1)));  // written back as it was: no change

  DrawingChanges changes = CompareDrawings(before, after);
  ASSERT_EQ(changes.added.size(), 1u);
  EXPECT_EQ(DescribeEntity(changes.added[0]), "TEXT B1 layer \"M DESC\" QOR_DATA _TYPE \"Pipe DN 100\" 4.5 12 70000");
  ASSERT_EQ(changes.removed.size(), 1u);
  EXPECT_EQ(DescribeEntity(changes.removed[0]), "LINE A1 layer VZT");
  ASSERT_EQ(changes.changed.size(), 1u);
  EXPECT_EQ(changes.changed[0].handle, 0xA3u);
  EXPECT_FALSE(changes.empty());
  EXPECT_TRUE(CompareDrawings(after, after).empty());
}

TEST(DrawingChanges, EntitiesWithoutItemDataOrLayer) {
  Entity bare(Chain(BuildResbufs(&kListMode, 0, "POINT", 5, "1F", -9)));
  EntitySummary summary = SummarizeEntity(bare);
  EXPECT_EQ(summary.layer, "0");
  EXPECT_TRUE(summary.itemData.empty());
  EXPECT_EQ(DescribeEntity(summary), "POINT 1F layer 0");
}

}  // namespace
}  // namespace qor::host
