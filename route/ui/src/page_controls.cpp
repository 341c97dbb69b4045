/*
 * Reads a combo box's selection as text, and selects an entry by its text.
 */
#include "page_controls.h"

#include <algorithm>

#include "controls/combo_list.h"

namespace qor::route {

std::string SelectedText(const CComboBox& combo) {
  const int count = combo.GetCount();
  int selected = combo.GetCurSel();
  if (selected < 0 || count <= 0) return {};
  // With 3 entries, a selected index of 5 reads entry 2.
  selected = std::min(selected, count - 1);
  CString text;
  combo.GetLBText(selected, text);
  return static_cast<LPCSTR>(text);
}

void SelectOrInsert(CComboBox& combo, const std::string& text) {
  if (text.empty()) return;
  int index = combo.GetCount() > 0 ? qor::controls::FindEntryExact(combo, text.c_str()) : -1;
  // InsertString keeps index 0 even in a sorted box, where AddString would sort.
  if (index < 0) index = combo.InsertString(0, text.c_str());
  combo.SetCurSel(index);
}

}  // namespace qor::route
