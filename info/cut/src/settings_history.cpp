#include "cut/settings_history.h"

#include <string>

#include "info/module_context.h"
#include "win/registry.h"

namespace {

constexpr const char* kHistoryKey = "CQorSetDlg";

}  // namespace

void LoadSettingsHistories(std::initializer_list<HistoryOf> histories) {
  HKEY key = nullptr;
  const std::string path = theModuleContext.registryRoot + kHistoryKey;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  RegKeyHelper keys(nullptr);
  keys.Attach(key);
  for (const auto& [combo, prefix] : histories) combo->LoadHistory(keys, prefix);
  keys.Detach();
  RegCloseKey(key);
}

void SaveSettingsHistories(std::initializer_list<HistoryOf> histories, int maxCount) {
  RegKeyHelper keys(theModuleContext.registryRoot.c_str());
  if (!keys.Open(kHistoryKey)) return;
  for (const auto& [combo, prefix] : histories) combo->SaveHistory(keys, prefix, maxCount);
  keys.Close();
}
