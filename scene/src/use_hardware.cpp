#include "scene/use_hardware.h"

#include "win/registry.h"

bool ReadUseHardware() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Norvel\\OpenGL", 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return false;
  }
  BYTE value = 0;
  DWORD size = sizeof value;
  const LSTATUS status = RegQueryValueExA(key, "UseHardware", nullptr, nullptr, &value, &size);
  RegCloseKey(key);
  return status == ERROR_SUCCESS && size == 1 && value != 0;
}
