// The flange mark's text: a connection's size as it is written across the item's axis.
#pragma once

#include <string>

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
