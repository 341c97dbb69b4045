// A list a person writes in a settings file or a box, its entries with a separator between them ("80,100,125"):
// every module reads such a list alike.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The entries of the list in their order: every entry, with or without a separator after the last one, each
// without the blanks around it. An empty entry (two separators in a row, a separator at either end, blanks alone)
// is no entry, so a blank text has none.
std::vector<std::string> SplitSeparatedList(std::string_view text, char separator);
