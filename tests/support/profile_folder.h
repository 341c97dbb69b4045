// Test helpers for code that keeps files in the profile folder: an environment variable set for one scope, and a
// fixture whose profile folder is a fresh temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/temp_dir.h"

namespace qor::test {

// Sets (or, for a null value, clears) an environment variable and puts the old value back at the end.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// QOR_PROFILE names a fresh folder (and so a registry of its own) while the object lives.
class ScopedProfileFolder {
 public:
  const std::string& path() const { return folder_.path(); }
  const TempDir& folder() const { return folder_; }

 private:
  TempDir folder_;
  ScopedVariable variable_{"QOR_PROFILE", folder_.path().c_str()};
};

// QOR_PROFILE names a fresh folder for the test.
class ProfileFolderTest : public ::testing::Test {
 protected:
  TempDir profile_;
  ScopedVariable variable_{"QOR_PROFILE", profile_.path().c_str()};
};

}  // namespace qor::test
