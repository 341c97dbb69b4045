/*
 * Fetches outside values from a settings file, the environment, an entity's extended data, the
 * registry or a window's text box. Each function only obtains the raw text and the field's name
 * for messages; the ReadOutside family then judges the text against the value's domain and picks
 * any fallback. An empty optional means nothing was found, which differs from an empty text unless
 * the value's emptyIsAbsent is set.
 */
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
    // The default passed above is "", so a missing key and an empty one look alike here, and both
    // count as absent.
    if (!buffer.empty()) stored = std::move(buffer);
  }
  return ReadOutside(value, stored, metresPerUnit, FileName(file));
}

OutsideReading ReadEnvironmentValue(const OutsideValue& value, double metresPerUnit) {
  const char* set = std::getenv(std::string(value.name).c_str());
  return ReadOutside(value, set != nullptr ? std::optional<std::string_view>(set) : std::nullopt, metresPerUnit);
}

OutsideReading ReadItemDataValue(const OutsideValue& value, const resbuf_16* chain, double metresPerUnit) {
  std::string id;
  std::string text;
  const bool found = XdataGetValue(chain, value.name, text) == 1;
  // The ID only names the place in messages; without one the field is the value's name alone.
  if (XdataGetValue(chain, "ID", id) != 1) id.clear();
  return ReadOutsideAt(value, id, found ? std::optional<std::string_view>(text) : std::nullopt, metresPerUnit);
}

OutsideReading ReadRegistryValue(const OutsideValue& value, HKEY root, double metresPerUnit) {
  const std::string rootName = root == HKEY_LOCAL_MACHINE ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
  std::string field = rootName;
  if (!value.place.empty()) field += "\\" + std::string(value.place);
  field += " " + (value.name.empty() ? std::string("(default)") : std::string(value.name));
  std::optional<std::string> stored;
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, std::string(value.place).c_str(), 0, KEY_QUERY_VALUE, &key) == ERROR_SUCCESS) {
    const std::string name(value.name);
    DWORD type = REG_NONE;
    DWORD size = 0;
    // This first query asks for the size alone, so that the buffer can be made to fit before the
    // second fetches the data.
    if (RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
      std::string data(size, '\0');
      if (RegQueryValueExA(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) ==
          ERROR_SUCCESS) {
        data.resize(size);
        // Terminating nulls are part of the stored data; left on, they would count towards the
        // text's length and spoil word comparisons.
        if (type == REG_SZ || type == REG_EXPAND_SZ) {
          while (!data.empty() && data.back() == '\0') data.pop_back();
          stored = std::move(data);
        } else if ((type == REG_DWORD || type == REG_QWORD || type == REG_BINARY) && !data.empty() &&
                   data.size() <= 8) {
          unsigned long long number = 0;
          // Bytes are stored lowest first, so the loop runs from the last one down: 3C 00 00 00
          // becomes 60.
          for (std::size_t i = data.size(); i-- > 0;) number = number << 8 | static_cast<unsigned char>(data[i]);
          stored = std::to_string(number);
        } else {
          // Other data is described, as in "<type 7, 12 bytes>", so it counts as given and a
          // message can show what was there.
          stored = "<type " + std::to_string(type) + ", " + std::to_string(data.size()) + " bytes>";
        }
      }
    }
    RegCloseKey(key);
  }
  return ReadOutsideNamed(value, std::move(field), stored, metresPerUnit);
}

OutsideReading ReadBoxValue(const OutsideValue& value, HWND box, double metresPerUnit) {
  // One extra place is for the terminating null, the other for a character too many: with longest
  // 10, up to 11 characters arrive, and 11 is refused as too long.
  std::string text(value.longest + 2, '\0');
  const int length = box != nullptr ? GetWindowTextA(box, text.data(), static_cast<int>(text.size())) : 0;
  text.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  return ReadOutside(value, text, metresPerUnit);
}

}  // namespace qor
