// The process path for the OpenOffice.org export plug-in.
#include <cstdlib>
#include <string>

#include "evaluate/library_functions.h"
#include "win/codepage.h"
#include "win/path.h"
#include "win/registry.h"

namespace {

// A text value of a key of HKEY_LOCAL_MACHINE (null name: the default value), at most 260 bytes; empty when absent.
std::string MachineText(const char* keyPath, const char* valueName) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::string();
  char buffer[261] = {};
  DWORD size = 260;
  DWORD type = 0;
  const LSTATUS status = RegQueryValueExA(key, valueName, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS || type != REG_SZ) return std::string();
  buffer[size < 260 ? size : 260] = '\0';
  return buffer;
}

}  // namespace

bool PrependUreBinToPath() {
  std::string folder = MachineText("SOFTWARE\\OpenOffice.org\\Layers_\\URE\\1", "UREINSTALLLOCATION");
  if (!folder.empty()) {
    if (folder.back() == '\\' || folder.back() == '/') folder.pop_back();
    folder += "\\bin";
  } else {
    folder = MachineText("Software\\OpenOffice.org\\UNO\\InstallPath", nullptr);
  }
  if (folder.empty()) return false;
  // The process environment is the operating system's: its path and its list separator.
  const std::string hostFolder = qor::win::HostPath(folder);
  const char* current = std::getenv("PATH");
  const std::string path = current != nullptr ? current : "";
  if (qor::win::ToUpper(path).find(qor::win::ToUpper(hostFolder)) != std::string::npos) return true;
  const std::string joined = hostFolder + qor::win::kHostPathListSeparator + path;
  setenv("PATH", joined.c_str(), 1);
  return true;
}
