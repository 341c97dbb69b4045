/*
 * Loads and saves combo box histories in the registry, each under its own prefix.
 */
#include "cut/settings_history.h"

#include <string>

#include "info/module_context.h"
#include "win/registry.h"

void LoadSettingsHistories(std::initializer_list<HistoryOf> histories, const char* key) {
  HKEY opened = nullptr;
  const std::string path = theModuleContext.registryRoot + key;
  // Without the key, every combo is left as it was.
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return;
  RegKeyHelper keys(nullptr);
  keys.Attach(opened);
  for (const auto& [combo, prefix] : histories) combo->LoadHistory(keys, prefix);
  // The handle is closed by hand below, so the helper has to let go of it first.
  keys.Detach();
  RegCloseKey(opened);
}

void SaveSettingsHistories(std::initializer_list<HistoryOf> histories, int maxCount, const char* key) {
  RegKeyHelper keys(theModuleContext.registryRoot.c_str());
  if (!keys.Open(key)) return;
  // A history list is a convenience: one not kept loses no result.
  for (const auto& [combo, prefix] : histories) static_cast<void>(combo->SaveHistory(keys, prefix, maxCount));
  keys.Close();
}
