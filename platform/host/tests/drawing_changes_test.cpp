// What a command changed in the drawing: entities added, removed and rewritten, with their item data; and what a
// marked drawing gives back when a scope of changes is discarded: entities in their places, blocks, tables,
// variables and the handles in use.
#include <gtest/gtest.h>

#include <array>
#include <random>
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

// Entities written back with their records as they were, with markers added or dropped, a value changed, a group
// added or taken out: changed exactly where their chains differ apart from markers (ChainsEqualApartFromMarkers,
// the comparison on chains built from the records, kept here as the reference).
TEST(DrawingChanges, RewrittenEntitiesChangedExactlyWhereTheirChainsDifferApartFromMarkers) {
  std::mt19937 random(89);
  Drawing before, after;
  std::vector<Handle> differing;
  for (int i = 0; i < 300; ++i) {
    const std::string handle = FormatHandle(static_cast<Handle>(0x1000 + i));
    const double at[3] = {static_cast<double>(i), 0.5, 0}, moved[3] = {at[0], 0.5, 1e-12};
    const bool marked = random() % 2 == 0, markedAfter = random() % 2 == 0;
    const unsigned edit = random() % 5;  // 0, 1: none; 2: a value; 3: a group more; 4: a group less
    auto text = [&](bool markers, bool later) {
      const bool edited = later && edit == 2;
      Chain chain(markers ? BuildResbufs(&kListMode, 0, "TEXT", 5, handle.c_str(), 100, "AcDbEntity", 8, "M", 100,
                                         "AcDbText", 10, edited ? moved : at, 1, "label", 40, 2.5, -9)
                          : BuildResbufs(&kListMode, 0, "TEXT", 5, handle.c_str(), 8, "M", 10, edited ? moved : at, 1,
                                         "label", 40, 2.5, -9));
      if (later && edit == 3) NewResbuf(chain.get(), 7, "STANDARD");
      if (later && edit == 4) {
        resbuf_16* last = chain.get();
        while (last->next->next != nullptr) last = last->next;
        ReleaseResbufs(last->next);
        last->next = nullptr;
      }
      return Entity(std::move(chain));
    };
    ASSERT_TRUE(before.AddEntity(text(marked, false)));
    ASSERT_TRUE(after.AddEntity(text(markedAfter, true)));
    const Entity& earlier = before.entities().back();
    const Entity& later = after.entities().back();
    if (!ChainsEqualApartFromMarkers(earlier.chain(), later.chain())) differing.push_back(later.handle());
  }
  ASSERT_FALSE(differing.empty());
  const DrawingChanges changes = CompareDrawings(before, after);
  EXPECT_TRUE(changes.added.empty());
  EXPECT_TRUE(changes.removed.empty());
  std::vector<Handle> changed;
  for (const EntitySummary& entity : changes.changed) changed.push_back(entity.handle);
  EXPECT_EQ(changed, differing);
}

// Values with blanks, quotes and controls are quoted, each quote after a backslash.
TEST(DrawingChanges, ItemDataValuesQuotedAsInScripts) {
  Entity quoted(Chain(BuildResbufs(&kListMode, 0, "POINT", 5, "2A", 8, "A\"B", 1001, "QOR_DATA", 1000, "plain",
                                   1000, "", 1000, "two words", 1000, "\"quoted\" \"", 1000, "tab\there", -9)));
  EXPECT_EQ(DescribeEntity(SummarizeEntity(quoted)),
            "POINT 2A layer \"A\\\"B\" QOR_DATA plain \"\" \"two words\" \"\\\"quoted\\\" \\\"\" \"tab\there\"");
}

TEST(DrawingChanges, EntitiesWithoutItemDataOrLayer) {
  Entity bare(Chain(BuildResbufs(&kListMode, 0, "POINT", 5, "1F", -9)));
  EntitySummary summary = SummarizeEntity(bare);
  EXPECT_EQ(summary.layer, "0");
  EXPECT_TRUE(summary.itemData.empty());
  EXPECT_EQ(DescribeEntity(summary), "POINT 1F layer 0");
}

// The line a report makes of an entity in place, appended to what it has so far, is the entity's description; the
// entities found changed are the ones CompareDrawings summarizes, in the same order.
TEST(DrawingChanges, LinesMadeInPlaceAreTheDescriptionsOfTheSameEntities) {
  const Entity entities[] = {
      Labelled("B1"),
      Line("A1", "VZT", 0),
      Entity(Chain(BuildResbufs(&kListMode, 0, "POINT", 5, "2A", 8, "A\"B", 1001, "QOR_DATA", 1000, "two words",
                                1000, "", 1000, "tab\there", -9))),
      Entity(Chain(BuildResbufs(&kListMode, 0, "POINT", 5, "1F", -9))),
  };
  for (const Entity& entity : entities) {
    std::string line = "  + ";
    AppendDescription(line, entity);
    EXPECT_EQ(line, "  + " + DescribeEntity(SummarizeEntity(entity)));
  }

  Drawing before;
  ASSERT_TRUE(before.AddEntity(Line("A1", "VZT", 0)));
  ASSERT_TRUE(before.AddEntity(Line("A2", "VZT", 1)));
  Drawing after = before;
  ASSERT_TRUE(after.RemoveEntity(0xA1));
  ASSERT_TRUE(after.RemoveEntity(0xA2));
  ASSERT_TRUE(after.AddEntity(Line("A2", "VZT", 5)));
  ASSERT_TRUE(after.AddEntity(Labelled("B1")));
  const ChangedEntities found = FindChanges(before, after);
  const DrawingChanges summarized = CompareDrawings(before, after);
  auto handles = [](const std::vector<const Entity*>& list) {
    std::vector<Handle> out;
    for (const Entity* entity : list) out.push_back(entity->handle());
    return out;
  };
  EXPECT_EQ(handles(found.added), std::vector<Handle>{0xB1});
  EXPECT_EQ(handles(found.removed), std::vector<Handle>{0xA1});
  EXPECT_EQ(handles(found.changed), std::vector<Handle>{0xA2});
  ASSERT_EQ(summarized.added.size(), 1u);
  EXPECT_EQ(DescribeEntity(summarized.added[0]), DescribeEntity(SummarizeEntity(*found.added[0])));
}

// Marks.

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

// A block whose records' handles are missing, used twice or in use elsewhere is refused and changes nothing; one
// that replaces a block of its name may take the handles of the block it replaces, and its record handle, when in
// use, is given anew.
TEST(DrawingBlocks, HandlesOfANewBlockAreFreeOrTheReplacedBlocks) {
  const double at[3] = {0, 0, 0};
  auto block = [&](const char* name, const char* begin, const char* end, std::vector<const char*> lines,
                   Handle record = 0) {
    Block made(Chain(begin != nullptr ? BuildResbufs(&kListMode, 0, "BLOCK", 5, begin, 2, name, 10, at, -9)
                                      : BuildResbufs(&kListMode, 0, "BLOCK", 2, name, 10, at, -9)),
               Chain(BuildResbufs(&kListMode, 0, "ENDBLK", 5, end, -9)));
    for (const char* line : lines) made.entities.push_back(Line(line, "0", 1));
    made.record = record;
    return made;
  };
  struct Row {
    const char* name;
    Block block;
    bool added;
  };
  Drawing drawing;
  ASSERT_TRUE(drawing.AddEntity(Line("A1", "VZT", 0)));
  ASSERT_TRUE(drawing.AddBlock(block("B", "C1", "C2", {"C3", "C4"}, 0xC0)));
  Row rows[] = {
      {"a BLOCK record without a handle", block("N", nullptr, "D2", {}), false},
      {"a handle twice in the block", block("N", "D1", "D2", {"D3", "D1"}), false},
      {"a handle twice among the block's entities", block("N", "D1", "D2", {"D3", "D3"}), false},
      {"an entity's handle of the drawing", block("N", "D1", "D2", {"A1"}), false},
      {"a handle of another block", block("N", "D1", "C2", {}), false},
      {"fresh handles", block("N", "D1", "D2", {"D3"}, 0xD0), true},
      {"the handles of the block it replaces", block("b", "C2", "C1", {"C4", "C3"}, 0xC0), true},
      {"its record handle in use: given anew", block("M", "E1", "E2", {}, 0xA1), true},
  };
  for (Row& row : rows) {
    const std::size_t blocks = drawing.blocks().size();
    const Handle seed = drawing.handleSeed();
    EXPECT_EQ(drawing.AddBlock(std::move(row.block)), row.added) << row.name;
    if (!row.added) {
      EXPECT_EQ(drawing.blocks().size(), blocks) << row.name;
      EXPECT_EQ(drawing.handleSeed(), seed) << row.name;
    }
  }
  ASSERT_EQ(drawing.blocks().size(), 3u);  // B (replaced by b), N and M
  EXPECT_EQ(drawing.FindBlock("B")->name(), "b");
  EXPECT_EQ(drawing.FindBlock("N")->record, 0xD0u);
  EXPECT_EQ(drawing.FindBlock("B")->record, 0xC0u);
  EXPECT_NE(drawing.FindBlock("M")->record, 0xA1u);
  EXPECT_NE(drawing.FindBlock("M")->record, 0u);
  for (Handle handle : {0xA1, 0xC1, 0xC2, 0xC3, 0xC4, 0xD1, 0xD2, 0xD3, 0xE1, 0xE2}) {
    EXPECT_TRUE(drawing.HandleInUse(handle)) << FormatHandle(handle);
  }
}

// A block defined again keeps the block record of the block it replaces (pointers to the record stay good), unless
// the new block takes that handle for a record of its own or names a free record itself.
TEST(DrawingBlocks, ABlockDefinedAgainKeepsTheRecordOfTheBlockItReplaces) {
  const double at[3] = {0, 0, 0};
  auto block = [&](const char* name, const char* begin, const char* end, Handle record) {
    Block made(Chain(BuildResbufs(&kListMode, 0, "BLOCK", 5, begin, 2, name, 10, at, -9)),
               Chain(BuildResbufs(&kListMode, 0, "ENDBLK", 5, end, -9)));
    made.record = record;
    return made;
  };
  Drawing drawing;
  ASSERT_TRUE(drawing.AddBlock(block("X", "C1", "C2", 0xC0)));
  ASSERT_TRUE(drawing.AddBlock(block("x", "D1", "D2", 0)));
  EXPECT_EQ(drawing.FindBlock("X")->name(), "x");
  EXPECT_EQ(drawing.FindBlock("X")->record, 0xC0u) << "defined again without a record";
  ASSERT_TRUE(drawing.AddBlock(block("X", "C0", "D2", 0)));
  const Handle record = drawing.FindBlock("X")->record;
  EXPECT_NE(record, 0xC0u) << "its BLOCK record took the handle";
  EXPECT_NE(record, 0u);
  EXPECT_TRUE(drawing.HandleInUse(record));
  ASSERT_TRUE(drawing.AddBlock(block("X", "E1", "E2", 0xE0)));
  EXPECT_EQ(drawing.FindBlock("X")->record, 0xE0u) << "a free record of its own";
}

// The handles in use and the entities found by them: the later records of a complex entity and the records of a
// block are in use but name no entity; entities are found at their places after removals, once the list closes
// its gaps, and after a roll back.
TEST(DrawingIndex, EveryHandleInUseOnlyEntitiesFoundByTheirs) {
  Drawing drawing;
  const double at[3] = {0, 0, 0};
  ASSERT_TRUE(drawing.AddEntity(Line("A1", "VZT", 0)));
  ASSERT_TRUE(drawing.AddEntity(Entity(Chain(BuildResbufs(&kListMode, 0, "POLYLINE", 5, "B1", 8, "VZT", 66, 1, 0,
                                                          "VERTEX", 5, "B2", 8, "VZT", 10, at, 0, "SEQEND", 5, "B3",
                                                          8, "VZT", -9)))));
  ASSERT_TRUE(drawing.AddEntity(Line("A2", "VZT", 1)));
  Block block(Chain(BuildResbufs(&kListMode, 0, "BLOCK", 5, "C1", 2, "B", 10, at, -9)),
              Chain(BuildResbufs(&kListMode, 0, "ENDBLK", 5, "C2", -9)));
  block.entities.push_back(Line("C3", "VZT", 2));
  ASSERT_TRUE(drawing.AddBlock(std::move(block)));

  auto expectIndexed = [&](const char* when) {
    const std::vector<Entity>& entities = drawing.entities();
    for (const Entity& entity : entities) EXPECT_EQ(drawing.FindEntity(entity.handle()), &entity) << when;
    for (Handle handle : {Handle{0xB2}, Handle{0xB3}, Handle{0xC1}, Handle{0xC2}, Handle{0xC3}}) {
      EXPECT_TRUE(drawing.HandleInUse(handle)) << FormatHandle(handle) << " " << when;
      EXPECT_EQ(drawing.FindEntity(handle), nullptr) << FormatHandle(handle) << " " << when;
      EXPECT_FALSE(drawing.RemoveEntity(handle)) << FormatHandle(handle) << " " << when;
    }
    EXPECT_FALSE(drawing.AddEntity(Line("B3", "VZT", 3))) << "a record's handle is in use " << when;
  };
  expectIndexed("as added");
  drawing.Mark();
  ASSERT_TRUE(drawing.RemoveEntity(0xA1));
  EXPECT_EQ(drawing.FindEntity(0xA1), nullptr);
  EXPECT_FALSE(drawing.HandleInUse(0xA1));
  EXPECT_EQ(Handles(drawing), (std::vector<Handle>{0xB1, 0xA2}));
  expectIndexed("after a removal");
  ASSERT_TRUE(drawing.RemoveEntity(0xB1));
  EXPECT_FALSE(drawing.HandleInUse(0xB2)) << "the records' handles go with the entity";
  ASSERT_TRUE(drawing.AddEntity(Line("B2", "VZT", 4)));
  // entities() closes the gaps the removals left, which moves the entities: it is asked first, so that the
  // comparison does not hang on the order in which the compiler evaluates the two sides.
  const Entity* added = &drawing.entities().back();
  EXPECT_EQ(drawing.FindEntity(0xB2), added);
  drawing.RollBack();
  EXPECT_EQ(Handles(drawing), (std::vector<Handle>{0xA1, 0xB1, 0xA2}));
  expectIndexed("after the roll back");
}

}  // namespace
}  // namespace qor::host
