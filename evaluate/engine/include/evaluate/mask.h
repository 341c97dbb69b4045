// The mask language of the item filters. Texts and masks are compared byte for byte (letter case counts); digits
// and letters are those of the C locale, every byte above 127 is neither.
//
//   #  a digit                 &N  a run of digits
//   @  a letter                &L  a run of letters
//   .  neither letter nor digit &S  a run of the characters '-', 'L' and 'P'
//   ?  any character           *   any run of characters, empty included
// Any other mask character (an '&' before another character or at the end included) stands for itself. A mask
// always matches the text equal to it.
#pragma once

#include "evaluate/export.h"

// One mask. `second` is the second filter text or null: when it and the mask both equal the library's pair text
// (a fixed, non-empty string resource), the result is true.
QV_EXPORT bool MatchMask(const char* text, const char* mask, const char* second);
// A list of masks separated by ',' (host_api/separated_list.h: with or without a ',' after the last mask, blanks
// around a mask not part of it, empty masks none); a text passes when it matches one of them. A list without any
// mask is the empty mask, which matches only the empty text.
QV_EXPORT bool MatchMaskList(const char* text, const char* maskList, const char* second);
