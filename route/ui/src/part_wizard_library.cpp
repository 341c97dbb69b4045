/*
 * Binds the part wizard module by name at run time and makes parts through it. Each wrapper tests
 * its own entry point before the call, so a module that lacks one still serves the others.
 * WizardPartMaker requests a part's chains, copies them for the caller and then calls the module's
 * Free.
 */
#include "route/part_wizard_library.h"

#include "host_api/host_binding.h"
#include "route/resbuf_chain.h"
#include "win/module.h"

namespace {

template <typename Fn>
Fn Bind(HMODULE module, const char* name) {
  return reinterpret_cast<Fn>(GetProcAddress(module, name));
}

}  // namespace

PartWizardLibrary::PartWizardLibrary() : module_(LoadModuleBesideHost("Wizard.dll")) {
  if (module_ == nullptr) return;
  getResbuf_ = Bind<PPGetResbufFn>(module_, "PPGetResbuf");
  getResbufEx_ = Bind<PPGetResbufExFn>(module_, "PPGetResbufEx");
  dialog_ = Bind<PPDlgFn>(module_, "PPDlg");
  setMirror_ = Bind<SetPPMirrorFn>(module_, "SetPPMirror");
  getMirror_ = Bind<GetPPMirrorFn>(module_, "GetPPMirror");
  setData_ = Bind<SetPPDataFn>(module_, "SetPPData");
  setSlope_ = Bind<SetSlopeFn>(module_, "SetSlope");
  free_ = Bind<PPFreeFn>(module_, "PPFree");
}

PartWizardLibrary::~PartWizardLibrary() {
  if (module_ != nullptr) FreeLibrary(module_);
}

resbuf_16* PartWizardLibrary::GetResbufEx(ItemRecordset* database, int definition, resbuf_16** entities,
                                          resbuf_16** itemData, void* options, int optionsLength, const char* ids,
                                          const char* values, int reserved, void* reserved2, void* reserved3) const {
  // Without the entry point the output pointers are left untouched, so callers have to initialise
  // them.
  if (getResbufEx_ == nullptr) return nullptr;
  return getResbufEx_(database, definition, entities, itemData, options, optionsLength, ids, values, reserved,
                      reserved2, reserved3);
}

int PartWizardLibrary::ShowDialog(HWND owner, ItemRecordset* database, int definition, resbuf_16** entities,
                                  resbuf_16** itemData, void* options, int optionsLength, int unitsPerMetre,
                                  int insertionConnection, int arg10, int arg11, int arg12, int slope, int arg14,
                                  int arg15, int arg16) const {
  // The dialog's entry point takes no slope, so it is set by a separate call beforehand.
  if (setSlope_ != nullptr) setSlope_(slope);
  if (dialog_ == nullptr) return 0;
  // The order differs from this method's own: arg11 goes before arg10, and insertionConnection
  // follows both.
  return dialog_(owner, database, definition, entities, itemData, options, optionsLength, unitsPerMetre, arg11, arg10,
                 insertionConnection, arg12, arg14, arg15, arg16);
}

void PartWizardLibrary::SetMirror(const void* mirror) const {
  if (setMirror_ != nullptr) setMirror_(mirror);
}

// A missing entry point reads as not mirrored.
bool PartWizardLibrary::GetMirror() const { return getMirror_ != nullptr && getMirror_() != 0; }

void PartWizardLibrary::SetData(int a, int b, int c) const {
  if (setData_ != nullptr) setData_(a, b, c);
}

void PartWizardLibrary::Free() const {
  if (free_ != nullptr) free_();
}

bool WizardPartMaker::Make(ItemRecordset* database, int definition, const std::string& names,
                           const std::string& values, ResbufChain& entities, ResbufChain& itemData) const {
  // Cleared first, so a missing wizard leaves both chains empty instead of holding an earlier
  // part's.
  entities.reset();
  itemData.reset();
  if (Wizard == nullptr) return false;
  // Null to begin with, because GetResbufEx may return without writing to them.
  resbuf_16* drawn = nullptr;
  resbuf_16* data = nullptr;
  unsigned char options[5] = {0, 0, 0, 0, 1};
  Wizard->GetResbufEx(database, definition, &drawn, &data, options, sizeof options, names.c_str(), values.c_str(), 0,
                      nullptr, nullptr);
  // Both chains have to be copied before Free is called on the module that supplied them.
  entities = CopyChain(drawn);
  itemData = CopyChain(data);
  Wizard->Free();
  // Success depends on the entities alone; the call's returned chain is ignored, and absent item
  // data is no failure.
  return entities != nullptr;
}
