// Scratch places of the target's own, so that nothing a reader touches reaches the user's files, registry or
// profile: fresh temporary folders, and a profile folder named by QOR_PROFILE. The fuzz scripts run each target in
// a scratch folder of its own besides (scripts/fuzz-scratch.sh), its temporary folder too.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace qor::fuzz {

// A fresh folder "qor-fuzz-<name>-XXXXXX" in the temporary folder (TMPDIR: the scratch folder the fuzz scripts run
// each target in, else /tmp), with a closing "/"; empty when none can be made.
inline std::string ScratchFolder(const std::string& name) {
  std::error_code error;
  const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
  if (error) return std::string();
  std::string folder = (temporary / ("qor-fuzz-" + name + "-XXXXXX")).string();
  return ::mkdtemp(folder.data()) != nullptr ? folder + "/" : std::string();
}

inline void UseScratchProfile() {
  const std::string folder = ScratchFolder("profile");
  if (!folder.empty()) ::setenv("QOR_PROFILE", folder.c_str(), 1);
}

// The bytes as the whole file, its folder made when missing.
inline void PutFile(const std::string& path, std::string_view bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace qor::fuzz
