// The route dialog's hydraulic calculation end to end: RouteV run by the host program on a route, flows typed on
// the air page, the calculation table looked at and the dialog confirmed. Read back from what the run wrote: each
// section's flow and diameter from its axis's item data and its velocity from its label (the written drawing, read
// with ezdxf), its R and local loss and the path and route totals from the calculation table handed to the table
// module (the host's report), and the totals labels where a part was placed.
//
// Every figure is worked by hand from the air at 20 C and 1.2 kg/m3, w = 5 m/s, k = 0.15 mm and the sample profile's
// round sizes (..., 125, 140, 150, 160, 180, 200, 225, 250, ...):
//   nu = (17.2 + 0.047 x 20) x 1e-6 / 1.2 = 1.5117e-5 m2/s
//   d  = 1000 sqrt(4 (Q / 3600) / (pi 5)) mm, rounded up to a standard size; v = (Q / 3600) / (pi d^2 / 4)
//   Re = d v 0.001 / nu; lambda = 1.318 / ln(5.74 / Re^0.9 + k / (3.7 d))^2; R = lambda / (d 0.001) 1.2 v^2 / 2
//   Q m3/h | d calc | d   | v m/s | Re    | lambda  | R Pa/m
//   200    | 118.9  | 125 | 4.53  | 37434 | 0.02559 | 2.52
//   300    | 145.7  | 150 | 4.72  | 46793 | 0.02426 | 2.16
//   400    | 168.2  | 180 | 4.37  | 51992 | 0.02342 | 1.49
//   500    | 188.1  | 200 | 4.42  | 58491 | 0.02277 | 1.34
//   700    | 222.5  | 225 | 4.89  | 72789 | 0.02182 | 1.39
// A section's friction loss is R (to 0.01 Pa/m) times its length in metres.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cadhost_route_script.h"
#include "support/ezdxf.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

using qor::test::Cell;
using qor::test::TableRows;

struct SectionFigures {
  const char* flow;      // the axis's _QSEGMENT, m3/h
  const char* diameter;  // the axis's _DIAM, mm
  const char* velocity;  // its velocity label
  const char* r;         // the table's COLUMN_R, Pa/m
  const char* z;         // the table's COLUMN_Z, Pa
};

struct ShapeCase {
  const char* name;
  const char* drawing;  // a sample drawing's name, or the entities of a drawing written for the case
  const char* script;
  std::vector<SectionFigures> sections;
  const char* pathTotal;   // the table's COLUMN_PL_ALL_1, Pa
  const char* routeTotal;  // the table's COLUMN_PL_ALL_2, Pa
  std::vector<std::string> totalLabels;  // written only where a part was placed
};

std::string Line(const char* handle, int x1, int y1, int x2, int y2) {
  std::ostringstream out;
  out << "0\nLINE\n5\n" << handle << "\n8\n0\n10\n" << x1 << "\n20\n" << y1 << "\n30\n0\n11\n" << x2 << "\n21\n"
      << y2 << "\n31\n0\n";
  return out.str();
}

std::string Drawing(const std::string& entities) {
  return "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

// A drawing in the length unit $INSUNITS names.
std::string DrawingInUnits(int insUnits, const std::string& entities) {
  return "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n" + std::to_string(insUnits) + "\n0\nENDSEC\n" +
         Drawing(entities);
}

// A section picked in the preview becomes a round duct; a terminal section also takes its own flow.
std::string RoundSection(int number) {
  return "pickname 1020 " + std::to_string(number) + "\nselect 1113 #1\n";
}
std::string OwnFlow(int number, int flow) {
  return RoundSection(number) + "select 1129 #3\nfocus 1173\nset 1173 " + std::to_string(flow) + "\nfocus 1129\n";
}
// Every label on (flows, velocity, both totals), the calculation table looked at, OK.
const std::string kLabelsTableOk =
    "click 1169\ndialog 105\ncheck 1171\ncheck 1172\ncheck 1173\ncheck 1174\ncheck 1175\nclick IDOK\ndialog 1050\n"
    "click 1168\nmessagebox OK\nclick IDOK\n";

// Each route axis (LINE with segment item data) as "AXIS flow diameter", then each text as "TEXT text", in the
// drawing's order.
constexpr char kReadBack[] = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace():
    if e.dxftype() == 'LINE' and e.has_xdata('QOR_DATA'):
        tags = [t.value for t in e.get_xdata('QOR_DATA') if t.code == 1000]
        pairs = dict(zip(tags[1::2], tags[2::2]))
        print('AXIS', pairs.get('_QSEGMENT'), pairs.get('_DIAM'))
    elif e.dxftype() == 'TEXT':
        print('TEXT', e.dxf.text)
)";

// The T's sections a, b and c (below), whatever the drawing's unit: 400, 700 and 300 m3/h.
const std::vector<SectionFigures> kTSections = {{"400", "180", "4.37 m/s", "1.49", "0"},
                                                {"700", "225", "4.89 m/s", "1.39", "0"},
                                                {"300", "150", "4.72 m/s", "2.16", "0"}};

const ShapeCase kShapes[] = {
    // The sample's L: lines 33 (0,0)-(4000,0) and 34 (4000,0)-(4000,2500), 500 m3/h at the open end of section 1,
    // a bend r = d = 200 at the elbow taking 200 mm of each leg: 3.8 m and 2.3 m of duct. The velocity is
    // v = (500 / 3600) / (pi x 0.1^2) = 0.138889 / 0.0314159 = 4.42097 m/s (shown as 4.42); the bend's zeta 0.25
    // gives Z = 0.25 x 1.2 x 4.42097^2 / 2 = 0.15 x 19.5450 = 2.9317 Pa on section 1 (with the shown 4.42 it would
    // be 2.9305). Friction at the kept 1.34 Pa/m: 1.34 x (3.8 + 2.3) = 8.174 Pa; one path, so the path total is the
    // route total: 8.174 + 2.9317 = 11.1057 Pa. (A duct made on OK adds no length of its own: the sections' lengths
    // already count it.)
    {"the sample L with a bend",
     "route-sample.dxf",
     "pick handles 33 34\npick none\ndialog 1050\npickname 1020 2\nselect 1113 #1\npickname 1020 1\n"
     "select 1113 #1\nselect 1129 #3\nfocus 1173\nset 1173 500\nfocus 1129\nselect 1131 #1\nclick 1166\n"
     "pickname 1020 4\ndialog 1039\nselect 1073 #0\nclick IDOK\ndialog PPDlg\nclick IDOK\ndialog 1050\n",
     {{"500", "200", "4.42 m/s", "1.34", "2.9317"}, {"500", "200", "4.42 m/s", "1.34", "0"}},
     "11.1057",
     "11.1057",
     {"11.11Pa", "11.11Pa"}},
    // A T: the run a (0,0)-(4000,0), b (4000,0)-(8000,0) to the route's end, the branch c (4000,3000)-(4000,0).
    // a 400 and c 300 m3/h, so b carries 700. Friction: a 1.49 x 4 = 5.96, b 1.39 x 4 = 5.56, c 2.16 x 3 = 6.48;
    // route 18.00 Pa; the longest path a + b (8 m against c + b 7 m): 11.52 Pa.
    {"a T",
     "",
     "",
     kTSections,
     "11.52",
     "18",
     {}},
    // Two branches: the run a (0,0)-(4000,0), b to (8000,0), c to (12000,0), the branches e (4000,3000)-(4000,0)
    // and f (8000,3000)-(8000,0). a 200, e 300, f 200 m3/h: b carries 500, c 700. Friction: a 2.52 x 4 = 10.08,
    // b 1.34 x 4 = 5.36, c 1.39 x 4 = 5.56, e 2.16 x 3 = 6.48, f 2.52 x 3 = 7.56; route 35.04 Pa; the longest path
    // a + b + c (12 m): 21.00 Pa.
    {"two branches",
     "",
     "",
     {{"200", "125", "4.53 m/s", "2.52", "0"},
      {"500", "200", "4.42 m/s", "1.34", "0"},
      {"700", "225", "4.89 m/s", "1.39", "0"},
      {"300", "150", "4.72 m/s", "2.16", "0"},
      {"200", "125", "4.53 m/s", "2.52", "0"}},
     "21",
     "35.04",
     {}},
    // The T in an inch drawing ($INSUNITS 1: 39.37007874 units a metre, an inch 0.0254 m): a (0,0)-(160,0) and
    // b (160,0)-(320,0) are 160 x 0.0254 = 4.064 m each, c (160,120)-(160,0) 120 x 0.0254 = 3.048 m. The flows and
    // sizes as in the T; friction a 1.49 x 4.064 = 6.05536, b 1.39 x 4.064 = 5.64896, c 2.16 x 3.048 = 6.58368;
    // route 18.288 Pa; the longest path a + b (8.128 m against c + b 7.112 m): 11.70432 Pa. (Taken as millimetres,
    // 1/25.4 of these.)
    {"a T in inches",
     "",
     "",
     kTSections,
     "11.70432",
     "18.288",
     {}},
    // The T in a foot drawing ($INSUNITS 2, a foot 0.3048 m): a and b 12 ft = 3.6576 m, c 10 ft = 3.048 m. Friction
    // a 1.49 x 3.6576 = 5.449824, b 1.39 x 3.6576 = 5.084064, c 6.58368; route 17.117568 Pa; the path a + b
    // (7.3152 m against 6.7056 m): 10.533888 Pa.
    {"a T in feet",
     "",
     "",
     kTSections,
     "10.533888",
     "17.117568",
     {}},
    // A polyline (0,0)-(4000,0), an arc of radius 2000 to (6000,2000), then (6000,5000): the arc is read as the
    // bend between the straight runs, whose axes meet at (6000,0): sections of 6 m and 5 m, both 500 m3/h.
    // Friction 1.34 x 11 = 14.74 Pa, one path.
    {"a route with an arc",
     "",
     "",
     {{"500", "200", "4.42 m/s", "1.34", "0"}, {"500", "200", "4.42 m/s", "1.34", "0"}},
     "14.74",
     "14.74",
     {}},
};

struct WrittenCase {
  std::string drawing;
  std::string script;
};

// The drawings and scripts of the cases drawn here.
WrittenCase Written(const std::string& name) {
  const std::string tScript =
      "pick handles 40 41 42\npick none\ndialog 1050\n" + RoundSection(2) + OwnFlow(1, 400) + OwnFlow(3, 300);
  if (name == "a T") {
    return {Drawing(Line("40", 0, 0, 4000, 0) + Line("41", 4000, 0, 8000, 0) + Line("42", 4000, 3000, 4000, 0)),
            tScript};
  }
  if (name == "a T in inches") {
    return {DrawingInUnits(1, Line("40", 0, 0, 160, 0) + Line("41", 160, 0, 320, 0) + Line("42", 160, 120, 160, 0)),
            tScript};
  }
  if (name == "a T in feet") {
    return {DrawingInUnits(2, Line("40", 0, 0, 12, 0) + Line("41", 12, 0, 24, 0) + Line("42", 12, 10, 12, 0)),
            tScript};
  }
  if (name == "two branches") {
    return {Drawing(Line("40", 0, 0, 4000, 0) + Line("41", 4000, 0, 8000, 0) + Line("42", 8000, 0, 12000, 0) +
                    Line("43", 4000, 3000, 4000, 0) + Line("44", 8000, 3000, 8000, 0)),
            "pick handles 40 41 42 43 44\npick none\ndialog 1050\n" + RoundSection(2) + RoundSection(3) +
                OwnFlow(1, 200) + OwnFlow(4, 300) + OwnFlow(5, 200)};
  }
  // The arc's bulge is tan(90 degrees / 4).
  return {Drawing("0\nLWPOLYLINE\n5\n40\n8\n0\n90\n4\n70\n0\n10\n0\n20\n0\n10\n4000\n20\n0\n42\n0.4142135623730951\n"
                  "10\n6000\n20\n2000\n10\n6000\n20\n5000\n"),
          "pick handles 40\npick none\ndialog 1050\n" + RoundSection(2) + OwnFlow(1, 500)};
}

class RouteCalculationShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(RouteCalculationShapes, EverySectionsFiguresAndTheTotalsAreWrittenAsWorkedByHand) {
  const ShapeCase& c = GetParam();
  qor::test::TempDir temp;
  const std::string samples = qor::test::SourceDir() + "/samples/";
  std::string drawing = samples + "drawings/" + c.drawing;
  std::string script = c.script;
  if (std::string(c.drawing).empty()) {
    const WrittenCase written = Written(c.name);
    drawing = temp / "route.dxf";
    std::ofstream(drawing, std::ios::binary) << written.drawing;
    script = written.script;
  }
  const std::string scriptPath = temp / "script.txt";
  std::ofstream(scriptPath, std::ios::binary) << script << kLabelsTableOk;
  const std::string profile = temp / "profile";
  std::filesystem::copy(samples + "profile", profile, std::filesystem::copy_options::recursive);
  const std::string out = temp / "out.dxf";
  const qor::test::ProgramRun run = qor::test::RunProgram(
      qor::test::BinDir() + "/cadhost",
      {"--profile", profile, "--script", scriptPath, "-o", out, drawing, "QOR_ROUTEV.crx", "RouteV"}, temp);
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  ASSERT_NE(run.out.find("result: 1 "), std::string::npos) << run.out;

  // The calculation table: R and Z of each section, the totals of the longest path and of the route.
  const auto sections = TableRows(run.out, "tab 0 Sections");
  ASSERT_EQ(sections.size(), c.sections.size()) << run.out;
  for (std::size_t i = 0; i < sections.size(); ++i) {
    SCOPED_TRACE("section " + std::to_string(i + 1));
    EXPECT_EQ(Cell(sections[i], "COLUMN_DW"), c.sections[i].diameter);
    EXPECT_EQ(Cell(sections[i], "COLUMN_R"), c.sections[i].r);
    EXPECT_EQ(Cell(sections[i], "COLUMN_Z"), c.sections[i].z);
  }
  const auto totals = TableRows(run.out, "tab 21 Total losses");
  ASSERT_EQ(totals.size(), 1u) << run.out;
  EXPECT_EQ(Cell(totals[0], "COLUMN_PL_ALL_1"), c.pathTotal);
  EXPECT_EQ(Cell(totals[0], "COLUMN_PL_ALL_2"), c.routeTotal);

  // The written drawing: each axis's flow and size, the velocity labels, the totals labels.
  const qor::test::EzdxfRun read = qor::test::RunEzdxf(kReadBack, {out});
  if (!read.available) GTEST_SKIP() << "ezdxf is not installed";
  ASSERT_EQ(read.exitCode, 0) << read.output;
  std::vector<std::string> axes, velocities, totalLabels;
  std::istringstream lines(read.output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("AXIS ", 0) == 0) axes.push_back(line.substr(5));
    if (line.rfind("TEXT ", 0) == 0 && line.find(" m/s") != std::string::npos) velocities.push_back(line.substr(5));
    if (line.rfind("TEXT ", 0) == 0 && line.size() > 7 && line.compare(line.size() - 2, 2, "Pa") == 0) {
      totalLabels.push_back(line.substr(5));
    }
  }
  std::vector<std::string> expectedAxes, expectedVelocities;
  for (const SectionFigures& s : c.sections) {
    expectedAxes.push_back(std::string(s.flow) + " " + s.diameter);
    expectedVelocities.push_back(s.velocity);
  }
  EXPECT_EQ(axes, expectedAxes) << read.output;
  EXPECT_EQ(velocities, expectedVelocities) << read.output;
  EXPECT_EQ(totalLabels, c.totalLabels) << read.output;
}

INSTANTIATE_TEST_SUITE_P(Shapes, RouteCalculationShapes, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c != '\0'; ++c) {
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           }
                           return name;
                         });

}  // namespace

// An own flow no calculation can work with: 1e300 m3/h on the sample L. Its sections are sized to the list's last
// diameter, 1250 mm, and v = (1e300 / 3600) / (pi 0.625^2) = 2.26e296 m/s, whose square is beyond a double: no
// velocity, Reynolds' number, friction factor or R can be had. The calculation table shows none of them, OK names
// both sections and writes nothing, and the dialog (cancelled when the script ends) leaves the drawing as it was.
TEST(RouteCalculationBeyondNumbers, FiguresThatAreNoNumbersAreNeverShownOrWritten) {
  qor::test::TempDir temp;
  const std::string samples = qor::test::SourceDir() + "/samples/";
  const std::string profile = temp / "profile";
  std::filesystem::copy(samples + "profile", profile, std::filesystem::copy_options::recursive);
  const std::string script = temp.Write(
      "script.txt",
      "pick handles 33 34\npick none\ndialog 1050\npickname 1020 2\nselect 1113 #1\npickname 1020 1\n"
      "select 1113 #1\nselect 1129 #3\nfocus 1173\nset 1173 1e300\nfocus 1129\nselect 1131 #1\n"
      "click 1168\nmessagebox OK\nclick IDOK\nmessagebox OK \"The calculation of sections 1, 2 gives figures that "
      "are no numbers\"\n");
  const qor::test::ProgramRun run = qor::test::RunProgram(
      qor::test::BinDir() + "/cadhost",
      {"--profile", profile, "--script", script, "-o", temp / "out.dxf", samples + "drawings/route-sample.dxf",
       "QOR_ROUTEV.crx", "RouteV"},
      temp);
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("result: 2 "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("drawing: 0 added, 0 removed, 0 changed"), std::string::npos) << run.out;
  const auto sections = TableRows(run.out, "tab 0 Sections");
  ASSERT_EQ(sections.size(), 2u) << run.out;
  for (const auto& row : sections) {
    EXPECT_EQ(Cell(row, "COLUMN_DW"), "1250");
    for (const char* figure : {"COLUMN_WS", "COLUMN_V", "COLUMN_RE", "COLUMN_lo", "COLUMN_l", "COLUMN_R"}) {
      EXPECT_EQ(Cell(row, figure), "") << figure << "\n" << run.out;
    }
  }
  EXPECT_EQ(run.out.find("e+296"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("inf"), std::string::npos) << run.out;
}
