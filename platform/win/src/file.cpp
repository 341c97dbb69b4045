/*
 * Provides Win32 file handles on top of POSIX descriptors. CreateFileA turns its flags into a
 * request, and OpenFile opens the descriptor, checks it, claims the share mode and only then
 * truncates. The resulting FileObject goes into the handle table, where the other calls look it up
 * before working on its descriptor. The file position is the descriptor's own, so reads, writes,
 * seeks and SetEndOfFile all share it. Errno values become last-error codes through FileErrorOf
 * when opening and through IoError in reads, writes and similar calls.
 */
#include "win/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "file_error.h"
#include "file_object.h"
#include "file_stat.h"
#include "time_unix.h"
#include "win/file_system.h"
#include "win/path.h"

namespace qor::win::kernel {

// Takes over both the descriptor and the claim; whoever passes them in must not close or release
// them afterwards.
FileObject::FileObject(int fd, DWORD access, std::unique_ptr<ShareClaim> claim)
    : Object(kType), fd_(fd), access_(access), claim_(std::move(claim)) {}

FileObject::~FileObject() {
  // The claim was made on this descriptor, so it is released while the descriptor is still open.
  // Left to the normal member destruction, it would go only after the close below.
  claim_.reset();
  ::close(fd_);
}

namespace {

bool Truncates(DWORD disposition) { return disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING; }
bool Creates(DWORD disposition) {
  return disposition == CREATE_NEW || disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS;
}

// Opens an existing file for the access asked. A handle that only writes still gets a readable descriptor where
// the file permits, so that its share claim can be written as read locks.
int OpenExisting(const std::string& hostPath, DWORD access) {
  // O_CLOEXEC keeps the descriptor out of programs started by exec, and O_NOCTTY keeps a terminal
  // from becoming the controlling one.
  int base = O_CLOEXEC | O_NOCTTY;
  if (!(access & kAccessWrite)) return ::open(hostPath.c_str(), base | O_RDONLY);
  int fd = ::open(hostPath.c_str(), base | O_RDWR);
  // Write-only is a second try for a file that may be written but not read. A handle that also
  // asks to read gets no such try and fails with EACCES.
  if (fd < 0 && errno == EACCES && !(access & kAccessRead)) fd = ::open(hostPath.c_str(), base | O_WRONLY);
  return fd;
}

int CreateExclusive(const std::string& hostPath, DWORD access, bool readOnly) {
  // The mode governs later opens, so a new read-only file can still be written through the
  // descriptor that creates it.
  mode_t mode = readOnly ? 0444 : 0666;
  int flags = O_CLOEXEC | O_NOCTTY | O_CREAT | O_EXCL;
  // A new file is always readable by its creator's descriptor, whatever its permissions.
  flags |= (access & kAccessWrite) ? O_RDWR : O_RDONLY;
  // O_EXCL makes the check and the creation one step: if the name exists, the call fails with
  // EEXIST and leaves it alone.
  return ::open(hostPath.c_str(), flags, mode);
}

OpenResult Fail(DWORD error) {
  OpenResult result;
  result.error = error;
  return result;
}

}  // namespace

// Success shows in `file`, not in `error`, since an opened file can come with
// ERROR_ALREADY_EXISTS. Each failure after the open closes the descriptor before returning.
OpenResult OpenFile(const std::string& hostPath, const OpenRequest& request) {
  // The dispositions are consecutive numbers from CREATE_NEW to TRUNCATE_EXISTING, so two
  // comparisons cover them. Truncating an existing file needs write access in the request itself.
  if (request.disposition < CREATE_NEW || request.disposition > TRUNCATE_EXISTING ||
      (request.disposition == TRUNCATE_EXISTING && !(request.access & kAccessWrite)) ||
      (request.share & ~kAccessAll) != 0) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  if (hostPath.empty()) return Fail(ERROR_PATH_NOT_FOUND);

  // Truncation writes the file whatever access the handle asks for.
  DWORD fdAccess = request.access | (Truncates(request.disposition) ? kAccessWrite : 0);
  int fd = -1;
  // Tells a file made by this call from one that was there, which decides the read-only check, the
  // truncation and the reported error below.
  bool created = false;
  if (request.disposition == CREATE_NEW) {
    fd = CreateExclusive(hostPath, fdAccess, request.readOnly);
    // FileErrorOf would turn EEXIST into ERROR_ALREADY_EXISTS, but CREATE_NEW reports
    // ERROR_FILE_EXISTS.
    if (fd < 0) return Fail(errno == EEXIST ? ERROR_FILE_EXISTS : FileErrorOf(errno, hostPath));
    created = true;
  } else {
    // Open what is there; create only when nothing is, retrying if another creator gets in between.
    for (int attempt = 0; fd < 0; ++attempt) {
      fd = OpenExisting(hostPath, fdAccess);
      // Only a missing file leads on to creation. The limit allows ten opens and nine creations,
      // and it also ends the loop for a dangling symbolic link, where the open says ENOENT and the
      // exclusive creation says EEXIST.
      if (fd >= 0 || errno != ENOENT || !Creates(request.disposition) || attempt > 8) break;
      fd = CreateExclusive(hostPath, fdAccess, request.readOnly);
      if (fd >= 0) {
        created = true;
      } else if (errno != EEXIST) {
        break;
      }
    }
    if (fd < 0) return Fail(FileErrorOf(errno, hostPath));
  }

  struct stat st;
  // A directory can be opened read-only on POSIX, so it is turned away here. An existing file
  // marked read-only is refused for writing even if the system allowed the open; one just created
  // is exempt.
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) ||
      (!created && (fdAccess & kAccessWrite) && IsReadOnlyMode(st.st_mode))) {
    ::close(fd);
    return Fail(ERROR_ACCESS_DENIED);
  }

  DWORD shareError = 0;
  // The claim states the access the caller asked for, not the write access added for truncation.
  std::unique_ptr<ShareClaim> claim = ShareClaim::Make(fd, request.access, request.share, &shareError);
  if (!claim) {
    ::close(fd);
    return Fail(shareError);
  }
  // Truncation waits until the share claim is granted, so a sharing conflict leaves the old
  // contents intact.
  if (!created && Truncates(request.disposition) && ::ftruncate(fd, 0) != 0) {
    // Saved first, because releasing the claim and closing the descriptor may change errno.
    int err = errno;
    claim.reset();
    ::close(fd);
    return Fail(FileErrorOf(err, hostPath));
  }

  OpenResult result;
  // The object keeps the requested access, which can be narrower than the descriptor's: a
  // write-only handle may sit on an O_RDWR descriptor.
  result.file = std::make_shared<FileObject>(fd, request.access, std::move(claim));
  result.created = created;
  bool existed = !created && (request.disposition == CREATE_ALWAYS || request.disposition == OPEN_ALWAYS);
  result.error = existed ? ERROR_ALREADY_EXISTS : 0;
  return result;
}

}  // namespace qor::win::kernel

namespace {

using qor::win::kernel::FileObject;
using qor::win::kernel::Lookup;

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// The error of a failed read or write from errno.
DWORD IoError(int err, DWORD fallback) {
  switch (err) {
    case ENOSPC:
    case EDQUOT:
      return ERROR_DISK_FULL;
    // On read and write, EBADF also means a descriptor not open in that direction, hence access
    // denied.
    case EBADF:
      return ERROR_ACCESS_DENIED;
    case EFBIG:
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    default:
      return fallback;
  }
}

}  // namespace

HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile) {
  using namespace qor::win::kernel;
  if (fileName == nullptr || (flagsAndAttributes & FILE_FLAG_OVERLAPPED)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  OpenRequest request;
  // Only the two generic rights are translated; other bits of the desired access add nothing to
  // the request.
  if (desiredAccess & GENERIC_READ) request.access |= kAccessRead;
  if (desiredAccess & GENERIC_WRITE) request.access |= kAccessWrite;
  request.share = shareMode;
  request.disposition = creationDisposition;
  request.readOnly = (flagsAndAttributes & FILE_ATTRIBUTE_READONLY) != 0;
  OpenResult opened = OpenFile(qor::win::HostPath(fileName), request);
  // Set on success too: OPEN_ALWAYS and CREATE_ALWAYS leave ERROR_ALREADY_EXISTS for a file that
  // was there, and 0 for a new one.
  SetLastError(opened.error);
  if (!opened.file) return INVALID_HANDLE_VALUE;
  return HandleTable::Instance().Add(std::move(opened.file));
}

// Reads until the count is met or the file ends. At the end of the file it returns TRUE with a
// count of 0, which is how a caller sees the end.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped) {
  if (read != nullptr) *read = 0;
  std::shared_ptr<FileObject> object = Lookup<FileObject>(file);
  if (!object) return FALSE;
  if (overlapped != nullptr || (buffer == nullptr && toRead != 0)) return Fail(ERROR_INVALID_PARAMETER);
  if (!object->CanRead()) return Fail(ERROR_ACCESS_DENIED);
  auto* bytes = static_cast<char*>(buffer);
  DWORD done = 0;
  while (done < toRead) {
    // A short read goes on where it stopped: with 100 bytes asked and 60 received, the next call
    // asks for 40 at offset 60.
    ssize_t n = ::read(object->fd(), bytes + done, toRead - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Bytes read before the error are still counted, as they are in the buffer and the position
      // has moved past them.
      if (read != nullptr) *read = done;
      return Fail(IoError(errno, ERROR_READ_FAULT));
    }
    if (n == 0) break;
    done += static_cast<DWORD>(n);
  }
  if (read != nullptr) *read = done;
  return TRUE;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPOVERLAPPED overlapped) {
  if (written != nullptr) *written = 0;
  std::shared_ptr<FileObject> object = Lookup<FileObject>(file);
  if (!object) return FALSE;
  if (overlapped != nullptr || (buffer == nullptr && toWrite != 0)) return Fail(ERROR_INVALID_PARAMETER);
  if (!object->CanWrite()) return Fail(ERROR_ACCESS_DENIED);
  const auto* bytes = static_cast<const char*>(buffer);
  DWORD done = 0;
  while (done < toWrite) {
    // A write may take only part of the data, so the rest is offered again. If a later round
    // fails, the count tells how much was written before.
    ssize_t n = ::write(object->fd(), bytes + done, toWrite - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (written != nullptr) *written = done;
      return Fail(IoError(errno, ERROR_WRITE_FAULT));
    }
    done += static_cast<DWORD>(n);
  }
  if (written != nullptr) *written = done;
  return TRUE;
}

// Works out the absolute target and checks it before the one seek that moves the position, so a
// rejected request leaves the position where it was.
DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD moveMethod) {
  std::shared_ptr<FileObject> object = Lookup<FileObject>(file);
  if (!object) return INVALID_SET_FILE_POINTER;
  std::int64_t move = distance;
  if (distanceHigh != nullptr) {
    // With a high part, the distance is only the low 32 bits and must not be sign-extended. High 1
    // and low 0xFFFFFFFF give 0x1FFFFFFFF; high -1 and low -16 give -16. Without a high part, the
    // distance is a signed 32-bit number.
    move = static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<DWORD>(*distanceHigh)) << 32) |
                                     static_cast<DWORD>(distance));
  }
  std::int64_t base = 0;
  if (moveMethod == FILE_CURRENT) {
    base = ::lseek(object->fd(), 0, SEEK_CUR);
  } else if (moveMethod == FILE_END) {
    struct stat st;
    base = ::fstat(object->fd(), &st) == 0 ? st.st_size : -1;
  } else if (moveMethod != FILE_BEGIN) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  if (base < 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return INVALID_SET_FILE_POINTER;
  }
  std::int64_t target = 0;
  if (__builtin_add_overflow(base, move, &target)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  if (target < 0) {
    SetLastError(ERROR_NEGATIVE_SEEK);
    return INVALID_SET_FILE_POINTER;
  }
  // Without a place for the high part, a position beyond 32 bits could not be reported:
  // 0x100000000 would come back as 0.
  if (distanceHigh == nullptr && target > 0xFFFFFFFFll) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  if (::lseek(object->fd(), static_cast<off_t>(target), SEEK_SET) < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  if (distanceHigh != nullptr) *distanceHigh = static_cast<LONG>(static_cast<std::uint64_t>(target) >> 32);
  // A valid low part may be 0xFFFFFFFF, the same as INVALID_SET_FILE_POINTER, so callers tell the
  // two apart by the last error, which has to be cleared.
  SetLastError(NO_ERROR);
  return static_cast<DWORD>(static_cast<std::uint64_t>(target) & 0xFFFFFFFFu);
}

BOOL SetEndOfFile(HANDLE file) {
  std::shared_ptr<FileObject> object = Lookup<FileObject>(file);
  if (!object) return FALSE;
  if (!object->CanWrite()) return Fail(ERROR_ACCESS_DENIED);
  // The current position becomes the file's length. A position beyond the old end extends the
  // file, and the added part reads as zeros.
  off_t at = ::lseek(object->fd(), 0, SEEK_CUR);
  if (at < 0 || ::ftruncate(object->fd(), at) != 0) return Fail(IoError(errno, ERROR_WRITE_FAULT));
  return TRUE;
}

DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh) {
  std::shared_ptr<FileObject> object = Lookup<FileObject>(file);
  if (!object) return INVALID_FILE_SIZE;
  struct stat st;
  if (::fstat(object->fd(), &st) != 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return INVALID_FILE_SIZE;
  }
  // A size of 5 GiB, 0x140000000, gives high 1 and low 0x40000000. As in SetFilePointer, the last
  // error is cleared because a low part of 0xFFFFFFFF can be valid.
  auto size = static_cast<std::uint64_t>(st.st_size);
  if (sizeHigh != nullptr) *sizeHigh = static_cast<DWORD>(size >> 32);
  SetLastError(NO_ERROR);
  return static_cast<DWORD>(size & 0xFFFFFFFFu);
}

BOOL FlushFileBuffers(HANDLE file) {
  std::shared_ptr<FileObject> object = Lookup<FileObject>(file);
  if (!object) return FALSE;
  if (!object->CanWrite()) return Fail(ERROR_ACCESS_DENIED);
  // fsync returns once the system has passed the file's data and metadata to the device.
  if (::fsync(object->fd()) != 0) return Fail(IoError(errno, ERROR_WRITE_FAULT));
  return TRUE;
}

BOOL GetFileInformationByHandle(HANDLE file, LPBY_HANDLE_FILE_INFORMATION information) {
  if (information == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  std::shared_ptr<FileObject> object = Lookup<FileObject>(file);
  if (!object) return FALSE;
  qor::win::kernel::FileStat st;
  if (!qor::win::kernel::StatDescriptor(object->fd(), &st)) return Fail(ERROR_INVALID_HANDLE);
  *information = {};
  information->dwFileAttributes = st.attributes;
  information->ftCreationTime = st.creation;
  information->ftLastAccessTime = st.lastAccess;
  information->ftLastWriteTime = st.lastWrite;
  information->dwVolumeSerialNumber = st.volume;
  information->nFileSizeHigh = static_cast<DWORD>(st.size >> 32);
  information->nFileSizeLow = static_cast<DWORD>(st.size & 0xFFFFFFFFu);
  information->nNumberOfLinks = st.links;
  // The 64-bit index is split like the size. Together with the volume number it lets a caller tell
  // whether two handles are open on the same file.
  information->nFileIndexHigh = static_cast<DWORD>(st.index >> 32);
  information->nFileIndexLow = static_cast<DWORD>(st.index & 0xFFFFFFFFu);
  return TRUE;
}

BOOL GetFileTime(HANDLE file, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite) {
  std::shared_ptr<FileObject> object = Lookup<FileObject>(file);
  if (!object) return FALSE;
  qor::win::kernel::FileStat st;
  if (!qor::win::kernel::StatDescriptor(object->fd(), &st)) return Fail(ERROR_INVALID_HANDLE);
  // Each of the three times is optional; a null pointer skips it.
  if (creation != nullptr) *creation = st.creation;
  if (lastAccess != nullptr) *lastAccess = st.lastAccess;
  if (lastWrite != nullptr) *lastWrite = st.lastWrite;
  return TRUE;
}

BOOL SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* lastAccess, const FILETIME* lastWrite) {
  std::shared_ptr<FileObject> object = Lookup<FileObject>(file);
  if (!object) return FALSE;
  if (!object->CanWrite()) return Fail(ERROR_ACCESS_DENIED);
  timespec times[2];
  // futimens takes the access time first and the modification time second. UTIME_OMIT leaves a
  // time as it is and makes its seconds field irrelevant, so a null argument changes nothing.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_nsec = UTIME_OMIT;
  if (lastAccess != nullptr) times[0] = qor::win::kernel::UnixFromFileTime(*lastAccess);
  if (lastWrite != nullptr) times[1] = qor::win::kernel::UnixFromFileTime(*lastWrite);
  if (::futimens(object->fd(), times) != 0) return Fail(IoError(errno, ERROR_ACCESS_DENIED));
  return TRUE;
}
