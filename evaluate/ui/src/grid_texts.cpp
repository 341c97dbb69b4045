/*
 * Turns settings of a table column into display texts, each function standing alone and holding no
 * state.
 */
#include "grid_texts.h"

#include "evaluate/library_functions.h"
#include "evaluate/number_text.h"

namespace qor::evaluate::ui {

namespace {
// Resource strings of the alignments left, centre and right.
constexpr UINT kStringAlignmentFirst = 36;
}  // namespace

CString Escaped(const std::string& text) {
  std::string escaped;
  EscapeNewlines(text.c_str(), escaped);
  return CString(escaped.c_str());
}

CString ZeroWithDecimals(int decimals) {
  CString text;
  text.Format("%.*f", decimals, 0.0);
  return text;
}

CString RoundingStepText(double step) {
  CString text;
  text.Format("%.8f", step);
  // A step of 0.000000001 is already "0.00000000" here and ends as "0".
  CutTrailingZeros(text);
  return text;
}

CString AlignmentText(int alignment) {
  CString text;
  // The range test comes before the cast, which would turn -1 into a huge number; 1 loads string
  // 37.
  if (alignment >= 0 && alignment <= 2) text.LoadString(kStringAlignmentFirst + static_cast<UINT>(alignment));
  return text;
}

}  // namespace qor::evaluate::ui
