// The INI file reader (the profile functions' document, which reads "VARIABLE.DAT", "templateInital.ini" and
// "lastSeting.ini" too) and the registry stand-in's file reader. The first byte picks the reader.
// - INI: the document writes back the bytes it read; a value set reads back as set (texts without line ends).
// - registry: a tree that parses formats to a text that parses to the same text again;
// - the settings store on an INI file (section [Settings], as the dialogs keep their combo histories, numbers and
//   lists there), in text and in binary mode: every value of the section read as each type; what reads as a list,
//   a text or a block, written back under a new name, reads again as the same;
// - the settings store on a registry key (the registry value readers): the input is the current user's registry
//   file; the values of the first keys that hold any are read and written back the same way.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/settings_store_ini.h"
#include "controls/settings_store_reg.h"
#include "fuzz_check.h"
#include "fuzz_profile.h"
#include "profile_document.h"
#include "registry_tree.h"
#include "win/profile_folder.h"
#include "win/registry.h"

namespace {

void Ini(std::string_view bytes) {
  using qor::win::profile::Document;
  Document document(bytes);
  FUZZ_CHECK(document.Bytes() == bytes);
  for (std::string_view section : document.SectionNames()) {
    for (std::string_view key : document.KeyNames(section)) document.Value(section, key);
    document.SectionEntries(section);
  }
  const std::string section = document.SectionNames().empty() ? "VARIABLES" : std::string(document.SectionNames()[0]);
  document.Set(section, "FuzzKey", "value 1");
  const Document again(document.Bytes());
  const std::optional<std::string_view> value = again.Value(section, "FuzzKey");
  FUZZ_CHECK(value && *value == "value 1");
}

void Registry(std::string_view text) {
  namespace registry = qor::win::registry;
  const std::optional<registry::Key> tree = registry::Parse(text);
  if (!tree) return;
  const std::string formatted = registry::Format(*tree, "fuzz");
  const std::optional<registry::Key> back = registry::Parse(formatted);
  FUZZ_CHECK(back);
  FUZZ_CHECK(registry::Format(*back, "fuzz") == formatted);
}

std::string scratch;  // a folder of this run's own, with a closing "/"

template <typename T>
std::vector<T> Items(const std::unique_ptr<T[]>& values, int count) {
  return values ? std::vector<T>(values.get(), values.get() + count) : std::vector<T>();
}

// Every value read as each type, in text and in binary mode; a list, a text or a block read, written back under a
// new name, reads again as the same.
void ReadBack(settingsStore& store, const std::vector<std::string>& names) {
  for (bool textMode : {true, false}) {
    store.SetTextMode(textMode);
    for (const std::string& name : names) {
      int number = 0;
      double real = 0;
      store.ReadInt(name.c_str(), number);
      store.ReadDouble(name.c_str(), real);
      std::unique_ptr<char[]> text;
      store.ReadString(name.c_str(), text);

      const std::string copy = "copy of " + name;
      std::unique_ptr<int[]> ints;
      int count = 0;
      if (store.ReadIntList(name.c_str(), ints, count) && store.WriteIntList(copy.c_str(), ints.get(), count)) {
        std::unique_ptr<int[]> again;
        int n = 0;
        FUZZ_CHECK(store.ReadIntList(copy.c_str(), again, n) && Items(again, n) == Items(ints, count));
      }
      std::unique_ptr<char*[]> texts;
      if (store.ReadStringList(name.c_str(), texts, count) && store.WriteStringList(copy.c_str(), texts.get(), count)) {
        std::unique_ptr<char*[]> again;
        int n = 0;
        FUZZ_CHECK(store.ReadStringList(copy.c_str(), again, n) && n == count);
        for (int i = 0; i < n; ++i) FUZZ_CHECK(std::string_view(again[i]) == texts[i]);
      }
      std::unique_ptr<BYTE[]> block;
      if (store.ReadBinary(name.c_str(), block, count) && store.WriteBinary(copy.c_str(), block.get(), count)) {
        std::unique_ptr<BYTE[]> again;
        int n = 0;
        FUZZ_CHECK(store.ReadBinary(copy.c_str(), again, n) && Items(again, n) == Items(block, count));
      }
    }
  }
}

void SettingsStore(std::string_view bytes) {
  const std::string path = scratch + "settings.ini";
  qor::fuzz::PutFile(path, bytes);
  std::vector<std::string> names;
  const qor::win::profile::Document document(bytes);
  for (std::string_view key : document.KeyNames("Settings")) {
    if (names.size() == 16) break;
    if (key.find_first_of("=[]\r\n;") == std::string_view::npos && !key.empty()) names.emplace_back(key);
  }
  settingsStoreIni store;
  FUZZ_CHECK(store.Open(path.c_str(), "Settings"));
  ReadBack(store, names);
}

// The keys of the tree that hold values, with their paths (at most a few).
void KeysWithValues(const qor::win::registry::Key& key, const std::string& path,
                    std::vector<std::pair<std::string, std::vector<std::string>>>& found) {
  if (found.size() == 4) return;
  if (!key.values.empty() && !path.empty()) {
    std::vector<std::string> names;
    for (const qor::win::registry::Value& value : key.values) {
      if (names.size() < 16) names.push_back(value.name);
    }
    found.emplace_back(path, std::move(names));
  }
  for (const auto& [name, subkey] : key.subkeys) {
    KeysWithValues(*subkey, path.empty() ? name : path + "\\" + name, found);
  }
}

void RegistryStore(std::string_view bytes) {
  const std::optional<qor::win::registry::Key> tree = qor::win::registry::Parse(bytes);
  if (!tree) return;
  qor::fuzz::PutFile(qor::win::ProfileFolder() + "/HKCU.reg", bytes);
  std::vector<std::pair<std::string, std::vector<std::string>>> keys;
  KeysWithValues(*tree, "", keys);
  for (const auto& [path, names] : keys) {
    settingsStoreReg store;
    if (!store.Open(HKEY_CURRENT_USER, path.c_str(), true)) continue;
    ReadBack(store, names);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qor::fuzz::UseScratchProfile();
  scratch = qor::fuzz::ScratchFolder("store");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 4) {
    case 0: Ini(rest); break;
    case 1: Registry(rest); break;
    case 2:
      if (!scratch.empty()) SettingsStore(rest);
      break;
    default: RegistryStore(rest); break;
  }
  return 0;
}
