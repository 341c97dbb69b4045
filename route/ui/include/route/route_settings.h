// The route module's remembered values in combo boxes: the last value of a combo (a LAST_* key of [ROUTEV] in
// "QOR.INI") chosen again when the dialog opens.
#pragma once

#include "mfc/combo_box.h"

// Reads the key (through MakeRouteIniKey; at most 20 characters, a number box's as the remembered numbers of
// route/route_dialog_values.h) and selects its text in the combo: an entry of
// that exact text (bytes compared, case counts) is selected; a text the combo does not list is inserted as its first
// entry and selected. Returns the index selected. An empty or missing value selects nothing (-1), except for
// LAST_PREFIX, whose empty value selects the first entry (0). The last value of a number box (a RouteNumberCombo of
// a decimal kind) that is no number a drawing can hold ("inf", "abc") counts as empty, as does an air value (LAST_W,
// LAST_T, LAST_RO, LAST_ROUGH) outside what it measures (route/air_value_domain.h).
int SelectIniValueInCombo(const char* key, CComboBox& combo);
