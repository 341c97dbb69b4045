// Texts between the route module and the item database: the database's BSTR answers and the quoted
// patterns of its filters.
#pragma once

#include <string>

#include "win/ole.h"

namespace qor::route {

// The BSTR's bytes as a text ("" for null); the BSTR is freed and set to null.
std::string TakeText(BSTR& text);
// The pattern as one double-quoted text, its quotes doubled: a pattern from the drawing stays one text of a filter.
std::string QuotedPattern(const std::string& pattern);

}  // namespace qor::route
