/*
 * Saves or restores a dialog's layout through the ini settings, and writes its window placement to
 * the current user's registry; both return without a message when the window or the store cannot
 * be used.
 */
#include "route/route_window_position.h"

#include <string>

#include "route/route_module_app.h"
#include "settings/settings_store_ini.h"
#include "win/registry.h"

namespace {

constexpr char kLayoutName[] = "windowPosition";

}  // namespace

void SaveRestoreRouteLayout(CWnd& dialog, dialogLayout& layout, bool save) {
  if (dialog.m_hWnd == nullptr) return;
  settingsStoreIni store;
  const std::string settings = GetSettingsPath();
  if (settings.empty() || !store.Open(settings.c_str(), "ROUTEV")) return;
  if (save) {
    layout.SaveWindowSize(&dialog, store, kLayoutName);
  } else {
    layout.RestoreWindowSize(&dialog, store, kLayoutName);
  }
}

void SaveRoutePlacement(const CWnd& dialog, const char* registryKey) {
  WINDOWPLACEMENT placement{};
  // GetWindowPlacement requires the length to be filled in before the call.
  placement.length = sizeof placement;
  if (dialog.m_hWnd == nullptr || !::GetWindowPlacement(dialog.m_hWnd, &placement)) return;
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, registryKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return;
  }
  // The structure is stored as raw bytes, so whatever reads the value must expect the same
  // WINDOWPLACEMENT layout.
  RegSetValueExA(key, "Placement", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&placement), sizeof placement);
  RegCloseKey(key);
}
