// The outside modules a target's readers load by name and free again (the layer-settings module, the part wizard,
// the host's extension module): loaded once beside the target, so that they stay mapped. libFuzzer reads the
// coverage counters of every instrumented module it saw loaded; a module unmapped between two inputs would leave it
// reading memory that is gone.
#pragma once

#include <filesystem>
#include <initializer_list>

#include "fuzz_check.h"
#include "win/module.h"

namespace qor::fuzz {

inline void KeepModulesLoaded(std::initializer_list<const char*> names) {
  const std::filesystem::path binaries = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  for (const char* name : names) FUZZ_CHECK(LoadLibraryA((binaries / name).c_str()) != nullptr);
}

}  // namespace qor::fuzz
