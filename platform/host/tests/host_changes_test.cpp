/*
 * Plays the part of modules against the host: picks are read entity by entity, entities and blocks
 * are written as resbuf chains, and the open batch is then kept or discarded. Calls through record
 * and the plain alt_ and DXF_ functions act on the same host, so tests mix them freely. The
 * drawing starts with line1, line2 and line3; an entity read from a transfer pick leaves it and a
 * written one joins at the end, so the order of handles tells what happened. A discard must bring
 * back the earlier order as well as the entities. The last test saves a drawing made this way and
 * audits the file.
 */
#include <string>
#include <utility>
#include <vector>

#include "host_fixture.h"
#include "support/ezdxf.h"
#include "support/temp_dir.h"

namespace qor::host {
namespace {

// BuildResbufs takes the mode by address. In this mode the argument list ends at -9, while mode 1,
// used in the audit test, frames the groups between 5020 and 5000.
const std::int32_t kListMode = 0;

// The route module's bracket: it reads two picked entities, writes one of them back, then keeps or discards.
struct BracketRow {
  // The close value goes to EndChanges as it stands: 1 keeps what the bracket did, -1 discards it.
  const char* name;
  int close;
  bool kept;
};

TEST_F(HostTest, BracketThatReadsTwoEntitiesAndWritesOne) {
  for (BracketRow row : {BracketRow{"committed", 1, true}, BracketRow{"discarded", -1, false}}) {
    SCOPED_TRACE(row.name);
    // Each row needs a fresh drawing, so the fixture is set up and torn down by hand inside the
    // loop. GoogleTest also calls both around the whole test, so they have to bear being run
    // repeatedly.
    SetUp();
    // The copy is taken before the pick is read, because reading takes the entity out of the
    // drawing and the comparison at the end needs its first state.
    const Chain originalLine2 = CopyChain(host->drawing().FindEntity(line2)->chain());
    // With 4 the entities read leave the drawing; the reference pick in the next test passes 3 and
    // its entity stays.
    Pick({line1, line2}, 4);
    ASSERT_EQ(record->BeginChanges(), kHostOk);
    // An argument of 1 starts the walk at the first picked entity and 0 goes on to the next; past
    // the last one the result is null.
    const resbuf_16* first = record->EntNext(1);
    const resbuf_16* second = record->EntNext(0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(record->EntNext(0), nullptr);
    EXPECT_EQ(DrawingHandles(), std::vector<Handle>{line3}) << "entities read leave the drawing";
    EXPECT_TRUE(host->ChangesPending());

    ASSERT_EQ(record->EntMake(second->next, 0), kHostOk);  // the caller writes its chain after the header node
    EXPECT_EQ(DrawingHandles(), (std::vector<Handle>{line3, line2})) << "written again, under its own handle";
    ASSERT_EQ(record->EndChanges(row.close), kHostOk);
    EXPECT_FALSE(host->ChangesPending());

    if (row.kept) {
      // line1 was read but not written back, so keeping the bracket removes it for good. line2
      // stands after line3 because writing appends.
      EXPECT_EQ(DrawingHandles(), (std::vector<Handle>{line3, line2}));
    } else {
      // The discard undoes both the reads and the write: line1 is back, and line2 returns to its
      // place between the others instead of staying at the end.
      EXPECT_EQ(DrawingHandles(), (std::vector<Handle>{line1, line2, line3}));
    }
    // Holds for both rows: line2 comes from the write when the bracket is kept and from the undo
    // when it is discarded, and neither way may alter its groups.
    EXPECT_TRUE(ChainsEqual(host->drawing().FindEntity(line2)->chain(), originalLine2.get()));
    EXPECT_FALSE(host->EndCommand()) << "nothing left to discard";
    TearDown();
  }
}

TEST_F(HostTest, ReferencePickIsReadInsideABracketWithoutLeavingTheDrawing) {
  Pick({line3}, 3);  // the route's source entities
  record->BeginChanges();
  EXPECT_EQ(HeaderHandle(record->EntNext(1)), line3);
  record->EndChanges(1);
  EXPECT_EQ(DrawingHandles(), (std::vector<Handle>{line1, line2, line3}));
}

TEST_F(HostTest, BracketedPickLeavesTheDrawingOnlyInsideABatch) {
  ASSERT_TRUE(host->SetPick({line1, line2}, PickUse::Bracketed));
  // A bracketed pick depends on whether a batch is open at the moment of reading. These two reads
  // come before the header call, so they take nothing out; the same pick walked again from 1 after
  // it does.
  alt_entnext(1);
  alt_entnext(0);
  EXPECT_EQ(DrawingHandles(), (std::vector<Handle>{line1, line2, line3})) << "read outside a batch";
  DXF_HEADER_BIN();
  for (const resbuf_16* chain = alt_entnext(1); chain != nullptr; chain = alt_entnext(0)) {
  }
  EXPECT_EQ(DrawingHandles(), std::vector<Handle>{line3});
  DXF_EOF_BIN(0);
  EXPECT_EQ(DrawingHandles(), (std::vector<Handle>{line1, line2, line3}));
}

// Pairs the two ends of one kind of batch, so that a single test body runs over text and binary
// batches alike. Only a code of 1 is expected to keep the changes.
struct BatchRow {
  const char* name;
  int (*open)();
  int (*close)(int);
  int code;
  bool kept;
};

TEST_F(HostTest, BatchesCommitWithOneAndDiscardOtherwise) {
  const BatchRow rows[] = {
      {"text batch kept", DXF_HEADER, DXF_EOF, 1, true},
      {"text batch discarded", DXF_HEADER, DXF_EOF, 0, false},
      {"binary batch kept", DXF_HEADER_BIN, DXF_EOF_BIN, 1, true},
      {"binary batch discarded after an error", DXF_HEADER_BIN, DXF_EOF_BIN, 0, false},
      {"binary batch discarded after the user declined", DXF_HEADER_BIN, DXF_EOF_BIN, -1, false},
  };
  for (const BatchRow& row : rows) {
    SCOPED_TRACE(row.name);
    SetUp();
    ASSERT_TRUE(host->SetPick({line1}, PickUse::Bracketed));
    EXPECT_EQ(row.open(), kHostOk);
    const resbuf_16* picked = alt_entnext(1);
    // The header node is skipped, and the copy still carries line1's own handle in group 5. That
    // handle is free while line1 is out of the drawing, so the entity gets it back when written.
    Chain changed = CopyChain(picked->next);
    Chain added = LineChain("DESC", 0, 0, 10, 10);
    EXPECT_EQ(alt_entmake_txt(added.get(), 0), kHostOk);
    EXPECT_EQ(alt_entmake_bin(changed.get(), 0), kHostOk);
    // Three lines less the one read, plus two written, make 4. The order is now line2, line3, the
    // DESC line, line1, which is why the kept case looks at places 2 and 3.
    EXPECT_EQ(host->drawing().entities().size(), 4u);
    EXPECT_EQ(row.close(row.code), kHostOk);
    if (row.kept) {
      ASSERT_EQ(host->drawing().entities().size(), 4u);
      EXPECT_EQ(host->drawing().entities()[2].layer(), "DESC");
      EXPECT_EQ(host->drawing().entities()[3].handle(), line1);
      EXPECT_TRUE(host->drawing().HasLayer("DESC")) << "a new layer joins the layer table";
    } else {
      EXPECT_EQ(DrawingHandles(), (std::vector<Handle>{line1, line2, line3}));
      // The layer came in only with the batch's new line, so the discard has to take it out of the
      // layer table together with the entity.
      EXPECT_FALSE(host->drawing().HasLayer("DESC"));
    }
    TearDown();
  }
}

TEST_F(HostTest, CloseWithoutOpenIsAcceptedAndADiscardGivesBackATransfer) {
  EXPECT_EQ(DXF_EOF_BIN(0), kHostOk);
  EXPECT_EQ(DXF_EOF(1), kHostOk);
  EXPECT_EQ(record->EndChanges(1), kHostOk);
  EXPECT_EQ(DrawingHandles(), (std::vector<Handle>{line1, line2, line3}));
  // The height-mark command reads the transferred pick, then the user cancels: a lone discard.
  Pick({line1, line2}, 4);
  // No batch is open here, yet the entities leave: a transfer pick does not wait for a header call
  // as a bracketed one does. The host must therefore remember what was taken, so that a close
  // without an open can return it.
  alt_entnext(1);
  alt_entnext(0);
  EXPECT_EQ(DrawingHandles(), std::vector<Handle>{line3});
  EXPECT_EQ(DXF_EOF_BIN(0), kHostOk);
  EXPECT_EQ(DrawingHandles(), (std::vector<Handle>{line1, line2, line3}));
}

TEST_F(HostTest, BinaryBatchInsideATextBatch) {
  // The line-description writer: a text batch, rewritten lines in it, untouched ones back in a binary batch.
  ASSERT_TRUE(host->SetPick({line1, line2}, PickUse::Bracketed));
  DXF_HEADER();
  const resbuf_16* first = alt_entnext(1);
  const resbuf_16* second = alt_entnext(0);
  Chain rewritten = LineChain("LIN", 0, 0, 0, 1000);
  alt_entmake_txt(rewritten.get(), 0);
  DXF_HEADER_BIN();
  // second was taken out under the outer text batch and is written back in the inner binary one.
  // Its handle must count as free across both for it to return as line2.
  alt_entmake_bin(second->next, 0);
  // Closing the inner batch settles nothing for the outer one; the changes stay pending until the
  // text batch is closed too.
  DXF_EOF_BIN(1);
  EXPECT_TRUE(host->ChangesPending()) << "the text batch is still open";
  DXF_EOF(1);
  EXPECT_FALSE(host->ChangesPending());
  std::vector<Handle> handles = DrawingHandles();
  ASSERT_EQ(handles.size(), 3u);
  // line3 never left, the rewritten line was added next and line2 came back last, so the handles
  // follow the order of writing and not the order of the pick.
  EXPECT_EQ(handles[0], line3);
  EXPECT_EQ(host->drawing().entities()[1].layer(), "LIN");
  EXPECT_EQ(handles[2], line2);
  // The first line was read and replaced by a new one, so its handle leads nowhere. Its chain is
  // still read here after both batches have closed, so a chain handed out by alt_entnext has to
  // outlive them.
  EXPECT_EQ(host->drawing().FindEntity(HeaderHandle(first)), nullptr);
}

TEST_F(HostTest, CutWritesItsProfileThenPutsTheRestBack) {
  // The profile cut: a transfer pick read with no batch open; the rewritten item and the profile go in a text
  // batch, the other picked entities back in a binary batch; the marking entity is consumed.
  Pick({line1, line2, line3}, 4);
  // The pointers are gathered over the whole walk and used in later batches, so a further
  // alt_entnext may not free or reuse the chains given before.
  std::vector<const resbuf_16*> picked;
  for (const resbuf_16* chain = alt_entnext(1); chain != nullptr; chain = alt_entnext(0)) picked.push_back(chain);
  EXPECT_TRUE(DrawingHandles().empty());
  DXF_HEADER();
  const double p0[3] = {0, 0, 0};
  // Groups 10 and 15 hold the same point, so this placement moves nothing by itself; the record is
  // accepted without adding an entity.
  Chain toProfile(BuildResbufs(&kListMode, 0, "TRANSFORM", 1, "WCS", 2, "UCS_2D", 10, p0, 15, p0, -9));
  alt_entmake_txt(toProfile.get(), 0);
  Chain item = CopyChain(picked[1]->next);
  alt_entmake_txt(item.get(), 0);
  Chain profile = LineChain("PROFILE", 0, -100, 100, -100);
  alt_entmake_txt(profile.get(), 0);
  DXF_EOF(1);
  DXF_HEADER_BIN();
  alt_entmake_bin(picked[2]->next, 0);
  DXF_EOF_BIN(1);
  // A batch with nothing in it must open and close without disturbing what the two before it
  // wrote.
  DXF_HEADER();
  DXF_EOF(1);
  std::vector<Handle> handles = DrawingHandles();
  ASSERT_EQ(handles.size(), 3u) << "the TRANSFORM record is not an entity";
  // Three entities were taken and three written: line2, the profile, line3. line1 was not written
  // back, so it is gone, though it was read before any batch was open.
  EXPECT_EQ(handles[0], line2);
  EXPECT_EQ(host->drawing().entities()[1].layer(), "PROFILE");
  EXPECT_EQ(handles[2], line3);
  // False shows that the kept batches also settled the reads made before them; otherwise the
  // command's end would bring line1 back.
  EXPECT_FALSE(host->EndCommand());
}

// A TRANSFORM record places the entities after it: a point p of the first system lies at q in the second.
TEST_F(HostTest, ATransformRecordPlacesWhatFollowsUntilTheWorldMarker) {
  // Taking p to q is a shift of q - p = (100, 50). The line from (1, 2) to (3, 4) should therefore
  // land on (101, 52) and (103, 54).
  const double p[3] = {5, 7, 0}, q[3] = {105, 57, 0}, origin[3] = {0, 0, 0}, axis[3] = {10, 0, 0};
  Chain toProfile(BuildResbufs(&kListMode, 0, "TRANSFORM", 1, "WCS", 2, "UCS_2D", 10, p, 15, p, -9));
  // The system's name is in lower case here and in upper case above, and both must be understood.
  Chain moving(BuildResbufs(&kListMode, 0, "TRANSFORM", 1, "WCS", 2, "ucs_2d", 10, p, 15, q, -9));
  Chain toWorld(BuildResbufs(&kListMode, 0, "TRANSFORM", 1, "WCS", 2, "WCS", -9));
  Chain ellipse(BuildResbufs(&kListMode, 0, "ELLIPSE", 8, "0", 10, origin, 11, axis, 40, 0.5, 1001, "QOR_DATA", 1010,
                             axis, 1011, axis, -9));
  Chain line = LineChain("0", 1, 2, 3, 4);
  // Reads the first group of that code in the entity written last, so it has to be called before
  // anything else is added. std::to_string gives six decimals, hence the form of the expected
  // texts.
  auto lastPoint = [&](int code) {
    const resbuf_16* node = FindInRecord(host->drawing().entities().back().chain(), code);
    return std::to_string(node->value.point[0]) + " " + std::to_string(node->value.point[1]);
  };
  DXF_HEADER();
  ASSERT_EQ(alt_entmake_txt(toProfile.get(), 0), kHostOk);
  alt_entmake_txt(line.get(), 0);
  EXPECT_EQ(lastPoint(10), "1.000000 2.000000") << "the cut's marker: the point lies where it lay";
  alt_entmake_txt(moving.get(), 0);
  alt_entmake_txt(line.get(), 0);
  EXPECT_EQ(lastPoint(10), "101.000000 52.000000");
  EXPECT_EQ(lastPoint(11), "103.000000 54.000000");
  // One entity shows which points a placement touches. The centre goes from the origin to (100,
  // 50) and the 1011 point from (10, 0) to (110, 50), while group 11, a position in the line
  // above, is a direction in an ellipse and keeps its value.
  alt_entmake_txt(ellipse.get(), 0);
  EXPECT_EQ(lastPoint(10), "100.000000 50.000000");
  EXPECT_EQ(lastPoint(11), "10.000000 0.000000") << "the major axis is a direction";
  EXPECT_EQ(lastPoint(1010), "10.000000 0.000000") << "a plain extended-data point stays";
  EXPECT_EQ(lastPoint(1011), "110.000000 50.000000") << "a world-space position moves";
  // A block's own entities are never moved.
  alt_blkmake(0, "MARK", 1, 0.0, 0.0, 0.0);
  // The shift is still in force at this point, so an x of 1.0 in the block shows that the
  // definition ignores it. Otherwise the block's contents would be moved once here and its inserts
  // again.
  alt_blkmake(1, line.get());
  alt_blkmake(2, "MARK");
  EXPECT_EQ(FindInRecord(host->drawing().FindBlock("MARK")->entities[0].chain(), 10)->value.point[0], 1.0);
  alt_entmake_txt(toWorld.get(), 0);
  alt_entmake_txt(line.get(), 0);
  EXPECT_EQ(lastPoint(10), "1.000000 2.000000") << "back in the world system";
  // The shift is set again just before the close, so the next line, written with no batch open,
  // proves that the close dropped it.
  alt_entmake_txt(moving.get(), 0);
  DXF_EOF(1);
  alt_entmake_txt(line.get(), 0);
  EXPECT_EQ(lastPoint(10), "1.000000 2.000000") << "the placement ends with the batch";

  // The line after the unknown system is valid by itself, but its place cannot be worked out, so
  // the whole chain is refused and the entity count stays the same.
  Chain unknown(BuildResbufs(&kListMode, 0, "TRANSFORM", 1, "WCS", 2, "OCS", 0, "LINE", 10, p, 11, q, -9));
  const std::size_t count = host->drawing().entities().size();
  EXPECT_EQ(alt_entmake_txt(unknown.get(), 0), kHostError) << "a system this host does not know";
  EXPECT_EQ(host->drawing().entities().size(), count);
}

TEST_F(HostTest, EndCommandDiscardsWhatWasLeftOpen) {
  Pick({line1}, 4);
  record->BeginChanges();
  alt_entnext(1);
  Chain added = LineChain("0", 0, 0, 1, 1);
  record->EntMake(added.get(), 0);
  // True reports that there was something to discard: line1 had been taken out and a new line
  // written, and both are undone.
  EXPECT_TRUE(host->EndCommand());
  EXPECT_EQ(DrawingHandles(), (std::vector<Handle>{line1, line2, line3}));
  EXPECT_EQ(alt_entnext(1), nullptr) << "the pick ends with the command";
}

TEST_F(HostTest, WrittenEntitiesGetAFreeHandleAndALayer) {
  host->drawing().SetCurrentLayer("CURRENT");
  Chain plain = LineChain("X", 0, 0, 1, 1);
  Chain noLayer(
      BuildResbufs(&kListMode, 0, "LINE", 100, "AcDbEntity", 100, "AcDbLine", 10, (const double*)nullptr, -9));
  EXPECT_EQ(noLayer, nullptr) << "a null point cannot be built";
  const double a[3] = {0, 0, 0};
  noLayer.reset(BuildResbufs(&kListMode, 0, "LINE", 100, "AcDbEntity", 100, "AcDbLine", 10, a, 11, a, -9));
  // line1 is still in the drawing, so the handle in this copy is in use and the host has to give
  // the new entity another one.
  Chain taken = CopyChain(host->drawing().FindEntity(line1)->chain());
  Chain freeHandle(BuildResbufs(&kListMode, 0, "LINE", 5, "ABCDE", 8, "X", 10, a, 11, a, -9));
  for (const Chain* chain : {&plain, &noLayer, &taken, &freeHandle}) {
    ASSERT_EQ(alt_entmake_txt(chain->get(), 0), kHostOk);
  }
  const std::vector<Entity>& entities = host->drawing().entities();
  // The three fixture lines come first, so places 3 to 6 hold the four written chains in the order
  // of the loop.
  ASSERT_EQ(entities.size(), 7u);
  EXPECT_NE(entities[3].handle(), 0u);
  EXPECT_EQ(entities[4].layer(), "CURRENT");
  const resbuf_16* layer = FindInRecord(entities[4].chain(), 8);
  // The chain had AcDbEntity directly followed by AcDbLine. The added layer must stand between
  // them, so the node after it is again a marker with code 100.
  EXPECT_EQ(layer->next->code, 100) << "the layer follows the AcDbEntity marker";
  EXPECT_NE(entities[5].handle(), line1) << "a handle in use is not taken twice";
  EXPECT_EQ(entities[6].handle(), 0xABCDEu) << "a free handle is kept";
  EXPECT_NE(entities[3].handle(), 0xABCDEu);
}

TEST_F(HostTest, ComplexEntityInOneChainOrRecordByRecord) {
  const double a[3] = {0, 0, 0}, b[3] = {100, 0, 0};
  Chain polyline(BuildResbufs(&kListMode, 0, "POLYLINE", 100, "AcDbEntity", 8, "L", 100, "AcDb2dPolyline", 66, 1, 10, a,
                              70, 0, 1001, "QOR_DATA", 1000, "ELI0000-0001", -9));
  Chain vertex1(BuildResbufs(&kListMode, 0, "VERTEX", 8, "L", 10, a, -9));
  Chain vertex2(BuildResbufs(&kListMode, 0, "VERTEX", 8, "L", 10, b, -9));
  Chain seqend(BuildResbufs(&kListMode, 0, "SEQEND", 8, "L", -9));
  DXF_HEADER();
  // Four writes must grow one entity, not four. The polyline stays open after its own record,
  // takes each vertex, and is closed by the SEQEND.
  for (const Chain* record : {&polyline, &vertex1, &vertex2, &seqend}) {
    EXPECT_EQ(alt_entmake_txt(record->get(), 0), kHostOk);
  }
  DXF_EOF(1);
  ASSERT_EQ(host->drawing().entities().size(), 4u);
  const Entity& written = host->drawing().entities().back();
  // The polyline, both vertices and the SEQEND each hold a handle of their own, although none of
  // the written chains brought one.
  EXPECT_EQ(written.RecordHandles().size(), 4u);
  std::vector<std::string> types;
  for (const resbuf_16* r : Records(written.chain())) types.emplace_back(RecordType(r));
  EXPECT_EQ(types, (std::vector<std::string>{"POLYLINE", "VERTEX", "VERTEX", "SEQEND"}));

  // The same entity in one chain; one left without SEQEND gets it at the commit.
  Chain whole = CopyChain(written.chain());
  DXF_HEADER_BIN();
  EXPECT_EQ(alt_entmake_bin(whole.get(), 0), kHostOk);
  // The whole entity before it ended with its own SEQEND, so this polyline starts a new one. It
  // gets a single vertex and no end, which leaves the closing to the commit.
  EXPECT_EQ(alt_entmake_bin(polyline.get(), 0), kHostOk);
  EXPECT_EQ(alt_entmake_bin(vertex1.get(), 0), kHostOk);
  DXF_EOF_BIN(1);
  ASSERT_EQ(host->drawing().entities().size(), 6u);
  std::vector<Handle> first = host->drawing().entities()[4].RecordHandles();
  EXPECT_EQ(first.size(), 4u);
  std::vector<std::string> unfinished;
  for (const resbuf_16* r : Records(host->drawing().entities()[5].chain())) unfinished.emplace_back(RecordType(r));
  EXPECT_EQ(unfinished, (std::vector<std::string>{"POLYLINE", "VERTEX", "SEQEND"}));
}

TEST_F(HostTest, ChainsThatBreakTheRulesAreRefusedWhole) {
  const double a[3] = {0, 0, 0};
  struct Row {
    const char* name;
    Chain chain;
  };
  // In the second row a valid LINE stands before the bad INSERT. The unchanged handles show that a
  // chain is checked as a whole before any of its records enters the drawing.
  Row rows[] = {
      {"a vertex without its polyline", Chain(BuildResbufs(&kListMode, 0, "VERTEX", 10, a, -9))},
      {"an insert of an undefined block",
       Chain(BuildResbufs(&kListMode, 0, "LINE", 10, a, 11, a, 0, "INSERT", 2, "NO_SUCH", 10, a, -9))},
      {"no record at all", Chain(BuildResbufs(&kListMode, 8, "A", 10, a, -9))},
  };
  for (Row& row : rows) {
    EXPECT_EQ(record->EntMake(row.chain.get(), 0), kHostError) << row.name;
    EXPECT_EQ(DrawingHandles(), (std::vector<Handle>{line1, line2, line3})) << row.name;
  }
  EXPECT_EQ(record->EntMake(nullptr, 0), kHostError);
}

// Block definitions and the walk of the block table.
TEST_F(HostTest, AnonymousBlocksGetUniqueNamesAndTheirInsertsFollow) {
  const double origin[3] = {0, 0, 0};
  // The size becomes the line's end point, which later tells which definition a block holds,
  // whatever name it was given.
  auto define = [&](const char* name, double size) {
    EXPECT_EQ(alt_blkmake(0, name, 1, 0.0, 0.0, 0.0), kHostOk);
    Chain line = LineChain("0", 0, 0, size, size);
    EXPECT_EQ(alt_blkmake(1, line.get()), kHostOk);
    EXPECT_EQ(alt_blkmake(2, name), kHostOk);
  };
  // Returns the block name as stored in the entity just written, which differs from the name
  // passed in when the definition was renamed.
  auto insert = [&](const char* name) {
    Chain chain(BuildResbufs(&kListMode, 0, "INSERT", 100, "AcDbEntity", 8, "0", 100, "AcDbBlockReference", 2, name, 10,
                             origin, -9));
    EXPECT_EQ(alt_entmake_txt(chain.get(), 0), kHostOk);
    return std::string(TextOf(FindInRecord(host->drawing().entities().back().chain(), 2)));
  };
  DXF_HEADER();
  define("*UZBJ1", 1);
  EXPECT_EQ(insert("*UZBJ1"), "*UZBJ1") << "a free anonymous name is kept";
  DXF_EOF(1);

  DXF_HEADER();
  // The name is taken by the block of the first batch, so this definition becomes *U1. An insert
  // that still says *UZBJ1 must point to it, and after the next definition to *U2: the latest one
  // counts.
  define("*UZBJ1", 2);  // the next run of the module counts from 1 again
  EXPECT_EQ(insert("*UZBJ1"), "*U1");
  define("*UZBJ1", 3);
  EXPECT_EQ(insert("*UZBJ1"), "*U2");
  DXF_EOF(1);
  // The renaming lasts only as long as the batch, so the same name leads back to the block that
  // really bears it.
  EXPECT_EQ(insert("*UZBJ1"), "*UZBJ1") << "after the batch the name means the original block again";

  ASSERT_EQ(host->drawing().blocks().size(), 3u);
  const Block* renamed = host->drawing().FindBlock("*U2");
  ASSERT_NE(renamed, nullptr);
  // Size 3 belongs to the third definition, so *U2 holds that block's contents and not those of
  // *U1.
  EXPECT_EQ(FindInRecord(renamed->entities[0].chain(), 11)->value.point[0], 3.0);
}

// The names the anonymous definitions take, and that a discarded batch gives back: an anonymous block made where
// one of its name exists takes the first free "*U" name, counting from 1 whatever was made before.
TEST_F(HostTest, AnonymousNamesFreedByADiscardedBatchAreTakenAgain) {
  // The base point's x numbers the definitions, so a look-up by name shows which of them took it.
  // No entities are needed between the begin and the end.
  auto define = [&](const char* name, double base) {
    EXPECT_EQ(record->BlkMake(0, name, 1, base, 0.0, 0.0), kHostOk);
    EXPECT_EQ(record->BlkMake(2, name), kHostOk);
  };
  // -1 stands for a name without a block; no definition in this test uses it as its base.
  auto baseOf = [&](const char* name) {
    const Block* block = host->drawing().FindBlock(name);
    return block != nullptr ? block->base().x : -1.0;
  };
  DXF_HEADER();
  define("*X", 1);  // free: kept as it is
  define("*X", 2);  // *U1
  define("*X", 3);  // *U2
  DXF_EOF(1);
  DXF_HEADER_BIN();
  define("*X", 4);  // *U3, discarded with the batch
  EXPECT_EQ(baseOf("*U3"), 4.0);
  DXF_EOF_BIN(-1);
  EXPECT_EQ(baseOf("*U3"), -1.0);
  DXF_HEADER();
  // The discard freed *U3, so definition 5 takes it and 6 takes *U4. A counter that only went up
  // would give *U4 and *U5 instead.
  define("*X", 5);  // *U3 again
  define("*X", 6);  // *U4
  DXF_EOF(1);
  struct Row {
    const char* name;
    double base;
  };
  const Row kRows[] = {{"*X", 1}, {"*U1", 2}, {"*u2", 3}, {"*U3", 5}, {"*u4", 6}, {"*U5", -1}};
  for (const Row& row : kRows) EXPECT_EQ(baseOf(row.name), row.base) << row.name;
}

// Blocks are found by name whatever its case, also after a definition made again has moved its block to the end of
// the table.
TEST_F(HostTest, BlocksAreFoundByNameAfterOneIsMadeAgain) {
  // "a" differs from "A" only in case, so it replaces that block: the old one goes, the new one
  // joins at the end under the new spelling, and three blocks remain.
  for (const auto& [name, base] : std::vector<std::pair<const char*, double>>{{"A", 1}, {"B", 2}, {"C", 3}, {"a", 4}}) {
    ASSERT_EQ(record->BlkMake(0, name, 1, base, 0.0, 0.0), kHostOk);
    ASSERT_EQ(record->BlkMake(2, name), kHostOk);
  }
  std::vector<std::string> names;
  for (const Block& block : host->drawing().blocks()) names.emplace_back(block.name());
  EXPECT_EQ(names, (std::vector<std::string>{"B", "C", "a"}));
  struct Row {
    const char* name;
    double base;
  };
  // B and C moved up one place when the first block went, B from 1 to 0 and C from 2 to 1. A
  // look-up that kept the old places would return the wrong block.
  const Row kRows[] = {{"A", 4}, {"a", 4}, {"b", 2}, {"C", 3}, {"D", -1}, {"", -1}};
  for (const Row& row : kRows) {
    const Block* block = host->drawing().FindBlock(row.name);
    EXPECT_EQ(block != nullptr ? block->base().x : -1.0, row.base) << row.name;
  }
}

TEST_F(HostTest, BlockDefinitionProtocol) {
  Chain line = LineChain("0", 0, 0, 1, 1);
  EXPECT_EQ(record->BlkMake(1, line.get()), kHostError) << "an entity without a definition begun";
  EXPECT_EQ(record->BlkMake(2, "NONE"), kHostError);
  EXPECT_EQ(record->BlkMake(0, "KLAPKA", 1, 10.0, 20.0, 0.0), kHostOk);
  EXPECT_EQ(record->BlkMake(1, line.get()), kHostOk);
  // The refused end leaves the definition open; the next call ends it under the right name,
  // written in another case.
  EXPECT_EQ(record->BlkMake(2, "OTHER"), kHostError) << "the end names another block";
  EXPECT_EQ(record->BlkMake(2, "klapka"), kHostOk);
  EXPECT_EQ(record->BlkMake(7), kHostError);
  const Block* block = host->drawing().FindBlock("KLAPKA");
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->base().x, 10.0);
  EXPECT_EQ(block->base().y, 20.0);
  // A named block made again replaces the definition.
  record->BlkMake(0, "KLAPKA", 1, 0.0, 0.0, 0.0);
  record->BlkMake(2, "KLAPKA");
  ASSERT_EQ(host->drawing().blocks().size(), 1u);
  EXPECT_TRUE(host->drawing().blocks()[0].entities.empty());
}

TEST_F(HostTest, BlockTableWalkGivesEachRecordWithAHeaderNode) {
  EXPECT_EQ(record->BlkNext(1), nullptr) << "no blocks";
  // A holds two lines and B none, so the walk shows a block with contents, an empty one and the
  // step from one to the next.
  record->BlkMake(0, "A", 1, 0.0, 0.0, 0.0);
  Chain first = LineChain("0", 0, 0, 1, 1);
  Chain second = LineChain("0", 0, 0, 2, 2);
  record->BlkMake(1, first.get());
  record->BlkMake(1, second.get());
  record->BlkMake(2, "A");
  record->BlkMake(0, "B", 1, 5.0, 5.0, 0.0);
  record->BlkMake(2, "B");
  std::vector<std::string> walk;
  // The walk gives one record at a time, behind a header node of code -1, so the record proper
  // starts at chain->next.
  for (const resbuf_16* chain = alt_blknext(1); chain != nullptr; chain = alt_blknext(0)) {
    ASSERT_EQ(chain->code, -1);
    std::string entry(RecordType(chain->next));
    if (entry == "BLOCK") entry += " " + std::string(TextOf(FindInRecord(chain->next, 2)));
    walk.push_back(entry);
  }
  EXPECT_EQ(walk, (std::vector<std::string>{"BLOCK A", "LINE", "LINE", "ENDBLK", "BLOCK B", "ENDBLK"}));
  EXPECT_EQ(alt_blknext(0), nullptr) << "no new walk without 1";
  // Starting again with 1 leads back to block A, whose base is 0; B's would give 5.
  const resbuf_16* base = FindInRecord(record->BlkNext(1)->next, 10);
  EXPECT_EQ(base->value.point[0], 0.0);
}

TEST_F(HostTest, BlocksMadeInADiscardedBatchAreGone) {
  DXF_HEADER_BIN();
  record->BlkMake(0, "TEMP", 1, 0.0, 0.0, 0.0);
  record->BlkMake(2, "TEMP");
  // A block can be found as soon as its definition ends, before the batch is kept, so inserts in
  // the same batch can refer to it.
  EXPECT_NE(host->drawing().FindBlock("TEMP"), nullptr);
  DXF_EOF_BIN(-1);
  EXPECT_EQ(host->drawing().FindBlock("TEMP"), nullptr);
}

}  // namespace
}  // namespace qor::host

namespace qor::host {
namespace {

// What modules write through the host — blocks, references with data, complex entities, chains without markers —
// makes a drawing file that passes the audit.
TEST_F(HostTest, DrawingWrittenByModulesPassesTheAudit) {
  const std::int32_t entityMode = 1;
  const double origin[3] = {0, 0, 0}, p1[3] = {100, 0, 0}, p2[3] = {100, 100, 0};
  DXF_HEADER();
  // The anonymous name comes twice on purpose: the second definition has to be renamed and its
  // insert has to follow, or the file would hold two blocks of one name.
  for (const char* name : {"*UMC101020000", "*UMC101020000", "KLAPKA"}) {
    EXPECT_EQ(alt_blkmake(0, name, 1, 0.0, 0.0, 0.0), kHostOk);
    Chain line = LineChain("0", 0, 0, 10, 10);
    EXPECT_EQ(alt_blkmake(1, line.get()), kHostOk);
    EXPECT_EQ(alt_blkmake(2, name), kHostOk);
    Chain insert(BuildResbufs(&entityMode, 5020, "INSERT", 100, "AcDbEntity", 8, "VZT", 100, "AcDbBlockReference", 2,
                              name, 10, p1, 41, 1.0, 42, 1.0, 43, 1.0, 50, 0.0, 1001, "QOR_INSPT", 1070, 0, 1010,
                              origin, 1010, p1, 1001, "QOR_DATA", 1000, "VPH0000-0006", 5000));
    EXPECT_EQ(alt_entmake_txt(insert.get(), 0), kHostOk);
  }
  Chain polyline(BuildResbufs(&entityMode, 5020, "POLYLINE", 100, "AcDbEntity", 8, "LIN", 6, "BYLAYER", 62, 256, 100,
                              "AcDb2dPolyline", 66, 1, 10, origin, 70, 0, 5000));
  Chain vertex(BuildResbufs(&entityMode, 5020, "VERTEX", 100, "AcDbEntity", 8, "LIN", 100, "AcDbVertex", 100,
                            "AcDb2dVertex", 10, p2, 5000));
  Chain seqend(BuildResbufs(&entityMode, 5020, "SEQEND", 100, "AcDbEntity", 8, "LIN", 5000));
  // The vertex chain carries no handle, so writing it twice makes two vertices, each given its
  // own.
  for (const Chain* chain : {&polyline, &vertex, &vertex, &seqend})
    EXPECT_EQ(alt_entmake_txt(chain->get(), 0), kHostOk);
  // This text brings no subclass markers, so the host has to supply them, and it ends in a byte
  // outside ASCII, which the saved file must hold in a form the audit can read.
  Chain text(BuildResbufs(&entityMode, 5020, "TEXT", 8, "POPIS", 7, "QOR", 10, p2, 40, 2.5, 1, "Potrub\xED", 5000));
  EXPECT_EQ(alt_entmake_bin(text.get(), 0), kHostOk);
  EXPECT_EQ(DXF_EOF(1), kHostOk);

  qor::test::TempDir dir;
  std::string path = dir / "written.dxf";
  std::string error;
  ASSERT_TRUE(host->SaveDrawing(path, &error)) << error;
  qor::test::ExpectCleanAudit(path);
}

}  // namespace
}  // namespace qor::host
