// The registry histories of the settings and cut windows' combos, kept under the module's registry root + the
// window's key ("CQorSetDlg", "CQorCutDlg"). Loading only reads (a missing key is created by nothing but a save), so a window closed with Cancel leaves the
// registry as it was.
#pragma once

#include <initializer_list>
#include <utility>

#include "controls/reg_history_combo.h"

using HistoryOf = std::pair<RegHistoryCombo*, const char*>;  // the combo and its history's prefix

inline constexpr const char* kSettingsHistoryKey = "CQorSetDlg";
inline constexpr const char* kCutHistoryKey = "CQorCutDlg";

void LoadSettingsHistories(std::initializer_list<HistoryOf> histories, const char* key = kSettingsHistoryKey);
// Saves each list, at most maxCount entries.
void SaveSettingsHistories(std::initializer_list<HistoryOf> histories, int maxCount,
                           const char* key = kSettingsHistoryKey);
