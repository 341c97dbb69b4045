// The history combo box for drawing layers: the user types or picks a layer key, which the CAD host translates
// into a layer name. Entries show the key with its layer name; fixed entries stand for the drawing's current layer
// and for a layer chooser; typed texts are checked.
//
// Outside components, bound by the constructor:
// - the layer-settings module "LYRSET.CRX" (layer_settings/layer_extension.h), looked for in the folder of the host
//   ("VELMORLT.EXE" when the host record says LT, else "VELMOR2D.ARX") or, without a host, in the folder of the
//   module this code is linked into. It gives the fixed entries' texts, the messages, the display option and the
//   chooser. Without it the layer flags 0x01, 0x02, 0x20 and 0x40 are cleared: no fixed entries, no messages, no
//   chooser; keys are still checked and shown with their names.
// - the host record (Export2D::LayerFromKey for names, Export2D::GetVarText("CLAYER") for the current layer). Without
//   it keys are shown alone and the current-layer entry's value is empty.
//
// Entry codes: 0xFE00 the current layer, 0xFF00 the chooser (bit 0x8000 marks the fixed entries); a key entry's
// code is its length * 256 + its offset in the display text ("KEY  (name)" or, with layer flag 0x10, "name  (KEY)").
// A layer name too long for the key's offset to fit in the code's low byte is shown after the key instead.
//
// Values: with report 0 (saving) the current-layer entry gives "*", which loads back as that entry; with report 1
// (the dialog's GetValue) it gives the drawing's current layer name. The chooser entry never has a value.
//
// Ownership: the object holds one reference of the layer module, freed by its destructor; the host record belongs
// to the host.
#pragma once

#include "controls/combo_history.h"
#include "host_api/host_interface.h"
#include "layer_settings/layer_extension.h"
#include "mfc/string.h"
#include "win/types.h"

class comboLayerKeys : public comboHistory {
  DECLARE_DYNAMIC(comboLayerKeys)

 public:
  // Layer flags.
  static constexpr DWORD kCurrentLayerEntry = 0x01;  // the list holds the current-layer entry
  static constexpr DWORD kChooserEntry = 0x02;       // the list holds the chooser entry
  static constexpr DWORD kNameFirst = 0x10;          // entries show the name first, the key in parentheses
  static constexpr DWORD kAskDisplayOption = 0x20;   // the display option is still to be asked (once)
  static constexpr DWORD kReportInput = 0x40;        // invalid or empty input is reported in a message box

  // Entry codes of the fixed entries.
  static constexpr WORD kCurrentLayerCode = 0xFE00;
  static constexpr WORD kChooserCode = 0xFF00;
  static constexpr WORD kFixedEntryBit = 0x8000;

  // The longest layer key.
  static constexpr int kMaxKeyLength = 32;
  // The characters a layer key must not hold (and a blank).
  static constexpr const char* kForbiddenKeyCharacters = " <>/\\\":?*|,='&$.!~#^+()[]";

  // What the dialogs construct.
  static constexpr int kDialogMaxCount = 20;
  static constexpr DWORD kDialogLayerFlags = 0x63;

  comboLayerKeys(int maxCount, DWORD historyFlags, DWORD layerFlags);
  ~comboLayerKeys() override;

  DWORD LayerFlags() const { return layerFlags_; }
  // Whether the layer module and its procedure were found.
  bool HasLayerModule() const { return layerProc_ != nullptr; }

  // With layer flag 0x01, selects the current-layer entry when it is listed.
  void SelectCurrentLayer();

  // Whether a text can be a layer key: 1 to 32 characters, none of them forbidden.
  static bool IsLayerKey(const char* text);

  bool TextToEntry(const char* text, CString& display, WORD& code, int report) override;
  bool EntryToValue(const char* display, CString& value, DWORD data, int report) override;
  int Compare(const char* newDisplay, const char* listedDisplay, DWORD newData, DWORD listedData, WORD newWord,
              WORD listedWord) override;

 protected:
  // Adds the fixed entries before the dialog loads the history.
  void PreSubclassWindow() override;
  afx_msg BOOL OnSelChange();

  DECLARE_MESSAGE_MAP()

 private:
  void BindLayerModule();
  // A text of the layer procedure (codes 1, 2, 5, 6); false when it gives none.
  bool ProcText(int code, CString& text) const;
  // Asks the display option once (layer flag 0x20).
  void AskDisplayOption();
  // Shows the message of code 5 or 6 in a box owned by the parent dialog.
  void Report(int code);

  DWORD layerFlags_;
  HMODULE layerModule_ = nullptr;             // owned: one reference, freed by the destructor
  ExtensionLayerProcFn layerProc_ = nullptr;  // in layerModule_
  Export2D* host_ = nullptr;                  // borrowed from the host
};
