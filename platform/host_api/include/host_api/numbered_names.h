// Lists kept as numbered names ("lastSeting_1", "lastSeting_2", ... in an INI section; "itemsEvaluate_0", ... in
// a registry key; "TYP0", "TYP1", ... in item data) are read by the numbers that are really there, so that a count
// damaged to a huge value costs no more than the entries that exist.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The numbers i with first <= i <= last for which `names` holds `prefix` followed by i in decimal (as "%d" writes
// it), the prefix compared without regard to case; ascending, each once.
std::vector<long long> NumberedNames(const std::vector<std::string>& names, std::string_view prefix, long long first,
                                     long long last);
