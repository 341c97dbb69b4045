// The registry histories of the settings window's combos, kept under the module's registry root + "CQorSetDlg".
// Loading only reads (a missing key is created by nothing but a save), so a window closed with Cancel leaves the
// registry as it was.
#pragma once

#include <initializer_list>
#include <utility>

#include "preview/reg_history_combo.h"

using HistoryOf = std::pair<RegHistoryCombo*, const char*>;  // the combo and its history's prefix

void LoadSettingsHistories(std::initializer_list<HistoryOf> histories);
// Saves each list, at most maxCount entries.
void SaveSettingsHistories(std::initializer_list<HistoryOf> histories, int maxCount);
