// Every quantity drawn is counted once in the bill, whatever was set before (cadhost_bill.h): a template the last
// run kept for another drawing, bubbles paired left and right, columns joined under one merge name, a sort over a
// key some items lack. Drawings in millimetres, the bill in metres; every figure by hand beside it.
#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "cadhost_bill.h"

namespace {

using namespace qor::evaluate::ui::test;

// The steps that open the table definition and caption the grid's row `row` (16 pixels each under a header of 20;
// the caption cell from x = 150) with `caption`.
std::string Caption(int row, const std::string& caption) {
  return "click 14008\ndialog 14003\nclick 14021 190 " + std::to_string(28 + 16 * row) + "\nset 14000 \"" + caption +
         "\"\nkey 14000 ENTER\nclick IDOK\ndialog 14000\n";
}

class CadHostCountedOnce : public CadHostBill {
 protected:
  // The first drawing, R-1 with "_DN" 15 (a 1 m line), run with its _DN captioned "DN": the table definition changed,
  // so its last template is kept for the next run.
  void RunFirstDrawingWithACaption() {
    const std::string first = Dxf().Line(0, 0, 1000, 0, KeyedItem("R-1", {{"_DN", "15"}})).Text();
    ASSERT_EQ(Bill("TABS_QOR_V", first, Caption(1, "DN")), "Items of the drawing\nID|DN|Count|Length [m]\nR-1|15|1|1.00\nTotal||1|1.00\n");
  }
  // The next run in the same profile, dialog untouched.
  std::string Again(const std::string& command, const std::string& drawing) {
    EXPECT_EQ(Run(command, drawing, kPickAll + std::string("dialog 14000\nclick IDOK\nmessagebox OK\n"), true), 0)
        << out_;
    return Exported();
  }
};

// The keys of the next drawing are all compared, whatever the last template knew: R-4 of copper (1 m) and of steel
// (3 m) are two rows, never one "R-4 15 2 4.00"; R-5 keeps its _PN. The template's columns come first as it set them
// (DN captioned), the keys it did not know after them, shown. Sum: 3 pieces, 1 + 3 + 2 = 6 m.
TEST_F(CadHostCountedOnce, ATemplateOfAnotherDrawingComparesEveryKeyOfThisOne) {
  RunFirstDrawingWithACaption();
  const std::string next = Dxf()
                               .Line(0, 0, 1000, 0, KeyedItem("R-4", {{"_MAT", "Cu"}, {"_DN", "15"}}))
                               .Line(0, 0, 3000, 0, KeyedItem("R-4", {{"_MAT", "Fe"}, {"_DN", "15"}}))
                               .Line(0, 0, 2000, 0, KeyedItem("R-5", {{"_DN", "20"}, {"_PN", "6"}}))
                               .Text();
  EXPECT_EQ(Again("TABS_QOR_V", next),
            "Items of the drawing\n"
            "ID|DN|Count|Length [m]|_MAT|_PN\n"
            "R-4|15|1|1.00|Cu|\n"
            "R-4|15|1|3.00|Fe|\n"
            "R-5|20|1|2.00||6\n"
            "Total||3|6.00||\n");
}

// A drawing with areas after one without keeps its Area column: two circles of radius 1 m (pi m2 each) and two
// squares of 1 m (1 m2 each): 2 pi + 2 = 8.28 m2.
TEST_F(CadHostCountedOnce, ATemplateWithoutAreasLeavesThisDrawingsAreas) {
  RunFirstDrawingWithACaption();
  const std::string areas = Dxf()
                                .Circle(0, 0, 1000, KeyedItem("R-6", {}))
                                .Circle(5000, 0, 1000, KeyedItem("R-6", {}))
                                .LwPolyline({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, 1, KeyedItem("R-7", {}))
                                .LwPolyline({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, 1, KeyedItem("R-7", {}))
                                .Text();
  EXPECT_EQ(Again("TABS_QOR_V", areas),
            "Items of the drawing\nID|Count|Area [m2]\nR-6|2|" + Fixed(2 * std::numbers::pi) + "\nR-7|2|2.00\nTotal|4|" +
                Fixed(2 * std::numbers::pi + 2) + "\n");
}

// The sewer table shares the template folder with the air-duct table: after TABS_QOR_V's, two pipes of Z-1 with the
// slopes 2 % (4 m) and 1 % (2 m) stay two rows. Sum: 2 pieces, 6 m.
TEST_F(CadHostCountedOnce, ASewerTableAfterAnAirDuctTableComparesItsSlopes) {
  RunFirstDrawingWithACaption();
  const std::string sewer = Dxf()
                                .Line(0, 0, 4000, 0, KeyedItem("Z-1", {{"_SLOPE", "2 %"}}))
                                .Line(0, 0, 2000, 0, KeyedItem("Z-1", {{"_SLOPE", "1 %"}}))
                                .Text();
  const std::string bill = Again("TABS_QOR_Z", sewer);
  EXPECT_NE(bill.find("Z-1|1|4.00|2 %\n"), std::string::npos) << bill;
  EXPECT_NE(bill.find("Z-1|1|2.00|1 %\n"), std::string::npos) << bill;
  EXPECT_NE(bill.find("Total|2|6.00|\n"), std::string::npos) << bill;
}

// Paired bubbles keep each side's numbers on its row. O1/L x2, O1/P x2, O2/L x3, O2/P x2 (each a line of 1 m): the
// rows 2 + 2 + 3 + 2 = 9 pieces and 9 m, and so the sum row.
TEST_F(CadHostCountedOnce, PairedBubblesAreSummedOnBothSides) {
  Dxf drawing;
  for (const auto& [id, count] : std::vector<std::pair<const char*, int>>{{"O1/L", 2}, {"O1/P", 2}, {"O2/L", 3}, {"O2/P", 2}}) {
    for (int i = 0; i < count; ++i) drawing.Line(0, 0, 1000, 0, KeyedItem(id, {}));
  }
  EXPECT_EQ(Bill("TABS_BUBBLE_EX", drawing.Text()),
            "Items of the drawing\nID|Count|Length [m]\nO1/L|2|2.00\nO1/P|2|2.00\nO2/L|3|3.00\nO2/P|2|2.00\n"
            "Total|9|9.00\n");
}

// B3/L and B3/R, lines of 2 m, and B4/l and b4/P, circles of radius 1 m (pi m2): each a row of 1 piece with its
// figure; sum 4 pieces, 2 + 2 = 4 m, pi + pi = 6.28 m2.
TEST_F(CadHostCountedOnce, PairedBubblesOfEqualFiguresAreSummedOnBothSides) {
  const std::string drawing = Dxf()
                                  .Line(0, 0, 2000, 0, KeyedItem("B3/L", {}))
                                  .Line(0, 0, 2000, 0, KeyedItem("B3/R", {}))
                                  .Circle(0, 0, 1000, KeyedItem("B4/l", {}))
                                  .Circle(0, 0, 1000, KeyedItem("b4/P", {}))
                                  .Text();
  const std::string pi = Fixed(std::numbers::pi);
  EXPECT_EQ(Bill("TABS_BUBBLE_EX", drawing),
            "Items of the drawing\nID|Count|Length [m]|Area [m2]\nB3/L|1|2.00|\nB3/R|1|2.00|\nB4/l|1||" + pi +
                "\nb4/P|1||" + pi + "\nTotal|4|4.00|" + Fixed(2 * std::numbers::pi) + "\n");
}

// _DN and _PN joined under the merge name "DN/PN" (the grid's merge cell, from x = 450): a _DN an item lacks reads
// as the empty text, so M-2 (no _DN, _PN 10) shows "10" as M-3 (_DN held empty, _PN 10) does; M-4 "15, 6". The
// columns: ID, _DN (the leader, first in the drawing), _PN.
TEST_F(CadHostCountedOnce, JoinedColumnsReadAMissingKeyAsEmpty) {
  const std::string drawing = Dxf()
                                  .Line(0, 0, 2000, 0, KeyedItem("M-3", {{"_DN", ""}, {"_PN", "10"}}))
                                  .Line(0, 0, 1000, 0, KeyedItem("M-2", {{"_PN", "10"}}))
                                  .Line(0, 0, 3000, 0, KeyedItem("M-4", {{"_DN", "15"}, {"_PN", "6"}}))
                                  .Text();
  const std::string join =
      "click 14008\ndialog 14003\n"
      "click 14021 500 44\nset 14000 DN/PN\nkey 14000 ENTER\n"
      "click 14021 500 60\nset 14000 DN/PN\nkey 14000 ENTER\n"
      "click IDOK\ndialog 14000\n";
  EXPECT_EQ(Bill("TABS_QOR_V", drawing, join),
            "Items of the drawing\nID|DN/PN|Count|Length [m]\nM-2|10|1|1.00\nM-3|10|1|2.00\nM-4|15, 6|1|3.00\n"
            "Total||3|6.00\n");
}

// Sorted by _DN ascending, then ID descending (the sort dialog's first two rows): the items lacking _DN and the one
// holding it empty show the same empty cell, so the ID orders them: M-5, M-3, M-2; then 20, 50, 100 by number.
TEST_F(CadHostCountedOnce, ASortOrdersItemsLackingAKeyAsThoseHoldingItEmpty) {
  const std::string drawing = Dxf()
                                  .Line(0, 0, 6000, 0, KeyedItem("M-7", {{"_DN", "100"}}))
                                  .Line(0, 0, 3000, 0, KeyedItem("M-2", {}))
                                  .Line(0, 0, 2000, 0, KeyedItem("M-3", {{"_DN", ""}}))
                                  .Line(0, 0, 4000, 0, KeyedItem("M-4", {{"_DN", "20"}}))
                                  .Line(0, 0, 1000, 0, KeyedItem("M-5", {}))
                                  .Line(0, 0, 5000, 0, KeyedItem("M-6", {{"_DN", "50"}}))
                                  .Text();
  const std::string sort =
      "click 14008\ndialog 14003\nclick 14102\n"
      "dialog 14032\nselect 14105 _DN\nselect 14106 ID\nclick 14108\nclick IDOK\n"
      "dialog 14003\nclick IDOK\ndialog 14000\n";
  EXPECT_EQ(Bill("TABS_QOR_V", drawing, sort),
            "Items of the drawing\nID|_DN|Count|Length [m]\n"
            "M-5||1|1.00\nM-3||1|2.00\nM-2||1|3.00\nM-4|20|1|4.00\nM-6|50|1|5.00\nM-7|100|1|6.00\n"
            "Total||6|21.00\n");
}

}  // namespace
