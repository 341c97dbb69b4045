/*
 * Pins down the behaviour of CQvDatTableCell: typed values, equality, addition, number and unit
 * texts, letter case, office text conversion and copying. RealCell, TextCell and IntCell build
 * cells of column 1 for most of the tests, while the tests that need sub-items or units build
 * items and tables. Where an operation can refuse its input, the tests also check what is left in
 * the target, since callers go on using it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine_fixture.h"
#include "evaluate/cell.h"
#include "evaluate/column.h"

namespace {

using namespace qor::evaluate::test;

CQvDatTableCell RealCell(double value) {
  CQvDatTableCell cell(1, T::cellReal);
  cell.SetCellReal(value);
  return cell;
}

CQvDatTableCell TextCell(const char* text) {
  CQvDatTableCell cell(1, T::cellText);
  cell.SetCellStr(text);
  return cell;
}

CQvDatTableCell IntCell(int value) {
  CQvDatTableCell cell(1, T::cellInt);
  cell.SetCellInt(value);
  return cell;
}

TEST(CellValue, GettersOfAnotherTypeGiveTheNeutralValue) {
  CQvDatTableCell cell(7, T::cellNone);
  EXPECT_EQ(cell.GetColumnID(), 7u);
  // The setter also changes the type: the cell was created without a value and is a real from here
  // on.
  cell.SetCellReal(2.5);
  EXPECT_EQ(cell.GetCellStr(), "");
  EXPECT_EQ(cell.GetCellStrPtr(), nullptr);
  EXPECT_EQ(cell.GetCellInt(), 0);
  // A null text makes the cell a text cell holding an empty string, so the pointer getter no
  // longer returns null.
  cell.SetCellStr(nullptr);
  EXPECT_TRUE(cell.CellIsStrVal());
  EXPECT_STREQ(cell.GetCellStrPtr(), "");
  EXPECT_EQ(cell.GetCellReal(), 0.0);
  // The other fields keep what they held and come back with their type.
  cell.SetCellReal(cell.m_val.m_real);
  EXPECT_EQ(cell.GetCellReal(), 2.5);
}

TEST(CellEquality, RealsAreEqualWithinTheDrawingUnitTolerance) {
  // m_dwgUnits is static and outlives the test body, so the settings guard is created before the
  // first change.
  ScopedEvaluateSettings settings;
  CQvDatItemsEvaluate::m_dwgUnits = 1;
  EXPECT_TRUE(RealCell(1.0) == RealCell(1.0000000005));
  EXPECT_FALSE(RealCell(1.0) == RealCell(1.000000002));
  CQvDatItemsEvaluate::m_dwgUnits = 1000;
  // The tolerance grows with the drawing unit: a difference of 2e-9 separates two reals at 1 but
  // not at 1000.
  EXPECT_TRUE(RealCell(1.0) == RealCell(1.0000000005));
  EXPECT_TRUE(RealCell(1.0) == RealCell(1.000000002));
}

TEST(CellEquality, TypesMustMatchAndCellsWithoutValueAreEqual) {
  EXPECT_FALSE(RealCell(3.0) == IntCell(3));
  // Two cells without a value are equal even though their columns, 1 and 2, differ.
  EXPECT_TRUE(CQvDatTableCell(1, T::cellNone) == CQvDatTableCell(2, T::cellNone));
  EXPECT_FALSE(TextCell("Abc") == TextCell("abc"));
  EXPECT_TRUE(TextCell("abc") == TextCell("abc"));
}

TEST(CellArithmetic, PlusAddsOnlyRealsToRealsAndIntegersToIntegers) {
  CQvDatTableCell real = RealCell(1.5);
  real += RealCell(2.0);
  EXPECT_EQ(real.GetCellReal(), 3.5);
  // An operand of another type is ignored, not converted, so the 3.5 stays.
  real += IntCell(4);
  EXPECT_EQ(real.GetCellReal(), 3.5);
  CQvDatTableCell text = TextCell("1 m");
  // The operator neither joins texts nor adds the numbers in them; AddValStr does the latter.
  text += TextCell("2 m");
  EXPECT_EQ(text.GetCellStr(), "1 m");
  CQvDatTableCell integer = IntCell(2);
  integer += IntCell(3);
  EXPECT_EQ(integer.GetCellInt(), 5);
}

TEST(CellArithmetic, IntegersHoldAtTheLimitsInsteadOfWrapping) {
  // A total of counts read from a damaged file went past INT_MAX and came out as a negative quantity.
  struct Case {
    int a, b, sum, product;
  };
  // A result outside the int range becomes the nearer limit. INT_MIN times -1 is one above INT_MAX
  // and gives INT_MAX; -70000 times 70000 is -4900000000 and gives INT_MIN. INT_MAX plus INT_MIN
  // fits and stays exactly -1.
  const Case kCases[] = {{INT_MAX, 1, INT_MAX, INT_MAX},          {INT_MIN, -1, INT_MIN, INT_MAX},
                         {INT_MAX, INT_MIN, -1, INT_MIN},        {INT_MIN, INT_MIN, INT_MIN, INT_MAX},
                         {2, 3, 5, 6},                           {-70000, 70000, 0, INT_MIN},
                         {INT_MAX - 1, 1, INT_MAX, INT_MAX - 1}, {0, INT_MIN, INT_MIN, 0}};
  for (const Case& c : kCases) {
    EXPECT_EQ(CQvDatTableCell::AddInts(c.a, c.b), c.sum) << c.a << " + " << c.b;
    EXPECT_EQ(CQvDatTableCell::MultiplyInts(c.a, c.b), c.product) << c.a << " x " << c.b;
    // The operator and AddVal must hold at the same limits as AddInts, so each sum is checked
    // along all three ways.
    CQvDatTableCell cell = IntCell(c.a);
    cell += IntCell(c.b);
    EXPECT_EQ(cell.GetCellInt(), c.sum);
    CQvDatTableCell::QvCellVal value = IntCell(c.a).m_val;
    EXPECT_TRUE(CQvDatTableCell::AddVal(value, IntCell(c.b).m_val));
    EXPECT_EQ(value.m_int, c.sum);
  }
}

struct AddStrCase {
  // Becomes the suffix of the test name, where googletest accepts only letters, digits and
  // underscores.
  const char* name;
  const char* target;
  const char* source;
  bool result;
  // The target after the call; for a refused addition this is its old text.
  const char* expected;
};

class CellAddValStr : public testing::TestWithParam<AddStrCase> {};

TEST_P(CellAddValStr, AddsNumberAndUnitTexts) {
  std::string target = GetParam().target;
  EXPECT_EQ(CQvDatTableCell::AddValStr(target, GetParam().source), GetParam().result);
  EXPECT_EQ(target, GetParam().expected);
}

// The sum takes the larger number of decimals: 1.5 plus 2.25 is 3.75, which one decimal would cut
// to 3.7. A decimal comma is read, but the sum is written with a point. An empty side counts as
// nothing to add and succeeds, whereas differing units or a missing number refuse the addition.
INSTANTIATE_TEST_SUITE_P(
    Cases, CellAddValStr,
    testing::Values(AddStrCase{"more_decimals_win", "1.5 m", "2.25 m", true, "3.75 m"},
                    AddStrCase{"integer_and_decimal", "1.5 m", "2 m", true, "3.5 m"},
                    AddStrCase{"units_differ", "1.5 m", "2 kg", false, "1.5 m"},
                    AddStrCase{"empty_target_takes_source", "", "4 m", true, "4 m"},
                    AddStrCase{"empty_source_keeps_target", "4 m", "", true, "4 m"},
                    AddStrCase{"no_leading_number", "abc", "4 m", false, "abc"},
                    AddStrCase{"decimal_comma", "1,5 m", "1,25 m", true, "2.75 m"}),
    [](const testing::TestParamInfo<AddStrCase>& info) { return std::string(info.param.name); });

TEST(CellAddVal, TypesMustMatch) {
  CQvDatTableCell a = RealCell(1.0);
  EXPECT_FALSE(CQvDatTableCell::AddVal(a.m_val, IntCell(1).m_val));
  EXPECT_TRUE(CQvDatTableCell::AddVal(a.m_val, RealCell(2.0).m_val));
  EXPECT_EQ(a.GetCellReal(), 3.0);
  CQvDatTableCell none(1, T::cellNone);
  // Matching types are not enough: two cells without a value compare equal but cannot be added.
  EXPECT_FALSE(CQvDatTableCell::AddVal(none.m_val, CQvDatTableCell(1, T::cellNone).m_val));
}

TEST(CellNumberText, SplitsNumberDecimalsAndUnit) {
  // The start values differ from the expected results, so an output that was not written would be
  // noticed.
  double value = -1;
  int decimals = -1;
  std::string unit = "x";
  EXPECT_TRUE(CQvDatTableCell::GetNumFromStr("12,5 m", value, decimals, unit));
  EXPECT_EQ(value, 12.5);
  EXPECT_EQ(decimals, 1);
  // The blank before the unit stays part of it, unlike in GetCellStrUnit.
  EXPECT_EQ(unit, " m");
  // An empty text is a valid zero without a unit, while a text that starts with a letter is
  // refused.
  EXPECT_TRUE(CQvDatTableCell::GetNumFromStr("", value, decimals, unit));
  EXPECT_EQ(value, 0.0);
  EXPECT_EQ(unit, "");
  EXPECT_FALSE(CQvDatTableCell::GetNumFromStr("m12", value, decimals, unit));
  EXPECT_EQ(decimals, 0);
  EXPECT_TRUE(CQvDatTableCell::GetNumFromStr("3x4", value, decimals, unit));
  EXPECT_EQ(value, 3.0);
  EXPECT_EQ(unit, "x4");  // digits after the first other character belong to the unit
}

// Rounding 2.96 to one decimal would give 3.0; cutting gives 2.9. More than six decimals are
// reduced to six, and a negative count gives an empty text.
TEST(CellNumberText, FormatsByCuttingNotRounding) {
  EXPECT_EQ(CQvDatTableCell::getStrFromDbl(2.96, 1), "2.9");
  EXPECT_EQ(CQvDatTableCell::getStrFromDbl(2.96, 0), "2");
  EXPECT_EQ(CQvDatTableCell::getStrFromDbl(2.5, 9), "2.500000");
  EXPECT_EQ(CQvDatTableCell::getStrFromDbl(2.5, -1), "");
  EXPECT_EQ(CQvDatTableCell::getStrFromDbl(-0.25, 2), "-0.25");
}

TEST(CellPipeline, AdditionalLengthIsAppliedOnce) {
  CQvDatTableCell marked = RealCell(100.0);
  marked.m_lenAdditional = true;
  marked.CalculateLenAdditional(5.0);
  EXPECT_DOUBLE_EQ(marked.GetCellReal(), 105.0);
  // Repeating the call must not lengthen the cell again: 100 plus 5 stays 105.
  marked.CalculateLenAdditional(5.0);
  EXPECT_DOUBLE_EQ(marked.GetCellReal(), 105.0);
  CQvDatTableCell unmarked = RealCell(100.0);
  unmarked.CalculateLenAdditional(5.0);
  EXPECT_EQ(unmarked.GetCellReal(), 100.0);
}

TEST(CellPipeline, SummationAddsTheSubItemCells) {
  CQvDatTableItem item;
  AddSubItem(item, {{9, 2}});
  AddSubItem(item, {{8, "other column"}});
  AddSubItem(item, {{9, 3}});
  // The third argument marks the cell as a summation; without the mark the calculation leaves the
  // value alone, as the last part of this test shows.
  CQvDatTableCell sum(1, T::cellReal, true);
  sum.m_summationColumnID = 9;
  sum.CalculateSummationAndSet(&item);
  // The result takes the type of the summed cells: the cell was created as a real, but 2 plus 3
  // are integers. The sub-item without column 9 is passed over.
  EXPECT_TRUE(sum.CellIsIntVal());
  EXPECT_EQ(sum.GetCellInt(), 5);
  sum.CalculateSummationAndSet(&item);  // recomputed, not added again
  EXPECT_EQ(sum.GetCellInt(), 5);

  CQvDatTableItem mixed;
  AddSubItem(mixed, {{9, 2.0}});
  AddSubItem(mixed, {{9, 3}});
  // A real and an integer cannot be summed, so the cell turns into an empty text and the earlier 5
  // does not survive.
  sum.CalculateSummationAndSet(&mixed);
  EXPECT_TRUE(sum.CellIsStrVal());
  EXPECT_EQ(sum.GetCellStr(), "");

  CQvDatTableCell notSummation(1, T::cellReal, false);
  notSummation.m_summationColumnID = 9;
  notSummation.SetCellReal(7.0);
  notSummation.CalculateSummationAndSet(&item);
  EXPECT_EQ(notSummation.GetCellReal(), 7.0);
}

struct CaseChange {
  const char* name;
  // A plain int, so that a case can also pass a number such as 7, which leaves the text unchanged.
  int type;
  const char* text;
  const char* expected;
};

class CellLetterCase : public testing::TestWithParam<CaseChange> {};

TEST_P(CellLetterCase, ChangesTextCells) {
  CQvDatTableCell cell = TextCell(GetParam().text);
  cell.setCharCaseTypeData(static_cast<T::QvCharCaseType>(GetParam().type));
  EXPECT_EQ(cell.GetCellStr(), GetParam().expected);
}

// Sentence case raises the first letter after leading blanks and after a full stop or exclamation
// mark, with or without a blank between, and lowers the rest. A digit uses up the start of the
// sentence, so "1st" keeps its small s. The bytes 0x8A and 0x9A are the two cases of one letter in
// Windows-1250, which a conversion limited to ASCII would miss.
INSTANTIATE_TEST_SUITE_P(
    Cases, CellLetterCase,
    testing::Values(CaseChange{"sentence_after_blanks", 1, "  hello world. bye", "  Hello world. Bye"},
                    CaseChange{"sentence_digit_first", 1, "1st place", "1st place"},
                    CaseChange{"sentence_marks", 1, "FIRST. second!third", "First. Second!Third"},
                    CaseChange{"lower_code_page", 2, "\x8AKODA", "\x9Akoda"},
                    CaseChange{"upper_code_page", 3, "\x9Akoda", "\x8AKODA"},
                    CaseChange{"other_value_unchanged", 7, "MiXeD", "MiXeD"}),
    [](const testing::TestParamInfo<CaseChange>& info) { return std::string(info.param.name); });

TEST(CellLetterCaseOther, NumbersAreLeft) {
  CQvDatTableCell real = RealCell(1.0);
  real.setCharCaseTypeData(T::caseUpper);
  EXPECT_EQ(real.GetCellReal(), 1.0);
}

TEST(CellTexts, UnitPartAndDirectSize) {
  EXPECT_EQ(TextCell("12.5 m2").GetCellStrUnit(), "m2");
  EXPECT_EQ(TextCell("-").GetCellStrUnit(), "");
  // The unit starts at the first character that cannot belong to the number part, and later digits
  // stay in it.
  EXPECT_EQ(TextCell("2*3 ks 4").GetCellStrUnit(), "ks 4");
  EXPECT_EQ(RealCell(1.0).GetCellStrUnit(), "");
  EXPECT_EQ(CQvDatTableCell::GetSizeValStrQorDirect("200x100/L"), "200x100");
  // Only the part after the last slash is dropped, so a size that itself contains a slash
  // survives.
  EXPECT_EQ(CQvDatTableCell::GetSizeValStrQorDirect("200/100/P"), "200/100");
  EXPECT_EQ(CQvDatTableCell::GetSizeValStrQorDirect("DN50"), "DN50");
}

TEST(CellDisplayUnit, ConvertsFromTheBaseUnit) {
  CQvDatTable table("t");
  CQvDatTableColumn* column = AddColumn(table, {1, "Length", 0, T::cellReal});
  column->SetColumnBaseUnit(T::unitMillimetre);
  column->AddColumnUnits(T::unitMetre);
  // The unit must have been added to the column before it can be chosen.
  ASSERT_TRUE(column->SetColumnUnit(T::unitMetre));
  CQvDatTableCell cell = RealCell(2500.0);
  EXPECT_DOUBLE_EQ(cell.GetCellRealCalcUnit(&table), 2.5);
  // Without a table, or when the table lacks the cell's column, there is no unit to convert with
  // and the result is 0.
  EXPECT_EQ(cell.GetCellRealCalcUnit(nullptr), 0.0);
  CQvDatTableCell other(2, T::cellReal);
  other.SetCellReal(5.0);
  EXPECT_EQ(other.GetCellRealCalcUnit(&table), 0.0);
}

// A u16string must not be built from a null pointer, so a missing result gets a text of its own.
std::u16string Converted(const std::unique_ptr<char16_t[]>& out) { return out ? std::u16string(out.get()) : u"<null>"; }

TEST(CellOfficeText, MarkupBecomesUnicode) {
  std::unique_ptr<char16_t[]> out;
  CStringArray fonts;
  CUIntArray starts, lengths;
  // The markup between the index marks becomes a superscript character, %%c becomes U+00F8, and
  // the switches %%u and %%U vanish from the text.
  CQvDatTableCell::convertStrToOlechar("m|[2|]", out, fonts, starts, lengths);
  EXPECT_EQ(Converted(out), u"m\u00B2");
  CQvDatTableCell::convertStrToOlechar("%%c100", out, fonts, starts, lengths);
  EXPECT_EQ(Converted(out), u"\u00F8100");
  CQvDatTableCell::convertStrToOlechar("%%uA%%U", out, fonts, starts, lengths);
  EXPECT_EQ(Converted(out), u"A");
  CQvDatTableCell::convertStrToOlechar("%%", out, fonts, starts, lengths);  // too short for a sequence
  EXPECT_EQ(Converted(out), u"%%");
  EXPECT_EQ(fonts.GetSize(), 0);

  CQvDatTableCell::convertStrToOlechar("{\\fArial;abc}d", out, fonts, starts, lengths);
  EXPECT_EQ(Converted(out), u"abcd");
  ASSERT_EQ(fonts.GetSize(), 1);
  EXPECT_EQ(fonts[0], CString("Arial"));
  // Start and length count characters of the converted text, not of the markup: "abc" is 0 and 3.
  EXPECT_EQ(starts[0], 0u);
  EXPECT_EQ(lengths[0], 3u);

  CQvDatTableCell::convertStrToOlechar("x{\\fArial abc", out, fonts, starts, lengths);  // no ';': the rest goes
  EXPECT_EQ(Converted(out), u"x");
  // The letter a is written as \x61 because a plain a would be read as another digit of the
  // preceding hex escape. The byte 0xE8 becomes U+010D, as in Windows-1250.
  CQvDatTableCell::convertStrToOlechar("\xE8\x61{\\fF;b", out, fonts, starts, lengths);  // no '}': ends at the end
  EXPECT_EQ(Converted(out), u"\u010Dab");
  // The calls append to the font arrays without clearing them: Arial is still entry 0, and the
  // unterminated font name added nothing.
  ASSERT_EQ(fonts.GetSize(), 2);
  EXPECT_EQ(starts[1], 2u);
  EXPECT_EQ(lengths[1], 1u);
}

TEST(CellOfficeText, PartialConvertersApplyTheirRulesOnly) {
  std::unique_ptr<char16_t[]> out;
  // This converter handles the %% sequences and leaves index markup alone; convertStrIndex does
  // the reverse.
  CQvDatTableCell::convertStrAverage("%%c|[2", out);
  EXPECT_EQ(Converted(out), u"\u00F8|[2");
  CQvDatTableCell::convertStrIndex("%%c|[3|]", out);
  EXPECT_EQ(Converted(out), u"%%c\u00B3");
  std::unique_ptr<char16_t[]> untouched(new char16_t[2]{u'z', u'\0'});
  // A null text leaves the caller's buffer as it was.
  CQvDatTableCell::convertStrIndex(nullptr, untouched);
  EXPECT_EQ(Converted(untouched), u"z");
}

TEST(CellGraphicData, IndexesOutsideTheListGiveNull) {
  CQvDatTableCell cell(1, T::cellText);
  EXPECT_EQ(cell.GetRb(-1), nullptr);
  EXPECT_EQ(cell.GetRb(0), nullptr);
  // A null chain is not added as an empty entry, so the count stays 0.
  cell.AddRbCpy(nullptr);
  EXPECT_EQ(cell.GetRbCount(), 0);
  EXPECT_EQ(cell.GetRbX(), 1.0);
  EXPECT_EQ(cell.GetRbScale(), 1.0);
  cell.SetRbExtend(1, 2, 3, 4);
  double a, b, c, d;
  CQvDatTableCell copy(cell);
  copy.GetRbExtend(a, b, c, d);
  EXPECT_EQ((std::vector<double>{a, b, c, d}), (std::vector<double>{1, 2, 3, 4}));
}

TEST(CellCopy, CopiesValueMarksAndPlacement) {
  CQvDatTableCell source(4, T::cellText, true);
  source.SetCellStr("abc");
  source.m_lenAdditional = true;
  source.m_summationColumnID = 9;
  source.SetRbX(3.0);
  CQvDatTableCell target(1, T::cellReal);
  target = source;
  EXPECT_EQ(target.GetColumnID(), 4u);
  EXPECT_EQ(target.GetCellStr(), "abc");
  EXPECT_TRUE(target.m_val.m_isSummation);
  EXPECT_TRUE(target.m_lenAdditional);
  EXPECT_EQ(target.m_summationColumnID, 9u);
  EXPECT_EQ(target.GetRbX(), 3.0);
  // Changing the source afterwards shows that the target holds its own text.
  source.SetCellStr("changed");
  EXPECT_EQ(target.GetCellStr(), "abc");
}

}  // namespace
