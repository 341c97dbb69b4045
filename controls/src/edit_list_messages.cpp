/*
 * Fills a message record, with the cursor's screen position, for handing straight to a window's
 * PreTranslateMessage.
 */
#include "controls/edit_list_messages.h"

#include "win/input.h"

MSG PrivateMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD time) {
  MSG msg{};
  msg.hwnd = hwnd;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  msg.time = time;
  GetCursorPos(&msg.pt);
  return msg;
}
