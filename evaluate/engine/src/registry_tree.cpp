// Deleting a registry key with everything below it.
#include <cstring>
#include <string>
#include <string_view>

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
    // A sub-key whose name no path can give (a zero byte or a backslash in it) cannot be deleted: the tree stays,
    // rather than the name cut at the zero byte being made and deleted for ever.
    const std::string child = status == ERROR_SUCCESS ? std::string(name, size) : std::string();
    if (status != ERROR_SUCCESS || child.find_first_of(std::string_view("\0\\", 2)) != std::string::npos ||
        path.size() + 1 + size > kMaxPath || !DeleteTree(root, path + "\\" + child)) {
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
