/*
 * Drains the thread's message queue without blocking.
 */
#include "message_pump.h"

#include "mfc/afxwin.h"

namespace qor::manager {

void PumpWaitingMessages() {
  MSG message{};
  while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(message.wParam));
      // Looping on would fetch the reposted WM_QUIT again, without end.
      return;
    }
    ::TranslateMessage(&message);
    ::DispatchMessageA(&message);
  }
}

}  // namespace qor::manager
