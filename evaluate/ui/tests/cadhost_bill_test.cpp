// Bills of quantities as a user makes them (cadhost_bill.h): what each outline kind measures, how equal items merge
// in each table, the settings that act on the bill (the additional length, a renamed caption, the letter case) and
// values that stay in their fields. Every figure is a hand figure with its arithmetic beside it; drawings are in
// millimetres, the bill in metres.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "cadhost_bill.h"

namespace {

using namespace qor::evaluate::ui::test;

constexpr double kPi = std::numbers::pi;

// ---- every outline kind ----

// One picked item of the table of outlines: its ID and key, the entity that carries it, and its hand figure: a
// length in metres, an area in square metres, or none.
struct Outline {
  const char* id;
  const char* name;
  bool inRelease12;
  enum { kLength, kArea, kNone } kind;
  double figure;
  std::function<void(Dxf&, const std::string& data)> draw;
};

// Each outline kind as the CAD draws it. Open outlines have a length, closed ones the area they enclose; bulges
// count as the arcs they stand for, in either turning direction, and so do the old-style polylines of release 12
// (and of later releases), which are measured as their lightweight twins are.
const std::vector<Outline>& Outlines() {
  const double h = std::sqrt(0.5);  // the weight of a quarter circle's middle control point
  static const std::vector<Outline> outlines = {
      // 3000 by 4000 mm: sqrt(3^2 + 4^2) = 5 m.
      {"K-1", "line", true, Outline::kLength, 5.0, [](Dxf& d, auto& data) { d.Line(0, 0, 3000, 4000, data); }},
      // Radius 2 m over a quarter turn, counter-clockwise: 2 * pi/2 = pi m.
      {"K-2", "arc", true, Outline::kLength, kPi, [](Dxf& d, auto& data) { d.Arc(0, 0, 2000, 0, 90, data); }},
      // From 270 degrees on to 0 degrees: the quarter turn through 360, again pi m.
      {"K-3", "arc across 0", true, Outline::kLength, kPi,
       [](Dxf& d, auto& data) { d.Arc(0, 0, 2000, 270, 0, data); }},
      // Radius 1 m: pi * 1^2 = pi m2.
      {"K-4", "circle", true, Outline::kArea, kPi, [](Dxf& d, auto& data) { d.Circle(0, 0, 1000, data); }},
      // 1 m straight, then a half circle (bulge 1) over a chord of 2 m, radius 1 m: 1 + pi * 1 = 1 + pi m; the same
      // half circle turning clockwise (bulge -1) is as long.
      {"K-5", "lightweight, open", false, Outline::kLength, 1 + kPi,
       [](Dxf& d, auto& data) { d.LwPolyline({{0, 0}, {1000, 0, 0, 1}, {3000, 0}}, 0, data); }},
      {"K-6", "lightweight, open, clockwise", false, Outline::kLength, 1 + kPi,
       [](Dxf& d, auto& data) { d.LwPolyline({{0, 0}, {1000, 0, 0, -1}, {3000, 0}}, 0, data); }},
      // A square of 1 m, counter-clockwise; its bottom side bulges out (bulge 0.5: a circular segment of radius
      // 0.625 m over 4 atan 0.5 = 1.8546, 0.625^2 * (1.8546 - sin 1.8546) / 2 = 0.1747 m2), its top side in by the
      // same segment (bulge -0.5): 1 + 0.1747 - 0.1747 = 1 m2.
      {"K-7", "lightweight, closed", false, Outline::kArea, 1.0,
       [](Dxf& d, auto& data) {
         d.LwPolyline({{0, 0, 0, 0.5}, {1000, 0}, {1000, 1000, 0, -0.5}, {0, 1000}}, 1, data);
       }},
      // A square of 2 m whose right and left sides are half circles outwards (bulge 1, radius 1 m): 2 * 2 + pi * 1^2
      // = 4 + pi m2.
      {"K-8", "lightweight, closed, round ends", false, Outline::kArea, 4 + kPi,
       [](Dxf& d, auto& data) {
         d.LwPolyline({{0, 0}, {2000, 0, 0, 1}, {2000, 2000}, {0, 2000, 0, 1}}, 1, data);
       }},
      // The four lightweight ones again as old-style polylines: the same figures.
      {"K-9", "old-style, open", true, Outline::kLength, 1 + kPi,
       [](Dxf& d, auto& data) { d.Polyline(0, {{0, 0}, {1000, 0, 0, 1}, {3000, 0}}, data); }},
      {"K-10", "old-style, open, clockwise", true, Outline::kLength, 1 + kPi,
       [](Dxf& d, auto& data) { d.Polyline(0, {{0, 0}, {1000, 0, 0, -1}, {3000, 0}}, data); }},
      {"K-11", "old-style, closed", true, Outline::kArea, 1.0,
       [](Dxf& d, auto& data) {
         d.Polyline(1, {{0, 0, 0, 0.5}, {1000, 0}, {1000, 1000, 0, -0.5}, {0, 1000}}, data);
       }},
      {"K-12", "old-style, closed, round ends", true, Outline::kArea, 4 + kPi,
       [](Dxf& d, auto& data) { d.Polyline(1, {{0, 0}, {2000, 0, 0, 1}, {2000, 2000}, {0, 2000, 0, 1}}, data); }},
      // 3-D: from the origin 3 m along x and 4 m up: 5 m; closed, a rectangle of 1 m by sqrt(1^2 + 1^2) m rising
      // along y: sqrt 2 m2.
      {"K-13", "3-D, open", true, Outline::kLength, 5.0,
       [](Dxf& d, auto& data) { d.Polyline(8, {{0, 0, 0, 0, 32}, {3000, 0, 4000, 0, 32}}, data); }},
      {"K-14", "3-D, closed", true, Outline::kArea, std::sqrt(2.0),
       [](Dxf& d, auto& data) {
         d.Polyline(9, {{0, 0, 0, 0, 32}, {1000, 0, 0, 0, 32}, {1000, 1000, 1000, 0, 32}, {0, 1000, 1000, 0, 32}},
                    data);
       }},
      // Spline-fitted: its fitted vertices (flag 8) run 3 m along x; the frame's control points (flag 16), up to
      // 3 m above, are not on the line drawn: 3 m.
      {"K-15", "spline-fitted", true, Outline::kLength, 3.0,
       [](Dxf& d, auto& data) {
         d.Polyline(4,
                    {{0, 0, 0, 0, 8}, {1000, 0, 0, 0, 8}, {2000, 0, 0, 0, 8}, {3000, 0, 0, 0, 8}, {0, 0, 0, 0, 16},
                     {1500, 3000, 0, 0, 16}, {3000, 0, 0, 0, 16}},
                    data);
       }},
      // A polyface mesh is a surface, no outline: counted only.
      {"K-16", "polyface mesh", true, Outline::kNone, 0,
       [](Dxf& d, auto& data) {
         d.Polyline(64, {{0, 0, 0, 0, 192}, {1000, 0, 0, 0, 192}, {0, 1000, 0, 0, 192}, {0, 0, 0, 0, 128}}, data);
       }},
      // A whole ellipse with half axes of 2 m and 1 m: pi * 2 * 1 = 2 pi m2; a quarter of one whose axes are both
      // 2 m: 2 * pi/2 = pi m.
      {"K-17", "ellipse", false, Outline::kArea, 2 * kPi,
       [](Dxf& d, auto& data) { d.Ellipse(2000, 0, 0.5, 0, 2 * kPi, data); }},
      {"K-18", "elliptical arc", false, Outline::kLength, kPi,
       [](Dxf& d, auto& data) { d.Ellipse(2000, 0, 1, 0, kPi / 2, data); }},
      // A cubic spline whose control points lie on a line 3 m long: 3 m.
      {"K-19", "spline", false, Outline::kLength, 3.0,
       [](Dxf& d, auto& data) {
         d.Spline(8, 3, {0, 0, 0, 0, 1, 1, 1, 1}, {{0, 0}, {1000, 0}, {2000, 0}, {3000, 0}}, {}, data);
       }},
      // The rational quadratic spline of a half circle of radius 1 m: pi * 1 = pi m; of a whole one, closed:
      // pi * 1^2 = pi m2.
      {"K-20", "rational spline", false, Outline::kLength, kPi,
       [h](Dxf& d, auto& data) {
         d.Spline(12, 2, {0, 0, 0, 0.5, 0.5, 1, 1, 1},
                  {{1000, 0}, {1000, 1000}, {0, 1000}, {-1000, 1000}, {-1000, 0}}, {1, h, 1, h, 1}, data);
       }},
      {"K-21", "rational spline, closed", false, Outline::kArea, kPi,
       [h](Dxf& d, auto& data) {
         d.Spline(13, 2, {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1},
                  {{1000, 0}, {1000, 1000}, {0, 1000}, {-1000, 1000}, {-1000, 0}, {-1000, -1000}, {0, -1000},
                   {1000, -1000}, {1000, 0}},
                  {1, h, 1, h, 1, h, 1, h, 1}, data);
       }},
      // Outlines that cross themselves enclose the sum of their lobes. The bow-tie (0,0) (2000,0) (0,2000)
      // (2000,2000) crosses at (1000,1000): two triangles of base 2 m and height 1 m, 1 m2 each, turning opposite
      // ways: 1 + 1 = 2 m2 (their difference is 0).
      {"K-22", "lightweight bow-tie", false, Outline::kArea, 2.0,
       [](Dxf& d, auto& data) { d.LwPolyline({{0, 0}, {2000, 0}, {0, 2000}, {2000, 2000}}, 1, data); }},
      {"K-23", "old-style bow-tie", true, Outline::kArea, 2.0,
       [](Dxf& d, auto& data) { d.Polyline(1, {{0, 0}, {2000, 0}, {0, 2000}, {2000, 2000}}, data); }},
      // A half circle of radius 1 m from (0,0) clockwise over (1000,1000) to (2000,0) (bulge -1), then a bow-tie
      // below it, its stretches (2000,0)-(0,-1000) and (2000,-1000)-(0,0) crossing at (1000,-500): the upper lobe is
      // the half disc, pi/2 m2, with the triangle under its chord, 2 * 0.5 / 2 = 0.5 m2; the lower lobe the triangle
      // (1000,-500) (0,-1000) (2000,-1000), 0.5 m2: pi/2 + 1 m2.
      {"K-24", "old-style, an arc and a crossing", true, Outline::kArea, kPi / 2 + 1,
       [](Dxf& d, auto& data) { d.Polyline(1, {{0, 0, 0, -1}, {2000, 0}, {0, -1000}, {2000, -1000}}, data); }},
      // The bow-tie in 3-D, in the plane y = z: (0,0,0) (2000,0,0) (0,2000,2000) (2000,2000,2000). In that plane its
      // triangles have the base 2 m and the height sqrt(1^2 + 1^2) = sqrt 2 m: 2 * (2 * sqrt 2 / 2) = 2 sqrt 2 m2.
      {"K-25", "3-D bow-tie", true, Outline::kArea, 2 * std::sqrt(2.0),
       [](Dxf& d, auto& data) {
         d.Polyline(9, {{0, 0, 0, 0, 32}, {2000, 0, 0, 0, 32}, {0, 2000, 2000, 0, 32}, {2000, 2000, 2000, 0, 32}},
                    data);
       }},
      // A closed spline of degree 1 through the bow-tie's corners: its straight pieces, 2 m2.
      {"K-26", "spline bow-tie", false, Outline::kArea, 2.0,
       [](Dxf& d, auto& data) {
         d.Spline(9, 1, {0, 0, 1, 2, 3, 4, 4}, {{0, 0}, {2000, 0}, {0, 2000}, {2000, 2000}, {0, 0}}, {}, data);
       }},
      // Splines kept by their fit points alone run through them. Fit points on a line, unevenly spaced, give that
      // line: 3 m.
      {"K-27", "spline by fit points", false, Outline::kLength, 3.0,
       [](Dxf& d, auto& data) { d.FitSpline(8, {{0, 0}, {500, 0}, {3000, 0}}, {}, data); }},
      // Nine fit points on the half circle of radius 1 m, every 22.5 degrees from (1000,0) counter-clockwise, its
      // ends going up and down: the curve through them keeps to the half circle far within half a centimetre over
      // its length, pi m.
      {"K-28", "spline by fit points, ends given", false, Outline::kLength, kPi,
       [](Dxf& d, auto& data) {
         std::vector<Vertex> fit;
         for (int k = 0; k <= 8; ++k) fit.push_back({1000 * std::cos(k * kPi / 8), 1000 * std::sin(k * kPi / 8)});
         d.FitSpline(8, fit, {{0, 1}, {0, -1}}, data);
       }},
      // Twelve fit points round the circle of radius 1 m, closed: its area, pi m2, to well within 0.005 m2.
      {"K-29", "closed spline by fit points", false, Outline::kArea, kPi,
       [](Dxf& d, auto& data) {
         std::vector<Vertex> fit;
         for (int k = 0; k < 12; ++k) fit.push_back({1000 * std::cos(k * kPi / 6), 1000 * std::sin(k * kPi / 6)});
         d.FitSpline(9, fit, {}, data);
       }},
      // Stretches that run along one another enclose nothing between them: the arc of bulge 0.5 from (8000,2000) to
      // (8000,400), then straight up to (8000,3000) and down again to the start, the two straight stretches on one
      // line from 2 m to 3 m. The outline encloses the arc's segment alone: its angle 4 atan 0.5 = 1.8546 has the
      // sine 0.96 and sin(angle / 2) = 0.8, its radius is 1.6 / (2 * 0.8) = 1 m, and the segment
      // 1^2 * (1.8546 - 0.96) / 2 = 0.4473 m2, wherever the outline lies.
      {"K-30", "lightweight, a spike along a chord", false, Outline::kArea, (4 * std::atan(0.5) - 0.96) / 2,
       [](Dxf& d, auto& data) { d.LwPolyline({{8000, 2000, 0, 0.5}, {8000, 400}, {8000, 3000}}, 1, data); }},
  };
  return outlines;
}

// Every outline kind of the release in one drawing, each an item of its own: the bill shows each figure on its row
// (rows in the order of the IDs, digit runs as numbers) and the sums of the lengths and of the areas. In release 12
// the old-style polylines are all there is; a release-2000 drawing holds them beside their lightweight twins.
TEST_F(CadHostBill, EveryOutlineKindHasItsLengthOrArea) {
  for (Dxf::Release release : {Dxf::kR12, Dxf::kR2000}) {
    SCOPED_TRACE(release == Dxf::kR12 ? "release 12" : "release 2000");
    Dxf drawing(release);
    std::string expected = "Items of the drawing\nID|_TYPE|Count|Length [m]|Area [m2]\n";
    double lengths = 0;
    double areas = 0;
    int count = 0;
    for (const Outline& outline : Outlines()) {
      if (release == Dxf::kR12 && !outline.inRelease12) continue;
      outline.draw(drawing, ItemData(outline.id, outline.name));
      ++count;
      const std::string figure = outline.kind == Outline::kNone ? "" : Fixed(outline.figure);
      expected += std::string(outline.id) + "|" + outline.name + "|1|" +
                  (outline.kind == Outline::kLength ? figure + "|" : "|" + figure) + "\n";
      (outline.kind == Outline::kLength ? lengths : areas) += outline.kind == Outline::kNone ? 0 : outline.figure;
    }
    expected += "Total||" + std::to_string(count) + "|" + Fixed(lengths) + "|" + Fixed(areas) + "\n";
    EXPECT_EQ(Bill("TABS_QOR_V", drawing.Text()), expected);
  }
}

// An outline whose records give no figure is counted without one, never as 0, and named before the dialog opens:
// a cubic spline of two control points (a cubic needs four) and nothing to run through, a circle of radius 0. Its
// neighbour, a line of 3 m, is measured. The handles are those of the release-2000 drawing: 20 to 22 its block's
// records, then 23, 24 and 25.
TEST_F(CadHostBill, AnOutlineThatCannotBeMeasuredIsNamedAndCountedWithoutAFigure) {
  const std::string drawing = Dxf(Dxf::kR2000)
                                  .Spline(8, 3, {0, 0, 0, 0, 1, 1}, {{0, 0}, {1000, 0}}, {}, ItemData("U-1", "s"))
                                  .Circle(0, 0, 0, ItemData("U-2", "c"))
                                  .Line(0, 0, 3000, 0, ItemData("V-1", "l"))
                                  .Text();
  ASSERT_EQ(Run("TABS_QOR_V", drawing,
                kPickAll + std::string("messagebox OK \"cannot be measured\"\n"
                                       "dialog 14000\nclick IDOK\nmessagebox OK\n")),
            0)
      << out_;
  EXPECT_TRUE(Shown("  messagebox Evaluation \"Counted without a length or area, as their outlines cannot be measured:"
                    "\\nU-1: SPLINE, handle 23\\nU-2: CIRCLE, handle 24\" [OK] warning default=OK -> OK\n"))
      << out_;
  EXPECT_LT(out_.find("cannot be measured"), out_.find("dialog 14000")) << "told before the bill is made";
  EXPECT_EQ(Exported(), "Items of the drawing\nID|_TYPE|Count|Length [m]\nU-1|s|1|\nU-2|c|1|\nV-1|l|1|3.00\n"
                        "Total||3|3.00\n");
}

// ---- one bill of several items, in every table ----

// Seven picked items: three pieces of one duct (lines of 1000 and 2000 mm and a polyline of 300 + 400 mm), one of
// another duct (1500 mm), two dampers (block references: no length) and a room (a closed polyline of 4000 by
// 3000 mm: 12 m2). A bill of quantities counts them: the tables whose merge adds the numbers show one row per kind
// of item with its count and summed length (duct 1: 3 pieces, 1 + 2 + 0.7 = 3.7 m; dampers: 2); those whose merge
// keeps every entity apart list them one by one, each a count of 1. Rows follow the first column (the IDs, digit
// runs as numbers: ROOM-1 before the VP... IDs). The sum row adds the counts (7), the lengths (3.7 + 1.5 = 5.2 m)
// and the areas (12 m2), whatever the merge did.
TEST_F(CadHostBill, EqualItemsMergeWithTheirCountAndTheSumRowTotalsThem) {
  Dxf drawing;
  drawing.Line(0, 0, 1000, 0, ItemData("VPH0000-0001", "12"))
      .Line(0, 0, 0, 2000, ItemData("VPH0000-0001", "12"))
      .LwPolyline({{0, 0}, {300, 0}, {300, 400}}, 0, ItemData("VPH0000-0001", "12"))
      .Line(0, 0, 1500, 0, ItemData("VPH0000-0002", "12"))
      .Insert(10, 10, ItemData("VPK0100-0001", "12"))
      .Insert(20, 20, ItemData("VPK0100-0001", "12"))
      .LwPolyline({{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}}, 1, ItemData("ROOM-1", "1"));
  const std::string merged =
      "Items of the drawing\n"
      "ID|_TYPE|Count|Length [m]|Area [m2]\n"
      "ROOM-1|1|1||12.00\n"
      "VPH0000-0001|12|3|3.70|\n"
      "VPH0000-0002|12|1|1.50|\n"
      "VPK0100-0001|12|2||\n"
      "Total||7|5.20|12.00\n";
  const std::string listed =
      "Items of the drawing\n"
      "ID|_TYPE|Count|Length [m]|Area [m2]\n"
      "ROOM-1|1|1||12.00\n"
      "VPH0000-0001|12|1|1.00|\n"
      "VPH0000-0001|12|1|2.00|\n"
      "VPH0000-0001|12|1|0.70|\n"
      "VPH0000-0002|12|1|1.50|\n"
      "VPK0100-0001|12|1||\n"
      "VPK0100-0001|12|1||\n"
      "Total||7|5.20|12.00\n";
  struct Case {
    const char* command;
    std::string exported;
  };
  const Case cases[] = {
      {"TABS_QOR_V", merged},
      {"TABS_BUBBLE_EX", merged},
      {"TABS_LINTEL_EX", merged},
      {"TABS_CEILING_EX", merged},
      {"TABS_CEILING_BEAM", merged},
      // Block tables count pieces only.
      {"TABS_BLOCKS_EX",
       "Items of the drawing\nID|_TYPE|Count\nROOM-1|1|1\nVPH0000-0001|12|3\nVPH0000-0002|12|1\nVPK0100-0001|12|2\n"
       "Total||7\n"},
      {"TABS_ROOM_EX", listed},
      {"TABS_FLOOR_STRUCT_EX", listed},
      {"TABS_MARKER_POINTS_EX", listed},
      {"TABS_FACING_EX", listed},
      {"TABS_2DCONCRETE_EX", listed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(Bill(c.command, drawing.Text()), c.exported);
    EXPECT_TRUE(Shown("The evaluation was written to:")) << out_;
  }
}

// The merged copy of a bubble or block table keeps the items that pass the table's filter on its filter column: with
// the ID as that column their items are exported (without one the copy was empty and the file written empty).
TEST_F(CadHostBill, BubbleAndBlockTablesExportTheirItems) {
  for (const char* command : {"TABS_BUBBLE_EX", "TABS_BLOCKS_EX"}) {
    SCOPED_TRACE(command);
    const std::string exported = Bill(command, Dxf().Insert(0, 0, ItemData("B-1", "x")).Text());
    EXPECT_NE(exported.find("B-1|x|1\n"), std::string::npos) << exported;
    EXPECT_NE(exported.find("Total||1\n"), std::string::npos) << exported;
  }
}

// ---- settings that act ----

// "Additional length (%)" lengthens every length of a building-services bill before it is merged and summed, in the
// text export and in the drawing export alike; areas are no lengths. With 10,5 % (a decimal comma): 4 m * 1.105 =
// 4.42 m; 2.71 m * 1.105 = 2.99455 m; two pieces of 1 m, each 1.105 m, merged: 2.21 m; the sum 4.42 + 2.99455 + 2.21
// = 9.62455 m (the unlengthened 7.71 m * 1.105). The room keeps its 4 m2. The percentage is kept as a setting, so the
// next run's drawing export lengthens alike. A table whose dialog does not offer the setting (the rooms) keeps its
// lengths as measured, whatever percentage the shared settings hold.
TEST_F(CadHostBill, TheAdditionalLengthLengthensEveryLengthInBothExports) {
  Dxf drawing;
  drawing.Line(0, 0, 4000, 0, ItemData("V-1", "duct"))
      .Line(0, 0, 2710, 0, ItemData("V-2", "duct"))
      .Line(0, 0, 1000, 0, ItemData("V-3", "duct"))
      .Line(0, 0, 0, 1000, ItemData("V-3", "duct"))
      .LwPolyline({{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}}, 1, ItemData("R-1", "room"));
  EXPECT_EQ(Bill("TABS_QOR_V", drawing.Text(), "set 14014 \"10,5\"\n"),
            "Items of the drawing\n"
            "ID|_TYPE|Count|Length [m]|Area [m2]\n"
            "R-1|room|1||4.00\n"
            "V-1|duct|1|4.42|\n"
            "V-2|duct|1|2.99|\n"
            "V-3|duct|2|2.21|\n"
            "Total||5|9.62|4.00\n");

  // The drawing export of the next run, the percentage untouched.
  ASSERT_EQ(Run("TABS_QOR_V", drawing.Text(),
                kPickAll + std::string("dialog 14000\nselect 14061 \"Drawing\"\nclick IDOK\npoint 0 0\n"), true,
                {"-o", temp_ / "out.dxf"}),
            0)
      << out_;
  const std::vector<std::string> texts = DrawnTexts(temp_ / "out.dxf");
  for (const char* figure : {"4.42", "2.99", "2.21", "9.62", "4.00"}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), figure), texts.end()) << figure << ::testing::PrintToString(texts);
  }
  for (const char* unlengthened : {"2.71", "7.71"}) {
    EXPECT_EQ(std::find(texts.begin(), texts.end(), unlengthened), texts.end()) << unlengthened;
  }

  ASSERT_EQ(Run("TABS_ROOM_EX", drawing.Text(),
                kPickAll + std::string("dialog 14007\nselect 14061 \"Text file\"\nclick IDOK\nmessagebox OK\n"), true),
            0)
      << out_;
  const std::string rooms = Exported();
  EXPECT_NE(rooms.find("V-1|duct|1|4.00|\n"), std::string::npos) << rooms;
  EXPECT_NE(rooms.find("V-2|duct|1|2.71|\n"), std::string::npos) << rooms;
}

// A column's caption changed in the table definition (the grid's caption cell, an edit over it) heads the column in
// every export: "Count" becomes "Kusy", "Length" "Délka" (Windows-1250), with the unit the pipeline appends. The
// caption is kept with the table's last template, so the next run, untouched, heads its drawing export alike.
TEST_F(CadHostBill, ARenamedCaptionHeadsItsColumnInBothExports) {
  const std::string drawing = Dxf().Line(0, 0, 2500, 0, ItemData("V-1", "duct")).Text();
  // The grid: a header 20 pixels high, rows of 16 (ID, _TYPE, Count, Length); the caption cell from x = 150.
  const std::string rename =
      "click 14008\n"
      "dialog 14003\n"
      "click 14021 190 60\nset 14000 Kusy\nkey 14000 ENTER\n"
      "click 14021 190 76\nset 14000 \"D\xe9lka\"\nkey 14000 ENTER\n"
      "click IDOK\n"
      "dialog 14000\n";
  EXPECT_EQ(Bill("TABS_QOR_V", drawing, rename),
            "Items of the drawing\nID|_TYPE|Kusy|D\xe9lka [m]\nV-1|duct|1|2.50\nTotal||1|2.50\n");

  ASSERT_EQ(Run("TABS_QOR_V", drawing,
                kPickAll + std::string("dialog 14000\nselect 14061 \"Drawing\"\nclick IDOK\npoint 0 0\n"), true,
                {"-o", temp_ / "out.dxf"}),
            0)
      << out_;
  const std::vector<std::string> texts = DrawnTexts(temp_ / "out.dxf");
  for (const char* header : {"Kusy", "D\xe9lka [m]"}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), header), texts.end()) << header << ::testing::PrintToString(texts);
  }
  for (const char* title : {"Count", "Length"}) EXPECT_EQ(std::find(texts.begin(), texts.end(), title), texts.end());
}

// The letter case chosen on the format tab is a change of the settings: it is applied to the export and kept as the
// last settings, so that the next run, untouched, exports in the same case.
TEST_F(CadHostBill, TheFormatTabsLetterCaseIsAppliedAndKept) {
  const std::string drawing = Dxf().Insert(0, 0, ItemData("Vph-1", "damper")).Text();
  const std::string upper = "Items of the drawing\nID|_TYPE|Count\nVPH-1|DAMPER|1\nTotal||1\n";
  EXPECT_EQ(Bill("TABS_QOR_V", drawing, "select 14005 #1\nselect 14112 \"UPPER CASE\"\n"), upper);
  EXPECT_TRUE(std::filesystem::exists(temp_ / "profile/SetingAllTabs/LastSetting.stab"));
  ASSERT_EQ(Run("TABS_QOR_V", drawing, kPickAll + std::string("dialog 14000\nclick IDOK\nmessagebox OK\n"), true), 0)
      << out_;
  EXPECT_EQ(Exported(), upper);
}

// ---- values that stay in their fields ----

// A TAB or a line end in an item's value would split its row: it is written as a blank.
TEST_F(CadHostBill, AValueWithATabOrLineEndStaysInItsField) {
  const std::string exported = Bill("TABS_2DCONCRETE_EX", Dxf().Insert(0, 0, ItemData("D-1", "two\tparts")).Text());
  EXPECT_NE(exported.find("D-1|two parts|1\n"), std::string::npos) << exported;
}

// The drawing export writes a TAB in a value as a blank too: the TEXT of the value's cell in the saved drawing.
TEST_F(CadHostBill, TheDrawingExportWritesATabInAValueAsABlank) {
  ASSERT_EQ(Run("TABS_QOR_V", Dxf().Insert(0, 0, ItemData("D-1", "two\tparts")).Text(),
                kPickAll + std::string("dialog 14000\nselect 14061 \"Drawing table\"\nclick IDOK\npoint 0 0\n"), false,
                {"-o", temp_ / "out.dxf"}),
            0)
      << out_;
  EXPECT_TRUE(Shown("prompt point \"Insertion point of the table:\" -> 0 0")) << out_;
  // The table: its title, the header, the item's row and the sum row.
  const std::vector<std::string> texts = DrawnTexts(temp_ / "out.dxf");
  EXPECT_NE(std::find(texts.begin(), texts.end(), "two parts"), texts.end()) << ::testing::PrintToString(texts);
  for (const std::string& text : texts) EXPECT_EQ(text.find('\t'), std::string::npos) << text;
}

}  // namespace
