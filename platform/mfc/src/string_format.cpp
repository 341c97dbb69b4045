// CString formatting: printf rules in the C locale, whatever locale the process or thread has set.
#include <clocale>
#include <cstdio>
#include <locale.h>

#include "mfc/string.h"

namespace {

// The C locale, made once and kept for the life of the process.
locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

// Makes the C locale the calling thread's locale for the scope.
class CLocaleScope {
 public:
  CLocaleScope() : previous_(uselocale(CLocale())) {}
  ~CLocaleScope() { uselocale(previous_); }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  locale_t previous_;
};

// The formatted text; empty when the format cannot be applied (a wide argument with no C-locale form).
__attribute__((format(printf, 1, 0))) std::string FormatInCLocale(LPCTSTR format, va_list args) {
  if (format == nullptr) return {};
  CLocaleScope scope;
  char small[256];
  va_list probe;
  va_copy(probe, args);
  const int length = std::vsnprintf(small, sizeof small, format, probe);
  va_end(probe);
  if (length < 0) return {};
  if (static_cast<size_t>(length) < sizeof small) return std::string(small, static_cast<size_t>(length));
  std::string out(static_cast<size_t>(length), '\0');
  std::vsnprintf(out.data(), out.size() + 1, format, args);
  return out;
}

}  // namespace

void CString::FormatV(LPCTSTR format, va_list args) { text_ = FormatInCLocale(format, args); }

void CString::AppendFormatV(LPCTSTR format, va_list args) { text_ += FormatInCLocale(format, args); }

void CString::Format(LPCTSTR format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

void CString::AppendFormat(LPCTSTR format, ...) {
  va_list args;
  va_start(args, format);
  AppendFormatV(format, args);
  va_end(args);
}
