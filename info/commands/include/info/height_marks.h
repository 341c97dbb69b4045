// Height marks: the top, axis and bottom levels of a duct or pipe item, from its level "_ZLEVEL" (metres, the level
// of its axis) and its vertical size, written as a text along the short guide line the user drew beside it.
#pragma once

#include <string>

#include "host_api/resbuf.h"
#include "win/types.h"

// The item's vertical size d in metres from its connection "A": the number after "/" of the size text (width/height),
// or the whole text without one, times 0.001; 0 without a connection "A". The size text goes to *sizeText. A size
// whose text is no number above 0 ("25O", "abc", "-250") is none too, 0, and sets *unusable for the caller to tell.
double ItemVerticalSize(const resbuf_16* item, std::string* sizeText, bool* unusable = nullptr);

// The mark's lines, joined by line feeds: bit 1 the top level (z + d/2), bit 4 the axis (z), bit 2 the bottom
// (z - d/2), each through its format (string resources 16, 82, 31: printf formats of one double).
std::string HeightMarkText(double z, double d, int lines);

// Writes the height mark of the one picked item (QOR_ZLEVEL1) along the guide line, the first picked entity, which
// is erased. Refusals (no item, other entities, no guide line first, several items: messages 49 and 48) leave the
// drawing as it was. Always 0.
int WriteHeightMark(HWND owner, int units, double scale);
