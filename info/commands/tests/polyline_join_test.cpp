// Joining polylines, the flange mark's text and the small geometry they use.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "chain_fixture.h"
#include "host_api/resbuf_chain.h"
#include "info/flange_mark.h"
#include "info/item_data.h"
#include "info/plane_geometry.h"
#include "info/polyline_join.h"

namespace {

using info_test::MakeChain;

// Builds an LWPOLYLINE chain by hand. Group 90 holds the vertex count, and with `bulge` each
// vertex is followed by its own group 42. Every chain gets the same handle and data, so a test can
// tell two of them apart only by their vertices.
ResbufChain Polyline(std::vector<InfoPoint> points, bool bulge = false) {
  ResbufChain chain = MakeChain({{0, "LWPOLYLINE"}, {5, "2A"}, {8, "VZT"}, {90, static_cast<int>(points.size())}});
  // The vertices are hung on behind the header groups, so `tail` has to move on after each node. A
  // node set without moving on would be overwritten by the next.
  resbuf_16* tail = ResbufChainEnd(chain.get());
  for (const InfoPoint& point : points) {
    tail->next = ResbufNewPoint(10, point);
    tail = tail->next;
    if (bulge) {
      tail->next = ResbufNewReal(42, 0.5);
      tail = tail->next;
    }
  }
  tail->next = ResbufNewString(1001, "QOR_DATA");
  tail->next->next = ResbufNewString(1000, "V010000-0001");
  return chain;
}

// Takes x and y of each group 10 in chain order. Repeated points are kept, so a joint whose two
// vertices both stay shows up as two equal pairs.
std::vector<std::pair<double, double>> Vertices(const resbuf_16* chain) {
  std::vector<std::pair<double, double>> vertices;
  for (const resbuf_16* node = chain; node != nullptr; node = node->next) {
    if (node->code == 10) vertices.emplace_back(node->value.point[0], node->value.point[1]);
  }
  return vertices;
}

// The code names the ends that meet, and the piece that runs the wrong way is turned round. In
// "last ends" b is read backwards, giving (0,0) (1,0) (1.001,0) (2,0); the joint lies straight
// along +x, so its two middle vertices go. In "first to last" b's vertices come first, yet the
// handle is still a's.
TEST(PolylineJoinTest, NearestEndsDecideTheOrder) {
  using V = std::vector<std::pair<double, double>>;
  struct Row {
    const char* what;
    std::vector<InfoPoint> a, b;
    int code;
    V joined;
  } rows[] = {
      {"first ends", {{0, 0, 0}, {0, 1, 0}}, {{0.5, -1, 0}, {1, -3, 0}}, kJoinA1B1,
       {{0, 1}, {0, 0}, {0.5, -1}, {1, -3}}},
      {"first to last", {{0, 0, 0}, {0, 1, 0}}, {{1, -3, 0}, {0.5, -1, 0}}, kJoinA1B2,
       {{1, -3}, {0.5, -1}, {0, 0}, {0, 1}}},
      {"last ends, straight on: the joint goes", {{0, 0, 0}, {1, 0, 0}}, {{2, 0, 0}, {1.001, 0, 0}}, kJoinA2B2,
       {{0, 0}, {2, 0}}},
      {"last to first", {{0, 0, 0}, {0, 1, 0}}, {{0.5, 2, 0}, {1, 5, 0}}, kJoinA2B1,
       {{0, 0}, {0, 1}, {0.5, 2}, {1, 5}}},
      {"meeting exactly along +x: the joint goes", {{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {2, 0, 0}}, kJoinA2B1,
       {{0, 0}, {2, 0}}},
      {"meeting exactly along +y: both joint vertices stay", {{0, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 2, 0}},
       kJoinA2B1, {{0, 0}, {0, 1}, {0, 1}, {0, 2}}},
      {"a single vertex: no smoothing", {{0, 0, 0}}, {{1, 0, 0}, {2, 0, 0}}, kJoinA1B1, {{0, 0}, {1, 0}, {2, 0}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ResbufChain a = Polyline(row.a), b = Polyline(row.b);
    resbuf_16* joined = nullptr;
    ASSERT_EQ(JoinPolylines(a.get(), b.get(), &joined), row.code);
    // Takes over the joined chain so that it is freed at the end of each row; `joined` stays
    // usable as a plain pointer until then.
    ResbufChain owned(joined);
    EXPECT_EQ(Vertices(joined), row.joined);
    // The count in group 90 has to follow the smoothing: two pieces of two vertices give 4, or 2
    // when the joint goes.
    EXPECT_EQ(ResbufFindCode(joined, 90)->value.int32, static_cast<int>(row.joined.size()));
    EXPECT_STREQ(ResbufFindCode(joined, 5)->value.text, "2A") << "the first polyline's handle";
    EXPECT_STREQ(ResbufFindCode(joined, 1001)->value.text, "QOR_DATA") << "and its data";
    // The item data still closes the chain, so the added vertices stand before it.
    EXPECT_EQ(ResbufChainEnd(joined)->code, 1000);
  }
}

// Each kind of refusal has its own code: -1 for a missing chain or the same chain twice, -2 for an
// entity that is no LWPOLYLINE, -3 for a bulge.
TEST(PolylineJoinTest, Refusals) {
  ResbufChain a = Polyline({{0, 0, 0}, {1, 0, 0}}), b = Polyline({{2, 0, 0}, {3, 0, 0}});
  ResbufChain bulged = Polyline({{2, 0, 0}, {3, 0, 0}}, true);
  ResbufChain line = MakeChain({{0, "LINE"}, {10, InfoPoint{0, 0, 0}}, {11, InfoPoint{1, 0, 0}}});
  resbuf_16* out = nullptr;
  EXPECT_EQ(JoinPolylines(nullptr, b.get(), &out), -1);
  EXPECT_EQ(JoinPolylines(a.get(), a.get(), &out), -1);
  EXPECT_EQ(JoinPolylines(a.get(), line.get(), &out), -2);
  // The same points as `b`, so the bulges alone cause this refusal.
  EXPECT_EQ(JoinPolylines(a.get(), bulged.get(), &out), -3);
  EXPECT_EQ(out, nullptr);
  // A second join frees what the first left in the out chain (the address sanitizer sees it).
  ASSERT_EQ(JoinPolylines(a.get(), b.get(), &out), kJoinA2B1);
  // The same two ends meet, (1,0) and (2,0), but with the arguments swapped the first polyline's
  // first end meets the second's last.
  ASSERT_EQ(JoinPolylines(b.get(), a.get(), &out), kJoinA1B2);
  ReleaseResbufs(out);
}

// The length is that of the longest line, with a %% code counted as one character: "%%C150" is 1 +
// 3 = 4, and an empty size leaves the sign alone, 1.
TEST(FlangeMarkTest, LabelsAndTheirLength) {
  struct Row {
    const char* size;
    const char* stripped;
    const char* label;
    int length;
  } rows[] = {
      {"400.0/200.5", "400/200", "400\n200", 3},
      {"150.75", "150", "%%C150", 4},
      {"1200/300.25", "1200/300", "1200\n300", 4},
      {"", "", "%%C", 1},
  };
  for (const Row& row : rows) {
    char text[64];
    std::snprintf(text, sizeof text, "%s", row.size);
    // Works in place, hence the writable copy of the size.
    StripDecimals(text);
    EXPECT_STREQ(text, row.stripped);
    ItemConnector connector;
    // The connector gets the size with its decimals still on, so the label has to drop them
    // itself.
    std::snprintf(connector.size, sizeof connector.size, "%s", row.size);
    EXPECT_EQ(FlangeLabel(connector), row.label);
    EXPECT_EQ(LongestLineLength(FlangeLabel(connector)), row.length) << row.size;
  }
  // Small and capital codes count alike, and neither part of the line break counts: 1 + 2 + 1 + 1
  // + 1 = 6.
  EXPECT_EQ(LongestLineLength("%%d45 %%P1\r\nab"), 6);
}

TEST(FlangeMarkTest, ComparisonsAndIntersections) {
  EXPECT_TRUE(AlmostEqual(1.0, 1.0009));
  EXPECT_FALSE(AlmostEqual(1.0, 1.001)) << "a difference of 0.001 is not below it, binary rounding aside";
  // As doubles, 1.001 - 1.0 comes out a hair under 0.001, so a bare "less than 0.001" would call
  // these two equal.
  EXPECT_FALSE(AlmostEqual(1.001, 1.0));
  EXPECT_TRUE(AlmostEqual(-2.0, -2.0005));
  InfoPoint out;
  // Each line is a point and a direction. The second point's z of 3 does not reach the result.
  IntersectPointDirection({0, 0, 0}, {1, 0, 0}, {5, 5, 3}, {0, 1, 0}, out);
  EXPECT_DOUBLE_EQ(out.x, 5.0);
  EXPECT_DOUBLE_EQ(out.y, 0.0);
  EXPECT_EQ(out.z, 0.0);
  // Lines run both ways from their points: x = 0 is met three steps back from (3, 1), at (0, -2).
  IntersectPointDirection({0, 0, 0}, {0, 2, 0}, {3, 1, 0}, {1, 1, 0}, out);
  EXPECT_DOUBLE_EQ(out.x, 0.0);
  EXPECT_DOUBLE_EQ(out.y, -2.0);
  // Parallel lines have no crossing, which is told by DBL_MAX in all three coordinates.
  IntersectPointDirection({0, 0, 0}, {1, 1, 0}, {5, 0, 0}, {2, 2, 0}, out);
  EXPECT_EQ(out.x, DBL_MAX);
  EXPECT_EQ(out.y, DBL_MAX);
  EXPECT_EQ(out.z, DBL_MAX);
}

TEST(ItemDataSetValueTest, KeysAreReplacedAfterTheItemId) {
  // Reads every node's value as a text pointer, so the chains given to it may hold string groups
  // only.
  auto texts = [](const resbuf_16* chain) {
    std::string joined;
    for (const resbuf_16* node = chain; node != nullptr; node = node->next) {
      joined += std::string(joined.empty() ? "" : " ") + (node->value.text != nullptr ? node->value.text : "-");
    }
    return joined;
  };
  ResbufChain item = MakeChain({{0, "INSERT"}, {1001, "QOR_DATA"}, {1000, "V010000-0001"}, {1000, "_ZLEVEL"},
                                {1000, "1.0000"}, {1000, "_DIM"}, {1000, "150"}});
  EXPECT_EQ(ItemDataSetValue(item.get(), "_ZLEVEL", "2.9000"), 1);
  EXPECT_EQ(texts(item.get()), "INSERT QOR_DATA V010000-0001 _ZLEVEL 2.9000 _DIM 150");
  // A null value removes the key together with its value. This works on the chain as the call
  // before left it.
  EXPECT_EQ(ItemDataSetValue(item.get(), "_ZLEVEL", nullptr), 2);
  EXPECT_EQ(texts(item.get()), "INSERT QOR_DATA V010000-0001 _DIM 150");
  ResbufChain table = MakeChain({{0, "LWPOLYLINE"}, {1001, "QOR_DATA"}, {1000, "E@1x2"}, {1000, "a"},
                                 {1000, "b"}, {1000, "_ZLEVEL"}, {1000, "1"}});
  // A result of 0 does not mean an unchanged chain: the old key and value are gone here, though no
  // new pair was put in.
  EXPECT_EQ(ItemDataSetValue(table.get(), "_ZLEVEL", "2.0000"), 0) << "removed, and nowhere to insert";
  EXPECT_EQ(texts(table.get()), "LWPOLYLINE QOR_DATA E@1x2 a b");
}

}  // namespace
