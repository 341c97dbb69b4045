#include <cstdlib>
#include <string>

#include "host_session.h"

namespace qor::host {

// The user's settings folder: QOR_PROFILE, else $XDG_CONFIG_HOME/qor, else ~/.config/qor.
// The rule belongs to the kernel; this copy serves until the kernel's ProfileFolder exists.
std::string ProfileFolder() {
  if (const char* profile = std::getenv("QOR_PROFILE"); profile != nullptr && *profile != '\0') return profile;
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config != '\0') {
    return std::string(config) + "/qor";
  }
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr ? home : "") + "/.config/qor";
}

}  // namespace qor::host
