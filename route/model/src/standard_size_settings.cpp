#include "route/standard_size_settings.h"

#include <cstring>
#include <utility>

#include "route/route_item.h"
#include "win/profile.h"

namespace {

// What the settings file gives for a missing list key.
constexpr const char* kMissingList = "XR482615";
// The length of the longest list text read.
constexpr DWORD kListTextSize = 1000;

// The texts joined by ", ".
std::string Joined(const std::vector<std::string>& texts) {
  std::string joined;
  for (const std::string& text : texts) joined += (joined.empty() ? "" : ", ") + text;
  return joined;
}

}  // namespace

SizeListSetting ReadSizeListSetting(const std::string& path, const char* key) {
  SizeListSetting setting;
  char text[kListTextSize] = {};
  GetPrivateProfileStringA("ROUTEV", key, kMissingList, text, kListTextSize, path.c_str());
  if (std::strcmp(text, kMissingList) == 0) return setting;
  setting.present = true;
  setting.text = text;
  std::vector<std::string> entries;
  SplitCommaList(setting.text, entries);
  std::vector<std::string> sizes;
  for (std::string& entry : entries) {
    (StandardSizeList::IsSize(entry) ? sizes : setting.notSizes).push_back(std::move(entry));
  }
  setting.sizes = std::move(sizes);
  return setting;
}

bool LoadStandardSizeList(const std::vector<const std::string*>& paths, const char* key, StandardSizeList& out,
                          std::vector<std::string>& notes) {
  std::string unusable;  // the note of a key passed over, waiting for the list used instead
  for (const std::string* path : paths) {
    if (path->empty()) continue;
    SizeListSetting setting = ReadSizeListSetting(*path, key);
    if (!setting.present) continue;
    const std::string where = *path + " [ROUTEV] " + key;
    if (setting.sizes.empty()) {
      if (unusable.empty()) unusable = where + "=" + setting.text + " holds no size";
      continue;
    }
    if (!unusable.empty()) {
      notes.push_back(unusable + ": the sizes of " + *path + " are used (" + Joined(setting.sizes.Texts()) + ")");
    }
    if (!setting.notSizes.empty()) {
      notes.push_back(where + ": " + Joined(setting.notSizes) + " are no sizes and are left out");
    }
    out = std::move(setting.sizes);
    return true;
  }
  if (!unusable.empty()) notes.push_back(unusable);
  out = StandardSizeList();
  return false;
}
