// Entities taken out of a drawing that other records point at, in every way a drawing file points at an entity: the
// saved file names only records it holds, and each pointer is dropped or cleared as its kind asks.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "host/dxf.h"
#include "support/dxf_drawing.h"
#include "support/ezdxf.h"
#include "support/raw_drawing.h"
#include "support/temp_dir.h"

namespace qor::host {
namespace {

using test::G;
using test::Point;

// A release 2000 drawing in which the lines 30 and 31 are pointed at in every way: the line 30 owns an extension
// dictionary (40) holding a record (42); both are members of the group 60 with the circle 32; the circle names
// them as its reactors (the group too) and names 30 in its extended data (1005); the hatch 33 is bounded by both
// (its sources); the dimension 34 is associated with 30 (the DIMASSOC 44 in its extension dictionary 41); the leader
// 35 has 30 as its annotation; the viewport 36 is clipped by 30; the dictionary 70 names 30 ("axis") and a record;
// the model space's sort table 51 gives 30 and the circle each a sort handle.
std::string DrawingPointingAtTwoLines() {
  auto reactors = [](std::initializer_list<const char*> handles) {
    std::string groups = G(102, "{ACAD_REACTORS");
    for (const char* handle : handles) groups += G(330, handle);
    return groups + G(102, "}");
  };
  const std::string xdictionary = G(102, "{ACAD_XDICTIONARY") + G(360, "40") + G(102, "}");
  std::string text = G(0, "SECTION") + G(2, "HEADER") + G(9, "$ACADVER") + G(1, "AC1015") + G(9, "$HANDSEED") +
                     G(5, "100") + G(0, "ENDSEC");
  text += G(0, "SECTION") + G(2, "TABLES") + G(0, "TABLE") + G(2, "BLOCK_RECORD") + G(5, "1") + G(330, "0") +
          G(100, "AcDbSymbolTable") + G(70, "3");
  const std::string record = G(100, "AcDbSymbolTableRecord") + G(100, "AcDbBlockTableRecord");
  text += G(0, "BLOCK_RECORD") + G(5, "1F") + G(102, "{ACAD_XDICTIONARY") + G(360, "50") + G(102, "}") +
          G(330, "1") + record + G(2, "*Model_Space") + G(340, "22");
  text += G(0, "BLOCK_RECORD") + G(5, "1E") + G(330, "1") + record + G(2, "*Paper_Space") + G(340, "23");
  text += G(0, "BLOCK_RECORD") + G(5, "2A") + G(330, "1") + record + G(2, "*D1");
  text += G(0, "ENDTAB") + G(0, "ENDSEC");
  auto block = [&](const char* begin, const char* end, const char* owner, const char* name, bool paper) {
    const std::string space = paper ? G(67, "1") : "";
    return G(0, "BLOCK") + G(5, begin) + G(330, owner) + G(100, "AcDbEntity") + space + G(8, "0") +
           G(100, "AcDbBlockBegin") + G(2, name) + G(70, "0") + Point(10, 0, 0) + G(3, name) + G(1, "") +
           G(0, "ENDBLK") + G(5, end) + G(330, owner) + G(100, "AcDbEntity") + space + G(8, "0") +
           G(100, "AcDbBlockEnd");
  };
  text += G(0, "SECTION") + G(2, "BLOCKS") + block("20", "21", "1F", "*Model_Space", false) +
          block("24", "25", "1E", "*Paper_Space", true) + block("26", "27", "2A", "*D1", false) + G(0, "ENDSEC");
  const std::string entity = G(100, "AcDbEntity") + G(8, "0");
  text += G(0, "SECTION") + G(2, "ENTITIES");
  text += G(0, "LINE") + G(5, "30") + xdictionary + reactors({"60", "33", "44"}) + G(330, "1F") + entity +
          G(100, "AcDbLine") + Point(10, 0, 0) + Point(11, 1000, 0);
  text += G(0, "LINE") + G(5, "31") + reactors({"60", "33"}) + G(330, "1F") + entity + G(100, "AcDbLine") +
          Point(10, 1000, 0) + Point(11, 1000, 1000);
  text += G(0, "CIRCLE") + G(5, "32") + reactors({"60", "31"}) + G(330, "1F") + entity + G(100, "AcDbCircle") +
          Point(10, 500, 500) + G(40, 100.0) + G(1001, "QOR_LINK") + G(1005, "30");
  text += G(0, "HATCH") + G(5, "33") + G(330, "1F") + entity + G(100, "AcDbHatch") + Point(10, 0, 0) +
          Point(210, 0, 0, 1) + G(2, "SOLID") + G(70, "1") + G(71, "1") + G(91, "1") + G(92, "2") + G(72, "0") +
          G(73, "1") + G(93, "3") + G(10, 0.0) + G(20, 0.0) + G(10, 1000.0) + G(20, 0.0) + G(10, 1000.0) +
          G(20, 1000.0) + G(97, "2") + G(330, "30") + G(330, "31") + G(75, "1") + G(76, "1") + G(98, "0");
  text += G(0, "DIMENSION") + G(5, "34") + G(102, "{ACAD_XDICTIONARY") + G(360, "41") + G(102, "}") +
          G(330, "1F") + entity + G(100, "AcDbDimension") + G(2, "*D1") + Point(10, 1000, -100) +
          Point(11, 500, -100) + G(70, "32") + G(1, "") + G(3, "Standard") + G(100, "AcDbAlignedDimension") +
          Point(13, 0, 0) + Point(14, 1000, 0) + G(100, "AcDbRotatedDimension");
  text += G(0, "LEADER") + G(5, "35") + G(330, "1F") + entity + G(100, "AcDbLeader") + G(3, "Standard") +
          G(71, "1") + G(72, "0") + G(73, "0") + G(74, "0") + G(75, "0") + G(40, 0.0) + G(41, 0.0) + G(76, "2") +
          Point(10, 0, 0) + Point(10, 100, 100) + G(340, "30");
  text += G(0, "VIEWPORT") + G(5, "36") + G(330, "1E") + G(100, "AcDbEntity") + G(67, "1") + G(8, "0") +
          G(100, "AcDbViewport") + Point(10, 100, 100) + G(40, 200.0) + G(41, 100.0) + G(68, "1") + G(69, "2") +
          G(12, 500.0) + G(22, 500.0) + G(45, 1000.0) + G(90, "65536") + G(340, "30");
  text += G(0, "ENDSEC");
  const std::string dictionary = G(100, "AcDbDictionary") + G(281, "1");
  text += G(0, "SECTION") + G(2, "OBJECTS");
  text += G(0, "DICTIONARY") + G(5, "C") + G(330, "0") + dictionary + G(3, "ACAD_GROUP") + G(350, "D") +
          G(3, "ACAD_LAYOUT") + G(350, "1A") + G(3, "QOR_LINKS") + G(350, "70");
  text += G(0, "DICTIONARY") + G(5, "D") + G(330, "C") + dictionary + G(3, "ROUTE") + G(350, "60");
  text += G(0, "DICTIONARY") + G(5, "1A") + G(330, "C") + dictionary + G(3, "Layout1") + G(350, "23") +
          G(3, "Model") + G(350, "22");
  text += G(0, "DICTIONARY") + G(5, "40") + G(330, "30") + G(100, "AcDbDictionary") + G(280, "1") + G(281, "1") +
          G(3, "QOR_NOTE") + G(360, "42");
  text += G(0, "XRECORD") + G(5, "42") + G(330, "40") + G(100, "AcDbXrecord") + G(280, "1") + G(1, "note");
  text += G(0, "DICTIONARY") + G(5, "41") + G(330, "34") + dictionary + G(3, "ACAD_DIMASSOC") + G(350, "44");
  text += G(0, "DIMASSOC") + G(5, "44") + G(330, "41") + G(100, "AcDbDimAssoc") + G(330, "34") + G(90, "1") +
          G(70, "0") + G(71, "0") + G(1, "AcDbOsnapPointRef") + G(72, "1") + G(331, "30") + G(73, "0") +
          G(91, "0") + G(40, 0.0) + Point(10, 0, 0) + G(75, "0");
  text += G(0, "GROUP") + G(5, "60") + reactors({"D"}) + G(330, "D") + G(100, "AcDbGroup") + G(300, "route") +
          G(70, "0") + G(71, "1") + G(340, "30") + G(340, "31") + G(340, "32");
  text += G(0, "DICTIONARY") + G(5, "70") + G(330, "C") + dictionary + G(3, "axis") + G(350, "30") +
          G(3, "note") + G(350, "71");
  text += G(0, "XRECORD") + G(5, "71") + G(330, "70") + G(100, "AcDbXrecord") + G(280, "1") + G(1, "route");
  text += G(0, "DICTIONARY") + G(5, "50") + G(330, "1F") + dictionary + G(3, "ACAD_SORTENTS") + G(360, "51");
  text += G(0, "SORTENTSTABLE") + G(5, "51") + G(330, "50") + G(100, "AcDbSortentsTable") + G(330, "1F") +
          G(331, "30") + G(5, "A0") + G(331, "32") + G(5, "A1");
  auto layout = [&](const char* handle, const char* name, const char* order, const char* owner) {
    return G(0, "LAYOUT") + G(5, handle) + G(330, "1A") + G(100, "AcDbPlotSettings") + G(1, "") +
           G(2, "none_device") + G(70, "688") + G(100, "AcDbLayout") + G(1, name) + G(70, "1") + G(71, order) +
           G(330, owner);
  };
  text += layout("22", "Model", "0", "1F") + layout("23", "Layout1", "1", "1E");
  return text + G(0, "ENDSEC") + G(0, "EOF");
}

// The values of the groups of `code` in the saved record of this handle, in order; none when the file has no such
// record.
std::optional<std::vector<std::string>> ValuesOf(const std::string& saved, const std::string& handle, int code) {
  const std::vector<test::FileGroup> groups = test::GroupsOf(saved);
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (groups[i].code != 0 || i + 1 >= groups.size()) continue;
    const int handleCode = groups[i].value == "DIMSTYLE" ? 105 : 5;
    if (groups[i + 1].code != handleCode || groups[i + 1].value != handle) continue;
    std::vector<std::string> values;
    for (std::size_t j = i + 1; j < groups.size() && groups[j].code != 0; ++j) {
      if (groups[j].code == code) values.push_back(groups[j].value);
    }
    return values;
  }
  return std::nullopt;
}

// Where each pointer at the lines stood once they are gone: what the saved record holds.
struct PointerAfter {
  const char* what;
  const char* record;
  int code;
  std::vector<std::string> values;
};

const PointerAfter kPointersAfter[] = {
    {"the group keeps the circle", "60", 340, {"32"}},
    {"the circle's reactors: the group's stays, then its owner", "32", 330, {"60", "1F"}},
    {"the circle's extended data names none", "32", 1005, {"0"}},
    {"the hatch is no longer associative", "33", 71, {"0"}},
    {"its boundary counts no source", "33", 97, {"0"}},
    {"and names none: its owner alone", "33", 330, {"1F"}},
    {"the leader has no annotation", "35", 340, {"0"}},
    {"the viewport no clip", "36", 340, {"0"}},
    {"the dictionary keeps the record's entry", "70", 3, {"note"}},
    {"and its pointer", "70", 350, {"71"}},
    {"the dimension's dictionary drops its association", "41", 3, {}},
    {"the sort table keeps the circle", "51", 331, {"32"}},
    {"with its sort handle, after the table's own", "51", 5, {"51", "A1"}},
    {"the dimension stays", "34", 360, {"41"}},
};

TEST(DxfRemovedEntities, EveryPointerAtARemovedEntityIsDroppedOrCleared) {
  DxfReadResult read = ParseDxf(DrawingPointingAtTwoLines());
  ASSERT_TRUE(read) << read.error.ToString();
  ASSERT_TRUE(read.warnings.empty()) << read.warnings.front().ToString();
  std::string unchanged;
  ASSERT_FALSE(FormatDxf(*read.drawing, unchanged));
  EXPECT_EQ(test::HandleProblems(unchanged), std::vector<std::string>{});

  // Taken out and given back: the drawing is saved as before.
  Drawing& drawing = *read.drawing;
  drawing.Mark();
  ASSERT_TRUE(drawing.RemoveEntity(0x30));
  drawing.RollBack();
  drawing.DropMark();
  std::string restored;
  ASSERT_FALSE(FormatDxf(drawing, restored));
  EXPECT_EQ(restored, unchanged);

  ASSERT_TRUE(drawing.RemoveEntity(0x30));
  ASSERT_TRUE(drawing.RemoveEntity(0x31));
  std::string saved;
  ASSERT_FALSE(FormatDxf(drawing, saved));
  EXPECT_EQ(test::HandleProblems(saved), std::vector<std::string>{});
  for (const char* gone : {"30", "31", "40", "42", "44"}) {
    EXPECT_FALSE(ValuesOf(saved, gone, 0)) << gone << ": the lines, what the first owned, the dimension's association";
  }
  for (const PointerAfter& row : kPointersAfter) {
    EXPECT_EQ(ValuesOf(saved, row.record, row.code), row.values) << row.what;
  }

  test::TempDir temp;
  const std::string path = temp.Write("saved.dxf", saved);
  test::ExpectCleanAudit(path);
}

}  // namespace
}  // namespace qor::host
