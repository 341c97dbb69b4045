// The evaluation file ("itab"): the golden file of a small evaluation, written and read back; every cut and some
// damaged files refused without touching the evaluation; older record versions; the graphic data of cells;
// atomic writes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "itab_golden.h"
#include "win/atomic_file.h"

namespace {

using namespace qor::evaluate::test;
using qor::win::atomic_file::ScopedFault;
using qor::win::atomic_file::Step;

// A file's bytes as hexadecimal text, for readable failures.
std::string Hex(const std::string& bytes) {
  std::string text;
  char piece[4];
  // The loop variable is unsigned so that bytes from 0x80 up print as two digits: 0x8A gives "8A
  // ", while a negative char would widen to FFFFFF8A. Two digits, a space and the closing zero
  // fill the four chars of piece exactly.
  for (unsigned char ch : bytes) {
    std::snprintf(piece, sizeof piece, "%02X ", ch);
    text += piece;
  }
  return text;
}

// The evaluation and its bytes are described twice, once as objects and once field by field, so
// neither is derived from the other. A change to the file's layout or to the sample evaluation has
// to be made in both.
TEST(ItabFile, WriterGivesTheGoldenFile) {
  const auto evaluate = MakeGoldenEvaluation();
  EXPECT_EQ(Hex(SaveBytes(*evaluate)), Hex(GoldenItab()));
}

TEST(ItabFile, GoldenFileReadsBackIntoAnEqualEvaluation) {
  // Built with "X" although the file says "V", so the profession code checked below can only have
  // come from the file.
  auto loaded = NewEvaluation(T::evalBuildingServices, "X");
  ASSERT_TRUE(LoadBytes(*loaded, GoldenItab()));
  // Saving the loaded evaluation again compares every stored field at once; the single checks
  // after it also catch a field that reader and writer would both put in the wrong place.
  EXPECT_EQ(Hex(SaveBytes(*loaded)), Hex(GoldenItab())) << "written again, the same bytes";

  EXPECT_EQ(loaded->m_professionCode, "V");
  EXPECT_EQ(loaded->m_pageHeader, "Kopf \x8A");
  EXPECT_TRUE(loaded->m_mergeDirectItems);
  ASSERT_EQ(loaded->GetTableCount(), 1);
  const CQvDatTable& table = *loaded->GetTable(0);
  EXPECT_EQ(table.m_tableKind, 20);
  ASSERT_EQ(table.GetColumnCount(), 2);
  EXPECT_EQ(table.GetColumn(1)->GetSubColumn(0)->m_title, "Part");
  ASSERT_EQ(table.GetItemCount(), 1);
  const CQvDatTableItem& item = *table.GetItem(0);
  EXPECT_DOUBLE_EQ(item.GetCellFromID(1)->GetCellReal(), 12.5);
  EXPECT_EQ(item.GetSubItem(0)->GetCellFromID(1)->GetCellInt(), 7);
  ASSERT_EQ(table.GetChartCount(), 1);
  EXPECT_DOUBLE_EQ(table.GetChart(0)->m_val3, 3.0);
}

TEST(ItabFile, GraphicDataLosesEntityNamesAndHandlesAndKeepsNegativeLineWeights) {
  auto loaded = NewEvaluation(T::evalBuildingServices, "V");
  ASSERT_TRUE(LoadBytes(*loaded, GoldenItab()));
  const CQvDatTableCell& cell = *loaded->GetTable(0)->GetItem(0)->GetCellFromID(2);
  // The cell was given two chains. The writer dropped the one holding code 6000 as a whole,
  // including its valid TEXT node, so one is left.
  ASSERT_EQ(cell.GetRbCount(), 1) << "the chain with a code without a kind is left out";
  std::vector<int> codes;
  for (const resbuf_16* node = cell.GetRb(0); node != nullptr; node = node->next) {
    codes.push_back(node->code);
    // The file keeps a line weight in one byte, 0xFD for -3. The reader has to extend its sign;
    // taken as unsigned it would come back as 253.
    if (node->code == 370) {
      EXPECT_EQ(node->value.int16, -3);
    }
    if (node->code == 310) {
      ASSERT_EQ(node->value.binary.length, 2);
      EXPECT_EQ(node->value.binary.bytes[1], 0xCD);
    }
    if (node->code == 0) {
      EXPECT_STREQ(node->value.text, "LINE");
    }
    if (node->code == 90) {
      EXPECT_EQ(node->value.int32, 70000);
    }
  }
  // Codes -1 and 5, the entity name and the handle, were in the chain when it was saved and are
  // gone. The other seven keep their order.
  EXPECT_EQ(codes, (std::vector<int>{0, 10, 62, 370, 40, 90, 310}));
  EXPECT_DOUBLE_EQ(cell.GetRbScale(), 0.5);
}

TEST(ItabFile, EveryCutOfTheGoldenFileIsRefusedAndChangesNothing) {
  const std::string golden = GoldenItab();
  // Runs from the empty file to the golden file less its last byte. The golden file is in the
  // newest versions, so no trailing field is optional and each shorter length must fail, even one
  // that lacks only the final flag.
  for (size_t length = 0; length < golden.size(); ++length) {
    // Type, profession, name and table all differ from the golden file's, so a load that assigned
    // anything before failing would show in the saved bytes.
    auto evaluate = NewEvaluation(T::evalRooms, "A");
    evaluate->m_name = "before";
    evaluate->AddTable(std::make_unique<CQvDatTable>("Kept"));
    const std::string before = SaveBytes(*evaluate);
    EXPECT_FALSE(LoadBytes(*evaluate, golden.substr(0, length))) << "cut at " << length;
    EXPECT_EQ(SaveBytes(*evaluate), before) << "cut at " << length;
    EXPECT_EQ(evaluate->m_type, T::evalRooms);
  }
}

// The golden file with one 32-bit field replaced.
std::string Patched(size_t offset, std::int32_t value) {
  // The bytes go in lowest first, as the file stores numbers: 0x7FFFFFFF becomes FF FF FF 7F. The
  // value is made unsigned before the shift so that negative ones such as -5 give their plain bit
  // pattern. All four bytes from the offset must lie within the golden file, since the index is
  // not checked.
  std::string bytes = GoldenItab();
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
  return bytes;
}

// The name becomes the end of the test's name, so it has to be unique and made of letters, digits
// or underscores.
struct DamageCase {
  const char* name;
  size_t offset;
  std::int32_t value;
};

class ItabDamage : public ::testing::TestWithParam<DamageCase> {};

// The "Newer" cases hold the current version plus one: 4 for the evaluation, 15 for the table, 9
// for the column. When a record gets a new version, its case must move up too, or it would patch
// in a version the reader accepts. ColumnIdTwice gives the first column the 2 that the second one
// already has.
TEST_P(ItabDamage, IsRefusedAndChangesNothing) {
  auto evaluate = NewEvaluation(T::evalBuildingServices, "V");
  const std::string before = SaveBytes(*evaluate);
  EXPECT_FALSE(LoadBytes(*evaluate, Patched(GetParam().offset, GetParam().value)));
  EXPECT_EQ(SaveBytes(*evaluate), before);
}

// Offsets in the golden file: 0 the first magic number, 8 the evaluation's version, 12 the table count, 16 the
// table's version, 20 the length of the table's name, 50 the first column's version (after the name "Ducts",
// the path "C:\T\a.ttab" and the column count), 54 its ID.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItabDamage,
    ::testing::Values(DamageCase{"NotAnEvaluation", 0, 1}, DamageCase{"NewerEvaluationVersion", 8, 4},
                      DamageCase{"NegativeVersion", 8, -1}, DamageCase{"HugeTableCount", 12, 0x7FFFFFFF},
                      DamageCase{"NegativeTableCount", 12, -5}, DamageCase{"NewerTableVersion", 16, 15},
                      DamageCase{"TextLongerThanTheFile", 20, 1 << 30}, DamageCase{"NegativeTextLength", 20, -2},
                      DamageCase{"NewerColumnVersion", 50, 9}, DamageCase{"ColumnIdZero", 54, 0},
                      DamageCase{"ColumnIdTwice", 54, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The offsets are plain numbers, so a change to the start of the golden file would let the damage
// cases patch other fields and perhaps still be refused. This test fails in that case: the name
// must start at 24, and 46 must hold the column count 2, then version 8 and ID 1.
TEST(ItabFile, DamageOffsetsNameTheFieldsTheyPatch) {
  const std::string golden = GoldenItab();
  EXPECT_EQ(golden.substr(24, 5), std::string("Ducts", 5));
  EXPECT_EQ(golden.substr(46, 12), Bytes().I32(2).I32(8).U32(1).str()) << "column count, version, ID";
}

TEST(ItabFile, ItemsNestedBeyondTheLimitAreRefusedWithoutExhaustingTheStack) {
  // An item record whose only sub-item holds the next, 100000 levels deep.
  const int depth = 100000;
  Bytes b;
  b.Hex({0x39, 0x30, 0x00, 0x00, 0x31, 0xD4, 0x00, 0x00}).I32(3).I32(1);
  // A table with no columns and one item, whose record the loop below begins.
  b.I32(14).Str("T").Str("").I32(0).I32(1);
  // Each level takes 16 bytes: version 4, no cells, group 1, one sub-item. The fields that follow
  // the sub-items are not written, so the data ends with every record still open; a reader without
  // a depth limit would go 100000 calls deep before it found that out.
  for (int i = 0; i < depth; ++i) b.I32(4).I32(0).I32(1).I32(1);
  auto evaluate = NewEvaluation(T::evalBuildingServices, "V");
  EXPECT_FALSE(LoadBytes(*evaluate, b.str()));
  EXPECT_EQ(evaluate->GetTableCount(), 0);
}

TEST(ItabFile, EmptyEvaluationIsTheHeaderTheCountAndTheRest) {
  auto evaluate = NewEvaluation(T::evalLintels, "B");
  const std::string expected = Bytes()
                                   .Hex({0x39, 0x30, 0x00, 0x00, 0x31, 0xD4, 0x00, 0x00})
                                   .I32(3)
                                   .I32(0)
                                   .Str("").B(false).Str("").B(false).F64(0.0).Str("B")
                                   .B(true).Str("").Str("").I32(4).B(false)
                                   .str();
  EXPECT_EQ(Hex(SaveBytes(*evaluate)), Hex(expected));
  // The text starts at 16, after 8 bytes of magic numbers, the version and the table count.
  EXPECT_EQ(expected.substr(16, 5), std::string("\x01\x00\x00\x00\x00", 5)) << "an empty text is n = 1 and a zero";
}

TEST(ItabFile, VersionOneEvaluationKeepsTheLaterFieldsAtTheirDefaults) {
  const std::string file = Bytes()
                               .Hex({0x39, 0x30, 0x00, 0x00, 0x31, 0xD4, 0x00, 0x00})
                               .I32(1)
                               .I32(0)
                               .Str("H").B(true).Str("F").B(true).F64(2.0).Str("V")
                               .str();
  // A version 1 record ends with the profession code. The floor name flag, name, note, type and
  // direct merge are not in it, so the values checked for them are the ones this new evaluation
  // started with.
  auto evaluate = NewEvaluation(T::evalBuildingServices, "V");
  ASSERT_TRUE(LoadBytes(*evaluate, file));
  EXPECT_EQ(evaluate->m_pageHeader, "H");
  EXPECT_TRUE(evaluate->m_usePageFooter);
  EXPECT_DOUBLE_EQ(evaluate->m_lenAdditionalPercent, 2.0);
  EXPECT_TRUE(evaluate->m_useFloorName);
  EXPECT_EQ(evaluate->m_name, "");
  EXPECT_EQ(evaluate->m_type, T::evalBuildingServices);
  EXPECT_FALSE(evaluate->m_mergeDirectItems);
}

TEST(ItabFile, OlderTableVersionsReadOnlyTheirFields) {
  // Version 2: name, path, columns, items, sort column and title; no charts, filters or switches.
  CQvDatTable table("old");
  // Put in before loading, to show that the reader does not clear the charts a table already has.
  table.AddChart(std::make_unique<CQvDatChart>("kept", "", "", "", 0, 0, 0));
  std::istringstream two(Bytes().I32(2).Str("T2").Str("p").I32(0).I32(0).U32(0).Str("Title").str());
  ASSERT_TRUE(table.LoadObj(two));
  EXPECT_EQ(table.m_name, "T2");
  EXPECT_EQ(table.m_title, "Title");
  EXPECT_EQ(table.GetChartCount(), 1) << "the reader appends charts; a version-2 record has none";
  EXPECT_EQ(table.m_filterMask, "*");
  EXPECT_EQ(table.m_filterMode, 0);

  // Version 8 added nothing: a version-8 record is as long as a version-7 one.
  const auto seven = Bytes().I32(7).Str("T").Str("").I32(0).I32(0).U32(0).Str("").B(false).I32(0).Str("").Str("*")
                         .I32(0).I32(0).B(true);
  for (int version : {7, 8}) {
    std::string bytes = seven.str();
    // Only the lowest byte of the version is changed; the other three are zero in both records.
    bytes[0] = static_cast<char>(version);
    // The extra text gives a reader that takes too much something to consume, so the position
    // checked below would lie past the record's end.
    std::istringstream in(bytes + "trailing");
    CQvDatTable read;
    ASSERT_TRUE(read.LoadObj(in)) << version;
    EXPECT_EQ(in.tellg(), static_cast<std::streamoff>(seven.size())) << version;
  }
}

TEST(ItabFile, TextIsStoredAsItsLengthPlusOneAndAZero) {
  CQvDatChart chart("A", "", "", "", 0, 0, 0);
  std::ostringstream out;
  ASSERT_TRUE(chart.SaveObj(out));
  // The first four bytes are the chart's version and are skipped. Then comes the length 2 for "A",
  // the letter and its zero.
  EXPECT_EQ(out.str().substr(4, 6), std::string("\x02\x00\x00\x00\x41\x00", 6));
}

TEST(ItabFile, CellOfAnOlderVersionDropsTheGraphicDataItHeld) {
  CQvDatTableCell cell(1, T::cellText);
  resbuf_16* chain = NewGraphicChain();
  cell.AddRbCpy(chain);
  // AddRbCpy left the cell with a copy, so the chain built here is still the caller's to free.
  FreeResbufChain(chain, false);
  // A version 2 cell ends after the summation column, with no placement and no graphic data. The
  // reader must empty the cell's chains itself, or the old LINE would stay attached to the new
  // text "x" in column 4.
  std::istringstream two(Bytes().I32(2).U32(4).I32(2).F64(0).Str("x").I32(0).B(false).B(false).U32(0).str());
  ASSERT_TRUE(cell.LoadObj(two));
  EXPECT_EQ(cell.GetRbCount(), 0);
  EXPECT_EQ(cell.GetColumnID(), 4u);
  EXPECT_EQ(cell.GetCellStr(), "x");
}

TEST(ItabFile, MalformedGraphicBlockKeepsTheChainsBeforeTheFault) {
  Bytes block;
  block.Hex({0x00, 0x00}).Raw(std::string("A", 2)).Hex({0x9A, 0x78});  // a whole chain
  block.Hex({0x00, 0x00}).Raw("B");                                    // a text without its zero byte
  Bytes cell;
  cell.I32(3).U32(1).I32(2).F64(0).Str("t").I32(0).B(false).B(false).U32(0);
  // The stored length is the block's true size, 9 bytes, so the cell record is whole and the fault
  // stays inside the block. That is why the load succeeds here, while a file cut short in the same
  // place is refused.
  cell.F64(1).F64(1).F64(1).F64(0).F64(0).F64(0).F64(0).I32(static_cast<std::int32_t>(block.size())).Raw(block.str());
  CQvDatTableCell read(0, T::cellNone);
  std::istringstream in(cell.str());
  ASSERT_TRUE(read.LoadObj(in));
  ASSERT_EQ(read.GetRbCount(), 1);
  EXPECT_STREQ(read.GetRb(0)->value.text, "A");
}

TEST(ItabFile, StreamThatCannotBeUsedIsRefused) {
  auto evaluate = MakeGoldenEvaluation();
  std::ofstream closed;
  EXPECT_FALSE(evaluate->SaveObj(closed));
  std::ifstream notOpen;
  EXPECT_FALSE(evaluate->LoadObj(notOpen));
  // The bytes are complete and valid; the stream's failed state alone must cause the refusal.
  std::istringstream failed(GoldenItab());
  failed.setstate(std::ios::failbit);
  EXPECT_FALSE(evaluate->LoadObj(failed));
}

class ItabFiles : public FilesTest {};

TEST_F(ItabFiles, WrittenFileIsTheGoldenFileAndReadsBackEqual) {
  const auto evaluate = MakeGoldenEvaluation();
  const std::string path = PathOf("e1.itab");
  ASSERT_TRUE(evaluate->SaveObj(path.c_str()));
  EXPECT_EQ(Hex(ReadBytes("e1.itab")), Hex(GoldenItab()));
  auto loaded = NewEvaluation(T::evalBuildingServices, "V");
  ASSERT_TRUE(loaded->LoadObj(path.c_str()));
  EXPECT_EQ(SaveBytes(*loaded), SaveBytes(*evaluate));
}

TEST_F(ItabFiles, MissingFolderAndMissingFileGiveFalse) {
  const auto evaluate = MakeGoldenEvaluation();
  EXPECT_FALSE(evaluate->SaveObj(PathOf("no\\such\\folder\\e.itab").c_str()));
  // The cast makes the argument a path, so this checks the overload that takes a file name and not
  // the one for streams.
  EXPECT_FALSE(evaluate->SaveObj(static_cast<const char*>(nullptr)));
  EXPECT_FALSE(evaluate->LoadObj(PathOf("missing.itab").c_str()));
  EXPECT_FALSE(evaluate->LoadObj(static_cast<const char*>(nullptr)));
}

TEST_F(ItabFiles, FailingWriteAtEveryStepLeavesTheOldFile) {
  const std::string path = PathOf("e.itab");
  WriteBytes("e.itab", "old contents");
  const auto evaluate = MakeGoldenEvaluation();
  for (int step = 0; step < qor::win::atomic_file::kStepCount; ++step) {
    // The fault lasts for one round of the loop, so each round fails at its own step only, and the
    // save after the loop runs without any. That save also shows that the failed attempts left
    // nothing behind that blocks a later one.
    ScopedFault fault(static_cast<Step>(step), ENOSPC);
    EXPECT_FALSE(evaluate->SaveObj(path.c_str())) << "step " << step;
    EXPECT_EQ(ReadBytes("e.itab"), "old contents") << "step " << step;
  }
  EXPECT_TRUE(evaluate->SaveObj(path.c_str()));
  EXPECT_EQ(ReadBytes("e.itab"), GoldenItab());
}

// A file far longer than the pieces the writer hands to the disk: the file holds the bytes the stream gets, and
// reads back into the same bytes.
TEST_F(ItabFiles, LargeEvaluationWrittenInPiecesReadsBack) {
  auto evaluate = MakeGoldenEvaluation();
  CQvDatTable& table = *evaluate->m_tables.front();
  // Copied before the loop, with its cells, graphic data and sub-item, so each added item is a
  // full record.
  const auto first = std::make_unique<CQvDatTableItem>(*table.m_items.front());
  for (int i = 0; i < 4000; ++i) {
    auto item = std::make_unique<CQvDatTableItem>(*first);
    // A different group in each item makes the records unequal, so pieces written twice or in the
    // wrong order change the bytes.
    item->m_group = i;
    table.AddItem(std::move(item));
  }
  const std::string bytes = SaveBytes(*evaluate);
  // Keeps the test meaningful: if the records became so small that the file fitted into a few
  // pieces, it would stop here.
  ASSERT_GT(bytes.size(), 3u * 256 * 1024);
  const std::string path = PathOf("large.itab");
  ASSERT_TRUE(evaluate->SaveObj(path.c_str()));
  // Compared as a truth value because EXPECT_EQ would print both texts, over a megabyte, on
  // failure.
  EXPECT_TRUE(ReadBytes("large.itab") == bytes);
  auto loaded = NewEvaluation(T::evalBuildingServices, "X");
  ASSERT_TRUE(loaded->LoadObj(path.c_str()));
  EXPECT_TRUE(SaveBytes(*loaded) == bytes);
}

// Texts of every length from 0 to 300 put the fields at every offset of the writer's pieces, and a note longer than
// two pieces spans them: the file and the stream get the same bytes, and both read back into the same texts.
TEST_F(ItabFiles, FieldsAcrossThePieceBoundariesReadBackFromTheFileAndTheStream) {
  auto evaluate = MakeGoldenEvaluation();
  CQvDatTable& table = *evaluate->m_tables.front();
  const unsigned int column = table.m_columns.front()->m_columnID;
  const size_t goldenItems = table.m_items.size();
  for (int i = 0; i < 6000; ++i) {
    auto cell = std::make_unique<CQvDatTableCell>(column, T::cellNone);
    // Item 27 gets 27 times "b"; item 301 starts again with an empty text. Over 6000 items each
    // length comes up 19 or 20 times, each time at another place in the file.
    cell->SetCellStr(std::string(static_cast<size_t>(i % 301), static_cast<char>('a' + i % 26)).c_str());
    auto item = std::make_unique<CQvDatTableItem>();
    item->AddCell(std::move(cell));
    table.AddItem(std::move(item));
  }
  // Longer than two pieces of 256 KB, which are 524288 bytes. The note is stored after the tables,
  // so it follows all the short texts.
  evaluate->m_note.assign(600000, 'n');
  const std::string bytes = SaveBytes(*evaluate);
  ASSERT_GT(bytes.size(), 4u * 256 * 1024);
  const std::string path = PathOf("pieces.itab");
  ASSERT_TRUE(evaluate->SaveObj(path.c_str()));
  // Once file and stream are known to hold the same bytes, a difference found below can only come
  // from reading.
  ASSERT_TRUE(ReadBytes("pieces.itab") == bytes);

  auto fromFile = NewEvaluation(T::evalBuildingServices, "X");
  ASSERT_TRUE(fromFile->LoadObj(path.c_str()));
  auto fromStream = NewEvaluation(T::evalBuildingServices, "X");
  ASSERT_TRUE(LoadBytes(*fromStream, bytes));
  for (const CQvDatItemsEvaluate* loaded : {fromFile.get(), fromStream.get()}) {
    ASSERT_EQ(loaded->GetTableCount(), 1);
    const CQvDatTable& back = *loaded->m_tables.front();
    ASSERT_EQ(back.m_items.size(), table.m_items.size());
    size_t differing = 0;
    // Starts after the golden item, whose first cell holds a real number and no text. Differences
    // are counted, so a fault gives one message and not thousands.
    for (size_t i = goldenItems; i < table.m_items.size(); ++i) {
      if (back.m_items[i]->m_cells.front()->GetCellStr() != table.m_items[i]->m_cells.front()->GetCellStr()) {
        ++differing;
      }
    }
    EXPECT_EQ(differing, 0u);
    EXPECT_TRUE(loaded->m_note == evaluate->m_note);
  }
}

// A file is read from memory, not through a stream: every cut of it is refused just the same.
TEST_F(ItabFiles, EveryCutOfTheGoldenFileOnDiskIsRefusedAndChangesNothing) {
  const std::string golden = GoldenItab();
  const std::string path = PathOf("cut.itab");
  for (size_t length = 0; length < golden.size(); ++length) {
    // The same file is overwritten in each round; the first round leaves it empty, which must be
    // refused as well.
    WriteBytes("cut.itab", golden.substr(0, length));
    auto evaluate = NewEvaluation(T::evalRooms, "A");
    evaluate->m_name = "before";
    evaluate->AddTable(std::make_unique<CQvDatTable>("Kept"));
    const std::string before = SaveBytes(*evaluate);
    EXPECT_FALSE(evaluate->LoadObj(path.c_str())) << "cut at " << length;
    EXPECT_EQ(SaveBytes(*evaluate), before) << "cut at " << length;
  }
}

TEST_F(ItabFiles, UnreadableFileLeavesTheEvaluationAsItWas) {
  // 100 bytes end inside the first column's record, which begins at 50. The header and the table's
  // name and path have been read by then, yet neither the name "mine" nor the table list may
  // change.
  WriteBytes("cut.itab", GoldenItab().substr(0, 100));
  auto evaluate = NewEvaluation(T::evalBuildingServices, "V");
  evaluate->m_name = "mine";
  EXPECT_FALSE(evaluate->LoadObj(PathOf("cut.itab").c_str()));
  EXPECT_EQ(evaluate->m_name, "mine");
  EXPECT_EQ(evaluate->GetTableCount(), 0);
}

}  // namespace
