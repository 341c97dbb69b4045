/*
 * Brings windows, queued messages, held keys and focus back to an empty state between tests, in
 * that order, so messages posted by the destruction are drained too.
 */
#include "support/window_cleanup.h"

#include <vector>

#include "win/input.h"
#include "win/message_queue.h"
#include "win/window.h"

namespace qor::test {

void DestroyAllWindows() {
  std::vector<HWND> tops;
  EnumWindows(
      [](HWND hwnd, LPARAM param) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&tops));
  // Handles are collected first, so destroying windows cannot disturb the enumeration.
  for (HWND top : tops) {
    if (IsWindow(top)) DestroyWindow(top);  // an owner takes its owned windows with it
  }
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_PAINT) ValidateRect(msg.hwnd, nullptr);
  }
  win::input::ReleaseAllKeys();
  SetFocus(nullptr);
}

}  // namespace qor::test
