// A real in fixed notation with a given number of decimals (see host_api/fixed_decimals.h).
#include "host_api/fixed_decimals.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

constexpr std::uint64_t kPowersOfTen[] = {1,      10,      100,      1000,      10000,
                                          100000, 1000000, 10000000, 100000000, 1000000000};
// The longest text the integer path writes: a sign, twenty digits, the point and a zero.
constexpr std::ptrdiff_t kLongest = 1 + 20 + 1 + 1;

}  // namespace

std::to_chars_result FixedDecimalsToChars(char* first, char* last, double value, int decimals) {
  std::uint64_t units = 0;
  if (last - first < kLongest + decimals || !FixedDecimalsUnits(value, decimals, units)) {
    return std::to_chars(first, last, value, std::chars_format::fixed, decimals);
  }
  return {FixedUnitsToChars(first, units, decimals, std::signbit(value)), std::errc()};
}

bool FixedDecimalsUnits(double value, int decimals, std::uint64_t& units) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0x7ff || decimals < 0 || decimals > 9) return false;
  // value = mantissa x 2^exponent exactly; scaled by 10^decimals it stays below 2^83 before the shift.
  const std::uint64_t mantissa = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
  const int exponent = (biased == 0 ? 1 : biased) - 1075;
  using Wide = unsigned __int128;
  const Wide scaled = static_cast<Wide>(mantissa) * kPowersOfTen[decimals];
  Wide rounded = 0;
  if (exponent >= 0) {
    if (exponent > 40) return false;
    rounded = scaled << exponent;
  } else if (-exponent <= 84) {
    const int shift = -exponent;
    rounded = scaled >> shift;
    const Wide rest = scaled & ((Wide{1} << shift) - 1);
    const Wide half = Wide{1} << (shift - 1);
    if (rest > half || (rest == half && (rounded & 1) != 0)) ++rounded;
  }  // else below half of the last decimal's unit: zero
  if ((rounded >> 64) != 0) return false;
  units = static_cast<std::uint64_t>(rounded);
  return true;
}

char* FixedUnitsToChars(char* first, std::uint64_t units, int decimals, bool negative) {
  // The whole units, then the decimals from the remainder, zeros in front.
  const std::uint64_t scale = kPowersOfTen[decimals];
  char* out = first;
  if (negative) *out++ = '-';
  out = std::to_chars(out, out + 20, units / scale).ptr;
  if (decimals > 0) {
    *out++ = '.';
    std::uint64_t below = units % scale;
    for (int i = decimals - 1; i >= 0; --i) {
      out[i] = static_cast<char>('0' + below % 10);
      below /= 10;
    }
    out += decimals;
  }
  return out;
}
