/*
 * Writes the histories and extra texts of a dialog to the registry in one pass, then warns at most
 * once if anything failed.
 */
#include "history_save.h"

#include "evaluate/items_evaluate_app.h"
#include "mfc/string.h"
#include "settings/reg_key_helper.h"
#include "win/message_box.h"

namespace qor::evaluate::ui {

bool SaveHistories(CWnd& dialog, const char* title, const std::string& registryPath, const char* section,
                   const std::vector<HistoryToSave>& histories,
                   const std::vector<std::pair<const char*, const char*>>& values, bool* told) {
  RegKeyHelper keys(registryPath.c_str(), HKEY_CURRENT_USER, RegKeyHelper::kAsGiven);
  bool kept = keys.Open(section);
  if (kept) {
    // The call stands left of the && so that a failure does not stop the later boxes from being
    // saved.
    for (const HistoryToSave& history : histories) kept = history.box->SaveHistory(keys, history.name, -1) && kept;
    for (const auto& [name, text] : values) kept = keys.WriteString(name, text) && kept;
  }
  keys.Close();
  if (kept) return true;
  // Without a flag the warning comes at each failure.
  if (told != nullptr) {
    if (*told) return false;
    *told = true;
  }
  CString text;
  {
    ScopedLibraryResources resources;
    CString format;
    format.LoadString(kStringHistoriesNotKept);
    if (format.IsEmpty()) format = "The entries typed before could not be kept for the next time:\n%s";
    // Path and section are joined without a separator, so the path has to end with its own
    // backslash.
    text.Format(format, ("HKEY_CURRENT_USER\\" + registryPath + section).c_str());
  }
  dialog.MessageBox(text, title, MB_OK | MB_ICONWARNING);
  return false;
}

}  // namespace qor::evaluate::ui
