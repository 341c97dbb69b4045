// The keyed part files ("PP_Last" + a letter + ".dat": the parametric parts' last-used values), read and written as
// the route module does, and read as the part wizard reads them. The input is the file.
// - Every key of the records before the first damaged header reads back its first record's data, whole or cut to a
//   small buffer with the full length told; the reader that does not hold the file reads the same.
// - A value put under a key (longer, shorter, a new key, a deletion) reads back as put, and every other key keeps
//   its value.
// - A part list loads the record of an item ID into its parts; what it saves, it loads again.
// reads: platform/host_api/src/keyed_record_file.cpp
// reads: route/model/src/part_list.cpp
// not reading: PartItem::|PartList::(Load|LoadText|Find|GetTextById|SetValue)\(
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "fuzz_profile.h"
#include "host_api/keyed_record_file.h"
#include "route/part_list.h"

namespace {

std::string scratch;  // a folder of this run's own, with a closing "/"

// A key the checks look for as one a file lacks; an input may hold it all the same.
const std::string kProbe = "no such key \x01";

// The keys and data the file holds, walked as its format describes it: records of a 4-byte little-endian header
// (bits 0-11 the whole length, 12-19 the key length, 20-31 the data length), the key, the data and slack; the walk
// ends at the first header that is invalid or runs past the end. The first record of a key counts.
std::map<std::string, std::string> Expected(std::string_view file) {
  std::map<std::string, std::string> values;
  std::size_t offset = 0;
  while (offset + 4 <= file.size()) {
    std::uint32_t header = 0;
    for (int i = 3; i >= 0; --i) header = (header << 8) | static_cast<unsigned char>(file[offset + static_cast<std::size_t>(i)]);
    const std::size_t whole = header & 0xFFFu, key = (header >> 12) & 0xFFu, data = header >> 20;
    if (whole < 4 + key + data || offset + whole > file.size()) break;
    if (key > 0) values.emplace(file.substr(offset + 4, key), file.substr(offset + 4 + key, data));
    offset += whole;
  }
  return values;
}

std::optional<std::string> Get(const KeyedRecordFile& file, const std::string& key) {
  std::size_t length = 0;
  if (!file.Get(key.data(), key.size(), nullptr, &length)) return std::nullopt;
  std::string data(length, '\0');
  std::size_t capacity = length;
  FUZZ_CHECK(file.Get(key.data(), key.size(), data.data(), &capacity) && capacity == length);
  if (length > 1) {
    char first = 0;
    std::size_t small = 1;
    FUZZ_CHECK(file.Get(key.data(), key.size(), &first, &small) && small == length && first == data[0]);
  }
  return data;
}

// Every key reads its value.
void CheckAll(const KeyedRecordFile& file, const std::map<std::string, std::string>& values) {
  for (const auto& [key, data] : values) {
    const std::optional<std::string> read = Get(file, key);
    FUZZ_CHECK(read && *read == data);
  }
}

// The reader that opens the file only to read one record finds what the file's holder finds, and nothing for a key
// the file lacks.
void ReadAlone(const std::string& path, const std::map<std::string, std::string>& values) {
  for (const auto& [key, data] : values) FUZZ_CHECK(ReadKeyedRecord(path, key) == data);
  FUZZ_CHECK(values.contains(kProbe) || !ReadKeyedRecord(path, kProbe));
  FUZZ_CHECK(!ReadKeyedRecord(path, ""));
}

void Put(KeyedRecordFile& file, std::map<std::string, std::string>& values, const std::string& key,
         const std::optional<std::string>& data) {
  if (4 + key.size() + (data ? data->size() : 0) > KeyedRecordFile::kMaxRecord) return;
  FUZZ_CHECK(file.Put(key.data(), key.size(), data ? data->data() : nullptr, data ? data->size() : 0));
  if (data) {
    values[key] = *data;
  } else if (values.erase(key) == 0) {
    values[key] = "";  // deleting a missing key leaves a record without data
  }
  CheckAll(file, values);
  if (!data) FUZZ_CHECK(values.contains(key) || !Get(file, key));
}

void Records(const std::string& path, std::string_view bytes) {
  std::map<std::string, std::string> values = Expected(bytes);
  ReadAlone(path, values);
  KeyedRecordFile file;
  FUZZ_CHECK(file.Open(path));
  CheckAll(file, values);
  FUZZ_CHECK(values.contains(kProbe) || !Get(file, kProbe));

  const std::string key = values.empty() ? std::string("VPH0000-0006") : values.begin()->first;
  const std::string old = values.contains(key) ? values[key] : std::string();
  Put(file, values, key, old + "|longer|");
  Put(file, values, key, std::string("d|1|"));
  Put(file, values, "fuzz new key", std::string("L|500|"));
  Put(file, values, key, std::nullopt);
  Put(file, values, key, std::nullopt);
  file.Close();
  ReadAlone(path, values);
}

BSTR Id(const std::string& text) { return SysAllocStringByteLen(text.data(), static_cast<UINT>(text.size())); }

std::string ValueOf(PartList& list, const char* key) {
  const char* value = list.Find(key)->GetText(PartItem::kValue);
  return value != nullptr ? value : "";
}

// A part list of three remembered parts and one left out, loaded from the file; what it saves, it loads again.
void Parts(const std::string& path, std::string_view bytes) {
  const std::string id = "VPH0000-0006";
  PartList list(nullptr);
  list.DataFolder = scratch;
  const char* remembered[] = {"d", "L", "a"};
  for (const char* key : {"d", "L", "a", "x"}) {
    auto part = std::make_unique<PartItem>();
    part->SetText(PartItem::kKey, key);
    part->SetText(PartItem::kValue, "1");
    part->RangeStatus = key[0] == 'x' ? PartItem::kNotRemembered : 0;
    list.AddTail(std::move(part));
  }
  qor::fuzz::PutFile(path, bytes);
  list.LoadLast(Id(id));
  FUZZ_CHECK(ValueOf(list, "x") == "1");
  if (!list.SaveLast(Id(id))) return;
  std::string before;
  for (const char* key : remembered) before += ValueOf(list, key) + "\n";
  for (const char* key : remembered) list.Find(key)->SetText(PartItem::kValue, "changed");
  FUZZ_CHECK(list.LoadLast(Id(id)));
  std::string after;
  for (const char* key : remembered) after += ValueOf(list, key) + "\n";
  FUZZ_CHECK(after == before);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qor::fuzz::UseScratchProfile();
  scratch = qor::fuzz::ScratchFolder("keyed");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (scratch.empty()) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string path = scratch + "PP_LastV.dat";
  qor::fuzz::PutFile(path, bytes);
  Records(path, bytes);
  Parts(path, bytes);
  return 0;
}
