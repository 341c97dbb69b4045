// The manager's private settings: the file "qormgr.ini" in the profile's DAT folder, section [Database]:
//   Password1 .. Password4   the passwords the manager tries, in this order, when it opens a database
//   UserCodeCheck            the check constant of the user's code (user_code.h), a whole number
// The file holds passwords, so it counts only when no one but its owner may read or write it (mode 0600 or
// stricter) and it is a plain file of the current user; any other file is refused and the manager runs as if it
// had none (no passwords, check constant 0), saying so once on the standard error. A password is never logged or
// shown. A value the manager cannot use is noted, for the caller to tell: a UserCodeCheck that is no whole number
// of 32 bits (the user's code then does not count), a password longer than kMaxPassword characters (not tried).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qor::manager {

// The longest password read.
constexpr std::size_t kMaxPassword = 511;

struct ManagerSettings {
  std::array<std::optional<std::string>, 4> passwords;  // missing, empty or too long: that attempt is skipped
  std::uint32_t userCodeCheck = 0;
  // The UserCodeCheck text when it is no whole number of 32 bits; none when it is one or missing.
  std::optional<std::string> unusableCheck;
  // The keys of the passwords longer than kMaxPassword.
  std::vector<std::string> passwordsTooLong;
};

// The settings file's host path.
std::string ManagerSettingsPath();
// The settings of the file at that host path (see above).
ManagerSettings ReadManagerSettings(const std::string& hostPath);

}  // namespace qor::manager
