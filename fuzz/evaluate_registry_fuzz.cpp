// The evaluation's readers of the registry. The first byte picks the reader, the rest is the registry file it reads
// (the current user's, or for reader 4 the local machine's), as the registry stand-in keeps it:
// - 0: the table fonts' last settings: read, written under another key and read into fresh settings, the same;
// - 1: the project data rows' last settings, the same way;
// - 2: the list of the evaluations combined with the running one: every file it names is read (only lists of plain
//   file names are taken, so that nothing outside the target's folder is read) and the list holds no more
//   evaluations than the key has file values;
// - 3: deleting a key with everything below it: the key is gone, and every key of the file outside it is there; a
//   key with a sub-key whose name no path can give (a zero byte or a backslash in it) is refused, not made again
//   and again;
// - 4: the OpenOffice.org runtime's folder put first in the process's PATH: what PATH held before stays at its end;
// - 5: the colour dialog's history and last colour: the history box lists no more entries than the history's count,
//   each shorter than an entry's buffer, and shows the last colour as it was stored;
// - 6: the project data dialog's histories: the boxes list no more entries together than the dialog's key has
//   values, each shorter than an entry's buffer, and each box shows the evaluation's row text.
// reads: evaluate/engine/src/options.cpp
// reads: evaluate/engine/src/tab_manager.cpp
// reads: evaluate/engine/src/registry_tree.cpp
// reads: evaluate/engine/src/ure_path.cpp
// reads: evaluate/ui/src/small_dialogs.cpp
// reads: evaluate/ui/src/project_data_dlg.cpp
// reader functions: LoadLastFromReg|loadItemsEvaluateArray|ValueNames|DeleteRegistryTree|DeleteTree|PrependUreBinToPath|MachineText|OnInitDialog
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "evaluate/items_evaluate.h"
#include "evaluate/library_functions.h"
#include "evaluate/options.h"
#include "evaluate/tab_manager.h"
#include "evaluate/table.h"
#include "evaluate/ui/project_data_dlg.h"
#include "evaluate/ui/small_dialogs.h"
#include "fuzz_combo.h"
#include "mfc/app.h"
#include "mfc/module_state.h"
#include "mfc/wnd.h"
#include "win/module.h"
#include "fuzz_check.h"
#include "fuzz_profile.h"
#include "registry_tree.h"
#include "settings/reg_key_helper.h"
#include "win/codepage.h"
#include "win/path.h"
#include "win/profile_folder.h"
#include "win/registry.h"
#include "win/settings_batch.h"

namespace {

using T = QvDatTableType;

constexpr const char* kRegistryPath = "Software\\Qor\\Tabs\\";
constexpr const char* kListRegistryPath = "Software\\Qor\\List\\";
constexpr const char* kCopyPath = "Software\\Qor\\Copy\\";

bool IsFileValue(std::string_view name) {
  constexpr std::string_view kPrefix = "itemsEvaluate_";
  return name.size() >= kPrefix.size() && qor::win::EqualNoCase(name.substr(0, kPrefix.size()), kPrefix);
}

bool Same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

void Fonts() {
  constexpr CQvDatFont CQvDatOptionFont::*kFonts[] = {
      &CQvDatOptionFont::PageHeader, &CQvDatOptionFont::PageFooter, &CQvDatOptionFont::ProjectData,
      &CQvDatOptionFont::Title,      &CQvDatOptionFont::ColumnName, &CQvDatOptionFont::Content,
      &CQvDatOptionFont::Total};
  CQvDatOptionFont read;
  read.LoadLastFromReg(kRegistryPath);
  // What was not written shows in the copy read back below.
  static_cast<void>(read.SaveLastToReg(kCopyPath));
  CQvDatOptionFont again;
  again.LoadLastFromReg(kCopyPath);
  for (CQvDatFont CQvDatOptionFont::*font : kFonts) {
    FUZZ_CHECK(Same((read.*font).m_size, (again.*font).m_size));
    FUZZ_CHECK((read.*font).m_bold == (again.*font).m_bold && (read.*font).m_italic == (again.*font).m_italic);
  }
}

void ProjectDataRows() {
  for (int row = 0; row < CQvDatItemsEvaluate::kProjectRows; ++row) {
    CQvDatProjectDataRow read("name", "value");
    read.LoadLastFromReg(kRegistryPath, row);
    // What was not written shows in the copy read back below.
    static_cast<void>(read.SaveLastToReg(kCopyPath, row));
    CQvDatProjectDataRow again("name", "value");  // as the first, should the file be one the registry refuses
    again.LoadLastFromReg(kCopyPath, row);
    FUZZ_CHECK(again.m_name == read.m_name && again.m_value == read.m_value);
  }
}

// The file values of the list's key (any value whose name begins with the prefix); null when one of them is no
// plain file name of the current folder.
std::optional<int> PlainFileValues() {
  RegKeyHelper key(kListRegistryPath, HKEY_CURRENT_USER, RegKeyHelper::kAsGiven);
  if (!key.Open("loadItemsEvaluateArray")) return 0;
  int count = 0;
  bool plain = true;
  for (DWORD index = 0; plain; ++index) {
    char name[16384];
    DWORD nameSize = sizeof name;
    BYTE data[1024];
    DWORD dataSize = sizeof data;
    const LSTATUS status = RegEnumValueA(key.Key(), index, name, &nameSize, nullptr, nullptr, data, &dataSize);
    if (status == ERROR_NO_MORE_ITEMS) break;
    if (status != ERROR_SUCCESS) {
      plain = status == ERROR_MORE_DATA && !IsFileValue(std::string_view(name, nameSize));
      continue;
    }
    if (!IsFileValue(std::string_view(name, nameSize))) continue;
    ++count;
    const std::string_view text(reinterpret_cast<const char*>(data), dataSize);
    plain = !text.empty() && text.front() != '.' && text.find_first_of("/\\:") == std::string_view::npos;
  }
  key.Close();
  return plain ? std::optional<int>(count) : std::nullopt;
}

void EvaluationList() {
  const std::optional<int> files = PlainFileValues();
  if (!files) return;
  CQvDatItemsEvaluate owner(T::evalBuildingServices, "V", kRegistryPath, kListRegistryPath, "", "", "");
  owner.m_tabManager.loadItemsEvaluateArray(nullptr);
  FUZZ_CHECK(owner.m_tabManager.GetItemsEvaluateCount() <= *files);
}

// The paths of the tree's keys (at most a few dozen), and those of the keys with a sub-key that no path can name
// (a zero byte or a backslash in its name), which is not followed.
void KeyPaths(const qor::win::registry::Key& key, const std::string& path, std::vector<std::string>& paths,
              std::vector<std::string>& unnameable) {
  if (paths.size() == 32) return;
  if (!path.empty()) paths.push_back(path);
  for (const auto& [name, subkey] : key.subkeys) {
    if (name.find_first_of(std::string_view("\0\\", 2)) != std::string::npos) {
      unnameable.push_back(path);
      continue;
    }
    KeyPaths(*subkey, path.empty() ? name : path + "\\" + name, paths, unnameable);
  }
}

bool Opens(const std::string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

bool Below(const std::string& path, const std::string& root) {
  const std::string upper = qor::win::ToUpper(path), top = qor::win::ToUpper(root);
  return upper == top || (upper.size() > top.size() && upper.compare(0, top.size(), top) == 0 && upper[top.size()] == '\\');
}

void DeleteTrees(std::string_view text) {
  const std::optional<qor::win::registry::Key> tree = qor::win::registry::Parse(text);
  if (!tree) return;
  std::vector<std::string> paths, unnameable;
  KeyPaths(*tree, "", paths, unnameable);
  // A key in the middle of the tree, so that keys above it, beside it and below it are there. The deletion takes
  // "/" in its path for a backslash: a key with "/" in its name or above it is not one it can name.
  if (paths.empty()) return;
  const std::string doomed = paths[paths.size() / 2];
  if (doomed.find('/') != std::string::npos) return;
  if (!Opens(doomed)) return;  // a name the registry refuses (too long) is not one of its keys
  if (DeleteRegistryTree(HKEY_CURRENT_USER, doomed.c_str())) {
    for (const std::string& path : paths) FUZZ_CHECK(Opens(path) == !Below(path, doomed));
  } else {
    // Refused only for a sub-key that cannot be named, and nothing outside the key is touched.
    bool below = false;
    for (const std::string& path : unnameable) below = below || Below(path, doomed);
    FUZZ_CHECK(below);
    for (const std::string& path : paths) FUZZ_CHECK(Below(path, doomed) || Opens(path));
  }
}

void UreFolder() {
  const char* before = std::getenv("PATH");
  const std::string path = before != nullptr ? before : "";
  if (PrependUreBinToPath()) {
    const std::string now = std::getenv("PATH");
    FUZZ_CHECK(now.size() >= path.size() && now.compare(now.size() - path.size(), path.size(), path) == 0);
  } else {
    FUZZ_CHECK(std::getenv("PATH") == path);
  }
  setenv("PATH", path.c_str(), 1);
}

CWnd* parent = nullptr;  // the dialogs' parent, made once

// The DWORD value of the key below the evaluation's registry path; `otherwise` when missing.
DWORD StoredCount(const char* section, const std::string& name, DWORD otherwise) {
  RegKeyHelper keys(kRegistryPath, HKEY_CURRENT_USER, RegKeyHelper::kAsGiven);
  DWORD value = otherwise;
  if (keys.Open(section)) keys.ReadDword(name.c_str(), &value);
  keys.Close();
  return value;
}

void CheckHistory(const CComboBox& box, DWORD count) {
  const std::vector<std::string> entries = ComboEntries(box);
  FUZZ_CHECK(entries.size() <= count);
  for (const std::string& entry : entries) FUZZ_CHECK(entry.size() < RegHistoryCombo::kEntrySize);
}

std::string WindowText(const CWnd& window) {
  CString text;
  window.GetWindowText(text);
  return text.GetString();
}

void ColourDialog() {
  CQvDatItemsEvaluate evaluation(T::evalBuildingServices, "V", kRegistryPath, kListRegistryPath, "", "", "");
  COtherColorDlg dialog(&evaluation, parent);
  dialog.m_colour = "none";
  FUZZ_CHECK(dialog.Create(COtherColorDlg::IDD, parent));
  const auto* box = static_cast<const CComboBox*>(dialog.GetDlgItem(2004));
  FUZZ_CHECK(box != nullptr);
  CheckHistory(*box, StoredCount("COtherColorDlg", "ComboIndexCount", 0));
  std::string last = "none";
  RegKeyHelper keys(kRegistryPath, HKEY_CURRENT_USER, RegKeyHelper::kAsGiven);
  if (keys.Open("COtherColorDlg")) keys.ReadString("ComboIndex_LastVal", last, 200);
  keys.Close();
  FUZZ_CHECK(dialog.m_colour.GetString() == last);
  FUZZ_CHECK(WindowText(*box) == last);
  dialog.DestroyWindow();
}

void ProjectDataDialog() {
  CQvDatItemsEvaluate evaluation(T::evalBuildingServices, "V", kRegistryPath, kListRegistryPath, "", "", "");
  evaluation.m_projectDataLeft[0].m_name = "Investor";
  evaluation.m_projectDataRight[1].m_value = "2026";
  qor::evaluate::ui::CCprojectDataDlg dialog(parent);
  dialog.m_evaluate = &evaluation;
  FUZZ_CHECK(dialog.Create(qor::evaluate::ui::CCprojectDataDlg::IDD, parent));
  // Every entry listed is a value of the dialog's key.
  DWORD values = 0;
  RegKeyHelper keys(kRegistryPath, HKEY_CURRENT_USER, RegKeyHelper::kAsGiven);
  if (keys.Open("CCprojectDataDlg")) {
    RegQueryInfoKeyA(keys.Key(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                     nullptr, nullptr);
  }
  keys.Close();
  std::size_t listed = 0;
  for (int box = 0; box < qor::evaluate::ui::CCprojectDataDlg::kBoxes; ++box) {
    const CComboBox& history = *dialog.m_boxes[static_cast<std::size_t>(box)];
    CheckHistory(history, values);
    listed += static_cast<std::size_t>(history.GetCount());
    CQvDatProjectDataRow* rows = box % 4 < 2 ? evaluation.m_projectDataLeft : evaluation.m_projectDataRight;
    const CQvDatProjectDataRow& row = rows[box / 4];
    FUZZ_CHECK(WindowText(*dialog.m_boxes[static_cast<std::size_t>(box)]) == (box % 2 == 0 ? row.m_name : row.m_value));
  }
  FUZZ_CHECK(listed <= values);
  dialog.DestroyWindow();
}

std::string scratch;  // a folder of this run's own, with a closing "/"

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qor::fuzz::UseScratchProfile();
  scratch = qor::fuzz::ScratchFolder("registry");
  // The list names files of the current folder: this run's own, with an evaluation the list may name.
  if (scratch.empty() || chdir(scratch.c_str()) != 0) {
    scratch.clear();
    return 0;
  }
  CQvDatItemsEvaluate evaluation(T::evalBuildingServices, "V", kRegistryPath, kListRegistryPath, "", "", "");
  evaluation.AddTable(std::make_unique<CQvDatTable>("Ducts"));
  FUZZ_CHECK(evaluation.SaveObj((scratch + "first.itab").c_str()));
  // The dialogs: an application, the evaluation library's resources and a parent window.
  new CWinApp("Velmor");  // lives as long as the process
  const std::filesystem::path binaries = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  if (HINSTANCE resources = LoadLibraryA((binaries / "QvItemsEvaluate.vmr").c_str())) AfxSetResourceHandle(resources);
  parent = new CWnd;
  FUZZ_CHECK(parent->CreateEx(0, nullptr, "Evaluation", WS_POPUP | WS_VISIBLE, 0, 0, 500, 300, nullptr, nullptr));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || scratch.empty()) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string folder = qor::win::ProfileFolder();
  const int reader = data[0] % 7;
  qor::fuzz::PutFile(folder + (reader == 4 ? "/HKLM.reg" : "/HKCU.reg"), text);
  // The writes of a reader are gathered into one replacement of the file, as the dialogs gather theirs.
  qor::win::SettingsWriteBatch batch;
  switch (reader) {
    case 0: Fonts(); break;
    case 1: ProjectDataRows(); break;
    case 2: EvaluationList(); break;
    case 3: DeleteTrees(text); break;
    case 4: UreFolder(); break;
    case 5: ColourDialog(); break;
    default: ProjectDataDialog(); break;
  }
  AfxDeleteTempMaps();  // the windows' temporary objects, as the message loop frees them when it is idle
  return 0;
}
