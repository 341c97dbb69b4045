// The layer-settings module stand-in, "LYRSET.CRX" (LYRSET.so): the procedure that gives the layer combo box its
// fixed texts, its display option and a layer chooser.
//
// - Codes 1, 2, 5 and 6 give fixed English texts (below).
// - Code 3 gives the display option: the REG_DWORD "NameFirst" of HKEY_CURRENT_USER "Software\Norvel\LYRSET",
//   0 when it is missing.
// - Code 7 shows a modal chooser dialog, captioned "Layers", owned by the combo's window: an edit field (control
//   1001) takes the chosen keys separated by "?", OK (IDOK) accepts and Cancel (IDCANCEL) cancels. Scripts drive it
//   as any dialog: `dialog caption:Layers`, `set 1001 A?B?C`, `click IDOK`. An empty field counts as no choice.
//
// Not done: the module's own layer-settings dialogs, layer lists and settings files; any code not listed (they
// answer false).
#include <cstdarg>
#include <cstring>
#include <string>

#include "layer_settings/layer_extension.h"
#include "resources/dialog_template.h"
#include "win/control_button.h"
#include "win/control_edit.h"
#include "win/dialog.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/window.h"
#include "win/window_styles.h"

namespace {

constexpr const char* kCurrentText = "<current layer>";
constexpr const char* kChooserText = "<choose layers...>";
constexpr const char* kInvalidText = "The layer key is not valid.";
constexpr const char* kEmptyText = "Enter a layer key.";
constexpr const char* kSettingsKey = "Software\\Norvel\\LYRSET";
constexpr int kKeysControl = 1001;

bool CopyText(const char* text, char* buffer) {
  if (buffer == nullptr) return false;
  std::strncpy(buffer, text, kLayerTextSize - 1);
  buffer[kLayerTextSize - 1] = '\0';
  return true;
}

bool NameFirst(int* flag) {
  if (flag == nullptr) return false;
  DWORD value = 0;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
    DWORD size = sizeof value;
    if (RegQueryValueExA(key, "NameFirst", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) !=
        ERROR_SUCCESS) {
      value = 0;
    }
    RegCloseKey(key);
  }
  *flag = value != 0 ? 1 : 0;
  return true;
}

qor::res::DialogTemplate ChooserTemplate() {
  qor::res::DialogTemplate dialog;
  dialog.cx = 200;
  dialog.cy = 60;
  dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  dialog.caption = "Layers";
  dialog.controls = {
      {IDC_STATIC, "STATIC", "Layer keys, separated by ?:", 7, 7, 186, 8, WS_CHILD | WS_VISIBLE, 0},
      {kKeysControl, "EDIT", "", 7, 18, 186, 12, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0},
      {IDOK, "BUTTON", "OK", 89, 38, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
      {IDCANCEL, "BUTTON", "Cancel", 143, 38, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0},
  };
  return dialog;
}

INT_PTR ChooserProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    return TRUE;
  }
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    if (LOWORD(wParam) == IDOK) {
      auto* keys = reinterpret_cast<std::string*>(GetWindowLongPtrA(dialog, DWLP_USER));
      char text[kLayerTextSize];
      GetDlgItemTextA(dialog, kKeysControl, text, sizeof text);
      *keys = text;
    }
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

bool Choose(HWND combo, char* buffer) {
  if (buffer == nullptr) return false;
  const qor::res::DialogTemplate dialog = ChooserTemplate();
  std::string keys;
  const INT_PTR result = DialogBoxIndirectParamA(qor::win::ModuleOfAddress(reinterpret_cast<const void*>(&ChooserProc)),
                                                 &dialog, combo, ChooserProc, reinterpret_cast<LPARAM>(&keys));
  if (result != IDOK || keys.empty()) return false;
  return CopyText(keys.c_str(), buffer);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int extensionLayerProc(int code, ...) {
  va_list args;
  va_start(args, code);
  bool done = false;
  switch (code) {
    case layerCurrentText:
      done = CopyText(kCurrentText, va_arg(args, char*));
      break;
    case layerChooserText:
      done = CopyText(kChooserText, va_arg(args, char*));
      break;
    case layerNameFirst:
      done = NameFirst(va_arg(args, int*));
      break;
    case layerInvalidText:
      done = CopyText(kInvalidText, va_arg(args, char*));
      break;
    case layerEmptyText:
      done = CopyText(kEmptyText, va_arg(args, char*));
      break;
    case layerChoose: {
      HWND combo = va_arg(args, HWND);
      done = Choose(combo, va_arg(args, char*));
      break;
    }
    default:
      break;
  }
  va_end(args);
  return done ? 1 : 0;
}
