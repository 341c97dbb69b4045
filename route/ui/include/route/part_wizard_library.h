// The route module's binding of the part wizard library "Wizard.dll" (wizard/part_wizard_exports.h): loaded
// beside the host when the binding is made, freed with it. Every wrapper passes its arguments through unchanged;
// without the library (or the export) it does nothing and answers 0, so routes without wizard parts still work.
#pragma once

#include "route/part_maker.h"
#include "wizard/part_wizard_exports.h"

class PartWizardLibrary {
 public:
  // Loads the library and binds its eight exports.
  PartWizardLibrary();
  PartWizardLibrary(const PartWizardLibrary&) = delete;
  PartWizardLibrary& operator=(const PartWizardLibrary&) = delete;
  virtual ~PartWizardLibrary();

  bool IsBound() const { return module_ != nullptr; }

  // PPGetResbufEx with the same eleven arguments.
  resbuf_16* GetResbufEx(ItemRecordset* database, int definition, resbuf_16** entities, resbuf_16** itemData,
                         void* options, int optionsLength, const char* ids, const char* values, int reserved,
                         void* reserved2, void* reserved3) const;
  // SetSlope(arg13) when bound, then PPDlg with arguments 1 to 8, 11, 10, 9, 12, 14, 15, 16.
  int ShowDialog(HWND owner, ItemRecordset* database, int definition, resbuf_16** entities, resbuf_16** itemData,
                 void* options, int optionsLength, int unitsPerMetre, int insertionConnection, int arg10, int arg11,
                 int arg12, int slope, int arg14, int arg15, int arg16) const;
  void SetMirror(const void* mirror) const;
  bool GetMirror() const;
  void SetData(int a, int b, int c) const;
  void Free() const;

 private:
  HMODULE module_ = nullptr;
  PPGetResbufFn getResbuf_ = nullptr;
  PPGetResbufExFn getResbufEx_ = nullptr;
  PPDlgFn dialog_ = nullptr;
  SetPPMirrorFn setMirror_ = nullptr;
  GetPPMirrorFn getMirror_ = nullptr;
  SetPPDataFn setData_ = nullptr;
  SetSlopeFn setSlope_ = nullptr;
  PPFreeFn free_ = nullptr;
};

// The wizard as the route stage reaches it (route/part_maker.h): PPGetResbufEx with the option block {0, 0, 0, 0, 1}
// and the names and values given, the chains copied and the wizard's freed (PPFree) before Make returns. Without a
// wizard nothing is made.
class WizardPartMaker final : public PartMaker {
 public:
  bool Make(ItemRecordset* database, int definition, const std::string& names, const std::string& values,
            ResbufChain& entities, ResbufChain& itemData) const override;
  // The wizard (borrowed); null: no part is made.
  const PartWizardLibrary* Wizard = nullptr;
};
