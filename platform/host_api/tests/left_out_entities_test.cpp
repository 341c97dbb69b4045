#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "host_api/left_out_entities.h"

namespace {

const std::int32_t kEntityChainMode = 1;
const std::int32_t kPlainListMode = 0;

struct NamedChain {
  resbuf_16* chain;
  ~NamedChain() { ReleaseResbufs(chain); }
};

// Each kind is named as the drawing shows it, its handle after it; a POLYLINE by its flags; without a handle the kind
// alone, without a type node "entity"; nodes before the type node are passed over.
TEST(LeftOutEntities, NamesEachKindByItsHandle) {
  struct Case {
    resbuf_16* chain;
    const char* name;
  };
  const Case cases[] = {
      {BuildResbufs(&kEntityChainMode, 5020, "ARC", 5, "2A", 8, "VZT", 5000), "ARC 2A"},
      {BuildResbufs(&kEntityChainMode, 5020, "POLYLINE", 5, "2F", 70, 0, 5000), "POLYLINE 2F"},
      {BuildResbufs(&kEntityChainMode, 5020, "POLYLINE", 5, "30", 70, 8 | 1, 5000), "3D POLYLINE 30"},
      {BuildResbufs(&kEntityChainMode, 5020, "POLYLINE", 5, "31", 70, 16, 5000), "POLYGON MESH 31"},
      {BuildResbufs(&kEntityChainMode, 5020, "POLYLINE", 5, "32", 70, 64, 5000), "POLYFACE MESH 32"},
      {BuildResbufs(&kEntityChainMode, 5020, "SPLINE", 8, "0", 5000), "SPLINE"},
      {BuildResbufs(&kEntityChainMode, 5020, "CIRCLE", 8, "0", 1001, "QOR", 1000, "99", 5000), "CIRCLE"},
      {BuildResbufs(&kPlainListMode, 8, "0", -9), "entity"},
  };
  for (const Case& c : cases) {
    NamedChain guard{c.chain};
    ASSERT_NE(c.chain, nullptr) << c.name;
    EXPECT_EQ(PickedEntityName(c.chain), c.name);
  }
  EXPECT_EQ(PickedEntityName(nullptr), "entity");

  // A node before the type node (as a header) is passed over.
  NamedChain ellipse{BuildResbufs(&kEntityChainMode, 5020, "ELLIPSE", 5, "3C", 5000)};
  NamedChain header{BuildResbufs(&kPlainListMode, 8, "0", -9)};
  ASSERT_NE(header.chain, nullptr);
  header.chain->next = ellipse.chain;
  EXPECT_EQ(PickedEntityName(header.chain), "ELLIPSE 3C");
  header.chain->next = nullptr;
}

TEST(LeftOutEntities, NamesTheFirstTenAndCountsTheRest) {
  LeftOutEntities none;
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(none.Names(), "");

  LeftOutEntities two;
  NamedChain arc{BuildResbufs(&kEntityChainMode, 5020, "ARC", 5, "2A", 5000)};
  NamedChain spline{BuildResbufs(&kEntityChainMode, 5020, "SPLINE", 5, "2B", 5000)};
  two.Add(arc.chain);
  two.Add(spline.chain);
  EXPECT_EQ(two.size(), 2U);
  EXPECT_EQ(two.Names(), "ARC 2A, SPLINE 2B");

  // Thirteen arcs: ten named, three counted.
  LeftOutEntities many;
  for (int i = 0; i < 13; ++i) many.Add(arc.chain);
  std::string expected;
  for (int i = 0; i < 10; ++i) expected += i == 0 ? "ARC 2A" : ", ARC 2A";
  EXPECT_EQ(many.Names(), expected + " and 3 more");
}

TEST(LeftOutEntities, CurvesAreTheKindsThatDrawALine) {
  for (const char* curve : {"LINE", "ARC", "CIRCLE", "ELLIPSE", "LWPOLYLINE", "POLYLINE", "SPLINE", "HELIX", "MLINE",
                            "RAY", "XLINE"}) {
    EXPECT_TRUE(IsCurveKind(curve)) << curve;
  }
  for (const char* other : {"TEXT", "MTEXT", "INSERT", "POINT", "HATCH", "DIMENSION", "SOLID", "VERTEX", "line", ""}) {
    EXPECT_FALSE(IsCurveKind(other)) << other;
  }
}

// 1:50 draws a 2.5 mm text 0.125 m high; 1:1000000 2.5 km; 1000:1 2.5 micrometres. 1e-300 would draw it
// 2.5e-303 m high and 1e300 2.5e297 m: neither is a text of a drawing.
TEST(LeftOutEntities, ADrawingScaleSizesOnlyWhatTheDrawingCanHold) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (const double usable : {50.0, 1.0, 0.001, 1e6}) EXPECT_TRUE(IsUsableDrawingScale(usable)) << usable;
  for (const double unusable : {0.0, -0.0, -50.0, nan, inf, -inf, 1e-300, 0.0009, 1.1e6, 1e300}) {
    EXPECT_FALSE(IsUsableDrawingScale(unusable)) << unusable;
  }
}

}  // namespace
