#include "last_values.h"

#include <cstdint>

#include "host_api/host_interface.h"
#include "win/file.h"
#include "win/module.h"

namespace qor::wizard {
namespace {

constexpr std::size_t kHeaderSize = 4;

// The whole file; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string bytes(GetFileSize(file, nullptr), '\0');
  DWORD read = 0;
  if (!bytes.empty() && (ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) == FALSE ||
                         read != bytes.size())) {
    bytes.clear();
  }
  CloseHandle(file);
  return bytes;
}

// The data of the first record with the key; false when none comes before the end or the first damaged record.
bool FindRecord(const std::string& bytes, const std::string& key, std::string& data) {
  for (std::size_t at = 0; at + kHeaderSize <= bytes.size();) {
    std::uint32_t header = 0;
    for (std::size_t i = 0; i < kHeaderSize; ++i) {
      header |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    }
    const std::size_t whole = header & 0xFFFu;
    const std::size_t keyLength = (header >> 12) & 0xFFu;
    const std::size_t dataLength = header >> 20;
    if (whole < kHeaderSize + keyLength + dataLength || at + whole > bytes.size()) return false;
    if (bytes.compare(at + kHeaderSize, keyLength, key) == 0 && keyLength == key.size()) {
      data = bytes.substr(at + kHeaderSize + keyLength, dataLength);
      return true;
    }
    at += whole;
  }
  return false;
}

}  // namespace

std::string ProfileDataFolder() {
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
  std::string data;
  if (!FindRecord(ReadWholeFile(folder + "PP_Last" + itemId.substr(0, 1) + ".dat"), itemId, data)) return pairs;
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
    for (auto& [name, current] : request.values) {
      if (name == key) current = value;
    }
  }
}

}  // namespace qor::wizard
