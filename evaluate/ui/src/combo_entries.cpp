/*
 * Adds and finds combo box entries by the value kept as their item data, not by their text or
 * position.
 */
#include "combo_entries.h"

namespace qor::evaluate::ui {

int AddEntryWithData(CComboBox& box, const CString& text, DWORD_PTR data) {
  const int index = box.AddString(text);
  if (index >= 0) box.SetItemData(index, data);
  return index;
}

int SelectEntryWithData(CComboBox& box, DWORD_PTR data) {
  for (int i = 0; i < box.GetCount(); ++i) {
    if (box.GetItemData(i) == data) {
      box.SetCurSel(i);
      return i;
    }
  }
  return -1;
}

}  // namespace qor::evaluate::ui
