/*
 * Loads a library file for its resources and hands out pointers into them. The constructor tries
 * the file name as given, then the folder of the named module or, without a module name, a shared
 * folder found through the registry, and throws when nothing loads. The library stays loaded until
 * the destructor runs, and resource data is valid only that long.
 */
#include "scene/gl_resource_supp.h"

#include <cstring>
#include <vector>

#include "scene/gl_exception.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/resource.h"

namespace {

constexpr const char* kWindowsKey = "Software\\Microsoft\\Windows\\CurrentVersion";
constexpr const char* kCommonFilesValue = "CommonFilesDir";
constexpr const char* kSharedFolder = "\\Norvel Shared\\";
constexpr DWORD kMaxModulePath = 260;

HMODULE LoadBesideModule(const char* fileName, const char* moduleName) {
  HMODULE module = GetModuleHandleA(moduleName);
  if (module == nullptr) return nullptr;
  char path[kMaxModulePath + 1] = {};
  const DWORD length = GetModuleFileNameA(module, path, kMaxModulePath);
  if (length == 0) return nullptr;
  std::string folder(path, length);
  const std::size_t cut = folder.find_last_of("\\/");
  folder.resize(cut == std::string::npos ? 0 : cut + 1);
  return LoadLibraryA((folder + fileName).c_str());
}

}  // namespace

GLResourceSupp::GLResourceSupp(const char* fileName, const char* moduleName) {
  if (fileName != nullptr) library_ = LoadLibraryA(fileName);
  if (library_ == nullptr && fileName != nullptr && moduleName != nullptr) {
    library_ = LoadBesideModule(fileName, moduleName);
  }
  if (library_ == nullptr && moduleName == nullptr) {
    if (const auto path = FindInSharedFolder(fileName)) library_ = LoadLibraryA(path->c_str());
  }
  if (library_ == nullptr) throw GLException(GLException::kNoResourceFile, fileName);
}

GLResourceSupp::~GLResourceSupp() {
  if (library_ != nullptr) FreeLibrary(library_);
}

const void* GLResourceSupp::LoadResource(int id, const char* type, DWORD& size) const {
  // Set first, so that a failed lookup leaves 0 beside the null pointer.
  size = 0;
  HRSRC found = FindResourceA(library_, MAKEINTRESOURCEA(id), type);
  if (found == nullptr) return nullptr;
  HGLOBAL loaded = ::LoadResource(library_, found);
  if (loaded == nullptr) return nullptr;
  const void* data = LockResource(loaded);
  if (data != nullptr) size = SizeofResource(library_, found);
  return data;
}

std::optional<std::string> GLResourceSupp::FindInSharedFolder(const char* fileName) {
  if (fileName == nullptr) return std::nullopt;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kWindowsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  DWORD type = 0;
  DWORD size = 0;
  std::optional<std::string> path;
  // This query asks only for the size; the second one reads the value.
  if (RegQueryValueExA(key, kCommonFilesValue, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && size > 0) {
    // The extra zero byte ends the string even when the value was stored without a terminator,
    // which the registry allows.
    std::vector<char> value(size + 1, '\0');
    if (RegQueryValueExA(key, kCommonFilesValue, nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &size) ==
        ERROR_SUCCESS) {
      path = std::string(value.data()) + kSharedFolder + fileName;
    }
  }
  RegCloseKey(key);
  return path;
}
