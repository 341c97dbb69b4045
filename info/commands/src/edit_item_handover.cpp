/*
 * Keeps an item id as a string value under a registry key of the current user, creating the key
 * when needed; a null or empty id writes nothing, and a failed create or write gives false.
 */
#include "info/edit_item_handover.h"

#include <cstring>

#include "win/registry.h"

bool WriteEditItemId(const char* itemId) {
  if (itemId == nullptr || *itemId == '\0') return false;
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Norvel\\VELMOR LT\\Makroeditor", 0, nullptr, 0, KEY_WRITE,
                      nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const LSTATUS status = RegSetValueExA(key, "ITEMID", 0, REG_SZ, reinterpret_cast<const BYTE*>(itemId),
                                        static_cast<DWORD>(std::strlen(itemId)));
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}
