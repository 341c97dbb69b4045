/*
 * Reads whole files, replaces them in one step and holds advisory locks on files or folders,
 * reporting errno values as Windows error codes. A replacement goes through Begin, Write as often
 * as needed, then Commit: the data collects in a temporary file beside the target and takes its
 * name only at the end, so the old content stays in place until then. Steps that fail pass through
 * Fail, which removes the temporary file and keeps the first error for later calls. Tests can make
 * a chosen step fail through a pointer kept for each thread.
 */
#include "win/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <random>

namespace qor::win::atomic_file {
namespace {

// The fault the tests asked for on this thread, or null.
thread_local const ScopedFault* currentFault = nullptr;

// Fails the step with the injected error when a test asked for it; true when the step must fail.
bool Injected(Step step) {
  if (currentFault == nullptr || currentFault->step() != step) return false;
  // Setting errno lets the caller treat the injected error just like one from a system call, since
  // Fail reads it from there.
  errno = currentFault->error();
  return true;
}

// A missing file and a missing folder on the way both read as "no such file".
DWORD ReadError(int error) {
  return error == ENOENT || error == ENOTDIR ? ERROR_FILE_NOT_FOUND : ErrorFromErrno(error);
}

// write may accept only part of the data, so the loop goes on from where it stopped, and an
// interrupted call is repeated. On false, errno still holds the cause.
bool WriteFully(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t done = ::write(fd, data, size);
    if (done < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += done;
    size -= static_cast<size_t>(done);
  }
  return true;
}

// The path to write: the target of a symbolic link rather than the link.
std::string ResolvedTarget(const std::string& path) {
  struct stat st;
  // Renaming over a link would replace the link itself, so the file it leads to is used. If it
  // cannot be resolved, the given path is kept.
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* real = ::realpath(path.c_str(), nullptr)) {
      std::string target(real);
      std::free(real);
      return target;
    }
  }
  return path;
}

// Creates a new, empty file beside `path` with a name no one else uses; -1 with errno on failure.
int CreateTemporary(const std::string& path, std::string& temporary) {
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The name stays in the target's folder, because rename cannot cross file systems: "dir/a.txt"
    // gives "dir/.a.txt.tmp" and a number below 1000000000.
    temporary = folder + "." + name + ".tmp" + std::to_string(random() % 1000000000);
    // O_EXCL makes open fail when the name is taken. Only that case tries another number; other
    // errors go straight back to the caller.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

DWORD ErrorFromErrno(int error) {
  switch (error) {
    case 0:
      return ERROR_SUCCESS;
    case ENOENT:
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      return ERROR_ACCESS_DENIED;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return ERROR_DISK_FULL;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case EEXIST:
      return ERROR_ALREADY_EXISTS;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    case EWOULDBLOCK:
      return ERROR_LOCK_VIOLATION;
    default:
      return ERROR_WRITE_FAULT;
  }
}

DWORD ReadAll(const std::string& hostPath, std::string& bytes) {
  bytes.clear();
  int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return ReadError(errno);
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    // Saved first, because close may change errno.
    int error = errno;
    ::close(fd);
    return ErrorFromErrno(error);
  }
  // Opening a folder for reading succeeds on POSIX systems, so it has to be refused here.
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    return ERROR_ACCESS_DENIED;
  }
  // The size only saves reallocations. The loop reads until end of file, so a file that has grown
  // meanwhile is still read on.
  bytes.reserve(static_cast<size_t>(st.st_size));
  char chunk[16384];
  for (;;) {
    ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      int error = errno;
      ::close(fd);
      // A failed read leaves no partial content with the caller.
      bytes.clear();
      return error == EIO ? ERROR_READ_FAULT : ErrorFromErrno(error);
    }
    if (got == 0) break;
    bytes.append(chunk, static_cast<size_t>(got));
  }
  ::close(fd);
  return ERROR_SUCCESS;
}

DWORD Replace(const std::string& hostPath, std::string_view bytes) {
  Replacement replacement;
  DWORD error = replacement.Begin(hostPath);
  if (error == ERROR_SUCCESS) error = replacement.Write(bytes);
  if (error == ERROR_SUCCESS) error = replacement.Commit();
  // After a failed step the later ones are skipped, and nothing is left for the destructor to
  // remove.
  return error;
}

Replacement::~Replacement() {
  // A name still held here means that the replacement was begun but neither committed nor failed,
  // so it is abandoned and the target stays untouched.
  if (!temporary_.empty()) Fail(fd_ >= 0);
}

DWORD Replacement::Fail(bool closeFile) {
  // Must come first: the close and unlink below can overwrite errno.
  const int error = errno;
  if (closeFile) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
  // The first error stays, and Begin, Write and Commit return it from then on.
  if (error_ == ERROR_SUCCESS) error_ = ErrorFromErrno(error);
  return error_;
}

DWORD Replacement::Begin(const std::string& hostPath) {
  // A failed object cannot be begun again, and one with an open temporary file refuses a second
  // Begin. After a successful Commit a new Begin is accepted.
  if (error_ != ERROR_SUCCESS || fd_ >= 0) return error_ != ERROR_SUCCESS ? error_ : ERROR_INVALID_PARAMETER;
  target_ = ResolvedTarget(hostPath);
  fd_ = Injected(Step::CreateTemporary) ? -1 : CreateTemporary(target_, temporary_);
  if (fd_ < 0) {
    // CreateTemporary leaves the last name it tried here, which may be someone else's file.
    // Without the clearing, Fail would delete it.
    temporary_.clear();
    return Fail(false);
  }
  struct stat old;
  // The new file takes over the permission bits of the one it replaces. With no old file, it keeps
  // those it was created with.
  if (::stat(target_.c_str(), &old) == 0) ::fchmod(fd_, old.st_mode & 07777);
  return ERROR_SUCCESS;
}

DWORD Replacement::Write(std::string_view bytes) {
  if (error_ != ERROR_SUCCESS) return error_;
  if (fd_ < 0) return ERROR_INVALID_HANDLE;
  if (Injected(Step::Write)) {
    const int error = errno;
    // Half the data is written before the failure, as on a disk that fills up midway. errno is put
    // back afterwards because this write may change it.
    WriteFully(fd_, bytes.data(), bytes.size() / 2);
    errno = error;
    return Fail(true);
  }
  if (!WriteFully(fd_, bytes.data(), bytes.size())) return Fail(true);
  return ERROR_SUCCESS;
}

DWORD Replacement::Commit() {
  if (error_ != ERROR_SUCCESS) return error_;
  if (fd_ < 0) return ERROR_INVALID_HANDLE;
  // The data must reach the disk before the rename, or a crash could leave the target's name on
  // incomplete content.
  if (Injected(Step::Flush) || ::fsync(fd_) != 0) return Fail(true);
  if (Injected(Step::Close)) return Fail(true);
  const int fd = fd_;
  // Cleared before the close, whatever its result, so that the descriptor cannot be closed a
  // second time, when its number may already belong to another file.
  fd_ = -1;
  if (::close(fd) != 0) return Fail(false);
  if (Injected(Step::Rename) || ::rename(temporary_.c_str(), target_.c_str()) != 0) return Fail(false);
  // The temporary name no longer exists, and an empty string tells the destructor that there is
  // nothing to undo.
  temporary_.clear();
  return ERROR_SUCCESS;
}

// Faults nest: the inner one hides the outer until its destructor restores it, so they must end in
// reverse order on the same thread.
ScopedFault::ScopedFault(Step step, int error) : step_(step), error_(error), outer_(currentFault) {
  currentFault = this;
}

ScopedFault::~ScopedFault() { currentFault = outer_; }

DWORD Lock::OnFile(const std::string& hostPath, Kind kind, Lock& out) {
  // A missing file is created, so there is always something to lock. The lock lasts as long as the
  // descriptor stays open.
  int fd = ::open(hostPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return ErrorFromErrno(errno);
  return Take(fd, kind, out);
}

DWORD Lock::OnFolder(const std::string& hostPath, Kind kind, Lock& out) {
  int fd = ::open(hostPath.empty() ? "." : hostPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return ErrorFromErrno(errno);
  return Take(fd, kind, out);
}

DWORD Lock::Take(int fd, Kind kind, Lock& out) {
  // Without LOCK_NB the call waits until the lock is free; a signal only restarts the wait.
  while (::flock(fd, kind == Kind::Exclusive ? LOCK_EX : LOCK_SH) != 0) {
    if (errno == EINTR) continue;
    int error = errno;
    ::close(fd);
    return ErrorFromErrno(error);
  }
  // A lock that out already held is released here, after the new one has been obtained.
  out = Lock();
  out.fd_ = fd;
  return ERROR_SUCCESS;
}

Lock::~Lock() {
  if (fd_ >= 0) ::close(fd_);
}

// The source is left with -1, so just one object closes the descriptor and thereby ends the lock.
Lock::Lock(Lock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

Lock& Lock::operator=(Lock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

}  // namespace qor::win::atomic_file
