// A real in fixed notation with a given number of decimals, as std::to_chars(first, last, value,
// std::chars_format::fixed, decimals) writes it, digit for digit: the exact binary value rounded to the nearest,
// half to even, a '-' for every negative value (-0.0 and one that rounds to zero included), '.' before the
// decimals and none with no decimals. Reals of less than about 1.8e19 / 10^decimals with up to nine decimals are
// written with integer arithmetic; the others, infinities and NaN by std::to_chars itself.
#pragma once

#include <charconv>

std::to_chars_result FixedDecimalsToChars(char* first, char* last, double value, int decimals);
