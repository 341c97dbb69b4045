/*
 * Builds generators of input texts paired with the number each one stands for, or with none. A
 * double is first spelled by small to_chars helpers, then numberText offers that spelling in
 * several written forms and picks one. The range and edge generators choose a value and pass it on
 * to numberText, while whole numbers and texts that are no number build their own forms. The
 * expected number is set beside the text and never parsed back from it.
 */
#include "support/generators/outside_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace qor::test::gen {
namespace {

// The shortest text that reads back as `value` ("0.1", "1e-300").
std::string Shortest(double value) {
  char text[64];
  const auto written = std::to_chars(text, text + sizeof text, value);
  // to_chars writes no terminating NUL, so the returned pointer marks the end of the text.
  return std::string(text, written.ptr);
}

// The same digits with a decimal comma for the point.
std::string WithComma(std::string text) {
  const std::size_t point = text.find('.');
  // A text without a point, such as "5" or "1e+300", comes back unchanged.
  if (point != std::string::npos) text[point] = ',';
  return text;
}

// The value in exponent form ("2.5e+00").
std::string Exponent(double value) {
  char text[64];
  const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
  return std::string(text, written.ptr);
}

}  // namespace

rc::Gen<OutsideText> numberText(double value) {
  const std::string plain = Shortest(value);
  std::vector<OutsideText> forms = {
      {plain, value, "plain"},
      {WithComma(plain), value, "decimal comma"},
      {" " + plain + "  ", value, "blanks around"},
      {"\t" + plain, value, "tab before"},
      {Exponent(value), value, "exponent"},
  };
  // The signbit test keeps out -0.0, which passes value >= 0 but is spelled "-0" and would become
  // "+-0".
  if (value >= 0 && !std::signbit(value)) forms.push_back({"+" + plain, value, "leading plus"});
  return rc::gen::elementOf(forms);
}

rc::Gen<OutsideText> numberTextWithin(double low, double high) {
  // The upper bound of inRange is exclusive, so step runs from 0 to 1000000 and can reach both
  // ends. With low 2 and high 4, step 250000 gives 2.5.
  const auto inside = rc::gen::map(rc::gen::inRange(0, 1000001), [low, high](int step) {
    // Three decimals at most, so that the text's digits are the value's.
    const double value = low + (high - low) * (step / 1000000.0);
    const double rounded = std::round(value * 1000.0) / 1000.0;
    // Rounding can step over an edge: with low 0.0004, step 0 rounds to 0, so the unrounded 0.0004
    // is kept.
    return rounded < low || rounded > high ? value : rounded;
  });
  std::vector<double> edges = {low, high};
  if (low <= 0 && high >= 0) edges.push_back(0.0);
  // Three draws in four come from inside the range, one in four from the edges.
  const auto value = rc::gen::weightedOneOf<double>({{3, inside}, {1, rc::gen::elementOf(edges)}});
  return rc::gen::mapcat(value, [](double v) { return numberText(v); });
}

rc::Gen<OutsideText> wholeNumberTextWithin(long long low, long long high) {
  // high must be below the largest long long, because the exclusive bound is high + 1.
  return rc::gen::mapcat(rc::gen::weightedOneOf<long long>({{3, rc::gen::inRange(low, high + 1)},
                                                            {1, rc::gen::element(low, high)}}),
                         [](long long v) {
                           const std::string plain = std::to_string(v);
                           std::vector<OutsideText> forms = {{plain, double(v), "plain"},
                                                             {" " + plain + " ", double(v), "blanks around"}};
                           if (v >= 0) forms.push_back({"+" + plain, double(v), "leading plus"});
                           return rc::gen::elementOf(forms);
                         });
}

rc::Gen<OutsideText> notANumberText(std::size_t longest) {
  using namespace std::string_literals;
  // The s suffix makes a std::string that keeps its length; as a plain literal, "1\0" "5" would
  // end at the NUL and read "1". The split in "1\xA0" "5" stops the hex escape from taking in the
  // 5.
  std::vector<OutsideText> fixed = {
      {"", std::nullopt, "empty"},
      {"   ", std::nullopt, "blanks only"},
      {"abc", std::nullopt, "letters"},
      {"1 60", std::nullopt, "leading number, blank, digits"},
      {"16O", std::nullopt, "digits with a letter O"},
      {"25OO", std::nullopt, "digits with letters O"},
      {"2.5 %", std::nullopt, "leading number with a unit"},
      {"10 %", std::nullopt, "leading number with a unit"},
      {"5 rows", std::nullopt, "leading number with a word"},
      {"1,5.0", std::nullopt, "two separators"},
      {"1..5", std::nullopt, "two points"},
      {"--5", std::nullopt, "two signs"},
      {"0x10", std::nullopt, "hexadecimal"},
      {"nan", std::nullopt, "nan"},
      {"NaN", std::nullopt, "nan"},
      {"inf", std::nullopt, "inf"},
      {"-inf", std::nullopt, "inf"},
      {"infinity", std::nullopt, "inf"},
      {"1e400", std::nullopt, "beyond a double"},
      {"-1e400", std::nullopt, "beyond a double"},
      {"1\0"s "5", std::nullopt, "NUL inside"},
      {"\0"s, std::nullopt, "NUL alone"},
      {"\xB9\xE8\xEC", std::nullopt, "Windows-1250 letters"},
      {"\xC5\xA1\xC4\x8D", std::nullopt, "UTF-8 letters"},
      {"1\xA0" "5", std::nullopt, "no-break space inside"},
  };
  // Gives longest + 1 to longest + 63 ones. With 255, the shortest has 256 digits and still fits a
  // double, so it is the length that leaves it without a number.
  const auto tooLong = rc::gen::map(rc::gen::inRange<std::size_t>(1, 64), [longest](std::size_t extra) {
    return OutsideText{std::string(longest + extra, '1'), std::nullopt, "longer than " + std::to_string(longest)};
  });
  return rc::gen::weightedOneOf<OutsideText>({{6, rc::gen::elementOf(fixed)}, {1, tooLong}});
}

rc::Gen<OutsideText> edgeNumberText() {
  return rc::gen::mapcat(rc::gen::element(0.0, -0.0, -1.0, -250.0, 1e300, -1e300, 1e-300, -1e-300,
                                          std::numeric_limits<double>::max(),
                                          std::numeric_limits<double>::denorm_min()),
                         [](double v) { return numberText(v); });
}

rc::Gen<OutsideText> outsideText(double low, double high, std::size_t longest) {
  // low and high shape only the first of the three choices, so edge numbers may lie outside them.
  return rc::gen::oneOf(numberTextWithin(low, high), edgeNumberText(), notANumberText(longest));
}

}  // namespace qor::test::gen
