// The stand-in of Wizard.dll's maskDefPreset (wizard/mask_def_preset.h): a list of preset masks to choose from.
#include "wizard/mask_def_preset.h"

#include <string>

#include "last_values.h"
#include "resources/dialog_template.h"
#include "win/control_button.h"
#include "win/control_listbox.h"
#include "win/dialog.h"
#include "win/module.h"
#include "win/profile.h"
#include "win/window.h"
#include "win/window_styles.h"

namespace {

constexpr int kListControl = 1001;
constexpr const char* kPresets[] = {"#2-#1-#3", "#2 #4", "#2 #3 #4", "#3 #4 #O", "#2 #H"};

// The list and button identifiers set here are the ones PresetProc answers to, so both have to
// change together.
qor::res::DialogTemplate PresetTemplate() {
  qor::res::DialogTemplate dialog;
  dialog.cx = 200;
  dialog.cy = 100;
  dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  dialog.caption = "Mask presets";
  dialog.controls = {
      {kListControl, "LISTBOX", "", 7, 7, 186, 66, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | LBS_NOTIFY, 0},
      {IDOK, "BUTTON", "OK", 89, 79, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
      {IDCANCEL, "BUTTON", "Cancel", 143, 79, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0},
  };
  return dialog;
}

// The caller's string travels in as lParam, is kept in DWLP_USER and is written just on OK with a
// valid selection. After Cancel, or OK without a selection, it stays empty.
INT_PTR PresetProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    // The entries go in by array order and the list has no sorting style, so a list index is also
    // an index into kPresets.
    for (const char* preset : kPresets) {
      SendDlgItemMessageA(dialog, kListControl, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(preset));
    }
    return TRUE;
  }
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    if (LOWORD(wParam) == IDOK) {
      auto* chosen = reinterpret_cast<std::string*>(GetWindowLongPtrA(dialog, DWLP_USER));
      // LB_GETCURSEL answers LB_ERR, which is -1, when nothing is selected; the range check turns
      // that into no choice.
      const LRESULT index = SendDlgItemMessageA(dialog, kListControl, LB_GETCURSEL, 0, 0);
      if (index >= 0 && index < static_cast<LRESULT>(std::size(kPresets))) *chosen = kPresets[index];
    }
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

// The profile's QOR.INI; empty without a host that names its profile folder.
std::string SettingsFile() {
  // The folder already ends in a backslash, so the name is appended directly.
  const std::string folder = qor::wizard::ProfileDataFolder();
  return folder.empty() ? std::string() : folder + "QOR.INI";
}

// The letters are matched in upper case, so 'e' falls to the default key just as an unlisted
// letter does.
const char* MaskKey(unsigned char discipline) {
  switch (discipline) {
    case 'E': return "MASK_ELEKTRO";
    case 'T': return "MASK_TOP";
    case 'V': return "MASK_VZDUCH";
    default: return "MASK_ZDRAVO";
  }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int maskDefPreset(int, int, unsigned char discipline,
                                                                    HWND owner) {
  const qor::res::DialogTemplate dialog = PresetTemplate();
  // The dialog is modal, so this local outlives each use that PresetProc makes of its address.
  std::string chosen;
  const INT_PTR result = DialogBoxIndirectParamA(qor::win::ModuleOfAddress(reinterpret_cast<const void*>(&PresetProc)),
                                                 &dialog, owner, PresetProc, reinterpret_cast<LPARAM>(&chosen));
  // A dialog that could not be made answers -1 and leaves here too, before the profile is touched.
  if (result != IDOK || chosen.empty()) return 0;
  const std::string file = SettingsFile();
  if (file.empty()) return 0;
  // The key is written in one call, and its success alone decides the answer.
  return WritePrivateProfileStringA("DESC", MaskKey(discipline), chosen.c_str(), file.c_str()) != FALSE ? 1 : 0;
}
