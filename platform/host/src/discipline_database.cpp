#include "discipline_database.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host_api/item_recordset.h"
#include "win/codepage.h"
#include "win/module.h"
#include "win/path.h"
#include "win/profile_folder.h"

namespace qor::host {
namespace {

bool IsFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The folder of the host module's file (asked of the dynamic linker, so the module table is left as it is).
std::string HostFolder() {
  static const int anchor = 0;
  Dl_info info{};
  if (dladdr(&anchor, &info) == 0 || info.dli_fname == nullptr) return {};
  return std::string(win::FolderOf(info.dli_fname));
}

}  // namespace

ItemRecordset* OpenDisciplineDatabase(char letter) {
  char upper = win::ToUpper(letter);
  if (upper < 'A' || upper > 'Z') return nullptr;
  std::string file = std::string("QOR_") + upper + ".MDB";
  std::vector<std::string> candidates;
  const char* configured = std::getenv((std::string("QOR_ITEMDB_") + upper).c_str());
  if (configured != nullptr && *configured != '\0') candidates.push_back(win::HostPath(configured));
  candidates.push_back(win::HostPath(win::ProfileFolder() + "/DAT/" + file));
  candidates.push_back(win::HostPath(HostFolder() + "/" + file));
  std::string path;
  for (const std::string& candidate : candidates) {
    if (IsFile(candidate)) {
      path = candidate;
      break;
    }
  }
  if (path.empty()) return nullptr;
  // The library stays loaded for the host's life: the objects it makes run its code.
  static const HMODULE library = LoadLibraryA("qorDBase");
  if (library == nullptr) return nullptr;
  auto open = reinterpret_cast<Qor7rsNewBFn>(GetProcAddress(library, "qor7rs_new_b"));
  if (open == nullptr) return nullptr;
  return open(path.c_str(), nullptr, 1, 256);
}

}  // namespace qor::host
