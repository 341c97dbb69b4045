// The info module's context: the host functions bound by name at load time, the outside modules beside the host,
// the paths of the module's data files and help, the registry roots, and the owner window, units and scale of the
// running command.
//
// One instance (`theModuleContext`) lives from the module's load to its unload; its constructor binds the host.
// Every exported command overwrites the owner window, units and scale on entry; the routines that run inside a
// command (message boxes, text heights) read them from there.
#pragma once

#include <string>

#include "host_api/host_interface.h"
#include "win/module.h"

// The info module's own bound functions besides those of host_api/host_interface.h.
extern "C" {
// PPGetResbufEx of Wizard.dll; called by the sewer cut only when bound.
using PPGetResbufExFn = int (*)(...);
// PAINT_STRIP_FOUNDATION of VM_9_MS.crx: (values, count, level, flag) paints into the open binary batch.
using PaintStripFoundationFn = int (*)(double* values, int count, double level, int flag);
}

class ModuleContext {
 public:
  ModuleContext();
  virtual ~ModuleContext();
  ModuleContext(const ModuleContext&) = delete;
  ModuleContext& operator=(const ModuleContext&) = delete;

  // Finds the host ("VELMOR2D.ARX", then "VELMORLT.EXE"), loads Wizard.dll and VM_9_MS.crx beside it, binds the
  // functions and builds the paths. False, with every slot and path empty, when no host is loaded.
  bool BindHostFunctions();
  // The slot receives the named export of the module (null when absent); false without touching the slot for a
  // null module.
  template <class Fn>
  static bool BindFunction(Fn& slot, const char* name, HMODULE module) {
    if (module == nullptr) return false;
    slot = reinterpret_cast<Fn>(GetProcAddress(module, name));
    return slot != nullptr;
  }
  // Frees the paths, releases the host and wizard modules (the extension module stays loaded) and clears the bound
  // functions; the result is that of releasing the wizard module.
  bool Release();

  // "%.0f" for millimetre drawings (1000 units per metre), else "%.3f".
  static const char* LengthFormat(double units);
  // The value in that format; valid until the next call.
  const char* FormatLength(double value, double units);
  // Selects the LT ("Velmor lt") or the full host's ("Velmor 2d") registry root and cut key.
  void ChooseRegistryRoots(bool isLT);

  // The profile folder with one closing separator, followed by "DAT\" and the file name.
  static std::string DataFilePath(std::string profileFolder, const char* fileName);

  std::string helpPath;
  double units = 1.0;  // drawing units per metre: 39.37007874 in an inch drawing
  double scale = 50.0;
  std::string hostFolder;
  std::string iniPath;
  std::string setPath;
  std::string linPath;
  std::string productTag;
  int anonymousBlockCounter = 1;
  std::string registryRoot;
  std::string cutRegistryKey;
  HMODULE hostModule = nullptr;
  HMODULE wizardModule = nullptr;
  HMODULE extensionModule = nullptr;
  HWND ownerWindow = nullptr;

  AltEntNextFn alt_entnext = nullptr;
  AltBlkNextFn alt_blknext = nullptr;
  AltPromptFn alt_prompt = nullptr;
  AltEntMakeFn alt_entmake_txt = nullptr;
  AltEntMakeFn alt_entmake_bin = nullptr;
  ExtSendFn ext_send = nullptr;
  AltMakeBlockDefFn alt_makeblockdef = nullptr;
  GetAcadEnvStrFn GetAcadEnvStr = nullptr;
  WriteAcadEnvStrFn WriteAcadEnvStr = nullptr;
  DxfHeaderFn DXF_HEADER_BIN = nullptr;
  DxfEofFn DXF_EOF_BIN = nullptr;
  DxfHeaderFn DXF_HEADER = nullptr;
  DxfEofFn DXF_EOF = nullptr;
  UnlinkDxfFn unlink_DXF = nullptr;
  AltBlkMakeFn alt_blkmake = nullptr;
  VMCommandFn VMCommand = nullptr;
  PPGetResbufExFn PPGetResbufEx = nullptr;
  PaintStripFoundationFn PAINT_STRIP_FOUNDATION = nullptr;
  GetProfilePathFn GetProfilePath = nullptr;

 private:
  void ClearFunctions();
  char formatBuffer_[256] = {};
};

// The module's one context.
extern ModuleContext theModuleContext;
