// A stand-in for the host program as the outside libraries find it (GetModuleHandleA("VELMORLT.EXE")), giving them
// only a profile folder through its GetProfilePath export, while the object lives.
#pragma once

#include <cstdio>
#include <string>

#include "host_api/host_interface.h"
#include "host_api/resbuf.h"
#include "win/module.h"

namespace qor::test {

class ScopedHostProfile {
 public:
  // folder: the profile folder, with its closing separator.
  explicit ScopedHostProfile(const std::string& folder) {
    Folder() = folder;
    host_ = qor::win::RegisterModule(kHostModuleLT, "C:\\Velmor\\VELMORLT.EXE",
                                     {{"GetProfilePath", reinterpret_cast<FARPROC>(&ProfilePath)}});
  }
  ~ScopedHostProfile() { qor::win::UnregisterModule(host_); }
  ScopedHostProfile(const ScopedHostProfile&) = delete;
  ScopedHostProfile& operator=(const ScopedHostProfile&) = delete;

 private:
  static std::string& Folder() {
    static std::string folder;
    return folder;
  }
  static int ProfilePath(int, char* buffer, int size) {
    if (static_cast<int>(Folder().size()) >= size) return 0;
    std::snprintf(buffer, static_cast<std::size_t>(size), "%s", Folder().c_str());
    return kHostOk;
  }

  HMODULE host_ = nullptr;
};

}  // namespace qor::test
