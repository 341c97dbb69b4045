/*
 * Carries out file and folder calls on a POSIX host: names are turned into host paths, system
 * calls do the work, and a failing errno becomes the thread's last error. Deleting and moving
 * first take a share claim on an existing file, so that open handles which do not share deletion
 * can refuse. A move is a rename where possible, with CopyHostFile and an unlink as the way across
 * file systems. The calls that return a path share ReturnText and its length rule.
 */
#include "win/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "file_error.h"
#include "file_object.h"
#include "file_share.h"
#include "file_stat.h"
#include "time_unix.h"
#include "win/file.h"
#include "win/path.h"
#include "win/time.h"

namespace {

using qor::win::kernel::FailWithErrno;
using qor::win::kernel::FileErrorOf;

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// Copies a result text into a caller's buffer as the "get a name" functions do: the length without the null when
// it fits, else the size needed with it.
DWORD ReturnText(const std::string& text, DWORD bufferLength, LPSTR buffer) {
  // Nothing is written unless the null fits as well: a text of 4 characters returns 4 with a
  // buffer of 5, but 5 with a buffer of 4.
  if (buffer == nullptr || bufferLength <= text.size()) return static_cast<DWORD>(text.size() + 1);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}

bool IsDirectory(const struct stat& st) { return S_ISDIR(st.st_mode); }

// A claim to delete (or rename) the file at a host path, held while it happens. An unreadable file is not
// checked across processes.
class DeleteClaim {
 public:
  // False with ERROR_SHARING_VIOLATION set when an open handle does not share deletion.
  bool Take(const std::string& hostPath) {
    // O_NONBLOCK keeps the open from waiting on a pipe with no writer. O_NOFOLLOW refuses a
    // symbolic link, because unlink and rename act on the link and not on the file it leads to.
    fd_ = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
    if (fd_ < 0) return true;
    DWORD error = 0;
    // Sharing all three kinds means this claim denies nothing, so it can only fail against a
    // holder that does not share deletion.
    claim_ = qor::win::kernel::ShareClaim::Make(fd_, qor::win::kernel::kAccessDelete,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &error);
    if (!claim_) {
      SetLastError(error);
      return false;
    }
    return true;
  }
  ~DeleteClaim() {
    // The claim borrows fd_ and unlocks its markers through it, so it has to go before the
    // descriptor is closed.
    claim_.reset();
    if (fd_ >= 0) ::close(fd_);
  }

 private:
  int fd_ = -1;
  std::unique_ptr<qor::win::kernel::ShareClaim> claim_;
};

// Copies one file between host paths; see CopyFileA.
BOOL CopyHostFile(const std::string& from, const std::string& to, bool failIfExists, bool flush) {
  using namespace qor::win::kernel;
  // The source is opened before the target, so a missing or refused source never creates or
  // empties the target.
  OpenRequest readRequest;
  readRequest.access = kAccessRead;
  readRequest.share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  readRequest.disposition = OPEN_EXISTING;
  OpenResult source = OpenFile(from, readRequest);
  if (!source.file) return Fail(source.error);
  // Taken before the first read, because reading may move the source's last access time, which is
  // copied to the target below.
  FileStat sourceStat;
  if (!StatDescriptor(source.file->fd(), &sourceStat)) return FailWithErrno(from);

  OpenRequest writeRequest;
  writeRequest.access = kAccessWrite;
  writeRequest.share = 0;
  writeRequest.disposition = failIfExists ? CREATE_NEW : CREATE_ALWAYS;
  OpenResult target = OpenFile(to, writeRequest);
  if (!target.file) return Fail(target.error);

  std::vector<char> buffer(1 << 16);
  DWORD error = 0;
  for (;;) {
    ssize_t n = ::read(source.file->fd(), buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = ERROR_READ_FAULT;
      break;
    }
    if (n == 0) break;
    // A write may take fewer bytes than asked, so the loop goes on from where it stopped: if 40000
    // of 65536 bytes are written, the next call starts at offset 40000 with 25536 left. An
    // interrupted call is repeated without moving done.
    for (ssize_t done = 0; done < n && error == 0;) {
      ssize_t w = ::write(target.file->fd(), buffer.data() + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) error = (errno == ENOSPC || errno == EDQUOT) ? ERROR_DISK_FULL : ERROR_WRITE_FAULT;
      else done += w;
    }
    if (error != 0) break;
  }
  // The flush is part of the copy's success: if the data cannot be forced to disk, the target is
  // removed as after a failed write.
  if (error == 0 && flush && ::fsync(target.file->fd()) != 0) error = ERROR_WRITE_FAULT;
  if (error != 0) {
    // A partial copy is not left behind.
    target.file.reset();
    ::unlink(to.c_str());
    return Fail(error);
  }
  // Set after the last write, since each write would move the modification time again.
  timespec times[2] = {UnixFromFileTime(sourceStat.lastAccess), UnixFromFileTime(sourceStat.lastWrite)};
  ::futimens(target.file->fd(), times);
  // Write permission goes last and through the open descriptor, which stays usable whatever the
  // new mode is. Mode 0644 becomes 0444.
  if (sourceStat.attributes & FILE_ATTRIBUTE_READONLY) {
    struct stat st;
    if (::fstat(target.file->fd(), &st) == 0) ::fchmod(target.file->fd(), st.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH));
  }
  return TRUE;
}

}  // namespace

DWORD GetFileAttributesA(LPCSTR fileName) {
  if (fileName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_FILE_ATTRIBUTES;
  }
  std::string host = qor::win::HostPath(fileName);
  qor::win::kernel::FileStat st;
  // Symbolic links are followed, so the attributes are those of the file a link leads to.
  if (!qor::win::kernel::StatPath(host, &st)) {
    FailWithErrno(host);
    return INVALID_FILE_ATTRIBUTES;
  }
  return st.attributes;
}

// Only the read-only attribute has an effect, by way of the write permission bits; other bits are
// ignored and a folder succeeds unchanged. Clearing the attribute gives write permission back to
// the owner alone, so 0666 made read-only is 0444 and becomes 0644 when cleared.
BOOL SetFileAttributesA(LPCSTR fileName, DWORD attributes) {
  if (fileName == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  std::string host = qor::win::HostPath(fileName);
  struct stat st;
  if (::stat(host.c_str(), &st) != 0) return FailWithErrno(host);
  if (IsDirectory(st)) return TRUE;
  mode_t mode = st.st_mode & 07777;
  if (attributes & FILE_ATTRIBUTE_READONLY) {
    mode &= ~(S_IWUSR | S_IWGRP | S_IWOTH);
  } else if (qor::win::kernel::IsReadOnlyMode(mode)) {
    mode |= S_IWUSR;
  }
  // The chmod is skipped when the mode would stay the same, so asking for the present state works
  // even for a user who may not change the file's mode.
  if (mode != (st.st_mode & 07777) && ::chmod(host.c_str(), mode) != 0) return FailWithErrno(host);
  return TRUE;
}

BOOL CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES security) {
  if (pathName == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  std::string host = qor::win::HostPath(pathName);
  if (host.empty()) return Fail(ERROR_PATH_NOT_FOUND);
  // For mkdir, ENOENT means that a parent folder is missing, hence a path error and not a file
  // error. The mode 0777 is narrowed by the process's umask; security is not used.
  if (::mkdir(host.c_str(), 0777) != 0) return Fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : FileErrorOf(errno, host));
  return TRUE;
}

BOOL RemoveDirectoryA(LPCSTR pathName) {
  if (pathName == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  std::string host = qor::win::HostPath(pathName);
  if (::rmdir(host.c_str()) != 0) {
    if (errno == ENOTDIR) {
      struct stat st;
      // A file named as the folder; a file on the way to it is a missing path.
      return Fail(::lstat(host.c_str(), &st) == 0 ? ERROR_DIRECTORY : ERROR_PATH_NOT_FOUND);
    }
    // POSIX lets rmdir report a folder that still has entries as EEXIST, which elsewhere means a
    // name already taken, so it is translated here.
    return Fail(errno == EEXIST ? ERROR_DIR_NOT_EMPTY : FileErrorOf(errno, host));
  }
  return TRUE;
}

BOOL DeleteFileA(LPCSTR fileName) {
  if (fileName == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  std::string host = qor::win::HostPath(fileName);
  struct stat st;
  // lstat looks at the link itself, as unlink does, so a link to a folder can be deleted as a file
  // and a dangling link is still found.
  if (::lstat(host.c_str(), &st) != 0) return FailWithErrno(host);
  if (IsDirectory(st)) return Fail(ERROR_ACCESS_DENIED);
  // The check has to be made here: unlink asks for write permission on the folder, not on the
  // file, and would remove a read-only file.
  if (S_ISREG(st.st_mode) && qor::win::kernel::IsReadOnlyMode(st.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  DeleteClaim claim;
  if (!claim.Take(host)) return FALSE;
  if (::unlink(host.c_str()) != 0) return FailWithErrno(host);
  return TRUE;
}

BOOL CopyFileA(LPCSTR existingFileName, LPCSTR newFileName, BOOL failIfExists) {
  if (existingFileName == nullptr || newFileName == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  return CopyHostFile(qor::win::HostPath(existingFileName), qor::win::HostPath(newFileName), failIfExists != FALSE,
                      false);
}

BOOL MoveFileA(LPCSTR existingFileName, LPCSTR newFileName) {
  return MoveFileExA(existingFileName, newFileName, MOVEFILE_COPY_ALLOWED);
}

// Without MOVEFILE_REPLACE_EXISTING an existing target fails the call; with it, folders on either
// side and a read-only target are still refused. These checks and the claims come before the
// rename, so a refusal leaves both names as they were.
BOOL MoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags) {
  if (existingFileName == nullptr || newFileName == nullptr ||
      (flags & ~(MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH)) != 0) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  bool replace = (flags & MOVEFILE_REPLACE_EXISTING) != 0;
  std::string from = qor::win::HostPath(existingFileName);
  std::string to = qor::win::HostPath(newFileName);
  struct stat fromStat;
  if (::lstat(from.c_str(), &fromStat) != 0) return FailWithErrno(from);

  struct stat toStat;
  bool targetExists = ::lstat(to.c_str(), &toStat) == 0;
  if (targetExists && toStat.st_dev == fromStat.st_dev && toStat.st_ino == fromStat.st_ino) {
    // The target is the source under another spelling: a rename that changes only the case of the name.
    std::string_view folder = qor::win::FolderOf(newFileName);
    std::string_view name = qor::win::FileNameOf(newFileName);
    // Only the folder goes through HostPath; the last name is taken from the caller's text so that
    // its new case reaches rename. For folder dir and name NEW.TXT the target is the host path of
    // dir followed by /NEW.TXT.
    to = folder.empty() ? std::string(name) : qor::win::HostPath(std::string(folder)) + "/" + std::string(name);
    if (::rename(from.c_str(), to.c_str()) != 0) return FailWithErrno(to);
    return TRUE;
  }
  if (targetExists) {
    if (!replace) return Fail(ERROR_ALREADY_EXISTS);
    if (IsDirectory(toStat) || IsDirectory(fromStat)) return Fail(ERROR_ACCESS_DENIED);
    if (S_ISREG(toStat.st_mode) && qor::win::kernel::IsReadOnlyMode(toStat.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  }

  // Both claims live until the function returns, so they cover the rename as well as the check. A
  // folder as the source takes none.
  DeleteClaim sourceClaim;
  DeleteClaim targetClaim;
  if (!IsDirectory(fromStat) && !sourceClaim.Take(from)) return FALSE;
  if (targetExists && !targetClaim.Take(to)) return FALSE;

  // RENAME_NOREPLACE makes the kernel check the target in the same step as the rename, so a file
  // that appears after the lstat above gives EEXIST and is not overwritten.
  int renamed = replace ? ::rename(from.c_str(), to.c_str())
                        : ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
  if (renamed != 0 && !replace && errno == EINVAL) {
    // A file system without RENAME_NOREPLACE: the target was checked above.
    renamed = ::rename(from.c_str(), to.c_str());
  }
  if (renamed == 0) return TRUE;
  if (errno == EEXIST) return Fail(ERROR_ALREADY_EXISTS);
  // The source was found by lstat earlier, so ENOENT at this point is put down to the target's
  // path.
  if (errno != EXDEV) return FailWithErrno(errno == ENOENT ? to : from);

  // Another file system: files move by copy and delete, folders not at all.
  if (!(flags & MOVEFILE_COPY_ALLOWED) || !S_ISREG(fromStat.st_mode)) return Fail(ERROR_NOT_SAME_DEVICE);
  if (!CopyHostFile(from, to, !replace, (flags & MOVEFILE_WRITE_THROUGH) != 0)) return FALSE;
  if (::unlink(from.c_str()) != 0) {
    // Never two copies: take the new one back.
    DWORD error = FileErrorOf(errno, from);
    ::unlink(to.c_str());
    return Fail(error);
  }
  return TRUE;
}

// The result is a host path that ends in a slash, so a file name can be appended directly.
// TMPDIR=/var/tmp gives /var/tmp/, which returns 9 and needs a buffer of 10.
DWORD GetTempPathA(DWORD bufferLength, LPSTR buffer) {
  const char* tmp = std::getenv("TMPDIR");
  std::string path = (tmp != nullptr && *tmp != '\0') ? tmp : "/tmp";
  if (path.back() != '/') path.push_back('/');
  return ReturnText(path, bufferLength, buffer);
}

DWORD GetShortPathNameA(LPCSTR longPath, LPSTR shortPath, DWORD bufferLength) {
  if (longPath == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The path must exist, and on failure the last error is the one GetFileAttributesA has set. The
  // text then comes back unchanged as its own short form.
  if (GetFileAttributesA(longPath) == INVALID_FILE_ATTRIBUTES) return 0;
  return ReturnText(longPath, bufferLength, shortPath);
}

UINT GetTempFileNameA(LPCSTR pathName, LPCSTR prefixString, UINT unique, LPSTR tempFileName) {
  if (pathName == nullptr || tempFileName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string folder(pathName);
  // At most 13 bytes follow the folder: a separator, 3 prefix characters, 4 hex digits, .TMP and
  // the null. The limit therefore keeps the result within a buffer of MAX_PATH bytes, which the
  // caller must provide since no size is passed.
  if (folder.size() > static_cast<size_t>(MAX_PATH - 14)) {
    SetLastError(ERROR_BUFFER_OVERFLOW);
    return 0;
  }
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder.push_back('\\');
  std::string prefix(prefixString != nullptr ? prefixString : "");
  folder += prefix.substr(0, 3);

  // Folder C:\T with prefix abcd and number 0x1A gives C:\T\abc1A.TMP.
  auto nameOf = [&](UINT number) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%X", number);
    return folder + hex + ".TMP";
  };
  // A number chosen by the caller only builds the name: no file is created and none is looked for.
  if (unique != 0) {
    unique &= 0xFFFF;
    std::string name = nameOf(unique);
    std::memcpy(tempFileName, name.c_str(), name.size() + 1);
    return unique;
  }
  UINT number = GetTickCount() & 0xFFFF;
  // Zero is skipped because returning it means failure. After 0xFFFF the count goes on at 1, so
  // the 65535 tries cover each usable number once.
  for (int tries = 0; tries < 0xFFFF; ++tries, number = (number + 1) & 0xFFFF) {
    if (number == 0) number = 1;
    std::string name = nameOf(number);
    // CREATE_NEW makes the creation itself the test for a free name, so two callers cannot get the
    // same one. The empty file is left in place to keep the name taken.
    HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
      std::memcpy(tempFileName, name.c_str(), name.size() + 1);
      SetLastError(NO_ERROR);
      return number;
    }
    DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ACCESS_DENIED) return 0;
  }
  SetLastError(ERROR_FILE_EXISTS);
  return 0;
}

DWORD GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer) {
  // With a null buffer getcwd allocates one of the right size, which must be released with free.
  char* cwd = ::getcwd(nullptr, 0);
  if (cwd == nullptr) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return 0;
  }
  std::string path(cwd);
  std::free(cwd);
  return ReturnText(path, bufferLength, buffer);
}

BOOL SetCurrentDirectoryA(LPCSTR pathName) {
  if (pathName == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  std::string host = qor::win::HostPath(pathName);
  if (::chdir(host.c_str()) != 0) {
    // ENOTDIR covers both a file named as the folder and a file on the way to it. stat tells them
    // apart, following links as chdir does.
    if (errno == ENOTDIR) {
      struct stat st;
      return Fail(::stat(host.c_str(), &st) == 0 ? ERROR_DIRECTORY : ERROR_PATH_NOT_FOUND);
    }
    return FailWithErrno(host);
  }
  return TRUE;
}

// Works on the text alone, so the path need not exist and links are not resolved. In /home/u the
// name ..\a\.\b becomes the parts home, a, b and the result /home/a/b, with filePart at b.
DWORD GetFullPathNameA(LPCSTR fileName, DWORD bufferLength, LPSTR buffer, LPSTR* filePart) {
  if (filePart != nullptr) *filePart = nullptr;
  if (fileName == nullptr || *fileName == '\0') {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string_view name(fileName);
  std::vector<std::string> parts;
  auto add = [&parts](std::string_view path) {
    size_t pos = 0;
    while (pos <= path.size()) {
      size_t end = path.find_first_of("\\/", pos);
      if (end == std::string_view::npos) end = path.size();
      std::string_view part = path.substr(pos, end - pos);
      if (part == "..") {
        // At the root there is nothing left to remove, so further .. parts have no effect.
        if (!parts.empty()) parts.pop_back();
      } else if (!part.empty() && part != ".") {
        parts.emplace_back(part);
      }
      pos = end + 1;
    }
  };
  // A name that starts with a separator stands alone. For others the current folder's parts go in
  // first, so that a leading .. can climb out of it.
  if (name.front() != '/' && name.front() != '\\') {
    char* cwd = ::getcwd(nullptr, 0);
    if (cwd == nullptr) {
      SetLastError(ERROR_PATH_NOT_FOUND);
      return 0;
    }
    add(cwd);
    std::free(cwd);
  }
  add(name);
  std::string full;
  for (const std::string& part : parts) full += "/" + part;
  // A separator at the end is kept, and such a result has no file part, so filePart stays null.
  // The root, with no parts at all, also gets its single slash here.
  bool endsInSeparator = name.back() == '/' || name.back() == '\\';
  if (full.empty() || endsInSeparator) full.push_back('/');
  DWORD result = ReturnText(full, bufferLength, buffer);
  if (result < bufferLength && filePart != nullptr && full.back() != '/') {
    *filePart = buffer + full.rfind('/') + 1;
  }
  return result;
}
