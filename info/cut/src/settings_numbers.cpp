/*
 * Checks typed numbers against a form and turns them into the text to keep. TakeNumber reads a
 * window's box and reports a refusal, while NumberOrDefault checks stored text silently.
 */
#include "cut/settings_numbers.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "host_api/number_text.h"
#include "info/typed_number.h"
#include "win/window.h"

std::optional<std::string> WrittenNumber(std::string_view typed, NumberForm form, bool* tooLarge) {
  bool large = false;
  const std::optional<double> value = ReadTypedNumber(typed, &large);
  std::optional<std::string> written;
  if (value) {
    if (form.decimals == NumberForm::kAsTyped) {
      written = std::string(typed);
    } else if (form.decimals == NumberForm::kWhole) {
      const double whole = std::trunc(*value);
      // The range is tested before the cast, which is undefined for a double outside int; a value
      // of 2.9 gives "2".
      if (whole >= INT_MIN && whole <= INT_MAX) written = std::to_string(static_cast<int>(whole));
    } else {
      written = qor::FormatFixed(*value, form.decimals);
    }
    if (written && written->size() > form.longest) written.reset();
    // A number that was read but not written counts as too large, be it outside int or longer than
    // the form allows.
    large = !written.has_value();
  }
  if (tooLarge != nullptr) *tooLarge = large;
  return written;
}

std::optional<std::string> TakeNumber(HWND page, HWND box, NumberForm form, bool focus) {
  std::string text(static_cast<std::size_t>(std::max(GetWindowTextLengthA(box), 0)) + 1, '\0');
  text.resize(static_cast<std::size_t>(std::max(GetWindowTextA(box, text.data(), static_cast<int>(text.size())), 0)));
  bool tooLarge = false;
  std::optional<std::string> written = WrittenNumber(text, form, &tooLarge);
  if (!written) RefuseTypedNumber(page, focus ? box : nullptr, text, tooLarge);
  return written;
}

std::string NumberOrDefault(std::string stored, NumberForm form, const char* fallback) {
  // The stored text is returned unchanged, not in its written form.
  return WrittenNumber(stored, form, nullptr) ? stored : std::string(fallback);
}
