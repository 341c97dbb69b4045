// A marked drawing records what each change replaces, so that a discarded scope of changes gets back the drawing
// as it was at the mark: entities in their places, blocks, tables, variables and the handles in use.
#include <gtest/gtest.h>

#include <array>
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

std::vector<Handle> Handles(const Drawing& drawing) {
  std::vector<Handle> handles;
  for (const Entity& entity : drawing.entities()) handles.push_back(entity.handle());
  return handles;
}

void ExpectSame(const Drawing& drawing, const Drawing& was) {
  EXPECT_TRUE(CompareDrawings(was, drawing).empty());
  EXPECT_EQ(Handles(drawing), Handles(was)) << "entities in their places";
  EXPECT_EQ(drawing.layers().size(), was.layers().size());
  EXPECT_EQ(drawing.blocks().size(), was.blocks().size());
  EXPECT_EQ(drawing.currentLayer(), was.currentLayer());
  EXPECT_EQ(drawing.handleSeed(), was.handleSeed());
  for (Handle handle : {Handle{0xA1}, Handle{0xA2}, Handle{0xA3}, Handle{0xB1}, Handle{0xB2}}) {
    EXPECT_EQ(drawing.HandleInUse(handle), was.HandleInUse(handle)) << FormatHandle(handle);
    EXPECT_EQ(drawing.FindEntity(handle) != nullptr, was.FindEntity(handle) != nullptr) << FormatHandle(handle);
  }
}

TEST(DrawingMark, RollBackGivesTheDrawingAtTheMark) {
  Drawing drawing;
  for (const char* handle : {"A1", "A2", "A3"}) ASSERT_TRUE(drawing.AddEntity(Line(handle, "VZT", 0)));
  const Drawing was = drawing;
  drawing.Mark();
  ASSERT_TRUE(drawing.RemoveEntity(0xA2));
  ASSERT_TRUE(drawing.AddEntity(Line("B1", "NEW", 1)));
  ASSERT_TRUE(drawing.RemoveEntity(0xA1));
  ASSERT_TRUE(drawing.AddEntity(Line("A1", "VZT", 5)));  // written back at the end
  ASSERT_TRUE(drawing.AddEntity(Line("B2", "VZT", 2)));
  ASSERT_TRUE(drawing.RemoveEntity(0xB2));               // added and taken out again
  Block block(Chain(BuildResbufs(&kListMode, 0, "BLOCK", 5, "C1", 2, "B", 10, std::array<double, 3>{}.data(), -9)),
              Chain(BuildResbufs(&kListMode, 0, "ENDBLK", 5, "C2", -9)));
  ASSERT_TRUE(drawing.AddBlock(std::move(block)));
  drawing.SetCurrentLayer("OTHER");
  EXPECT_EQ(Handles(drawing), (std::vector<Handle>{0xA3, 0xB1, 0xA1}));

  drawing.RollBack();
  ExpectSame(drawing, was);
  EXPECT_FALSE(drawing.HandleInUse(0xC1));
  EXPECT_TRUE(drawing.Marked()) << "the mark stays";

  // Changes after a roll back are taken back to the same mark; dropping the mark keeps them.
  ASSERT_TRUE(drawing.RemoveEntity(0xA3));
  drawing.RollBack();
  ExpectSame(drawing, was);
  ASSERT_TRUE(drawing.RemoveEntity(0xA3));
  drawing.DropMark();
  drawing.RollBack();
  EXPECT_EQ(Handles(drawing), (std::vector<Handle>{0xA1, 0xA2}));
}

TEST(DrawingMark, EntitiesTakenOutOneByOneLeaveNoGapsInTheList) {
  Drawing drawing;
  for (const char* handle : {"A1", "A2", "A3", "B1"}) ASSERT_TRUE(drawing.AddEntity(Line(handle, "VZT", 0)));
  ASSERT_TRUE(drawing.RemoveEntity(0xA2));
  ASSERT_TRUE(drawing.RemoveEntity(0xB1));
  EXPECT_FALSE(drawing.RemoveEntity(0xB1));
  EXPECT_EQ(drawing.FindEntity(0xA3)->handle(), 0xA3u);
  EXPECT_EQ(Handles(drawing), (std::vector<Handle>{0xA1, 0xA3}));
  ASSERT_TRUE(drawing.AddEntity(Line("A2", "VZT", 0)));
  EXPECT_EQ(Handles(drawing), (std::vector<Handle>{0xA1, 0xA3, 0xA2}));
  EXPECT_EQ(drawing.FindEntity(0xA2), &drawing.entities().back());
}

}  // namespace
}  // namespace qor::host
