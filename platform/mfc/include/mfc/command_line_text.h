// A program's arguments as one command line (the application's m_lpCmdLine) and back, by the rules of the Windows
// C runtime, so that every argument comes back as it was given, whatever it holds:
//   - arguments are parted by blanks and tabs outside quotes; a '"' starts or ends a quoted part;
//   - 2n backslashes before a '"' give n backslashes and the '"' quotes; 2n + 1 give n and a '"' of the argument;
//     backslashes before anything else are themselves;
//   - inside a quoted part, two '"' give one '"' of the argument.
// Joining quotes an argument that is empty or holds a blank, a tab or a '"'.
#pragma once

#include <string>
#include <vector>

namespace qor::mfc {

std::string JoinCommandLine(const std::vector<std::string>& args);
// A null line has no arguments.
std::vector<std::string> SplitCommandLine(const char* line);

}  // namespace qor::mfc
