/*
 * Packs the first character of a text into a WORD, with the lead byte high: bytes 0x81 0x40 give
 * 0x8140 where 0x81 is a lead byte.
 */
#include "controls/mb_char.h"

#include "win/codepage.h"

WORD GetMbChar(const char* text) {
  const auto lead = static_cast<BYTE>(text[0]);
  if (IsDBCSLeadByte(lead) && text[1] != '\0') return static_cast<WORD>(lead * 256 + static_cast<BYTE>(text[1]));
  return lead;
}
