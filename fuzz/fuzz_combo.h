// The entries of a combo box's list, in order: what the history-box modes of the fuzz targets compare.
#pragma once

#include <string>
#include <vector>

#include "mfc/combo_box.h"

inline std::vector<std::string> ComboEntries(const CComboBox& box) {
  std::vector<std::string> entries;
  for (int i = 0; i < box.GetCount(); ++i) {
    CString text;
    box.GetLBText(i, text);
    entries.emplace_back(text.GetString());
  }
  return entries;
}
