// Routes whose sections are of different duct families, end to end: RouteV run by the host program on a route
// drawn along +X, the families chosen per section in the preview, a fitting put on a node through the item picker
// and the part dialog, the ducts divided by 1000 and the dialog confirmed; the saved drawing read back with ezdxf.
// Whatever joins two sections of different families, the program stays up and:
//  - every straight duct written on a section (both its connections on the section's axis) is of the section's
//    family (its item ID's series: VPH rectangular, VPS round) and has the section's size;
//  - every section has ducts;
//  - every connection of every part meets a connection of another part, or lies on an open end of the route;
//  - every joint joins one family: where two parts meet, both their connections there are rectangular or both are
//    round, but for a transition's rectangular outlet written square at the round diameter it meets (the
//    rectangular reducer into a round section).
// Sections are sized as the profile gives them: round at 5 m/s to the next standard diameter, rectangular by the
// height chosen (side B fixed) and the width from the flow at 5 m/s up to the next standard width (100, 125, 140,
// 150, 160, 180, 200, 250, ...).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "host_api/item_recordset.h"
#include "cadhost_route_script.h"
#include "itemdb/database_file.h"
#include "support/ezdxf.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

// The saved drawing read back (argv: the drawing, 1 to check the ducts' families and sizes): each part as "type
// item size L @x,y" with " x,y" for each connection point (whole millimetres; the size "d", "AxB", or "AxB/d" for
// the rectangular-to-round transition), then a line for each fault of the
// rules above: "WRONG" (a duct of another family or size than its section's), "OFF" (a duct on no section), "LOOSE"
// (a connection that meets nothing), "ASIDE" (a connection on no section's axis), "BARE" (a section without
// ducts), "MIXED" (two parts joined by connections of different families).
constexpr char kReadBack[] = R"PY(
import sys, math, ezdxf
doc = ezdxf.readfile(sys.argv[1])
def text(p):
    return ','.join('0' if v == '-0' else v for v in ('%.0f,%.0f' % p).split(','))
parts, sections, joints = [], [], []
for e in doc.modelspace():
    if not e.has_xdata('QOR_DATA'):
        continue
    data = [v for c, v in e.get_xdata('QOR_DATA')]
    pairs = dict(zip(data[1::2], data[2::2]))
    if e.dxftype() == 'LINE':
        size = pairs.get('_DIAM') if pairs.get('_TYPEPIPE') != '2' else '%sx%s' % (pairs.get('_WIDTH'), pairs.get('_HEIGHT'))
        sections.append((pairs.get('_TYPEMATCH', '')[:3], size, (e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y)))
    elif e.dxftype() == 'INSERT':
        size = pairs.get('d') or '%sx%s' % (pairs.get('A'), pairs.get('B'))
        if 'd' in pairs and 'A' in pairs:
            size = '%sx%s/%s' % (pairs['A'], pairs['B'], pairs['d'])
        r = math.radians(e.dxf.rotation)
        def world(p):
            x, y = p[0] * e.dxf.xscale, p[1] * e.dxf.yscale
            return (e.dxf.insert.x + x * math.cos(r) - y * math.sin(r), e.dxf.insert.y + x * math.sin(r) + y * math.cos(r))
        points = [v for c, v in e.get_xdata('QOR_INSPT')][1:] if e.has_xdata('QOR_INSPT') else []
        ends = [world(points[i]) for i in range(0, len(points), 2)]
        # Each connection's name and size as the part's "_PTS" lists them: a count, then size, two numbers and
        # name for each connection, in the order of its points.
        listed = pairs.get('_PTS', '').replace('\\U+000A', '\n').split('\n')[1:]
        joints.append([(listed[i + 3], listed[i]) for i in range(0, len(listed) - 3, 4)])
        parts.append((pairs.get('_TYPE'), data[0], size, pairs.get('L', '-'), (e.dxf.insert.x, e.dxf.insert.y), ends))
def near(p, q):
    return math.hypot(p[0] - q[0], p[1] - q[1]) < 0.5
def on_axis(p, s):
    (x1, y1), (x2, y2) = s[2], s[3]
    length = math.hypot(x2 - x1, y2 - y1)
    t = ((p[0] - x1) * (x2 - x1) + (p[1] - y1) * (y2 - y1)) / length
    aside = abs((p[0] - x1) * (y2 - y1) - (p[1] - y1) * (x2 - x1)) / length
    return aside < 0.5 and -0.5 < t < length + 0.5
for kind, item, size, length, at, ends in parts:
    print('%s %s %s %s @%s%s' % (kind, item, size, length, text(at), ''.join(' ' + text(p) for p in ends)))
ducts = [0] * len(sections)
for kind, item, size, length, at, ends in parts:
    if kind != '387':
        continue
    holders = [k for k, s in enumerate(sections) if all(on_axis(p, s) for p in ends)]
    if not holders:
        print('OFF', item, size, text(at))
    for k in holders:
        ducts[k] += 1
        if sys.argv[2] == '1' and (item[:3] != sections[k][0] or size != sections[k][1]):
            print('WRONG section %d (%s %s): %s %s @%s' % (k + 1, sections[k][0], sections[k][1], item, size, text(at)))
open_ends = [p for s in sections for p in (s[2], s[3])
             if sum(1 for t in sections if near(p, t[2]) or near(p, t[3])) == 1]
for n, (kind, item, size, length, at, ends) in enumerate(parts):
    for p in ends:
        met = any(near(p, q) for m, other in enumerate(parts) if m != n for q in other[5])
        if not met and not any(near(p, q) for q in open_ends):
            print('LOOSE', item, text(p))
        if not any(on_axis(p, s) for s in sections):
            print('ASIDE', item, text(p))
for k, count in enumerate(ducts):
    if count == 0:
        print('BARE section %d' % (k + 1))
# A connection's family by its size: two sides (125/250) rectangular, one (200) round. Where two parts meet, their
# connections are of one family, unless one is a transition's rectangular outlet "B" of the round diameter on both
# sides (200/200) meeting that diameter.
def family(size):
    return 'rectangular' if '/' in size else 'round'
def outlet_of_diameter(n, name, size, other):
    return parts[n][0] == '8579' and name == 'B' and size.split('/') == [other, other]
for n in range(len(parts)):
    for m in range(n + 1, len(parts)):
        for i, p in enumerate(parts[n][5]):
            for j, q in enumerate(parts[m][5]):
                if not near(p, q) or i >= len(joints[n]) or j >= len(joints[m]):
                    continue
                (name, size), (other_name, other_size) = joints[n][i], joints[m][j]
                if family(size) == family(other_size) or outlet_of_diameter(n, name, size, other_size) or \
                        outlet_of_diameter(m, other_name, other_size, size):
                    continue
                print('MIXED %s %s %s / %s %s %s @%s' % (parts[n][1], name, size, parts[m][1], other_name, other_size,
                                                         text(p)))
)PY";

// A section picked in the preview takes the family of the type combo's entry (0 rectangular ducts, 1 round ducts,
// 2 spiral ducts); an open end takes its own flow; a rectangular section its height (side B fixed).
std::string Typed(int section, int entry) {
  return "pickname 1020 " + std::to_string(section) + "\nselect 1113 #" + std::to_string(entry) + "\n";
}
std::string OwnFlow(int section, int flow, int entry) {
  return Typed(section, entry) + "select 1129 #3\nfocus 1173\nset 1173 " + std::to_string(flow) + "\nfocus 1129\n";
}
std::string Height(int section, int height) {
  return "pickname 1020 " + std::to_string(section) + "\nselect 1107 #1\nselect 1053 " + std::to_string(height) +
         "\n";
}
// The item picker at a joint: 0 the straight duct, 1 the reducer, ...
std::string Pick(int position, int entry) {
  return "pickname 1020 " + std::to_string(position) + "\ndialog 1039\nselect 1073 #" + std::to_string(entry) +
         "\nclick IDOK\n";
}
constexpr int kRectangular = 0;
constexpr int kRound = 1;
constexpr int kSpiral = 2;
constexpr char kDivided[] = "set 1112 1000\nclick 1166\n";
constexpr char kHeights[] = "HIST_HEIGHT1=300\nHIST_HEIGHT2=250\n";

struct FamilyCase {
  const char* name;
  std::vector<std::array<double, 4>> lines;  // x1, y1, x2, y2 each, in the order the script picks them
  std::string script;                        // after the pick, up to the part dialog
  // Every part written, in the drawing's order (see kReadBack); empty: only the rules are checked.
  std::vector<std::string> parts;
  const char* pathTotal = "";  // the calculation table's totals (COLUMN_PL_ALL_1, _2); empty: not looked at
  const char* routeTotal = "";
};

std::string Drawing(const std::vector<std::array<double, 4>>& lines) {
  std::ostringstream out;
  out << std::setprecision(17) << "0\nSECTION\n2\nENTITIES\n";
  int handle = 0x40;
  for (const auto& line : lines) {
    out << "0\nLINE\n5\n" << std::hex << std::uppercase << handle++ << std::dec << "\n8\n0\n10\n" << line[0]
        << "\n20\n" << line[1] << "\n30\n0\n11\n" << line[2] << "\n21\n" << line[3] << "\n31\n0\n";
  }
  out << "0\nENDSEC\n0\nEOF\n";
  return out.str();
}


// Runs RouteV on the case's lines with the sample profile (and the heights of kHeights).
qor::test::ProgramRun RunRoute(const qor::test::TempDir& temp, const std::vector<std::array<double, 4>>& lines,
                               const std::string& script, const std::string& profile) {
  if (!std::filesystem::exists(profile)) {
    std::filesystem::copy(qor::test::SourceDir() + "/samples/profile", profile,
                          std::filesystem::copy_options::recursive);
  }
  std::ofstream(profile + "/DAT/QOR.INI", std::ios::app) << kHeights;
  return qor::test::RunProgram(
      qor::test::BinDir() + "/cadhost",
      {"--profile", profile, "--script", temp.Write("script.txt", qor::test::PickedRouteLines(lines.size()) + script), "-o",
       temp / "written.dxf", temp.Write("route.dxf", Drawing(lines)), "QOR_ROUTEV.crx", "RouteV"},
      temp);
}

// Runs EditRouteV on the drawing `from` (in temp) with the profile: everything the route wrote picked, the layer
// chosen, the steps given, the focus moved on (which hands a typed size over) and OK; the drawing saved to
// <name>.dxf.
qor::test::ProgramRun EditWritten(const qor::test::TempDir& temp, const std::string& profile, const std::string& from,
                                  const std::string& steps, const std::string& name) {
  return qor::test::RunProgram(
      qor::test::BinDir() + "/cadhost",
      {"--profile", profile, "--script",
       temp.Write(name + ".txt", "pick window -2000000 -2000000 2000000 2000000\npick none\ndialog 1041\n"
                                 "select 1032 #0\n" + steps + "focus 1051\nclick IDOK\n"),
       "-o", temp / (name + ".dxf"), temp / from, "QOR_ROUTEV.crx", "EditRouteV"},
      temp);
}

// The written drawing as kReadBack reads it: its parts and the faults found.
struct ReadBack {
  bool available = false;
  std::string output;
  std::vector<std::string> parts;
  std::vector<std::string> faults;
};

ReadBack ReadWritten(const std::string& drawing, bool sizes) {
  ReadBack result;
  const qor::test::EzdxfRun read = qor::test::RunEzdxf(kReadBack, {drawing, sizes ? "1" : "0"});
  result.available = read.available;
  result.output = read.output;
  if (read.exitCode != 0) result.faults.push_back("the read-back failed: " + read.output);
  std::istringstream lines(read.output);
  for (std::string line; std::getline(lines, line);) {
    bool fault = false;
    for (const char* mark : {"WRONG", "OFF", "LOOSE", "ASIDE", "BARE", "MIXED"}) {
      fault = fault || line.rfind(mark, 0) == 0;
    }
    (fault ? result.faults : result.parts).push_back(line);
  }
  return result;
}

class RouteFamilies : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(RouteFamilies, EveryDuctHasItsSectionsFamilyAndSizeAndEveryPartMeetsItsNeighbours) {
  const FamilyCase& c = GetParam();
  qor::test::TempDir temp;
  const bool table = c.pathTotal[0] != '\0';
  const std::string script =
      c.script + "dialog PPDlg\nclick IDOK\ndialog 1050\n" +
      (table ? "click 1168\nmessagebox OK\nclick IDOK\n" : "click IDOK\n");
  const qor::test::ProgramRun run = RunRoute(temp, c.lines, script, temp / "profile");
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  ASSERT_NE(run.out.find("result: 1 "), std::string::npos) << run.out;
  if (table) {
    EXPECT_EQ(qor::test::TableTotal(run.out, "COLUMN_PL_ALL_1"), c.pathTotal) << run.out;
    EXPECT_EQ(qor::test::TableTotal(run.out, "COLUMN_PL_ALL_2"), c.routeTotal) << run.out;
  }
  const ReadBack read = ReadWritten(temp / "written.dxf", true);
  if (!read.available) GTEST_SKIP() << "ezdxf is not installed";
  EXPECT_EQ(read.faults, std::vector<std::string>()) << read.output;
  if (!c.parts.empty()) {
    EXPECT_EQ(read.parts, c.parts) << read.output;
  }
}

// A T from one start: the trunk (0,0)-(4000,0) of 900 m3/h, the run (4000,0)-(8000,0) of 600 and the branch
// (4000,0)-(4000,3000) of 300, the flows given at the two outlets, the trunk rectangular of height 250. The only
// fitting the node offers is the rectangular tee VPH0000-0008 (600 long, its branch at its middle); a round run or
// branch is sized for it as a rectangular one of the trunk's height first: the run 600 / 3600 / (5 x 0.25) =
// 0.1333 m -> 140 x 250 (the tee has one run size: its "A" x "B" stays the trunk's), the branch 300 / 3600 / (5 x
// 0.25) = 0.0667 m -> 100 x 250 ("A3" x "B3"). The trunk: 900 / 3600 / (5 x 0.25) = 0.2 m -> 200 x 250.
std::string TeeFamilies(int run, int branch) {
  std::string script = Typed(1, kRectangular) + OwnFlow(2, 600, run) + OwnFlow(3, 300, branch) + "select 1131 #1\n" +
                       Height(1, 250);
  if (run == kRectangular) script += Height(2, 250);
  if (branch == kRectangular) script += Height(3, 250);
  return script + kDivided + "pickname 1020 5\n";
}
const std::vector<std::array<double, 4>> kTee = {{0, 0, 4000, 0}, {4000, 0, 8000, 0}, {4000, 0, 4000, 3000}};
std::string RoundTeeFamilies() {
  return Typed(1, kRound) + OwnFlow(2, 600, kRectangular) + OwnFlow(3, 300, kRectangular) + "select 1131 #1\n" +
         Height(2, 250) + Height(3, 250) + kDivided + "pickname 1020 5\n";
}

// The cross VPH0000-0032 where a trunk (0,0)-(4000,0) of 1700 meets the run (4000,0)-(8000,0) of 600, a branch
// (4000,0)-(4000,3000) of 900 to the left and one (4000,0)-(4000,-2500) of 200 to the right, every rectangular
// section 300 high; the branches round as the row says.
std::string CrossFamilies(int left, int right) {
  std::string script = Typed(1, kRectangular) + OwnFlow(2, 600, kRectangular) + OwnFlow(3, 900, left) +
                       OwnFlow(4, 200, right) + "select 1131 #1\n" + Height(1, 300) + Height(2, 300);
  if (left == kRectangular) script += Height(3, 300);
  if (right == kRectangular) script += Height(4, 300);
  return script + kDivided + "pickname 1020 6\n";
}
const std::vector<std::array<double, 4>> kCross = {
    {0, 0, 4000, 0}, {4000, 0, 8000, 0}, {4000, 0, 4000, 3000}, {4000, 0, 4000, -2500}};

// The branch piece VPH0000-0030 where a branch leaves at 45 degrees to the left for 2500 with 300 m3/h, the trunk
// of 900 and the run of 600 rectangular and 300 high, the branch round.
const std::vector<std::array<double, 4>> kBranch45 = {
    {0, 0, 4000, 0}, {4000, 0, 8000, 0}, {4000, 0, 5767.766952966369, 1767.766952966369}};
const std::string kBranch45Script = Typed(1, kRectangular) + OwnFlow(2, 600, kRectangular) + OwnFlow(3, 300, kRound) +
                                    "select 1131 #1\n" + Height(1, 300) + Height(2, 300) + kDivided +
                                    "pickname 1020 5\n";

// Two sections of 500 m3/h given at the route's start, one rectangular of height 250 (500 / 3600 / (5 x 0.25) =
// 0.1111 m -> 125 x 250, v = 4.4444) and one round (d 200, v 4.4210), in either order, joined at the node (4000,0)
// by what the item picker offers there first (a straight duct, the reducer, a bend), straight on or turning left.
std::string TwoFamilies(int first, int second, int entry) {
  std::string script = Typed(2, second) + OwnFlow(1, 500, first) + "select 1131 #1\n" +
                       Height(first == kRectangular ? 1 : 2, 250) + kDivided;
  return script + Pick(4, entry);
}
std::string DuctRefused(const std::string& families) {
  return "messagebox OK \"A straight duct joins sections of one family; here the families differ (" + families +
         "): place a transition.\"\n";
}
const std::vector<std::array<double, 4>> kStraight = {{0, 0, 4000, 0}, {4000, 0, 8000, 0}};
const std::vector<std::array<double, 4>> kTurn = {{0, 0, 4000, 0}, {4000, 0, 4000, 3000}};

// One rectangular section of 500 m3/h at height 250 along +X, divided by 1000; position 2 is its open start, where
// the item picker lists the supply grille (entry 8) and the extract grille (9) after the straight duct, reducer,
// offset, a separator, end cap, dampers and another separator.
const std::vector<std::array<double, 4>> kOneSection = {{0, 0, 5000, 0}};
const std::string kOneRectangularSection =
    OwnFlow(1, 500, kRectangular) + "select 1131 #1\n" + Height(1, 250) + kDivided;
constexpr int kSupplyGrille = 8;
constexpr int kExtractGrille = 9;

const FamilyCase kFamilyCases[] = {
    // The tee with a round run and a round branch. A transition VPH0000-0006 (300 long) takes each round section
    // from the tee's rectangular end to its diameter (run 600: d 225, branch 300: d 150): on the run A at the tee's
    // B (4300,0), B at (4600,0); on the branch A at the tee's branch end (4000,400) (the trunk's half 100, the tee's
    // 150 and the branch's half 50 above the axis), B at (4000,700). The trunk keeps 3700 from the tee's A (700,
    // then 1000 three times back to the start), the run 3400 from its transition (1000 three times, 400), the branch
    // 2300 (1000, 1000, 300).
    // Losses (air at 20 C, 1.2 kg/m3, k = 0.15 mm; R = lambda / d x rho v^2 / 2 to 0.01 Pa/m): the trunk 200 x 250,
    // v = 0.25 / 0.05 = 5.0, d_h = 222.22, Re = 73502, lambda 0.021826 x (1.1 - 0.1 x 250 / 200 = 0.975): R 1.44;
    // the run d 225 R 1.04, the branch d 150 R 2.16. The tee's zeta on a route from one start 1.7: Z = 1.7 x 1.2 x
    // 5.0^2 / 2 = 25.5 Pa on the trunk. The longest path (trunk and run, 8 m against 7 m) 1.44 x 3.7 + 1.04 x 3.4 =
    // 8.864 + 25.5 = 34.364 Pa; the route adds 2.16 x 2.3 = 4.968: 39.332 Pa.
    {"TeeWithRoundRunAndBranch", kTee, TeeFamilies(kRound, kRound),
     {"8579 VPH0000-0006 200x250/225 - @4300,0 4300,0 4600,0",
      "8579 VPH0000-0006 100x250/150 - @4000,400 4000,400 4000,700",
      "1411 VPH0000-0008 200x250 - @3700,0 3700,0 4300,0 4000,400",
      "387 VPH0000-0005 200x250 700.00 @3700,0 3700,0 3000,0",
      "387 VPH0000-0005 200x250 1000.00 @3000,0 3000,0 2000,0",
      "387 VPH0000-0005 200x250 1000.00 @2000,0 2000,0 1000,0",
      "387 VPH0000-0005 200x250 1000.00 @1000,0 1000,0 0,0",
      "387 VPS0000-0001 225 1000.00 @4600,0 4600,0 5600,0",
      "387 VPS0000-0001 225 1000.00 @5600,0 5600,0 6600,0",
      "387 VPS0000-0001 225 1000.00 @6600,0 6600,0 7600,0",
      "387 VPS0000-0001 225 400.00 @7600,0 7600,0 8000,0",
      "387 VPS0000-0001 150 1000.00 @4000,700 4000,700 4000,1700",
      "387 VPS0000-0001 150 1000.00 @4000,1700 4000,1700 4000,2700",
      "387 VPS0000-0001 150 300.00 @4000,2700 4000,2700 4000,3000"},
     "34.364", "39.332"},
    {"TeeWithRoundRun", kTee, TeeFamilies(kRound, kRectangular), {}},
    {"TeeWithRoundBranch", kTee, TeeFamilies(kRectangular, kRound), {}},
    {"CrossWithOneRoundBranch", kCross, CrossFamilies(kRectangular, kRound), {}},
    {"CrossWithTheOtherRoundBranch", kCross, CrossFamilies(kRound, kRectangular), {}},
    {"CrossWithTwoRoundBranches", kCross, CrossFamilies(kRound, kRound), {}},
    {"BranchPiece45WithRoundBranch", kBranch45, kBranch45Script, {}},
    // The reducer VPH0000-0007 (300 long) from the rectangular section into the round one: its outlet takes the
    // round section's size on both sides, A1 x B1 = 200 x 200. Section 1 keeps 4000 (four pieces from the route's
    // start), section 2 3700 from the reducer's B (1000 three times, 700). Its zeta by the areas: F = (125 x 250) /
    // (200 x 200) = 0.78125, in the band 0.6 to 0.8: 0.02, raised by 1.2 for this reducer: zeta 0.024, Z = 0.024 x
    // 1.2 x 4.4444^2 / 2 = 0.2844 Pa on section 1. Friction: 125 x 250 (d_h 166.67, Re 49002, lambda 0.023820 x 0.9) R 1.52 x 4 = 6.08,
    // d 200 R 1.34 x 3.7 = 4.958: one path, 11.038 + 0.2844 = 11.3224 Pa.
    {"ReducerIntoRound", kStraight, TwoFamilies(kRectangular, kRound, 1),
     {"8579 VPH0000-0007 125x250 300 @4000,0 4000,0 4300,0",
      "387 VPH0000-0005 125x250 1000.00 @4000,0 4000,0 3000,0",
      "387 VPH0000-0005 125x250 1000.00 @3000,0 3000,0 2000,0",
      "387 VPH0000-0005 125x250 1000.00 @2000,0 2000,0 1000,0",
      "387 VPH0000-0005 125x250 1000.00 @1000,0 1000,0 0,0",
      "387 VPS0000-0001 200 1000.00 @4300,0 4300,0 5300,0",
      "387 VPS0000-0001 200 1000.00 @5300,0 5300,0 6300,0",
      "387 VPS0000-0001 200 1000.00 @6300,0 6300,0 7300,0",
      "387 VPS0000-0001 200 700.00 @7300,0 7300,0 8000,0"},
     "11.3224", "11.3224"},
    // A straight duct offered at the joint lies on the section beyond it: of the other family, it is refused with
    // a word, and the reducer the user then puts there joins them: the rectangular one into the round section as
    // above; the round one (the only other part the joint of a round section offers) with the transition turned
    // round at its outlet into the rectangular section, as in RoundReducerIntoRectangular.
    {"StraightDuctRefusedIntoRound", kStraight, TwoFamilies(kRectangular, kRound, 0) + DuctRefused("VPH* / VPS*") +
         Pick(4, 1), {}},
    {"StraightDuctRefusedIntoRectangular", kStraight, TwoFamilies(kRound, kRectangular, 0) +
         DuctRefused("VPS* / VPH*") + Pick(4, 1), {}},
    // Every end of a fitting that opens onto a section of the other family gets the catalogue's transition
    // VPH0000-0006 (300 long, rectangular end A, round end B): the section goes on from its far end in its own
    // family, 300 shorter. The rectangular bend VPH0000-0001 at 125 x 250 (r 400, taking 400 of each leg: A at
    // (3600,0), B at (4000,400)) into the round leg of d 200: the transition 125 x 250 to d 200 from (4000,400) to
    // (4000,700); section 1 keeps 3600 (600, then 1000 three times back to the start), section 2 3000 - 400 - 300 =
    // 2300 (1000, 1000, 300).
    {"BendIntoRound", kTurn, TwoFamilies(kRectangular, kRound, 0),
     {"8579 VPH0000-0006 125x250/200 - @4000,400 4000,400 4000,700",
      "899 VPH0000-0001 125x250 - @3600,0 3600,0 4000,400",
      "387 VPH0000-0005 125x250 600.00 @3600,0 3600,0 3000,0",
      "387 VPH0000-0005 125x250 1000.00 @3000,0 3000,0 2000,0",
      "387 VPH0000-0005 125x250 1000.00 @2000,0 2000,0 1000,0",
      "387 VPH0000-0005 125x250 1000.00 @1000,0 1000,0 0,0",
      "387 VPS0000-0001 200 1000.00 @4000,700 4000,700 4000,1700",
      "387 VPS0000-0001 200 1000.00 @4000,1700 4000,1700 4000,2700",
      "387 VPS0000-0001 200 300.00 @4000,2700 4000,2700 4000,3000"}},
    // The reverse: a round end onto a rectangular section gets the transition turned round, its round end B at the
    // part's end and its rectangular end A (where it is written) 300 on in the section. The round bend VPS0000-0034
    // at d 200 (r 200: A at (3800,0), B at (4000,200)) into the rectangular leg of 125 x 250: the transition from
    // (4000,200) to A at (4000,500); section 1 keeps 3800 (800, then 1000 three times), section 2 3000 - 200 - 300
    // = 2500 (1000, 1000, 500).
    {"BendIntoRectangular", kTurn, TwoFamilies(kRound, kRectangular, 0),
     {"8579 VPH0000-0006 125x250/200 - @4000,500 4000,500 4000,200",
      "899 VPS0000-0034 200 - @3800,0 3800,0 4000,200",
      "387 VPS0000-0001 200 800.00 @3800,0 3800,0 3000,0",
      "387 VPS0000-0001 200 1000.00 @3000,0 3000,0 2000,0",
      "387 VPS0000-0001 200 1000.00 @2000,0 2000,0 1000,0",
      "387 VPS0000-0001 200 1000.00 @1000,0 1000,0 0,0",
      "387 VPH0000-0005 125x250 1000.00 @4000,500 4000,500 4000,1500",
      "387 VPH0000-0005 125x250 1000.00 @4000,1500 4000,1500 4000,2500",
      "387 VPH0000-0005 125x250 500.00 @4000,2500 4000,2500 4000,3000"}},
    // The round reducer VPS0000-0010 (250 long) at the joint of the round section (d 200) with the rectangular one
    // (125 x 250): d 200 to the outlet d1 125 (the rectangular section's width, as the route gives a round part's
    // end there) from (4000,0) to (4250,0), the transition turned round from d 125 at (4250,0) to 125 x 250 at
    // (4550,0); section 1 keeps its 4000 (1000 four times back to the start), section 2 4000 - 250 - 300 = 3450
    // (1000 three times, 450).
    {"RoundReducerIntoRectangular", kStraight, TwoFamilies(kRound, kRectangular, 1),
     {"8579 VPH0000-0006 125x250/125 - @4550,0 4550,0 4250,0",
      "8579 VPS0000-0010 200 250 @4000,0 4000,0 4250,0",
      "387 VPS0000-0001 200 1000.00 @4000,0 4000,0 3000,0",
      "387 VPS0000-0001 200 1000.00 @3000,0 3000,0 2000,0",
      "387 VPS0000-0001 200 1000.00 @2000,0 2000,0 1000,0",
      "387 VPS0000-0001 200 1000.00 @1000,0 1000,0 0,0",
      "387 VPH0000-0005 125x250 1000.00 @4550,0 4550,0 5550,0",
      "387 VPH0000-0005 125x250 1000.00 @5550,0 5550,0 6550,0",
      "387 VPH0000-0005 125x250 1000.00 @6550,0 6550,0 7550,0",
      "387 VPH0000-0005 125x250 450.00 @7550,0 7550,0 8000,0"}},
    // The spiral bend VPK0000-0004 at d 200 (r 250: A at (3750,0), B at (4000,250)) into a rectangular leg of
    // 125 x 250: the transition turned round from (4000,250) to A at (4000,550); section 1 keeps 3750 (750, then
    // 1000 three times), section 2 3000 - 250 - 300 = 2450 (1000, 1000, 450).
    {"SpiralBendIntoRectangular", kTurn, Typed(2, kRectangular) + OwnFlow(1, 500, kSpiral) + "select 1131 #1\n" +
         Height(2, 250) + kDivided + "pickname 1020 4\n",
     {"8579 VPH0000-0006 125x250/200 - @4000,550 4000,550 4000,250",
      "899 VPK0000-0004 200 - @3750,0 3750,0 4000,250",
      "387 VPK0000-0001 200 750.00 @3750,0 3750,0 3000,0",
      "387 VPK0000-0001 200 1000.00 @3000,0 3000,0 2000,0",
      "387 VPK0000-0001 200 1000.00 @2000,0 2000,0 1000,0",
      "387 VPK0000-0001 200 1000.00 @1000,0 1000,0 0,0",
      "387 VPH0000-0005 125x250 1000.00 @4000,550 4000,550 4000,1550",
      "387 VPH0000-0005 125x250 1000.00 @4000,1550 4000,1550 4000,2550",
      "387 VPH0000-0005 125x250 450.00 @4000,2550 4000,2550 4000,3000"}},
    // The round tee VPS0000-0020 (400 long, its branch at its middle) on a round trunk of 900 m3/h (1000 sqrt(4 x
    // 900 / 3600 / (pi x 5)) = 252.3 up to the standard 280) with a rectangular run of 600 (140 x 250) and branch of
    // 300 (100 x 250): its outlet d1 140 and branch d2 100 (the sections' widths), A at (3800,0), B at (4200,0),
    // the branch end 140 + 140 + 150 + 50 = 480 above the axis (the trunk's half, the tee's reach of the trunk's
    // half, 150 and the branch's half). Each of those ends gets the transition turned round: d 140 at (4200,0) to
    // 140 x 250 at (4500,0), d 100 at (4000,480) to 100 x 250 at (4000,780). The trunk keeps 3800 (800, then 1000
    // three times), the run 4000 - 200 - 300 = 3500 (1000 three times, 500), the branch 3000 - 480 - 300 = 2220
    // (1000, 1000, 220).
    {"RoundTeeWithRectangularRunAndBranch", kTee, RoundTeeFamilies(),
     {"8579 VPH0000-0006 140x250/140 - @4500,0 4500,0 4200,0",
      "8579 VPH0000-0006 100x250/100 - @4000,780 4000,780 4000,480",
      "1411 VPS0000-0020 280 - @3800,0 3800,0 4200,0 4000,480",
      "387 VPS0000-0001 280 800.00 @3800,0 3800,0 3000,0",
      "387 VPS0000-0001 280 1000.00 @3000,0 3000,0 2000,0",
      "387 VPS0000-0001 280 1000.00 @2000,0 2000,0 1000,0",
      "387 VPS0000-0001 280 1000.00 @1000,0 1000,0 0,0",
      "387 VPH0000-0005 140x250 1000.00 @4500,0 4500,0 5500,0",
      "387 VPH0000-0005 140x250 1000.00 @5500,0 5500,0 6500,0",
      "387 VPH0000-0005 140x250 1000.00 @6500,0 6500,0 7500,0",
      "387 VPH0000-0005 140x250 500.00 @7500,0 7500,0 8000,0",
      "387 VPH0000-0005 100x250 1000.00 @4000,780 4000,780 4000,1780",
      "387 VPH0000-0005 100x250 1000.00 @4000,1780 4000,1780 4000,2780",
      "387 VPH0000-0005 100x250 220.00 @4000,2780 4000,2780 4000,3000"}},
    // Each family of the type combo on an L ((0,0)-(4000,0), then up 3000; 500 m3/h at the route's start) with the
    // bend its node offers. The spiral ducts are round: d 200 (1000 sqrt(4 x 500 / 3600 / (pi x 5)) = 188.1 up to
    // the standard 200), v = 4.4210, R 1.34 (as the round ducts). Their bend VPK0000-0004 keeps its catalogue
    // radius 250 and takes 250 of each leg (A at (3750,0), where it is inserted, B at (4000,250)): section 1 keeps
    // 3750 (750, then 1000 three times back to the start), section 2 2750 (1000, 1000, 750). Its zeta 0.2 (r/d =
    // 1.25, 90 degrees): Z = 0.2 x 1.2 x 4.4210^2 / 2 = 2.3454 Pa. One path: 1.34 x (3.75 + 2.75) = 8.71 + 2.3454 =
    // 11.0554 Pa.
    {"SpiralDuctsOnAnL", kTurn, Typed(2, kSpiral) + OwnFlow(1, 500, kSpiral) + "select 1131 #1\n" + kDivided +
         "pickname 1020 4\n",
     {"899 VPK0000-0004 200 - @3750,0 3750,0 4000,250",
      "387 VPK0000-0001 200 750.00 @3750,0 3750,0 3000,0",
      "387 VPK0000-0001 200 1000.00 @3000,0 3000,0 2000,0",
      "387 VPK0000-0001 200 1000.00 @2000,0 2000,0 1000,0",
      "387 VPK0000-0001 200 1000.00 @1000,0 1000,0 0,0",
      "387 VPK0000-0001 200 1000.00 @4000,250 4000,250 4000,1250",
      "387 VPK0000-0001 200 1000.00 @4000,1250 4000,1250 4000,2250",
      "387 VPK0000-0001 200 750.00 @4000,2250 4000,2250 4000,3000"},
     "11.0554", "11.0554"},
    {"RoundDuctsOnAnL", kTurn, Typed(2, kRound) + OwnFlow(1, 500, kRound) + "select 1131 #1\n" + kDivided +
         Pick(4, 0), {}},
    {"RectangularDuctsOnAnL", kTurn, Typed(2, kRectangular) + OwnFlow(1, 500, kRectangular) + "select 1131 #1\n" +
         Height(1, 250) + Height(2, 250) + kDivided + Pick(4, 0), {}},
    // An air terminal as the one fitting of a section: one rectangular section (0,0)-(5000,0) of 500 m3/h at
    // height 250, a grille at its open start. The section still has its ducts (5 pieces of 1000, as with an end cap
    // there). v = 500 / 3600 / (0.125 x 0.25) = 4.4444 m/s, d_h = 2 x 125 x 250 / 375 = 166.67 mm, R 1.52 Pa/m: the
    // friction 1.52 x 5 = 7.6 Pa is all the route loses.
    {"SupplyGrilleAloneOnASection", kOneSection, kOneRectangularSection + Pick(2, kSupplyGrille), {}, "7.6", "7.6"},
    {"ExtractGrilleAloneOnASection", kOneSection, kOneRectangularSection + Pick(2, kExtractGrille), {}, "7.6",
     "7.6"},
};

INSTANTIATE_TEST_SUITE_P(Route, RouteFamilies, ::testing::ValuesIn(kFamilyCases),
                         [](const ::testing::TestParamInfo<FamilyCase>& info) { return std::string(info.param.name); });

// A part whose end at its position is of the other family than the section there is refused with a word, as a
// straight duct between families is, and nothing of it is written: the round ceiling diffuser VTO0000-0003 (its
// one connection "d") picked at the open start of one rectangular section (0,0)-(5000,0) of 500 m3/h at height 250
// (125 x 250): the message names the section's family and the part, the script answers it (a run whose script
// was not followed ends with another status) and the route is written without the diffuser.
TEST(RouteFamiliesJoined, APartOfTheOtherFamilyIsRefusedWithAWord) {
  qor::test::TempDir temp;
  constexpr int kRoundCeilingDiffuser = 10;
  const qor::test::ProgramRun run =
      RunRoute(temp, kOneSection,
               kOneRectangularSection + Pick(2, kRoundCeilingDiffuser) +
                   "messagebox OK \"The part joins the section with an end of another family (VPH* / "
                   "VTO0000-0003): place a transition first.\"\nclick IDOK\n",
               temp / "profile");
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("result: 1 "), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("VTO0000-0003 _TYPE"), std::string::npos) << run.out;
}

// The rectangular offset VPH0000-0012 (600 long, shifting the run 200 aside) at the joint of a rectangular section
// (125 x 250) with a round one (d 200): its outlet B of 125 x 250 opens onto the round section and gets the
// transition 125 x 250 to d 200 there, so that no joint joins two families. Only the families are looked at here:
// the offset at a straight joint shifts the route beyond it off its axis in either family.
TEST(RouteFamiliesJoined, TheRectangularOffsetsOutletOntoARoundSectionGetsATransition) {
  qor::test::TempDir temp;
  constexpr int kOffset = 2;
  const qor::test::ProgramRun run =
      RunRoute(temp, kStraight,
               TwoFamilies(kRectangular, kRound, kOffset) + "dialog PPDlg\nclick IDOK\ndialog 1050\nclick IDOK\n",
               temp / "profile");
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  ASSERT_NE(run.out.find("result: 1 "), std::string::npos) << run.out;
  const ReadBack read = ReadWritten(temp / "written.dxf", true);
  if (!read.available) GTEST_SKIP() << "ezdxf is not installed";
  EXPECT_EQ(std::count_if(read.faults.begin(), read.faults.end(),
                          [](const std::string& fault) { return fault.rfind("MIXED", 0) == 0; }),
            0)
      << read.output;
  const auto transition = std::find_if(read.parts.begin(), read.parts.end(), [](const std::string& part) {
    return part.rfind("8579 VPH0000-0006 125x250/200 - ", 0) == 0;
  });
  EXPECT_NE(transition, read.parts.end()) << read.output;
  EXPECT_NE(std::find_if(read.parts.begin(), read.parts.end(),
                         [](const std::string& part) { return part.rfind("16771 VPH0000-0012 125x250 ", 0) == 0; }),
            read.parts.end())
      << read.output;
}

// A fitting whose end opens onto a section of the other family where no transition can join them is refused with
// a word, once, and nothing of it is written: the rectangular bend VPH0000-0001 at 125 x 250 (r 400, taking 400 of
// each leg) at the corner of a rectangular leg (0,0)-(4000,0) and a round one of d 200, both of 500 m3/h.
//  - The catalogue without the transition VPH0000-0006.
//  - The round leg 500 long: the bend leaves 100 of it, less than the transition's 300.
struct RefusedJointCase {
  const char* name;
  double roundLeg;           // the round leg's length up from the corner
  bool withoutTransition;    // VPH0000-0006 taken out of the catalogue
  const char* message;
};

class RouteFamiliesRefused : public ::testing::TestWithParam<RefusedJointCase> {};

TEST_P(RouteFamiliesRefused, AFittingWhoseEndNoTransitionCanJoinIsRefusedOnceWithAWord) {
  const RefusedJointCase& c = GetParam();
  qor::test::TempDir temp;
  const std::string profile = temp / "profile";
  std::filesystem::copy(qor::test::SourceDir() + "/samples/profile", profile,
                        std::filesystem::copy_options::recursive);
  if (c.withoutTransition) {
    std::filesystem::copy_file(qor::test::BinDir() + "/QOR_V.MDB", profile + "/DAT/QOR_V.MDB");
    qor::itemdb::RecordsetPtr db =
        qor::itemdb::OpenDatabaseFile(profile + "/DAT/QOR_V.MDB", qor::itemdb::OpenMode::ReadWrite);
    ASSERT_NE(db, nullptr);
    ASSERT_EQ(db->GoToItemById("VPH0000-0006"), kItemDbOk);
    ASSERT_EQ(db->DeleteItem(), kItemDbOk);
  }
  const std::string message = std::string("\"") + c.message + "\"";
  const qor::test::ProgramRun run =
      RunRoute(temp, {{0, 0, 4000, 0}, {4000, 0, 4000, c.roundLeg}},
               TwoFamilies(kRectangular, kRound, 0) + "dialog PPDlg\nclick IDOK\nmessagebox OK " + message +
                   "\ndialog 1050\nclick IDOK\n",
               profile);
  // The script answers the one message; a second one would be answered by default and fail the run.
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("result: 1 "), std::string::npos) << run.out;
  const std::size_t first = run.out.find(message);
  ASSERT_NE(first, std::string::npos) << run.out;
  EXPECT_EQ(run.out.find(message, first + 1), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("VPH0000-0001 _TYPE"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("VPH0000-0006 _TYPE"), std::string::npos) << run.out;
}

const RefusedJointCase kRefusedJointCases[] = {
    {"NoTransitionInTheCatalogue", 3000, true,
     "The item database has no transition from rectangular to round (VPH0000-0006) to join the part's end to the "
     "section of the other family (VPS* / VPH0000-0001): the part is not placed."},
    {"NoRoomForTheTransition", 500, false,
     "The part's end meets a section of the other family (VPS* / VPH0000-0001) with no room left in it for a "
     "transition: the part is not placed."},
};

INSTANTIATE_TEST_SUITE_P(Route, RouteFamiliesRefused, ::testing::ValuesIn(kRefusedJointCases),
                         [](const ::testing::TestParamInfo<RefusedJointCase>& info) {
                           return std::string(info.param.name);
                         });

// The route editor cannot change a section's family (its size boxes take a diameter for the round sections, a
// width or height for the rectangular ones): a route of both families that RouteV wrote is derived again by every
// edit, and each joint of two families keeps its transition, with the whole size of each section it meets. One
// section picked in the preview by one of its lines (section k's are named 3k - 2 to 3k) and its size changed; the
// drawing read back as kReadBack gives it (with its rules).
struct JoinedEditCase {
  const char* name;
  std::vector<std::array<double, 4>> lines;
  std::string design;  // RouteV's script after the pick, up to the part dialog
  std::string change;  // the editor's steps after the layer is chosen
  std::vector<std::string> parts;  // every part after the edit, in the drawing's order
};

class RouteFamiliesJoinedEdited : public ::testing::TestWithParam<JoinedEditCase> {};

TEST_P(RouteFamiliesJoinedEdited, EachJointOfTwoFamiliesKeepsItsTransitionAtTheNewSizes) {
  const JoinedEditCase& c = GetParam();
  qor::test::TempDir temp;
  const std::string profile = temp / "profile";
  const qor::test::ProgramRun written =
      RunRoute(temp, c.lines, c.design + "dialog PPDlg\nclick IDOK\ndialog 1050\nclick IDOK\n", profile);
  ASSERT_EQ(written.exitCode, 0) << written.err << written.out;
  const qor::test::ProgramRun edit = EditWritten(temp, profile, "written.dxf", c.change, "edited");
  ASSERT_EQ(edit.exitCode, 0) << edit.err << edit.out;
  ASSERT_NE(edit.out.find("ended 1041 1"), std::string::npos) << edit.out;
  const ReadBack read = ReadWritten(temp / "edited.dxf", true);
  if (!read.available) GTEST_SKIP() << "ezdxf is not installed";
  EXPECT_EQ(read.faults, std::vector<std::string>()) << read.output;
  EXPECT_EQ(read.parts, c.parts) << read.output;
}

const JoinedEditCase kJoinedEditCases[] = {
    // The rectangular bend into the round leg (BendIntoRound), the round leg given d 250: the transition's round
    // end takes 250, where it stood (the bend is unchanged: A (3600,0), B (4000,400); the transition to (4000,700));
    // the round ducts d 250 over 2300 as before.
    {"BendIntoRoundDiameter250", kTurn, TwoFamilies(kRectangular, kRound, 0), "pickname 1020 4\nset 1043 250\n",
     {"8579 VPH0000-0006 125x250/250 - @4000,400 4000,400 4000,700",
      "899 VPH0000-0001 125x250 - @3600,0 3600,0 4000,400",
      "387 VPH0000-0005 125x250 600.00 @3600,0 3600,0 3000,0",
      "387 VPH0000-0005 125x250 1000.00 @3000,0 3000,0 2000,0",
      "387 VPH0000-0005 125x250 1000.00 @2000,0 2000,0 1000,0",
      "387 VPH0000-0005 125x250 1000.00 @1000,0 1000,0 0,0",
      "387 VPS0000-0001 250 1000.00 @4000,700 4000,700 4000,1700",
      "387 VPS0000-0001 250 1000.00 @4000,1700 4000,1700 4000,2700",
      "387 VPS0000-0001 250 300.00 @4000,2700 4000,2700 4000,3000"}},
    // The rectangular leg given width 160: the bend takes the radius of that width, 100, and reaches 100 along each
    // leg (A (3900,0), B (4000,100)); the transition 160 x 250 to d 200 follows it, from (4000,100) to (4000,400).
    // Section 1 keeps 3900 (900, then 1000 three times), section 2 3000 - 100 - 300 = 2600 (1000, 1000, 600).
    {"BendIntoRoundWidth160", kTurn, TwoFamilies(kRectangular, kRound, 0), "pickname 1020 1\nset 1044 160\n",
     {"8579 VPH0000-0006 160x250/200 - @4000,100 4000,100 4000,400",
      "899 VPH0000-0001 160x250 - @3900,0 3900,0 4000,100",
      "387 VPH0000-0005 160x250 900.00 @3900,0 3900,0 3000,0",
      "387 VPH0000-0005 160x250 1000.00 @3000,0 3000,0 2000,0",
      "387 VPH0000-0005 160x250 1000.00 @2000,0 2000,0 1000,0",
      "387 VPH0000-0005 160x250 1000.00 @1000,0 1000,0 0,0",
      "387 VPS0000-0001 200 1000.00 @4000,400 4000,400 4000,1400",
      "387 VPS0000-0001 200 1000.00 @4000,1400 4000,1400 4000,2400",
      "387 VPS0000-0001 200 600.00 @4000,2400 4000,2400 4000,3000"}},
    // The round bend into the rectangular leg (BendIntoRectangular), the rectangular leg given width 160: the
    // transition turned round keeps its round end d 200 at the bend's B (4000,200) and takes 160 x 250 at its
    // rectangular end (4000,500); the rectangular ducts 160 x 250 over 2500 as before.
    {"BendIntoRectangularWidth160", kTurn, TwoFamilies(kRound, kRectangular, 0), "pickname 1020 4\nset 1044 160\n",
     {"8579 VPH0000-0006 160x250/200 - @4000,500 4000,500 4000,200",
      "899 VPS0000-0034 200 - @3800,0 3800,0 4000,200",
      "387 VPS0000-0001 200 800.00 @3800,0 3800,0 3000,0",
      "387 VPS0000-0001 200 1000.00 @3000,0 3000,0 2000,0",
      "387 VPS0000-0001 200 1000.00 @2000,0 2000,0 1000,0",
      "387 VPS0000-0001 200 1000.00 @1000,0 1000,0 0,0",
      "387 VPH0000-0005 160x250 1000.00 @4000,500 4000,500 4000,1500",
      "387 VPH0000-0005 160x250 1000.00 @4000,1500 4000,1500 4000,2500",
      "387 VPH0000-0005 160x250 500.00 @4000,2500 4000,2500 4000,3000"}},
    // The round tee on its round trunk with a rectangular run and branch (RoundTeeWithRectangularRunAndBranch), the
    // branch (names 7 to 9) given width 160: the tee's branch end takes d2 160 and lies 280 + 150 + 80 = 510 above
    // the axis (the trunk's diameter, 150 and the branch's half); its transition turned round runs from d 160 there
    // to 160 x 250 at (4000,810), and the branch keeps 3000 - 510 - 300 = 2190 (1000, 1000, 190). The trunk and
    // the run, with the run's transition, stay as written.
    {"RoundTeeBranchWidth160", kTee, RoundTeeFamilies(), "pickname 1020 7\nset 1044 160\n",
     {"8579 VPH0000-0006 140x250/140 - @4500,0 4500,0 4200,0",
      "8579 VPH0000-0006 160x250/160 - @4000,810 4000,810 4000,510",
      "1411 VPS0000-0020 280 - @3800,0 3800,0 4200,0 4000,510",
      "387 VPS0000-0001 280 800.00 @3800,0 3800,0 3000,0",
      "387 VPS0000-0001 280 1000.00 @3000,0 3000,0 2000,0",
      "387 VPS0000-0001 280 1000.00 @2000,0 2000,0 1000,0",
      "387 VPS0000-0001 280 1000.00 @1000,0 1000,0 0,0",
      "387 VPH0000-0005 140x250 1000.00 @4500,0 4500,0 5500,0",
      "387 VPH0000-0005 140x250 1000.00 @5500,0 5500,0 6500,0",
      "387 VPH0000-0005 140x250 1000.00 @6500,0 6500,0 7500,0",
      "387 VPH0000-0005 140x250 500.00 @7500,0 7500,0 8000,0",
      "387 VPH0000-0005 160x250 1000.00 @4000,810 4000,810 4000,1810",
      "387 VPH0000-0005 160x250 1000.00 @4000,1810 4000,1810 4000,2810",
      "387 VPH0000-0005 160x250 190.00 @4000,2810 4000,2810 4000,3000"}},
    // The same tee, its trunk (names 1 to 3) given d 315: the tee keeps its 400 between A (3800,0) and B (4200,0);
    // its branch end lies 315 + 150 + 50 = 515 above the axis, the branch's transition from d 100 there to 100 x 250
    // at (4000,815), the branch 3000 - 515 - 300 = 2185 (1000, 1000, 185); the run's end and its transition stay.
    {"RoundTeeTrunkDiameter315", kTee, RoundTeeFamilies(), "pickname 1020 1\nset 1043 315\n",
     {"8579 VPH0000-0006 140x250/140 - @4500,0 4500,0 4200,0",
      "8579 VPH0000-0006 100x250/100 - @4000,815 4000,815 4000,515",
      "1411 VPS0000-0020 315 - @3800,0 3800,0 4200,0 4000,515",
      "387 VPS0000-0001 315 800.00 @3800,0 3800,0 3000,0",
      "387 VPS0000-0001 315 1000.00 @3000,0 3000,0 2000,0",
      "387 VPS0000-0001 315 1000.00 @2000,0 2000,0 1000,0",
      "387 VPS0000-0001 315 1000.00 @1000,0 1000,0 0,0",
      "387 VPH0000-0005 140x250 1000.00 @4500,0 4500,0 5500,0",
      "387 VPH0000-0005 140x250 1000.00 @5500,0 5500,0 6500,0",
      "387 VPH0000-0005 140x250 1000.00 @6500,0 6500,0 7500,0",
      "387 VPH0000-0005 140x250 500.00 @7500,0 7500,0 8000,0",
      "387 VPH0000-0005 100x250 1000.00 @4000,815 4000,815 4000,1815",
      "387 VPH0000-0005 100x250 1000.00 @4000,1815 4000,1815 4000,2815",
      "387 VPH0000-0005 100x250 185.00 @4000,2815 4000,2815 4000,3000"}},
};

INSTANTIATE_TEST_SUITE_P(Route, RouteFamiliesJoinedEdited, ::testing::ValuesIn(kJoinedEditCases),
                         [](const ::testing::TestParamInfo<JoinedEditCase>& info) {
                           return std::string(info.param.name);
                         });

// The route editor on a route RouteV wrote, every piece picked (select all) and one size changed: after the edit
// every part's connections lie on the route's axes and meet their neighbours (or the route's open ends), in either
// family, for bends, in-line pieces (dampers, end caps), tees, crosses and the 45 degree branch piece.
struct EditorCase {
  const char* name;
  std::vector<std::array<double, 4>> lines;
  std::string design;  // RouteV's script after the pick, up to the last part dialog
  std::string change;  // the editor's steps after select all
  // A part's line as kReadBack gives it after the change; empty: only the rules are checked.
  std::string part;
};

class RouteFamiliesEdited : public ::testing::TestWithParam<EditorCase> {};

TEST_P(RouteFamiliesEdited, EveryPartStaysOnTheRouteAndMeetsItsNeighbours) {
  const EditorCase& c = GetParam();
  qor::test::TempDir temp;
  const std::string profile = temp / "profile";
  const qor::test::ProgramRun design =
      RunRoute(temp, c.lines, c.design + "dialog PPDlg\nclick IDOK\ndialog 1050\nclick IDOK\n", profile);
  ASSERT_EQ(design.exitCode, 0) << design.err << design.out;
  const std::string edited = temp / "edited.dxf";
  const qor::test::ProgramRun edit = EditWritten(temp, profile, "written.dxf", "click 1037\n" + c.change, "edited");
  ASSERT_EQ(edit.exitCode, 0) << edit.err << edit.out;
  ASSERT_NE(edit.out.find("ended 1041 1"), std::string::npos) << edit.out;
  const ReadBack read = ReadWritten(edited, false);
  if (!read.available) GTEST_SKIP() << "ezdxf is not installed";
  EXPECT_EQ(read.faults, std::vector<std::string>()) << read.output;
  if (!c.part.empty()) {
    EXPECT_NE(std::find(read.parts.begin(), read.parts.end(), c.part), read.parts.end()) << read.output;
  }
}

// The rectangular L of 500 m3/h at height 250 (125 x 250) with its bend VPH0000-0001 (r 400 on its axis, taking
// 400 of each leg), the round one (d 200, bend r 200), the round one with the iris damper VPS0000-0025 at its open
// start as well, the rectangular L with an end cap or a damper at its open start, and the tees of the T from one
// start (rectangular 300 high, round), the rectangular cross and the rectangular 45 degree branch piece.
const std::string kRectangularL = Typed(2, kRectangular) + OwnFlow(1, 500, kRectangular) + "select 1131 #1\n" +
                                  Height(1, 250) + Height(2, 250) + kDivided + Pick(4, 0);
const std::string kRoundL = Typed(2, kRound) + OwnFlow(1, 500, kRound) + "select 1131 #1\n" + kDivided + Pick(4, 0);
const std::string kRoundLWithDamper = kRoundL + "dialog PPDlg\nclick IDOK\ndialog 1050\npickname 1020 3\n" +
                                      "dialog 1039\nselect 1073 \"Iris damper, round\"\nclick IDOK\n";
// The rectangular L with the piece of that name put at its open start.
std::string RectangularLWith(const char* piece) {
  return kRectangularL + "dialog PPDlg\nclick IDOK\ndialog 1050\npickname 1020 3\ndialog 1039\nselect 1073 \"" +
         piece + "\"\nclick IDOK\n";
}
std::array<double, 4> Leg135() {
  const double c = 3000 * std::cos(3 * std::numbers::pi / 4);
  return {4000, 0, 4000 + c, -c};
}
const std::string kRoundTee = Typed(1, kRound) + OwnFlow(2, 600, kRound) + OwnFlow(3, 300, kRound) +
                              "select 1131 #1\n" + kDivided + "pickname 1020 5\n";
const std::string kRectangularBranch45 = Typed(1, kRectangular) + OwnFlow(2, 600, kRectangular) +
                                        OwnFlow(3, 300, kRectangular) + "select 1131 #1\n" + Height(1, 300) +
                                        Height(2, 300) + Height(3, 300) + kDivided + "pickname 1020 5\n";
const std::string kRectangularTee = Typed(1, kRectangular) + OwnFlow(2, 600, kRectangular) +
                                    OwnFlow(3, 300, kRectangular) + "select 1131 #1\n" + Height(1, 300) +
                                    Height(2, 300) + Height(3, 300) + kDivided + "pickname 1020 5\n";

const EditorCase kEditorCases[] = {
    // Width 160: the bend takes the radius of that width, 100 (widths below 280), and keeps to the corner of the
    // axes: it reaches 100 along each leg, A at (3900,0) (its insertion point), B at (4000,100). So for the widths
    // 100 and 250.
    {"RectangularBendWidth160", kTurn, kRectangularL, "set 1044 160\n", "899 VPH0000-0001 160x250 - @3900,0 3900,0 4000,100"},
    {"RectangularBendWidth100", kTurn, kRectangularL, "set 1044 100\n", "899 VPH0000-0001 100x250 - @3900,0 3900,0 4000,100"},
    {"RectangularBendWidth250", kTurn, kRectangularL, "set 1044 250\n", "899 VPH0000-0001 250x250 - @3900,0 3900,0 4000,100"},
    // Height 300 (the width stays 125): every part takes the section's whole size, 125 x 300, and stays where it
    // was. The bend keeps the radius of its width (r 400 on its axis, 400 of each leg: A (3600,0), B (4000,400)).
    {"RectangularBendHeight300", kTurn, kRectangularL, "set 1045 300\n",
     "899 VPH0000-0001 125x300 - @3600,0 3600,0 4000,400"},
    {"RectangularBend135Width160", {{0, 0, 4000, 0}, Leg135()}, kRectangularL, "set 1044 160\n", ""},
    // Diameter 160: the bend's radius 160 (d x 1.0), A at (3840,0), B at (4000,160); 250 alike. The iris damper
    // (200 long) stays on the axis at the route's start whatever its diameter: its A at (200,0), its open end at
    // the origin.
    {"RoundBendDiameter160", kTurn, kRoundL, "set 1043 160\n", "899 VPS0000-0034 160 - @3840,0 3840,0 4000,160"},
    {"RoundBendDiameter250", kTurn, kRoundL, "set 1043 250\n", "899 VPS0000-0034 250 - @3750,0 3750,0 4000,250"},
    {"RoundDamperDiameter160", kTurn, kRoundLWithDamper, "set 1043 160\n", "33155 VPS0000-0025 160 - @200,0 200,0 0,0"},
    {"RoundDamperDiameter250", kTurn, kRoundLWithDamper, "set 1043 250\n", "33155 VPS0000-0025 250 - @200,0 200,0 0,0"},
    {"RoundTeeDiameter160", kTee, kRoundTee, "set 1043 160\n", ""},
    {"RectangularTeeHeight250", kTee, kRectangularTee, "set 1045 250\n", ""},
    {"RectangularEndCapWidth160", kTurn, RectangularLWith("End cap, rectangular"), "set 1044 160\n", ""},
    // The end cap at the open start (0,0); the fire damper, 400 long, from the open start to (400,0).
    {"RectangularEndCapHeight300", kTurn, RectangularLWith("End cap, rectangular"), "set 1045 300\n",
     "33155 VPH0000-0009 125x300 - @0,0 0,0"},
    {"RectangularDamperWidth160", kTurn, RectangularLWith("Volume control damper, rectangular"), "set 1044 160\n",
     ""},
    {"RectangularFireDamperHeight300", kTurn, RectangularLWith("Fire damper, rectangular"), "set 1045 300\n",
     "33155 VPH0000-0021 125x300 - @400,0 400,0 0,0"},
    {"RectangularCrossWidth160", kCross, CrossFamilies(kRectangular, kRectangular), "set 1044 160\n", ""},
    {"RectangularCrossHeight250", kCross, CrossFamilies(kRectangular, kRectangular), "set 1045 250\n", ""},
    // The branch piece as made: 400 long, its branch leaving the run's side (half the run's width off the axis)
    // at its middle (200) at 45 degrees and reaching half the run's width, 150 and half the branch's width. It lies
    // along the run so that the branch end is on the branch's axis (x - 4000 = y). Designed (trunk 900 m3/h at 300
    // high: 180 wide; branch 300: 100 wide) the reach is 90 + 150 + 50 = 290, the end at (200 + 205.06, 90 +
    // 205.06) from A: A at (3890,0). Every piece 160 wide: the reach 80 + 150 + 80 = 310, the end at (200 + 219.20,
    // 80 + 219.20) from A, so A moves back along the run to 4000 + 299.20 - 419.20 = 3880: A (3880,0), B (4280,0),
    // the branch end (4299.2,299.2).
    {"RectangularBranch45Width160", kBranch45, kRectangularBranch45, "set 1044 160\n",
     "5507 VPH0000-0030 160x300 - @3880,0 3880,0 4280,0 4299,299"},
    {"RectangularBranch45Height250", kBranch45, kRectangularBranch45, "set 1045 250\n", ""},
    // The rectangular tee as made: 600 long, its branch at the middle leaving the run's side (half the run's
    // width off the axis) and reaching half the run's width, 150 and half the branch's width beyond it. Designed
    // (trunk 900 m3/h at 300 high: 0.1667 m -> 180 wide; branch 300: 100 wide) the branch end is 90 + (90 + 150 +
    // 50) = 380 above the run's axis; every piece 160 wide after the change: A stays at (3700,0), B at (4300,0),
    // the branch end at 80 + (80 + 150 + 80) = 390 on the branch's axis, and the branch's first duct follows it
    // there (the rules: it meets the tee on the axis).
    {"RectangularTeeWidth160", kTee, kRectangularTee, "set 1044 160\n",
     "1411 VPH0000-0008 160x300 - @3700,0 3700,0 4300,0 4000,390"},
};

INSTANTIATE_TEST_SUITE_P(Route, RouteFamiliesEdited, ::testing::ValuesIn(kEditorCases),
                         [](const ::testing::TestParamInfo<EditorCase>& info) { return std::string(info.param.name); });

// The route editor changes only the fitting ends that meet a changed section, and each such end takes the
// section's whole size. Rectangular routes at height 250 (5 m/s: the width from the flow up to the next standard
// width), drawn in their own frame and turned about the origin by the row's angle in the drawing; RouteV writes
// them with the fitting at the junction, then EditRouteV on everything it wrote changes one size of one section
// (picked in the preview by one of its lines: section k's are named 3k - 2 to 3k) or of all. The fitting is read
// back in the route's own frame: its item's sizes (A x B at "A" and the run's end, A3 x B3 at the third connection,
// the first side one, A4 x B4 at the fourth) and each connection (0.1 mm), in the connections' order.
//  - The cross VPH0000-0032 (600 long, its two branches square to the run at its middle): trunk (0,0)-(4000,0),
//    run (4000,0)-(8000,0) of 300 m3/h (0.0667 m: 100 wide), branch 3 (4000,0)-(4000,3000) of 400 (0.0889: 100)
//    and branch 4 (4000,0)-(4000,-3000) of 500 (0.1111: 125); the trunk carries 1200 (0.2667: 300). A branch end
//    lies the trunk's width, 150 and half the branch's width off the axis: 300 + 150 + 50 = 500 for branch 3
//    and 300 + 150 + 62.5 = 512.5 for branch 4; A at 3700, B at 4300.
//  - The tee VPH0000-0008 (600 long, its branch at its middle): trunk of 900 (0.2: 200), run 600 (0.1333: 140),
//    branch (4000,0)-(4000,3000) of 300 (0.0667: 100); its branch end 100 + 100 + 150 + 50 = 400 off the axis
//    (the trunk's width, 150 and half the branch's).
// Each connection keeps the whole size of the section it meets; one that meets no changed section keeps its size
// and its place.
struct EndsEditedCase {
  const char* name;
  double degrees;  // the route's turn in the drawing
  bool cross;
  std::string change;  // the editor's steps after the layer is chosen
  std::string fitting;  // the fitting as kFittingInOwnFrame gives it after the edit
};

// The fitting of the written drawing (argv: the drawing, the route's turn in degrees; a cross, a tee or a
// transition): its type, its sizes (the item data A, B, A1.. B4 it has) and its connections turned back into the
// route's own frame.
constexpr char kFittingInOwnFrame[] = R"PY(
import sys, math, re, ezdxf
turn = math.radians(float(sys.argv[2]))
def own(p):
    x, y = p
    return '%.1f,%.1f' % (round(x * math.cos(turn) + y * math.sin(turn), 1) + 0.0,
                          round(-x * math.sin(turn) + y * math.cos(turn), 1) + 0.0)
for e in ezdxf.readfile(sys.argv[1]).modelspace().query('INSERT'):
    if not e.has_xdata('QOR_DATA') or not e.has_xdata('QOR_INSPT'):
        continue
    data = [v for c, v in e.get_xdata('QOR_DATA')]
    pairs = dict(zip(data[1::2], data[2::2]))
    if pairs.get('_TYPE') not in ('3459', '1411', '8579'):
        continue
    r = math.radians(e.dxf.rotation)
    def world(p):
        x, y = p[0] * e.dxf.xscale, p[1] * e.dxf.yscale
        return (e.dxf.insert.x + x * math.cos(r) - y * math.sin(r), e.dxf.insert.y + x * math.sin(r) + y * math.cos(r))
    points = [v for c, v in e.get_xdata('QOR_INSPT')][1:]
    sizes = ' '.join('%s %s' % (k, pairs[k]) for k in sorted(pairs) if re.fullmatch('[AB][1-4]?', k))
    print('%s %s %s%s' % (pairs['_TYPE'], data[0], sizes, ''.join(' ' + own(world(points[i])) for i in range(0, len(points), 2))))
)PY";

std::vector<std::array<double, 4>> Turned(const std::vector<std::array<double, 4>>& lines, double degrees) {
  const double a = degrees * std::numbers::pi / 180.0;
  const auto turn = [a](double x, double y) {
    return std::array<double, 2>{x * std::cos(a) - y * std::sin(a), x * std::sin(a) + y * std::cos(a)};
  };
  std::vector<std::array<double, 4>> turned;
  for (const auto& line : lines) {
    const auto s = turn(line[0], line[1]);
    const auto e = turn(line[2], line[3]);
    turned.push_back({s[0], s[1], e[0], e[1]});
  }
  return turned;
}

// EditRouteV with the steps on what RouteV wrote (written.dxf in temp): the fitting afterwards as
// kFittingInOwnFrame reads it in the route's frame (turned by the degrees), and the rules with the ducts' sizes.
void ExpectEditedFitting(const qor::test::TempDir& temp, const std::string& profile, const std::string& steps,
                         double degrees, const std::string& fitting) {
  const std::string edited = temp / "edited.dxf";
  const qor::test::ProgramRun edit = EditWritten(temp, profile, "written.dxf", steps, "edited");
  ASSERT_EQ(edit.exitCode, 0) << edit.err << edit.out;
  ASSERT_NE(edit.out.find("ended 1041 1"), std::string::npos) << edit.out;
  const qor::test::EzdxfRun read = qor::test::RunEzdxf(kFittingInOwnFrame, {edited, std::to_string(degrees)});
  if (!read.available) GTEST_SKIP() << "ezdxf is not installed";
  ASSERT_EQ(read.exitCode, 0) << read.output;
  EXPECT_EQ(read.output, fitting);
  const ReadBack rules = ReadWritten(edited, true);
  EXPECT_EQ(rules.faults, std::vector<std::string>()) << rules.output;
}

class RouteFittingEndsEdited : public ::testing::TestWithParam<EndsEditedCase> {};

TEST_P(RouteFittingEndsEdited, OnlyTheEndsMeetingAChangedSectionChange) {
  const EndsEditedCase& c = GetParam();
  const std::vector<std::array<double, 4>> own =
      c.cross ? std::vector<std::array<double, 4>>{{0, 0, 4000, 0}, {4000, 0, 8000, 0}, {4000, 0, 4000, 3000},
                                                    {4000, 0, 4000, -3000}}
              : kTee;
  const std::string design =
      c.cross ? Typed(1, kRectangular) + OwnFlow(2, 300, kRectangular) + OwnFlow(3, 400, kRectangular) +
                    OwnFlow(4, 500, kRectangular) + "select 1131 #1\n" + Height(1, 250) + Height(2, 250) +
                    Height(3, 250) + Height(4, 250) + kDivided + "pickname 1020 6\n"
              : Typed(1, kRectangular) + OwnFlow(2, 600, kRectangular) + OwnFlow(3, 300, kRectangular) +
                    "select 1131 #1\n" + Height(1, 250) + Height(2, 250) + Height(3, 250) + kDivided +
                    "pickname 1020 5\n";
  qor::test::TempDir temp;
  const std::string profile = temp / "profile";
  const qor::test::ProgramRun written = RunRoute(temp, Turned(own, c.degrees),
                                                 design + "dialog PPDlg\nclick IDOK\ndialog 1050\nclick IDOK\n", profile);
  ASSERT_EQ(written.exitCode, 0) << written.err << written.out;
  ExpectEditedFitting(temp, profile, c.change, c.degrees, c.fitting);
}

const EndsEditedCase kEndsEditedCases[] = {
    // Branch 3 (the preview's names 7 to 9) 250 wide: its end 300 + 150 + 125 = 575 off the axis, 250 x 250;
    // branch 4's stays at 512.5, 125 x 250. Branch 4 (names 10 to 12) likewise to the other side, branch 3's end
    // staying at 500, 100 x 250. The trunk (names 1 to 3) 400 wide: both ends move with the trunk's side, to
    // 400 + 150 + 50 = 600 and 400 + 150 + 62.5 = 612.5, their widths kept.
    {"CrossBranch3Width250At290", 290, true, "pickname 1020 7\nset 1044 250\n",
     "3459 VPH0000-0032 A 300 A3 125 A4 250 B 250 B3 250 B4 250 3700.0,0.0 4300.0,0.0 4000.0,-512.5 4000.0,575.0"},
    {"CrossBranch3Width250At0", 0, true, "pickname 1020 7\nset 1044 250\n",
     "3459 VPH0000-0032 A 300 A3 125 A4 250 B 250 B3 250 B4 250 3700.0,0.0 4300.0,0.0 4000.0,-512.5 4000.0,575.0"},
    {"CrossBranch4Width250At290", 290, true, "pickname 1020 10\nset 1044 250\n",
     "3459 VPH0000-0032 A 300 A3 100 A4 250 B 250 B3 250 B4 250 3700.0,0.0 4300.0,0.0 4000.0,500.0 4000.0,-575.0"},
    {"CrossTrunkWidth400At290", 290, true, "pickname 1020 1\nset 1044 400\n",
     "3459 VPH0000-0032 A 400 A3 100 A4 125 B 250 B3 250 B4 250 3700.0,0.0 4300.0,0.0 4000.0,600.0 4000.0,-612.5"},
    // Every section 300 high: A 300, branch 3's end 100 at 500, branch 4's 125 at 512.5, every B 300.
    {"CrossHeight300At290", 290, true, "click 1037\nset 1045 300\n",
     "3459 VPH0000-0032 A 300 A3 100 A4 125 B 300 B3 300 B4 300 3700.0,0.0 4300.0,0.0 4000.0,500.0 4000.0,-512.5"},
    // The tee's branch (names 7 to 9) 160 wide: its end 100 + 100 + 150 + 80 = 430 off the axis; every section
    // 300 high: A stays 200 and the branch 100, its end at 400.
    {"TeeBranchWidth160At110", 110, false, "pickname 1020 7\nset 1044 160\n",
     "1411 VPH0000-0008 A 200 A3 160 B 250 B3 250 3700.0,0.0 4300.0,0.0 4000.0,430.0"},
    {"TeeHeight300At110", 110, false, "click 1037\nset 1045 300\n",
     "1411 VPH0000-0008 A 200 A3 100 B 300 B3 300 3700.0,0.0 4300.0,0.0 4000.0,400.0"},
};

INSTANTIATE_TEST_SUITE_P(Route, RouteFittingEndsEdited, ::testing::ValuesIn(kEndsEditedCases),
                         [](const ::testing::TestParamInfo<EndsEditedCase>& info) {
                           return std::string(info.param.name);
                         });

// The rectangular reducer VPH0000-0007 (300 long) that RouteV put where a rectangular section (0,0)-(4000,0) of
// 500 m3/h at height 250 (125 x 250) runs into a round one (4000,0)-(8000,0) (d 200): as written its inlet A x B
// is 125 x 250 and its outlet A1 x B1 the round section's 200 on both sides, A at (4000,0), B at (4300,0). After
// an edit each end has the whole size of the section it meets and nothing else changes: the round section (the
// preview's names 4 to 6) at d 160 gives the outlet 160 x 160 (250 alike); the rectangular one (names 1 to 3) at
// height 300 gives the inlet 125 x 300 and leaves the outlet 200 x 200. With every section picked (both
// families) a height goes to the rectangular one and a diameter to the round one, as when each is picked alone.
// The ducts keep their sections' families and sizes (the rules with the sizes).
struct ReducerEditedCase {
  const char* name;
  std::string change;   // the editor's steps after the layer is chosen
  std::string reducer;  // as kFittingInOwnFrame gives it after the edit
};

class RouteReducerEdited : public ::testing::TestWithParam<ReducerEditedCase> {};

TEST_P(RouteReducerEdited, EachEndTakesTheWholeSizeOfTheSectionItMeets) {
  const ReducerEditedCase& c = GetParam();
  qor::test::TempDir temp;
  const std::string profile = temp / "profile";
  const qor::test::ProgramRun written =
      RunRoute(temp, kStraight,
               TwoFamilies(kRectangular, kRound, 1) + "dialog PPDlg\nclick IDOK\ndialog 1050\nclick IDOK\n", profile);
  ASSERT_EQ(written.exitCode, 0) << written.err << written.out;
  ExpectEditedFitting(temp, profile, c.change, 0, c.reducer);
}

const ReducerEditedCase kReducerEditedCases[] = {
    {"Unchanged", "", "8579 VPH0000-0007 A 125 A1 200 B 250 B1 200 4000.0,0.0 4300.0,0.0"},
    {"RoundSectionDiameter160", "pickname 1020 4\nset 1043 160\n",
     "8579 VPH0000-0007 A 125 A1 160 B 250 B1 160 4000.0,0.0 4300.0,0.0"},
    {"RoundSectionDiameter250", "pickname 1020 4\nset 1043 250\n",
     "8579 VPH0000-0007 A 125 A1 250 B 250 B1 250 4000.0,0.0 4300.0,0.0"},
    {"RectangularSectionHeight300", "pickname 1020 1\nset 1045 300\n",
     "8579 VPH0000-0007 A 125 A1 200 B 300 B1 200 4000.0,0.0 4300.0,0.0"},
    {"EverySectionHeight300", "click 1037\nset 1045 300\n",
     "8579 VPH0000-0007 A 125 A1 200 B 300 B1 200 4000.0,0.0 4300.0,0.0"},
    {"EverySectionDiameter160", "click 1037\nset 1043 160\n",
     "8579 VPH0000-0007 A 125 A1 160 B 250 B1 160 4000.0,0.0 4300.0,0.0"},
};

INSTANTIATE_TEST_SUITE_P(Route, RouteReducerEdited, ::testing::ValuesIn(kReducerEditedCases),
                         [](const ::testing::TestParamInfo<ReducerEditedCase>& info) {
                           return std::string(info.param.name);
                         });

// The totals an edit writes are those of the route it writes: a route of three round tees in series (the trunk
// (0,0)-(3000,0)-(5500,0)-(8000,0)-(12500,0), sections 1 to 4, its end 200 m3/h; branches 3000 up from each joint,
// sections 5 to 7, of 300, 200 and 400 m3/h; RouteV sizes them d 280, 250, 225, 125, 150, 125 and 180) written by
// RouteV with a tee VPS0000-0020 at each joint and the labels of the longest path's and the route's totals, then
// edited with one section's size changed, and what that edit wrote edited again without a change; the same route
// rectangular below, whose tees have a loss of their own.
// The figures by hand (air at 20 C, 1.2 kg/m3, nu 1.5117e-5 m2/s, k = 0.15 mm; v = Q / 3600 / (pi d^2 / 4),
// lambda = 1.318 / ln(5.74 / Re^0.9 + k / (3.7 d))^2, R = lambda / d x 1.2 v^2 / 2 to 0.01 Pa/m):
//   d 280 at 1100 m3/h: v 4.9623, Re 91915, lambda 0.020672, R 1.09    d 250 at 800: v 4.5271, Re 74869, R 1.06
//   d 225 at 600: v 4.1917, Re 62391, R 1.04     d 125 at 200: v 4.5271, Re 37434, lambda 0.025586, R 2.52
//   d 150 at 300: v 4.7157, Re 46793, R 2.16     d 180 at 400: v 4.3664, Re 51992, R 1.49
//   d 315 at 800: R 0.34; at 200: R 0.03        d 100 at 200: R 7.68     d 200 at 200: v 1.7684, Re 23397, R 0.25
// The round tee (400 long, A and B 200 either side of its node) has no loss coefficient of its own and the route
// gives this one none: the totals are the friction of the ducts, each section's length less what the tees take
// of it: section 1 3000 - 200 = 2800, sections 2 and 3 2500 - 400 = 2100, section 4 4500 - 200 = 4300, a branch
// 3000 less the tee's reach into it, the trunk's diameter, 150 and half the branch's (505, 462.5 and 465 as
// written: 2495, 2537.5, 2535). The longest path is the trunk, sections 1 to 4 (12.5 m).
// As written: path 1.09 x 2.8 + 1.06 x 2.1 + 1.04 x 2.1 + 2.52 x 4.3 = 3.052 + 2.226 + 2.184 + 10.836 = 18.298,
// the route adds 2.16 x 2.495 + 2.52 x 2.5375 + 1.49 x 2.535 = 5.3892 + 6.3945 + 3.77715: 33.85885.
struct TotalsEditedCase {
  const char* name;
  int family;           // every section's: kRound or kRectangular
  std::string change;   // the editor's steps after the layer is chosen: a section picked, its size
  std::string refusal;  // what the message the change is refused with says; empty: the change is taken
  const char* totals;   // the totals labels as written by the edit, sorted as text
};

class RouteTotalsEdited : public ::testing::TestWithParam<TotalsEditedCase> {};

// The totals labels of the drawing ("18.30Pa"), sorted, and the tees (VPS0000-0020, VPH0000-0008) it holds.
constexpr char kTotalsAndTees[] = R"PY(
import sys, ezdxf
msp = ezdxf.readfile(sys.argv[1]).modelspace()
print(' '.join(sorted(e.dxf.text for e in msp.query('TEXT') if e.dxf.text.endswith('Pa'))))
tees = ('VPS0000-0020', 'VPH0000-0008')
print(sum(1 for e in msp.query('INSERT') if e.has_xdata('QOR_DATA') and e.get_xdata('QOR_DATA')[0][1] in tees))
)PY";

TEST_P(RouteTotalsEdited, AnEditWritesTheTotalsOfTheRouteItWrites) {
  const TotalsEditedCase& c = GetParam();
  const std::vector<std::array<double, 4>> lines = {{0, 0, 3000, 0},       {3000, 0, 5500, 0},   {5500, 0, 8000, 0},
                                                    {8000, 0, 12500, 0},   {3000, 0, 3000, 3000}, {5500, 0, 5500, 3000},
                                                    {8000, 0, 8000, 3000}};
  std::string design = Typed(1, c.family) + Typed(2, c.family) + Typed(3, c.family) + OwnFlow(4, 200, c.family) +
                       OwnFlow(5, 300, c.family) + OwnFlow(6, 200, c.family) + OwnFlow(7, 400, c.family) +
                       "select 1131 #1\n";
  for (int section = 1; section <= 7 && c.family == kRectangular; ++section) design += Height(section, 250);
  design += kDivided;
  // The tees at the ends of sections 1, 2 and 3 (the preview's fitting positions 9 to 11), then the totals labels.
  for (const int position : {9, 10, 11}) {
    design += "pickname 1020 " + std::to_string(position) + "\ndialog PPDlg\nclick IDOK\ndialog 1050\n";
  }
  design += "click 1169\ndialog 105\ncheck 1174\ncheck 1175\nclick IDOK\nclick 1168\nmessagebox OK\nclick IDOK\n";
  qor::test::TempDir temp;
  const std::string profile = temp / "profile";
  const qor::test::ProgramRun written = RunRoute(temp, lines, design, profile);
  ASSERT_EQ(written.exitCode, 0) << written.err << written.out;
  // RouteV's own table: the totals the labels carry.
  const bool round = c.family == kRound;
  EXPECT_EQ(qor::test::TableTotal(written.out, "COLUMN_PL_ALL_1"), round ? "18.298" : "83.6439") << written.out;
  EXPECT_EQ(qor::test::TableTotal(written.out, "COLUMN_PL_ALL_2"), round ? "33.85885" : "92.2092") << written.out;
  const auto edit = [&](const std::string& name, const std::string& from, const std::string& change) {
    const qor::test::ProgramRun run = EditWritten(temp, profile, from, change, name);
    EXPECT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_NE(run.out.find("ended 1041 1"), std::string::npos) << run.out;
    return std::pair(run, qor::test::RunEzdxf(kTotalsAndTees, {temp / (name + ".dxf")}));
  };
  // A refused size is told as the size box hands it over (the focus moved on).
  const auto [changedRun, changed] =
      edit("changed", "written.dxf", c.change + (c.refusal.empty() ? "" : "focus 1051\nmessagebox OK\n"));
  if (!c.refusal.empty()) {
    EXPECT_NE(changedRun.out.find(c.refusal), std::string::npos) << changedRun.out;
  }
  if (!changed.available) GTEST_SKIP() << "ezdxf is not installed";
  const auto [againRun, again] = edit("again", "changed.dxf", "");
  ASSERT_EQ(changed.exitCode, 0) << changed.output;
  // The totals labels of the route the edit wrote, its three tees, and the same from an unchanged edit of that.
  EXPECT_EQ(changed.output, std::string(c.totals) + "\n3") << changed.output << changedRun.out;
  EXPECT_EQ(again.output, changed.output) << againRun.out;
}

// Section k is picked by one of its preview lines, named 3k - 2 to 3k: the trunk between the first two tees
// (section 2), the end section beyond the last tee (4), the middle branch (6); wider and narrower. A tee's ends
// take the sections' new diameters; its reach into a branch follows its trunk's diameter (section 2 at 315: the
// middle branch 3000 - (315 + 150 + 62.5) = 2472.5) and its branch's (section 6 at 315: 3000 - (250 + 150 +
// 157.5) = 2442.5; at 100: 3000 - (250 + 150 + 50) = 2550).
//  - section 2 d 315: path 18.298 - 1.06 x 2.1 + 0.34 x 2.1 = 16.786, route 33.85885 - 1.512 - 2.52 x 2.5375 +
//    2.52 x 2.4725 = 32.18305 (16.79, 32.18);
//  - section 4 d 315: 18.298 - 10.836 + 0.03 x 4.3 = 7.591, route 23.15185; d 100: + 7.68 x 4.3 = 40.486, route
//    56.04685; d 200 (the run of the last tee of 225 into 200): + 0.25 x 4.3 = 8.537, route 24.09785;
//  - section 6 d 315: the route 33.85885 - 6.3945 + 0.03 x 2.4425 = 27.537625; d 100: + 7.68 x 2.55 = 47.04835.
// A diameter the tee's outlet cannot take (80 to 1250) leaves the last tee no way to fit: the size is refused,
// naming it and why, and the route written as it was, with its totals.
// The same route rectangular, every section 250 high (the width from the flow at 5 m/s up to the next standard
// width: 250, 180, 140, 100, 100, 100, 100), with the rectangular tee VPH0000-0008 at each joint (600 long, its run
// ends the trunk's size, its branch end the trunk's width, 150 and half the branch's width off the axis). The ducts:
// section 1 2700, 2 and 3 1900, 4 4200, the branches 3000 - (250 + 150 + 50) = 2550, 3000 - (180 + 150 + 50) =
// 2620 and 3000 - (140 + 150 + 50) = 2660. R with d_h = 2ab / (a + b) and lambda x (1.1 - 0.1 x 250 / a):
//   250 x 250 at 1100: v 4.8889, d_h 250, Re 80853, lambda 0.021278, R 1.22
//   180 x 250 at 800: v 4.9383, d_h 209.30, Re 68374, lambda 0.022184 x 0.96111, R 1.49
//   140 x 250 at 600: v 4.7619, R 1.62       100 x 250 at 200: v 2.2222, R 0.49; at 300: v 3.3333, R 1.03; at
//   400: v 4.4444, R 1.75                    250 x 250 at 800: v 3.5556, R 0.68; at 200: v 0.8889, R 0.06
//   140 x 250 at 800: v 6.3492, R 2.77
// Each tee's zeta on a route from one start is 1.7, its loss Z = 1.7 x 1.2 x v^2 / 2 at its trunk's velocity (to
// 0.0001 Pa, as the table keeps it): 24.3793, 24.8743 and 23.1293 as written. Every tee stands on the path.
//  - as written: path 1.22 x 2.7 + 1.49 x 1.9 + 1.62 x 1.9 + 0.49 x 4.2 = 11.261 + 72.3829 = 83.6439, the route
//    adds 1.03 x 2.55 + 0.49 x 2.62 + 1.75 x 2.66 = 8.5653: 92.2092;
//  - section 2 250 wide: its R 0.68 and the second tee's Z 1.7 x 1.2 x 3.5556^2 / 2 = 12.8948 (the branch beyond
//    it 3000 - (250 + 150 + 50) = 2550): path 3.294 + 1.292 + 3.078 + 2.058 + 24.3793 + 12.8948 + 23.1293 =
//    70.1254, route + 2.6265 + 0.49 x 2.55 + 4.655 = 78.6564; 140 wide: R 2.77, Z 41.1187 (the branch 2660):
//    102.3203 and 110.9052;
//  - section 4 250 wide (R 0.06; the tee's run end keeps its trunk's size): path 83.6439 - 2.058 + 0.252 =
//    81.8379, route 90.4032;
//  - section 6 250 wide (R 0.06, the branch 3000 - (180 + 150 + 125) = 2545): the route 92.2092 - 1.2838 + 0.1527
//    = 91.0781;
//  - section 7 2500 wide, more than the tee's branch takes (100 to 2000): refused, the route as written.
// The message refusing a size a fitting cannot take, as the host reports it.
std::string OutsideTheFittings(const std::string& size) {
  return "\"The size " + size +
         " is one a fitting it reaches cannot take (outside the item's sizes in the item database): the route stays "
         "as it was.\" [OK] warning";
}

const TotalsEditedCase kTotalsEditedCases[] = {
    {"TrunkBetweenTeesWider", kRound, "pickname 1020 4\nset 1043 315\n", "", "16.79Pa 32.18Pa"},
    {"EndSectionWider", kRound, "pickname 1020 10\nset 1043 315\n", "", "23.15Pa 7.59Pa"},
    {"EndSectionNarrower", kRound, "pickname 1020 10\nset 1043 100\n", "", "40.49Pa 56.05Pa"},
    {"EndSectionNarrowerThanTheTee", kRound, "pickname 1020 10\nset 1043 200\n", "", "24.10Pa 8.54Pa"},
    {"EndSectionBeyondTheTee", kRound, "pickname 1020 10\nset 1043 1400\n",
     OutsideTheFittings("1400"), "18.30Pa 33.86Pa"},
    {"EndSectionBelowTheTee", kRound, "pickname 1020 10\nset 1043 50\n",
     OutsideTheFittings("50"), "18.30Pa 33.86Pa"},
    {"BranchWider", kRound, "pickname 1020 16\nset 1043 315\n", "", "18.30Pa 27.54Pa"},
    {"BranchNarrower", kRound, "pickname 1020 16\nset 1043 100\n", "", "18.30Pa 47.05Pa"},
    {"RectangularWrittenAgain", kRectangular, "", "", "83.64Pa 92.21Pa"},
    {"RectangularTrunkBetweenTeesWider", kRectangular, "pickname 1020 4\nset 1044 250\n", "", "70.13Pa 78.66Pa"},
    {"RectangularTrunkBetweenTeesNarrower", kRectangular, "pickname 1020 4\nset 1044 140\n", "", "102.32Pa 110.91Pa"},
    {"RectangularEndSectionWider", kRectangular, "pickname 1020 10\nset 1044 250\n", "", "81.84Pa 90.40Pa"},
    {"RectangularBranchWider", kRectangular, "pickname 1020 16\nset 1044 250\n", "", "83.64Pa 91.08Pa"},
    {"RectangularBranchBeyondTheTee", kRectangular, "pickname 1020 19\nset 1044 2500\n",
     OutsideTheFittings("2500"), "83.64Pa 92.21Pa"},
};

INSTANTIATE_TEST_SUITE_P(Route, RouteTotalsEdited, ::testing::ValuesIn(kTotalsEditedCases),
                         [](const ::testing::TestParamInfo<TotalsEditedCase>& info) {
                           return std::string(info.param.name);
                         });

// A size with which a fitting would reach beyond its section is refused as such: a round L of 500 m3/h (d 200)
// whose second leg (4000,0)-(4000,600) is short, its bend VPS0000-0034 (r = d, 200: A at (3800,0), B at
// (4000,200)). Every section at d 630 would give the bend r 630, more than the 600 of the second leg: the size is
// refused naming why, and the route is written as it was.
TEST(RouteEditorRefusal, ASizeThatLeavesASectionNoLengthIsNamedAndTheRouteKept) {
  qor::test::TempDir temp;
  const std::string profile = temp / "profile";
  const qor::test::ProgramRun written =
      RunRoute(temp, {{0, 0, 4000, 0}, {4000, 0, 4000, 600}},
               kRoundL + "dialog PPDlg\nclick IDOK\ndialog 1050\nclick IDOK\n", profile);
  ASSERT_EQ(written.exitCode, 0) << written.err << written.out;
  const qor::test::ProgramRun edit =
      EditWritten(temp, profile, "written.dxf", "click 1037\nset 1043 630\nfocus 1051\nmessagebox OK\n", "edited");
  ASSERT_EQ(edit.exitCode, 0) << edit.err << edit.out;
  EXPECT_NE(edit.out.find("\"The size 630 leaves a straight piece with no length: the route stays as it was.\""),
            std::string::npos)
      << edit.out;
  const ReadBack read = ReadWritten(temp / "edited.dxf", true);
  if (!read.available) GTEST_SKIP() << "ezdxf is not installed";
  EXPECT_EQ(read.faults, std::vector<std::string>()) << read.output;
  EXPECT_NE(std::find(read.parts.begin(), read.parts.end(), "899 VPS0000-0034 200 - @3800,0 3800,0 4000,200"),
            read.parts.end())
      << read.output;
}

// A catalogue without a straight duct of a section's family: OK writes the fittings and the labels and tells which
// part is missing and where, in place of leaving the sections bare without a word. On a round L ((0,0)-(4000,0),
// then up 2500; 500 m3/h, d 200) with its bend (r 200 taking 200 of each leg), the round straight duct VPS0000-0001
// taken out of the catalogue: the bend alone is written, and the message names the family and both sections.
TEST(RouteFamiliesCatalogue, AMissingStraightDuctIsNamedAfterOk) {
  qor::test::TempDir temp;
  const std::string profile = temp / "profile";
  std::filesystem::copy(qor::test::SourceDir() + "/samples/profile", profile,
                        std::filesystem::copy_options::recursive);
  std::filesystem::copy_file(qor::test::BinDir() + "/QOR_V.MDB", profile + "/DAT/QOR_V.MDB");
  {
    qor::itemdb::RecordsetPtr db =
        qor::itemdb::OpenDatabaseFile(profile + "/DAT/QOR_V.MDB", qor::itemdb::OpenMode::ReadWrite);
    ASSERT_NE(db, nullptr);
    ASSERT_EQ(db->GoToItemById("VPS0000-0001"), kItemDbOk);
    ASSERT_EQ(db->DeleteItem(), kItemDbOk);
  }
  const qor::test::ProgramRun run = RunRoute(
      temp, {{0, 0, 4000, 0}, {4000, 0, 4000, 2500}},
      Typed(2, kRound) + OwnFlow(1, 500, kRound) + "select 1131 #1\n" + kDivided + Pick(4, 0) +
          "dialog PPDlg\nclick IDOK\ndialog 1050\nclick IDOK\nmessagebox OK \"The item database has no straight duct\"\n",
      profile);
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("result: 1 "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"The item database has no straight duct (item type 387) with an ID like VPS* (sections 1, "
                         "2): no ducts were written there, only the fittings and labels.\" [OK] warning"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("_TYPE 899 d 200"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("_TYPE 387"), std::string::npos) << run.out;
}

}  // namespace
