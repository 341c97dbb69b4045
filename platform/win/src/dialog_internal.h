// The dialog manager's state of a dialog window, shared by the dialog sources.
#pragma once

#include <string>

#include "user_internal.h"

namespace qor::win::user {

struct DialogState : WindowExtension {
  HFONT font = nullptr;
  bool ownsFont = false;
  SIZE baseUnits{8, 16};
  INT_PTR result = 0;
  bool ended = false;
  HWND savedFocus = nullptr;
  int defId = 0;         // set by DM_SETDEFID; 0: none
  int templateDefId = 0; // the first BS_DEFPUSHBUTTON control the dialog was made with
  std::string templateName;
  HWND disabledOwner = nullptr;  // the owner a modal dialog box disabled
};

// The state of a dialog window, made on first use for windows of the dialog class or using DefDlgProcA.
DialogState* DialogStateOf(HWND hwnd);
DialogState* EnsureDialogState(const WindowPtr& window);
// The nearest dialog that holds a control (the control itself excluded).
HWND DialogOfControl(HWND control);
// Gives a control the focus as the dialog manager does: an edit's text is selected first.
void DialogSetFocus(HWND control);
SIZE SystemBaseUnits();

}  // namespace qor::win::user
