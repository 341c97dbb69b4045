// Whether two names reach one file (see same_file.h).
#include "same_file.h"

#include <optional>

#include "win/file.h"

namespace qor::manager {
namespace {

// The index is unique only within its volume, so the volume's serial number has to be compared
// with it.
struct FileIdentity {
  DWORD volume;
  DWORD indexHigh;
  DWORD indexLow;
  bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> IdentityOf(const std::string& name) {
  // Sharing read, write and delete lets the open succeed beside programs that hold the file for
  // writing, as long as they share reading themselves.
  HANDLE file = ::CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION information{};
  const BOOL known = ::GetFileInformationByHandle(file, &information);
  ::CloseHandle(file);
  if (!known) return std::nullopt;
  return FileIdentity{information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow};
}

}  // namespace

bool IsSameFile(const std::string& first, const std::string& second) {
  std::optional<FileIdentity> a = IdentityOf(first);
  // The has_value test is needed because two empty optionals compare equal: two names that both
  // fail to open would otherwise count as one file.
  return a.has_value() && a == IdentityOf(second);
}

}  // namespace qor::manager
