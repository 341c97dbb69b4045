// The escaped text form of the profile section's strings.
#pragma once

#include <string>
#include <string_view>

namespace qor::settings {

// "\" becomes "\\"; a control character (DEL included), a blank, or a quote that begins the text becomes "\" and
// two upper-case hexadecimal digits; every other byte is kept. DEL and the leading quote are deliberate mends (see
// settings/profile_section.h).
std::string EscapeProfileText(std::string_view text);
// "\\" becomes "\"; "\" and two digits "0"-"9"/"A"-"F" become that byte; any other backslash is kept.
std::string UnescapeProfileText(std::string_view text);

}  // namespace qor::settings
