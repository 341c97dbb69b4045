// The length of picked polylines and the writer of described lines.
#include "info/line_writer.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "chain_fixture.h"
#include "fake_host.h"
#include "info/module_context.h"

namespace {

using info_test::FakeHost;
using info_test::MakeChain;

TEST(PolylineLengthTest, SegmentsAndArcs) {
  struct Row {
    const char* what;
    ResbufChain chain;
    double length;
  };
  // A closed polyline counts the side from the last vertex back to the first, so the unit square
  // gives 4 and not 3. A bulge is the tangent of a quarter of the arc's angle: 1 means 180
  // degrees, and over a chord of 2 the radius is 1 and the length pi. Its sign gives only the
  // direction, so -1 measures the same.
  Row rows[] = {
      {"open", MakeChain({{0, "LWPOLYLINE"}, {90, 2}, {70, 0}, {10, InfoPoint{0, 0}}, {10, InfoPoint{3, 4}}}), 5.0},
      {"closed square",
       MakeChain({{0, "LWPOLYLINE"}, {90, 4}, {70, 1}, {10, InfoPoint{0, 0}}, {10, InfoPoint{1, 0}},
                  {10, InfoPoint{1, 1}}, {10, InfoPoint{0, 1}}}),
       4.0},
      {"half circle",
       MakeChain({{0, "LWPOLYLINE"}, {90, 2}, {10, InfoPoint{0, 0}}, {42, 1.0}, {10, InfoPoint{2, 0}}}),
       std::numbers::pi},
      {"half circle the other way",
       MakeChain({{0, "LWPOLYLINE"}, {90, 2}, {10, InfoPoint{0, 0}}, {42, -1.0}, {10, InfoPoint{2, 0}}}),
       std::numbers::pi},
      {"one vertex", MakeChain({{0, "LWPOLYLINE"}, {90, 1}, {10, InfoPoint{5, 5}}}), 0.0},
      {"a line", MakeChain({{0, "LINE"}, {10, InfoPoint{0, 0}}, {11, InfoPoint{3, 4}}}), 0.0},
      {"the type is compared exactly", MakeChain({{0, "lwpolyline"}, {10, InfoPoint{0, 0}}, {10, InfoPoint{3, 4}}}),
       0.0},
  };
  // The arcs go through trigonometry and are compared within a tolerance; the null chain must give
  // exactly 0.
  for (const Row& row : rows) EXPECT_NEAR(PolylineLength(row.chain.get()), row.length, 1e-12) << row.what;
  EXPECT_EQ(PolylineLength(nullptr), 0.0);
}

// The groups of a written chain as "code=value" texts.
std::vector<std::string> Groups(const resbuf_16* chain) {
  std::vector<std::string> groups;
  for (const resbuf_16* node = chain; node != nullptr; node = node->next) {
    std::string value;
    // The group code decides which member of the value is valid, so a code missing from these
    // cases is printed as a 16-bit integer. Reals are cut to four characters and coordinates to
    // three, so 0.5 reads "0.50" and a small bulge would read "0.00".
    switch (node->code) {
      case 0: case 6: case 8: case 100: case 1000: case 1001: value = node->value.text; break;
      case 10: value = std::to_string(node->value.point[0]).substr(0, 3) + "," +
                       std::to_string(node->value.point[1]).substr(0, 3); break;
      case 40: case 41: case 42: case 48: value = std::to_string(node->value.real).substr(0, 4); break;
      default: value = std::to_string(node->value.int16); break;
    }
    groups.push_back(std::to_string(node->code) + "=" + value);
  }
  return groups;
}

TEST(WritePolyline2dTest, HeaderVerticesAndEndInOrder) {
  FakeHost host("VELMOR2D.ARX");
  ModuleContext context;
  ASSERT_NE(context.alt_entmake_txt, nullptr);
  // Lends the global context the entity writer of a fresh ModuleContext for this one call. The
  // second swap puts the old one back and comes before the checks, so a failing ASSERT cannot
  // leave it changed.
  std::swap(context.alt_entmake_txt, theModuleContext.alt_entmake_txt);
  // The groups 90 and 70 stand before the first vertex and describe the whole polyline; a group
  // after a 10 belongs to that vertex, up to the next 10.
  ResbufChain geometry = MakeChain({{90, 2}, {70, 1}, {10, InfoPoint{1, 2}}, {41, 0.5}, {42, 0.000005},
                                    {43, 0.5}, {10, InfoPoint{3, 4}}, {42, 0.5}});
  ResbufChain data = MakeChain({{1001, "QOR_DATA"}, {1000, "VPO0000-0001"}, {1000, "_TYPE"}, {1000, "128"}});
  // The writer takes both chains over and leaves them empty, as the two checks below show, so a
  // caller cannot use them again.
  WritePolyline2d("1F", "DUCTS", "BYLAYER", 256, geometry, data, 2.0);
  std::swap(context.alt_entmake_txt, theModuleContext.alt_entmake_txt);
  EXPECT_FALSE(geometry);
  EXPECT_FALSE(data);
  // One entity for the header, one for each of the two vertices, and the closing SEQEND.
  ASSERT_EQ(FakeHost::written.size(), 4u);
  // The item data goes on the header alone, behind its own groups. Group 66 announces that
  // vertices follow, and SEQEND ends them, so the order of the four entities matters as much as
  // their contents.
  const std::vector<std::vector<std::string>> expected = {
      {"0=POLYLINE", "100=AcDbEntity", "8=DUCTS", "6=BYLAYER", "62=256", "48=2.00", "100=AcDb2dPolyline", "66=1",
       "10=0.0,0.0", "70=1", "1001=QOR_DATA", "1000=VPO0000-0001", "1000=_TYPE", "1000=128"},
      // The first vertex's end width stays; its bulge is too small to draw; a 43 after a vertex is no constant width.
      {"0=VERTEX", "100=AcDbEntity", "8=DUCTS", "100=AcDbVertex", "100=AcDb2dVertex", "10=1.0,2.0", "41=0.50"},
      {"0=VERTEX", "100=AcDbEntity", "8=DUCTS", "100=AcDbVertex", "100=AcDb2dVertex", "10=3.0,4.0", "42=0.50"},
      {"0=SEQEND", "100=AcDbEntity", "8=DUCTS"},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(Groups(FakeHost::written[i].get()), expected[i]) << i;
    EXPECT_FALSE(FakeHost::writtenBinary[i]);
  }
}

TEST(WritePolyline2dTest, WithoutVerticesOrDataOnlyTheFrame) {
  FakeHost host("VELMOR2D.ARX");
  ModuleContext context;
  std::swap(context.alt_entmake_txt, theModuleContext.alt_entmake_txt);
  // Both chains are empty and there is no linetype scale: groups 70 and 48 and the item data are
  // then absent, while 66 and the closing SEQEND are still written.
  ResbufChain geometry;
  ResbufChain data;
  WritePolyline2d(nullptr, "0", "DASHED", 3, geometry, data, std::nullopt);
  std::swap(context.alt_entmake_txt, theModuleContext.alt_entmake_txt);
  ASSERT_EQ(FakeHost::written.size(), 2u);
  EXPECT_EQ(Groups(FakeHost::written[0].get()),
            (std::vector<std::string>{"0=POLYLINE", "100=AcDbEntity", "8=0", "6=DASHED", "62=3", "100=AcDb2dPolyline",
                                      "66=1", "10=0.0,0.0"}));
  EXPECT_EQ(Groups(FakeHost::written[1].get()).front(), "0=SEQEND");
}

}  // namespace
