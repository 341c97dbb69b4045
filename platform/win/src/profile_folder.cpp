/*
 * Picks the folder for the program's settings from the environment, read afresh on each call; it
 * neither creates the folder nor checks that it exists.
 */
#include "win/profile_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace qor::win {
namespace {

// An unset variable reads as empty, so callers pass over both alike.
std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string Join(const std::string& folder, const char* name) {
  std::string path = WithoutTrailingSlashes(folder);
  // Only the root still ends in a slash here: "/" gives "/qor", "/a//" gives "/a/qor".
  if (path.back() != '/') path.push_back('/');
  return path + name;
}

std::string HomeFolder() {
  std::string home = Variable("HOME");
  if (!home.empty()) return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return ".";
}

}  // namespace

std::string ProfileFolder() {
  // This folder is taken whole, with no "qor" added below it.
  if (std::string profile = Variable("QOR_PROFILE"); !profile.empty()) return WithoutTrailingSlashes(profile);
  if (std::string config = Variable("XDG_CONFIG_HOME"); !config.empty()) {
    return Join(config, "qor");
  }
  return Join(HomeFolder(), ".config/qor");
}

}  // namespace qor::win
