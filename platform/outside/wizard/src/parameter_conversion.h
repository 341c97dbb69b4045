// The one-time conversion of a parameter table from the old definition style, which named a connection's size
// values without the "#" mark ("A/B", "d"), to the present one ("#A/#B", "#d"): every non-empty field of the size
// lines of one definition's block gets a "#" in front. It is not idempotent: a second run makes "##A", which names
// no value.
#pragma once

#include <string>

namespace qor::wizard {

// The table (per definition A..D a count line, then four CR-LF lines per parameter: size text, number, kind,
// name) with the size texts of block `definition` (0..3) converted; the rest stays byte for byte. A table without
// that block comes back as it is.
std::string ConvertParameterBlock(const std::string& table, int definition);

}  // namespace qor::wizard
