// A profile folder of the target's own, so that nothing a reader touches in the registry or the profile reaches the
// user's: made once in a fresh temporary folder and named by QOR_PROFILE.
#pragma once

#include <cstdlib>
#include <string>

namespace qor::fuzz {

inline void UseScratchProfile() {
  std::string folder = "/tmp/qor-fuzz-profile-XXXXXX";
  if (::mkdtemp(folder.data()) != nullptr) ::setenv("QOR_PROFILE", folder.c_str(), 1);
}

}  // namespace qor::fuzz
