// The subclass markers the host gives the records a module hands it: each kind's markers in their places, records
// that have them kept as they are, and a drawing made of marker-less records that a strict reader loads.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "host/subclass_markers.h"
#include "host_fixture.h"
#include "support/ezdxf.h"
#include "support/temp_dir.h"

namespace qor::host {
namespace {

// Checks how entity records get their group 100 markers, first on hand-written records, then on
// generated ones, then through a whole drawing. Both record tests turn nodes into "code=value"
// words, so an expected layout can be compared as text. AddSubclassMarkers changes a chain in
// place, while OrderWithSubclassMarkers fills a list of node pointers, which is held against the
// order that ReferenceOrder works out by itself. The last test sends marker-less chains through
// the host's block and entity calls, saves the drawing and has ezdxf read it back.
const std::int32_t kListMode = 0;

// The record as "code=value" words; points as x,y.
std::string Words(const resbuf_16* chain) {
  // The group code alone decides which member of the node's value is read, so the code and the
  // stored value must agree. Points lose their z, and %g drops trailing zeros: 40 with 5.0 becomes
  // "40=5". A null chain gives an empty text.
  std::string out;
  for (const resbuf_16* node = chain; node != nullptr; node = node->next) {
    if (!out.empty()) out += ' ';
    out += std::to_string(node->code) + '=';
    char number[64];
    switch (ResbufKindOf(DxfValueType(node->code))) {
      case kResbufText: out += TextOf(node); break;
      case kResbufPoint:
        std::snprintf(number, sizeof number, "%g,%g", node->value.point[0], node->value.point[1]);
        out += number;
        break;
      case kResbufReal:
        std::snprintf(number, sizeof number, "%g", node->value.real);
        out += number;
        break;
      case kResbufInt32: out += std::to_string(node->value.int32); break;
      default: out += std::to_string(node->value.int16); break;
    }
  }
  return out;
}

struct MarkerRow {
  const char* name;
  Chain record;
  SubclassMarkers result;
  const char* after;  // the record's words afterwards
};

TEST(SubclassMarkersTest, EachKindGetsItsMarkersInTheirPlaces) {
  const double p[3] = {1, 2, 0}, q[3] = {3, 4, 0};
  // Groups that share a place keep their relative order. In the ARC row, 62 and 8 come last but
  // move up behind AcDbEntity as "62=3 8=A", 10 and 40 fall to AcDbCircle, and 50 and 51 to
  // AcDbArc. For kComplete and kUnknownKind the words afterwards are those of the input.
  MarkerRow rows[] = {
      {"a closed lightweight polyline as the sample database stores it",
       Chain(BuildResbufs(&kListMode, 0, "LWPOLYLINE", 8, "0", 90, 2, 70, 1, 10, p, 10, q, -9)),
       SubclassMarkers::kAdded,
       "0=LWPOLYLINE 100=AcDbEntity 8=0 100=AcDbPolyline 90=2 70=1 10=1,2 10=3,4"},
      {"common groups after the entity's own go before its class",
       Chain(BuildResbufs(&kListMode, 0, "ARC", 10, p, 40, 5.0, 62, 3, 50, 0.5, 51, 1.5, 8, "A", -9)),
       SubclassMarkers::kAdded,
       "0=ARC 100=AcDbEntity 62=3 8=A 100=AcDbCircle 10=1,2 40=5 100=AcDbArc 50=0.5 51=1.5"},
      {"a text's second class holds its vertical alignment",
       Chain(BuildResbufs(&kListMode, 0, "TEXT", 8, "T", 10, p, 40, 2.5, 1, "abc", 73, 2, 72, 1, 11, q, -9)),
       SubclassMarkers::kAdded,
       "0=TEXT 100=AcDbEntity 8=T 100=AcDbText 10=1,2 40=2.5 1=abc 72=1 11=3,4 100=AcDbText 73=2"},
      {"a text without vertical alignment still has its second marker",
       Chain(BuildResbufs(&kListMode, 0, "TEXT", 10, p, 40, 2.5, 1, "abc", -9)), SubclassMarkers::kAdded,
       "0=TEXT 100=AcDbEntity 100=AcDbText 10=1,2 40=2.5 1=abc 100=AcDbText"},
      {"a partial set of markers is replaced; handle first, extended data last",
       Chain(BuildResbufs(&kListMode, 0, "LWPOLYLINE", 100, "AcDbEntity", 8, "0", 90, 1, 10, p, 5, "2A", 1001,
                          "QOR_DATA", 1000, "ZKA0000-0001", -9)),
       SubclassMarkers::kAdded,
       "0=LWPOLYLINE 5=2A 100=AcDbEntity 8=0 100=AcDbPolyline 90=1 10=1,2 1001=QOR_DATA 1000=ZKA0000-0001"},
      {"a reactor group and the owner stay before the common class",
       Chain(BuildResbufs(&kListMode, 0, "INSERT", 102, "{ACAD_REACTORS", 330, "1F", 102, "}", 8, "0", 2, "B", 10, p,
                          -9)),
       SubclassMarkers::kAdded,
       "0=INSERT 102={ACAD_REACTORS 330=1F 102=} 100=AcDbEntity 8=0 100=AcDbBlockReference 2=B 10=1,2"},
      {"a 3-D polyline's vertex", Chain(BuildResbufs(&kListMode, 0, "VERTEX", 8, "L", 10, p, 70, 32, -9)),
       SubclassMarkers::kAdded, "0=VERTEX 100=AcDbEntity 8=L 100=AcDbVertex 100=AcDb3dPolylineVertex 10=1,2 70=32"},
      {"a polyline's end has only the common class", Chain(BuildResbufs(&kListMode, 0, "SEQEND", 8, "L", -9)),
       SubclassMarkers::kAdded, "0=SEQEND 100=AcDbEntity 8=L"},
      {"a record as a file holds it stays as it is",
       Chain(BuildResbufs(&kListMode, 0, "LINE", 5, "1A", 100, "AcDbEntity", 8, "0", 100, "AcDbLine", 10, p, 11, q,
                          -9)),
       SubclassMarkers::kComplete, "0=LINE 5=1A 100=AcDbEntity 8=0 100=AcDbLine 10=1,2 11=3,4"},
      {"a kind laid out elsewhere that brings its own markers",
       Chain(BuildResbufs(&kListMode, 0, "DIMENSION", 100, "AcDbEntity", 8, "0", 100, "AcDbDimension", 10, p, -9)),
       SubclassMarkers::kComplete, "0=DIMENSION 100=AcDbEntity 8=0 100=AcDbDimension 10=1,2"},
      {"a kind laid out elsewhere without any marker",
       Chain(BuildResbufs(&kListMode, 0, "DIMENSION", 8, "0", 10, p, -9)), SubclassMarkers::kUnknownKind,
       "0=DIMENSION 8=0 10=1,2"},
  };
  for (MarkerRow& row : rows) {
    // ASSERT leaves the test here, so a record that could not be built is not handed on.
    ASSERT_TRUE(row.record) << row.name;
    // Must run before the words are taken below, as it is this call that rearranges the record.
    EXPECT_EQ(AddSubclassMarkers(row.record), row.result) << row.name;
    EXPECT_EQ(Words(row.record.get()), row.after) << row.name;
  }
}

// The order as the markers were first laid out, kept as the reference: the nodes walked once for each place
// (head, common, each class, extended data), each node's place told again on every walk. The classes of the kinds
// generated below: their markers, and the codes of a class other than the main one.
struct ReferenceClass {
  const char* marker;
  // Empty for a main class, which takes its groups by default and not by a list.
  std::vector<int> codes;
  // Marks the class that receives each code no class lists; every kind in the table below has
  // exactly one.
  bool main;
};

// Places are numbered 0 head, 1 common, 2 extended data, 3 markers already in the record, and 4 +
// i for class i. Place 3 is never asked for, which is how old markers drop out before new ones are
// written. For a TEXT, 72 is listed nowhere and goes to place 4, while 73 is listed by the second
// class and goes to place 5.
std::vector<std::string> ReferenceOrder(const std::vector<const resbuf_16*>& record,
                                        const std::vector<ReferenceClass>& classes) {
  auto isHead = [](int code) { return code == 5 || code == 330 || code == 360; };
  auto isCommon = [](int code) {
    for (int common : {6, 8, 48, 60, 62, 67, 284, 347, 348, 370, 380, 390, 410, 420, 430, 440})
      if (code == common) return true;
    return false;
  };
  auto classOf = [&](int code) {
    // The value classes.size() stands for "listed by no class"; the main class is then the answer.
    std::size_t main = 0, named = classes.size();
    for (std::size_t i = 0; i < classes.size(); ++i) {
      if (classes[i].main) main = i;
      for (int c : classes[i].codes)
        if (c == code) named = i;
    }
    return named < classes.size() ? named : main;
  };
  auto place = [&](auto&& take) {
    // Both flags start afresh on each walk, since a node's place depends on the nodes before it.
    bool inGroup = false, inExtended = false;
    // Starts at 1 because node 0 is the type, which is written separately as the first word.
    for (std::size_t i = 1; i < record.size(); ++i) {
      const resbuf_16* node = record[i];
      // Once set, this stays set to the record's end, so 1000 or 1070 after a 1001 is not taken
      // for a class's group. For the same reason it is tested before the other places.
      inExtended = inExtended || node->code == 1001 || node->code == -3;
      std::size_t where;
      if (inExtended) {
        where = 2;
      } else if (node->code == 102 || inGroup) {
        if (node->code == 102) inGroup = !TextOf(node).empty() && TextOf(node).front() == '{';
        where = 0;
      } else if (isHead(node->code)) {
        where = 0;
      } else if (node->code == 100) {
        where = 3;
      } else if (isCommon(node->code) || classes.empty()) {
        where = 1;
      } else {
        where = 4 + classOf(node->code);
      }
      take(where, node);
    }
  };
  // The type node is still linked to the rest, so Words writes the whole record and the text is
  // cut at the first blank. With a lone type node find gives npos and substr keeps everything.
  std::vector<std::string> words = {Words(record[0]).substr(0, Words(record[0]).find(' '))};
  auto append = [&](std::size_t wanted) {
    place([&](std::size_t where, const resbuf_16* node) {
      if (where != wanted) return;
      // Words follows next, so a copy with the link cleared yields this node's word alone and
      // leaves the record linked as it was.
      resbuf_16 alone = *node;
      alone.next = nullptr;
      words.push_back(Words(&alone));
    });
  };
  append(0);
  words.push_back("100=AcDbEntity");
  append(1);
  for (std::size_t i = 0; i < classes.size(); ++i) {
    // Written even when no group falls to the class: a TEXT without 73 still ends its classes with
    // a second "100=AcDbText".
    words.push_back(std::string("100=") + classes[i].marker);
    append(4 + i);
  }
  append(2);
  return words;
}

// Generated records of kinds of one and of two classes, their groups in random order (reactor groups, a marker of
// another kind, extended data among them): laid out as the reference lays them out.
TEST(SubclassMarkersTest, GeneratedRecordsAreOrderedAsTheReferenceOrdersThem) {
  const std::vector<std::pair<const char*, std::vector<ReferenceClass>>> kinds = {
      {"LINE", {{"AcDbLine", {}, true}}},
      {"ARC", {{"AcDbCircle", {}, true}, {"AcDbArc", {50, 51}, false}}},
      {"TEXT", {{"AcDbText", {}, true}, {"AcDbText", {73}, false}}},
      {"ATTRIB", {{"AcDbText", {}, true}, {"AcDbAttribute", {2, 70, 73, 74, 280}, false}}},
      {"ATTDEF", {{"AcDbText", {}, true}, {"AcDbAttributeDefinition", {3, 2, 70, 73, 74, 280}, false}}},
  };
  const int kCodes[] = {5, 330, 8, 62, 6, 10, 11, 40, 50, 51, 73, 72, 2, 70, 74, 280, 3, 1, 100};
  // The fixed seed gives the same 500 records on every run, so a failure can be repeated.
  std::mt19937 random(89);
  const double point[3] = {1, 2, 0};
  for (int n = 0; n < 500; ++n) {
    const auto& [type, classes] = kinds[random() % kinds.size()];
    Chain record(BuildResbufs(&kListMode, 0, type, -9));
    resbuf_16* last = record.get();
    // Moves last only to the node it is given. After a chain of several nodes last has to be
    // walked to the real end, or the next add would overwrite a link and lose the rest.
    auto add = [&](resbuf_16* node) {
      last->next = node;
      last = node;
    };
    const int groups = static_cast<int>(random() % 12);
    for (int g = 0; g < groups; ++g) {
      // Codes are drawn with replacement, so a record may repeat one. The texts, reals and
      // integers are made from g, so two groups of the same code differ ("8=t0", "8=t3") and a
      // swap between them shows.
      const int code = kCodes[random() % std::size(kCodes)];
      if (code == 100) {
        add(BuildResbufs(&kListMode, 100, "AcDbEntity", -9));
      } else if (code == 10 || code == 11) {
        add(BuildResbufs(&kListMode, code, point, -9));
      } else if (code == 40 || code == 50 || code == 51) {
        add(BuildResbufs(&kListMode, code, 0.5 * g, -9));
      } else if (code == 62 || code == 70 || code == 72 || code == 73 || code == 74 || code == 280) {
        add(BuildResbufs(&kListMode, code, g, -9));
      } else {
        add(BuildResbufs(&kListMode, code, ("t" + std::to_string(g)).c_str(), -9));
      }
    }
    if (random() % 3 == 0) {
      add(BuildResbufs(&kListMode, 102, "{ACAD_REACTORS", 330, "1F", 102, "}", -9));
      while (last->next != nullptr) last = last->next;
    }
    // Added after everything else, because all that follows a 1001 counts as extended data.
    if (random() % 2 == 0) {
      add(BuildResbufs(&kListMode, 1001, "QOR_DATA", 1000, "x", 1070, 3, -9));
      while (last->next != nullptr) last = last->next;
    }
    std::vector<const resbuf_16*> nodes;
    for (const resbuf_16* node = record.get(); node != nullptr; node = node->next) nodes.push_back(node);
    std::vector<const resbuf_16*> order;
    const SubclassMarkers result = OrderWithSubclassMarkers(nodes, order);
    const std::string described = Words(record.get());
    if (result == SubclassMarkers::kComplete) {
      // Compares the pointers themselves: a complete record must come back as the very same nodes
      // in the same sequence. The reference is not asked, as it would lay the markers out anew.
      EXPECT_EQ(order, nodes) << described;
      continue;
    }
    ASSERT_EQ(result, SubclassMarkers::kAdded) << described;
    std::vector<std::string> words;
    for (const resbuf_16* node : order) {
      // The new order lives in the vector and not in the links, so each node is written without
      // its next.
      resbuf_16 alone = *node;
      alone.next = nullptr;
      words.push_back(Words(&alone));
    }
    EXPECT_EQ(words, ReferenceOrder(nodes, classes)) << described;
  }
}

// A module's marker-less chains through the block maker and the entity maker, saved and read by a reader that
// refuses an entity without its classes.
TEST_F(HostTest, MarkerLessChainsOfAModuleMakeADrawingAStrictReaderLoads) {
  const double p[3] = {0, 0, 0}, q[3] = {1000, 0, 0}, r[3] = {1000, -2000, 0}, s[3] = {0, -2000, 0};
  // Step 0 opens the definition, step 1 adds an entity and step 2 closes it. The coordinates are
  // written 0.0 because the call is variadic: a plain 0 would be passed as an int where a double
  // is read.
  ASSERT_EQ(alt_blkmake(0, "*UZBJ1", 1, 0.0, 0.0, 0.0), kHostOk);
  Chain shaft(BuildResbufs(&kListMode, 0, "LWPOLYLINE", 8, "0", 90, 4, 70, 1, 10, p, 10, q, 10, r, 10, s, -9));
  Chain mark(BuildResbufs(&kListMode, 0, "ARC", 8, "0", 10, p, 40, 150.0, 50, 0.0, 51, 3.0, -9));
  ASSERT_EQ(alt_blkmake(1, shaft.get()), kHostOk);
  ASSERT_EQ(alt_blkmake(1, mark.get()), kHostOk);
  ASSERT_EQ(alt_blkmake(2, "*UZBJ1"), kHostOk);
  Chain reference(BuildResbufs(&kListMode, 0, "INSERT", 8, "KAN", 2, "*UZBJ1", 10, q, -9));
  Chain label(BuildResbufs(&kListMode, 0, "TEXT", 8, "KAN", 10, p, 40, 250.0, 1, "S1", -9));
  ASSERT_EQ(DXF_HEADER(), kHostOk);
  // EXPECT and not ASSERT, so the batch opened by DXF_HEADER is still closed by DXF_EOF if an
  // entity is refused.
  EXPECT_EQ(alt_entmake_txt(reference.get(), 0), kHostOk);
  EXPECT_EQ(alt_entmake_txt(label.get(), 0), kHostOk);
  ASSERT_EQ(DXF_EOF(1), kHostOk);

  // A kind the host cannot lay out is refused whole, with its reason in the transcript.
  Chain dimension(BuildResbufs(&kListMode, 0, "LINE", 10, p, 11, q, 0, "DIMENSION", 10, p, -9));
  EXPECT_EQ(record->EntMake(dimension.get(), 0), kHostError);
  // The LINE ahead of the DIMENSION could be laid out by itself; had it been kept, the count would
  // be 6. The polyline and arc inside the block are not counted.
  EXPECT_EQ(host->drawing().entities().size(), 5u) << "the three lines, the reference and the text";
  ASSERT_FALSE(host->transcript().empty());
  EXPECT_EQ(host->transcript().back(),
            "refused: DIMENSION without subclass markers (group 100): the host cannot lay out this kind of entity");

  qor::test::TempDir dir;
  const std::string path = dir / "blocks.dxf";
  std::string error;
  ASSERT_TRUE(host->SaveDrawing(path, &error)) << error;
  // The block is looked up by the name the INSERT carries, so the script also proves that
  // reference and definition still match after saving. The output stands for four vertices,
  // closed, one arc, the label's text and no audit errors.
  static const char kLoad[] = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
block = doc.blocks.get(doc.modelspace().query('INSERT')[0].dxf.name)
shaft = block.query('LWPOLYLINE')[0]
print(len(shaft), shaft.closed, len(block.query('ARC')), doc.modelspace().query('TEXT')[0].dxf.text,
      doc.audit().has_errors)
)";
  qor::test::EzdxfRun run = qor::test::RunEzdxf(kLoad, {path});
  // Comes after the checks on the host and on saving, so those still run where ezdxf is missing.
  if (!run.available) GTEST_SKIP() << "python3 with ezdxf is not installed; the file was not read back";
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output, "4 True 1 S1 False");
}

}  // namespace
}  // namespace qor::host
