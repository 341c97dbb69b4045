// The flange mark's text: a connection's size as it is written across the item's axis.
#pragma once

#include <string>

#include "win/types.h"

struct ItemConnector;

// Removes in place every "." and what follows it up to the next "/" (or the end): "400.0/200.5" becomes "400/200".
// At most 255 characters are looked at.
void StripDecimals(char* text);
// The size without decimals, "/" made a line break ("400/200" -> "400\n200"); a size without "/" gets the drawing's
// diameter sign ("%%C150").
std::string FlangeLabel(const ItemConnector& connector);
// The characters of the text's longest line (lines end at a line feed or carriage return); "%%c", "%%d" and "%%p"
// (any case) count as one.
int LongestLineLength(const std::string& text);

// Writes the flange mark (QOR_FLANGE) at the connection of the one picked item nearest to the guide line's start (the
// last picked entity, a LINE, erased from the drawing when the mark is written). When the guide line's end lies off
// the connection's face, the mark moves to that side along a leader line from the outermost connection on the face.
// Units 0 mean 1000; a layer named as the shipped default layer is replaced by `layer`. 0 after a mark or the
// message that no connection has a size; -1 for the other refusals (messages 53, 48 and 49: no guide line last).
// A refusal leaves the drawing as it was.
int WriteFlangeMark(HWND owner, int units, double scale, const char* layer);
