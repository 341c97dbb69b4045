// The route editor's connectors of an item read from its block reference: "_PTS" records, the INSERT's connector
// points and the edges computed from them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "route/resbuf_chain.h"
#include "route/route_context.h"
#include "route/route_edit_geometry.h"
#include "route/route_item.h"

namespace qor::route::test {
namespace {

constexpr int kUnits = 1000;

// An INSERT at (1000, 2000) with the scales and rotation, a QOR_DATA "_PTS" text and QOR_INSPT points given as
// pairs of block-local x, y (a 1070 marker of the given value before them).
ResbufChain Insert(double scaleX, double rotation, const std::string& pts, const std::vector<double>& xy,
                   int marker = 0) {
  static const double kAt[3] = {1000.0, 2000.0, 0.0};
  ResbufChain chain(BuildResbufs(nullptr, 0, "INSERT", 8, "DUCTS", 2, "VPK1", 10, kAt, 41, scaleX, 42, 1.0, 50,
                                 rotation, 1001, "QOR_DATA", 1000, "VPK0001", 1000, "_PTS", 1000, pts.c_str(),
                                 1001, "QOR_INSPT", 1070, marker, -9));
  // The points must stand behind the 1070 marker, so they are hung on at the tail, after the group
  // BuildResbufs placed last.
  resbuf_16* last = chain.get();
  while (last->next != nullptr) last = last->next;
  // Values are taken in pairs: an odd one at the end is dropped, and an empty list leaves the
  // chain ending at its marker.
  for (std::size_t i = 0; i + 1 < xy.size(); i += 2) {
    const double p[3] = {xy[i], xy[i + 1], 0.0};
    last->next = BuildResbufs(nullptr, 1010, p, -9);
    last = last->next;
  }
  return chain;
}

// Four lines make a record: the size, the two whole numbers 1 and 2, and the name. The count line
// is not part of it; a caller puts it before the first record of a block.
std::string Record(const char* size, const char* name) { return std::string(size) + "\n1\n2\n" + name + "\n"; }

TEST(ConnectorRecordTest, ReadsTheRecordOfItsBlock) {
  // Two blocks stand one after the other. To reach block 1 the reader has to pass the count line
  // of block 0 and its 2 x 4 record lines.
  const std::string text = "2\n" + Record("160", "A") + Record("125", "B") + "1\n" + Record("90", "c");
  RouteConnector connector(0);
  std::string out;
  ASSERT_TRUE(ReadConnectorRecord(text, 0, 1, connector, out));
  EXPECT_EQ(connector.ValueText, "125");
  EXPECT_EQ(connector.DefValue1, 1);
  EXPECT_EQ(connector.DefValue2, 2);
  EXPECT_EQ(connector.Name, "B");
  // The record is handed out again joined by CR LF, with no line end after the name, although the
  // source text uses a bare LF.
  EXPECT_EQ(out, "125\r\n1\r\n2\r\nB");
  ASSERT_TRUE(ReadConnectorRecord(text, 1, 0, connector, out));
  EXPECT_EQ(connector.Name, "c");
  RouteConnector untouched(0);
  // Block 0 declares two records. Index 2 is refused although more lines follow, as those belong
  // to the next block and must not be read as a third record.
  EXPECT_FALSE(ReadConnectorRecord(text, 0, 2, untouched, out));
  EXPECT_FALSE(ReadConnectorRecord(text, 2, 0, untouched, out));
  // The count promises two records, but the text ends within the first: a record cut short is
  // refused, not filled in.
  EXPECT_FALSE(ReadConnectorRecord("2\n160\n1\n", 0, 0, untouched, out));
  // After three refusals the connector still has no name, so a caller can keep using one that was
  // not read.
  EXPECT_TRUE(untouched.Name.empty());
}

TEST(ConnectorRecordTest, AnEmptyNameReadsAsX) {
  RouteConnector connector(0);
  std::string out;
  // The fourth line of the record is present but empty, which differs from a missing line: the
  // record is accepted and the name replaced.
  ASSERT_TRUE(ReadConnectorRecord("1\n160\r\n0\n0\n\n", 0, 0, connector, out));
  EXPECT_EQ(connector.Name, "X");
  EXPECT_EQ(connector.ValueText, "160\r") << "a CR before the LF stays part of the line";
}

struct PlacementCase {
  const char* name;
  double scaleX;
  double rotation;
  double listX, listY;      // the point list's entry: P0 scaled and turned
  double drawX, drawY;      // P0 in the drawing
};

TEST(ConnectorFromInsertTest, PlacesThePointsByTheInsert) {
  // P0 is (10, 20) in all three cases. A quarter turn takes it to (-20, 10), and with the
  // insertion point (1000, 2000) added it lies at (980, 2010). A scale of -1 in x gives (-10, 20),
  // hence (990, 2020).
  const PlacementCase cases[] = {
      {"NotTurned", 1.0, 0.0, 10, 20, 1010, 2020},
      {"QuarterTurn", 1.0, std::numbers::pi / 2, -20, 10, 980, 2010},
      {"Mirrored", -1.0, 0.0, -10, 20, 990, 2020},
  };
  for (const PlacementCase& c : cases) {
    // A record owns two points, here P0 (10, 20) and P1 (30, 20).
    const ResbufChain insert = Insert(c.scaleX, c.rotation, "1\n" + Record("160", "A"), {10, 20, 30, 20});
    RouteConnector connector(0);
    std::vector<AcGePoint3d> points;
    std::string out;
    ASSERT_EQ(ConnectorFromInsert(insert.get(), 0, connector, points, out, kUnits), 1) << c.name;
    // One entry per connector goes into the list: P0 is added, P1 is not.
    ASSERT_EQ(points.size(), 1u) << c.name;
    // The list entry is relative to the insertion point, while DefFirst below includes it, so the
    // two differ by (1000, 2000).
    EXPECT_NEAR(points[0].x, c.listX, 1e-9) << c.name;
    EXPECT_NEAR(points[0].y, c.listY, 1e-9) << c.name;
    EXPECT_NEAR(connector.DefFirst.x, c.drawX, 1e-9) << c.name;
    EXPECT_NEAR(connector.DefFirst.y, c.drawY, 1e-9) << c.name;
    EXPECT_EQ(connector.Name, "A") << c.name;
  }
}

TEST(ConnectorFromInsertTest, RefusesWhatIsNotItsPoints) {
  RouteConnector connector(0);
  std::vector<AcGePoint3d> points;
  std::string out;
  // A missing chain gives -1, whereas a chain that is there but does not fit gives 0. Callers can
  // tell the two apart.
  EXPECT_EQ(ConnectorFromInsert(nullptr, 0, connector, points, out, kUnits), -1);
  // Record and points are the same as in the accepted case above; the marker 5 in place of 0 is
  // the sole reason for the refusal.
  const ResbufChain marked = Insert(1.0, 0.0, "1\n" + Record("160", "A"), {10, 20, 30, 20}, 5);
  EXPECT_EQ(ConnectorFromInsert(marked.get(), 0, connector, points, out, kUnits), 0);
  // Two records need four points. The three given leave record 1 with a P0 at (40, 20) but no P1.
  const ResbufChain shortOfPoints = Insert(1.0, 0.0, "2\n" + Record("160", "A") + Record("160", "B"),
                                           {10, 20, 30, 20, 40, 20});
  EXPECT_EQ(ConnectorFromInsert(shortOfPoints.get(), 1, connector, points, out, kUnits), 0);
  const ResbufChain line(BuildResbufs(nullptr, 0, "LINE", 8, "0", -9));
  EXPECT_EQ(ConnectorFromInsert(line.get(), 0, connector, points, out, kUnits), 0);
  // None of the refusals up to here has left an entry behind in the list.
  EXPECT_TRUE(points.empty());
  // Points mixed with another group.
  ResbufChain mixed = Insert(1.0, 0.0, "1\n" + Record("160", "A"), {10, 20});
  resbuf_16* last = mixed.get();
  while (last->next != nullptr) last = last->next;
  // A text group now stands where P1 is expected, so the single point before it makes no pair.
  last->next = BuildResbufs(nullptr, 1000, "x", -9);
  EXPECT_EQ(ConnectorFromInsert(mixed.get(), 0, connector, points, out, kUnits), 0);
}

TEST(ConnectorFromPartTest, PlacesThePartsPointsByTheItem) {
  const RouteContext context = RouteContext::ForEditor(kUnits, "");
  RouteItem item(kUnits, 0, &context);
  item.SetStartXY(1000, 2000);
  item.ScaleX = -1.0;
  item.Rotation = std::numbers::pi / 2;
  // The INSERT is neither scaled nor turned and has no points: it supplies the record alone, and
  // the placing has to come from the item.
  const ResbufChain insert = Insert(1.0, 0.0, "1\n" + Record("160", "A"), {});
  const ResbufChain part(BuildResbufs(nullptr, 0, "LINE", 8, "DEFPOINTS", -9));
  RouteConnector connector(0);
  // On entry the connector holds the part's local points; the call overwrites them with drawing
  // coordinates. They would have to be set again before another successful call.
  connector.DefFirst = Point3D(10, 20, 0);
  connector.DefSecond = Point3D(30, 20, 0);
  std::string out;
  AcGePoint3d turned;
  ASSERT_EQ(ConnectorFromPart(insert.get(), item, connector, part.get(), 0, out, turned), 1);
  // (10, 20) mirrored to (-10, 20), then turned a quarter: (-20, -10).
  EXPECT_NEAR(turned.x, -20, 1e-9);
  EXPECT_NEAR(turned.y, -10, 1e-9);
  // The turned point (-20, -10) plus the item's start (1000, 2000) gives (980, 1990). The second
  // point (30, 20) goes by way of (-30, 20) and (-20, -30) to (980, 1970).
  EXPECT_NEAR(connector.DefFirst.x, 980, 1e-9);
  EXPECT_NEAR(connector.DefFirst.y, 1990, 1e-9);
  EXPECT_NEAR(connector.DefSecond.y, 1970, 1e-9);
  EXPECT_EQ(connector.Name, "A");
  EXPECT_EQ(ConnectorFromPart(insert.get(), item, connector, part.get(), 1, out, turned), 0) << "no record 1";
  EXPECT_EQ(ConnectorFromPart(nullptr, item, connector, part.get(), 0, out, turned), -1);
  EXPECT_EQ(ConnectorFromPart(insert.get(), item, connector, nullptr, 0, out, turned), -1);
}

class ItemConnectorsTest : public ::testing::Test {
 protected:
  // The context is declared before the item because members are initialised in that order and the
  // item is given its address.
  RouteContext context = RouteContext::ForEditor(kUnits, "");
  RouteItem item{kUnits, 0, &context};
};

TEST_F(ItemConnectorsTest, EdgesLieHalfTheFirstSizeFromTheAxisPoint) {
  // A at local x 0 facing +X (P1 behind it), B at x 500 facing -X.
  const ResbufChain insert =
      Insert(1.0, 0.0, "2\n" + Record("200/100", "A") + Record("200/100", "B"), {0, 0, -10, 0, 500, 0, 510, 0});
  // The pairs follow the order of the records: A has P0 at 0 and P1 at -10, B has 500 and 510. A
  // connector faces from P1 to P0, so A looks along +X and B along -X.
  ReadItemConnectors(insert.get(), item);
  EXPECT_EQ(item.ConnectorCount, 2);
  EXPECT_EQ(item.AnchorLine, 1);
  ASSERT_NE(item.Connector[RouteItem::kA], nullptr);
  ASSERT_NE(item.Connector[RouteItem::kB], nullptr);
  const RouteConnector& a = *item.Connector[RouteItem::kA];
  const double half = 0.1 * kUnits;
  EXPECT_NEAR(a.GetAxisPoint().x, 1000, 1e-9);
  // The first edge lies to the left of the facing direction. For A, looking along +X, that is y
  // 2100, with the second edge at 1900; B looks the other way, so its first edge is the one at
  // 1900.
  EXPECT_NEAR(a.GetFirstEdgePoint().y, 2000 + half, 1e-9);
  EXPECT_NEAR(a.GetSecondEdgePoint().y, 2000 - half, 1e-9);
  EXPECT_NEAR(a.Direction.x, 1.0, 1e-12);
  const RouteConnector& b = *item.Connector[RouteItem::kB];
  EXPECT_NEAR(b.Direction.x, -1.0, 1e-12);
  EXPECT_NEAR(b.GetFirstEdgePoint().y, 2000 - half, 1e-9);
  EXPECT_NEAR(b.GetSecondEdgePoint().x, 1500, 1e-9);
  EXPECT_EQ(item.Points.size(), 2u);
}

TEST_F(ItemConnectorsTest, NamesDecideTheSlots) {
  // An empty name and a "B" without size are skipped; two "C" become c and C; C faces from P0 to P1.
  const std::string pts = "5\n" + Record("160", "") + Record("", "B") + Record("160", "C") + Record("125", "C") +
                          Record("160", "A");
  // Ten points give a pair for each of the five records, including the two that will be skipped,
  // since a record finds its points by its own index.
  const ResbufChain insert =
      Insert(1.0, 0.0, pts, {0, 0, 0, 1, 0, 0, 0, 1, 10, 0, 10, 1, 20, 0, 20, 1, 30, 0, 31, 0});
  ReadItemConnectors(insert.get(), item);
  EXPECT_EQ(item.Connector[RouteItem::kB], nullptr);
  ASSERT_NE(item.Connector[RouteItem::kBranch], nullptr);
  ASSERT_NE(item.Connector[RouteItem::kSecondBranch], nullptr);
  ASSERT_NE(item.Connector[RouteItem::kA], nullptr);
  EXPECT_EQ(item.Connector[RouteItem::kBranch]->Name, "c");
  EXPECT_EQ(item.Connector[RouteItem::kBranch]->ValueText, "160");
  // The first C faces from P1 to P0 as usual, here (0, 0) - (0, 1) = -1 in y. The second has the
  // same layout of points but faces the opposite way.
  EXPECT_NEAR(item.Connector[RouteItem::kBranch]->Direction.y, -1.0, 1e-12);
  EXPECT_EQ(item.Connector[RouteItem::kSecondBranch]->Name, "C");
  EXPECT_EQ(item.Connector[RouteItem::kSecondBranch]->ValueText, "125");
  EXPECT_NEAR(item.Connector[RouteItem::kSecondBranch]->Direction.y, 1.0, 1e-12);
  // AnchorLine is the place of A's record counted from 1. Skipped records count too, so it is 5
  // although three slots are filled.
  EXPECT_EQ(item.AnchorLine, 5);
}

TEST_F(ItemConnectorsTest, WithoutACountLineTheStoredCountHolds) {
  item.ConnectorCount = 0;
  // The text "1" has no line end and so is not taken as a count line. The count set above stays 0
  // and no connector is made, even though a pair of points is there.
  const ResbufChain insert = Insert(1.0, 0.0, "1", {0, 0, -10, 0});
  ReadItemConnectors(insert.get(), item);
  EXPECT_EQ(item.ConnectorCount, 0);
  EXPECT_EQ(item.Connector[RouteItem::kA], nullptr);
}

}  // namespace
}  // namespace qor::route::test

namespace qor::route::test {
namespace {

// An item read from its INSERT at (1000, 2000) with connectors A (local x 0) and B (local x 500), then re-made by
// the part wizard as a part whose connection lines on DEFPOINTS put A at local x `a` and B at local x `b`.
class RebuildTest : public ItemConnectorsTest {
 protected:
  void SetUp() override {
    insert_ = Insert(1.0, 0.0, "2\n" + Record("200/100", "A") + Record("200/100", "B"),
                     {0, 0, -10, 0, 500, 0, 510, 0});
    ReadItemConnectors(insert_.get(), item);
    // A part's points are placed by the item's start, not by the INSERT, so the start has to match
    // the insertion point for local x 0 to land at 1000 again.
    item.SetStartXY(1000, 2000);
  }
  void Rebuild(double a, double b, const std::function<void(RouteItem&)>& redraw = nullptr) {
    // The second points lie behind A and beyond B, as in the INSERT, so a rebuild moves the
    // connectors without turning them.
    const double a0[3] = {a, 0, 0}, a1[3] = {a - 10, 0, 0}, b0[3] = {b, 0, 0}, b1[3] = {b + 10, 0, 0};
    // The connection lines come in the order of the records, A then B. The colour group in the
    // second shifts its points further along, and the third line, on layer 0, must not be taken
    // for a connection.
    const ResbufChain part(BuildResbufs(nullptr, 0, "LINE", 8, "DEFPOINTS", 10, a0, 11, a1, 0, "LINE", 8,
                                        "DEFPOINTS", 62, 7, 10, b0, 11, b1, 0, "LINE", 8, "0", 10, a0, 11, b0, -9));
    RebuildItemConnectors(part.get(), insert_.get(), item, redraw);
  }
  // The slot has to be filled: the pointer is not checked here.
  double AxisX(int slot) const { return item.Connector[slot]->GetAxisPoint().x; }

  ResbufChain insert_;
};

TEST_F(RebuildTest, TheNewPartsConnectionsPlaceTheConnectors) {
  Rebuild(0, 700);
  EXPECT_NEAR(AxisX(RouteItem::kA), 1000, 1e-9);
  // Local x 700 plus the start 1000 gives 1700; B's size and facing direction stay those of its
  // record.
  EXPECT_NEAR(AxisX(RouteItem::kB), 1700, 1e-9);
  EXPECT_NEAR(item.Connector[RouteItem::kB]->GetFirstEdgePoint().y, 2000 - 100, 1e-9);
  EXPECT_NEAR(item.Connector[RouteItem::kB]->Direction.x, -1.0, 1e-12);
}

TEST_F(RebuildTest, ARectangularFittingKeepsItsAnchorInPlace) {
  item.Dimensions->PipeType = 2;
  item.TypeCode = 1411;
  ASSERT_EQ(item.Points.size(), 2u);
  // The new part has A at local x 50, which would put it at 1050. The start moves back by 50 to
  // 950 instead, so A remains at 1000 and B lands at 950 + 700 = 1650.
  Rebuild(50, 700);
  EXPECT_NEAR(item.GetStartPoint().x, 950, 1e-9);
  EXPECT_NEAR(AxisX(RouteItem::kA), 1000, 1e-9) << "the anchor stays";
  EXPECT_NEAR(AxisX(RouteItem::kB), 1650, 1e-9);
  // The rebuild replaces the point list; appending to it would give four entries.
  EXPECT_EQ(item.Points.size(), 2u);
}

TEST_F(RebuildTest, WithoutTheAnchorsPointNothingIsRebuilt) {
  item.Dimensions->PipeType = 2;
  item.TypeCode = 1411;
  // The anchor's former position comes from this list. Without it the shift is unknown, and the
  // item keeps its old start and its old B at 1500.
  item.Points.clear();
  Rebuild(50, 700);
  EXPECT_NEAR(item.GetStartPoint().x, 1000, 1e-9);
  EXPECT_NEAR(AxisX(RouteItem::kB), 1500, 1e-9);
}

TEST_F(RebuildTest, AStraightNeighbourFollowsAGrowingFitting) {
  item.TypeCode = 1411;
  // A straight piece from B (x 1500) to x 2500, its connectors facing the item's B.
  RouteItem neighbour(kUnits, 0, &context);
  neighbour.TypeCode = RouteItem::kStraightDuct;
  for (int slot : {RouteItem::kA, RouteItem::kB}) {
    neighbour.Connector[slot] = std::make_unique<RouteConnector>(slot);
    neighbour.Connector[slot]->Name = RouteItem::SlotName(slot);
    neighbour.Connector[slot]->ValueText = "200/100";
  }
  const RouteConnector& b = *item.Connector[RouteItem::kB];
  // The edges are passed second first: ends that face each other see left and right exchanged, so
  // B's edge at y 2100 becomes the first edge of the neighbour's A.
  neighbour.SetConnectorEdges(b.GetSecondEdgePoint(), b.GetFirstEdgePoint(), RouteItem::kA);
  neighbour.SetConnectorEdges(AcGePoint3d(2500, 2100, 0), AcGePoint3d(2500, 1900, 0), RouteItem::kB);
  neighbour.SetStartXY(1500, 2000);
  // No slot is named here; the neighbour ends up at B, where its own A has the same two edge
  // points.
  item.LinkNeighbour(&neighbour);
  ASSERT_EQ(item.Neighbour[RouteItem::kB], &neighbour);
  std::vector<RouteItem*> redrawn;
  const auto redraw = [&redrawn](RouteItem& n) { redrawn.push_back(&n); };

  Rebuild(0, 500, redraw);  // the same place: nothing follows
  EXPECT_TRUE(redrawn.empty());
  Rebuild(0, 700, redraw);  // B moved 200 along the duct: the facing end follows
  ASSERT_EQ(redrawn.size(), 1u);
  EXPECT_EQ(redrawn[0], &neighbour);
  // The near end moves to 1700 and the far end stays at 2500, so the straight piece shrinks from
  // 1000 to 800 units.
  EXPECT_NEAR(neighbour.Connector[RouteItem::kA]->GetAxisPoint().x, 1700, 1e-9);
  EXPECT_NEAR(neighbour.Connector[RouteItem::kB]->GetAxisPoint().x, 2500, 1e-9);
  // A fitting of another type leaves its neighbour alone.
  item.TypeCode = 16771;
  // B moves on to 1900 but the neighbour's end stays at 1700. The list is not cleared between
  // rebuilds, so a size of 1 means that no further redraw took place.
  Rebuild(0, 900, redraw);
  EXPECT_EQ(redrawn.size(), 1u);
  EXPECT_NEAR(neighbour.Connector[RouteItem::kA]->GetAxisPoint().x, 1700, 1e-9);
}

}  // namespace
}  // namespace qor::route::test
