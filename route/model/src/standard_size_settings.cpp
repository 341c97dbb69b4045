#include "route/standard_size_settings.h"

#include <utility>

#include "host_api/outside_sources.h"
#include "host_api/outside_value.h"
#include "host_api/separated_list.h"

namespace {

// The length of the longest list text read.
constexpr std::size_t kListTextSize = 1000;

// The texts joined by ", ".
std::string Joined(const std::vector<std::string>& texts) {
  std::string joined;
  for (const std::string& text : texts) joined += (joined.empty() ? "" : ", ") + text;
  return joined;
}

}  // namespace

SizeListSetting ReadSizeListSetting(const std::string& path, const char* key) {
  SizeListSetting setting;
  const qor::OutsideReading reading =
      qor::ReadSettingValue(qor::Setting("ROUTEV", key).Text().Longest(kListTextSize), path);
  if (reading.verdict == qor::OutsideReading::kAbsent) return setting;
  setting.present = true;
  setting.text = reading.given;
  // A list longer than is read would lose its last sizes: it holds none that is used.
  if (reading.outside()) return setting;
  std::vector<std::string> entries = SplitSeparatedList(setting.text, ',');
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
