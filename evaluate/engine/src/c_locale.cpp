#include "c_locale.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace qor::evaluate {

namespace {

// The C locale, made once and never changed.
locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

}  // namespace

double AtofC(const char* text) {
  if (text == nullptr) return 0.0;
  return strtod_l(text, nullptr, CLocale());
}

}  // namespace qor::evaluate
