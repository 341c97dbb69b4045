// Fittings where the route turns, end to end: RouteV and RouteT run by the host program on a route drawn for the
// case, a fitting put on its node through the item picker and the part dialog, the ducts divided by 1000 and the
// dialog confirmed; read back from the saved drawing with ezdxf. Each shape is drawn with its first section leaving
// the origin along +X, +Y, -X or -Y (a quarter turn at a time), or at an angle that is no multiple of 90 degrees
// (some moved to survey coordinates), and, for a right turn, mirrored about that first section first. The reading turns every point and direction back, so each row is checked against one set of
// figures worked out by hand for the shape as drawn along +X, turning left:
//  - every block reference: its type, item, size and "L", its insertion point and each connection's point and the
//    way the connection leaves the part (the start of its line and the line's direction);
//  - the straight pieces, listed per section: each lies on its section's axis with the section's size, the first
//    starting at the fitting's connection, the next where the one before ends, the last at the section's far end;
//  - for RouteV: the calculation table's totals of the longest path and of the whole route, and the totals labels.
//
// Hand figures: air at 20 C and 1.2 kg/m3 (nu = (17.2 + 0.047 x 20) x 1e-6 / 1.2 = 1.5117e-5 m2/s), w = 5 m/s,
// k = 0.15 mm, the sample profile's round sizes; d = 1000 sqrt(4 (Q / 3600) / (pi 5)) rounded up to a standard size,
// v = (Q / 3600) / (pi d^2 / 4), Re = d v / nu, lambda = 1.318 / ln(5.74 / Re^0.9 + k / (3.7 d))^2,
// R = lambda / d x 1.2 v^2 / 2 (to 0.01 Pa/m); a section's friction is R x its ducts' length.
//   Q m3/h | d   | v m/s  | Re     | lambda  | R Pa/m
//   300    | 150 | 4.7157 | 46793  | 0.02426 | 2.16
//   500    | 200 | 4.4210 | 58491  | 0.02277 | 1.34
//   600    | 225 | 4.1917 | 62391  | 0.02229 | 1.04
//   900    | 280 | 4.0601 | 75203  | 0.02124 | 0.75
//   900    | 200 | 7.9577 | 105284 | 0.02119 | 4.03  (the size typed)
// A rectangular duct a x b (a the width): d_h = 2 a b / (a + b) in place of d, v = (Q / 3600) / (a b), and lambda
// times (1.1 - 0.1 b / a).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iomanip>
#include <numbers>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/ezdxf.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

// The saved drawing read back in the shape's own frame (argv: drawing, the route's angle in degrees, 1 when
// mirrored, the origin's x and y, the digits of points): each block reference as "type item size L @x,y" followed
// by " x,y>dx,dy" for each connection (points in mm; directions as whole numbers when points have no digits, else
// to 3 digits), and each text ending in "Pa" as "LABEL text".
constexpr char kReadBack[] = R"PY(
import sys, math, ezdxf
doc = ezdxf.readfile(sys.argv[1])
angle, mirrored = float(sys.argv[2]), sys.argv[3] == '1'
ox, oy, digits = float(sys.argv[4]), float(sys.argv[5]), int(sys.argv[6])
def back(x, y, move):
    if move:
        x, y = x - ox, y - oy
    a = -math.radians(angle)
    x, y = x * math.cos(a) - y * math.sin(a), x * math.sin(a) + y * math.cos(a)
    return (x, -y) if mirrored else (x, y)
def text(p, digits):
    t = ','.join(('%.' + str(digits) + 'f') % (v + 0.0) for v in p)
    zero = '0' if digits == 0 else '0.' + '0' * digits
    return ','.join(zero if v == '-' + zero else v for v in t.split(','))
for e in doc.modelspace():
    if e.dxftype() == 'INSERT' and e.has_xdata('QOR_DATA'):
        data = [v for c, v in e.get_xdata('QOR_DATA')]
        pairs = dict(zip(data[1::2], data[2::2]))
        size = pairs.get('d') or pairs.get('DN') or '%sx%s' % (pairs.get('A'), pairs.get('B'))
        r = math.radians(e.dxf.rotation)
        def world(p):
            x, y = p[0] * e.dxf.xscale, p[1] * e.dxf.yscale
            return (e.dxf.insert.x + x * math.cos(r) - y * math.sin(r), e.dxf.insert.y + x * math.sin(r) + y * math.cos(r))
        line = '%s %s %s %s @%s' % (pairs.get('_TYPE'), data[0], size, pairs.get('L', '-'),
                                    text(back(e.dxf.insert.x, e.dxf.insert.y, True), digits))
        if 'U' in pairs and digits > 0:
            line += ' U' + pairs['U']
        points = [v for c, v in e.get_xdata('QOR_INSPT')][1:] if e.has_xdata('QOR_INSPT') else []
        for i in range(0, len(points), 2):
            s, t = world(points[i]), world(points[i + 1])
            length = math.hypot(t[0] - s[0], t[1] - s[1])
            d = back((t[0] - s[0]) / length, (t[1] - s[1]) / length, False)
            line += ' %s>%s' % (text(back(*s, True), digits), text(d, 0 if digits == 0 else 3))
        print(line)
    elif e.dxftype() == 'TEXT' and e.dxf.text.endswith('Pa'):
        print('LABEL', e.dxf.text)
)PY";

struct Shape {
  const char* command;
  // The route's lines, drawn along +X and turning left: x1, y1, x2, y2 each, in the order the script picks them.
  std::vector<std::array<double, 4>> lines;
  // The script after the pick, up to the fitting's part dialog (the position picked, the item chosen).
  const char* script;
  // Every block reference written, in the drawing's order (see kReadBack).
  std::vector<std::string> parts;
  // The table's totals of the longest path and of the whole route (COLUMN_PL_ALL_1, _2), the totals labels; empty
  // for a heating route, which has no air.
  const char* pathTotal;
  const char* routeTotal;
  std::vector<std::string> labels;
  // Lines added to the profile's [ROUTEV] section of "QOR.INI".
  const char* settings = "";
  // The digits of the points read back (0: whole millimetres, directions as whole numbers).
  int digits = 0;
};

// A section picked in the preview becomes a round duct (a pipe on a heating route); an inlet takes its own flow.
std::string Typed(int section, int entry) {
  return "pickname 1020 " + std::to_string(section) + "\nselect 1113 #" + std::to_string(entry) + "\n";
}
std::string OwnFlow(int section, int flow, int entry = 1) {
  return Typed(section, entry) + "select 1129 #3\nfocus 1173\nset 1173 " + std::to_string(flow) + "\nfocus 1129\n";
}
// The division by 1000 on the dimensions page and the fitting positions made there.
const char kPositions[] = "select 1131 #1\nset 1112 1000\nclick 1166\n";

// RouteV on an L: (0,0)-(3000,0) then (3000,0)-(3000,4000), 500 m3/h at the open end of section 1 (d 200). The
// round 90 degree bend (r = d = 200) at the elbow takes 200 of each leg: A at (2800,0), B at (3000,200). Section 1
// keeps 2800, covered from the bend back to the route's start: 800 (the rest of the whole divisions) first, then
// 1000, 1000; section 2 keeps 3800 from the bend on: 1000, 1000, 1000, 800.
// Friction 1.34 x (2.8 + 3.8) = 8.844 Pa; the bend's zeta 0.25 (r/d = 1, U = 90) gives Z = 0.25 x 1.2 x 4.4210^2 / 2
// = 2.9317 Pa; one path, so both totals are 8.844 + 2.9317 = 11.7757 Pa ("11.78Pa").
const Shape kBendV = {
    "RouteV",
    {{0, 0, 3000, 0}, {3000, 0, 3000, 4000}},
    "",  // made in Script()
    {"899 VPS0000-0034 200 - @2800,0 2800,0>-1,0 3000,200>0,1",
     "387 VPS0000-0001 200 800.00 @2800,0 2800,0>1,0 2000,0>-1,0",
     "387 VPS0000-0001 200 1000.00 @2000,0 2000,0>1,0 1000,0>-1,0",
     "387 VPS0000-0001 200 1000.00 @1000,0 1000,0>1,0 0,0>-1,0",
     "387 VPS0000-0001 200 1000.00 @3000,200 3000,200>0,-1 3000,1200>0,1",
     "387 VPS0000-0001 200 1000.00 @3000,1200 3000,1200>0,-1 3000,2200>0,1",
     "387 VPS0000-0001 200 1000.00 @3000,2200 3000,2200>0,-1 3000,3200>0,1",
     "387 VPS0000-0001 200 800.00 @3000,3200 3000,3200>0,-1 3000,4000>0,1"},
    "11.7757",
    "11.7757",
    {"11.78Pa", "11.78Pa"}};

// RouteT on the same L with pipes (DN 25): the bend (r = 90) takes 90 of each leg: A at (2910,0), B at (3000,90).
// Section 1 keeps 2910: 910, 1000, 1000 from the bend back; section 2 keeps 3910: 1000, 1000, 1000, 910.
const Shape kBendT = {
    "RouteT",
    {{0, 0, 3000, 0}, {3000, 0, 3000, 4000}},
    "",
    {"899 TPT0000-0013 25 - @2910,0 2910,0>-1,0 3000,90>0,1",
     "387 TPT0000-0001 25 910.00 @2910,0 2910,0>1,0 2000,0>-1,0",
     "387 TPT0000-0001 25 1000.00 @2000,0 2000,0>1,0 1000,0>-1,0",
     "387 TPT0000-0001 25 1000.00 @1000,0 1000,0>1,0 0,0>-1,0",
     "387 TPT0000-0001 25 1000.00 @3000,90 3000,90>0,-1 3000,1090>0,1",
     "387 TPT0000-0001 25 1000.00 @3000,1090 3000,1090>0,-1 3000,2090>0,1",
     "387 TPT0000-0001 25 1000.00 @3000,2090 3000,2090>0,-1 3000,3090>0,1",
     "387 TPT0000-0001 25 910.00 @3000,3090 3000,3090>0,-1 3000,4000>0,1"},
    "",
    "",
    {}};

// RouteV on a T from one start: the trunk (0,0)-(4000,0) carries 900 (d 280) into the run (4000,0)-(8000,0) of 600
// (d 225) and the branch (4000,0)-(4000,3000) of 300 (d 150), the flows given at the two outlets. The tee (run 400,
// branch at its middle) sits on the node with A towards the trunk at (3800,0), B at (4200,0) and its branch
// connection at (4000,505) (the run's half 140, the tee's 150 and the branch's half 75 above the axis). The trunk
// keeps 3800 (800, then 1000 three times back to the start), the run 3800 from B (1000 three times, 800), the branch
// 2495 from the tee (1000, 1000, 495). The tee's own ID has no coefficient of its own: Z = 0.
// Longest path trunk + run (8 m against 7 m): 0.75 x 3.8 + 1.04 x 3.8 = 6.802 Pa; the route adds the branch
// 2.16 x 2.495 = 5.3892: 12.1912 Pa.
const Shape kTeeFromStart = {
    "RouteV",
    {{0, 0, 4000, 0}, {4000, 0, 8000, 0}, {4000, 0, 4000, 3000}},
    "",
    {"1411 VPS0000-0020 280 - @3800,0 3800,0>-1,0 4200,0>1,0 4000,505>0,1",
     "387 VPS0000-0001 280 800.00 @3800,0 3800,0>1,0 3000,0>-1,0",
     "387 VPS0000-0001 280 1000.00 @3000,0 3000,0>1,0 2000,0>-1,0",
     "387 VPS0000-0001 280 1000.00 @2000,0 2000,0>1,0 1000,0>-1,0",
     "387 VPS0000-0001 280 1000.00 @1000,0 1000,0>1,0 0,0>-1,0",
     "387 VPS0000-0001 225 1000.00 @4200,0 4200,0>-1,0 5200,0>1,0",
     "387 VPS0000-0001 225 1000.00 @5200,0 5200,0>-1,0 6200,0>1,0",
     "387 VPS0000-0001 225 1000.00 @6200,0 6200,0>-1,0 7200,0>1,0",
     "387 VPS0000-0001 225 800.00 @7200,0 7200,0>-1,0 8000,0>1,0",
     "387 VPS0000-0001 150 1000.00 @4000,505 4000,505>0,-1 4000,1505>0,1",
     "387 VPS0000-0001 150 1000.00 @4000,1505 4000,1505>0,-1 4000,2505>0,1",
     "387 VPS0000-0001 150 495.00 @4000,2505 4000,2505>0,-1 4000,3000>0,1"},
    "6.802",
    "12.1912",
    {"6.80Pa", "12.19Pa"}};

// RouteV on a T toward one end: the run (0,0)-(4000,0) of 600 (d 225, given at its inlet) and the branch
// (4000,3000)-(4000,0) of 300 (d 150, at its inlet) flow into the trunk (4000,0)-(8000,0) of 900 (d 280) that ends
// the route. The tee stands on the trunk's start with A towards the trunk at (4200,0), B towards the run at
// (3800,0) and the branch connection at (4000,505). The trunk keeps 3800 from A (1000 three times, 800), the run
// 3800 from B back to its inlet (800 first), the branch 2495 from the tee to its inlet (495 first: it runs against
// the branch). The same sections as the T from one start: 6.802 Pa on the longest path (run + trunk), 12.1912 Pa on
// the route.
const Shape kTeeTowardEnd = {
    "RouteV",
    {{0, 0, 4000, 0}, {4000, 0, 8000, 0}, {4000, 3000, 4000, 0}},
    "",
    {"1411 VPS0000-0020 280 - @4200,0 4200,0>1,0 3800,0>-1,0 4000,505>0,1",
     "387 VPS0000-0001 280 1000.00 @4200,0 4200,0>-1,0 5200,0>1,0",
     "387 VPS0000-0001 280 1000.00 @5200,0 5200,0>-1,0 6200,0>1,0",
     "387 VPS0000-0001 280 1000.00 @6200,0 6200,0>-1,0 7200,0>1,0",
     "387 VPS0000-0001 280 800.00 @7200,0 7200,0>-1,0 8000,0>1,0",
     "387 VPS0000-0001 225 800.00 @3800,0 3800,0>1,0 3000,0>-1,0",
     "387 VPS0000-0001 225 1000.00 @3000,0 3000,0>1,0 2000,0>-1,0",
     "387 VPS0000-0001 225 1000.00 @2000,0 2000,0>1,0 1000,0>-1,0",
     "387 VPS0000-0001 225 1000.00 @1000,0 1000,0>1,0 0,0>-1,0",
     "387 VPS0000-0001 150 495.00 @4000,505 4000,505>0,-1 4000,1000>0,1",
     "387 VPS0000-0001 150 1000.00 @4000,1000 4000,1000>0,-1 4000,2000>0,1",
     "387 VPS0000-0001 150 1000.00 @4000,2000 4000,2000>0,-1 4000,3000>0,1"},
    "6.802",
    "12.1912",
    {"6.80Pa", "12.19Pa"}};

// RouteV on a straight route (0,0)-(4000,0)-(8000,0) of 900 (d 280) whose second section is given the standard
// size 200. The round reducer (250 long) sits at the joint with A at (4000,0) towards section 1 and B at (4250,0).
// Section 1 keeps 4000 (four whole pieces back from the reducer); section 2 keeps 3750 from B (1000 three times,
// 750). The round reducer's ID has no coefficient of its own: Z = 0. Friction 0.75 x 4 + 4.03 x 3.75 = 18.1125 Pa,
// one path.
const Shape kReducer = {
    "RouteV",
    {{0, 0, 4000, 0}, {4000, 0, 8000, 0}},
    "",
    {"8579 VPS0000-0010 280 250 @4000,0 4000,0>-1,0 4250,0>1,0",
     "387 VPS0000-0001 280 1000.00 @4000,0 4000,0>1,0 3000,0>-1,0",
     "387 VPS0000-0001 280 1000.00 @3000,0 3000,0>1,0 2000,0>-1,0",
     "387 VPS0000-0001 280 1000.00 @2000,0 2000,0>1,0 1000,0>-1,0",
     "387 VPS0000-0001 280 1000.00 @1000,0 1000,0>1,0 0,0>-1,0",
     "387 VPS0000-0001 200 1000.00 @4250,0 4250,0>-1,0 5250,0>1,0",
     "387 VPS0000-0001 200 1000.00 @5250,0 5250,0>-1,0 6250,0>1,0",
     "387 VPS0000-0001 200 1000.00 @6250,0 6250,0>-1,0 7250,0>1,0",
     "387 VPS0000-0001 200 750.00 @7250,0 7250,0>-1,0 8000,0>1,0"},
    "18.1125",
    "18.1125",
    {"18.11Pa", "18.11Pa"}};

// RouteV on the same straight route with rectangular ducts of 900 m3/h, each section sized from the height chosen
// (the profile's height list offers 300 and 250) at 5 m/s:
//  - section 1, height 300: width 0.25 / (5 x 0.3) = 0.167 m, the standard 180; v = 0.25 / (0.18 x 0.3) = 4.6296,
//    d_h = 225, Re = 68908, lambda 0.021986 x (1.1 - 0.1 x 300 / 180) = 0.020521, R = 0.020521 / 0.225 x 1.2 x
//    4.6296^2 / 2 = 1.17;
//  - section 2, height 250: width 0.25 / (5 x 0.25) = 0.2 m, 200; v = 5, d_h = 222.2, Re = 73502, lambda 0.021827 x
//    (1.1 - 0.1 x 250 / 200) = 0.021281, R = 0.021281 / 0.2222 x 1.2 x 5^2 / 2 = 1.44.
// The rectangular reducer (300 long) at the joint takes section 1's sides at A (180 x 300) and section 2's at its
// outlet (A1 x B1 = 200 x 250): F = (180 x 300) / (200 x 250) = 1.08 > 1, the taper (180 - 200) / (2 x 300) gives
// -1.9 degrees (up to 5) and G = 0.926 (over 0.33): zeta 0.07, Z = 0.07 x 1.2 x 4.6296^2 / 2 = 0.9002 Pa on
// section 1. Section 1 keeps 4000, section 2 3700 from B (1000 three times, 700). Friction 1.17 x 4 + 1.44 x 3.7 =
// 10.008 Pa; one path: 10.008 + 0.9002 = 10.9082 Pa.
const Shape kRectangularReducer = {
    "RouteV",
    {{0, 0, 4000, 0}, {4000, 0, 8000, 0}},
    "",
    {"8579 VPH0000-0007 180x300 300 @4000,0 4000,0>-1,0 4300,0>1,0",
     "387 VPH0000-0005 180x300 1000.00 @4000,0 4000,0>1,0 3000,0>-1,0",
     "387 VPH0000-0005 180x300 1000.00 @3000,0 3000,0>1,0 2000,0>-1,0",
     "387 VPH0000-0005 180x300 1000.00 @2000,0 2000,0>1,0 1000,0>-1,0",
     "387 VPH0000-0005 180x300 1000.00 @1000,0 1000,0>1,0 0,0>-1,0",
     "387 VPH0000-0005 200x250 1000.00 @4300,0 4300,0>-1,0 5300,0>1,0",
     "387 VPH0000-0005 200x250 1000.00 @5300,0 5300,0>-1,0 6300,0>1,0",
     "387 VPH0000-0005 200x250 1000.00 @6300,0 6300,0>-1,0 7300,0>1,0",
     "387 VPH0000-0005 200x250 700.00 @7300,0 7300,0>-1,0 8000,0>1,0"},
    "10.9082",
    "10.9082",
    {"10.91Pa", "10.91Pa"},
    "HIST_HEIGHT1=300\nHIST_HEIGHT2=250\n"};

// RouteV on a turn of U degrees to the left (4000 along +X, then 2500 at U from it), 500 m3/h at the open end of
// section 1 (d 200, v = 4.4210, rho v^2 / 2 = 11.7270 Pa). The round bend at the elbow takes the angle between the
// sections as its "U" (any angle at a plain corner) and, with r = d = 200, reaches r tan(U / 2) along each leg from
// the corner: A on section 1, B on section 2 leaving along it. Section 1 keeps 4000 - reach and section 2 2500 -
// reach, each covered from the bend on by whole divisions of 1000, the rest first on section 1 (the route's start
// lies beyond it) and last on section 2. The bend's zeta: 0.25 (r/d = 1) times the angle factor of U. One path, so
// both totals are 1.34 x (the two lengths in m) + Z.
//  - U 45: reach 200 tan 22.5 = 82.84; 3917.16 (917.16 + 3 x 1000) and 2417.16 (1000, 1000, 417.16); zeta 0.25 x
//    0.63 = 0.1575, Z = 1.8470; friction 1.34 x 6.33431 = 8.48798; total 10.3350 ("10.33Pa").
//  - U 120: reach 200 tan 60 = 346.41; 3653.59 (653.59 + 3 x 1000) and 2153.59 (1000, 1000, 153.59); zeta 0.25 x
//    1.15 = 0.2875, Z = 3.3715; friction 1.34 x 5.80718 = 7.78162; total 11.1531 ("11.15Pa").
//  - U 135: reach 200 tan 67.5 = 482.84; 3517.16 (517.16 + 3 x 1000) and 2017.16 (1000, 1000, 17.16); zeta 0.25 x
//    1.24 = 0.31, Z = 3.6354; friction 1.34 x 5.53431 = 7.41598; total 11.0514 ("11.05Pa").
// Points to 0.1 mm; B's direction (cos U, sin U).
std::array<double, 4> SecondLeg(double degrees) {
  const double a = degrees * std::numbers::pi / 180.0;
  return {4000, 0, 4000 + 2500 * std::cos(a), 2500 * std::sin(a)};
}
const std::string kTurnScript = "pickname 1020 2\nselect 1113 #1\npickname 1020 1\nselect 1113 #1\nselect 1129 #3\n"
                                "focus 1173\nset 1173 500\nfocus 1129\nselect 1131 #1\nset 1112 1000\nclick 1166\n"
                                "pickname 1020 4\ndialog 1039\nselect 1073 #0\nclick IDOK\n";
const Shape kTurn45 = {"RouteV", {{0, 0, 4000, 0}, SecondLeg(45)}, kTurnScript.c_str(), {
     "899 VPS0000-0034 200 - @3917.2,0.0 U45.0 3917.2,0.0>-1.000,0.000 4058.6,58.6>0.707,0.707",
     "387 VPS0000-0001 200 917.16 @3917.2,0.0 3917.2,0.0>1.000,0.000 3000.0,0.0>-1.000,0.000",
     "387 VPS0000-0001 200 1000.00 @3000.0,0.0 3000.0,0.0>1.000,0.000 2000.0,0.0>-1.000,0.000",
     "387 VPS0000-0001 200 1000.00 @2000.0,0.0 2000.0,0.0>1.000,0.000 1000.0,0.0>-1.000,0.000",
     "387 VPS0000-0001 200 1000.00 @1000.0,0.0 1000.0,0.0>1.000,0.000 0.0,0.0>-1.000,0.000",
     "387 VPS0000-0001 200 1000.00 @4058.6,58.6 4058.6,58.6>-0.707,-0.707 4765.7,765.7>0.707,0.707",
     "387 VPS0000-0001 200 1000.00 @4765.7,765.7 4765.7,765.7>-0.707,-0.707 5472.8,1472.8>0.707,0.707",
     "387 VPS0000-0001 200 417.16 @5472.8,1472.8 5472.8,1472.8>-0.707,-0.707 5767.8,1767.8>0.707,0.707",},
    "10.33498153", "10.33498153",
                       {"10.33Pa", "10.33Pa"}, "", 1};
const Shape kTurn120 = {"RouteV", {{0, 0, 4000, 0}, SecondLeg(120)}, kTurnScript.c_str(), {
     "899 VPS0000-0034 200 - @3653.6,0.0 U120.0 3653.6,0.0>-1.000,0.000 3826.8,300.0>-0.500,0.866",
     "387 VPS0000-0001 200 653.59 @3653.6,0.0 3653.6,0.0>1.000,0.000 3000.0,0.0>-1.000,0.000",
     "387 VPS0000-0001 200 1000.00 @3000.0,0.0 3000.0,0.0>1.000,0.000 2000.0,0.0>-1.000,0.000",
     "387 VPS0000-0001 200 1000.00 @2000.0,0.0 2000.0,0.0>1.000,0.000 1000.0,0.0>-1.000,0.000",
     "387 VPS0000-0001 200 1000.00 @1000.0,0.0 1000.0,0.0>1.000,0.000 0.0,0.0>-1.000,0.000",
     "387 VPS0000-0001 200 1000.00 @3826.8,300.0 3826.8,300.0>0.500,-0.866 3326.8,1166.0>-0.500,0.866",
     "387 VPS0000-0001 200 1000.00 @3326.8,1166.0 3326.8,1166.0>0.500,-0.866 2826.8,2032.1>-0.500,0.866",
     "387 VPS0000-0001 200 153.59 @2826.8,2032.1 2826.8,2032.1>0.500,-0.866 2750.0,2165.1>-0.500,0.866",},
    "11.15312077", "11.15312077", {"11.15Pa", "11.15Pa"}, "", 1};
const Shape kTurn135 = {"RouteV", {{0, 0, 4000, 0}, SecondLeg(135)}, kTurnScript.c_str(), {
     "899 VPS0000-0034 200 - @3517.2,0.0 U135.0 3517.2,0.0>-1.000,0.000 3658.6,341.4>-0.707,0.707",
     "387 VPS0000-0001 200 517.16 @3517.2,0.0 3517.2,0.0>1.000,0.000 3000.0,0.0>-1.000,0.000",
     "387 VPS0000-0001 200 1000.00 @3000.0,0.0 3000.0,0.0>1.000,0.000 2000.0,0.0>-1.000,0.000",
     "387 VPS0000-0001 200 1000.00 @2000.0,0.0 2000.0,0.0>1.000,0.000 1000.0,0.0>-1.000,0.000",
     "387 VPS0000-0001 200 1000.00 @1000.0,0.0 1000.0,0.0>1.000,0.000 0.0,0.0>-1.000,0.000",
     "387 VPS0000-0001 200 1000.00 @3658.6,341.4 3658.6,341.4>0.707,-0.707 2951.5,1048.5>-0.707,0.707",
     "387 VPS0000-0001 200 1000.00 @2951.5,1048.5 2951.5,1048.5>0.707,-0.707 2244.4,1755.6>-0.707,0.707",
     "387 VPS0000-0001 200 17.16 @2244.4,1755.6 2244.4,1755.6>0.707,-0.707 2232.2,1767.8>-0.707,0.707",},
    "11.05138153", "11.05138153", {"11.05Pa", "11.05Pa"}, "", 1};

// The T from one start with the branch's own flow typed first (section 3, 300), then the straight run's (section
// 2, 600): every flow typed stays, so the same parts and totals as typed the other way round.
const Shape kTeeBranchFlowFirst = kTeeFromStart;

// What each shape's script does between the pick and OK.
std::string Script(const Shape* shape) {
  if (shape->script[0] != '\0') return shape->script;
  if (shape == &kTeeBranchFlowFirst) {
    return Typed(1, 1) + OwnFlow(3, 300) + OwnFlow(2, 600) + kPositions + "pickname 1020 5\n";
  }
  if (shape == &kBendV) {
    return Typed(2, 1) + OwnFlow(1, 500) + kPositions + "pickname 1020 4\ndialog 1039\nselect 1073 #0\nclick IDOK\n";
  }
  if (shape == &kBendT) {
    return Typed(2, 0) + Typed(1, 0) + "set 1112 1000\nclick 1166\npickname 1020 4\ndialog 1039\nselect 1073 #0\n"
                                       "click IDOK\n";
  }
  if (shape == &kTeeFromStart) return Typed(1, 1) + OwnFlow(2, 600) + OwnFlow(3, 300) + kPositions + "pickname 1020 5\n";
  if (shape == &kTeeTowardEnd) return Typed(2, 1) + OwnFlow(1, 600) + OwnFlow(3, 300) + kPositions + "pickname 1020 6\n";
  if (shape == &kRectangularReducer) {
    // Side B fixed, each section's height chosen on the dimensions page.
    return Typed(2, 0) + OwnFlow(1, 900, 0) + "select 1131 #1\nselect 1107 #1\nselect 1053 300\npickname 1020 2\n" +
           "select 1107 #1\nselect 1053 250\nset 1112 1000\nclick 1166\npickname 1020 4\ndialog 1039\n" +
           "select 1073 #1\nclick IDOK\n";
  }
  // The reducer: section 2's standard diameter typed on the dimensions page.
  return Typed(2, 1) + OwnFlow(1, 900) + "select 1131 #1\npickname 1020 2\nfocus 1126\nset 1126 200\nfocus 1108\n" +
         "set 1112 1000\nclick 1166\npickname 1020 4\ndialog 1039\nselect 1073 #1\nclick IDOK\n";
}

struct Row {
  const char* name;
  const Shape* shape;
  // The route's angle: the first section leaves the origin at this angle from +X (0, 90, 180, 270 along +X, +Y,
  // -X, -Y).
  double degrees;
  bool mirrored;          // the shape mirrored about its first section: the route turns right
  bool survey = false;    // the route moved to survey coordinates: its origin at (500000, 1200000)
};

constexpr double kSurveyX = 500000.0;
constexpr double kSurveyY = 1200000.0;

// A point of the shape placed as the row draws it: mirrored, turned (whole quarter turns exactly), moved.
std::pair<double, double> Place(const Row& row, double x, double y) {
  if (row.mirrored) y = -y;
  const double quarters = row.degrees / 90.0;
  if (quarters == std::floor(quarters)) {
    for (int k = 0; k < static_cast<int>(quarters) % 4; ++k) {
      const double turned = -y;
      y = x;
      x = turned;
    }
  } else {
    const double a = row.degrees * std::numbers::pi / 180.0;
    const double turnedX = x * std::cos(a) - y * std::sin(a);
    y = x * std::sin(a) + y * std::cos(a);
    x = turnedX;
  }
  if (row.survey) x += kSurveyX, y += kSurveyY;
  return {x, y};
}

std::string Drawing(const Row& row) {
  std::ostringstream out;
  out << std::setprecision(17) << "0\nSECTION\n2\nENTITIES\n";
  int handle = 0x40;
  for (const auto& line : row.shape->lines) {
    const auto [x1, y1] = Place(row, line[0], line[1]);
    const auto [x2, y2] = Place(row, line[2], line[3]);
    out << "0\nLINE\n5\n" << std::hex << std::uppercase << handle++ << std::dec << "\n8\n0\n10\n" << x1 << "\n20\n"
        << y1 << "\n30\n0\n11\n" << x2 << "\n21\n" << y2 << "\n31\n0\n";
  }
  out << "0\nENDSEC\n0\nEOF\n";
  return out.str();
}

// The read-back's arguments for the row.
std::vector<std::string> ReadBackArguments(const std::string& drawing, const Row& row) {
  const auto number = [](double value) {
    std::ostringstream out;
    out << std::setprecision(17) << value;
    return out.str();
  };
  return {drawing, number(row.degrees), row.mirrored ? "1" : "0", number(row.survey ? kSurveyX : 0.0),
          number(row.survey ? kSurveyY : 0.0), std::to_string(row.shape->digits)};
}

std::string Picks(const Row& row) {
  std::ostringstream out;
  out << "pick handles";
  for (std::size_t k = 0; k < row.shape->lines.size(); ++k) out << " " << std::hex << std::uppercase << 0x40 + k;
  return out.str() + "\npick none\ndialog 1050\n";
}

// The table module's report of one total.
std::string Total(const std::string& report, const std::string& key) {
  const std::size_t at = report.find(key + "=");
  if (at == std::string::npos) return "(missing " + key + ")";
  const std::size_t from = at + key.size() + 1;
  return report.substr(from, report.find(';', from) - from);
}

class RouteFittings : public ::testing::TestWithParam<Row> {};

TEST_P(RouteFittings, EachPartLiesOnItsSectionsAndTheTotalsAreAsWorkedByHand) {
  const Row& row = GetParam();
  const Shape& shape = *row.shape;
  qor::test::TempDir temp;
  const std::string samples = qor::test::SourceDir() + "/samples/";
  const std::string drawing = temp.Write("route.dxf", Drawing(row));
  std::string script = Picks(row) + Script(&shape) + "dialog PPDlg\nclick IDOK\ndialog 1050\n";
  if (std::string(shape.pathTotal).empty()) {
    script += "click IDOK\n";
  } else {
    // Both totals labelled, the calculation table looked at, OK.
    script += "click 1169\ndialog 105\ncheck 1174\ncheck 1175\nclick IDOK\ndialog 1050\nclick 1168\nmessagebox OK\n"
              "click IDOK\n";
  }
  const std::string profile = temp / "profile";
  std::filesystem::copy(samples + "profile", profile, std::filesystem::copy_options::recursive);
  std::ofstream(profile + "/DAT/QOR.INI", std::ios::app) << shape.settings;
  const std::string written = temp / "written.dxf";
  const qor::test::ProgramRun run = qor::test::RunProgram(
      qor::test::BinDir() + "/cadhost",
      {"--profile", profile, "--script", temp.Write("script.txt", script), "-o", written, drawing, "QOR_ROUTEV.crx",
       shape.command},
      temp);
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  ASSERT_NE(run.out.find("result: 1 "), std::string::npos) << run.out;
  if (!std::string(shape.pathTotal).empty()) {
    EXPECT_EQ(Total(run.out, "COLUMN_PL_ALL_1"), shape.pathTotal) << run.out;
    EXPECT_EQ(Total(run.out, "COLUMN_PL_ALL_2"), shape.routeTotal) << run.out;
  }

  const qor::test::EzdxfRun read =
      qor::test::RunEzdxf(kReadBack, ReadBackArguments(written, row));
  if (!read.available) GTEST_SKIP() << "ezdxf is not installed";
  ASSERT_EQ(read.exitCode, 0) << read.output;
  std::vector<std::string> parts, labels;
  std::istringstream lines(read.output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("LABEL ", 0) == 0) {
      labels.push_back(line.substr(6));
    } else {
      parts.push_back(line);
    }
  }
  EXPECT_EQ(parts, shape.parts) << read.output;
  EXPECT_EQ(labels, shape.labels) << read.output;
}

const Row kRows[] = {
    {"BendAlongPlusXTurningLeft", &kBendV, 0, false},   {"BendAlongPlusYTurningLeft", &kBendV, 90, false},
    {"BendAlongMinusXTurningLeft", &kBendV, 180, false},  {"BendAlongMinusYTurningLeft", &kBendV, 270, false},
    {"BendAlongPlusXTurningRight", &kBendV, 0, true},   {"BendAlongPlusYTurningRight", &kBendV, 90, true},
    {"BendAlongMinusXTurningRight", &kBendV, 180, true},  {"BendAlongMinusYTurningRight", &kBendV, 270, true},
    {"PipeBendAlongPlusXTurningLeft", &kBendT, 0, false}, {"PipeBendAlongPlusYTurningLeft", &kBendT, 90, false},
    {"PipeBendAlongMinusXTurningRight", &kBendT, 180, true}, {"PipeBendAlongMinusYTurningRight", &kBendT, 270, true},
    {"TeeFromStartAlongPlusXBranchLeft", &kTeeFromStart, 0, false},
    {"TeeFromStartAlongPlusYBranchLeft", &kTeeFromStart, 90, false},
    {"TeeFromStartAlongMinusXBranchLeft", &kTeeFromStart, 180, false},
    {"TeeFromStartAlongMinusYBranchLeft", &kTeeFromStart, 270, false},
    {"TeeFromStartAlongPlusXBranchRight", &kTeeFromStart, 0, true},
    {"TeeFromStartAlongPlusYBranchRight", &kTeeFromStart, 90, true},
    {"TeeFromStartAlongMinusXBranchRight", &kTeeFromStart, 180, true},
    {"TeeFromStartAlongMinusYBranchRight", &kTeeFromStart, 270, true},
    {"TeeTowardEndAlongPlusXBranchLeft", &kTeeTowardEnd, 0, false},
    {"TeeTowardEndAlongPlusYBranchRight", &kTeeTowardEnd, 90, true},
    {"TeeTowardEndAlongMinusXBranchLeft", &kTeeTowardEnd, 180, false},
    {"TeeTowardEndAlongMinusYBranchRight", &kTeeTowardEnd, 270, true},
    {"ReducerAlongPlusX", &kReducer, 0, false},  {"ReducerAlongPlusY", &kReducer, 90, false},
    {"ReducerAlongMinusX", &kReducer, 180, false}, {"ReducerAlongMinusY", &kReducer, 270, false},
    {"RectangularReducerAlongPlusX", &kRectangularReducer, 0, false},
    {"RectangularReducerAlongPlusY", &kRectangularReducer, 90, false},
    {"RectangularReducerAlongMinusX", &kRectangularReducer, 180, false},
    {"RectangularReducerAlongMinusY", &kRectangularReducer, 270, false},
    // Turns of any angle, each way, on routes at angles that are no multiple of 90 degrees, in survey coordinates.
    {"Turn45At30TurningLeft", &kTurn45, 30, false, true},     {"Turn45At30TurningRight", &kTurn45, 30, true, true},
    {"Turn120At30TurningLeft", &kTurn120, 30, false, true},   {"Turn120At30TurningRight", &kTurn120, 30, true, true},
    {"Turn135At30TurningLeft", &kTurn135, 30, false, true},   {"Turn135At30TurningRight", &kTurn135, 30, true, true},
    {"Turn135At237TurningLeft", &kTurn135, 237, false, true}, {"Turn135At237TurningRight", &kTurn135, 237, true, true},
    {"Turn120At150TurningLeft", &kTurn120, 150, false},       {"Turn45At150TurningRight", &kTurn45, 150, true},
    // A T's flows typed in either order, along a quarter turn and at 30 degrees.
    {"TeeFromStartAt30BranchLeft", &kTeeFromStart, 30, false, true},
    {"TeeFromStartAt30BranchRight", &kTeeFromStart, 30, true, true},
    {"TeeBranchFlowFirstAlongPlusXBranchLeft", &kTeeBranchFlowFirst, 0, false},
    {"TeeBranchFlowFirstAlongMinusYBranchRight", &kTeeBranchFlowFirst, 270, true},
    {"TeeBranchFlowFirstAt30BranchLeft", &kTeeBranchFlowFirst, 30, false, true},
    {"TeeBranchFlowFirstAt30BranchRight", &kTeeBranchFlowFirst, 30, true, true},
};

INSTANTIATE_TEST_SUITE_P(Directions, RouteFittings, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// The route editor on what RouteT wrote on an L turning right (its bend mirrored) along each direction: every piece
// picked and OK. The bend is written back where and as RouteT placed it (mirrored still: "A" on the first leg, "B"
// on the second), the pipes whole as they were read.
TEST(RouteFittingsEdited, AMirroredBendIsWrittenBackAsItWasRead) {
  for (int quarter = 0; quarter < 4; ++quarter) {
    SCOPED_TRACE(quarter);
    qor::test::TempDir temp;
    const std::string samples = qor::test::SourceDir() + "/samples/";
    const Row row{"", &kBendT, 90.0 * quarter, true};
    const auto run = [&](const char* command, const std::string& script, const std::string& drawing,
                         const std::string& written) {
      const std::string profile = temp / (std::string(command) + "-profile");
      std::filesystem::copy(samples + "profile", profile, std::filesystem::copy_options::recursive);
      return qor::test::RunProgram(qor::test::BinDir() + "/cadhost",
                                   {"--profile", profile, "--script", temp.Write(std::string(command) + ".txt", script),
                                    "-o", written, drawing, "QOR_ROUTEV.crx", command},
                                   temp);
    };
    const std::string designed = temp / "designed.dxf";
    const qor::test::ProgramRun design = run(
        "RouteT", Picks(row) + Typed(2, 0) + Typed(1, 0) + "click 1166\npickname 1020 4\ndialog 1039\nselect 1073 #0\n" +
                      "click IDOK\ndialog PPDlg\nclick IDOK\ndialog 1050\nclick IDOK\n",
        temp.Write("route.dxf", Drawing(row)), designed);
    ASSERT_EQ(design.exitCode, 0) << design.err << design.out;
    const std::string edited = temp / "edited.dxf";
    const qor::test::ProgramRun edit =
        run("EditRouteT", "pick window -100000 -100000 100000 100000\npick none\ndialog 1041\nselect 1032 #0\nclick IDOK\n",
            designed, edited);
    ASSERT_EQ(edit.exitCode, 0) << edit.err << edit.out;
    ASSERT_NE(edit.out.find("ended 1041 1"), std::string::npos) << edit.out;

    const qor::test::EzdxfRun read = qor::test::RunEzdxf(kReadBack, ReadBackArguments(edited, row));
    if (!read.available) GTEST_SKIP() << "ezdxf is not installed";
    ASSERT_EQ(read.exitCode, 0) << read.output;
    std::vector<std::string> parts;
    std::istringstream lines(read.output);
    for (std::string line; std::getline(lines, line);) parts.push_back(line);
    EXPECT_EQ(parts, (std::vector<std::string>{
                         "387 TPT0000-0001 25 2910.000 @2910,0 2910,0>1,0 0,0>-1,0",
                         "387 TPT0000-0001 25 3910.000 @3000,90 3000,90>0,-1 3000,4000>0,1",
                         "899 TPT0000-0013 25 - @2910,0 2910,0>-1,0 3000,90>0,1"}))
        << read.output;
  }
}

// A written route as EditRouteV's route dialog reads it: its axes as polylines (the LINE axes of the route written
// become LWPOLYLINEs with the same item data and stamp).
constexpr char kAxesToPolylines[] = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
msp = doc.modelspace()
for e in list(msp.query('LINE')):
    if e.has_xdata('QOR_DATA'):
        p = msp.add_lwpolyline([(e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y)],
                               dxfattribs={'layer': e.dxf.layer})
        for app in ('QOR_DATA', 'VM_LT_ALTITUDEPARS'):
            if e.has_xdata(app):
                p.set_xdata(app, e.get_xdata(app))
        msp.delete_entity(e)
doc.saveas(sys.argv[2])
)PY";

// EditRouteV's route dialog on a route RouteV wrote (its axes made polylines), at a turned angle:
//  - OK unchanged: every part comes back where and as it was read (the rows' figures), and the sections take the
//    reach and the losses of the read fittings as they open, so the table's totals and the labels are those of the
//    route written;
//  - OK after a flow change that keeps the size (section 1's own flow 500 -> 550: d = 1000 sqrt(4 x 550 / 3600 /
//    (pi x 5)) = 197.3, the standard 200): the parts come back as read;
//  - OK after a flow change that changes the size (500 -> 900: d 280): the parts of both sections (the flow is
//    carried on to section 2) go, and the message names them; the axes are written with the new size.
struct EditRow {
  const char* name;
  Row row;
};

class RouteFittingsEditedInTheDialog : public ::testing::TestWithParam<EditRow> {};

TEST_P(RouteFittingsEditedInTheDialog, ReadPartsComeBackUnlessTheirSectionChangedSize) {
  const Row& row = GetParam().row;
  const Shape& shape = *row.shape;
  qor::test::TempDir temp;
  const std::string samples = qor::test::SourceDir() + "/samples/";
  const std::string profile = temp / "profile";
  std::filesystem::copy(samples + "profile", profile, std::filesystem::copy_options::recursive);
  const auto cadhost = [&](const char* command, const std::string& script, const std::string& drawing,
                           const std::string& written) {
    return qor::test::RunProgram(qor::test::BinDir() + "/cadhost",
                                 {"--profile", profile, "--script", temp.Write("script.txt", script), "-o", written,
                                  drawing, "QOR_ROUTEV.crx", command},
                                 temp);
  };
  const std::string labels = "click 1169\ndialog 105\ncheck 1174\ncheck 1175\nclick IDOK\ndialog 1050\n";
  const std::string designed = temp / "designed.dxf";
  const qor::test::ProgramRun design =
      cadhost("RouteV", Picks(row) + Script(&shape) + "dialog PPDlg\nclick IDOK\ndialog 1050\n" + labels + "click IDOK\n",
              temp.Write("route.dxf", Drawing(row)), designed);
  ASSERT_EQ(design.exitCode, 0) << design.err << design.out;
  const std::string polylines = temp / "polylines.dxf";
  const qor::test::EzdxfRun made = qor::test::RunEzdxf(kAxesToPolylines, {designed, polylines});
  if (!made.available) GTEST_SKIP() << "ezdxf is not installed";
  ASSERT_EQ(made.exitCode, 0) << made.output;

  const auto readBack = [&](const std::string& drawing) {
    const qor::test::EzdxfRun read = qor::test::RunEzdxf(kReadBack, ReadBackArguments(drawing, row));
    EXPECT_EQ(read.exitCode, 0) << read.output;
    std::vector<std::string> parts, texts;
    std::istringstream lines(read.output);
    for (std::string line; std::getline(lines, line);) {
      (line.rfind("LABEL ", 0) == 0 ? texts : parts).push_back(line.rfind("LABEL ", 0) == 0 ? line.substr(6) : line);
    }
    std::sort(parts.begin(), parts.end());
    return std::pair(parts, texts);
  };
  std::vector<std::string> expected = shape.parts;
  std::sort(expected.begin(), expected.end());
  const std::string pick = "pick window -2000000 -2000000 2000000 2000000\npick none\ndialog 1050\n";

  {
    SCOPED_TRACE("OK unchanged");
    const std::string edited = temp / "edited.dxf";
    const qor::test::ProgramRun edit =
        cadhost("EditRouteV", pick + labels + "click 1168\nmessagebox OK\nclick IDOK\n", polylines, edited);
    ASSERT_EQ(edit.exitCode, 0) << edit.err << edit.out;
    EXPECT_NE(edit.out.find("ended 1050 1"), std::string::npos) << edit.out;
    EXPECT_EQ(Total(edit.out, "COLUMN_PL_ALL_1"), shape.pathTotal) << edit.out;
    EXPECT_EQ(Total(edit.out, "COLUMN_PL_ALL_2"), shape.routeTotal) << edit.out;
    const auto [parts, texts] = readBack(edited);
    EXPECT_EQ(parts, expected);
    EXPECT_EQ(texts, shape.labels);
  }
  {
    SCOPED_TRACE("OK after a flow that keeps the size");
    const std::string edited = temp / "kept.dxf";
    const qor::test::ProgramRun edit = cadhost(
        "EditRouteV", pick + "pickname 1020 1\nfocus 1173\nset 1173 550\nfocus 1129\nclick IDOK\n", polylines, edited);
    ASSERT_EQ(edit.exitCode, 0) << edit.err << edit.out;
    EXPECT_NE(edit.out.find("_QSEGMENT 550 _QBY 3 _OWNQ 550"), std::string::npos) << edit.out;
    EXPECT_EQ(edit.out.find("must be placed again"), std::string::npos) << edit.out;
    EXPECT_EQ(readBack(edited).first, expected);
  }
  {
    SCOPED_TRACE("OK after a flow that changes the size");
    const std::string edited = temp / "resized.dxf";
    const qor::test::ProgramRun edit = cadhost(
        "EditRouteV",
        pick + "pickname 1020 1\nfocus 1173\nset 1173 900\nfocus 1129\nclick IDOK\n"
               "messagebox OK \"The fittings of sections 1, 2 must be placed again\"\n",
        polylines, edited);
    ASSERT_EQ(edit.exitCode, 0) << edit.err << edit.out;
    EXPECT_NE(edit.out.find("_QSEGMENT 900 _QBY 3 _OWNQ 900"), std::string::npos) << edit.out;
    EXPECT_NE(edit.out.find("_QSEGMENT 900 _QBY -2"), std::string::npos) << edit.out;
    EXPECT_NE(edit.out.find("_DIAM 280"), std::string::npos) << edit.out;
    EXPECT_EQ(readBack(edited).first, std::vector<std::string>{});
  }
}

const EditRow kEditRows[] = {
    {"BendAt30TurningLeft", {"", &kBendV, 30, false, true}},
    {"BendAt30TurningRight", {"", &kBendV, 30, true, true}},
    {"Turn135At237TurningLeft", {"", &kTurn135, 237, false, true}},
    {"Turn45At150TurningRight", {"", &kTurn45, 150, true}},
};

INSTANTIATE_TEST_SUITE_P(WrittenRoutes, RouteFittingsEditedInTheDialog, ::testing::ValuesIn(kEditRows),
                         [](const ::testing::TestParamInfo<EditRow>& info) { return std::string(info.param.name); });

// An own flow below zero is refused as one of zero is: the message, the flow not taken (OK waits for a flow), and
// a flow typed then taken: the axes are written with it, sized for it (500 m3/h: d 200).
TEST(RouteFlowInput, AnOwnFlowBelowZeroIsRefused) {
  qor::test::TempDir temp;
  const std::string samples = qor::test::SourceDir() + "/samples/";
  const Row row{"", &kBendV, 0, false};
  const std::string script = Picks(row) + Typed(2, 1) + Typed(1, 1) +
                             "select 1129 #3\nfocus 1173\nset 1173 -300\nfocus 1129\n"
                             "messagebox OK \"The air flow must be greater than zero.\"\nclick IDOK\n"
                             "focus 1173\nset 1173 500\nfocus 1129\nclick IDOK\n";
  const std::string profile = temp / "profile";
  std::filesystem::copy(samples + "profile", profile, std::filesystem::copy_options::recursive);
  const qor::test::ProgramRun run = qor::test::RunProgram(
      qor::test::BinDir() + "/cadhost",
      {"--profile", profile, "--script", temp.Write("script.txt", script), "-o", temp / "written.dxf",
       temp.Write("route.dxf", Drawing(row)), "QOR_ROUTEV.crx", "RouteV"},
      temp);
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("result: 1 "), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("_QSEGMENT -300"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("_QSEGMENT 500 _QBY 3 _OWNQ 500"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("_DIAM 200"), std::string::npos) << run.out;
}

}  // namespace
