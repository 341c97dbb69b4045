// Item keys named like the table's own columns (cadhost_bill.h): each key gets a column of its own, headed by the
// key, and the table's own columns keep their numbers, in this run and in the next one, which the kept template
// shapes, in the text and in the drawing export.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cadhost_bill.h"

namespace {

using namespace qor::evaluate::ui::test;

// Item data with the keys "Length", "Count", "Area", "ID", "Length (key)" and "length".
std::string KeyData(const std::string& id, const std::string& length) {
  std::string data = G(1001, "QOR_DATA") + G(1000, id);
  for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
           {"Length", length}, {"Count", "7"}, {"Area", "a"}, {"ID", "b"}, {"Length (key)", "c"}, {"length", "d"}}) {
    data += G(1000, key) + G(1000, value);
  }
  return data;
}

// K-1, a line of 2 m whose key "Length" holds 1250, and K-2, a circle of radius 1 m (pi = 3.14 m2) whose "Length"
// holds 800. The six keys head six text columns, in the order they come, then the table's own Count, Length [m] and
// Area [m2]; the sum row: 2 pieces, 2.00 m, 3.14 m2.
TEST_F(CadHostBill, AKeyNamedLikeAnOwnColumnGetsAColumnOfItsOwn) {
  const std::string drawing =
      Dxf().Line(0, 0, 2000, 0, KeyData("K-1", "1250")).Circle(0, 0, 1000, KeyData("K-2", "800")).Text();
  const std::string bill =
      "Items of the drawing\n"
      "ID|Length|Count|Area|ID|Length (key)|length|Count|Length [m]|Area [m2]\n"
      "K-1|1250|7|a|b|c|d|1|2.00|\n"
      "K-2|800|7|a|b|c|d|1||3.14\n"
      "Total|||||||2|2.00|3.14\n";
  EXPECT_EQ(Bill("TABS_QOR_V", drawing), bill);
  // The next run, shaped by the template the first one kept.
  ASSERT_EQ(Run("TABS_QOR_V", drawing, kPickAll + std::string("dialog 14000\nclick IDOK\nmessagebox OK\n"), true), 0)
      << out_;
  EXPECT_EQ(Exported(), bill);

  if (EzdxfMissing()) GTEST_SKIP() << "python3 with ezdxf is not installed";
  const std::vector<std::string> texts = EzdxfTexts(DrawingExport("TABS_QOR_V", drawing));
  for (const char* text : {"Length", "Length [m]", "Length (key)", "length", "1250", "800", "2.00", "3.14"}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text << ::testing::PrintToString(texts);
  }
}

}  // namespace
