#include "info/line_data.h"

#include <algorithm>
#include <utility>

#include "host_api/separated_list.h"
#include "info/texts.h"
#include "win/profile.h"

namespace {

constexpr std::size_t kValueLimit = 249;
constexpr std::size_t kSeriesLimit = 2047;

std::vector<std::string> Fields(const std::string& text) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(';', start);
    fields.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return fields;
}

}  // namespace

LineDataFile::LineDataFile(std::string file, char discipline)
    : file_(std::move(file)), section_(std::string("MODULE_") + discipline) {}

std::string LineDataFile::Read(const std::string& key, std::size_t limit) const {
  std::string value(limit + 1, '\0');
  const DWORD length = GetPrivateProfileStringA(section_.c_str(), key.c_str(), "", value.data(),
                                                static_cast<DWORD>(value.size()), file_.c_str());
  value.resize(length);
  return value;
}

std::string LineDataFile::Row(int n) const { return Read(std::to_string(n), kValueLimit); }

LineRow LineDataFile::SplitRow(const std::string& text) {
  LineRow row;
  if (text.empty()) return row;
  std::vector<std::string> fields = Fields(text);
  row.fieldCount = static_cast<int>(fields.size());
  fields.resize(std::max<std::size_t>(fields.size(), 5));
  row.id = CutText(fields[0], kItemIdLength);
  row.name = fields[1];
  row.layer = CutText(fields[2], kLayerLength);
  row.material = fields[3];
  row.dimension = fields[4];
  return row;
}

std::vector<LineListEntry> LineDataFile::LineItems() const {
  std::vector<LineListEntry> entries;
  for (int n = 0; n < kKeyCount; ++n) {
    const std::string row = Row(n);
    if (row.find(';') == std::string::npos) continue;
    entries.push_back({SplitRow(row).name, n});
  }
  return entries;
}

std::vector<LineListEntry> LineDataFile::ElectricItems() const {
  std::vector<LineListEntry> entries;
  for (int n = 0; n < kKeyCount; ++n) {
    const LineRow row = ReadRow(n);
    if (!row.id.empty()) entries.push_back({row.name, n});
  }
  return entries;
}

std::vector<LineListEntry> LineDataFile::NumberedTexts(const char* prefix) const {
  std::vector<LineListEntry> entries;
  for (int n = 0; n < kKeyCount; ++n) {
    std::string text = Read(prefix + std::to_string(n), kValueLimit);
    if (!text.empty()) entries.push_back({std::move(text), n});
  }
  return entries;
}

std::vector<LineListEntry> LineDataFile::UnitDimensions(int unitPosition, const std::string& first) const {
  std::vector<LineListEntry> entries = {{first, 0}};
  if (unitPosition < 0) return entries;
  for (int n = 0; n < kKeyCount; ++n) {
    const std::vector<std::string> fields = Fields(Read("DIM" + std::to_string(n), kValueLimit));
    const auto position = static_cast<std::size_t>(unitPosition);
    if (position < fields.size() && !fields[position].empty()) entries.push_back({fields[position], n});
  }
  return entries;
}

std::vector<LineListEntry> LineDataFile::MaterialDimensions(int materialPosition) const {
  std::vector<LineListEntry> entries;
  if (materialPosition < 0) return entries;
  // The series is a list: every size, with or without a ';' after the last, blanks around it aside.
  for (std::string& size : SplitSeparatedList(Read("DIM" + std::to_string(materialPosition), kSeriesLimit), ';')) {
    entries.push_back({std::move(size), materialPosition});
  }
  return entries;
}

std::string LineDataFile::ElectricLayer(const std::string& file) {
  char layer[kLayerLength + 1] = {};
  GetPrivateProfileStringA("MODULE_E", "LAYER", "0", layer, sizeof layer, file.c_str());
  return layer;
}

void FillLineList(CComboBox& box, const std::vector<LineListEntry>& entries) {
  box.ResetContent();
  for (const LineListEntry& entry : entries) {
    const int index = box.AddString(entry.text.c_str());
    if (index >= 0) box.SetItemData(index, static_cast<DWORD_PTR>(entry.key));
  }
}
