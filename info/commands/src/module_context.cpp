/*
 * Connects the module to the host program it is loaded into: finds the host, looks up its exported
 * functions by name and works out the paths of the settings, data and help files. This happens in
 * the constructor of the one global object, and the destructor releases it again. The rest of the
 * code reaches host functions and paths through that object and has to allow for a function
 * pointer that is null. The registry root is not part of this start-up: ChooseRegistryRoots must
 * run before it is used.
 */
#include "info/module_context.h"

#include <cstdio>

#include "host_api/host_binding.h"
#include "win/file_system.h"

namespace {

constexpr DWORD kPathSize = 260;

bool EndsWithSeparator(const std::string& path) {
  return !path.empty() && (path.back() == '\\' || path.back() == '/');
}

bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

ModuleContext theModuleContext;

// The result is dropped here; without a host the paths simply stay empty.
ModuleContext::ModuleContext() { BindHostFunctions(); }

ModuleContext::~ModuleContext() { Release(); }

bool ModuleContext::BindHostFunctions() {
  ownerWindow = nullptr;
  // GetModuleHandleA finds only modules already loaded and adds no reference, so `host` itself is
  // never freed. Release frees `hostModule`, the handle loaded below.
  HMODULE host = GetModuleHandleA(kHostModuleFull);
  if (host == nullptr) host = GetModuleHandleA(kHostModuleLT);
  if (host == nullptr) return false;

  // The spare byte stays zero, so the text ends properly even if the path fills the whole size
  // passed.
  char fileName[kPathSize + 1] = {};
  GetModuleFileNameA(host, fileName, kPathSize);
  // The file name is cut back to its folder with the separator kept, as the names below are
  // appended directly: "C:\App\host.exe" becomes "C:\App\".
  hostFolder = fileName;
  hostModule = LoadModuleBesideHost(fileName);
  while (!hostFolder.empty() && !EndsWithSeparator(hostFolder)) hostFolder.pop_back();
  if (hostFolder.empty()) return false;
  wizardModule = LoadModuleBesideHost((hostFolder + "Wizard.dll").c_str());
  extensionModule = LoadModuleBesideHost((hostFolder + "VM_9_MS.crx").c_str());

  BindFunction(WriteAcadEnvStr, "WriteAcadEnvStr", host);
  BindFunction(alt_entnext, "alt_entnext", host);
  BindFunction(alt_blknext, "alt_blknext", host);
  BindFunction(alt_entmake_txt, "alt_entmake_txt", host);
  BindFunction(alt_entmake_bin, "alt_entmake_bin", host);
  BindFunction(alt_prompt, "alt_prompt", host);
  BindFunction(ext_send, "ext_send", host);
  BindFunction(alt_makeblockdef, "alt_makeblockdef", host);
  BindFunction(GetAcadEnvStr, "GetAcadEnvStr", host);
  BindFunction(DXF_HEADER_BIN, "DXF_HEADER_BIN", host);
  BindFunction(DXF_EOF_BIN, "DXF_EOF_BIN", host);
  BindFunction(DXF_HEADER, "DXF_HEADER", host);
  BindFunction(DXF_EOF, "DXF_EOF", host);
  BindFunction(unlink_DXF, "unlink_DXF", host);
  BindFunction(alt_blkmake, "alt_blkmake", host);
  BindFunction(GetProfilePath, "GetProfilePath", host);
  BindFunction(VMCommand, "VMCommand", host);
  BindFunction(PPGetResbufEx, "PPGetResbufEx", wizardModule);
  BindFunction(PAINT_STRIP_FOUNDATION, "PAINT_STRIP_FOUNDATION", extensionModule);

  char profile[kPathSize + 1] = {};
  // This function was bound just above, so the paths can be built only after the binding. Without
  // it the profile folder stays an empty text.
  if (GetProfilePath != nullptr) GetProfilePath(0, profile, static_cast<int>(kPathSize));
  iniPath = DataFilePath(profile, "QOR.INI");
  linPath = DataFilePath(profile, "QOR_LIN.DAT");
  setPath = DataFilePath(profile, "QOR_SET.DAT");

  helpPath = hostFolder + "HELP\\QOR2D.CHM";
  // The older help format is the fallback when the first file is not there; whether the second
  // exists is not checked.
  if (!FileExists(helpPath)) helpPath = hostFolder + "HELP\\QOR2D.HLP";
  productTag = "QOR";
  return true;
}

std::string ModuleContext::DataFilePath(std::string profileFolder, const char* fileName) {
  // The folder may come with or without its last separator: "C:\P" and "C:\P\" both lead to
  // "C:\P\DAT\QOR.INI".
  if (!EndsWithSeparator(profileFolder)) profileFolder += '\\';
  return profileFolder + "DAT\\" + fileName;
}

// The result speaks only of the wizard module. Handles are set to null once freed, so a second
// call frees nothing twice and returns false.
bool ModuleContext::Release() {
  helpPath.clear();
  hostFolder.clear();
  iniPath.clear();
  setPath.clear();
  linPath.clear();
  productTag.clear();
  if (hostModule != nullptr) FreeLibrary(hostModule);
  hostModule = nullptr;
  const bool released = wizardModule != nullptr && FreeLibrary(wizardModule) != FALSE;
  wizardModule = nullptr;
  // These pointers lead into the modules, so they must not outlast the release; a null test then
  // stops a late call.
  ClearFunctions();
  return released;
}

void ModuleContext::ClearFunctions() {
  alt_entnext = nullptr;
  alt_blknext = nullptr;
  alt_prompt = nullptr;
  alt_entmake_txt = nullptr;
  alt_entmake_bin = nullptr;
  ext_send = nullptr;
  alt_makeblockdef = nullptr;
  GetAcadEnvStr = nullptr;
  WriteAcadEnvStr = nullptr;
  DXF_HEADER_BIN = nullptr;
  DXF_EOF_BIN = nullptr;
  DXF_HEADER = nullptr;
  DXF_EOF = nullptr;
  unlink_DXF = nullptr;
  alt_blkmake = nullptr;
  VMCommand = nullptr;
  PPGetResbufEx = nullptr;
}

// With 1000 units to the metre the value is in whole millimetres and needs no decimals: 2750 is
// shown as "2750", while 2.75 in metres is shown as "2.750".
const char* ModuleContext::LengthFormat(double units) { return units == 1000.0 ? "%.0f" : "%.3f"; }

// `units` only picks the format; the value is not converted. The text lies in a buffer of this
// object that the next call overwrites, so copy it before formatting another length.
const char* ModuleContext::FormatLength(double value, double units) {
  std::snprintf(formatBuffer_, sizeof formatBuffer_, LengthFormat(units), value);
  return formatBuffer_;
}

void ModuleContext::ChooseRegistryRoots(bool isLT) {
  // The root ends with a backslash because key names are appended to it directly, as in the next
  // line.
  registryRoot = isLT ? "Software\\Norvel\\Velmor lt\\" : "Software\\Norvel\\Velmor 2d\\";
  cutRegistryKey = registryRoot + "QOR_Cut";
}
