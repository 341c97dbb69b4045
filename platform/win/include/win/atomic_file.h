// Whole-file reads, atomic replacement and advisory locks for the settings files (the private-profile files and
// the registry stand-in's files). Paths here are host paths: callers pass Windows-style paths through HostPath.
#pragma once

#include <string>
#include <string_view>

#include "win/types.h"

namespace qor::win::atomic_file {

// The Windows error code that stands for a system errno value.
DWORD ErrorFromErrno(int error);

// Reads the whole file. ERROR_SUCCESS; ERROR_FILE_NOT_FOUND when it (or a folder on its path) does not exist; or
// the error of the failed read.
DWORD ReadAll(const std::string& hostPath, std::string& bytes);

// Replaces the file with `bytes` so that a reader sees either the old content or the new one, never a mix: the
// bytes go to a new file beside it, are flushed to the disk, and the new file is renamed over the old one. A
// symbolic link is followed and its target replaced. A replaced file keeps its permission bits; a new file gets
// 0666 less the umask. The folder must exist. On failure the old file is untouched, the new one is removed, and the
// error is returned (ERROR_PATH_NOT_FOUND for a missing folder, ERROR_ACCESS_DENIED, ERROR_DISK_FULL,
// ERROR_WRITE_FAULT, ...).
DWORD Replace(const std::string& hostPath, std::string_view bytes);

// Replace for a file written piece by piece: Begin makes the new file beside the target, Write adds bytes to it,
// Commit flushes it to the disk and renames it over the target. The target is untouched until Commit succeeds. After
// a failed step every later one answers the same error; an object destroyed before its Commit succeeded removes
// the new file.
class Replacement {
 public:
  Replacement() = default;
  ~Replacement();
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

  DWORD Begin(const std::string& hostPath);
  DWORD Write(std::string_view bytes);
  DWORD Commit();

 private:
  DWORD Fail(bool closeFile);

  std::string temporary_;
  std::string target_;
  int fd_ = -1;
  DWORD error_ = ERROR_SUCCESS;
};

// The steps of Replace, in order.
enum class Step { CreateTemporary = 0, Write = 1, Flush = 2, Close = 3, Rename = 4 };
constexpr int kStepCount = 5;

// Test support: while an object lives, every Replace on the calling thread fails at `step` as if the system had
// answered with `error` (an errno value). At Write, half of the bytes (of each Write) are written before the failure. Objects nest;
// the innermost one holds.
class ScopedFault {
 public:
  ScopedFault(Step step, int error);
  ~ScopedFault();
  ScopedFault(const ScopedFault&) = delete;
  ScopedFault& operator=(const ScopedFault&) = delete;

  Step step() const { return step_; }
  int error() const { return error_; }

 private:
  Step step_;
  int error_;
  const ScopedFault* outer_;
};

// An advisory lock (flock) held for the life of the object, on a lock file or on a folder. The lock belongs to the
// open file description, so two threads of one process taking it exclude each other as two processes do.
class Lock {
 public:
  enum class Kind { Shared, Exclusive };

  // Locks the file at the path, creating it (empty) when missing; waits for the lock.
  static DWORD OnFile(const std::string& hostPath, Kind kind, Lock& out);
  // Locks the folder itself; waits for the lock.
  static DWORD OnFolder(const std::string& hostPath, Kind kind, Lock& out);

  Lock() = default;
  ~Lock();
  Lock(Lock&& other) noexcept;
  Lock& operator=(Lock&& other) noexcept;
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

  bool held() const { return fd_ >= 0; }

 private:
  static DWORD Take(int fd, Kind kind, Lock& out);
  int fd_ = -1;
};

}  // namespace qor::win::atomic_file
