// The sewer cut window's reading of the picked items' data and of its pages' histories, without the window (whose
// pages take a window system's worth of work to make). The first byte picks the input, the rest is it:
// - 0: definition bytes whose records (each with the VERTEX and SEQEND records after it) are the pick, collected and
//   ordered as the cut command does: each item's row texts (its label and size) and the profile's title (the first
//   branch) are what the cut's own reading of the item's data finds, the title cut to its seven characters;
// - 1: the current user's registry file with the registry histories of the cut window (the reference level and the
//   options page's number boxes) and of the settings window (its description and quantity pages' boxes): every box
//   lists entries shorter than an entry's buffer, a window's boxes no more together than its history key has
//   values; saved as the windows save them (four entries at most) and loaded again, the first four again;
// - 2: the info module's "QOR.INI" with the title's history in section CUT: the title box lists at most its four
//   entries, and saved and loaded into a fresh box, the same entries and text.
// reads: info/cut/src/page_item_texts.cpp
// reads: info/cut/src/settings_history.cpp
// reads: controls/src/number_combo.cpp
// reader functions: RowTextsOf|BranchTitle|LoadSettingsHistories|AttachHistory|LoadHistory
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/number_combo.h"
#include "controls/reg_history_combo.h"
#include "cut/cut_item_array.h"
#include "cut/cut_item_data.h"
#include "cut/page_item_texts.h"
#include "cut/settings_history.h"
#include "cut/settings_lists.h"
#include "fuzz_check.h"
#include "fuzz_combo.h"
#include "fuzz_pick.h"
#include "fuzz_profile.h"
#include "info/module_context.h"
#include "itemdb/definition_codec.h"
#include "mfc/module_state.h"
#include "mfc/wnd.h"
#include "settings/reg_key_helper.h"
#include "win/module.h"
#include "win/profile_folder.h"
#include "win/registry.h"

namespace {

using qor::fuzz::PickCursor;

constexpr std::size_t kMostEntities = 24;
constexpr std::size_t kTitleLength = 7;
constexpr int kHistoryEntries = 4;
constexpr const char* kRegistryRoot = "Software\\Norvel\\Velmor lt\\";
// The windows' registry histories, five each: the cut window's (the reference level's on page 1 and the options
// page's number boxes') and the settings window's (its description and quantity pages' boxes).
struct WindowHistories {
  const char* key;
  const char* prefixes[5];
};
constexpr WindowHistories kWindows[] = {
    {kCutHistoryKey, {"ComboRuler", "ComboHeight1", "ComboHeight2", "HloubkaPodsypu", "AbsolutniVyska"}},
    {kSettingsHistoryKey, {"P1ComboDist", "P1ComboLength", "P2Combo1", "P2Combo2", "P2Combo3"}},
};
constexpr std::size_t kBoxCount = 5;

// The boxes, made once under a parent of their own and emptied for each use (making windows costs more than all the
// reading): the window's registry history boxes and its title box.
struct Boxes {
  CWnd parent;
  std::vector<std::unique_ptr<RegHistoryCombo>> histories;
  NumberCombo title;
};
Boxes* boxes = nullptr;

void ItemData() {
  CutItemArray items, rest;
  items.CollectFromSelection(rest);
  items.OrderItems(rest);
  const CString labelKey = ModuleString(7);
  const CString sizeKey = ModuleString(22);
  std::optional<std::string> title;
  for (int i = 0; i < items.Count(); ++i) {
    const CutItem& item = *items.At(i);
    const ItemRowTexts texts = RowTextsOf(item, labelKey, sizeKey);
    const CutItemData data(item.entityData);
    std::string label, size, branch;
    data.Get(labelKey.GetString(), label);
    data.Get(sizeKey.GetString(), size);
    FUZZ_CHECK(texts.label == label && texts.size == size);
    if (!title && data.Get("_BRANCH", branch)) title = branch.substr(0, kTitleLength);
  }
  FUZZ_CHECK(BranchTitle(items, kTitleLength) == title);
}

std::vector<std::vector<std::string>> LoadedHistories(const WindowHistories& window) {
  std::vector<std::unique_ptr<RegHistoryCombo>>& histories = boxes->histories;
  for (auto& box : histories) box->ResetContent();
  LoadSettingsHistories({{histories[0].get(), window.prefixes[0]},
                         {histories[1].get(), window.prefixes[1]},
                         {histories[2].get(), window.prefixes[2]},
                         {histories[3].get(), window.prefixes[3]},
                         {histories[4].get(), window.prefixes[4]}},
                        window.key);
  std::vector<std::vector<std::string>> entries;
  for (auto& box : histories) entries.push_back(ComboEntries(*box));
  return entries;
}

void RegistryHistories(const WindowHistories& window) {
  DWORD values = 0;
  RegKeyHelper keys(kRegistryRoot, HKEY_CURRENT_USER, RegKeyHelper::kAsGiven);
  if (keys.Open(window.key)) {
    RegQueryInfoKeyA(keys.Key(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                     nullptr, nullptr);
  }
  keys.Close();
  const std::vector<std::vector<std::string>> loaded = LoadedHistories(window);
  std::size_t listed = 0;
  for (const std::vector<std::string>& entries : loaded) {
    for (const std::string& entry : entries) FUZZ_CHECK(entry.size() < RegHistoryCombo::kEntrySize);
    listed += entries.size();
  }
  FUZZ_CHECK(listed <= values);

  // Saved as the windows save them, four entries each at most.
  std::vector<std::unique_ptr<RegHistoryCombo>>& histories = boxes->histories;
  SaveSettingsHistories({{histories[0].get(), window.prefixes[0]},
                         {histories[1].get(), window.prefixes[1]},
                         {histories[2].get(), window.prefixes[2]},
                         {histories[3].get(), window.prefixes[3]},
                         {histories[4].get(), window.prefixes[4]}},
                        kHistoryEntries, window.key);
  const std::vector<std::vector<std::string>> again = LoadedHistories(window);
  for (std::size_t i = 0; i < loaded.size(); ++i) {
    const std::size_t kept = std::min<std::size_t>(loaded[i].size(), kHistoryEntries);
    FUZZ_CHECK(again[i] == std::vector<std::string>(loaded[i].begin(), loaded[i].begin() + static_cast<std::ptrdiff_t>(kept)));
  }
}

// The title box emptied, its history attached to "QOR.INI" as the window attaches it.
NumberCombo& TitleBox() {
  NumberCombo& box = boxes->title;
  box.ResetContent();
  box.SetWindowText("");
  box.AttachHistory(theModuleContext.iniPath.c_str(), "CUT", "C4P3H_", kHistoryEntries);
  return box;
}

std::string Text(const CWnd& window) {
  CString text;
  window.GetWindowText(text);
  return text.GetString();
}

void TitleHistory() {
  NumberCombo& box = TitleBox();
  const std::vector<std::string> entries = ComboEntries(box);
  FUZZ_CHECK(entries.size() <= kHistoryEntries);
  const std::string text = Text(box);
  FUZZ_CHECK(box.SaveHistory());
  NumberCombo& again = TitleBox();
  FUZZ_CHECK(ComboEntries(again) == entries);
  FUZZ_CHECK(Text(again) == text);
}

std::string scratch;  // a folder of this run's own, with a closing "/"

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qor::fuzz::UseScratchProfile();
  scratch = qor::fuzz::ScratchFolder("cut");
  if (scratch.empty()) return 0;
  theModuleContext.iniPath = scratch + "QOR.INI";
  theModuleContext.registryRoot = kRegistryRoot;
  theModuleContext.units = 1;
  theModuleContext.alt_entnext = &PickCursor::Next;
  // The module's strings name the rows' item-data keys.
  const std::filesystem::path binaries = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  if (HINSTANCE resources = LoadLibraryA((binaries / "QOR_INFO.vmr").c_str())) AfxSetResourceHandle(resources);
  boxes = new Boxes;  // lives as long as the process
  FUZZ_CHECK(boxes->parent.CreateEx(0, nullptr, "Cut", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr));
  constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | WS_VSCROLL;
  for (std::size_t i = 0; i < kBoxCount; ++i) {
    boxes->histories.push_back(std::make_unique<RegHistoryCombo>(0, RegHistoryCombo::inputSignedDecimal));
    FUZZ_CHECK(boxes->histories.back()->Create(kStyle, CRect(0, 0, 100, 200), &boxes->parent, static_cast<UINT>(1001 + i)));
  }
  boxes->title.saveOnDestroy = false;
  FUZZ_CHECK(boxes->title.Create(kStyle, CRect(0, 0, 100, 200), &boxes->parent, 1010));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || scratch.empty()) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 3) {
    case 0: {
      const std::optional<qor::itemdb::Groups> groups = qor::itemdb::DecodeGroups(data + 1, size - 1);
      if (!groups) return 0;
      PickCursor::Set(qor::fuzz::PickedEntities(*groups, kMostEntities));
      ItemData();
      PickCursor::Set({});
      break;
    }
    case 1:
      qor::fuzz::PutFile(qor::win::ProfileFolder() + "/HKCU.reg", rest);
      for (const WindowHistories& window : kWindows) RegistryHistories(window);
      break;
    default:
      qor::fuzz::PutFile(theModuleContext.iniPath, rest);
      TitleHistory();
      break;
  }
  AfxDeleteTempMaps();
  return 0;
}
