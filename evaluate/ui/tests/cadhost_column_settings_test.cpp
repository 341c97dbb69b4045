// A column's number settings kept with the table's last template act in every export (cadhost_bill.h): the rounding
// step rounds each row's figure and the sum row's, in the text file and in the drawn table. Drawings in millimetres,
// the bill in metres; every figure by hand beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cadhost_bill.h"

namespace {

using namespace qor::evaluate::ui::test;

// The last template of the building-services table as the table definition writes it (CR LF lines): the columns
// ID, _DN, Count and Length, the Length with the rounding step `step` (its column record's 15th line) and two
// decimals.
std::string LastTemplate(const std::string& step) {
  const auto column = [](const char* title, bool sum, const std::string& rounding) {
    std::string lines = std::string("5\n1\n") + title + "\n" + title + "\n0\n20\n" + (sum ? "4\n1\nTotal\n" : "0\n0\n\n") +
                        "0\n0\n0\n0\n2\n" + rounding + "\n\n\n";
    return lines;
  };
  std::string text = "QvItemsEvaluate: Template table\n12\nQOR\n4\n";
  text += column("ID", false, "0") + column("_DN", false, "0");
  text += std::string("5\n1\nCount\nCount\n0\n20\n0\n1\nTotal\n0\n0\n0\n0\n2\n0\n\n\n");
  text += column("Length", true, step);
  text += "\n0\n\n*\n0\n0\n1\n1\nID\n0\n, \n0\n0\n0\n0\n0\n";
  std::string crlf;
  for (char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return crlf;
}

class CadHostColumnSettings : public CadHostBill {
 protected:
  // V-1 (_DN 20) a line of 4235 mm, V-2 (_DN 80) one of 5905 mm: 4.235 + 5.905 = 10.14 m.
  const std::string drawing_ = Dxf()
                                   .Line(0, 0, 4235, 0, KeyedItem("V-1", {{"_DN", "20"}}))
                                   .Line(0, 0, 5905, 0, KeyedItem("V-2", {{"_DN", "80"}}))
                                   .Text();
  void KeepTemplate(const std::string& step) {
    std::filesystem::remove_all(temp_ / "profile");
    std::filesystem::create_directories(temp_ / "profile/Template/QOR");
    temp_.Write("profile/Template/QOR/TemplateLast.ttab", LastTemplate(step));
  }
};

// A rounding step of 0.5: 4.235 is nearer 4.0 than 4.5, 5.905 nearer 6.0 than 5.5; the sum 10.14 nearer 10.0 than
// 10.5. Without a step the figures keep their two decimals: 4.24 (4.235 rounds up), 5.91 (5.905), 10.14.
TEST_F(CadHostColumnSettings, TheRoundingStepActsInTheTextFile) {
  KeepTemplate("0.5");
  ASSERT_EQ(Run("TABS_QOR_V", drawing_, kPickAll + std::string("dialog 14000\nclick IDOK\nmessagebox OK\n"), true), 0)
      << out_;
  EXPECT_EQ(Exported(), "Items of the drawing\nID|_DN|Count|Length [m]\nV-1|20|1|4.00\nV-2|80|1|6.00\nTotal||2|10.00\n");
  KeepTemplate("0");
  ASSERT_EQ(Run("TABS_QOR_V", drawing_, kPickAll + std::string("dialog 14000\nclick IDOK\nmessagebox OK\n"), true), 0)
      << out_;
  EXPECT_EQ(Exported(), "Items of the drawing\nID|_DN|Count|Length [m]\nV-1|20|1|4.24\nV-2|80|1|5.91\nTotal||2|10.14\n");
}

// The drawn table rounds alike: 4.00, 6.00 and 10.00, never 4.24, 5.91 or 10.14.
TEST_F(CadHostColumnSettings, TheRoundingStepActsInTheDrawnTable) {
  KeepTemplate("0.5");
  ASSERT_EQ(Run("TABS_QOR_V", drawing_,
                kPickAll + std::string("dialog 14000\nselect 14061 \"Drawing\"\nclick IDOK\npoint 0 0\n"), true,
                {"-o", temp_ / "out.dxf"}),
            0)
      << out_;
  const std::vector<std::string> texts = DrawnTexts(temp_ / "out.dxf");
  for (const char* shown : {"4.00", "6.00", "10.00"}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), shown), texts.end()) << shown << ::testing::PrintToString(texts);
  }
  for (const char* unrounded : {"4.24", "5.91", "10.14"}) {
    EXPECT_EQ(std::find(texts.begin(), texts.end(), unrounded), texts.end()) << unrounded;
  }
}

}  // namespace
