/*
 * Text, path and directory helpers that share no state. Those handing text back through `out`
 * either build it in a local string and move it in at the end, or clear `out` first and fill it
 * only on success. Both slash directions count as path separators.
 */
#include "evaluate/library_functions.h"

#include <cstring>
#include <string_view>

#include "win/codepage.h"
#include "win/file_system.h"
#include "win/module.h"

void UnescapeNewlines(const char* text, std::string& out) {
  std::string result;
  if (text != nullptr) {
    for (const char* p = text; *p != '\0'; ++p) {
      // The terminating zero makes reading p[1] valid even when the backslash is the last
      // character.
      if (p[0] == '\\' && p[1] == 'n') {
        result.push_back('\n');
        ++p;
      } else {
        result.push_back(*p);
      }
    }
  }
  out = std::move(result);
}

void EscapeNewlines(const char* text, std::string& out) {
  // A null text leaves `out` as it was, whereas UnescapeNewlines empties it.
  if (text == nullptr) return;
  std::string result;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == '\n') {
      result += "\\n";
    } else {
      result.push_back(*p);
    }
  }
  out = std::move(result);
}

void GetLibraryDirectory(std::string& out) {
  out.clear();
  // The module that holds this function: the evaluation library, or the program it is linked into.
  HMODULE module = qor::win::ModuleOfAddress(reinterpret_cast<const void*>(&GetLibraryDirectory));
  if (module == nullptr) return;
  char path[900];
  const DWORD length = GetModuleFileNameA(module, path, sizeof path);
  // A return equal to the buffer size means the path was cut off, so it is rejected like a
  // failure.
  if (length == 0 || length >= sizeof path) return;
  const std::string_view full(path, length);
  const std::size_t separator = full.find_last_of("\\/");
  if (separator == std::string_view::npos) return;
  out.assign(full.substr(0, separator + 1));
}

void CreateDirectoryPath(const char* path) {
  if (path == nullptr) return;
  const std::string_view full(path);
  bool first = true;
  for (std::size_t i = 0; i < full.size(); ++i) {
    if (full[i] != '\\' && full[i] != '/') continue;
    // The first separator usually ends the drive: "C:\a\b.txt" creates only "C:\a\", since text
    // after the last separator is never created.
    if (first) {
      first = false;
      continue;
    }
    const std::string prefix(full.substr(0, i + 1));
    // The result is ignored, so a level that already exists does not stop the deeper ones.
    CreateDirectoryA(prefix.c_str(), nullptr);
  }
}

int CompareNoCase(const char* a, const char* b) {
  return qor::win::CompareNoCase(a != nullptr ? a : "", b != nullptr ? b : "");
}

std::string FileNameWithoutExt(const char* path, const char* extension) {
  if (path == nullptr || extension == nullptr) return std::string();
  const std::string_view full(path);
  const std::string dotted = std::string(1, '.') + extension;
  // The extension is passed without its dot and matched case-sensitively: "C:\a\plan.dwg" with
  // "dwg" gives "plan", with "DWG" "plan.dwg".
  const bool counts = full.size() >= dotted.size() && full.substr(full.size() - dotted.size()) == dotted;
  const std::size_t separator = full.find_last_of("\\/");
  if (separator == 0) return std::string(full);
  std::string_view name = separator == std::string_view::npos ? full : full.substr(separator + 1);
  if (counts && name.size() >= dotted.size()) name.remove_suffix(dotted.size());
  return std::string(name);
}
