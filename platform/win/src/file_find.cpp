/*
 * Lists the files of a folder that match a wildcard pattern. FindFirstFileA reads the whole folder
 * at once, keeps the matching names in sorted order in a FindObject and returns its first entry.
 * FindNextFileA goes on from the position held in that object, and FindClose gives up the handle.
 * Names are fixed at the start, but attributes, times and sizes are read when an entry is
 * returned.
 */
#include "win/file_find.h"

#include <dirent.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "file_stat.h"
#include "handle_table.h"
#include "win/codepage.h"
#include "win/path.h"

namespace qor::win {

// Compares without regard to case; '?' stands for exactly one character and '*' for any number,
// including none.
bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  // A trailing ".*" also matches a name with no dot at all.
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
      name.find('.') == std::string_view::npos && MatchesWildcard(pattern.substr(0, pattern.size() - 2), name)) {
    // "*.*" thus matches "README": the name has no dot, and the shortened pattern "*" fits it.
    return true;
  }
  // Greedy matching with one backtrack point: the last '*' seen.
  size_t p = 0;
  size_t n = 0;
  size_t star = std::string_view::npos;
  size_t starName = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      // The star first stands for nothing, and the place in the name is kept for a later retry.
      star = p++;
      starName = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || ToUpper(pattern[p]) == ToUpper(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      // On a mismatch the last star takes one more character. For "*ab" and "aab", 'b' fails
      // against the second 'a', so the star takes the first 'a' and "ab" fits the rest. Earlier
      // stars need no retry.
      p = star + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Stars left over match nothing, but any other character still in the pattern means the name was
  // too short.
  return p == pattern.size();
}

}  // namespace qor::win

namespace qor::win::kernel {
namespace {

// One search in progress: the matching names and the position of the next one to return.
class FindObject : public Object {
 public:
  static constexpr ObjectType kType = ObjectType::Find;

  FindObject(std::string folder, std::vector<std::string> names)
      : Object(kType), folder_(std::move(folder)), names_(std::move(names)) {}

  // Fills `data` with the next entry that still exists; false at the end.
  bool Next(WIN32_FIND_DATAA* data) {
    // Two threads using one handle take turns, so an entry is not returned twice.
    std::lock_guard<std::mutex> guard(lock_);
    while (next_ < names_.size()) {
      // The position moves on before the stat, so an entry deleted since the listing is skipped
      // for good.
      const std::string& name = names_[next_++];
      FileStat st;
      if (!StatPath(folder_ + name, &st)) continue;
      *data = WIN32_FIND_DATAA{};
      data->dwFileAttributes = st.attributes;
      data->ftCreationTime = st.creation;
      data->ftLastAccessTime = st.lastAccess;
      data->ftLastWriteTime = st.lastWrite;
      data->nFileSizeHigh = static_cast<DWORD>(st.size >> 32);
      data->nFileSizeLow = static_cast<DWORD>(st.size & 0xFFFFFFFFu);
      // The added 1 copies the terminator. It fits because FindFirstFileA keeps only names shorter
      // than MAX_PATH.
      std::memcpy(data->cFileName, name.c_str(), name.size() + 1);
      return true;
    }
    return false;
  }

 private:
  std::mutex lock_;
  std::string folder_;  // host path with a trailing '/'
  std::vector<std::string> names_;
  size_t next_ = 0;
};

}  // namespace
}  // namespace qor::win::kernel

HANDLE FindFirstFileA(LPCSTR fileName, LPWIN32_FIND_DATAA findData) {
  using namespace qor::win::kernel;
  if (fileName == nullptr || findData == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::string_view given(fileName);
  std::string_view pattern = qor::win::FileNameOf(given);
  std::string folder;
  if (pattern.size() != given.size()) {
    // Only the folder part is turned into a host path; the pattern stays as given. Without a
    // folder part the string remains empty and the names are relative to the current folder.
    folder = qor::win::HostPath(std::string(given.substr(0, given.size() - pattern.size())));
    // Next joins folder and name by plain concatenation, so the slash has to be there.
    if (folder.empty() || folder.back() != '/') folder.push_back('/');
  }
  if (pattern.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }

  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  std::vector<std::string> names;
  while (dirent* entry = ::readdir(dir)) {
    std::string_view name(entry->d_name);
    // The entries "." and ".." are listed too when the pattern matches them.
    if (name.size() < MAX_PATH && qor::win::MatchesWildcard(pattern, name)) names.emplace_back(name);
  }
  ::closedir(dir);
  // readdir promises no order, so the names are sorted without regard to case. Names that differ
  // only in case are ordered by their bytes, which keeps the result the same from run to run.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    int order = qor::win::CompareNoCase(a, b);
    return order != 0 ? order < 0 : a < b;
  });

  auto find = std::make_shared<FindObject>(folder, std::move(names));
  // The first entry is taken before a handle exists, so a search with no result leaves nothing to
  // close.
  if (!find->Next(findData)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  return HandleTable::Instance().Add(std::move(find));
}

BOOL FindNextFileA(HANDLE findFile, LPWIN32_FIND_DATAA findData) {
  using namespace qor::win::kernel;
  std::shared_ptr<FindObject> find = Lookup<FindObject>(findFile);
  if (!find) return FALSE;
  if (findData == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!find->Next(findData)) {
    // Reaching the end does not close the handle; the caller still has to call FindClose.
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  return TRUE;
}

BOOL FindClose(HANDLE findFile) {
  using namespace qor::win::kernel;
  // The lookup makes sure the handle belongs to a search, so a file handle passed here by mistake
  // is not closed.
  if (!Lookup<FindObject>(findFile)) return FALSE;
  return CloseHandle(findFile);
}
