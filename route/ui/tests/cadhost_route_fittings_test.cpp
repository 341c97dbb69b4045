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
#include <cstdio>
#include <iomanip>
#include <numbers>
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

// The saved drawing read back in the shape's own frame (argv: drawing, the route's angle in degrees, 1 when
// mirrored, the origin's x and y, the digits of points): each block reference as "type item size L @x,y" followed
// by " x,y>dx,dy" for each connection (points in mm; directions as whole numbers when points have no digits, else
// to 3 digits), each text ending in "Pa" as "LABEL text" and each size text ("%%c200", "300") as "SIZE text @x,y"
// (its alignment point).
constexpr char kReadBack[] = R"PY(
import sys, math, re, ezdxf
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
    elif e.dxftype() == 'TEXT' and re.fullmatch(r'(%%c)?[0-9]+', e.dxf.text):
        p = e.dxf.align_point if e.dxf.hasattr('align_point') else e.dxf.insert
        print('SIZE', e.dxf.text, '@' + text(back(p.x, p.y, True), digits))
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
  // The mirror box of the last part dialog checked.
  bool mirrorBox = false;
};

// A section picked in the preview becomes a round duct (a pipe on a heating route); an inlet takes its own flow.
std::string Typed(int section, int entry) {
  return "pickname 1020 " + std::to_string(section) + "\nselect 1113 #" + std::to_string(entry) + "\n";
}
std::string OwnFlow(int section, int flow, int entry = 1) {
  return Typed(section, entry) + "select 1129 #3\nfocus 1173\nset 1173 " + std::to_string(flow) + "\nfocus 1129\n";
}
// A section picked in the preview becomes a pipe of DN 25 on a heating route (the size typed into the size box: the
// route's parts take the sizes of their sections).
std::string Pipe(int section) { return Typed(section, 0) + "type 1156 25\nkey 1156 ENTER\n"; }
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

// The fitting kinds at open ends, branches of 45 degrees, crosses, offsets and a tee reached from its branch, on
// rectangular routes: each section sized by a height chosen from the profile's list (its side B fixed), the width
// worked out from its flow at 5 m/s and rounded up to the profile's standard widths (100, 125, 140, 150, 160, 180,
// 200, 250, 300, 315, ...):
//   Q m3/h | b   | a: Q / 3600 / (5 b) | a x b   | v m/s  | d_h    | Re     | lambda x (1.1 - 0.1 b/a) | R Pa/m | rho v^2/2
//   1700   | 300 | 314.8 -> 315        | 315x300 | 4.9971 | 307.32 | 101589 | 0.020207 x 1.00476       | 0.99   | 14.98236
//   900    | 300 | 166.7 -> 180        | 180x300 | 4.6296 | 225    | 68908  | 0.021986 x 0.93333       | 1.17   | 12.8601
//   600    | 300 | 111.1 -> 125        | 125x300 | 4.4444 | 176.47 | 51884  | 0.023479 x 0.86          | 1.36   | 11.8519
//   600    | 250 | 133.3 -> 140        | 140x250 | 4.7619 | 179.49 | 56540  | 0.023157 x 0.92143       | 1.62   | 13.6054
//   300    | 300 | 55.6 -> 100         | 100x300 | 2.7778 | 150    | 27563  | 0.026359 x 0.8           | 0.65   | 4.6296
//   200    | 250 | 44.4 -> 100         | 100x250 | 2.2222 | 142.86 | 21001  | 0.027806 x 0.85          | 0.49   | 2.9630
// (v = Q / 3600 / (a b), d_h = 2 a b / (a + b), R = lambda' / d_h x rho v^2 / 2.) A rectangular branch fitting's
// zeta is 2.1 on a route toward one end and 1.7 on one from one start, its Z on the section it stands on; an end
// cap or an offset has no coefficient of its own.
std::string Height(int section, int height) {
  return "pickname 1020 " + std::to_string(section) + "\nselect 1107 #1\nselect 1053 " + std::to_string(height) +
         "\n";
}
const char kRectangularHeights[] = "HIST_HEIGHT1=300\nHIST_HEIGHT2=250\n";
// The item picker at an open end or a joint of a rectangular route: 0 straight duct, 1 reducer, 2 offset, (3 the
// line), 4 end cap, 5 and 6 dampers, ...
std::string Pick(int position, int entry) {
  return "pickname 1020 " + std::to_string(position) + "\ndialog 1039\nselect 1073 #" + std::to_string(entry) +
         "\nclick IDOK\n";
}

// End caps at both open ends of one section (0,0)-(4000,0) of 900 m3/h (180x300): a cap (30 deep) stands beyond
// the route's end with its one connection A on the end, leaving into the route. It takes nothing of the section:
// 4000 in four whole pieces from the first cap's end on; the second cap's position is where they end. Friction
// 1.17 x 4 = 4.68 Pa, no local loss: both totals 4.68 Pa.
const std::string kEndCapsScript = OwnFlow(1, 900, 0) + "select 1131 #1\n" + Height(1, 300) +
                                   "set 1112 1000\nclick 1166\n" + Pick(2, 4) + "dialog PPDlg\nclick IDOK\ndialog 1050\n" +
                                   Pick(3, 4);
const Shape kEndCaps = {"RouteV", {{0, 0, 4000, 0}}, kEndCapsScript.c_str(), {
     "33155 VPH0000-0009 180x300 - @0,0 0,0>1,0",
     "33155 VPH0000-0009 180x300 - @4000,0 4000,0>-1,0",
     "387 VPH0000-0005 180x300 1000.00 @0,0 0,0>-1,0 1000,0>1,0",
     "387 VPH0000-0005 180x300 1000.00 @1000,0 1000,0>-1,0 2000,0>1,0",
     "387 VPH0000-0005 180x300 1000.00 @2000,0 2000,0>-1,0 3000,0>1,0",
     "387 VPH0000-0005 180x300 1000.00 @3000,0 3000,0>-1,0 4000,0>1,0"},
    "4.68", "4.68", {"4.68Pa", "4.68Pa"}, kRectangularHeights};

// The branch piece VPH0000-0030 (type 5507, offered where a branch leaves at 45 degrees) on a T from one start:
// the trunk (0,0)-(4000,0) of 900 (180x300), the run (4000,0)-(8000,0) of 600 (125x300), the branch leaving at 45
// degrees to the left for 2500 with 300 (100x300). The piece is 400 long; its branch connection leaves the run's
// side (90 off the axis) at its middle and reaches 90 + 150 + 50 = 290 beyond it at 45 degrees: (200 + 205.06, 90 +
// 205.06) from A. That line cuts the axis 295.06 before it, at 110 from A: this point stands on the node, so A is at
// 3890, B at 4290 and the branch connection at (4295.06, 295.06), 295.061 x sqrt 2 = 417.2792 along the branch.
// The trunk keeps 3890 (890 first, then 1000 three times back to the start), the run 3710 (1000 three times, 710),
// the branch 2082.7208 (1000, 1000, 82.72). Z = 1.7 x 12.8601 = 21.8621 Pa on the trunk. Friction 1.17 x 3.89 +
// 1.36 x 3.71 = 9.5969 on the longest path (trunk and run, 8 m against 6.5 m), 0.65 x 2.0827208 = 1.3537685 more
// on the route: 31.459 and 32.8127685 Pa.
std::array<double, 4> Leg45() {
  const double c = 2500 * std::cos(std::numbers::pi / 4);
  return {4000, 0, 4000 + c, c};
}
const std::string kBranchPieceScript = Typed(1, 0) + OwnFlow(2, 600, 0) + OwnFlow(3, 300, 0) + "select 1131 #1\n" +
                                       Height(1, 300) + Height(2, 300) + Height(3, 300) +
                                       "set 1112 1000\nclick 1166\npickname 1020 5\n";
const Shape kBranchPiece45 = {"RouteV", {{0, 0, 4000, 0}, {4000, 0, 8000, 0}, Leg45()}, kBranchPieceScript.c_str(), {
     "5507 VPH0000-0030 180x300 - @3890.0,0.0 3890.0,0.0>-1.000,0.000 4290.0,0.0>1.000,0.000 4295.1,295.1>0.707,0.707",
     "387 VPH0000-0005 180x300 890.00 @3890.0,0.0 3890.0,0.0>1.000,0.000 3000.0,0.0>-1.000,0.000",
     "387 VPH0000-0005 180x300 1000.00 @3000.0,0.0 3000.0,0.0>1.000,0.000 2000.0,0.0>-1.000,0.000",
     "387 VPH0000-0005 180x300 1000.00 @2000.0,0.0 2000.0,0.0>1.000,0.000 1000.0,0.0>-1.000,0.000",
     "387 VPH0000-0005 180x300 1000.00 @1000.0,0.0 1000.0,0.0>1.000,0.000 0.0,0.0>-1.000,0.000",
     "387 VPH0000-0005 125x300 1000.00 @4290.0,0.0 4290.0,0.0>-1.000,0.000 5290.0,0.0>1.000,0.000",
     "387 VPH0000-0005 125x300 1000.00 @5290.0,0.0 5290.0,0.0>-1.000,0.000 6290.0,0.0>1.000,0.000",
     "387 VPH0000-0005 125x300 1000.00 @6290.0,0.0 6290.0,0.0>-1.000,0.000 7290.0,0.0>1.000,0.000",
     "387 VPH0000-0005 125x300 710.00 @7290.0,0.0 7290.0,0.0>-1.000,0.000 8000.0,0.0>1.000,0.000",
     "387 VPH0000-0005 100x300 1000.00 @4295.1,295.1 4295.1,295.1>-0.707,-0.707 5002.2,1002.2>0.707,0.707",
     "387 VPH0000-0005 100x300 1000.00 @5002.2,1002.2 5002.2,1002.2>-0.707,-0.707 5709.3,1709.3>0.707,0.707",
     "387 VPH0000-0005 100x300 82.72 @5709.3,1709.3 5709.3,1709.3>-0.707,-0.707 5767.8,1767.8>0.707,0.707"},
    "31.459", "32.81276851", {"31.46Pa", "32.81Pa"}, kRectangularHeights, 1};

// The cross piece VPH0000-0032 (type 3459, 600 long, its two branches square to the run at its middle, "C" to the
// part's left, "c" to its right) where a trunk (0,0)-(4000,0) of 1700 (315x300) meets the run (4000,0)-(8000,0) of
// 600 (140x250), a branch (4000,0)-(4000,3000) of 900 (180x300) to the left and one (4000,0)-(4000,-2500) of 200
// (100x250) to the right. The cross turns from A to its first side connection as the route turns to its first
// branch (the left one), which is the wider: mirrored about its run, its "C" takes the right branch (100x250,
// reaching 157.5 + 150 + 50 = 357.5 beyond the run's side: 515 off the axis) and its "c" the left one (180x300:
// 157.5 + 150 + 90 = 397.5, 555 off the axis). A at 3700, B at 4300, its branches at (4000,-515) and (4000,555).
// The trunk keeps 3700 (700, 1000, 1000, 1000), the run 3700 (1000 three times, 700), the left branch 2445 (1000,
// 1000, 445), the right one 1985 (1000, 985). Z = 1.7 x 14.98236 = 25.4700 Pa on the trunk. Friction on the
// longest path (trunk and run) 0.99 x 3.7 + 1.62 x 3.7 = 9.657: 35.127 Pa; the route adds 1.17 x 2.445 + 0.49 x
// 1.985 = 3.8333: 38.9603 Pa.
const std::string kCrossScript = Typed(1, 0) + OwnFlow(2, 600, 0) + OwnFlow(3, 900, 0) + OwnFlow(4, 200, 0) +
                                 "select 1131 #1\n" + Height(1, 300) + Height(2, 250) + Height(3, 300) +
                                 Height(4, 250) + "set 1112 1000\nclick 1166\npickname 1020 6\n";
const Shape kCross = {"RouteV", {{0, 0, 4000, 0}, {4000, 0, 8000, 0}, {4000, 0, 4000, 3000}, {4000, 0, 4000, -2500}},
    kCrossScript.c_str(), {
     "3459 VPH0000-0032 315x300 - @3700,0 3700,0>-1,0 4300,0>1,0 4000,-515>0,-1 4000,555>0,1",
     "387 VPH0000-0005 315x300 700.00 @3700,0 3700,0>1,0 3000,0>-1,0",
     "387 VPH0000-0005 315x300 1000.00 @3000,0 3000,0>1,0 2000,0>-1,0",
     "387 VPH0000-0005 315x300 1000.00 @2000,0 2000,0>1,0 1000,0>-1,0",
     "387 VPH0000-0005 315x300 1000.00 @1000,0 1000,0>1,0 0,0>-1,0",
     "387 VPH0000-0005 140x250 1000.00 @4300,0 4300,0>-1,0 5300,0>1,0",
     "387 VPH0000-0005 140x250 1000.00 @5300,0 5300,0>-1,0 6300,0>1,0",
     "387 VPH0000-0005 140x250 1000.00 @6300,0 6300,0>-1,0 7300,0>1,0",
     "387 VPH0000-0005 140x250 700.00 @7300,0 7300,0>-1,0 8000,0>1,0",
     "387 VPH0000-0005 100x250 1000.00 @4000,-515 4000,-515>0,1 4000,-1515>0,-1",
     "387 VPH0000-0005 100x250 985.00 @4000,-1515 4000,-1515>0,1 4000,-2500>0,-1",
     "387 VPH0000-0005 180x300 1000.00 @4000,555 4000,555>0,-1 4000,1555>0,1",
     "387 VPH0000-0005 180x300 1000.00 @4000,1555 4000,1555>0,-1 4000,2555>0,1",
     "387 VPH0000-0005 180x300 445.00 @4000,2555 4000,2555>0,-1 4000,3000>0,1"},
    "35.127", "38.9603", {"35.13Pa", "38.96Pa"}, kRectangularHeights};

// The offset VPH0000-0012 (600 long, shifting by E = 200 to the part's left) at the joint of (0,0)-(4000,0) and
// (4000,0)-(8000,0), both 900 (180x300): A at the joint, B at (4600,200); the route beyond runs shifted: section
// 2 keeps 4000 - 600 = 3400 from B (1000 three times, 400). Friction 1.17 x (4 + 3.4) = 8.658 Pa.
const std::string kOffsetScript = Typed(2, 0) + OwnFlow(1, 900, 0) + "select 1131 #1\n" + Height(1, 300) +
                                  Height(2, 300) + "set 1112 1000\nclick 1166\n" + Pick(4, 2);
const Shape kOffsetAtJoint = {"RouteV", {{0, 0, 4000, 0}, {4000, 0, 8000, 0}}, kOffsetScript.c_str(), {
     "16771 VPH0000-0012 180x300 - @4000,0 4000,0>-1,0 4600,200>1,0",
     "387 VPH0000-0005 180x300 1000.00 @4000,0 4000,0>1,0 3000,0>-1,0",
     "387 VPH0000-0005 180x300 1000.00 @3000,0 3000,0>1,0 2000,0>-1,0",
     "387 VPH0000-0005 180x300 1000.00 @2000,0 2000,0>1,0 1000,0>-1,0",
     "387 VPH0000-0005 180x300 1000.00 @1000,0 1000,0>1,0 0,0>-1,0",
     "387 VPH0000-0005 180x300 1000.00 @4600,200 4600,200>-1,0 5600,200>1,0",
     "387 VPH0000-0005 180x300 1000.00 @5600,200 5600,200>-1,0 6600,200>1,0",
     "387 VPH0000-0005 180x300 1000.00 @6600,200 6600,200>-1,0 7600,200>1,0",
     "387 VPH0000-0005 180x300 400.00 @7600,200 7600,200>-1,0 8000,200>1,0"},
    "8.658", "8.658", {"8.66Pa", "8.66Pa"}, kRectangularHeights};

// The offset at the open end of one section (0,0)-(4000,0) of 900 (180x300): A on the end leaving out of the route,
// B 600 back and shifted by 200 to the right of the route (the catalogue's offset to its left, turned round to face
// out of the end), or with the part dialog's mirror box to its left; the section keeps 3400 from B (400, then 1000
// three times), shifted with it. Friction 1.17 x 3.4 = 3.978 Pa.
const std::string kOffsetAtEndScript = OwnFlow(1, 900, 0) + "select 1131 #1\n" + Height(1, 300) +
                                       "set 1112 1000\nclick 1166\n" + Pick(3, 2);
std::vector<std::string> OffsetAtEndParts(int shift) {
  const std::string y = std::to_string(shift);
  return {"16771 VPH0000-0012 180x300 - @4000,0 4000,0>1,0 3400," + y + ">-1,0",
          "387 VPH0000-0005 180x300 400.00 @3400," + y + " 3400," + y + ">1,0 3000," + y + ">-1,0",
          "387 VPH0000-0005 180x300 1000.00 @3000," + y + " 3000," + y + ">1,0 2000," + y + ">-1,0",
          "387 VPH0000-0005 180x300 1000.00 @2000," + y + " 2000," + y + ">1,0 1000," + y + ">-1,0",
          "387 VPH0000-0005 180x300 1000.00 @1000," + y + " 1000," + y + ">1,0 0," + y + ">-1,0"};
}
const Shape kOffsetAtEnd = {"RouteV", {{0, 0, 4000, 0}}, kOffsetAtEndScript.c_str(), OffsetAtEndParts(-200),
    "3.978", "3.978", {"3.98Pa", "3.98Pa"}, kRectangularHeights};
const Shape kOffsetAtEndMirrored = {"RouteV", {{0, 0, 4000, 0}}, kOffsetAtEndScript.c_str(), OffsetAtEndParts(200),
    "3.978", "3.978", {"3.98Pa", "3.98Pa"}, kRectangularHeights, 0, true};

// The T drawn from one start (as kTeeFromStart) whose flow sense the user switches to "toward one end": every
// section turns round, so the run (600, 125x300) and the branch (300, 100x300) flow in at their far ends and the
// trunk (900, 180x300) carries both to the route's end at the origin. The rectangular tee VPH0000-0008 (600 long,
// its branch 90 + 150 + 50 = 290 beyond the run's side: 380 off the axis) is placed where the trunk starts (its
// branch takes the incoming branch): A towards the trunk at 3700, B at 4300, its branch at (4000,380). The trunk
// keeps 3700 from A (1000 three times, then 700 at the end), the run 3700 from B (700 first), the branch 2620 from
// the tee (620 first). Toward one end the tee's zeta is 2.1: Z = 2.1 x 12.8601 = 27.0062 Pa. Friction 1.17 x 3.7
// + 1.36 x 3.7 = 9.361 on the longest path (run and trunk), 0.65 x 2.62 = 1.703 more on the route: 36.3672 and
// 38.0702 Pa.
const std::string kTeeSwitchedScript = "select 1054 #0\n" + Typed(1, 0) + OwnFlow(2, 600, 0) + OwnFlow(3, 300, 0) +
                                       "select 1131 #1\n" + Height(1, 300) + Height(2, 300) + Height(3, 300) +
                                       "set 1112 1000\nclick 1166\npickname 1020 6\n";
const Shape kTeeFromBranchSwitched = {"RouteV", {{0, 0, 4000, 0}, {4000, 0, 8000, 0}, {4000, 0, 4000, 3000}},
    kTeeSwitchedScript.c_str(), {
     "1411 VPH0000-0008 180x300 - @3700,0 3700,0>-1,0 4300,0>1,0 4000,380>0,1",
     "387 VPH0000-0005 180x300 1000.00 @3700,0 3700,0>1,0 2700,0>-1,0",
     "387 VPH0000-0005 180x300 1000.00 @2700,0 2700,0>1,0 1700,0>-1,0",
     "387 VPH0000-0005 180x300 1000.00 @1700,0 1700,0>1,0 700,0>-1,0",
     "387 VPH0000-0005 180x300 700.00 @700,0 700,0>1,0 0,0>-1,0",
     "387 VPH0000-0005 125x300 700.00 @4300,0 4300,0>-1,0 5000,0>1,0",
     "387 VPH0000-0005 125x300 1000.00 @5000,0 5000,0>-1,0 6000,0>1,0",
     "387 VPH0000-0005 125x300 1000.00 @6000,0 6000,0>-1,0 7000,0>1,0",
     "387 VPH0000-0005 125x300 1000.00 @7000,0 7000,0>-1,0 8000,0>1,0",
     "387 VPH0000-0005 100x300 620.00 @4000,380 4000,380>0,-1 4000,1000>0,1",
     "387 VPH0000-0005 100x300 1000.00 @4000,1000 4000,1000>0,-1 4000,2000>0,1",
     "387 VPH0000-0005 100x300 1000.00 @4000,2000 4000,2000>0,-1 4000,3000>0,1"},
    "36.3672", "38.0702", {"36.37Pa", "38.07Pa"}, kRectangularHeights};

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
    return Pipe(2) + Pipe(1) + "set 1112 1000\nclick 1166\npickname 1020 4\ndialog 1039\nselect 1073 #0\n"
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

std::string Picks(const Row& row) { return qor::test::PickedRouteLines(row.shape->lines.size()); }

// The table module's report of one total.
std::string Total(const std::string& report, const std::string& key) { return qor::test::TableTotal(report, key); }

// A part's line of kReadBack with its "L" to two decimals (the editor writes three).
std::string WithLengthToTwoDecimals(const std::string& line) {
  std::istringstream words(line);
  std::string type, item, size, length, rest;
  words >> type >> item >> size >> length;
  std::getline(words, rest);
  if (length != "-") {
    char two[32];
    std::snprintf(two, sizeof two, "%.2f", std::stod(length));
    length = two;
  }
  return type + " " + item + " " + size + " " + length + rest;
}

class RouteFittings : public ::testing::TestWithParam<Row> {};

TEST_P(RouteFittings, EachPartLiesOnItsSectionsAndTheTotalsAreAsWorkedByHand) {
  const Row& row = GetParam();
  const Shape& shape = *row.shape;
  qor::test::TempDir temp;
  const std::string samples = qor::test::SourceDir() + "/samples/";
  const std::string drawing = temp.Write("route.dxf", Drawing(row));
  std::string script = Picks(row) + Script(&shape) + "dialog PPDlg\n" + (shape.mirrorBox ? "check 1200\n" : "") +
                       "click IDOK\ndialog 1050\n";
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
    } else if (line.rfind("SIZE ", 0) != 0) {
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

// The fitting kinds of the rectangular catalogue at routes turned by angles that are no multiple of 90 degrees.
// The branch piece, the cross and the tee each way; the end caps, the offsets and the reducer on straight routes,
// whose mirror image is the route itself (an offset shifts to the side its part dialog says, whichever way the
// route runs).
const Row kKindRows[] = {
    {"EndCapsAt30", &kEndCaps, 30, false, true},
    {"EndCapsAt237", &kEndCaps, 237, false, true},
    {"EndCapsAt150", &kEndCaps, 150, false},
    {"BranchPiece45At30BranchLeft", &kBranchPiece45, 30, false, true},
    {"BranchPiece45At30BranchRight", &kBranchPiece45, 30, true, true},
    {"BranchPiece45At237BranchLeft", &kBranchPiece45, 237, false, true},
    {"BranchPiece45At150BranchRight", &kBranchPiece45, 150, true},
    {"CrossAt30WiderBranchLeft", &kCross, 30, false, true},
    {"CrossAt30WiderBranchRight", &kCross, 30, true, true},
    {"CrossAt237WiderBranchLeft", &kCross, 237, false, true},
    {"CrossAt150WiderBranchRight", &kCross, 150, true},
    {"OffsetAtJointAt30", &kOffsetAtJoint, 30, false, true},
    {"OffsetAtJointAt237", &kOffsetAtJoint, 237, false, true},
    {"OffsetAtEndAt30", &kOffsetAtEnd, 30, false, true},
    {"OffsetAtEndMirroredAt237", &kOffsetAtEndMirrored, 237, false, true},
    {"RectangularReducerAt30", &kRectangularReducer, 30, false, true},
    {"RectangularReducerAt237", &kRectangularReducer, 237, false, true},
    {"RectangularReducerAt150", &kRectangularReducer, 150, false},
    {"TeeFromBranchSwitchedAt30BranchLeft", &kTeeFromBranchSwitched, 30, false, true},
    {"TeeFromBranchSwitchedAt30BranchRight", &kTeeFromBranchSwitched, 30, true, true},
    {"TeeFromBranchSwitchedAt237BranchLeft", &kTeeFromBranchSwitched, 237, false, true},
    {"TeeFromBranchSwitchedAt150BranchRight", &kTeeFromBranchSwitched, 150, true},
};

INSTANTIATE_TEST_SUITE_P(FittingKinds, RouteFittings, ::testing::ValuesIn(kKindRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// The route editor on what RouteT wrote on the L (pipes of DN 25, the bend of radius 90: 2910 and 3910 beside it)
// along each direction and at angles that are no multiple of 90 degrees, mostly turning right (the bend mirrored):
//  - every piece picked and OK: the route is written as RouteT wrote it, the bend where and as RouteT placed it
//    (mirrored still: "A" on the first leg, "B" on the second) and the pipes whole;
//  - the first pipe given DN 32 (a size the profile's list offers): its bend takes DN 32 and the radius of that size,
//    32 x ZLEVEL_RADIUS 1.0 = 32, so its ends lie 32 from the corner: A at (2968,0), B at (3000,32); each pipe
//    reaches the bend's end again, 58 longer: 2968 and 3968 (the second keeps DN 25).
struct EditorRow {
  const char* name;
  Row row;
};

class RouteFittingsEditedInTheEditor : public ::testing::TestWithParam<EditorRow> {};

TEST_P(RouteFittingsEditedInTheEditor, TheBendAndThePipesStayJoined) {
  const Row& row = GetParam().row;
  qor::test::TempDir temp;
  const std::string samples = qor::test::SourceDir() + "/samples/";
  const auto run = [&](const char* command, const std::string& script, const std::string& drawing,
                       const std::string& written) {
    const std::string profile = temp / (std::filesystem::path(written).stem().string() + "-profile");
    std::filesystem::copy(samples + "profile", profile, std::filesystem::copy_options::recursive);
    std::ofstream(profile + "/DAT/QOR.INI", std::ios::app) << "HIST_DIAMT1=32\nHIST_DIAMT2=25\n";
    return qor::test::RunProgram(qor::test::BinDir() + "/cadhost",
                                 {"--profile", profile, "--script", temp.Write(std::string(command) + ".txt", script),
                                  "-o", written, drawing, "QOR_ROUTEV.crx", command},
                                 temp);
  };
  const std::string designed = temp / "designed.dxf";
  const qor::test::ProgramRun design = run(
      "RouteT", Picks(row) + Pipe(2) + Pipe(1) + "click 1166\npickname 1020 4\ndialog 1039\nselect 1073 #0\n" +
                    "click IDOK\ndialog PPDlg\nclick IDOK\ndialog 1050\nclick IDOK\n",
      temp.Write("route.dxf", Drawing(row)), designed);
  ASSERT_EQ(design.exitCode, 0) << design.err << design.out;
  const struct {
    const char* name;
    const char* steps;
    std::vector<std::string> parts;
  } cases[] = {
      {"OK", "", {"899 TPT0000-0013 25 - @2910,0 2910,0>-1,0 3000,90>0,1",
                  "387 TPT0000-0001 25 2910.00 @2910,0 2910,0>1,0 0,0>-1,0",
                  "387 TPT0000-0001 25 3910.00 @3000,90 3000,90>0,-1 3000,4000>0,1"}},
      {"DN 32", "set 1043 32\nfocus 1051\n", {"899 TPT0000-0013 32 - @2968,0 2968,0>-1,0 3000,32>0,1",
                                              "387 TPT0000-0001 32 2968.00 @2968,0 2968,0>1,0 0,0>-1,0",
                                              "387 TPT0000-0001 25 3968.00 @3000,32 3000,32>0,-1 3000,4000>0,1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string edited = temp / (std::string(c.steps).empty() ? "edited.dxf" : "resized.dxf");
    const qor::test::ProgramRun edit =
        run("EditRouteT", std::string("pick window -2000000 -2000000 2000000 2000000\npick none\ndialog 1041\n") +
                              "select 1032 #0\n" + c.steps + "click IDOK\n",
            designed, edited);
    ASSERT_EQ(edit.exitCode, 0) << edit.err << edit.out;
    ASSERT_NE(edit.out.find("ended 1041 1"), std::string::npos) << edit.out;

    const qor::test::EzdxfRun read = qor::test::RunEzdxf(kReadBack, ReadBackArguments(edited, row));
    if (!read.available) GTEST_SKIP() << "ezdxf is not installed";
    ASSERT_EQ(read.exitCode, 0) << read.output;
    std::vector<std::string> parts;
    std::istringstream lines(read.output);
    for (std::string line; std::getline(lines, line);) parts.push_back(line);
    EXPECT_EQ(parts, c.parts) << read.output;
  }
}

const EditorRow kEditorRows[] = {
    {"AlongPlusXTurningRight", {"", &kBendT, 0, true}},     {"AlongPlusYTurningRight", {"", &kBendT, 90, true}},
    {"AlongMinusXTurningRight", {"", &kBendT, 180, true}},  {"AlongMinusYTurningRight", {"", &kBendT, 270, true}},
    {"At30TurningRight", {"", &kBendT, 30, true, true}},    {"At237TurningLeft", {"", &kBendT, 237, false, true}},
    {"At150TurningRight", {"", &kBendT, 150, true}},
};

INSTANTIATE_TEST_SUITE_P(Turns, RouteFittingsEditedInTheEditor, ::testing::ValuesIn(kEditorRows),
                         [](const ::testing::TestParamInfo<EditorRow>& info) { return std::string(info.param.name); });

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
//  - OK after a flow change that changes the size (500 -> 900: d 280, the flow carried on to section 2): the bend
//    and the ducts are placed again with the new size, as RouteV places them for that flow, and nothing is lost.
// The route is written with its size texts (DRAW_DIM, at its open ends), written anew with the parts. With DRAW_DIM
// switched off, OK writes the route without them.
struct EditRow {
  const char* name;
  Row row;
};

class RouteFittingsEditedInTheDialog : public ::testing::TestWithParam<EditRow> {};

TEST_P(RouteFittingsEditedInTheDialog, ReadPartsComeBackWithTheSizesOfTheirSections) {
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
      cadhost("RouteV",
              Picks(row) + Script(&shape) + "dialog PPDlg\nclick IDOK\ndialog 1050\n" + labels + "check 1046\nclick IDOK\n",
              temp.Write("route.dxf", Drawing(row)), designed);
  ASSERT_EQ(design.exitCode, 0) << design.err << design.out;
  const std::string polylines = temp / "polylines.dxf";
  const qor::test::EzdxfRun made = qor::test::RunEzdxf(kAxesToPolylines, {designed, polylines});
  if (!made.available) GTEST_SKIP() << "ezdxf is not installed";
  ASSERT_EQ(made.exitCode, 0) << made.output;

  const auto readBack = [&](const std::string& drawing) {
    const qor::test::EzdxfRun read = qor::test::RunEzdxf(kReadBack, ReadBackArguments(drawing, row));
    EXPECT_EQ(read.exitCode, 0) << read.output;
    struct Read {
      std::vector<std::string> parts, labels, sizes;
    } read_;
    std::istringstream lines(read.output);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("LABEL ", 0) == 0) {
        read_.labels.push_back(line.substr(6));
      } else if (line.rfind("SIZE ", 0) == 0) {
        read_.sizes.push_back(line.substr(5));
      } else {
        read_.parts.push_back(line);
      }
    }
    std::sort(read_.parts.begin(), read_.parts.end());
    std::sort(read_.sizes.begin(), read_.sizes.end());
    return read_;
  };
  std::vector<std::string> expected = shape.parts;
  std::sort(expected.begin(), expected.end());
  // The size texts as RouteV wrote them: the diameter at each open end.
  const std::vector<std::string> sizes = readBack(designed).sizes;
  EXPECT_EQ(sizes.size(), 2u);
  for (const std::string& size : sizes) EXPECT_EQ(size.rfind("%%c200 @", 0), 0u) << size;
  const std::string pick = "pick window -2000000 -2000000 2000000 2000000\npick none\ndialog 1050\ncheck 1046\n";

  {
    SCOPED_TRACE("OK unchanged");
    const std::string edited = temp / "edited.dxf";
    const qor::test::ProgramRun edit =
        cadhost("EditRouteV", pick + labels + "click 1168\nmessagebox OK\nclick IDOK\n", polylines, edited);
    ASSERT_EQ(edit.exitCode, 0) << edit.err << edit.out;
    EXPECT_NE(edit.out.find("ended 1050 1"), std::string::npos) << edit.out;
    EXPECT_EQ(Total(edit.out, "COLUMN_PL_ALL_1"), shape.pathTotal) << edit.out;
    EXPECT_EQ(Total(edit.out, "COLUMN_PL_ALL_2"), shape.routeTotal) << edit.out;
    const auto read = readBack(edited);
    EXPECT_EQ(read.parts, expected);
    EXPECT_EQ(read.labels, shape.labels);
    EXPECT_EQ(read.sizes, sizes);
  }
  {
    SCOPED_TRACE("OK unchanged without size texts");
    const std::string edited = temp / "plain.dxf";
    const qor::test::ProgramRun edit = cadhost("EditRouteV", pick + "check 1046 off\nclick IDOK\n", polylines, edited);
    ASSERT_EQ(edit.exitCode, 0) << edit.err << edit.out;
    const auto read = readBack(edited);
    EXPECT_EQ(read.parts, expected);
    EXPECT_EQ(read.sizes, std::vector<std::string>{});
  }
  {
    SCOPED_TRACE("OK after a flow that keeps the size");
    const std::string edited = temp / "kept.dxf";
    const qor::test::ProgramRun edit = cadhost(
        "EditRouteV", pick + "pickname 1020 1\nfocus 1173\nset 1173 550\nfocus 1129\nclick IDOK\n", polylines, edited);
    ASSERT_EQ(edit.exitCode, 0) << edit.err << edit.out;
    EXPECT_NE(edit.out.find("_QSEGMENT 550 _QBY 3 _OWNQ 550"), std::string::npos) << edit.out;
    EXPECT_EQ(edit.out.find("must be placed again"), std::string::npos) << edit.out;
    const auto read = readBack(edited);
    EXPECT_EQ(read.parts, expected);
    EXPECT_EQ(read.sizes, sizes);
  }
  {
    SCOPED_TRACE("OK after a flow that changes the size");
    // RouteV on the same lines with section 1's own flow at 900 (d = 1000 sqrt(4 x 900 / 3600 / (pi x 5)) = 252.3,
    // the standard 280), the bend given the radius of its size (280, as a round bend whose size changes takes
    // ZLEVEL_RADIUS 1 x its diameter): the edit to that flow writes the route as RouteV writes it, every part of
    // d 280, the bend on the node with its radius of 280.
    std::string script = Script(&shape);
    const std::string flow = "set 1173 500";
    ASSERT_NE(script.find(flow), std::string::npos);
    script.replace(script.find(flow), flow.size(), "set 1173 900");
    const std::string designed900 = temp / "designed900.dxf";
    const qor::test::ProgramRun design900 =
        cadhost("RouteV",
                Picks(row) + script + "dialog PPDlg\nset 1001 280\nclick IDOK\ndialog 1050\n" + labels +
                    "check 1046\nclick IDOK\n",
                temp.Write("route900.dxf", Drawing(row)), designed900);
    ASSERT_EQ(design900.exitCode, 0) << design900.err << design900.out;
    const std::string edited = temp / "resized.dxf";
    const qor::test::ProgramRun edit = cadhost(
        "EditRouteV", pick + "pickname 1020 1\nfocus 1173\nset 1173 900\nfocus 1129\nclick IDOK\n", polylines, edited);
    ASSERT_EQ(edit.exitCode, 0) << edit.err << edit.out;
    EXPECT_NE(edit.out.find("_QSEGMENT 900 _QBY 3 _OWNQ 900"), std::string::npos) << edit.out;
    EXPECT_NE(edit.out.find("_QSEGMENT 900 _QBY -2"), std::string::npos) << edit.out;
    EXPECT_NE(edit.out.find("_DIAM 280"), std::string::npos) << edit.out;
    EXPECT_EQ(edit.out.find("must be placed again"), std::string::npos) << edit.out;
    const auto read = readBack(edited);
    const auto routeV = readBack(designed900);
    EXPECT_EQ(read.parts, routeV.parts);
    EXPECT_EQ(std::count_if(read.parts.begin(), read.parts.end(),
                            [](const std::string& part) { return part.rfind("899 ", 0) == 0; }),
              1)
        << "the bend, as before";
    for (const std::string& part : read.parts) EXPECT_NE(part.find(" 280 "), std::string::npos) << part;
    EXPECT_EQ(read.sizes, routeV.sizes);
    EXPECT_EQ(read.labels, routeV.labels);
  }
}

// A written route stays editable: EditRouteV edits a route whose axes are polylines in the route dialog, and one
// whose axes are lines (as every route the dialog writes) in the route editor. At a turned angle, each edit
// confirmed unchanged:
//  - RouteV, then EditRouteV twice: the route editor both times;
//  - the axes made polylines, then EditRouteV twice: the route dialog, then (its axes written as lines) the route
//    editor.
// After each edit every part is where and as RouteV placed it (the rows' figures; the editor writes "L" with three
// decimals, read here with two).
TEST_P(RouteFittingsEditedInTheDialog, AWrittenRouteStaysEditable) {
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
  const std::string designed = temp / "designed.dxf";
  const qor::test::ProgramRun design = cadhost(
      "RouteV", Picks(row) + Script(&shape) + "dialog PPDlg\nclick IDOK\ndialog 1050\nclick IDOK\n",
      temp.Write("route.dxf", Drawing(row)), designed);
  ASSERT_EQ(design.exitCode, 0) << design.err << design.out;
  const std::string polylines = temp / "polylines.dxf";
  const qor::test::EzdxfRun made = qor::test::RunEzdxf(kAxesToPolylines, {designed, polylines});
  if (!made.available) GTEST_SKIP() << "ezdxf is not installed";
  ASSERT_EQ(made.exitCode, 0) << made.output;

  std::vector<std::string> expected = shape.parts;
  std::sort(expected.begin(), expected.end());
  const auto parts = [&](const std::string& drawing) {
    const qor::test::EzdxfRun read = qor::test::RunEzdxf(kReadBack, ReadBackArguments(drawing, row));
    EXPECT_EQ(read.exitCode, 0) << read.output;
    std::vector<std::string> found;
    std::istringstream lines(read.output);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("LABEL ", 0) == 0 || line.rfind("SIZE ", 0) == 0) continue;
      found.push_back(WithLengthToTwoDecimals(line));
    }
    std::sort(found.begin(), found.end());
    return found;
  };
  const std::string pick = "pick window -2000000 -2000000 2000000 2000000\npick none\n";
  const std::string editor = pick + "dialog 1041\nselect 1032 #0\nclick IDOK\n";
  const std::string dialog = pick + "dialog 1050\nclick IDOK\n";
  const struct {
    const char* name;
    const std::string& drawing;
    const std::string& first;  // the steps of the first edit
    const char* firstDialog;
  } paths[] = {{"lines", designed, editor, "ended 1041 1"}, {"polylines", polylines, dialog, "ended 1050 1"}};
  for (const auto& path : paths) {
    SCOPED_TRACE(path.name);
    const std::string once = temp / (std::string(path.name) + "-once.dxf");
    const qor::test::ProgramRun first = cadhost("EditRouteV", path.first, path.drawing, once);
    ASSERT_EQ(first.exitCode, 0) << first.err << first.out;
    EXPECT_NE(first.out.find(path.firstDialog), std::string::npos) << first.out;
    EXPECT_EQ(parts(once), expected);
    const std::string twice = temp / (std::string(path.name) + "-twice.dxf");
    const qor::test::ProgramRun second = cadhost("EditRouteV", editor, once, twice);
    ASSERT_EQ(second.exitCode, 0) << second.err << second.out;
    EXPECT_NE(second.out.find("ended 1041 1"), std::string::npos) << second.out;
    EXPECT_EQ(parts(twice), expected);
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
                             "messagebox OK \"The air flow must be greater than zero.\"\ncontrols\n"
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
  EXPECT_NE(run.out.find("  control 1 BUTTON OK disabled\n"), std::string::npos) << "no flow at the open end yet\n"
                                                                                << run.out;
  EXPECT_EQ(run.out.find("_QSEGMENT -300"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("_QSEGMENT 500 _QBY 3 _OWNQ 500"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("_DIAM 200"), std::string::npos) << run.out;
}

// A route is written with the sizes its sections have: OK writes nothing while one has none, and says which; once
// each has its size the route is written with it. On the L at 30 degrees in survey coordinates:
//  - RouteV, rectangular ducts of 500 m3/h, a straight duct put at the open end before any size was chosen (the
//    catalogue's 500x300 then): OK names sections 1 and 2, then section 2 alone; each section given the height 300
//    (500 / 3600 / (5 x 0.3) = 92.6: the width 100), OK writes both axes with 100x300 and the duct put before
//    comes again with the size its section took (100x300, as long as its section: 3000): no part of 500x300, no
//    empty size;
//  - RouteT, pipes, a bend put at the elbow (DN 25 from section 1): OK names section 2 while it has no size; given
//    DN 25, the bend and both pipes are written with d 25 (2910 and 3910 beside the bend of radius 90), and the two
//    axes with their size;
//  - RouteV designing dimensions only (its argument 1), rectangular ducts: both sides are chosen for each section
//    (300 wide, 250 high); with a bend at the elbow (radius 400 on the axis: 3000 - 400 and 4000 - 400 left), the
//    bend, the ducts and the axes of both sections are 300x250.
struct SizeCase {
  const char* name;
  const char* command;
  std::string script;
  std::vector<std::string> shown;    // lines the report must show
  std::vector<std::string> missing;  // texts it must not
  const char* argument = nullptr;    // the command's argument
};

class RouteSizeInput : public ::testing::TestWithParam<SizeCase> {};

TEST_P(RouteSizeInput, OkWritesARouteOnlyWithTheSizesOfItsSections) {
  const SizeCase& c = GetParam();
  qor::test::TempDir temp;
  const std::string samples = qor::test::SourceDir() + "/samples/";
  const Row row{"", &kBendV, 30, false, true};
  const std::string profile = temp / "profile";
  std::filesystem::copy(samples + "profile", profile, std::filesystem::copy_options::recursive);
  std::ofstream(profile + "/DAT/QOR.INI", std::ios::app) << kRectangularHeights;
  std::ofstream(profile + "/DAT/QOR.INI", std::ios::app) << "HIST_WIDTH1=300\n";
  std::vector<std::string> arguments = {"--profile", profile, "--script", temp.Write("script.txt", Picks(row) + c.script),
                                        "-o", temp / "written.dxf", temp.Write("route.dxf", Drawing(row)),
                                        "QOR_ROUTEV.crx", c.command};
  if (c.argument != nullptr) arguments.push_back(c.argument);
  const qor::test::ProgramRun run = qor::test::RunProgram(qor::test::BinDir() + "/cadhost", arguments, temp);
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("result: 1 "), std::string::npos) << run.out;
  for (const std::string& line : c.shown) EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
  for (const std::string& text : c.missing) EXPECT_EQ(run.out.find(text), std::string::npos) << text << "\n" << run.out;
}

const std::string kWithout = "click IDOK\nmessagebox OK \"Sections without a size: ";
// No size written empty, in a part's item data or an axis's (a route without air leaves its air values empty).
const std::vector<std::string> kNoEmptySize = {" d \"\"", " A \"\"", " B \"\"", "_DIAM \"\"", "_WIDTH \"\"",
                                                "_HEIGHT \"\"", "Dimenze \"\""};
const SizeCase kSizeCases[] = {
    {"RectangularDucts", "RouteV",
     Typed(2, 0) + OwnFlow(1, 500, 0) + "select 1131 #1\nclick 1166\n" + Pick(3, 0) +
         "dialog PPDlg\nclick IDOK\ndialog 1050\n" + kWithout + "1, 2.\"\n" + Height(1, 300) + kWithout + "2.\"\n" +
         Height(2, 300) + "click IDOK\n",
     {"messagebox Route \"Sections without a size: 1, 2. Give each its size before OK: the route is written with its "
      "sizes.\" [OK] warning",
      "_QSEGMENT 500 _QBY 3 _OWNQ 500 _TYPEMATCH VPH* _ROUGHNESS 0.15 _TYPEPIPE 2 _AORB 1 _SET_VWIDTH 0 _HEIGHT 300 "
      "_WIDTH 100",
      "_QSEGMENT 500 _QBY -2 _TYPEMATCH VPH* _ROUGHNESS 0.15 _TYPEPIPE 2 _AORB 1 _SET_VWIDTH 0 _HEIGHT 300 _WIDTH 100",
      "VPH0000-0005 _TYPE 387 A 100 B 300 L 3000.000000", "drawing: 3 added, 2 removed, 0 changed"},
     {"\"\"", "A 500"}},
    {"Pipes", "RouteT",
     Typed(2, 0) + Pipe(1) + "click 1166\npickname 1020 4\ndialog 1039\nselect 1073 #0\nclick IDOK\ndialog PPDlg\n" +
         "click IDOK\ndialog 1050\n" + kWithout + "2.\"\n" + Pipe(2) + "click IDOK\n",
     {"_TYPE 899 d 25", "_TYPE 387 d 25 L 2910.00", "_TYPE 387 d 25 L 3910.00", "_DIAM 25 Dimenze 25",
      "drawing: 5 added, 0 removed, 0 changed"},
     kNoEmptySize},
    {"RectangularDimensionsOnly", "RouteV",
     Typed(2, 0) + Typed(1, 0) + "select 1110 300\nselect 1053 250\nclick 1166\npickname 1020 4\ndialog 1039\n" +
         "select 1073 #0\nclick IDOK\ndialog PPDlg\nclick IDOK\ndialog 1050\n" + kWithout + "2.\"\n" +
         "pickname 1020 2\nselect 1110 300\nselect 1053 250\nclick IDOK\n",
     {"_TYPE 899 A 300 B 250", "_TYPE 387 A 300 B 250 L 2600.00", "_TYPE 387 A 300 B 250 L 3600.00",
      "_HEIGHT 250 _WIDTH 300 Dimenze 300x250", "drawing: 5 added, 0 removed, 0 changed"},
     kNoEmptySize,
     "1"},
};

INSTANTIATE_TEST_SUITE_P(Routes, RouteSizeInput, ::testing::ValuesIn(kSizeCases),
                         [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

// A scratch folder with a copy of the sample profile, and the host program run in it on a drawing.
class SampleProfileRuns {
 public:
  SampleProfileRuns() {
    std::filesystem::copy(qor::test::SourceDir() + "/samples/profile", profile,
                          std::filesystem::copy_options::recursive);
  }
  qor::test::ProgramRun operator()(const char* command, const std::string& script, const std::string& drawing,
                                   const std::string& written) const {
    return qor::test::RunProgram(qor::test::BinDir() + "/cadhost",
                                 {"--profile", profile, "--script", temp.Write("script.txt", script), "-o", written,
                                  drawing, "QOR_ROUTEV.crx", command},
                                 temp);
  }

  qor::test::TempDir temp;
  const std::string profile = temp / "profile";
};

// The route editor changing the size of every piece several times in one session: each change starts from the route
// as the one before left it, so that a sequence ends as one change of its last size does. RouteV writes the route
// (round ducts, a bend or a tee on the node, divided by 1000); EditRouteV picks every piece and types each size of
// the sequence in turn, then OK. The parts read back are those one change of the last size gives, and for the bends
// as worked by hand: a bend of U degrees made for d 250 has r = d = 250 and reaches r tan(U / 2) along each leg
// from the corner (4000, 0) of the turns (the L's corner is (3000, 0)):
//  - U 45: 250 tan 22.5 = 103.55: A at (3896.4, 0), B at 4000 + 103.55 (cos 45, sin 45) = (4073.2, 73.2);
//  - U 90: 250: A at (2750, 0), B at (3000, 250);
//  - U 135: 250 tan 67.5 = 603.55: A at (3396.4, 0), B at 4000 + 603.55 (cos 135, sin 135) = (3573.2, 426.8).
struct SizeSequenceRow {
  const char* name;
  Row row;
  const char* bend;  // the bend made for d 250 as read back (see kReadBack); empty for the tee
};

class RouteEditorSizeSequences : public ::testing::TestWithParam<SizeSequenceRow> {};

TEST_P(RouteEditorSizeSequences, EveryChangeStartsFromTheRouteThePreviousOneLeft) {
  const Row& row = GetParam().row;
  const SampleProfileRuns cadhost;
  const qor::test::TempDir& temp = cadhost.temp;
  const std::string designed = temp / "designed.dxf";
  const qor::test::ProgramRun design =
      cadhost("RouteV", Picks(row) + Script(row.shape) + "dialog PPDlg\nclick IDOK\ndialog 1050\nclick IDOK\n",
              temp.Write("route.dxf", Drawing(row)), designed);
  ASSERT_EQ(design.exitCode, 0) << design.err << design.out;
  const auto edited = [&](const std::vector<const char*>& sizes) {
    std::string script = "pick window -2000000 -2000000 2000000 2000000\npick none\ndialog 1041\nclick 1037\n"
                         "select 1032 #0\n";
    std::string name = "edited";
    for (const char* size : sizes) {
      script += std::string("set 1043 ") + size + "\nfocus 1051\n";
      name += std::string("-") + size;
    }
    const std::string written = temp / (name + ".dxf");
    const qor::test::ProgramRun edit = cadhost("EditRouteV", script + "click IDOK\n", designed, written);
    EXPECT_EQ(edit.exitCode, 0) << edit.err << edit.out;
    EXPECT_NE(edit.out.find("ended 1041 1"), std::string::npos) << edit.out;
    EXPECT_EQ(edit.out.find("messagebox"), std::string::npos) << edit.out;
    const qor::test::EzdxfRun read = qor::test::RunEzdxf(kReadBack, ReadBackArguments(written, row));
    EXPECT_EQ(read.exitCode, 0) << read.output;
    // "L" to two decimals: the editor works a length out along the way the route took and writes it with three.
    std::vector<std::string> parts;
    std::istringstream lines(read.output);
    for (std::string line; std::getline(lines, line);) {
      parts.push_back(WithLengthToTwoDecimals(line));
    }
    std::sort(parts.begin(), parts.end());
    return std::make_pair(read.available, parts);
  };
  const auto [available, once] = edited({"250"});
  if (!available) GTEST_SKIP() << "ezdxf is not installed";
  if (GetParam().bend[0] != '\0') {
    EXPECT_NE(std::find(once.begin(), once.end(), std::string(GetParam().bend)), once.end())
        << ::testing::PrintToString(once);
  }
  const std::vector<std::vector<const char*>> sequences = {
      {"315", "250"}, {"125", "160", "250"},  // growing
      {"400", "315", "250"},                  // shrinking
      {"160", "250"}, {"315", "160", "250"},  // both
  };
  for (const auto& sequence : sequences) {
    SCOPED_TRACE(::testing::PrintToString(sequence));
    EXPECT_EQ(edited(sequence).second, once);
  }
  // And back: 250, then 160 (a smaller size only lengthens the pieces), as 160 alone.
  SCOPED_TRACE("250, 160");
  EXPECT_EQ(edited({"250", "160"}).second, edited({"160"}).second);
}

const SizeSequenceRow kSizeSequenceRows[] = {
    {"Bend45At30", {"", &kTurn45, 30, false, true},
     "899 VPS0000-0034 250 - @3896.4,0.0 U45.0 3896.4,0.0>-1.000,0.000 4073.2,73.2>0.707,0.707"},
    {"Bend90TurningRight", {"", &kBendV, 0, true}, "899 VPS0000-0034 250 - @2750,0 2750,0>-1,0 3000,250>0,1"},
    {"Bend135At237", {"", &kTurn135, 237, false, true},
     "899 VPS0000-0034 250 - @3396.4,0.0 U135.0 3396.4,0.0>-1.000,0.000 3573.2,426.8>-0.707,0.707"},
    {"TeeAt150", {"", &kTeeFromStart, 150, false}, ""},
};

INSTANTIATE_TEST_SUITE_P(Shapes, RouteEditorSizeSequences, ::testing::ValuesIn(kSizeSequenceRows),
                         [](const ::testing::TestParamInfo<SizeSequenceRow>& info) {
                           return std::string(info.param.name);
                         });

// Everything the route writes into an axis's item data comes back unchanged through an edit that changes nothing:
// RouteV writes the L (section 1's own flow 500 m3/h typed, section 2 carrying it) with the values typed, the axes
// are made polylines and EditRouteV's route dialog confirms them at once. Each axis's item data is then as written,
// pair for pair. The values typed:
//  - a round diameter of 250 on section 1 where the flow gives 200 (1000 sqrt(4 x 500 / 3600 / (pi x 5)) = 188.1):
//    written "_SET_VDIAM 1", "_DIAM 250" (v = 500 / 3600 / (pi / 4 x 0.25^2) = 2.8294 m/s), and so it stays;
//  - rectangular with side B given (heights 300 and 250 chosen) and section 1's width typed as 400 (the flow gives
//    500 / 3600 / (5 x 0.3) = 0.0926 m, 100): "_AORB 1", "_SET_VWIDTH 1", "_WIDTH 400";
//  - rectangular with side A given (widths 300 chosen) and section 1's height typed as 250 (the flow gives 500 /
//    3600 / (5 x 0.3) = 0.0926 m, 100): "_AORB 0", "_SET_VHEIGHT 1", "_HEIGHT 250".
struct WrittenValuesRow {
  const char* name;
  std::string script;         // after the pick, up to OK
  std::vector<std::string> written;  // what section 1's item data holds
};

class RouteWrittenValues : public ::testing::TestWithParam<WrittenValuesRow> {};

// Each axis's item data as one line ("pairs..."), sorted.
constexpr char kAxisData[] = R"PY(
import sys, ezdxf
lines = []
for e in ezdxf.readfile(sys.argv[1]).modelspace():
    if e.dxftype() in ('LINE', 'LWPOLYLINE') and e.has_xdata('QOR_DATA'):
        lines.append(' '.join(v for c, v in e.get_xdata('QOR_DATA')))
print('\n'.join(sorted(lines)))
)PY";

TEST_P(RouteWrittenValues, AnUnchangedEditWritesBackWhatTheRouteWrote) {
  const WrittenValuesRow& c = GetParam();
  const Row row{"", &kBendV, 30, false, true};
  const SampleProfileRuns cadhost;
  const qor::test::TempDir& temp = cadhost.temp;
  std::ofstream(cadhost.profile + "/DAT/QOR.INI", std::ios::app) << kRectangularHeights << "HIST_WIDTH1=300\n";
  const std::string designed = temp / "designed.dxf";
  const qor::test::ProgramRun design =
      cadhost("RouteV", Picks(row) + c.script + "click IDOK\n", temp.Write("route.dxf", Drawing(row)), designed);
  ASSERT_EQ(design.exitCode, 0) << design.err << design.out;
  ASSERT_NE(design.out.find("result: 1 "), std::string::npos) << design.out;
  for (const std::string& pair : c.written) EXPECT_NE(design.out.find(pair), std::string::npos) << pair << design.out;
  const std::string polylines = temp / "polylines.dxf";
  const qor::test::EzdxfRun made = qor::test::RunEzdxf(kAxesToPolylines, {designed, polylines});
  if (!made.available) GTEST_SKIP() << "ezdxf is not installed";
  ASSERT_EQ(made.exitCode, 0) << made.output;

  const std::string edited = temp / "edited.dxf";
  const qor::test::ProgramRun edit = cadhost(
      "EditRouteV", "pick window -2000000 -2000000 2000000 2000000\npick none\ndialog 1050\nclick IDOK\n", polylines,
      edited);
  ASSERT_EQ(edit.exitCode, 0) << edit.err << edit.out;
  EXPECT_NE(edit.out.find("ended 1050 1"), std::string::npos) << edit.out;
  const qor::test::EzdxfRun before = qor::test::RunEzdxf(kAxisData, {designed});
  const qor::test::EzdxfRun after = qor::test::RunEzdxf(kAxisData, {edited});
  ASSERT_EQ(before.exitCode, 0) << before.output;
  ASSERT_EQ(after.exitCode, 0) << after.output;
  EXPECT_EQ(std::count(before.output.begin(), before.output.end(), '\n'), 1) << "two axes\n" << before.output;
  EXPECT_EQ(after.output, before.output);
}

const WrittenValuesRow kWrittenValuesRows[] = {
    {"TypedDiameter",
     Typed(2, 1) + OwnFlow(1, 500) + "select 1131 #1\nfocus 1126\nset 1126 250\nfocus 1108\n",
     {"_QSEGMENT 500 _QBY 3 _OWNQ 500", "_SET_VDIAM 1 _DIAM 250 Dimenze 250"}},
    {"TypedWidthWithSideBGiven",
     Typed(2, 0) + OwnFlow(1, 500, 0) + "select 1131 #1\n" + Height(2, 250) + Height(1, 300) +
         "focus 1124\nset 1124 400\nfocus 1108\n",
     {"_AORB 1 _SET_VWIDTH 1 _HEIGHT 300 _WIDTH 400 Dimenze 400x300"}},
    {"TypedHeightWithSideAGiven",
     Typed(2, 0) + OwnFlow(1, 500, 0) + "select 1131 #1\npickname 1020 2\nselect 1107 #0\nselect 1110 300\n" +
         "pickname 1020 1\nselect 1107 #0\nselect 1110 300\nfocus 1125\nset 1125 250\nfocus 1108\n",
     {"_AORB 0 _SET_VHEIGHT 1 _WIDTH 300 _HEIGHT 250 Dimenze 300x250"}},
};

INSTANTIATE_TEST_SUITE_P(Values, RouteWrittenValues, ::testing::ValuesIn(kWrittenValuesRows),
                         [](const ::testing::TestParamInfo<WrittenValuesRow>& info) {
                           return std::string(info.param.name);
                         });

// A fitting is placed only where every one of its connections lies on its section's axis. Rectangular crosses and
// tees (height 250; flows 600 on the run, 300 and 200 on the branches) at 30 degrees in survey coordinates, the
// branches leaving at 30, 45, 60 or 90 degrees from the run, to the left or (mirrored) to the right:
//  - 90: the square cross VPH0000-0032 or the tee VPH0000-0008 stands, each connection on its section's axis, and
//    the ducts follow;
//  - 45: the tee takes the branch piece VPH0000-0030 (its branch leaves at 45 degrees); the square cross's side
//    outlets would point at no branch, so it is refused: "No item of the database fits here: ..." and nothing is written
//    but the axes;
//  - 30: the catalogue has no tee for it (the picker says so); a cross of 30 degrees branches meets its run at 150
//    degrees, which no fitting joins, and the route's problems are shown as it is read;
//  - 60: no fitting joins it; the route's problems are shown as it is read.
// The read-back checks every connection of every block reference against the axes written: it lies on one (within
// 0.5 mm) and runs along it.
constexpr char kConnectionsOnAxes[] = R"PY(
import sys, math, ezdxf
msp = ezdxf.readfile(sys.argv[1]).modelspace()
axes = [(e.dxf.start, e.dxf.end) for e in msp.query('LINE') if e.has_xdata('QOR_DATA')]
for e in msp.query('INSERT'):
    if not e.has_xdata('QOR_INSPT'):
        continue
    data = [v for c, v in e.get_xdata('QOR_DATA')]
    points = [v for c, v in e.get_xdata('QOR_INSPT')][1:]
    r = math.radians(e.dxf.rotation)
    def world(p):
        x, y = p[0] * e.dxf.xscale, p[1] * e.dxf.yscale
        return (e.dxf.insert.x + x * math.cos(r) - y * math.sin(r), e.dxf.insert.y + x * math.sin(r) + y * math.cos(r))
    off = 0
    for i in range(0, len(points), 2):
        s, t = world(points[i]), world(points[i + 1])
        dx, dy = t[0] - s[0], t[1] - s[1]
        on = False
        for a, b in axes:
            ax, ay = b.x - a.x, b.y - a.y
            length = math.hypot(ax, ay)
            distance = abs((s[0] - a.x) * ay - (s[1] - a.y) * ax) / length
            along = abs(dx * ay - dy * ax) / (length * math.hypot(dx, dy))
            on = on or (distance < 0.5 and along < 1e-3)
        off += 0 if on else 1
    print(data[0], 'off' if off else 'on')
)PY";

struct BranchAngleRow {
  const char* name;
  Row row;
  std::string outcome;  // after the fitting position is picked, up to the end of the script
  std::vector<std::string> fittings;  // the fittings written ("ID on"), ducts left out; empty: none
};

const std::string kNothingFitsMessage =
    "messagebox OK \"No item of the database fits here: it holds none of this kind for the sections' duct type and "
    "size, or the item's connections would leave the node where no section does.\"\n";
const std::string kFitsOutcome = "dialog PPDlg\nclick IDOK\ndialog 1050\nclick IDOK\n";
const std::string kRefusedOutcome = "dialog PPDlg\nclick IDOK\n" + kNothingFitsMessage + "click IDOK\n";
const std::string kProblemView = "problems";

// The branch lines of a cross (both ways) or a tee (to the left) at the angle from the run, from (4000, 0), 3000 long.
std::vector<std::array<double, 4>> BranchLines(double degrees, bool cross) {
  const double a = degrees * std::numbers::pi / 180.0;
  std::vector<std::array<double, 4>> lines = {{0, 0, 4000, 0}, {4000, 0, 8000, 0},
                                               {4000, 0, 4000 + 3000 * std::cos(a), 3000 * std::sin(a)}};
  if (cross) lines.push_back({4000, 0, 4000 + 3000 * std::cos(a), -3000 * std::sin(a)});
  return lines;
}

class RouteFittingsAtBranchAngles : public ::testing::TestWithParam<BranchAngleRow> {};

TEST_P(RouteFittingsAtBranchAngles, AFittingStandsOnlyWhereEachConnectionLiesOnItsSection) {
  const BranchAngleRow& c = GetParam();
  const Row& row = c.row;
  const bool cross = row.shape->lines.size() == 4;
  qor::test::TempDir temp;
  const std::string profile = temp / "profile";
  std::filesystem::copy(qor::test::SourceDir() + "/samples/profile", profile,
                        std::filesystem::copy_options::recursive);
  std::ofstream(profile + "/DAT/QOR.INI", std::ios::app) << kRectangularHeights;
  std::string script = Picks(row);
  if (c.outcome == kProblemView) {
    // The route is refused as it is read: no source entities are asked for, no dialog opens.
    script = script.substr(0, script.find("pick none")) + "dialog 1040\nclick IDCANCEL\n";
  } else {
    script += Typed(1, 0) + OwnFlow(2, 600, 0) + OwnFlow(3, 300, 0) + (cross ? OwnFlow(4, 200, 0) : "") +
              "select 1131 #1\n" + Height(1, 250) + Height(2, 250) + Height(3, 250) + (cross ? Height(4, 250) : "") +
              "set 1112 1000\nclick 1166\npickname 1020 " + (cross ? "6" : "5") + "\n" + c.outcome;
  }
  const std::string written = temp / "written.dxf";
  const qor::test::ProgramRun run = qor::test::RunProgram(
      qor::test::BinDir() + "/cadhost",
      {"--profile", profile, "--script", temp.Write("script.txt", script), "-o", written,
       temp.Write("route.dxf", Drawing(row)), "QOR_ROUTEV.crx", "RouteV"},
      temp);
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  if (c.outcome == kProblemView) {
    EXPECT_NE(run.out.find("drawing: 0 added, 0 removed, 0 changed"), std::string::npos) << run.out;
    return;
  }
  EXPECT_NE(run.out.find("ended 1050 1"), std::string::npos) << run.out;
  const qor::test::EzdxfRun read = qor::test::RunEzdxf(kConnectionsOnAxes, {written});
  if (!read.available) GTEST_SKIP() << "ezdxf is not installed";
  ASSERT_EQ(read.exitCode, 0) << read.output;
  std::vector<std::string> fittings;
  std::size_t ducts = 0;
  std::istringstream lines(read.output);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_EQ(line.substr(line.size() - 3), " on") << line;
    if (line.rfind("VPH0000-0005 ", 0) == 0) {
      ++ducts;
    } else {
      fittings.push_back(line);
    }
  }
  EXPECT_EQ(fittings, c.fittings);
  // The ducts cover every section from the fitting on (divided by 1000), or none is written.
  if (c.fittings.empty()) {
    EXPECT_EQ(ducts, 0u);
  } else {
    EXPECT_GE(ducts, row.shape->lines.size() * 3) << read.output;
  }
}

const Shape kCross30 = {"RouteV", BranchLines(30, true), "", {}, "", "", {}};
const Shape kCross45 = {"RouteV", BranchLines(45, true), "", {}, "", "", {}};
const Shape kCross60 = {"RouteV", BranchLines(60, true), "", {}, "", "", {}};
const Shape kCross90 = {"RouteV", BranchLines(90, true), "", {}, "", "", {}};
const Shape kTee30 = {"RouteV", BranchLines(30, false), "", {}, "", "", {}};
const Shape kTee45 = {"RouteV", BranchLines(45, false), "", {}, "", "", {}};
const Shape kTee60 = {"RouteV", BranchLines(60, false), "", {}, "", "", {}};
const Shape kTee90 = {"RouteV", BranchLines(90, false), "", {}, "", "", {}};

const BranchAngleRow kBranchAngleRows[] = {
    {"Cross30", {"", &kCross30, 30, false, true}, kProblemView, {}},
    {"Cross45", {"", &kCross45, 30, false, true}, kRefusedOutcome, {}},
    {"Cross60", {"", &kCross60, 30, false, true}, kProblemView, {}},
    {"Cross90", {"", &kCross90, 30, false, true}, kFitsOutcome, {"VPH0000-0032 on"}},
    {"Tee30Left", {"", &kTee30, 30, false, true}, kNothingFitsMessage + "click IDOK\n", {}},
    {"Tee30Right", {"", &kTee30, 30, true, true}, kNothingFitsMessage + "click IDOK\n", {}},
    {"Tee45Left", {"", &kTee45, 30, false, true}, kFitsOutcome, {"VPH0000-0030 on"}},
    {"Tee45Right", {"", &kTee45, 30, true, true}, kFitsOutcome, {"VPH0000-0030 on"}},
    {"Tee60Left", {"", &kTee60, 30, false, true}, kProblemView, {}},
    {"Tee60Right", {"", &kTee60, 30, true, true}, kProblemView, {}},
    {"Tee90Left", {"", &kTee90, 30, false, true}, kFitsOutcome, {"VPH0000-0008 on"}},
    {"Tee90Right", {"", &kTee90, 30, true, true}, kFitsOutcome, {"VPH0000-0008 on"}},
};

INSTANTIATE_TEST_SUITE_P(Angles, RouteFittingsAtBranchAngles, ::testing::ValuesIn(kBranchAngleRows),
                         [](const ::testing::TestParamInfo<BranchAngleRow>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
