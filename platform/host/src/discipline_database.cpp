#include "discipline_database.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host_api/item_recordset.h"
#include "host_api/outside_value.h"
#include "host_api/outside_sources.h"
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

// The variable naming each letter's database: a path the user named, which must name a file that is there; one
// that does not is told, and no other database stands in for it.
constexpr std::string_view kVariableNames[] = {
    "QOR_ITEMDB_A", "QOR_ITEMDB_B", "QOR_ITEMDB_C", "QOR_ITEMDB_D", "QOR_ITEMDB_E", "QOR_ITEMDB_F", "QOR_ITEMDB_G",
    "QOR_ITEMDB_H", "QOR_ITEMDB_I", "QOR_ITEMDB_J", "QOR_ITEMDB_K", "QOR_ITEMDB_L", "QOR_ITEMDB_M", "QOR_ITEMDB_N",
    "QOR_ITEMDB_O", "QOR_ITEMDB_P", "QOR_ITEMDB_Q", "QOR_ITEMDB_R", "QOR_ITEMDB_S", "QOR_ITEMDB_T", "QOR_ITEMDB_U",
    "QOR_ITEMDB_V", "QOR_ITEMDB_W", "QOR_ITEMDB_X", "QOR_ITEMDB_Y", "QOR_ITEMDB_Z"};
constexpr OutsideValue DatabaseVariable(std::string_view name) {
  return Environment(name).Path().Told().Longest(4095);
}
constexpr OutsideValue kDatabaseVariables[] = {
    DatabaseVariable(kVariableNames[0]),  DatabaseVariable(kVariableNames[1]),  DatabaseVariable(kVariableNames[2]),
    DatabaseVariable(kVariableNames[3]),  DatabaseVariable(kVariableNames[4]),  DatabaseVariable(kVariableNames[5]),
    DatabaseVariable(kVariableNames[6]),  DatabaseVariable(kVariableNames[7]),  DatabaseVariable(kVariableNames[8]),
    DatabaseVariable(kVariableNames[9]),  DatabaseVariable(kVariableNames[10]), DatabaseVariable(kVariableNames[11]),
    DatabaseVariable(kVariableNames[12]), DatabaseVariable(kVariableNames[13]), DatabaseVariable(kVariableNames[14]),
    DatabaseVariable(kVariableNames[15]), DatabaseVariable(kVariableNames[16]), DatabaseVariable(kVariableNames[17]),
    DatabaseVariable(kVariableNames[18]), DatabaseVariable(kVariableNames[19]), DatabaseVariable(kVariableNames[20]),
    DatabaseVariable(kVariableNames[21]), DatabaseVariable(kVariableNames[22]), DatabaseVariable(kVariableNames[23]),
    DatabaseVariable(kVariableNames[24]), DatabaseVariable(kVariableNames[25])};

}  // namespace

ItemRecordset* OpenDisciplineDatabase(char letter, std::string* told) {
  char upper = win::ToUpper(letter);
  if (upper < 'A' || upper > 'Z') return nullptr;
  std::string file = std::string("QOR_") + upper + ".MDB";
  std::vector<std::string> candidates;
  const OutsideReading named = ReadEnvironmentValue(kDatabaseVariables[upper - 'A']);
  if (named.outside()) {
    if (told != nullptr) {
      *told = named.Message() + ": no item database of " + upper + " is opened";
    }
    return nullptr;
  }
  if (named.taken()) candidates.push_back(win::HostPath(named.text));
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
