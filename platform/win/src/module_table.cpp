/*
 * Holds the process's modules in a map from handle value to entry, created on first use with the
 * running program as its first entry. Lookups return raw pointers to entries the map owns, so a
 * pointer is good until Remove hands the entry to a caller who destroys it. The lookups, Insert,
 * Remove and ForEach take no lock themselves and rely on the caller holding it, while WithLibrary
 * and ForEachLibrary take it and run their callbacks under it.
 */
#include "module_table.h"

#include <link.h>
#include <unistd.h>

#include <climits>
#include <optional>

#include "win/codepage.h"
#include "win/path.h"

namespace qor::win::detail {
namespace {

std::string ExecutablePath() {
  char buf[PATH_MAX + 1];
  // readlink writes no terminating zero, so the string is built from the returned length.
  ssize_t n = ::readlink("/proc/self/exe", buf, PATH_MAX);
  return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

// Only the requested name is converted: "Wizard.dll" finds an entry named "Wizard.so", but
// "Wizard.so" does not find one named only "Wizard.dll".
bool NameMatches(const ModuleEntry& e, const std::string& fileName) {
  // Only a code module's name stands for its shared object: "QOR_ROUTEV.vmr" is not the module "QOR_ROUTEV.so".
  const std::optional<std::string> asSharedObject =
      NamesCodeModule(fileName) ? std::optional<std::string>(SharedObjectName(fileName)) : std::nullopt;
  for (const std::string& n : e.names) {
    if (EqualNoCase(n, fileName) || (asSharedObject && EqualNoCase(n, *asSharedObject))) return true;
  }
  return false;
}

std::string SlashesOnly(std::string path) {
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

}  // namespace

bool NamesCodeModule(const std::string& name) {
  const std::string_view file = FileNameOf(name);
  const std::size_t dot = file.rfind('.');
  // A leading dot starts no extension, so ".dll" counts as a name without one.
  if (dot == std::string_view::npos || dot == 0) return true;
  const std::string_view extension = file.substr(dot + 1);
  for (const char* code : {"dll", "exe", "crx", "arx", "so"}) {
    if (EqualNoCase(extension, code)) return true;
  }
  return false;
}

std::string SharedObjectName(const std::string& name) {
  std::string_view file = FileNameOf(name);
  // Cutting by length relies on FileNameOf returning the tail of the name.
  std::string folder = name.substr(0, name.size() - file.size());
  std::size_t dot = file.rfind('.');
  std::string_view base = (dot == std::string_view::npos || dot == 0) ? file : file.substr(0, dot);
  return folder + std::string(base) + ".so";
}

ModuleTable& ModuleTable::Get() {
  // Never destroyed: modules' destructors may still use the table while the process exits.
  static ModuleTable* table = new ModuleTable();
  return *table;
}

ModuleTable::ModuleTable() {
  auto exe = std::make_unique<ModuleEntry>();
  exe->kind = ModuleKind::Executable;
  exe->realPath = ExecutablePath();
  exe->reportedPath = exe->realPath;
  exe->names.emplace_back(FileNameOf(exe->realPath));
  exe->linkMap = _r_debug.r_map;  // the dynamic linker lists the program first
  exe->pinned = true;
  executable_ = &Insert(std::move(exe));
}

// Unlike the name and path lookups, this also returns an entry being unloaded; WithLibrary
// therefore checks the flag itself.
ModuleEntry* ModuleTable::ByHandle(HMODULE handle) {
  auto it = entries_.find(reinterpret_cast<std::uintptr_t>(handle));
  return it == entries_.end() ? nullptr : it->second.get();
}

ModuleEntry* ModuleTable::ByName(const std::string& fileName) {
  for (auto& [key, e] : entries_) {
    if (!e->unloading && NameMatches(*e, fileName)) return e.get();
  }
  return nullptr;
}

ModuleEntry* ModuleTable::ByRealPath(const std::string& realPath) {
  // Registered modules have an empty real path, so an empty argument would otherwise match one of
  // them.
  if (realPath.empty()) return nullptr;
  for (auto& [key, e] : entries_) {
    if (!e->unloading && e->realPath == realPath) return e.get();
  }
  return nullptr;
}

ModuleEntry* ModuleTable::ByReportedPath(const std::string& path) {
  std::string wanted = SlashesOnly(path);
  for (auto& [key, e] : entries_) {
    if (!e->unloading && EqualNoCase(SlashesOnly(e->reportedPath), wanted)) return e.get();
  }
  return nullptr;
}

ModuleEntry* ModuleTable::ByLinkMap(const void* linkMap) {
  for (auto& [key, e] : entries_) {
    if (e->linkMap != linkMap) continue;
    // While a module is being unloaded, only the thread doing it still finds the entry here.
    if (e->unloading && e->unloadingBy != std::this_thread::get_id()) continue;
    return e.get();
  }
  return nullptr;
}

ModuleEntry* ModuleTable::Registered(const std::string& name) {
  for (auto& [key, e] : entries_) {
    if (e->kind == ModuleKind::Registered && EqualNoCase(e->names.front(), name)) return e.get();
  }
  return nullptr;
}

ModuleEntry& ModuleTable::Insert(std::unique_ptr<ModuleEntry> entry) {
  // Handles are never reused, so a stale handle names no module rather than another one.
  std::uintptr_t key = nextSerial_++ << 16;
  // The first handle is 0x100 << 16 = 0x1000000 and the next 0x1010000, so the map's key order is
  // the order of insertion.
  entry->handle = reinterpret_cast<HMODULE>(key);
  // Taken before the move, which leaves `entry` null; the object itself stays at its address.
  ModuleEntry& e = *entry;
  entries_.emplace(key, std::move(entry));
  return e;
}

// Ownership passes to the caller. Destroying the entry does not close `dl`, which is a plain
// pointer.
std::unique_ptr<ModuleEntry> ModuleTable::Remove(HMODULE handle) {
  auto it = entries_.find(reinterpret_cast<std::uintptr_t>(handle));
  if (it == entries_.end()) return nullptr;
  std::unique_ptr<ModuleEntry> e = std::move(it->second);
  entries_.erase(it);
  return e;
}

// `visit` must not insert or remove entries: erasing the current one would break the iteration.
void ModuleTable::ForEach(const std::function<bool(ModuleEntry&)>& visit) {
  for (auto& [key, e] : entries_) {
    if (visit(*e)) return;
  }
}

// `use` must not call anything that takes the table's lock, since the mutex is not recursive and
// the thread would block on itself.
DWORD WithLibrary(HMODULE module, const std::function<void(const qor::res::ResourceLibrary&)>& use) {
  if (module == nullptr) return ERROR_RESOURCE_DATA_NOT_FOUND;
  ModuleTable& table = ModuleTable::Get();
  auto lock = table.Lock();
  ModuleEntry* e = table.ByHandle(module);
  if (e == nullptr || e->unloading) return ERROR_INVALID_HANDLE;
  if (!e->resources) return ERROR_RESOURCE_DATA_NOT_FOUND;
  use(*e->resources);
  return 0;
}

void ForEachLibrary(const std::function<bool(const qor::res::ResourceLibrary&)>& use) {
  ModuleTable& table = ModuleTable::Get();
  auto lock = table.Lock();
  table.ForEach([&](ModuleEntry& e) { return e.resources && !e.unloading && use(*e.resources); });
}

}  // namespace qor::win::detail
