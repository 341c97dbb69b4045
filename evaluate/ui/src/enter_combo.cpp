/*
 * Turns what the user does in a combo box into messages posted to its parent: kComboEntered for
 * Enter, a choice from the list or leaving after typing, and kComboCancelled for Escape. The flag
 * edited_ records typing not yet reported.
 */
#include "evaluate/ui/enter_combo.h"

#include "win/control_combobox.h"
#include "win/messages.h"

namespace qor::evaluate::ui {

BEGIN_MESSAGE_MAP(CEnterCombo, CComboBox)
  ON_CONTROL_REFLECT(CBN_SELCHANGE, &CEnterCombo::OnSelChange)
  ON_CONTROL_REFLECT(CBN_KILLFOCUS, &CEnterCombo::OnKillFocus)
  ON_CONTROL_REFLECT(CBN_SETFOCUS, &CEnterCombo::OnSetFocus)
  ON_CONTROL_REFLECT(CBN_EDITCHANGE, &CEnterCombo::OnEditChange)
END_MESSAGE_MAP()

// Keys reach this only for the box and the windows inside it (its edit field).
BOOL CEnterCombo::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN) {
    if (pMsg->wParam == VK_RETURN) {
      Report(kComboEntered);
      // Returning TRUE keeps the key from the dialog, where Enter means OK and Escape means
      // Cancel.
      return TRUE;
    }
    if (pMsg->wParam == VK_ESCAPE) {
      Report(kComboCancelled);
      return TRUE;
    }
  }
  return CComboBox::PreTranslateMessage(pMsg);
}

void CEnterCombo::OnSelChange() { Report(kComboEntered); }

void CEnterCombo::OnKillFocus() {
  if (edited_) Report(kComboEntered);
  edited_ = false;
}

void CEnterCombo::OnSetFocus() { edited_ = false; }

void CEnterCombo::OnEditChange() { edited_ = true; }

void CEnterCombo::Report(UINT message) {
  // Cleared first, so that losing the focus afterwards does not report the same text again.
  edited_ = false;
  CWnd* parent = GetParent();
  if (parent != nullptr) parent->PostMessage(message, 0, 0);
}

}  // namespace qor::evaluate::ui
