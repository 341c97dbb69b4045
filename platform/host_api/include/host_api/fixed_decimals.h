// A real in fixed notation with a given number of decimals, as std::to_chars(first, last, value,
// std::chars_format::fixed, decimals) writes it, digit for digit: the exact binary value rounded to the nearest,
// half to even, a '-' for every negative value (-0.0 and one that rounds to zero included), '.' before the
// decimals and none with no decimals. Reals of less than about 1.8e19 / 10^decimals with up to nine decimals are
// written with integer arithmetic; the others, infinities and NaN by std::to_chars itself.
#pragma once

#include <charconv>
#include <cstdint>

std::to_chars_result FixedDecimalsToChars(char* first, char* last, double value, int decimals);

// The two steps of the integer arithmetic, for a caller that wants the rounded number as well as its text.
// The value's magnitude in units of its last decimal (10^-decimals), rounded as above: false, with units unchanged,
// for the values written by std::to_chars.
bool FixedDecimalsUnits(double value, int decimals, std::uint64_t& units);
// Writes such units as FixedDecimalsToChars does ('-' first when negative) into room for at least 22 + decimals
// characters, and answers the end of the text.
char* FixedUnitsToChars(char* first, std::uint64_t units, int decimals, bool negative);
