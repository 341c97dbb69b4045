/*
 * Keeps the hardware choice as a one-byte registry value under the current user's key.
 */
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
  // A missing value, one that is not exactly one byte long, or a zero all read as false.
  return status == ERROR_SUCCESS && size == 1 && value != 0;
}

void WriteUseHardware(int flag) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Norvel\\OpenGL", 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return;
  }
  // Only the low eight bits are stored; failures are not reported.
  const BYTE value = static_cast<BYTE>(flag & 0xFF);
  RegSetValueExA(key, "UseHardware", 0, REG_BINARY, &value, 1);
  RegCloseKey(key);
}
