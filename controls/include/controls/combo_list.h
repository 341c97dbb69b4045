// Reading a combo box's list: the widest text and a search by exact text.
#pragma once

#include "mfc/combo_box.h"

namespace qor::controls {

// The width in pixels of the widest list text, measured in the box's font.
int WidestEntryWidth(CComboBox& combo);
// The first entry whose text equals `text` byte for byte (case counts, unlike CB_FINDSTRINGEXACT), or -1.
int FindEntryExact(const CComboBox& combo, const char* text);

}  // namespace qor::controls
