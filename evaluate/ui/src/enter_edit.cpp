/*
 * Reports the end of typing in an edit field to its parent: m_commitMessage for Enter or for
 * leaving a changed field, kEditCancelled for Escape.
 */
#include "evaluate/ui/enter_edit.h"

#include "win/control_edit.h"
#include "win/messages.h"

namespace qor::evaluate::ui {

BEGIN_MESSAGE_MAP(CEnterEdit, CEdit)
  ON_CONTROL_REFLECT(EN_KILLFOCUS, &CEnterEdit::OnKillFocus)
  ON_CONTROL_REFLECT(EN_SETFOCUS, &CEnterEdit::OnSetFocus)
  ON_CONTROL_REFLECT(EN_CHANGE, &CEnterEdit::OnChange)
END_MESSAGE_MAP()

BOOL CEnterEdit::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd) {
    if (pMsg->wParam == VK_RETURN) {
      Report(m_commitMessage);
      return TRUE;
    }
    if (pMsg->wParam == VK_ESCAPE) {
      Report(kEditCancelled);
      return TRUE;
    }
  }
  return CEdit::PreTranslateMessage(pMsg);
}

void CEnterEdit::OnKillFocus() {
  if (changed_) Report(m_commitMessage);
  changed_ = false;
}

// Text set before the field got the focus also raises EN_CHANGE; clearing the flag here leaves
// only later changes to count.
void CEnterEdit::OnSetFocus() { changed_ = false; }

void CEnterEdit::OnChange() { changed_ = true; }

void CEnterEdit::Report(UINT message) {
  // Cleared first, so that leaving the field after Enter or Escape reports nothing more.
  changed_ = false;
  CWnd* parent = GetParent();
  if (parent != nullptr) parent->PostMessage(message, 0, 0);
}

}  // namespace qor::evaluate::ui
