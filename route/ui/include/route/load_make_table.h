// The binding of the table module "qor_ItemsEvaluate.crx" for the route's calculation table: loaded by its plain
// name and its MakeTable_* functions bound by name when the binding is made. A function the module lacks stays
// null (every one when the module is not there); IsComplete says whether all that the calculation table calls are
// bound. Only a complete module is used: MakeTable_Create is called at once, MakeTable_Erase before the module is
// freed with the binding; an incomplete one is freed without a call.
//
// A tab or row handle is the module's; 0 is a refusal. Texts are copied by the module during the call.
#pragma once

#include <cstdint>

#include "win/types.h"

class LoadMakeTable {
 public:
  using AddTabFn = std::intptr_t (*)(const char* title, int number);
  using AddItemFn = std::intptr_t (*)(std::intptr_t tab);
  using AddCellStrFn = int (*)(std::intptr_t row, const char* key, const char* text);
  using AddCellDblFn = int (*)(std::intptr_t row, const char* key, double value);
  using AddCellIntFn = int (*)(std::intptr_t row, const char* key, int value);
  using CallTabsFn = int (*)(HWND owner);
  using CreateFn = int (*)();
  using EraseFn = int (*)();

  static constexpr char kModuleName[] = "qor_ItemsEvaluate.crx";

  LoadMakeTable();
  LoadMakeTable(const LoadMakeTable&) = delete;
  LoadMakeTable& operator=(const LoadMakeTable&) = delete;
  ~LoadMakeTable();

  // The module is loaded and every function the calculation table calls is bound (AddCellInt is not called).
  bool IsComplete() const {
    return AddTab != nullptr && AddItem != nullptr && AddCellStr != nullptr && AddCellDbl != nullptr &&
           CallTabs != nullptr && Create != nullptr && Erase != nullptr;
  }

  AddTabFn AddTab = nullptr;
  AddItemFn AddItem = nullptr;
  AddCellStrFn AddCellStr = nullptr;
  AddCellDblFn AddCellDbl = nullptr;
  AddCellIntFn AddCellInt = nullptr;
  CallTabsFn CallTabs = nullptr;
  CreateFn Create = nullptr;
  EraseFn Erase = nullptr;
  HMODULE Module = nullptr;
};
