// Writing parts and flexible ducts: the block of a part's drawing and its connection lines, the block reference
// with its connection points, the three lines of a flexible duct, and the length of a straight duct.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <memory>
#include <string>
#include <vector>

#include "chain_dump.h"
#include "route/resbuf_chain.h"
#include "route/route_air_data.h"
#include "route/route_part.h"
#include "route_fixture.h"
#include "route_test_support.h"

namespace qor::route::test {
namespace {

// What the host was handed: block calls as text, written entities as copies.
struct HostRecord {
  // One text per block call, in call order, so a test can compare the whole begin, add, end
  // sequence at once.
  std::vector<std::string> blocks;
  // The record owns these copies, so a test can read them after the writing call has returned,
  // whatever the caller did with its own chain.
  std::vector<ResbufChain> entities;
};
// The host's slots are plain function pointers without a context argument, so the recorders find
// the running test's record through this global. The fixture sets it and clears it again; a
// recorder called outside a fixture would dereference null.
HostRecord* gRecord = nullptr;

// The step decides which arguments follow: 0 is followed by a name, an int and three doubles, 1 by
// a chain, anything else by a name. va_arg checks nothing, so the types read here must match
// exactly what the caller passes; an int given for a coordinate would be undefined behaviour.
int RecordBlkMake(int step, ...) {
  va_list args;
  va_start(args, step);
  if (step == 0) {
    const char* name = va_arg(args, const char*);
    const int flag = va_arg(args, int);
    const double x = va_arg(args, double), y = va_arg(args, double), z = va_arg(args, double);
    char text[160];
    std::snprintf(text, sizeof text, "begin %s %d %g,%g,%g", name, flag, x, y, z);
    gRecord->blocks.emplace_back(text);
  } else if (step == 1) {
    const resbuf_16* chain = va_arg(args, const resbuf_16*);
    std::string rows;
    // Rows are joined with "|" and none leads, so a line reads "0 LINE|8 0|10 0,0,0|11 100,0,0".
    for (const std::string& row : DumpChain(chain)) rows += (rows.empty() ? "" : "|") + row;
    gRecord->blocks.push_back("add " + rows);
  } else {
    gRecord->blocks.push_back(std::string("end ") + va_arg(args, const char*));
  }
  va_end(args);
  return 5100;
}

int RecordEntMake(const resbuf_16* chain, int) {
  gRecord->entities.emplace_back(CopyChain(chain));
  return 5100;
}

// Hands out points from a ring of 32 static slots, so several calls inside one BuildResbufs
// argument list each get storage of their own, in whatever order the compiler evaluates them. The
// 33rd call overwrites the first point; the longest list here uses 11. Don't keep a returned
// pointer beyond the statement that uses it.
const double* P(double x, double y, double z = 0) {
  static double points[32][3];
  static int next = 0;
  double* p = points[next++ % 32];
  p[0] = x, p[1] = y, p[2] = z;
  return p;
}

// Rows of one code in a chain.
std::vector<std::string> Rows(const resbuf_16* chain, int code) {
  std::vector<std::string> rows;
  // The trailing space makes the code match as a whole: "10 " finds "10 0,0,0" but not "1010
  // -100,0,0" or "1001 QOR_DATA".
  const std::string prefix = std::to_string(code) + " ";
  for (const std::string& row : DumpChain(chain)) {
    // rfind with position 0 can match only at the start of the row, which makes it a prefix test.
    if (row.rfind(prefix, 0) == 0) rows.push_back(row.substr(prefix.size()));
  }
  return rows;
}

class RouteWritingTest : public ::testing::Test {
 protected:
  RouteWritingTest() {
    gRecord = &record;
    host.BlkMake = &RecordBlkMake;
    host.EntMake = &RecordEntMake;
    // The design holds a pointer to the host, not a copy, so a test may still change the slots
    // after construction, as the test without slots does.
    route.design.Host = &host;
  }
  ~RouteWritingTest() override { gRecord = nullptr; }

  // Members are destroyed in reverse order: the route goes first, while the host its design points
  // to still exists.
  HostRecord record;
  Export2D host{};
  RouteFixture route;
};

// Six entities go in. The line on layer 0 and the circle go to the block; of the four lines on the
// defpoints layer, matched in either case, three become connections and the one of colour 1 ends
// up in neither place.
TEST_F(RouteWritingTest, ABlockTakesAllButTheDefpointsLinesAndTheConnectionLinesBecomeRecords) {
  ResbufChain chain(BuildResbufs(nullptr, 0, "LINE", 8, "0", 10, P(0, 0), 11, P(100, 0),     //
                                 0, "LINE", 8, "defpoints", 62, 7, 10, P(0, 0), 11, P(-10, 0),  //
                                 0, "LINE", 8, "DEFPOINTS", 62, 256, 10, P(100, 0), 11, P(110, 0),
                                 0, "LINE", 8, "DEFPOINTS", 62, 1, 10, P(50, 0), 11, P(50, 10),  //
                                 0, "LINE", 8, "DEFPOINTS", 10, P(5, 5), 11, P(6, 6),            //
                                 0, "CIRCLE", 8, "0", 10, P(50, 0), 40, 20.0, -9));
  // Taken before the call because filtering may relink the chain while it sorts the entities; the
  // last check compares against this.
  const std::vector<std::string> before = DumpChain(chain.get());
  PartConnectionArray connections;
  route.design.FilterDefpoints("*UMC101020000", Point3D(1, 2, 3), chain.get(), connections);

  EXPECT_EQ(record.blocks, (std::vector<std::string>{
                               "begin *UMC101020000 1 1,2,3",
                               "add 0 LINE|8 0|10 0,0,0|11 100,0,0",
                               "add 0 CIRCLE|8 0|10 50,0,0|40 20",
                               "end *UMC101020000",
                           }));
  // An assertion rather than an expectation, since the checks below index the array. The records
  // keep the chain's order: colour 7, then 256, then the line without a colour.
  ASSERT_EQ(connections.GetCount(), 3u) << "colours 7, BYLAYER and none; colour 1 goes nowhere";
  EXPECT_TRUE(Near(connections[0].end, Point3D(-10, 0, 0)));
  EXPECT_TRUE(Near(connections[1].start, Point3D(100, 0, 0)));
  EXPECT_TRUE(Near(connections[2].end, Point3D(6, 6, 0)));
  EXPECT_EQ(DumpChain(chain.get()), before) << "the caller's chain is whole again";
}

// The number is appended without padding: the prefix is "*UMC10102000", so 0 gives a final "0" and
// 12 gives "12", a name one character longer.
TEST_F(RouteWritingTest, BlockNamesRunFromThePrefix) {
  EXPECT_EQ(RouteDesign::PartBlockName(0), "*UMC101020000");
  EXPECT_EQ(RouteDesign::PartBlockName(12), "*UMC1010200012");
}

// A part as the placement leaves it: turned by 90 degrees, at (1000, 500), with item data.
std::unique_ptr<RoutePart> PlacedPart() {
  auto part = std::make_unique<RoutePart>();
  part->Direction = Vector3D(0, 1, 0);
  // With the mirror matrix as identity and the placement a bare translation, an insertion point is
  // simply the base plus (1000, 500), and the turn comes from Direction alone.
  part->MirrorMatrix.SetIdentity();
  part->Placement.SetIdentity();
  part->Placement.SetTranslation(1000, 500, 0);
  part->DataChain.reset(BuildResbufs(nullptr, 1001, "QOR_DATA", 1000, "VPS0000-0034", -9));
  return part;
}

// Worked through: the base (100, 10) is taken off each connection point, so the first one, (0, 10)
// to (0, 20), becomes (-100, 0) to (-100, 10). The placement moves only the insertion point, to
// (1100, 510); the connection points stay relative to the base.
TEST_F(RouteWritingTest, AnInsertCarriesItsConnectionsRelativeToTheBaseThenItsDataThenTheStamp) {
  const auto part = PlacedPart();
  PartConnectionArray connections;
  for (double x : {0.0, 100.0, 200.0}) connections.Add({Point3D(x, 10, 0), Point3D(x, 20, 0), "", ""});
  route.design.WriteInsertionData("*UMC101020003", Point3D(100, 10, 0), connections, 2, *part, "DUCTS");

  ASSERT_EQ(record.entities.size(), 1u);
  const resbuf_16* insert = record.entities[0].get();
  EXPECT_EQ(Rows(insert, 2), std::vector<std::string>{"*UMC101020003"});
  EXPECT_EQ(Rows(insert, 8), std::vector<std::string>{"DUCTS"});
  EXPECT_EQ(Rows(insert, 62), std::vector<std::string>{"256"});
  EXPECT_EQ(Rows(insert, 10), std::vector<std::string>{"1100,510,0"}) << "the base through both matrices";
  EXPECT_EQ(Rows(insert, 41), std::vector<std::string>{"1"});
  ASSERT_EQ(Rows(insert, 50).size(), 1u);
  // The angle of the direction (0, 1, 0). It is read back from dumped text, hence the loose
  // tolerance.
  EXPECT_NEAR(std::atof(Rows(insert, 50)[0].c_str()), M_PI / 2, 1e-5) << "radians in the chain";
  // The order matters here: the connections' group first, the item data next, the stamp last.
  EXPECT_EQ(Rows(insert, 1001), (std::vector<std::string>{"QOR_INSPT", "QOR_DATA", "VM_LT_ALTITUDEPARS"}));
  EXPECT_EQ(Rows(insert, 1070), std::vector<std::string>{"2"});
  // Two rows for each connection, start before end, in list order.
  EXPECT_EQ(Rows(insert, 1010), (std::vector<std::string>{"-100,0,0", "-100,10,0", "0,0,0", "0,10,0", "100,0,0",
                                                          "100,10,0"}));
  // After the call the list holds relative points, so a caller that still needs the absolute ones
  // must copy them beforehand.
  EXPECT_TRUE(Near(connections[2].start, Point3D(100, 0, 0))) << "the list's records are moved in place";
  EXPECT_EQ(DumpChain(part->DataChain.get()).size(), 2u) << "the part keeps its own item data";
}

TEST_F(RouteWritingTest, AnInsertWithoutConnectionsHasOnlyItsDataAndAMirroredPartANegativeXScale) {
  const auto part = PlacedPart();
  part->DirectionSignX = -1.0;
  PartConnectionArray none;
  route.design.WriteInsertionData("*UMC101020000", Point3D(), none, 0, *part, "DUCTS");
  ASSERT_EQ(record.entities.size(), 1u);
  const resbuf_16* insert = record.entities[0].get();
  EXPECT_EQ(Rows(insert, 1001), (std::vector<std::string>{"QOR_DATA", "VM_LT_ALTITUDEPARS"}));
  EXPECT_TRUE(Rows(insert, 1010).empty());
  // The mirroring shows in the X scale alone; the Y and Z scales stay at 1.
  EXPECT_EQ(Rows(insert, 41), std::vector<std::string>{"-1"});
  EXPECT_EQ(Rows(insert, 42), std::vector<std::string>{"1"});
  EXPECT_EQ(Rows(insert, 43), std::vector<std::string>{"1"});
}

TEST_F(RouteWritingTest, NothingIsWrittenWithoutTheHostsSlots) {
  // Cleared after the fixture filled them in; the design sees the change through its host pointer.
  host.BlkMake = nullptr;
  host.EntMake = nullptr;
  ResbufChain chain(BuildResbufs(nullptr, 0, "LINE", 8, "DEFPOINTS", 10, P(0, 0), 11, P(1, 0), -9));
  PartConnectionArray connections;
  route.design.FilterDefpoints("*UMC101020000", Point3D(), chain.get(), connections);
  EXPECT_EQ(connections.GetCount(), 1u) << "the connections are still collected";
  const auto part = PlacedPart();
  route.design.WriteInsertionData("*UMC101020000", Point3D(), connections, 0, *part, "0");
  EXPECT_TRUE(record.blocks.empty());
  EXPECT_TRUE(record.entities.empty());
}

class FlexibleDuctTest : public RouteWritingTest {
 protected:
  // Adds a segment along the X axis and a 200 mm object on it. The segment comes first because the
  // object refers to it by index. The list owns the object; the returned reference is good for as
  // long as the object stays in the list.
  RouteObject& Duct(double length) {
    RouteSegment& segment = route.Add(At(0, 0), At(length, 0));
    // The length is set apart from the end points; both must agree for the expected lines to hold.
    segment.Dimensions->LengthSum = length;
    auto object = std::make_unique<RouteObject>(0);
    object->Key = 7;
    object->SegmentIndex = segment.Index;
    object->Direction = Vector3D(1, 0, 0);
    object->StartPoint = Point3D(0, 0, 0);
    object->Dimensions->PipeType = 70;
    object->SetDiameterText("200");
    // Taken before the move: moving a unique_ptr hands over ownership but leaves the object at its
    // address.
    RouteObject& added = *object;
    route.design.ObjectLists.Objects.AddTail(std::move(object));
    return added;
  }
  RouteDesign::FlexibleDuctStyle style{"FLEX", "HIDDEN", 1.0};
};

TEST_F(FlexibleDuctTest, ADuctOfLengthZeroWritesNothing) {
  route.design.WriteFlexibleDuct(Duct(0), style);
  EXPECT_TRUE(record.entities.empty());
}

TEST_F(FlexibleDuctTest, AnAxisWithItsLinetypeAndTwoEdgesHalfTheDiameterAway) {
  route.design.WriteFlexibleDuct(Duct(2000), style);
  ASSERT_EQ(record.entities.size(), 3u);
  // Joins an entity's start and end, as "x,y,z x,y,z". The order checked below is the axis, the
  // edge at +Y, then the edge at -Y, each 200 / 2 = 100 from the axis.
  const auto line = [&](int i) { return Rows(record.entities[i].get(), 10)[0] + " " + Rows(record.entities[i].get(), 11)[0]; };
  EXPECT_EQ(line(0), "0,0,0 2000,0,0");
  EXPECT_EQ(line(1), "0,100,0 2000,100,0");
  EXPECT_EQ(line(2), "0,-100,0 2000,-100,0");
  EXPECT_EQ(Rows(record.entities[0].get(), 6), std::vector<std::string>{"HIDDEN"});
  // Group 48 is the linetype scale: 200 / 2.54 = 78.74 at a drawing scale of 1.
  EXPECT_NEAR(std::atof(Rows(record.entities[0].get(), 48)[0].c_str()), 200 / 2.54, 1e-3);
  EXPECT_TRUE(Rows(record.entities[1].get(), 6).empty());
  for (const ResbufChain& entity : record.entities) {
    EXPECT_EQ(Rows(entity.get(), 8), std::vector<std::string>{"FLEX"});
    EXPECT_EQ(Rows(entity.get(), 1001), std::vector<std::string>{"VM_LT_ALTITUDEPARS"});
  }
}

// Expects the same 78.74 as a scale of 1 gives.
TEST_F(FlexibleDuctTest, ADrawingScaleOfZeroCountsAsOne) {
  style.DrawingScale = 0.0;
  route.design.WriteFlexibleDuct(Duct(2000), style);
  ASSERT_EQ(record.entities.size(), 3u);
  EXPECT_NEAR(std::atof(Rows(record.entities[0].get(), 48)[0].c_str()), 200 / 2.54, 1e-3);
}

struct DuctLengthCase {
  const char* name;
  double section;
  double division;
  bool against;
  double length;
  std::int32_t position;  // from position 0
};

class StraightDuctLengthTest : public ::testing::TestWithParam<DuctLengthCase> {};

TEST_P(StraightDuctLengthTest, Case) {
  const DuctLengthCase& c = GetParam();
  RouteFixture route;
  // Passed by reference and rewritten by the call. The three cases that run against the direction
  // all turn 0 into 2, even with no division, so the result doesn't depend on how many parts fit.
  std::int32_t position = 0;
  EXPECT_DOUBLE_EQ(route.design.StraightDuctLength(c.section, c.division, c.against, position), c.length);
  EXPECT_EQ(position, c.position);
}

// 12.5 is two divisions of 5 and a rest of 2.5: running along takes 5 first, running against takes
// the 2.5 first. 10 leaves no rest, so against takes a full 5. A section of 3 is shorter than a
// division and is taken whole. The names become test names, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, StraightDuctLengthTest,
    ::testing::Values(DuctLengthCase{"AlongTakesADivision", 12.5, 5, false, 5, 0},
                      DuctLengthCase{"AgainstTakesTheRestAndMirrorsThePosition", 12.5, 5, true, 2.5, 2},
                      DuctLengthCase{"AgainstWithNoRestTakesADivision", 10, 5, true, 5, 2},
                      DuctLengthCase{"NoDivisionGivesTheWholeSection", 12.5, 0, false, 12.5, 0},
                      DuctLengthCase{"NoDivisionAgainstGivesTheWholeSection", 12.5, 0, true, 12.5, 2},
                      DuctLengthCase{"AShortSectionIsOnePart", 3, 5, false, 3, 0}),
    [](const ::testing::TestParamInfo<DuctLengthCase>& info) { return std::string(info.param.name); });

// Without the sign of a negative zero.
double Tidy(double v) { return std::fabs(v) < 0.05 ? 0.0 : v; }

// The texts written, as "text @x,y rot° h<horizontal> v<vertical> on <layer>".
std::vector<std::string> Texts(const HostRecord& record) {
  std::vector<std::string> texts;
  for (const ResbufChain& entity : record.entities) {
    // Passes over the axis lines that the label writer puts in the same record.
    if (Rows(entity.get(), 0) != std::vector<std::string>{"TEXT"}) continue;
    const resbuf_16* at = ResbufFindCode(entity.get(), 10);
    const resbuf_16* rotation = ResbufFindCode(entity.get(), 50);
    char text[256];
    // Expects each text to carry groups 1, 8, 10, 50, 72 and 73. The chain holds the rotation in
    // radians; it is printed in whole degrees to keep the expected strings short.
    std::snprintf(text, sizeof text, "%s @%.1f,%.1f %.0f h%s v%s on %s", Rows(entity.get(), 1)[0].c_str(),
                  Tidy(at->value.point[0]), Tidy(at->value.point[1]), rotation->value.real * 180 / M_PI,
                  Rows(entity.get(), 72)[0].c_str(), Rows(entity.get(), 73)[0].c_str(),
                  Rows(entity.get(), 8)[0].c_str());
    texts.emplace_back(text);
  }
  return texts;
}

class LabelTest : public RouteWritingTest {
 protected:
  // A segment with an air record of its own flow at the side.
  RouteSegment& Segment(const Point3D& start, const Point3D& end, double flow, std::int32_t side) {
    RouteSegment& segment = route.Add(start, end);
    // Shown with two decimals, as "3.46 m/s".
    segment.Dimensions->Velocity = 3.456;
    auto air = std::make_unique<RouteAirData>();
    air->FlowMethod = RouteAirData::kOwnFlow;
    air->SetFlow(flow);
    air->Side = side;
    segment.Air.Reset(std::move(air));
    return segment;
  }
  // The first value is the text height, 10; the expected distances are multiples of it: 15 and 30
  // above the axis, 20 beyond an end.
  RouteDesign::LabelStyle style{10.0, 0.8, "LABELS", 4, "STANDARD"};
};

// The axis runs from x = 1000 to 0, yet the texts keep rotation 0 instead of 180. Side 0 is the
// segment's end, here x = 0, so the flow stands two heights further on at -20 and is right aligned
// to grow away from the duct.
TEST_F(LabelTest, ARightToLeftSegmentReadsLeftToRightWithItsFlowRightAligned) {
  Segment(At(1000, 0), At(0, 0), 250, 0);
  route.design.DescFlags = RouteDesign::kLabelOwnFlow | RouteDesign::kLabelVelocity;
  // Selects the sign of the flow text: 1 gives "+250m3/h", and 0 gives a minus in the test further
  // down.
  route.design.SystemIndex = 1;
  route.design.WriteSegmentLabels(style, "AXES");
  ASSERT_GE(record.entities.size(), 1u);
  EXPECT_EQ(Rows(record.entities[0].get(), 0), std::vector<std::string>{"LINE"});
  EXPECT_EQ(Rows(record.entities[0].get(), 8), std::vector<std::string>{"AXES"});
  EXPECT_EQ(Rows(record.entities[0].get(), 1001).back(), "VM_LT_ALTITUDEPARS");
  EXPECT_EQ(Texts(record), (std::vector<std::string>{"3.46 m/s @500.0,15.0 0 h1 v0 on LABELS",
                                                     "+250m3/h @-20.0,0.0 0 h2 v2 on LABELS"}));
}

// With the number switched on, it takes the place at 15 where the velocity stands alone otherwise,
// and the velocity moves up to 30. The number also goes to a layer of its own, not to the style's.
TEST_F(LabelTest, TheNumberStandsOneAndAHalfHeightsAboveTheAxisAndTheVelocityThree) {
  Segment(At(0, 0), At(1000, 0), 250, 0);
  route.design.LastPrefix = "S";
  route.design.DescFlags = RouteDesign::kLabelNumber | RouteDesign::kLabelVelocity;
  route.design.WriteSegmentLabels(style, "AXES");
  EXPECT_EQ(Texts(record), (std::vector<std::string>{"S1 @500.0,15.0 0 h1 v0 on V-trasa_cislo_useku",
                                                     "3.46 m/s @500.0,30.0 0 h1 v0 on LABELS"}));
}

TEST_F(LabelTest, FlowSenseZeroGivesAMinusAndSideOneStandsBeyondTheStart) {
  // Side 1 is the start, x = 0, so this left-to-right segment has its flow text at the same -20 as
  // the right-to-left one with side 0.
  Segment(At(0, 0), At(1000, 0), 250, 1);
  route.design.DescFlags = RouteDesign::kLabelOwnFlow;
  route.design.SystemIndex = 0;
  route.design.WriteSegmentLabels(style, "AXES");
  EXPECT_EQ(Texts(record), std::vector<std::string>{"-250m3/h @-20.0,0.0 0 h2 v2 on LABELS"});
}

// The same call is made twice, first with an empty parts list and then with one part in it; a
// default-constructed part is enough to bring the totals out.
TEST_F(LabelTest, TotalsComeOnlyOncePartsWerePlaced) {
  RouteSegment& segment = Segment(At(0, 0), At(1000, 0), 250, 0);
  segment.Terminal.Reset(std::make_unique<RouteAirData>());
  segment.Terminal->Side = 0;
  route.design.DescFlags = RouteDesign::kLabelRouteTotal | RouteDesign::kLabelPathTotal;
  // Both totals read 10.00 because no other loss is set in this test.
  route.design.LastLoss1 = "10";
  route.design.WriteSegmentLabels(style, "AXES");
  EXPECT_TRUE(Texts(record).empty());

  // The first call may have left axis lines in the record; clearing keeps the two runs apart.
  record.entities.clear();
  route.design.ObjectLists.Parts.AddTail(std::make_unique<RoutePart>());
  route.design.WriteSegmentLabels(style, "AXES");
  // Two heights beyond the end at x = 1000, with one total 2 above the axis and the other 2 below
  // it.
  EXPECT_EQ(Texts(record), (std::vector<std::string>{"10.00Pa @1020.0,2.0 0 h0 v0 on LABELS",
                                                     "10.00Pa @1020.0,-2.0 0 h0 v3 on LABELS"}));
}

// The texts stand across the duct, turned by 90 degrees, so "above" the text means towards smaller
// x: the width of the part at 500 lands at 498 and its height at 502. "%%c" is the drawing text
// code for the diameter sign.
TEST_F(LabelTest, ARoundPartGetsItsDiameterSignAndARectangularOneWidthAboveHeightBelow) {
  route.Add(At(0, 0), At(1000, 0));
  for (const bool rectangular : {false, true}) {
    auto object = std::make_unique<RouteObject>(0);
    // The bool adds 0 or 1, which gives the two objects different keys, 100 and 101.
    object->Key = 100 + rectangular;
    object->SegmentIndex = 0;
    object->PlacedFlag = 1;
    object->Direction = Vector3D(1, 0, 0);
    object->StartPoint = Point3D(rectangular ? 500 : 0, 0, 0);
    object->Dimensions->PipeType = rectangular ? 2 : 38;
    object->SetSizeTexts("200", "400", "200");
    route.design.ObjectLists.Objects.AddTail(std::move(object));
  }
  route.design.ObjectLists.Objects.AddTail(std::make_unique<RouteObject>(0));  // no part placed: no text
  route.design.WriteDimensionTexts(style);
  EXPECT_EQ(Texts(record), (std::vector<std::string>{"%%c200 @-2.0,0.0 90 h1 v0 on LABELS",
                                                     "400 @498.0,0.0 90 h1 v0 on LABELS",
                                                     "200 @502.0,0.0 90 h1 v3 on LABELS"}));
}

}  // namespace
}  // namespace qor::route::test
