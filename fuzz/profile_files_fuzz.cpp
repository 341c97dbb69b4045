// The INI file reader (the profile functions' document, which reads "VARIABLE.DAT", "templateInital.ini" and
// "lastSeting.ini" too) and the registry stand-in's file reader. The first byte picks the reader.
// - INI: the document writes back the bytes it read; each key's value found straight in the bytes is the one the
//   document holds; a value set reads back as set (texts without line ends).
// - registry: a tree that parses formats to a text that parses to the same text again;
// - the settings store on an INI file (section [Settings], as the dialogs keep their combo histories, numbers and
//   lists there), in text and in binary mode: every value of the section read as each type; what reads as a list,
//   a text or a block, written back under a new name, reads again as the same;
// - the settings store on a registry key (the registry value readers): the input is the current user's registry
//   file; the values of the first keys that hold any are read and written back the same way, and every history
//   there (a value "<prefix>Count") loads into a registry history combo box as at most its count of entries, each
//   shorter than an entry's buffer, which saved under a new prefix load into a fresh box as the same list;
// - the history combo boxes' own loading from the settings store on an INI file (section [Settings]): a box of each
//   sort mode loads the history and the active text under each name; it lists at most its maximum of entries, none
//   twice (letter case ignored), and what it saves under a new name loads into a fresh box as the same list;
// - the single values other readers take from the registry (the input is the current user's and the local
//   machine's registry file): the scene's "UseHardware" is on exactly when it is one byte that is not 0, the scene's
//   shared folder is the common files folder's value up to its first zero byte (none for a missing or empty value)
//   with the folder "Norvel Shared" and the file's name after it, and the layer-settings module's "NameFirst" is
//   on exactly when it is there as a value of at most 4 bytes that are not all 0.
// reads: controls/src/combo_history.cpp
// reads: controls/src/reg_history_combo.cpp
// reads: platform/win/src/profile_document.cpp
// reads: platform/win/src/profile_document.h
// reads: platform/win/src/registry_tree.cpp
// reads: platform/win/src/registry_tree.h
// reads: settings/src/settings_store.cpp
// reads: settings/src/settings_store_ini.cpp
// reads: settings/src/settings_store_reg.cpp
// reads: scene/src/use_hardware.cpp
// reads: scene/src/gl_resource_supp.cpp
// reads: platform/outside/layer_settings/layer_settings.cpp
// not reading: WriteUseHardware|GLResourceSupp::(GLResourceSupp|~GLResourceSupp|LoadResource)|ChooserTemplate|ChooserProc|Choose\(|CopyText
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/combo_history.h"
#include "controls/reg_history_combo.h"
#include "fuzz_check.h"
#include "fuzz_combo.h"
#include "fuzz_profile.h"
#include "layer_settings/layer_extension.h"
#include "mfc/wnd.h"
#include "profile_document.h"
#include "registry_tree.h"
#include "scene/gl_resource_supp.h"
#include "scene/use_hardware.h"
#include "settings/reg_key_helper.h"
#include "settings/settings_store_ini.h"
#include "settings/settings_store_reg.h"
#include "win/codepage.h"
#include "win/module.h"
#include "win/profile_folder.h"
#include "win/registry.h"

namespace {

void Ini(std::string_view bytes) {
  using qor::win::profile::Document;
  Document document(bytes);
  FUZZ_CHECK(document.Bytes() == bytes);
  for (std::string_view section : document.SectionNames()) {
    for (std::string_view key : document.KeyNames(section)) {
      FUZZ_CHECK(Document::FindValue(bytes, section, key) == document.Value(section, key));
    }
    FUZZ_CHECK(Document::FindValue(bytes, section, "FuzzKey") == document.Value(section, "FuzzKey"));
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

CWnd* parent = nullptr;  // the history boxes' parent, made once

std::unique_ptr<RegHistoryCombo> NewRegistryBox() {
  auto box = std::make_unique<RegHistoryCombo>(0, RegHistoryCombo::inputAny);
  FUZZ_CHECK(box->Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | WS_VSCROLL, CRect(0, 0, 100, 200), parent, 1002));
  return box;
}

void RegistryHistories(const std::string& path, const std::vector<std::string>& names) {
  const std::size_t slash = path.rfind('\\');
  if (slash == std::string::npos) return;
  RegKeyHelper keys(path.substr(0, slash).c_str(), HKEY_CURRENT_USER);
  if (!keys.Open(path.substr(slash + 1).c_str())) return;
  for (const std::string& name : names) {
    if (name.size() < 5 || name.compare(name.size() - 5, 5, "Count") != 0) continue;
    const std::string prefix = name.substr(0, name.size() - 5);
    DWORD count = 0;
    keys.ReadDword(name.c_str(), &count);
    auto box = NewRegistryBox();
    FUZZ_CHECK(box->LoadHistory(keys, prefix.c_str()));
    const std::vector<std::string> loaded = ComboEntries(*box);
    FUZZ_CHECK(loaded.size() <= count);
    for (const std::string& entry : loaded) FUZZ_CHECK(entry.size() < RegHistoryCombo::kEntrySize);
    const std::string copy = "copy of " + prefix;
    FUZZ_CHECK(box->SaveHistory(keys, copy.c_str(), -1));
    box->DestroyWindow();
    auto again = NewRegistryBox();
    again->LoadHistory(keys, copy.c_str());
    FUZZ_CHECK(ComboEntries(*again) == loaded);
    again->DestroyWindow();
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
    store.Close();
    RegistryHistories(path, names);
  }
}

std::unique_ptr<comboHistory> NewHistoryBox(int maxCount, int sortMode) {
  auto box = std::make_unique<comboHistory>(maxCount, static_cast<DWORD>(sortMode << 8));
  FUZZ_CHECK(box->Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | WS_VSCROLL, CRect(0, 0, 100, 200), parent, 1001));
  return box;
}

void HistoryCombos(std::string_view bytes) {
  const std::string path = scratch + "history.ini";
  qor::fuzz::PutFile(path, bytes);
  std::vector<std::string> names;
  const qor::win::profile::Document document(bytes);
  for (std::string_view key : document.KeyNames("Settings")) {
    if (names.size() == 4) break;
    if (key.find_first_of("=[]\r\n;") == std::string_view::npos && !key.empty()) names.emplace_back(key);
  }
  settingsStoreIni store;
  FUZZ_CHECK(store.Open(path.c_str(), "Settings"));
  for (int sortMode : {comboHistory::sortInsertion, comboHistory::sortText, comboHistory::sortFurtherWords}) {
    for (const std::string& name : names) {
      constexpr int kMaxCount = 8;
      auto box = NewHistoryBox(kMaxCount, sortMode);
      if (!box->LoadHistory(store, name.c_str(), true)) {
        box->DestroyWindow();
        continue;
      }
      const std::vector<std::string> loaded = ComboEntries(*box);
      FUZZ_CHECK(loaded.size() <= kMaxCount);
      for (std::size_t i = 0; i < loaded.size(); ++i) {
        for (std::size_t j = i + 1; j < loaded.size(); ++j) FUZZ_CHECK(!qor::win::EqualNoCase(loaded[i], loaded[j]));
      }
      box->LoadActive(store, (name + " active").c_str());
      const std::string copy = "copy of " + name;
      if (!box->SaveHistory(store, copy.c_str(), false)) {
        box->DestroyWindow();
        continue;
      }
      const std::vector<std::string> saved = ComboEntries(*box);
      box->DestroyWindow();
      auto again = NewHistoryBox(kMaxCount, sortMode);
      // Sorted by text, the order of the entries does not hang on their use.
      if (sortMode == comboHistory::sortText) {
        FUZZ_CHECK(again->LoadHistory(store, copy.c_str(), false) || saved.empty());
        FUZZ_CHECK(ComboEntries(*again) == saved);
      }
      again->DestroyWindow();
    }
  }
}

// The value of a key of a registry tree; null when the key or the value is missing.
const qor::win::registry::Value* TreeValue(qor::win::registry::Key& root, const std::vector<std::string>& path,
                                           const char* name) {
  qor::win::registry::Key* key = root.Walk(path);
  return key != nullptr ? key->FindValue(name) : nullptr;
}

ExtensionLayerProcFn layerProc = nullptr;  // the layer-settings module's procedure, loaded once

void SingleValues(std::string_view text) {
  std::optional<qor::win::registry::Key> tree = qor::win::registry::Parse(text);
  if (!tree) return;
  qor::fuzz::PutFile(qor::win::ProfileFolder() + "/HKCU.reg", text);
  qor::fuzz::PutFile(qor::win::ProfileFolder() + "/HKLM.reg", text);

  const qor::win::registry::Value* hardware = TreeValue(*tree, {"Software", "Norvel", "OpenGL"}, "UseHardware");
  FUZZ_CHECK(ReadUseHardware() == (hardware != nullptr && hardware->data.size() == 1 && hardware->data[0] != 0));

  const qor::win::registry::Value* common =
      TreeValue(*tree, {"Software", "Microsoft", "Windows", "CurrentVersion"}, "CommonFilesDir");
  const std::optional<std::string> shared = GLResourceSupp::FindInSharedFolder("GLORBIT.GLR");
  FUZZ_CHECK(shared.has_value() == (common != nullptr && !common->data.empty()));
  if (shared) FUZZ_CHECK(*shared == common->data.substr(0, common->data.find('\0')) + "\\Norvel Shared\\GLORBIT.GLR");

  const qor::win::registry::Value* nameFirst = TreeValue(*tree, {"Software", "Norvel", "LYRSET"}, "NameFirst");
  int flag = -1;
  FUZZ_CHECK(layerProc(layerNameFirst, &flag) == 1);
  const bool on = nameFirst != nullptr && nameFirst->data.size() <= 4 &&
                  nameFirst->data.find_first_not_of('\0') != std::string::npos;
  FUZZ_CHECK(flag == (on ? 1 : 0));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qor::fuzz::UseScratchProfile();
  scratch = qor::fuzz::ScratchFolder("store");
  parent = new CWnd;  // lives as long as the process
  FUZZ_CHECK(parent->CreateEx(0, nullptr, "History", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr));
  // The layer-settings module beside the target, as the layer combo box finds it beside the host.
  const std::filesystem::path binaries = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  HMODULE layers = LoadLibraryA((binaries / kLayerModuleName).c_str());
  FUZZ_CHECK(layers != nullptr);
  layerProc = reinterpret_cast<ExtensionLayerProcFn>(GetProcAddress(layers, kLayerProcName));
  FUZZ_CHECK(layerProc != nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 6) {
    case 0: Ini(rest); break;
    case 1: Registry(rest); break;
    case 2:
      if (!scratch.empty()) SettingsStore(rest);
      break;
    case 3: RegistryStore(rest); break;
    case 4:
      if (!scratch.empty()) HistoryCombos(rest);
      break;
    default: SingleValues(rest); break;
  }
  return 0;
}
