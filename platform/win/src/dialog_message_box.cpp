// Message boxes and beeps, answered by the UI driver.
#include "user_internal.h"
#include "win/dialog.h"
#include "win/message_box.h"
#include "win/ui_driver.h"

namespace {

bool ButtonsOf(UINT type, std::vector<int>* buttons) {
  switch (type & MB_TYPEMASK) {
    // Each list runs in the order of the button numbers, since the default button is picked by its
    // position. A type outside these cases gives false and leaves the list as it was.
    case MB_OK: *buttons = {IDOK}; return true;
    case MB_OKCANCEL: *buttons = {IDOK, IDCANCEL}; return true;
    case MB_ABORTRETRYIGNORE: *buttons = {IDABORT, IDRETRY, IDIGNORE}; return true;
    case MB_YESNOCANCEL: *buttons = {IDYES, IDNO, IDCANCEL}; return true;
    case MB_YESNO: *buttons = {IDYES, IDNO}; return true;
    case MB_RETRYCANCEL: *buttons = {IDRETRY, IDCANCEL}; return true;
    case MB_CANCELTRYCONTINUE: *buttons = {IDCANCEL, IDTRYAGAIN, IDCONTINUE}; return true;
    default: return false;
  }
}

}  // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  qor::win::MessageBoxRequest request;
  if (!ButtonsOf(type, &request.buttons)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // MB_DEFBUTTON2 is 0x100, so the shift gives index 1, and with MB_YESNO that is IDNO. An index
  // past the end of the list falls back to the first button.
  size_t defaultIndex = (type & MB_DEFMASK) >> 8;
  request.defaultButton = request.buttons[defaultIndex < request.buttons.size() ? defaultIndex : 0];
  request.owner = owner;
  request.caption = caption ? caption : "Error";
  request.text = text ? text : "";
  request.type = type;
  // The box's own loop would handle what is already posted before the user answers.
  qor::win::PumpMessages();
  int answer = qor::win::CurrentUiDriver().MessageBox(request);
  bool valid = false;
  for (int b : request.buttons) valid = valid || b == answer;
  // An answer that is not one of the box's buttons becomes the default button, so the caller gets
  // only ids the box offers.
  return valid ? answer : request.defaultButton;
}

int MessageBoxExA(HWND owner, LPCSTR text, LPCSTR caption, UINT type, WORD languageId) {
  // The language has no effect on the box or its result.
  return MessageBoxA(owner, text, caption, type);
}

BOOL MessageBeep(UINT type) {
  qor::win::CurrentUiDriver().Beep(type);
  return TRUE;
}
