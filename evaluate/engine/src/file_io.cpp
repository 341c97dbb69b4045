/*
 * Checks a path by its file attributes before handing it to the atomic file layer, so null or
 * empty paths, folders and read-only targets fail early. ReplaceWholeFile swaps in bytes already
 * in memory, while ReplaceFileWith streams pieces into a pending replacement.
 */
#include "file_io.h"

#include "win/atomic_file.h"
#include "win/file_system.h"
#include "win/path.h"

namespace qor::evaluate {

bool ReadWholeFile(const char* path, std::string& bytes) {
  if (path == nullptr || path[0] == '\0' || !FileExists(path)) return false;
  return qor::win::atomic_file::ReadAll(qor::win::HostPath(path), bytes) == ERROR_SUCCESS;
}

namespace {

// A folder, or a file nobody may write, is not replaced (as opening it for writing would fail).
bool MayReplace(const char* path) {
  if (path == nullptr || path[0] == '\0') return false;
  const DWORD attributes = GetFileAttributesA(path);
  // A path without attributes passes, so that a new file can be created.
  return attributes == INVALID_FILE_ATTRIBUTES ||
         (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) == 0;
}

}  // namespace

bool ReplaceWholeFile(const char* path, std::string_view bytes) {
  return MayReplace(path) && qor::win::atomic_file::Replace(qor::win::HostPath(path), bytes) == ERROR_SUCCESS;
}

bool ReplaceFileWith(const char* path, const std::function<void(ByteWriter&)>& write) {
  if (!MayReplace(path)) return false;
  qor::win::atomic_file::Replacement file;
  if (file.Begin(qor::win::HostPath(path)) != ERROR_SUCCESS) return false;
  ByteWriter writer([&file](std::string_view piece) { return file.Write(piece) == ERROR_SUCCESS; });
  write(writer);
  // `write` returns nothing, so a failed piece shows in Finish; Commit is then skipped and the old
  // file stays.
  return writer.Finish() && file.Commit() == ERROR_SUCCESS;
}

bool FileExists(const char* path) {
  if (path == nullptr || path[0] == '\0') return false;
  const DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace qor::evaluate
