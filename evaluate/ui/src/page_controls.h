// Enabling, disabling, showing and hiding a page's controls by their identifiers; identifiers the page does not
// have are passed over.
#pragma once

#include <initializer_list>

#include "mfc/wnd.h"

namespace qor::evaluate::ui {

void EnableControls(CWnd& page, std::initializer_list<int> ids, bool enable);
void ShowControls(CWnd& page, std::initializer_list<int> ids, bool show);
// Posts the message with wParam and lParam 0 to the owner, when there is one.
void PostToOwner(CWnd* owner, UINT message);
// Posts WM_EVAL_CHANGED with wParam 1 (the columns of a table changed) to the owner, when there is one.
void PostColumnsChanged(CWnd* owner);

}  // namespace qor::evaluate::ui
