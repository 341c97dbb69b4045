// The procedure of the optional layer-settings module "LYRSET.CRX", as the layer combo box calls it.
#pragma once

extern "C" {
// (code, arguments of the code...) -> a boolean in the low byte. Wherever a text comes back the caller passes a
// buffer of kLayerTextSize bytes.
using ExtensionLayerProcFn = int (*)(int code, ...);
}

constexpr const char* kLayerModuleName = "LYRSET.CRX";
constexpr const char* kLayerProcName = "extensionLayerProc";
constexpr int kLayerTextSize = 4096;

// The procedure's codes.
enum LayerProcCode : int {
  layerCurrentText = 1,  // (char* text): the display text of the current-layer entry
  layerChooserText = 2,  // (char* text): the display text of the chooser entry
  layerNameFirst = 3,    // (int* flag): nonzero when entries show the layer name before the key
  layerInvalidText = 5,  // (char* text): the message for an invalid layer key
  layerEmptyText = 6,    // (char* text): the message for an empty input
  layerChoose = 7,       // (HWND combo, char* keys): true when layers were chosen, their keys separated by "?"
};
