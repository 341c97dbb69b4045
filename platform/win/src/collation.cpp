#include "win/collation.h"

#include <unicode/ucol.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "win/codepage.h"

namespace {

constexpr DWORD kKnownFlags = NORM_IGNORECASE | NORM_IGNORENONSPACE | NORM_IGNORESYMBOLS | SORT_DIGITSASNUMBERS |
                              LINGUISTIC_IGNORECASE | LINGUISTIC_IGNOREDIACRITIC | NORM_IGNOREKANATYPE |
                              NORM_IGNOREWIDTH | SORT_STRINGSORT | NORM_LINGUISTIC_CASING;
// The flags that change the order; the others are accepted and make no difference to Windows-1250 texts.
constexpr DWORD kOrderFlags = NORM_IGNORECASE | NORM_IGNORENONSPACE | NORM_IGNORESYMBOLS | SORT_DIGITSASNUMBERS |
                              LINGUISTIC_IGNORECASE | LINGUISTIC_IGNOREDIACRITIC;
constexpr const char* kNeutral = "root";

struct CloseCollator {
  void operator()(UCollator* collator) const { ucol_close(collator); }
};
using CollatorPtr = std::unique_ptr<UCollator, CloseCollator>;

// A locale name from the environment in ICU's form: the code set and modifier cut off ("cs_CZ.UTF-8" -> "cs_CZ").
std::string IcuName(std::string_view name) {
  name = name.substr(0, name.find_first_of(".@"));
  if (name.empty() || name == "C" || name == "POSIX") return kNeutral;
  return std::string(name);
}

std::string UserLocale() {
  for (const char* variable : {"QOR_LOCALE", "LC_ALL", "LC_COLLATE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return IcuName(value);
  }
  return kNeutral;
}

// The ICU locale of a Windows locale identifier, or nothing for one this layer does not know.
std::optional<std::string> LocaleOf(LCID lcid) {
  switch (lcid) {
    case LOCALE_NEUTRAL:
    case LOCALE_USER_DEFAULT:
    case LOCALE_SYSTEM_DEFAULT:
      return UserLocale();
    case LOCALE_INVARIANT:
      return std::string(kNeutral);
    default:
      break;
  }
  static const std::pair<LCID, const char*> kLanguages[] = {
      {0x05, "cs"}, {0x1B, "sk"}, {0x15, "pl"}, {0x0E, "hu"}, {0x24, "sl"},
      {0x1A, "hr"}, {0x18, "ro"}, {0x1C, "sq"}, {0x09, "en"}, {0x07, "de"},
  };
  for (const auto& [language, name] : kLanguages) {
    if ((lcid & 0x3FF) == language) return std::string(name);
  }
  return std::nullopt;
}

// The process's collators, one per locale and set of order flags, opened when first asked for and kept. ICU's
// collators may compare on many threads at once; only the table needs the lock.
class Collators {
 public:
  const UCollator* Get(const std::string& locale, DWORD flags) {
    std::lock_guard<std::mutex> guard(mutex_);
    auto key = std::make_pair(locale, flags & kOrderFlags);
    auto found = open_.find(key);
    if (found == open_.end()) found = open_.emplace(key, Open(locale, flags)).first;
    return found->second.get();
  }

 private:
  static CollatorPtr Open(const std::string& locale, DWORD flags) {
    UErrorCode status = U_ZERO_ERROR;
    CollatorPtr collator(ucol_open(locale.c_str(), &status));
    if (U_FAILURE(status)) {
      status = U_ZERO_ERROR;
      collator.reset(ucol_open(kNeutral, &status));
    }
    if (U_FAILURE(status)) return nullptr;
    bool ignoreCase = (flags & (NORM_IGNORECASE | LINGUISTIC_IGNORECASE)) != 0;
    bool ignoreAccents = (flags & (NORM_IGNORENONSPACE | LINGUISTIC_IGNOREDIACRITIC)) != 0;
    UCollationStrength strength = UCOL_TERTIARY;
    if (ignoreAccents) {
      strength = UCOL_PRIMARY;
      // Accents ignored but case kept: the case level restores the difference of case alone.
      if (!ignoreCase) ucol_setAttribute(collator.get(), UCOL_CASE_LEVEL, UCOL_ON, &status);
    } else if (ignoreCase) {
      strength = UCOL_SECONDARY;
    }
    ucol_setStrength(collator.get(), strength);
    if (flags & NORM_IGNORESYMBOLS) {
      ucol_setAttribute(collator.get(), UCOL_ALTERNATE_HANDLING, UCOL_SHIFTED, &status);
      ucol_setMaxVariable(collator.get(), UCOL_REORDER_CODE_SYMBOL, &status);
    }
    if (flags & SORT_DIGITSASNUMBERS) ucol_setAttribute(collator.get(), UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
    return collator;
  }

  std::mutex mutex_;
  std::map<std::pair<std::string, DWORD>, CollatorPtr> open_;
};

Collators& Table() {
  static Collators table;
  return table;
}

// -1, 0 or 1; byte order when no collator could be opened at all.
int Compare(const std::string& locale, DWORD flags, std::string_view a, std::string_view b) {
  const UCollator* collator = Table().Get(locale, flags);
  if (collator == nullptr) {
    int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
  }
  std::u16string wideA = qor::win::ToUtf16(a);
  std::u16string wideB = qor::win::ToUtf16(b);
  UCollationResult result = ucol_strcoll(collator, wideA.data(), static_cast<int32_t>(wideA.size()), wideB.data(),
                                         static_cast<int32_t>(wideB.size()));
  return result == UCOL_LESS ? -1 : (result == UCOL_GREATER ? 1 : 0);
}

}  // namespace

namespace qor::win {

int Collate(std::string_view a, std::string_view b) { return Compare(UserLocale(), 0, a, b); }
int CollateNoCase(std::string_view a, std::string_view b) { return Compare(UserLocale(), NORM_IGNORECASE, a, b); }
std::string UserCollationLocale() { return UserLocale(); }

}  // namespace qor::win

int CompareStringA(LCID locale, DWORD flags, LPCSTR a, int aLength, LPCSTR b, int bLength) {
  if (a == nullptr || b == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (flags & ~kKnownFlags) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  std::optional<std::string> name = LocaleOf(locale);
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string_view textA = aLength < 0 ? std::string_view(a) : std::string_view(a, static_cast<size_t>(aLength));
  std::string_view textB = bLength < 0 ? std::string_view(b) : std::string_view(b, static_cast<size_t>(bLength));
  return Compare(*name, flags, textA, textB) + CSTR_EQUAL;
}

int lstrcmpA(LPCSTR a, LPCSTR b) { return qor::win::Collate(a ? a : "", b ? b : ""); }
int lstrcmpiA(LPCSTR a, LPCSTR b) { return qor::win::CollateNoCase(a ? a : "", b ? b : ""); }
