/*
 * Reads line descriptions from an INI-style data file that has one section per discipline, and
 * turns them into lists of text and key number for combo boxes. Every entry goes through Read,
 * which separates a missing value (empty text) from one that is too long (nullopt). The list
 * methods carry on past entries that are too long, collect their keys and report them together in
 * one message at the end. FillLineList stores the key number with each box entry, so a caller can
 * find the full row again from the selection.
 */
#include "info/line_data.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "host_api/separated_list.h"
#include "info/module_context.h"
#include "info/module_messages.h"
#include "info/texts.h"
#include "win/profile.h"

namespace {

constexpr std::size_t kValueLimit = 249;
constexpr std::size_t kSeriesLimit = 2047;
constexpr UINT kEntriesLeftOut = 132;
constexpr UINT kElectricLayerTooLong = 133;

// The file by its name, after the folders of its path (either separator).
std::string FileName(const std::string& path) { return path.substr(path.find_last_of("/\\") + 1); }

// Shows the message `id` with its %s given `what`, owned by the running command's window.
void Tell(UINT id, const std::string& what) {
  const std::string text = FormatMessageArg(static_cast<const char*>(ResourceText(id)), what.c_str(), 1023);
  ShowMessage(theModuleContext.ownerWindow, text.c_str(), nullptr, 1);
}

// Empty fields are kept, because a field's position is its meaning: "A;;C" gives three fields, the
// second empty. Even an empty text gives one empty field, so fields[0] can be read without a
// check.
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

std::optional<std::string> LineDataFile::Read(const std::string& key, std::size_t limit) const {
  // Read with room for one character more: a value that fills it is longer than the limit.
  std::string value(limit + 2, '\0');
  // With the limit 249 the buffer holds 251 bytes and the call returns at most 250 characters: 249
  // is a full but whole value, 250 means that the text was cut. A missing key gives the default ""
  // and so an empty value, not nullopt.
  const DWORD length = GetPrivateProfileStringA(section_.c_str(), key.c_str(), "", value.data(),
                                                static_cast<DWORD>(value.size()), file_.c_str());
  if (length > limit) return std::nullopt;
  value.resize(length);
  return value;
}

// A row that is too long comes back empty here, just like a missing one, and without a message;
// the caller has to test for empty text.
std::string LineDataFile::Row(int n) const { return Read(std::to_string(n), kValueLimit).value_or(std::string()); }

// Nullopt means that the row exists but does not fit and must be reported; a missing key gives an
// empty row, which the lists pass over silently.
std::optional<LineRow> LineDataFile::WholeRow(int n) const {
  const std::optional<std::string> text = Read(std::to_string(n), kValueLimit);
  if (!text) return std::nullopt;
  LineRow row;
  if (text->empty()) return row;
  const std::vector<std::string> fields = Fields(*text);
  // The lengths are checked on the raw fields, before SplitRow cuts them: a shortened id or layer
  // name could pass for a different one.
  if (fields[0].size() > kItemIdLength || (fields.size() > 2 && fields[2].size() > kLayerLength)) return std::nullopt;
  return SplitRow(*text);
}

void LineDataFile::TellLeftOut(const std::vector<std::string>& keys) const {
  if (keys.empty()) return;
  std::string what = FileName(file_) + " [" + section_ + "]";
  // Keys 3 and 7 of section MODULE_E, for example, are appended as "[MODULE_E] 3, 7".
  for (std::size_t i = 0; i < keys.size(); ++i) what += (i == 0 ? " " : ", ") + keys[i];
  Tell(kEntriesLeftOut, what);
}

LineRow LineDataFile::SplitRow(const std::string& text) {
  LineRow row;
  if (text.empty()) return row;
  std::vector<std::string> fields = Fields(text);
  // Counted before the padding to five fields, so callers can tell a field left out from an empty
  // one: "K1;Pipe" gives the count 2, and the layer, material and dimension are read as empty.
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
  std::vector<std::string> leftOut;
  for (int n = 0; n < kKeyCount; ++n) {
    const std::optional<LineRow> row = WholeRow(n);
    if (!row) {
      leftOut.push_back(std::to_string(n));
      continue;
    }
    // A row without any ';' has no name to show. Missing numbers end here too, so the numbering in
    // the file may have gaps.
    if (row->fieldCount < 2) continue;
    entries.push_back({row->name, n});
  }
  TellLeftOut(leftOut);
  return entries;
}

std::vector<LineListEntry> LineDataFile::ElectricItems() const {
  std::vector<LineListEntry> entries;
  std::vector<std::string> leftOut;
  for (int n = 0; n < kKeyCount; ++n) {
    const std::optional<LineRow> row = WholeRow(n);
    if (!row) {
      leftOut.push_back(std::to_string(n));
      continue;
    }
    // The test here is the id, not the number of fields: ";Pipe" appears in LineItems but not in
    // this list.
    if (!row->id.empty()) entries.push_back({row->name, n});
  }
  TellLeftOut(leftOut);
  return entries;
}

// The number in the key is kept with the text, so an entry can be traced to its key even when
// earlier numbers are missing.
std::vector<LineListEntry> LineDataFile::NumberedTexts(const char* prefix) const {
  std::vector<LineListEntry> entries;
  std::vector<std::string> leftOut;
  for (int n = 0; n < kKeyCount; ++n) {
    const std::string key = prefix + std::to_string(n);
    std::optional<std::string> text = Read(key, kValueLimit);
    if (!text) {
      leftOut.push_back(key);
      continue;
    }
    if (!text->empty()) entries.push_back({std::move(*text), n});
  }
  TellLeftOut(leftOut);
  return entries;
}

// Each DIM row holds one size per unit, and `unitPosition` picks the column: at position 1 the row
// DIM3 "20;3/4" gives "3/4" with the key 3. `first` heads the list in any case and is its only
// entry when no unit is selected (-1).
std::vector<LineListEntry> LineDataFile::UnitDimensions(int unitPosition, const std::string& first) const {
  std::vector<LineListEntry> entries = {{first, 0}};
  if (unitPosition < 0) return entries;
  std::vector<std::string> leftOut;
  for (int n = 0; n < kKeyCount; ++n) {
    const std::string key = "DIM" + std::to_string(n);
    const std::optional<std::string> text = Read(key, kValueLimit);
    if (!text) {
      leftOut.push_back(key);
      continue;
    }
    const std::vector<std::string> fields = Fields(*text);
    const auto position = static_cast<std::size_t>(unitPosition);
    if (position < fields.size() && !fields[position].empty()) entries.push_back({fields[position], n});
  }
  TellLeftOut(leftOut);
  return entries;
}

// Here a DIM row is read the other way: the whole row belongs to one material, and all its sizes
// carry that material's position as their key. Such a row may be far longer than a table row,
// hence the larger limit.
std::vector<LineListEntry> LineDataFile::MaterialDimensions(int materialPosition) const {
  std::vector<LineListEntry> entries;
  if (materialPosition < 0) return entries;
  const std::string key = "DIM" + std::to_string(materialPosition);
  const std::optional<std::string> series = Read(key, kSeriesLimit);
  if (!series) {
    TellLeftOut({key});
    return entries;
  }
  // The series is a list: every size, with or without a ';' after the last, blanks around it aside.
  for (std::string& size : SplitSeparatedList(*series, ';')) entries.push_back({std::move(size), materialPosition});
  return entries;
}

std::string LineDataFile::ElectricLayer(const std::string& file) {
  // Read with room for one character more: a name that fills it is longer than a layer's.
  char layer[kLayerLength + 2] = {};
  const DWORD length = GetPrivateProfileStringA("MODULE_E", "LAYER", "0", layer, sizeof layer, file.c_str());
  // A name that is too long is replaced by layer "0" after a message, not cut, since the cut name
  // would stand for another layer. A missing entry gives "0" silently, through the default.
  if (length <= kLayerLength) return layer;
  Tell(kElectricLayerTooLong, FileName(file) + " [MODULE_E] LAYER=" + std::string(layer, 20) + "...");
  return "0";
}

void FillLineList(CComboBox& box, const std::vector<LineListEntry>& entries) {
  box.ResetContent();
  for (const LineListEntry& entry : entries) {
    // A sorted box may insert the text anywhere, so the key is attached at the index AddString
    // returns. A negative index means the entry was not added and has no place for a key.
    const int index = box.AddString(entry.text.c_str());
    if (index >= 0) box.SetItemData(index, static_cast<DWORD_PTR>(entry.key));
  }
}
