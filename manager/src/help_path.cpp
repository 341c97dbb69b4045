/*
 * Swaps the program's file name for a fixed tail: "C:\Q\m.exe" gives "C:\Q\HELP\qor2d.chm".
 */
#include "help_path.h"

namespace qor::manager {

std::string HelpPathFor(std::string_view programPath) {
  size_t separator = programPath.find_last_of("\\/");
  if (separator == std::string_view::npos || separator == 0) return {};
  return std::string(programPath.substr(0, separator)) + "\\HELP\\qor2d.chm";
}

}  // namespace qor::manager
