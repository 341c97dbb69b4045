/*
 * Fills a FileStat from one statx call, for an open descriptor or for a host path. Both entry
 * points go through Stat, which turns the mode, times and device numbers into their Windows forms
 * and leaves the output untouched when statx fails.
 */
#include "file_stat.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "time_unix.h"
#include "win/file_system.h"

namespace qor::win::kernel {
namespace {

FILETIME FromStatx(const statx_timestamp& t) {
  timespec ts{};
  ts.tv_sec = static_cast<time_t>(t.tv_sec);
  ts.tv_nsec = static_cast<long>(t.tv_nsec);
  return FileTimeFromUnix(ts);
}

bool Stat(int dirfd, const char* path, int flags, FileStat* out) {
  struct statx sx;
  if (::statx(dirfd, path, flags, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return false;
  bool directory = S_ISDIR(sx.stx_mode);
  out->attributes = directory ? FILE_ATTRIBUTE_DIRECTORY : 0;
  if (!directory && IsReadOnlyMode(sx.stx_mode)) out->attributes |= FILE_ATTRIBUTE_READONLY;
  // NORMAL stands alone: it is set only when no other attribute applies.
  if (out->attributes == 0) out->attributes = FILE_ATTRIBUTE_NORMAL;
  out->size = directory ? 0 : sx.stx_size;
  out->lastWrite = FromStatx(sx.stx_mtime);
  out->lastAccess = FromStatx(sx.stx_atime);
  out->creation = (sx.stx_mask & STATX_BTIME) ? FromStatx(sx.stx_btime) : out->lastWrite;
  // Packs the device into 32 bits: major 8, minor 1 gives 0x800001.
  out->volume = ((sx.stx_dev_major & 0xFFFu) << 20) | (sx.stx_dev_minor & 0xFFFFFu);
  out->index = sx.stx_ino;
  out->links = sx.stx_nlink;
  return true;
}

}  // namespace

bool IsReadOnlyMode(unsigned mode) { return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

// With AT_EMPTY_PATH and an empty path, statx reports on fd itself.
bool StatDescriptor(int fd, FileStat* out) { return Stat(fd, "", AT_EMPTY_PATH, out); }

bool StatPath(const std::string& hostPath, FileStat* out) { return Stat(AT_FDCWD, hostPath.c_str(), 0, out); }

}  // namespace qor::win::kernel
