/*
 * Finds the host file meant by a path written the Windows way, with backslashes and in whatever
 * letter case. HostPath first tries the path with only its separators turned; when nothing is
 * there, it walks the path folder by folder and looks up misspelt names with MatchNoCase. The
 * other functions work on the text alone and accept both separators.
 */
#include "win/path.h"

#include <dirent.h>
#include <sys/stat.h>

#include "win/codepage.h"

namespace qor::win {
namespace {

bool Exists(const std::string& path) {
  struct stat st;
  // lstat does not follow links, so a symbolic link counts as present even when its target is
  // missing.
  return ::lstat(path.c_str(), &st) == 0;
}

// The entry of `folder` whose name equals `name` but for case, or "" when there is none.
std::string MatchNoCase(const std::string& folder, std::string_view name) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return {};
  std::string found;
  while (dirent* entry = ::readdir(dir)) {
    if (EqualNoCase(entry->d_name, name)) {
      found = entry->d_name;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

}  // namespace

std::string HostPath(std::string_view windowsPath) {
  std::string path(windowsPath);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  if (path.empty() || Exists(path)) return path;

  // Rebuild component by component; once a component has no match, the rest is kept as written.
  std::string out;
  size_t pos = 0;
  if (path[0] == '/') {
    out = "/";
    pos = 1;
  }
  bool matching = true;
  while (pos <= path.size()) {
    size_t end = path.find('/', pos);
    if (end == std::string::npos) end = path.size();
    std::string_view part(path.data() + pos, end - pos);
    // Taken before the separator is added: an empty folder still means the start of a relative
    // path.
    std::string folder = out;
    if (!out.empty() && out.back() != '/') out.push_back('/');
    if (part.empty() || part == "." || part == "..") {
      out.append(part);
    } else if (matching && !Exists(out + std::string(part))) {
      // With data/items.txt on the disk, "Data\ITEMS.TXT" becomes "data" and then
      // "data/items.txt".
      std::string match = MatchNoCase(folder.empty() ? std::string(".") : folder, part);
      if (match.empty()) {
        matching = false;
        out.append(part);
      } else {
        out.append(match);
      }
    } else {
      out.append(part);
    }
    pos = end + 1;
  }
  // Keep a trailing separator the caller wrote.
  if (path.back() == '/' && (out.empty() || out.back() != '/')) out.push_back('/');
  return out;
}

bool IsAbsolutePath(std::string_view path) {
  if (!path.empty() && (path[0] == '\\' || path[0] == '/')) return true;
  return path.size() >= 2 && path[1] == ':';
}

// "/win.ini" gives an empty folder just as "win.ini" does; FolderOfFile in profile.cpp tells them
// apart by the leading slash.
std::string_view FolderOf(std::string_view path) {
  size_t cut = path.find_last_of("\\/");
  return cut == std::string_view::npos ? std::string_view() : path.substr(0, cut);
}

std::string_view FileNameOf(std::string_view path) {
  size_t cut = path.find_last_of("\\/");
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

}  // namespace qor::win
