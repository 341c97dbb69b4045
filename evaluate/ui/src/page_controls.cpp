/*
 * Switches groups of page controls and notifies a page's owner. The notifications are posted, not
 * sent, so the calling handler carries on before the owner deals with them.
 */
#include "page_controls.h"

#include "evaluate/ui/page_messages.h"
#include "win/window.h"

namespace qor::evaluate::ui {

void EnableControls(CWnd& page, std::initializer_list<int> ids, bool enable) {
  for (int id : ids) {
    CWnd* control = page.GetDlgItem(id);
    if (control != nullptr) control->EnableWindow(enable ? TRUE : FALSE);
  }
}

void ShowControls(CWnd& page, std::initializer_list<int> ids, bool show) {
  for (int id : ids) {
    CWnd* control = page.GetDlgItem(id);
    if (control != nullptr) control->ShowWindow(show ? SW_SHOW : SW_HIDE);
  }
}

void PostToOwner(CWnd* owner, UINT message) {
  if (owner != nullptr) owner->PostMessage(message, 0, 0);
}

}  // namespace qor::evaluate::ui

namespace qor::evaluate::ui {

void PostColumnsChanged(CWnd* owner) {
  // The wParam of 1 tells this message from the WM_EVAL_CHANGED that PostToOwner posts with 0.
  if (owner != nullptr) owner->PostMessage(WM_EVAL_CHANGED, 1, 0);
}

}  // namespace qor::evaluate::ui
