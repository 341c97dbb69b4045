/*
 * Walks a combo box's entries by index, either to measure the widest one in pixels or to find the
 * first one equal to a given text.
 */
#include "controls/combo_list.h"

#include <algorithm>

#include "mfc/dc.h"
#include "mfc/string.h"

namespace qor::controls {

int WidestEntryWidth(CComboBox& combo) {
  CClientDC dc(&combo);
  // Widths depend on the font, so the box's own font is selected for measuring and the earlier one
  // put back afterwards.
  CFont* previous = dc.SelectObject(combo.GetFont());
  int widest = 0;
  for (int i = 0, count = combo.GetCount(); i < count; ++i) {
    CString text;
    combo.GetLBText(i, text);
    widest = std::max(widest, static_cast<int>(dc.GetTextExtent(text).cx));
  }
  if (previous != nullptr) dc.SelectObject(previous);
  return widest;
}

int FindEntryExact(const CComboBox& combo, const char* text) {
  for (int i = 0, count = combo.GetCount(); i < count; ++i) {
    CString entry;
    combo.GetLBText(i, entry);
    if (entry == text) return i;
  }
  return -1;
}

}  // namespace qor::controls
