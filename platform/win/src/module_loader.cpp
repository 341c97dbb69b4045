// LoadLibraryA and the other module functions of win/module.h, over the module table.
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "module_search.h"
#include "module_table.h"
#include "resources/resource_script.h"
#include "win/codepage.h"
#include "win/path.h"

namespace qor::win {
namespace {

using detail::FoundFile;
using detail::ModuleEntry;
using detail::ModuleKind;
using detail::ModuleTable;

// Per-thread state kept trivially destructible: modules' destructors may load and free libraries while the process
// exits, after the thread's other thread-local objects are gone.
thread_local char lastLoadError[512];

void SetLoadError(const std::string& why) {
  std::size_t n = std::min(why.size(), sizeof lastLoadError - 1);
  std::memcpy(lastLoadError, why.data(), n);
  lastLoadError[n] = '\0';
}

// A shared object being loaded by this thread: its initialisers may ask for their own module (ModuleOfAddress)
// before dlopen returns, and must see the name it is being loaded under. The records live on LoadSharedObject's
// stack, innermost first.
struct PendingLoad {
  std::string name;
  std::string realPath;
  std::string reportedPath;
  PendingLoad* outer;
  DllEntryProc entryPoint = nullptr;  // declared by the object's initialisers (SetModuleEntryPoint)
};
thread_local PendingLoad* pendingLoads = nullptr;

// The load in progress on this thread of the object at `realPath`, innermost first; null when there is none.
PendingLoad* PendingLoadOf(const std::string& realPath) {
  PendingLoad* pending = pendingLoads;
  while (pending != nullptr && (realPath.empty() || pending->realPath != realPath)) pending = pending->outer;
  return pending;
}

void Fail(DWORD code, const std::string& why, bool report) {
  SetLoadError(why);
  if (report) std::fprintf(stderr, "LoadLibrary: %s\n", why.c_str());
  SetLastError(code);
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(bytes).str();
}

bool IsElf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char magic[4] = {};
  in.read(magic, 4);
  return in.gcount() == 4 && std::memcmp(magic, "\x7f" "ELF", 4) == 0;
}

// The path GetModuleFileNameA reports: the file's own path, or, when found through the ".so" rule, its folder
// followed by the name Windows code asked for.
std::string ReportedPath(const FoundFile& found, const std::string& requested) {
  if (found.asNamed) return found.path;
  std::size_t cut = found.path.rfind('/');
  return found.path.substr(0, cut + 1) + std::string(FileNameOf(requested));
}

std::unique_ptr<ModuleEntry> NewEntry(ModuleKind kind, const std::string& requested, const FoundFile& found) {
  auto e = std::make_unique<ModuleEntry>();
  e->kind = kind;
  e->names.emplace_back(FileNameOf(requested));
  e->names.emplace_back(FileNameOf(found.realPath));
  e->realPath = found.realPath;
  e->reportedPath = ReportedPath(found, requested);
  return e;
}

HMODULE LoadResourceLibrary(const std::string& requested, const FoundFile& found) {
  std::optional<std::string> text = ReadWholeFile(found.path);
  if (!text) {
    Fail(ERROR_MOD_NOT_FOUND, found.path + ": cannot be read", true);
    return nullptr;
  }
  std::string folder = found.path.substr(0, found.path.rfind('/') + 1);
  qor::res::FileReader reader = [&folder](const std::string& name) -> std::optional<std::string> {
    bool absolute = !name.empty() && (name[0] == '/' || name[0] == '\\');
    std::string path = HostPath(absolute ? name : folder + name);
    return ReadWholeFile(path);
  };
  auto entry = NewEntry(ModuleKind::ResourceLibrary, requested, found);
  try {
    entry->resources = std::make_unique<qor::res::ResourceLibrary>(
        qor::res::ParseResourceScript(*text, found.path, reader));
  } catch (const qor::res::ScriptError& e) {
    Fail(ERROR_BAD_EXE_FORMAT, e.what(), true);
    return nullptr;
  } catch (const std::bad_alloc&) {
    Fail(ERROR_NOT_ENOUGH_MEMORY, found.path + ": out of memory", true);
    return nullptr;
  }
  entry->loads = 1;

  ModuleTable& table = ModuleTable::Get();
  std::unique_ptr<ModuleEntry> loser;
  HMODULE handle;
  {
    auto lock = table.Lock();
    if (ModuleEntry* e = table.ByRealPath(found.realPath)) {  // another thread loaded it meanwhile
      ++e->loads;
      handle = e->handle;
      loser = std::move(entry);
    } else {
      handle = table.Insert(std::move(entry)).handle;
    }
  }
  return handle;
}

// Enters a shared object that dlopen returned. `fresh` tells whether this load brought it into the process (its entry
// point is then owed the attach).
HMODULE AdoptSharedObject(void* dl, const std::string& requested, const FoundFile& found, bool& fresh) {
  link_map* map = nullptr;
  ::dlinfo(dl, RTLD_DI_LINKMAP, &map);
  ModuleTable& table = ModuleTable::Get();
  void* surplus = nullptr;
  HMODULE handle;
  {
    auto lock = table.Lock();
    ModuleEntry* e = table.ByLinkMap(map);
    if (e != nullptr && !e->unloading) {
      // Known already: loaded by another name or thread, or entered by its own initialisers.
      fresh = e->dl == nullptr && !e->pinned && e->loads == 0;
      ++e->loads;
      if (e->dl == nullptr) {
        e->dl = dl;
      } else {
        surplus = dl;
      }
      handle = e->handle;
    } else {
      auto entry = NewEntry(ModuleKind::SharedObject, requested, found);
      entry->dl = dl;
      entry->linkMap = map;
      entry->loads = 1;
      handle = table.Insert(std::move(entry)).handle;
      fresh = true;
    }
  }
  if (surplus) ::dlclose(surplus);
  return handle;
}

BOOL CallEntryPoint(FARPROC entryPoint, HMODULE module, DWORD reason) {
  try {
    return reinterpret_cast<DllEntryProc>(entryPoint)(module, reason, nullptr);
  } catch (...) {
    return FALSE;
  }
}

// The end of a shared object whose last reference is gone: the entry point's detach while the object is whole,
// then dlclose (its destructors), then the entry. The caller holds the loader lock, not the table's.
void UnloadSharedObject(HMODULE module) {
  ModuleTable& table = ModuleTable::Get();
  FARPROC entryPoint = nullptr;
  {
    auto lock = table.Lock();
    ModuleEntry* e = table.ByHandle(module);
    if (e == nullptr) return;
    entryPoint = std::exchange(e->entryPoint, nullptr);
    e->detaching = entryPoint != nullptr;
  }
  if (entryPoint != nullptr) CallEntryPoint(entryPoint, module, DLL_PROCESS_DETACH);
  void* dl = nullptr;
  {
    auto lock = table.Lock();
    ModuleEntry* e = table.ByHandle(module);
    if (e == nullptr) return;
    e->detaching = false;
    // Loaded again by its own detach and still held: it stays, detached.
    if (e->loads > 0) return;
    // The entry stays, marked, while the object's destructors run: they may ask for their own module.
    e->unloading = true;
    e->unloadingBy = std::this_thread::get_id();
    dl = e->dl;
  }
  ::dlclose(dl);
  std::unique_ptr<ModuleEntry> freed;
  {
    auto lock = table.Lock();
    freed = table.Remove(module);
  }
}

// Runs the entry point of a shared object this load brought into the process. On a refusal the object is detached
// and unloaded again, and the load fails.
HMODULE AttachSharedObject(HMODULE module, DllEntryProc declaredEntryPoint, const std::string& path) {
  if (declaredEntryPoint == nullptr) return module;
  auto entryPoint = reinterpret_cast<FARPROC>(declaredEntryPoint);
  if (CallEntryPoint(entryPoint, module, DLL_PROCESS_ATTACH)) {
    ModuleTable& table = ModuleTable::Get();
    auto lock = table.Lock();
    if (ModuleEntry* e = table.ByHandle(module)) e->entryPoint = entryPoint;
    return module;
  }
  CallEntryPoint(entryPoint, module, DLL_PROCESS_DETACH);
  {
    ModuleTable& table = ModuleTable::Get();
    auto lock = table.Lock();
    if (ModuleEntry* e = table.ByHandle(module)) e->loads = 0;
  }
  UnloadSharedObject(module);
  Fail(ERROR_DLL_INIT_FAILED, path + ": its entry point refused to attach", true);
  return nullptr;
}

HMODULE LoadSharedObject(const std::string& requested, const FoundFile& found) {
  PendingLoad pending{std::string(FileNameOf(requested)), found.realPath, ReportedPath(found, requested), pendingLoads};
  pendingLoads = &pending;
  void* dl = ::dlopen(found.path.c_str(), RTLD_NOW | RTLD_LOCAL);
  pendingLoads = pending.outer;
  if (dl == nullptr) {
    const char* why = ::dlerror();
    std::string message = why ? why : "dlopen failed";
    // Drop what the object's initialisers may have entered before the load failed.
    {
      ModuleTable& table = ModuleTable::Get();
      auto lock = table.Lock();
      ModuleEntry* e = table.ByRealPath(found.realPath);
      if (e && e->loads == 0 && !e->pinned) table.Remove(e->handle);
    }
    DWORD code = message.find("undefined symbol") != std::string::npos ? ERROR_PROC_NOT_FOUND
                 : message.find("cannot open shared object") != std::string::npos ? ERROR_MOD_NOT_FOUND
                                                                                    : ERROR_BAD_EXE_FORMAT;
    Fail(code, message, true);
    return nullptr;
  }
  bool fresh = false;
  HMODULE handle = AdoptSharedObject(dl, requested, found, fresh);
  return fresh ? AttachSharedObject(handle, pending.entryPoint, found.path) : handle;
}

// dlopen's own search (its cache and the system folders), for a plain name found in none of our folders.
HMODULE LoadFromSystemSearch(const std::string& requested) {
  std::vector<std::string> candidates{requested};
  if (detail::NamesCodeModule(requested)) candidates.push_back(detail::SharedObjectName(requested));
  for (const std::string& candidate : candidates) {
    void* dl = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (dl == nullptr) continue;
    link_map* map = nullptr;
    ::dlinfo(dl, RTLD_DI_LINKMAP, &map);
    FoundFile found;
    found.path = map && map->l_name ? map->l_name : candidate;
    found.realPath = detail::RealPath(found.path);
    found.asNamed = candidate == requested;
    bool fresh = false;
    return AdoptSharedObject(dl, requested, found, fresh);
  }
  return nullptr;
}

}  // namespace

std::string LastLoadError() { return std::string(lastLoadError); }

HMODULE RegisterModule(std::string_view name, std::string_view path, std::vector<ModuleExport> exports) {
  ModuleTable& table = ModuleTable::Get();
  auto lock = table.Lock();
  std::string fileName(FileNameOf(name));
  if (ModuleEntry* e = table.Registered(fileName)) {
    e->reportedPath = std::string(path);
    e->exports = std::move(exports);
    return e->handle;
  }
  auto entry = std::make_unique<ModuleEntry>();
  entry->kind = ModuleKind::Registered;
  entry->names.push_back(fileName);
  entry->reportedPath = std::string(path);
  entry->exports = std::move(exports);
  entry->pinned = true;
  return table.Insert(std::move(entry)).handle;
}

BOOL UnregisterModule(HMODULE module) {
  ModuleTable& table = ModuleTable::Get();
  auto lock = table.Lock();
  ModuleEntry* e = table.ByHandle(module);
  if (e == nullptr || e->kind != ModuleKind::Registered) return FALSE;
  table.Remove(module);
  return TRUE;
}

HMODULE ModuleOfAddress(const void* address) {
  Dl_info info;
  link_map* map = nullptr;
  if (address == nullptr ||
      ::dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 || map == nullptr) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  ModuleTable& table = ModuleTable::Get();
  {
    auto lock = table.Lock();
    if (ModuleEntry* e = table.ByLinkMap(map)) return e->handle;
  }

  // Not known yet: enter it. While LoadLibraryA is loading it, it takes the name it is loaded under and the load
  // adopts the entry; otherwise it was loaded without us, and a reference of our own keeps the entry valid.
  std::string file = map->l_name && map->l_name[0] ? map->l_name : (info.dli_fname ? info.dli_fname : "");
  FoundFile found;
  found.path = file;
  found.realPath = detail::RealPath(file);
  found.asNamed = true;
  const PendingLoad* pending = PendingLoadOf(found.realPath);
  void* ref = pending ? nullptr : ::dlopen(file.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  void* surplus = nullptr;
  HMODULE handle;
  {
    auto lock = table.Lock();
    if (ModuleEntry* e = table.ByLinkMap(map)) {
      surplus = ref;
      handle = e->handle;
    } else {
      auto entry = std::make_unique<ModuleEntry>();
      entry->kind = ModuleKind::SharedObject;
      entry->linkMap = map;
      entry->realPath = found.realPath;
      if (pending) {
        entry->names.push_back(pending->name);
        entry->reportedPath = pending->reportedPath;
      } else {
        entry->reportedPath = file;
        entry->pinned = true;
        entry->dl = ref;
      }
      entry->names.emplace_back(FileNameOf(file));
      handle = table.Insert(std::move(entry)).handle;
    }
  }
  if (surplus) ::dlclose(surplus);
  return handle;
}

BOOL SetModuleEntryPoint(DllEntryProc entryPoint) {
  Dl_info info;
  link_map* map = nullptr;
  if (entryPoint == nullptr ||
      ::dladdr1(reinterpret_cast<const void*>(entryPoint), &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) ==
          0 ||
      map == nullptr) {
    return FALSE;
  }
  std::string file = map->l_name && map->l_name[0] ? map->l_name : (info.dli_fname ? info.dli_fname : "");
  PendingLoad* pending = PendingLoadOf(detail::RealPath(file));
  if (pending == nullptr) return FALSE;
  pending->entryPoint = entryPoint;
  return TRUE;
}

BOOL DeclareModuleExport(LPCSTR name, FARPROC address) {
  if (name == nullptr || name[0] == '\0' || address == nullptr) return FALSE;
  HMODULE module = ModuleOfAddress(reinterpret_cast<const void*>(address));
  if (module == nullptr) return FALSE;
  ModuleTable& table = ModuleTable::Get();
  auto lock = table.Lock();
  ModuleEntry* e = table.ByHandle(module);
  if (e == nullptr) return FALSE;
  if (std::find(e->declaredExports.begin(), e->declaredExports.end(), name) == e->declaredExports.end()) {
    e->declaredExports.emplace_back(name);
  }
  return TRUE;
}

std::vector<std::string> ModuleExportNames(HMODULE module) {
  std::vector<std::string> declared;
  {
    ModuleTable& table = ModuleTable::Get();
    auto lock = table.Lock();
    ModuleEntry* e = module == nullptr ? &table.Executable() : table.ByHandle(module);
    if (e == nullptr || e->unloading) {
      SetLastError(ERROR_INVALID_HANDLE);
      return {};
    }
    if (e->kind == ModuleKind::Registered) {
      std::vector<std::string> names;
      for (const ModuleExport& x : e->exports) names.push_back(x.name);
      return names;
    }
    declared = e->declaredExports;
  }
  // Only what the object really exports (GetProcAddress takes the table's lock itself).
  std::erase_if(declared,
                [module](const std::string& name) { return GetProcAddress(module, name.c_str()) == nullptr; });
  return declared;
}

}  // namespace qor::win

using qor::win::detail::FoundFile;
using qor::win::detail::ModuleEntry;
using qor::win::detail::ModuleKind;
using qor::win::detail::ModuleTable;

HMODULE LoadLibraryA(LPCSTR fileName) {
  if (fileName == nullptr || fileName[0] == '\0') {
    qor::win::Fail(ERROR_INVALID_PARAMETER, "no file name", false);
    return nullptr;
  }
  qor::win::SetLoadError("");
  std::string requested = fileName;
  bool plain = requested.find_first_of("\\/") == std::string::npos;
  ModuleTable& table = ModuleTable::Get();
  auto loaderLock = table.LoaderLock();
  if (plain) {
    // A module of that name already loaded is the one meant, wherever it came from.
    auto lock = table.Lock();
    if (ModuleEntry* e = table.ByName(requested)) {
      ++e->loads;
      return e->handle;
    }
  }
  std::optional<FoundFile> found = qor::win::detail::FindModuleFile(requested);
  if (!found) {
    if (plain) {
      if (HMODULE h = qor::win::LoadFromSystemSearch(requested)) return h;
    }
    qor::win::Fail(ERROR_MOD_NOT_FOUND, "cannot find " + requested, false);
    return nullptr;
  }
  {
    auto lock = table.Lock();
    if (ModuleEntry* e = table.ByRealPath(found->realPath)) {
      ++e->loads;
      return e->handle;
    }
  }
  if (qor::win::IsElf(found->path)) return qor::win::LoadSharedObject(requested, *found);
  return qor::win::LoadResourceLibrary(requested, *found);
}

HMODULE LoadLibraryExA(LPCSTR fileName, HANDLE file, DWORD flags) {
  if (file != nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return LoadLibraryA(fileName);
}

BOOL FreeLibrary(HMODULE module) {
  ModuleTable& table = ModuleTable::Get();
  auto loaderLock = table.LoaderLock();
  bool unload = false;
  std::unique_ptr<ModuleEntry> freed;
  {
    auto lock = table.Lock();
    ModuleEntry* e = table.ByHandle(module);
    if (e == nullptr || e->unloading) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    if (e->loads > 0) --e->loads;
    // A module that its own detach loads and frees again is already on its way out.
    if (e->loads > 0 || e->pinned || e->detaching) return TRUE;
    if (e->kind == ModuleKind::SharedObject && e->dl != nullptr) {
      unload = true;
    } else {
      freed = table.Remove(module);
    }
  }
  if (unload) qor::win::UnloadSharedObject(module);
  return TRUE;  // `freed` (a resource library) goes here, outside the lock
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
  if (procName == nullptr || IS_INTRESOURCE(procName)) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  ModuleTable& table = ModuleTable::Get();
  void* dl = nullptr;
  const void* map = nullptr;
  bool executable = false;
  {
    auto lock = table.Lock();
    ModuleEntry* e = module == nullptr ? &table.Executable() : table.ByHandle(module);
    if (e == nullptr || e->unloading) {
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
    }
    if (e->kind == ModuleKind::Registered) {
      for (const qor::win::ModuleExport& x : e->exports) {
        if (x.name == procName) return x.address;
      }
      SetLastError(ERROR_PROC_NOT_FOUND);
      return nullptr;
    }
    if (e->kind == ModuleKind::ResourceLibrary) {
      SetLastError(ERROR_PROC_NOT_FOUND);
      return nullptr;
    }
    executable = e->kind == ModuleKind::Executable;
    // glibc's handle of a loaded object is its link map: usable while its initialisers run, before the entry owns
    // a reference of its own.
    map = e->linkMap;
    dl = e->dl ? e->dl : const_cast<void*>(map);
  }
  void* symbol = ::dlsym(executable ? RTLD_DEFAULT : dl, procName);
  if (symbol != nullptr) {
    // dlsym also searches the object's dependencies; only the object's own definitions are its exports.
    Dl_info info;
    link_map* owner = nullptr;
    if (::dladdr1(symbol, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) == 0 || owner != map) {
      symbol = nullptr;
    }
  }
  if (symbol == nullptr) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(symbol);
}

HMODULE GetModuleHandleA(LPCSTR moduleName) {
  ModuleTable& table = ModuleTable::Get();
  if (moduleName == nullptr) {
    auto lock = table.Lock();
    return table.Executable().handle;
  }
  std::string name = moduleName;
  if (name.find_first_of("\\/") == std::string::npos) {
    auto lock = table.Lock();
    if (ModuleEntry* e = table.ByName(name)) return e->handle;
  } else {
    std::optional<FoundFile> found = qor::win::detail::FindModuleFile(name);
    auto lock = table.Lock();
    if (ModuleEntry* e = found ? table.ByRealPath(found->realPath) : nullptr) return e->handle;
    if (ModuleEntry* e = table.ByReportedPath(name)) return e->handle;
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
  std::string path;
  {
    ModuleTable& table = ModuleTable::Get();
    auto lock = table.Lock();
    ModuleEntry* e = module == nullptr ? &table.Executable() : table.ByHandle(module);
    if (e == nullptr) {
      SetLastError(ERROR_INVALID_HANDLE);
      return 0;
    }
    path = e->reportedPath;
  }
  if (size == 0 || fileName == nullptr) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (path.size() < size) {
    std::memcpy(fileName, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
  }
  std::memcpy(fileName, path.data(), size - 1);
  fileName[size - 1] = '\0';
  SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return size;
}
