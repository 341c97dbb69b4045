// The drawing export as a user makes it (cadhost_bill.h): every option of the format and drawing pages, set in the
// dialog to a value other than its default (numbers with a decimal comma where they may have decimals), acts on the
// table drawn into the drawing, which ezdxf reads back: the texts' places, heights, width factors and colours, the
// lines' places, colours and weights, against hand figures.
//
// The bill: three ducts of 1, 2 and 3 m (drawn far off, so that they are not taken for the table) in the building
// services table, whose rows are
//   names  "ID"    "_TYPE" "Count" "Length [m]"
//   items  "V-1"   "duct"  "1"     "1.00"          (and V-2, V-3 with 2.00 and 3.00)
//   sums   "Total" ""      "3"     "6.00"
// below its title "Items of the drawing", drawn at the point 0, 0.
//
// With the defaults (texts 2.5 high, width factor 0.8, space around a text 0.5 text heights, scale 1): a row is
// 2.5 * (1 + 2 * 0.5) = 5 high, a text stands 1.25 above its row's bottom and 1.25 right of its cell's left edge, a
// character counts 2.5 * 0.8 = 2 wide, so a cell of n characters is 2 n + 2.5 wide. The columns: 5 characters at
// most ("Total", "_TYPE", "Count") 12.5 each, "Length [m]" 22.5; they begin at x = 0, 12.5, 25, 37.5 and end at 60.
// The rows: the title 0 .. -5, the names -5 .. -10, V-1 -10 .. -15, V-2 .. -20, V-3 .. -25, the sums .. -30. The
// lines: the frame (4), the header line under the names, the column lines at 12.5, 25 and 37.5 from -5 to -30, the
// row lines at -15, -20 and -25: 11. The texts: the title, 4 names, 3 * 4 items and 3 sums (the empty one has none):
// 20.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "cadhost_bill.h"
#include "support/ezdxf.h"

namespace {

using namespace qor::evaluate::ui::test;

// The table's texts and lines as ezdxf reads them, one a line, numbers with up to four decimals: TEXT, its text, the
// left end of its baseline, h its height, f its width factor, c its colour; LINE, its ends, c its colour, w its line
// weight. Entities right of x = 50000 (the ducts) are left out.
const char kDrawnScript[] = R"PY(
import sys, ezdxf
def n(v):
    s = ("%.4f" % v).rstrip("0").rstrip(".")
    return "0" if s == "-0" else s
for e in ezdxf.readfile(sys.argv[1]).modelspace():
    if e.dxftype() == "TEXT" and e.dxf.insert.x < 50000:
        print("TEXT %s %s %s h%s f%s c%d" % (e.dxf.text, n(e.dxf.insert.x), n(e.dxf.insert.y), n(e.dxf.height),
                                             n(e.dxf.width), e.dxf.color))
    elif e.dxftype() == "LINE" and e.dxf.start.x < 50000:
        print("LINE %s %s %s %s c%d w%d" % (n(e.dxf.start.x), n(e.dxf.start.y), n(e.dxf.end.x), n(e.dxf.end.y),
                                            e.dxf.color, e.dxf.lineweight))
)PY";

std::string N(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4f", value);
  std::string shown = text;
  shown.erase(shown.find_last_not_of('0') + 1);
  if (shown.back() == '.') shown.pop_back();
  return shown == "-0" ? "0" : shown;
}

constexpr int kByLayer = 256;
constexpr int kRed = 1;
constexpr int kGreen = 3;
constexpr int kBlue = 5;

std::string Text(const std::string& text, double x, double y, double height = 2.5, double factor = 0.8,
                 int colour = kByLayer) {
  return "TEXT " + text + " " + N(x) + " " + N(y) + " h" + N(height) + " f" + N(factor) + " c" +
         std::to_string(colour);
}
std::string Line(double x1, double y1, double x2, double y2, int colour = kByLayer, int weight = -1) {
  return "LINE " + N(x1) + " " + N(y1) + " " + N(x2) + " " + N(y2) + " c" + std::to_string(colour) + " w" +
         std::to_string(weight);
}

// One option set in the dialog: the steps that set it, texts and lines the table then has and has not, and how many
// lines and texts it has in all (-1: not counted).
struct Option {
  const char* name;
  std::string target;
  std::string steps;
  std::vector<std::string> drawn;
  std::vector<std::string> notDrawn;
  int lines;
  int texts;
};

// The pages: the table list, the format tab (drawing format and export format), the drawing options. A control is
// found on the page shown; the column lines' check box (14043) is named inside the tab control (14005), as the
// dialog has a check box of that number of its own.
const std::string kTablePage = "select 14005 #0\n";
const std::string kFormatPage = "select 14005 #1\n";
const std::string kOptionsPage = "select 14005 #2\n";
// The drawing options that cut the table into parts: First 2 rows, Next 1, Gap 3,5 ("Split the table" is ticked by
// default). The parts: V-1 and V-2 from x = 0 to 60; V-3 from 60 + 3.5 = 63.5 to 123.5; the sums from 127 to 187.
const std::string kSplit = kOptionsPage + "set 14036 2\nset 14037 1\nset 14038 \"3,5\"\n";

const std::vector<Option>& Options() {
  static const std::vector<Option> options = {
      {"the defaults", "Drawing", "",
       {Text("Items of the drawing", 1.25, -3.75), Text("ID", 1.25, -8.75), Text("Length [m]", 38.75, -8.75),
        Text("V-1", 1.25, -13.75), Text("duct", 13.75, -13.75), Text("V-3", 1.25, -23.75),
        Text("Total", 1.25, -28.75), Text("6.00", 38.75, -28.75), Line(0, -5, 60, -5), Line(0, -30, 60, -30),
        Line(0, -5, 0, -30), Line(60, -5, 60, -30), Line(0, -10, 60, -10), Line(12.5, -5, 12.5, -30),
        Line(37.5, -5, 37.5, -30), Line(0, -15, 60, -15), Line(0, -25, 60, -25)},
       {},
       11,
       20},
      // The page header "Plan A", printed, 4,5 high: a row of 4.5 * 2 = 9 above the title, its text 2.25 in; the
      // rest 9 lower.
      {"page header height", "Drawing", kTablePage + "check 14006\nset 14010 \"Plan A\"\n" + kFormatPage +
       "set 14042 \"4,5\"\n",
       {Text("Plan A", 2.25, -6.75, 4.5), Text("Items of the drawing", 1.25, -12.75), Text("V-1", 1.25, -22.75),
        Line(0, -14, 60, -14)},
       {},
       11,
       21},
      // The project data "Project" "Q-7" (left name and value), 3 high: a row of 6, texts 1.5 in; the name's column
      // 7 * 3 * 0.8 + 3 = 19.8 wide, so the value stands at 19.8 + 1.5 = 21.3; the title a row lower.
      {"project data height", "Drawing", kTablePage + "click 14012\ndialog 14004\nset 14024 Project\n"
       "set 14025 Q-7\nclick IDOK\ndialog 14000\n" + kFormatPage + "set 14053 3\n",
       {Text("Project", 1.5, -4.5, 3), Text("Q-7", 21.3, -4.5, 3), Text("Items of the drawing", 1.25, -9.75)},
       {},
       11,
       22},
      // The title 5 high: its row 10, the text 2.5 in; the names from -10.
      {"title height", "Drawing", kFormatPage + "set 14044 5\n",
       {Text("Items of the drawing", 2.5, -7.5, 5), Text("ID", 1.25, -13.75), Line(0, -10, 60, -10)},
       {},
       11,
       20},
      // The column names 3,5 high: their row 7 (-5 .. -12), texts 1.75 in; "_TYPE" and "Count" 5 * 2.8 + 3.5 = 17.5
      // wide, "Length [m]" 10 * 2.8 + 3.5 = 31.5, "ID" 2 * 2.8 + 3.5 = 9.1 less than "Total"'s 12.5: the columns
      // begin at 0, 12.5, 30, 47.5 and end at 79.
      {"column names height", "Drawing", kFormatPage + "set 14046 \"3,5\"\n",
       {Text("ID", 1.75, -10.25, 3.5), Text("_TYPE", 14.25, -10.25, 3.5), Text("Length [m]", 49.25, -10.25, 3.5),
        Text("V-1", 1.25, -15.75), Text("duct", 13.75, -15.75), Line(0, -12, 79, -12), Line(0, -32, 79, -32)},
       {},
       11,
       20},
      // The content 3,5 high: its rows 7, texts 1.75 in, characters 2.8 wide; "duct" 4 * 2.8 + 3.5 = 14.7 widens its
      // column (the others keep theirs): x = 0, 12.5, 27.2, 39.7, 62.2. V-1 from -10 to -17, the sums from -31.
      {"content height", "Drawing", kFormatPage + "set 14048 \"3,5\"\n",
       {Text("V-1", 1.75, -15.25, 3.5), Text("duct", 14.25, -15.25, 3.5), Text("V-3", 1.75, -29.25, 3.5),
        Text("Total", 1.25, -34.75), Text("6.00", 40.95, -34.75), Line(0, -36, 62.2, -36)},
       {},
       11,
       20},
      // The sums 4 high: their row 8 (-25 .. -33), texts 2 in; "Total" 5 * 3.2 + 4 = 20 wide: x = 0, 20, 32.5, 45,
      // 67.5.
      {"total height", "Drawing", kFormatPage + "set 14050 4\n",
       {Text("Total", 2, -31, 4), Text("3", 34.5, -31, 4), Text("_TYPE", 21.25, -8.75), Line(0, -33, 67.5, -33)},
       {},
       11,
       20},
      // Width factor 0,5: a character 1.25 wide, a cell 1.25 n + 2.5: the columns 8.75, 8.75, 8.75 and 15 wide.
      {"width factor", "Drawing", kFormatPage + "set 14051 \"0,5\"\n",
       {Text("Items of the drawing", 1.25, -3.75, 2.5, 0.5), Text("duct", 10, -13.75, 2.5, 0.5),
        Text("Length [m]", 27.5, -8.75, 2.5, 0.5), Line(0, -5, 41.25, -5)},
       {},
       11,
       20},
      // The content red; the frame blue, 0.50 mm.
      {"colours and line weight", "Drawing",
       kFormatPage + "select 14047 Red\n" + kOptionsPage + "select 14039 Blue\nselect 14059 \"0.50 mm\"\n",
       {Text("V-1", 1.25, -13.75, 2.5, 0.8, kRed), Text("ID", 1.25, -8.75), Text("Total", 1.25, -28.75),
        Line(0, -5, 60, -5, kBlue, 50), Line(60, -5, 60, -30, kBlue, 50), Line(12.5, -5, 12.5, -30)},
       {},
       11,
       20},
      {"no outer frame", "Drawing", kOptionsPage + "check 14028 off\n",
       {Line(0, -10, 60, -10), Line(12.5, -5, 12.5, -30), Line(0, -15, 60, -15)},
       {Line(0, -5, 60, -5), Line(0, -5, 0, -30)},
       7,
       20},
      {"no header line", "Drawing", kOptionsPage + "check 14029 off\n", {Line(0, -5, 60, -5)}, {Line(0, -10, 60, -10)},
       10, 20},
      {"no column lines", "Drawing", kOptionsPage + "check 14005/14043 off\n", {Line(0, -15, 60, -15)},
       {Line(12.5, -5, 12.5, -30), Line(25, -5, 25, -30), Line(37.5, -5, 37.5, -30)}, 8, 20},
      {"no row lines", "Drawing", kOptionsPage + "check 14045 off\n", {Line(12.5, -5, 12.5, -30)},
       {Line(0, -15, 60, -15), Line(0, -20, 60, -20), Line(0, -25, 60, -25)}, 8, 20},
      // None of the four kinds on its own: "All lines" draws them all, green.
      {"all lines", "Drawing",
       kOptionsPage + "check 14028 off\ncheck 14029 off\ncheck 14005/14043 off\ncheck 14045 off\nselect 14050 Green\n",
       {Line(0, -5, 60, -5, kGreen), Line(0, -10, 60, -10, kGreen), Line(12.5, -5, 12.5, -30, kGreen),
        Line(0, -15, 60, -15, kGreen)},
       {Line(0, -5, 60, -5)},
       11,
       20},
      {"no lines", "Drawing",
       kOptionsPage + "check 14028 off\ncheck 14029 off\ncheck 14005/14043 off\ncheck 14045 off\ncheck 14049 off\n", {}, {},
       0, 20},
      // Three parts (kSplit), each headed by the names, their tops at -5: V-1 and V-2 down to -20, the others to
      // -15; one frame around them all (0 .. 187, -5 .. -20); each part its header line and column lines; one row
      // line, between V-1 and V-2. Lines: 4 + 3 + 9 + 1 = 17; texts: the title, 3 * 4 names, 3 * 4 items, 3 sums.
      {"split: first, next, gap", "Drawing", kSplit,
       {Text("V-1", 1.25, -13.75), Text("V-2", 1.25, -18.75), Text("ID", 64.75, -8.75), Text("V-3", 64.75, -13.75),
        Text("ID", 128.25, -8.75), Text("Total", 128.25, -13.75), Line(0, -5, 187, -5), Line(0, -20, 187, -20),
        Line(0, -5, 0, -20), Line(187, -5, 187, -20), Line(63.5, -10, 123.5, -10), Line(76, -5, 76, -15),
        Line(139.5, -5, 139.5, -15), Line(0, -15, 60, -15)},
       {Line(0, -5, 60, -5), Line(63.5, -5, 63.5, -15)},
       17,
       28},
      {"a frame around each part", "Drawing", kSplit + "check 14052\n",
       {Line(0, -5, 60, -5), Line(0, -20, 60, -20), Line(0, -5, 0, -20), Line(60, -5, 60, -20),
        Line(63.5, -5, 123.5, -5), Line(63.5, -15, 123.5, -15), Line(63.5, -5, 63.5, -15),
        Line(123.5, -5, 123.5, -15), Line(127, -5, 187, -5)},
       {Line(0, -5, 187, -5)},
       25,
       28},
      // The names head the first part only; the others begin level with its first row (-10).
      {"column names once", "Drawing", kSplit + kFormatPage + "click 14108\n",
       {Text("ID", 1.25, -8.75), Text("V-3", 64.75, -13.75), Text("Total", 128.25, -13.75), Line(76, -10, 76, -15),
        Line(0, -5, 187, -5)},
       {Text("ID", 64.75, -8.75), Line(63.5, -10, 123.5, -10), Line(76, -5, 76, -15)},
       15,
       20},
      // Scale 2,5: every figure 2.5 times the default's.
      {"scale", "Drawing", kOptionsPage + "set 14078 \"2,5\"\nkey 14078 ENTER\n",
       {Text("Items of the drawing", 3.125, -9.375, 6.25), Text("V-1", 3.125, -34.375, 6.25),
        Text("6.00", 96.875, -71.875, 6.25), Line(0, -12.5, 150, -12.5), Line(150, -12.5, 150, -75)},
       {},
       11,
       20},
      // Row height 0,25: rows 2.5 * 1.5 = 3.75 high, texts 0.625 in, cells 2 n + 1.25: x = 0, 11.25, 22.5, 33.75,
      // 55.
      {"row height", "Drawing", kOptionsPage + "set 14077 \"0,25\"\n",
       {Text("Items of the drawing", 0.625, -3.125), Text("ID", 0.625, -6.875), Text("V-1", 0.625, -10.625),
        Text("duct", 11.875, -10.625), Text("Total", 0.625, -21.875), Line(0, -3.75, 55, -3.75),
        Line(0, -22.5, 55, -22.5)},
       {},
       11,
       20},
      // Not split, the rows limited to a custom sheet of 100 by 22,5: V-3 would end at -25, below -22.5, so it
      // begins the second part with the sums, on the next sheet at x = 100. Lines: one frame around both parts (0 ..
      // 160), a header line and three column lines each, a row line each: 14; texts: 4 names more.
      {"limit the rows to a custom sheet", "Drawing",
       kOptionsPage + "check 14027 off\ncheck 14109\nclick 14034\nset 14035 \"100x22,5\"\n",
       {Text("V-2", 1.25, -18.75), Text("ID", 101.25, -8.75), Text("V-3", 101.25, -13.75),
        Text("Total", 101.25, -18.75), Line(0, -5, 160, -5), Line(0, -20, 160, -20)},
       {Text("V-3", 1.25, -23.75)},
       14,
       24},
      // The content 40 high (rows of 80, texts 20 in, characters 32 wide): the columns 3 * 32 + 40 = 136 ("V-1"),
      // 4 * 32 + 40 = 168 ("duct"), 32 + 40 = 72 ("1"), 168 ("1.00"): 544 wide. On A4 landscape (297 by 210) V-1
      // and V-2 fill -10 .. -170 and V-3 would end at -250, below -210: it begins the second part, on the sheet after
      // the one the first part reaches into, at x = 2 * 297 = 594.
      {"limit the rows to A4 landscape", "Drawing",
       kFormatPage + "set 14048 40\n" + kOptionsPage + "check 14027 off\ncheck 14109\nclick 14031\n",
       {Text("V-1", 20, -70, 40), Text("V-2", 20, -150, 40), Text("V-3", 614, -70, 40),
        Text("Total", 595.25, -93.75)},
       {Text("V-3", 20, -230, 40)},
       14,
       24},
      // On A4 portrait (297 high) all rows fit one part: V-3 -170 .. -250, the sums to -255.
      {"limit the rows to A4 portrait", "Drawing",
       kFormatPage + "set 14048 40\n" + kOptionsPage + "check 14027 off\ncheck 14109\nclick 14030\n",
       {Text("V-3", 20, -230, 40), Text("Total", 1.25, -253.75)},
       {},
       11,
       20},
      // The drawing-table target draws the same table: its scale acts alike.
      {"scale of the drawing table", "Drawing table", kOptionsPage + "set 14078 2\nkey 14078 ENTER\n",
       {Text("Items of the drawing", 2.5, -7.5, 5), Text("V-1", 2.5, -27.5, 5), Line(0, -10, 120, -10)},
       {},
       11,
       20},
  };
  return options;
}

class CadHostDrawingExport : public CadHostBill {
 protected:
  // The drawn table's entities after the steps, with the dialog's OK and the insertion point 0, 0.
  std::vector<std::string> Drawn(const Option& option) {
    const std::string drawing = Dxf()
                                    .Line(100000, 0, 101000, 0, ItemData("V-1", "duct"))
                                    .Line(100000, 0, 102000, 0, ItemData("V-2", "duct"))
                                    .Line(100000, 0, 103000, 0, ItemData("V-3", "duct"))
                                    .Text();
    EXPECT_EQ(Run("TABS_QOR_V", drawing,
                  kPickAll + ("dialog 14000\nselect 14061 \"" + option.target + "\"\n") + option.steps +
                      "click IDOK\npoint 0 0\n",
                  false, {"-o", temp_ / "out.dxf"}),
              0)
        << out_;
    EXPECT_TRUE(Shown("prompt point \"Insertion point of the table:\" -> 0 0")) << out_;
    return EzdxfLines(kDrawnScript, temp_ / "out.dxf");
  }
};

TEST_F(CadHostDrawingExport, EveryDrawingOptionActsOnTheDrawnTable) {
  if (!qor::test::RunEzdxf("import ezdxf", {}).available) GTEST_SKIP() << "python3 with ezdxf is not installed";
  for (const Option& option : Options()) {
    SCOPED_TRACE(option.name);
    const std::vector<std::string> drawn = Drawn(option);
    const std::string shown = ::testing::PrintToString(drawn);
    for (const std::string& entity : option.drawn) {
      EXPECT_NE(std::find(drawn.begin(), drawn.end(), entity), drawn.end()) << entity << "\n" << shown;
    }
    for (const std::string& entity : option.notDrawn) {
      EXPECT_EQ(std::find(drawn.begin(), drawn.end(), entity), drawn.end()) << entity << "\n" << shown;
    }
    const auto count = [&drawn](const char* kind) {
      return static_cast<int>(std::count_if(drawn.begin(), drawn.end(),
                                            [kind](const std::string& entity) { return entity.rfind(kind, 0) == 0; }));
    };
    if (option.lines >= 0) {
      EXPECT_EQ(count("LINE "), option.lines) << shown;
    }
    if (option.texts >= 0) {
      EXPECT_EQ(count("TEXT "), option.texts) << shown;
    }
  }
}

}  // namespace
