#include "page_controls.h"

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
