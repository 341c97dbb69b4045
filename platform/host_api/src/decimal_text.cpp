#include "host_api/decimal_text.h"

#include <algorithm>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace {

// The C locale as an object, made once and never changed.
locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
  return locale;
}

}  // namespace

double ReadDecimal(std::string_view text) {
  // A number starts with a digit or a separator after the blanks and the sign: letters ("nan", "inf", which strtod
  // would read) are no number.
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  if (i == text.size() || !((text[i] >= '0' && text[i] <= '9') || text[i] == '.' || text[i] == ',')) return 0.0;
  std::string copy(text);  // strtod needs the terminating null
  std::replace(copy.begin(), copy.end(), ',', '.');
  const locale_t c = CLocale();
  return c != locale_t{} ? strtod_l(copy.c_str(), nullptr, c) : std::strtod(copy.c_str(), nullptr);
}
