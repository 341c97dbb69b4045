// The manager's dialogs show the program's icon (resource 128) as their large and small icon.
#pragma once

#include "mfc/afxwin.h"

namespace qor::manager {

void SetManagerDialogIcon(CWnd& dialog);

}  // namespace qor::manager
