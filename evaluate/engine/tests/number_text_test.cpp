/*
 * Checks conversions between numbers, units and text against exact expected results. The cases are
 * independent of each other. The one process-wide state they touch is the numeric locale, which
 * the locale test changes and puts back at its end.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "evaluate/number_text.h"

namespace {

using T = QvDatTableType;

struct FactorCase {
  int from;
  int to;
  double factor;
};

TEST(NumberText, UnitFactors) {
  // Reversing a pair inverts the factor: 1 to 4 gives 0.001, 4 to 1 gives 1000. For 4 to 100 and 7
  // to 4 the factor is 1.0, so multiplying by it leaves a value unchanged.
  const FactorCase cases[] = {
      {1, 4, 0.001}, {4, 1, 1000.0}, {23, 21, 10000.0}, {4, 100, 1.0}, {7, 4, 1.0},
      {43, 41, 1e6}, {141, 143, 0.001}, {5, 5, 1.0},    {1, 3, 0.01},  {44, 40, 1e18},
  };
  for (const FactorCase& c : cases) {
    EXPECT_DOUBLE_EQ(UnitFactor(static_cast<T::QvColumnUnit>(c.from), static_cast<T::QvColumnUnit>(c.to)), c.factor)
        << c.from << " -> " << c.to;
  }
}

TEST(NumberText, CutsTrailingZerosOnlyBehindAPoint) {
  const char* cases[][2] = {{"12.500", "12.5"}, {"12.000", "12"}, {"100", "100"},
                            {"1500", "1500"},   {"1500,000", "1500"}, {"0.0", "0"}};
  for (const auto& c : cases) {
    CString text(c[0]);
    CutTrailingZeros(text);
    EXPECT_EQ(text, CString(c[1])) << c[0];
  }
}

TEST(NumberText, ReadsAndWritesInTheCLocale) {
  // A locale with a decimal comma, where installed, must not change the results.
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because a later setlocale call may overwrite the storage the returned pointer refers
  // to.
  const std::string saved = previous != nullptr ? previous : "C";
  std::setlocale(LC_NUMERIC, "cs_CZ.UTF-8");
  EXPECT_EQ(TextToDouble("2,5"), 2.5);
  EXPECT_EQ(TextToDouble("2.5"), 2.5);
  EXPECT_EQ(TextToDouble(nullptr), 0.0);
  EXPECT_EQ(DoubleToText(12.5), CString("12.5"));
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(NumberText, TrimsAndCutsAtParenthesis) {
  CString text("  A*  (steel only) ");
  CutAtParenthesis(text);
  EXPECT_EQ(text, CString("A*"));
  // Without a parenthesis even the outer blanks stay; they go only together with a cut.
  CString untouched("  B*  ");
  CutAtParenthesis(untouched);
  EXPECT_EQ(untouched, CString("  B*  "));
  // The leading tab survives: TrimBlanks takes off spaces, not other white space.
  CString tabs("\tx ");
  TrimBlanks(tabs);
  EXPECT_EQ(tabs, CString("\tx"));
}

TEST(NumberText, UnitTextsAppendTheExponent) {
  // Without the resource library the unit names are empty; the exponent and its markup remain.
  EXPECT_EQ(UnitText(T::unitSquareMetre, true), CString("|[2"));
  EXPECT_EQ(UnitText(T::unitCubicMetre, false), CString("3"));
  EXPECT_EQ(UnitText(T::unitNone, true), CString(""));
  EXPECT_EQ(UnitText(static_cast<T::QvColumnUnit>(7), true), CString(""));
}

}  // namespace
