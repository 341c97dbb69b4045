/*
 * Reads numbers with strtod_l under one shared C locale object, so a decimal comma set by the
 * process or thread has no effect.
 */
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

bool ParseDoubleC(const char* text, double& value) {
  if (text == nullptr) return false;
  char* end = nullptr;
  const double parsed = strtod_l(text, &end, CLocale());
  // strtod_l leaves end at the start when it converts nothing.
  if (end == text) return false;
  value = parsed;
  return true;
}

}  // namespace qor::evaluate
