// A value of the manager's own settings in the registry (manager_key.h) that could not be written: the user is told
// that the next start uses the settings as they were (string IDS_SETTINGS_NOT_WRITTEN). The values the windows write
// as the main window closes are told once, after it is gone (main_frame.h); any other at once.
#pragma once

#include "mfc/afxwin.h"

namespace qor::manager {

// The value `writer` (a window of the manager, or its main frame) wrote was not written.
void SettingNotWritten(CWnd& writer);
// The message itself.
void TellSettingsNotWritten();

}  // namespace qor::manager
