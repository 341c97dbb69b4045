// The info commands that join entities, place something at a connection or cross a line, through cadhost on
// entities that lie in planes of their own: a reference or a polyline whose normal points down (extrusion 0, 0, -1:
// its x mirrored), and one tilted by 30 degrees about an axis that lies in the plan. Each lies in plan where its
// plain twin does, and the command does with it what it does with the twin; the saved drawing read back with ezdxf.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "chain_fixture.h"
#include "planed_entities.h"
#include "sample_with.h"
#include "support/ezdxf.h"
#include "support/program_run.h"
#include "support/temp_dir.h"
#include "told_report.h"

namespace {

using info_test::Entities;
using info_test::FlangeItem;
using info_test::GuideLine;
using info_test::kCos;
using info_test::kDown;
using info_test::kSin;
using info_test::kTilted;
using info_test::MakeChain;

class PlanesCadHostTest : public ::testing::Test {
 protected:
  PlanesCadHostTest() {
    std::filesystem::copy(qor::test::SourceDir() + "/samples/profile", temp_ / "profile",
                          std::filesystem::copy_options::recursive);
  }
  // The info sample with the entities added (the last one drawn last), the command run on it with the script
  // (the added entities' handles put in for "{0}", "{1}" ...), saved to out.dxf.
  qor::test::ProgramRun Run(const std::vector<ResbufChain>& entities, std::string script,
                            const std::vector<std::string>& command) {
    const std::vector<std::string> handles =
        info_test::WriteSampleWith("info-sample.dxf", temp_ / "drawing.dxf", entities);
    for (std::size_t i = 0; i < handles.size(); ++i) {
      const std::string mark = "{" + std::to_string(i) + "}";
      for (std::size_t at = script.find(mark); at != std::string::npos; at = script.find(mark)) {
        script.replace(at, mark.size(), handles[i]);
      }
    }
    std::vector<std::string> args = {"--profile", temp_ / "profile", "--script", temp_.Write("script.txt", script),
                                     "-o", temp_ / "out.dxf", temp_ / "drawing.dxf", "QOR_INFO.crx"};
    args.insert(args.end(), command.begin(), command.end());
    return qor::test::RunProgram(qor::test::BinDir() + "/cadhost", args, temp_);
  }
  // What the command wrote (the entities after the sample's and the added ones), as ezdxf reads them in the world:
  // "LINE x1 y1 z1 x2 y2 z2", "TEXT x y angle height text", "LWPOLYLINE extrusion: vertices"; numbers with three
  // decimals.
  std::vector<std::string> Written(int added) {
    static const char kWritten[] = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
first = int(sys.argv[2], 16)
def f(v):
    return '%.3f' % (v + 0.0)
for e in doc.modelspace():
    if int(e.dxf.handle, 16) < first:
        continue
    if e.dxftype() == 'LINE':
        print('LINE', *(f(v) for v in (*e.dxf.start, *e.dxf.end)))
    elif e.dxftype() == 'TEXT':
        print('TEXT', f(e.dxf.insert.x), f(e.dxf.insert.y), f(e.dxf.rotation), f(e.dxf.height), e.dxf.text)
    elif e.dxftype() == 'LWPOLYLINE':
        points = ' '.join('%s,%s' % (f(p.x), f(p.y)) for p in e.vertices_in_wcs())
        print('LWPOLYLINE', ','.join(f(v) for v in e.dxf.extrusion) + ':', points)
)";
    const qor::test::EzdxfRun run =
        qor::test::RunEzdxf(kWritten, {temp_ / "out.dxf", FirstHandleAfter(added)});
    std::vector<std::string> lines;
    if (!run.available) return lines;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::size_t from = 0;
    while (from < run.output.size()) {
      const std::size_t end = std::min(run.output.find('\n', from), run.output.size());
      lines.push_back(run.output.substr(from, end - from));
      from = end + 1;
    }
    return lines;
  }
  bool EzdxfAvailable() { return qor::test::RunEzdxf("import ezdxf", {}).available; }
  // The first handle after the sample's entities and the `added` ones (the sample's next handle is 0x102).
  static std::string FirstHandleAfter(int added) {
    char text[16];
    std::snprintf(text, sizeof text, "%X", 0x102 + added);
    return text;
  }
  qor::test::TempDir temp_;
};

// --- QOR_FLANGE: the mark at the connection nearest the guide line's start ---

// By hand: the connection nearest the guide line's start is A (5000, 5000); the guide line's end (5000, 6000) lies
// off the duct's axis at right angles, so the mark stands on a leader out along +Y: its text "%%C150" counts 4
// characters of 2.5 mm at 1:50, 4 x 1000 x 0.0025 x 50 = 500 long, from A + 500 down to A (FLANGE_DIST 0); the
// text at the leader's middle (5000, 5250), across the axis: A's direction (180 degrees) + 90 = 270, read upright
// as 90; moved across the text by half the spacing FLANGE_SPACING 0.5 mm (0.001 x 1000 x 50 / 2 = 25) to
// (4975, 5250); 2.5 x 50 = 125 high.
TEST_F(PlanesCadHostTest, AFlangeMarkStandsAtTheConnectionWhereverTheItemsPlane) {
  const std::vector<std::string> mark = {"LINE 5000.000 5500.000 0.000 5000.000 5000.000 0.000",
                                         "TEXT 4975.000 5250.000 90.000 125.000 %%C150"};
  for (const InfoPoint& extrusion : {InfoPoint{0, 0, 1}, kDown, kTilted}) {
    SCOPED_TRACE(std::to_string(extrusion.y) + " " + std::to_string(extrusion.z));
    const qor::test::ProgramRun run =
        Run(Entities(FlangeItem(extrusion), GuideLine({5000, 5000, 0}, {5000, 6000, 0})), "selected handles {0} {1}\n",
            {"QOR_FLANGE", "1000", "50", "VZT_POPIS"});
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_NE(run.out.find("result: 0 (0 after a mark"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("messagebox"), std::string::npos) << run.out;
    if (!EzdxfAvailable()) GTEST_SKIP() << "python3-ezdxf is not installed: the mark is not read back";
    EXPECT_EQ(Written(2), mark);
    qor::test::ExpectCleanAudit(temp_ / "out.dxf");
  }
}

// --- QOR_DESC: a rake across route lines ---

// Route lines of spiral ducts and the user's guide line (2000, 8800) - (2000, 12000) drawn last: a line ("_DIM"
// 200) whose first segment is a half circle from (0, 10000) up over (1500, 11500) to (3000, 10000), then on to
// (5000, 10000), and a straight line ("_DIM" 250) along y 9000 from x 0 to 5000. The arc line lies in a plane whose
// normal points down (its vertices' x mirrored, its arc's bulge turned: 1), or plainly (bulge -1); the straight
// line tilted about the X axis, or plainly.
std::vector<ResbufChain> Rake(bool arcDown, bool straightTilted) {
  const double x = arcDown ? -1.0 : 1.0;
  std::vector<ResbufChain> entities;
  entities.push_back(MakeChain({{0, "LWPOLYLINE"}, {100, "AcDbEntity"}, {8, "VZT_POTRUBI"}, {100, "AcDbPolyline"},
                                {90, 3}, {70, 0}, {10, InfoPoint{0, 10000, 0}}, {42, -x},
                                {10, InfoPoint{3000 * x, 10000, 0}}, {10, InfoPoint{5000 * x, 10000, 0}},
                                {210, arcDown ? kDown : InfoPoint{0, 0, 1}}, {1001, "QOR_DATA"},
                                {1000, "VPS0000-0001"}, {1000, "_DIM"}, {1000, "200"}}));
  const double y = straightTilted ? 9000 * kCos : 9000;
  entities.push_back(MakeChain({{0, "LWPOLYLINE"}, {100, "AcDbEntity"}, {8, "VZT_POTRUBI"}, {100, "AcDbPolyline"},
                                {90, 2}, {70, 0}, {38, straightTilted ? -9000 * kSin : 0.0},
                                {10, InfoPoint{0, y, 0}}, {10, InfoPoint{5000, y, 0}},
                                {210, straightTilted ? kTilted : InfoPoint{0, 0, 1}}, {1001, "QOR_DATA"},
                                {1000, "VPS0000-0001"}, {1000, "_DIM"}, {1000, "250"}}));
  entities.push_back(GuideLine({2000, 8800, 0}, {2000, 12000, 0}));
  return entities;
}

// By hand: the guide line x = 2000 crosses the arc at 10000 + sqrt(1500^2 - 500^2) = 11414.214 and the straight line
// at 9000. The leader runs along the guide line; each crossing gets a tick of half length 2.0 mm x 0.5 x 0.001 x
// 1000 x 50 = 50 at 135 degrees, from the point + (35.355, -35.355) to the point - that; the texts follow the
// crossings from the guide line's end: "250, 200".
TEST_F(PlanesCadHostTest, ARakeCrossesLinesWhereTheyLieWhateverTheirPlanes) {
  const std::vector<std::string> ticks = {"LINE 2035.355 11378.858 0.000 1964.645 11449.569 0.000",
                                          "LINE 2035.355 8964.645 0.000 1964.645 9035.355 0.000"};
  const struct {
    const char* what;
    bool arcDown;
    bool straightTilted;
  } rows[] = {{"both plain", false, false}, {"the arc line's normal down", true, false},
              {"the straight line tilted", false, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const qor::test::ProgramRun run =
        Run(Rake(row.arcDown, row.straightTilted), "selected handles {2} {0} {1}\n", {"QOR_DESC", "V", "1000", "50"});
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_NE(run.out.find("result: 1 (1 written"), std::string::npos) << run.out;
    if (!EzdxfAvailable()) GTEST_SKIP() << "python3-ezdxf is not installed: the rake is not read back";
    const std::vector<std::string> written = Written(3);
    ASSERT_EQ(written.size(), 4u) << "the leader, two ticks and the text";
    EXPECT_EQ(written[1], ticks[0]);
    EXPECT_EQ(written[2], ticks[1]);
    EXPECT_TRUE(written[3].starts_with("TEXT ") && written[3].ends_with(" 250, 200")) << written[3];
    qor::test::ExpectCleanAudit(temp_ / "out.dxf");
  }
}

// --- QOR_PLEAT: two polylines joined at their nearest ends ---

// A route line from (1000, 20000) to (3000, 20000), and one from (3000, 20000) on to (6000, 20000) and up to (6000,
// 23000), each plainly or with its normal pointing down (its vertices' x mirrored), or tilted about the X axis: its
// vertices (x, y / cos 30) at the elevation 0 lie in the world at (x, y, y tan 30), in plan where the plain ones
// do but above the plan.
ResbufChain RouteLine(const std::vector<InfoPoint>& plan, const InfoPoint& extrusion) {
  const bool down = extrusion.z < 0;
  const bool tilted = extrusion.y != 0;
  std::vector<info_test::Node> nodes = {{0, "LWPOLYLINE"}, {100, "AcDbEntity"},  {8, "VZT_POTRUBI"},
                                        {100, "AcDbPolyline"}, {90, static_cast<int>(plan.size())}, {70, 0}};
  for (const InfoPoint& p : plan) {
    nodes.push_back({10, InfoPoint{down ? -p.x : p.x, tilted ? p.y / kCos : p.y, 0}});
  }
  nodes.push_back({210, extrusion});
  nodes.push_back({1001, "QOR_DATA"});
  nodes.push_back({1000, "VPK0000-0001"});
  return MakeChain(nodes);
}

const std::vector<InfoPoint> kFirstRoute = {{1000, 20000, 0}, {3000, 20000, 0}};
const std::vector<InfoPoint> kSecondRoute = {{3000, 20000, 0}, {6000, 20000, 0}, {6000, 23000, 0}};

// By hand: the nearest ends are the first's last and the second's first, both at (3000, 20000): the first, then the
// second, in the first line's plane. In the plan the joint runs straight on along +X (the segments before, across
// (of no length, counted as 0 radians) and after it all at 0 radians): its two vertices go, leaving (1000, 20000),
// (6000, 20000), (6000, 23000). In a plane whose normal points down the joint runs along its own -X (pi radians)
// while the segment of no length counts as 0: both joint vertices stay.
TEST_F(PlanesCadHostTest, PolylinesAreJoinedWhereTheyLieInTheFirstOnesPlane) {
  const struct {
    const char* what;
    InfoPoint first;
    InfoPoint second;
    const char* joined;
  } rows[] = {
      {"both plain", {0, 0, 1}, {0, 0, 1}, "LWPOLYLINE 0.000,0.000,1.000: 1000.000,20000.000 6000.000,20000.000 "
                                           "6000.000,23000.000"},
      {"the second's normal down", {0, 0, 1}, kDown, "LWPOLYLINE 0.000,0.000,1.000: 1000.000,20000.000 "
                                                     "6000.000,20000.000 6000.000,23000.000"},
      {"the first's normal down", kDown, {0, 0, 1}, "LWPOLYLINE 0.000,0.000,-1.000: 1000.000,20000.000 "
                                                    "3000.000,20000.000 3000.000,20000.000 6000.000,20000.000 "
                                                    "6000.000,23000.000"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const qor::test::ProgramRun run =
        Run(Entities(RouteLine(kFirstRoute, row.first), RouteLine(kSecondRoute, row.second)),
            "selected handles {0} {1}\n", {"QOR_PLEAT"});
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_NE(run.out.find("result: 1 (1 joined"), std::string::npos) << run.out;
    if (!EzdxfAvailable()) GTEST_SKIP() << "python3-ezdxf is not installed: the joined line is not read back";
    // The joined line keeps the first's handle: it is read among all of the drawing's polylines.
    static const char kJoined[] = R"(
import sys, ezdxf
e = ezdxf.readfile(sys.argv[1]).entitydb[sys.argv[2]]
f = lambda v: '%.3f' % (v + 0.0)
print('LWPOLYLINE', ','.join(f(v) for v in e.dxf.extrusion) + ':',
      ' '.join('%s,%s' % (f(p.x), f(p.y)) for p in e.vertices_in_wcs()))
)";
    const qor::test::EzdxfRun read = qor::test::RunEzdxf(kJoined, {temp_ / "out.dxf", FirstHandleAfter(0)});
    EXPECT_EQ(read.exitCode, 0) << read.output;
    EXPECT_EQ(read.output, row.joined);
    qor::test::ExpectCleanAudit(temp_ / "out.dxf");
  }
}

// The second line tilted about the X axis: its vertices lie off the first's plane (its end at (3000, 20000) in plan
// lies 20000 tan 30 = 11547 above it), so the two cannot be one polyline: the command says so and leaves the
// drawing as it was.
TEST_F(PlanesCadHostTest, PolylinesInDifferentPlanesAreNotJoined) {
  const qor::test::ProgramRun run = Run(Entities(RouteLine(kFirstRoute, {0, 0, 1}), RouteLine(kSecondRoute, kTilted)),
                                        "selected handles {0} {1}\nmessagebox OK\n", {"QOR_PLEAT"});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("result: -1"), std::string::npos) << run.out;
  info_test::ExpectToldAndUnchanged(run.out,
                                    "\"The two polylines lie in different planes: they cannot be joined into one.\"");
}

// --- QOR_DESC_EX: a label on the shelf of the user's leader ---

// The leader polyline (1200, 1000), (1600, 1600), (2600, 1600) as drawn in its plane: plainly, with its normal
// pointing down (its x mirrored: it lies where the plain one does), or tilted about the X axis (its points lie at
// (x, y cos 30, y sin 30) in the world).
ResbufChain Leader(const InfoPoint& extrusion) {
  const double x = extrusion.z < 0 ? -1.0 : 1.0;
  return MakeChain({{0, "LWPOLYLINE"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbPolyline"}, {90, 3}, {70, 0},
                    {10, InfoPoint{1200 * x, 1000, 0}}, {10, InfoPoint{1600 * x, 1600, 0}},
                    {10, InfoPoint{2600 * x, 1600, 0}}, {210, extrusion}});
}

// The shelf's two lines run along the leader's segments where they lie in the world.
TEST_F(PlanesCadHostTest, AShelfLabelFollowsItsLeaderWhereItLies) {
  const struct {
    const char* what;
    InfoPoint extrusion;
    std::vector<std::string> lines;
  } rows[] = {
      {"plain", {0, 0, 1}, {"LINE 1200.000 1000.000 0.000 1600.000 1600.000 0.000",
                            "LINE 1600.000 1600.000 0.000 2600.000 1600.000 0.000"}},
      {"normal down", kDown, {"LINE 1200.000 1000.000 0.000 1600.000 1600.000 0.000",
                              "LINE 1600.000 1600.000 0.000 2600.000 1600.000 0.000"}},
      // 1000 cos 30 = 866.025, 1000 sin 30 = 500; 1600 cos 30 = 1385.641, 1600 sin 30 = 800.
      {"tilted", kTilted, {"LINE 1200.000 866.025 500.000 1600.000 1385.641 800.000",
                           "LINE 1600.000 1385.641 800.000 2600.000 1385.641 800.000"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const qor::test::ProgramRun run =
        Run(Entities(Leader(row.extrusion)), "selected handles {0} 3A\ndialog 1004\nclick IDOK\n",
            {"QOR_DESC_EX", "1000", "50"});
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_NE(run.out.find("result: 1 (1 written"), std::string::npos) << run.out;
    if (!EzdxfAvailable()) GTEST_SKIP() << "python3-ezdxf is not installed: the shelf is not read back";
    const std::vector<std::string> written = Written(1);
    ASSERT_GE(written.size(), 2u);
    EXPECT_EQ(written[0], row.lines[0]);
    EXPECT_EQ(written[1], row.lines[1]);
    qor::test::ExpectCleanAudit(temp_ / "out.dxf");
  }
}

}  // namespace
