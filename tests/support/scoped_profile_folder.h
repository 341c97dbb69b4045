// A fresh profile folder for one test: QOR_PROFILE names a new temporary folder while the object lives (the
// registry stand-in keeps its files there), and the old value comes back afterwards.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include "support/temp_dir.h"

namespace qor::test {

class ScopedProfileFolder {
 public:
  ScopedProfileFolder() {
    if (const char* old = std::getenv("QOR_PROFILE")) old_ = old;
    ::setenv("QOR_PROFILE", folder_.path().c_str(), 1);
  }
  ~ScopedProfileFolder() {
    if (old_) {
      ::setenv("QOR_PROFILE", old_->c_str(), 1);
    } else {
      ::unsetenv("QOR_PROFILE");
    }
  }
  ScopedProfileFolder(const ScopedProfileFolder&) = delete;
  ScopedProfileFolder& operator=(const ScopedProfileFolder&) = delete;

  const TempDir& folder() const { return folder_; }

 private:
  TempDir folder_;
  std::optional<std::string> old_;
};

}  // namespace qor::test
