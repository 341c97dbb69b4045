/*
 * Collects the key names of one INI section by reading the whole section into a growing buffer and
 * cutting its lines at the first equals sign.
 */
#include "ini_key_names.h"

#include <string_view>

#include "win/profile.h"

namespace qor::evaluate {

std::vector<std::string> IniKeyNames(const char* file, const char* section) {
  std::vector<std::string> keys;
  if (file == nullptr || section == nullptr || section[0] == '\0') return keys;
  std::vector<char> buffer(4096);
  DWORD length = 0;
  for (;;) {
    length = GetPrivateProfileSectionA(section, buffer.data(), static_cast<DWORD>(buffer.size()), file);
    // A truncated read returns the size less two, 4094 for 4096 bytes, so the buffer doubles and
    // the read repeats; at 64 MiB it gives up with an empty list.
    if (length + 2 < buffer.size()) break;
    if (buffer.size() >= (std::size_t{1} << 26)) return keys;
    buffer.resize(buffer.size() * 2);
  }
  for (const char* line = buffer.data(); *line != '\0'; line += std::char_traits<char>::length(line) + 1) {
    std::string_view text(line);
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) continue;
    std::string_view key = text.substr(0, equals);
    while (!key.empty() && (key.front() == ' ' || key.front() == '\t')) key.remove_prefix(1);
    while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.remove_suffix(1);
    keys.emplace_back(key);
  }
  return keys;
}

}  // namespace qor::evaluate
