/*
 * Decides whether an open may coexist with those already made, first against a table of this
 * process's claims, then against marker locks that other processes can see. Make holds the table's
 * mutex from the first check to the insertion, so two threads cannot both pass for conflicting
 * opens of one file. A claim enters the table only once its markers are set or found to be
 * unsupported. The destructor undoes both parts through the borrowed descriptor, so an owner must
 * drop the claim before closing it.
 */
#include "file_share.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <vector>

namespace qor::win::kernel {
namespace {

// The marker bytes: "access X" at kMarkers + 0..2 and "deny X" at kMarkers + 3..5, X being read, write, delete.
constexpr off_t kMarkers = static_cast<off_t>(0x4000000000000000LL);
constexpr int kKinds = 3;

off_t AccessMarker(int kind) { return kMarkers + kind; }
off_t DenyMarker(int kind) { return kMarkers + kKinds + kind; }

// Conflicts are tested in both directions. Access 2 (write) with share 1 against access 1 (read)
// with share 3 gives 2 & ~3 = 0 and 1 & ~1 = 0, so both may stay; were the other's share 1, 2 & ~1
// = 2 would be a conflict.
bool ConflictsWith(DWORD access, DWORD share, DWORD otherAccess, DWORD otherShare) {
  return (access & ~otherShare & kAccessAll) != 0 || (otherAccess & ~share & kAccessAll) != 0;
}

flock Byte(short type, off_t at) {
  flock l{};
  l.l_type = type;
  l.l_whence = SEEK_SET;
  l.l_start = at;
  l.l_len = 1;
  return l;
}

// Whether another open file description holds a lock on the byte.
bool HeldByOther(int fd, off_t at) {
  // Probing with a write lock finds read locks too, since a write lock conflicts with either kind.
  // Locks set through fd's own description never conflict with it, so a claim does not see its own
  // markers.
  flock l = Byte(F_WRLCK, at);
  if (::fcntl(fd, F_OFD_GETLK, &l) != 0) return false;
  return l.l_type != F_UNLCK;
}

void UnlockMarkers(int fd) {
  flock l{};
  l.l_type = F_UNLCK;
  l.l_whence = SEEK_SET;
  l.l_start = kMarkers;
  l.l_len = 2 * kKinds;
  ::fcntl(fd, F_OFD_SETLK, &l);
}

enum class Markers { Set, Conflict, Unsupported };

// Sets the claim's markers on fd, then checks the other descriptions' markers.
Markers SetMarkers(int fd, DWORD access, DWORD share) {
  // Access 2 with share 0 locks deny read, access write, deny write and deny delete. A kind both
  // taken and denied needs two markers, and the second is set further down.
  for (int kind = 0; kind < kKinds; ++kind) {
    DWORD bit = 1u << kind;
    off_t marker = 0;
    if (access & bit) {
      marker = AccessMarker(kind);
    } else if (!(share & bit)) {
      marker = DenyMarker(kind);
    } else {
      continue;
    }
    flock l = Byte(F_RDLCK, marker);
    if (::fcntl(fd, F_OFD_SETLK, &l) != 0) {
      int err = errno;
      UnlockMarkers(fd);
      // Only a write lock could refuse a read lock, and this scheme takes none: treat it as a conflict.
      return (err == EAGAIN || err == EACCES) ? Markers::Conflict : Markers::Unsupported;
    }
    if ((access & bit) && !(share & bit)) {
      l = Byte(F_RDLCK, DenyMarker(kind));
      if (::fcntl(fd, F_OFD_SETLK, &l) != 0) {
        UnlockMarkers(fd);
        return Markers::Unsupported;
      }
    }
  }
  for (int kind = 0; kind < kKinds; ++kind) {
    DWORD bit = 1u << kind;
    if (((access & bit) && HeldByOther(fd, DenyMarker(kind))) ||
        (!(share & bit) && HeldByOther(fd, AccessMarker(kind)))) {
      UnlockMarkers(fd);
      return Markers::Conflict;
    }
  }
  return Markers::Set;
}

}  // namespace

// The claims of this process, by file.
class ShareClaim::Table {
 public:
  // Allocated once and never destroyed, so claims released during program exit still find a live
  // mutex and map.
  static Table& Instance() {
    static Table* const table = new Table;
    return *table;
  }
  std::mutex lock;
  std::map<Key, std::vector<const ShareClaim*>> claims;
};

ShareClaim::ShareClaim(Key key, int fd, DWORD access, DWORD share, bool locked)
    : key_(key), fd_(fd), access_(access), share_(share), locked_(locked) {}

std::unique_ptr<ShareClaim> ShareClaim::Make(int fd, DWORD access, DWORD share, DWORD* error) {
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    *error = ERROR_INVALID_HANDLE;
    return nullptr;
  }
  access &= kAccessAll;
  share &= kAccessAll;
  Key key{static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
  Table& table = Table::Instance();
  std::lock_guard<std::mutex> guard(table.lock);
  // A claim without access stays out of the table and sets no markers; the destructor returns
  // early on the same zero.
  if (access == 0) return std::unique_ptr<ShareClaim>(new ShareClaim(key, fd, 0, share, false));

  auto it = table.claims.find(key);
  if (it != table.claims.end()) {
    for (const ShareClaim* other : it->second) {
      if (ConflictsWith(access, share, other->access_, other->share_)) {
        *error = ERROR_SHARING_VIOLATION;
        return nullptr;
      }
    }
  }
  Markers markers = SetMarkers(fd, access, share);
  if (markers == Markers::Conflict) {
    *error = ERROR_SHARING_VIOLATION;
    return nullptr;
  }
  // Unsupported markers still give a claim, but with locked_ false, so the destructor leaves the
  // descriptor's locks alone.
  std::unique_ptr<ShareClaim> claim(new ShareClaim(key, fd, access, share, markers == Markers::Set));
  table.claims[key].push_back(claim.get());
  return claim;
}

ShareClaim::~ShareClaim() {
  if (access_ == 0) return;
  Table& table = Table::Instance();
  std::lock_guard<std::mutex> guard(table.lock);
  if (locked_) UnlockMarkers(fd_);
  auto it = table.claims.find(key_);
  if (it == table.claims.end()) return;
  std::erase(it->second, this);
  if (it->second.empty()) table.claims.erase(it);
}

}  // namespace qor::win::kernel
