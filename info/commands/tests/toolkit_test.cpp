/*
 * Checks the helpers the info commands are built on, calling them directly with small hand-made
 * inputs: plane geometry, entity chains, description entries, and the token, slot and pointer
 * containers. Geometry cases mostly run from tables of inputs and expected results, and chains
 * come from MakeChain as lists of group code and value. Outputs are often preset to a value no
 * right answer has, so a helper that must leave them alone is caught. Ownership matters in the
 * chain and pointer tests, where nodes and strings are handed over or freed explicitly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "chain_fixture.h"
#include "info/desc_entry.h"
#include "info/entity_chain.h"
#include "info/plane_geometry.h"
#include "info/pointer_arrays.h"
#include "info/string_slots.h"
#include "info/token_array.h"

namespace {

using info_test::MakeChain;

constexpr double kDegree = std::numbers::pi / 180.0;

// The result adds 2 when the crossing lies on the first segment and 1 when it lies on the second;
// parallel lines give 0. The eight numbers are the two ends of the first segment, then those of
// the second. t is minus the fraction along the first segment: x = 1 on a segment from 0 to 2
// gives -0.5.
TEST(PlaneGeometryTest, IntersectLines) {
  struct Row {
    const char* what;
    double p[8];
    int result;
    double x, y, t;
  } rows[] = {
      {"crossing", {0, 0, 2, 0, 1, -1, 1, 1}, 3, 1.0, 0.0, -0.5},
      {"beyond the first segment", {0, 0, 1, 0, 2, -1, 2, 1}, 1, 2.0, 0.0, 99.0},
      {"on the first segment only", {0, 0, 2, 0, 1, 1, 1, 2}, 2, 1.0, 0.0, -0.5},
      {"parallel", {0, 0, 1, 0, 0, 1, 1, 1}, 0, 99.0, 99.0, 99.0},
  };
  for (const Row& row : rows) {
    // The 99s show what is left unwritten: parallel lines touch none of the three, and a crossing
    // beyond the first segment sets x and y but not t.
    double x = 99.0, y = 99.0, t = 99.0;
    const double* p = row.p;
    EXPECT_EQ(IntersectLines(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], &x, &y, &t), row.result) << row.what;
    EXPECT_DOUBLE_EQ(x, row.x) << row.what;
    EXPECT_DOUBLE_EQ(y, row.y) << row.what;
    EXPECT_DOUBLE_EQ(t, row.t) << row.what;
  }
}

// The angle is changed in place even when the answer is false: -30 becomes 330 without a turn.
// True means half a turn was taken off to keep the text readable, so 275 becomes 95 and -90, which
// is 270, becomes 90. 95 still counts as readable, 180 does not.
TEST(PlaneGeometryTest, ReadableTextAngle) {
  struct Row {
    double degrees;
    bool turned;
    double result;
  } rows[] = {{95, false, 95}, {275, true, 95}, {180, true, 0}, {-90, true, 90}, {-30, false, 330}, {30, false, 30}};
  for (const Row& row : rows) {
    double angle = row.degrees * kDegree;
    EXPECT_EQ(ReadableTextAngle(angle), row.turned) << row.degrees;
    EXPECT_NEAR(angle, row.result * kDegree, 1e-12) << row.degrees;
  }
}

// A bulge is the tangent of a quarter of the arc's angle. Bulge 1 is a half circle, centred on the
// chord's middle (1, 0); tan(pi/8) is a quarter circle, whose centre lies 1 to the left of the
// chord, at (1, 1).
TEST(PlaneGeometryTest, ArcCentreFromBulge) {
  InfoPoint centre{9, 9, 9};
  ArcCentreFromBulge(centre, {0, 0, 0}, {2, 0, 0}, 1.0);
  EXPECT_NEAR(centre.x, 1.0, 1e-12);
  EXPECT_NEAR(centre.y, 0.0, 1e-12);
  ArcCentreFromBulge(centre, {0, 0, 0}, {2, 0, 0}, std::tan(std::numbers::pi / 8));
  EXPECT_NEAR(centre.x, 1.0, 1e-12);
  EXPECT_NEAR(centre.y, 1.0, 1e-12);
  // Neither a straight segment (bulge 0) nor a chord of no length has a centre, so the point
  // passed in must survive both calls.
  centre = {9, 9, 9};
  ArcCentreFromBulge(centre, {0, 0, 0}, {2, 0, 0}, 0.0);
  ArcCentreFromBulge(centre, {1, 1, 0}, {1, 1, 0}, 1.0);
  EXPECT_EQ(centre.x, 9.0);
}

// The guide line at y 1 runs from x -1 to 1 and can meet only the square's left side, which exists
// just as the closing segment from (0, 2) back to (0, 0). Flag 70 decides whether that side
// counts.
TEST(PlaneGeometryTest, LineCrossesPolylineAlsoAtTheClosingSegment) {
  ResbufChain line = MakeChain({{0, "LINE"}, {10, InfoPoint{-1, 1, 0}}, {11, InfoPoint{1, 1, 0}}});
  auto square = [](int closed) {
    return MakeChain({{0, "LWPOLYLINE"}, {70, closed}, {10, InfoPoint{0, 0, 0}}, {10, InfoPoint{2, 0, 0}},
                      {10, InfoPoint{2, 2, 0}}, {10, InfoPoint{0, 2, 0}}});
  };
  ResbufChain open = square(0);
  ResbufChain closed = square(1);
  double x = 0.0, y = 0.0, t = 0.0;
  EXPECT_EQ(LineCrossesPolyline(line.get(), open.get(), &x, &y, &t), 0);
  EXPECT_EQ(LineCrossesPolyline(line.get(), closed.get(), &x, &y, &t), 1);
  EXPECT_DOUBLE_EQ(x, 0.0);
  EXPECT_DOUBLE_EQ(y, 1.0);
  EXPECT_DOUBLE_EQ(t, -0.5);
  // The order of the arguments matters: a polyline given where the line belongs is answered with
  // -1, not with 0 for no crossing.
  EXPECT_EQ(LineCrossesPolyline(closed.get(), line.get(), &x, &y, &t), -1);
}

// A bulged segment is crossed where its arc lies, not where its chord does. The half circle of bulge 1 from (0, 10)
// to (30, 10) dips to y -5 about (15, 10), radius 15; the quarter of bulge tan(pi/8) = 0.414214 from (30, 10) to
// (45, 25) turns about (30, 25) counter-clockwise.
TEST(PlaneGeometryTest, LineCrossesABulgedSegmentWhereItsArcLies) {
  // Group 42 follows the vertex where its segment starts, so `bulge` shapes the first segment and
  // the quarter arc is the same in each row.
  auto polyline = [](double bulge) {
    return MakeChain({{0, "LWPOLYLINE"}, {70, 0}, {10, InfoPoint{0, 10, 0}}, {42, bulge}, {10, InfoPoint{30, 10, 0}},
                      {42, std::tan(std::numbers::pi / 8)}, {10, InfoPoint{45, 25, 0}}});
  };
  struct Row {
    const char* what;
    double bulge;
    InfoPoint from, to;
    int result;
    double x, y, t;
  } rows[] = {
      // x = 20 meets the half circle at y = 10 - sqrt(15^2 - 5^2) = 10 - 14.142136 = -4.142136.
      {"across the dip", 1.0, {20, -8, 0}, {20, 20, 0}, 1, 20, -4.142136, -(3.857864 / 28)},
      // The chord at y 10 lies on the guide line, the arc below its start: no crossing.
      {"across the chord only", 1.0, {20, -3, 0}, {20, 20, 0}, 0, 0, 0, 0},
      // Bulge -1 turns the half circle up to y 25: x = 20 meets it at 10 + 14.142136.
      {"the arc turned the other way", -1.0, {20, -3, 0}, {20, 30, 0}, 1, 20, 24.142136, -(27.142136 / 33)},
      // Two crossings of one arc: the one nearest the line's start, at x = 15 - 14.142136.
      {"twice across one arc", 1.0, {-5, 5, 0}, {35, 5, 0}, 1, 0.857864, 5, -(5.857864 / 40)},
      // The quarter arc: y = 20 meets the circle about (30, 25) at x = 30 + sqrt(15^2 - 5^2) = 44.142136.
      {"a quarter arc", 0.0, {40, 20, 0}, {50, 20, 0}, 1, 44.142136, 20, -0.4142136},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ResbufChain line = MakeChain({{0, "LINE"}, {10, row.from}, {11, row.to}});
    ResbufChain route = polyline(row.bulge);
    double x = 0.0, y = 0.0, t = 0.0;
    ASSERT_EQ(LineCrossesPolyline(line.get(), route.get(), &x, &y, &t), row.result);
    if (row.result != 1) continue;
    EXPECT_NEAR(x, row.x, 1e-6);
    EXPECT_NEAR(y, row.y, 1e-6);
    EXPECT_NEAR(t, row.t, 1e-6);
  }
}

TEST(PlaneGeometryTest, PointsThroughMatrices) {
  Matrix4x4 matrix;
  matrix.SetRotationZ(std::numbers::pi / 2).SetTranslation(10, 0, 0);
  InfoPoint point{1, 0, 3};
  // Source and target are the same point, so the old x must still be known when y is computed: (1,
  // 0) turns to (0, 1) and moves to (10, 1). Setting the translation keeps the rotation already in
  // the matrix.
  TransformPoint(point, point, matrix);
  EXPECT_NEAR(point.x, 10.0, 1e-12);
  EXPECT_NEAR(point.y, 1.0, 1e-12);
  EXPECT_EQ(point.z, 3.0);

  // Each maker starts from the identity, whatever the matrix held.
  struct Row {
    const char* what;
    void (*make)(Matrix4x4&);
    InfoPoint expected;
  } rows[] = {
      {"identity", [](Matrix4x4& m) { MatrixIdentity(m); }, {2, 3, 4}},
      {"quarter turn", [](Matrix4x4& m) { MatrixRotationZ(m, std::numbers::pi / 2); }, {-3, 2, 4}},
      {"translation", [](Matrix4x4& m) { MatrixTranslation(m, 1, -1, 0.5); }, {3, 2, 4.5}},
      {"scaling", [](Matrix4x4& m) { MatrixScaling(m, 2, -1, 0); }, {4, -3, 0}},
  };
  for (const Row& row : rows) {
    Matrix4x4 made;
    made.SetRotationZ(1.0).SetTranslation(7, 7, 7);
    row.make(made);
    InfoPoint moved;
    TransformPoint(moved, InfoPoint{2, 3, 4}, made);
    EXPECT_NEAR(moved.x, row.expected.x, 1e-12) << row.what;
    EXPECT_NEAR(moved.y, row.expected.y, 1e-12) << row.what;
    EXPECT_NEAR(moved.z, row.expected.z, 1e-12) << row.what;
  }

  // The matrix is not an argument but state kept between calls, so this holds only while nothing
  // run earlier in the program has set it.
  double x = 1, y = 2, z = 3;
  TransformByCurrent(x, y, z);
  EXPECT_EQ(x, 1.0) << "the identity until the cut preview sets it";
}

TEST(EntityChainTest, ChainOrder) {
  ResbufChain chain = MakeChain({{0, "LWPOLYLINE"}, {10, InfoPoint{1, 0, 0}}, {10, InfoPoint{2, 0, 0}}, {8, "L"}});
  const resbuf_16* first = nullptr;
  const resbuf_16* last = nullptr;
  EXPECT_EQ(FirstLastPoints(chain.get(), &first, &last), 1);
  EXPECT_EQ(first->value.point[0], 1.0);
  EXPECT_EQ(last->value.point[0], 2.0);
  EXPECT_EQ(NodeBefore(chain.get(), last), chain->next);
  // Asking for the node before null gives the chain's last node.
  EXPECT_EQ(NodeBefore(chain.get(), nullptr)->code, 8);
  // Reversing makes the old head the tail, so the owner lets go of it first and then takes the new
  // head.
  resbuf_16* head = chain.release();
  ReverseChain(&head);
  chain.reset(head);
  EXPECT_EQ(chain->code, 8);
  EXPECT_EQ(ResbufChainEnd(chain.get())->code, 0);
  EXPECT_EQ(FirstLastPoints(nullptr, &first, &last), -1);
}

// Colour 256 means by layer and is written by leaving out group 62; reading such a chain gives 7,
// the default.
TEST(EntityChainTest, LineChainWritesColourOnlyBelow256) {
  ResbufChain bylayer(MakeLineChain("L", {0, 0, 0}, {1, 1, 0}, 256));
  std::vector<int> codes;
  for (const resbuf_16* node = bylayer.get(); node != nullptr; node = node->next) codes.push_back(node->code);
  EXPECT_EQ(codes, (std::vector<int>{0, 100, 8, 100, 10, 11}));
  ResbufChain red(MakeLineChain("L", {0, 0, 0}, {1, 1, 0}, 1));
  EXPECT_EQ(GetEntityColor(red.get()), 1);
  EXPECT_EQ(GetEntityColor(bylayer.get()), 7);
}

// The leading handle node must not hide the type, and the second group 0 ends the entity: colour 3
// belongs to the TEXT, so the LINE has none. ResbufFindCode, in contrast, searches the whole
// chain.
TEST(EntityChainTest, LookUpsStayInTheFirstEntity) {
  ResbufChain chain = MakeChain({{5, "h"}, {0, "LINE"}, {8, "defpoints"}, {10, InfoPoint{}}, {0, "TEXT"},
                                 {62, 3}, {40, 2.0}});
  EXPECT_EQ(ResbufFindInEntity(chain.get(), 62), nullptr);
  EXPECT_EQ(GetEntityColor(chain.get()), 7);
  EXPECT_TRUE(IsOnDefpoints(chain.get()));
  EXPECT_STREQ(ResbufEntityType(chain.get()), "LINE");
  EXPECT_EQ(ResbufFindCode(chain.get(), 62)->value.int16, 3);
  ResbufChain without(ResbufCopyWithout(chain.get()));
  EXPECT_EQ(ResbufFindCode(without.get(), 40), nullptr);
  EXPECT_EQ(ResbufChainEnd(without.get())->code, 62);
}

TEST(EntityChainTest, BlankTexts) {
  EXPECT_TRUE(IsBlankText(nullptr));
  EXPECT_TRUE(IsBlankText(""));
  EXPECT_TRUE(IsBlankText(" \t "));
  EXPECT_FALSE(IsBlankText(" a"));
}

// Texts are compared without regard to case. Sorting comes first because the earliest entry keeps
// its text: with keys 1, 2, 3 the order is a1, B2, A1, and A1 is cleared while its entry stays.
TEST(DescEntryTest, OrderAndRepeatedTexts) {
  DescEntryArray entries;
  entries.push_back(std::make_unique<DescEntry>(InfoPoint{}, 3.0, "A1"));
  entries.push_back(std::make_unique<DescEntry>(InfoPoint{}, 1.0, "a1"));
  entries.push_back(std::make_unique<DescEntry>(InfoPoint{}, 2.0, "B2"));
  EXPECT_FALSE(EntriesShareText(entries));
  SortEntriesByKey(entries);
  EXPECT_EQ(entries[0]->sortKey, 1.0);
  EXPECT_EQ(entries[2]->sortKey, 3.0);
  ClearRepeatedTexts(entries);
  EXPECT_EQ(*entries[0]->text, "a1");
  EXPECT_EQ(*entries[1]->text, "B2");
  EXPECT_FALSE(entries[2]->text.has_value());
  // Removes B2, then the entry without text, leaving a1 and A1, which count as one shared text. An
  // empty array counts as sharing too.
  entries.erase(entries.begin() + 1);
  entries.push_back(std::make_unique<DescEntry>(InfoPoint{}, 4.0, "A1"));
  entries.erase(entries.begin() + 1);
  EXPECT_TRUE(EntriesShareText(entries));
  EXPECT_TRUE(EntriesShareText(DescEntryArray{}));
}

TEST(TokenArrayTest, SplitKeepsTheRestAfterTheLastSeparator) {
  struct Row {
    const char* text;
    const char* separator;
    std::vector<const char*> parts;
  } rows[] = {
      {"a;b;", ";", {"a", "b", ""}},
      {"abc", ";", {"abc"}},
      {"", ";", {""}},
      {"a--b", "--", {"a", "b"}},
      {"a;b", "", {}},
  };
  for (const Row& row : rows) {
    CTokenArray parts;
    // An empty separator yields no parts at all, whereas an empty text yields one empty part. The
    // count is asserted so that the loop cannot index past the end.
    ASSERT_EQ(parts.Split(row.text, row.separator), static_cast<int>(row.parts.size())) << row.text;
    for (std::size_t i = 0; i < row.parts.size(); ++i) {
      EXPECT_STREQ(static_cast<const char*>(parts[static_cast<INT_PTR>(i)]), row.parts[i]) << row.text;
    }
  }
}

// GetAt answers null both for an empty slot and for an index outside the count; only SetAt's
// result tells them apart. Storing null empties a slot, and a default-made object has no slots
// until resized.
TEST(StringSlotsTest, SlotsOutsideTheCountAreRefused) {
  StringSlots slots(2);
  EXPECT_TRUE(slots.SetAt(1, "b"));
  EXPECT_FALSE(slots.SetAt(2, "c"));
  EXPECT_EQ(slots.GetAt(2), nullptr);
  EXPECT_STREQ(slots.GetAt(1), "b");
  EXPECT_EQ(slots.GetAt(0), nullptr);
  EXPECT_TRUE(slots.SetAt(1, nullptr));
  EXPECT_EQ(slots.GetAt(1), nullptr);
  EXPECT_EQ(slots.Resize(3), 3u);
  EXPECT_TRUE(slots.SetAt(2, "c"));
  StringSlots none;
  EXPECT_FALSE(none.SetAt(0, "a"));
}

}  // namespace

namespace {

TEST(ContainersTest, OwningPointerArrays) {
  // The array holds bare pointers and does not delete them itself; FreePtrArray deletes the
  // strings and empties the array, so later look-ups find null.
  CTypedPtrArray<CPtrArray, std::string*> array;
  array.Add(new std::string("a"));
  array.Add(new std::string("b"));
  EXPECT_EQ(*PtrArrayGetAt(1, array), "b");
  EXPECT_EQ(PtrArrayGetAt(2, array), nullptr);
  EXPECT_EQ(PtrArrayGetAt(-1, array), nullptr);
  FreePtrArray(array);  // the address sanitizer sees both freed
  EXPECT_EQ(array.GetSize(), 0);
  EXPECT_EQ(PtrArrayGetAt(0, array), nullptr);

  // FreeBstr takes the variable's address so it can null it, which makes a second call harmless; a
  // null address is accepted as well.
  BSTR text = SysAllocStringByteLen("ID", 2);
  FreeBstr(&text);
  EXPECT_EQ(text, nullptr);
  FreeBstr(&text);
  FreeBstr(nullptr);
}

}  // namespace
