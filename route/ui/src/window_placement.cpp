/*
 * Stores a window's placement as binary data under a key of the current user, creating the key
 * when needed; without a window or a key it returns quietly.
 */
#include "route/window_placement.h"

#include "win/registry.h"
#include "win/window.h"

void SaveWindowPlacement(HWND window, const char* keyName) {
  WINDOWPLACEMENT placement{};
  // GetWindowPlacement requires the length to be set beforehand.
  placement.length = sizeof placement;
  if (window == nullptr || !::GetWindowPlacement(window, &placement)) return;
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, keyName, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return;
  }
  RegSetValueExA(key, "Placement", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&placement), sizeof placement);
  RegCloseKey(key);
}
