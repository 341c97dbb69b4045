#include "host_api/outside_sources.h"

#include <cstdlib>
#include <optional>

#include "host_api/item_data_nodes.h"
#include "win/profile.h"
#include "win/window.h"

namespace qor {
namespace {

// The file by its name, after the folders of its path (either separator).
std::string FileName(const std::string& path) { return path.substr(path.find_last_of("/\\") + 1); }

}  // namespace

OutsideReading ReadSettingValue(const OutsideValue& value, const std::string& file, double metresPerUnit) {
  std::optional<std::string> stored;
  if (!file.empty()) {
    // Room for one character more than the reader takes: a text that fills it was longer, and is told as such.
    std::string buffer(value.longest + 2, '\0');
    const std::string section(value.place);
    const std::string key(value.name);
    const DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), "", buffer.data(),
                                                  static_cast<DWORD>(buffer.size()), file.c_str());
    buffer.resize(length);
    if (!buffer.empty()) stored = std::move(buffer);
  }
  return ReadOutside(value, stored, metresPerUnit, FileName(file));
}

OutsideReading ReadEnvironmentValue(const OutsideValue& value) {
  const char* set = std::getenv(std::string(value.name).c_str());
  return ReadOutside(value, set != nullptr ? std::optional<std::string_view>(set) : std::nullopt);
}

OutsideReading ReadItemDataValue(const OutsideValue& value, const resbuf_16* chain, double metresPerUnit) {
  std::string id;
  std::string text;
  const bool found = XdataGetValue(chain, value.name, text) == 1;
  if (XdataGetValue(chain, "ID", id) != 1) id.clear();
  return ReadOutsideAt(value, id, found ? std::optional<std::string_view>(text) : std::nullopt, metresPerUnit);
}

OutsideReading ReadBoxValue(const OutsideValue& value, HWND box, double metresPerUnit) {
  std::string text(value.longest + 2, '\0');
  const int length = box != nullptr ? GetWindowTextA(box, text.data(), static_cast<int>(text.size())) : 0;
  text.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  return ReadOutside(value, text, metresPerUnit);
}

}  // namespace qor
