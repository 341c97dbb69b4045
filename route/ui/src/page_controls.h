// Small steps on a dialog's or page's controls by identifier; a missing control is left alone.
#pragma once

#include <string>

#include "mfc/combo_box.h"
#include "mfc/wnd.h"

namespace qor::route {

inline void EnableItem(CWnd& parent, int id, bool enable) {
  if (CWnd* control = parent.GetDlgItem(id)) control->EnableWindow(enable ? TRUE : FALSE);
}

inline void ShowItem(CWnd& parent, int id, bool show) {
  if (CWnd* control = parent.GetDlgItem(id)) control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

inline void SetItemText(CWnd& parent, int id, const char* text) {
  if (CWnd* control = parent.GetDlgItem(id)) control->SetWindowText(text);
}

inline std::string ItemText(const CWnd& control) {
  if (control.m_hWnd == nullptr) return {};
  CString text;
  control.GetWindowText(text);
  return static_cast<LPCSTR>(text);
}

// The selected entry's text of a combo box (an index beyond the list is its last entry); empty with none.
std::string SelectedText(const CComboBox& combo);
// Selects the entry of that exact text, or inserts the text at the top and selects it. Nothing for an empty text.
void SelectOrInsert(CComboBox& combo, const std::string& text);

}  // namespace qor::route
