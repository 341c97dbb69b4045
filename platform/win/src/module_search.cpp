/*
 * Turns a module name into a file on disk. A name holding a slash or backslash is tried once, as
 * given. A plain name goes through the search folders in order, and the first regular file found
 * ends the search.
 */
#include "module_search.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>

#include "module_table.h"
#include "win/path.h"

namespace qor::win::detail {
namespace {

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Normalising works on the text alone: "/a/./b/../c" becomes "/a/c" and symbolic links are not
// followed. If the absolute path can't be formed, the path comes back unchanged.
std::string Absolute(const std::string& path) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(path, ec);
  return ec ? path : p.lexically_normal().string();
}

// The file as named wins over its shared object within one folder, but either one wins over
// anything in a later folder.
std::optional<FoundFile> TryFile(const std::string& windowsPath) {
  std::string named = HostPath(windowsPath);
  if (IsRegularFile(named)) return FoundFile{Absolute(named), RealPath(named), true};
  if (!NamesCodeModule(windowsPath)) return std::nullopt;
  std::string soName = SharedObjectName(windowsPath);
  // A name already ending in ".so" maps to itself, and that file was just tried.
  if (soName != windowsPath) {
    std::string so = HostPath(soName);
    if (IsRegularFile(so)) return FoundFile{Absolute(so), RealPath(so), false};
  }
  return std::nullopt;
}

}  // namespace

std::string RealPath(const std::string& path) {
  char buf[PATH_MAX + 1];
  return ::realpath(path.c_str(), buf) ? std::string(buf) : std::string();
}

std::vector<std::string> SearchFolders() {
  std::vector<std::string> folders;
  std::string exe = ModuleTable::Get().Executable().realPath;  // fixed at start-up: read without the lock
  std::size_t cut = exe.rfind('/');
  if (cut != std::string::npos) folders.push_back(cut == 0 ? "/" : exe.substr(0, cut));
  char cwd[PATH_MAX + 1];
  if (::getcwd(cwd, sizeof cwd)) folders.emplace_back(cwd);
  if (const char* paths = std::getenv("LD_LIBRARY_PATH")) {
    std::string list = paths;
    std::size_t start = 0;
    // An empty item means the current folder, so "a::b" gives "a", "." and "b".
    for (;;) {
      std::size_t colon = list.find(':', start);
      std::string folder = list.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
      folders.push_back(folder.empty() ? "." : folder);
      if (colon == std::string::npos) break;
      start = colon + 1;
    }
  }
  return folders;
}

std::optional<FoundFile> FindModuleFile(const std::string& name) {
  if (name.find_first_of("\\/") != std::string::npos) return TryFile(name);
  for (const std::string& folder : SearchFolders()) {
    if (std::optional<FoundFile> found = TryFile(folder + "/" + name)) return found;
  }
  return std::nullopt;
}

}  // namespace qor::win::detail
