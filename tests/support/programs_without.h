// A folder of the build's programs with one module taken away, to run cadhost as on an installation that lacks it:
// the commands look for their modules beside the host, which is cadhost's own folder.
#pragma once

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace qor::test {

// The build's bin folder again under `temp`, but for its file `left` and with cadhost a copy of its own (its folder
// is where it is, not where a link points): `left` missing, or, when `instead` names another file of the bin folder,
// that file under its name. Every other file is a link to the built one.
inline std::string ProgramsWithout(const TempDir& temp, const std::string& left, const std::string& instead = "") {
  const std::string folder = temp / ("programs-without-" + left + (instead.empty() ? "" : "-but-" + instead));
  std::filesystem::create_directories(folder);
  for (const auto& entry : std::filesystem::directory_iterator(BinDir())) {
    const std::string name = entry.path().filename();
    if (name == "cadhost") {
      std::filesystem::copy_file(entry.path(), folder + "/" + name);
    } else if (name != left) {
      std::filesystem::create_symlink(entry.path(), folder + "/" + name);
    }
  }
  if (!instead.empty()) std::filesystem::create_symlink(BinDir() + "/" + instead, folder + "/" + left);
  return folder;
}

}  // namespace qor::test
