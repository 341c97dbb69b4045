#include "manager_settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "win/profile.h"
#include "win/profile_folder.h"

namespace qor::manager {
namespace {

constexpr const char* kSection = "Database";

// Only a plain file of the current user that no one else may read or write.
bool IsPrivate(const std::string& hostPath) {
  struct stat st {};
  if (::stat(hostPath.c_str(), &st) != 0) return false;
  if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return false;
  return (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// The key's value; one longer than `limit` comes back longer than it (cut one past the limit).
std::string Value(const std::string& hostPath, const char* key, std::size_t limit) {
  std::string text(limit + 2, '\0');
  const DWORD read = GetPrivateProfileStringA(kSection, key, "", text.data(), static_cast<DWORD>(text.size()),
                                              hostPath.c_str());
  text.resize(read);
  return text;
}

// A whole number of 32 bits, decimal or 0x hexadecimal, and nothing else.
std::optional<std::uint32_t> CheckConstant(const std::string& text) {
  if (text.empty() || text[0] == '-' || text[0] == '+' || std::isspace(static_cast<unsigned char>(text[0]))) {
    return std::nullopt;
  }
  char* end = nullptr;
  errno = 0;
  const unsigned long long value = std::strtoull(text.c_str(), &end, 0);
  if (errno != 0 || *end != '\0' || value > 0xFFFFFFFFull) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

}  // namespace

std::string ManagerSettingsPath() { return qor::win::ProfileFolder() + "/DAT/qormgr.ini"; }

ManagerSettings ReadManagerSettings(const std::string& hostPath) {
  ManagerSettings settings;
  struct stat st {};
  if (::stat(hostPath.c_str(), &st) != 0) return settings;  // no file: no settings
  if (!IsPrivate(hostPath)) {
    std::fprintf(stderr, "qorMGR: %s is ignored: others may read it (it must be the user's own, mode 0600)\n",
                 hostPath.c_str());
    return settings;
  }
  for (size_t i = 0; i < settings.passwords.size(); ++i) {
    std::string key = "Password" + std::to_string(i + 1);
    std::string password = Value(hostPath, key.c_str(), kMaxPassword);
    if (password.size() > kMaxPassword) {
      settings.passwordsTooLong.push_back(key);
    } else if (!password.empty()) {
      settings.passwords[i] = password;
    }
  }
  constexpr std::size_t kMaxCheckText = 64;
  const std::string check = Value(hostPath, "UserCodeCheck", kMaxCheckText);
  if (check.empty()) return settings;
  // A text longer than read is none either, whatever its first characters are.
  const std::optional<std::uint32_t> constant =
      check.size() <= kMaxCheckText ? CheckConstant(check) : std::nullopt;
  if (constant) {
    settings.userCodeCheck = *constant;
  } else {
    settings.unusableCheck = check;
  }
  return settings;
}

}  // namespace qor::manager
