/*
 * Looks the icon up in the application's resource module; when loading fails, the dialog keeps the
 * icon it had.
 */
#include "dialog_icon.h"

#include "mfc/app.h"
#include "win/resource.h"

namespace qor::manager {

void SetManagerDialogIcon(CWnd& dialog) {
  HICON icon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCE(128));
  if (icon == nullptr) return;
  dialog.SetIcon(icon, TRUE);
  dialog.SetIcon(icon, FALSE);
}

}  // namespace qor::manager
