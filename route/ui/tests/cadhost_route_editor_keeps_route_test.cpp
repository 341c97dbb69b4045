// The route editor keeps what the route holds, end to end through the host program: RouteV designs a route (the
// generated route's scripts, tests/support/generators/route_drawing.h) and EditRouteV edits it on a fresh copy of the
// sample profile, which remembers none of the route's values; the drawings are read back with ezdxf.
//
// The route: an L of round ducts, (0,0)-(3000,0) then (3000,0)-(3000,4000), 500 m3/h given at the start of section 1 (d
// 200), the catalogue's round bend (r = d = 200) at the elbow, the ducts divided by 1500, the labels with the prefix
// "S-" and both totals, and an other loss of 42.5 Pa. The bend takes 200 of each leg: section 1 keeps 2800 (1500 and
// the rest 1300), section 2 keeps 3800 (1500, 1500 and the rest 800). Friction 1.34 Pa/m x 6.6 m = 8.844 Pa; the bend's
// zeta 0.25 (r/d = 1, 90 degrees): Z = 0.25 x 1.2 x 4.4210^2 / 2 = 2.9317 Pa; one path, so both totals are 8.844 +
// 2.9317 + 42.5 = 54.2757 Pa ("54.28Pa").
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "generated_route_runs.h"
#include "route/creation_stamp.h"
#include "support/ezdxf.h"

namespace {

using qor::test::RouteDrawing;
using qor::test::RouteSection;

// Every part as "item L" (its length parameter, "-" without one), every text as "TEXT text", every entity's stamp as
// "STAMP handle stamp"; one line each.
constexpr char kKeptRouteReadBack[] = R"PY(
import sys, ezdxf
for e in ezdxf.readfile(sys.argv[1]).modelspace():
    if e.has_xdata('VM_LT_ALTITUDEPARS'):
        print('STAMP', e.dxf.handle, e.dxftype(), e.get_xdata('VM_LT_ALTITUDEPARS')[0][1])
    if e.dxftype() == 'INSERT' and e.has_xdata('QOR_DATA'):
        data = [v for c, v in e.get_xdata('QOR_DATA')]
        pairs = dict(zip(data[1::2], data[2::2]))
        print(data[0], pairs.get('L', '-'))
    elif e.dxftype() == 'TEXT':
        print('TEXT', e.dxf.handle, e.dxf.text)
)PY";

RouteDrawing KeptRouteL() {
  RouteDrawing route;
  RouteSection first;
  first.lengthMetres = 3;
  first.terminal = {qor::test::AirMethod::kOwnFlow, "500", "", ""};
  first.fittingAtEnd = true;
  RouteSection second;
  second.parent = 0;
  second.turnDegrees = 90;
  second.lengthMetres = 4;
  route.sections = {first, second};
  qor::test::LayOut(route);
  route.division = 1500;
  route.labelPrefix = "S-";
  route.otherLoss = "42.5";
  return route;
}

struct KeptRouteReadBack {
  std::vector<std::string> pieces;  // the straight ducts' lengths, sorted
  std::vector<std::string> texts;   // the texts, sorted
  std::vector<std::string> lines;   // every line read back
};

KeptRouteReadBack ReadKeptRoute(const std::string& drawing) {
  KeptRouteReadBack back;
  const qor::test::EzdxfRun run = qor::test::RunEzdxf(kKeptRouteReadBack, {drawing});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    back.lines.push_back(line);
    if (line.rfind("VPS0000-0001 ", 0) == 0) back.pieces.push_back(line.substr(13));
    if (line.rfind("TEXT ", 0) == 0) back.texts.push_back(line.substr(line.find(' ', 5) + 1));
  }
  std::sort(back.pieces.begin(), back.pieces.end());
  std::sort(back.texts.begin(), back.texts.end());
  return back;
}

// The handle of the first text that reads `text`.
std::string KeptRouteTextHandle(const KeptRouteReadBack& back, const std::string& text) {
  for (const std::string& line : back.lines) {
    if (line.rfind("TEXT ", 0) != 0) continue;
    const std::size_t space = line.find(' ', 5);
    if (line.substr(space + 1) == text) return line.substr(5, space - 5);
  }
  return {};
}

// RouteV's drawing is made once for the suite's tests, each of which edits it in a folder of its own.
class RouteEditorKeepsTheRoute : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    designTemp_ = std::make_unique<qor::test::TempDir>();
    designed_ = std::make_unique<qor::test::DesignedRoute>(
        qor::test::DesignRoute(*designTemp_, "designed", KeptRouteL()));
  }
  static void TearDownTestSuite() {
    designed_.reset();
    designTemp_.reset();
  }
  void SetUp() override {
    ASSERT_TRUE(designed_->Done()) << designed_->design.out << designed_->design.err;
    if (!qor::test::RunEzdxf("import ezdxf", {}).available) GTEST_SKIP() << "ezdxf is not installed";
    written_ = ReadKeptRoute(designed_->written);
  }
  qor::test::ProgramRun Edit(const std::string& name, const std::string& pick, const std::string& steps = "") {
    return qor::test::RunCadhost(temp_, name, qor::test::SampleProfileIn(temp_, name + "-profile"),
                                 designed_->written, "EditRouteV",
                                 pick + "\npick none\ndialog 1041\nclick 1037\nselect 1032 #0\n" + steps +
                                     "click IDOK\n");
  }

  // The suite's: made in SetUpTestSuite, gone in TearDownTestSuite.
  static inline std::unique_ptr<qor::test::TempDir> designTemp_;
  static inline std::unique_ptr<qor::test::DesignedRoute> designed_;
  qor::test::TempDir temp_;
  KeptRouteReadBack written_;
};


// What RouteV wrote: the pieces of 1500 and their rests, the numbers with their prefix, the totals with the other loss
// (hand figures above).
TEST_F(RouteEditorKeepsTheRoute, RouteVWritesTheHandFigures) {
  EXPECT_EQ(written_.pieces, (std::vector<std::string>{"1300.00", "1500.00", "1500.00", "1500.00", "800.00"}));
  EXPECT_EQ(std::count(written_.texts.begin(), written_.texts.end(), "54.28Pa"), 2);
  EXPECT_EQ(std::count(written_.texts.begin(), written_.texts.end(), "S-1"), 1);
  EXPECT_EQ(std::count(written_.texts.begin(), written_.texts.end(), "S-2"), 1);
}

// An unchanged edit on a profile that remembers no division, no prefix and no other loss gives the route back: the same
// pieces, labels and totals.
TEST_F(RouteEditorKeepsTheRoute, AnUnchangedEditKeepsTheDivisionThePrefixAndTheOtherLosses) {
  const qor::test::ProgramRun edit = Edit("edited", "pick layer ROUTE_V");
  ASSERT_NE(edit.out.find("ended 1041 1"), std::string::npos) << edit.out;
  const KeptRouteReadBack edited = ReadKeptRoute(temp_ / "edited.dxf");
  EXPECT_EQ(edited.pieces, written_.pieces);
  EXPECT_EQ(edited.texts, written_.texts);
}

// A division typed into the editor's Division box divides the ducts: section 1's 2800 as 3 x 750 + 550, section 2's
// 3800 as 5 x 750 + 50; the totals stay.
TEST_F(RouteEditorKeepsTheRoute, ATypedDivisionDividesTheDucts) {
  const qor::test::ProgramRun edit = Edit("divided", "pick layer ROUTE_V", "focus 1051\nset 1051 750\nfocus 1032\n");
  ASSERT_NE(edit.out.find("ended 1041 1"), std::string::npos) << edit.out;
  const KeptRouteReadBack edited = ReadKeptRoute(temp_ / "divided.dxf");
  EXPECT_EQ(edited.pieces, (std::vector<std::string>{"50.00", "550.00", "750.00", "750.00", "750.00", "750.00",
                                                     "750.00", "750.00", "750.00", "750.00"}));
  EXPECT_EQ(edited.texts, written_.texts);
}

// The route picked by one of its labels (the number "S-2") is read whole, as by any other of its entities.
TEST_F(RouteEditorKeepsTheRoute, ARoutePickedByALabelIsEditedWhole) {
  const std::string label = KeptRouteTextHandle(written_, "S-2");
  ASSERT_FALSE(label.empty());
  const qor::test::ProgramRun edit = Edit("by-label", "pick handles " + label);
  ASSERT_NE(edit.out.find("ended 1041 1"), std::string::npos) << edit.out;
  EXPECT_EQ(edit.out.find("holds no straight duct"), std::string::npos) << edit.out;
  const KeptRouteReadBack edited = ReadKeptRoute(temp_ / "by-label.dxf");
  EXPECT_EQ(edited.pieces, written_.pieces);
  EXPECT_EQ(edited.texts, written_.texts);
}

// A bend longer than its section is refused, saying why: the L with a first section of 100 mm, whose round bend
// (r = d = 200) would reach 200 mm into it, and no straight run goes on beyond the route's start.
TEST(RouteBendLongerThanItsSection, IsRefusedSayingWhy) {
  qor::test::TempDir temp;
  RouteDrawing route = KeptRouteL();
  route.sections[0].lengthMetres = 0.1;
  route.division = 0;
  qor::test::LayOut(route);
  const qor::test::DesignedRoute designed = qor::test::DesignRoute(temp, "designed", route);
  EXPECT_NE(designed.design.out.find("The following item cannot be placed: it reaches 200.00 mm into section 1, "
                                     "which is 100.00 mm long, and no straight run goes on beyond it."),
            std::string::npos)
      << designed.design.out;
}

// A route written in the same second as another the drawing holds is a route of its own: the drawing carries, on a line
// apart, the stamp of every second from now on for two minutes; RouteV's route takes a stamp none of them has, and its
// edit leaves the line as it was.
TEST(RouteOfTheSameSecond, IsARouteOfItsOwn) {
  qor::test::TempDir temp;
  RouteDrawing route = KeptRouteL();
  std::string drawing = qor::test::RouteDrawingDxf(route);
  std::string others;
  std::vector<std::string> stamps;
  const std::time_t now = std::time(nullptr);
  for (int second = 0; second < 120; ++second) {
    const std::time_t at = now + second;
    std::tm local{};
    localtime_r(&at, &local);
    stamps.push_back(CreationStampText(local));
    char handle[16];
    std::snprintf(handle, sizeof handle, "%X", 0x1000 + second);
    others += std::string("0\nLINE\n5\n") + handle +
              "\n8\nOTHER\n10\n0\n20\n-5000\n30\n0\n11\n1000\n21\n-5000\n31\n0\n"
              "1001\nVM_LT_ALTITUDEPARS\n1000\n" +
              stamps.back() + "\n";
  }
  drawing.insert(drawing.find("0\nENDSEC\n0\nEOF"), others);
  drawing.insert(drawing.find("0\nSECTION\n2\nENTITIES"),
                 "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nAPPID\n70\n1\n0\nAPPID\n2"
                 "\nVM_LT_ALTITUDEPARS\n70\n0\n0\nENDTAB\n"
                 "0\nENDSEC\n");
  const std::string input = temp.Write("input.dxf", drawing);
  const std::string probe = qor::test::RunCadhost(temp, "probe", qor::test::SampleProfileIn(temp, "probe-profile"),
                                                  input, "RouteV", qor::test::ProbeScript(route))
                                .out;
  const qor::test::ProgramRun design =
      qor::test::RunCadhost(temp, "designed", qor::test::SampleProfileIn(temp, "profile"), input, "RouteV",
                            qor::test::DesignScript(route, probe));
  ASSERT_NE(design.out.find("result: 1 "), std::string::npos) << design.out << design.err;
  if (!qor::test::RunEzdxf("import ezdxf", {}).available) GTEST_SKIP() << "ezdxf is not installed";
  const KeptRouteReadBack written = ReadKeptRoute(temp / "designed.dxf");
  std::string routeStamp;
  for (const std::string& line : written.lines) {
    if (line.rfind("STAMP ", 0) != 0 || line.find(" INSERT ") == std::string::npos) continue;
    routeStamp = line.substr(line.rfind(' ') + 1);
  }
  ASSERT_FALSE(routeStamp.empty());
  EXPECT_EQ(std::find(stamps.begin(), stamps.end(), routeStamp), stamps.end()) << routeStamp;

  const qor::test::ProgramRun edit = qor::test::RunCadhost(
      temp, "edited", qor::test::SampleProfileIn(temp, "edit-profile"), temp / "designed.dxf", "EditRouteV",
      "pick layer ROUTE_V\npick none\ndialog 1041\nclick 1037\nselect 1032 "
      "#0\nclick IDOK\n");
  ASSERT_NE(edit.out.find("ended 1041 1"), std::string::npos) << edit.out;
  // The other lines stay as they were: none of them removed or written again.
  EXPECT_EQ(edit.out.find("layer OTHER"), std::string::npos) << edit.out;
}

}  // namespace
