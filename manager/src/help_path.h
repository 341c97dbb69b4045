// Where the manager's help file lies: "HELP\qor2d.chm" in the program's folder.
#pragma once

#include <string>
#include <string_view>

namespace qor::manager {

// The help file's path for the program's path: everything up to its last '\' or '/' followed by
// "\HELP\qor2d.chm"; empty when the path holds no separator after its first character.
std::string HelpPathFor(std::string_view programPath);

// The topic every help entry of the manager shows, after the help file's path.
inline constexpr const char* kHelpTopic = "::/zdroje\\sd.htm";

}  // namespace qor::manager
