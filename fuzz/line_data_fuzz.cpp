// The line-description file "QOR_LIN.DAT", read as the line dialogs read it. The first byte picks the discipline
// (V, T, Z or E: bits 0-1) and the list that is checked (the rest, modulo 5); the rest of the input is the file.
// Every row present reads as the INI file holds it when within its limit (none when longer), and splits into the
// fields that give it again; a list takes exactly the rows, texts and fields it names, leaving out each key whose
// value is longer than read (or a row whose ID or layer is longer than kept), never taken cut (a material's series
// its sizes without the blanks around them). Every list reads up to 256 keys, each a read of the whole file:
// inputs over 8 KB only slow the target down (the profile reader's own target takes long files).
// reads: info/commands/src/line_data.cpp
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_profile.h"
#include "info/line_data.h"
#include "profile_document.h"

namespace {

constexpr std::size_t kMaxInput = 8192;
constexpr std::size_t kValueLimit = 249;
constexpr std::size_t kSeriesLimit = 2047;

using qor::win::profile::Document;

std::string scratch;  // a folder of this run's own, with a closing "/"

// The value of a key as the INI file holds it (quotes taken off); empty when missing, none when longer than `limit`.
std::optional<std::string> Stored(const Document& document, const LineDataFile& file, const std::string& key,
                                  std::size_t limit) {
  const std::optional<std::string_view> value = document.Value(file.Section(), key);
  if (!value) return std::string();
  const std::string_view text = qor::win::profile::StripQuotes(*value);
  if (text.size() > limit) return std::nullopt;
  return std::string(text);
}

std::vector<std::string> Fields(const std::string& text) {
  std::vector<std::string> fields(1);
  for (char c : text) {
    if (c == ';') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

bool Same(const std::vector<LineListEntry>& a, const std::vector<LineListEntry>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const LineListEntry& x, const LineListEntry& y) { return x.text == y.text && x.key == y.key; });
}

// Every row present reads as stored and splits into fields that give the row again.
void CheckRows(const LineDataFile& file, const Document& document) {
  for (std::string_view key : document.KeyNames(file.Section())) {
    const std::string name(key);
    if (name.empty() || name.size() > 3 || name.find_first_not_of("0123456789") != std::string::npos) continue;
    const int n = std::stoi(name);
    if (n >= LineDataFile::kKeyCount || std::to_string(n) != name) continue;
    const std::string row = file.Row(n);
    FUZZ_CHECK(row == Stored(document, file, name, kValueLimit).value_or(std::string()));
    const LineRow fields = LineDataFile::SplitRow(row);
    const std::vector<std::string> parts = Fields(row);
    FUZZ_CHECK(fields.fieldCount == (row.empty() ? 0 : static_cast<int>(parts.size())));
    if (row.empty()) continue;
    const std::string got[] = {fields.id, fields.name, fields.layer, fields.material, fields.dimension};
    for (std::size_t i = 0; i < std::min<std::size_t>(parts.size(), 5); ++i) {
      const std::size_t limit = i == 0 ? LineDataFile::kItemIdLength : i == 2 ? LineDataFile::kLayerLength : kValueLimit;
      FUZZ_CHECK(got[i] == parts[i].substr(0, limit));
    }
  }
}

void CheckItems(const LineDataFile& file, const Document& document, bool electric) {
  std::vector<LineListEntry> expected;
  for (int n = 0; n < LineDataFile::kKeyCount; ++n) {
    const std::optional<std::string> row = Stored(document, file, std::to_string(n), kValueLimit);
    if (!row) continue;
    const std::vector<std::string> parts = Fields(*row);
    if (parts[0].size() > LineDataFile::kItemIdLength ||
        (parts.size() > 2 && parts[2].size() > LineDataFile::kLayerLength)) {
      continue;
    }
    if (electric ? !parts[0].empty() : parts.size() > 1) {
      expected.push_back({parts.size() > 1 ? parts[1] : std::string(), n});
    }
  }
  FUZZ_CHECK(Same(electric ? file.ElectricItems() : file.LineItems(), expected));
}

void CheckTexts(const LineDataFile& file, const Document& document) {
  std::vector<LineListEntry> expected;
  for (int n = 0; n < LineDataFile::kKeyCount; ++n) {
    std::optional<std::string> text = Stored(document, file, "MAT" + std::to_string(n), kValueLimit);
    if (text && !text->empty()) expected.push_back({std::move(*text), n});
  }
  FUZZ_CHECK(Same(file.NumberedTexts("MAT"), expected));
}

void CheckUnitDimensions(const LineDataFile& file, const Document& document) {
  std::vector<LineListEntry> expected = {{"first", 0}};
  for (int n = 0; n < LineDataFile::kKeyCount; ++n) {
    const std::optional<std::string> text = Stored(document, file, "DIM" + std::to_string(n), kValueLimit);
    if (!text) continue;
    const std::vector<std::string> fields = Fields(*text);
    if (fields.size() > 1 && !fields[1].empty()) expected.push_back({fields[1], n});
  }
  FUZZ_CHECK(Same(file.UnitDimensions(1, "first"), expected));
}

// A material's series is a list: each size without the blanks around it (space, tab to carriage return), a blank
// size none.
void CheckMaterialDimensions(const LineDataFile& file, const Document& document) {
  const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  std::vector<LineListEntry> expected;
  const std::optional<std::string> series = Stored(document, file, "DIM0", kSeriesLimit);
  for (const std::string& field : Fields(series.value_or(std::string()))) {
    const auto first = std::find_if_not(field.begin(), field.end(), blank);
    const auto last = std::find_if_not(field.rbegin(), field.rend(), blank).base();
    if (first < last) expected.push_back({std::string(first, last), 0});
  }
  FUZZ_CHECK(Same(file.MaterialDimensions(0), expected));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qor::fuzz::UseScratchProfile();
  scratch = qor::fuzz::ScratchFolder("lines");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > kMaxInput || scratch.empty()) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string path = scratch + "QOR_LIN.DAT";
  qor::fuzz::PutFile(path, bytes);
  const Document document(bytes);
  const LineDataFile file(path, "VTZE"[data[0] % 4]);
  CheckRows(file, document);
  switch (data[0] / 4 % 5) {
    case 0: CheckItems(file, document, false); break;
    case 1: CheckItems(file, document, true); break;
    case 2: CheckTexts(file, document); break;
    case 3: CheckUnitDimensions(file, document); break;
    default: CheckMaterialDimensions(file, document); break;
  }
  FUZZ_CHECK(LineDataFile::ElectricLayer(path).size() <= LineDataFile::kLayerLength);
  return 0;
}
