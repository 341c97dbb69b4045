// The deletion of a history entry that the evaluation's history boxes share.
#pragma once

#include "mfc/combo_box.h"

namespace qor::evaluate::ui {

// Resource string of the question "delete entry %s?".
constexpr UINT kStringDeleteEntry = 9;

// Deletes the selected entry of `box` when it is a history entry (item data 0), not "*" with a remark, not the box's
// last entry, does not begin with "(", and the user answers Yes to the question in a box titled `title`. The entry
// that takes its index, else the first, becomes the selection. 1 when deleted, else 0.
int AskAndDeleteSelected(CComboBox& box, const char* title);

}  // namespace qor::evaluate::ui
