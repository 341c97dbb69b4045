// What the common dialogs share: the last error and the path helpers.
#include "common_dialog_internal.h"
#include "win/common_dialogs.h"
#include "win/file_system.h"
#include "win/path.h"

namespace qor::win::user {
namespace {

// Holds the common dialogs' error code, one per thread, so a dialog on one thread cannot overwrite
// what another thread reads through CommDlgExtendedError. The path helpers keep no state and ask
// the file functions afresh on each call.
thread_local DWORD lastError = 0;

}  // namespace

void SetCommonDialogError(DWORD error) { lastError = error; }

std::string JoinPath(std::string_view folder, std::string_view path) {
  if (folder.empty() || IsAbsolutePath(path)) return std::string(path);
  std::string joined(folder);
  if (joined.back() != '\\' && joined.back() != '/') joined += '\\';
  return joined + std::string(path);
}

std::string CurrentFolder() {
  char folder[MAX_PATH] = {};
  DWORD n = GetCurrentDirectoryA(MAX_PATH, folder);
  // GetCurrentDirectoryA returns the size it needs when the buffer is too small, so a count of
  // MAX_PATH or more is a failure too.
  return n > 0 && n < MAX_PATH ? std::string(folder, n) : std::string();
}

bool IsFolder(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit included; without the first test
  // a missing path would pass for a folder.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFile(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace qor::win::user

DWORD CommDlgExtendedError() { return qor::win::user::lastError; }
