// The line-weight box of the drawing-options page: 27 entries, each entry's item data a CAD line weight in
// hundredths of a millimetre: -1 by layer, -2 by block, -3 default, then 0.00 mm to 2.11 mm.
#pragma once

#include "mfc/combo_box.h"

namespace qor::evaluate::ui {

// Empties the box and fills it with the 27 entries.
void FillLineWeightBox(CComboBox& box);

}  // namespace qor::evaluate::ui
