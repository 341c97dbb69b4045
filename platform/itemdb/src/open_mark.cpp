// Who has a database file open (see open_mark.h).
#include "open_mark.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/sysmacros.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace qor::itemdb {
namespace {

// The bytes SQLite locks in a database file (its pending byte, reserved byte and shared range).
constexpr off_t kSqliteLockStart = 0x40000000L;
constexpr off_t kSqliteLockBytes = 512;

// How long an open waits between two tries while a replacing program holds the file, and how often it marks the
// file that replaced the one it waited for.
constexpr auto kTryEvery = std::chrono::milliseconds(20);
constexpr int kReplacedAtMost = 4;

struct flock MarkLock(short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = OpenMark::kMarkByte;
  lock.l_len = 1;
  return lock;
}

// Whether any lock (of this process or another) lies on SQLite's bytes of the descriptor's file; true also when the
// locks cannot be looked at.
bool AnySqliteLocksOn(int descriptor) {
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  probe.l_start = kSqliteLockStart;
  probe.l_len = kSqliteLockBytes;
  return ::fcntl(descriptor, F_OFD_GETLK, &probe) != 0 || probe.l_type != F_UNLCK;
}

// Whether this process holds a lock on SQLite's bytes of the descriptor's file (a connection's POSIX lock, which a
// close of the descriptor would take away), as the kernel's list of locks (/proc/locks) shows it. Without the list,
// any lock on those bytes counts, so that nothing is closed on a guess (another program's reading would then keep
// the descriptor open, and a replace would see the file open here).
bool SqliteLocksOn(int descriptor) {
  struct stat file {};
  if (::fstat(descriptor, &file) != 0) return true;
  FILE* locks = std::fopen("/proc/locks", "re");
  if (locks == nullptr) return AnySqliteLocksOn(descriptor);
  const long self = ::getpid();
  bool held = false;
  char line[256];
  while (!held && std::fgets(line, sizeof line, locks) != nullptr) {
    // "3: POSIX  ADVISORY  READ 1234 fe:00:5440481 1073741826 1073742335" (a waiter's line has "->" for its kind)
    char kind[16] = {};
    long pid = 0;
    unsigned major = 0;
    unsigned minor = 0;
    unsigned long inode = 0;
    long long start = 0;
    char end[32] = {};
    if (std::sscanf(line, "%*d: %15s %*15s %*15s %ld %x:%x:%lu %lld %31s", kind, &pid, &major, &minor, &inode, &start,
                    end) != 7) {
      continue;
    }
    if (std::strcmp(kind, "POSIX") != 0 || pid != self || major != ::major(file.st_dev) ||
        minor != ::minor(file.st_dev) || inode != file.st_ino) {
      continue;
    }
    const long long last = std::strcmp(end, "EOF") == 0 ? LLONG_MAX : std::atoll(end);
    held = start < kSqliteLockStart + kSqliteLockBytes && last >= kSqliteLockStart;
  }
  std::fclose(locks);
  return held;
}

// The descriptors of marks that are done with, kept open while closing them would take SQLite's locks of this
// process away (open_mark.h). The one list of the process: a POSIX lock belongs to the process, not to an object.
class DescriptorsToClose {
 public:
  static DescriptorsToClose& OfProcess() {
    static DescriptorsToClose list;
    return list;
  }
  // Lets go of the descriptor's mark and closes it, now or later.
  void Close(int descriptor) {
    struct flock unlock = MarkLock(F_UNLCK);
    ::fcntl(descriptor, F_OFD_SETLK, &unlock);
    std::lock_guard lock(mutex_);
    waiting_.push_back(descriptor);
    CloseWhatIsFree();
  }
  // Closes those of the list that can be closed now.
  void Sweep() {
    std::lock_guard lock(mutex_);
    CloseWhatIsFree();
  }

 private:
  void CloseWhatIsFree() {
    std::erase_if(waiting_, [](int descriptor) {
      if (SqliteLocksOn(descriptor)) return false;
      ::close(descriptor);
      return true;
    });
  }

  std::mutex mutex_;
  std::vector<int> waiting_;
};

// Whether the path names the descriptor's file; the errno of a path that names nothing, as `error`.
bool NamesTheFile(const std::string& hostPath, int descriptor, int& error) {
  struct stat open {};
  struct stat named {};
  if (::stat(hostPath.c_str(), &named) != 0) {
    error = errno;
    return false;
  }
  error = 0;
  return ::fstat(descriptor, &open) == 0 && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// Whether the lock's refusal says that another holds the byte (rather than that the file system has no such locks).
bool HeldByAnother(int error) { return error == EAGAIN || error == EACCES; }

}  // namespace

std::unique_ptr<OpenMark> OpenMark::Share(const std::string& hostPath, int waitMs, int& error) {
  DescriptorsToClose::OfProcess().Sweep();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  for (int replaced = 0;;) {
    const int descriptor = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
      error = errno;
      return nullptr;
    }
    struct flock mark = MarkLock(F_RDLCK);
    while (::fcntl(descriptor, F_OFD_SETLK, &mark) != 0) {
      const int refusal = errno;
      if (!HeldByAnother(refusal)) {
        // A file system without these locks: the file is opened unmarked.
        DescriptorsToClose::OfProcess().Close(descriptor);
        error = 0;
        return std::unique_ptr<OpenMark>(new OpenMark(-1));
      }
      if (std::chrono::steady_clock::now() >= deadline) {
        DescriptorsToClose::OfProcess().Close(descriptor);
        error = EAGAIN;
        return nullptr;
      }
      std::this_thread::sleep_for(kTryEvery);
      mark = MarkLock(F_RDLCK);
    }
    if (NamesTheFile(hostPath, descriptor, error)) return std::unique_ptr<OpenMark>(new OpenMark(descriptor));
    // The file was replaced (or removed) while the open waited: the one there now is marked instead (a few times: a
    // file replaced again and again is told as held).
    DescriptorsToClose::OfProcess().Close(descriptor);
    if (error != 0) return nullptr;
    if (++replaced == kReplacedAtMost) {
      error = EAGAIN;
      return nullptr;
    }
  }
}

std::unique_ptr<OpenMark> OpenMark::TakeForReplacing(const std::string& hostPath, int& error) {
  DescriptorsToClose::OfProcess().Sweep();
  // A write lock needs a descriptor open for writing.
  int descriptor = ::open(hostPath.c_str(), O_RDWR | O_CLOEXEC);
  const bool writable = descriptor >= 0;
  if (!writable) descriptor = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    error = errno;
    return nullptr;
  }
  struct flock mark = MarkLock(F_WRLCK);
  if (writable) {
    if (::fcntl(descriptor, F_OFD_SETLK, &mark) == 0) {
      error = 0;
      return std::unique_ptr<OpenMark>(new OpenMark(descriptor));
    }
    const int refusal = errno;
    DescriptorsToClose::OfProcess().Close(descriptor);
    error = HeldByAnother(refusal) ? EAGAIN : 0;
    return error != 0 ? nullptr : std::unique_ptr<OpenMark>(new OpenMark(-1));
  }
  // Only looked at: another's mark is there, or it is not.
  const bool marked = ::fcntl(descriptor, F_OFD_GETLK, &mark) == 0 && mark.l_type != F_UNLCK;
  DescriptorsToClose::OfProcess().Close(descriptor);
  error = marked ? EAGAIN : 0;
  return marked ? nullptr : std::unique_ptr<OpenMark>(new OpenMark(-1));
}

OpenMark::Hold OpenMark::OthersHold() const {
  if (descriptor_ < 0) return Hold::kNone;
  // (F_GETLK, a look of this process: its own locks, SQLite's of its connections, are never in the way of its own)
  auto lockOn = [&](off_t start, off_t length) {
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = start;
    probe.l_len = length;
    return ::fcntl(descriptor_, F_GETLK, &probe) == 0 ? probe.l_type : F_UNLCK;
  };
  // The pending and reserved bytes come first in SQLite's range; the shared range after them. A write lock on the
  // shared range is a writer's exclusive lock.
  if (lockOn(kSqliteLockStart, 2) != F_UNLCK) return Hold::kWriting;
  switch (lockOn(kSqliteLockStart + 2, kSqliteLockBytes - 2)) {
    case F_WRLCK: return Hold::kWriting;
    case F_RDLCK: return Hold::kReading;
    default: return Hold::kNone;
  }
}

bool OpenMark::OpenInAnotherProcess() const {
  struct stat marked {};
  if (descriptor_ < 0 || ::fstat(descriptor_, &marked) != 0) return false;
  DIR* processes = ::opendir("/proc");
  if (processes == nullptr) return false;
  const std::string self = std::to_string(::getpid());
  bool found = false;
  while (!found) {
    const dirent* process = ::readdir(processes);
    if (process == nullptr) break;
    const std::string pid = process->d_name;
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos || pid == self) continue;
    const std::string folder = "/proc/" + pid + "/fd";
    DIR* descriptors = ::opendir(folder.c_str());
    if (descriptors == nullptr) continue;  // another user's, or gone meanwhile
    while (const dirent* entry = ::readdir(descriptors)) {
      if (entry->d_name[0] == '.') continue;
      struct stat open {};
      // (stat follows the descriptor's link to the file itself, whatever its name now)
      if (::stat((folder + "/" + entry->d_name).c_str(), &open) == 0 && open.st_dev == marked.st_dev &&
          open.st_ino == marked.st_ino) {
        found = true;
        break;
      }
    }
    ::closedir(descriptors);
  }
  ::closedir(processes);
  return found;
}

bool OpenMark::Names(const std::string& hostPath) const {
  if (descriptor_ < 0) return true;  // (nothing marked to compare: unknown, taken as named)
  int error = 0;
  return NamesTheFile(hostPath, descriptor_, error);
}

OpenMark::~OpenMark() {
  if (descriptor_ >= 0) DescriptorsToClose::OfProcess().Close(descriptor_);
}

}  // namespace qor::itemdb
