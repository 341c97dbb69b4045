#include "variables_file.h"

#include <cstring>

#include "host_api/host_interface.h"
#include "win/module.h"
#include "win/profile.h"
#include "win/profile_folder.h"

namespace qor::entry {

std::string VariablesFilePath(std::string_view profileFolder) {
  std::string path(profileFolder);
  if (path.empty() || (path.back() != '\\' && path.back() != '/')) path += '\\';
  path += "DAT\\";
  path += "VARIABLE.DAT";
  return path;
}

std::string HostProfileFolder() {
  // The full CAD's module first: the reverse of the order in which libraries are loaded beside the host.
  HMODULE host = GetModuleHandleA(kHostModuleFull);
  if (host == nullptr) host = GetModuleHandleA(kHostModuleLT);
  if (host == nullptr) return {};
  auto getProfilePath = reinterpret_cast<GetProfilePathFn>(GetProcAddress(host, "GetProfilePath"));
  if (getProfilePath == nullptr) return {};
  char folder[kProfilePathBufferSize] = {};
  getProfilePath(0, folder, kProfilePathBufferSize);
  // An answer that fills the whole buffer without its closing null is not a folder name.
  std::size_t length = strnlen(folder, sizeof folder);
  if (length == sizeof folder) return {};
  return std::string(folder, length);
}

std::string VariablesProfileFolder() {
  std::string folder = HostProfileFolder();
  return folder.empty() ? qor::win::ProfileFolder() : folder;
}

int ReadOrWriteVariable(const std::string& filePath, const char* key, char* buffer, int mode) {
  if (mode == 1) {
    return static_cast<int>(
        GetPrivateProfileStringA(kVariablesSection, key, "", buffer, kVariableBufferSize, filePath.c_str()));
  }
  return WritePrivateProfileStringA(kVariablesSection, key, buffer, filePath.c_str());
}

}  // namespace qor::entry
