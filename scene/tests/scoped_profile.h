// A profile folder of its own (and so a registry of its own) while a test runs.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include "support/temp_dir.h"

namespace scene_test {

class ScopedProfile {
 public:
  ScopedProfile() {
    if (const char* old = std::getenv("QOR_PROFILE")) saved_ = old;
    ::setenv("QOR_PROFILE", folder_.path().c_str(), 1);
  }
  ~ScopedProfile() {
    if (saved_) {
      ::setenv("QOR_PROFILE", saved_->c_str(), 1);
    } else {
      ::unsetenv("QOR_PROFILE");
    }
  }
  ScopedProfile(const ScopedProfile&) = delete;
  ScopedProfile& operator=(const ScopedProfile&) = delete;

 private:
  qor::test::TempDir folder_;
  std::optional<std::string> saved_;
};

}  // namespace scene_test
