/*
 * Finds a loaded host module, takes the folder from its file name and loads the library from
 * there; without such a folder the search is left to LoadLibraryA.
 */
#include "module_beside_host.h"

#include <string>

#include "win/module.h"

namespace qor::entry {
namespace {

// The module's full file name, however long; empty when it cannot be had.
std::string ModuleFileName(HMODULE module) {
  std::string path(260, '\0');
  for (;;) {
    DWORD n = GetModuleFileNameA(module, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    // A result equal to the buffer size means the name was cut off, so only a smaller one is
    // complete; the buffer grows from 260 to 520, then 1040.
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace

HMODULE LoadModuleBesideHost(const char* fileName) {
  if (fileName == nullptr || *fileName == '\0') return nullptr;
  std::string name = fileName;
  if (name.find_first_of("\\/") != std::string::npos) return LoadLibraryA(fileName);
  HMODULE host = GetModuleHandleA("VELMORLT.EXE");
  if (host == nullptr) host = GetModuleHandleA("VELMOR2D.ARX");
  if (host != nullptr) {
    std::string hostPath = ModuleFileName(host);
    std::size_t separator = hostPath.find_last_of("\\/");
    if (separator != std::string::npos) return LoadLibraryA((hostPath.substr(0, separator + 1) + name).c_str());
  }
  return LoadLibraryA(fileName);
}

}  // namespace qor::entry
