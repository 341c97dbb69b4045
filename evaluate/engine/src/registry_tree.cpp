// Deleting a registry key with everything below it.
#include <cstring>
#include <string>

#include "evaluate/tab_manager.h"

namespace {

constexpr std::size_t kMaxPath = 1023;
constexpr DWORD kMaxSubKeyName = 260;

bool DeleteTree(HKEY root, const std::string& path) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }
  bool result = false;
  for (;;) {
    char name[kMaxSubKeyName + 1];
    DWORD size = sizeof name;
    const LSTATUS status = RegEnumKeyExA(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_NO_MORE_ITEMS) break;
    if (status != ERROR_SUCCESS || path.size() + 1 + size > kMaxPath || !DeleteTree(root, path + "\\" + name)) {
      RegCloseKey(key);
      return false;
    }
  }
  for (;;) {
    char name[16384];
    DWORD size = sizeof name;
    const LSTATUS status = RegEnumValueA(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_NO_MORE_ITEMS) {
      result = RegDeleteKeyA(root, path.c_str()) == ERROR_SUCCESS;
      break;
    }
    if (status != ERROR_SUCCESS) break;
    if (RegDeleteValueA(key, name) != ERROR_SUCCESS) {
      // The key goes at once, with whatever values it still holds.
      result = RegDeleteKeyA(root, path.c_str()) == ERROR_SUCCESS;
      break;
    }
  }
  RegCloseKey(key);
  return result;
}

}  // namespace

bool DeleteRegistryTree(HKEY root, const char* path) {
  if (root == nullptr || path == nullptr || path[0] == '\0' || path[0] == '\\' || path[0] == '/') return false;
  if (std::strlen(path) > kMaxPath) return false;
  std::string windowsPath(path);
  for (char& ch : windowsPath) {
    if (ch == '/') ch = '\\';
  }
  // A closing backslash would give the sub-keys' paths an empty name.
  while (!windowsPath.empty() && windowsPath.back() == '\\') windowsPath.pop_back();
  if (windowsPath.empty()) return false;
  return DeleteTree(root, windowsPath);
}
