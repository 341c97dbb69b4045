// A part's connections: which connection line gives a connection point, the record found by its name, the
// parameter a connection's size names, records put in at an index, and the item family a segment's pipe type asks
// for.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "host_api/resbuf.h"
#include "route/part_connections.h"
#include "route/resbuf_chain.h"
#include "route/route_design.h"
#include "route/route_segment.h"

namespace {

// An entity of the type on the layer starting at (x, 0); colour -1 leaves the colour group out.
resbuf_16* Entity(const char* type, const char* layer, int colour, double x) {
  const double start[3] = {x, 0, 0};
  const double end[3] = {x, 50, 0};
  if (colour < 0) return BuildResbufs(nullptr, 0, type, 8, layer, 10, start, 11, end, -9);
  return BuildResbufs(nullptr, 0, type, 8, layer, 62, colour, 10, start, 11, end, -9);
}

// Joins the separately built entities into one list, in the order given, and hands it to the
// returned ResbufChain; with no entities that chain holds null.
ResbufChain Chain(std::initializer_list<resbuf_16*> entities) {
  resbuf_16* chain = nullptr;
  for (resbuf_16* entity : entities) {
    if (chain == nullptr) {
      chain = entity;
    } else {
      // An entity is several linked records, so the next one has to hang on the last record;
      // linked at the head, it would cut off the rest of the first entity.
      ResbufTail(&chain)->next = entity;
    }
  }
  return ResbufChain(chain);
}

TEST(ConnectionPoint, TheNthConnectionLineGivesItsStart) {
  // Only three entities count. Colour 3, the CIRCLE and layer "0" are passed over, while a missing
  // colour, colour 256 and lower-case type or layer names are accepted. So n = 1, 2, 3 give x =
  // 20, 40, 50, and n = 4 or 0 matches nothing.
  const ResbufChain chain = Chain({Entity("LINE", "DEFPOINTS", 3, 10), Entity("LINE", "DEFPOINTS", 7, 20),
                                   Entity("CIRCLE", "DEFPOINTS", 7, 30), Entity("LINE", "defpoints", -1, 40),
                                   Entity("line", "DEFPOINTS", 256, 50), Entity("LINE", "0", 7, 60)});
  struct Case {
    int n;
    double x;  // 0: the origin
  } cases[] = {{1, 20}, {2, 40}, {3, 50}, {4, 0}, {0, 0}};
  for (const Case& c : cases) {
    // Starting away from the origin shows that a failed look-up writes the origin rather than
    // leaving the point alone.
    Point3D point(9, 9, 9);
    GetConnectionPoint(chain.get(), c.n, point);
    EXPECT_EQ(point.x, c.x) << "connection " << c.n;
    EXPECT_EQ(point.y, 0.0);
  }
  Point3D none(9, 9, 9);
  GetConnectionPoint(nullptr, 1, none);
  EXPECT_EQ(none.x, 0.0) << "no chain: the origin";
}

PartConnection Named(const char* name, const char* size = "") { return {Point3D(), Point3D(), size, name}; }

TEST(ConnectionNames, TheFirstRecordOfTheNameCountsFromOne) {
  PartConnectionArray connections;
  // "B" stands at 2 and 4, and the look-up must give 2.
  for (const char* name : {"A", "B", "c", "B"}) connections.Add(Named(name));
  struct Case {
    const char* name;
    int index;
  } cases[] = {{"A", 1}, {"B", 2}, {"c", 3}, {"C", -5}, {"a", -5}};
  for (const Case& c : cases) {
    // A name not found leaves the index as the caller set it, so -5 coming back means no match;
    // "C" and "a" show that case counts.
    int index = -5;
    FindConnectionByName(connections, c.name, index);
    EXPECT_EQ(index, c.index) << c.name;
  }
}

TEST(ConnectionNames, TheSizeTextNamesAParameterByPipeKindAndSide) {
  // At kind 2, side 0 takes the name before the slash and side 1 the one after it, each without
  // its "#". Kind 38, or a "d" or "D" in the text even at kind 2, ignores the side and gives
  // everything after the first "#" in lower case: "#A1/#d1" becomes "a1/#d1".
  struct Case {
    const char* size;
    int pipeKind;
    int side;
    const char* name;
  } cases[] = {
      {"#A/#B", 2, 0, "A"},  {"#A/#B", 2, 1, "B"},   {"#A/#B", 38, 0, "a/#b"}, {"#d", 38, 0, "d"},
      {"#D", 2, 1, "d"},     {"#A1/#d1", 2, 0, "a1/#d1"}, {"#L", 2, 0, "L"},   {"#A/", 2, 1, ""},
      {"", 2, 0, ""},        {"#", 38, 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseConnectionSize(Named("A", c.size), c.pipeKind, c.side), c.name)
        << c.size << " kind " << c.pipeKind << " side " << c.side;
  }
  PartConnectionArray connections;
  connections.Add(Named("A", "#A/#B"));
  connections.Add(Named("c", "#A1/#B1"));
  // The name picks the second record, and side 1 of its "#A1/#B1" gives "B1".
  EXPECT_EQ(ConnectionParameterName(connections, "c", 2, 1), "B1");
  EXPECT_EQ(ConnectionParameterName(connections, "C", 2, 1), "") << "no record of that name";
}

TEST(ConnectionArray, InsertingAtTheFrontShiftsEveryRecordByOne) {
  PartConnectionArray connections;
  for (int k = 0; k < 10; ++k) connections.Add(Named(std::to_string(k).c_str()));
  connections.InsertAt(0, Named("new"));
  ASSERT_EQ(connections.GetCount(), 11u);
  EXPECT_EQ(connections[0].name, "new");
  // Checking each old record catches a shift that copies in the wrong order and overwrites records
  // not yet moved.
  for (int k = 0; k < 10; ++k) EXPECT_EQ(connections[k + 1].name, std::to_string(k));
  connections.InsertAt(99, Named("last"));
  EXPECT_EQ(connections[11].name, "last") << "past the count: appended";
}

TEST(FamilyFilter, ThePipeTypeChoosesTheItemFamily) {
  // The V flag matters only for pipe type 54 here: type 2 gives "VPH*" with or without it.
  struct Case {
    std::int32_t pipeType;
    bool kindV;
    const char* filter;
  } cases[] = {{2, true, "VPH*"},  {38, true, "VPS*"}, {54, true, "VPK*"}, {54, false, "TPT*"},
               {70, true, "VPF*"}, {3, true, ""},      {2, false, "VPH*"}};
  for (const Case& c : cases) {
    RouteDesign design(1000);
    design.KindIsV = c.kindV;
    RouteSegment segment(&design, 0, nullptr);
    segment.Dimensions->PipeType = c.pipeType;
    // Type 3 has no family, so its case passes only if the old filter is cleared, not kept.
    segment.Dimensions->TypeMatch = "old";
    design.BuildFamilyFilter(segment);
    EXPECT_EQ(segment.Dimensions->TypeMatch, c.filter) << c.pipeType << (c.kindV ? " V" : " T");
  }
}

}  // namespace
