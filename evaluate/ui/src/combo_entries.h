// Entries of a combo box found and added by their item data.
#pragma once

#include "mfc/combo_box.h"
#include "mfc/string.h"

namespace qor::evaluate::ui {

// Appends an entry with the item data; its index, or a negative value when it could not be added.
int AddEntryWithData(CComboBox& box, const CString& text, DWORD_PTR data);
// Selects the first entry with the item data; its index, or -1 (the selection unchanged) when none has it.
int SelectEntryWithData(CComboBox& box, DWORD_PTR data);

}  // namespace qor::evaluate::ui
