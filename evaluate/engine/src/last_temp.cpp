/*
 * Keeps a list of paths and one selected path, and stores them in ini files as a count with
 * numbered entries. Saving masks each path against the folder it is given, and loading makes it
 * whole against the folder again, so both must be called with the same one. The template list and
 * the last-settings list live in different files but share m_paths in memory, so loading one
 * replaces the other.
 */
#include "evaluate/last_temp.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>

#include "evaluate/library_functions.h"
#include "evaluate/table.h"
#include "host_api/numbered_names.h"
#include "ini_key_names.h"
#include "stored_path.h"
#include "win/profile.h"

// Folder and file names are joined by plain concatenation, so this one carries its own backslash
// and the caller's folder must end in one too: "C:\Data\" leads to
// "C:\Data\Template\templateInital.ini". The names and keys below are what existing files contain;
// changing their spelling makes stored lists unreachable.
const char* const CQvDatLastTemp::m_dir_TemplateInital = "Template\\";
const char* const CQvDatLastTemp::m_file_TemplateInital = "templateInital.ini";
const char* const CQvDatLastTemp::m_file_LastSetingIni = "lastSeting.ini";
const char* const CQvDatLastTemp::m_key_CommonLastSeting = "CommonLastSeting";
const char* const CQvDatLastTemp::m_key_LastSetingAc = "lastSeting";
const char* const CQvDatLastTemp::m_key_LastSeting_Count = "lastSeting_Count";
const char* const CQvDatLastTemp::m_key_LastSetingN = "lastSeting_%d";
const char* const CQvDatLastTemp::m_key_TemplateLast_Count = "templateLast_Count";
const char* const CQvDatLastTemp::m_key_TemplateLastN = "templateLast_%d";

namespace {

// The name of entry i: the key pattern's text before "%d", then the number.
std::string EntryKey(const char* pattern, long long i) {
  std::string key(pattern);
  // Cuts the pattern at "%d", so "lastSeting_%d" with 3 gives "lastSeting_3". Text after the
  // placeholder would be lost, and a pattern without one makes erase throw.
  key.erase(key.find("%d"));
  return key + std::to_string(i);
}

std::string KeyPrefix(const char* pattern) {
  std::string key(pattern);
  return key.erase(key.find("%d"));
}

// Writes the count and the entries 1 .. N, masked against `folder`; false when a value was not written (the
// others are).
bool SaveList(const std::vector<std::string>& paths, const std::string& ini, const char* section,
              const char* countKey, const char* entryPattern, const std::string& folder) {
  // Entries left from a longer list are not deleted; the count hides them. After saving 5 paths
  // and then 3, entries 4 and 5 are still in the file, but LoadList stops at 3.
  bool written = WritePrivateProfileStringA(section, countKey, std::to_string(paths.size()).c_str(), ini.c_str());
  long long i = 0;
  for (const std::string& path : paths) {
    const std::string masked = CQvDatTable::convertPathFullToMask(path.c_str(), folder.c_str());
    // The write stands before `&& written` so that it runs even after an earlier one has failed.
    // The increment comes first, which makes the numbering start at 1.
    written = WritePrivateProfileStringA(section, EntryKey(entryPattern, ++i).c_str(), masked.c_str(), ini.c_str()) &&
              written;
  }
  return written;
}

// Reads the entries 1 .. count that are there, not empty and inside `folder` when not absolute, made whole
// against `folder`. Every value is read whole: a path cut to a buffer would name another file.
std::vector<std::string> LoadList(const std::string& ini, const char* section, const char* countKey,
                                  const char* entryPattern, const std::string& folder) {
  std::vector<std::string> paths;
  qor::win::ProfileFileReader file(ini);
  const std::optional<std::string> count = file.Value(section, countKey);
  // A missing count, or one that does not start with a number, becomes 0 and gives an empty list.
  const long long entries = count ? std::atoll(count->c_str()) : 0;
  if (entries < 1) return paths;
  // Goes by the entries found in the section, not by trying each number up to the count, so an
  // overlarge count does not cause a long run of useless reads.
  const std::vector<long long> present =
      NumberedNames(qor::evaluate::IniKeyNames(ini.c_str(), section), KeyPrefix(entryPattern), 1,
                                   std::min<long long>(entries, INT_MAX));
  for (long long i : present) {
    const std::optional<std::string> value = file.Value(section, EntryKey(entryPattern, i).c_str());
    // Skipped entries leave no gap in the result: when entry 2 is empty, entry 3 lands at index 1.
    if (!value || value->empty()) continue;
    if (std::optional<std::string> path = qor::evaluate::StoredPathToFull(*value, folder)) paths.push_back(*path);
  }
  return paths;
}

}  // namespace

CQvDatLastTemp::~CQvDatLastTemp() = default;

// Gives null for an index outside the list. The pointer belongs to the stored string and must not
// be kept once the list is changed or loaded again.
const char* CQvDatLastTemp::GetPath(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_paths.size()) return nullptr;
  return m_paths[static_cast<size_t>(index)].c_str();
}

// A null path is stored as an empty one, and duplicates are kept.
void CQvDatLastTemp::AddPath(const char* path) { m_paths.emplace_back(path != nullptr ? path : ""); }

// The paths behind the removed one move down by one, so remove several from the highest index to
// the lowest.
void CQvDatLastTemp::RemovePathAt(int index) {
  if (index < 0 || static_cast<size_t>(index) >= m_paths.size()) return;
  m_paths.erase(m_paths.begin() + index);
}

bool CQvDatLastTemp::savePathArray(const char* dir, const char* section) const {
  if (dir == nullptr || section == nullptr) return false;
  const std::string folder = std::string(dir) + m_dir_TemplateInital;
  // Writing a profile value creates a missing file but not a missing folder, so the folder has to
  // exist first.
  CreateDirectoryPath(folder.c_str());
  return SaveList(m_paths, folder + m_file_TemplateInital, section, m_key_TemplateLast_Count, m_key_TemplateLastN,
                  folder);
}

void CQvDatLastTemp::loadPathArray(const char* dir, const char* section) {
  // Cleared before the arguments are checked, so a call with null leaves an empty list and not the
  // previous one.
  m_paths.clear();
  if (dir == nullptr || section == nullptr) return;
  const std::string folder = std::string(dir) + m_dir_TemplateInital;
  CreateDirectoryPath(folder.c_str());
  m_paths = LoadList(folder + m_file_TemplateInital, section, m_key_TemplateLast_Count, m_key_TemplateLastN, folder);
}

bool CQvDatLastTemp::savePathLastArray(const char* folder) const {
  if (folder == nullptr) return false;
  return SaveList(m_paths, std::string(folder) + m_file_LastSetingIni, m_key_CommonLastSeting,
                  m_key_LastSeting_Count, m_key_LastSetingN, folder);
}

void CQvDatLastTemp::loadPathLastArray(const char* folder) {
  m_paths.clear();
  if (folder == nullptr) return;
  CreateDirectoryPath(folder);
  m_paths = LoadList(std::string(folder) + m_file_LastSetingIni, m_key_CommonLastSeting, m_key_LastSeting_Count,
                     m_key_LastSetingN, folder);
}

bool CQvDatLastTemp::saveLastFilesName(const char* folder) const {
  if (folder == nullptr) return false;
  const std::string masked = CQvDatTable::convertPathFullToMask(m_selectedPath.c_str(), folder);
  if (!m_selectedPath.empty()) CreateDirectoryPath(m_selectedPath.c_str());
  const std::string ini = std::string(folder) + m_file_LastSetingIni;
  const bool chosenWritten =
      WritePrivateProfileStringA(m_key_CommonLastSeting, m_key_LastSetingAc, masked.c_str(), ini.c_str());
  // The list is saved first in this expression, so a failed write of the selected path does not
  // keep it from being written. True means that both were stored.
  return savePathLastArray(folder) && chosenWritten;
}

// True says only that a folder was given, not that anything was found in it. The selected path may
// stay as it was, while the list is replaced in any case.
bool CQvDatLastTemp::loadLastFilesName(const char* folder) {
  if (folder == nullptr) return false;
  CreateDirectoryPath(folder);
  const std::string ini = std::string(folder) + m_file_LastSetingIni;
  // Read whole: a path cut to a buffer would name another file. A value that names nothing leaves the selection as
  // it is, as an empty one does; the next save replaces it.
  const std::optional<std::string> value = qor::win::ProfileFileReader(ini).Value(m_key_CommonLastSeting,
                                                                                    m_key_LastSetingAc);
  if (value && !value->empty()) {
    if (std::optional<std::string> path = qor::evaluate::StoredPathToFull(*value, folder)) m_selectedPath = *path;
  }
  loadPathLastArray(folder);
  return true;
}
