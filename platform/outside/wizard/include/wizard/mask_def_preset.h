// The mask-preset export of the part wizard library "Wizard.dll", as the info module's description dialog calls it.
//
// maskDefPreset(0, 1, discipline letter, owner window) -> nonzero when the user chose a preset, which is then stored
// as the description mask of that discipline in the profile's "DAT\QOR.INI", section "DESC" (key "MASK_ELEKTRO"
// for E, "MASK_TOP" for T, "MASK_VZDUCH" for V, "MASK_ZDRAVO" for any other letter); 0 when the user cancelled or
// nothing could be stored, with nothing changed. The first two arguments are reserved and passed as 0 and 1.
//
// The stand-in (Wizard.so) shows a modal dialog captioned "Mask presets", owned by the window given: a list box
// (control 1001) of preset masks, OK (IDOK) and Cancel (IDCANCEL). Scripts drive it as any dialog:
// `dialog caption:"Mask presets"`, `select 1001 #1`, `click IDOK`. OK without a chosen entry counts as a cancel.
// The profile folder is the host's (its export GetProfilePath); without a host nothing is stored and 0 comes back.
#pragma once

#include "win/types.h"

extern "C" {
using MaskDefPresetFn = int (*)(int reserved, int mode, unsigned char discipline, HWND owner);
}

constexpr const char* kMaskDefPresetName = "maskDefPreset";
