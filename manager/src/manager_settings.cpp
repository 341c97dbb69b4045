#include "manager_settings.h"

#include <sys/stat.h>
#include <unistd.h>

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

std::string Value(const std::string& hostPath, const char* key) {
  char text[512] = {};
  GetPrivateProfileStringA(kSection, key, "", text, sizeof text, hostPath.c_str());
  return text;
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
    std::string password = Value(hostPath, key.c_str());
    if (!password.empty()) settings.passwords[i] = password;
  }
  std::string check = Value(hostPath, "UserCodeCheck");
  if (!check.empty()) settings.userCodeCheck = static_cast<std::uint32_t>(std::strtoul(check.c_str(), nullptr, 0));
  return settings;
}

}  // namespace qor::manager
