#include "host_api/host_binding.h"

#include <cstring>
#include <string>

#include "win/module.h"

namespace {

// The loaded host: the LT companion program first, else the module inside the full CAD.
HMODULE FindHost() {
  HMODULE host = GetModuleHandleA(kHostModuleLT);
  return host != nullptr ? host : GetModuleHandleA(kHostModuleFull);
}

}  // namespace

HMODULE LoadModuleBesideHost(const char* fileName) {
  if (fileName == nullptr) return nullptr;
  if (std::strpbrk(fileName, "\\/") != nullptr) return LoadLibraryA(fileName);
  HMODULE host = FindHost();
  if (host == nullptr) return LoadLibraryA(fileName);
  char hostPath[1024];
  DWORD length = GetModuleFileNameA(host, hostPath, sizeof hostPath);
  // A name cut short to the buffer is no name.
  if (length == 0 || length >= sizeof hostPath) return LoadLibraryA(fileName);
  std::string path(hostPath, length);
  std::size_t cut = path.find_last_of("\\/");
  if (cut == std::string::npos) return LoadLibraryA(fileName);
  path.resize(cut + 1);
  path += fileName;
  return LoadLibraryA(path.c_str());
}

Export2D* GetHostExports() {
  HMODULE host = FindHost();
  if (host == nullptr) return nullptr;
  FARPROC export2D = GetProcAddress(host, "GetExport2D");
  if (export2D == nullptr) return nullptr;
  // Through the generic function pointer type, as the entry's real type is known only by its name.
  return reinterpret_cast<GetExport2DFn>(reinterpret_cast<void (*)()>(export2D))();
}

int SelectByItemData(const char* application, const char* value, int handOver) {
  HMODULE host = FindHost();
  FARPROC select = host != nullptr ? GetProcAddress(host, "SelectByItemData") : nullptr;
  if (select == nullptr) return -1;
  return reinterpret_cast<SelectByItemDataFn>(reinterpret_cast<void (*)()>(select))(application, value, handOver);
}
