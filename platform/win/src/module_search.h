// Where LoadLibraryA finds a module's file (the search order is described in win/module.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qor::win::detail {

struct FoundFile {
  std::string path;      // absolute, as found (symbolic links kept)
  std::string realPath;  // canonical: the module's identity
  bool asNamed = false;  // found under the name asked for, not through the ".so" rule
};

// The folders a plain name is searched in: the executable's, the current one, then those of LD_LIBRARY_PATH.
std::vector<std::string> SearchFolders();

// The file `name` (with or without a folder) stands for, or nullopt. dlopen's own search is not part of it.
std::optional<FoundFile> FindModuleFile(const std::string& name);

// The canonical path of an existing file, or "".
std::string RealPath(const std::string& path);

}  // namespace qor::win::detail
