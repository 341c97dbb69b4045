/*
 * Turns typed text into a number or into nothing: WholeNumberOf parses the digits itself, while
 * DecimalNumberOf lets the numeric edit's rules accept the text before converting it.
 */
#include "typed_number.h"

#include <charconv>
#include <cmath>
#include <string>

#include "numeric_edit.h"

namespace qor::manager {

std::optional<int> WholeNumberOf(std::string_view text) {
  // from_chars takes no '+': one is passed over, and a sign after it refused.
  const bool plus = !text.empty() && text.front() == '+';
  if (plus) text.remove_prefix(1);
  // "+-5" would otherwise lose its plus and be read as -5; a lone "+" is empty by now.
  if (text.empty() || text.front() == '+' || (plus && text.front() == '-')) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "12.5" parses as 12 but stops at the point, so the end test refuses it.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> DecimalNumberOf(std::string_view text) {
  const std::string whole(text);
  if (whole.empty() || !NumericTextAccepted(whole, kNumericNegative)) return std::nullopt;
  const double value = NumericTextValue(whole);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace qor::manager
