/*
 * Converts between numbers and text, works out the factor between two column units and supplies
 * the text of a unit. DoubleToText formats a value and passes the result through CutTrailingZeros,
 * while UnitFactor multiplies the size of the source unit by the reciprocal of the target. The
 * functions share no state, and the trimming ones change the string they are given.
 */
#include "evaluate/number_text.h"

#include "host_api/decimal_text.h"
#include "resource_text.h"

using qor::evaluate::ResourceText;

double TextToDouble(LPCSTR text) { return text != nullptr ? ReadDecimal(text) : 0.0; }

void CutTrailingZeros(CString& text) {
  // Without a decimal mark the zeros are significant: "100" must not become "1".
  if (text.FindOneOf(".,") < 0) return;
  int length = text.GetLength();
  while (length > 0 && text[length - 1] == '0') --length;
  // The loop stops at the mark, so "3.000000" is now "3." and loses the mark too, while "2.500000"
  // is already "2.5".
  if (length > 0 && (text[length - 1] == '.' || text[length - 1] == ',')) --length;
  text = text.Left(length);
}

CString DoubleToText(double value) {
  CString text;
  text.Format("%f", value);
  CutTrailingZeros(text);
  return text;
}

namespace {

using Unit = QvDatTableType::QvColumnUnit;

// Size of a unit in its family's base unit; 0 for a unit without a size.
double UnitSize(Unit unit) {
  switch (unit) {
    case 1: return 0.001;
    case 2: return 0.01;
    case 3: return 0.1;
    case 4: return 1.0;
    case 5: return 1000.0;
    case 20: return 1e-6;
    case 21: return 1e-4;
    case 22: return 0.01;
    case 23: return 1.0;
    case 24: return 1e6;
    case 40: return 1e-9;
    case 41: return 1e-6;
    case 42: return 0.001;
    case 43: return 1.0;
    case 44: return 1e9;
    case 140: return 0.001;
    case 141: return 1.0;
    case 142: return 100.0;
    case 143: return 1000.0;
    case 100: case 160: case 170: case 180: case 190: case 200: case 210: return 1.0;
    default: return 0.0;
  }
}

// The number of `unit`s in one base unit; 0 for a unit that is never converted to.
double Reciprocal(Unit unit) {
  // Must mirror UnitSize: code 5 has size 1000 there and 0.001 here.
  switch (unit) {
    case 1: case 42: case 140: return 1000.0;
    case 2: case 22: return 100.0;
    case 3: return 10.0;
    case 4: case 23: case 43: case 141: return 1.0;
    case 5: case 143: return 0.001;
    case 20: case 41: return 1e6;
    case 21: return 1e4;
    case 24: return 1e-6;
    case 40: return 1e9;
    case 44: return 1e-9;
    case 142: return 0.01;
    default: return 0.0;
  }
}

}  // namespace

double UnitFactor(Unit from, Unit to) {
  if (from == to) return 1.0;
  const double size = UnitSize(from);
  const double reciprocal = Reciprocal(to);
  // From 5 to 2 gives 1000 * 100 = 100000; a unit missing from either table leaves the value
  // unscaled.
  if (size == 0.0 || reciprocal == 0.0) return 1.0;
  return size * reciprocal;
}

CString UnitText(Unit unit, bool markup) {
  const int code = unit;
  if (code >= 1 && code <= 5) return ResourceText(qor::evaluate::kStringUnitLengthFirst + code - 1);
  if (code >= 20 && code <= 24) {
    // Squares reuse the length names: code 22 takes the same string as code 3, followed by the
    // exponent.
    return ResourceText(qor::evaluate::kStringUnitLengthFirst + code - 20) + (markup ? "|[2" : "2");
  }
  if (code >= 40 && code <= 44) {
    return ResourceText(qor::evaluate::kStringUnitLengthFirst + code - 40) + (markup ? "|[3" : "3");
  }
  if (code == 100) return ResourceText(qor::evaluate::kStringUnitOwn);
  if (code >= 140 && code <= 143) return ResourceText(qor::evaluate::kStringUnitMassFirst + code - 140);
  // Codes run in steps of ten, so 180 picks the third string and 165 falls through to the empty
  // text.
  if (code >= 160 && code <= 210 && code % 10 == 0) {
    return ResourceText(qor::evaluate::kStringUnitOwnFirst + (code - 160) / 10);
  }
  return CString();
}

void TrimBlanks(CString& text) {
  text.TrimRight(' ');
  text.TrimLeft(' ');
}

void CutAtParenthesis(CString& text) {
  const int open = text.Find('(');
  // Text without a parenthesis is returned untouched, blanks included.
  if (open < 0) return;
  text = text.Left(open);
  TrimBlanks(text);
}
