/*
 * Loads the table module at run time, resolves its entry points by name and keeps the module's
 * Create and Erase calls paired over the object's lifetime.
 */
#include "route/load_make_table.h"

#include "win/module.h"

namespace {

template <typename Fn>
Fn Bind(HMODULE module, const char* name) {
  // GetProcAddress gives null for a name the module does not export.
  return reinterpret_cast<Fn>(GetProcAddress(module, name));
}

}  // namespace

LoadMakeTable::LoadMakeTable() : Module(LoadLibraryA(kModuleName)) {
  if (Module == nullptr) return;
  Create = Bind<CreateFn>(Module, "MakeTable_Create");
  Erase = Bind<EraseFn>(Module, "MakeTable_Erase");
  AddTab = Bind<AddTabFn>(Module, "MakeTable_AddTab");
  AddItem = Bind<AddItemFn>(Module, "MakeTable_AddItem");
  AddCellStr = Bind<AddCellStrFn>(Module, "MakeTable_AddCellStr");
  AddCellDbl = Bind<AddCellDblFn>(Module, "MakeTable_AddCellDbl");
  AddCellInt = Bind<AddCellIntFn>(Module, "MakeTable_AddCellInt");
  CallTabs = Bind<CallTabsFn>(Module, "MakeTable_CallTabs_QOR_Calc");
  // Nothing of an incomplete module is called.
  if (IsComplete()) Create();
}

LoadMakeTable::~LoadMakeTable() {
  if (Module == nullptr) return;
  // Erase has to run before FreeLibrary, which may unmap its code.
  if (IsComplete()) Erase();
  FreeLibrary(Module);
}
