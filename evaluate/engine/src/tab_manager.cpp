// The manager's list of evaluations, the loading of "itab" files into it, and its list of files in the registry.
#include "evaluate/tab_manager.h"

#include <algorithm>
#include <climits>

#include "evaluate/items_evaluate.h"
#include "evaluation_file.h"
#include "host_api/numbered_names.h"
#include "mfc/file_dialog.h"
#include "resource_text.h"
#include "settings/reg_key_helper.h"
#include "warning_box.h"
#include "win/file.h"
#include "win/handle.h"

namespace {

// Under this key stand the count and one numbered value for each file: with two files a count of
// 2, "itemsEvaluate_0" and "itemsEvaluate_1".
constexpr const char* kListKey = "loadItemsEvaluateArray";
constexpr const char* kCountValue = "itemsEvaluateCount";
constexpr const char* kFileValuePrefix = "itemsEvaluate_";
constexpr DWORD kFileValueSize = 260;

std::string FileValueName(long long i) { return kFileValuePrefix + std::to_string(i); }

// The creation time of a file; zero when it cannot be found.
FILETIME CreationTime(const char* path) {
  FILETIME time{0, 0};
  // Sharing for reading and writing lets the file be opened even while another program has it open
  // for writing.
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return time;
  if (!GetFileTime(file, &time, nullptr, nullptr)) time = FILETIME{0, 0};
  CloseHandle(file);
  return time;
}

// The value names of an open key.
std::vector<std::string> ValueNames(HKEY key) {
  std::vector<std::string> names;
  for (DWORD index = 0;; ++index) {
    char name[16384];
    // Set anew for each name, because the call replaces the buffer size with the length of the
    // name it found.
    DWORD size = sizeof name;
    if (RegEnumValueA(key, index, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(name, size);
  }
  return names;
}

}  // namespace

// Only the mode and the name are copied. The evaluations are owned by their manager alone and the
// owner belongs to each manager itself, so neither is taken over; assignment likewise leaves the
// target's list and owner as they are.
CQvDatTabManager::CQvDatTabManager(const CQvDatTabManager& other) : m_mode(other.m_mode), m_name(other.m_name) {}

CQvDatTabManager& CQvDatTabManager::operator=(const CQvDatTabManager& other) {
  m_mode = other.m_mode;
  m_name = other.m_name;
  return *this;
}

CQvDatTabManager::~CQvDatTabManager() = default;

// The list keeps ownership: the pointer is good until that evaluation is removed. Null for an
// index out of range.
CQvDatItemsEvaluate* CQvDatTabManager::GetItemsEvaluate(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_itemsEvaluates.size()) return nullptr;
  return m_itemsEvaluates[static_cast<size_t>(index)].get();
}

void CQvDatTabManager::SwitchItemsEvaluate(int a, int b) {
  const int count = GetItemsEvaluateCount();
  if (a < 0 || b < 0 || a >= count || b >= count) return;
  // Swaps the owning pointers, not the evaluations, so pointers held elsewhere stay good.
  std::swap(m_itemsEvaluates[static_cast<size_t>(a)], m_itemsEvaluates[static_cast<size_t>(b)]);
}

void CQvDatTabManager::AddItemsEvaluate(std::unique_ptr<CQvDatItemsEvaluate> evaluate) {
  if (evaluate != nullptr && evaluate.get() != m_owner) m_itemsEvaluates.push_back(std::move(evaluate));
}

// The index must name an entry that exists; one equal to the count is refused, and appending is
// left to AddItemsEvaluate. As the argument is a reference, a refused evaluation stays with the
// caller.
bool CQvDatTabManager::InsertAtItemsEvaluate(int index, std::unique_ptr<CQvDatItemsEvaluate>&& evaluate) {
  if (evaluate == nullptr || evaluate.get() == m_owner || index < 0 ||
      static_cast<size_t>(index) >= m_itemsEvaluates.size()) {
    return false;
  }
  m_itemsEvaluates.insert(m_itemsEvaluates.begin() + index, std::move(evaluate));
  return true;
}

void CQvDatTabManager::RemoveAllItemsEvaluate() { m_itemsEvaluates.clear(); }

void CQvDatTabManager::RemoveAtItemsEvaluate(int index) {
  if (index < 0 || static_cast<size_t>(index) >= m_itemsEvaluates.size()) return;
  m_itemsEvaluates.erase(m_itemsEvaluates.begin() + index);
}

// Found by address, not by content, and destroyed with the removal: the pointer passed in must not
// be used afterwards.
void CQvDatTabManager::RemoveItemsEvaluate(const CQvDatItemsEvaluate* evaluate) {
  if (evaluate == nullptr || evaluate == m_owner) return;
  const auto found = std::find_if(m_itemsEvaluates.begin(), m_itemsEvaluates.end(),
                                  [evaluate](const auto& own) { return own.get() == evaluate; });
  if (found != m_itemsEvaluates.end()) m_itemsEvaluates.erase(found);
}

// A null on either side compares as not less. Sorting needs a list without nulls, since a null
// would count as equal to everything and break the order; saveItemsEvaluateArray takes them out
// first.
bool CQvDatTabManager::indexSequenceTabCompare(const CQvDatItemsEvaluate* a, const CQvDatItemsEvaluate* b) {
  return a != nullptr && b != nullptr && a->m_indexSequenceTab < b->m_indexSequenceTab;
}

bool CQvDatTabManager::AddColumnsToActualIE(const CQvDatItemsEvaluate* evaluate) {
  if (m_owner == nullptr || evaluate == nullptr) return false;
  return m_owner->AddColumnsFrom(evaluate);
}

// Gives a loaded evaluation that is not yet in the list, or null after a warning has been shown; a
// missing path or owner gives null without one. The callers add it to the list and then its
// columns to the owner.
std::unique_ptr<CQvDatItemsEvaluate> CQvDatTabManager::LoadItemsEvaluate(HWND parent, const char* path) {
  if (path == nullptr || path[0] == '\0' || m_owner == nullptr) return nullptr;
  const CQvDatItemsEvaluate& owner = *m_owner;
  // Starts with the owner's type, code and paths; reading the file can then change the type and
  // the code, which is why both are compared with the owner's afterwards.
  auto loaded = std::make_unique<CQvDatItemsEvaluate>(
      owner.m_type, owner.m_professionCode.c_str(), owner.m_registryPath.c_str(), owner.m_listRegistryPath.c_str(),
      owner.m_filePath.c_str(), owner.m_settingsPath.c_str(), owner.m_filterPath.c_str());
  const qor::evaluate::EvaluationFileFault fault = qor::evaluate::ReadEvaluationFile(path, *loaded);
  if (fault != qor::evaluate::EvaluationFileFault::kNone) {
    qor::evaluate::ShowUnreadableEvaluationFile(parent, path, fault, owner.m_messageTitle.c_str());
    return nullptr;
  }
  if (loaded->m_type != owner.m_type || loaded->m_professionCode != owner.m_professionCode) {
    const CString text = qor::evaluate::ResourceText(qor::evaluate::kStringOtherEvaluation);
    qor::evaluate::ShowWarningBox(parent, text, owner.m_messageTitle.c_str());
    return nullptr;
  }
  // Included from the start, so that CountingSources takes it into the next merge.
  loaded->m_included = true;
  loaded->m_fileName = path;
  loaded->m_fileTime = CreationTime(path);
  return loaded;
}

// The pointers put into `loaded` belong to the manager's list, not to the caller. A cancelled
// dialog leaves `loaded` empty and columnsAdded false; without an owner both stay untouched.
void CQvDatTabManager::LoadItemsEvaluate(HWND parent, std::vector<CQvDatItemsEvaluate*>& loaded, bool& columnsAdded) {
  if (m_owner == nullptr) return;
  loaded.clear();
  columnsAdded = false;
  const char* extension = CQvDatItemsEvaluate::m_suffixFileSaveInside;
  const std::string pattern = std::string("*.") + extension;
  // Label and pattern are the same text, and a double bar closes the filter as MFC wants it: a
  // suffix "abc" gives "*.abc|*.abc||".
  const std::string filter = pattern + "|" + pattern + "||";
  CFileDialog dialog(TRUE, extension, pattern.c_str(), OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY,
                     filter.c_str(), parent != nullptr ? CWnd::FromHandle(parent) : nullptr);
  if (dialog.DoModal() != IDOK) return;
  std::vector<std::string> paths;
  for (POSITION pos = dialog.GetStartPosition(); pos != nullptr;) paths.emplace_back(dialog.GetNextPathName(pos));
  // Handled from the last name chosen to the first.
  for (auto path = paths.rbegin(); path != paths.rend(); ++path) {
    std::unique_ptr<CQvDatItemsEvaluate> evaluate = LoadItemsEvaluate(parent, path->c_str());
    if (evaluate == nullptr) continue;
    // Taken before the move, which leaves `evaluate` null; the object itself stays where it is.
    CQvDatItemsEvaluate* added = evaluate.get();
    AddItemsEvaluate(std::move(evaluate));
    if (AddColumnsToActualIE(added)) columnsAdded = true;
    loaded.push_back(added);
  }
}

// Writes the file names in the order of the tab sequence. Only names are kept, so
// loadItemsEvaluateArray reads the evaluations again from their files.
void CQvDatTabManager::saveItemsEvaluateArray(HWND parent) const {
  if (m_owner == nullptr || m_itemsEvaluates.empty()) return;
  std::vector<const CQvDatItemsEvaluate*> sorted;
  for (const auto& evaluate : m_itemsEvaluates) {
    if (evaluate != nullptr) sorted.push_back(evaluate.get());
  }
  // Stable, so evaluations with the same index keep their order in the list.
  std::stable_sort(sorted.begin(), sorted.end(), indexSequenceTabCompare);
  // The key name is joined on directly, so the list path has to end with its separator.
  const std::string path = m_owner->m_listRegistryPath + kListKey;
  // Removes the earlier list first; otherwise, after five files and now two, the values numbered 2
  // to 4 would stay behind.
  DeleteRegistryTree(HKEY_CURRENT_USER, path.c_str());
  RegKeyHelper key(m_owner->m_listRegistryPath.c_str(), HKEY_CURRENT_USER, RegKeyHelper::kAsGiven);
  bool written = key.Open(kListKey) && key.WriteDword(kCountValue, static_cast<DWORD>(sorted.size()));
  long long i = 0;
  for (const CQvDatItemsEvaluate* evaluate : sorted) {
    // After the first failure nothing more is written, and one warning follows at the end. The
    // count may then be higher than the number of values present, which the loading allows for.
    written = written && key.WriteString(FileValueName(i++).c_str(), evaluate->m_fileName.c_str());
  }
  key.Close();
  if (!written) {
    qor::evaluate::ShowWarningBox(parent, "The list of evaluations could not be kept in the registry.",
                                  m_owner->m_messageTitle.c_str());
  }
}

void CQvDatTabManager::loadItemsEvaluateArray(HWND parent) {
  if (m_owner == nullptr) return;
  RegKeyHelper key(m_owner->m_listRegistryPath.c_str(), HKEY_CURRENT_USER, RegKeyHelper::kAsGiven);
  if (!key.Open(kListKey)) return;
  DWORD count = 0;
  // The count is widened before 1 is taken off: a count of 0 gives the upper limit -1, an empty
  // range, where DWORD arithmetic would give 4294967295.
  key.ReadDword(kCountValue, &count);
  // Only the numbered values that are there are read, whatever the count claims.
  const std::vector<long long> present = NumberedNames(
      ValueNames(key.Key()), kFileValuePrefix, 0, static_cast<long long>(count) - 1);
  std::vector<std::string> paths;
  for (long long i : present) {
    std::string path;
    if (key.ReadString(FileValueName(i).c_str(), path, kFileValueSize) && !path.empty()) paths.push_back(path);
  }
  // All names are collected and the key is closed before the first file is loaded, as loading can
  // stop at a warning box.
  key.Close();
  for (const std::string& path : paths) {
    std::unique_ptr<CQvDatItemsEvaluate> loaded = LoadItemsEvaluate(parent, path.c_str());
    // A file that cannot be loaded is passed over, and the others still come in.
    if (loaded == nullptr) continue;
    const CQvDatItemsEvaluate* added = loaded.get();
    AddItemsEvaluate(std::move(loaded));
    AddColumnsToActualIE(added);
  }
}
