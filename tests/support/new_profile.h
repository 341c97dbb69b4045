// The profiles a new user runs cadhost with: a profile folder that does not exist yet, one that is empty, and
// none named at all (the environment's: $XDG_CONFIG_HOME/qor, not made yet). While the object lives, the
// environment is set for the last (QOR_PROFILE cleared, XDG_CONFIG_HOME a folder of the test).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/profile_folder.h"
#include "support/temp_dir.h"

namespace qor::test {

enum class NewProfileKind { kMissingFolder, kEmptyFolder, kFromTheEnvironment };

class NewProfile {
 public:
  NewProfile(NewProfileKind kind, const TempDir& temp) {
    switch (kind) {
      case NewProfileKind::kMissingFolder:
        folder_ = temp / "new/profile";
        arguments_ = {"--profile", folder_};
        break;
      case NewProfileKind::kEmptyFolder:
        folder_ = temp / "profile";
        std::filesystem::create_directories(folder_);
        arguments_ = {"--profile", folder_};
        break;
      case NewProfileKind::kFromTheEnvironment:
        folder_ = temp / "config/qor";
        profile_.emplace("QOR_PROFILE", nullptr);
        config_.emplace("XDG_CONFIG_HOME", (temp / "config").c_str());
        break;
    }
  }
  NewProfile(const NewProfile&) = delete;
  NewProfile& operator=(const NewProfile&) = delete;

  // cadhost's options that name the profile (none for the environment's).
  const std::vector<std::string>& Arguments() const { return arguments_; }
  // The profile folder the run uses.
  const std::string& Folder() const { return folder_; }

 private:
  std::string folder_;
  std::vector<std::string> arguments_;
  std::optional<ScopedVariable> profile_;
  std::optional<ScopedVariable> config_;
};

// Every kind, for the rows of a test table, and its name there.
inline constexpr NewProfileKind kNewProfileKinds[] = {NewProfileKind::kMissingFolder, NewProfileKind::kEmptyFolder,
                                                      NewProfileKind::kFromTheEnvironment};
inline std::string NewProfileName(const ::testing::TestParamInfo<NewProfileKind>& info) {
  switch (info.param) {
    case NewProfileKind::kMissingFolder: return "AProfileFolderThatDoesNotExist";
    case NewProfileKind::kEmptyFolder: return "AnEmptyProfileFolder";
    case NewProfileKind::kFromTheEnvironment: return "NoProfileNamed";
  }
  return "";
}

}  // namespace qor::test
