// The saving of the histories of the evaluation's dialogs, when they close with OK.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "evaluate/ui/reg_history_combo_ex.h"
#include "mfc/wnd.h"

namespace qor::evaluate::ui {

// Resource string of the warning that histories were not kept ("%s": the registry key).
constexpr UINT kStringHistoriesNotKept = 130;

// A box whose entries are kept, under the prefix `name`.
struct HistoryToSave {
  RegHistoryComboEx* box;
  const char* name;
};

// Opens the registry key `registryPath` + `section` of the current user and saves each box's history without a
// limit, then each (name, text) of `values` as a text. When the key cannot be opened or a value is not written,
// one warning box over the dialog, titled `title`, names the key; what could be written is. False then. A page
// that keeps its histories at every apply passes its `told` flag, so that it tells once while it is open.
bool SaveHistories(CWnd& dialog, const char* title, const std::string& registryPath, const char* section,
                   const std::vector<HistoryToSave>& histories,
                   const std::vector<std::pair<const char*, const char*>>& values = {}, bool* told = nullptr);

}  // namespace qor::evaluate::ui
