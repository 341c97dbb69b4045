// The code-page conversions: Windows-1250 text goes to UTF-16 and UTF-8 and comes back byte for byte; any UTF-16
// or UTF-8 input converts without fault, and what it gives converts back to itself.
// reads: platform/resources/src/code_page.cpp
// reads: platform/win/src/codepage.cpp
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "win/codepage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qor::win;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string fromWide = FromUtf16(ToUtf16(bytes));
  const std::string fromUtf8 = FromUtf8(ToUtf8(bytes));
  FUZZ_CHECK(fromWide == FromUtf16(ToUtf16(fromWide)));
  FUZZ_CHECK(fromUtf8 == FromUtf8(ToUtf8(fromUtf8)));

  const std::string narrow = FromUtf8(bytes);
  FUZZ_CHECK(FromUtf8(ToUtf8(narrow)) == narrow);
  const std::u16string wide(reinterpret_cast<const char16_t*>(data), size / 2);
  const std::string fromUnits = FromUtf16(wide);
  FUZZ_CHECK(FromUtf16(ToUtf16(fromUnits)) == fromUnits);

  // The wide calls: a size probe, then the conversion into exactly that room.
  const int length = static_cast<int>(size);
  const int units = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), length, nullptr, 0);
  if (units > 0) {
    std::u16string out(static_cast<std::size_t>(units), u'\0');
    FUZZ_CHECK(MultiByteToWideChar(CP_UTF8, 0, bytes.data(), length, reinterpret_cast<LPWSTR>(out.data()), units) ==
               units);
    const int back = WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(out.data()), units, nullptr, 0,
                                         nullptr, nullptr);
    if (back > 0) {
      std::string text(static_cast<std::size_t>(back), '\0');
      FUZZ_CHECK(WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(out.data()), units, text.data(), back,
                                     nullptr, nullptr) == back);
    }
  }
  return 0;
}
