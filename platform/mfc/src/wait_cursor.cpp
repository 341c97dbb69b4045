/*
 * Calls the application's DoWaitCursor with 1 on construction, -1 on destruction and 0 to restore.
 */
#include "mfc/wait_cursor.h"

#include "mfc/app.h"

CWaitCursor::CWaitCursor() : app_(AfxGetApp()) {
  if (app_ != nullptr) app_->DoWaitCursor(1);
}

CWaitCursor::~CWaitCursor() {
  if (app_ != nullptr) app_->DoWaitCursor(-1);
}

void CWaitCursor::Restore() {
  if (app_ != nullptr) app_->DoWaitCursor(0);
}
