// The manager's registry key (see manager_key.h).
#include "manager_key.h"

#include "manager_ids.h"
#include "mfc/afxwin.h"

namespace qor::manager {

namespace {

// The string comes from the current resource handle, so the path is empty until the resource
// library is loaded.
CString ManagerKeyPath() {
  CString path;
  path.LoadString(IDS_MANAGER_KEY);
  return path;
}

}  // namespace

HKEY OpenManagerKey(REGSAM access) {
  CString path = ManagerKeyPath();
  HKEY key = nullptr;
  // An empty path must stop here, because the registry would take it for HKEY_CURRENT_USER itself.
  // The caller closes the key returned.
  if (path.IsEmpty() || RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, access, &key) != ERROR_SUCCESS) return nullptr;
  return key;
}

HKEY CreateManagerKey() {
  CString path = ManagerKeyPath();
  HKEY key = nullptr;
  if (path.IsEmpty() || RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                        nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return nullptr;
  }
  return key;
}

bool WriteManagerValue(const char* name, DWORD type, const void* data, DWORD size) {
  HKEY key = CreateManagerKey();
  if (key == nullptr) return false;
  // The result is kept so that the key is closed on failure too.
  const LONG written = RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
  RegCloseKey(key);
  return written == ERROR_SUCCESS;
}

// A longer value makes the query fail; a shorter one succeeds and is caught by comparing sizes,
// but its bytes are already in the buffer. The value's type is not checked.
bool ReadExactValue(HKEY key, const char* name, void* data, DWORD size) {
  DWORD read = size;
  return RegQueryValueExA(key, name, nullptr, nullptr, static_cast<BYTE*>(data), &read) == ERROR_SUCCESS &&
         read == size;
}

}  // namespace qor::manager
