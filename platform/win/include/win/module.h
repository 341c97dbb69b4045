// Modules: the process's one module table, over dlopen/dlsym. A module is a shared object, a resource library
// (a script in our resource format, see platform/resources/README.md), the executable, or a module registered
// in-process under a name (the host stand-in's "VELMORLT.EXE"). Every function here is thread-safe.
//
// Finding a library (LoadLibraryA):
// - A name with a folder ('\' or '/') is taken as written, through qor::win::HostPath (so backslashes and any case
//   work). A plain name is first matched against the modules already loaded (as on the platform); then searched
//   in the folder of the executable, the current folder and the folders of LD_LIBRARY_PATH, in that order; last,
//   dlopen's own search (its cache and system folders) is tried for shared objects.
// - In each folder the file is looked for as named, then under the same base name with ".so" ("Wizard.dll" ->
//   "Wizard.so", "VM_9_MS.crx" -> "VM_9_MS.so", "qorDBase" -> "qorDBase.so"). No "lib" prefix is tried.
// - A file that starts as an ELF object is loaded with dlopen (RTLD_NOW | RTLD_LOCAL); any other file is parsed as
//   a resource library, entirely, before it enters the table: a fault in it fails the load with
//   ERROR_BAD_EXE_FORMAT and leaves nothing loaded; LastLoadError() then names the file and line.
//
// Names and identity: module names compare case-insensitively (Windows-1250 rules); "wizard.DLL" matches a module
// loaded as "Wizard.dll" and also its file "Wizard.so". The same file loaded twice, by any name, is one module with
// a load count. A module's file name (GetModuleFileNameA) is the folder of the file found followed by the name it
// was first loaded under, so a module loaded as "QOR_INFO.CRX" from QOR_INFO.so reports ".../QOR_INFO.CRX", as
// Windows code expects; a module found as named reports its real path.
//
// Entry point: where the platform reads a library's entry point (DllMain) from the image's header, a shared object
// here declares it while it loads: a static initialiser of the object calls SetModuleEntryPoint (the macro
// QOR_MODULE_ENTRY_POINT writes one). Nothing is exported, so a declaration made by a static library linked into the
// object counts as well (the framework's per-module library declares one for every module that links it, see
// mfc/app.h). Then, when LoadLibraryA has loaded the object into the process (not when it only counts another
// reference), after every static initialiser of the object has run: entry(handle, DLL_PROCESS_ATTACH, nullptr).
// FALSE (or an exception) fails the load: the entry point is called at once with DLL_PROCESS_DETACH, the object is
// unloaded and LoadLibraryA returns null with ERROR_DLL_INIT_FAILED. When FreeLibrary drops the last reference of
// an object whose attach succeeded: entry(handle, DLL_PROCESS_DETACH, nullptr) while the object is still whole, then
// its static destructors run. Loading and freeing are serialised by one process-wide loader lock, held while entry
// points run (recursive: an entry point may load and free modules on its own thread, but must not wait for another
// thread that does).
//
// Export table: where the platform reads a library's exports from the image's export directory, in the order of
// their ordinals (the order its module-definition file lists them in), a shared object here declares each export
// while it loads: a static initialiser of the object calls DeclareModuleExport (the macro QOR_MODULE_EXPORT writes
// one), in ordinal order; ModuleExportNames reads the table back. The declarations go with the module's entry in the
// table: an object loaded again after it was unloaded declares them again.
//
// Not done: ordinals in GetProcAddress; DLL_THREAD_ATTACH/DETACH; the entry points of objects not loaded by
// LoadLibraryA from one of its folders (linked to the program, opened by plain dlopen, found only by dlopen's own
// search, or still loaded when the process exits: no DLL_PROCESS_DETACH at exit), and of an object that stays
// mapped after its last FreeLibrary (its initialisers do not run again, so a later load is not attached);
// LoadLibraryExA's flags (ignored, see there); the "known DLLs" and the system folder of the platform; a module loaded by plain dlopen elsewhere is known only once ModuleOfAddress has
// seen an address in it (GetModuleHandleA does not scan the process's link map).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "win/types.h"

// The address of an export. Declared as the generic function pointer type, which converts to any other function
// pointer type without a warning: callers cast it to the export's real type before calling it.
using FARPROC = void (*)();

// A module's entry point (DllMain) and the reasons it is called with (see SetModuleEntryPoint).
using DllEntryProc = BOOL (*)(HINSTANCE instance, DWORD reason, LPVOID reserved);
constexpr DWORD DLL_PROCESS_DETACH = 0;
constexpr DWORD DLL_PROCESS_ATTACH = 1;
constexpr DWORD DLL_THREAD_ATTACH = 2;
constexpr DWORD DLL_THREAD_DETACH = 3;

// LoadLibraryExA flags (accepted and ignored: a resource library is always loaded as data, a shared object always
// with its dependencies and initialisers).
constexpr DWORD DONT_RESOLVE_DLL_REFERENCES = 0x00000001;
constexpr DWORD LOAD_LIBRARY_AS_DATAFILE = 0x00000002;
constexpr DWORD LOAD_WITH_ALTERED_SEARCH_PATH = 0x00000008;
constexpr DWORD LOAD_LIBRARY_AS_IMAGE_RESOURCE = 0x00000020;
constexpr DWORD LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE = 0x00000040;

// Loads a module and counts one reference. Null on failure: ERROR_INVALID_PARAMETER (null or empty name),
// ERROR_MOD_NOT_FOUND (no such file, or a dependency of the shared object is missing), ERROR_PROC_NOT_FOUND (the
// shared object needs a symbol nobody exports), ERROR_BAD_EXE_FORMAT (not a loadable object, or a resource
// library with a fault), ERROR_DLL_INIT_FAILED (its entry point refused the attach).
HMODULE LoadLibraryA(LPCSTR fileName);
// `file` must be null (ERROR_INVALID_PARAMETER otherwise); `flags` are ignored.
HMODULE LoadLibraryExA(LPCSTR fileName, HANDLE file, DWORD flags);
// Drops one reference; the module is unloaded (its entry point's DLL_PROCESS_DETACH, then dlclose, or the resource
// library freed) when none is left. A module
// the table holds without a load (the executable, a registered module, one found through ModuleOfAddress) stays,
// and FreeLibrary on it returns TRUE. FALSE with ERROR_INVALID_HANDLE for a handle that names no module.
BOOL FreeLibrary(HMODULE module);
// An export of a shared object (defined in that object itself, not merely visible through its dependencies), or
// of a registered module's export list. Null with ERROR_PROC_NOT_FOUND otherwise (resource libraries export
// nothing; ordinals are not supported); ERROR_INVALID_HANDLE for a handle that names no module.
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
// Null name: the executable. Otherwise the loaded module of that name (a path is compared as a path); no
// reference is counted. Null with ERROR_MOD_NOT_FOUND when none is loaded.
HMODULE GetModuleHandleA(LPCSTR moduleName);
// Copies the module's file name (see above; null module: the executable) and returns its length. When it does not
// fit, copies size - 1 characters and a null, returns `size` and sets ERROR_INSUFFICIENT_BUFFER; a size of 0
// copies nothing and returns 0 with the same error. 0 with ERROR_INVALID_HANDLE for an unknown handle.
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);

namespace qor::win {

struct ModuleExport {
  std::string name;
  FARPROC address;
};

// Registers a module that is not a file loaded here, such as the host program the process stands in for:
// GetModuleHandleA(name) finds it, GetModuleFileNameA gives `path` as written, GetProcAddress looks in `exports`.
// Registering a name already registered replaces that registration's path and exports and returns its handle.
// The module stays until UnregisterModule.
HMODULE RegisterModule(std::string_view name, std::string_view path, std::vector<ModuleExport> exports = {});
// Removes a registration (FALSE when `module` is not a registered module).
BOOL UnregisterModule(HMODULE module);

// The module of the shared object (or the executable) whose code or data holds `address`, entered in the table
// when it is not there yet (without a load reference), so a module can learn its own instance handle, also from
// its static initialisers while LoadLibraryA is loading it. Null (ERROR_MOD_NOT_FOUND) for an address that lies in
// no loaded object.
HMODULE ModuleOfAddress(const void* address);

// Declares the entry point of the shared object that holds `entryPoint`; called from a static initialiser of that
// object while LoadLibraryA loads it (see above). TRUE when it was taken; FALSE when the object is not being loaded
// by LoadLibraryA on this thread (its entry point is then never called).
BOOL SetModuleEntryPoint(DllEntryProc entryPoint);

// Enters the export `name` of the shared object holding `address` (the export's own address) as the next row of
// that object's export table; called from a static initialiser of the object (see above). FALSE for a null name or
// address, or an address in no loaded object; a name the object declared before is not entered again (TRUE).
BOOL DeclareModuleExport(LPCSTR name, FARPROC address);
// The names of the module's export table, in ordinal order: a registered module's exports; the exports a shared
// object declared that GetProcAddress finds (none when it declared none); none for a resource library. Empty, with
// ERROR_INVALID_HANDLE, for a handle that names no module.
std::vector<std::string> ModuleExportNames(HMODULE module);

// Why the calling thread's last failed LoadLibraryA failed, in words ("" after a success): the file and line of a
// fault in a resource library, dlopen's message for a shared object. When a file was found but could not be loaded,
// the reason is also written to stderr (a missing file is not).
std::string LastLoadError();

}  // namespace qor::win

// Declares `function` (a DllEntryProc of the shared object being written) as the object's entry point; write it once,
// at namespace scope, in the object's code or in a static library it links.
#define QOR_MODULE_ENTRY_POINT(function)                                                         \
  [[maybe_unused]] static const bool qorModuleEntryPointDeclared = ::qor::win::SetModuleEntryPoint(function)

// Declares `function` (an export of the shared object being written, a function at namespace scope) as the next row
// of the object's export table (see DeclareModuleExport); write one per export, in ordinal order, in one source file.
#define QOR_MODULE_EXPORT(function)                                      \
  [[maybe_unused]] static const bool qorModuleExportDeclared_##function = \
      ::qor::win::DeclareModuleExport(#function, reinterpret_cast<FARPROC>(&function))
