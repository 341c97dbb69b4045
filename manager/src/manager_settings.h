// The manager's private settings: the file "qormgr.ini" in the profile's DAT folder, section [Database]:
//   Password1 .. Password4   the passwords the manager tries, in this order, when it opens a database
//   UserCodeCheck            the check constant of the user's code (user_code.h), a whole number
// The file holds passwords, so it counts only when no one but its owner may read or write it (mode 0600 or
// stricter) and it is a plain file of the current user; any other file is refused and the manager runs as if it
// had none (no passwords, check constant 0), saying so once on the standard error. A password is never logged or
// shown.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace qor::manager {

struct ManagerSettings {
  std::array<std::optional<std::string>, 4> passwords;  // missing or empty: that attempt is skipped
  std::uint32_t userCodeCheck = 0;
};

// The settings file's host path.
std::string ManagerSettingsPath();
// The settings of the file at that host path (see above).
ManagerSettings ReadManagerSettings(const std::string& hostPath);

}  // namespace qor::manager
