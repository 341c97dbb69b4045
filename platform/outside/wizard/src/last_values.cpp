/*
 * Finds the profile's data folder through the running host, reads an item's remembered values
 * there and lays them over a part request. The three steps are separate calls, and each accepts
 * the empty result of the one before: no folder gives no pairs, and no pairs leave the request
 * unchanged.
 */
#include "last_values.h"

#include <optional>

#include "host_api/host_interface.h"
#include "host_api/keyed_record_file.h"
#include "win/module.h"

namespace qor::wizard {

std::string ProfileDataFolder() {
  // The host is looked up among the loaded modules under either of its names and is not loaded
  // here, so no handle has to be freed.
  HMODULE host = GetModuleHandleA(kHostModuleLT);
  if (host == nullptr) host = GetModuleHandleA(kHostModuleFull);
  if (host == nullptr) return {};
  const auto profilePath = reinterpret_cast<GetProfilePathFn>(GetProcAddress(host, "GetProfilePath"));
  char folder[261] = {};
  if (profilePath == nullptr || profilePath(0, folder, sizeof folder - 1) != kHostOk || folder[0] == '\0') return {};
  std::string path = folder;
  if (path.back() != '\\' && path.back() != '/') path += '\\';
  return path + "DAT\\";
}

std::vector<std::pair<std::string, std::string>> ReadLastValues(const std::string& folder,
                                                                const std::string& itemId) {
  std::vector<std::pair<std::string, std::string>> pairs;
  if (folder.empty() || itemId.empty()) return pairs;
  const std::optional<std::string> record = ReadKeyedRecord(folder + "PP_Last" + itemId.substr(0, 1) + ".dat", itemId);
  if (!record) return pairs;
  const std::string& data = *record;
  // A pair counts when both its bars are there: "d|160|L|500" gives d = 160 and drops L.
  for (std::size_t at = 0; at < data.size();) {
    const std::size_t keyEnd = data.find('|', at);
    if (keyEnd == std::string::npos) break;
    const std::size_t valueEnd = data.find('|', keyEnd + 1);
    if (valueEnd == std::string::npos) break;
    pairs.emplace_back(data.substr(at, keyEnd - at), data.substr(keyEnd + 1, valueEnd - keyEnd - 1));
    at = valueEnd + 1;
  }
  return pairs;
}

void ApplyLastValues(PartRequest& request, const std::vector<std::pair<std::string, std::string>>& last) {
  for (const auto& [key, value] : last) {
    // A size the route could not give is stored empty: the part keeps its own.
    if (value.empty()) continue;
    // The search runs on after a match, so repeated names all change, and of two stored pairs with
    // one key the later wins.
    for (auto& [name, current] : request.values) {
      if (name == key) current = value;
    }
  }
}

}  // namespace qor::wizard
