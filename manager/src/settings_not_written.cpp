/*
 * Passes a failed settings write to the main frame around the writer, which may take note of it;
 * otherwise the user is told at once.
 */
#include "settings_not_written.h"

#include "main_frame.h"
#include "manager_app.h"
#include "manager_ids.h"
#include "win/message_box.h"

namespace qor::manager {

void SettingNotWritten(CWnd& writer) {
  // The main frame the writer is, or lies in.
  CMainFrame* frame = nullptr;
  // Starts at the writer itself, as it may be the frame, and climbs until a frame is found or the
  // parents run out.
  for (CWnd* window = &writer; window != nullptr && frame == nullptr; window = window->GetParent()) {
    frame = dynamic_cast<CMainFrame*>(window);
  }
  if (frame != nullptr && frame->NoteSettingNotWritten()) return;
  TellSettingsNotWritten();
}

void TellSettingsNotWritten() {
  ShowManagerMessage(IDS_MANAGER_CAPTION, IDS_SETTINGS_NOT_WRITTEN, MB_ICONEXCLAMATION);
}

}  // namespace qor::manager
