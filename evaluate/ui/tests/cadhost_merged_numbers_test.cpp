// Equal items measured by different kinds (cadhost_bill.h): a merge adds every number of every merged item, lengths
// and areas alike, whichever item comes first, in the drawing and when evaluation files are joined; the sum row
// totals them. Drawings are in millimetres, the bill in metres; every figure by hand beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cadhost_bill.h"

namespace {

using namespace qor::evaluate::ui::test;

// Eight items of three IDs, all of the type "x":
//   M-1: a line of 1 m, a circle of radius 1 m, a line of 2 m and a closed square of 1 m: 4 pieces, 1 + 2 = 3 m,
//        pi * 1^2 + 1 * 1 = 4.1416 m2;
//   M-2: a circle of radius 1 m first, then a line of 3 m: 2 pieces, 3 m, pi = 3.1416 m2;
//   M-3: a line of 4 m and a closed rectangle of 2 by 1 m: 2 pieces, 4 m, 2 m2.
// The sum row: 8 pieces, 3 + 3 + 4 = 10 m, 4.1416 + 3.1416 + 2 = 9.2832 m2.
std::string EightItems() {
  return Dxf(Dxf::kR2000)
      .Line(0, 0, 1000, 0, ItemData("M-1", "x"))
      .Circle(0, 0, 1000, ItemData("M-1", "x"))
      .Line(0, 0, 0, 2000, ItemData("M-1", "x"))
      .LwPolyline({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, 1, ItemData("M-1", "x"))
      .Circle(0, 0, 1000, ItemData("M-2", "x"))
      .Line(0, 0, 3000, 0, ItemData("M-2", "x"))
      .Line(0, 0, 4000, 0, ItemData("M-3", "x"))
      .LwPolyline({{0, 0}, {2000, 0}, {2000, 1000}, {0, 1000}}, 1, ItemData("M-3", "x"))
      .Text();
}

const char kMerged[] =
    "Items of the drawing\n"
    "ID|_TYPE|Count|Length [m]|Area [m2]\n"
    "M-1|x|4|3.00|4.14\n"
    "M-2|x|2|3.00|3.14\n"
    "M-3|x|2|4.00|2.00\n"
    "Total||8|10.00|9.28\n";

// Every table that merges equal items: one row per ID with all its numbers. The rooms' table lists every item, each
// with its own number, and totals alike.
TEST_F(CadHostBill, EqualItemsMeasuredByDifferentKindsMergeWithAllTheirNumbers) {
  for (const char* command :
       {"TABS_QOR_V", "TABS_BUBBLE_EX", "TABS_LINTEL_EX", "TABS_CEILING_EX", "TABS_CEILING_BEAM"}) {
    SCOPED_TRACE(command);
    EXPECT_EQ(Bill(command, EightItems()), kMerged);
  }
  const std::string rooms = Bill("TABS_ROOM_EX", EightItems());
  EXPECT_NE(rooms.find("Total||8|10.00|9.28\n"), std::string::npos) << rooms;
}

// The drawing export of the same bill, read back with ezdxf: the merged rows' figures and the sums.
TEST_F(CadHostBill, TheDrawingExportShowsEveryMergedNumber) {
  if (EzdxfMissing()) GTEST_SKIP() << "python3 with ezdxf is not installed";
  const std::vector<std::string> texts = EzdxfTexts(DrawingExport("TABS_QOR_V", EightItems()));
  const std::vector<std::string> table = {"M-1", "x", "4", "3.00", "4.14", "M-2", "x", "2", "3.00", "3.14",
                                          "M-3", "x", "2", "4.00", "2.00", "Total", "8", "10.00", "9.28"};
  for (const std::string& text : table) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text << ::testing::PrintToString(texts);
  }
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "7.00"), texts.end()) << "the lengths of the first items only";
}

// An evaluation file holds M-1 as one kind, the drawing as the other: the joined bill adds both numbers, whichever
// is in the file. A line of 2 m and a circle of radius 1 m: 2 pieces, 2 m, pi = 3.14 m2.
TEST_F(CadHostBill, AJoinedFileAddsEveryNumberOfItsItems) {
  const std::string line = Dxf().Line(0, 0, 2000, 0, ItemData("M-1", "x")).Text();
  const std::string circle = Dxf().Circle(0, 0, 1000, ItemData("M-1", "x")).Text();
  struct Case {
    const char* name;
    std::string inFile;
    std::string inDrawing;
    std::string bill;
  };
  // The drawing's table comes first; the file's column it lacks is added after its own.
  const Case cases[] = {
      {"the line in the file", line, circle,
       "ID|_TYPE|Count|Area [m2]|Length [m]\nM-1|x|2|3.14|2.00\nTotal||2|3.14|2.00\n"},
      {"the circle in the file", circle, line,
       "ID|_TYPE|Count|Length [m]|Area [m2]\nM-1|x|2|2.00|3.14\nTotal||2|2.00|3.14\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = temp_ / (c.inFile == line ? "line.itab" : "circle.itab");
    ASSERT_EQ(Run("TABS_QOR_V", c.inFile,
                  kPickAll + ("dialog 14000\nselect 14061 \"Evaluation file only\"\nclick IDOK\nfile " + path +
                              "\ndialog 14012\nclick IDOK\n")),
              0)
        << out_;
    EXPECT_EQ(Bill("TABS_QOR_V", c.inDrawing, "click 14015\nfile " + path + "\n"), "Items of the drawing\n" + c.bill);
  }
}

}  // namespace
