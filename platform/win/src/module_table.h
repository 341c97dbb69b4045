// The process's module table (private to the Windows stand-in): one entry per module, under one lock. The lock is
// never held across dlopen, dlclose, dladdr or dlsym (they take the dynamic linker's own lock, and a module's
// initialisers call back into the table), nor across any call out of the table. Loading and freeing are further
// serialised by the loader lock (see LoaderLock).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "resources/resource_library.h"
#include "win/module.h"

namespace qor::win::detail {

enum class ModuleKind : std::uint8_t { SharedObject, ResourceLibrary, Executable, Registered };

struct ModuleEntry {
  HMODULE handle = nullptr;
  ModuleKind kind = ModuleKind::SharedObject;
  std::vector<std::string> names;   // file names it answers to: the name first loaded under, the file's own name
  std::string realPath;             // the file's canonical path ("" for a registered module)
  std::string reportedPath;         // what GetModuleFileNameA gives
  void* dl = nullptr;               // the dlopen reference the entry owns (shared objects)
  const void* linkMap = nullptr;    // the dynamic linker's record of the object (shared objects, executable)
  std::unique_ptr<const qor::res::ResourceLibrary> resources;  // resource libraries
  std::vector<ModuleExport> exports;                           // registered modules
  std::vector<std::string> declaredExports;  // shared objects: the export table, as declared (DeclareModuleExport)
  int loads = 0;                    // LoadLibraryA references
  bool pinned = false;              // stays without loads (executable, registered, found by address)
  bool unloading = false;           // FreeLibrary is running its dlclose
  bool detaching = false;           // FreeLibrary is running the entry point's DLL_PROCESS_DETACH
  FARPROC entryPoint = nullptr;     // DllMain, once its DLL_PROCESS_ATTACH succeeded: owed a DLL_PROCESS_DETACH
  std::thread::id unloadingBy;
};

class ModuleTable {
 public:
  static ModuleTable& Get();

  std::unique_lock<std::mutex> Lock() { return std::unique_lock<std::mutex>(mutex_); }
  // The loader lock: held by LoadLibraryA and FreeLibrary for the whole call, entry points included, so a module is
  // never seen half attached or half detached. Recursive: entry points and initialisers load and free modules. Taken
  // before the table's lock, never while holding it.
  std::unique_lock<std::recursive_mutex> LoaderLock() { return std::unique_lock<std::recursive_mutex>(loaderMutex_); }

  // The following need the lock held. Lookups skip modules being unloaded, except where said.
  ModuleEntry* ByHandle(HMODULE handle);
  // A plain file name: "Wizard.dll" matches the names of an entry as written or with ".so" for its extension.
  ModuleEntry* ByName(const std::string& fileName);
  ModuleEntry* ByRealPath(const std::string& realPath);
  ModuleEntry* ByReportedPath(const std::string& path);  // compared as Windows compares paths
  // Also finds a module being unloaded by the calling thread (its destructors may ask for their own module).
  ModuleEntry* ByLinkMap(const void* linkMap);
  ModuleEntry* Registered(const std::string& name);
  ModuleEntry& Executable() { return *executable_; }
  ModuleEntry& Insert(std::unique_ptr<ModuleEntry> entry);  // gives the entry its handle
  std::unique_ptr<ModuleEntry> Remove(HMODULE handle);
  void ForEach(const std::function<bool(ModuleEntry&)>& visit);  // stops when `visit` returns true

 private:
  ModuleTable();

  std::mutex mutex_;
  std::recursive_mutex loaderMutex_;
  std::map<std::uintptr_t, std::unique_ptr<ModuleEntry>> entries_;  // by handle value, in the order of loading
  std::uintptr_t nextSerial_ = 0x100;
  ModuleEntry* executable_ = nullptr;
};

// Whether the name is a code module's: no extension, or .dll, .exe, .crx, .arx or .so (any case). Only such a name
// stands for its shared object (SharedObjectName); a resource library's ("QOR_ROUTEV.vmr") is found as named or not
// at all, never as the module of its base name.
bool NamesCodeModule(const std::string& name);
// "Wizard.dll" -> "Wizard.so"; "qorDBase" -> "qorDBase.so" (the folder part is kept).
std::string SharedObjectName(const std::string& name);

// Looks the module's resource library up under the table's lock and hands it to `use`, still under the lock.
// Returns 0, ERROR_INVALID_HANDLE (no such module) or ERROR_RESOURCE_DATA_NOT_FOUND (no resources; also for the
// null module, the executable).
DWORD WithLibrary(HMODULE module, const std::function<void(const qor::res::ResourceLibrary&)>& use);
// Hands every loaded resource library to `use`, under the lock, until `use` returns true.
void ForEachLibrary(const std::function<bool(const qor::res::ResourceLibrary&)>& use);

}  // namespace qor::win::detail
