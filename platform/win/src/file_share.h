// Share modes between open files, within the process and across processes (private to the platform library).
//
// Every open that asks for read, write or delete access makes a claim on the file (identified by device and
// inode): the access it takes and the access it lets others take (its FILE_SHARE_* mask). Two claims conflict when
// either takes an access the other does not share. An open asking for none of the three (attributes only) makes
// no claim, as on Windows.
//
// Within the process the claims sit in one table. Across processes each claim is also written as advisory
// open-file-description locks (fcntl F_OFD_SETLK) on marker bytes far beyond any real data: a shared lock on the
// "access X" byte for each access taken and on the "deny X" byte for each access not shared. A new claim first
// sets its own markers and then looks (F_OFD_GETLK) for a conflicting marker of any other open file description:
// someone denying what it takes, or someone taking what it denies. Setting before looking means two racing opens
// can both fail, but never both succeed. The locks belong to the descriptor, so they vanish with it even when a
// process dies. Such locks do not stop programs that ignore them; they bind every process using this layer.
// A descriptor that cannot carry read locks (a file opened write-only) or a file system without them makes a
// claim that holds within the process only.
#pragma once

#include <memory>

#include "win/types.h"

namespace qor::win::kernel {

// Access bits of a claim; the same bits as FILE_SHARE_READ, FILE_SHARE_WRITE and FILE_SHARE_DELETE.
constexpr DWORD kAccessRead = 0x1;
constexpr DWORD kAccessWrite = 0x2;
constexpr DWORD kAccessDelete = 0x4;
constexpr DWORD kAccessAll = kAccessRead | kAccessWrite | kAccessDelete;

class ShareClaim {
 public:
  // Claims `access` on the file open as `fd`, sharing `share`. Returns null and sets *error to
  // ERROR_SHARING_VIOLATION when an open of this or another process conflicts. The descriptor is borrowed and
  // must stay open for as long as the claim lives.
  static std::unique_ptr<ShareClaim> Make(int fd, DWORD access, DWORD share, DWORD* error);
  ~ShareClaim();
  ShareClaim(const ShareClaim&) = delete;
  ShareClaim& operator=(const ShareClaim&) = delete;

  DWORD access() const { return access_; }
  DWORD share() const { return share_; }

 private:
  struct Key {
    unsigned long long device;
    unsigned long long inode;
    auto operator<=>(const Key&) const = default;
  };
  class Table;
  ShareClaim(Key key, int fd, DWORD access, DWORD share, bool locked);

  Key key_;
  int fd_;
  DWORD access_;
  DWORD share_;
  bool locked_;  // whether the marker locks were set on fd_
};

}  // namespace qor::win::kernel
